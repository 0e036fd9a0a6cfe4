#include "gm_rcreduction.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gm_builders.h"
#include "gm_cs.h"
#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_rcreduction_test {

const gm_point kOrigin = {0, 0, 0};
const gm_point kRectAt = {0, 0, 100};
const gm_vector kUp = {0, 0, 1}, kDown = {0, 0, -1}, kAlongY = {0, 1, 0};
const short kLine = 7;
const short kSegments = 16;

class GmRcReduction : public GmSolidTest {
 protected:
  // Circle about the origin in the xy plane, rectangle (width along x,
  // height along y) 100 above it.
  void loadReduction(double diameter, double width, double height, int flags = 0) {
    load({});
    ASSERT_EQ(0, gm_rcreduction(&src, &kOrigin, &kUp, diameter, &kRectAt, &kUp, &kAlongY, width,
                                height, kLine, static_cast<short>(flags)));
  }
  gm_rcreduction_params record() {
    gm_rcreduction_params rec;
    int index = 0;
    EXPECT_EQ(0, gm_rcreduction_read(&src, &index, &rec));
    EXPECT_EQ(6, index);
    return rec;
  }
  int edgepic(const gm_eyeinfo &eye, int builderFlags = 0) {
    clearOutputs();
    int index = 0;
    const int result = gm_rcreduction_edgepic(&src, &index, &eye, &out, &shadow, kSegments,
                                              GM_2PI / 16, builderFlags);
    EXPECT_EQ(6, index);
    return result;
  }
};

TEST_F(GmRcReduction, SixteenSegmentsGiveTwentyTrianglesAMeshOf21ColumnsAndRowsOf20) {
  loadReduction(200, 300, 200);
  const gm_rcreduction_params rec = record();

  ASSERT_EQ(0, gm_rcreduction_facemodel(&out, kSegments, &rec));
  EXPECT_EQ(20, gmCountNodes(out, GM_PFACE_FIRST));
  EXPECT_EQ(60, out.count);
  EXPECT_EQ(4, gmCountNodes(out, GM_PFACE_FIRST, kLine));  // one rectangle edge per flat triangle

  clearOutputs();
  ASSERT_EQ(0, gm_rcreduction_meshmodel(&out, kSegments, &rec));
  ASSERT_EQ(42, out.count);
  EXPECT_EQ(GM_MESH_FIRST, out.nodes[0].kind);
  EXPECT_EQ(kLine, out.nodes[0].attr);
  EXPECT_EQ(2, out.nodes[1].attr);
  EXPECT_EQ(21, out.nodes[2].attr);
  EXPECT_EQ(0x20, out.nodes[3].attr);
  EXPECT_EQ(GM_MESH_LAST, out.nodes[41].kind);
  // The rectangle's row starts at c0 and the circle's row at ring point 0
  // twice: the first column pairs c0 with the apex of edge 0.
  EXPECT_EQ("(-150,100,100)", gmPointText({out.nodes[0].x, out.nodes[0].y, out.nodes[0].z}));
  EXPECT_EQ("(0,100,0)", gmPointText({out.nodes[21].x, out.nodes[21].y, out.nodes[21].z}));

  clearOutputs();
  ASSERT_EQ(0, gm_rcreduction_surfacemodel(&out, kSegments, &rec));
  EXPECT_EQ(4 * 16 + 17, out.count);
  EXPECT_EQ("3011/2 (2,20,0)", gmFirstNodes(out, 1));
  EXPECT_EQ(40, gmCountNodes(out, GM_SURFACE_POINT));
}

TEST_F(GmRcReduction, ModelBuildersReachTheReductionThroughTheDispatchTable) {
  loadReduction(200, 300, 200);
  ASSERT_EQ(0, gm_model_create_facemodel(&src, &out, 0));
  EXPECT_EQ(20, gmCountNodes(out, GM_PFACE_FIRST));
}

TEST_F(GmRcReduction, ApexOfEdgeZeroLiesBeyondTheMiddleOfThatEdge) {
  loadReduction(200, 200, 200);
  const gm_rcreduction_params rec = record();
  gm_point c[4], ring[16];
  gm_rcreduction_geometry(&rec, c, ring, 16);
  EXPECT_EQ("(-100,100,100) (100,100,100) (100,-100,100) (-100,-100,100)", gmPointsText(c, 4));
  EXPECT_NEAR(0, ring[0].x, 1e-9);
  EXPECT_NEAR(100, ring[0].y, 1e-9);
  // The ring runs from edge 0 towards edge 1 (+x).
  EXPECT_NEAR(100, ring[4].x, 1e-9);
}

