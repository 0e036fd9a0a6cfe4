// CGmLine, CGmLineSegment and CGmPlane over the kernel's line functions.
#include "CGmLine.h"

#include <math.h>

#include "CGmBox.h"
#include "CGmCoordSystem.h"
#include "gm_class_internal.h"
#include "gm_lines.h"
#include "gm_settings.h"
#include "gm_vector.h"

// Distance from p to the line through a along d, as r times the sine of the angle between a→p and
// d. c is that angle's cosine only when d has unit length, as every line direction stored in this
// file has. Example: p (3,4,0), a at the origin and d (1,0,0) give r 5, c 0.6, s2 0.64, and so 5 ×
// 0.8 = 4.
double gmClassPointLineDistance(const CGmPoint &p, const CGmPoint &a, const CGmVector &d) {
  CGmVector u;
  const double r = u.buildUnitVector(a, p);
  if (r < 1e-10) return 0.0;
  const double c = u.dotProduct(d);
  const double s2 = 1.0 - c * c;
  // When the squared sine falls below 1e-10, which is an angle under about 1e-5 rad, p counts as
  // on the line and an exact 0.0 comes back. The crossing-lines test relies on this exact zero.
  if (s2 < 1e-10) return 0.0;
  return r * sqrt(s2);
}

namespace {

// The point-and-direction pair of a line or plane moved by a transform, the
// direction normalised again.
void transPair(CGmPoint &p, CGmVector &v, const CGmCoordSystem &cs, bool into) {
  if (into) {
    p.transTo(cs);
    v.transTo(cs);
  } else {
    p.transFrom(cs);
    v.transFrom(cs);
  }
  // Normalising after the move keeps the unit length that the distance and projection code relies
  // on. The plane test checks this after transTo.
  v.norm();
}

}  // namespace

// ---- CGmLine

CGmLine::CGmLine() : m_point(0.0, 0.0, 0.0), m_direction(1.0, 0.0, 0.0) {}

CGmLine::CGmLine(const CGmPoint &p, const CGmVector &v) { set(p, v); }

// The direction points from a toward b, so b at (1,1,-4) from (1,1,1) gives (0,0,-1). Per the
// tests, two equal points leave the direction at (1,0,0).
CGmLine::CGmLine(const CGmPoint &a, const CGmPoint &b) : m_point(a) {
  m_direction.buildUnitVector(a, b);
}

void CGmLine::set(const CGmPoint &p, const CGmVector &v) {
  m_point = p;
  // Stored as a unit copy, so callers may pass any length: (0,3,4) becomes (0,0.6,0.8).
  m_direction = v.normCopy();
}

void CGmLine::get(CGmPoint &p, CGmVector &v) const {
  p = m_point;
  v = m_direction;
}

CGmVector CGmLine::direction() const { return m_direction; }

void CGmLine::transTo(const CGmCoordSystem &cs) { transPair(m_point, m_direction, cs, true); }

void CGmLine::transFrom(const CGmCoordSystem &cs) { transPair(m_point, m_direction, cs, false); }

double CGmLine::distanceTo(const CGmPoint &p) const {
  return gm_distance_p_line(&p, &m_point, &m_direction);
}

double CGmLine::distanceToXy(const CGmPoint &p) const {
  return gm_distance_p_line_xy(&p, &m_point, &m_direction);
}

double CGmLine::distanceTo(const CGmLine &other) const {
  // For (nearly) parallel lines q stays at this line's point; the code is not needed.
  CGmPoint q;
  // q is the point of this line at distance 0 from other, that is, its nearest point, so q's
  // distance to other is the gap between the lines. For parallel lines, q staying at this line's
  // point still gives the right value, because their gap is the same everywhere. Example: the x
  // axis and the line along y through (0,0,2) give q (0,0,0) and a distance of 2.
  gm_line_p_at_dist_from_line(&m_point, &m_direction, &other.m_point, &other.m_direction, 0.0, &q);
  return gmClassPointLineDistance(q, other.m_point, other.m_direction);
}

double CGmLine::distanceTo(const CGmLineSegment &segment) const {
  return segment.distanceTo(*this);
}

