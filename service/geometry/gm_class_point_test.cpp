/*
 * Checks the kernel's point and vector classes: arithmetic and the raw-array conversions, the C
 * functions that mirror members, moves and rotations, distances to points, lines, segments, a
 * plane and point lists, vector operations, angle tests, and transforms into and out of a
 * coordinate system. Most results are compared as text through gmPointText. The table-driven tests
 * stream each case's label into a failed expectation, so a failure names the case.
 */
#include "CGmPoint.h"

#include <math.h>
#include <stdio.h>

#include <functional>
#include <string>

#include "CGmCoordSystem.h"
#include "CGmLine.h"
#include "CGmPointArray.h"
#include "gm_testutil.h"

namespace {

// Adds nothing to GmKernelTest; it only names this group of tests.
class GmClassPoint : public GmKernelTest {};

TEST_F(GmClassPoint, ArithmeticAndConversions) {
  const CGmPoint a(1, 2, 3), b(0, 0, 1);
  // a - b is (1-0, 2-0, 3-1) = (1,2,2); adding it to b or subtracting it from a then gives back
  // the other point.
  const CGmVector v = a - b;
  EXPECT_EQ(gmPointText(v), "(1,2,2)");
  EXPECT_EQ(gmPointText(b + v), "(1,2,3)");
  EXPECT_EQ(gmPointText(a - v), "(0,0,1)");
  CGmPoint c = b;
  c += v;
  EXPECT_EQ(gmPointText(c), "(1,2,3)");
  c -= v;
  EXPECT_EQ(gmPointText(c), "(0,0,1)");

  // The conversions hand out the object itself.
  CGmPoint p(4, 5, 6);
  double(&triple)[3] = p;
  // The array's address is the object's address, so x, y and z are the object's first three
  // contiguous doubles.
  EXPECT_EQ(static_cast<void *>(triple), static_cast<void *>(&p));
  triple[1] = 7;
  EXPECT_EQ(p.y, 7);
  const double raw[3] = {8, 9, 10};
  // Assigning a raw triple copies its three values; CGmVector takes one the same way.
  p = raw;
  EXPECT_EQ(gmPointText(p), "(8,9,10)");
  EXPECT_EQ(gmPointText(CGmVector(raw)), "(8,9,10)");
  p.reset();
  EXPECT_EQ(gmPointText(p), "(0,0,0)");
}

TEST_F(GmClassPoint, CFunctionsAreTheMembers) {
  CGmPoint a, b(1, 1, 1);
  gm_point_set(&a, 3, 2, 1);
  EXPECT_EQ(gmPointText(a), "(3,2,1)");
  // The C swap and swapWith exchange the same way, so the second swap restores the first order.
  gm_point_swap(&a, &b);
  EXPECT_EQ(gmPointText(a) + gmPointText(b), "(1,1,1)(3,2,1)");
  a.swapWith(b);
  EXPECT_EQ(gmPointText(a) + gmPointText(b), "(3,2,1)(1,1,1)");
  CGmVector v;
  gm_vector_set(&v, 1, -2, 0);
  gm_vector_negation(&v);
  EXPECT_EQ(gmPointText(v), "(-1,2,0)");
  v.negate();
  EXPECT_EQ(gmPointText(v), "(1,-2,0)");
}

TEST_F(GmClassPoint, MovesAndRotations) {
  // setFromTo places p at distance 3 from the first point toward the second, giving (1,3,0); with
  // points only 1e-6 apart it leaves p at the first point. move(v, d) goes d along v's direction:
  // (1,2,3) + 2·(0,0,1) = (1,2,5), but a vector 1e-6 long leaves p where it was.
  struct Case {
    const char *what;
    std::function<void(CGmPoint &)> op;
    const char *result;
  } cases[] = {
      {"setFromTo", [](CGmPoint &p) { p.setFromTo(CGmPoint(1, 0, 0), CGmPoint(1, 10, 0), 3); },
       "(1,3,0)"},
      {"setFromTo coincident points gives from",
       [](CGmPoint &p) { p.setFromTo(CGmPoint(1, 0, 0), CGmPoint(1, 0, 1e-6), 3); }, "(1,0,0)"},
      {"move along a long vector", [](CGmPoint &p) { p.move(CGmVector(0, 0, 10), 2); }, "(1,2,5)"},
      {"move along a vector shorter than the tolerance",
       [](CGmPoint &p) { p.move(CGmVector(0, 0, 1e-6), 2); }, "(1,2,3)"},
      {"move from another point",
       [](CGmPoint &p) { p.move(CGmPoint(0, 0, 0), CGmVector(-2, 0, 0), 4); }, "(-4,0,0)"},
      {"copyXy", [](CGmPoint &p) { p.copyXy(CGmPoint(7, 8, 9)); }, "(7,8,0)"},
      {"setMidOf", [](CGmPoint &p) { p.setMidOf(CGmPoint(0, 0, 0), CGmPoint(2, 4, 6)); },
       "(1,2,3)"},
      {"rotateByZ a quarter", [](CGmPoint &p) { p.rotateByZ(GM_HALF_PI); }, "(-2,1,3)"},
      {"rotateByX a half", [](CGmPoint &p) { p.rotateByX(GM_PI); }, "(1,-2,-3)"},
  };
  for (const Case &c : cases) {
    CGmPoint p(1, 2, 3);
    c.op(p);
    CGmPoint expected;
    // The expected text is parsed back into a point, so the comparison is a distance within 1e-12,
    // which absorbs the rounding that sin and cos leave at pi/2 and pi.
    sscanf(c.result, "(%lf,%lf,%lf)", &expected.x, &expected.y, &expected.z);
    EXPECT_NEAR(p.distanceTo(expected), 0, 1e-12) << c.what << ": " << gmPointText(p);
  }
}

TEST_F(GmClassPoint, Distances) {
  const CGmPoint p(0, 0, 5);
  // Plan distance ignores z: (3,4) is 5 from (0,0) even though the z values differ by 7.
  EXPECT_DOUBLE_EQ(p.distanceToXy(CGmPoint(3, 4, -2)), 5);
  EXPECT_EQ(p.distanceToXy(CGmPoint(1e-6, 0, 0)), 0);  // 1e-12 is not above 1e-10
  EXPECT_DOUBLE_EQ(p.distanceTo(CGmPoint(0, 3, 1)), 5);

  const CGmLine xAxis(CGmPoint(0, 0, 0), CGmVector(1, 0, 0));
  // The perpendicular distance from (7,3,4) to the x axis is sqrt(9+16) = 5; in plan only the y
  // offset counts, giving 3.
  EXPECT_DOUBLE_EQ(CGmPoint(7, 3, 4).distanceTo(xAxis), 5);
  EXPECT_EQ(CGmPoint(7, 0, 0).distanceTo(xAxis), 0);
  EXPECT_DOUBLE_EQ(CGmPoint(7, 3, 4).distanceToXy(xAxis), 3);
  const CGmLineSegment seg(CGmPoint(0, 0, 0), CGmPoint(2, 0, 0));
  // (5,4) lies beyond the segment's end (2,0), so the distance is measured to that end: sqrt(9+16)
  // = 5.
  EXPECT_DOUBLE_EQ(CGmPoint(5, 4, 0).distanceTo(seg), 5);
  // (1,3) projects inside the segment, so its plan distance is the y offset, 3.
  EXPECT_DOUBLE_EQ(CGmPoint(1, 3, 9).distanceToXy(seg), 3);
  const CGmPlane ground;
  // The default plane gives |z| here: 2 for z = -2.
  EXPECT_DOUBLE_EQ(CGmPoint(5, 5, -2).distanceTo(ground), 2);

  CGmPointArray points;
  // An empty list gives -1, not a distance.
  EXPECT_EQ(p.distanceTo(points), -1);
  points.append(CGmPoint(0, 0, 0));
  points.append(CGmPoint(0, 0, 1));
  // The two points act as the polyline from the origin to (0,0,1); (0,3,4) lies past its end, so
  // the distance is to (0,0,1): sqrt(9+9).
  EXPECT_DOUBLE_EQ(CGmPoint(0, 3, 4).distanceTo(points), sqrt(18.0));
}

TEST_F(GmClassPoint, VectorOperations) {
  // normCopy of a zero vector and setLength on a zero vector both stay (0,0,0). defaultNormal
  // gives (0,0,1) for a horizontal vector and (1,0,0) for a downward one. normDirBetween gives the
  // unit bisector (1,0,1)/sqrt 2, or zero for opposite vectors.
  struct Case {
    const char *what;
    std::function<CGmVector()> op;
    const char *result;
  } cases[] = {
      {"scaled", [] { return CGmVector(1, 2, 3) * 2; }, "(2,4,6)"},
      {"divided", [] { return CGmVector(2, 4, 6) / 2; }, "(1,2,3)"},
      {"build",
       [] {
         CGmVector v;
         v.build(CGmPoint(1, 1, 1), CGmPoint(2, 3, 4));
         return v;
       },
       "(1,2,3)"},
      {"negaCopy", [] { return CGmVector(1, -2, 3).negaCopy(); }, "(-1,2,-3)"},
      {"normCopy", [] { return CGmVector(0, 3, 4).normCopy(); }, "(0,0.6,0.8)"},
      {"normCopy of zero", [] { return CGmVector().normCopy(); }, "(0,0,0)"},
      {"normCopyXy", [] { return CGmVector(3, 4, 9).normCopyXy(); }, "(0.6,0.8,0)"},
      {"defaultNormal of a horizontal vector", [] { return CGmVector(5, 0, 0).defaultNormal(); },
       "(0,0,1)"},
      {"defaultNormal of down", [] { return CGmVector(0, 0, -1).defaultNormal(); }, "(1,0,0)"},
      {"normDirBetween", [] { return CGmVector(2, 0, 0).normDirBetween(CGmVector(0, 0, 5)); },
       "(0.707106781186547,0,0.707106781186547)"},
      {"normDirBetween opposite",
       [] { return CGmVector(1, 0, 0).normDirBetween(CGmVector(-1, 0, 0)); }, "(0,0,0)"},
      {"crossProduct", [] { return CGmVector(2, 0, 0).crossProduct(CGmVector(0, 3, 0)); },
       "(0,0,6)"},
      {"normCrossProduct", [] { return CGmVector(2, 0, 0).normCrossProduct(CGmVector(0, 3, 0)); },
       "(0,0,1)"},
      {"setLength",
       [] {
         CGmVector v(3, 4, 0);
         v.setLength(10);
         return v;
       },
       "(6,8,0)"},
      {"setLength of zero",
       [] {
         CGmVector v;
         v.setLength(10);
         return v;
       },
       "(0,0,0)"},
      {"norm",
       [] {
         CGmVector v(0, 0, -7);
         v.norm();
         return v;
       },
       "(0,0,-1)"},
  };
  for (const Case &c : cases) EXPECT_EQ(gmPointText(c.op()), c.result) << c.what;

  CGmVector u;
  // buildUnitVector returns the distance and stores the direction: (0,3,4) apart gives 5 and
  // (0,0.6,0.8). Coincident points return 0 and store (1,0,0).
  EXPECT_DOUBLE_EQ(u.buildUnitVector(CGmPoint(1, 1, 1), CGmPoint(1, 4, 5)), 5);
  EXPECT_EQ(gmPointText(u), "(0,0.6,0.8)");
  EXPECT_EQ(u.buildUnitVector(CGmPoint(1, 1, 1), CGmPoint(1, 1, 1)), 0);
  EXPECT_EQ(gmPointText(u), "(1,0,0)");

  EXPECT_EQ(CGmVector().length(), 0);
  EXPECT_DOUBLE_EQ(CGmVector(2, 3, 6).length(), 7);
  EXPECT_DOUBLE_EQ(CGmVector(1, 2, 3).dotProduct(CGmVector(4, -5, 6)), 12);
  CGmVector s(1, 2, 3);
  s *= 2;
  s /= 4;
  EXPECT_EQ(gmPointText(s), "(0.5,1,1.5)");
}

TEST_F(GmClassPoint, AngleTests) {
  const CGmVector x(1, 0, 0), y(0, 1, 0), minusX(-1, 0, 0), zero;
  // (1,0.001,0) is about 0.001 rad off the x axis and counts as parallel under the default
  // tolerance; (1,0.01,0), about 0.01 rad off, does not.
  struct Case {
    const char *what;
    CGmVector a, b;
    bool parallel, perpendicular, opposite;
  } cases[] = {
      {"opposite directions are parallel", x, minusX, true, false, true},
      {"a vector with itself", x, x, true, false, false},
      {"the axes x and y", x, y, false, true, false},
      {"against a zero vector the angle is 0", x, zero, true, false, false},
      {"within the equal-angle tolerance", x, CGmVector(1, 0.001, 0), true, false, false},
      {"beyond it", x, CGmVector(1, 0.01, 0), false, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel) << c.what;
    EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular) << c.what;
    EXPECT_EQ(c.a.isOppositeTo(c.b), c.opposite) << c.what;
  }
  // A caller's tolerance replaces the kernel's.
  EXPECT_TRUE(x.isParallelTo(CGmVector(1, 0.01, 0), 0.02));
  EXPECT_TRUE(x.isPerpendicularTo(CGmVector(0.01, 1, 0), 0.02));
  EXPECT_TRUE(x.isOppositeTo(CGmVector(-1, 0.01, 0), 0.02));

