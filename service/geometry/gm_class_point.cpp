// CGmPoint and CGmVector over the kernel's point and vector functions.
#include "CGmPoint.h"

#include <math.h>

#include "CGmCoordSystem.h"
#include "CGmLine.h"
#include "CGmPointArray.h"
#include "gm_class_internal.h"
#include "gm_cs.h"
#include "gm_lines.h"
#include "gm_settings.h"
#include "gm_vector.h"

// ---- C functions of the same bodies

void gm_point_set(gm_point *p, double x, double y, double z) {
  p->x = x;
  p->y = y;
  p->z = z;
}

// Passing the vector to gm_point_set means gm_vector is accepted wherever a gm_point pointer is
// wanted.
void gm_vector_set(gm_vector *v, double x, double y, double z) { gm_point_set(v, x, y, z); }

void gm_point_swap(gm_point *a, gm_point *b) {
  const gm_point t = *a;
  *a = *b;
  *b = t;
}

void gm_vector_negation(gm_vector *v) {
  v->x = -v->x;
  v->y = -v->y;
  v->z = -v->z;
}

// ---- CGmPoint

CGmPoint::CGmPoint() { gm_point_set(this, 0.0, 0.0, 0.0); }

CGmPoint::CGmPoint(double px, double py, double pz) { gm_point_set(this, px, py, pz); }

// p must point at three doubles, read as x, y, z.
CGmPoint::CGmPoint(const double *p) { gm_point_set(this, p[0], p[1], p[2]); }

CGmPoint &CGmPoint::operator=(const double *p) {
  gm_point_set(this, p[0], p[1], p[2]);
  return *this;
}

// Gives the point's own storage as a Triple without copying, so writes through the reference
// change the point.
CGmPoint::operator Triple &() { return *reinterpret_cast<Triple *>(this); }

CGmPoint::operator const Triple &() const { return *reinterpret_cast<const Triple *>(this); }

void CGmPoint::reset() { gm_point_set(this, 0.0, 0.0, 0.0); }

void CGmPoint::set(double px, double py, double pz) { gm_point_set(this, px, py, pz); }

CGmPoint CGmPoint::operator+(const CGmVector &v) const {
  return CGmPoint(x + v.x, y + v.y, z + v.z);
}

CGmPoint CGmPoint::operator-(const CGmVector &v) const {
  return CGmPoint(x - v.x, y - v.y, z - v.z);
}

// Point minus point is a vector, while point plus or minus a vector is a point.
CGmVector CGmPoint::operator-(const CGmPoint &other) const {
  return CGmVector(x - other.x, y - other.y, z - other.z);
}

// Compound forms reuse the binary operators, so both paths give the same result.
CGmPoint &CGmPoint::operator+=(const CGmVector &v) {
  *this = *this + v;
  return *this;
}

CGmPoint &CGmPoint::operator-=(const CGmVector &v) {
  *this = *this - v;
  return *this;
}

void CGmPoint::setFromTo(const CGmPoint &from, const CGmPoint &to, double d) {
  gm_point_move_p(this, &from, &to, d);
}

// this is both source and destination of the kernel move.
void CGmPoint::move(const CGmVector &v, double d) { gm_point_move_v(this, this, &v, d); }

void CGmPoint::move(const CGmPoint &p, const CGmVector &v, double d) {
  gm_point_move_v(this, &p, &v, d);
}

void CGmPoint::swapWith(CGmPoint &other) { gm_point_swap(this, &other); }

// Transforms in place: the kernel reads the point and writes the result back to it.
void CGmPoint::transTo(const CGmCoordSystem &cs) { gm_point_trans_to_cs(this, &cs, this); }

void CGmPoint::transFrom(const CGmCoordSystem &cs) { gm_point_trans_from_cs(this, &cs, this); }

void CGmPoint::rotateByX(double angle) { gm_point_rotate_by_x(this, angle); }

void CGmPoint::rotateByY(double angle) { gm_point_rotate_by_y(this, angle); }

void CGmPoint::rotateByZ(double angle) { gm_point_rotate_by_z(this, angle); }

void CGmPoint::copyXy(const CGmPoint &p) { gm_point_copy_xy(this, &p); }

void CGmPoint::setMidOf(const CGmPoint &a, const CGmPoint &b) { gm_point_copy_mid(this, &a, &b); }

double CGmPoint::distanceTo(const CGmPoint &p) const { return gm_distance(this, &p); }

double CGmPoint::distanceToXy(const CGmPoint &p) const { return gm_distance_xy(this, &p); }

// Distance to the infinite line, taken from the line's point and direction.
double CGmPoint::distanceTo(const CGmLine &line) const {
  CGmPoint a;
  CGmVector d;
  line.get(a, d);
  return gmClassPointLineDistance(*this, a, d);
}

double CGmPoint::distanceTo(const CGmLineSegment &segment) const {
  CGmPoint a, b;
  segment.get(a, b);
  return gm_distance_p_lineseg(this, &a, &b);
}

double CGmPoint::distanceTo(const CGmPlane &plane) const { return plane.distanceTo(*this); }

double CGmPoint::distanceTo(const CGmPointArray &points) const {
  // An empty array returns −1; a real distance is never negative, so the value marks the failure.
  if (points.length() < 1) return -1.0;
  return gm_distance_poly_p(points.arrayPtr(), points.length(), this);
}

// The Xy variants measure in the xy plane only.
double CGmPoint::distanceToXy(const CGmLine &line) const {
  CGmPoint a;
  CGmVector d;
  line.get(a, d);
  return gm_distance_p_line_xy(this, &a, &d);
}

