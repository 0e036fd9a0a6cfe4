/*
 * Tests the ball's constructor, edge picture, face, mesh and surface models, scaling and dispatch
 * entry, using GoogleTest on the GmSolidTest fixture. Each test builds into the fixture's out,
 * shadow or src models, then compares text dumps, kind counts or node geometry. The ball sits at
 * (1, 2, 3) with radius 0.5, so the poles come out at z = 3.5 and 2.5 and the equator at z = 3.
 * Calls that must fail are also checked to write nothing.
 */
#include "gm_ball.h"

#include <cmath>
#include <limits>
#include <string>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_ball_test {

const gm_point kCentre = {1, 2, 3};
const double kRadius = 0.5;
const short kLine = 4;

class GmBall : public GmSolidTest {};

// Euclidean distance from a node's point to c, used to check that points lie on the sphere.
double distance(const gm_node &n, const gm_point &c) {
  return std::sqrt((n.x - c.x) * (n.x - c.x) + (n.y - c.y) * (n.y - c.y) +
                   (n.z - c.z) * (n.z - c.z));
}

TEST_F(GmBall, ConstructorAppendsTwoNodesAndRefusesDegenerateRadii) {
  EXPECT_EQ(0, gm_ball(&out, &kCentre, kRadius, kLine, 7));
  EXPECT_EQ("2581/4 (1,2,3); 2582/7 (0.5,0,0)", gmModelTextRounded(out));
  // Zero, a tiny radius, a negative one and NaN are each refused; out.count still being 2
  // afterwards shows nothing was appended.
  const double radii[] = {0, 9e-6, -1, std::numeric_limits<double>::quiet_NaN()};
  for (double r : radii) EXPECT_EQ(-1, gm_ball(&out, &kCentre, r, kLine, 0)) << r;
  EXPECT_EQ(-1, gm_ball(&out, nullptr, 1, kLine, 0));
  EXPECT_EQ(2, out.count);
}

TEST_F(GmBall, EdgePictureIsTheOutlineCircleAndADisc) {
  const gm_eyeinfo eye = gmSolidEye(0, 1, 0);
  // The eye looks along y; the edges are one circle whose three nodes hold the centre, the
  // direction and the radius.
  EXPECT_EQ(0, gm_ball_edgepic(&eye, &out, &shadow, 16, &kLine, &kRadius, &kCentre));
  EXPECT_EQ("1021/4 (1,2,3); 1022/0 (0,1,0); 1023/0 (0.5,0,0)", gmModelTextRounded(out));
  // The disc turned to the viewer, flags 0x0a, 16 vertices at the radius.
  EXPECT_EQ("501:1 502:1 503:1 504:1 505:16", gmKindCounts(shadow));
  EXPECT_EQ("501/10 (1,2,3); 502/0 (0,-1,0)", gmFirstNodes(shadow, 2));
  // Nodes 0 to 3 are the single 501 to 504 nodes, so the disc's vertices start at index 4.
  for (int i = 4; i < shadow.count; ++i)
    EXPECT_NEAR(kRadius, distance(shadow.nodes[i], kCentre), 1e-12);

  // Line attribute 99: no edges, the occluder disc all the same.
  clearOutputs();
  const short invisible = 99;
  EXPECT_EQ(0, gm_ball_edgepic(&eye, &out, &shadow, 16, &invisible, &kRadius, &kCentre));
  EXPECT_EQ(0, out.count);
  // 4 disc nodes plus 16 vertices.
  EXPECT_EQ(20, shadow.count);
}

TEST_F(GmBall, FaceModelOfSixteenSegments) {
  EXPECT_EQ(0, gm_ball_facemodel(&out, 16, &kRadius, &kCentre));
  // 128 polyfaces: 32 triangles at the poles, 96 quadrilaterals.
  EXPECT_EQ("2001:128 2002:224 2003:128", gmKindCounts(out));
  // Every node carries the same facet attr 96, so the three counts add up to the whole model.
  EXPECT_EQ(out.count, gmCountNodes(out, 2001, 96) + gmCountNodes(out, 2002, 96) +
                           gmCountNodes(out, 2003, 96));
  // Meridian j = 0 starts with the north cap (Pn, R1[15], R1[0]).
  EXPECT_EQ(
      "2001/96 (1,2,3.5); 2002/96 (1.176776695,1.926776695,3.461939766); "
      "2003/96 (1.191341716,2,3.461939766)",
      gmFirstNodes(out, 3));
  // Every corner lies on the sphere; the equator ring (ring 4) exactly at
  // the radius in the plane z = 3.
  int onEquator = 0;
  for (int i = 0; i < out.count; ++i) {
    EXPECT_NEAR(kRadius, distance(out.nodes[i], kCentre), 1e-12);
    // The exact comparison holds only because build sets the equator ring without rounding.
    if (out.nodes[i].z == 3) {
      ++onEquator;
      EXPECT_NEAR(kRadius, std::hypot(out.nodes[i].x - 1, out.nodes[i].y - 2), 1e-12);
    }
  }
  // Each equator point is a corner of the two bands above it and the two below it.
  EXPECT_EQ(16 * 4, onEquator);  // each equator point on four faces
}

