/*
 * Tests the ring sector face from construction to pictures. The constructor cases cover the stored
 * five-node run and the fallback to a plain sector. Further tests check the inner corners in chord
 * and radial mode, and the face, mesh and surface models of a quarter ring. The plan and edge-on
 * edge pictures are checked with their occluders, then the scaling of the width, and finally the
 * refusal of a short run and of failed allocation. Most tests load a run into the fixture's source
 * model with loadRing, read it back from index 0 and compare the written nodes as text.
 */
#include "gm_ringsector.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_testutil.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_ringsector_test {

const double kDeg = 3.14159265358979 / 180;
const gm_point kOrigin = {0, 0, 0};

// A point at the polar angle in degrees on a circle of radius r about the origin, in the xy plane.
gm_point polar(double degrees, double r) {
  return gm_point{r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg), 0};
}

class GmRingSector : public GmFaceTest {
 protected:
  // A ring about the origin from the polar angles (through the middle angle
  // when one is given) with the line types s, e, i, o.
  void loadRing(double from, double to, double r, double width, int mode,
                std::vector<int> types = {1, 2, 3, 4}, double middle = -1) {
    load({});
    // A negative middle means no middle point: the ring is built about the origin and mid goes
    // unused; otherwise the centre is null and the arc runs through mid.
    const gm_point start = polar(from, r), end = polar(to, r), mid = polar(middle, r);
    ASSERT_EQ(0, gm_ringsectorface(&src, middle < 0 ? &kOrigin : nullptr, &start,
                                   middle < 0 ? nullptr : &mid, &end, width, types[0], types[1],
                                   types[2], types[3], mode));
  }
  // The face model's first and last inner corner: the ring's inner ends.
  std::string innerEnds() {
    // A local model, released before returning, so the fixture's outputs stay untouched.
    gm_model faces = {};
    int index = 0;
    // At 16 segments the first node written is inner[0] of the first quadrilateral and the last is
    // inner[n-1] of the last.
    gm_ringsectorface_facemodel(&src, &index, &faces, 16);
    auto text = [](const gm_node &n) {
      // Rounded to three decimals so that the expected strings compare exactly.
      auto r = [](double v) { return std::round(v * 1000) / 1000; };
      return gmPointText(gm_point{r(n.x), r(n.y), r(n.z)});
    };
    const std::string ends =
        faces.count ? text(faces.nodes[0]) + " " + text(faces.nodes[faces.count - 1]) : "";
    gm_model_release(&faces);
    return ends;
  }
};

TEST_F(GmRingSector, ConstructorStoresTheRunOrFallsBackToASector) {
  const gm_point s = {10, 0, 0}, t = {0, 10, 0}, farT = {0, 20, 0},
                 mid = {7.071067812, 7.071067812, 0};
  // A radius of 9.99 lets a width of 10 exceed it.
  const gm_point r999 = {9.99, 0, 0}, t999 = {0, 9.99, 0};
  gmExpectWrites({
      {"from a centre: 2061 start edge, 2062 end edge, 2063 inner arc, 2064 outer arc, 2065 mode",
       [&](gm_model *o) {
         return gm_ringsectorface(o, &kOrigin, &s, nullptr, &t, 2, 1, 2, 3, 4, 1);
       },
       0, "2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (10,0,0); 2064/4 (0,10,0); 2065/1 (2,0,0)"},
      {"from a centre, T off the circle: T moves onto the radius |S - C|",
       [&](gm_model *o) {
         return gm_ringsectorface(o, &kOrigin, &s, nullptr, &farT, 2, 1, 2, 3, 4, 0);
       },
       0, "2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (10,0,0); 2064/4 (0,10,0); 2065/0 (2,0,0)"},
      {"through a middle point",
       [&](gm_model *o) { return gm_ringsectorface(o, nullptr, &s, &mid, &t, 2, 1, 2, 3, 4, 0); },
       0, "2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (10,0,0); 2064/4 (0,10,0); 2065/0 (2,0,0)"},
      {"width 10 on a radius 9.99: a sector, end edge types on its radii, outer type on its arc",
       [&](gm_model *o) {
         // Width 10 > 9.99: the sector's own run, starting at kind 2021, is written instead.
         return gm_ringsectorface(o, &kOrigin, &r999, nullptr, &t999, 10, 1, 2, 3, 4, 1);
       },
       0, "2021/4 (0,0,0); 2022/1 (0,0,1); 2023/2 (9.99,0,0); 2024/0 (0,9.99,0)"},
      {"width equal to the radius: still a ring",
       [&](gm_model *o) {
         // The fallback needs a width strictly greater than R.
         return gm_ringsectorface(o, &kOrigin, &s, nullptr, &t, 10, 1, 2, 3, 4, 0);
       },
       0, "2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (10,0,0); 2064/4 (0,10,0); 2065/0 (10,0,0)"},
      {"an arc that cannot be solved: refused",
       [&](gm_model *o) {
         // S equal to T gives no arc, so nothing is written.
         return gm_ringsectorface(o, &kOrigin, &s, nullptr, &s, 2, 1, 2, 3, 4, 0);
       },
       -1, ""},
  });
}