TEST_F(GmRcReduction, ConstructorRefusesDegenerateInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const gm_vector zero = {0, 0, 0};
  struct Row {
    const char *what;
    double diameter, width, height;
    const gm_vector *normal, *orientation;
  };
  const Row rows[] = {
      {"height 0", 200, 200, 0, &kUp, &kAlongY},
      {"width below tolerance", 200, 1e-6, 100, &kUp, &kAlongY},
      {"diameter NaN", nan, 200, 100, &kUp, &kAlongY},
      {"zero normal", 200, 200, 100, &zero, &kAlongY},
      {"orientation along the rectangle normal", 200, 200, 100, &kUp, &kUp},
      {"zero orientation", 200, 200, 100, &kUp, &zero},
  };
  for (const Row &r : rows) {
    load({});
    EXPECT_EQ(-1, gm_rcreduction(&src, &kOrigin, r.normal, r.diameter, &kRectAt, r.normal,
                                 r.orientation, r.width, r.height, kLine, 0))
        << r.what;
    EXPECT_EQ(0, src.count) << r.what;
  }
  EXPECT_EQ(-1,
            gm_rcreduction(nullptr, &kOrigin, &kUp, 200, &kRectAt, &kUp, &kAlongY, 200, 100, 1, 0));
}

TEST_F(GmRcReduction, ConstructorTurnsTheNormalsAlongTheAxis) {
  load({});
  // Both normals given against the axis: both turned to point at the
  // rectangle.
  ASSERT_EQ(0, gm_rcreduction(&src, &kOrigin, &kDown, 200, &kRectAt, &kDown, &kAlongY, 300, 200,
                              kLine, 3));
  EXPECT_EQ(
      "2551/7 (0,0,0); 2552/3 (0,0,1); 2553/0 (0,0,100); 2554/0 (0,0,1); 2555/0 (0,1,0); "
      "2556/0 (200,300,200)",
      gmModelTextRounded(src));
  // A rectangle centre in the circle's plane keeps the circle normal and
  // turns the rectangle normal to agree with it.
  load({});
  const gm_point inPlane = {50, 0, 0};
  ASSERT_EQ(
      0, gm_rcreduction(&src, &kOrigin, &kDown, 200, &inPlane, &kUp, &kAlongY, 300, 200, kLine, 0));
  EXPECT_EQ("2552/0 (0,0,-1)", gmNodeText(src.nodes[1]));
  EXPECT_EQ("2554/0 (0,0,-1)", gmNodeText(src.nodes[3]));
}

TEST_F(GmRcReduction, ReadRefusesAWrongKindAndAnIncompleteRun) {
  loadReduction(200, 300, 200);
  gm_rcreduction_params rec;
  int index = 1;
  EXPECT_EQ(-1, gm_rcreduction_read(&src, &index, &rec));
  EXPECT_EQ(7, index);
  EXPECT_EQ(0, rec.radius);
  src.count = 5;
  index = 0;
  EXPECT_EQ(-1, gm_rcreduction_read(&src, &index, &rec));
  src.count = 6;
}

TEST_F(GmRcReduction, ScalingAcrossTheWidthKeepsHeightAndDiameter) {
  loadReduction(200, 300, 200);
  gm_cs s;
  gm_cs_identity(&s);
  s.m[0][0] = 2;
  ASSERT_EQ(0, gm_rcreduction_scale(&s, src.nodes));
  EXPECT_EQ("2556/0 (200,600,200)", gmNodeText(src.nodes[5]));
}

TEST_F(GmRcReduction, AxialViewsDrawTheOutlineAndShadowOfTheLargerEnd) {
  struct Row {
    const char *what;
    double diameter;
    int builder;
    std::string edges, shadow;
  };
  // Looking down from above the rectangle: it faces the eye, the circle
  // faces away.
  const Row rows[] = {
      {"circle bigger than the rectangle: full circle, rectangle, a disc", 400, 0,
       "1001:1 1002:3 1003:1 1021:1 1022:1 1023:1", "501:1 502:1 503:1 504:1 505:16"},
      {"circle inside the rectangle: the rectangle only, its occluder", 50, 0,
       "1001:1 1002:3 1003:1", "501:1 502:1 503:1 504:1 505:4"},
      {"circle inside, hidden edges asked: the circle in 98", 50, GM_BUILD_HIDDEN_EDGES,
       "1021:1 1022:1 1023:1 1001:1 1002:3 1003:1", "501:1 502:1 503:1 504:1 505:4"},
  };
  for (const Row &r : rows) {
    loadReduction(r.diameter, 200, 100);
    EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1), r.builder)) << r.what;
    EXPECT_EQ(r.edges, gmKindCounts(out)) << r.what;
    EXPECT_EQ(r.shadow, gmKindCounts(shadow)) << r.what;
  }
  // The disc occludes from the far side: flag 1 beside the disc bits.
  loadReduction(400, 200, 100);
  edgepic(gmSolidEye(0, 0, -1));
  EXPECT_EQ(0x0b, shadow.nodes[0].attr);
  // The hidden circle of the last row.
  loadReduction(50, 200, 100);
  edgepic(gmSolidEye(0, 0, -1), GM_BUILD_HIDDEN_EDGES);
  EXPECT_EQ(GM_LT_HIDDEN, out.nodes[0].attr);
}

