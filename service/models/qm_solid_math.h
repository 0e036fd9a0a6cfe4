// Small vector helpers of the models' constructions, over the kernel's plain
// points and vectors; where the kernel has the operation, they call it.
#pragma once

#include "gm_lines.h"
#include "gm_types.h"
#include "gm_vector.h"

namespace qm_vec {

inline gm_point add(const gm_point& p, const gm_vector& v, double f) {
  return {p.x + f * v.x, p.y + f * v.y, p.z + f * v.z};
}
inline gm_vector sub(const gm_point& a, const gm_point& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline gm_vector scaled(const gm_vector& v, double f) { return {f * v.x, f * v.y, f * v.z}; }
inline gm_vector negated(const gm_vector& v) { return {-v.x, -v.y, -v.z}; }
inline double dot(const gm_vector& a, const gm_vector& b) { return gm_vector_dotproduct(&a, &b); }
inline double lengthSq(const gm_vector& v) { return dot(v, v); }
inline gm_vector cross(const gm_vector& a, const gm_vector& b) {
  gm_vector out;
  gm_vector_crossproduct(&a, &b, &out);
  return out;
}
// gm_vector_crossproduct_normalized: a x b at length 1 (a tiny one unscaled).
inline gm_vector crossUnit(const gm_vector& a, const gm_vector& b) {
  gm_vector out;
  gm_vector_crossproduct_normalized(&a, &b, &out);
  return out;
}
// At length 1; a vector too short to scale stays as it is.
inline gm_vector unit(gm_vector v) {
  gm_vector_set_len(&v, 1.0);
  return v;
}
// |a - b|, 0 when the squared distance is at most 1e-10.
inline double distance(const gm_point& a, const gm_point& b) { return gm_distance(&a, &b); }
// The foot of p on the line through q along the unit direction a.
inline gm_point foot(const gm_point& p, const gm_point& q, const gm_vector& a) {
  gm_point out;
  gm_line_p_nearest_to_p(&q, &a, &p, &out);
  return out;
}
inline gm_point midpoint(const gm_point& a, const gm_point& b) {
  gm_point out;
  gm_point_copy_mid(&out, &a, &b);
  return out;
}

}  // namespace qm_vec
