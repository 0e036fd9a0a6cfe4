// Picture elements of a gm_model: polylines, circles, ellipses and arcs,
// their constructors and the rule by which a circle or ellipse run follows a
// change of coordinate system.
//
// Contract
// - Runs (gm_types.h):
//     polyline  1001 start, 1002 points, 1003 end; the attribute of 1001 and
//               1002 is the line type of the segment that starts there, the
//               1003 attribute holds flags (0x200: fill the closed outline)
//     circle    1021 centre (line type), 1022 unit normal, 1023 radius in x
//     ellipse   1011 centre (line type), 1012 unit normal (flags; 0x01: draw
//               as a polyline in derived pictures), 1013 major semi-axis
//               vector, 1014 start angle, end angle, ratio minor/major
//   Angles are radians counter-clockwise about the normal from the major
//   axis; an arc is an elliptic arc of ratio 1.
// - Constructors answer 0, -1 when they refuse the element (nothing is then
//   appended; also for a null model or point), or -2 when the model could not
//   grow ("Out of memory" went to the warning path). Those writing several
//   nodes answer the result of their last append.
// - "tol" is the kernel's equal-point tolerance (gm_settings.h), the angle
//   tolerance its equal-angle tolerance.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Single polyline nodes: 1001 and 1002 with the line type, 1003 with
// attribute 0 or the given flags.
KZS_CAPI int gm_poly_startpoint(gm_model *model, const gm_point *p, short linetype);
KZS_CAPI int gm_poly_midpoint(gm_model *model, const gm_point *p, short linetype);
KZS_CAPI int gm_poly_endpoint(gm_model *model, const gm_point *p);
KZS_CAPI int gm_poly_endpoint_flags(gm_model *model, const gm_point *p, short flags);

// 1001 (a, line type), 1003 (b, 0); -1 when the squared distance of a and b
// is below tol squared.
KZS_CAPI int gm_line(gm_model *model, short linetype, const gm_point *a, const gm_point *b);
// The closed outline 1001 p1, 1002 p2, p3, p4 (line type), 1003 p1 (0); the
// corners are not checked.
KZS_CAPI int gm_rect(gm_model *model, short linetype, const gm_point *p1, const gm_point *p2,
                     const gm_point *p3, const gm_point *p4);
// The open polyline through n points: 1001, n - 2 nodes 1002 (line type),
// 1003 (0). n <= 0 appends nothing and answers 0; n = 1 appends one 1003.
KZS_CAPI int gm_poly(gm_model *model, short linetype, const gm_point *points, int n);

// 1021 (centre, line type), 1022 (the normal at length 1), 1023 (r, 0, 0);
// -1 when r is not above tol.
KZS_CAPI int gm_circle(gm_model *model, short linetype, const gm_point *centre,
                       const gm_vector *normal, double r);
// 1011 (centre, line type), 1012 (the normal at length 1, attribute flags),
// 1013 (major), 1014 (start, end, ratio); -1 when |start - end| is not above
// the angle tolerance or the major axis is not longer than tol.
KZS_CAPI int gm_ellipse_ex(gm_model *model, short linetype, const gm_point *centre,
                           const gm_vector *normal, const gm_vector *major, double start,
                           double end, double ratio, short flags);
KZS_CAPI int gm_ellipse(gm_model *model, short linetype, const gm_point *centre,
                        const gm_vector *normal, const gm_vector *major, double start, double end,
                        double ratio);
// The arc from start counter-clockwise about the normal to the direction of
// end, as an ellipse run of ratio 1 whose major axis is start - centre and
// whose angles run from 0 to the sweep. -1 when start lies within tol of the
// centre, or when the end lies in the start direction (within the angle
// tolerance).
KZS_CAPI int gm_arc_ex(gm_model *model, short linetype, const gm_point *centre,
                       const gm_vector *normal, const gm_point *start, const gm_point *end,
                       short flags);
KZS_CAPI int gm_arc(gm_model *model, short linetype, const gm_point *centre,
                    const gm_vector *normal, const gm_point *start, const gm_point *end);
// The arc through start, middle and end (gm_arc_solve_3p, gm_arcs.h; a given
// centre is used when middle is null), appended with gm_arc_ex; -1 when the
// solver fails.
KZS_CAPI int gm_arc_3p(gm_model *model, short linetype, const gm_point *centre,
                       const gm_point *start, const gm_point *middle, const gm_point *end);

// Run transforms, in place. direction 0 maps into the system
// (p' = R^T (p - o)), 1 out of it (p = R p' + o); directions skip o.
// Ellipse (4 nodes from run[0], a 1011): the minor axis unit(n x a) at
// |a| ratio is carried with the normal and the major axis; the normal is
// set back to length 1 and the ratio becomes |minor'| / |major'| (angles
// stay; a major axis shorter than 1e-4 afterwards keeps the old ratio).
// Circle (3 nodes from run[0], a 1021): the normal is carried and set back
// to length 1; the radius is multiplied by the smaller carried length of two
// unit vectors across the normal, so a circle stays a circle under unequal
// scaling. Lengths whose square is below 1e-8 count as 0.
KZS_CAPI void gm_ellipse_trans_cs(const gm_cs *cs, int direction, gm_node *run);
KZS_CAPI void gm_circle_trans_cs(const gm_cs *cs, int direction, gm_node *run);