double CGmPoint::distanceToXy(const CGmLineSegment &segment) const {
  CGmPoint a, b;
  segment.get(a, b);
  return gm_distance_p_lineseg_xy(this, &a, &b);
}

// ---- CGmVector

CGmVector::CGmVector() { gm_vector_set(this, 0.0, 0.0, 0.0); }

CGmVector::CGmVector(double vx, double vy, double vz) { gm_vector_set(this, vx, vy, vz); }

CGmVector::CGmVector(const double *v) { gm_vector_set(this, v[0], v[1], v[2]); }

CGmVector &CGmVector::operator=(const double *v) {
  gm_vector_set(this, v[0], v[1], v[2]);
  return *this;
}

CGmVector::operator Triple &() { return *reinterpret_cast<Triple *>(this); }

CGmVector::operator const Triple &() const { return *reinterpret_cast<const Triple *>(this); }

void CGmVector::set(double vx, double vy, double vz) { gm_vector_set(this, vx, vy, vz); }

CGmVector CGmVector::operator*(double f) const { return CGmVector(x * f, y * f, z * f); }

CGmVector CGmVector::operator/(double f) const { return CGmVector(x / f, y / f, z / f); }

CGmVector &CGmVector::operator*=(double f) {
  *this = *this * f;
  return *this;
}

CGmVector &CGmVector::operator/=(double f) {
  *this = *this / f;
  return *this;
}

// Gives the vector from a to b.
void CGmVector::build(const CGmPoint &a, const CGmPoint &b) { *this = b - a; }

void CGmVector::negate() { gm_vector_negation(this); }

// Negates a copy, so the vector itself is unchanged.
CGmVector CGmVector::negaCopy() const {
  CGmVector v = *this;
  v.negate();
  return v;
}

void CGmVector::norm() { gm_vector_normalize(this); }

CGmVector CGmVector::normCopy() const {
  CGmVector v = *this;
  v.norm();
  return v;
}

CGmVector CGmVector::normCopyXy() const {
  // Drops z before normalizing: (3,4,7) gives (0.6,0.8,0).
  CGmVector v(x, y, 0.0);
  v.norm();
  return v;
}

CGmVector CGmVector::defaultNormal() const {
  CGmVector out;
  gm_vector_default_normal(this, &out);
  return out;
}

CGmVector CGmVector::normDirBetween(const CGmVector &v) const {
  CGmVector out;
  gm_vector_normalized_midway(this, &v, &out);
  return out;
}

// Stores the vector built from a and b in this and returns the kernel's return value.
double CGmVector::buildUnitVector(const CGmPoint &a, const CGmPoint &b) {
  return gm_unitvector_build(&a, &b, this);
}

double CGmVector::angleTo(const CGmVector &v) const { return gm_vector_angle(this, &v); }

double CGmVector::angleAtPlane(const CGmVector &v, const CGmVector &n) const {
  return gm_vector_angle_at_plane(this, &v, &n);
}

bool CGmVector::isParallelTo(const CGmVector &v, double tol) const {
  return gm_vector_are_parallel(this, &v, tol) != 0;
}

bool CGmVector::isPerpendicularTo(const CGmVector &v, double tol) const {
  return gm_vector_are_perpendicular(this, &v, tol) != 0;
}

bool CGmVector::isOppositeTo(const CGmVector &v, double tol) const {
  return gm_vector_are_against(this, &v, tol) != 0;
}

bool CGmVector::isVertical(double tol) const {
  // Tests the vector as a segment from the origin to its tip.
  const gm_point origin{0.0, 0.0, 0.0};
  return gm_lineseg_is_vertical(&origin, this, tol) != 0;
}

bool CGmVector::isHorizontal(double tol) const {
  const gm_point origin{0.0, 0.0, 0.0};
  return gm_lineseg_is_horizontal(&origin, this, tol) != 0;
}

// These overloads use the current angle tolerance, which Gm::setEquFiiTole changes for every later
// call.
bool CGmVector::isParallelTo(const CGmVector &v) const {
  return isParallelTo(v, gm_equangle_tolerance_rad());
}

bool CGmVector::isPerpendicularTo(const CGmVector &v) const {
  return isPerpendicularTo(v, gm_equangle_tolerance_rad());
}

bool CGmVector::isOppositeTo(const CGmVector &v) const {
  return isOppositeTo(v, gm_equangle_tolerance_rad());
}

bool CGmVector::isVertical() const { return isVertical(gm_equangle_tolerance_rad()); }

bool CGmVector::isHorizontal() const { return isHorizontal(gm_equangle_tolerance_rad()); }

double CGmVector::length() const { return gm_vector_get_len(this); }

void CGmVector::setLength(double len) { gm_vector_set_len(this, len); }

double CGmVector::dotProduct(const CGmVector &v) const { return gm_vector_dotproduct(this, &v); }

CGmVector CGmVector::crossProduct(const CGmVector &v) const {
  CGmVector out;
  gm_vector_crossproduct(this, &v, &out);
  return out;
}

// Like crossProduct, but the kernel also normalizes the result.
CGmVector CGmVector::normCrossProduct(const CGmVector &v) const {
  CGmVector out;
  gm_vector_crossproduct_normalized(this, &v, &out);
  return out;
}

// Both vector transforms work in place through the kernel.
void CGmVector::transTo(const CGmCoordSystem &cs) { gm_vector_trans_to_cs(this, &cs, this); }

void CGmVector::transFrom(const CGmCoordSystem &cs) { gm_vector_trans_from_cs(this, &cs, this); }
