// Vectors and points of the Ruvek geometry kernel.
//
// Contract: every argument is the address of a caller-owned gm_point or
// gm_vector (one layout); nothing allocates, keeps state or warns. Angles are
// radians. The kernel's own constants are used literally: pi 3.14159265358979,
// pi/2 1.570796326794895, 2 pi 6.28318530717958.
//
// Fixed thresholds (not settings):
//   squared length 1e-10  a vector counts as zero for unit vectors and angles
//   squared length 1e-20  gm_vector_set_len refuses
//   squared length 1e-8   a cross product is left unnormalised below it
//   0.999999999999        axis snap: a unit vector with a component above this
//                         in magnitude becomes that exact axis (x, y, z tried
//                         in this order)
// gm_point_move_v and gm_point_move_p read the equal-point tolerance of the
// kernel settings (gm_settings.h).
//
// Outputs may be the same object as an input (the cross products included).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Unit vector from `from` to `to` in out, axis-snapped; answers the
// distance. Coincident points (squared distance < 1e-10): out (1, 0, 0), 0.
KZS_CAPI double gm_unitvector_build(const gm_point *from, const gm_point *to, gm_vector *out);
// The same on the plan difference: out.z = 0, snapped on x then y; answers
// the plan distance.
KZS_CAPI double gm_unitvector_build_xy(const gm_point *from, const gm_point *to, gm_vector *out);

// Angle 0..pi between two unit vectors (their dot product clamped).
KZS_CAPI double gm_unitvector_angle(const gm_vector *a, const gm_vector *b);
// Angle 0..pi between any two vectors; 0 when either is (nearly) zero.
KZS_CAPI double gm_vector_angle(const gm_vector *a, const gm_vector *b);
// Angle 0..2pi of v from the unit reference r, measured towards the side s
// (s only decides the side: 2pi - angle when unit(v).s < 0).
KZS_CAPI double gm_vector_angle_at_plane(const gm_vector *v, const gm_vector *r,
                                         const gm_vector *s);

// Tolerance tests; tol is the caller's, in radians. Parallel includes
// opposite directions.
KZS_CAPI int gm_vector_are_parallel(const gm_vector *a, const gm_vector *b, double tol);
KZS_CAPI int gm_vector_are_perpendicular(const gm_vector *a, const gm_vector *b, double tol);
KZS_CAPI int gm_vector_are_against(const gm_vector *a, const gm_vector *b, double tol);
// Deviation from the vertical (or horizontal) at most tol; 0 whenever tol is
// below 0 or above 1.539380400258997 (88.2 degrees).
KZS_CAPI int gm_vector_is_vertical(const gm_vector *v, double tol);
KZS_CAPI int gm_vector_is_horizontal(const gm_vector *v, double tol);

KZS_CAPI void gm_vector_copy(gm_vector *out, const gm_vector *in);
KZS_CAPI void gm_point_copy(gm_point *out, const gm_point *in);
// out = in at length 1; answers as gm_vector_set_len (out = in on -1).
KZS_CAPI int gm_vector_normalcopy(gm_vector *out, const gm_vector *in);
// out = (in.x, in.y, 0) at length 1; answers as gm_vector_set_len.
KZS_CAPI int gm_vector_normalcopy_xy(gm_vector *out, const gm_vector *in);
KZS_CAPI void gm_vector_negacopy(gm_vector *out, const gm_vector *in);

// Scales v in place to `len` (a negative length reverses it); 0, or -1 with
// v unchanged when its squared length is below 1e-20. Axis-snaps only when
// len is within 1e-10 of 1.
KZS_CAPI int gm_vector_set_len(gm_vector *v, double len);
KZS_CAPI int gm_vector_normalize(gm_vector *v);
// out = unit(unit a + unit b); -1 with a zero out for opposite vectors.
KZS_CAPI int gm_vector_normalized_midway(const gm_vector *a, const gm_vector *b, gm_vector *out);
// A unit vector perpendicular to v: for a non-vertical v the one in the
// vertical plane through v pointing upwards; for |unit(v).z| > 0.99 it is
// unit(v) x (0, 1, 0), so (0, 0, 1) gives (-1, 0, 0). A zero v gives zero.
KZS_CAPI void gm_vector_default_normal(const gm_vector *v, gm_vector *out);

KZS_CAPI double gm_vector_dotproduct(const gm_vector *a, const gm_vector *b);
KZS_CAPI void gm_vector_crossproduct(const gm_vector *a, const gm_vector *b, gm_vector *out);
// a x b at length 1 and axis-snapped; a product of squared length below 1e-8
// (nearly parallel inputs) is left raw.
KZS_CAPI void gm_vector_crossproduct_normalized(const gm_vector *a, const gm_vector *b,
                                                gm_vector *out);

// Right-handed rotations about the axes through the origin, in place.
KZS_CAPI void gm_point_rotate_by_x(gm_point *p, double angle);
KZS_CAPI void gm_point_rotate_by_y(gm_point *p, double angle);
KZS_CAPI void gm_point_rotate_by_z(gm_point *p, double angle);

KZS_CAPI void gm_point_copy_xy(gm_point *out, const gm_point *in);
KZS_CAPI void gm_point_copy_mid(gm_point *out, const gm_point *a, const gm_point *b);
KZS_CAPI void gm_point_copy_sum(gm_point *out, const gm_point *a, const gm_point *b);
// out = p moved by distance along v; out = p when |v| is below the
// equal-point tolerance.
KZS_CAPI void gm_point_move_v(gm_point *out, const gm_point *p, const gm_vector *v,
                              double distance);
// out = p + distance * u (u taken as a unit vector).
KZS_CAPI void gm_point_move_unitv(gm_point *out, const gm_point *p, const gm_vector *u,
                                  double distance);
// out = p moved by distance towards q (away for a negative distance);
// out = p when q lies within the equal-point tolerance of p.
KZS_CAPI void gm_point_move_p(gm_point *out, const gm_point *p, const gm_point *q, double distance);
// Exchanges a and b when a.z > b.z.
KZS_CAPI void gm_point_sort_by_z(gm_point *a, gm_point *b);
