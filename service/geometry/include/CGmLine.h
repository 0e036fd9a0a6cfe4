// CGmLine, CGmLineSegment and CGmPlane: infinite lines, segments and planes
// as exported value classes.
//
// Contract
// - Each is two triples of doubles: a line is a point and a unit direction, a
//   segment its start and end, a plane a point and a unit normal. Directions
//   and normals are normalised on every set and transform (a vector shorter
//   than 1e-10 stays as given). Copying is a plain copy of the six doubles.
// - Defaults: line (0, 0, 0) along (1, 0, 0); segment (0, 0, 0) to (1, 0, 0);
//   plane through (0, 0, 0) with normal (0, 0, 1).
// - The bool answers pass on the kernel function's code (gm_lines.h) as each
//   operation states; outputs are always written. Nothing allocates.
// - Parallel means within the kernel's 0.1 degree (gm_lines.h); the segment
//   tests without a tolerance use the equal-angle tolerance.
// - pointCoordinate is signed by the side of the line's point the point lies
//   on, but its magnitude is the full distance to the line's point, not the
//   length of the projection: only points on the line get their coordinate.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"

class CGmBox;

#pragma pack(push, 4)

class KZS_API CGmLine {
 public:
  CGmLine();
  CGmLine(const CGmPoint &p, const CGmVector &v);
  // Through a towards b; direction (1, 0, 0) when a and b coincide.
  CGmLine(const CGmPoint &a, const CGmPoint &b);
  CGmLine(const CGmLine &other) = default;
  CGmLine &operator=(const CGmLine &other) = default;

  void set(const CGmPoint &p, const CGmVector &v);
  void get(CGmPoint &p, CGmVector &v) const;
  CGmVector direction() const;
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);

  double distanceTo(const CGmPoint &p) const;
  double distanceToXy(const CGmPoint &p) const;
  double distanceTo(const CGmLine &other) const;  // 0 for crossing lines
  double distanceTo(const CGmLineSegment &segment) const;

  // The foot of the perpendicular from p; always true.
  bool getNearestPointTo(const CGmPoint &p, CGmPoint &out) const;
  // The point of this line nearest to the other; false for parallel lines.
  bool getNearestPointTo(const CGmLine &other, CGmPoint &out) const;
  // The foot on this line of the segment point nearest to it; always true.
  bool getNearestPointTo(const CGmLineSegment &segment, CGmPoint &out) const;
  // The point of this line at distance d from the other (gm_line_p_at_dist_from_line
  // answered 0 or 1).
  bool getPointAtDistFrom(double d, const CGmLine &other, CGmPoint &out) const;
  bool getIntersectionPointXy(const CGmLine &other, CGmPoint &out) const;
  bool getIntersectionPoint(const CGmPlane &plane, CGmPoint &out) const;
  // Where the line enters the box: true with code = the face (1 +x, 2 -x,
  // 3 +y, 4 -y, 5 +z, 6 -z); false when it misses, code = the face whose
  // plane crossing lies nearest to the line's point.
  bool getIntersectionPoint(const CGmBox &box, CGmPoint &out, int &code) const;
  double pointCoordinate(const CGmPoint &p) const;

 private:
  CGmPoint m_point;
  CGmVector m_direction;
};

class KZS_API CGmLineSegment {
 public:
  CGmLineSegment();
  CGmLineSegment(const CGmPoint &a, const CGmPoint &b);
  CGmLineSegment(const CGmLineSegment &other) = default;
  CGmLineSegment &operator=(const CGmLineSegment &other) = default;

  void set(const CGmPoint &a, const CGmPoint &b);
  void get(CGmPoint &a, CGmPoint &b) const;
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);

  bool isVertical(double tol) const;
  bool isHorizontal(double tol) const;
  bool isVertical() const;
  bool isHorizontal() const;

  double distanceTo(const CGmPoint &p) const;
  double distanceToXy(const CGmPoint &p) const;
  double distanceTo(const CGmLine &line) const;
  double distanceTo(const CGmLineSegment &other) const;

  bool getNearestPointTo(const CGmPoint &p, CGmPoint &out) const;    // always true
  bool getNearestPointTo(const CGmLine &line, CGmPoint &out) const;  // false for parallel
  bool getNearestPointTo(const CGmLineSegment &other, CGmPoint &out) const;
  // true only when the plan crossing lies on both segments.
  bool getIntersectionPointXy(const CGmLineSegment &other, CGmPoint &out) const;

 private:
  CGmPoint m_start;
  CGmPoint m_end;
};

class KZS_API CGmPlane {
 public:
  CGmPlane();
  CGmPlane(const CGmPoint &p, const CGmVector &n);
  CGmPlane(const CGmPlane &other) = default;
  CGmPlane &operator=(const CGmPlane &other) = default;

  void set(const CGmPoint &p, const CGmVector &n);
  void get(CGmPoint &p, CGmVector &n) const;
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);

  double distanceTo(const CGmPoint &p) const;
  double signedDistanceTo(const CGmPoint &p) const;  // positive on the normal's side
  // The foot of the perpendicular from p; always true for a unit normal.
  bool getNearestPointTo(const CGmPoint &p, CGmPoint &out) const;
  // false when the line is parallel to the plane within the equal-angle tolerance.
  bool getIntersectionPoint(const CGmLine &line, CGmPoint &out) const;

 private:
  CGmPoint m_point;
  CGmVector m_normal;
};

#pragma pack(pop)

static_assert(sizeof(CGmLine) == 6 * sizeof(double), "CGmLine: point, direction");
static_assert(sizeof(CGmLineSegment) == 6 * sizeof(double), "CGmLineSegment: start, end");
static_assert(sizeof(CGmPlane) == 6 * sizeof(double), "CGmPlane: point, normal");
