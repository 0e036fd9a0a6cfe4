// CGmPointArray: offsets, band outlines and common parts, measures along the
// polyline and plan tests, each forwarding to the kernel function on the
// array's storage.
#include <limits.h>

#include "CGmLine.h"
#include "CGmPointArray.h"
#include "gm_plan_polygon.h"
#include "gm_poly_lines.h"

namespace {

// a + b + c as a count; -1 (which no storage can have) when it does not fit.
int roomOf(long long a, long long b, long long c) {
  // The sum is taken in long long, so three int counts cannot wrap before the check; for example,
  // INT_MAX + 102 gives -1.
  const long long room = a + b + c;
  return room > INT_MAX ? -1 : static_cast<int>(room);
}

}  // namespace

// ---- builders (a source may be this list itself: it is copied first)

bool CGmPointArray::buildOffset(const CGmPointArray &src, const CGmVector &normal,
                                const CGmVector &side, double d) {
  // src is copied into a temporary because reserveEmpty runs on this list before src is read.
  if (&src == this) return buildOffset(CGmPointArray(src), normal, side, d);
  // Room is reserved before the length check, so a source that is too short still leaves this list
  // empty, as a single point does in the tests.
  if (!reserveEmpty(roomOf(src.m_length, 102, 0))) return false;
  if (src.m_length < 2) return false;
  int count = 0;
  const int r =
      gm_poly_build_offset(m_points, &count, src.m_points, src.m_length, &normal, &side, d);
  // m_length takes the kernel's count even when r reports a failure.
  m_length = count;
  return r == 0;
}

bool CGmPointArray::buildEdgesXy(const CGmPointArray &src, double d) {
  if (&src == this) return buildEdgesXy(CGmPointArray(src), d);
  // The band outline needs about two points per source point; a two-point line gives four corners.
  if (!reserveEmpty(roomOf(2LL * src.m_length, 102, 0))) return false;
  if (src.m_length <= 1) return false;
  // The kernel returns the point count, and a count of zero or less is a failure.
  m_length = gm_poly_edgepoints_xy(src.m_points, src.m_length, d, m_points);
  return m_length > 0;
}

bool CGmPointArray::buildUnionXy(const CGmPointArray &a, const CGmPointArray &b) {
  if (&a == this || &b == this) {
    // Both sources are copied, since either one or both may be this list.
    const CGmPointArray ca(a), cb(b);
    return buildUnionXy(ca, cb);
  }
  reset();
  if (a.m_length == 0 || b.m_length == 0) return false;
  // nmax caps the kernel's output and the storage gets 100 more. If the two lengths overflow, nmax
  // is -1 and the call fails.
  const int nmax = roomOf(a.m_length, b.m_length, 0);
  if (nmax < 0 || !preAlloc(roomOf(nmax, 100, 0))) return false;
  m_length = gm_poly_union_xy(a.m_points, a.m_length, b.m_points, b.m_length, m_points, nmax);
  // The result is a plan outline: heights are zeroed even when a source lies at another z.
  for (int i = 0; i < m_length; ++i) m_points[i].z = 0.0;
  return m_length > 0;
}

// ---- measures along the polyline

double CGmPointArray::distance() const {
  return m_length == 0 ? 0.0 : gm_poly_distance(m_points, m_length);
}

bool CGmPointArray::getPointAtDistance(CGmPoint &out, double d) const {
  if (m_length == 0) {
    out.set(0.0, 0.0, 0.0);
    return false;
  }
  // 0 from the kernel means success; a distance past the end fails, for example 25 on a length of
  // 20.
  return gm_poly_point_at_dist(m_points, m_length, d, &out) == 0;
}

bool CGmPointArray::getPointAndDirAtDistance(CGmPoint &out, CGmVector &dir, double d) const {
  if (m_length == 0) {
    out.set(0.0, 0.0, 0.0);
    dir.set(1.0, 0.0, 0.0);
    return false;
  }
  return gm_poly_point_and_dir_at_dist(m_points, m_length, d, &out, &dir) == 0;
}

bool CGmPointArray::getNearestPointTo(const CGmPoint &p, CGmPoint &out) const {
  CGmVector dir;
  return getNearestPointToAndDir(p, out, dir);
}

bool CGmPointArray::getNearestPointToAndDir(const CGmPoint &p, CGmPoint &out,
                                            CGmVector &dir) const {
  if (m_length == 0) {
    out.set(0.0, 0.0, 0.0);
    dir.set(1.0, 0.0, 0.0);
    return false;
  }
  // The kernel's result is not checked, so any non-empty list reports true.
  gm_poly_p_nearest_to_p(m_points, m_length, &p, &out, &dir);
  return true;
}

// ---- plan tests

double CGmPointArray::areaXy() const {
  return m_length == 0 ? 0.0 : gm_poly_area_xy(m_points, m_length);
}

int CGmPointArray::pointInsideXy(const CGmPoint &p) const {
  return m_length == 0 ? 0 : gm_poly_point_inside_xy(&p, m_points, m_length);
}

bool CGmPointArray::lineSegInsideXy(const CGmLineSegment &segment, double &out) const {
  out = 0.0;
  if (m_length == 0) return false;
  CGmPoint start, end;
  segment.get(start, end);
  return gm_poly_lineseg_inside_xy(&start, &end, m_points, m_length, &out) > 0;
}

bool CGmPointArray::isOverlapping(const CGmPointArray &other) const {
  if (m_length == 0 || other.m_length == 0) return false;
  return gm_poly_overlaps_xy(m_points, m_length, other.m_points, other.m_length) > 0;
}

bool CGmPointArray::getUnionAreaXy(const CGmPointArray &other, double &area, int &code) const {
  area = 0.0;
  code = -1;
  if (m_length == 0 || other.m_length == 0) return false;
  const double common = gm_poly_unionarea_xy(m_points, m_length, other.m_points, other.m_length);
  // Values below -0.1 are kernel error codes, kept in code; for example, a self-crossing outline
  // gives -2.
  if (common < -0.1) {
    code = static_cast<int>(common);  // the triangulation failed
    return false;
  }
  code = 0;
  area = common;
  // code is 0 even when the result is false, which happens when the common part is 1e-7 or
  // smaller, as with disjoint squares.
  return area > 1e-7;
}

bool CGmPointArray::isAreaSensibleXy(int &code) const {
  code = -1;
  if (m_length == 0) return false;
  // A kernel code of 0 means the outline is sensible; any other code is handed back unchanged.
  code = gm_poly_check_area_xy(m_points, m_length);
  return code == 0;
}