  EXPECT_DOUBLE_EQ(x.angleTo(y), acos(0.0));
  EXPECT_DOUBLE_EQ(x.angleAtPlane(y, y), acos(0.0));
  // Reversing the third argument measures the same quarter turn the other way round: 2 pi - pi/2.
  EXPECT_DOUBLE_EQ(x.angleAtPlane(y, CGmVector(-1, 0, 0)), GM_2PI - acos(0.0));

  EXPECT_TRUE(CGmVector(0, 0, -3).isVertical());
  EXPECT_FALSE(CGmVector(0, 0.1, 1).isVertical());
  // (0,0.1,1) leans about 0.1 rad from z: outside the default vertical tolerance, but inside 0.2.
  EXPECT_TRUE(CGmVector(0, 0.1, 1).isVertical(0.2));
  EXPECT_TRUE(CGmVector(4, 3, 0).isHorizontal());
  EXPECT_FALSE(CGmVector(4, 3, 1).isHorizontal());
}

TEST_F(GmClassPoint, TransformsIntoAndOutOfASystem) {
  CGmCoordSystem cs;
  cs.init(CGmPoint(1, 2, 3), CGmVector(0, 1, 0), CGmVector(0, 0, 1));  // y = z x x = (-1,0,0)
  CGmPoint p(1, 3, 3);
  // (1,3,3) minus the origin is (0,1,0), the system's x axis, so the local point is (1,0,0).
  p.transTo(cs);
  EXPECT_EQ(gmPointText(p), "(1,0,0)");
  p.transFrom(cs);
  EXPECT_EQ(gmPointText(p), "(1,3,3)");
  CGmVector v(1, 0, 0);
  v.transTo(cs);  // no origin
  // (1,0,0) runs along the system's negative y axis, so it becomes (0,-1,0).
  EXPECT_EQ(gmPointText(v), "(0,-1,0)");
  v.transFrom(cs);
  EXPECT_EQ(gmPointText(v), "(1,0,0)");
}

}  // namespace
