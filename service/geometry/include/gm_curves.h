// Curves of a gm_model (chains of straight and arc-shaped pieces through
// given points) and the handlers with which the derived-model builders draw
// curve, ellipse and polyline runs into edge pictures, face models and DXF
// models.
//
// Contract
// - Curve run: an optional 2070 header (flags 0x01 closed, 0x02 polyline
//   mode; x, y, z 0), 2071 start point, then 2072 points and 2073 arc
//   points, ended by 2074. The attribute of the 2071 and of every point
//   reached by a straight piece is the line type of the straight piece that
//   starts there; an arc, and the piece after it, keep the line type that
//   was current before the arc. An arc point makes the piece from the point
//   before it to the point after it a circular arc through all three.
// - The constructors answer 0, -1 for a null model or point, -2 when the
//   model could not grow (their last append's result).
// - Handlers take the builder's node index by address and advance it; a
//   handler that fails keeps in the output what it drew so far. A null
//   output is allowed: the run is then only walked.
// - Point lists handed out by gm_curve_points come from gm_poly_alloc and
//   are freed with gm_poly_release (gm_model.h).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// 2070 (flags; 0, 0, 0) and 2071 (point, line type); room for 4 more nodes
// is reserved first.
KZS_CAPI int gm_curve_startpoint(gm_model *model, short linetype, const gm_point *p, short flags);
KZS_CAPI int gm_curve_midpoint(gm_model *model, short linetype, const gm_point *p);
KZS_CAPI int gm_curve_arcpoint(gm_model *model, short linetype, const gm_point *p);
KZS_CAPI int gm_curve_endpoint(gm_model *model, short linetype, const gm_point *p);

// Draws the curve whose 2070 or 2071 node is at `start` (the builders pass
// the index already moved one past it) into out: as lines and arcs with
// gm_line and gm_arc_ex, or, in polyline mode, as one polyline ending in
// flags 0x300 (as_face: as faces, gm_poly_facemodel with the start node's
// line type). Pieces not longer than min_length draw nothing; a closed curve
// gets a closing line unless it already ends at its first point. step is the
// angle step of arcs turned into points. 0 with *index after the 2074; -1
// for a malformed run (no 2071 at the start, an arc point without a
// following curve node, no 2074 before the curve kinds or the model end;
// *index is then left where the walk stopped), or for a polyline-mode curve
// of fewer than 3 points; as_face: the face writer's result.
KZS_CAPI int gm_curve_edgepic(const gm_model *src, int *index, gm_model *out, double step,
                              int as_face, double min_length, int start);
// The points of the curve run at *index (an optional 2070, then a 2071; at
// least three nodes must be left): every node's point, an arc point adding
// the inner points of its arc (gm_poly_arc_3p with step). *points (null or a
// block of this library) is freed first and receives a new block of *count
// points; *flags receives the header's flags (0 without header). 1 with
// *index after the 2074; 0 for a malformed run: *index one past the start
// when the run does not begin right, else where the walk stopped (at the end
// of the model or at a node that is not a curve node), the list freed
// (*points null, *count 0).
KZS_CAPI int gm_curve_points(const gm_model *src, int *index, double step, gm_point **points,
                             int *count, short *flags);
// The ellipse run at `start` (4 nodes): *index always advances by 4. When its
// 1012 attribute has 0x01 the ellipse becomes points (gm_poly_ellipse_nmax,
// step, at most 130) drawn as a polyline ending in flags 0x300, or with
// as_face as a fan of triangles to the centre (gm_faces_fan); otherwise the
// four nodes are copied unchanged. 0 or the last append's result; -1 when
// the ellipse gives fewer than 2 points or the run is cut off.
KZS_CAPI int gm_ellipse_edgepic(const gm_model *src, int *index, gm_model *out, double step,
                                int as_face, int start);
// The polyline run at *index into a DXF model: copied up to and including its
// 1003; with as_face a run whose 1003 has the fill flag 0x200 becomes faces
// (gm_poly_facemodel with the start node's line type) and that result is
// answered. *index goes after the 1003; -1 with *index at the end of the
// model when no 1003 follows (nothing copied).
KZS_CAPI int gm_poly_dxfmodel(const gm_model *src, int *index, gm_model *out, int as_face);
