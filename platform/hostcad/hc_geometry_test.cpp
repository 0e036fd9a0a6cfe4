// Geometry value classes: the conventions the jigs rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "hc_geometry.h"

namespace {
// acos(0) gives π/2 using only the standard library.
const double kHalfPi = std::acos(0.0);
}

TEST(Geometry, AngleToIsMeasuredAboutTheReference) {
  struct {
    AcGeVector3d to;
    // Each row gives the expected angle from the X axis, counter-clockwise about Z. The rows cover
    // all four quadrants, including π, where the cross product is zero.
    double angle;
  } rows[] = {
      {AcGeVector3d(1, 0, 0), 0},
      {AcGeVector3d(0, 1, 0), kHalfPi},
      {AcGeVector3d(-1, 0, 0), 2 * kHalfPi},
      {AcGeVector3d(0, -1, 0), 3 * kHalfPi},
  };
  for (const auto& row : rows)
    EXPECT_NEAR(row.angle, AcGeVector3d::kXAxis.angleTo(row.to, AcGeVector3d::kZAxis), 1e-12);
  // About the opposite reference the angle runs the other way.
  EXPECT_NEAR(3 * kHalfPi,
              AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis), 1e-12);
}

TEST(Geometry, RotationAboutAPointKeepsThePoint) {
  // This is a quarter turn about Z through (1,1,0).
  AcGeMatrix3d m = AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
  AcGePoint3d center(1, 1, 0), p(2, 1, 0);
  EXPECT_EQ(AcGePoint3d(1, 1, 0), center.transformBy(m));
  // (2,1,0), one unit along X from the centre, turns to one unit along Y from it.
  EXPECT_TRUE(p.transformBy(m).isEqualTo(AcGePoint3d(1, 2, 0), AcGeTol()));
}

TEST(Geometry, ACoordinateSystemAndItsInverseCancel) {
  AcGeMatrix3d cs;
  // The permuted axes make a proper rotation plus a translation, so the matrix is invertible.
  cs.setCoordSystem(AcGePoint3d(5, 6, 7), AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                    AcGeVector3d::kXAxis);
  EXPECT_TRUE((cs * cs.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  cs.getCoordSystem(origin, x, y, z);
  EXPECT_EQ(AcGePoint3d(5, 6, 7), origin);
  // getCoordSystem returns the columns exactly as stored.
  EXPECT_EQ(AcGeVector3d::kYAxis, x);
  AcGeMatrix3d singular;
  // Zeroing one diagonal entry of the identity leaves a zero column, so the matrix cannot be
  // inverted.
  singular.entry[0][0] = 0;
  EXPECT_TRUE(singular.isSingular());
  // A singular matrix inverts to the identity.
  EXPECT_EQ(AcGeMatrix3d::kIdentity, singular.inverse());
}

TEST(Geometry, APlaneMeetsALineUnlessTheyRunParallel) {
  // A plane through z=2 spanned by X and Y has normal Z.
  AcGePlane plane(AcGePoint3d(0, 0, 2), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
  AcGePoint3d hit;
  ASSERT_TRUE(plane.intersectWith(AcGeLine3d(AcGePoint3d(1, 1, 9), -AcGeVector3d::kZAxis), hit));
  EXPECT_EQ(AcGePoint3d(1, 1, 2), hit);
  // A line running along X never meets a plane with normal Z.
  EXPECT_FALSE(plane.intersectWith(AcGeLine3d(AcGePoint3d(1, 1, 9), AcGeVector3d::kXAxis), hit,
                                   AcGeContext::gTol));
}

TEST(Geometry, ZeroLengthFollowsTheVectorTolerance) {
  AcGeTol tol;
  tol.setEqualVector(0.001);
  // A length of 0.0005 counts as zero under a tolerance of 0.001, but not under the 1e-12 default.
  EXPECT_TRUE(AcGeVector3d(0.0005, 0, 0).isZeroLength(tol));
  EXPECT_FALSE(AcGeVector3d(0.0005, 0, 0).isZeroLength());
  EXPECT_EQ(AcGeVector3d(0, 0, 1), AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis));
}
