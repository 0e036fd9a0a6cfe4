/*
 * Checks the line, segment, plane, box and distance routines and the stroke search over edge
 * pictures against answers worked by hand. Most tests loop over a table of cases, comparing each
 * returned code and output point with PointNear. Several cases change the kernel point tolerance
 * with setPointTolerance, which governs every later call, so the tests set it back to 1e-5
 * afterwards. The stroke tests build node arrays with Model and hand them to the search as a
 * gm_model that points into the vector's storage.
 */
#include "gm_lines.h"

#include <cmath>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_curve_testutil.h"
#include "gm_lines_internal.h"
#include "gm_settings.h"
#include "gm_testutil.h"

using namespace gm_curve;

namespace {

class GmLines : public GmKernelTest {};

// Line 1 along x through p; line 2 along y through (0, 0, 2): skew, 2 apart,
// nearest at the origin.
TEST_F(GmLines, PointAtDistanceFromALine) {
  const gm_point q = Pt(0, 0, 2);
  const double r5 = std::sqrt(5.0);
  // Distance a below the lines' separation of 2 gives code 1 and the nearest point. With p on the
  // nearest point and a above 2, no side can be chosen, so the code is −2 and x stays p.
  struct Case {
    const char* what;
    gm_point p;
    double a;
    int code;
    gm_point x;
    double pointTol = 1e-5;
  } cases[] = {
      {"nearest point", {-3, 0, 0}, 0, 0, {0, 0, 0}},
      {"closer than the lines are", {-3, 0, 0}, 1, 1, {0, 0, 0}},
      {"farther: on the side of p", {-3, 0, 0}, 3, 0, {-r5, 0, 0}},
      {"from the other side", {4, 0, 0}, 3, 0, {r5, 0, 0}},
      {"p is the nearest point, a = 0", {0, 0, 0}, 0, 0, {0, 0, 0}},
      {"p is the nearest point, a = 1", {0, 0, 0}, 1, 1, {0, 0, 0}},
      {"p is the nearest point, a = 3", {0, 0, 0}, 3, -2, {0, 0, 0}},
      {"distance 0 under a zero tolerance is the nearest point", {-3, 0, 0}, 0, 0, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    setPointTolerance(c.pointTol);
    gm_point x;
    // The point tolerance is set per case, and pointTol only differs from 1e-5 in the last row.
    EXPECT_EQ(gm_line_p_at_dist_from_line(&c.p, &kX, &q, &kY, c.a, &x), c.code) << c.what;
    EXPECT_TRUE(PointNear(x, c.x, 1e-12)) << c.what;
  }

  setPointTolerance(1e-5);
  // p on line 2: only distance 0 can be served.
  const gm_point onLine2 = Pt(0, 5, 2);
  gm_point x;
  EXPECT_EQ(gm_line_p_at_dist_from_line(&onLine2, &kX, &q, &kY, 1, &x), -2);
  EXPECT_TRUE(PointNear(x, onLine2, 0));
  EXPECT_EQ(gm_line_p_at_dist_from_line(&onLine2, &kX, &q, &kY, 0, &x), 0);

  // Parallel within 0.1 degree.
  const gm_vector almostX = Pt(std::cos(0.05 * kDeg), std::sin(0.05 * kDeg), 0);
  const gm_point p = Pt(1, 2, 3);
  // Both calls refuse nearly parallel lines with −1, and x is left at p.
  EXPECT_EQ(gm_line_p_at_dist_from_line(&p, &kX, &q, &almostX, 1, &x), -1);
  EXPECT_TRUE(PointNear(x, p, 0));
  EXPECT_EQ(gm_line_p_nearest_to_line(&p, &kX, &q, &almostX, &x), -1);
}

TEST_F(GmLines, NearestPointsAndTubeEntry) {
  const gm_point p = Pt(-3, 0, 0), q = Pt(0, 0, 2), foot = Pt(4, 5, 6);
  gm_point x;
  EXPECT_EQ(gm_line_p_nearest_to_line(&p, &kX, &q, &kY, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(0, 0, 0), 1e-12));
  EXPECT_EQ(gm_line_tube_intersection(&p, &kX, &q, &kY, 6, &x), 0);  // radius 3
  // The entry point matches the distance-3 case above, at √5 from the nearest point on p's side.
  EXPECT_TRUE(PointNear(x, Pt(-std::sqrt(5.0), 0, 0), 1e-12));
  // The foot of (4, 5, 6) on the x axis through p is (4, 0, 0).
  EXPECT_EQ(gm_line_p_nearest_to_p(&p, &kX, &foot, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(4, 0, 0), 0));
}

TEST_F(GmLines, LinePlaneIntersection) {
  const gm_point p = Pt(1, 2, 5), q = Pt(7, 7, 1);
  const gm_vector down = Pt(0, 0, -1);
  gm_point x;
  // Going straight down from (1, 2, 5), the line meets the plane z = 1 at (1, 2, 1).
  EXPECT_EQ(gm_line_plane_intersection(&p, &down, &q, &kZ, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(1, 2, 1), 0));
  // Within the equal-angle tolerance of the plane: parallel.
  const gm_vector flat = Pt(std::cos(0.05 * kDeg), 0, std::sin(0.05 * kDeg));
  EXPECT_EQ(gm_line_plane_intersection(&p, &flat, &q, &kZ, &x), -1);
  EXPECT_TRUE(PointNear(x, p, 0));
}

TEST_F(GmLines, PointAtDistanceFromTheFoot) {
  const gm_point p = Pt(5, 0, 0), q = Pt(0, 3, 0);
  const gm_vector minusX = Pt(-1, 0, 0);
  gm_point x;
  EXPECT_EQ(gm_line_p_at_dist_from_nearest(&p, &kX, &q, 2, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(2, 0, 0), 1e-12));
  EXPECT_EQ(gm_line_p_at_dist_from_nearest(&p, &minusX, &q, 2, &x), 0);  // same side
  EXPECT_TRUE(PointNear(x, Pt(2, 0, 0), 1e-12));
  const gm_point atFoot = Pt(0, 0, 0);
  EXPECT_EQ(gm_line_p_at_dist_from_nearest(&atFoot, &kX, &q, 2, &x), -1);
  EXPECT_TRUE(PointNear(x, atFoot, 0));
}

TEST_F(GmLines, PlanIntersectionOfLines) {
  const gm_point p = Pt(0, 0, 0);
  const gm_vector rising = Pt(std::sqrt(0.5), 0, std::sqrt(0.5));
  gm_point x;
  const gm_point ahead = Pt(5, -5, 9);
  EXPECT_EQ(gm_line_intersection_xy(&p, &rising, &ahead, &kY, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(5, 0, 5), 1e-9));  // z on line 1
  const gm_point behind = Pt(-5, -5, 9);
  EXPECT_EQ(gm_line_intersection_xy(&p, &rising, &behind, &kY, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(-5, 0, -5), 1e-9));  // behind p it descends
  const gm_point side = Pt(0, 3, 0);
  EXPECT_EQ(gm_line_intersection_xy(&p, &kX, &side, &kX, &x), -1);  // parallel
  EXPECT_EQ(gm_line_intersection_xy(&p, &kZ, &side, &kX, &x), -1);  // vertical
}

TEST_F(GmLines, BoxEntry) {
  // Box about the origin, 2 along x, 4 along y, 6 along z.
  const gm_point o = Pt(0, 0, 0);
  struct Case {
    const char* what;
    gm_point p;
    gm_vector d;
    int face;
    gm_point x;
  } cases[] = {
      {"from +x", {10, 0.5, 0.5}, {-1, 0, 0}, 1, {1, 0.5, 0.5}},
      {"from -x", {-10, 0, 0}, {1, 0, 0}, 2, {-1, 0, 0}},
      {"from +y", {0, 10, 0}, {0, -1, 0}, 3, {0, 2, 0}},
      {"from -y", {0.5, -10, 1}, {0, 1, 0}, 4, {0.5, -2, 1}},
      {"from +z", {0, 1, 10}, {0, 0, -1}, 5, {0, 1, 3}},
      {"from -z", {0, 0, -10}, {0, 0, 1}, 6, {0, 0, -3}},
      {"oblique through +x", {10, 0, 10}, {-std::sqrt(0.5), 0, -std::sqrt(0.5)}, 1, {1, 0, 1}},
      {"miss: nearest plane crossing", {10, 5, 0}, {-1, 0, 0}, -1, {1, 5, 0}},
      {"from the centre: where the line enters", {0, 0, 0}, {1, 0, 0}, 2, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    gm_point x;
    // The box is centred on o with x along kX and z along kZ, and full extents 2, 4, 6, so its
    // faces lie at x = ±1, y = ±2, z = ±3. Face codes 1 to 6 are +x, −x, +y, −y, +z, −z. A miss
    // returns −1 with the nearest plane crossing, and a line starting inside reports the face
    // where it enters.
    EXPECT_EQ(gm_line_box_intersection(&c.p, &c.d, &o, &kX, &kZ, 2, 4, 6, &x), c.face) << c.what;
    EXPECT_TRUE(PointNear(x, c.x, 1e-9)) << c.what;
  }
}

TEST_F(GmLines, VerticalAndHorizontalSegments) {
  struct Case {
    gm_point b;
    double angle;
    int vertical, horizontal;
  } cases[] = {
      {{0, 0, 5}, 0, 1, 0},
      {{0.01, 0, 5}, 0.1 * kDeg, 0, 0},
      {{0.01, 0, 5}, 0.2 * kDeg, 1, 0},
      {{5, 0, 0.01}, 0.2 * kDeg, 0, 1},
      {{5, 0, 0}, 0, 0, 1},
      {{0, 0, 5}, -0.1, 0, 0},     // negative angle
      {{0, 0, 5}, 1.54, 0, 0},     // above 88.2 degrees
      {{1e-4, 0, 5}, 1e-8, 1, 0},  // tiny plan length: its square (1e-8) counts
  };
  const gm_point a = Pt(0, 0, 0);
  // (0.01, 0, 5) leans atan(0.01/5) ≈ 0.115 degrees from vertical, so it passes a 0.2 degree
  // tolerance and fails a 0.1 degree one. The horizontal case mirrors this. A negative angle, or
  // one above 1.54 rad, always gives 0.
  for (const Case& c : cases) {
    EXPECT_EQ(gm_lineseg_is_vertical(&a, &c.b, c.angle), c.vertical) << gmPointText(c.b) << c.angle;
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &c.b, c.angle), c.horizontal) << gmPointText(c.b);
  }
}

TEST_F(GmLines, SegmentPointNearestToAPoint) {
  const gm_point a = Pt(0, 0, 0), b = Pt(4, 0, 0);
  struct Case {
    gm_point q;
    int code;
    gm_point x;
  } cases[] = {
      {{2, 3, 1}, 0, {2, 0, 0}},
      {{-1, 1, 0}, 1, {0, 0, 0}},
      {{6, -1, 0}, 2, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    gm_point x;
    // Code 0 is a foot inside the segment, 1 is clamped to a and 2 is clamped to b.
    EXPECT_EQ(gm_lineseg_p_nearest_to_p(&a, &b, &c.q, &x), c.code);
    EXPECT_TRUE(PointNear(x, c.x, 0));
  }
  // Shorter than 1e-5 is a point whatever the kernel tolerance says.
  const gm_point q = Pt(5, 5, 5), shortB = Pt(5e-6, 0, 0), longerB = Pt(2e-5, 0, 0);
  gm_point x;
  setPointTolerance(1e-7);
  // A 5e-6 segment is a point even under a 1e-7 tolerance: the code is −1 and x is a. A 2e-5
  // segment is still a segment under a 0.1 tolerance.
  EXPECT_EQ(gm_lineseg_p_nearest_to_p(&a, &shortB, &q, &x), -1);
  EXPECT_TRUE(PointNear(x, a, 0));
  setPointTolerance(0.1);
  EXPECT_EQ(gm_lineseg_p_nearest_to_p(&a, &longerB, &q, &x), 2);
}

TEST_F(GmLines, SegmentPointNearestToALine) {
  const gm_point a = Pt(0, 0, 0), b = Pt(4, 0, 0);
  struct Case {
    const char* what;
    gm_point q;
    gm_vector e;
    int code;
    gm_point x;
  } cases[] = {
      {"crossing inside", {2, 0, 3}, {0, 1, 0}, 0, {2, 0, 0}},
      {"beyond b", {7, 0, 3}, {0, 1, 0}, 2, {4, 0, 0}},
      {"before a", {-2, 0, 3}, {0, 1, 0}, 1, {0, 0, 0}},
      {"parallel", {0, 1, 0}, {1, 0, 0}, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    gm_point x;
    // The codes follow the segment–point case: 1 before a, 2 beyond b, and −1 for a parallel line,
    // with x at a.
    EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &b, &c.q, &c.e, &x), c.code) << c.what;
    EXPECT_TRUE(PointNear(x, c.x, 1e-12)) << c.what;
  }
  const gm_point shortB = Pt(1e-6, 0, 0), q = Pt(2, 0, 3);
  gm_point x;
  // Unlike the point search, a segment shorter than 1e-5 against a line gives 0 and returns a.
  EXPECT_EQ(gm_lineseg_p_nearest_to_line(&a, &shortB, &q, &kY, &x), 0);
  EXPECT_TRUE(PointNear(x, a, 0));
}

TEST_F(GmLines, SegmentPointNearestToASegment) {
  const gm_point a = Pt(0, 0, 0), b = Pt(4, 0, 0);
  struct Case {
    const char* what;
    gm_point c, d;
    int code;
    gm_point x;
  } cases[] = {
      {"skew, both inside", {2, -1, 3}, {2, 1, 3}, 0, {2, 0, 0}},
      {"other segment ends short of the crossing", {2, 1, 3}, {2, 3, 3}, 0, {2, 0, 0}},
      {"clamped to b", {6, -1, 0}, {6, 1, 1}, 0, {4, 0, 0}},
      {"other segment is a point", {1, 5, 0}, {1, 5, 0}, 0, {1, 0, 0}},
      {"parallel", {0, 1, 0}, {4, 1, 0}, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    gm_point x;
    // The answer is always the point on ab. cd ending short of the crossing still gives (2, 0, 0),
    // cd lying wholly beyond b clamps to b, and a point-like cd acts as a point.
    EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &b, &c.c, &c.d, &x), c.code) << c.what;
    EXPECT_TRUE(PointNear(x, c.x, 1e-12)) << c.what;
  }
  gm_point x;
  const gm_point c = Pt(1, 1, 1), d = Pt(2, 2, 2);
  // A degenerate ab gives −1 with x at a.
  EXPECT_EQ(gm_lineseg_p_nearest_to_lineseg(&a, &a, &c, &d, &x), -1);
  EXPECT_TRUE(PointNear(x, a, 0));
}

