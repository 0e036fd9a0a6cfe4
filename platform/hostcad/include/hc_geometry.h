// Host CAD stand-in: the geometry value classes of its plug-in interface.
//
// Contract
// - Plain values of doubles; world coordinates unless a caller says else.
// - Matrices act on column vectors: p' = M * p; the translation is the last
//   column, entry[row][column].
// - Angles are radians. `AcGeVector3d::angleTo(v, ref)` measures from this
//   vector to v counter-clockwise about ref, in [0, 2 pi).
// - Tolerances: `AcGeContext::gTol` is the global one (point 1e-10, vector
//   1e-12); every test that takes a tolerance uses it by default.
#pragma once

#include "hc_types.h"

class HC_API AcGeTol {
 public:
  AcGeTol();
  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double value) { m_point = value; }
  void setEqualVector(double value) { m_vector = value; }

 private:
  double m_point;
  double m_vector;
};

struct HC_API AcGeContext {
  static AcGeTol gTol;
};

class HC_API AcGePoint2d {
 public:
  AcGePoint2d() : x(0), y(0) {}
  AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
  static const AcGePoint2d kOrigin;
  double x, y;
};

class AcGeMatrix3d;

class HC_API AcGeVector3d {
 public:
  AcGeVector3d() : x(0), y(0), z(0) {}
  AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  static const AcGeVector3d kIdentity;  // the zero vector
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d operator+(const AcGeVector3d& v) const {
    return AcGeVector3d(x + v.x, y + v.y, z + v.z);
  }
  AcGeVector3d operator-(const AcGeVector3d& v) const {
    return AcGeVector3d(x - v.x, y - v.y, z - v.z);
  }
  AcGeVector3d operator-() const { return AcGeVector3d(-x, -y, -z); }
  AcGeVector3d operator*(double s) const { return AcGeVector3d(x * s, y * s, z * s); }
  AcGeVector3d operator/(double s) const { return AcGeVector3d(x / s, y / s, z / s); }
  AcGeVector3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGeVector3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const;
  // The unit vector; the vector itself when its length is within tol.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  double angleTo(const AcGeVector3d& v) const;
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  // Vectors take only the matrix's linear part.
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

  double x, y, z;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }

class HC_API AcGePoint3d {
 public:
  AcGePoint3d() : x(0), y(0), z(0) {}
  AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  static const AcGePoint3d kOrigin;

  AcGePoint3d operator+(const AcGeVector3d& v) const {
    return AcGePoint3d(x + v.x, y + v.y, z + v.z);
  }
  AcGePoint3d operator-(const AcGeVector3d& v) const {
    return AcGePoint3d(x - v.x, y - v.y, z - v.z);
  }
  AcGeVector3d operator-(const AcGePoint3d& p) const {
    return AcGeVector3d(x - p.x, y - p.y, z - p.z);
  }
  AcGePoint3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGePoint3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }

  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

  double x, y, z;
};

class HC_API AcGeScale3d {
 public:
  AcGeScale3d() : sx(1), sy(1), sz(1) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  double sx, sy, sz;
};

class HC_API AcGeMatrix3d {
 public:
  AcGeMatrix3d();  // the identity
  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Rotation by angle about the axis through center.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // The coordinate system: its axes in the first three columns, origin last.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;
  AcGeVector3d translation() const { return AcGeVector3d(entry[0][3], entry[1][3], entry[2][3]); }
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);

  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
  // The inverse; a singular matrix answers the identity.
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert();
  bool isSingular() const;
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

  double entry[4][4];
};

class HC_API AcGeLine3d {
 public:
  AcGeLine3d() : m_direction(AcGeVector3d::kXAxis) {}
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction)
      : m_point(point), m_direction(direction) {}
  AcGePoint3d pointOnLine() const { return m_point; }
  AcGeVector3d direction() const { return m_direction; }

 private:
  AcGePoint3d m_point;
  AcGeVector3d m_direction;
};

class HC_API AcGePlane {
 public:
  AcGePlane();  // the XY plane
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  AcGePoint3d pointOnPlane() const { return m_origin; }
  AcGeVector3d normal() const { return m_normal; }
  // The point where the line meets the plane; false when the line runs
  // parallel to it (within tol's vector tolerance).
  bool intersectWith(const AcGeLine3d& line, AcGePoint3d& point,
                     const AcGeTol& tol = AcGeContext::gTol) const;

 private:
  AcGePoint3d m_origin;
  AcGeVector3d m_normal;
};