TEST_F(GmRcReduction, LookingAtTheCircleSideDrawsTheRectangleOnlyAsHiddenLines) {
  loadReduction(400, 200, 100);
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, 1)));
  EXPECT_EQ("1021:1 1022:1 1023:1", gmKindCounts(out));
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, 1), GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ(4, gmCountNodes(out, 1001, GM_LT_HIDDEN));
}

TEST_F(GmRcReduction, HollowReductionOccludesWithItsFacetsInEveryView) {
  loadReduction(200, 300, 200, GM_RCRED_HOLLOW);
  for (const gm_vector &e :
       {gm_vector{0, 0, -1}, gm_vector{0, 0, 1}, gm_vector{1, 0, 0}, gm_vector{1, 1, -1}}) {
    EXPECT_EQ(0, edgepic(gmSolidEye(e.x, e.y, e.z))) << gmPointText(e);
    EXPECT_EQ(20, gmCountNodes(shadow, 501)) << gmPointText(e);
    EXPECT_EQ(60, gmCountNodes(shadow, 505)) << gmPointText(e);
  }
}

TEST_F(GmRcReduction, EdgeOnViewDrawsTwoSilhouettesAndTheFrontOfTheCircle) {
  loadReduction(200, 300, 200);
  EXPECT_EQ(0, edgepic(gmSolidEye(1, 0, 0)));
  // Two silhouette lines, the front half arc and the rectangle seen as one
  // line.
  EXPECT_EQ(3, gmCountNodes(out, 1001));
  EXPECT_EQ(1, gmCountNodes(out, 1011));
  EXPECT_EQ(4, gmCountNodes(shadow, 505));
}

TEST_F(GmRcReduction, TangentsFromTheNearCornersTouchACircleOutsideTheRectangle) {
  gm_ellipse_rec e = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10, 10};
  const gm_point c[4] = {{100, 20, 0}, {140, 20, 0}, {140, -20, 0}, {100, -20, 0}};
  const gm_point X = {120, 0, 0};
  int flags[4], corner[8];
  gm_point t[8];
  ASSERT_EQ(2, gm_rcreduction_tangents(&X, c, &e, flags, corner, t));
  EXPECT_EQ(std::string("1110"), std::to_string(flags[0]) + std::to_string(flags[1]) +
                                     std::to_string(flags[2]) + std::to_string(flags[3]));
  for (int i = 0; i < 2; ++i) {
    const gm_point &y = c[corner[i]];
    EXPECT_NEAR(100, y.x, 1e-9) << i;
    EXPECT_NEAR(10, std::hypot(t[i].x, t[i].y), 0.01) << i;
    // The line from the corner touches: it is perpendicular to the radius.
    const double d = (t[i].x - y.x) * t[i].x + (t[i].y - y.y) * t[i].y;
    EXPECT_NEAR(0, d / (10 * std::hypot(t[i].x - y.x, t[i].y - y.y)), 0.01) << i;
  }
  EXPECT_LT(t[0].y * t[1].y, 0);  // one on each side
}

TEST_F(GmRcReduction, TangentsAnswerMinusOneAndZeroForTheNestedOutlines) {
  gm_ellipse_rec big = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 200, 200};
  gm_ellipse_rec small = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10, 10};
  const gm_point c[4] = {{-50, 50, 0}, {50, 50, 0}, {50, -50, 0}, {-50, -50, 0}};
  const gm_point X = {0, 0, 0};
  int flags[4], corner[8];
  gm_point t[8];
  EXPECT_EQ(-1, gm_rcreduction_tangents(&X, c, &big, flags, corner, t));
  EXPECT_EQ(0, gm_rcreduction_tangents(&X, c, &small, flags, corner, t));
}

}  // namespace gm_rcreduction_test

