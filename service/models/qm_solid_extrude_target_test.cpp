/*
 * Builds small object streams, each a square or circle profile (object 1) extruded as object 9
 * towards either a plane profile or a round duct (object 2), and then checks the built nodes: kind
 * sequences, node counts, drawn edge pens and coordinates on the target. The cases cover collars
 * on ducts and planes, skins cut off at the depth, points inserted where the tops change, targets
 * that are ignored, the minimum length, and runs of skins and faces. One test fills a target by
 * hand and calls qm_target_cylinder_points, qm_target_edge_step and qm_min_index directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_solid_testutil.h"
#include "qm_solid.h"
#include "qm_solid_extrude_target.h"
#include "qm_solid_testutil.h"

namespace qm_solid_extrude_target_test {

// A plane through the point with the normal, as a profile curve of three
// corners (only its first corner and its normal count).
void planeProfile(QmSolidStream* s, int id, gm_point p, gm_vector normal) {
  s->profile(id, {{2, p.x, p.y, p.z, 0, 0}, {2, p.x + 1, p.y, p.z, 0, 0}, {2, p.x, p.y + 1, p.z, 0, 0}},
             0, 0, normal);
}

// A 40 x 40 square about the origin facing up (id 1), extruded (id 9) by the
// depth towards the plane or cylinder of object 2.
struct Target {
  QmSolidStream s;
  QmRecord* solid;
  Target(float depth, short attr, bool square = true) {
    if (square) s.rectangle(1, 0, 0, 40, 40);
    solid = &s.solid(9, QM_SOLID_EXTRUSION, {1}).f32(1303, depth).i32(attr, 2);
  }
};

// A round duct along x through (0, 0, 100) of radius r as object 2 (its
// profile is object 3).
void cylinder(QmSolidStream* s, float r, gm_vector axis = {1, 0, 0}) {
  // The duct runs 300 along the axis from x = -100, so it spans x = -100 to 200, past the square's
  // x = -20 to 20.
  s->circle(3, -100, 0, 100, r, axis);
  s->solid(2, QM_SOLID_EXTRUSION, {3}).f32(1303, 300);
}

// Collects the positions of nodes whose kind lies in from..to, with both ends included.
std::vector<gm_point> points(const gm_model& m, int from, int to) {
  std::vector<gm_point> out;
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind >= from && m.nodes[i].kind <= to)
      out.push_back({m.nodes[i].x, m.nodes[i].y, m.nodes[i].z});
  }
  return out;
}

TEST(QmSolidExtrudeTarget, BranchDuctOnARoundDuctIsOneCollar) {
  Target t(500, 1209, false);
  // A radius-5 circle towards a radius-20 duct. A cylinder target skips the rim check, so there is
  // one collar, whose attribute is 0x400 alone, with no hide-start bit added.
  t.s.circle(1, 0, 0, 0, 5);
  cylinder(&t.s, 20);
  QmSolidModel model(t.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2531 2532 2533 2534 2535", model.kinds(9));
  gm_model nodes = {};
  model.built(9, &nodes);
  EXPECT_EQ(0x400, qmAttrOf(nodes, 2532));
  EXPECT_EQ("(40,10,0)", qmPointText({nodes.nodes[5].x, nodes.nodes[5].y, nodes.nodes[5].z}));
  gm_model_release(&nodes);
}

TEST(QmSolidExtrudeTarget, CircleTowardsAnObliquePlane) {
  const struct {
    const char* name;
    float depth;
    const char* start;
  } cases[] = {
      {"the whole rim reaches the plane: a plane collar", 500, "0: 1990 2561 2562 2563 2564"},
      {"one rim point passes the depth: a skin cut off there", 105, "0: 1990 2611/0x42f 1001"},
  };
  for (const auto& c : cases) {
    Target t(c.depth, 1208, false);
    t.s.circle(1, 0, 0, 0, 10);
    // The plane is z = 100 - y; the rim's rays at y = 10 and -10 reach 90 and 110, both within
    // 500, but 110 lies past 105.
    planeProfile(&t.s, 2, {0, 0, 100}, {0, 1, 1});
    QmSolidModel model(t.s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    const std::string kinds = model.kinds(9);
    EXPECT_EQ(0u, kinds.find(c.start)) << c.name << ": " << kinds;
    // Only the skin case is inspected further.
    if (c.depth > 200) continue;
    gm_model nodes = {};
    model.built(9, &nodes);
    // The skin's two polylines: the first half is the bottom, the second the top.
    const std::vector<gm_point> rim = points(nodes, 1001, 1003);
    ASSERT_EQ(0u, rim.size() % 2);
    const size_t n = rim.size() / 2;
    EXPECT_GT(n, 17u) << "points inserted where the top leaves the plane";
    // Top points lie on the plane, between z = 90 and the depth of 105.
    for (size_t i = n; i < rim.size(); ++i) {
      EXPECT_LE(rim[i].z, 105 + 1e-9);
      EXPECT_GE(rim[i].z, 90 - 1e-9);  // z = 100 - y on the plane
    }
    gm_model_release(&nodes);
  }
}

TEST(QmSolidExtrudeTarget, SquareTowardsAPlaneThatCrossesTheDepth) {
  Target t(60, 1208);
  planeProfile(&t.s, 2, {0, 0, 50}, {1, 0, 1});  // z = 50 - x
  QmSolidModel model(t.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  // Two edges get a point where the top passes from the plane to the depth:
  // six faces, a vertical edge drawn at each corner only.
  EXPECT_EQ(6, gmCountNodes(nodes, 2001));
  int drawnVerticals = 0;
  for (int i = 0; i < nodes.count; ++i) {
    if (nodes.nodes[i].kind == 2003 && nodes.nodes[i].attr != 99) ++drawnVerticals;
  }
  EXPECT_EQ(4, drawnVerticals);
  // Tops follow z = 50 - x up to the depth of 60, which they reach at x = -10; e.g. the corner at
  // x = 20 tops out at 30, the one at x = -20 at 60.
  const std::vector<gm_point> corners = points(nodes, 2001, 2003);
  for (const gm_point& p : corners) {
    if (p.z == 0) continue;
    EXPECT_NEAR(std::fmin(60.0, 50 - p.x), p.z, 1e-9) << qmPointText(p);
  }
  gm_model_release(&nodes);
}

TEST(QmSolidExtrudeTarget, TargetsThatAreIgnored) {
  const struct {
    const char* name;
    gm_point point;
    gm_vector normal;
  } planes[] = {
      {"a plane within 70 to 110 degrees of the direction", {0, 0, 50}, {1, 0, 0.1}},
      {"a plane behind the profile", {0, 0, -50}, {0, 0, 1}},
  };
  // The first normal is about 84 degrees from D, inside 70 to 110; the second plane lies below the
  // profile. Either way the square extrudes plainly by 30, giving four faces with z of 0 or 30.
  for (const auto& c : planes) {
    Target t(30, 1208);
    planeProfile(&t.s, 2, c.point, c.normal);
    QmSolidModel model(t.s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(9, &nodes)) << c.name;
    EXPECT_EQ(4, gmCountNodes(nodes, 2001)) << c.name;
    for (const gm_point& p : points(nodes, 2001, 2003)) EXPECT_TRUE(p.z == 0 || p.z == 30);
    gm_model_release(&nodes);
  }
  // A round duct whose axis lies within 20 degrees of the direction.
  Target t(30, 1209, false);
  t.s.circle(1, 0, 0, 0, 5);
  // The axis (0.2, 0, 1) is about 11 degrees from D, under 20, so the circle builds no collar.
  cylinder(&t.s, 20, {0.2f, 0, 1});
  QmSolidModel model(t.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2521 2522 2523", model.kinds(9));
}

TEST(QmSolidExtrudeTarget, NearTargetsKeepAMinimumLength) {
  Target t(30, 1208);
  // A plane 0.00005 above the profile is closer than the minimum of 0.0001, so the tops go to
  // 0.0001 and the four faces stay.
  planeProfile(&t.s, 2, {0, 0, 0.00005}, {0, 0, 1});
  QmSolidModel model(t.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  EXPECT_EQ(4, gmCountNodes(nodes, 2001));
  for (const gm_point& p : points(nodes, 2001, 2003))
    EXPECT_TRUE(p.z == 0 || std::fabs(p.z - 0.0001) < 1e-12) << qmPointText(p);
  gm_model_release(&nodes);
}

TEST(QmSolidExtrudeTarget, EdgesAcrossCylinderFacets) {
  Target t(500, 1209);
  // A square towards a radius-50 duct at z = 100: the two edges along x give one face each and the
  // two along y four each, ten in all.
  cylinder(&t.s, 50);
  QmSolidModel model(t.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  // The edges along y cross three facet lines (y = -19.1, 0, 19.1).
  EXPECT_EQ(10, gmCountNodes(nodes, 2001));
  for (const gm_point& p : points(nodes, 2001, 2003)) {
    if (p.z == 0) continue;
    // Distance from the axis in the y-z plane; the margin of 1.0 allows for the facets.
    const double r = std::sqrt(p.y * p.y + (p.z - 100) * (p.z - 100));
    EXPECT_NEAR(50, r, 1.0) << qmPointText(p);  // on the faceted cylinder
  }
  gm_model_release(&nodes);
}

TEST(QmSolidExtrudeTarget, EdgeStepInsertsPointsInOrder) {
  qm_extrusion_target t;
  t.kind = QM_TARGET_CYLINDER;
  t.point = {0, 0, 100};
  t.axis = {1, 0, 0};
  t.direction = {0, 0, 1};
  t.radius = 50;
  t.depth = 500;
  t.tolerance = 0.00001;
  t.minimum = 0.0001;
  const gm_point c = t.point;
  const gm_vector a = t.axis;
  // Step 2*pi/16 gives facets at +-50 and at 50 cos(k*pi/8) for k from 1 to 7: nine in all.
  qm_target_cylinder_points(&t, &c, &a, 50, 6.28318530717958 / 16);
  EXPECT_EQ(9, t.facet_count);
  qm_target_boundary b;
  const gm_point from = {0, 20, 0}, to = {0, -20, 0};
  // The edge from y = 20 to -20 crosses three facet planes; the ray at y = 0 meets the cylinder at
  // z = 100 - 50.
  EXPECT_TRUE(qm_target_edge_step(&t, &from, true, &to, 1, &b));
  ASSERT_EQ(4, b.kinds.length());
  EXPECT_NEAR(19.134, b.bottom.pointAt(0).y, 1e-3);
  EXPECT_NEAR(0, b.bottom.pointAt(1).y, 1e-9);
  EXPECT_NEAR(-19.134, b.bottom.pointAt(2).y, 1e-3);
  EXPECT_EQ(QM_BOUNDARY_INSERTED, b.kinds.valueAt(0));
  EXPECT_EQ(1, b.kinds.valueAt(3));
  EXPECT_NEAR(50, b.top.pointAt(1).z, 1e-9);

  const double none[1] = {0}, values[4] = {3, 1, 1, 2};
  // Counts under two answer count - 1; ties keep the first index, 1.
  EXPECT_EQ(-1, qm_min_index(none, 0));
  EXPECT_EQ(0, qm_min_index(values, 1));
  EXPECT_EQ(1, qm_min_index(values, 4));
}

TEST(QmSolidExtrudeTarget, RoundedProfileGivesSkinsAndFaces) {
  // Corner kinds of a 40 x 40 square: 2 sharp, 0 rounded by 5.
  const struct {
    const char* name;
    unsigned char kinds[4];
    int skins, faces;
  } cases[] = {
      {"a straight run between two sharp corners, a smooth run round the rest",
       {2, 2, 0, 0}, 1, 1},
      {"a single sharp corner, the first", {2, 0, 0, 0}, 1, 0},
      // Not the first point: one run round the whole outline back to it,
      // built as one skin.
      {"a single sharp corner, not the first", {0, 0, 2, 0}, 1, 0},
      {"sharp corners only", {2, 2, 2, 2}, 0, 4},
  };
  for (const auto& c : cases) {
    Target t(500, 1208, false);
    t.s.profile(1,
                {{c.kinds[0], -20, -20, 0, 5, 0}, {c.kinds[1], 20, -20, 0, 5, 0},
                 {c.kinds[2], 20, 20, 0, 5, 0}, {c.kinds[3], -20, 20, 0, 5, 0}},
                0, 1);
    planeProfile(&t.s, 2, {0, 0, 100}, {0, 0, 1});
    QmSolidModel model(t.s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(9, &nodes)) << c.name;
    // Kind 2611 nodes count skins and kind 2001 nodes count faces. With corners 0 and 1 sharp, the
    // run 0-1 is straight and the run 1, 2, 3, 0 is smooth.
    EXPECT_EQ(c.skins, gmCountNodes(nodes, 2611)) << c.name;
    EXPECT_EQ(c.faces, gmCountNodes(nodes, 2001)) << c.name;
    gm_model_release(&nodes);
  }
}

}  // namespace qm_solid_extrude_target_test
