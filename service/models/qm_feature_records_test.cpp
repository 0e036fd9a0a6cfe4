/*
 * Checks the feature records with gtest. One table of cases drives the host-plane rule of
 * coordinate systems, points and connection points together. Other tests cover defaults and
 * accessors, variable-name matching, deep copies of profile curves, and plane normals under a
 * turn. The last group works out plane geometry from a host chain stored in a CPemloxRfa model,
 * including missing hosts and a plane that hosts itself. Each test builds its own records; the
 * only things shared are the ids formatter and the 180-degree turn about x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CGmCoordSystem.h"
#include "CPemloxRfa.h"

namespace qm_feature_records_test {

// Every id is followed by a space, so {5, 6} gives "5 6 " and an empty list gives "".
std::string ids(const CInt32Array &list) {
  std::string out;
  for (int i = 0; i < list.length(); ++i) out += std::to_string(list.valueAt(i)) + " ";
  return out;
}

// 180 degrees about x: (x, y, z) becomes (x, -y, -z).
CGmCoordSystem turnAboutX() {
  // Starts from a default-constructed system and flips only the y and z diagonal entries.
  CGmCoordSystem cs;
  cs.m[1][1] = -1;
  cs.m[2][2] = -1;
  return cs;
}

// Each case gives the ids already present, the id offered, whether it must be accepted and the
// list expected afterwards.
TEST(FeatureRecords, HostPlaneRuleRefusesAFourthOrARepeatedId) {
  struct Case {
    std::vector<long> before;
    long id;
    bool added;
    const char *after;
  } cases[] = {
      {{}, 5, true, "5 "},
      {{5}, 5, false, "5 "},
      {{5, 6}, 7, true, "5 6 7 "},
      {{5, 6, 7}, 8, false, "5 6 7 "},
  };
  // All three record kinds get the same ids, so they are checked against the one shared rule.
  for (const Case &c : cases) {
    CPkrCoordSystem cs;
    CPkrPoint point;
    CPkrConnectionPoint conn;
    for (long id : c.before) {
      cs.addHostPlaneId(id);
      point.addHostPlaneId(id);
      conn.addHostPlaneId(id);
    }
    EXPECT_EQ(c.added, cs.addHostPlaneId(c.id)) << c.after;
    EXPECT_EQ(c.added, point.addHostPlaneId(c.id)) << c.after;
    EXPECT_EQ(c.added, conn.addHostPlaneId(c.id)) << c.after;
    EXPECT_EQ(c.after, ids(cs.hostPlaneIds()));
    EXPECT_EQ(c.after, ids(point.hostPlaneIds()));
    EXPECT_EQ(c.after, ids(conn.hostPlaneIds()));
  }
}

// The second 7 is a repeat and is refused, so 9 is never offered; an empty array succeeds and adds
// nothing.
TEST(FeatureRecords, AddHostPlaneIdsStopsAtTheFirstRefusedId) {
  CInt32Array list;
  for (long id : {7L, 8L, 7L, 9L}) list.append(id);
  CPkrPoint point;
  EXPECT_FALSE(point.addHostPlaneIds(list));
  EXPECT_EQ("7 8 ", ids(point.hostPlaneIds()));
  CPkrConnectionPoint conn;
  EXPECT_TRUE(conn.addHostPlaneIds(CInt32Array()));
  EXPECT_EQ("", ids(conn.hostPlaneIds()));
}

TEST(FeatureRecords, DefaultsAndPlainAccessors) {
  CPkrVariable v;
  ASSERT_NE(nullptr, v.name());
  EXPECT_STREQ(L"", v.name());
  EXPECT_EQ(0, v.typeId());
  EXPECT_FALSE(v.isInstanceParameter());

  CPkrProfileCurve circle;
  EXPECT_TRUE(circle.isClosed());
  // While the curve is a circle, the corner count reads as 0; once the type is polygon, the stored
  // 6 appears.
  circle.setTypeId(CPkrProfileCurve::circle);
  circle.setNPolygonCorners(6);
  EXPECT_EQ(0, circle.nPolygonCorners());
  circle.setTypeId(CPkrProfileCurve::polygon);
  EXPECT_EQ(6, circle.nPolygonCorners());

  CPkrDsgPlane plane;
  EXPECT_TRUE(plane.isPinned());
  // The plane drops the leading '-', while the rotation name at 310 keeps it.
  plane.setOffsetVariableName("-H1");
  EXPECT_STREQ(L"H1", plane.offsetVariableName());
  EXPECT_FALSE(plane.isPinned());
  EXPECT_TRUE(plane.isCoordAdjustable());

  CPkrCoordSystem cs;
  cs.setXRotationVarName("-ROT");
  EXPECT_STREQ(L"-ROT", cs.xRotationVarName());
  EXPECT_TRUE(cs.isRotationAdjustable());
  // A rotation variable alone does not make the origin adjustable.
  EXPECT_FALSE(cs.isOriginAdjustable());
}

// The test takes types 4 and 5 as the two sweep kinds. The origin, ux and the default uz (0,0,1)
// are filled for all six types.
TEST(FeatureRecords, SweepLocationIsFilledForEverySolidButTrueOnlyForSweeps) {
  for (int type = 0; type <= 5; ++type) {
    CPkrSolid solid;
    solid.setTypeId(static_cast<CPkrSolid::solidTypeId>(type));
    solid.setOrigin(CGmPoint(1, 2, 3));
    solid.setUx(CGmVector(0, 1, 0));
    CGmPoint origin;
    CGmVector ux, uz;
    EXPECT_EQ(type == 4 || type == 5, solid.getSweepProfileLocation(origin, ux, uz)) << type;
    EXPECT_EQ(3, origin.z);
    EXPECT_EQ(1, ux.y);
    EXPECT_EQ(1, uz.z);
  }
}

// The empty height name given to the connection point must never match, and "RA" must not match
// "RAD" because the whole name is compared.
TEST(FeatureRecords, VariablesMatchIgnoringCaseAndNeverANullName) {
  CPkrSolid solid;
  solid.setExistenceVariableName("Ex");
  CPkrConnectionPoint conn;
  conn.setVariableNames("W", "", "VIS");
  CPkrProfileCurve curve;
  CPkrProfilePoint p;
  p.setVariableName("rad");
  curve.addCopyOfPoint(p);
  EXPECT_TRUE(solid.usesVariable(L"EX"));
  EXPECT_FALSE(solid.usesVariable(nullptr));
  EXPECT_FALSE(solid.usesVariable(L""));
  EXPECT_TRUE(conn.usesVariable(L"vis"));
  EXPECT_FALSE(conn.usesVariable(L"H"));
  EXPECT_TRUE(curve.usesVariable(L"RAD"));
  EXPECT_FALSE(curve.usesVariable(L"RA"));
}

TEST(FeatureRecords, CurveCopiesOwnTheirPointsAndKeepTheLink) {
  CPkrProfileCurve other;
  CPkrProfileCurve curve;
  curve.setId(4);
  curve.setNext(&other);
  for (int i = 0; i < 3; ++i) {
    CPkrProfilePoint p;
    p.setPos(CGmPoint(i, 0, 0));
    p.setNext(&p);  // a copy's link is cleared when it is appended
    ASSERT_TRUE(curve.addCopyOfPoint(p));
  }
  CPkrProfileCurve copy(curve);
  EXPECT_EQ(&other, copy.next());
  ASSERT_EQ(3, copy.nPoints());
  // Distinct first points show the copy owns its own points, while next() still shares the link to
  // other.
  EXPECT_NE(curve.firstPoint(), copy.firstPoint());
  EXPECT_EQ(2, copy.firstPoint()->next()->next()->pos().x);
  EXPECT_EQ(nullptr, copy.firstPoint()->next()->next()->next());
  // Self-assignment must leave all three points in place.
  copy = copy;
  EXPECT_EQ(3, copy.nPoints());
}

TEST(FeatureRecords, TurningAWorldPlaneKeepsItsAxisPositive) {
  CPkrDsgPlane plane;
  plane.setDirectionId(CPkrDsgPlane::directionXY);
  plane.setOffsetValue(40);
  // A world XY plane at z = 40. The turn maps its normal to (0,0,-1) and its origin to (0,0,-40).
  plane.initPlaneGeometry(CGmPoint(0, 0, 40), CGmVector(0, 0, 1));
  plane.transFrom(turnAboutX());
  EXPECT_EQ(CPkrDsgPlane::directionXY, plane.directionId());
  // The negative z is turned back to 1, so the offset changes sign from 40 to -40.
  EXPECT_EQ(-40, plane.offsetValue());
  EXPECT_EQ(-40, plane.wcsPos().z);
  EXPECT_EQ(1, plane.wcsNormal().z);

  CPkrDsgPlane free;
  free.setDirectionId(CPkrDsgPlane::directionByNormal);
  // (0,1,1) is stored as (0,√0.5,√0.5). A plane placed by normal keeps the turned (0,-√0.5,-√0.5)
  // as it is.
  free.initPlaneGeometry(CGmPoint(), CGmVector(0, 1, 1));
  free.transFrom(turnAboutX());
  EXPECT_EQ(CPkrDsgPlane::directionByNormal, free.directionId());
  EXPECT_NEAR(-std::sqrt(0.5), free.wcsNormal().y, 1e-12);
  EXPECT_NEAR(-std::sqrt(0.5), free.wcsNormal().z, 1e-12);
}

// A tilted normal set back to its positive axis stays of unit length.
TEST(FeatureRecords, TurnedPlaneNormalStaysOfUnitLength) {
  CPkrDsgPlane plane;
  plane.setDirectionId(CPkrDsgPlane::directionXY);
  // Normalized, (0.3,0,1) has z ≈ 0.958, which turns to -0.958. Setting z to 1 and normalizing
  // gives z ≈ 0.961.
  plane.setNormal(CGmVector(0.3, 0, 1));
  plane.transFrom(turnAboutX());
  const CGmVector n = plane.wcsNormal();
  EXPECT_NEAR(1.0, std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-12);
  EXPECT_GT(n.z, 0.9);
  EXPECT_EQ(CPkrDsgPlane::directionXY, plane.directionId());
}

TEST(FeatureRecords, PlaneGeometryFollowsTheHostChain) {
  CPemloxRfa rfa;
  CPkrDsgPlane host;
  host.setId(12);
  host.setOffsetValue(20);
  ASSERT_TRUE(rfa.addCopyOfDsgPlane(host));
  CPkrDsgPlane plane;
  plane.setHostPlaneId(12);
  plane.setOffsetValue(5);
  plane.setDirectionId(CPkrDsgPlane::directionXZ);
  ASSERT_TRUE(plane.initPlaneGeometry(rfa));
  // Host offset 20 plus own offset 5 gives y = 25 for an XZ plane.
  EXPECT_EQ(25, plane.wcsPos().y);
  EXPECT_EQ(0, plane.wcsPos().x);
  EXPECT_EQ(1, plane.wcsNormal().y);

  CPkrCoordSystem cs;
  cs.setId(3);
  cs.setOriginWcs(CGmPoint(100, 0, 0));
  cs.setVxWcs(CGmVector(0, 1, 0));
  cs.setVyWcs(CGmVector(0, 0, 1));
  ASSERT_TRUE(rfa.addCopyOfCs(cs));
  plane.setHostCsId(3);
  // x (0,1,0) crossed with y (0,0,1) is (1,0,0), so the origin is 100 + 25 along world x.
  plane.setDirectionId(CPkrDsgPlane::directionXY);  // the system's z: world x
  ASSERT_TRUE(plane.initPlaneGeometry(rfa));
  EXPECT_EQ(125, plane.wcsPos().x);
  EXPECT_EQ(1, plane.wcsNormal().x);

  // A missing host system fails; after that is cleared, a missing host plane 13 fails too.
  plane.setHostCsId(4);
  EXPECT_FALSE(plane.initPlaneGeometry(rfa));
  plane.setHostCsId(0);
  plane.setHostPlaneId(13);
  EXPECT_FALSE(plane.initPlaneGeometry(rfa));
}

TEST(FeatureRecords, PlaneChainOfItselfEndsFalse) {
  CPemloxRfa rfa;
  CPkrDsgPlane loop;
  loop.setId(1);
  loop.setHostPlaneId(1);
  rfa.addCopyOfDsgPlane(loop);
  // The stored copy names itself as host, so the chain walk reaches its link limit and returns
  // false.
  EXPECT_FALSE(loop.initPlaneGeometry(rfa));
}

}  // namespace qm_feature_records_test
