/*
 * Turns edge pictures into short text for assertions and provides the face fixture's shadow model
 * and eyes. text reads the nodes once in order. A polyline start gathers the points after it up to
 * its end node, a four-node ellipse run becomes one arc item, and any other node is skipped.
 * Coordinates are rounded to three decimals; arcs appear as end points or as polar angles in
 * degrees.
 */
#include "gm_sector_testutil.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <cmath>
#include <utility>

#include "gm_model.h"

namespace {

std::string num(double v) {
  char buf[40];
  // Rounds to 3 decimals. The r == 0.0 test prints -0.0001 as 0 rather than -0, and %.10g drops
  // trailing zeros, so 8.660254 prints as 8.66.
  const double r = std::round(v * 1000) / 1000;
  snprintf(buf, sizeof buf, "%.10g", r == 0.0 ? 0.0 : r);
  return buf;
}

std::string point(const gm_point &p) {
  return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")";
}

gm_point nodePoint(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// Start and end point of the ellipse run at e (ratio 1 assumed: arcs).
void arcEnds(const gm_node *e, gm_point *start, gm_point *end) {
  const gm_point c = nodePoint(e[0]), n = nodePoint(e[1]), a = nodePoint(e[2]);
  // b = n x a lies in the arc's plane; a point at parameter t is c + cos t a + sin t b, with a as
  // the radius vector.
  const gm_point b = {n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x};
  const double t0 = e[3].x, t1 = e[3].y;
  *start = gm_point{c.x + std::cos(t0) * a.x + std::sin(t0) * b.x,
                    c.y + std::cos(t0) * a.y + std::sin(t0) * b.y,
                    c.z + std::cos(t0) * a.z + std::sin(t0) * b.z};
  *end = gm_point{c.x + std::cos(t1) * a.x + std::sin(t1) * b.x,
                  c.y + std::cos(t1) * a.y + std::sin(t1) * b.y,
                  c.z + std::cos(t1) * a.z + std::sin(t1) * b.z};
}

long degrees(const gm_point &p) {
  const double d = std::atan2(p.y, p.x) * 180 / 3.14159265358979;
  // atan2 gives (-180, 180]. Values below -0.5 get 360 added, so -60 becomes 300, while -0.3 still
  // rounds to 0 rather than 360.
  return std::lround(d < -0.5 ? d + 360 : d);
}

std::string text(const gm_model &m, bool inDegrees) {
  std::string s;
  for (int i = 0; i < m.count; ++i) {
    const gm_node &n = m.nodes[i];
    std::string item;
    if (n.kind == GM_POLY_START) {
      item = "line/" + std::to_string(n.attr) + " " + point(nodePoint(n));
      // The item stops after an end node or before any other kind, so a start without an end still
      // yields a polyline.
      while (i + 1 < m.count &&
             (m.nodes[i + 1].kind == GM_POLY_POINT || m.nodes[i + 1].kind == GM_POLY_END)) {
        ++i;
        item += "-" + point(nodePoint(m.nodes[i]));
        if (m.nodes[i].kind == GM_POLY_END) break;
      }
    } else if (n.kind == GM_ELLIPSE && i + 3 < m.count) {
      gm_point a, b;
      arcEnds(m.nodes + i, &a, &b);
      item = "arc/" + std::to_string(n.attr) + " ";
      if (inDegrees) {
        const gm_point c = nodePoint(n);
        // An arc about -z is its point set taken counter-clockwise about +z.
        if (m.nodes[i + 1].z < 0) std::swap(a, b);
        const long from = degrees(gm_point{a.x - c.x, a.y - c.y, 0});
        long to = degrees(gm_point{b.x - c.x, b.y - c.y, 0});
        // An end at or below the start goes round once more: 300 to 0 becomes 300..360.
        if (to <= from) to += 360;
        item += std::to_string(from) + ".." + std::to_string(to);
      } else {
        item += point(a) + "->" + point(b);
      }
      // Skips the run's other three nodes.
      i += 3;
    } else {
      continue;
    }
    s += (s.empty() ? "" : "; ") + item;
  }
  return s;
}

}  // namespace

std::string gmEdgeText(const gm_model &edges) { return text(edges, false); }

std::string gmEdgeDegrees(const gm_model &edges) { return text(edges, true); }

void gmExpectIncompleteRun(const std::vector<GmRunOp> &ops, int advance) {
  for (size_t k = 0; k < ops.size(); ++k) {
    int index = 0;
    // Each operation starts from a fresh index of 0.
    EXPECT_EQ(-1, ops[k](&index)) << "operation " << k;
    EXPECT_EQ(advance, index) << "operation " << k;
  }
}

void GmFaceTest::TearDown() {
  // The shadow model is released before the base fixture's own teardown.
  gm_model_release(&shadow);
  GmModelTest::TearDown();
}

gm_eyeinfo GmFaceTest::eye(double x, double y, double z) {
  // Only the direction is set, made unit by its length; every other eye field stays zero.
  const double l = std::sqrt(x * x + y * y + z * z);
  gm_eyeinfo e = {};
  e.dir = gm_vector{x / l, y / l, z / l};
  return e;
}
