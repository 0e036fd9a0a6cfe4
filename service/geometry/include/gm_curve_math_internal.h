// Small inline vector helpers of the kernel, for its own code and the library's
// other modules (not exported). They work on three-double points and never fail.
#pragma once

#include <cmath>

#include "gm_curve_constants_internal.h"
#include "gm_types.h"

namespace gm_curve {

inline gm_point make(double x, double y, double z) {
  gm_point p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}
inline gm_point sub(const gm_point& a, const gm_point& b) {
  return make(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline gm_point add(const gm_point& a, const gm_point& b) {
  return make(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline gm_point scale(const gm_point& a, double f) { return make(a.x * f, a.y * f, a.z * f); }
// a + f * b
inline gm_point addScaled(const gm_point& a, const gm_point& b, double f) {
  return make(a.x + f * b.x, a.y + f * b.y, a.z + f * b.z);
}
inline double dot(const gm_point& a, const gm_point& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double dist2(const gm_point& a, const gm_point& b) {
  const gm_point d = sub(b, a);
  return dot(d, d);
}
inline double dist2Xy(const gm_point& a, const gm_point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}
inline gm_point mid(const gm_point& a, const gm_point& b) {
  return make((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

// Angles are brought into range by adding or taking away whole turns one at
// a time, as the kernel always has. An angle more than a thousand radians
// away is first cut down with fmod, so that no input can keep such a loop
// running for ever (a non-number stays one and ends the loops at once).
inline double nearTurns(double a) { return std::fabs(a) > 1000 ? std::fmod(a, kTwoPi) : a; }

// Raises end by whole turns until it lies at least 0.1 degree beyond start.
// Angles too large for a turn to change them are left as they are.
inline double raiseEnd(double start, double end) {
  if (std::fabs(end - start) > 1000) end = start + nearTurns(end - start);
  while (end < start + kDeg01) {
    const double next = end + kTwoPi;
    if (next == end) break;
    end = next;
  }
  return end;
}

}  // namespace gm_curve
