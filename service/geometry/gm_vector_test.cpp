/*
 * Pins the vector and point functions to exact results, mostly by comparing the text that
 * gmPointText prints, so that a change in snapping or rounding shows up. The cases sit in tables
 * where possible and cover zero and tiny vectors, the threshold constants, tolerance limits and
 * outputs that alias their inputs. MovePoints changes the point tolerance between calls with
 * setPointTolerance and gm_tolerances_set, so each case there sets it before the call it concerns.
 */
#include <math.h>

#include "gm_settings.h"
#include "gm_testutil.h"
#include "gm_vector.h"

namespace {

class GmVector : public GmKernelTest {};

// Builds a gm_vector inline so that the case tables stay short.
gm_vector V(double x, double y, double z) { return gm_vector{x, y, z}; }

TEST_F(GmVector, UnitVectorBuild) {
  struct Case {
    gm_point from, to;
    const char *unit;
    double dist;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}, "(1,0,0)", 0},         // coincident points
      {{1, 2, 3}, {1, 2, 3 + 1e-6}, "(1,0,0)", 0},  // closer than 1e-5
      {{0, 0, 0}, {0, 0, 5}, "(0,0,1)", 5},         // exactly the axis
      {{0, 0, 0}, {0, -3, 0}, "(0,-1,0)", 3},      {{0, 0, 0}, {3, 4, 0}, "(0.6,0.8,0)", 5},
      {{0, 0, 0}, {1e-13, 0, 1}, "(0,0,1)", 1},  // snapped onto z
  };
  for (const Case &c : cases) {
    gm_vector u;
    const double d = gm_unitvector_build(&c.from, &c.to, &u);
    EXPECT_EQ(gmPointText(u), c.unit) << gmPointText(c.to);
    EXPECT_DOUBLE_EQ(d, c.dist) << gmPointText(c.to);
  }
}

TEST_F(GmVector, UnitVectorBuildXyIgnoresHeight) {
  struct Case {
    gm_point from, to;
    const char *unit;
    double dist;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 7}, "(1,0,0)", 0},  // vertical: no plan direction
      {{1, 1, 5}, {4, 5, -2}, "(0.6,0.8,0)", 5},
      {{0, 0, 0}, {-2, 1e-13, 9}, "(-1,0,0)", 2},  // snapped onto -x
  };
  for (const Case &c : cases) {
    // Starting from nines shows that every component, z included, is written even in the
    // degenerate case.
    gm_vector u{9, 9, 9};
    const double d = gm_unitvector_build_xy(&c.from, &c.to, &u);
    EXPECT_EQ(gmPointText(u), c.unit) << gmPointText(c.to);
    EXPECT_DOUBLE_EQ(d, c.dist);
  }
}

TEST_F(GmVector, SetLen) {
  gm_vector zero = V(0, 0, 0);
  EXPECT_EQ(gm_vector_set_len(&zero, 1.0), -1);
  EXPECT_EQ(gmPointText(zero), "(0,0,0)");

  gm_vector tiny = V(1e-11, 0, 0);  // squared length 1e-22: refused
  EXPECT_EQ(gm_vector_set_len(&tiny, 1.0), -1);
  // A refused vector is left bit for bit as it was.
  EXPECT_EQ(tiny.x, 1e-11);

  gm_vector v = V(3, 4, 0);
  // Length 5 scaled to 10 doubles each component.
  EXPECT_EQ(gm_vector_set_len(&v, 10.0), 0);
  EXPECT_EQ(gmPointText(v), "(6,8,0)");

  gm_vector r = V(3, 4, 0);
  EXPECT_EQ(gm_vector_set_len(&r, -5.0), 0);  // a negative length reverses
  EXPECT_EQ(gmPointText(r), "(-3,-4,0)");

  // Near an axis: snapped only for length 1.
  gm_vector a = V(1e-13, 1, 0);
  EXPECT_EQ(gm_vector_set_len(&a, 1.0), 0);
  // y passes the snap threshold, so x becomes exactly zero, not merely small.
  EXPECT_EQ(a.x, 0.0);
  EXPECT_EQ(a.y, 1.0);
  gm_vector b = V(1e-13, 1, 0);
  EXPECT_EQ(gm_vector_set_len(&b, 2.0), 0);
  // With a length of 2 no snapping runs, so x stays at about 2e-13.
  EXPECT_NE(b.x, 0.0);
  gm_vector c = V(0, 0, -4);
  EXPECT_EQ(gm_vector_normalize(&c), 0);
  // Snapping keeps the sign, giving exactly -1 on z.
  EXPECT_EQ(gmPointText(c), "(0,0,-1)");
}