TEST_F(GmLines, PlanCrossingOfSegments) {
  const gm_point a = Pt(0, 0, 0), b = Pt(4, 0, 8);
  struct Case {
    const char* what;
    gm_point c, d;
    int code;
    gm_point x;
    short endAb, endCd;
    double pointTol = 1e-5;
  } cases[] = {
      {"crossing", {1, -1, 0}, {1, 1, 0}, 0, {1, 0, 2}, 0, 0},
      {"at the start of ab", {0, -1, 0}, {0, 1, 0}, 0, {0, 0, 0}, 1, 0},
      {"at the end of ab and of cd", {4, -1, 0}, {4, 0, 0}, 0, {4, 0, 8}, 2, 2},
      {"cd on the extension of ab", {6, -1, 0}, {6, 1, 0}, 1, {6, 0, 12}, 2, 0},
      {"crossing off cd", {2, 1, 0}, {3, 2, 0}, 2, {1, 0, 2}, 0, 0},
      {"cd wholly on one side", {1, 1, 0}, {1, 2, 0}, 2, {1, 0, 2}, 0, 0},
      {"overlapping on one line", {1, 0, 0}, {3, 0, 0}, -1, {0, 0, 0}, 0, 0},
      {"cd a point", {1, 1, 0}, {1, 1 + 1e-6, 0}, -1, {0, 0, 0}, 0, 0},
      {"parallel under a zero tolerance: no division by zero",
       {1, 1, 0},
       {3, 1, 0},
       -1,
       {0, 0, 0},
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    setPointTolerance(c.pointTol);
    // x and the end flags start as junk so the test shows the call overwrites them, clearing them
    // to 0 where nothing applies.
    gm_point x = Pt(9, 9, 9);
    short ea = 7, ec = 7;
    // ab climbs to z = 8 over 4 in x, so a crossing at x = 1 gets z = 2. On ab's extension at x =
    // 6 the code is 1, z is extrapolated to 12 and endAb reads 2. "Crossing off cd" gives code 2
    // but still reports (1, 0, 2), because the lines meet at x = 1 outside cd.
    EXPECT_EQ(gm_lineseg_intersection_xy_ex(&a, &b, &c.c, &c.d, &x, 0, &ea, &ec), c.code) << c.what;
    EXPECT_TRUE(PointNear(x, c.x, 1e-12)) << c.what;
    EXPECT_EQ(ea, c.endAb) << c.what;
    EXPECT_EQ(ec, c.endCd) << c.what;
    gm_point y;
    // The plain form must agree with the _ex form on every code.
    EXPECT_EQ(gm_lineseg_intersection_xy(&a, &b, &c.c, &c.d, &y), c.code) << c.what;
  }

  setPointTolerance(1e-5);
  // With the flag a miss returns at once and leaves x alone.
  const gm_point c = Pt(6, -1, 0), d = Pt(6, 1, 0);
  gm_point x = Pt(9, 9, 9);
  // With the flag set, code 1 returns before x is written.
  EXPECT_EQ(gm_lineseg_intersection_xy_ex(&a, &b, &c, &d, &x, 1, nullptr, nullptr), 1);
  EXPECT_TRUE(PointNear(x, Pt(9, 9, 9), 0));

  // A degenerate ab.
  EXPECT_EQ(gm_lineseg_intersection_xy_ex(&a, &a, &c, &d, &x, 0, nullptr, nullptr), -1);
  // Without the flag, a degenerate ab still clears x before returning −1.
  EXPECT_TRUE(PointNear(x, Pt(0, 0, 0), 0));
}

TEST_F(GmLines, PlanCrossingIsTheSameBothWays) {
  // Swapping the operands finds the same plan point.
  const gm_point a = Pt(0, 0, 0), b = Pt(3, 5, 0), c = Pt(4, 1, 0), d = Pt(-1, 4, 0);
  gm_point x, y;
  ASSERT_EQ(gm_lineseg_intersection_xy(&a, &b, &c, &d, &x), 0);
  ASSERT_EQ(gm_lineseg_intersection_xy(&c, &d, &a, &b, &y), 0);
  // The plan crossing must not depend on which segment is taken as the frame.
  EXPECT_TRUE(PointNear(x, y, 1e-12));
}

TEST_F(GmLines, PlanPositionOnASegment) {
  const gm_point a = Pt(0, 0, 5), b = Pt(4, 0, 5);
  struct Case {
    gm_point p;
    int code;
  } cases[] = {
      {{0, 5e-6, 0}, 2}, {{4, 0, -3}, 3}, {{2, 5e-6, 9}, 1},
      {{2, 1e-4, 0}, 0}, {{5, 0, 5}, 0},  {{-1, 0, 5}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gm_lineseg_p_position_xy(&a, &b, &c.p), c.code) << gmPointText(c.p);
  const gm_point p = Pt(1e-6, 0, 0);
  // A segment shorter than the tolerance matches no point, not even b.
  EXPECT_EQ(gm_lineseg_p_position_xy(&a, &p, &b), 0);  // segment shorter than tol
}

TEST_F(GmLines, DirectedSegmentContainsPoint) {
  const gm_point s = Pt(0, 0, 0);
  struct Case {
    gm_point p;
    int inside;
  } cases[] = {
      {{2, 5e-6, 0}, 1},        {{2, 2e-5, 0}, 0},        {{-6e-6, 0, 0}, 1},
      {{4 + 6e-6, 5e-6, 0}, 1}, {{4 + 9e-6, 9e-6, 0}, 0},  // beyond the end and across: outside the
                                                           // rounded end
      {{5, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gm_dirseg_contains_p_xy(&s, nullptr, &c.p, &kX, 4), c.inside) << gmPointText(c.p);
}

TEST_F(GmLines, Distances) {
  const gm_point a = Pt(0, 0, 0), b = Pt(4, 0, 0), p = Pt(2, 3, 4);
  EXPECT_DOUBLE_EQ(gm_distance(&a, &p), std::sqrt(29.0));
  const gm_point nearPoint = Pt(5e-6, 5e-6, 0);
  // nearPoint squares to 5e-11, which is under the 1e-10 cutoff, so both distances report 0.
  EXPECT_EQ(gm_distance(&a, &nearPoint), 0);  // square at most 1e-10
  EXPECT_EQ(gm_distance_xy(&a, &nearPoint), 0);
  EXPECT_DOUBLE_EQ(gm_distance_xy(&a, &p), std::sqrt(13.0));
  const gm_vector v = Pt(3, 4, 12), tiny = Pt(5e-5, 0, 0);
  EXPECT_DOUBLE_EQ(gm_vector_get_len(&v), 13);
  EXPECT_EQ(gm_vector_get_len(&tiny), 0);

  EXPECT_DOUBLE_EQ(gm_distance_p_line(&p, &a, &kX), 5);
  EXPECT_EQ(gm_distance_p_line(&b, &a, &kX), 0);
  const gm_vector slanted = Pt(std::sqrt(0.5), 0, std::sqrt(0.5));
  EXPECT_NEAR(gm_distance_p_line_xy(&p, &a, &slanted), 3, 1e-12);  // plan trace is the x axis
  // b is the query point here, and p lies √(4 + 9) from b in plan.
  EXPECT_NEAR(gm_distance_p_line_xy(&p, &b, &kZ), std::sqrt(13.0),
              1e-12);  // vertical: to q in plan

  EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(&p, &a, &b), 5);
  const gm_point past = Pt(7, 4, 0);
  // past is beyond b, so it is measured to b: √(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(gm_distance_p_lineseg(&past, &a, &b), 5);
  EXPECT_DOUBLE_EQ(gm_distance_p_lineseg_xy(&p, &a, &b), 3);
  EXPECT_DOUBLE_EQ(gm_distance_p_lineseg_xy(&past, &a, &b), 5);

  EXPECT_DOUBLE_EQ(gm_signed_distance_p_plane(&p, &b, &kZ), 4);
  const gm_vector down = Pt(0, 0, -1);
  EXPECT_DOUBLE_EQ(gm_signed_distance_p_plane(&p, &b, &down), -4);
  EXPECT_DOUBLE_EQ(gm_distance_p_plane(&p, &b, &down), 4);

  const gm_point q = Pt(2, 0, 3);
  // The segment point nearest the y line through q is (2, 0, 0), which lies 3 below q.
  EXPECT_DOUBLE_EQ(gm_distance_lineseg_line(&a, &b, &q, &kY), 3);
  const gm_point c = Pt(6, -1, 2), d = Pt(6, 1, 2);
  // ab's nearest point to cd is b = (4, 0, 0); cd's nearest point to b is (6, 0, 2); their
  // distance is √8.
  EXPECT_DOUBLE_EQ(gm_distance_lineseg_lineseg(&a, &b, &c, &d), std::sqrt(8.0));
}

TEST_F(GmLines, DistanceFromAPolyline) {
  const gm_point p = Pt(2, 3, 0);
  const gm_point pts[3] = {Pt(0, 0, 0), Pt(4, 0, 0), Pt(4, 4, 0)};
  // p is 3 from the first segment and 2 from the second; with one point the distance is to (0, 0,
  // 0), and with none it is −1.
  EXPECT_DOUBLE_EQ(gm_distance_poly_p(pts, 3, &p), 2);
  EXPECT_DOUBLE_EQ(gm_distance_poly_p(pts, 1, &p), std::sqrt(13.0));
  EXPECT_EQ(gm_distance_poly_p(pts, 0, &p), -1);
  // Open: no closing segment from the last point back to the first.
  const gm_point nearClosing = Pt(1.5, 2, 0);
  // A closing segment from (4, 4) to (0, 0) would lie only about 0.35 away, so the answer 2 shows
  // there is none.
  EXPECT_DOUBLE_EQ(gm_distance_poly_p(pts, 3, &nearClosing), 2);
}

// ---- the stroke crossing on edge pictures ----

struct Model {
  std::vector<gm_node> nodes;
  gm_model model() {
    gm_model m;
    m.nodes = nodes.data();
    m.count = static_cast<int>(nodes.size());
    m.capacity = m.count;
    return m;
  }
  void line(const gm_point& a, const gm_point& b) {
    nodes.push_back(gmNode(1001, 1, a.x, a.y, a.z));
    nodes.push_back(gmNode(1003, 0, b.x, b.y, b.z));
  }
  void circle(const gm_point& c, const gm_vector& n, double r) {
    nodes.push_back(gmNode(1021, 1, c.x, c.y, c.z));
    nodes.push_back(gmNode(1022, 0, n.x, n.y, n.z));
    nodes.push_back(gmNode(1023, 0, r));
  }
  void ellipse(const gm_point& c, const gm_vector& n, const gm_vector& major, double start,
               double end, double ratio) {
    nodes.push_back(gmNode(1011, 1, c.x, c.y, c.z));
    nodes.push_back(gmNode(1012, 0, n.x, n.y, n.z));
    nodes.push_back(gmNode(1013, 0, major.x, major.y, major.z));
    nodes.push_back(gmNode(1014, 0, start, end, ratio));
  }
};

// This view lies along z, so the search uses the identity frame.
const gm_vector kDown = {0, 0, -1};

TEST_F(GmLines, StrokeFindsTheClosingChordOfACircle) {
  // The 16-gon of a circle about +z starts at -x; its closing chord runs from
  // (-cos 22.5, sin 22.5) back to (-1, 0).
  Model m;
  m.circle(Pt(0, 0, 0), kZ, 1);
  gm_model model = m.model();
  const gm_point a = Pt(-2, 0.1, 0), b = Pt(0, 0.1, 0);
  gm_point x;
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &kDown, &x), 0);
  // At y = 0.1 the stroke is a fraction s along the closing chord, whose rise is sin 22.5°, so x
  // moves s · (1 − cos 22.5°) from −1. The answer lies on the 16-gon, not on the true circle.
  const double s = 0.1 / 0.3826834323651;
  EXPECT_TRUE(PointNear(x, Pt(-1 + s * (1 - 0.9238795325113), 0.1, 0), 1e-12));
}

TEST_F(GmLines, StrokeTakesTheCrossingNearestToItsStart) {
  Model m;
  m.line(Pt(5, -1, 0), Pt(5, 1, 0));
  m.nodes.push_back(gmNode(1990, 0, 255, 0, 0));  // colour: passed over
  m.circle(Pt(10, 0, 0), kZ, 2);
  m.line(Pt(3, -1, 0), Pt(3, 1, 0));
  m.ellipse(Pt(0, 0, 0), kZ, Pt(2, 0, 0), 0, 0, 0.5);
  gm_model model = m.model();
  gm_point x;
  const gm_point a = Pt(20, 0, 0), b = Pt(-20, 0, 0);
  // From (20, 0) heading −x, the stroke crosses the circle at 12 and 8, the lines at 5 and 3, and
  // the ellipse at 2; the crossing nearest the start, 12, wins.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &kDown, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(12, 0, 0), 1e-12));  // the circle's far side
  const gm_point a2 = Pt(4, 0, 0);
  // Starting at 4, the line at 5 is behind the stroke, so the line at 3 is nearest.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a2, &b, &kDown, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(3, 0, 0), 1e-12));
  const gm_point a3 = Pt(1, 0.25, 0), b3 = Pt(-1, 0.25, 0);
  // The stroke lies between the ellipse's half-axes of 2 and 1 and touches none of its chords.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a3, &b3, &kDown, &x),
            -1);  // inside the ellipse
  const gm_point b4 = Pt(1, 3, 0);
  // Heading up along x = 1, the stroke leaves through the polygon chord, and the expected y is
  // interpolated along that chord.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a3, &b4, &kDown, &x), 0);
  // On the ellipse's 16-gon: the chord from t = 45 to t = 67.5 degrees.
  const gm_point e1 = Pt(2 * std::cos(kTwoPi / 8), std::sin(kTwoPi / 8), 0);
  const gm_point e2 = Pt(2 * std::cos(kTwoPi * 3 / 16), std::sin(kTwoPi * 3 / 16), 0);
  const double f = (e1.x - 1) / (e1.x - e2.x);
  EXPECT_TRUE(PointNear(x, Pt(1, e1.y + f * (e2.y - e1.y), 0), 1e-9));
}

