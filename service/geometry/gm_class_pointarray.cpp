// CGmPointArray: list operations, point-list builders, measures and the
// orientation of a polygon.
#include "CGmPointArray.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include <algorithm>

#include "CGmCoordSystem.h"
#include "gm_class_internal.h"
#include "gm_class_storage.h"
#include "gm_cs.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_settings.h"
#include "gm_vector.h"

namespace {

// The kernel replaces a step of 0.1 degree or less by pi/8; the room the
// step-driven builders reserve is counted with the step actually used.
const double kSmallestStep = 0.0017453292519943279;
const double kDefaultStep = 0.39269908169872375;

// a + b + c as a capacity; -1 (which no storage can have) when it does not
// fit a 32-bit count.
int roomFor(long long a, long long b, long long c) {
  const long long room = a + b + c;
  return room > INT_MAX ? -1 : static_cast<int>(room);
}

// Room for the n points of a builder that takes a count; 0 (no storage) for n
// of 0 or less.
int builderRoom(int n) { return n > 0 ? roomFor(n, 100, 0) : 0; }

double stepInUse(double step) { return step > kSmallestStep ? step : kDefaultStep; }

// floor(6.283185307179586 / step) for the step the kernel uses.
int stepsPerCircle(double step) {
  return static_cast<int>(floor(6.283185307179586 / stepInUse(step)));
}

}  // namespace

// Plan direction of the segment a -> b in 0 to 2 pi (straight down is -pi/2).
double gmPlanDirection(const gm_point &a, const gm_point &b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (fabs(dx) < 1e-10) return dy < 0.0 ? -GM_HALF_PI : GM_HALF_PI;
  double angle = atan(dy / dx);
  if (b.x < a.x) angle += GM_PI;
  if (angle < 0.0) angle += GM_2PI;
  return angle;
}

// ---- storage

CGmPointArray::CGmPointArray() : m_length(0), m_capacity(0), m_points(nullptr) {}

CGmPointArray::CGmPointArray(const CGmPointArray &other) : CGmPointArray() { append(other); }

CGmPointArray::CGmPointArray(const double (*points)[3], int n) : CGmPointArray() {
  append(points, n);
}

CGmPointArray::~CGmPointArray() { reset(); }

CGmPointArray &CGmPointArray::operator=(const CGmPointArray &other) {
  if (&other != this) {
    reset();
    append(other);
  }
  return *this;
}

void CGmPointArray::reset() { gmListFree(m_points, m_length, m_capacity); }

bool CGmPointArray::grow(int capacity) {
  return gmListResize(m_points, m_length, m_capacity, capacity);
}

int CGmPointArray::length() const { return m_length; }

const CGmPoint *CGmPointArray::arrayPtr() const { return m_points; }

CGmPoint *CGmPointArray::arrayPtr() { return m_points; }

bool CGmPointArray::preAlloc(int n) {
  if (n <= 0 || m_capacity - m_length >= n) return true;
  return grow(roomFor(m_length, n, 100));
}

bool CGmPointArray::append(const CGmPoint &p) {
  if (m_length >= m_capacity) {
    const CGmPoint copy = p;  // p may lie in the storage that moves
    if (!grow(m_length + 101)) return false;
    m_points[m_length++] = copy;
    return true;
  }
  m_points[m_length++] = p;
  return true;
}

bool CGmPointArray::append(const CGmPointArray &other) {
  const int n = other.m_length;
  if (n <= 0) return true;
  if (!preAlloc(n)) return false;
  // other may be this list: its storage is read after the growth.
  memcpy(m_points + m_length, other.m_points, n * sizeof(CGmPoint));
  m_length += n;
  return true;
}

bool CGmPointArray::append(const double (*points)[3], int n) {
  if (n <= 0) return true;
  if (!preAlloc(n)) return false;
  for (int i = 0; i < n; ++i) m_points[m_length + i] = points[i];
  m_length += n;
  return true;
}

bool CGmPointArray::insertAt(int i, const CGmPoint &p) {
  if (i < 0) return false;
  if (i >= m_length) return append(p);
  const CGmPoint copy = p;
  if (m_length >= m_capacity && !grow(m_length + 101)) return false;
  gmListOpenGap(m_points, m_length, i);
  m_points[i] = copy;
  return true;
}

bool CGmPointArray::removeAt(int i) { return gmListRemoveAt(m_points, m_length, i); }

bool CGmPointArray::getAt(int i, CGmPoint &out) const {
  if (i < 0 || i >= m_length) return false;
  out = m_points[i];
  return true;
}

bool CGmPointArray::setAt(int i, const CGmPoint &p) {
  if (i < 0 || i >= m_length) return false;
  m_points[i] = p;
  return true;
}

CGmPoint CGmPointArray::operator[](int i) const { return pointAt(i); }

CGmPoint CGmPointArray::pointAt(int i) const {
  CGmPoint p;
  getAt(i, p);
  return p;
}

void CGmPointArray::move(const CGmVector &v, double d) {
  if (m_length == 0) return;
  const CGmVector step = v.normCopy() * d;
  for (int i = 0; i < m_length; ++i) m_points[i] += step;
}

void CGmPointArray::transTo(const CGmCoordSystem &cs) {
  gm_poly_trans_to_cs(m_points, m_length, &cs);
}

void CGmPointArray::transFrom(const CGmCoordSystem &cs) {
  gm_poly_trans_from_cs(m_points, m_length, &cs);
}

void CGmPointArray::swapOrder() { std::reverse(m_points, m_points + m_length); }

