// Point lists of circles, arcs and ellipses (geometry kernel, plain C).
//
// Contract
// - Every list is a caller-owned array of gm_point with a separate count.
//   None of these functions allocates, grows or frees a list; heap lists come
//   from gm_poly_alloc / gm_poly_realloc and go back through gm_poly_release.
// - Room the caller provides: exactly n points for the fixed-count forms
//   (gm_poly_circle*, gm_poly_arc_n, gm_poly_ellipse_n); floor(2*pi/step) + 5
//   points for the step-driven arcs (at most floor(2*pi/s) + 3 are written,
//   s being the step after a too small step became pi/8); nmax points for
//   gm_poly_ellipse_nmax and 64 for gm_poly_ellipse.
// - Orientation: every generator runs counter-clockwise about its normal N
//   (right-hand rule). With u the unit direction of the first point from the
//   centre and v = unit(N x u), the point at angle t is C + r cos t u +
//   r sin t v.
// - Circle lists are closed implicitly (n distinct points, the first is not
//   repeated). Arc lists start and end exactly on the given start and end
//   points. Ellipse lists start and end at the computed start and end angles,
//   so a full ellipse repeats its first point.
// - Angles are radians. The kernel's pi is 3.14159265358979 and 2 pi is
//   6.28318530717958; a step of at most 0.1 degree means the default pi/8.
// - No function reports an error: degenerate input (a start point on the
//   centre, three points in a line) yields the fallback lists described at
//   each function, never undefined coordinates.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Copies n points from src to dst (nothing for n <= 0).
KZS_CAPI void gm_poly_copy(gm_point* dst, const gm_point* src, int n);

// Smallest and largest x, y and z of the n points; both corners are the
// origin when n is 0.
KZS_CAPI void gm_poly_bounding_box(const gm_point* pts, int n, gm_point* min, gm_point* max);

// n plan points (z = 0) of the circle about centre, the first in +x
// direction, counter-clockwise seen from +z.
KZS_CAPI void gm_poly_circle_xy(const gm_point* centre, double r, gm_point* out, int n);

// n points of the circle about centre with the given normal, starting in the
// direction first (scaled to length 1, not projected into the plane; callers
// pass a direction perpendicular to the normal) or, when first is null, the
// default perpendicular of the normal. 16 points come from the 22.5-degree
// table and are exactly symmetric.
KZS_CAPI void gm_poly_circle(const gm_point* centre, double r, const gm_vector* normal,
                             const gm_vector* first, gm_point* out, int n);

// The arc from start counter-clockwise about the normal to the direction of
// end, by angle step. An end in the direction of the start gives a full
// circle. Returns the number of points; [start, end] (2) when start lies
// within the point tolerance of the centre.
KZS_CAPI int gm_poly_arc(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                         const gm_point* end, double step, gm_point* out);

// The arc through start, middle and end (middle given), or about the given
// centre the shorter way (middle null). Returns the count, or 2 with
// [start, end] when no arc can be solved.
KZS_CAPI int gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* middle,
                            const gm_point* end, double step, gm_point* out);

// Exactly n points of the arc from start to end at equal angles; all n are
// the centre when start lies within the point tolerance of it.
KZS_CAPI void gm_poly_arc_n(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                            const gm_point* end, int n, gm_point* out);

// Points of the elliptic arc C + cos t A + sin t B, B = unit(N x A) |A| ratio,
// for parameter angles start to end, by step, at most nmax points. Returns
// the count; 0 and nothing written when nmax < 3, or when a half or quarter
// ellipse at the default step needs 9 or 5 points and nmax is smaller.
KZS_CAPI int gm_poly_ellipse_nmax(const gm_point* centre, const gm_vector* normal,
                                  const gm_vector* major, double start, double end, double ratio,
                                  double step, gm_point* out, int nmax);

// gm_poly_ellipse_nmax with nmax 64.
KZS_CAPI int gm_poly_ellipse(const gm_point* centre, const gm_vector* normal,
                             const gm_vector* major, double start, double end, double ratio,
                             double step, gm_point* out);

// Exactly n points of the elliptic arc, the last exactly at the end angle.
KZS_CAPI void gm_poly_ellipse_n(const gm_point* centre, const gm_vector* normal,
                                const gm_vector* major, double start, double end, double ratio,
                                int n, gm_point* out);
