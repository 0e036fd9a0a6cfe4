// The crossing of a stroke with an edge picture nearest to the stroke's start,
// seen along a view direction (used to pick edges under the cursor).
#include <cmath>

#include "gm_node_io.h"
#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_lines_internal.h"
#include "gm_polypoints.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// An orthonormal view frame with origin 0 whose z axis is the view
// direction; the identity when looking (nearly) straight along z.
struct ViewFrame {
  bool used = false;
  gm_vector x, y, z;

  gm_point in(const gm_point& p) const { return used ? make(dot(p, x), dot(p, y), dot(p, z)) : p; }
  gm_point out(const gm_point& p) const {
    return used ? addScaled(addScaled(scale(x, p.x), y, p.y), z, p.z) : p;
  }
};

// The nearest crossing found so far.
struct Search {
  gm_point a, b;  // the stroke in view coordinates
  double tolerance;
  bool found = false;
  bool atStart = false;  // a crossing lies on the stroke's start
  gm_point best;
  double bestDist = 0;

  // Tests one chord; false when the search can stop.
  bool chord(const gm_point& p, const gm_point& q) {
    gm_point x;
    if (gm_lineseg_intersection_xy_ex(&a, &b, &p, &q, &x, 0, nullptr, nullptr) != 0) return true;
    const double d = gm_distance(&a, &x);
    if (!found || d < bestDist) {
      found = true;
      best = x;
      bestDist = d;
    }
    if (d < tolerance) {
      atStart = true;
      return false;
    }
    return true;
  }

  // Chords between consecutive points, closing back to the first if asked.
  bool chords(const gm_point* pts, int n, bool closed) {
    for (int i = 1; i < n; ++i)
      if (!chord(pts[i - 1], pts[i])) return false;
    return !closed || n < 2 || chord(pts[n - 1], pts[0]);
  }
};


// Walks one element starting at node i; returns the index after it and
// clears *go when the search is over.
int walkElement(const gm_model& m, int i, const ViewFrame& view, Search& s, bool* go) {
  const gm_node* nodes = m.nodes;
  const int count = m.count;
  const int kind = nodes[i].kind;
  if (kind == GM_POLY_START) {
    gm_point prev = view.in(gmNodePoint(nodes[i]));
    int j = i + 1;
    for (; j < count && (nodes[j].kind == GM_POLY_POINT || nodes[j].kind == GM_POLY_END); ++j) {
      const gm_point cur = view.in(gmNodePoint(nodes[j]));
      if (!s.chord(prev, cur)) {
        *go = false;
        return j + 1;
      }
      prev = cur;
      if (nodes[j].kind == GM_POLY_END) return j + 1;
    }
    return j;
  }
  if (kind == GM_CIRCLE && i + 3 <= count) {
    const gm_point c = view.in(gmNodePoint(nodes[i]));
    const gm_vector n = view.in(gmNodePoint(nodes[i + 1]));
    gm_point pts[16];
    gm_poly_circle(&c, nodes[i + 2].x, &n, nullptr, pts, 16);
    *go = s.chords(pts, 16, true);
    return i + 3;
  }
  if (kind == GM_ELLIPSE && i + 4 <= count) {
    const gm_point c = view.in(gmNodePoint(nodes[i]));
    const gm_vector n = view.in(gmNodePoint(nodes[i + 1]));
    const gm_vector major = view.in(gmNodePoint(nodes[i + 2]));
    const gm_node& angles = nodes[i + 3];
    gm_point pts[40];
    const int np =
        gm_poly_ellipse_nmax(&c, &n, &major, angles.x, angles.y, angles.z, kDefaultStep, pts, 40);
    *go = s.chords(pts, np, false);
    return i + 4;
  }
  return i + 1;
}

}  // namespace

int gm_edgepic_nearest_intersection_xy(const gm_model* model, const gm_point* a, const gm_point* b,
                                       const gm_vector* v, gm_point* x) {
  ViewFrame view;
  gm_vector dir = *v;
  gm_vector_normalize(&dir);
  if (std::fabs(dir.z) < 0.99) {
    view.used = true;
    view.z = dir;
    gm_vector_default_normal(&dir, &view.x);
    gm_vector_crossproduct_normalized(&dir, &view.x, &view.y);
  }

  Search s;
  s.a = view.in(*a);
  s.b = view.in(*b);
  s.tolerance = tol();
  if (std::sqrt(dist2Xy(s.a, s.b)) < s.tolerance) return -1;
  if (!model || model->count <= 0 || !model->nodes) return -1;

  bool go = true;
  for (int i = 0; go && i < model->count;) i = walkElement(*model, i, view, s, &go);

  if (s.atStart) {
    *x = *a;
    return 0;
  }
  if (!s.found) return -1;
  *x = view.out(s.best);
  return 0;
}
