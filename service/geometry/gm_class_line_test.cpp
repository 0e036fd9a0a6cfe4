/*
 * Checks the line, segment and plane classes against fixed inputs: their stored state, distances,
 * nearest points, intersections and round trips through a coordinate system. Each element's state
 * is read back through get. It is then either turned into text by the helpers below or compared
 * point by point within a tolerance where rounding can leave tiny residues. The comments give the
 * geometry behind each expected number. Every test runs in the GmKernelTest fixture.
 */
#include "CGmLine.h"

#include <math.h>

#include <string>

#include "CGmCoordSystem.h"
#include "gm_curve_testutil.h"
#include "gm_testutil.h"

namespace {

class GmClassLine : public GmKernelTest {};

// Point and direction as one string, so a test sees the stored, already normalised direction.
std::string lineText(const CGmLine &l) {
  CGmPoint p;
  CGmVector v;
  l.get(p, v);
  return gmPointText(p) + " " + gmPointText(v);
}

std::string segmentText(const CGmLineSegment &s) {
  CGmPoint a, b;
  s.get(a, b);
  return gmPointText(a) + " " + gmPointText(b);
}

std::string planeText(const CGmPlane &pl) {
  CGmPoint p;
  CGmVector n;
  pl.get(p, n);
  return gmPointText(p) + " " + gmPointText(n);
}

TEST_F(GmClassLine, DefaultsAndNormalising) {
  EXPECT_EQ(lineText(CGmLine()), "(0,0,0) (1,0,0)");
  EXPECT_EQ(segmentText(CGmLineSegment()), "(0,0,0) (1,0,0)");
  EXPECT_EQ(planeText(CGmPlane()), "(0,0,0) (0,0,1)");

  // (0,3,4) has length 5, hence the stored (0,0.6,0.8).
  EXPECT_EQ(lineText(CGmLine(CGmPoint(1, 1, 1), CGmVector(0, 3, 4))), "(1,1,1) (0,0.6,0.8)");
  // Two equal points leave the direction at (1,0,0) rather than failing.
  EXPECT_EQ(lineText(CGmLine(CGmPoint(1, 1, 1), CGmPoint(1, 1, 1))), "(1,1,1) (1,0,0)");
  EXPECT_EQ(lineText(CGmLine(CGmPoint(1, 1, 1), CGmPoint(1, 1, -4))), "(1,1,1) (0,0,-1)");
  EXPECT_EQ(gmPointText(CGmLine(CGmPoint(0, 0, 0), CGmVector(0, 0, 9)).direction()), "(0,0,1)");
  EXPECT_EQ(planeText(CGmPlane(CGmPoint(0, 0, 1), CGmVector(0, 0, 2))), "(0,0,1) (0,0,1)");
}

TEST_F(GmClassLine, PointCoordinateIsSignedByTheTruncatedRightAngle) {
  const CGmLine xAxis;
  struct Case {
    const char *what;
    CGmPoint p;
    double coordinate;
  } cases[] = {
      {"behind the line's point", {-2, 0, 0}, -2},
      {"off the line: the full distance", {3, 4, 0}, 5},
      {"straight across counts as behind", {0, 4, 0}, -4},
      {"on the line's point", {0, 0, 0}, 0},
  };
  // Traced cases: (3,4,0) has r 5, cosine 0.6 and an angle under pi/2, so the result is +5.
  // (0,4,0) has cosine 0, and acos(0) exceeds the truncated right angle, so the result is -4.
  // (-2,0,0) has cosine -1 and angle pi, giving -2. The origin lies within 1e-9 and gives 0.
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(xAxis.pointCoordinate(c.p), c.coordinate) << c.what;
}

TEST_F(GmClassLine, LineDistances) {
  const CGmLine xAxis;
  // The direction (-3,0,0) is stored as (-1,0,0); the two lines run 2 apart in y.
  const CGmLine parallel(CGmPoint(5, 2, 0), CGmVector(-3, 0, 0));
  const CGmLine crossing(CGmPoint(4, -1, 0), CGmVector(0, 1, 0));
  const CGmLine skew(CGmPoint(0, 0, 2), CGmVector(0, 1, 0));
  EXPECT_NEAR(xAxis.distanceTo(parallel), 2, 1e-12);
  // The result is exactly 0 because the nearest point (4,0,0) lies on the crossing line along its
  // own direction, so the sine check returns 0.0 directly.
  EXPECT_EQ(xAxis.distanceTo(crossing), 0);
  EXPECT_DOUBLE_EQ(xAxis.distanceTo(skew), 2);
  EXPECT_DOUBLE_EQ(skew.distanceTo(xAxis), 2);
  EXPECT_DOUBLE_EQ(xAxis.distanceTo(CGmPoint(9, 3, 4)), 5);
  // The Xy variant drops z: (9,3,4) is 5 from the x axis in space but 3 in plan.
  EXPECT_DOUBLE_EQ(xAxis.distanceToXy(CGmPoint(9, 3, 4)), 3);

  // The segment point nearest to the x axis is its start (0, 1, 3).
  const CGmLineSegment seg(CGmPoint(0, 1, 3), CGmPoint(0, 5, 3));
  EXPECT_DOUBLE_EQ(xAxis.distanceTo(seg), sqrt(10.0));
  EXPECT_DOUBLE_EQ(seg.distanceTo(xAxis), sqrt(10.0));
}

TEST_F(GmClassLine, LineNearestPointsAndIntersections) {
  const CGmLine line(CGmPoint(-3, 0, 0), CGmVector(1, 0, 0));
  const CGmLine skew(CGmPoint(0, 0, 2), CGmVector(0, 1, 0));
  const CGmLine parallel(CGmPoint(0, 5, 0), CGmVector(1, 0, 0));
  CGmPoint out;

  EXPECT_TRUE(line.getNearestPointTo(CGmPoint(4, 5, 6), out));
  EXPECT_EQ(gmPointText(out), "(4,0,0)");
  // The skew line runs along y at z = 2, so the common perpendicular meets this line at the
  // origin.
  EXPECT_TRUE(line.getNearestPointTo(skew, out));
  EXPECT_TRUE(PointNear(out, Pt(0, 0, 0), 1e-12));
  // Parallel lines have no single nearest point, so the call returns false.
  EXPECT_FALSE(line.getNearestPointTo(parallel, out));

  // Segment along y at z = 2 from y = 1 to 5: its nearest point to the line is
  // its start, whose foot on the line is (0, 0, 0).
  EXPECT_TRUE(line.getNearestPointTo(CGmLineSegment(CGmPoint(0, 1, 2), CGmPoint(0, 5, 2)), out));
  EXPECT_TRUE(PointNear(out, Pt(0, 0, 0), 1e-12));

  // With a gap of 2 and a distance of 3, the point sits sqrt(9 - 4) = sqrt 5 from the origin, on
  // the negative x side.
  EXPECT_TRUE(line.getPointAtDistFrom(3, skew, out));
  EXPECT_TRUE(PointNear(out, Pt(-sqrt(5.0), 0, 0), 1e-12));
  EXPECT_TRUE(line.getPointAtDistFrom(1, skew, out));  // closer than the lines: the nearest point
  EXPECT_TRUE(PointNear(out, Pt(0, 0, 0), 1e-12));
  EXPECT_FALSE(line.getPointAtDistFrom(1, parallel, out));

  // (1,0,1) is normalised. The plan crossing with x = 5 returns a point of this rising line, so z
  // is 5, not the other line's 9.
  const CGmLine rising(CGmPoint(0, 0, 0), CGmVector(1, 0, 1));
  EXPECT_TRUE(rising.getIntersectionPointXy(CGmLine(CGmPoint(5, -5, 9), CGmVector(0, 1, 0)), out));
  EXPECT_TRUE(PointNear(out, Pt(5, 0, 5), 1e-9));
  EXPECT_FALSE(line.getIntersectionPointXy(parallel, out));

  const CGmPlane floor(CGmPoint(7, 7, 1), CGmVector(0, 0, 1));
  const CGmLine down(CGmPoint(1, 2, 5), CGmVector(0, 0, -1));
  EXPECT_TRUE(down.getIntersectionPoint(floor, out));
  EXPECT_EQ(gmPointText(out), "(1,2,1)");
  // The x axis at z = 0 runs parallel to the floor plane.
  EXPECT_FALSE(line.getIntersectionPoint(floor, out));
}

TEST_F(GmClassLine, Segments) {
  const CGmLineSegment seg(CGmPoint(0, 0, 0), CGmPoint(4, 0, 0));
  EXPECT_TRUE(seg.isHorizontal());
  EXPECT_FALSE(seg.isVertical());
  EXPECT_TRUE(CGmLineSegment(CGmPoint(1, 1, 0), CGmPoint(1, 1, 5)).isVertical());
  // Rising 0.1 over 4 is about 0.025 rad, which is outside the default tolerance but inside 0.05.
  EXPECT_FALSE(CGmLineSegment(CGmPoint(0, 0, 0), CGmPoint(4, 0, 0.1)).isHorizontal());
  EXPECT_TRUE(CGmLineSegment(CGmPoint(0, 0, 0), CGmPoint(4, 0, 0.1)).isHorizontal(0.05));

  // (7,4,0) lies past the end, so the distance is to (4,0,0): sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(seg.distanceTo(CGmPoint(7, 4, 0)), 5);
  EXPECT_DOUBLE_EQ(seg.distanceToXy(CGmPoint(2, 3, 8)), 3);
  // The other segment's start (2,1,1) is nearest, 1 off in y and 1 off in z, hence sqrt 2.
  EXPECT_DOUBLE_EQ(seg.distanceTo(CGmLineSegment(CGmPoint(2, 1, 1), CGmPoint(2, 5, 1))), sqrt(2.0));

  CGmPoint out;
  EXPECT_TRUE(seg.getNearestPointTo(CGmPoint(9, 9, 9), out));  // clamped to the end
  EXPECT_EQ(gmPointText(out), "(4,0,0)");
  EXPECT_TRUE(seg.getNearestPointTo(CGmLine(CGmPoint(1, 0, 3), CGmVector(0, 1, 0)), out));
  EXPECT_TRUE(PointNear(out, Pt(1, 0, 0), 1e-12));
  // A line parallel to the segment has no single nearest point.
  EXPECT_FALSE(seg.getNearestPointTo(CGmLine(CGmPoint(0, 1, 0), CGmVector(1, 0, 0)), out));
  // The crossing segment lies 2 above at x = 3, so the nearest point on this one is (3,0,0).
  EXPECT_TRUE(seg.getNearestPointTo(CGmLineSegment(CGmPoint(3, -1, 2), CGmPoint(3, 1, 2)), out));
  EXPECT_TRUE(PointNear(out, Pt(3, 0, 0), 1e-12));

  EXPECT_TRUE(
      seg.getIntersectionPointXy(CGmLineSegment(CGmPoint(1, -1, 0), CGmPoint(1, 1, 0)), out));
  EXPECT_TRUE(PointNear(out, Pt(1, 0, 0), 1e-12));
  // The segment at x = 9 crosses the carrier line beyond the end at x = 4, so there is no
  // intersection.
  EXPECT_FALSE(
      seg.getIntersectionPointXy(CGmLineSegment(CGmPoint(9, -1, 0), CGmPoint(9, 1, 0)), out));
}

TEST_F(GmClassLine, Planes) {
  // The normal (0,0,2) is stored as unit, so signed distances come out in true length.
  const CGmPlane plane(CGmPoint(0, 0, 1), CGmVector(0, 0, 2));
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(CGmPoint(5, 5, -1)), -2);
  EXPECT_DOUBLE_EQ(plane.distanceTo(CGmPoint(5, 5, -1)), 2);
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(CGmPoint(5, 5, 4)), 3);
  CGmPoint out;
  EXPECT_TRUE(plane.getNearestPointTo(CGmPoint(5, 6, -1), out));
  EXPECT_EQ(gmPointText(out), "(5,6,1)");
  // The line along (1,0,1) from the origin reaches z = 1 at (1,0,1).
  EXPECT_TRUE(plane.getIntersectionPoint(CGmLine(CGmPoint(0, 0, 0), CGmVector(1, 0, 1)), out));
  EXPECT_TRUE(PointNear(out, Pt(1, 0, 1), 1e-12));
  // The default line is the x axis, which is parallel to the plane z = 1.
  EXPECT_FALSE(plane.getIntersectionPoint(CGmLine(), out));
}

