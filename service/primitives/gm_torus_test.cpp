/*
 * Tests the torus primitive through its public calls and its inner routines. They cover the
 * constructor's stored runs and refusals, the face, mesh and surface models of sixteen segments,
 * and the edge pictures of the oblique, thick, facing and edge-on views. They also cover cut runs,
 * null models, scaling and the lookup by kind. The GmTorus fixture writes a run into src with
 * loadTorus, then reads it back with read or draws it with edgepic into the edges and shadow
 * models. Tests that draw twice reset those models first, so that the counts refer to one call.
 */
#include "gm_torus.h"

#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_torus_run.h"
#include "gm_transform.h"

namespace gm_torus_test {

using namespace gm_round_test;

class GmTorus : public RoundTest {
 protected:
  // A torus about the origin with axis +z, line type 5.
  void loadTorus(double R, double r) {
    load({});
    const gm_point c = {0, 0, 0};
    const gm_vector n = {0, 0, 1};
    // The arguments are centre, axis, R and r, then line type 5 for the centre node and 7 for the
    // axis node, as the constructor test's stored text shows.
    ASSERT_EQ(0, gm_torus(&src, &c, &n, R, r, 5, 7));
  }
  gm_torus_rec read() {
    gm_torus_rec rec;
    int index = 0;
    EXPECT_EQ(0, gm_torus_read(&src, &index, &rec));
    // The run is three nodes, so a good read leaves index at 3.
    EXPECT_EQ(3, index);
    return rec;
  }
  int edgepic(const gm_eyeinfo &eye, short segments = 16) {
    int index = 0;
    // The step is one segment's angle: 16 segments give pi/8.
    return gm_torus_edgepic(&src, &index, &eye, &edges, &shadow, segments, GM_2PI / segments);
  }
  // Distance of p from the tube's centre circle (radius R in the x-y plane)
  // and the surface normal there.
  static double tubeDistance(const gm_point &p, double R, gm_vector *normal) {
    // The nearest ring point is p's radial direction scaled to R. For a point on the tube the
    // distance is r, and the unit vector from the ring point to p is the surface normal.
    const double rho = std::hypot(p.x, p.y);
    const gm_point ring = {R * p.x / rho, R * p.y / rho, 0};
    const double d = distance(p, ring);
    *normal = gm_vector{(p.x - ring.x) / d, (p.y - ring.y) / d, (p.z - ring.z) / d};
    return d;
  }
};

TEST_F(GmTorus, ConstructorStoresTheRunAndRefusesDegenerateRadii) {
  const gm_point c = {1, 2, 3};
  const gm_vector z = {0, 0, 2}, zero = {0, 0, 0};
  // The expected text shows the axis (0,0,2) stored at unit length and R, r stored in the third
  // node. A tube wider than the ring is accepted. A zero ring, a tube under the point tolerance, a
  // negative tube, NaN, a zero axis or a null centre answers -1 with nothing written.
  std::vector<GmWriteCase> cases = {
      {"ring and tube", [&](gm_model *m) { return gm_torus(m, &c, &z, 10, 2, 5, 7); }, 0,
       "2591/5 (1,2,3); 2592/7 (0,0,1); 2593/0 (10,2,0)"},
      {"tube above the ring accepted", [&](gm_model *m) { return gm_torus(m, &c, &z, 1, 3, 5, 0); },
       0, "2591/5 (1,2,3); 2592/0 (0,0,1); 2593/0 (1,3,0)"},
      {"zero ring radius", [&](gm_model *m) { return gm_torus(m, &c, &z, 0, 2, 5, 0); }, -1, ""},
      {"tube below the point tolerance",
       [&](gm_model *m) { return gm_torus(m, &c, &z, 10, 5e-6, 5, 0); }, -1, ""},
      {"negative tube", [&](gm_model *m) { return gm_torus(m, &c, &z, 10, -2, 5, 0); }, -1, ""},
      {"not a number", [&](gm_model *m) { return gm_torus(m, &c, &z, std::nan(""), 2, 5, 0); }, -1,
       ""},
      {"zero axis", [&](gm_model *m) { return gm_torus(m, &c, &zero, 10, 2, 5, 0); }, -1, ""},
      {"null centre", [&](gm_model *m) { return gm_torus(m, nullptr, &z, 10, 2, 5, 0); }, -1, ""},
  };
  gmExpectWrites(cases);
}

TEST_F(GmTorus, FaceMeshAndSurfaceModelsOfSixteenSegments) {
  loadTorus(10, 2);
  const gm_torus_rec rec = read();
  ASSERT_EQ(0, gm_torus_facemodel(&out, 16, &rec));
  // 16 x 16 faces of four nodes each (first, two middle, last) make 1024 nodes, and every node
  // carries the edge attribute 96.
  EXPECT_EQ(256, gmCountNodes(out, GM_PFACE_FIRST));
  EXPECT_EQ(256, gmCountNodes(out, GM_PFACE_LAST));
  EXPECT_EQ(1024, out.count);
  EXPECT_EQ(1024, gmCountNodes(out, GM_PFACE_FIRST, 96) + gmCountNodes(out, GM_PFACE_MIDDLE, 96) +
                      gmCountNodes(out, GM_PFACE_LAST, 96));

  struct Row {
    const char *what;
    int flags, rows, perRow, meshFlags;
  };
  // Open rows repeat their first point (17 per row) and use mesh bits 63; the closed mesh keeps 16
  // per row and sets 127. Both have 17 rows, the last a copy of the first.
  const Row rows[] = {{"open rows repeat their first point", 0, 17, 17, 63},
                      {"closed mesh", GM_BUILD_CLOSED_MESH, 17, 16, 127}};
  for (const Row &r : rows) {
    gm_model_reset(&out);
    ASSERT_EQ(0, gm_torus_meshmodel(&out, 16, r.flags, &rec)) << r.what;
    ASSERT_EQ(r.rows * r.perRow, out.count) << r.what;
    EXPECT_EQ(GM_MESH_FIRST, out.nodes[0].kind) << r.what;
    EXPECT_EQ(5, out.nodes[0].attr) << r.what;
    EXPECT_EQ(r.rows, out.nodes[1].attr) << r.what;
    EXPECT_EQ(r.perRow, out.nodes[2].attr) << r.what;
    EXPECT_EQ(r.meshFlags, out.nodes[3].attr) << r.what;
    EXPECT_EQ(GM_MESH_LAST, out.nodes[out.count - 1].kind) << r.what;
    EXPECT_EQ(out.count - 2, gmCountNodes(out, GM_MESH_MIDDLE)) << r.what;
    // The last row is the first again; every point lies on the tube.
    for (int j = 0; j < r.perRow; ++j) {
      const gm_node &a = out.nodes[j], &b = out.nodes[(r.rows - 1) * r.perRow + j];
      EXPECT_NEAR(0, distance({a.x, a.y, a.z}, {b.x, b.y, b.z}), 1e-9) << r.what;
      gm_vector n;
      EXPECT_NEAR(2, tubeDistance({a.x, a.y, a.z}, 10, &n), 1e-9) << r.what;
    }
  }

  gm_model_reset(&out);
  ASSERT_EQ(0, gm_torus_surfacemodel(&out, 16, &rec));
  // A header plus a normal and a point for each of the 16 x 17 grid points. Each normal node comes
  // before its point, which the dot product below checks against the normal computed at that
  // point.
  ASSERT_EQ(1 + 2 * 16 * 17, out.count);
  EXPECT_EQ("3011/2 (17,16,0)", gmNodeText(out.nodes[0]));
  gm_vector n;
  const gm_node &p = out.nodes[2];
  tubeDistance({p.x, p.y, p.z}, 10, &n);
  EXPECT_NEAR(1, n.x * out.nodes[1].x + n.y * out.nodes[1].y + n.z * out.nodes[1].z, 1e-9);
}

TEST_F(GmTorus, ObliqueThinTorusDrawsBothInnerOutlinesAndAClosedOuterOutline) {
  loadTorus(10, 1);  // Rm = 7.07, the smallest radius of curvature 5: thin
  // Eye (0, 1, -1) makes 135 degrees with the axis, an oblique view. 16 segments are passed, but
  // the outline's size comes from the fixed 5-degree sampling: 37, 37 and 73 points.
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  ASSERT_EQ(0, edgepic(eye));
  EXPECT_EQ((std::vector<int>{37, 37, 73}), polylineLengths(edges));
  const int outerStart = 37 + 37;
  const std::vector<gm_point> outer = polylinePoints(edges, outerStart);
  ASSERT_EQ(73u, outer.size());
  EXPECT_NEAR(0, distance(outer.front(), outer.back()), 1e-12);
  // Every outline point lies on the torus where its surface turns away from
  // the eye.
  for (const gm_point &p : outer) {
    gm_vector n;
    // This is the silhouette condition: the point lies on the tube, and its normal is at right
    // angles to the eye.
    EXPECT_NEAR(1, tubeDistance(p, 10, &n), 1e-9);
    EXPECT_NEAR(0, n.x * eye.dir.x + n.y * eye.dir.y + n.z * eye.dir.z, 1e-9);
  }
  // The oblique view has no circles.
  EXPECT_EQ(0, gmCountNodes(edges, GM_CIRCLE));
  // Occluder quarters: 18 faces on each side of the near and far inner lists.
  EXPECT_EQ(72u, occluderSizes(shadow).size());
}

TEST_F(GmTorus, ObliqueThickToriFoldTheirInnerOutlines) {
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  // r between the smallest radius of curvature (5) and Rm (7.07): the near
  // inner outline stops early, the far one is drawn above the centre line.
  loadTorus(10, 6);
  ASSERT_EQ(0, edgepic(eye));
  std::vector<int> lengths = polylineLengths(edges);
  ASSERT_EQ(3u, lengths.size());
  EXPECT_LT(lengths[0], 37);
  EXPECT_EQ(73, lengths[2]);
  const std::vector<gm_point> far = polylinePoints(edges, lengths[0]);
  // The record inside edgepic is local, so the frame is rebuilt here to get screen_y. With C at
  // the origin, the dot product is the height above the screen line.
  gm_torus_rec rec = read();
  gm_torus_view_init(&rec, &eye.dir, &eye.up);
  for (const gm_point &p : far)
    EXPECT_GE(p.x * rec.screen_y.x + p.y * rec.screen_y.y + p.z * rec.screen_y.z, -1e-9);

  // r at or above Rm: no far inner outline, its occluders still come.
  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  loadTorus(10, 8);
  ASSERT_EQ(0, edgepic(eye));
  lengths = polylineLengths(edges);
  // Only the near inner outline and the outer outline remain.
  ASSERT_EQ(2u, lengths.size());
  EXPECT_EQ(73, lengths[1]);
  EXPECT_GT(shadow.count, 0);
}

TEST_F(GmTorus, FacingAndEdgeOnViews) {
  loadTorus(10, 2);
  const gm_vector up = {0, 1, 0};
  // Looking down -z, the axis is reversed and the view is facing; up (0,1,0) fixes the frame. The
  // circle runs carry R - r = 8 and R + r = 12 at their third and sixth node.
  ASSERT_EQ(0, edgepic(eyeAlong(0, 0, -1, &up)));
  EXPECT_EQ(2, gmCountNodes(edges, GM_CIRCLE));
  EXPECT_EQ("1023/0 (8,0,0)", gmNodeText(edges.nodes[2]));
  EXPECT_EQ("1023/0 (12,0,0)", gmNodeText(edges.nodes[5]));
  EXPECT_EQ(std::vector<int>(16, 4), occluderSizes(shadow));

  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  // An eye along +y is at right angles to the axis, so the edge-on view draws four arcs and no
  // polylines.
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0, &up)));
  EXPECT_EQ(4, gmCountNodes(edges, GM_ELLIPSE));
  EXPECT_EQ(0, gmCountNodes(edges, GM_POLY_START));
  // A band of 8-point arcs (7 quadrilaterals) and two half discs of 9 points
  // at the step pi/8.
  std::vector<int> band(7, 4);
  band.push_back(9);
  band.push_back(9);
  EXPECT_EQ(band, occluderSizes(shadow));
}

