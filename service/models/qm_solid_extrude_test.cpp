/*
 * Builds extruded solids from small streamed models and checks the polyfaces and other nodes the
 * extrusion writes. Two helpers turn a built node list into a tally of visible edges keyed by
 * their end points, then pick the vertical ones from it, so a test can check that a side edge
 * shared by two faces is drawn only once. Each test streams profiles and a solid, reads them into
 * a QmSolidModel, builds the solid into a gm_model that it must release, and compares node kinds,
 * attributes or coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_solid_testutil.h"
#include "qm_solid.h"
#include "qm_solid_testutil.h"

namespace qm_solid_extrude_test {

// The visible edges of the polyfaces ("(x,y,z)-(x,y,z)", ends in order),
// counted.
std::map<std::string, int> visibleEdges(const gm_model& m) {
  std::map<std::string, int> out;
  for (int i = 0; i < m.count; ++i) {
    // A face runs from a node of kind 2001 up to the next node of kind 2003; if that end is
    // missing, j stops at count.
    if (m.nodes[i].kind != 2001) continue;
    int j = i;
    while (j < m.count && m.nodes[j].kind != 2003) ++j;
    // Each node k pairs with the node after it, and the last one (k == j) pairs with the first. A
    // face of four nodes therefore yields four edges, less any whose starting node has attr 99.
    for (int k = i; k <= j && k < m.count; ++k) {
      if (m.nodes[k].attr == 99) continue;
      const gm_node& a = m.nodes[k];
      const gm_node& b = m.nodes[k == j ? i : k + 1];
      std::string p = qmPointText({a.x, a.y, a.z}), q = qmPointText({b.x, b.y, b.z});
      // The two ends are ordered as text, so an edge drawn in opposite directions by two
      // neighbouring faces lands on one key and is counted twice.
      if (q < p) std::swap(p, q);
      ++out[p + "-" + q];
    }
  }
  return out;
}

// Vertical edges (equal x and y at both ends) among them.
int verticalEdges(const std::map<std::string, int>& edges, int* drawnTwice) {
  int n = 0;
  *drawnTwice = 0;
  for (const auto& e : edges) {
    const size_t dash = e.first.find(")-(");
    // For "(0,0,0)-(0,0,30)", a becomes "0,0,0" and b becomes "0,0,30)". Cutting each at its last
    // comma leaves "0,0" on both sides, so the edge is vertical.
    const std::string a = e.first.substr(1, dash - 1), b = e.first.substr(dash + 3);
    if (a.substr(0, a.rfind(',')) == b.substr(0, b.rfind(','))) {
      ++n;
      // A vertical edge tallied more than once means that two side faces both draw it.
      if (e.second > 1) ++*drawnTwice;
    }
  }
  return n;
}

TEST(QmSolidExtrude, ClosedRectangleDrawsEachVerticalEdgeOnce) {
  // Runs once with no flags and once with the start hidden; each expectation prints the flags so
  // the failing pass can be told apart.
  for (const int flags : {0, static_cast<int>(QM_SOLID_START_HIDDEN)}) {
    QmSolidStream s;
    s.rectangle(1, 0, 0, 40, 20);
    s.solid(2, QM_SOLID_EXTRUSION, {1}).f32(1303, 30).i16(1105, static_cast<short>(flags));
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m);
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(2, &nodes));
    // One side face for each of the rectangle's four sides.
    EXPECT_EQ(4, gmCountNodes(nodes, 2001)) << flags;
    const auto edges = visibleEdges(nodes);
    int twice = 0;
    EXPECT_EQ(4, verticalEdges(edges, &twice)) << flags;
    EXPECT_EQ(0, twice) << flags;
    int bottom = 0;  // both ends at z = 0
    for (const auto& e : edges) {
      const size_t dash = e.first.find(")-(");
      // An edge is at the bottom when the z text of its first end is ",0" just before ")-(" and
      // its second end finishes in ",0)"; z = 30 fails both tests.
      bottom += e.first.compare(dash - 2, 2, ",0") == 0 &&
                e.first.compare(e.first.size() - 3, 3, ",0)") == 0;
    }
    EXPECT_EQ(flags ? 0 : 4, bottom) << flags;  // 0x08 hides the bottom edges
    // 12 = 4 vertical + 4 top + 4 bottom edges, since the 16 edges of the four faces share their
    // vertical ones; hiding the start drops the 4 bottom edges.
    EXPECT_EQ(12 - (flags ? 4 : 0), static_cast<int>(edges.size())) << flags;
    gm_model_release(&nodes);
  }
}

TEST(QmSolidExtrude, CircleDuctAndItsCaps) {
  const struct {
    const char* name;
    short startMaterial, endMaterial;
    const char* kinds;
    int ductFlags;
  } cases[] = {
      {"caps in the solid's material close the duct", 0, 0, "0: 1990 2521 2522 2523", 0x130},
      {"caps of their own materials", 3, 4,
       "0: 1990 2521 2522 2523 1990 2011 2012 2013 1990 2011 2012 2013", 0x100},
  };
  for (const auto& c : cases) {
    QmSolidStream s;
    s.circle(1, 0, 0, 0, 10);
    // Materials 3 and 4 each carry three values under 1103; those of material 3 reappear as the
    // coordinates of node 4 when the start cap uses it.
    s.s.add("MA", "000003").i16(1103, {10, 20, 30});
    s.s.add("MA", "000004").i16(1103, {40, 50, 60});
    s.solid(2, QM_SOLID_EXTRUSION, {1})
        .f32(1303, 50)
        .i16(1105, QM_SOLID_START_CAP | QM_SOLID_END_CAP)
        .i16(1152, c.startMaterial)
        .i16(1151, c.endMaterial);
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.kinds, model.kinds(2)) << c.name;
    gm_model nodes = {};
    // The result is not asserted here because kinds has already built the solid successfully.
    model.built(2, &nodes);
    EXPECT_EQ(c.ductFlags, qmAttrOf(nodes, 2522)) << c.name;
    // The duct's centre lies half the depth up; the end cap at the full depth.
    EXPECT_EQ("(0,0,25)", qmPointText({nodes.nodes[1].x, nodes.nodes[1].y, nodes.nodes[1].z}));
    if (c.startMaterial) {
      // With caps of their own, nodes 4 to 7 form the start cap group, led by its material's 1990
      // node, and nodes 8 to 11 form the end cap group, so node 9 is the end cap's first point.
      EXPECT_EQ("(10,20,30)", qmPointText({nodes.nodes[4].x, nodes.nodes[4].y, nodes.nodes[4].z}));
      EXPECT_EQ("(0,0,50)", qmPointText({nodes.nodes[9].x, nodes.nodes[9].y, nodes.nodes[9].z}));
    }
    gm_model_release(&nodes);
  }
}

TEST(QmSolidExtrude, EdgeCasesOfTheSides) {
  const struct {
    const char* name;
    std::vector<QmCorner> corners;
    short outline;
    float depth;
    double tolerance;
    const char* kinds;
  } cases[] = {
      {"an open polyline of three points: two faces",
       {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}, {2, 100, 50, 0, 0, 0}},
       0,
       10,
       0.00001,
       "0: 1990 2001 2002 2002 2003 2001 2002 2002 2003"},
      {"an edge within the geometric tolerance gives no face",
       {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}, {2, 100, 0.05, 0, 0, 0}},
       0,
       10,
       0.1,
       "0: 1990 2001 2002 2002 2003"},
      {"a rounded corner: an arc face, then the flat face",
       {{2, 0, 0, 0, 0, 0}, {0, 100, 0, 0, 10, 0}, {2, 100, 50, 0, 0, 0}},
       0,
       10,
       0.00001,
       "0: 1990 2001 2002 2002 2003 2041 2042 2043 2044 2045 2001 2002 2002 2003"},
      {"a depth of 0: the duct is refused, the solid still succeeds",
       {{2, 0, 0, 0, 10, 0}}, 1, 0, 0.00001, "0: 1990"},
  };
  for (const auto& c : cases) {
    QmSolidStream s;
    // A single corner is streamed with 1 as the third argument and longer profiles with 0; the
    // outline value is passed through unchanged.
    s.profile(1, c.corners, c.corners.size() == 1 ? 1 : 0, c.outline);
    s.solid(2, QM_SOLID_EXTRUSION, {1}).f32(1303, c.depth);
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    // The tolerance is set after reading and before kinds builds the solid, so the build uses it.
    // In the second case the last edge is 0.05 long, under 0.1, so only the first edge makes a
    // face.
    model.m->tolerance = c.tolerance;
    EXPECT_EQ(c.kinds, model.kinds(2)) << c.name;
  }
}

TEST(QmSolidExtrude, OpenPolylineDrawsItsLastVerticalEdge) {
  QmSolidStream s;
  s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}, {2, 100, 50, 0, 0, 0}});
  s.solid(2, QM_SOLID_EXTRUSION, {1}).f32(1303, 10);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(2, &nodes));
  const auto edges = visibleEdges(nodes);
  int twice = 0;
  // With no closing face, each of the three points gives one vertical edge, and the edge at the
  // last point is drawn only by the second face.
  EXPECT_EQ(3, verticalEdges(edges, &twice));
  EXPECT_EQ(0, twice);
  EXPECT_EQ(1, edges.count("(100,50,0)-(100,50,10)"));
  gm_model_release(&nodes);
}

TEST(QmSolidExtrude, RoundedCornerHidesItsVerticalEdges) {
  QmSolidStream s;
  s.profile(1, {{2, 0, 0, 0, 0, 0}, {0, 100, 0, 0, 10, 0}, {2, 100, 50, 0, 0, 0}});
  s.solid(2, QM_SOLID_EXTRUSION, {1}).f32(1303, 10);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(2, &nodes));
  // Arc face pens: top, bottom, both straight edges invisible, silhouettes.
  const int arc = 5;  // after the colour and the first face
  ASSERT_EQ(2041, nodes.nodes[arc].kind);
  EXPECT_EQ(1, nodes.nodes[arc].attr);
  EXPECT_EQ(1, nodes.nodes[arc + 1].attr);
  EXPECT_EQ(99, nodes.nodes[arc + 2].attr);
  EXPECT_EQ(99, nodes.nodes[arc + 3].attr);
  EXPECT_EQ(1, nodes.nodes[arc + 4].attr);
  EXPECT_EQ(10, nodes.nodes[arc + 4].x);  // the width is the depth
  // The flat face after it leaves the vertical edge at C to the arc.
  EXPECT_EQ(99, nodes.nodes[arc + 7].attr);
  gm_model_release(&nodes);
}

TEST(QmSolidExtrude, HolesAreBuiltOnlyWithACap) {
  const struct {
    const char* name;
    short flags;
    int faces, ducts, triangles;
  } cases[] = {
      {"no cap: the outer sides only", 0, 4, 0, 0},
      {"a start cap: the hole's duct and a cap around it", QM_SOLID_START_CAP, 4, 1, 1},
  };
  for (const auto& c : cases) {
    QmSolidStream s;
    s.rectangle(1, 0, 0, 40, 20);
    s.circle(2, 0, 0, 0, 5);
    // The circle of radius 5 inside the rectangle is the second profile, and it becomes the hole.
    s.solid(3, QM_SOLID_EXTRUSION, {1, 2}).f32(1303, 10).i16(1105, c.flags);
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(3, &nodes)) << c.name;
    EXPECT_EQ(c.ducts, gmCountNodes(nodes, 2521)) << c.name;
    const int faces = gmCountNodes(nodes, 2001);
    // With a cap, the face count also includes the cap's triangles.
    if (c.triangles) {
      // The cap is a triangulation that goes round the hole: more than two.
      EXPECT_GT(faces - c.faces, 8) << c.name;
      EXPECT_EQ(0x100, qmAttrOf(nodes, 2522)) << c.name;  // an open duct
    } else {
      EXPECT_EQ(c.faces, faces) << c.name;
    }
    gm_model_release(&nodes);
  }
}

TEST(QmSolidExtrude, AHoleThatCannotBeComputedFailsTheSolid) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.profile(2, {{2, 0, 0, 0, 40, 0}}, 2, 1);  // a rectangle of one corner
  // No depth is streamed, so the default depth applies. With a start cap the hole is read, and its
  // failure leaves the solid with no nodes at all while the build still reports 0.
  s.solid(3, QM_SOLID_EXTRUSION, {1, 2}).i16(1105, QM_SOLID_START_CAP);
  // The same two profiles, without a cap.
  s.solid(4, QM_SOLID_EXTRUSION, {1, 2});
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0:", model.kinds(3));
  EXPECT_EQ(0, model.kinds(4).find("0: 1990 2001"));  // without a cap it is not read
}

TEST(QmSolidExtrude, ReversedExtrusionAndItsCaps) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.solid(2, QM_SOLID_EXTRUSION, {1})
      .f32(1303, 30)
      .i16(1105, QM_SOLID_REVERSED | QM_SOLID_START_CAP | QM_SOLID_END_CAP);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(2, &nodes));
  double lowest = 0, highest = 0;
  for (int i = 0; i < nodes.count; ++i) {
    // Only face nodes count. Both bounds start at 0, so highest == 0 only shows that no face node
    // rises above the profile plane.
    if (nodes.nodes[i].kind < 2001 || nodes.nodes[i].kind > 2003) continue;
    lowest = std::min(lowest, nodes.nodes[i].z);
    highest = std::max(highest, nodes.nodes[i].z);
  }
  // Reversing negates the profile normal, so a depth of 30 reaches down to z = -30.
  EXPECT_EQ(-30, lowest);
  EXPECT_EQ(0, highest);
  EXPECT_LE(6, gmCountNodes(nodes, 2001));  // four sides and two caps at least
  gm_model_release(&nodes);
}

}  // namespace qm_solid_extrude_test
