/*
 * Checks the plan methods of CGmPointArray on small squares and corner polylines, comparing points
 * through their rounded text. The builders are run with separate sources and with the list itself
 * as source. The measures along a polyline are checked both filled and empty, where they must
 * overwrite the outputs with defaults. The plan tests are checked together with the codes they
 * return.
 */
#include <math.h>

#include <string>

#include "CGmLine.h"
#include "CGmPointArray.h"
#include "gm_testutil.h"

namespace gm_class_pointarray_plan_test {

class GmClassPointArrayPlan : public GmKernelTest {};

CGmPointArray points(std::initializer_list<CGmPoint> list) {
  CGmPointArray a;
  for (const CGmPoint &p : list) a.append(p);
  return a;
}

std::string text(const CGmPointArray &a) {
  std::string s;
  for (int i = 0; i < a.length(); ++i) s += (i ? " " : "") + gmPointText(a[i]);
  return s;
}

// A counter-clockwise axis-aligned rectangle starting at (x0, y0), all at height z.
CGmPointArray square(double x0, double y0, double x1, double y1, double z = 0) {
  return points({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

TEST_F(GmClassPointArrayPlan, Builders) {
  const CGmPointArray corner = points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  CGmPointArray a;
  // Moved 1 toward side (0,1,0): the first leg moves up to y 1, the second leg moves left to x 9,
  // and they meet at (9,1,0).
  EXPECT_TRUE(a.buildOffset(corner, CGmVector(0, 0, 1), CGmVector(0, 1, 0), 1));
  EXPECT_EQ(text(a), "(0,1,0) (9,1,0) (9,10,0)");
  // A single point cannot be offset; the failure still leaves the list empty.
  EXPECT_FALSE(a.buildOffset(points({{1, 1, 1}}), CGmVector(0, 0, 1), CGmVector(0, 1, 0), 1));
  EXPECT_EQ(a.length(), 0);

  const CGmPointArray line = points({{0, 0, 0}, {10, 0, 0}});
  EXPECT_TRUE(a.buildEdgesXy(line, 2));
  // Width 2 around the line: 1 on each side, which gives a rectangle.
  EXPECT_EQ(text(a), "(0,-1,0) (10,-1,0) (10,1,0) (0,1,0)");
  EXPECT_FALSE(a.buildEdgesXy(points({{1, 1, 1}}), 2));

  // The region inside both, at z 0 (one square lies at z 5).
  EXPECT_TRUE(a.buildUnionXy(square(0, 0, 2, 2, 5), square(1, 1, 3, 3)));
  // The overlap of [0,2]x[0,2] and [1,3]x[1,3] is the unit square [1,2]x[1,2].
  EXPECT_EQ(text(a), "(2,1,0) (2,2,0) (1,2,0) (1,1,0)");
  // Disjoint squares share nothing, so the call returns false with an empty list.
  EXPECT_FALSE(a.buildUnionXy(square(0, 0, 2, 2), square(5, 5, 6, 6)));
  EXPECT_EQ(a.length(), 0);
  EXPECT_FALSE(a.buildUnionXy(square(0, 0, 2, 2), CGmPointArray()));

  // The list itself as a source.
  a = corner;
  // The opposite side (0,-1,0) puts the outline outside the corner, so the joint moves out to
  // (11,-1,0).
  EXPECT_TRUE(a.buildOffset(a, CGmVector(0, 0, 1), CGmVector(0, -1, 0), 1));
  EXPECT_EQ(text(a), "(0,-1,0) (11,-1,0) (11,10,0)");
  a = square(0, 0, 2, 2);
  EXPECT_TRUE(a.buildUnionXy(a, square(1, 1, 3, 3)));
  EXPECT_EQ(text(a), "(2,1,0) (2,2,0) (1,2,0) (1,1,0)");
}

TEST_F(GmClassPointArrayPlan, MeasuresAlongThePolyline) {
  const CGmPointArray corner = points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // Two legs of 10 each.
  EXPECT_EQ(corner.distance(), 20);
  CGmPoint p;
  CGmVector dir;
  // 15 along the polyline is 5 up the second leg.
  EXPECT_TRUE(corner.getPointAtDistance(p, 15));
  EXPECT_EQ(gmPointText(p), "(10,5,0)");
  EXPECT_FALSE(corner.getPointAtDistance(p, 25));
  EXPECT_TRUE(corner.getPointAndDirAtDistance(p, dir, 5));
  EXPECT_EQ(gmPointText(p) + gmPointText(dir), "(5,0,0)(1,0,0)");
  // The nearest point to (12,4,0) is its foot on the leg at x 10.
  EXPECT_TRUE(corner.getNearestPointTo(CGmPoint(12, 4, 0), p));
  EXPECT_EQ(gmPointText(p), "(10,4,0)");
  EXPECT_TRUE(corner.getNearestPointToAndDir(CGmPoint(3, -2, 0), p, dir));
  EXPECT_EQ(gmPointText(p) + gmPointText(dir), "(3,0,0)(1,0,0)");

  const CGmPointArray empty;
  // Set to 7s so that the checks can see the empty list overwrite them.
  p.set(7, 7, 7);
  dir.set(7, 7, 7);
  EXPECT_EQ(empty.distance(), 0);
  EXPECT_FALSE(empty.getPointAtDistance(p, 0));
  EXPECT_EQ(gmPointText(p), "(0,0,0)");
  EXPECT_FALSE(empty.getPointAndDirAtDistance(p, dir, 0));
  EXPECT_EQ(gmPointText(dir), "(1,0,0)");
  dir.set(7, 7, 7);
  EXPECT_FALSE(empty.getNearestPointToAndDir(CGmPoint(1, 1, 1), p, dir));
  EXPECT_EQ(gmPointText(p) + gmPointText(dir), "(0,0,0)(1,0,0)");
}

TEST_F(GmClassPointArrayPlan, PlanTests) {
  const CGmPointArray sq = square(0, 0, 2, 2), empty;
  EXPECT_EQ(sq.areaXy(), 4);
  EXPECT_EQ(empty.areaXy(), 0);
  // 2 means inside and 1 means on the outline; an empty list gives 0.
  EXPECT_EQ(sq.pointInsideXy(CGmPoint(1, 1, 0)), 2);
  EXPECT_EQ(sq.pointInsideXy(CGmPoint(2, 1, 0)), 1);
  EXPECT_EQ(empty.pointInsideXy(CGmPoint(0, 0, 0)), 0);

  double length = -1;
  EXPECT_TRUE(sq.lineSegInsideXy(CGmLineSegment(CGmPoint(-1, 1, 0), CGmPoint(3, 1, 0)), length));
  // Only the part of the segment from x 0 to x 2 lies inside the square.
  EXPECT_EQ(length, 2);
  EXPECT_FALSE(
      empty.lineSegInsideXy(CGmLineSegment(CGmPoint(-1, 1, 0), CGmPoint(3, 1, 0)), length));
  EXPECT_EQ(length, 0);

  // Squares that touch along an edge count as overlapping, while a gap of 0.1 does not.
  EXPECT_TRUE(sq.isOverlapping(square(2, 0, 4, 2)));
  EXPECT_FALSE(sq.isOverlapping(square(2.1, 0, 4, 2)));
  EXPECT_FALSE(sq.isOverlapping(empty));

  double area = -1;
  int code = 5;
  EXPECT_TRUE(sq.getUnionAreaXy(square(1, 1, 3, 3), area, code));
  EXPECT_NEAR(area, 1, 1e-6);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(sq.getUnionAreaXy(square(5, 5, 6, 6), area, code));
  EXPECT_EQ(area, 0);
  // Disjoint squares: the calculation succeeds with code 0, yet the result is false because there
  // is no area.
  EXPECT_EQ(code, 0);
  const CGmPointArray bowTie = points({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
  // The bow tie crosses itself, so the kernel fails with -2 and area stays 0.
  EXPECT_FALSE(sq.getUnionAreaXy(bowTie, area, code));
  EXPECT_EQ(code, -2);
  EXPECT_EQ(area, 0);
  EXPECT_FALSE(sq.getUnionAreaXy(empty, area, code));
  // An empty list gives -1 without any calculation.
  EXPECT_EQ(code, -1);

  EXPECT_TRUE(sq.isAreaSensibleXy(code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(bowTie.isAreaSensibleXy(code));
  EXPECT_EQ(code, -2);
  EXPECT_FALSE(empty.isAreaSensibleXy(code));
  EXPECT_EQ(code, -1);
}

}  // namespace gm_class_pointarray_plan_test