// Projects p onto the line, where t is the signed length along the unit direction. For the line
// through (-3,0,0) along x and p (4,5,6), t is 7 and out is (4,0,0). There is no failing case, so
// the result is always true.
bool CGmLine::getNearestPointTo(const CGmPoint &p, CGmPoint &out) const {
  const double t = (p - m_point).dotProduct(m_direction);
  out = m_point + m_direction * t;
  return true;
}

bool CGmLine::getNearestPointTo(const CGmLine &other, CGmPoint &out) const {
  // Only the kernel's 0 counts as found; parallel lines give false in the tests.
  return gm_line_p_at_dist_from_line(&m_point, &m_direction, &other.m_point, &other.m_direction,
                                     0.0, &out) == 0;
}

bool CGmLine::getNearestPointTo(const CGmLineSegment &segment, CGmPoint &out) const {
  CGmPoint a, b, q;
  segment.get(a, b);
  // The segment point nearest this line is found first and then dropped onto this line. The result
  // is that of the projection, which is always true.
  gm_lineseg_p_nearest_to_line(&a, &b, &m_point, &m_direction, &q);
  return getNearestPointTo(q, out);
}

bool CGmLine::getPointAtDistFrom(double d, const CGmLine &other, CGmPoint &out) const {
  return gm_line_p_at_dist_from_line(&m_point, &m_direction, &other.m_point, &other.m_direction, d,
                                     &out) >= 0;
}

bool CGmLine::getIntersectionPointXy(const CGmLine &other, CGmPoint &out) const {
  return gm_line_intersection_xy(&m_point, &m_direction, &other.m_point, &other.m_direction,
                                 &out) == 0;
}

bool CGmLine::getIntersectionPoint(const CGmPlane &plane, CGmPoint &out) const {
  return plane.getIntersectionPoint(*this, out);
}

bool CGmLine::getIntersectionPoint(const CGmBox &box, CGmPoint &out, int &code) const {
  return box.getIntersectionPoint(*this, out, code);
}

// The result is the full distance from the line's point to p, signed by whether p lies ahead of or
// behind that point, not the projected length. For example, (3,4,0) on the x axis gives 5, not 3.
double CGmLine::pointCoordinate(const CGmPoint &p) const {
  CGmVector u;
  const double r = u.buildUnitVector(m_point, p);
  // A point within 1e-9 of the line's point has coordinate 0.
  if (r < 1e-9) return 0.0;
  const double c = u.dotProduct(m_direction);
  // Rounding can push the cosine just past ±1. Returning ±r there keeps acos from being called
  // outside its domain, where it would give NaN.
  if (c > 1.0) return r;
  if (c < -1.0) return -r;
  // The truncated pi/2: a point straight across the line (acos(0) in full
  // precision) counts as behind.
  return acos(c) > GM_HALF_PI ? -r : r;
}

// ---- CGmLineSegment

CGmLineSegment::CGmLineSegment() : m_start(0.0, 0.0, 0.0), m_end(1.0, 0.0, 0.0) {}

// Endpoints are stored as given. A segment keeps no normalised direction, and a zero-length
// segment is accepted.
CGmLineSegment::CGmLineSegment(const CGmPoint &a, const CGmPoint &b) : m_start(a), m_end(b) {}

void CGmLineSegment::set(const CGmPoint &a, const CGmPoint &b) {
  m_start = a;
  m_end = b;
}

void CGmLineSegment::get(CGmPoint &a, CGmPoint &b) const {
  a = m_start;
  b = m_end;
}

void CGmLineSegment::transTo(const CGmCoordSystem &cs) {
  m_start.transTo(cs);
  m_end.transTo(cs);
}

void CGmLineSegment::transFrom(const CGmCoordSystem &cs) {
  m_start.transFrom(cs);
  m_end.transFrom(cs);
}

bool CGmLineSegment::isVertical(double tol) const {
  return gm_lineseg_is_vertical(&m_start, &m_end, tol) != 0;
}

// Both tests take the angle tolerance in radians, since the default overloads pass
// gm_equangle_tolerance_rad(). A segment rising 0.1 over 4, about 0.025 rad, is horizontal with
// 0.05 but not with the default.
bool CGmLineSegment::isHorizontal(double tol) const {
  return gm_lineseg_is_horizontal(&m_start, &m_end, tol) != 0;
}

bool CGmLineSegment::isVertical() const { return isVertical(gm_equangle_tolerance_rad()); }

