// DXF entity records, colour indexes and the object coordinate system.
#include <math.h>

#include <string>
#include <vector>

#include "CGmDxf.h"
#include "gm_dxf_testutil.h"
#include "gm_text.h"

namespace gm_dxf_entities_test {

// Every coordinate is distinct, so a swapped corner shows in the written groups.
const double kP1[3] = {1, 2, 3}, kP2[3] = {4, 5, 6}, kP3[3] = {7, 8, 9}, kP4[3] = {10, 11, 12};
const double kUp[3] = {0, 0, 1};

using GmDxfEntities = GmDxfTest;

// ---- records ----

TEST_F(GmDxfEntities, LineInModelSpaceCarriesNoColourByLayer) {
  // The empty layer becomes "0", owner 0 becomes 1f, colour 256 leaves out group 62, and the first
  // handle is 1001.
  ASSERT_EQ(dxf.line(0, "", kP1, kP2, 256), 0);
  EXPECT_EQ(written(),
            "0=LINE|5=1001|330=1f|100=AcDbEntity|8=0|100=AcDbLine|"
            "10=1.000000|20=2.000000|30=3.000000|11=4.000000|21=5.000000|31=6.000000");
}

TEST_F(GmDxfEntities, ColourGroupStandsForEveryIndexButByLayer) {
  // The owner is written in hexadecimal, the unregistered layer "Walls" falls back to "0", and
  // colour 0 still gets a 62 group.
  ASSERT_EQ(dxf.line(0x1234, "Walls", kP1, kP2, 0), 0);
  EXPECT_NE(written().find("0=LINE|5=1001|330=1234|100=AcDbEntity|8=0|62=0|100=AcDbLine|"),
            std::string::npos);
}

TEST_F(GmDxfEntities, CircleIsAFullEllipseOfRatioOne) {
  const double centre[3] = {0, 0, 0};
  // On the plan the major axis is x scaled to the radius 5, and the end parameter 2π prints as
  // 6.283185.
  ASSERT_EQ(dxf.circle(0, "0", centre, kUp, 5, 256), 0);
  EXPECT_EQ(written(),
            "0=ELLIPSE|5=1001|330=1f|100=AcDbEntity|8=0|100=AcDbEllipse|"
            "10=0.000000|20=0.000000|30=0.000000|11=5.000000|21=0.000000|31=0.000000|"
            "210=0.000000|220=0.000000|230=1.000000|40=1.000000|41=0.000000|42=6.283185");
}

TEST_F(GmDxfEntities, TiltedCircleTakesItsMajorAxisAcrossTheZAxis) {
  const double centre[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
  // For normal (1,0,0) the axis (0,0,1)×n is (0,1,0), scaled to the radius 2.
  ASSERT_EQ(dxf.circle(0, "0", centre, normal, 2, 256), 0);
  EXPECT_NE(written().find("|21=2.000000|31=0.000000|210=1.000000|220=0.000000|230=0.000000|"),
            std::string::npos);
}

TEST_F(GmDxfEntities, EllipseWritesTheNormalPerpendicularToItsAxis) {
  const double centre[3] = {0, 0, 0}, normal[3] = {0, 1, 1}, major[3] = {0, 4, 0};
  // The normal (0,1,1) loses its part along the axis (0,4,0) and is written as (0,0,1).
  ASSERT_EQ(dxf.ellipse(0, "0", centre, normal, major, 0.5, 0, 1, 3), 0);
  EXPECT_NE(written().find("|62=3|100=AcDbEllipse|10=0.000000|20=0.000000|30=0.000000|"
                           "11=0.000000|21=4.000000|31=0.000000|"
                           "210=0.000000|220=0.000000|230=1.000000|40=0.500000|41=0.000000|"
                           "42=1.000000"),
            std::string::npos);
}

TEST_F(GmDxfEntities, SolidWritesItsCornersAsItsReadersWantThem) {
  // The third written corner is kP4 and the fourth is kP3.
  ASSERT_EQ(dxf.solid2d(0, "0", kP1, kP2, kP3, kP4, 256), 0);
  EXPECT_EQ(written(),
            "0=SOLID|5=1001|330=1f|100=AcDbEntity|8=0|100=AcDbTrace|"
            "10=1.000000|20=2.000000|30=3.000000|11=4.000000|21=5.000000|31=6.000000|"
            "12=10.000000|22=11.000000|32=12.000000|13=7.000000|23=8.000000|33=9.000000");
}

TEST_F(GmDxfEntities, FaceKeepsItsCornersAndEdgeFlags) {
  // The corners stay in argument order, and the edge flags are written as 70=6.
  ASSERT_EQ(dxf.face3d(0, "0", kP1, kP2, kP3, kP4, 6, 256), 0);
  EXPECT_EQ(written(),
            "0=3DFACE|5=1001|330=1f|100=AcDbEntity|8=0|100=AcDbFace|"
            "10=1.000000|20=2.000000|30=3.000000|11=4.000000|21=5.000000|31=6.000000|"
            "12=7.000000|22=8.000000|32=9.000000|13=10.000000|23=11.000000|33=12.000000|70=6");
}

TEST_F(GmDxfEntities, ArcOnThePlanKeepsItsCentreInDegrees) {
  // On the plan the object system is the world system, so the centre is unchanged, and π/2 becomes
  // 90.
  ASSERT_EQ(dxf.arc(0, "0", kP1, kUp, 2, 0, GM_HALF_PI, 256), 0);
  EXPECT_EQ(written(),
            "0=ARC|5=1001|330=1f|100=AcDbEntity|8=0|100=AcDbCircle|"
            "10=1.000000|20=2.000000|30=3.000000|210=0.000000|220=0.000000|230=1.000000|"
            "40=2.000000|100=AcDbArc|50=0.000000|51=90.000000");
}

// A reader maps an ARC's centre out of the object coordinate system of its
// normal: for (0,-1,0) the axes are x = (1,0,0), y = (0,0,1).
TEST_F(GmDxfEntities, ArcOnATiltedPlaneHasItsCentreInTheObjectSystem) {
  // With x=(1,0,0), y=(0,0,1) and the normal as z, the centre (50,0,20) maps to (50, 20, 0).
  const double centre[3] = {50, 0, 20}, normal[3] = {0, -1, 0};
  ASSERT_EQ(dxf.arc(0, "0", centre, normal, 5, 0, GM_PI, 256), 0);
  EXPECT_NE(written().find("|10=50.000000|20=20.000000|30=0.000000|210=0.000000|220=-1.000000|"),
            std::string::npos);
}

TEST_F(GmDxfEntities, InsertNamesItsBlockAndNeedsARegisteredOne) {
  const long block = dxf.registerBlock("B1");
  ASSERT_EQ(block, 0x1001);
  // The unknown handle 0x999 is refused; the rfind check below proves it wrote no INSERT. The
  // accepted insert takes 1002.
  EXPECT_EQ(dxf.insert(0, "0", 0x999, kP1, kUp, 0, 256), -1);
  ASSERT_EQ(dxf.insert(0, "0", block, kP1, kUp, GM_HALF_PI, 256), 0);
  const std::string groups = written();
  EXPECT_NE(groups.find("0=INSERT|5=1002|330=1f|100=AcDbEntity|8=0|100=AcDbBlockReference|2=B1|"
                        "10=1.000000|20=2.000000|30=3.000000|210=0.000000|220=0.000000|"
                        "230=1.000000|50=90.000000"),
            std::string::npos);
  EXPECT_EQ(groups.find("INSERT"), groups.rfind("INSERT"));
}

// Each POLYLINE, VERTEX and SEQEND takes one handle, so the mesh starts at 1004. Colour 5 is
// written on the polyline, the by-layer vertex has no 62 group, and the closed mesh's flags give
// 70=49.
TEST_F(GmDxfEntities, PolylineAndMeshTakeOneHandlePerRecord) {
  const long polyline = dxf.beginPolyLine(0, "0", 1, 5);
  ASSERT_EQ(polyline, 0x1001);
  EXPECT_EQ(dxf.polyLineVertex(polyline, kP1, 256), 0);
  EXPECT_EQ(dxf.endPolyLine(polyline, 256), 0);
  const long mesh = dxf.beginPolyMesh(0, "0", 2, 3, 1, 1, 256);
  ASSERT_EQ(mesh, 0x1004);
  EXPECT_EQ(dxf.polyMeshVertex(mesh, kP2, 2), 0);
  EXPECT_EQ(dxf.endPolyMesh(mesh, 2), 0);
  EXPECT_EQ(written(),
            "0=POLYLINE|5=1001|330=1f|100=AcDbEntity|8=0|62=5|100=AcDb2dPolyline|66=1|"
            "10=0.0|20=0.0|30=0.0|70=1|"
            "0=VERTEX|5=1002|330=1001|100=AcDbEntity|8=0|100=AcDbVertex|100=AcDb2dVertex|"
            "10=1.000000|20=2.000000|30=3.000000|"
            "0=SEQEND|5=1003|330=1001|100=AcDbEntity|8=0|"
            "0=POLYLINE|5=1004|330=1f|100=AcDbEntity|8=0|100=AcDbPolygonMesh|66=1|"
            "10=0.0|20=0.0|30=0.0|70=49|71=2|72=3|"
            "0=VERTEX|5=1005|330=1004|100=AcDbEntity|8=0|62=2|100=AcDbVertex|"
            "100=AcDbPolygonMeshVertex|10=4.000000|20=5.000000|30=6.000000|70=64|"
            "0=SEQEND|5=1006|330=1004|100=AcDbEntity|8=0|62=2");
}

// ---- TEXT ----

TEST_F(GmDxfEntities, TextTakesItsStyleFactorsAndAlignment) {
  // The arguments give width 0.8 and height 2.0. The style takes handle 1001, so TEXT gets 1002.
  // Looking up "narrow" writes the stored spelling "Narrow", and the direction (0,1,0) gives
  // 50=90.0.
  ASSERT_EQ(dxf.createTextStyle("Narrow", "narrow.ttf", 0.8f, 2.0f), 0);
  const double along[3] = {0, 1, 0};
  ASSERT_EQ(dxf.text(0, "0", "narrow", kP1, along, kUp, 2.5f, 1 | 16, "Hi"), 0);
  EXPECT_EQ(written(),
            "0=TEXT|5=1002|330=1f|100=AcDbEntity|8=0|100=AcDbText|"
            "10=1.000000|20=2.000000|30=3.000000|40=5.000000|1=Hi|41=0.800000|7=Narrow|72=1|"
            "11=1.000000|21=2.000000|31=3.000000|50=90.0|"
            "210=0.000000|220=0.000000|230=1.000000|100=AcDbText|73=3");
}

TEST_F(GmDxfEntities, TextWithoutAKnownStyleUsesTheDefault) {
  // The default style is set in other case, and the unknown "Missing" falls back to it.
  ASSERT_EQ(dxf.createTextStyle("Arial", "Arial.ttf", 1, 1), 0);
  ASSERT_EQ(dxf.setDefaultTextStyle("ARIAL"), 0);
  ASSERT_EQ(dxf.text(0, "0", "Missing", kP1, kP2, kUp, 1, 0, "x"), 0);
  EXPECT_NE(written().find("|7=Arial|"), std::string::npos);
}

TEST_F(GmDxfEntities, TurnableTextReadingLeftInTheViewIsTurnedOver) {
  // The direction (-1,0,0) is reversed to +x with the fixture's view, so the angle becomes 0 and
  // the missing horizontal alignment swaps to right (72=2).
  const double left[3] = {-1, 0, 0};
  ASSERT_EQ(dxf.text(0, "0", "", kP1, left, kUp, 1, GM_ALIGN_TURNABLE, "x"), 0);
  const std::string groups = written();
  EXPECT_NE(groups.find("|72=2|"), std::string::npos) << groups;
  EXPECT_NE(groups.find("|50=0.0|"), std::string::npos) << groups;
}

TEST_F(GmDxfEntities, EmptyTextWritesNothing) {
  // Neither call writes anything, and neither fails.
  EXPECT_EQ(dxf.text(0, "0", "", kP1, kP2, kUp, 1, 0, ""), 0);
  EXPECT_EQ(dxf.text(0, "0", "", kP1, kP2, kUp, 1, 0, nullptr), 0);
  EXPECT_EQ(written(), "");
}

TEST(GmDxfNoFile, EveryEntityAnswersMinusOne) {
  // A writer that never called createFile.
  CGmDxf dxf;
  EXPECT_EQ(dxf.line(0, "0", kP1, kP2, 256), -1);
  EXPECT_EQ(dxf.circle(0, "0", kP1, kUp, 1, 256), -1);
  EXPECT_EQ(dxf.text(0, "0", "", kP1, kP2, kUp, 1, 0, "x"), -1);
  EXPECT_EQ(dxf.beginPolyMesh(0, "0", 2, 2, 0, 0, 256), -1);
  EXPECT_EQ(dxf.insert(0, "0", 0x1001, kP1, kUp, 0, 256), -1);
}

// ---- colours ----

TEST(GmDxfColours, IndexesAndRgbMapBothWays) {
  struct Case {
    int index;
    short r, g, b;
  };
  // Traces: index 11 is odd, so half saturated: (1, 0.5, 0.5) gives 255,128,128. Index 12 has
  // brightness 0.65: 0.65×255+0.5 gives 166. Index 30 is hue step 2, f=0.5, giving 255,128,0.
  // Index 250 is grey 0.33, giving 84. Index 255 is 5×0.134+0.33=1.0, giving 255. Both 256 and -1
  // give white.
  const std::vector<Case> cases = {{0, 0, 0, 0},         {1, 255, 0, 0},      {2, 255, 255, 0},
                                   {7, 0, 0, 0},         {8, 128, 128, 128},  {9, 191, 191, 191},
                                   {10, 255, 0, 0},      {11, 255, 128, 128}, {12, 166, 0, 0},
                                   {30, 255, 128, 0},    {250, 84, 84, 84},   {255, 255, 255, 255},
                                   {256, 255, 255, 255}, {-1, 255, 255, 255}};
  for (const Case &c : cases) {
    short r = -1, g = -1, b = -1;
    CGmDxf::acadColorToRgb(c.index, &r, &g, &b);
    EXPECT_EQ(r, c.r) << c.index;
    EXPECT_EQ(g, c.g) << c.index;
    EXPECT_EQ(b, c.b) << c.index;
  }
  // The scan covers 1 to 255, scores the largest channel difference and keeps the first strict
  // minimum. Index 0 is never chosen, and 7 wins black over later exact matches.
  EXPECT_EQ(CGmDxf::nearestAcadColor(255, 0, 0), 1);
  EXPECT_EQ(CGmDxf::nearestAcadColor(0, 0, 0), 7);  // before 250 and the dark reds
  EXPECT_EQ(CGmDxf::nearestAcadColor(255, 255, 0), 2);
  EXPECT_EQ(CGmDxf::nearestAcadColor(84, 84, 84), 250);
}

// ---- object coordinate system ----

TEST(GmDxfOcs, AxesFollowTheArbitraryAxisRule) {
  struct Case {
    const char *what;
    double normal[3];
    double x[3], y[3];
  };
  // "Upside down" is near z, so the world y axis gives x = (0,1,0)×(0,0,-1) = (-1,0,0). "Side"
  // uses an unnormalized (2,0,0) to show the normal is normalized before the world z axis gives x
  // = (0,1,0).
  const std::vector<Case> cases = {
      {"plan", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"upside down", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {"front", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"side", {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case &c : cases) {
    double x[3], y[3];
    CGmDxf::acadLocalCsAxis(c.normal, x, y);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(x[i], c.x[i], 1e-12) << c.what;
      EXPECT_NEAR(y[i], c.y[i], 1e-12) << c.what;
    }
  }
}

// For down, the angle to x is 90 and to y is 180, which is over 90, so it is negated to -90. For
// left, 180 to x and 90 to y keeps 180. Snapping makes both exact, while 45 stays a float result.
TEST(GmDxfOcs, RotationAnglesSnapToQuarterTurns) {
  const double down[3] = {0, -1, 0}, left[3] = {-1, 0, 0}, diagonal[3] = {1, 1, 0};
  EXPECT_EQ(CGmDxf::acad2dRotationAngleDeg(down, kUp), -90);
  EXPECT_EQ(CGmDxf::acad2dRotationAngleDeg(left, kUp), 180);
  EXPECT_NEAR(CGmDxf::acad2dRotationAngleDeg(diagonal, kUp), 45, 1e-5);
}

TEST(GmDxfOcs, LocalPositionRoundTripsThroughTheAxes) {
  // The normal (1,2,2) has length 3, so its unit is (1/3,2/3,2/3). The axes are orthonormal, so
  // the local coordinates rebuild the point. Along z is at 90° to the x axis and below 90° to y,
  // so the angle comes out as +90.
  const double point[3] = {3, -4, 7}, normal[3] = {1, 2, 2}, along[3] = {0, 0, 1};
  double local[3], unit[3], angle = 0, x[3], y[3];
  CGmDxf::acadLocalPosition(point, along, normal, local, unit, angle);
  CGmDxf::acadLocalCsAxis(normal, x, y);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(local[0] * x[i] + local[1] * y[i] + local[2] * unit[i], point[i], 1e-12);
  EXPECT_NEAR(unit[0], 1.0 / 3, 1e-15);
  EXPECT_GT(angle, 0);
}

}  // namespace gm_dxf_entities_test
