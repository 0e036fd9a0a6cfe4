// Coordinate systems of the Ruvek geometry kernel.
//
// Contract: a gm_cs is 16 doubles m[row][column] (gm_types.h): columns 0-2
// the x, y, z axes, column 3 the origin, row 3 (0, 0, 0, 1). A point p given
// in the system's own coordinates lies at origin + p.x X + p.y Y + p.z Z in
// the parent space ("from"); "to" takes the dot products of p - origin with
// the axes, which inverts "from" only for unit, mutually perpendicular axes:
// for any other system invert it with gm_cs_inverse and use "from".
// All arguments are caller-owned; nothing allocates. The single point and
// vector transforms and gm_cs_inverse may write over their input.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Builds a system from an origin and at least two axes. Given axes are made
// unit length (not perpendicular to each other; a zero axis stays zero); a
// missing one is the normalised cross product of the other two as given
// (x = y x z, y = z x x, z = x x y). Answers 0, or -1 with out unchanged
// when fewer than two axes (or no out or origin) are given.
KZS_CAPI int gm_cs_init(gm_cs *out, const gm_point *origin, const gm_vector *x, const gm_vector *y,
                        const gm_vector *z);
KZS_CAPI int gm_cs_identity(gm_cs *out);
KZS_CAPI void gm_cs_copy(gm_cs *out, const gm_cs *in);
// out = a b (the full 4x4 product): with a a parent's system and b a system
// inside it, out carries b's coordinates straight into a's parent space.
KZS_CAPI void gm_cs_multiply(const gm_cs *a, const gm_cs *b, gm_cs *out);
// Gauss-Jordan inversion: a pivot below 1e-10 is swapped with the first later
// row above 1e-10 in that column (no search for the largest). 0, or -1 with
// out unchanged when the matrix is singular.
KZS_CAPI int gm_cs_inverse(const gm_cs *in, gm_cs *out);

KZS_CAPI int gm_point_trans_to_cs(const gm_point *p, const gm_cs *cs, gm_point *out);
KZS_CAPI int gm_point_trans_from_cs(const gm_point *p, const gm_cs *cs, gm_point *out);
KZS_CAPI int gm_vector_trans_to_cs(const gm_vector *v, const gm_cs *cs, gm_vector *out);
KZS_CAPI int gm_vector_trans_from_cs(const gm_vector *v, const gm_cs *cs, gm_vector *out);
// The point rules applied in place to count points (count <= 0: nothing).
KZS_CAPI int gm_poly_trans_to_cs(gm_point *points, int count, const gm_cs *cs);
KZS_CAPI int gm_poly_trans_from_cs(gm_point *points, int count, const gm_cs *cs);

// Store v unchanged (not normalised) as an axis column, 0 in row 3; a null v
// changes nothing.
KZS_CAPI void gm_cs_set_x(gm_cs *cs, const gm_vector *v);
KZS_CAPI void gm_cs_set_y(gm_cs *cs, const gm_vector *v);
KZS_CAPI void gm_cs_set_z(gm_cs *cs, const gm_vector *v);
// Copy the origin or an axis column; a null out does nothing.
KZS_CAPI void gm_cs_get_origo(const gm_cs *cs, gm_point *out);
KZS_CAPI void gm_cs_get_x(const gm_cs *cs, gm_vector *out);
KZS_CAPI void gm_cs_get_y(const gm_cs *cs, gm_vector *out);
KZS_CAPI void gm_cs_get_z(const gm_cs *cs, gm_vector *out);
