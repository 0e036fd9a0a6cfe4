// Helpers that the solid primitives (box, duct, ball, ball segment) share
// (internal): vector arithmetic on the kernel's three-double points, the
// parts of a scaling system, point lists that report short memory instead
// of throwing, and the all-or-nothing bookkeeping of an operation that
// writes through the kernel's emitters into one or two models.
#pragma once

#include <cmath>
#include <new>
#include <vector>

#include "gm_curve_math_internal.h"
#include "gm_primitive_dispatch.h"
#include "gm_types.h"
#include "gm_vector.h"

namespace gm_solid {

// Results the primitives answer besides 0.
const int kRefused = -1;      // degenerate input, an incomplete run, a null argument
const int kOutOfMemory = -2;  // an output could not grow; the outputs are as before

// The kernel's own point arithmetic, under the names the primitives use.
using gm_curve::add;
using gm_curve::addScaled;  // a + f b
using gm_curve::dot;
using gm_curve::scale;
using gm_curve::sub;
inline gm_point pt(double x, double y, double z) { return gm_curve::make(x, y, z); }
inline gm_point neg(const gm_point &a) { return pt(-a.x, -a.y, -a.z); }
inline double length(const gm_vector &v) { return std::sqrt(dot(v, v)); }
// v at length 1 (gm_vector_set_len: axis-snapped; a zero vector stays zero).
inline gm_vector unit(const gm_vector &v) {
  gm_vector u = v;
  gm_vector_set_len(&u, 1.0);
  return u;
}
// unit(a x b) as gm_vector_crossproduct_normalized gives it (a nearly zero
// product is left raw).
inline gm_vector unitCross(const gm_vector &a, const gm_vector &b) {
  gm_vector out;
  gm_vector_crossproduct_normalized(&a, &b, &out);
  return out;
}
// The angle 0 to pi whose cosine is c, with c clamped to [-1, 1].
inline double acosClamped(double c) { return c > 1 ? 0 : c < -1 ? GM_PI : std::acos(c); }

inline gm_point nodePoint(const gm_node &n) { return pt(n.x, n.y, n.z); }
inline void setNodePoint(gm_node &n, const gm_point &p) {
  n.x = p.x;
  n.y = p.y;
  n.z = p.z;
}
// A node's attr as the 16-bit flag word it stores.
inline int nodeFlags(const gm_node &n) { return static_cast<unsigned short>(n.attr); }

// A scaling system S: R its 3x3 part, t its origin column.
inline gm_vector linear(const gm_cs &s, const gm_vector &v) {
  return pt(s.m[0][0] * v.x + s.m[0][1] * v.y + s.m[0][2] * v.z,
            s.m[1][0] * v.x + s.m[1][1] * v.y + s.m[1][2] * v.z,
            s.m[2][0] * v.x + s.m[2][1] * v.y + s.m[2][2] * v.z);
}
inline gm_point affine(const gm_cs &s, const gm_point &p) {
  return add(linear(s, p), pt(s.m[0][3], s.m[1][3], s.m[2][3]));
}
// |R v|, 0 when its square is below 1e-8.
inline double scaledLength(const gm_cs &s, const gm_vector &v) {
  const gm_vector r = linear(s, v);
  const double l2 = dot(r, r);
  return l2 < 1e-8 ? 0 : std::sqrt(l2);
}

// A caller's point list of n points; false when memory is short.
inline bool makeList(std::vector<gm_point> &list, size_t n) {
  try {
    list.resize(n);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}
// Room for the step-driven arcs of gm_poly_arc (gm_polypoints.h): a step of
// at most 0.1 degree stands for pi/8.
inline size_t arcRoom(double step) {
  const double s = step <= 0.0017453292519943279 ? GM_PI / 8 : step;
  return static_cast<size_t>(std::floor(GM_2PI / s)) + 5;
}

// One operation's output models. Emitter results go through note(); after
// an emitter ran out of memory, finish() drops what the operation appended
// to every model and answers -2, so no model keeps a half-written picture.
class Outputs {
 public:
  explicit Outputs(gm_model *a, gm_model *b = nullptr) : a_(a), b_(b) {}
  int note(int result) {
    if (result == kOutOfMemory) failed_ = true;
    return result;
  }
  void fail() { failed_ = true; }
  int finish() {
    if (!failed_) return 0;
    a_.rollback();
    b_.rollback();
    return kOutOfMemory;
  }

 private:
  GmRunWriter a_, b_;
  bool failed_ = false;
};

}  // namespace gm_solid