bool CGmLineSegment::isHorizontal() const { return isHorizontal(gm_equangle_tolerance_rad()); }

double CGmLineSegment::distanceTo(const CGmPoint &p) const {
  return gm_distance_p_lineseg(&p, &m_start, &m_end);
}

double CGmLineSegment::distanceToXy(const CGmPoint &p) const {
  return gm_distance_p_lineseg_xy(&p, &m_start, &m_end);
}

double CGmLineSegment::distanceTo(const CGmLine &line) const {
  CGmPoint a, q;
  CGmVector d;
  line.get(a, d);
  gm_lineseg_p_nearest_to_line(&m_start, &m_end, &a, &d, &q);
  // Finds the segment point nearest the line, then measures that point against the line. For
  // (0,1,3)-(0,5,3) and the x axis, this is the start, sqrt(1 + 9) = sqrt 10 away.
  return gmClassPointLineDistance(q, a, d);
}

double CGmLineSegment::distanceTo(const CGmLineSegment &other) const {
  return gm_distance_lineseg_lineseg(&m_start, &m_end, &other.m_start, &other.m_end);
}

bool CGmLineSegment::getNearestPointTo(const CGmPoint &p, CGmPoint &out) const {
  // Clamps to the segment, so (9,9,9) on (0,0,0)-(4,0,0) gives the end (4,0,0). The result is
  // always true.
  gm_lineseg_p_nearest_to_p(&m_start, &m_end, &p, &out);
  return true;
}

bool CGmLineSegment::getNearestPointTo(const CGmLine &line, CGmPoint &out) const {
  CGmPoint a;
  CGmVector d;
  line.get(a, d);
  // Any non-negative code counts as success; a line parallel to the segment gives false in the
  // tests.
  return gm_lineseg_p_nearest_to_line(&m_start, &m_end, &a, &d, &out) >= 0;
}

bool CGmLineSegment::getNearestPointTo(const CGmLineSegment &other, CGmPoint &out) const {
  return gm_lineseg_p_nearest_to_lineseg(&m_start, &m_end, &other.m_start, &other.m_end, &out) >= 0;
}

bool CGmLineSegment::getIntersectionPointXy(const CGmLineSegment &other, CGmPoint &out) const {
  return gm_lineseg_intersection_xy(&m_start, &m_end, &other.m_start, &other.m_end, &out) == 0;
}

// ---- CGmPlane

CGmPlane::CGmPlane() : m_point(0.0, 0.0, 0.0), m_normal(0.0, 0.0, 1.0) {}

CGmPlane::CGmPlane(const CGmPoint &p, const CGmVector &n) { set(p, n); }

void CGmPlane::set(const CGmPoint &p, const CGmVector &n) {
  m_point = p;
  m_normal = n.normCopy();
}

void CGmPlane::get(CGmPoint &p, CGmVector &n) const {
  p = m_point;
  n = m_normal;
}

void CGmPlane::transTo(const CGmCoordSystem &cs) { transPair(m_point, m_normal, cs, true); }

void CGmPlane::transFrom(const CGmCoordSystem &cs) { transPair(m_point, m_normal, cs, false); }

double CGmPlane::distanceTo(const CGmPoint &p) const { return fabs(signedDistanceTo(p)); }

double CGmPlane::signedDistanceTo(const CGmPoint &p) const {
  // Positive on the side the normal points to. Because set stores the normal as unit, the plane
  // through (0,0,1) with normal (0,0,2) gives -2 for a point at z = -1.
  return (p - m_point).dotProduct(m_normal);
}

bool CGmPlane::getNearestPointTo(const CGmPoint &p, CGmPoint &out) const {
  // The foot of p is where the line from p along the normal meets the plane. For the plane z = 1,
  // (5,6,-1) gives (5,6,1).
  return gm_line_plane_intersection(&p, &m_normal, &m_point, &m_normal, &out) == 0;
}

bool CGmPlane::getIntersectionPoint(const CGmLine &line, CGmPoint &out) const {
  CGmPoint a;
  CGmVector d;
  line.get(a, d);
  // False for a line parallel to the plane, such as the x axis against z = 1.
  return gm_line_plane_intersection(&a, &d, &m_point, &m_normal, &out) == 0;
}
