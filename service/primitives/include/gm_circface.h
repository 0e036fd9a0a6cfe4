// The circular face: a flat disc or ring given by its centre, normal and two
// radii (node kinds 2011 to 2013). It closes the ends of ducts and collars,
// stands for insulation rings, and takes the place of a cone reduction whose
// two ends coincide.
//
// Contract
// - Run of 3 nodes:
//     2011  attr = inner line attribute A1 (99: inner circle not drawn); C
//     2012  attr = outer line attribute A2 (99: outer circle not drawn); the
//           normal N at length 1
//     2013  attr 0; x = inner radius ri, y = outer radius ro, z = 0
// - The constructor refuses (-1, nothing appended) an inner radius above the
//   outer one, an outer radius below the equal-point tolerance (non-numbers
//   included), a zero normal and a null model or argument; ri = ro and a
//   negative ri are accepted.
// - Thresholds on ri: the edge picture draws the inner circle when
//   ri > 0.0001 and builds a ring of occluders when ri is at least the
//   equal-point tolerance (else one disc); the face, mesh and surface models
//   treat ri < 0.1 as a full disc. Rings are gm_poly_circle lists from the
//   default normal of N, so point j of both lies on one ray from C.
// - Seen edge-on (|N . E| below the sine of the equal-angle tolerance) only
//   the half of the outer rim in front of C is drawn, and nothing occludes.
// - Scale: gm_torus_scale (the runs share the layout).
// - Operations answer -1 with nothing appended for an incomplete run, a null
//   argument or a segment count outside 3 to 68; -2 when an output could
//   not grow (every output model as before the call); otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_cface(gm_model *model, const gm_point *centre, const gm_vector *normal,
                      double inner_radius, double outer_radius, short inner_linetype,
                      short outer_linetype);

// Only the eye direction is read; step and flags are not.
KZS_CAPI int gm_cface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, short segments, double step,
                              int flags);
// A ring of n quadrilaterals (inner edges A1, outer edges A2, radial 99), or
// a disc of n triangles (outer j, outer j + 1, C). Flags are not read.
KZS_CAPI int gm_cface_facemodel(const gm_model *src, int *index, gm_model *out, short segments,
                                int flags);
// One two-row mesh (the inner ring, or n copies of C, and the outer ring);
// builder flag 0x1000 closes the rows.
KZS_CAPI int gm_cface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments,
                                int flags);
// A type 6 fan for a disc, a type 4 two-row grid for a ring. Flags are not
// read.
KZS_CAPI int gm_cface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments,
                                   int flags);
