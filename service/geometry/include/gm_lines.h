// Lines, segments and distances (geometry kernel, plain C).
//
// Contract
// - A line is a point and a direction that MUST be a unit vector (these
//   functions do not normalise it). A segment is its two end points. A plane
//   is a point and a unit normal.
// - "Plan" (names ending in _xy) means x and y only; z is ignored except
//   where it is interpolated along a segment.
// - "tol" is the kernel's equal-point tolerance (1e-5 by default); lines
//   within 0.1 degree (cosine 0.9999984769133, fixed) count as parallel.
//   Distances whose square is at most 1e-10 count as 0.
// - Functions answer 0 on success, small positive codes where stated, and
//   negative codes for degenerate input; every output point is written with a
//   defined value even then. Nothing allocates or warns.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// ---- lines (point p, unit direction d) ----

// x = the foot of q on the line; returns 0.
KZS_CAPI int gm_line_p_nearest_to_p(const gm_point* p, const gm_vector* d, const gm_point* q,
                                    gm_point* x);

// The point of line 1 (p, d) at distance a from line 2 (q, e), met first
// going from p toward line 2. 0 found (with a below tol: the nearest point);
// 1 with x = the nearest point when the lines are at least a apart; -1 with
// x = p for parallel lines; -2 with x = p when p lies on line 2 and a >= tol,
// or p already is the nearest point and a exceeds the lines' distance.
KZS_CAPI int gm_line_p_at_dist_from_line(const gm_point* p, const gm_vector* d, const gm_point* q,
                                         const gm_vector* e, double a, gm_point* x);

// The point of line 1 nearest to line 2: 0, or -1 (x = p) for parallel lines.
KZS_CAPI int gm_line_p_nearest_to_line(const gm_point* p, const gm_vector* d, const gm_point* q,
                                       const gm_vector* e, gm_point* x);

// Where the line meets the tube of the given diameter about the axis (q, e):
// gm_line_p_at_dist_from_line with distance diameter / 2.
KZS_CAPI int gm_line_tube_intersection(const gm_point* p, const gm_vector* d, const gm_point* q,
                                       const gm_vector* e, double diameter, gm_point* x);

// 0 with x on the plane (q, n); -1 with x = p when the line is parallel to
// the plane within the equal-angle tolerance.
KZS_CAPI int gm_line_plane_intersection(const gm_point* p, const gm_vector* d, const gm_point* q,
                                        const gm_vector* n, gm_point* x);

// The point of the line at distance a from the foot of q, on p's side: 0, or
// -1 with x = p when the line is (nearly) perpendicular to q - p.
KZS_CAPI int gm_line_p_at_dist_from_nearest(const gm_point* p, const gm_vector* d,
                                            const gm_point* q, double a, gm_point* x);

// Plan crossing of two lines with z on line 1: 0, or -1 for parallel (or
// vertical) lines.
KZS_CAPI int gm_line_intersection_xy(const gm_point* p, const gm_vector* d, const gm_point* q,
                                     const gm_vector* e, gm_point* x);

// The face (1 +x, 2 -x, 3 +y, 4 -y, 5 +z, 6 -z) through which the line enters
// the box with centre o, unit axes x_axis and z_axis (y = z x x) and sizes
// sx, sy, sz; x = the entry point. When the line misses, minus the number of
// the face whose plane crossing lies nearest to p, with x = that crossing.
KZS_CAPI int gm_line_box_intersection(const gm_point* p, const gm_vector* d, const gm_point* o,
                                      const gm_vector* x_axis, const gm_vector* z_axis, double sx,
                                      double sy, double sz, gm_point* x);

// ---- segments (a, b) ----

// 1 when the segment deviates from the vertical (horizontal) by at most the
// angle (radians), else 0; 0 for an angle below 0 or above 88.2 degrees.
KZS_CAPI int gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double angle);
KZS_CAPI int gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double angle);

// The segment point nearest to q: 0 inside, 1 clamped to a, 2 clamped to b;
// -1 with x = a for a segment shorter than 1e-5 (fixed, whatever tol is).
KZS_CAPI int gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* q,
                                       gm_point* x);

// The segment point nearest to the line (q, e): 0 inside, 1 a, 2 b; -1 with
// x = a for parallel lines; 0 with x = a for a segment shorter than tol.
KZS_CAPI int gm_lineseg_p_nearest_to_line(const gm_point* a, const gm_point* b, const gm_point* q,
                                          const gm_vector* e, gm_point* x);

// The point of segment ab nearest to segment cd: 0, or -1 with x = a (ab
// shorter than tol, or parallel segments). When cd is shorter than tol it
// answers as gm_lineseg_p_nearest_to_p(a, b, c), which may also be 1 or 2.
KZS_CAPI int gm_lineseg_p_nearest_to_lineseg(const gm_point* a, const gm_point* b,
                                             const gm_point* c, const gm_point* d, gm_point* x);

// Plan crossing of ab and cd (z interpolated along ab): 0 on both segments,
// 1 off ab, 2 off cd or cd wholly on one side of ab, -1 degenerate or
// parallel (x then (0, 0, 0)).
KZS_CAPI int gm_lineseg_intersection_xy(const gm_point* a, const gm_point* b, const gm_point* c,
                                        const gm_point* d, gm_point* x);

// ---- distances ----

KZS_CAPI double gm_distance(const gm_point* a, const gm_point* b);
KZS_CAPI double gm_distance_xy(const gm_point* a, const gm_point* b);
// Length of v, 0 when its squared length is below 1e-8.
KZS_CAPI double gm_vector_get_len(const gm_vector* v);
// Distance of p from the line through q along the unit direction d.
KZS_CAPI double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_vector* d);
// Plan distance of p from the plan trace of the line; for a direction within
// the equal-angle tolerance of vertical, the plan distance of p and q.
KZS_CAPI double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_vector* d);
KZS_CAPI double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b);
KZS_CAPI double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b);
KZS_CAPI double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_vector* n);
// (p - q) . n: positive on the side the normal points to.
KZS_CAPI double gm_signed_distance_p_plane(const gm_point* p, const gm_point* q,
                                           const gm_vector* n);
KZS_CAPI double gm_distance_lineseg_line(const gm_point* a, const gm_point* b, const gm_point* q,
                                         const gm_vector* e);
KZS_CAPI double gm_distance_lineseg_lineseg(const gm_point* a, const gm_point* b, const gm_point* c,
                                            const gm_point* d);
// Smallest distance of p from the open polyline of n points; -1 for n <= 0.
KZS_CAPI double gm_distance_poly_p(const gm_point* pts, int n, const gm_point* p);

// ---- edge picture ----

// The crossing, seen along the view direction v, of the stroke a -> b with the
// polylines, circles and ellipses of the edge picture that lies nearest to a:
// 0 and x (a itself when a crossing lies within tol of a), or -1 when there is
// none, the stroke is shorter than tol across the view, or the model is empty.
KZS_CAPI int gm_edgepic_nearest_intersection_xy(const gm_model* model, const gm_point* a,
                                                const gm_point* b, const gm_vector* v, gm_point* x);
