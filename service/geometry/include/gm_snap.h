// Object snapping on an edge picture (geometry kernel, plain C): the point of
// the picture's edges, the polyline vertex, the curve centre or the quadrant
// point nearest to where the user picks.
//
// Contract
// - The model is an edge picture: polylines (1001 start, 1002 points, 1003
//   end), circles (1021 centre, 1022 unit normal, 1023 radius in x) and
//   ellipses or elliptic arcs (1011 centre, 1012 unit normal, 1013 major axis
//   vector, 1014 start angle, end angle, axis ratio). Other kinds are passed
//   over; a run cut short by the end of the model is passed over too.
// - The pick line runs through the query point q along the pick direction r
//   (made unit length); a candidate's distance is its distance from that
//   whole line, so how deep the cursor sits does not matter. Without r
//   (gm_edgepic_nearest_point only; the other three answer -1 without one)
//   it is the plain distance to q. Distances whose square is at most 1e-10
//   count as 0.
// - Ties: t is the kernel's equal-point tolerance. A candidate wins when it
//   lies nearer by at least t; within t of the best distance it replaces the
//   best only with a pick direction, when it is at least t away from the best
//   point and the best point lies no further along r than the candidate:
//   among equally near candidates the one furthest along r wins.
// - Circles and ellipses are measured on polygons (16 sides for a circle,
//   pi/8 steps and at most 40 points for an ellipse); a circle's, and a
//   nearly round (ratio within 0.01 of 1) ellipse's, point is then moved out
//   onto the exact curve.
// - Results: 0 when a point was found, else -1. On -1
//   gm_edgepic_nearest_point leaves its out point alone; the other three set
//   it to (0, 0, 0). The out point is written whenever the best changes.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// The nearest point on the edges; dir (may be null) receives the unit
// direction of the edge there (on a circle the tangent, counter-clockwise
// about its normal). r may be null.
KZS_CAPI int gm_edgepic_nearest_point(const gm_model *model, const gm_point *q, const gm_vector *r,
                                      gm_point *out, gm_vector *dir);

// The nearest polyline vertex (1001, 1002, 1003); dir (may be null) receives
// the unit direction towards the next vertex of its polyline, or towards the
// previous one from a 1003 end.
KZS_CAPI int gm_edgepic_nearest_endpoint(const gm_model *model, const gm_point *q,
                                         const gm_vector *r, gm_point *out, gm_vector *dir);

// The nearest centre of a circle or ellipse (1021, 1011 nodes).
KZS_CAPI int gm_edgepic_nearest_centerpoint(const gm_model *model, const gm_point *q,
                                            const gm_vector *r, gm_point *out);

// The nearest quadrant point: on each circle and ellipse, the points in the
// reference directions a and b and their opposites, each projected into the
// curve's plane. A reference direction within 10 degrees of a curve's normal
// gives that curve no points. On an elliptic arc only the points on the arc
// (with 0.5 degree of slack) count. The point along the major axis counts
// as the angle 2 pi, so a nearly round arc (ratio 0.999 or more) starting at
// angle 0 does not offer its start point; on a flatter arc that angle goes
// through gm_ellipse_param_of_angle, which brings it back to about 0.
KZS_CAPI int gm_edgepic_nearest_quadrantpoint(const gm_model *model, const gm_point *q,
                                              const gm_vector *r, const gm_vector *a,
                                              const gm_vector *b, gm_point *out);
