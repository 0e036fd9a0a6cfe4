/*
 * Checks the point-list builders against closed-form circle and ellipse points, the 22.5-degree
 * table constants and mirror symmetry. Each test builds its inputs, calls one or more gm_poly
 * functions into a local buffer and compares the points or the returned count. Tolerance 0 asserts
 * bit-exact points: those copied from the inputs, or built only from table constants, additions
 * and mirrors. The last test changes the kernel's point tolerance through gm_tolerances_set, so it
 * depends on tol() reading that setting.
 */
#include <cmath>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_curve_testutil.h"
#include "gm_polypoints.h"
#include "gm_polypoints_internal.h"
#include "gm_settings.h"
#include "gm_testutil.h"

using namespace gm_curve;

namespace {

class GmPolyPoints : public GmKernelTest {};

// Plan angle of p about the origin, 0 to 2 pi.
double planAngle(const gm_point& p) {
  const double a = std::atan2(p.y, p.x);
  // atan2 gives (-pi, pi]; adding a full turn maps the lower half into [0, 2 pi), so (0, -1) gives
  // 3 pi / 2 and a point on +x gives 0, never 2 pi.
  return a < 0 ? a + 2 * kFullPi : a;
}

TEST_F(GmPolyPoints, SixteenPointCircleComesFromTheTableAndIsSymmetric) {
  const gm_point c = Pt(1, 2, 3);
  const gm_vector x = Pt(1, 0, 0);
  const double r = 1e6;  // large, so the 13-decimal table shows against cos()
  gm_point p[16];
  // With u = +x, v = z x x = +y, so the points run counter-clockwise in plan and p[4] lies along
  // +y.
  gm_poly_circle(&c, r, &kZ, &x, p, 16);

  // The four quarter points are c plus or minus U or V, with no trigonometry, so they match
  // exactly.
  EXPECT_TRUE(PointNear(p[0], Pt(1 + r, 2, 3), 0));
  EXPECT_TRUE(PointNear(p[4], Pt(1, 2 + r, 3), 0));
  EXPECT_TRUE(PointNear(p[8], Pt(1 - r, 2, 3), 0));
  EXPECT_TRUE(PointNear(p[12], Pt(1, 2 - r, 3), 0));
  EXPECT_NEAR(p[1].x, 1 + r * 0.9238795325113, 1e-9);  // not r * cos(22.5 deg)
  EXPECT_NEAR(p[1].y, 2 + r * 0.3826834323651, 1e-9);
  // A mirror subtracts a multiple of one axis only, so the other coordinate is untouched and
  // compared exactly, while the mirrored coordinate carries rounding and is compared near.
  for (int k = 1; k <= 3; ++k) {
    // 8 - k mirrors k across the axis along v, 16 - k across the axis along u.
    EXPECT_EQ(p[8 - k].y, p[k].y) << k;
    EXPECT_NEAR(p[8 - k].x - c.x, -(p[k].x - c.x), 1e-9) << k;
    EXPECT_EQ(p[16 - k].x, p[k].x) << k;
    EXPECT_NEAR(p[16 - k].y - c.y, -(p[k].y - c.y), 1e-9) << k;
    EXPECT_EQ(p[8 + k].x, p[8 - k].x) << k;
  }
  // p[0] is left out: it has angle 0, and every later point must sit i * 22.5 degrees round.
  for (int i = 1; i < 16; ++i)  // counter-clockwise about +z
    EXPECT_NEAR(planAngle(Pt(p[i].x - 1, p[i].y - 2, 0)), i * 22.5 * kFullPi / 180, 1e-12) << i;
}

TEST_F(GmPolyPoints, CircleWithoutFirstDirectionStartsAtTheDefaultPerpendicular) {
  gm_point p[5];
  gm_poly_circle(&kOrigin, 2, &kZ, nullptr, p, 5);  // default of +z is -x
  EXPECT_TRUE(PointNear(p[0], Pt(-2, 0, 0), 0));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(std::hypot(p[i].x, p[i].y), 2, 1e-12);
  // v = N x u = -y: the second point lies below the x axis.
  EXPECT_LT(p[1].y, 0);

  // Any point in the plane through the origin perpendicular to (0, 1, 1) has y + z = 0; the normal
  // need not be unit length.
  const gm_vector tilted = Pt(0, 1, 1);
  gm_point q[16];
  gm_poly_circle(&kOrigin, 1, &tilted, nullptr, q, 16);
  for (const gm_point& pt : q) EXPECT_NEAR(pt.y + pt.z, 0, 1e-12);  // in the plane
}

TEST_F(GmPolyPoints, PlanCircleIgnoresHeightAndStartsAlongX) {
  const gm_point c = Pt(1, 1, 9);
  gm_point p[4];
  gm_poly_circle_xy(&c, 2, p, 4);
  // cos 0 and sin 0 are exact, so p[0] matches at tolerance 0; the later points carry the rounding
  // of cos and sin near quarter turns.
  EXPECT_TRUE(PointNear(p[0], Pt(3, 1, 0), 0));
  EXPECT_TRUE(PointNear(p[1], Pt(1, 3, 0), 1e-14));
  EXPECT_TRUE(PointNear(p[2], Pt(-1, 1, 0), 1e-14));
  EXPECT_TRUE(PointNear(p[3], Pt(1, -1, 0), 1e-14));
}

// Arcs about +z from (1, 0, 0); the end is given by its angle.
struct ArcCase {
  const char* what;
  double endDeg;
  double step;
  // Points returned, start and end included.
  int count;
};

TEST_F(GmPolyPoints, ArcByStep) {
  // Outside the table, the segments are ceil(sweep / step - 0.01): 180 / 25 gives ceil(7.19) = 8
  // segments and 9 points; 90 / 89 gives ceil(1.001) = 2 segments and 3 points; a step of 100
  // degrees exceeds the sweep, so only start and end remain.
  const ArcCase cases[] = {
      {"half circle at pi/8: table", 180, kDefaultStep, 9},
      {"quarter at pi/8: table", 90, kDefaultStep, 5},
      {"half circle at 25 deg: 8 segments", 180, 25 * kDeg, 9},
      {"90 deg at 45.2 deg", 90, 45.2 * kDeg, 3},
      {"90 deg at 89 deg", 90, 89 * kDeg, 3},
      {"90 deg at 100 deg", 90, 100 * kDeg, 2},
      {"step 0 means pi/8", 90, 0, 5},
      {"three quarters at pi/8", 270, kDefaultStep, 13},
      {"end in start direction: full circle", 0, kDefaultStep, 17},
  };
  for (const ArcCase& c : cases) {
    const gm_point start = Pt(1, 0, 0);
    const gm_point end = Pt(std::cos(c.endDeg * kDeg), std::sin(c.endDeg * kDeg), 0);
    std::vector<gm_point> out(40);
    const int n = gm_poly_arc(&kOrigin, &kZ, &start, &end, c.step, out.data());
    ASSERT_EQ(n, c.count) << c.what;
    EXPECT_TRUE(PointNear(out[0], start, 0)) << c.what;
    EXPECT_TRUE(PointNear(out[n - 1], end, 0)) << c.what;  // copied, not recomputed
    // An end in the start direction sweeps a full turn, 17 points at pi / 8.
    const double sweep = c.endDeg == 0 ? 360 : c.endDeg;
    for (int i = 1; i < n - 1; ++i) {
      EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1, 1e-12) << c.what;
      // Inner points must be evenly spaced: point i lies at i * sweep / (n - 1) degrees.
      EXPECT_NEAR(planAngle(out[i]), i * sweep / (n - 1) * kFullPi / 180, 1e-9)
          << c.what << " " << i;
    }
  }
}

