// Moving and turning points, vectors and axes with their roll angle by a
// coordinate system.
#include <cmath>

#include "gm_vector.h"
#include "qm_objects.h"

namespace {

const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;
const double kVertical = 0.99999;  // |v.z| above it: v counts as vertical

// Only the upper-left 3 x 3 part of cs.m is used; inverse multiplies by its transpose, which
// undoes the turn for an orthonormal matrix.
gm_vector rotate(const gm_cs& cs, const gm_vector& v, int inverse) {
  const double(&m)[4][4] = cs.m;
  if (inverse) {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The two base directions of the roll angle about a unit axis v: the angle
// 0 direction b and the 90 degree direction a.
void rollBase(const gm_vector& v, gm_vector* a, gm_vector* b) {
  // Near vertical the cross product with z would vanish, so a is fixed to y; otherwise a = v x z.
  // For v = (1,0,0) this gives a = (0,-1,0) and b = a x v = (0,0,1).
  if (std::fabs(v.z) > kVertical) {
    *a = {0, 1, 0};
  } else {
    const gm_vector z = {0, 0, 1};
    gm_vector_crossproduct(&v, &z, a);
    gm_vector_normalize(a);
  }
  gm_vector_crossproduct(a, &v, b);
  gm_vector_normalize(b);
}

}  // namespace

void qm_transform_point(gm_point* p, const gm_cs* cs, int inverse) {
  if (!p || !cs) return;
  const double(&m)[4][4] = cs->m;
  if (inverse) {
    // The inverse removes the translation column first and then turns back; the forward path turns
    // first and then adds the translation.
    const gm_vector d = {p->x - m[0][3], p->y - m[1][3], p->z - m[2][3]};
    *p = rotate(*cs, d, 1);
    return;
  }
  const gm_vector r = rotate(*cs, *p, 0);
  *p = {r.x + m[0][3], r.y + m[1][3], r.z + m[2][3]};
}

void qm_transform_vector(gm_vector* v, const gm_cs* cs, int inverse) {
  // Vectors are only turned; the translation does not apply to them.
  if (!v || !cs) return;
  *v = rotate(*cs, *v, inverse);
}

void qm_perpendicular(const gm_vector* v, double degrees, gm_vector* out) {
  if (!v || !out) return;
  gm_vector u = *v;
  gm_vector_normalize(&u);
  gm_vector a;
  gm_vector b;
  rollBase(u, &a, &b);
  // 0 degrees gives b and 90 degrees gives a, so for the axis (1,0,0) an angle of 90 gives
  // (0,-1,0).
  const double c = std::cos(degrees * kDegToRad);
  const double s = std::sin(degrees * kDegToRad);
  *out = {b.x * c + a.x * s, b.y * c + a.y * s, b.z * c + a.z * s};
}

void qm_transform_axis_roll(gm_vector* axis, double* roll, const gm_cs* cs, int inverse) {
  if (!axis || !roll || !cs) return;
  gm_vector d;
  // The roll is carried as a real direction, turned with the axis, then measured again against the
  // base of the new axis; atan2 returns it between -180 and 180 degrees.
  qm_perpendicular(axis, *roll, &d);
  *axis = rotate(*cs, *axis, inverse);
  d = rotate(*cs, d, inverse);
  gm_vector u = *axis;
  gm_vector_normalize(&u);
  gm_vector a;
  gm_vector b;
  rollBase(u, &a, &b);
  *roll = std::atan2(gm_vector_dotproduct(&d, &a), gm_vector_dotproduct(&d, &b)) * kRadToDeg;
}
