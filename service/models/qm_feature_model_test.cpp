/*
 * Exercises the CPemloxRfa feature model's record lists through its public calls. Copy
 * construction and assignment are expected to bring over no records. Added copies must be appended
 * with their links cleared. A curve referred to a second time must be split into a copy with a
 * fresh id. Rotation modes must move positions and design planes, and purging, searching and
 * resetting are covered too. Each test builds its own models, so no state is shared between tests;
 * curveOf and curveCount are the only helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include "CPemloxRfa.h"

namespace qm_feature_model_test {

// Point i sits at (10*i, 0, 0), so a three-point curve ends at x = 20, which the split-copy test
// reads back.
CPkrProfileCurve curveOf(long id, int points) {
  CPkrProfileCurve curve;
  curve.setId(id);
  for (int i = 0; i < points; ++i) {
    CPkrProfilePoint p;
    p.setPos(CGmPoint(10.0 * i, 0, 0));
    curve.addCopyOfPoint(p);
  }
  return curve;
}

int curveCount(const CPemloxRfa &rfa) {
  int n = 0;
  // Walks the next() links from the first curve until a null link, so the count shows whether a
  // split added a record.
  for (const CPkrProfileCurve *c = rfa.firstProfileCurve(); c; c = c->next()) ++n;
  return n;
}

TEST(FeatureModel, CopiesAreEmptyAndAssignmentChangesNothing) {
  CPemloxRfa full;
  CPkrVariable v;
  v.setName(L"H");
  ASSERT_TRUE(full.addCopyOfVariable(v));
  ASSERT_TRUE(full.addCopyOfCurve(curveOf(7, 2)));
  full.initNextId(900);
  // Even though full holds a variable, a curve and a next id seeded at 900, the copy is expected
  // to start as a fresh model with nextId() back at 1.
  CPemloxRfa copy(full);
  EXPECT_EQ(nullptr, copy.firstVariable());
  EXPECT_EQ(nullptr, copy.firstProfileCurve());
  EXPECT_EQ(1, copy.nextId());
  CPemloxRfa empty;
  // Assignment is expected to leave the target untouched, including its default plane distance
  // tolerance of 0.1.
  empty = full;
  EXPECT_EQ(nullptr, empty.firstVariable());
  EXPECT_EQ(0.1, empty.planeDistTolerance());
}

TEST(FeatureModel, AddedCopiesAreAppendedWithTheirLinksCleared) {
  CPemloxRfa rfa;
  CPkrSolid other;
  CPkrSolid solid;
  // The link to other must not survive into the model: the stored copies form the model's own
  // list, ending in null after id 4.
  solid.setNext(&other);
  // The same object is added twice with ids 3 and 4. The first record still reads 3 afterwards,
  // which shows that the model stores copies.
  for (long id : {3L, 4L}) {
    solid.setId(id);
    ASSERT_TRUE(rfa.addCopyOfSolid(solid));
  }
  EXPECT_EQ(3, rfa.firstSolid()->id());
  EXPECT_EQ(4, rfa.firstSolid()->next()->id());
  EXPECT_EQ(nullptr, rfa.firstSolid()->next()->next());
  EXPECT_EQ(4, rfa.solidPtr(4)->id());
  EXPECT_EQ(nullptr, rfa.solidPtr(5));
}

TEST(FeatureModel, EverySolidGetsACurveOfItsOwn) {
  CPemloxRfa rfa;
  // Ids for split-off curves come from this counter, so the first split gets 600 and the next gets
  // 601.
  rfa.initNextId(600);
  CPkrProfileCurve curve = curveOf(7, 3);
  curve.setPlaneNormal(CGmVector(0, 0, 1));
  ASSERT_TRUE(rfa.addCopyOfCurve(curve));
  const CGmVector down(0, 0, -1);
  // The first reference keeps curve 7 itself and turns its normal to the given direction, from z =
  // +1 to -1, with refCounter going to 1.
  EXPECT_EQ(7, rfa.addReferenceToCurve(7, &down));
  EXPECT_EQ(-1, rfa.curvePtr(7)->planeNormal().z);
  EXPECT_EQ(1, rfa.curvePtr(7)->refCounter());

  const CGmVector up(0, 0, 1);
  // A second reference makes a copy with the next id, 600. The copy has its own normal, a
  // refCounter of 1 and all 3 points, while curve 7 stays turned down.
  EXPECT_EQ(600, rfa.addReferenceToCurve(7, &up));
  ASSERT_EQ(2, curveCount(rfa));
  const CPkrProfileCurve *copy = rfa.curvePtr(600);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(1, copy->planeNormal().z);
  EXPECT_EQ(1, copy->refCounter());
  ASSERT_EQ(3, copy->nPoints());
  EXPECT_EQ(20, copy->firstPoint()->next()->next()->pos().x);
  EXPECT_EQ(-1, rfa.curvePtr(7)->planeNormal().z);

  // A null direction still splits off a copy, 601, which keeps the current normal of curve 7 (z =
  // -1). An unknown curve id returns 0.
  EXPECT_EQ(601, rfa.addReferenceToCurve(7, nullptr));
  EXPECT_EQ(-1, rfa.curvePtr(601)->planeNormal().z);
  EXPECT_EQ(0, rfa.addReferenceToCurve(8, &up));
}

TEST(FeatureModel, NullDirectionNeverTurnsANormal) {
  CPemloxRfa rfa;
  CPkrProfileCurve curve = curveOf(7, 1);
  curve.setPlaneNormal(CGmVector(0, 0, -1));
  rfa.addCopyOfCurve(curve);
  // On a first reference, a null direction leaves the stored normal as it was.
  EXPECT_EQ(7, rfa.addReferenceToCurve(7, nullptr));
  EXPECT_EQ(-1, rfa.curvePtr(7)->planeNormal().z);
}

TEST(FeatureModel, RotateTurnsEveryRecordAndTwiceRestores) {
  CPemloxRfa rfa;
  CPkrDsgPlane plane;
  plane.setId(1);
  plane.setDirectionId(CPkrDsgPlane::directionXZ);
  plane.setOffsetValue(30);
  plane.initPlaneGeometry(CGmPoint(0, 30, 0), CGmVector(0, 1, 0));
  rfa.addCopyOfDsgPlane(plane);
  CPkrConnectionPoint conn;
  conn.setPos(CGmPoint(1, 2, 3));
  conn.setDirection(CGmVector(0, 1, 0));
  rfa.addCopyOfConnectionPt(conn);
  CPkrSolid solid;
  solid.setOrigin(CGmPoint(4, 5, 6));
  rfa.addCopyOfSolid(solid);
  CPkrVariable v;
  v.setValue(2);
  rfa.addCopyOfVariable(v);

  // An out-of-range mode is rejected and nothing moves: y stays 2.
  EXPECT_FALSE(rfa.rotate(static_cast<CPemloxRfa::rotatationMode>(7)));
  EXPECT_EQ(2, rfa.firstConnectionPt()->pos().y);

  // Point (1,2,3) becomes (1,3,-2). The XZ plane at y = 30 becomes an XY plane with offset -30
  // whose normal still faces +z, so axis planes keep a positive normal and carry the signed
  // offset.
  ASSERT_TRUE(rfa.rotate(CPemloxRfa::rotateXMinus90));  // (x, z, -y)
  EXPECT_EQ(3, rfa.firstConnectionPt()->pos().y);
  EXPECT_EQ(-2, rfa.firstConnectionPt()->pos().z);
  EXPECT_EQ(CPkrDsgPlane::directionXY, rfa.firstDsgPlane()->directionId());
  EXPECT_EQ(-30, rfa.firstDsgPlane()->offsetValue());
  EXPECT_EQ(1, rfa.firstDsgPlane()->wcsNormal().z);
  // The two turns below add up to -90 - 90 + 180 = 0, so the point is back at (1,2,3).
  ASSERT_TRUE(rfa.rotate(CPemloxRfa::rotateXMinus90));
  ASSERT_TRUE(rfa.rotate(CPemloxRfa::rotateX180));  // a full turn
  EXPECT_EQ(2, rfa.firstConnectionPt()->pos().y);
  EXPECT_EQ(3, rfa.firstConnectionPt()->pos().z);

  // Two half turns restore everything: direction, solid origin and plane. The variable's value is
  // never touched by rotation.
  ASSERT_TRUE(rfa.rotate(CPemloxRfa::rotateX180));
  ASSERT_TRUE(rfa.rotate(CPemloxRfa::rotateX180));
  EXPECT_EQ(1, rfa.firstConnectionPt()->direction().y);
  CGmPoint origin;
  CGmVector ux, uz;
  rfa.firstSolid()->getSweepProfileLocation(origin, ux, uz);
  EXPECT_EQ(5, origin.y);
  EXPECT_EQ(6, origin.z);
  EXPECT_EQ(CPkrDsgPlane::directionXZ, rfa.firstDsgPlane()->directionId());
  EXPECT_EQ(1, rfa.firstDsgPlane()->wcsNormal().y);
  EXPECT_EQ(2, rfa.firstVariable()->value());
}

TEST(FeatureModel, RotationModesMoveAPointAsTabled) {
  struct Case {
    int mode;
    double x, y, z;
  } cases[] = {{1, 1, 3, -2}, {2, 1, -2, -3}, {3, -3, 2, 1}, {4, -1, 2, -3}, {5, 2, -1, 3}, {6, -1, -2, 3}};
  for (const Case &c : cases) {
    CPemloxRfa rfa;
    CPkrConnectionPoint conn;
    conn.setPos(CGmPoint(1, 2, 3));
    rfa.addCopyOfConnectionPt(conn);
    ASSERT_TRUE(rfa.rotate(static_cast<CPemloxRfa::rotatationMode>(c.mode)));
    const CGmPoint p = rfa.firstConnectionPt()->pos();
    // Streaming the mode names the failing case.
    EXPECT_EQ(c.x, p.x) << c.mode;
    EXPECT_EQ(c.y, p.y) << c.mode;
    EXPECT_EQ(c.z, p.z) << c.mode;
  }
}

TEST(FeatureModel, PurgeKeepsOnlyUsedVariablesInOrder) {
  CPemloxRfa rfa;
  for (const wchar_t *name : {L"A", L"B", L"C", L"D", L"E"}) {
    CPkrVariable v;
    v.setName(name);
    rfa.addCopyOfVariable(v);
  }
  CPemloxRfa bare;
  // This model holds the same five variables but no solid or plane that names them, so the purge
  // is expected to remove all of them.
  for (const CPkrVariable *v = rfa.firstVariable(); v; v = v->next()) bare.addCopyOfVariable(*v);
  bare.purgeUnusedVariables();
  EXPECT_EQ(nullptr, bare.firstVariable());

  CPkrSolid solid;
  // The names "e" and "-b" are expected to keep E and B, so matching ignores case and a leading
  // minus sign. The survivors keep their order: B, then E.
  solid.setExistenceVariableName("e");
  rfa.addCopyOfSolid(solid);
  CPkrDsgPlane plane;
  plane.setOffsetVariableName("-b");
  rfa.addCopyOfDsgPlane(plane);
  rfa.purgeUnusedVariables();
  std::wstring names;
  for (const CPkrVariable *v = rfa.firstVariable(); v; v = v->next()) names += v->name();
  EXPECT_EQ(L"BE", names);
}

TEST(FeatureModel, ConnectionPointsAreFoundByConnectionId) {
  CPemloxRfa rfa;
  // Two points share connection id 201, and the lookup is expected to return the one added first,
  // at x = 1.
  for (double x : {1.0, 2.0}) {
    CPkrConnectionPoint conn;
    conn.setConnectionId(201);
    conn.setPos(CGmPoint(x, 0, 0));
    rfa.addCopyOfConnectionPt(conn);
  }
  ASSERT_NE(nullptr, rfa.connPtPtr(201));
  EXPECT_EQ(1, rfa.connPtPtr(201)->pos().x);
  EXPECT_EQ(nullptr, rfa.connPtPtr(202));
}

TEST(FeatureModel, ResetEmptiesEveryListAndRestoresTheDefaults) {
  CPemloxRfa rfa;
  rfa.addCopyOfCurve(curveOf(1, 2));
  rfa.addCopyOfCs(CPkrCoordSystem());
  rfa.initNextId(50);
  rfa.initPlaneDistTolerance(0.5);
  // resetCurves clears only the curve list. The coordinate system and the next id of 50 survive.
  rfa.resetCurves();
  EXPECT_EQ(nullptr, rfa.firstProfileCurve());
  EXPECT_NE(nullptr, rfa.firstCs());
  EXPECT_EQ(50, rfa.nextId());
  // reset empties every list and restores the defaults. Each nextId() call hands out an id and
  // advances, giving 1 and then 2.
  rfa.reset();
  EXPECT_EQ(nullptr, rfa.firstCs());
  EXPECT_EQ(1, rfa.nextId());
  EXPECT_EQ(2, rfa.nextId());
  EXPECT_EQ(0.1, rfa.planeDistTolerance());
}

}  // namespace qm_feature_model_test