TEST_F(GmPolyPoints, HalfArcAtTheDefaultStepIsTheTable) {
  const gm_point c = Pt(5, 5, 1);
  const gm_point start = Pt(7, 5, 1), end = Pt(3, 5, 1);
  gm_point p[12];
  ASSERT_EQ(gm_poly_arc(&c, &kZ, &start, &end, kDefaultStep, p), 9);
  EXPECT_TRUE(PointNear(p[4], Pt(5, 7, 1), 0));
  // The table point is c + kTableCos * U + kTableSin * V with V.x = 0, so x is the table constant
  // times the radius, exactly.
  EXPECT_EQ(p[1].x, 5 + 2 * 0.9238795325113);
  EXPECT_EQ(p[3].y, 5 + 2 * 0.9238795325113);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(p[8 - k].y, p[k].y);

  // Within half a degree of pi/8 still takes the table.
  ASSERT_EQ(gm_poly_arc(&c, &kZ, &start, &end, kDefaultStep + 0.4 * kDeg, p), 9);
  EXPECT_EQ(p[1].x, 5 + 2 * 0.9238795325113);
}

TEST_F(GmPolyPoints, ArcRunsCounterClockwiseAboutItsNormal) {
  const gm_point start = Pt(1, 0, 0), end = Pt(0, 1, 0);
  // About -z, v = -z x x = -y, so going from +x to +y takes the long way round: 270 degrees, 13
  // points, the first inner one below the x axis.
  const gm_vector down = Pt(0, 0, -1);
  gm_point p[20];
  ASSERT_EQ(gm_poly_arc(&kOrigin, &down, &start, &end, kDefaultStep, p), 13);  // 270 deg
  EXPECT_LT(p[1].y, 0);
}

