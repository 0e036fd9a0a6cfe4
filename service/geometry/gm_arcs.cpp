// Arc solver and ellipse mathematics.
//
// Ellipse points are worked out in the record's own frame (coordinates x
// along the major and y along the minor axis) and then placed in space.
#include "gm_arcs.h"

#include <cmath>

#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

const gm_vector kUp = {0, 0, 1};

void setUp(gm_vector* normal) {
  if (normal) *normal = kUp;
}

gm_point placeInFrame(const gm_ellipse_record& e, double x, double y) {
  return addScaled(addScaled(e.centre, e.major, x), e.minor, y);
}

// Brings an angle into [-pi, pi] by whole kernel turns.
double toHalfTurns(double a) {
  a = nearTurns(a);
  while (a > kPi) a -= kTwoPi;
  while (a < -kPi) a += kTwoPi;
  return a;
}

// The angle of direction w measured from the major toward the minor axis,
// 0 to 2 pi.
double angleInFrame(const gm_ellipse_record& e, const gm_vector& w) {
  double phi = gm_vector_angle(&w, &e.major);
  if (gm_vector_angle(&w, &e.minor) > kHalfPi) phi = kTwoPi - phi;
  return phi;
}

// One iteration of a common tangent: starting at normal angle m, the points
// of both ellipses with that normal angle are moved until the line between
// them is tangent. first selects the turning sense of the first tangent.
// Returns false when an ellipse point cannot be computed.
bool iterateTangent(const gm_ellipse_record& e1, const gm_ellipse_record& e2, bool first, double* m,
                    gm_point* t, gm_point* u) {
  const double m0 = *m;
  const gm_point dir = addScaled(scale(e1.major, std::cos(m0)), e1.minor, std::sin(m0));
  const gm_point far = addScaled(e1.centre, dir, 1000.0);
  gm_vector e0, tu;
  gm_unitvector_build(&e1.centre, &far, &e0);
  for (int i = 0; i < 20; ++i) {
    if (gm_ellipse_point_at_angle(&e1, *m, t) != 0) return false;
    if (gm_ellipse_point_at_angle(&e2, *m, u) != 0) return false;
    gm_unitvector_build(t, u, &tu);
    const double angle = gm_vector_angle(&tu, &e0);
    const double next = first ? m0 + angle - kHalfPi : m0 - angle + kHalfPi;
    if (first ? next <= *m : next >= *m) break;
    *m = next;
  }
  return true;
}

}  // namespace

int gm_arc_circlecenter(const gm_point* a, const gm_point* m, const gm_point* b, gm_point* centre,
                        gm_vector* normal) {
  gm_vector ab, am, n, p;
  const double len = gm_unitvector_build(a, b, &ab);
  if (len <= tol()) {
    *centre = *a;
    setUp(normal);
    return -1;
  }
  const double c = gm_distance_p_line(m, a, &ab);
  if (c <= tol()) {
    *centre = mid(*a, *b);
    setUp(normal);
    return -1;
  }
  gm_unitvector_build(a, m, &am);
  gm_vector_crossproduct_normalized(&am, &ab, &n);
  gm_vector_crossproduct_normalized(&ab, &n, &p);  // in the plane, toward M
  const gm_point h = mid(*a, *b);
  const double t = gm_distance_p_line(m, &h, &p);  // offset of M along AB
  const double half = len / 2;
  const double w = (t * t + c * c - half * half) / (2 * c);
  *centre = addScaled(h, p, w);
  if (normal) *normal = n;
  return 0;
}

int gm_arc_normal(const gm_point* a, const gm_point* m, const gm_point* b, gm_vector* normal) {
  gm_point centre;
  return gm_arc_circlecenter(a, m, b, &centre, normal);
}

int gm_arc_solve_3p(const gm_point* known_centre, const gm_point* a, const gm_point* m,
                    const gm_point* b, gm_point* centre, gm_vector* normal) {
  const double t2 = tol2();
  if (dist2(*a, *b) <= t2 || (!m && !known_centre)) {
    *centre = *a;
    setUp(normal);
    return -1;
  }
  if (m) return gm_arc_circlecenter(a, m, b, centre, normal);

  const gm_point k = *known_centre;
  *centre = k;
  if (dist2(*a, k) <= t2 || dist2(*b, k) <= t2) {
    setUp(normal);
    return -1;
  }
  const gm_vector ka = sub(*a, k), kb = sub(*b, k);
  // Beyond 179.9 degrees the plane of the arc is undefined.
  if (gm_vector_angle(&ka, &kb) > kDeg1799) {
    setUp(normal);
    return -1;
  }
  gm_vector_crossproduct_normalized(&ka, &kb, normal);
  return 0;
}

void gm_ellipse_point_at_polar_angle(const gm_ellipse_record* e, double theta, gm_point* out) {
  double t = theta;
  if (std::fabs(std::cos(theta)) >= 1e-7) {
    const double tn = std::tan(theta) * e->a;
    // A flat ellipse (b = 0) has its points at the ends or the centre.
    t = e->b != 0 ? std::atan(tn / e->b) : (tn == 0 ? 0.0 : std::copysign(kHalfPi, tn));
    theta = toHalfTurns(theta);
    if (theta > kHalfPi)
      t += kPi;
    else if (theta < -kHalfPi)
      t -= kPi;
  }
  *out = placeInFrame(*e, e->a * std::cos(t), e->b * std::sin(t));
}