TEST_F(GmRingSector, InnerEndsOnTheChordOrRadial) {
  struct Row {
    const char *what;
    double from, to, middle, r, width;
    int mode;
    std::string ends;
  };
  // Row one: alpha 45 degrees, sine 100 / 90 x 0.7071 = 0.786, g about 15.04, SI = (100,0) + 15.04
  // (-0.7071, 0.7071) = (89.37, 10.63). Row two: 100 / 60 x 0.7071 = 1.18, so there is no
  // crossing. Row four: the chord from (10,0) to about (-10, 0.087) is about 0.25 degrees off the
  // radius, so both ends move 2 inwards.
  const Row rows[] = {
      {"mode 1, quarter of radius 100, width 10: where the chord meets the circle of 90", 0, 90, -1,
       100, 10, 1, "(89.37,10.63,0) (10.63,89.37,0)"},
      {"mode 1, width 40: the chord misses the circle of 60, radial ends", 0, 90, -1, 100, 40, 1,
       "(60,0,0) (0,60,0)"},
      {"mode 0: radial ends", 0, 90, -1, 100, 10, 0, "(90,0,0) (0,90,0)"},
      {"mode 1, chord within half a degree of the radius at S: radial", 0, 179.5, 90, 10, 2, 1,
       "(8,0,0) (-8,0.07,0)"},
  };
  for (const Row &r : rows) {
    loadRing(r.from, r.to, r.r, r.width, r.mode, {1, 2, 3, 4}, r.middle);
    EXPECT_EQ(r.ends, innerEnds()) << r.what;
  }
}

