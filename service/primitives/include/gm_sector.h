// The sector face (node kind 2021, a pie slice: an arc and the two radii to
// its ends) and the segment face (2031, an arc and its chord).
//
// Contract
// - Runs of four nodes:
//     sector   2021 (arc type, centre C), 2022 (type of C -> S, unit normal
//              N), 2023 (type of C -> T, start S), 2024 (0, end T)
//     segment  2031 (arc type, C), 2032 (chord type, N), 2033 (0, S),
//              2034 (0, T)
//   The arc runs counter-clockwise about N from S to the direction of T; its
//   radius is |S - C|. Line type 99 leaves a boundary element out.
// - Constructors take a centre or a middle point (the middle point decides
//   when both are given): with a middle point the circle through S, it and
//   T; with a centre the shorter arc, below 179.9 degrees. -1 with nothing
//   appended when the arc cannot be solved (gm_arc_solve_3p) or a point is
//   null; -2 when the model cannot grow (nothing appended).
// - Operations take the node index by address, move it past the run at once
//   and answer -1 without output when the run does not fit in the model.
//   The edge picture reads only the eye direction E and the angle step;
//   faces, meshes and surfaces sample the arc at 2 pi / segments and read no
//   flags. Seen edge-on (E within the angle tolerance of the plane) each
//   element is drawn only where the face lies behind it and no occluder is
//   written; then a start point on the centre answers -1.
// - Out of memory: -2 with every output model as it was before the call.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_sectorface(gm_model *model, const gm_point *centre, const gm_point *start,
                           const gm_point *middle, const gm_point *end, int radius_s_type,
                           int radius_t_type, int arc_type);
KZS_CAPI int gm_segmentface(gm_model *model, const gm_point *centre, const gm_point *start,
                            const gm_point *middle, const gm_point *end, int chord_type,
                            int arc_type);

// Edges and occluders (flags 2: an arc about C through the first vertex;
// the sector's outline closes at C, the segment's along the chord).
KZS_CAPI int gm_sectorface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                   gm_model *edges, gm_model *shadow, short segments, double step);
KZS_CAPI int gm_segmentface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                    gm_model *edges, gm_model *shadow, short segments, double step);
// A fan of triangles from C (sector) or the chord's midpoint M (segment);
// only the outline keeps its line types, the inner edges carry 99.
KZS_CAPI int gm_sectorface_facemodel(const gm_model *src, int *index, gm_model *out,
                                     short segments);
KZS_CAPI int gm_segmentface_facemodel(const gm_model *src, int *index, gm_model *out,
                                      short segments);
// A 2 x n mesh: the arc's points, then the fan point n times.
KZS_CAPI int gm_sectorface_meshmodel(const gm_model *src, int *index, gm_model *out,
                                     short segments);
KZS_CAPI int gm_segmentface_meshmodel(const gm_model *src, int *index, gm_model *out,
                                      short segments);
// A type 5 fan surface about the fan point with the normal N.
KZS_CAPI int gm_sectorface_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                        short segments);
KZS_CAPI int gm_segmentface_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                         short segments);
// Both kinds: C as a point, N as a direction; the face stays circular with
// its radius times the smallest stretch of the matrix across it, and S and
// T move onto that radius. Answers 0.
KZS_CAPI int gm_sectorface_scale(const gm_cs *scale, gm_node *header);

// The part of the arc (C, N, radius r, S -> T) that lies on the viewer's
// side of C when its plane is seen edge-on, theta_s and theta_t being the
// polar angles of S and T from v (gm_sectorface_edgepic's frame): pieces
// shorter than one degree at either end are left out.
KZS_CAPI int gm_arc_front_edgeon(gm_model *edges, const gm_point *c, const gm_vector *n, double r,
                                 const gm_point *s, const gm_point *t, double theta_s,
                                 double theta_t, const gm_vector *v, int linetype);
