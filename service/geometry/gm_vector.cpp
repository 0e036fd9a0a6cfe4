// Vectors and points: the kernel's arithmetic on three doubles.
//
// The formulas follow the kernel's fixed evaluation order and constants so
// that results (and every tolerance decision built on them) are the same on
// both architectures.
#include "gm_vector.h"

#include <math.h>

#include "gm_settings_state.h"

namespace {

const double kZeroLen2 = 1e-10;    // a vector counts as zero below this
const double kSetLenMin2 = 1e-20;  // gm_vector_set_len refuses below this
const double kCrossMin2 = 1e-8;    // a cross product stays raw below this
const double kAxisSnap = 0.999999999999;
const double kDefaultNormalSwitch = 0.99;
const double kTiltLimit = 1.539380400258997;  // 88.2 degrees

// A unit vector lying on an axis within rounding becomes that exact axis, so
// that later equality tests and axis checks are exact.
void snapComponent(gm_vector *v, double gm_vector::*c) {
  const double value = v->*c;
  v->x = v->y = v->z = 0.0;
  v->*c = value > 0.0 ? 1.0 : -1.0;
}

void axisSnap(gm_vector *v) {
  if (fabs(v->x) > kAxisSnap)
    snapComponent(v, &gm_vector::x);
  else if (fabs(v->y) > kAxisSnap)
    snapComponent(v, &gm_vector::y);
  else if (fabs(v->z) > kAxisSnap)
    snapComponent(v, &gm_vector::z);
}

void axisSnapXy(gm_vector *v) {
  if (fabs(v->x) > kAxisSnap)
    snapComponent(v, &gm_vector::x);
  else if (fabs(v->y) > kAxisSnap)
    snapComponent(v, &gm_vector::y);
}

double len2(const gm_vector &v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

gm_vector cross(const gm_vector &a, const gm_vector &b) {
  return gm_vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The tilt test shared by the vertical and horizontal tests: h is the plan
// length (the squared plan length itself when that is tiny), z the height.
struct Tilt {
  bool valid;
  double t, h, z;
};

Tilt tiltOf(const gm_vector &d, double tol) {
  Tilt r{false, 0.0, 0.0, 0.0};
  if (tol < 0.0 || tol > kTiltLimit) return r;
  r.valid = true;
  r.t = tan(tol);
  const double h2 = d.x * d.x + d.y * d.y;
  r.h = h2 <= 1e-7 ? h2 : sqrt(h2);
  r.z = fabs(d.z);
  return r;
}

// The segment from the kernel's constant origin to the vector's tip.
gm_vector fromOrigin(const gm_vector *v) {
  const gm_point &o = gmSettings().origin;
  return gm_vector{v->x - o.x, v->y - o.y, v->z - o.z};
}

}  // namespace

double gm_unitvector_build(const gm_point *from, const gm_point *to, gm_vector *out) {
  const gm_vector d{to->x - from->x, to->y - from->y, to->z - from->z};
  const double s = len2(d);
  if (s < kZeroLen2) {
    *out = gm_vector{1.0, 0.0, 0.0};
    return 0.0;
  }
  const double l = sqrt(s);
  *out = gm_vector{d.x / l, d.y / l, d.z / l};
  axisSnap(out);
  return l;
}

double gm_unitvector_build_xy(const gm_point *from, const gm_point *to, gm_vector *out) {
  const double dx = to->x - from->x;
  const double dy = to->y - from->y;
  const double s = dx * dx + dy * dy;
  if (s < kZeroLen2) {
    *out = gm_vector{1.0, 0.0, 0.0};
    return 0.0;
  }
  const double l = sqrt(s);
  *out = gm_vector{dx / l, dy / l, 0.0};
  axisSnapXy(out);
  return l;
}

double gm_unitvector_angle(const gm_vector *a, const gm_vector *b) {
  const double c = gm_vector_dotproduct(a, b);
  if (c > 1.0) return 0.0;
  if (c < -1.0) return GM_PI;
  return acos(c);
}

double gm_vector_angle(const gm_vector *a, const gm_vector *b) {
  const double la2 = len2(*a);
  if (la2 < kZeroLen2) return 0.0;
  const double lb2 = len2(*b);
  if (lb2 < kZeroLen2) return 0.0;
  const double c = gm_vector_dotproduct(a, b) / (sqrt(lb2) * sqrt(la2));
  if (c >= 1.0) return 0.0;
  if (c <= -1.0) return GM_PI;
  return acos(c);
}

double gm_vector_angle_at_plane(const gm_vector *v, const gm_vector *r, const gm_vector *s) {
  gm_vector u;
  gm_vector_normalcopy(&u, v);
  double c = gm_vector_dotproduct(&u, r);
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  const double e = acos(c);
  return gm_vector_dotproduct(&u, s) < 0.0 ? GM_2PI - e : e;
}

int gm_vector_are_parallel(const gm_vector *a, const gm_vector *b, double tol) {
  const double angle = gm_vector_angle(a, b);
  return angle <= tol || angle >= GM_PI - tol ? 1 : 0;
}

int gm_vector_are_perpendicular(const gm_vector *a, const gm_vector *b, double tol) {
  return fabs(gm_vector_angle(a, b) - GM_HALF_PI) <= tol ? 1 : 0;
}

int gm_vector_are_against(const gm_vector *a, const gm_vector *b, double tol) {
  return gm_vector_angle(a, b) >= GM_PI - tol ? 1 : 0;
}

int gm_vector_is_vertical(const gm_vector *v, double tol) {
  const Tilt t = tiltOf(fromOrigin(v), tol);
  return t.valid && t.h <= t.z * t.t ? 1 : 0;
}

int gm_vector_is_horizontal(const gm_vector *v, double tol) {
  const Tilt t = tiltOf(fromOrigin(v), tol);
  return t.valid && t.z <= t.h * t.t ? 1 : 0;
}

void gm_vector_copy(gm_vector *out, const gm_vector *in) { *out = *in; }

void gm_point_copy(gm_point *out, const gm_point *in) { *out = *in; }

int gm_vector_normalcopy(gm_vector *out, const gm_vector *in) {
  *out = *in;
  return gm_vector_set_len(out, 1.0);
}

int gm_vector_normalcopy_xy(gm_vector *out, const gm_vector *in) {
  *out = gm_vector{in->x, in->y, 0.0};
  return gm_vector_set_len(out, 1.0);
}

void gm_vector_negacopy(gm_vector *out, const gm_vector *in) {
  *out = gm_vector{-in->x, -in->y, -in->z};
}

int gm_vector_set_len(gm_vector *v, double len) {
  const double s = len2(*v);
  if (s < kSetLenMin2) return -1;
  const double f = len / sqrt(s);
  v->x *= f;
  v->y *= f;
  v->z *= f;
  if (fabs(len - 1.0) < 1e-10) axisSnap(v);
  return 0;
}

int gm_vector_normalize(gm_vector *v) { return gm_vector_set_len(v, 1.0); }

int gm_vector_normalized_midway(const gm_vector *a, const gm_vector *b, gm_vector *out) {
  gm_vector ua, ub;
  gm_vector_normalcopy(&ua, a);  // a zero vector stays zero
  gm_vector_normalcopy(&ub, b);
  *out = gm_vector{(ua.x + ub.x) * 0.5, (ua.y + ub.y) * 0.5, (ua.z + ub.z) * 0.5};
  return gm_vector_set_len(out, 1.0);
}

void gm_vector_default_normal(const gm_vector *v, gm_vector *out) {
  gm_vector u;
  gm_vector_normalcopy(&u, v);
  const gm_settings &k = gmSettings();
  if (u.z > kDefaultNormalSwitch || u.z < -kDefaultNormalSwitch) {
    gm_vector_crossproduct_normalized(&u, &k.yAxis, out);
    return;
  }
  // The part of +z across u, pointing upwards.
  const gm_vector w = cross(u, k.zAxis);
  gm_vector_crossproduct_normalized(&w, &u, out);
  if (out->z < 0.0) gm_vector_negacopy(out, out);
}

double gm_vector_dotproduct(const gm_vector *a, const gm_vector *b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

void gm_vector_crossproduct(const gm_vector *a, const gm_vector *b, gm_vector *out) {
  *out = cross(*a, *b);
}

void gm_vector_crossproduct_normalized(const gm_vector *a, const gm_vector *b, gm_vector *out) {
  gm_vector c = cross(*a, *b);
  const double s = len2(c);
  if (s >= kCrossMin2) {
    const double l = sqrt(s);
    c = gm_vector{c.x / l, c.y / l, c.z / l};
    axisSnap(&c);
  }
  *out = c;
}

void gm_point_rotate_by_x(gm_point *p, double angle) {
  const double c = cos(angle), s = sin(angle);
  const double y = p->y * c - p->z * s;
  const double z = p->y * s + p->z * c;
  p->y = y;
  p->z = z;
}

void gm_point_rotate_by_y(gm_point *p, double angle) {
  const double c = cos(angle), s = sin(angle);
  const double x = p->x * c + p->z * s;
  const double z = p->z * c - p->x * s;
  p->x = x;
  p->z = z;
}

void gm_point_rotate_by_z(gm_point *p, double angle) {
  const double c = cos(angle), s = sin(angle);
  const double x = p->x * c - p->y * s;
  const double y = p->x * s + p->y * c;
  p->x = x;
  p->y = y;
}

void gm_point_copy_xy(gm_point *out, const gm_point *in) { *out = gm_point{in->x, in->y, 0.0}; }

void gm_point_copy_mid(gm_point *out, const gm_point *a, const gm_point *b) {
  *out = gm_point{(a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5};
}

void gm_point_copy_sum(gm_point *out, const gm_point *a, const gm_point *b) {
  *out = gm_point{a->x + b->x, a->y + b->y, a->z + b->z};
}

void gm_point_move_v(gm_point *out, const gm_point *p, const gm_vector *v, double distance) {
  const double s = len2(*v);
  // A zero tolerance would let a zero vector through to the division.
  if (s < gmSettings().equPoint2 || s == 0.0) {
    *out = *p;
    return;
  }
  const double f = distance / sqrt(s);
  *out = gm_point{p->x + v->x * f, p->y + v->y * f, p->z + v->z * f};
}

void gm_point_move_unitv(gm_point *out, const gm_point *p, const gm_vector *u, double distance) {
  *out = gm_point{p->x + u->x * distance, p->y + u->y * distance, p->z + u->z * distance};
}

void gm_point_move_p(gm_point *out, const gm_point *p, const gm_point *q, double distance) {
  const gm_vector d{q->x - p->x, q->y - p->y, q->z - p->z};
  const double s = len2(d);
  const double l = s <= 1e-10 ? 0.0 : sqrt(s);
  // A zero tolerance would let a zero length through to the division.
  if (l < gmSettings().equPoint || l == 0.0) {
    *out = *p;
    return;
  }
  const double f = distance / l;
  *out = gm_point{p->x + d.x * f, p->y + d.y * f, p->z + d.z * f};
}

void gm_point_sort_by_z(gm_point *a, gm_point *b) {
  if (a->z > b->z) {
    const gm_point t = *a;
    *a = *b;
    *b = t;
  }
}
