/*
 * Tests CPemloxRfa::sprintTo, which appends a text listing of the model to a line array. Each
 * record prints a block of labelled lines ended by an empty line. Labels depend on the record type
 * and shape, and only set optional fields are printed. listing copies the lines into a vector so
 * whole listings can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CPemloxRfa.h"

namespace qm_feature_print_test {

std::vector<std::wstring> listing(const CPemloxRfa &rfa) {
  CWszArray lines;
  rfa.sprintTo(lines);
  std::vector<std::wstring> out;
  for (int i = 0; i < lines.length(); ++i) out.push_back(lines.wszAt(i));
  return out;
}

using Lines = std::vector<std::wstring>;

TEST(FeaturePrint, AnEmptyModelPrintsNothingAndExistingLinesStay) {
  CPemloxRfa rfa;
  CWszArray lines;
  lines.append(L"kept");
  // Lines are appended, so existing entries stay and an empty model adds none.
  rfa.sprintTo(lines);
  ASSERT_EQ(1, lines.length());
  EXPECT_STREQ(L"kept", lines.wszAt(0));
}

TEST(FeaturePrint, VariableValuesUseThePlainFormatOfTheirType) {
  // The type codes are 1 Integer, 2 Boolean, 3 Angle and 5 Real. Integer 7.6 prints 8, an angle
  // prints one decimal (90.3) and a real prints two (2.00).
  struct Case {
    char type;
    double value;
    const wchar_t *typeLine;
    const wchar_t *valueLine;
  } cases[] = {
      {2, 1, L"  Valuetype: Boolean", L"  Value: 1"},
      {1, 7.6, L"  Valuetype: Integer", L"  Value: 8"},
      {3, 90.26, L"  Valuetype: Angle", L"  Value: 90.3"},
      {5, 2, L"  Valuetype: Real", L"  Value: 2.00"},
  };
  // Only the Boolean case is marked as an instance parameter, so only it prints Instance scope.
  for (const Case &c : cases) {
    CPemloxRfa rfa;
    CPkrVariable v;
    v.setName(L"H");
    v.setValueTypeId(c.type);
    v.setValue(c.value);
    v.setIsInstanceParameter(c.type == 2);
    rfa.addCopyOfVariable(v);
    const Lines expected = {L"VARIABLE: H", c.type == 2 ? L"  Scope: Instance" : L"  Scope: Type",
                            c.typeLine, c.valueLine, L""};
    EXPECT_EQ(expected, listing(rfa));
  }
}

TEST(FeaturePrint, CoordinateSystemsNameTheirReferredPlanes) {
  CPemloxRfa rfa;
  CPkrCoordSystem cs;
  cs.setId(4);
  // The origin components 0.04 and -0.04 print as 0. The second system keeps this origin because
  // the first add copied cs.
  cs.setOriginWcs(CGmPoint(0.04, -0.04, 12));
  rfa.addCopyOfCs(cs);
  cs.setId(5);
  cs.setHasXYplanes(true);
  cs.setHasYZplanes(true);
  cs.setZRotationVarName("ROT");
  cs.addHostPlaneId(5);
  cs.addHostPlaneId(9);
  rfa.addCopyOfCs(cs);
  // A Z-rotation line appears only when a name is set. Referred planes prints NONE or the plane
  // pairs, and each host id is followed by a space.
  const Lines expected = {
      L"COORDINATE SYSTEM: id = 4", L"  Origin [wcs]: 0, 0, 12", L"  X-dir [wcs]: 1, 0, 0",
      L"  Y-dir [wcs]: 0, 1, 0", L"  Z-dir [wcs]: 0, 0, 1", L"  Referred planes: NONE", L"",
      L"COORDINATE SYSTEM: id = 5", L"  Origin [wcs]: 0, 0, 12", L"  X-dir [wcs]: 1, 0, 0",
      L"  Y-dir [wcs]: 0, 1, 0", L"  Z-dir [wcs]: 0, 0, 1", L"  Z-rotation: ROT",
      L"  Referred planes: XY YZ", L"  Adjusted by planes: 5 9 ", L""};
  EXPECT_EQ(expected, listing(rfa));
}

TEST(FeaturePrint, DesignPlanesByNormalPrintNoOffset) {
  CPemloxRfa rfa;
  CPkrDsgPlane plane;
  plane.setId(7);
  plane.setHostCsId(3);
  plane.setHostPlaneId(6);
  plane.setDirectionId(CPkrDsgPlane::directionXZ);
  plane.setOffsetValue(90.5);
  // Prints as "D": the leading minus is dropped. An XZ plane labels its offset with Y, and the
  // origin x of 1.26 prints as 1.3.
  plane.setOffsetVariableName("-D");
  plane.initPlaneGeometry(CGmPoint(1.26, 90.5, 0), CGmVector(0, 1, 0));
  rfa.addCopyOfDsgPlane(plane);
  plane.setId(8);
  plane.setHostCsId(0);
  plane.setHostPlaneId(0);
  // A by-normal plane prints no offset lines, and a host plane of 0 is omitted while Host CS 0
  // still prints. The normal (1,1,0) prints as 0.7071 in x and y.
  plane.setDirectionId(CPkrDsgPlane::directionByNormal);
  plane.setNormal(CGmVector(1, 1, 0));
  rfa.addCopyOfDsgPlane(plane);
  const Lines expected = {
      L"DESIGN PLANE: id = 7", L"  Host CS: 3", L"  Host plane: 6", L"  Is pinned: No",
      L"  Plane: XZ", L"  OffsetValue (Y): 90.5", L"  OffsetVariable: D",
      L"  Origin [wcs]: 1.3, 90.5, 0", L"  Normal [wcs]: 0, 1, 0", L"",
      L"DESIGN PLANE: id = 8", L"  Host CS: 0", L"  Is pinned: No", L"  Plane: BY-NORMAL",
      L"  Origin [wcs]: 1.3, 90.5, 0", L"  Normal [wcs]: 0.7071, 0.7071, 0", L""};
  EXPECT_EQ(expected, listing(rfa));
}

TEST(FeaturePrint, ConnectionPointsByShape) {
  CPemloxRfa rfa;
  CPkrConnectionPoint c;
  c.setConnectionId(201);
  // Shape 0 prints as Circular with a diameter. Shape 1 prints as Rectangular with width, height
  // and ExistenceFlag, taken from the third name. Empty names print no lines.
  c.setDimensions(20, 0);
  c.setVariableNames("DN", "", "");
  c.setSketchPlaneId(501);
  rfa.addCopyOfConnectionPt(c);
  c.setShapeId(1);
  c.setDimensions(50, 30);
  c.setVariableNames("", "H", "VIS");
  c.addHostPlaneId(4);
  rfa.addCopyOfConnectionPt(c);
  const Lines expected = {
      L"CONNECTION POINT: ConnId = 201", L"  Shape: Circular", L"  Location: 0, 0, 0",
      L"  Direction: 1, 0, 0", L"  Normal: 0, 0, 1", L"  Sketchplane: 501", L"  Diameter: 20",
      L"  DiameterVariable: DN", L"",
      L"CONNECTION POINT: ConnId = 201", L"  Shape: Rectangular", L"  ExistenceFlag: VIS",
      L"  Location: 0, 0, 0", L"  Direction: 1, 0, 0", L"  Normal: 0, 0, 1",
      L"  Sketchplane: 501", L"  Width: 50", L"  Height: 30", L"  HeightVariable: H",
      L"  Adjusted by planes: 4 ", L""};
  EXPECT_EQ(expected, listing(rfa));
}

TEST(FeaturePrint, ProfileCurvesListTheirPoints) {
  CPemloxRfa rfa;
  CPkrProfileCurve rect;
  rect.setId(3);
  rect.setSketchPlaneId(501);
  rect.setTypeId(CPkrProfileCurve::rectangle);
  CPkrProfilePoint p;
  p.setPtyId(CPkrProfilePoint::centerPoint);
  p.setValue(40);
  p.setVariableName("L");
  rect.addCopyOfPoint(p);
  p.setPtyId(CPkrProfilePoint::sharpCorner);
  p.setValue(20);
  // The empty name clears the variable. Host plane 6 stays on p, so curve 4's point also lists it.
  p.setVariableName("");
  p.setPos(CGmPoint(-20, -10, 0));
  p.addHostPlaneId(6);
  rect.addCopyOfPoint(p);
  rfa.addCopyOfCurve(rect);
  CPkrProfileCurve open;
  open.setId(4);
  // The open curve prints "Closed: No" and its width, while curve 3 prints no Closed line. Arc by
  // height 4.4 prints as "Height: 4".
  open.setIsClosed(false);
  open.setWidth(2.5);
  p.setPtyId(CPkrProfilePoint::arcByHeight);
  p.setValue(4.4);
  open.addCopyOfPoint(p);
  rfa.addCopyOfCurve(open);
  const Lines expected = {
      L"PROFILE CURVE: id = 3", L"  Sketchplane: 501", L"  Planenormal: 0, 0, 1",
      L"  Front direction: 1, 0, 0", L"  Type: Rectangle", L"  Point 1", L"    Type: Center point",
      L"    Length: 40", L"    Variable: L", L"    Location: 0, 0, 0", L"  Point 2",
      L"    Type: Sharp corner", L"    Width: 20", L"    Location: -20, -10, 0",
      L"    Adjusted by planes: 6 ", L"",
      L"PROFILE CURVE: id = 4", L"  Sketchplane: 0", L"  Planenormal: 0, 0, 1", L"  Closed: No",
      L"  Width: 2.5", L"  Point 1", L"    Type: Arc by height", L"    Height: 4",
      L"    Location: -20, -10, 0", L"    Adjusted by planes: 6 ", L""};
  EXPECT_EQ(expected, listing(rfa));
}

TEST(FeaturePrint, SolidsByType) {
  CPemloxRfa rfa;
  CPkrSolid none;
  none.setId(9);
  none.setExistenceVariableName("E");
  // A solid with no type prints only its existence flag and a blank line, with no heading.
  rfa.addCopyOfSolid(none);
  CPkrSolid ext;
  ext.setId(10);
  ext.setTypeId(CPkrSolid::extrusion);
  // In an extrusion the first profile is the border and the rest are holes. The height 120.126
  // prints as 120.13, and cutter ids follow. An unset second blend profile prints as 0.
  ext.addProfileId(3);
  ext.addProfileId(4);
  ext.addProfileId(5);
  ext.setValue(120.126);
  ext.setVariableName("H");
  ext.addVoidCutterId(600);
  rfa.addCopyOfSolid(ext);
  CPkrSolid sweep;
  sweep.setId(11);
  sweep.setTypeId(CPkrSolid::sweptBlend);
  sweep.addProfileId(3);
  sweep.setPathId(8);
  sweep.setIsVoidCutter(true);
  rfa.addCopyOfSolid(sweep);
  const Lines expected = {
      L"  ExistenceFlag: E", L"",
      L"SOLID/EXTRUSION: id = 10", L"  Border profile: 3", L"  Hole profiles: 4 5 ",
      L"  Height: 120.13", L"  Height variable: H", L"  Cutted by solids: 600 ", L"",
      L"SOLID/SWEPT BLEND: id = 11", L"  Profile-1: 3", L"  Profile-2: 0", L"  Path profile: 8",
      L"  Profile origin: 0, 0, 0", L"  Start direction: 1, 0, 0", L"  Normal: 0, 0, 1",
      L"  Is void cutter: YES", L""};
  EXPECT_EQ(expected, listing(rfa));
}

}  // namespace qm_feature_print_test