TEST_F(GmRingSector, FacesMeshAndSurfaceOfAQuarterRing) {
  // Radius 10, width 4, radial ends: 16 segments give 22.5 degree steps, five points per arc and
  // four quadrilaterals.
  loadRing(0, 90, 10, 4, 0);
  int index = 0;
  ASSERT_EQ(0, gm_ringsectorface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(5, index);
  ASSERT_EQ(16, out.count);  // four quadrilaterals
  // First quadrilateral: start type 1 on its radial edge, outer type 4, an invisible seam, inner
  // type 3.
  EXPECT_EQ(
      "2001/1 (6,0,0); 2002/4 (10,0,0); 2002/99 (9.238795325,3.826834324,0); "
      "2003/3 (5.543277195,2.296100594,0)",
      gmModelTextRounded(gm_model{out.nodes, 4, 4}));
  // Last quadrilateral: an invisible seam, then end type 2 on its radial edge.
  EXPECT_EQ(
      "2001/99 (2.296100594,5.543277195,0); 2002/4 (3.826834324,9.238795325,0); "
      "2002/2 (0,10,0); 2003/3 (0,6,0)",
      gmModelTextRounded(gm_model{out.nodes + 12, 4, 4}));

  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_ringsectorface_meshmodel(&src, &index, &out, 16));
  ASSERT_EQ(10, out.count);
  // Header attributes: line type 1, 2 rows, 5 columns, bits 18 = 0x12 with every edge visible.
  EXPECT_EQ(
      "3001/1 (6,0,0); 3002/2 (5.543277195,2.296100594,0); "
      "3002/5 (4.242640687,4.242640687,0); 3002/18 (2.296100594,5.543277195,0)",
      gmModelTextRounded(gm_model{out.nodes, 4, 4}));
  // Node 5 starts the outer row.
  EXPECT_EQ("3002/0 (10,0,0)", gmNodeText(out.nodes[5]));
  EXPECT_EQ("3003/0 (0,10,0)", gmModelTextRounded(gm_model{out.nodes + 9, 1, 1}));

  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_ringsectorface_surfacemodel(&src, &index, &out, 16));
  // Header, normal and ten points.
  ASSERT_EQ(12, out.count);
  EXPECT_EQ("3011/3 (2,5,0); 3012/0 (0,0,1); 3013/0 (6,0,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  EXPECT_EQ("3013/0 (10,0,0)", gmNodeText(out.nodes[7]));

  // Every line type invisible: all mesh bits and line type 0.
  loadRing(0, 90, 10, 4, 0, {99, 99, 99, 99});
  index = 0;
  ASSERT_EQ(0, gm_ringsectorface_meshmodel(&src, &index, &out, 16));
  EXPECT_EQ(0, out.nodes[0].attr);
  // 0x12 | 0x01 | 0x04 | 0x08 | 0x20 = 0x3f.
  EXPECT_EQ(0x3f, out.nodes[3].attr);
}

TEST_F(GmRingSector, OneRadiusForPictureAndFaces) {
  // From a centre with T twice as far out as S: T moves onto the circle, and
  // the chord ends of picture and faces meet the inner circle alike.
  const gm_point s = {100, 0, 0}, farT = {0, 200, 0};
  // T at distance 200 is moved onto radius 100, with width 10 and chord ends.
  ASSERT_EQ(0, gm_ringsectorface(&src, &kOrigin, &s, nullptr, &farT, 10, 1, 2, 3, 4, 1));
  EXPECT_EQ("(89.37,10.63,0) (10.63,89.37,0)", innerEnds());
  const gm_eyeinfo plan = eye(0, 0, -1);
  int index = 0;
  // The picture reads the run through the same reader, so its end edges start at the same corners;
  // a null shadow means no occluders are written.
  ASSERT_EQ(0, gm_ringsectorface_edgepic(&src, &index, &plan, &out, nullptr, 16, GM_PI / 8));
  EXPECT_EQ(
      "line/1 (89.37,10.63,0)-(100,0,0); line/2 (10.63,89.37,0)-(0,100,0); "
      "arc/3 (89.37,10.63,0)->(10.63,89.37,0); arc/4 (100,0,0)->(0,100,0)",
      gmEdgeText(out));
}

TEST_F(GmRingSector, PlanViewDrawsTheOutlineAndOneOccluderPerStep) {
  loadRing(0, 90, 10, 4, 0);
  const gm_eyeinfo plan = eye(0, 0, -1);
  int index = 0;
  ASSERT_EQ(0, gm_ringsectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, GM_PI / 8));
  EXPECT_EQ(
      "line/1 (6,0,0)-(10,0,0); line/2 (0,6,0)-(0,10,0); arc/3 (6,0,0)->(0,6,0); "
      "arc/4 (10,0,0)->(0,10,0)",
      gmEdgeText(out));
  // Each occluder takes eight nodes: a header of kinds 501 to 504 and four corners of kind 505.
  ASSERT_EQ(32, shadow.count);  // four faces of four corners
  EXPECT_EQ(
      "501/4 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (10,0,0); "
      "505/0 (9.238795325,3.826834324,0); 505/0 (5.543277195,2.296100594,0); "
      "505/0 (6,0,0)",
      gmModelTextRounded(gm_model{shadow.nodes, 8, 8}));
  // Every occluder's first node carries 4, the two-arc flag.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(4, shadow.nodes[8 * k].attr);

  // All four invisible: only the occluders.
  loadRing(0, 90, 10, 4, 0, {99, 99, 99, 99});
  gm_model_release(&shadow);
  index = 0;
  // Invisible line types remove every edge but keep the occluders.
  ASSERT_EQ(0, gm_ringsectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, GM_PI / 8));
  EXPECT_EQ(0, out.count);
  EXPECT_EQ(32, shadow.count);
}