TEST_F(GmTorus, RunsShortSegmentsAndNullModels) {
  loadTorus(10, 2);
  // With two of the three nodes the read fails, yet the index still moves by 3 and neither model
  // is written.
  src.count = 2;  // the run is cut
  int index = 0;
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  EXPECT_EQ(-1, gm_torus_edgepic(&src, &index, &eye, &edges, &shadow, 16, GM_2PI / 16));
  EXPECT_EQ(3, index);
  EXPECT_EQ(0, edges.count + shadow.count);
  loadTorus(10, 2);
  index = 0;
  // A null edges model is only skipped; the occluders are still written.
  EXPECT_EQ(0, gm_torus_edgepic(&src, &index, &eye, nullptr, &shadow, 16, GM_2PI / 16));
  EXPECT_GT(shadow.count, 0);
  const gm_torus_rec rec = read();
  // Two segments are refused, with nothing appended.
  EXPECT_EQ(-1, gm_torus_facemodel(&out, 2, &rec));
  EXPECT_EQ(0, out.count);
}

TEST_F(GmTorus, ScaleKeepsItRoundByTheSmallerInPlaneFactor) {
  loadTorus(10, 2);
  // Here x is stretched by 2 and y by 1. The smaller in-plane factor is 1, so the radii stay 10
  // and 2. The next scale, 3, 3, 1, multiplies both by 3.
  gm_model_scale(&src, 2, 1, 1);
  EXPECT_EQ("2591/5 (0,0,0); 2592/7 (0,0,1); 2593/0 (10,2,0)", gmModelTextRounded(src));
  gm_model_scale(&src, 3, 3, 1);
  EXPECT_EQ("2591/5 (0,0,0); 2592/7 (0,0,1); 2593/0 (30,6,0)", gmModelTextRounded(src));
}

TEST_F(GmTorus, BuildersReachTheTorusByItsKind) {
  // The dispatch table finds the torus by its first node kind, 2591, and reports its three-node
  // run. Its mesh builder matches the direct call's closed 17 x 16 mesh with bits 127.
  const GmPrimitiveOps *ops = gmFindPrimitive(2591);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(3, ops->run_length);
  loadTorus(10, 2);
  int index = 0;
  EXPECT_EQ(0, ops->meshmodel(&src, &index, &out, 16, GM_BUILD_CLOSED_MESH));
  EXPECT_EQ(3, index);
  EXPECT_EQ(17 * 16, out.count);
  EXPECT_EQ(127, out.nodes[3].attr);
}

}  // namespace gm_torus_test
