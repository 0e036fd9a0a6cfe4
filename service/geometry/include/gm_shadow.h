// Occluder faces of a shadow model: the planar convex polygons against which
// the hidden-line stages hide edges, the functions that append them, the
// copy of a shadow model out of a coordinate system, and the plan test of a
// point against a face's vertex polygon.
//
// Contract
// - One face is a run in the shadow model:
//     501  attr = face flags; a point in the face's plane (the centre for
//          curved outlines, otherwise a vertex or the face's centre)
//     502  the normal, turned towards the viewer (dot product with the eye
//          direction not positive)
//     503  0, 0, 0 when appended: the box minimum, filled by the hidden-line
//          stage (which moves the faces into the eye's system in place, so a
//          shadow model serves one pass)
//     504  0, 0, 0 when appended: the box maximum
//     505  the vertices around the face, at least three, in either sense;
//          the closing edge is implied; the polygon must be convex
//   A face ends where the next 501 or owner node (kind 98, attr = owner
//   number) begins; a pass hiding one owner's edges skips its faces.
// - Face flags: 0x01 an edge lying in the plane (within the plane-side
//   tolerance) can be hidden; 0x02 the outline holds a circle or arc about
//   the 501 point through the first vertex; 0x04 two of them, through the
//   first and the last vertex; 0x08 a whole circle (a disc, with 0x04 a
//   ring).
// - "Reference direction" is the eye direction of the picture being built:
//   normals computed or given here are turned against it. Degenerate
//   corners give whatever normal the vector functions give; no input is
//   reported as bad.
// - Results: 0, or -2 when the shadow model could not grow. Then nothing of
//   the face (or of the call) stays in the model: a face whose vertices
//   could not be added after its gm_shadow_face_begin is removed too, so no
//   run is ever left half written ("Out of memory" went to the warning path;
//   the model keeps its other nodes). A null point, vector or list answers
//   -1 with nothing appended; a null shadow model takes nothing.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

enum {
  GM_SHADOW_IN_PLANE = 0x01,
  GM_SHADOW_ARC = 0x02,
  GM_SHADOW_TWO_ARCS = 0x04,
  GM_SHADOW_FULL_CIRCLE = 0x08
};

// 501 (flags, point), 502 (0, normal as given), 503 and 504 (0, origin).
KZS_CAPI int gm_shadow_face_begin(gm_model *shadow, const gm_point *point, const gm_vector *normal,
                                  short flags);
// Vertices 505 for p1, p2, p3 and p4 when given (null: a triangle).
KZS_CAPI int gm_shadow_face_corners(gm_model *shadow, const gm_point *p1, const gm_point *p2,
                                    const gm_point *p3, const gm_point *p4);
// n vertices 505 in list order.
KZS_CAPI int gm_shadow_face_points(gm_model *shadow, const gm_point *points, int n);
// A triangle (p4 null) or quadrilateral begun at p1 with flags 0 and the
// normal unit(unit(p2 - p1) x unit(p3 - p2)) (p3 - p1 in place of p2 - p1
// when p1 and p2 coincide), reversed when its dot product with the
// reference is positive (0 keeps it).
KZS_CAPI int gm_shadow_face_3p(gm_model *shadow, const gm_point *p1, const gm_point *p2,
                               const gm_point *p3, const gm_point *p4, const gm_vector *reference);
// n - 1 quadrilaterals (a[i], b[i], b[i+1], a[i+1]) begun at a[i]; a given
// normal is used as it is, else each face's own, turned as in
// gm_shadow_face_3p. Nothing for n < 2.
KZS_CAPI int gm_shadow_face_poly(gm_model *shadow, const gm_point *a, const gm_point *b, int n,
                                 const gm_vector *normal, const gm_vector *reference);
// A disc of `segments` vertices (gm_poly_circle from the normal's default
// perpendicular), flags | 0x0a; the normal kept when its dot product with
// the reference is negative, else reversed (also for 0). Nothing for fewer
// than 3 segments.
KZS_CAPI int gm_shadow_circle(gm_model *shadow, const gm_point *centre, const gm_vector *normal,
                              double radius, const gm_vector *reference, int segments, short flags);
// The face bounded by the arc from start to end (gm_poly_arc with the step)
// and the chord back, flags | 0x02, the normal turned as for the disc.
// Nothing when the arc has fewer than 3 points.
KZS_CAPI int gm_shadow_arc(gm_model *shadow, const gm_point *centre, const gm_vector *normal,
                           const gm_point *start, const gm_point *end, const gm_vector *reference,
                           double step, short flags);
// Appends the faces of src carried out of cs (501, 503-505 as points, 502 as
// a vector, not normalised); every other node, owner nodes included, is
// dropped. A null cs copies the faces unchanged.
KZS_CAPI int gm_shadow_trans_from_cs(gm_model *dest, const gm_model *src, const gm_cs *cs);

// Plan position (x, y only) of the point against the closed convex polygon
// of the n nodes: 0 outside, 1 on the border, 2 inside. On a vertex (both
// plan offsets below the shadow margin): *vertex = its number (n for the
// first), *next = its index + 1. On an edge: *next = the index of the edge's
// end + 1, *vertex not written. Either out may be null. n < 1 gives 0.
KZS_CAPI int gm_nodepoly_point_position_xy(const gm_point *point, const gm_node *nodes, int n,
                                           int *next, int *vertex);
// 1 inside or on the border, 0 outside or for n < 3.
KZS_CAPI int gm_nodepoly_point_in_area_xy(const gm_point *point, const gm_node *nodes, int n);