namespace gm_rcreduction_test {

// The silhouette lines of an edge picture: lines of the line type that end
// on the circle (z = 0).
std::vector<std::pair<gm_point, gm_point>> silhouettes(const gm_model &m) {
  std::vector<std::pair<gm_point, gm_point>> lines;
  for (int i = 0; i + 1 < m.count; ++i)
    if (m.nodes[i].kind == 1001 && m.nodes[i].attr == kLine && m.nodes[i + 1].kind == 1003 &&
        std::fabs(m.nodes[i + 1].z) < 1e-9)
      lines.push_back({{m.nodes[i].x, m.nodes[i].y, m.nodes[i].z},
                       {m.nodes[i + 1].x, m.nodes[i + 1].y, m.nodes[i + 1].z}});
  return lines;
}

TEST_F(GmRcReduction, ObliqueViewDrawsTwoSilhouettesTangentToTheCircle) {
  // A long, slender reduction seen from below and beside: the outlines of
  // its two ends lie apart.
  loadReduction(40, 40, 40);
  const gm_eyeinfo eye = gmSolidEye(1, 0.2, 0.3);
  EXPECT_EQ(0, edgepic(eye, GM_BUILD_HIDDEN_EDGES));
  const auto lines = silhouettes(out);
  ASSERT_EQ(2u, lines.size());
  for (const auto &l : lines) {
    // From a corner to a point of the circle where the line touches the
    // circle's outline in the view: the line, the eye direction and the
    // circle's tangent there are coplanar.
    EXPECT_NEAR(100, l.first.z, 1e-9);
    EXPECT_NEAR(20, std::hypot(l.second.x, l.second.y), 1e-6);
    const gm_vector along = {l.first.x - l.second.x, l.first.y - l.second.y,
                             l.first.z - l.second.z};
    const gm_vector tangent = {-l.second.y, l.second.x, 0};
    const gm_vector &e = eye.dir;
    const double triple = along.x * (tangent.y * e.z - tangent.z * e.y) -
                          along.y * (tangent.x * e.z - tangent.z * e.x) +
                          along.z * (tangent.x * e.y - tangent.y * e.x);
    EXPECT_NEAR(
        0, triple / (std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z) * 20),
        0.02);
  }
  // The circle faces the eye and is drawn in full; the rectangle's two far
  // edges are hidden.
  EXPECT_EQ(1, gmCountNodes(out, 1021));
  EXPECT_EQ(2, gmCountNodes(out, 1001, GM_LT_HIDDEN));
  // The facets and the disc occlude.
  EXPECT_EQ(21, gmCountNodes(shadow, 501));
}

TEST_F(GmRcReduction, ObliqueViewOfTheCircleFacingAwayDrawsItsArcs) {
  loadReduction(40, 40, 40);
  EXPECT_EQ(0, edgepic(gmSolidEye(1, 0.2, -0.3)));
  EXPECT_EQ(2u, silhouettes(out).size());
  EXPECT_EQ(0, gmCountNodes(out, 1021));
  EXPECT_EQ(1, gmCountNodes(out, 1011));  // the front arc; the back one is hidden
  EXPECT_EQ(0, edgepic(gmSolidEye(1, 0.2, -0.3), GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ(1, gmCountNodes(out, 1011, GM_LT_HIDDEN));
  // The rectangle faces the eye: drawn closed, and it occludes.
  EXPECT_LT(0, gmCountNodes(out, 1002, kLine));
  EXPECT_EQ(21, gmCountNodes(shadow, 501));
}

}  // namespace gm_rcreduction_test

namespace gm_rcreduction_test {

TEST_F(GmRcReduction, OutOfMemoryLeavesEveryOutputAsItWas) {
  loadReduction(400, 200, 100);
  const gm_eyeinfo axial = gmSolidEye(0, 0, -1), oblique = gmSolidEye(1, 0.2, -0.3);
  expectOutOfMemory({
      [&](int *i) { return gm_rcreduction_edgepic(&src, i, &axial, &out, &shadow, 16, 0.4, 0); },
      [&](int *i) { return gm_rcreduction_edgepic(&src, i, &oblique, &out, &shadow, 16, 0.4, 0); },
      [&](int *i) { return gmFindPrimitive(2551)->facemodel(&src, i, &out, 16, 0); },
      [&](int *i) { return gmFindPrimitive(2551)->meshmodel(&src, i, &out, 16, 0); },
      [&](int *i) { return gmFindPrimitive(2551)->surfacemodel(&src, i, &out, 16, 0); },
  });
}

}  // namespace gm_rcreduction_test
