// Geometry value classes of the host interface.
#include "hc_geometry.h"

#include <cmath>
#include <utility>

namespace {
const double kPi = 3.14159265358979323846;
}

// By default, points compare within 1e-10 and vectors within 1e-12. AcGeContext::gTol on the next
// line is a global built with these same defaults.
AcGeTol::AcGeTol() : m_point(1e-10), m_vector(1e-12) {}
AcGeTol AcGeContext::gTol;

const AcGePoint2d AcGePoint2d::kOrigin(0, 0);
const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);
// Unlike the matrix kIdentity, the vector kIdentity is the zero vector (0,0,0).
const AcGeVector3d AcGeVector3d::kIdentity(0, 0, 0);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);
// The default constructor calls setToIdentity, so kIdentity is the 4x4 identity.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

// ---- vectors ----------------------------------------------------------------

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  // This is the right-handed cross product, so kXAxis × kYAxis gives (0,0,1).
  return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  double len = length();
  // A vector within the vector tolerance of zero comes back unchanged, not unit length. Callers
  // that need a unit vector must test isZeroLength first.
  if (len <= tol.equalVector()) return *this;
  return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  // A zero-length vector is never parallel to anything, not even to another zero vector.
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // The length of the cross product of the two unit vectors is the sine of the angle between them.
  // Opposite directions therefore count as parallel too. The normal() calls here use the default
  // tolerance, not tol.
  return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  double lengths = length() * v.length();
  // If either vector has zero length, the angle is 0.
  if (lengths == 0) return 0;
  // atan2 of |a×b| and a·b gives the unsigned angle in [0, π]. It stays accurate near 0 and π,
  // where acos loses precision.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  double angle = angleTo(v);
  // When the cross product points against the reference, the angle is measured the long way round,
  // which maps it into [0, 2π). Example: from X to -Y about Z, the cross is (0,0,-1), so π/2
  // becomes 3π/2.
  if (crossProduct(v).dotProduct(reference) < 0) angle = 2 * kPi - angle;
  if (angle >= 2 * kPi) angle -= 2 * kPi;
  return angle;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  // Vector transformBy uses only the upper 3x3 block, so the rotation's centre has no effect here.
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  // The copy is needed because x is overwritten before y and z are computed from the old values.
  AcGeVector3d v(*this);
  x = m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z;
  y = m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z;
  z = m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z;
  return *this;
}

// ---- points -----------------------------------------------------------------

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  // Points compare by distance against the point tolerance, not the vector one.
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  AcGePoint3d p(*this);
  // The bottom row gives the homogeneous w. For affine matrices it is 1, and a w of 0 is treated
  // as 1 so nothing divides by zero.
  double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  if (w == 0) w = 1;
  x = (m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3]) / w;
  y = (m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3]) / w;
  z = (m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3]) / w;
  return *this;
}

// ---- matrices ---------------------------------------------------------------

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

