// Shared plan helpers of the polygon-area engine (internal).
#pragma once

#include "gm_polyarea.h"

// Plan direction of a -> b in 0 to 2 pi (straight down is -pi/2).
double gmPolyareaDirection(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b);
// Squared plan distance at most tol^2 * 1.01.
bool gmPolyareaNear(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b);
// Plan position of p against the segment ab: 2 at a, 3 at b, 1 on it, 0 off.
int gmPolyareaOnSegment(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b,
                        const gm_polyarea_vertex &p);
// The plan point of a vertex.
inline gm_point gmPolyareaPoint(const gm_polyarea_vertex &v) { return gm_point{v.x, v.y, v.z}; }
// A three-vertex contour.
inline gm_polyarea_contour gmPolyareaTriangle(const gm_polyarea_vertex &a,
                                              const gm_polyarea_vertex &b,
                                              const gm_polyarea_vertex &c) {
  gm_polyarea_contour t;
  t.v = {a, b, c};
  return t;
}
