/*
 * Tests for the collar on a plane: each case builds a collar into src with gm_cp_collar, then runs
 * the edge picture, a model builder or the scale and checks node kinds, counts and coordinates.
 * loadCollar fixes the plane z = 0, a rim 10 above and diameter 4, so radius and tilt give the
 * expected numbers. Edge output goes to out and occluders to shadow, and edgepic clears both
 * before each run.
 */
#include "gm_collar_plane.h"

#include <cmath>
#include <limits>
#include <string>

#include "gm_builders.h"
#include "gm_cs.h"
#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"

namespace gm_collar_plane_test {

const gm_point kOrigin = {0, 0, 0};
const gm_vector kUp = {0, 0, 1}, kDown = {0, 0, -1}, kAlongX = {1, 0, 0};
// The line type is stored as the header's attribute; it appears as the /5 in the model text.
const short kLine = 5;
const short kSegments = 16;
const double kDegree = GM_PI / 180;

class GmCpCollar : public GmSolidTest {
 protected:
  // The plane z = 0; the rim 10 above it, the axis tilted from the plane
  // normal by `tilt` degrees towards +x; diameter 4.
  void loadCollar(double tilt, int flags = 0, double fillet = 0) {
    load({});
    const gm_point rim = {0, 0, 10};
    // With tilt 0 the axis is (0,0,-1), pointing from the rim down to the plane. A tilt of t gives
    // a base ellipse of ratio cos t.
    const gm_vector axis = {std::sin(tilt * kDegree), 0, -std::cos(tilt * kDegree)};
    ASSERT_EQ(0, gm_cp_collar(&src, &kOrigin, &kUp, &rim, &axis, 4, fillet, kLine,
                              static_cast<short>(flags)));
  }
  int edgepic(const gm_eyeinfo &eye, int builderFlags = 0) {
    clearOutputs();
    int index = 0;
    // The step 2 pi / 16 matches the 16 segments. The run is always read from index 0, and
    // afterwards index must have moved past all four nodes.
    const int result = gm_cp_collar_edgepic(&src, &index, &eye, &out, &shadow, kSegments,
                                            GM_2PI / 16, builderFlags);
    EXPECT_EQ(4, index);
    return result;
  }
};

TEST_F(GmCpCollar, ConstructorStoresTheBaseCentreAndTheNormalAwayFromTheRim) {
  // Flags 0x83 appear as 131 on the normal node. The given +z normal is stored as -z, away from
  // the rim, and the sizes node keeps diameter 4 and fillet 1.5.
  loadCollar(0, 0x83, 1.5);
  EXPECT_EQ("2561/5 (0,0,0); 2562/131 (0,0,-1); 2563/0 (0,0,10); 2564/0 (4,1.5,0)",
            gmModelTextRounded(src));
}

TEST_F(GmCpCollar, ConstructorRefusesDegenerateInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const gm_vector zero = {0, 0, 0};
  const gm_point rim = {0, 0, 10}, onPlane = {5, 0, 0};
  struct Row {
    const char *what;
    const gm_point *rim;
    const gm_vector *normal, *axis;
    double d, s;
  };
  // Each row breaks one rule of the constructor. Every row must return -1 and leave src empty, so
  // nothing is written on refusal.
  const Row rows[] = {
      {"axis parallel to the plane", &rim, &kUp, &kAlongX, 4, 0},
      {"rim centre on the plane", &onPlane, &kUp, &kDown, 4, 0},
      {"plane point on the rim centre", &kOrigin, &kUp, &kDown, 4, 0},
      {"diameter 0", &rim, &kUp, &kDown, 0, 0},
      {"diameter NaN", &rim, &kUp, &kDown, nan, 0},
      {"negative fillet", &rim, &kUp, &kDown, 4, -1},
      {"zero normal", &rim, &zero, &kDown, 4, 0},
      {"zero axis", &rim, &kUp, &zero, 4, 0},
  };
  for (const Row &r : rows) {
    load({});
    EXPECT_EQ(-1, gm_cp_collar(&src, &kOrigin, r.normal, r.rim, r.axis, r.d, r.s, kLine, 0))
        << r.what;
    EXPECT_EQ(0, src.count) << r.what;
  }
}

TEST_F(GmCpCollar, TiltedBaseIsAnEllipseOfRatioCosTiltUpTo80Degrees) {
  struct Row {
    double tilt;
    int result;
    double ratio;  // of the whole base seen from behind the plane; 0: a circle
  };
  // At 60 degrees the ratio is 0.5. Tilts of 80.5 and 85 degrees are past the 80 degree limit and
  // must be refused with no output.
  const Row rows[] = {
      {0, 0, 0}, {30, 0, std::cos(30 * kDegree)}, {60, 0, 0.5}, {80.5, -1, 0}, {85, -1, 0}};
  // From behind the plane, off the axis.
  const gm_eyeinfo eye = gmSolidEye(0.3, 0.4, 1);
  for (const Row &r : rows) {
    loadCollar(r.tilt);
    EXPECT_EQ(r.result, edgepic(eye)) << r.tilt;
    if (r.result != 0) {
      EXPECT_EQ(0, out.count) << r.tilt;
      EXPECT_EQ(0, shadow.count) << r.tilt;
      continue;
    }
    const int at = [&] {
      for (int i = 0; i < out.count; ++i)
        if (out.nodes[i].kind == (r.ratio ? 1011 : 1021) && std::fabs(out.nodes[i].z) < 1e-9)
          return i;  // the base lies in the plane z = 0
      return -1;
    }();
    ASSERT_GE(at, 0) << r.tilt;
    if (r.ratio) {
      EXPECT_NEAR(r.ratio, out.nodes[at + 3].z, 1e-9) << r.tilt;
      EXPECT_NEAR(0, out.nodes[at + 3].x, 1e-9);
      EXPECT_NEAR(GM_2PI, out.nodes[at + 3].y, 1e-9);
      // The major half axis of the base is radius / cos tilt, so 2 / ratio for radius 2.
      EXPECT_NEAR(2 / r.ratio, std::hypot(out.nodes[at + 2].x, out.nodes[at + 2].y), 1e-9);
    } else {
      EXPECT_NEAR(2, out.nodes[at + 2].x, 1e-9);
    }
  }
}

TEST_F(GmCpCollar, AlongTheAxisOneCircleAndOneDisc) {
  loadCollar(0);
  // Looking down the axis at the rim.
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1)));
  // One circle, at the rim height z = 10, and a 16-point disc occluder.
  EXPECT_EQ("1021:1 1022:1 1023:1", gmKindCounts(out));
  EXPECT_EQ("(0,0,10)", gmPointText({out.nodes[0].x, out.nodes[0].y, out.nodes[0].z}));
  EXPECT_EQ(16, gmCountNodes(shadow, 505));
  // From behind the plane: the base.
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, 1)));
  EXPECT_EQ("(0,0,0)", gmPointText({out.nodes[0].x, out.nodes[0].y, out.nodes[0].z}));
  EXPECT_EQ(16, gmCountNodes(shadow, 505));
  // Side occluders: no occluder along the axis.
  loadCollar(0, GM_CPCOLLAR_SIDE_OCCLUDERS);
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1)));
  EXPECT_EQ(0, shadow.count);
}

