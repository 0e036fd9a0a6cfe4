/*
 * Checks the cone reduction primitive end to end: what its constructor writes or refuses, how a
 * read normalises the run, which edges and occluder faces the edge picture gives for axial,
 * oblique, edge-on and hollow views, the builders reached through the dispatch table, and scaling.
 * The GmCone fixture loads one cone into src, and edgepic then writes into the fixture's edges and
 * shadow models, which looping tests reset before each pass.
 */
#include "gm_cone.h"

#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_transform.h"

namespace gm_cone_test {

using namespace gm_round_test;

class GmCone : public RoundTest {
 protected:
  // A right cone along +z from the origin to (0, 0, 10), line type 3.
  void loadCone(double d1, double d2, short flags = 0, gm_vector n1 = {0, 0, 1}) {
    load({});
    const gm_point c1 = {0, 0, 0}, c2 = {0, 0, 10};
    const gm_vector n2 = {0, 0, 1};
    // Diameters go in here; the read gives radii of half these, so d1 = 20 gives radius1 = 10.
    ASSERT_EQ(0, gm_creduction(&src, &c1, &n1, d1, &c2, &n2, d2, 3, flags));
  }
  int edgepic(const gm_eyeinfo &eye, int flags = 0) {
    int index = 0;
    // Index 0 reads the first run; 16 segments with a step of 2π/16 give sixteen-point end rings.
    return gm_creduction_edgepic(&src, &index, &eye, &edges, &shadow, 16, GM_2PI / 16, flags);
  }
  static double dot3(const gm_vector &a, const gm_vector &b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
};

TEST_F(GmCone, ConstructorAppendsTheRunOrACircularFaceAndRefusesDegenerateEnds) {
  const gm_point a = {0, 0, 0}, b = {0, 0, 10}, a2 = {0, 0, 1e-6};
  const gm_vector z = {0, 0, 3}, zero = {0, 0, 0};
  // Centres 1e-6 apart count as coinciding and collapse to a three-node circular run, whichever
  // diameter comes first; a zero, negative or NaN diameter, or a zero normal, is refused with -1
  // and nothing written.
  std::vector<GmWriteCase> cases = {
      {"reduction", [&](gm_model *m) { return gm_creduction(m, &a, &z, 20, &b, &z, 10, 3, 0x81); },
       0, "2511/3 (0,0,0); 2512/129 (0,0,1); 2513/0 (0,0,10); 2514/0 (0,0,1); 2515/0 (20,10,0)"},
      {"coinciding centres: a circular face",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, 200, &a2, &z, 100, 3, 0x81); }, 0,
       "2011/3 (0,0,0); 2012/3 (0,0,1); 2013/0 (50,100,0)"},
      {"coinciding centres, smaller first",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, 100, &a, &z, 200, 3, 0); }, 0,
       "2011/3 (0,0,0); 2012/3 (0,0,1); 2013/0 (50,100,0)"},
      {"coinciding centres, no outer radius",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, 0, &a, &z, 0, 3, 0); }, -1, ""},
      {"an end of diameter 0",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, 20, &b, &z, 0, 3, 0); }, -1, ""},
      {"a negative diameter",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, -20, &b, &z, 10, 3, 0); }, -1, ""},
      {"not a number",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, std::nan(""), &b, &z, 10, 3, 0); }, -1,
       ""},
      {"zero normal",
       [&](gm_model *m) { return gm_creduction(m, &a, &z, 20, &b, &zero, 10, 3, 0); }, -1, ""},
  };
  gmExpectWrites(cases);
}

TEST_F(GmCone, ReadTurnsTheNormalsAlongTheAxis) {
  // End 1's normal is given as -z, against the axis, so the read must turn it to +z.
  loadCone(20, 10, 0, gm_vector{0, 0, -1});
  gm_creduction_rec r;
  int index = 0;
  ASSERT_EQ(0, gm_creduction_read(&src, &index, &r));
  EXPECT_EQ(5, index);
  EXPECT_EQ(1, r.normal1.z);
  EXPECT_EQ(1, r.axis.z);
  EXPECT_EQ(10, r.radius1);
  EXPECT_EQ(5, r.radius2);
  EXPECT_EQ(0, r.tilt1);
  // Changing the header kind to another primitive's makes the read fail, yet the index still ends
  // at 5.
  src.nodes[0].kind = 2521;
  index = 0;
  EXPECT_EQ(-1, gm_creduction_read(&src, &index, &r));
  EXPECT_EQ(5, index);
}