TEST_F(GmVector, Angles) {
  struct Case {
    gm_vector a, b;
    double angle;
  } cases[] = {
      {V(0, 0, 0), V(1, 0, 0), 0},  // zero vector: 0, not pi/2
      {V(1, 0, 0), V(0, 0, 0), 0},
      {V(1, 0, 0), V(-1, 0, 0), 3.14159265358979},
      {V(2, 0, 0), V(5, 0, 0), 0},
      {V(1, 0, 0), V(0, 3, 0), acos(0.0)},
      {V(1, 0, 0), V(1, 1, 0), acos(1 / sqrt(2.0))},
  };
  for (const Case &c : cases) {
    EXPECT_NEAR(gm_vector_angle(&c.a, &c.b), c.angle, 1e-15)
        << gmPointText(c.a) << " " << gmPointText(c.b);
  }
  // The opposite case returns the kernel's pi constant itself, which this compares exactly with
  // the literal.
  EXPECT_EQ(gm_vector_angle(&cases[2].a, &cases[2].b), 3.14159265358979);

  // Unit-vector angle clamps a dot product just beyond +-1.
  const gm_vector x = V(1, 0, 0), xl = V(1 + 1e-15, 0, 0), nx = V(-1 - 1e-15, 0, 0);
  // The dot product 1 + 1e-15 is clamped to angle 0, and the one beyond -1 to the kernel's pi.
  EXPECT_EQ(gm_unitvector_angle(&x, &xl), 0.0);
  EXPECT_EQ(gm_unitvector_angle(&x, &nx), 3.14159265358979);
}