TEST_F(GmBall, FacesRunCounterClockwiseSeenFromOutside) {
  EXPECT_EQ(0, gm_ball_facemodel(&out, 16, &kRadius, &kCentre));
  for (int i = 0; i < out.count;) {
    // A face runs up to its next 2003 (last) node.
    int last = i;
    while (out.nodes[last].kind != 2003) ++last;
    // Right-hand normal of the first three corners against the way out.
    const gm_node &a = out.nodes[i], &b = out.nodes[i + 1], &c = out.nodes[i + 2];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    // Twice the vector from the centre to the midpoint of a and c, which points out of the sphere
    // at this face.
    const double out_[3] = {a.x + c.x - 2 * kCentre.x, a.y + c.y - 2 * kCentre.y,
                            a.z + c.z - 2 * kCentre.z};
    // A near-zero normal, as from coincident corners, has no direction to test.
    if (std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) > 1e-12) {
      EXPECT_GT(n[0] * out_[0] + n[1] * out_[1] + n[2] * out_[2], 0) << "face at node " << i;
    }
    i = last + 1;
  }
}

TEST_F(GmBall, RingsOfTwentyFourSegmentsLieAtFifteenDegreeSteps) {
  const double r = 1;
  const gm_point origin = {0, 0, 0};
  const short line = 1;
  // Row k + 1 is read at node 24 * k, so the test takes rows of 24 nodes.
  EXPECT_EQ(0, gm_ball_meshmodel(&out, 24, 0x1000, &line, &r, &origin));
  // Row k + 1 holds ring k; ring 6 is the equator, z exactly 0.
  for (int k = 1; k <= 11; ++k) {
    const gm_node &first = out.nodes[24 * k];
    // With radius 1 at the origin, ring k's first point lies at polar angle k * 15 degrees in the
    // x-z plane, so x = sin and z = cos.
    EXPECT_NEAR(std::cos(k * GM_PI / 12), first.z, 1e-12) << k;
    EXPECT_NEAR(std::sin(k * GM_PI / 12), first.x, 1e-12) << k;
  }
  EXPECT_EQ("3002/0 (1,0,0)", gmNodeText(out.nodes[24 * 6]));
}

// The example: a 9 x 17 mesh with the flag word 37, and 144 nodes closed.
TEST_F(GmBall, MeshModelOpenAndClosed) {
  // Open: 9 rows x 17 columns = 153 nodes.
  EXPECT_EQ(0, gm_ball_meshmodel(&out, 16, 0, &kLine, &kRadius, &kCentre));
  EXPECT_EQ("3001:1 3002:151 3003:1", gmKindCounts(out));
  // The first four attrs are the header: linetype 4, 9 rows, 17 columns and bits 37.
  EXPECT_EQ("3001/4 (1,2,3.5); 3002/9 (1,2,3.5); 3002/17 (1,2,3.5); 3002/37 (1,2,3.5)",
            gmFirstNodes(out, 4));
  // Each ring row repeats its first point; the last row is the south pole.
  EXPECT_EQ(gmNodeText(out.nodes[17]), gmNodeText(out.nodes[33]).replace(0, 4, "3002"));
  EXPECT_EQ("3003/0 (1,2,2.5)", gmNodeText(out.nodes[152]));

  clearOutputs();
  EXPECT_EQ(0, gm_ball_meshmodel(&out, 16, GM_BUILD_CLOSED_MESH, &kLine, &kRadius, &kCentre));
  // Closed: 9 rows x 16 columns.
  EXPECT_EQ(144, out.count);
  EXPECT_EQ("3001/4 (1,2,3.5); 3002/9 (1,2,3.5); 3002/16 (1,2,3.5); 3002/101 (1,2,3.5)",
            gmFirstNodes(out, 4));
  // Node 64 starts row 5, which is ring 4: the equator point at the centre plus the radius along
  // x.
  EXPECT_EQ("3002/0 (1.5,2,3)", gmNodeText(out.nodes[16 * 4]));
}