// ---- builders: each starts empty and reserves room for the largest result

bool CGmPointArray::reserveEmpty(int room) {
  reset();
  return room == 0 || grow(room);
}

bool CGmPointArray::buildCircle(const CGmPoint &centre, double r, const CGmVector &normal,
                                const CGmVector &xAxis, int n) {
  if (!reserveEmpty(builderRoom(n))) return false;
  if (n <= 0) return true;
  gm_poly_circle(&centre, r, &normal, &xAxis, m_points, n);
  m_length = n;
  return true;
}

bool CGmPointArray::buildCircle(const CGmPoint &centre, double r, const CGmVector &normal, int n) {
  if (!reserveEmpty(builderRoom(n))) return false;
  if (n <= 0) return true;
  gm_poly_circle(&centre, r, &normal, nullptr, m_points, n);
  m_length = n;
  return true;
}

bool CGmPointArray::buildCircleXy(const CGmPoint &centre, double r, int n) {
  if (!reserveEmpty(builderRoom(n))) return false;
  if (n <= 0) return true;
  gm_poly_circle_xy(&centre, r, m_points, n);
  m_length = n;
  return true;
}

bool CGmPointArray::buildArc(const CGmPoint &centre, const CGmVector &normal, const CGmPoint &start,
                             const CGmPoint &end, double step) {
  if (!reserveEmpty(stepsPerCircle(step) + 105)) return false;
  m_length = gm_poly_arc(&centre, &normal, &start, &end, step, m_points);
  return m_length > 1;
}

bool CGmPointArray::buildArc3p(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c,
                               double step) {
  if (!reserveEmpty(stepsPerCircle(step) + 105)) return false;
  m_length = gm_poly_arc_3p(nullptr, &a, &b, &c, step, m_points);
  return m_length > 1;
}

bool CGmPointArray::buildArcNp(const CGmPoint &centre, const CGmVector &normal,
                               const CGmPoint &start, const CGmPoint &end, int n) {
  if (!reserveEmpty(builderRoom(n))) return false;
  if (n <= 0) return true;
  gm_poly_arc_n(&centre, &normal, &start, &end, n, m_points);
  m_length = n;
  return true;
}

bool CGmPointArray::buildEllipseArc(const CGmPoint &centre, const CGmVector &normal,
                                    const CGmVector &xAxis, double start, double end, double ratio,
                                    double step) {
  const int steps = stepsPerCircle(step);
  if (!reserveEmpty(steps + 105)) return false;
  m_length =
      gm_poly_ellipse_nmax(&centre, &normal, &xAxis, start, end, ratio, step, m_points, steps + 5);
  return m_length > 1;
}

bool CGmPointArray::buildEllipseArcNp(const CGmPoint &centre, const CGmVector &normal,
                                      const CGmVector &xAxis, double start, double end,
                                      double ratio, int n) {
  if (!reserveEmpty(builderRoom(n))) return false;
  if (n <= 0) return true;
  gm_poly_ellipse_n(&centre, &normal, &xAxis, start, end, ratio, n, m_points);
  m_length = n;
  return true;
}

// ---- measures

double CGmPointArray::distanceTo(const CGmPoint &p) const {
  if (m_length == 0) return -1.0;
  return gm_distance_poly_p(m_points, m_length, &p);
}

bool CGmPointArray::getBoundingBox(CGmPoint &min, CGmPoint &max) const {
  if (m_length == 0) {
    min.reset();
    max.reset();
    return false;
  }
  gm_poly_bounding_box(m_points, m_length, &min, &max);
  return true;
}

int CGmPointArray::polygonOrientation() const {
  if (m_length < 3) return -1;
  const double doublesBack = gm_equangle_tolerance_rad();
  double prev = gmPlanDirection(m_points[m_length - 1], m_points[0]);
  double sum = 0.0;
  for (int i = 0; i < m_length; ++i) {
    const int next = i + 1 < m_length ? i + 1 : 0;  // the last turn is onto the closing edge
    const double d = gmPlanDirection(m_points[i], m_points[next]);
    double turn = d - prev;
    if (d > prev && turn > GM_PI)
      turn -= GM_2PI;
    else if (d < prev && turn < -GM_PI)
      turn += GM_2PI;
    // A polygon that doubles back on itself does not turn there.
    if (fabs(turn - GM_PI) <= doublesBack || fabs(turn + GM_PI) <= doublesBack) continue;
    sum += turn;
    prev = d;
  }
  return sum > 0.0 ? -1 : 1;
}

bool CGmPointArray::getPlaneNormal(CGmVector &out) const {
  out.set(0.0, 0.0, 1.0);
  if (m_length < 3) return false;
  const double c = cos(gm_equangle_tolerance_rad());
  CGmVector u;
  u.buildUnitVector(m_points[1], m_points[0]);
  int i = 2;
  CGmVector v;
  for (; i < m_length; ++i) {
    v.buildUnitVector(m_points[1], m_points[i]);
    const double dot = u.dotProduct(v);
    if (dot > -c && dot < c) break;  // the first point off the line through 0 and 1
  }
  if (i == m_length) return false;
  out = u.normCrossProduct(v);
  // Turn the normal so that the points run counter-clockwise about it.
  CGmCoordSystem cs;
  cs.init(m_points[0], out.defaultNormal(), out);
  CGmPointArray local(*this);
  if (local.length() != m_length) return true;  // no room for the copy: keep the normal as found
  local.transTo(cs);
  if (local.polygonOrientation() == 1) out.negate();
  return true;
}
