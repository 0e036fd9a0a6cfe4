// CGmPoint and CGmVector: the kernel's point and vector as exported value
// classes.
//
// Contract
// - Each is exactly a gm_point (three doubles x, y, z; gm_types.h) and derives
//   from it, so a CGmPoint or CGmVector goes to any gm_ function that takes a
//   point or a vector; the conversion to double (&)[3] returns the object
//   itself. No virtual operations; nothing allocates, nothing fails.
// - Angles are radians. The angle tests use the kernel's truncated constants
//   3.14159265358979 and 1.570796326794895, and gm_vector_angle, which sees
//   an angle of 0 whenever either vector is shorter than 1e-5 (squared length
//   below 1e-10): against a zero vector, parallel is true, perpendicular and
//   opposite are false.
// - The tests without a tolerance use the kernel's equal-angle tolerance;
//   move and setFromTo leave the point where it is for a direction shorter
//   than the equal-point tolerance (gm_settings.h).
// - Normalising is gm_vector_set_len(v, 1.0): a vector of squared length
//   below 1e-20 stays as it is; a result within 1e-12 of an axis snaps onto it.
// - Transforms: transTo takes the dot products of (point - origin) with the
//   system's axis columns, transFrom is the matrix times the point (vectors
//   without the origin). No inverse is computed: transTo inverts transFrom
//   only for orthonormal systems.
// - The C functions gm_point_set, gm_vector_set, gm_point_swap and
//   gm_vector_negation are the members set, swapWith and negate.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

class CGmVector;
class CGmLine;
class CGmLineSegment;
class CGmPlane;
class CGmPointArray;
class CGmCoordSystem;

KZS_CAPI void gm_point_set(gm_point *p, double x, double y, double z);
KZS_CAPI void gm_vector_set(gm_vector *v, double x, double y, double z);
KZS_CAPI void gm_point_swap(gm_point *a, gm_point *b);
KZS_CAPI void gm_vector_negation(gm_vector *v);

#pragma pack(push, 4)

class KZS_API CGmPoint : public gm_point {
 public:
  typedef double Triple[3];

  CGmPoint();  // (0, 0, 0)
  CGmPoint(double x, double y, double z);
  CGmPoint(const double *p);  // copies p[0], p[1], p[2]
  CGmPoint(const CGmPoint &other) = default;
  CGmPoint &operator=(const CGmPoint &other) = default;
  CGmPoint &operator=(const double *p);

  operator Triple &();
  operator const Triple &() const;

  void reset();
  void set(double x, double y, double z);

  CGmPoint operator+(const CGmVector &v) const;
  CGmPoint operator-(const CGmVector &v) const;
  CGmVector operator-(const CGmPoint &other) const;  // this minus other
  CGmPoint &operator+=(const CGmVector &v);
  CGmPoint &operator-=(const CGmVector &v);

  // this = from moved by d towards to (from itself when they coincide).
  void setFromTo(const CGmPoint &from, const CGmPoint &to, double d);
  // Moved by d along v (any length); unchanged for a zero v.
  void move(const CGmVector &v, double d);
  // this = p moved by d along v.
  void move(const CGmPoint &p, const CGmVector &v, double d);
  void swapWith(CGmPoint &other);
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);
  // Right-handed rotations about the axes through the origin.
  void rotateByX(double angle);
  void rotateByY(double angle);
  void rotateByZ(double angle);
  void copyXy(const CGmPoint &p);  // (p.x, p.y, 0)
  void setMidOf(const CGmPoint &a, const CGmPoint &b);

  double distanceTo(const CGmPoint &p) const;
  double distanceToXy(const CGmPoint &p) const;  // 0 when the plan distance² is at most 1e-10
  double distanceTo(const CGmLine &line) const;
  double distanceTo(const CGmLineSegment &segment) const;
  double distanceTo(const CGmPlane &plane) const;
  double distanceTo(const CGmPointArray &points) const;  // -1 for an empty array
  double distanceToXy(const CGmLine &line) const;
  double distanceToXy(const CGmLineSegment &segment) const;
};

class KZS_API CGmVector : public gm_point {
 public:
  typedef double Triple[3];

  CGmVector();  // (0, 0, 0)
  CGmVector(double x, double y, double z);
  CGmVector(const double *v);
  CGmVector(const CGmVector &other) = default;
  CGmVector &operator=(const CGmVector &other) = default;
  CGmVector &operator=(const double *v);

  operator Triple &();
  operator const Triple &() const;

  void set(double x, double y, double z);

  CGmVector operator*(double f) const;
  CGmVector operator/(double f) const;  // division by zero is not guarded
  CGmVector &operator*=(double f);
  CGmVector &operator/=(double f);

  void build(const CGmPoint &a, const CGmPoint &b);  // this = b - a
  void negate();
  CGmVector negaCopy() const;
  void norm();
  CGmVector normCopy() const;
  CGmVector normCopyXy() const;  // z = 0, then normalised
  CGmVector defaultNormal() const;
  CGmVector normDirBetween(const CGmVector &v) const;  // unit bisector; zero for opposite vectors
  // this = unit vector from a to b, (1, 0, 0) when closer than 1e-5;
  // answers their distance (0 then).
  double buildUnitVector(const CGmPoint &a, const CGmPoint &b);

  double angleTo(const CGmVector &v) const;  // 0 to pi
  // gm_vector_angle_at_plane(this, v, n): the angle f from this to v (v a
  // unit vector), 2 pi - f when this lies on the negative side of n.
  double angleAtPlane(const CGmVector &v, const CGmVector &n) const;
  bool isParallelTo(const CGmVector &v, double tol) const;  // opposite counts
  bool isPerpendicularTo(const CGmVector &v, double tol) const;
  bool isOppositeTo(const CGmVector &v, double tol) const;
  bool isVertical(double tol) const;
  bool isHorizontal(double tol) const;
  bool isParallelTo(const CGmVector &v) const;
  bool isPerpendicularTo(const CGmVector &v) const;
  bool isOppositeTo(const CGmVector &v) const;
  bool isVertical() const;
  bool isHorizontal() const;

  double length() const;  // 0 when the squared length is below 1e-8
  void setLength(double len);
  double dotProduct(const CGmVector &v) const;
  CGmVector crossProduct(const CGmVector &v) const;      // this x v, raw
  CGmVector normCrossProduct(const CGmVector &v) const;  // this x v at length 1

  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);
};

#pragma pack(pop)

static_assert(sizeof(CGmPoint) == sizeof(gm_point), "CGmPoint is a gm_point");
static_assert(sizeof(CGmVector) == sizeof(gm_point), "CGmVector is a gm_point");
static_assert(offsetof(CGmPoint, x) == 0 && offsetof(CGmPoint, z) == 16, "CGmPoint x, y, z");
static_assert(offsetof(CGmVector, x) == 0 && offsetof(CGmVector, z) == 16, "CGmVector x, y, z");