TEST_F(GmBall, SurfaceModelIsOneClosedGridWithNormals) {
  EXPECT_EQ(0, gm_ball_surfacemodel(&out, 16, &kRadius, &kCentre));
  // 9 rows x 16 columns of normal and point pairs.
  EXPECT_EQ("3011:1 3012:144 3013:144", gmKindCounts(out));
  EXPECT_EQ("3011/2 (9,16,0); 3012/3 (0,0,1); 3013/0 (1,2,3.5); 3012/0 (0,0,1)",
            gmFirstNodes(out, 4));
  // A ring point's normal points from the centre through it.
  const gm_node &normal = out.nodes[1 + 2 * 16 * 4], &point = out.nodes[2 + 2 * 16 * 4];
  EXPECT_EQ("3012/0 (1,0,0)", gmNodeText(normal));
  EXPECT_EQ("3013/0 (1.5,2,3)", gmNodeText(point));
  EXPECT_EQ("3012/0 (0,0,-1); 3013/0 (1,2,2.5)",
            gmModelTextRounded(gm_model{out.nodes + out.count - 2, 2, 2}));
}

TEST_F(GmBall, ScaleTakesTheSmallestFactor) {
  load({});
  gm_ball(&src, &kCentre, kRadius, kLine, 0);
  // Scaling by 2, 3 and 4 moves the centre to (2, 6, 12) and doubles the radius, 2 being the
  // smallest factor.
  gm_model_scale(&src, 2, 3, 4);
  EXPECT_EQ("2581/4 (2,6,12); 2582/0 (1,0,0)", gmModelTextRounded(src));
}

TEST_F(GmBall, BuildersReadTheRunAndHandItsValuesOn) {
  const GmPrimitiveOps *ops = gmFindPrimitive(2581);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(2, ops->run_length);
  load({});
  gm_ball(&src, &kCentre, kRadius, kLine, 0);
  const gm_eyeinfo eye = gmSolidEye(0, 0, -1);
  int index = 0;
  // 24 segments give 4 disc nodes plus 24 vertices, and index ends just past the two-node run.
  EXPECT_EQ(0, ops->edgepic(&src, &index, &eye, &out, &shadow, 24, GM_2PI / 24, 0x01));
  EXPECT_EQ(2, index);
  EXPECT_EQ("1021:1 1022:1 1023:1", gmKindCounts(out));
  EXPECT_EQ(4 + 24, shadow.count);
  clearOutputs();
  index = 0;
  EXPECT_EQ(0, ops->meshmodel(&src, &index, &out, 16, GM_BUILD_CLOSED_MESH));
  EXPECT_EQ(144, out.count);
  index = 0;
  gm_model faces = {};
  EXPECT_EQ(0, ops->facemodel(&src, &index, &faces, 16, 0));
  EXPECT_EQ(128, gmCountNodes(faces, 2001));
  gm_model_release(&faces);
  // A run cut short: -1, nothing drawn, the index past the run.
  src.count = 1;
  index = 0;
  clearOutputs();
  EXPECT_EQ(-1, ops->surfacemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(2, index);
  EXPECT_EQ(0, out.count);
}

TEST_F(GmBall, NullArgumentsFewSegmentsAndShortMemory) {
  const gm_eyeinfo eye = gmSolidEye(0, 0, -1);
  EXPECT_EQ(-1, gm_ball_edgepic(&eye, &out, &shadow, 16, &kLine, nullptr, &kCentre));
  EXPECT_EQ(-1, gm_ball_facemodel(&out, 16, &kRadius, nullptr));
  EXPECT_EQ(-1, gm_ball_meshmodel(&out, 16, 0, nullptr, &kRadius, &kCentre));
  // 3 segments is below the ball's minimum of 4.
  EXPECT_EQ(-1, gm_ball_surfacemodel(&out, 3, &kRadius, &kCentre));
  EXPECT_EQ(-1, gm_ball_scale(nullptr, nullptr));
  EXPECT_EQ(0, out.count + shadow.count);

  // Each call is run through the fixture's out-of-memory helper.
  expectOutOfMemory({
      [&](int *) { return gm_ball_edgepic(&eye, &out, &shadow, 16, &kLine, &kRadius, &kCentre); },
      [&](int *) { return gm_ball_facemodel(&out, 16, &kRadius, &kCentre); },
      [&](int *) { return gm_ball_meshmodel(&out, 16, 0, &kLine, &kRadius, &kCentre); },
      [&](int *) { return gm_ball_surfacemodel(&out, 16, &kRadius, &kCentre); },
      [&](int *) { return gm_ball(&out, &kCentre, kRadius, kLine, 0); },
  });
}

}  // namespace gm_ball_test
