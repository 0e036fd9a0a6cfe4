// CGmCoordSystem over the kernel's coordinate-system functions.
#include "CGmCoordSystem.h"

#include <math.h>
#include <string.h>

#include "gm_cs.h"

// ---- C functions of the same bodies

void gm_cs_set_origo(gm_cs *cs, const gm_point *origin) {
  // A null origin leaves the matrix unchanged. Otherwise the origin goes into column 3 of the
  // first three rows, and m[3][3] is set to 1 so the last row stays homogeneous.
  if (!origin) return;
  cs->m[0][3] = origin->x;
  cs->m[1][3] = origin->y;
  cs->m[2][3] = origin->z;
  cs->m[3][3] = 1.0;
}

// Each part is read by its own getter. The tests pass null for the outputs they do not want and
// read only the rest.
void gm_cs_get_vectors(const gm_cs *cs, gm_point *origin, gm_vector *x, gm_vector *y,
                       gm_vector *z) {
  gm_cs_get_origo(cs, origin);
  gm_cs_get_x(cs, x);
  gm_cs_get_y(cs, y);
  gm_cs_get_z(cs, z);
}

namespace {

// The kernel's degree factor: its truncated pi over 180.
const double kRadPerDegree = 0.017453292519943278;

enum Axis { kAxisX, kAxisY, kAxisZ };

// The identity with the rotation block of the axis: a positive angle turns
// counter-clockwise seen from the axis tip.
CGmCoordSystem rotationAbout(Axis axis, float degrees) {
  // The float is widened to double before the multiply, so 30.0f gives the same angle as 30.0,
  // which is why the test can compare the sine exactly.
  const double a = static_cast<double>(degrees) * kRadPerDegree;
  const double c = cos(a), s = sin(a);
  CGmCoordSystem r;
  // The rows and columns the 2x2 block covers are (1,2) for x, (0,2) for y and (0,1) for z.
  const int i = axis == kAxisX ? 1 : 0;  // the two rows and columns the block covers
  const int j = axis == kAxisZ ? 1 : 2;
  r.m[i][i] = c;
  r.m[j][j] = c;
  // About y the signs swap: the block runs z to x.
  const double sign = axis == kAxisY ? -1.0 : 1.0;
  // For z at 90 degrees this sets m[0][1] = -1 and m[1][0] = 1, so column 0 (the x axis) becomes
  // (0,1,0) and column 1 (the y axis) becomes (-1,0,0).
  r.m[i][j] = -s * sign;
  r.m[j][i] = s * sign;
  return r;
}

}  // namespace

CGmCoordSystem::CGmCoordSystem() { setIdentity(); }

// Copies all 16 doubles with no check of the values, so a singular or non-affine matrix is taken
// as it is.
CGmCoordSystem &CGmCoordSystem::operator=(const double (*matrix)[4]) {
  memcpy(m, matrix, sizeof m);
  return *this;
}

// Returns the stored matrix itself, not a copy, so writes through it change this system.
CGmCoordSystem::operator Matrix &() { return m; }

CGmCoordSystem::operator const Matrix &() const { return m; }

// y is passed as null and built by the kernel. The test shows the result normalised even when x
// and z have length 2.
void CGmCoordSystem::init(const CGmPoint &origin, const CGmVector &x, const CGmVector &z) {
  gm_cs_init(this, &origin, &x, nullptr, &z);
}

// Each setter is given its own pointer, and a null pointer leaves that part as it was.
void CGmCoordSystem::set(const CGmPoint *origin, const CGmVector *x, const CGmVector *y,
                         const CGmVector *z) {
  setOrigo(origin);
  setX(x);
  setY(y);
  setZ(z);
}

void CGmCoordSystem::setOrigo(const CGmPoint *origin) { gm_cs_set_origo(this, origin); }

void CGmCoordSystem::setX(const CGmVector *x) { gm_cs_set_x(this, x); }

void CGmCoordSystem::setY(const CGmVector *y) { gm_cs_set_y(this, y); }

void CGmCoordSystem::setZ(const CGmVector *z) { gm_cs_set_z(this, z); }

void CGmCoordSystem::get(CGmPoint *origin, CGmVector *x, CGmVector *y, CGmVector *z) const {
  gm_cs_get_vectors(this, origin, x, y, z);
}

CGmPoint CGmCoordSystem::origo() const {
  CGmPoint p;
  gm_cs_get_origo(this, &p);
  return p;
}

CGmVector CGmCoordSystem::x() const {
  CGmVector v;
  gm_cs_get_x(this, &v);
  return v;
}

CGmVector CGmCoordSystem::y() const {
  CGmVector v;
  gm_cs_get_y(this, &v);
  return v;
}

CGmVector CGmCoordSystem::z() const {
  CGmVector v;
  gm_cs_get_z(this, &v);
  return v;
}

void CGmCoordSystem::setIdentity() { gm_cs_identity(this); }

// Multiplies on the right: the other transform is applied in this system's own frame before this
// one.
void CGmCoordSystem::multiplyWith(const CGmCoordSystem &other) { *this = multipliedWith(other); }

CGmCoordSystem CGmCoordSystem::multipliedWith(const CGmCoordSystem &other) const {
  CGmCoordSystem out;  // gm_cs_multiply must not write over an input
  gm_cs_multiply(this, &other, &out);
  return out;
}

bool CGmCoordSystem::inverse() { return setInversedOf(*this); }

bool CGmCoordSystem::setInversedOf(const CGmCoordSystem &other) {
  // A singular matrix leaves this system as it was.
  return gm_cs_inverse(&other, this) == 0;
}

// Because of the right multiply, each turn is about the system's current axis, not the world axis.
void CGmCoordSystem::rotateByX(float degrees) { multiplyWith(rotationAbout(kAxisX, degrees)); }

void CGmCoordSystem::rotateByY(float degrees) { multiplyWith(rotationAbout(kAxisY, degrees)); }

void CGmCoordSystem::rotateByZ(float degrees) { multiplyWith(rotationAbout(kAxisZ, degrees)); }

// Builds a and b and returns a times the inverse of b, which carries coordinates given in
// placement 2 into placement 1. If b is singular, the result is false and this system keeps its
// old value.
bool CGmCoordSystem::initForMoveAndRotate(const CGmPoint &p1, const CGmVector &x1,
                                          const CGmVector &z1, const CGmPoint &p2,
                                          const CGmVector &x2, const CGmVector &z2) {
  CGmCoordSystem a, b;
  a.init(p1, x1, z1);
  b.init(p2, x2, z2);
  if (!b.inverse()) return false;
  *this = a.multipliedWith(b);
  return true;
}

// The origin is the negated offset. transTo of the world origin therefore gives (dx,dy,dz), and
// transFrom gives the negation.
void CGmCoordSystem::initForMove(double dx, double dy, double dz) {
  setIdentity();
  const CGmPoint origin(-dx, -dy, -dz);
  setOrigo(&origin);
}