TEST_F(GmLines, StrokeStartingOnAnEdgeReturnsTheStart) {
  Model m;
  m.line(Pt(0, -1, 0), Pt(0, 1, 0));
  m.line(Pt(2, -1, 0), Pt(2, 1, 0));
  gm_model model = m.model();
  const gm_point a = Pt(5e-6, 0, 7), b = Pt(5, 0, 7);
  gm_point x;
  // The first crossing is within the tolerance of a, so the search stops and returns a itself, z =
  // 7 included, not the crossing point.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &kDown, &x), 0);
  EXPECT_TRUE(PointNear(x, a, 0));
}

TEST_F(GmLines, StrokeSeenAlongAnObliqueView) {
  // Looking along -y, an upright edge behind the stroke crosses it in view.
  Model m;
  m.line(Pt(0, 5, -1), Pt(0, 5, 1));
  gm_model model = m.model();
  const gm_point a = Pt(-1, 0, 0), b = Pt(1, 0, 0);
  const gm_vector view = Pt(0, 1, 0);
  gm_point x;
  // Looking along +y, the vertical edge at x = 0 covers the stroke's middle; the crossing is
  // mapped back out of the view frame onto the stroke.
  ASSERT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &view, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(0, 0, 0), 1e-12));
  // From above the two never meet.
  EXPECT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &kDown, &x), -1);
}

TEST_F(GmLines, StrokeRefusals) {
  Model m;
  m.line(Pt(0, -1, 0), Pt(0, 1, 0));
  gm_model model = m.model();
  gm_model empty = {nullptr, 0, 0};
  const gm_point a = Pt(-1, 0, 0), b = Pt(1, 0, 0), shortB = Pt(-1, 0, 5);
  gm_point x = Pt(9, 9, 9);
  // An empty model, and a stroke with no plan length, both give −1.
  EXPECT_EQ(gm_edgepic_nearest_intersection_xy(&empty, &a, &b, &kDown, &x), -1);
  EXPECT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &shortB, &kDown, &x),
            -1);  // no plan length
  // A circle run cut off at the end of the model is passed over.
  m.nodes.push_back(gmNode(1021, 1, 0, 0, 0));
  model = m.model();
  // A circle element with only one of its three nodes is skipped, and the line before it is still
  // found.
  EXPECT_EQ(gm_edgepic_nearest_intersection_xy(&model, &a, &b, &kDown, &x), 0);
  EXPECT_TRUE(PointNear(x, Pt(0, 0, 0), 1e-12));
}

}  // namespace
