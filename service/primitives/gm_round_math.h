// Helpers of the round primitives (torus, circular face, cone reduction,
// nut), internal to them: vector arithmetic on the kernel's three-double
// points, the parts of a scaling system, and the all-or-nothing bookkeeping
// of an operation that writes through the kernel's emitters into up to two
// models.
#pragma once

#include <cmath>

#include "gm_primitive_dispatch.h"
#include "gm_types.h"
#include "gm_vector.h"

namespace gm_round {

const int kRefused = -1;      // degenerate input, an incomplete run, a null argument
const int kOutOfMemory = -2;  // an output could not grow; the outputs are as before

inline gm_point P(double x, double y, double z) {
  gm_point p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}
inline gm_point operator+(const gm_point &a, const gm_point &b) { return P(a.x + b.x, a.y + b.y, a.z + b.z); }
inline gm_point operator-(const gm_point &a, const gm_point &b) { return P(a.x - b.x, a.y - b.y, a.z - b.z); }
inline gm_point operator-(const gm_point &a) { return P(-a.x, -a.y, -a.z); }
inline gm_point operator*(double f, const gm_point &a) { return P(f * a.x, f * a.y, f * a.z); }
inline double dot(const gm_vector &a, const gm_vector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double len(const gm_vector &v) { return std::sqrt(dot(v, v)); }
inline gm_vector cross(const gm_vector &a, const gm_vector &b) {
  return P(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// v at length 1 (gm_vector_set_len: axis-snapped; a zero vector stays zero).
inline gm_vector unit(const gm_vector &v) {
  gm_vector u = v;
  gm_vector_set_len(&u, 1.0);
  return u;
}
// unit(a x b) as gm_vector_crossproduct_normalized gives it.
inline gm_vector unitCross(const gm_vector &a, const gm_vector &b) {
  gm_vector out;
  gm_vector_crossproduct_normalized(&a, &b, &out);
  return out;
}
// The angle 0 to pi whose cosine is c, clamped to [-1, 1].
inline double acosClamped(double c) { return c > 1 ? 0 : c < -1 ? GM_PI : std::acos(c); }
inline gm_vector defaultNormal(const gm_vector &v) {
  gm_vector u;
  gm_vector_default_normal(&v, &u);
  return u;
}

inline gm_point nodePoint(const gm_node &n) { return P(n.x, n.y, n.z); }
inline void setNodePoint(gm_node &n, const gm_point &p) {
  n.x = p.x;
  n.y = p.y;
  n.z = p.z;
}
// A node's attr as the 16-bit flag word it stores.
inline int nodeFlags(const gm_node &n) { return static_cast<unsigned short>(n.attr); }

// A scaling system S: its 3x3 part applied to v, and with its origin.
inline gm_vector linear(const gm_cs &s, const gm_vector &v) {
  return P(s.m[0][0] * v.x + s.m[0][1] * v.y + s.m[0][2] * v.z,
           s.m[1][0] * v.x + s.m[1][1] * v.y + s.m[1][2] * v.z,
           s.m[2][0] * v.x + s.m[2][1] * v.y + s.m[2][2] * v.z);
}
inline gm_point affine(const gm_cs &s, const gm_point &p) { return linear(s, p) + P(s.m[0][3], s.m[1][3], s.m[2][3]); }
// |R v|, 0 when its square is below 1e-8.
inline double scaledLength(const gm_cs &s, const gm_vector &v) {
  const gm_vector r = linear(s, v);
  const double l2 = dot(r, r);
  return l2 < 1e-8 ? 0 : std::sqrt(l2);
}

// One operation's output models. Emitter results go through note(); after
// an emitter ran out of memory finish() drops what the operation appended to
// every model and answers -2, so no model keeps a half-written picture.
class Outputs {
 public:
  explicit Outputs(gm_model *a, gm_model *b = nullptr) : a_(a), b_(b) {}
  int note(int result) {
    if (result == kOutOfMemory) failed_ = true;
    return result;
  }
  void fail() { failed_ = true; }
  int finish() {
    if (!failed_ && !a_.failed() && !b_.failed()) return 0;
    a_.rollback();
    b_.rollback();
    return kOutOfMemory;
  }
  GmRunWriter &first() { return a_; }
  GmRunWriter &second() { return b_; }

 private:
  GmRunWriter a_, b_;
  bool failed_ = false;
};

}  // namespace gm_round

namespace gm_round {

// The largest segment count the operations take: their rings and arcs live
// in fixed local lists of this many points (the builders pass at most 64).
const int kMaxSegments = 68;
const int kMinSegments = 3;
inline bool segmentsFit(int n) { return n >= kMinSegments && n <= kMaxSegments; }

// A polyface node: 2001 first, 2003 last, 2002 between.
inline void faceNode(GmRunWriter &w, int i, int count, int linetype, const gm_point &p) {
  w.node(i == 0 ? GM_PFACE_FIRST : i == count - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE, linetype, p);
}

}  // namespace gm_round