TEST_F(GmRingSector, EdgeOnViewDrawsWhatLiesBehindTheFace) {
  struct Row {
    const char *what;
    double from, to;
    std::vector<int> types;
    std::string edges;
  };
  const Row rows[] = {
      {"200 to 300: the outer arc, the inner arc lies in front of it",
       200,
       300,
       {1, 2, 3, 4},
       "arc/4 200..300"},
      {"30 to 150: both end edges and the inner arc",
       30,
       150,
       {1, 2, 3, 4},
       "line/1 (5.196,3,0)-(8.66,5,0); line/2 (-5.196,3,0)-(-8.66,5,0); arc/3 30..150"},
      {"all invisible: nothing", 30, 150, {99, 99, 99, 99}, ""},
  };
  // An eye along y is at right angles to the face normal z, so every row is drawn edge-on and no
  // occluders are written.
  const gm_eyeinfo side = eye(0, 1, 0);
  for (const Row &r : rows) {
    loadRing(r.from, r.to, 10, 4, 0, r.types);
    // The shadow is released on each row so that its count reflects one call.
    gm_model_release(&shadow);
    int index = 0;
    ASSERT_EQ(0, gm_ringsectorface_edgepic(&src, &index, &side, &out, &shadow, 16, GM_PI / 8))
        << r.what;
    EXPECT_EQ(r.edges, gmEdgeDegrees(out)) << r.what;
    EXPECT_EQ(0, shadow.count) << r.what;
  }
}

TEST_F(GmRingSector, ScaleCarriesTheWidthWithTheRadius) {
  loadRing(0, 90, 10, 4, 1);
  // A uniform scale of 2 doubles the points and takes the width from 4 to 8.
  gm_model_scale(&src, 2, 2, 2);
  EXPECT_EQ("2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (20,0,0); 2064/4 (0,20,0); 2065/1 (8,0,0)",
            gmModelTextRounded(src));
  gm_model_scale(&src, 1, 3, 1);  // the smallest stretch across the face is 1
  EXPECT_EQ("2061/1 (0,0,0); 2062/2 (0,0,1); 2063/3 (20,0,0); 2064/4 (0,20,0); 2065/1 (8,0,0)",
            gmModelTextRounded(src));
}

TEST_F(GmRingSector, ShortRunsAndOutOfMemory) {
  // Four nodes of the five: every operation must refuse the run.
  load({gmNode(2061, 1, 0, 0, 0), gmNode(2062, 2, 0, 0, 1), gmNode(2063, 3, 10, 0, 0),
        gmNode(2064, 4, 0, 10, 0)});
  const gm_eyeinfo plan = eye(0, 0, -1);
  gmExpectIncompleteRun(
      {
          [&](int *i) { return gm_ringsectorface_edgepic(&src, i, &plan, &out, &shadow, 16, 0.3); },
          [&](int *i) { return gm_ringsectorface_facemodel(&src, i, &out, 16); },
          [&](int *i) { return gm_ringsectorface_meshmodel(&src, i, &out, 16); },
          [&](int *i) { return gm_ringsectorface_surfacemodel(&src, i, &out, 16); },
      },
      5);
  EXPECT_EQ(0, out.count + shadow.count);
  // The dispatch table finds the entry by its first kind and reports the five-node run.
  const GmPrimitiveOps *entry = gmFindPrimitive(2061);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(5, entry->run_length);

  loadRing(0, 90, 10, 4, 0);
  // With failing in scope, the edge picture and the surface model answer -2 and leave both outputs
  // empty.
  FailingAllocator failing;
  int index = 0;
  EXPECT_EQ(-2, gm_ringsectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, 0.3));
  index = 0;
  EXPECT_EQ(-2, gm_ringsectorface_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ(0, out.count + shadow.count);
}

}  // namespace gm_ringsector_test