TEST_F(GmPolyPoints, ArcWithStartOnTheCentreIsStartAndEnd) {
  // The start lies within the point tolerance of the centre, so there is no radius to sweep.
  const gm_point start = Pt(5e-6, 0, 0), end = Pt(1, 1, 0);
  gm_point p[4];
  ASSERT_EQ(gm_poly_arc(&kOrigin, &kZ, &start, &end, kDefaultStep, p), 2);
  EXPECT_TRUE(PointNear(p[0], start, 0));
  EXPECT_TRUE(PointNear(p[1], end, 0));
}

TEST_F(GmPolyPoints, ArcWithNPoints) {
  const gm_point start = Pt(2, 0, 0), end = Pt(0, 2, 0);
  gm_point p[5];
  // Five points over 90 degrees: a step of 22.5 degrees, the ends copied.
  gm_poly_arc_n(&kOrigin, &kZ, &start, &end, 5, p);
  EXPECT_TRUE(PointNear(p[0], start, 0));
  EXPECT_TRUE(PointNear(p[4], end, 0));
  for (int k = 1; k < 4; ++k)
    EXPECT_TRUE(PointNear(p[k], Pt(2 * std::cos(k * 22.5 * kDeg), 2 * std::sin(k * 22.5 * kDeg), 0),
                          1e-12));

  const gm_point onCentre = Pt(0, 0, 1e-6);
  // A start on the centre fills every one of the n points with the centre.
  gm_poly_arc_n(&kOrigin, &kZ, &onCentre, &end, 5, p);
  for (const gm_point& q : p) EXPECT_TRUE(PointNear(q, kOrigin, 0));
}