TEST_F(GmCpCollar, SideViewWithoutFilletIsTheQuadrilateralWithTwoHalves) {
  loadCollar(0);
  // Eye (0,1,0) is at right angles to the untilted axis. The view gives two side lines, rim and
  // base halves, and the four corners of the occluding quadrilateral.
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 1, 0)));
  EXPECT_EQ(2, gmCountNodes(out, 1001));  // the two side lines
  EXPECT_EQ(2, gmCountNodes(out, 1011));  // rim half and base half
  EXPECT_EQ(4, gmCountNodes(shadow, 505));
}

TEST_F(GmCpCollar, SideViewWithALongFilletStartsBothFilletsAtTheRim) {
  // A fillet of 50 is longer than the 10-unit sides, so both fillets are whole and start at the
  // rim points.
  loadCollar(0, 0, 50);
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 1, 0)));
  // Rim half, two fillet arcs, the line T1-T2 along the plane.
  EXPECT_EQ(3, gmCountNodes(out, 1011));
  EXPECT_EQ(1, gmCountNodes(out, 1001));
  // A, R1, T1, T2, R2, B.
  EXPECT_EQ(6, gmCountNodes(shadow, 505));
}

TEST_F(GmCpCollar, HiddenLinesOnlyWhenTheBuilderAsksForThem) {
  loadCollar(30);
  const gm_eyeinfo eye = gmSolidEye(0.3, 1, -0.4);
  // GM_BUILD_SEGMENTS_24 alone does not ask for hidden edges, so no hidden arcs or lines may
  // appear.
  EXPECT_EQ(0, edgepic(eye, GM_BUILD_SEGMENTS_24));
  EXPECT_EQ(0, gmCountNodes(out, 1011, GM_LT_HIDDEN) + gmCountNodes(out, 1001, GM_LT_HIDDEN));
  EXPECT_EQ(0, edgepic(eye, GM_BUILD_HIDDEN_EDGES));
  EXPECT_LT(0, gmCountNodes(out, 1011, GM_LT_HIDDEN));
}

