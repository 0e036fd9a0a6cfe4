/*
 * Checks the arc and ellipse routines of gm_arcs against worked answers: circles through three
 * points, arcs about a known centre, ellipse points by polar and by normal angle, point
 * classification, quadrant angles, common tangents, the tangent from a point and the radius of
 * curvature. Each test lists its cases in a table and runs them in a loop, naming the failing case
 * in the message. The helpers testEllipse and circle build records whose axes are the world x and
 * y, which is what lets local give expected points by adding plain offsets to the centre.
 */
#include "gm_arcs.h"

#include <cmath>

#include "gm_curve_constants_internal.h"
#include "gm_curve_testutil.h"
#include "gm_lines.h"
#include "gm_testutil.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Adds nothing to GmKernelTest; it only groups these tests under one fixture name.
class GmArcs : public GmKernelTest {};

// Traced for the first case: ab = (1,0,0) with length 2, M is 1 from the line, n = am x ab =
// (0,0,-1), p = (0,1,0), M's offset along AB is 0, so w = (0 + 1 - 1) / 2 = 0 and the centre is
// the midpoint (1,0,0).
TEST_F(GmArcs, CircleCentreThroughThreePoints) {
  struct Case {
    const char* what;
    gm_point a, m, b;
    int code;
    gm_point centre;
    gm_vector normal;
  } cases[] = {
      {"clockwise in plan", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0, {1, 0, 0}, {0, 0, -1}},
      {"counter-clockwise", {2, 0, 0}, {1, 1, 0}, {0, 0, 0}, 0, {1, 0, 0}, {0, 0, 1}},
      {"short arc, far centre", {-3, 4, 5}, {0, 5, 5}, {3, 4, 5}, 0, {0, 0, 5}, {0, 0, -1}},
      {"points in a line", {0, 0, 0}, {1, 1, 1}, {4, 4, 4}, -1, {2, 2, 2}, {0, 0, 1}},
      {"middle within tol of the line",
       {0, 0, 0},
       {1, 5e-6, 0},
       {2, 0, 0},
       -1,
       {1, 0, 0},
       {0, 0, 1}},
      {"start on end", {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, -1, {1, 1, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    gm_point centre;
    // Normals start at 9,9,9 so that an output left unwritten cannot pass for the expected one.
    gm_vector n = {9, 9, 9}, n2 = {9, 9, 9};
    EXPECT_EQ(gm_arc_circlecenter(&c.a, &c.m, &c.b, &centre, &n), c.code) << c.what;
    EXPECT_TRUE(PointNear(centre, c.centre, 1e-12)) << c.what;
    EXPECT_TRUE(PointNear(n, c.normal, 1e-12)) << c.what;
    EXPECT_EQ(gm_arc_normal(&c.a, &c.m, &c.b, &n2), c.code) << c.what;
    EXPECT_TRUE(PointNear(n2, c.normal, 1e-12)) << c.what;
    // A null normal must give the same return code, since setUp and the final write both check for
    // null.
    EXPECT_EQ(gm_arc_circlecenter(&c.a, &c.m, &c.b, &centre, nullptr), c.code) << c.what;
  }
}

TEST_F(GmArcs, CircleCentreInATiltedPlane) {
  // Points of the circle of radius 5 about (1, 2, 3) in the plane x = y.
  const gm_point c = Pt(1, 2, 3);
  // at(t) = c + 5 cos t (s,s,0) + 5 sin t (0,0,1), so the plane's normal is +-(s,-s,0); only its
  // size and the x = -y relation are checked because the sign follows the order of the points.
  const double s = std::sqrt(0.5);
  auto at = [&](double t) {
    return Pt(c.x + 5 * std::cos(t) * s, c.y + 5 * std::cos(t) * s, c.z + 5 * std::sin(t));
  };
  const gm_point a = at(0.3), m = at(1.9), b = at(4.0);
  gm_point centre;
  gm_vector n;
  ASSERT_EQ(gm_arc_circlecenter(&a, &m, &b, &centre, &n), 0);
  EXPECT_TRUE(PointNear(centre, c, 1e-12));
  EXPECT_NEAR(std::fabs(n.x), s, 1e-12);
  EXPECT_NEAR(n.x, -n.y, 1e-12);
}

TEST_F(GmArcs, SolverAboutAKnownCentre) {
  const gm_point k = Pt(0, 0, 0);
  struct Case {
    const char* what;
    double endDeg;
    int code;
    gm_vector normal;
  } cases[] = {
      {"quarter", 90, 0, {0, 0, 1}},
      {"three quarters: the shorter way", 270, 0, {0, 0, -1}},
      {"179.8 degrees", 179.8, 0, {0, 0, 1}},
      {"179.95 degrees", 179.95, -1, {0, 0, 1}},
      {"diametrically opposite", 180, -1, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const gm_point a = Pt(2, 0, 0);
    const gm_point b = Pt(2 * std::cos(c.endDeg * kDeg), 2 * std::sin(c.endDeg * kDeg), 0);
    gm_point centre = {9, 9, 9};
    gm_vector n = {9, 9, 9};
    // The centre is written as k before any check, so it equals k exactly in every case; 270
    // degrees gives ka x kb = (0,0,-4), a clockwise normal, and 179.95 passes the 179.9-degree
    // limit.
    EXPECT_EQ(gm_arc_solve_3p(&k, &a, nullptr, &b, &centre, &n), c.code) << c.what;
    EXPECT_TRUE(PointNear(centre, k, 0)) << c.what;
    EXPECT_TRUE(PointNear(n, c.normal, 1e-12)) << c.what;
  }
}

TEST_F(GmArcs, SolverRefusals) {
  // onK lies 5e-6 above the centre, and the test expects that to count as on it.
  const gm_point k = Pt(0, 0, 0), a = Pt(1, 0, 0), b = Pt(0, 1, 0), onK = Pt(0, 0, 5e-6);
  gm_point centre;
  gm_vector n;
  EXPECT_EQ(gm_arc_solve_3p(&k, &a, nullptr, &a, &centre, &n), -1);  // start on end
  EXPECT_TRUE(PointNear(centre, a, 0));
  EXPECT_TRUE(PointNear(n, Pt(0, 0, 1), 0));
  EXPECT_EQ(gm_arc_solve_3p(&k, &onK, nullptr, &b, &centre, &n), -1);  // start on centre
  EXPECT_TRUE(PointNear(centre, k, 0));
  EXPECT_EQ(gm_arc_solve_3p(&k, &a, nullptr, &onK, &centre, &n), -1);     // end on centre
  EXPECT_EQ(gm_arc_solve_3p(nullptr, &a, nullptr, &b, &centre, &n), -1);  // nothing to go by
  EXPECT_TRUE(PointNear(centre, a, 0));

  // With a middle point the known centre is not used.
  const gm_point distant = Pt(50, 50, 50), m = Pt(std::sqrt(0.5), std::sqrt(0.5), 0);
  // The points lie on the unit circle about the origin, so the centre comes from the three points
  // and the distant known centre plays no part.
  EXPECT_EQ(gm_arc_solve_3p(&distant, &a, &m, &b, &centre, &n), 0);
  EXPECT_TRUE(PointNear(centre, k, 1e-12));
  EXPECT_TRUE(PointNear(n, Pt(0, 0, 1), 1e-12));
}

// Ellipse a = 2 along x, b = 1 along y, about (10, 20, 30).
gm_ellipse_record testEllipse() {
  gm_ellipse_record e;
  e.centre = Pt(10, 20, 30);
  e.major = Pt(1, 0, 0);
  e.minor = Pt(0, 1, 0);
  e.a = 2;
  e.b = 1;
  return e;
}

// Adding x and y straight to the centre holds only for records whose major and minor axes are the
// world x and y, as testEllipse and circle build.
gm_point local(const gm_ellipse_record& e, double x, double y) {
  return Pt(e.centre.x + x, e.centre.y + y, e.centre.z);
}

TEST_F(GmArcs, EllipseRecordLayout) {
  // Pins the binary record size and puts b in its last eight bytes.
  EXPECT_EQ(sizeof(gm_ellipse_rec), 88u);
  EXPECT_EQ(offsetof(gm_ellipse_record, b), 80u);
}

TEST_F(GmArcs, PointAtPolarAngle) {
  const gm_ellipse_record e = testEllipse();
  const double r = 2 / std::sqrt(5.0);  // where y = x meets the ellipse
  struct Case {
    double theta;
    double x, y;
  } cases[] = {
      {0, 2, 0},
      {kHalfPi, 0, 1},
      {-kHalfPi, 0, -1},
      {kPi, -2, 0},
      {kPi / 4, r, r},
      {3 * kPi / 4, -r, r},
      {-3 * kPi / 4, -r, -r},
      {kPi / 4 + kTwoPi, r, r},  // whole turns make no difference
  };
  for (const Case& c : cases) {
    gm_point p;
    // For pi/4, tn = tan * a = 2 and t = atan 2, giving (2 cos t, sin t) = (2/sqrt 5, 2/sqrt 5);
    // for 3 pi/4, t = atan(-2) plus pi because theta passes pi/2.
    gm_ellipse_point_at_polar_angle(&e, c.theta, &p);
    EXPECT_TRUE(PointNear(p, local(e, c.x, c.y), 1e-9)) << c.theta;
  }
}

TEST_F(GmArcs, PointAtNormalAngle) {
  const gm_ellipse_record e = testEllipse();
  struct Case {
    double phi;
    double x, y;
  } cases[] = {
      {0, 2, 0},
      {kHalfPi, 0, 1},  // exactly (0, b): tan is never taken
      {-kHalfPi, 0, -1},
      {kPi, -2, 0},
      {-kPi, -2, 0},
      {kHalfPi + 0.05 * kDeg, 0, 1},                      // within 0.1 degree of an axis
      {kPi / 4, 4 / std::sqrt(5.0), 1 / std::sqrt(5.0)},  // normal (x/a^2, y/b^2) at 45 deg
      {-3 * kPi / 4, -4 / std::sqrt(5.0), -1 / std::sqrt(5.0)},
      {kPi / 4 + kTwoPi, 4 / std::sqrt(5.0), 1 / std::sqrt(5.0)},
  };
  for (const Case& c : cases) {
    gm_point p;
    // For pi/4, x^2 = 1 / (1/16 + 1/4) = 16/5, so x = 4/sqrt 5, and y = sqrt(1 - 4/5) = 1/sqrt 5.
    ASSERT_EQ(gm_ellipse_point_at_angle(&e, c.phi, &p), 0) << c.phi;
    EXPECT_TRUE(PointNear(p, local(e, c.x, c.y), 1e-12)) << c.phi;
  }
  gm_point exact;
  gm_ellipse_point_at_angle(&e, kHalfPi, &exact);
  // The axis shortcut places (0, b) with no trigonometry, so the text shows exact coordinates.
  EXPECT_EQ(gmPointText(exact), "(10,21,30)");

  // Far-off angles are brought back by whole turns without endless looping.
  gm_point distant;
  EXPECT_EQ(gm_ellipse_point_at_angle(&e, 1e300, &distant), 0);
  EXPECT_TRUE(AllFinite(&distant, 1));
  gm_ellipse_point_at_polar_angle(&e, -1e300, &distant);
  EXPECT_TRUE(AllFinite(&distant, 1));
  EXPECT_TRUE(std::isfinite(gm_ellipse_quadrant_angle(1e300, 0.5)));

  gm_ellipse_record flat = e;
  flat.a = 0;
  gm_point p = Pt(7, 7, 7);
  // With a = 0 both divisions give infinity, x^2 becomes 0, the function returns -1 and the output
  // point keeps its 7,7,7.
  EXPECT_EQ(gm_ellipse_point_at_angle(&flat, 1.0, &p), -1);
  EXPECT_TRUE(PointNear(p, Pt(7, 7, 7), 0));
}

TEST_F(GmArcs, ClassifyPoint) {
  const gm_ellipse_record e = testEllipse();
  struct Case {
    double x, y;
    int code;
  } cases[] = {
      {2.005, 0, 1},  {1.995, 0, 2}, {2.02, 0, 0},  {2, 0, 1},     {0, 0, 2},
      {0, -1.005, 1}, {0, -1.02, 0}, {1.5, 0.6, 2}, {1.5, 0.9, 0},
  };
  // Codes: 0 more than 0.01 outside, 1 on the curve or up to 0.01 outside, 2 inside; (1.5, 0.6)
  // gives x^2/4 + y^2 = 0.9225, so it is inside.
  for (const Case& c : cases) {
    const gm_point p = local(e, c.x, c.y);
    EXPECT_EQ(gm_ellipse_classify_point(&e, &p), c.code) << c.x << "," << c.y;
  }
}

TEST_F(GmArcs, QuadrantAngle) {
  const double t2 = std::atan(2.0);
  struct Case {
    double alpha, k, result;
  } cases[] = {
      {kPi / 4, 0.5, t2},
      {3 * kPi / 4, 0.5, kPi - t2},
      {5 * kPi / 4, 0.5, kPi + t2},
      {7 * kPi / 4, 0.5, kTwoPi - t2},
      {-kPi / 4, 0.5, kTwoPi - t2},  // brought into [0, 2 pi)
      {1.0, 1e-8, 1.0},              // ratio too small: unchanged
      {kHalfPi, 0.5, kHalfPi},       // tangent undefined: unchanged
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(gm_ellipse_quadrant_angle(c.alpha, c.k), c.result, 1e-12) << c.alpha;
    // The two functions must agree exactly, as one only forwards to the other.
    EXPECT_EQ(gm_ellipse_param_of_angle(c.alpha, c.k), gm_ellipse_quadrant_angle(c.alpha, c.k));
  }
}

// A circle is a record with equal axes in the z = 0 plane.
gm_ellipse_record circle(double x, double y, double r) {
  gm_ellipse_record e;
  e.centre = Pt(x, y, 0);
  e.major = Pt(1, 0, 0);
  e.minor = Pt(0, 1, 0);
  e.a = r;
  e.b = r;
  return e;
}

// The line through t and u touches the ellipse's circle of radius r.
double lineDistance(const gm_point& t, const gm_point& u, const gm_point& c) {
  // The distance from c to the line through t and u; the tangent tests compare it with each
  // radius.
  gm_vector dir;
  gm_unitvector_build(&t, &u, &dir);
  return gm_distance_p_line(&c, &t, &dir);
}

TEST_F(GmArcs, CommonTangentOfTwoCircles) {
  // Radii 2 and 1, centres 5 apart: the outer tangents have normals
  // (0.2, +-0.98), touching at (0.4, +-1.96) and (5.2, +-0.98).
  const gm_ellipse_record big = circle(0, 0, 2), small = circle(5, 0, 1);
  gm_point t1, u1, t2, u2;
  // With these circles the first pair returned is the lower tangent (negative y) and the second
  // pair the upper one; 0.4^2 + (2h)^2 = 4 confirms t1 lies on the big circle.
  ASSERT_EQ(gm_ellipse_common_tangent(&big, &small, &t1, &u1, &t2, &u2), 0);
  const double h = std::sqrt(0.96);
  EXPECT_TRUE(PointNear(t1, Pt(0.4, -2 * h, 0), 1e-6));
  EXPECT_TRUE(PointNear(u1, Pt(5.2, -h, 0), 1e-6));
  EXPECT_TRUE(PointNear(t2, Pt(0.4, 2 * h, 0), 1e-6));
  EXPECT_TRUE(PointNear(u2, Pt(5.2, h, 0), 1e-6));

  // Seen along an axis the second tangent is the mirror of the first.
  const gm_ellipse_record above = circle(0, 5, 1);
  // The centres line up along y, so the half-pi test in gm_ellipse_common_tangent takes the mirror
  // branch and t2 reflects t1 across that line.
  ASSERT_EQ(gm_ellipse_common_tangent(&big, &above, &t1, &u1, &t2, &u2), 0);
  EXPECT_NEAR(lineDistance(t1, u1, big.centre), 2, 1e-6);
  EXPECT_NEAR(lineDistance(t1, u1, above.centre), 1, 1e-6);
  EXPECT_NEAR(lineDistance(t2, u2, big.centre), 2, 1e-6);
  EXPECT_NEAR(lineDistance(t2, u2, above.centre), 1, 1e-6);
  EXPECT_NEAR(t1.x, -t2.x, 1e-12);
}

TEST_F(GmArcs, CommonTangentRefusesAnEllipseInsideTheOther) {
  // None of the three probe points of the inner circle classify as outside the big one, so the
  // call is refused.
  const gm_ellipse_record big = circle(0, 0, 5), inner = circle(1, 0, 1);
  gm_point t1, u1, t2, u2;
  EXPECT_EQ(gm_ellipse_common_tangent(&big, &inner, &t1, &u1, &t2, &u2), -1);
}

// An ellipse flattened to a stroke across the line of centres reaches
// outside the other, but has no point for most normal angles: the
// iteration fails instead of producing non-numbers.
TEST_F(GmArcs, CommonTangentFailsWhenAnEllipsePointCannotBeFound) {
  const gm_ellipse_record big = circle(0, 0, 2);
  gm_ellipse_record flat = circle(5, 0, 1);
  flat.a = 0;
  gm_point t1, u1, t2, u2;
  EXPECT_EQ(gm_ellipse_common_tangent(&big, &flat, &t1, &u1, &t2, &u2), -1);
}

TEST_F(GmArcs, TangentFromAPoint) {
  const gm_ellipse_record unit = circle(0, 0, 1);
  const gm_point q = Pt(2, 0, 0);
  gm_point t = Pt(0, 1, 0);
  // The exact touch point has cos = 1/2; the iteration stops within half a degree of a right
  // angle, hence the 0.02 allowance.
  gm_ellipse_tangent_from_point(&unit, &q, &t);
  // Touches at (0.5, 0.866) to within the half degree the iteration allows.
  EXPECT_TRUE(PointNear(t, Pt(0.5, std::sqrt(0.75), 0), 0.02));

  // A start point on the line of sight through the centre stays where it is.
  for (const gm_point start : {Pt(1, 0, 0), Pt(-1, 0, 0)}) {
    gm_point s = start;
    gm_ellipse_tangent_from_point(&unit, &q, &s);
    EXPECT_TRUE(PointNear(s, start, 0));
  }
}

TEST_F(GmArcs, CurvatureRadius) {
  struct Case {
    double a, b, t, r;
  } cases[] = {
      {3, 3, 0, 3},     {3, 3, 1, 3},           {3, 3, -2.5, 3},
      {2, 1, 0, 0.5},   {2, 1, kHalfPi, 4},     {2, 1, -kHalfPi, 4},
      {2, 1, kPi, 0.5}, {2, 1, 3 * kHalfPi, 4},  // folded back into the first quadrant
      {0, 0, 1, 0},                              // nothing to bend
  };
  // For a = 2, b = 1: t = 0 gives 1^1.5 / 2 = 0.5 and t = pi/2 gives 4^1.5 / 2 = 4; a = b = 0
  // makes h zero and returns 0.
  for (const Case& c : cases)
    EXPECT_NEAR(gm_ellipse_curvature_radius(c.a, c.b, c.t), c.r, 1e-9)
        << c.a << " " << c.b << " " << c.t;
}

}  // namespace
