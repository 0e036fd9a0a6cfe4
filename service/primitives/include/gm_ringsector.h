// The ring sector face (node kind 2061): the planar face between an outer
// arc of radius R from S to T and a concentric inner arc of radius R - w,
// closed by two end edges, radial or along the chord S-T.
//
// Contract
// - Run of five nodes: 2061 (type of the start edge, centre C), 2062 (type
//   of the end edge, unit normal N), 2063 (type of the inner arc, S), 2064
//   (type of the outer arc, T), 2065 (end mode; width w, 0, 0). The outer
//   arc runs counter-clockwise about N from S to T. End mode 1: the end
//   edges lie on the chord S-T, from S and T to where the chord meets the
//   inner circle; any other mode, or a chord within 0.5 degree of the radius
//   at S, or a chord that misses the inner circle: radial end edges of
//   length w. Line type 99 leaves an element out.
// - One radius everywhere: R = |S - C| for the picture and the faces. The
//   constructor places T on that circle when it is given a centre (with a
//   middle point T already lies on it).
// - Constructor: as the sector face's (gm_sector.h); a width above |S - C|
//   appends a sector face instead (the end edge types on its radii, the
//   outer arc's type on its arc) and answers its result. The width is not
//   checked otherwise.
// - Operations take the node index by address, move it past the run at once
//   and answer -1 without output for a run that does not fit; the edge
//   picture also for S on C. Faces, meshes and surfaces sample the arcs at
//   2 pi / segments (the shorter list densified to the longer's count) and
//   read no flags. Seen edge-on no occluder is written.
// - Out of memory: -2 with every output model as it was before the call.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_ringsectorface(gm_model *model, const gm_point *centre, const gm_point *start,
                               const gm_point *middle, const gm_point *end, double width,
                               int start_edge_type, int end_edge_type, int inner_arc_type,
                               int outer_arc_type, int end_mode);
// Edges; occluders (flags 0x04) one quadrilateral per arc step.
KZS_CAPI int gm_ringsectorface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                       gm_model *edges, gm_model *shadow, short segments,
                                       double step);
// Quadrilaterals (inner i, outer i, outer i+1, inner i+1).
KZS_CAPI int gm_ringsectorface_facemodel(const gm_model *src, int *index, gm_model *out,
                                         short segments);
// A 2 x n mesh: the inner row, then the outer row.
KZS_CAPI int gm_ringsectorface_meshmodel(const gm_model *src, int *index, gm_model *out,
                                         short segments);
// A type 3 surface of the two rows with the normal N.
KZS_CAPI int gm_ringsectorface_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                            short segments);
// As the sector face's scale; the width follows the radius. Answers 0.
KZS_CAPI int gm_ringsectorface_scale(const gm_cs *scale, gm_node *header);