TEST_F(GmPolyPoints, ArcThroughThreePoints) {
  const gm_point a = Pt(1, 0, 0), top = Pt(0, 1, 0), bottom = Pt(0, -1, 0), b = Pt(-1, 0, 0);
  gm_point p[40];

  ASSERT_EQ(gm_poly_arc_3p(nullptr, &a, &top, &b, kDefaultStep, p), 9);
  EXPECT_TRUE(PointNear(p[4], top, 1e-12));
  // Through the bottom the arc runs the other way round.
  ASSERT_EQ(gm_poly_arc_3p(nullptr, &a, &bottom, &b, kDefaultStep, p), 9);
  EXPECT_TRUE(PointNear(p[4], bottom, 1e-12));
  // About a centre without a middle point: the shorter way.
  const gm_point c = Pt(0, 0, 0);
  // Without a middle point the arc from +x to -y goes the shorter way, 90 degrees: the table
  // quarter of 5 points, the middle one below the x axis.
  ASSERT_EQ(gm_poly_arc_3p(&c, &a, nullptr, &bottom, kDefaultStep, p), 5);
  EXPECT_LT(p[2].y, 0);

  // Each case the solver refuses falls back to the two points start and end.
  struct Refused {
    const char* what;
    const gm_point* centre;
    gm_point start, middle, end;
    bool withMiddle;
  } refused[] = {
      {"three points in a line", nullptr, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, true},
      {"start and end coincide", nullptr, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, true},
      {"opening of 180 degrees", &c, {1, 0, 0}, {}, {-1, 0, 0}, false},
      {"neither centre nor middle", nullptr, {1, 0, 0}, {}, {0, 1, 0}, false},
  };
  for (const Refused& r : refused) {
    ASSERT_EQ(gm_poly_arc_3p(r.centre, &r.start, r.withMiddle ? &r.middle : nullptr, &r.end,
                             kDefaultStep, p),
              2)
        << r.what;
    EXPECT_TRUE(PointNear(p[0], r.start, 0)) << r.what;
    EXPECT_TRUE(PointNear(p[1], r.end, 0)) << r.what;
  }
}

// The ellipse with semi-axes 2 (along x) and 1 (along y) about the origin.
const gm_vector kMajor = {2, 0, 0};
gm_point ellipseAt(double t) { return Pt(2 * std::cos(t), std::sin(t), 0); }

