// The polyface: the kernel's planar polygon face (node kind 2001) and its
// one face format. Every face model consists of polyfaces.
//
// Contract
// - Run: an optional 2004 normal (attr 0) right before the 2001 node, then
//   2001 P0, 2002 for each inner corner, 2003 for the last corner; c >= 3
//   corners. A corner's attr is the line type of the edge that starts at it
//   (the last corner's closes the face back to P0); 99 makes the edge
//   invisible, 95-98 are reserved (gm_types.h). The corners lie in one plane
//   (not checked). An operation takes the run from its 2001 node up to and
//   including the next 2003 node, or to the model's last node when none
//   follows; nodes in between are corners whatever their kind.
// - Face normal N (gm_pface_normal): u0 = unit(P0 - P1) and, for i = 2, 3,
//   ..., the first ui = unit(Pi - P1) with |u0 . ui| below the cosine of the
//   angle tolerance gives N = unit(u0 x ui). N points against the
//   right-hand normal of the corner order; surfaces carry -N. Corners all on
//   one line: no normal.
// - Splits: faces of three or four corners are used as they are. Larger
//   ones become a fan from P0: quadrilaterals (P0, Pk, Pk+1, Pk+2) for
//   k = 1, 3, ... and a last triangle when one corner is left (face model,
//   occluders in mode 0), or triangles (mesh, surface, occluders in mode 1).
//   In the face model diagonals carry 99 and the outline keeps its types.
// - Operations take the node index by address, move it past the run and
//   answer -1 without output for a run of fewer than three nodes; the edge
//   picture, the occluders and the surface answer -1 for a face without a
//   normal. A null edge-picture or shadow model is not written.
// - Out of memory: constructors and operations answer -2 and leave their
//   output models as they were before the call (no partial face or run).
//   Otherwise results are 0; a null point, index or eye answers -1 with
//   nothing appended.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Single corners: 2001, 2002, 2003 with the line type of the edge from it.
KZS_CAPI int gm_pface_startpoint(gm_model *model, const gm_point *p, int linetype);
KZS_CAPI int gm_pface_midpoint(gm_model *model, const gm_point *p, int linetype);
KZS_CAPI int gm_pface_endpoint(gm_model *model, const gm_point *p, int linetype);
// Whole triangles and quadrilaterals (the corners are not checked).
KZS_CAPI int gm_pface_3(gm_model *model, const gm_point *p0, int t0, const gm_point *p1, int t1,
                        const gm_point *p2, int t2);
KZS_CAPI int gm_pface_4(gm_model *model, const gm_point *p0, int t0, const gm_point *p1, int t1,
                        const gm_point *p2, int t2, const gm_point *p3, int t3);

// N of the c corner nodes (above): 0, or -1 with *normal untouched.
KZS_CAPI int gm_pface_normal(const gm_node *corners, int c, gm_vector *normal);

// Edges to the edge picture and occluders to the shadow model. Only the eye
// direction E is read. Seen edge-on (|N . E| below the sine of the angle
// tolerance) only the edges on the viewer's side of the corners' centroid
// are drawn, as lines, and no occluder. Otherwise one polyline from the
// start of the first visible edge to the end of the last one (invisible
// edges between them stay in it with 99), and the occluders in mode 0.
// A face whose edges are all invisible writes nothing without a shadow
// model.
KZS_CAPI int gm_pface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow);
// Faces of three or four corners copied; larger ones split (above).
KZS_CAPI int gm_pface_facemodel(const gm_model *src, int *index, gm_model *out);
// A 2 x 2 mesh for three or four corners (rows (P0, P1), (P3, P2), or
// (P0, P2) for a triangle); a (c - 1) x 2 fan mesh for more. Invisible edges
// become mesh bits.
KZS_CAPI int gm_pface_meshmodel(const gm_model *src, int *index, gm_model *out);
// A type 5 surface for three corners, type 3 for four, a type 5 fan from P0
// for more, with the normal -N.
KZS_CAPI int gm_pface_surfacemodel(const gm_model *src, int *index, gm_model *out);
// Occluders of the c corner nodes with the normal N turned towards the
// viewer; mode 0 splits into quadrilaterals, mode 1 into triangles. -1 for
// fewer than three corners or no normal.
KZS_CAPI int gm_pface_shadow(const gm_node *corners, int c, const gm_vector *eye_dir,
                             gm_model *shadow, int mode);
