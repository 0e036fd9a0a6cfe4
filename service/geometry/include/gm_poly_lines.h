// Polyline distances, offsets and clean-up (geometry kernel, plain C).
//
// Contract
// - A polyline is a caller-owned array of gm_point with a count, open from
//   the first to the last point. Lengths and distances along it are 3D.
// - eps is the kernel's equal-point tolerance (1e-5 by default); a segment
//   whose squared length is not above eps^2 counts as length 0.
// - Functions that change a list in place take its count by pointer and
//   update it; nothing here allocates or frees a list.
// - Results: 0 success, -1 as stated at each function; output points are
//   written with a defined value also on failure.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// The polyline moved by distance within the plane with normal N, to the
// side that R points to: each segment along unit(N x d), or along unit(d x N)
// for all segments when N x d of the first kept segment lies more than 90
// degrees from R. Segments shorter than eps are skipped; inner points are
// where neighbouring offset lines meet (the previous end point where they
// run parallel within 0.1 degree). *count gets one point more than the kept
// segments (1, with the first point, when every point coincides); out needs
// room for n points. -1 (count 0) for n < 2.
KZS_CAPI int gm_poly_build_offset(gm_point *out, int *count, const gm_point *pts, int n,
                                  const gm_vector *normal, const gm_vector *side, double distance);

// The length; 0 for n < 2.
KZS_CAPI double gm_poly_distance(const gm_point *pts, int n);

// The point at distance s along the polyline: a distance within eps of a
// vertex gives that vertex, a negative one the first point. -1 when s lies
// beyond the end (more than eps; out = the last point) or n < 2 (out the
// origin).
KZS_CAPI int gm_poly_point_at_dist(const gm_point *pts, int n, double s, gm_point *out);

// The same, with the unit direction there: the segment's direction, at an
// inner vertex the unit mean of both segments' directions, at the ends the
// end segment's direction; (1, 0, 0) for n < 2.
KZS_CAPI int gm_poly_point_and_dir_at_dist(const gm_point *pts, int n, double s, gm_point *out,
                                           gm_vector *dir);

// The point of the polyline nearest to p (3D; of two equally near segments
// the earlier) and the unit direction of its segment. n = 1: that point and
// (1, 0, 0). -1 with the origin and (1, 0, 0) for n < 1.
KZS_CAPI int gm_poly_p_nearest_to_p(const gm_point *pts, int n, const gm_point *p, gm_point *out,
                                    gm_vector *dir);

// Removes point index (the later points move down, *count drops by one);
// -1 and nothing changed for an index outside 0 .. *count - 1.
KZS_CAPI int gm_poly_remove_point_at(int index, gm_point *pts, int *count);

// Removes, in place, the points that do not shape the closed plan polygon:
// repeated points (a last point repeating the first too), spikes that turn
// back by more than 179 degrees and points where the outline runs on within
// 1 degree and eps. -1 when fewer than 3 points remain.
KZS_CAPI int gm_poly_area_remove_dummy_points_xy(gm_point *pts, int *count);

#ifdef __cplusplus
// Internal to the library (the skins and the hidden-line clipper), not
// exported.

// The plane of the points: *point = point 1, *normal = unit(d0 x dj) with
// d0 = unit(p0 - p1) and dj = unit(pj - p1) for the first j whose direction
// lies more than about 16.3 degrees from d0, else the first more than the
// equal-angle tolerance from it. -1 with the origin and (0, 0, 1) when no
// point qualifies or n <= 2.
int gm_poly_get_plane(const gm_point *pts, int n, gm_point *point, gm_vector *normal);

// The side of the plane (point o, normal n, not normalised) where p lies:
// -1 when (p - o) . n exceeds the plane-side tolerance, 1 when it is below
// its negative, else 0. Note the sign: -1 on the side the normal points to.
int gm_plane_side_of_p(const gm_point *o, const gm_point *p, const gm_vector *n);
#endif
