// Helpers of the round primitives (torus, circular face, cone reduction,
// nut), internal to them, over the solid primitives' shared helpers
// (gm_solid_math.h): point operators, the fixed room of their rings, and
// polyface nodes written by hand.
#pragma once

#include "gm_solid_math.h"

namespace gm_round {

using namespace gm_solid;

inline gm_point operator+(const gm_point &a, const gm_point &b) { return add(a, b); }
inline gm_point operator-(const gm_point &a, const gm_point &b) { return sub(a, b); }
inline gm_point operator-(const gm_point &a) { return neg(a); }
inline gm_point operator*(double f, const gm_point &a) { return scale(a, f); }
inline gm_vector cross(const gm_vector &a, const gm_vector &b) {
  return pt(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline gm_vector defaultNormal(const gm_vector &v) {
  gm_vector u;
  gm_vector_default_normal(&v, &u);
  return u;
}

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