TEST_F(GmVector, AngleAtPlane) {
  // With r the x axis and s the y axis, angles run counter-clockwise from x through y and wrap
  // below the x axis toward 2pi.
  const gm_vector r = V(1, 0, 0), s = V(0, 1, 0);
  struct Case {
    gm_vector v;
    double angle;
  } cases[] = {
      {V(0, 1, 0), acos(0.0)},
      {V(0, -1, 0), 6.28318530717958 - acos(0.0)},
      {V(0, -7, 0), 6.28318530717958 - acos(0.0)},  // v is normalised
      {V(1, 0, 0), 0},
      {V(-1, 0, 0), 3.14159265358979},  // acos(-1), not the kernel's pi
      {V(1, -1, 0), 6.28318530717958 - acos(1 / sqrt(2.0))},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(gm_vector_angle_at_plane(&c.v, &r, &s), c.angle, 1e-14) << gmPointText(c.v);
}

TEST_F(GmVector, ToleranceTests) {
  // The tolerance is an angle in radians.
  const double tol = 0.001;
  struct Case {
    gm_vector a, b;
    int parallel, perpendicular, against;
  } cases[] = {
      {V(1, 0, 0), V(-1, 0, 0), 1, 0, 1},  // opposite counts as parallel
      {V(1, 0, 0), V(1, 0, 0), 1, 0, 0},     {V(1, 0, 0), V(5, 0.004, 0), 1, 0, 0},
      {V(1, 0, 0), V(5, 0.006, 0), 0, 0, 0}, {V(1, 0, 0), V(0.0005, 1, 0), 0, 1, 0},
      {V(1, 0, 0), V(0.002, 1, 0), 0, 0, 0},
  };
  for (const Case &c : cases) {
    const std::string what = gmPointText(c.a) + " " + gmPointText(c.b);
    EXPECT_EQ(gm_vector_are_parallel(&c.a, &c.b, tol), c.parallel) << what;
    EXPECT_EQ(gm_vector_are_perpendicular(&c.a, &c.b, tol), c.perpendicular) << what;
    EXPECT_EQ(gm_vector_are_against(&c.a, &c.b, tol), c.against) << what;
  }
}

TEST_F(GmVector, VerticalAndHorizontal) {
  struct Case {
    gm_vector v;
    double tol;
    int vertical, horizontal;
  } cases[] = {
      {V(0, 0, 1), 0.01, 1, 0},     {V(0, 0, 1), 1.6, 0, 0},  // tolerance beyond 88.2 degrees:
                                                              // always 0
      {V(1, 0, 0), 1.6, 0, 0},      {V(1, 0, 0), -0.1, 0, 0},    {V(1, 0, 0), 0.0, 0, 1},
      {V(0.005, 0, 1), 0.01, 1, 0}, {V(0.02, 0, 1), 0.01, 0, 0}, {V(1, 1, 0.001), 0.01, 0, 1},
      {V(0, 0, 0), 0.01, 1, 1},  // no tilt either way
  };
  for (const Case &c : cases) {
    EXPECT_EQ(gm_vector_is_vertical(&c.v, c.tol), c.vertical) << gmPointText(c.v) << c.tol;
    EXPECT_EQ(gm_vector_is_horizontal(&c.v, c.tol), c.horizontal) << gmPointText(c.v) << c.tol;
  }
}

TEST_F(GmVector, DefaultNormal) {
  struct Case {
    gm_vector v;
    const char *normal;
  } cases[] = {
      {V(0, 0, 1), "(-1,0,0)"},
      {V(0, 0, -1), "(1,0,0)"},
      {V(0, 0, -3), "(1,0,0)"},
      {V(1, 0, 0), "(0,0,1)"},
      {V(0, -2, 0), "(0,0,1)"},
      {V(0, 0, 0), "(0,0,0)"},
      {V(1, 0, 1), "(-0.707106781186548,0,0.707106781186548)"},  // upwards
      {V(-1, 0, -1), "(-0.707106781186548,0,0.707106781186548)"},
  };
  for (const Case &c : cases) {
    gm_vector n;
    gm_vector_default_normal(&c.v, &n);
    EXPECT_EQ(gmPointText(n), c.normal) << gmPointText(c.v);
    // Every normal, including the zero one, must be perpendicular to its input.
    EXPECT_NEAR(gm_vector_dotproduct(&n, &c.v), 0.0, 1e-15);
  }
  gm_vector same = V(1, 0, 0);  // out may be the input
  gm_vector_default_normal(&same, &same);
  EXPECT_EQ(gmPointText(same), "(0,0,1)");
}

TEST_F(GmVector, Midway) {
  const gm_vector x = V(2, 0, 0), nx = V(-1, 0, 0), y = V(0, 3, 0);
  gm_vector out{7, 7, 7};
  // Opposite unit vectors average to zero, so normalising fails and the sevens are replaced by (0,
  // 0, 0).
  EXPECT_EQ(gm_vector_normalized_midway(&x, &nx, &out), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  EXPECT_EQ(gm_vector_normalized_midway(&x, &y, &out), 0);
  // The unit x and y average to (0.5, 0.5, 0), which normalises to the diagonal.
  EXPECT_EQ(gmPointText(out), "(0.707106781186547,0.707106781186547,0)");
}

TEST_F(GmVector, CrossProducts) {
  const gm_vector x = V(2, 0, 0), y = V(0, 3, 0), x2 = V(5, 0, 1e-5);
  gm_vector out;
  gm_vector_crossproduct(&x, &y, &out);
  EXPECT_EQ(gmPointText(out), "(0,0,6)");
  gm_vector_crossproduct_normalized(&x, &y, &out);
  EXPECT_EQ(gmPointText(out), "(0,0,1)");
  // Nearly parallel: the raw product (squared length 4e-10) is left as is.
  gm_vector_crossproduct_normalized(&x, &x2, &out);
  EXPECT_EQ(gmPointText(out), "(0,-2e-05,0)");
  // 2 times 5 gives 10; the z component 1e-5 does not add to the dot product here.
  EXPECT_DOUBLE_EQ(gm_vector_dotproduct(&x, &x2), 10.0);
}

TEST_F(GmVector, Copies) {
  const gm_vector in = V(1, -2, 3);
  gm_vector out;
  gm_vector_copy(&out, &in);
  EXPECT_EQ(gmPointText(out), "(1,-2,3)");
  gm_point_copy(&out, &in);
  EXPECT_EQ(gmPointText(out), "(1,-2,3)");
  gm_vector_negacopy(&out, &in);
  EXPECT_EQ(gmPointText(out), "(-1,2,-3)");
  EXPECT_EQ(gm_vector_normalcopy_xy(&out, &in), 0);
  EXPECT_NEAR(out.x * out.x + out.y * out.y, 1.0, 1e-15);
  EXPECT_EQ(out.z, 0.0);
  const gm_vector up = V(0, 0, 4);
  // z is dropped before normalising, so the vertical vector fails and leaves zeros.
  EXPECT_EQ(gm_vector_normalcopy_xy(&out, &up), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  // Keeping z, the same vector normalises to exactly the z axis.
  EXPECT_EQ(gm_vector_normalcopy(&out, &up), 0);
  EXPECT_EQ(gmPointText(out), "(0,0,1)");
  gm_point_copy_xy(&out, &in);
  EXPECT_EQ(gmPointText(out), "(1,-2,0)");
  const gm_point a{1, 2, 3}, b{3, 6, -3};
  gm_point_copy_mid(&out, &a, &b);
  // The midpoint of (1, 2, 3) and (3, 6, -3) is (2, 4, 0); the sum below is (4, 8, 0).
  EXPECT_EQ(gmPointText(out), "(2,4,0)");
  gm_point_copy_sum(&out, &a, &b);
  EXPECT_EQ(gmPointText(out), "(4,8,0)");
}

// The kernel's pi/2 is truncated, so a quarter turn leaves cos(pi/2) of
// about 1.6e-15 behind.
TEST_F(GmVector, Rotations) {
  gm_point p{1, 0, 0};
  gm_point_rotate_by_z(&p, 1.570796326794895);
  EXPECT_NEAR(p.x, 0, 1e-14);
  EXPECT_NEAR(p.y, 1, 1e-14);
  // A turn about z leaves z exactly as it was.
  EXPECT_EQ(p.z, 0.0);
  gm_point q{0, 1, 0};
  gm_point_rotate_by_x(&q, 1.570796326794895);
  EXPECT_NEAR(q.y, 0, 1e-14);
  EXPECT_NEAR(q.z, 1, 1e-14);
  gm_point r{0, 0, 1};
  gm_point_rotate_by_y(&r, 1.570796326794895);
  EXPECT_NEAR(r.x, 1, 1e-14);
  EXPECT_NEAR(r.z, 0, 1e-14);
  // Turned and turned back.
  gm_point s{1.5, -2.5, 3.5};
  gm_point_rotate_by_x(&s, 0.3);
  gm_point_rotate_by_y(&s, -1.1);
  gm_point_rotate_by_y(&s, 1.1);
  gm_point_rotate_by_x(&s, -0.3);
  // The inverse turns are applied in reverse order, so only rounding separates the result from the
  // start.
  EXPECT_NEAR(s.x, 1.5, 1e-14);
  EXPECT_NEAR(s.y, -2.5, 1e-14);
  EXPECT_NEAR(s.z, 3.5, 1e-14);
}

TEST_F(GmVector, MovePoints) {
  const gm_point p{1, 1, 1};
  struct Case {
    gm_point q;
    double d;
    const char *out;
    // Each case sets its own point tolerance before the call; only the last case uses zero.
    double pointTol = 1e-5;
  } towards[] = {
      {{1, 1, 1 + 5e-6}, 3, "(1,1,1)"},  // target closer than the tolerance
      {{1, 1, 11}, 3, "(1,1,4)"},
      {{1, 1, 11}, -2, "(1,1,-1)"},  // negative moves away
      {{4, 5, 1}, 10, "(7,9,1)"},
      {{1, 1, 1}, 3, "(1,1,1)", 0},  // coincident under a zero tolerance: no division by zero
  };
  for (const Case &c : towards) {
    setPointTolerance(c.pointTol);
    gm_point out;
    gm_point_move_p(&out, &p, &c.q, c.d);
    EXPECT_EQ(gmPointText(out), c.out) << gmPointText(c.q);
  }
  setPointTolerance(1e-5);
  gm_point out;
  const gm_vector zero = V(0, 0, 0), tiny = V(0, 5e-6, 0), v = V(0, 0, 2);
  gm_point_move_v(&out, &p, &zero, 3);
  EXPECT_EQ(gmPointText(out), "(1,1,1)");
  setPointTolerance(0);  // a zero vector under a zero tolerance: no division by zero
  gm_point_move_v(&out, &p, &zero, 3);
  EXPECT_EQ(gmPointText(out), "(1,1,1)");
  setPointTolerance(1e-5);
  gm_point_move_v(&out, &p, &tiny, 3);
  // The tiny vector of length 5e-6, under a point tolerance of 1e-5, leaves the point in place.
  EXPECT_EQ(gmPointText(out), "(1,1,1)");
  gm_point_move_v(&out, &p, &v, 3);
  // The vector (0, 0, 2) is scaled to a distance of 3, not multiplied by 3.
  EXPECT_EQ(gmPointText(out), "(1,1,4)");
  gm_point in_place = p;  // out may be p itself
  gm_point_move_v(&in_place, &in_place, &v, -1);
  EXPECT_EQ(gmPointText(in_place), "(1,1,0)");
  gm_point_move_unitv(&out, &p, &v, 3);  // u taken as given
  // Taken as given, the length-2 vector doubles the distance 3 to a move of 6.
  EXPECT_EQ(gmPointText(out), "(1,1,7)");

  // The tolerance is read at each call.
  gm_tolerances t;
  gm_tolerances_get(&t);
  t.equpoint = 1.0;
  gm_tolerances_set(&t);
  const gm_point near_q{1, 1, 1.5};
  gm_point_move_p(&out, &p, &near_q, 3);
  // With equpoint at 1.0, a target 0.5 away counts as coincident.
  EXPECT_EQ(gmPointText(out), "(1,1,1)");
}

TEST_F(GmVector, SortByZ) {
  gm_point a{1, 1, 5}, b{2, 2, 3};
  gm_point_sort_by_z(&a, &b);
  EXPECT_EQ(gmPointText(a), "(2,2,3)");
  EXPECT_EQ(gmPointText(b), "(1,1,5)");
  gm_point c{1, 1, 3}, d{2, 2, 3};
  gm_point_sort_by_z(&c, &d);  // equal z: unchanged
  EXPECT_EQ(gmPointText(c), "(1,1,3)");
}

}  // namespace