TEST_F(GmClassLine, TransformsThereAndBackGiveTheSameElement) {
  CGmCoordSystem cs;
  // An origin away from zero plus a rotation, so the round trip must undo both a move and a turn.
  cs.init(CGmPoint(3, -2, 7), CGmVector(1, 1, 0), CGmVector(0, 0, 1));
  cs.rotateByX(30.0f);

  CGmLine line(CGmPoint(1, 2, 3), CGmVector(1, 2, 2));
  const std::string lineBefore = lineText(line);
  line.transTo(cs);
  // Guards against a transform that changes nothing, which would pass the round trip trivially.
  EXPECT_NE(lineText(line), lineBefore);
  line.transFrom(cs);
  CGmPoint p, q;
  CGmVector v, w;
  line.get(p, v);
  // The reference is built the same way, so its direction goes through the same normalisation.
  CGmLine(CGmPoint(1, 2, 3), CGmVector(1, 2, 2)).get(q, w);
  EXPECT_TRUE(PointNear(p, q, 1e-12));
  EXPECT_TRUE(PointNear(v, w, 1e-12));

  CGmLineSegment seg(CGmPoint(1, 2, 3), CGmPoint(-4, 0, 2));
  seg.transTo(cs);
  seg.transFrom(cs);
  seg.get(p, q);
  EXPECT_TRUE(PointNear(p, Pt(1, 2, 3), 1e-12));
  EXPECT_TRUE(PointNear(q, Pt(-4, 0, 2), 1e-12));

  CGmPlane plane(CGmPoint(1, 2, 3), CGmVector(0, 0, 3));
  plane.transTo(cs);
  plane.get(p, v);
  // transTo normalises the normal again, so its length stays 1.
  EXPECT_NEAR(v.length(), 1, 1e-15);  // normalised again
  plane.transFrom(cs);
  plane.get(p, v);
  EXPECT_TRUE(PointNear(p, Pt(1, 2, 3), 1e-12));
  EXPECT_TRUE(PointNear(v, Pt(0, 0, 1), 1e-12));
}

}  // namespace
