// Plan polygon tests, areas and common parts (geometry kernel, plain C).
//
// Contract
// - A polygon is a caller-owned array of gm_point with a count, closed
//   implicitly (the edge from the last point back to the first belongs to
//   it). Only x and y are read; z travels with copied points.
// - eps is the kernel's equal-point tolerance (1e-5 by default), read at each
//   call; "within eps" means a squared plan distance not above eps^2.
// - In this kernel the "union" of two polygons is the region inside BOTH of
//   them (their common part), not the region covered by either.
// - Inside codes: 0 outside, 1 on the border (a vertex or an edge, within
//   eps), 2 inside.
// - Fewer than 3 points: the tests answer 0 (outside, no overlap, no
//   length), the area 0.
// - Triangulation codes (gm_plan_triangles.h) reach the caller unchanged:
//   -1 too few distinct points or short memory, -2 crossing edges or
//   coinciding ear corners, -3 an outline that doubles back, -9 no ear.
// - Nothing here keeps state; the functions that build working lists free
//   them before they return.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Inside code of p against the polygon (above).
KZS_CAPI int gm_poly_point_inside_xy(const gm_point *p, const gm_point *poly, int n);

// The plan area (never negative): half the absolute shoelace sum, reduced
// to single precision. 0 for n <= 2.
KZS_CAPI double gm_poly_area_xy(const gm_point *poly, int n);

// How much of the segment p1-p2 lies on or inside the polygon: *length gets
// the 3D length of those parts; answers 1 when some part does, else 0. A
// segment cut into more than 70 pieces answers 1 with *length 0.
KZS_CAPI int gm_poly_lineseg_inside_xy(const gm_point *p1, const gm_point *p2, const gm_point *poly,
                                       int n, double *length);

// 1 when the two polygons overlap (edges that touch within eps count), else 0.
KZS_CAPI int gm_poly_overlaps_xy(const gm_point *a, int na, const gm_point *b, int nb);

// The outline of a band of the given width along the polyline: out (room
// for 2n points) gets the right-hand offsets forward, then the left-hand
// offsets backward (counter-clockwise seen from +z); offsets are horizontal
// and keep their vertex's z; inner vertices are mitred. Answers 2n, or 0 for
// n < 2.
KZS_CAPI int gm_poly_edgepoints_xy(const gm_point *pts, int n, double width, gm_point *out);

// The outline of the region inside both polygons, in the orientation of a,
// at most nmax points written to out: answers the number of points, or 0
// when there is no common area, when it does not fit into nmax points, when
// an outline doubles back on itself, when the walk does not close, and on
// short memory. Crossing points have z 0, vertices keep their z.
KZS_CAPI int gm_poly_union_xy(const gm_point *a, int na, const gm_point *b, int nb, gm_point *out,
                              int nmax);

// The common part of the two polygons as open polylines (1001 .. 1003, the
// first point not repeated) with the node attribute: the model is emptied,
// both polygons are triangulated and every pair of triangles contributes
// its common part. 0, or the triangulation code with the model left empty.
KZS_CAPI int gm_poly_unionpic_xy(const gm_point *a, int na, const gm_point *b, int nb,
                                 gm_model *model, short attr);

// The common area of the two polygons, or the failure code as a negative
// double (-1.0, -2.0, -3.0, -9.0).
KZS_CAPI double gm_poly_unionarea_xy(const gm_point *a, int na, const gm_point *b, int nb);

// 0 when the polygon is a sensible area (it triangulates), else the
// triangulation code; -1 for n < 3.
KZS_CAPI int gm_poly_check_area_xy(const gm_point *poly, int n);
