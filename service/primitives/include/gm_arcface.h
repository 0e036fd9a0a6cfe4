// The arc face (node kind 2041): a band of a cylinder's side over a circular
// arc of less than a full turn, reaching h / 2 to each side of the arc's
// plane.
//
// Contract
// - Run of five nodes: 2041 (attr of the top arc, the one displaced along
//   +N; centre C), 2042 (attr of the bottom arc; unit normal N), 2043 (attr
//   of the straight edge at E; start S), 2044 (attr of the straight edge at
//   S; end E), 2045 (attr of the silhouette lines; h, 0, 0). The arc runs
//   counter-clockwise about N from S to E with the radius |S - C|. Attr 99
//   leaves an edge out.
// - Constructor: a centre or a point on the arc (the point decides when both
//   are given), as the sector face's (gm_sector.h); -1 with nothing appended
//   when the arc cannot be solved or a point is null. h is not checked.
// - Operations move the node index by 5 at once and answer -1 without
//   output when the run does not fit. The edge picture reads the eye
//   direction, the angle step (for the occluders: one quadrilateral per
//   step, flags 0) and builder flag 0x01 (the band's own hidden edges with
//   line type 98). Seen along N only the arc nearer the viewer is drawn and
//   no occluder. Faces, meshes and surfaces sample the arcs at
//   2 pi / segments and read no flags; the DXF model uses the mesh.
// - The scale keeps the band circular (radius times the smallest stretch
//   across N) and stretches h by the factor along N.
// - Out of memory: -2 with every output model as it was before the call.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_arcface(gm_model *model, const gm_point *centre, const gm_point *start,
                        const gm_point *middle, const gm_point *end, double h, int top_attr,
                        int bottom_attr, int end_edge_attr, int start_edge_attr,
                        int silhouette_attr);
KZS_CAPI int gm_arcface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                gm_model *edges, gm_model *shadow, short segments, double step,
                                int flags);
// Quadrilaterals between the top and the bottom arc; the edges between
// them carry 96 except at S and E.
KZS_CAPI int gm_arcface_facemodel(const gm_model *src, int *index, gm_model *out, short segments);
// M rows of (bottom, top) from E back to S; invisible edges become mesh
// bits (0x01 at E, 0x04 at S, 0x08 bottom, 0x20 top).
KZS_CAPI int gm_arcface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments);
// A type 1 surface of two rows (top, bottom) with the outward normals.
KZS_CAPI int gm_arcface_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                     short segments);
KZS_CAPI int gm_arcface_scale(const gm_cs *scale, gm_node *header);