// Entries are stored as entry[row][col]. Translation lives in column 3, so a point is a column
// vector and the result is p' = M p.
AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
  setToIdentity();
  AcGeVector3d u = axis.normal();
  // A zero axis leaves the matrix as the identity.
  if (u.isZeroLength()) return *this;
  // This is the axis-angle rotation matrix. A positive angle turns counter-clockwise about u. With
  // u = Z and π/2, entry[0][1] = -1 and entry[1][0] = 1, so X maps to Y.
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  entry[0][0] = t * u.x * u.x + c;
  entry[0][1] = t * u.x * u.y - s * u.z;
  entry[0][2] = t * u.x * u.z + s * u.y;
  entry[1][0] = t * u.x * u.y + s * u.z;
  entry[1][1] = t * u.y * u.y + c;
  entry[1][2] = t * u.y * u.z - s * u.x;
  entry[2][0] = t * u.x * u.z - s * u.y;
  entry[2][1] = t * u.y * u.z + s * u.x;
  entry[2][2] = t * u.z * u.z + c;
  // Rotation about the centre: p' = R (p - c) + c.
  AcGeVector3d cv = center.asVector();
  AcGeVector3d rc = cv;
  // Here only the 3x3 block is set, so rc = R c. The translation column then becomes c - R c.
  // Example: a quarter turn about Z at (1,1,0) gives R c = (-1,1,0), so the translation is
  // (2,0,0).
  rc.transformBy(*this);
  entry[0][3] = cv.x - rc.x;
  entry[1][3] = cv.y - rc.y;
  entry[2][3] = cv.z - rc.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  // Each axis becomes a column, so local (1,0,0) maps to origin + xAxis. The axes are neither
  // normalized nor checked for orthogonality.
  const AcGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c) {
    entry[0][c] = axes[c]->x;
    entry[1][c] = axes[c]->y;
    entry[2][c] = axes[c]->z;
  }
  entry[0][3] = origin.x;
  entry[1][3] = origin.y;
  entry[2][3] = origin.z;
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  // Reading the columns back is the exact reverse of setCoordSystem's layout.
  origin = AcGePoint3d(entry[0][3], entry[1][3], entry[2][3]);
  xAxis = AcGeVector3d(entry[0][0], entry[1][0], entry[2][0]);
  yAxis = AcGeVector3d(entry[0][1], entry[1][1], entry[2][1]);
  zAxis = AcGeVector3d(entry[0][2], entry[1][2], entry[2][2]);
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
  AcGeMatrix3d m;
  return m.setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis,
                                    const AcGePoint3d& center) {
  AcGeMatrix3d m;
  return m.setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      // The product is the standard row-by-column one. (A*B) applied to a point applies B first,
      // then A.
      for (int k = 0; k < 4; ++k) sum += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = sum;
    }
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }
// preMultBy makes left act after this matrix. postMultBy, on the next line, makes right act before
// it.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }

// Gauss-Jordan elimination with partial pivoting on the whole 4x4 matrix.
static bool invertInto(const AcGeMatrix3d& m, AcGeMatrix3d& out) {
  // The augmented matrix [M | I] becomes [I | M⁻¹] once elimination finishes.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m.entry[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // Partial pivoting picks the row with the largest magnitude in this column to limit rounding
    // error.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // A pivot this small counts as singular. The function returns false and leaves out untouched.
    if (std::fabs(a[pivot][col]) < 1e-300) return false;
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    double p = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r][col];
      // Rows that already have a zero in the pivot column need no elimination.
      if (f == 0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.entry[r][c] = a[r][c + 4];
  return true;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d r;
  // A singular matrix yields the identity rather than an error, so callers tell the two cases
  // apart with isSingular.
  if (!invertInto(*this, r)) r.setToIdentity();
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::invert() { return *this = inverse(); }

bool AcGeMatrix3d::isSingular() const {
  AcGeMatrix3d r;
  // isSingular runs the full inversion and discards the result.
  return !invertInto(*this, r);
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector() * 1e3) return false;
  return true;
}

// ---- planes -----------------------------------------------------------------

AcGePlane::AcGePlane() : m_normal(AcGeVector3d::kZAxis) {}

// The normal is stored as a unit vector. A zero normal stays zero, because normal() returns it
// unchanged.
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal)
    : m_origin(origin), m_normal(normal.normal()) {}

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis,
                     const AcGeVector3d& vAxis)
    : m_origin(origin), m_normal(uAxis.crossProduct(vAxis).normal()) {}

bool AcGePlane::intersectWith(const AcGeLine3d& line, AcGePoint3d& point,
                              const AcGeTol& tol) const {
  AcGeVector3d d = line.direction().normal();
  double along = m_normal.dotProduct(d);
  // A line parallel to the plane gets no hit, and so does a line lying in it.
  if (std::fabs(along) <= tol.equalVector()) return false;
  // Solving n·(P + d t − O) = 0 gives t. Example: the plane at z=2 with normal Z, and the line
  // from (1,1,9) along -Z, give along = -1 and t = 7, so the hit is (1,1,2).
  double t = m_normal.dotProduct(m_origin - line.pointOnLine()) / along;
  point = line.pointOnLine() + d * t;
  return true;
}