TEST_F(GmCpCollar, ModelsHaveOneFacetPerSegment) {
  // NO_RIM makes the rim edge of all 16 faces invisible.
  loadCollar(30, GM_CPCOLLAR_NO_RIM);
  ASSERT_EQ(0, gm_model_create_facemodel(&src, &out, 0));
  EXPECT_EQ(16, gmCountNodes(out, GM_PFACE_FIRST));
  EXPECT_EQ(16, gmCountNodes(out, GM_PFACE_FIRST, GM_LT_INVISIBLE));
  // Every base point lies on the plane.
  for (int i = 0; i < out.count; i += 4) EXPECT_NEAR(0, out.nodes[i + 2].z, 1e-9) << i;
  clearOutputs();
  ASSERT_EQ(0, gm_model_create_surfacemodel(&src, &out, 0));
  EXPECT_EQ("3011/2 (2,16,0)", gmFirstNodes(out, 1));
  // The surface model is one header plus 4 × 16 nodes.
  EXPECT_EQ(65, out.count);
}

TEST_F(GmCpCollar, ScaleKeepsTheCollarCircular) {
  loadCollar(0, 0, 1);
  gm_cs s;
  gm_cs_identity(&s);
  // This stretch is x by 3 and y, z by 2. The rim moves to z = 20, and diameter and fillet scale
  // by the smaller cross stretch 2, giving 8 and 2.
  s.m[0][0] = 3;
  s.m[1][1] = 2;
  s.m[2][2] = 2;
  ASSERT_EQ(0, gm_cp_collar_scale(&s, src.nodes));
  EXPECT_EQ("2561/5 (0,0,0); 2562/0 (0,0,-1); 2563/0 (0,0,20); 2564/0 (8,2,0)",
            gmModelTextRounded(src));
}

TEST_F(GmCpCollar, ReadRefusesAnIncompleteRun) {
  loadCollar(0);
  gm_cp_collar_params rec;
  // Index 1 starts inside the run. The read refuses it but still leaves index at 5.
  int index = 1;
  EXPECT_EQ(-1, gm_cp_collar_read(&src, &index, &rec));
  EXPECT_EQ(5, index);
  index = 1;
  // A null eye is refused and nothing is added to out.
  EXPECT_EQ(-1, gm_cp_collar_edgepic(&src, &index, nullptr, &out, &shadow, 16, 0.4, 0));
  EXPECT_EQ(0, out.count);
}

}  // namespace gm_collar_plane_test

namespace gm_collar_plane_test {

TEST_F(GmCpCollar, OutOfMemoryLeavesEveryOutputAsItWas) {
  loadCollar(30, 0, 1);
  const gm_eyeinfo general = gmSolidEye(0.3, 0.4, 1), side = gmSolidEye(0, 1, 0);
  // Each call must leave out and shadow as they were when memory runs out. The general and side
  // eyes cover both edge picture paths.
  expectOutOfMemory({
      [&](int *i) { return gm_cp_collar_edgepic(&src, i, &general, &out, &shadow, 16, 0.4, 0); },
      [&](int *i) { return gm_cp_collar_edgepic(&src, i, &side, &out, &shadow, 16, 0.4, 0); },
      [&](int *i) { return gmFindPrimitive(2561)->facemodel(&src, i, &out, 16, 0); },
      [&](int *i) { return gmFindPrimitive(2561)->meshmodel(&src, i, &out, 16, 0); },
      [&](int *i) { return gmFindPrimitive(2561)->surfacemodel(&src, i, &out, 16, 0); },
  });
}

}  // namespace gm_collar_plane_test
