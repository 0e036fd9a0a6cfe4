// CGmCoordSystem: the kernel's coordinate system (a gm_cs) as an exported
// value class.
//
// Contract
// - Exactly a gm_cs (gm_types.h, gm_cs.h): 16 doubles, row-major, the x, y, z
//   axes in columns 0 to 2 and the origin in column 3, row 3 (0, 0, 0, 1). It
//   derives from gm_cs, so it goes to every gm_cs_ function, and converts to
//   double (&)[4][4] as itself. A new system is the identity.
// - init normalises the axes it is given (it does not make them
//   perpendicular); set, setOrigo and setX/Y/Z store vectors unchanged, and a
//   null argument leaves its column alone.
// - Rotations take float degrees, widened to double and multiplied by
//   0.017453292519943278 (the kernel's 3.14159265358979 / 180); the system
//   turns about its own axis, counter-clockwise seen from the axis tip.
// - inverse, setInversedOf and initForMoveAndRotate answer false for a
//   singular matrix (no pivot above 1e-10) and then leave the object as it was.
// - initForMove(dx, dy, dz): transforming a point INTO this system moves it by
//   (dx, dy, dz).
// - gm_cs_set_origo and gm_cs_get_vectors are setOrigo and get.
// - Nothing allocates.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI void gm_cs_set_origo(gm_cs *cs, const gm_point *origin);
KZS_CAPI void gm_cs_get_vectors(const gm_cs *cs, gm_point *origin, gm_vector *x, gm_vector *y,
                                gm_vector *z);

#pragma pack(push, 4)

class KZS_API CGmCoordSystem : public gm_cs {
 public:
  typedef double Matrix[4][4];

  CGmCoordSystem();
  CGmCoordSystem(const CGmCoordSystem &other) = default;
  CGmCoordSystem &operator=(const CGmCoordSystem &other) = default;
  CGmCoordSystem &operator=(const double (*m)[4]);

  operator Matrix &();
  operator const Matrix &() const;

  // x and z normalised, y = the normalised z x x.
  void init(const CGmPoint &origin, const CGmVector &x, const CGmVector &z);
  void set(const CGmPoint *origin, const CGmVector *x, const CGmVector *y, const CGmVector *z);
  void setOrigo(const CGmPoint *origin);
  void setX(const CGmVector *x);
  void setY(const CGmVector *y);
  void setZ(const CGmVector *z);
  void get(CGmPoint *origin, CGmVector *x, CGmVector *y, CGmVector *z) const;
  CGmPoint origo() const;
  CGmVector x() const;
  CGmVector y() const;
  CGmVector z() const;

  void setIdentity();
  void multiplyWith(const CGmCoordSystem &other);  // this = this x other
  CGmCoordSystem multipliedWith(const CGmCoordSystem &other) const;
  bool inverse();
  bool setInversedOf(const CGmCoordSystem &other);
  void rotateByX(float degrees);
  void rotateByY(float degrees);
  void rotateByZ(float degrees);
  // this = A x inverse(B), A and B built by init from (p1, x1, z1) and
  // (p2, x2, z2): carries geometry placed at B to the same placement at A.
  bool initForMoveAndRotate(const CGmPoint &p1, const CGmVector &x1, const CGmVector &z1,
                            const CGmPoint &p2, const CGmVector &x2, const CGmVector &z2);
  void initForMove(double dx, double dy, double dz);
};

#pragma pack(pop)

static_assert(sizeof(CGmCoordSystem) == sizeof(gm_cs), "CGmCoordSystem is a gm_cs");
static_assert(offsetof(CGmCoordSystem, m) == 0, "CGmCoordSystem: the matrix itself");
