// The ball: a full sphere given by its centre and radius (node kinds 2581,
// 2582).
//
// Contract
// - Run of 2 nodes:
//     2581  attr = line attribute (99: no outline circle); the centre C
//     2582  attr = a second attribute, stored and read by no operation;
//           x = the radius r, y = z = 0
// - Unlike the other primitives the operations do not take a node index:
//   the builders read the run and pass the line attribute, the radius and
//   the centre by address (a null one answers -1 with nothing appended).
// - Face, mesh and surface models are latitude-longitude nets with their
//   poles on the world z axis through C, whatever the eye: for a segment
//   count n (at least 4; fewer answers -1) rings k = 1 to n/2 - 1 at the
//   polar angle k 2pi/n from +z (summed step by step), ring k about
//   C + r cos(theta) z with the radius r sin(theta); the ring within a fifth
//   of a step of pi/2 is the equator, about C with the radius r exactly. A
//   ring's point j lies at the angle j 2pi/n from +x, counter-clockwise seen
//   from +z.
// - The constructor refuses (-1, nothing appended) a radius below the
//   equal-point tolerance (zero, negative and non-numbers included) and a
//   null model or centre.
// - Out of memory: -2, the output models as they were before the call.
//   Otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_ball(gm_model *model, const gm_point *centre, double radius, short linetype,
                     short attr2);

// The outline circle perpendicular to the eye direction (unless the line
// attribute is 99) and a disc occluder of `segments` points turned to the
// viewer (flags 0x0a). No hidden edges.
KZS_CAPI int gm_ball_edgepic(const gm_eyeinfo *eye, gm_model *edges, gm_model *shadow,
                             short segments, const short *linetype, const double *radius,
                             const gm_point *centre);
// n n/2 polyfaces, every edge 96: triangles at the poles, quadrilaterals
// between the rings, each counter-clockwise seen from outside. The net is
// walked meridian by meridian (j = 0 to n - 1), north to south.
KZS_CAPI int gm_ball_facemodel(gm_model *out, short segments, const double *radius,
                               const gm_point *centre);
// One mesh of n/2 + 1 rows (north pole repeated, the rings, south pole
// repeated) of n + 1 columns (each row repeats its first point), mesh bits
// 37; with builder flag 0x1000 n columns and bits 101 (closed).
KZS_CAPI int gm_ball_meshmodel(gm_model *out, short segments, int flags, const short *linetype,
                               const double *radius, const gm_point *centre);
// One closed type 2 surface of n/2 + 1 rows of n points with their unit
// normals; the first normal node carries the attr 3.
KZS_CAPI int gm_ball_surfacemodel(gm_model *out, short segments, const double *radius,
                                  const gm_point *centre);
// C = R C + t; the radius times the shortest of R's columns, so a ball
// stays a ball. Answers 0 (-1 for a null argument).
KZS_CAPI int gm_ball_scale(const gm_cs *scale, gm_node *header);