TEST_F(GmCone, ViewAlongTheAxisShowsTheEndCircles) {
  struct Row {
    const char *what;
    double d1, d2;  // end 1 lies at the far side
    int flags;
    int drawn, hidden;
  };
  const Row rows[] = {
      {"larger end far: both circles", 20, 10, 0, 2, 0},
      {"smaller end far: the near circle", 10, 20, 0, 1, 0},
      {"smaller end far, hidden edges: the far one in 98", 10, 20, GM_BUILD_HIDDEN_EDGES, 1, 1},
      {"equal ends: the near circle", 10, 10, 0, 1, 0},
  };
  for (const Row &r : rows) {
    gm_model_reset(&edges);
    gm_model_reset(&shadow);
    loadCone(r.d1, r.d2);
    // The eye leans atan(0.01) ≈ 0.57° off the axis, under one degree, so the ends-only picture is
    // drawn.
    ASSERT_EQ(0, edgepic(eyeAlong(0, 0.01, -1), r.flags)) << r.what;  // within 1 degree
    EXPECT_EQ(r.drawn, gmCountNodes(edges, GM_CIRCLE, 3)) << r.what;
    EXPECT_EQ(r.hidden, gmCountNodes(edges, GM_CIRCLE, 98)) << r.what;
    // The larger end alone gives one sixteen-point circle occluder in every row.
    EXPECT_EQ(std::vector<int>{16}, occluderSizes(shadow)) << r.what;
  }
}

TEST_F(GmCone, ObliqueRightConeSilhouetteTouchesBothEnds) {
  loadCone(20, 10);
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  ASSERT_EQ(0, edgepic(eye));
  // Two silhouette lines, the full circle of end 2 (it faces the eye) and the
  // forward arc of end 1.
  ASSERT_EQ((std::vector<int>{2, 2}), polylineLengths(edges));
  EXPECT_EQ(1, gmCountNodes(edges, GM_CIRCLE));
  EXPECT_EQ(1, gmCountNodes(edges, GM_ELLIPSE));
  for (int line = 0; line < 2; ++line) {
    const gm_point t1 = {edges.nodes[2 * line].x, edges.nodes[2 * line].y, edges.nodes[2 * line].z};
    const gm_point t2 = {edges.nodes[2 * line + 1].x, edges.nodes[2 * line + 1].y,
                         edges.nodes[2 * line + 1].z};
    EXPECT_NEAR(0, t1.z, 1e-9);
    EXPECT_NEAR(10, std::hypot(t1.x, t1.y), 1e-6);
    EXPECT_NEAR(10, t2.z, 1e-9);
    EXPECT_NEAR(5, std::hypot(t2.x, t2.y), 1e-6);
    // A generator of the cone whose surface normal is across the eye.
    const double phi = std::atan2(t1.y, t1.x);
    EXPECT_NEAR(phi, std::atan2(t2.y, t2.x), 1e-6);
    // For radii 10 and 5 over height 10 the outward surface normal along angle phi is proportional
    // to (10 cos phi, 10 sin phi, 5); a zero dot with the eye direction puts the line on the
    // silhouette.
    const gm_vector n = {10 * std::cos(phi), 10 * std::sin(phi), 5};
    EXPECT_NEAR(0, dot3(n, eye.dir), 1e-5);
  }
  // The silhouette face, end 1's forward half disc (flag 3), end 2's reverse
  // half disc (flag 2).
  EXPECT_EQ((std::vector<int>{0, 3, 2}), occluderFlags(shadow));
  EXPECT_EQ(4, occluderSizes(shadow)[0]);

  // Hidden edges: end 1's reverse arc in 98.
  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  ASSERT_EQ(0, edgepic(eye, GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ(1, gmCountNodes(edges, GM_ELLIPSE, 98));
}

TEST_F(GmCone, CoveredLargerEndAddsAnOccluderOnItsCircle) {
  loadCone(20, 10, GM_CRED_END1_COVERED);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, -1)));
  const std::vector<int> sizes = occluderSizes(shadow);
  // The covered end is the larger one, which adds a face on its own circle between the silhouette
  // face and end 2's half disc.
  ASSERT_EQ(3u, sizes.size());  // silhouette, covered end, end 2's half disc
  EXPECT_EQ(4, sizes[1]);
  // Starting at -1, each face header raises the count, so face 1 is the second face.
  int face = -1;
  for (int i = 0; i < shadow.count; ++i) {
    if (shadow.nodes[i].kind == GM_SHADOW_POINT) ++face;
    if (face == 1 && shadow.nodes[i].kind == GM_SHADOW_VERTEX) {
      EXPECT_NEAR(0, shadow.nodes[i].z, 1e-9);
      EXPECT_NEAR(10, std::hypot(shadow.nodes[i].x, shadow.nodes[i].y), 1e-6);
    }
  }
}