int gm_ellipse_point_at_angle(const gm_ellipse_record* e, double phi, gm_point* out) {
  phi = toHalfTurns(phi);
  const double a = e->a, b = e->b;
  if (std::fabs(phi) <= kDeg01) {
    *out = placeInFrame(*e, a, 0);
    return 0;
  }
  if (std::fabs(std::fabs(phi) - kPi) <= kDeg01) {
    *out = placeInFrame(*e, -a, 0);
    return 0;
  }
  if (std::fabs(phi - kHalfPi) <= kDeg01) {
    *out = placeInFrame(*e, 0, b);
    return 0;
  }
  if (std::fabs(phi + kHalfPi) <= kDeg01) {
    *out = placeInFrame(*e, 0, -b);
    return 0;
  }
  const double tn = std::tan(phi);
  const double x2 = 1 / (tn * tn * b * b / (a * a * a * a) + 1 / (a * a));
  if (!(x2 > 0)) return -1;  // also refuses a zero axis (not a number)
  double x = std::sqrt(x2);
  if (x > a) return -1;
  const double rest = 1 - x2 / (a * a);
  double y = std::sqrt((rest > 0 ? rest : 0) * b * b);
  if (std::fabs(phi) > kHalfPi) x = -x;
  if (phi < 0) y = -y;
  *out = placeInFrame(*e, x, y);
  return 0;
}

int gm_ellipse_classify_point(const gm_ellipse_record* e, const gm_point* p) {
  gm_vector w;
  const double d = gm_unitvector_build(&e->centre, p, &w);
  const double theta = gm_vector_angle(&w, &e->major);
  gm_point q;
  gm_ellipse_point_at_polar_angle(e, theta, &q);
  const double r = gm_distance(&e->centre, &q);
  const double beyond = d - r;
  if (beyond > 0.01) return 0;
  if (beyond >= 0) return 1;
  return 2;
}

double gm_ellipse_quadrant_angle(double alpha, double k) {
  if (k < 1e-7 || std::fabs(std::cos(alpha)) < 1e-7) return alpha;
  const double e = std::atan(std::tan(alpha) / k);
  alpha = nearTurns(alpha);
  while (alpha >= kTwoPi) alpha -= kTwoPi;
  while (alpha < 0) alpha += kTwoPi;
  if (alpha > kThreeHalfPi) return e + kTwoPi;
  if (alpha > kHalfPi) return e + kPi;
  return e;
}

double gm_ellipse_param_of_angle(double alpha, double k) {
  return gm_ellipse_quadrant_angle(alpha, k);
}

int gm_ellipse_common_tangent(const gm_ellipse_record* e1, const gm_ellipse_record* e2,
                              gm_point* t1, gm_point* u1, gm_point* t2, gm_point* u2) {
  gm_vector w;
  gm_unitvector_build(&e1->centre, &e2->centre, &w);
  double f = gm_vector_angle(&w, &e2->major);
  if (gm_vector_angle(&w, &e2->minor) > kHalfPi) f = -f;
  const double h = std::fabs(f);

  // E2 must reach outside E1 somewhere toward or beside E1's far side.
  const double probes[3] = {f, f + kPi / 4, f - kPi / 4};
  bool outside = false;
  for (double probe : probes) {
    gm_point q;
    gm_ellipse_point_at_polar_angle(e2, probe, &q);
    if (gm_ellipse_classify_point(e1, &q) == 0) {
      outside = true;
      break;
    }
  }
  if (!outside) return -1;

  double m1 = f - kHalfPi;
  if (!iterateTangent(*e1, *e2, true, &m1, t1, u1)) return -1;
  if (std::fabs(h - kHalfPi) <= kDeg05) {
    // Looking along an axis the second tangent is the mirror of the first.
    if (gm_ellipse_point_at_angle(e1, kPi - m1, t2) != 0) return -1;
    if (gm_ellipse_point_at_angle(e2, kPi - m1, u2) != 0) return -1;
    return 0;
  }
  double m2 = f + kHalfPi;
  if (!iterateTangent(*e1, *e2, false, &m2, t2, u2)) return -1;
  return m2 < m1 ? -1 : 0;
}

void gm_ellipse_tangent_from_point(const gm_ellipse_record* e, const gm_point* q, gm_point* t) {
  gm_vector w, k, m;
  gm_unitvector_build(&e->centre, t, &w);
  gm_unitvector_build(q, t, &k);
  const double sight = gm_vector_angle(&w, &k);
  if (sight <= kDeg05 || sight >= kDeg1795) return;
  gm_vector_crossproduct_normalized(&w, &k, &m);
  for (int i = 0; i < 500; ++i) {
    gm_vector_crossproduct_normalized(&k, &m, &w);
    gm_point next;
    if (gm_ellipse_point_at_angle(e, angleInFrame(*e, w), &next) != 0) return;
    *t = next;
    gm_unitvector_build(q, t, &k);
    if (std::fabs(gm_vector_angle(&k, &w) - kHalfPi) < kDeg05) return;
  }
}

double gm_ellipse_curvature_radius(double a, double b, double t) {
  if (t > kHalfPi) t = kPi - t;
  if (t < -kHalfPi) t = t + kPi;
  if (t < 0) t = -t;
  const double s = std::sin(t), c = std::cos(t);
  const double h = b * b * c * c + a * a * s * s;
  if (h < 1e-14) return 0;
  return std::pow(h, 1.5) / (a * b * s * s + a * b * c * c);
}