TEST_F(GmPolyPoints, FullEllipseByStepAndByMaximum) {
  gm_point p[64];
  // An end equal to the start is raised by a full turn; 2 pi over pi / 8 gives 16 steps, and the
  // loop bound end + delta / 10 keeps the last point, so 17 points.
  ASSERT_EQ(gm_poly_ellipse(&kOrigin, &kZ, &kMajor, 0, 0, 0.5, kDefaultStep, p), 17);
  for (int i = 0; i < 17; ++i)
    EXPECT_TRUE(PointNear(p[i], ellipseAt(i * 2 * kFullPi / 16), 1e-12)) << i;

  // A maximum of 10 points widens the step to 2 pi / 9, so the ten points still cover the whole
  // turn.
  ASSERT_EQ(gm_poly_ellipse_nmax(&kOrigin, &kZ, &kMajor, 0, 0, 0.5, kDefaultStep, p, 10), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(PointNear(p[i], ellipseAt(i * 2 * kFullPi / 9), 1e-12)) << i;
}

TEST_F(GmPolyPoints, EllipseHalfAndQuarterAtTheDefaultStep) {
  struct Case {
    double end;
    int nmax;
    int count;
  } cases[] = {
      {kPi, 64, 9},    {kPi, 9, 9},     {kPi, 8, 0},  // a table half needs 9 points
      {kHalfPi, 5, 5}, {kHalfPi, 4, 0},               // a table quarter needs 5
      {1.0, 2, 0},                                    // never fewer than 3
  };
  for (const Case& c : cases) {
    gm_point p[64];
    p[0] = Pt(7, 7, 7);
    const int n =
        gm_poly_ellipse_nmax(&kOrigin, &kZ, &kMajor, 0, c.end, 0.5, kDefaultStep, p, c.nmax);
    ASSERT_EQ(n, c.count) << c.end << " " << c.nmax;
    if (n == 0) {
      EXPECT_TRUE(PointNear(p[0], Pt(7, 7, 7), 0));  // nothing written
      continue;
    }
    EXPECT_TRUE(PointNear(p[0], Pt(2, 0, 0), 0));
    EXPECT_TRUE(PointNear(p[n - 1], n == 9 ? Pt(-2, 0, 0) : Pt(0, 1, 0), 0));
    // The minor axis is unit(z x major) * 2 * 0.5 = (0, 1, 0), so the table points are exact
    // multiples of the constants.
    EXPECT_EQ(p[1].x, 2 * 0.9238795325113);
    EXPECT_EQ(p[1].y, 0.3826834323651);
  }
}

TEST_F(GmPolyPoints, EllipseWithNPointsEndsExactlyAtTheEndAngle) {
  gm_point p[5];
  gm_poly_ellipse_n(&kOrigin, &kZ, &kMajor, 0.5, 0.5 + kPi, 0.5, 5, p);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(PointNear(p[i], ellipseAt(0.5 + i * kPi / 4), 1e-12)) << i;
  // The last point takes the end angle itself, not the sum of steps, so it matches exactly.
  EXPECT_EQ(p[4].x, 2 * std::cos(0.5 + kPi));

  // An end not beyond the start is raised by a full turn.
  gm_poly_ellipse_n(&kOrigin, &kZ, &kMajor, 1, 1, 0.5, 5, p);
  EXPECT_TRUE(PointNear(p[2], ellipseAt(1 + kPi), 1e-12));
  EXPECT_TRUE(PointNear(p[4], ellipseAt(1), 1e-12));
}

TEST_F(GmPolyPoints, DensifyInsertsMidpointsFromBothEnds) {
  const gm_point p0 = Pt(0, 0, 0), p1 = Pt(4, 0, 8), p2 = Pt(4, 4, 0);
  auto m = [](const gm_point& a, const gm_point& b) {
    return Pt((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  };
  gm_point list[7] = {p0, p1, p2};

  // 3 to 5: a midpoint at index 1, then one at count - 1 = 3, mirrored from the other end.
  ASSERT_EQ(gm_poly_densify(list, 3, 5), 5);
  const gm_point five[5] = {p0, m(p0, p1), p1, m(p1, p2), p2};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(PointNear(list[i], five[i], 0)) << i;

  gm_point again[7] = {p0, p1, p2};
  // 3 to 7: after the first pair i becomes 3, and 2 * 3 >= 5 resets it to 1, so the next pair
  // halves the gaps next to each end again.
  ASSERT_EQ(gm_poly_densify(again, 3, 7), 7);
  const gm_point seven[7] = {p0, m(p0, m(p0, p1)), m(p0, p1), p1, m(p1, p2), m(m(p1, p2), p2), p2};
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(PointNear(again[i], seven[i], 0)) << i;

  // A count already at or above n, or below 2, comes back unchanged.
  EXPECT_EQ(gm_poly_densify(again, 7, 7), 7);  // already long enough
  EXPECT_EQ(gm_poly_densify(again, 7, 4), 7);
  EXPECT_EQ(gm_poly_densify(again, 1, 4), 1);  // nothing to split
}

TEST_F(GmPolyPoints, DensifyKeepsASymmetricListSymmetric) {
  // Whole pairs of insertions: from 4 points to an even count.
  gm_point list[24] = {Pt(-3, 0, 0), Pt(-1, 2, 0), Pt(1, 2, 0), Pt(3, 0, 0)};
  // Only even targets: from 4 points every insertion pair is whole, so each midpoint has a
  // mirrored partner.
  for (int n = 6; n <= 24; n += 2) {
    gm_point work[24];
    gm_poly_copy(work, list, 4);
    ASSERT_EQ(gm_poly_densify(work, 4, n), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(work[i].x, -work[n - 1 - i].x, 1e-12) << n << " " << i;
      EXPECT_NEAR(work[i].y, work[n - 1 - i].y, 1e-12) << n << " " << i;
    }
  }
}

TEST_F(GmPolyPoints, BoundingBoxAndCopy) {
  gm_point mn = Pt(9, 9, 9), mx = Pt(9, 9, 9);
  // An empty list gives a box of zeros and never reads the points.
  gm_poly_bounding_box(nullptr, 0, &mn, &mx);
  EXPECT_TRUE(PointNear(mn, kOrigin, 0));
  EXPECT_TRUE(PointNear(mx, kOrigin, 0));

  const gm_point pts[3] = {Pt(1, -2, 3), Pt(-4, 5, 0), Pt(2, 2, 7)};
  gm_poly_bounding_box(pts, 3, &mn, &mx);
  EXPECT_TRUE(PointNear(mn, Pt(-4, -2, 0), 0));
  EXPECT_TRUE(PointNear(mx, Pt(2, 5, 7), 0));

  gm_point copy[3];
  gm_poly_copy(copy, pts, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointNear(copy[i], pts[i], 0));
}

TEST_F(GmPolyPoints, DegenerateInputNeverGivesNonNumbers) {
  const gm_vector zero = Pt(0, 0, 0);
  const gm_point a = Pt(1, 0, 0), b = Pt(0, 1, 0);
  gm_point p[64];

  // Each call stresses one degenerate input; only finiteness of the written points is checked.
  gm_poly_circle(&kOrigin, 1, &zero, nullptr, p, 16);  // no normal
  EXPECT_TRUE(AllFinite(p, 16));
  gm_poly_circle(&kOrigin, 0, &kZ, &zero, p, 7);  // zero radius and direction
  EXPECT_TRUE(AllFinite(p, 7));
  int n = gm_poly_arc(&kOrigin, &zero, &a, &b, kDefaultStep, p);  // no normal
  EXPECT_TRUE(AllFinite(p, n));
  n = gm_poly_arc(&kOrigin, &kZ, &a, &kOrigin, -1, p);  // end on the centre
  EXPECT_TRUE(AllFinite(p, n));
  n = gm_poly_ellipse(&kOrigin, &kZ, &zero, 0, 1, 0.5, kDefaultStep, p);  // no axis
  EXPECT_TRUE(AllFinite(p, n));
  n = gm_poly_ellipse(&kOrigin, &zero, &kMajor, 0, 1, 0.5, kDefaultStep, p);
  EXPECT_TRUE(AllFinite(p, n));
  gm_poly_ellipse_n(&kOrigin, &kZ, &kMajor, 0, 1, 0.5, 1, p);
  EXPECT_TRUE(AllFinite(p, 1));
  gm_poly_arc_n(&kOrigin, &kZ, &a, &b, 1, p);
  EXPECT_TRUE(AllFinite(p, 1));

  // Absurd angles end quickly with numbers (no endless turn counting).
  n = gm_poly_ellipse(&kOrigin, &kZ, &kMajor, 0, -1e300, 0.5, kDefaultStep, p);
  EXPECT_TRUE(AllFinite(p, n));
  n = gm_poly_ellipse(&kOrigin, &kZ, &kMajor, 1e300, 0, 0.5, kDefaultStep, p);
  EXPECT_TRUE(AllFinite(p, n));
  gm_poly_ellipse_n(&kOrigin, &kZ, &kMajor, 0, -HUGE_VAL, 0.5, 3, p);
}

TEST_F(GmPolyPoints, ArcPointToleranceFollowsTheKernelSetting) {
  gm_tolerances t;
  gm_tolerances_get(&t);
  // The 0.4 start radius is below the 0.5 point tolerance now set, so the arc is only start and
  // end.
  t.equpoint = 0.5;
  gm_tolerances_set(&t);
  const gm_point start = Pt(0.4, 0, 0), end = Pt(0, 0.4, 0);
  gm_point p[8];
  EXPECT_EQ(gm_poly_arc(&kOrigin, &kZ, &start, &end, kDefaultStep, p), 2);
}

}  // namespace