TEST_F(GmCone, EndPlaneEdgeOnGivesOneQuadrilateralWhateverTheCovers) {
  for (short flags : {0, GM_CRED_END1_COVERED | GM_CRED_END2_COVERED}) {
    gm_model_reset(&edges);
    gm_model_reset(&shadow);
    loadCone(20, 10, flags);
    // The eye is square to the axis, so both end planes are seen edge-on and the cover flags
    // change nothing.
    ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0)));
    EXPECT_EQ((std::vector<int>{2, 2}), polylineLengths(edges)) << flags;
    EXPECT_EQ(2, gmCountNodes(edges, GM_ELLIPSE)) << flags;
    EXPECT_EQ(std::vector<int>{4}, occluderSizes(shadow)) << flags;
  }
}

TEST_F(GmCone, HollowReductionsOccludeWithFacetsOnly) {
  // Hollow cones occlude with sixteen four-corner facets in the general, axial and edge-on views
  // alike; only shadow is reset because edges is never checked.
  for (const gm_eyeinfo &eye : {eyeAlong(0, 1, -1), eyeAlong(0, 0.01, -1), eyeAlong(0, 1, 0)}) {
    gm_model_reset(&shadow);
    loadCone(20, 10, GM_CRED_HOLLOW);
    ASSERT_EQ(0, edgepic(eye));
    EXPECT_EQ(std::vector<int>(16, 4), occluderSizes(shadow));
  }
}

TEST_F(GmCone, AxisLineAndFaceMeshSurfaceThroughTheBuilders) {
  loadCone(20, 10, GM_CRED_AXIS_LINE | GM_CRED_END1_NOT_OUTLINED);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, -1)));
  // The axis line is written first, so a view of the first two nodes shows it alone.
  EXPECT_EQ("1001/97 (0,0,0); 1003/0 (0,0,10)", gmModelTextRounded(gm_model{edges.nodes, 2, 2}));
  EXPECT_EQ(0, gmCountNodes(edges, GM_ELLIPSE));  // end 1 not outlined

  const GmPrimitiveOps *ops = gmFindPrimitive(2511);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(5, ops->run_length);
  int index = 0;
  ASSERT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(5, index);
  EXPECT_EQ(16, gmCountNodes(out, GM_PFACE_FIRST));
  EXPECT_EQ(16, gmCountNodes(out, GM_PFACE_FIRST, 99));  // end 1's ring edges
  gm_model_reset(&out);
  index = 0;
  ASSERT_EQ(0, ops->meshmodel(&src, &index, &out, 16, GM_BUILD_CLOSED_MESH));
  // 32 nodes are two closed rings of 16.
  EXPECT_EQ(32, out.count);
  EXPECT_EQ(16, out.nodes[2].attr);
  EXPECT_EQ(0x61, out.nodes[3].attr);  // first row hidden, closed
  gm_model_reset(&out);
  index = 0;
  ASSERT_EQ(0, ops->surfacemodel(&src, &index, &out, 16, 0));
  // 65 nodes are one header and a normal and a point for each of 16 points on each of two rings.
  ASSERT_EQ(65, out.count);
  EXPECT_EQ("3011/2 (2,16,0)", gmNodeText(out.nodes[0]));
  // Normals across the generators, pointing outwards.
  const gm_node &n = out.nodes[1], &p = out.nodes[2];
  // Ring 1 at z = 0 lies at twice ring 2 at z = 10, so the generator from a ring 2 point p is
  // (p.x, p.y, -10), and the normal must be square to it.
  EXPECT_NEAR(0, n.x * p.x + n.y * p.y + n.z * -10, 1e-9);  // ring 1 lies at twice ring 2
  EXPECT_GT(n.x * p.x + n.y * p.y, 0);
}

TEST_F(GmCone, ScaleKeepsTheDiametersUnderAnAxialFactor) {
  loadCone(20, 10);
  gm_model_scale(&src, 1, 1, 2);
  // An axial factor of 2 moves end 2 to z = 20 and leaves both diameters as they were.
  EXPECT_EQ("2511/3 (0,0,0); 2512/0 (0,0,1); 2513/0 (0,0,20); 2514/0 (0,0,1); 2515/0 (20,10,0)",
            gmModelTextRounded(src));
  gm_model_scale(&src, 3, 2, 1);
  // Across the axis the smaller factor, 2 rather than 3, scales both diameters: 20 and 10 become
  // 40 and 20.
  EXPECT_EQ("2515/0 (40,20,0)", gmNodeText(src.nodes[4]));
}

}  // namespace gm_cone_test
