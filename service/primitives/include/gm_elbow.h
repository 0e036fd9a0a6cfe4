// The elbow: a bent round tube of constant diameter joining two straight
// legs that meet at a corner (node kinds 2541 to 2544).
//
// Contract
// - Run of 4 nodes:
//     2541  attr = line type T of the elbow's edges; the corner P
//     2542  attr = edge flags (below); first leg direction D1 at length 1
//     2543  attr 0; second leg direction D2 at length 1
//     2544  attr 0; x = tube diameter d, y = leg length b, z = 0
//   Both legs point away from the corner. The start S = P + b D1 and the
//   end E = P + b D2 are the centres of the two end circles; the centre
//   line is the circular arc that touches both legs there.
// - Leg angle theta = acos(D1 . D2); an elbow is valid only for theta in
//   [0.0628318530717958, 3.1328660073298185] (3.6 to 179.5 degrees) and
//   a bend radius tan(theta/2) b not below the equal-point tolerance.
// - Edge flags: 0x0001 / 0x0002 start / far end circle left out (edges 99
//   in the face model, mesh flag 0x01 / 0x04); 0x0004 / 0x0008 end
//   adjoined; 0x0080 centre line; 0x0200 / 0x0400 hidden rim halves.
// - The constructor refuses (-1, nothing appended) a diameter or leg length
//   below the equal-point tolerance (zero, negative, non-numbers), a zero
//   leg direction and a null argument.
// - Operations take the node index by address and move it past the run at
//   once; an incomplete run, a null argument, a segment count below 3 or
//   an invalid elbow answers -1 with nothing appended. Out of memory: -2,
//   the output as it was. Otherwise 0.
// - Cross-section circles of the face, mesh and surface models: 5 when
//   d >= b, else floor(0.5 b/d + 5.0001), at most 10.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Edge flags of the elbow (attr of its 2542 node).
enum {
  GM_ELBOW_START_NOT_DRAWN = 0x0001,
  GM_ELBOW_END_NOT_DRAWN = 0x0002,
  GM_ELBOW_START_ADJOINED = 0x0004,
  GM_ELBOW_END_ADJOINED = 0x0008,
  GM_ELBOW_CENTRE_LINE = 0x0080,
  GM_ELBOW_START_HIDDEN_HALF = 0x0200,
  GM_ELBOW_END_HIDDEN_HALF = 0x0400
};

// Appends the run; the leg directions may have any non-zero length.
KZS_CAPI int gm_elbow(gm_model *model, const gm_point *corner, const gm_vector *leg1,
                      const gm_vector *leg2, double diameter, double leg_length, short linetype,
                      int flags);
// The outline, rims and centre line by how the eye sees the bend plane
// (facing, edge-on, oblique), and occluders; builder flag 0x01 draws the
// hidden rim halves. -1 also for an eye in no usable direction.
KZS_CAPI int gm_elbow_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, short segments, double step,
                              int flags);
// Tube pieces between successive cross-section circles: the two open end
// circles carry T (99 when left out), the joints 99, lengthwise edges 96.
KZS_CAPI int gm_elbow_facemodel(const gm_model *src, int *index, gm_model *out, short segments);
// One mesh of n rows (the cross-section circles); builder flag 0x1000
// gives closed rows. The DXF builder uses it.
KZS_CAPI int gm_elbow_meshmodel(const gm_model *src, int *index, gm_model *out, short segments,
                                int flags);
// A type 2 grid surface of the circles from the far end back to the start
// with radial normals.
KZS_CAPI int gm_elbow_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments);
// Rewrites the run after the scaling system S (3x3 part A, origin t):
// P = A P + t, the legs A D1, A D2 back at unit length, b times the
// smaller leg factor, d times the smallest factor across the legs.
// Answers 0 (-1 for a null argument).
KZS_CAPI int gm_elbow_scale(const gm_cs *scale, gm_node *header);
