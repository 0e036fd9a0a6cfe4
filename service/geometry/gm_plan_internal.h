// Internal plan helpers of the polygon tests, the common-part walk, the
// triangulation and the polygon models (not exported).
#pragma once

#include "gm_types.h"

// Plan direction from a to b in 0 .. 2 pi; a (nearly) vertical step is -pi/2
// downwards and +pi/2 otherwise (a zero vector too).
double gm_direction_angle_xy(const gm_point *a, const gm_point *b);

// The turn from direction prev to direction cur, brought into -pi .. pi.
double gm_turn_xy(double prev, double cur);

// Sums the turns of the closed outline, starting with the closing edge.
// Answers -1 as soon as a turn lies within back_tol of +pi or -pi (the
// outline doubles back), else 0 with *sum set (positive: counter-clockwise).
int gm_poly_turn_sum_xy(const gm_point *poly, int n, double back_tol, double *sum);

// Turning test of the common-part walk: -1 when the outline doubles back
// (within 0.0001 degree), else 0, and *normal becomes (0, 0, -1) for a
// clockwise outline (callers preset (0, 0, 1)).
int gm_poly_turning_xy(const gm_point *poly, int n, gm_vector *normal);

// The plan mean of the points, each coordinate reduced to single precision;
// z 0.
gm_point gm_poly_mean_xy(const gm_point *poly, int n);

// Where the segment s-e first enters (forward) or last leaves (backward) the
// polygon; see gm_plan_union.cpp. 1 found, 0 none, -1 inconsistent.
int gm_poly_next_crossing_xy(const gm_point *s, const gm_point *e, const gm_point *poly, int n,
                             int forward, gm_point *x, int *code, int *edge);

// The edges within eps of p: 1 when any, with *first the edge that starts at
// the vertex under p when p lies on a vertex.
int gm_poly_edges_at_point_xy(const gm_point *p, const gm_point *poly, int n, int *first,
                              int *second);

// Station along a unit plan direction u from s, of length len, where the
// edge c-d crosses it (the overlap rule: near-parallel edges never cross,
// edges that touch within eps do). 1 with *station, else 0.
int gm_plan_edge_crossing(const gm_point *s, const gm_vector *u, double len, const gm_point *c,
                          const gm_point *d, double *station);

// The common parts of every pair of faces of a and b appended to out
// (emptied first) as polyfaces (polyface non-zero) or as open polylines,
// with the attribute; *area gets their summed plan area. Codes as
// gm_triangles_unionpic_xy (gm_plan_triangles.h).
int gm_triangles_union_xy(const gm_model *a, const gm_model *b, gm_model *out, int polyface,
                          short attr, double *area);
