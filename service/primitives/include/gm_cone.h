// The cone reduction: the ruled surface between two circles, each given by
// its centre, the normal of its plane and its diameter; the centres may lie
// off each other's normals and the planes may be tilted, so the solid is an
// oblique, possibly eccentric cone frustum without end caps (node kinds 2511
// to 2515).
//
// Contract
// - Run of 5 nodes:
//     2511  attr = line type of all edges; the centre C1 of end 1
//     2512  attr = flags (below); the normal N1 of end 1 at length 1
//     2513  attr 0; the centre C2 of end 2
//     2514  attr 0; the normal N2 of end 2 at length 1
//     2515  attr 0; x = diameter of end 1, y = diameter of end 2, z = 0
// - Flags: 0x01 / 0x02 end 1 / 2 not outlined (no end line; ring edges 99
//   in the face model, hidden in the mesh); 0x04 / 0x08 covered (joins a
//   neighbour: a half arc instead of a full circle when it faces the eye,
//   no half-disc occluder); 0x80 the axis C1-C2 as a line of type 97; 0x100
//   hollow (the shadow is made of the side facets only).
// - Constructor: centres closer than the equal-point tolerance append a
//   circular face instead (ring between the halves of the two diameters,
//   the line type on both circles, the flags dropped) and answer its
//   result. Otherwise it refuses (-1, nothing appended) a diameter below the
//   equal-point tolerance (non-numbers included), a zero normal and a null
//   model or argument, so no end degenerates to a point.
// - The read fills the record, with both normals turned to point along the
//   axis from end 1 towards end 2. The edge picture views: along the axis
//   (within 1 degree): the end circles alone; an end plane edge-on: straight
//   silhouettes through the ends' major-axis points; otherwise silhouettes
//   along the two outer common tangents of the projected end ellipses, with
//   the ends-only picture when there are none (or an end projects to a
//   line).
// - Operations answer -1 with nothing appended for a failed read (wrong
//   kind, incomplete run), a null argument or a segment count outside 3 to
//   68; -2 when an output could not grow (every output model as before the
//   call); otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

enum {
  GM_CRED_END1_NOT_OUTLINED = 0x01,
  GM_CRED_END2_NOT_OUTLINED = 0x02,
  GM_CRED_END1_COVERED = 0x04,
  GM_CRED_END2_COVERED = 0x08,
  GM_CRED_AXIS_LINE = 0x80,
  GM_CRED_HOLLOW = 0x100
};

typedef struct gm_creduction_rec {
  gm_point centre1;
  gm_point centre2;
  gm_vector normal1;  // turned to point along the axis
  gm_vector normal2;
  short linetype;
  short flags;
  double radius1;
  double radius2;
  gm_vector axis;  // unit(C2 - C1)
  double tilt1;    // angle of normal 1 to the axis, 0 to pi/2
  double tilt2;
} gm_creduction_rec;

KZS_CAPI int gm_creduction(gm_model *model, const gm_point *centre1, const gm_vector *normal1,
                           double diameter1, const gm_point *centre2, const gm_vector *normal2,
                           double diameter2, short linetype, short flags);
// 0, or -1 when the node at *index is not a 2511 or the run is incomplete;
// *index moves on by 5 in every case.
KZS_CAPI int gm_creduction_read(const gm_model *src, int *index, gm_creduction_rec *rec);
// Uses the eye direction and the eye's system (to project into the view
// plane and lift the tangent points back).
KZS_CAPI int gm_creduction_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                   gm_model *edges, gm_model *shadow, short segments, double step,
                                   int flags);
// The two end circles alone, for views along the axis (a3: the angle
// between the eye direction and the axis).
KZS_CAPI int gm_creduction_edgepic_ends(const gm_eyeinfo *eye, double a3,
                                        const gm_creduction_rec *rec, gm_model *edges,
                                        gm_model *shadow, short segments, int flags);
// One occluder per segment between the end rings (a hollow reduction).
KZS_CAPI int gm_creduction_shadow_facets(const gm_eyeinfo *eye, const gm_creduction_rec *rec,
                                         gm_model *shadow, short segments);
// A two-row mesh between the end rings; builder flag 0x1000 closes it.
KZS_CAPI int gm_creduction_meshmodel(gm_model *out, short segments, int flags,
                                     const gm_creduction_rec *rec);
// A type 2 surface of the two rings with normals across the generators.
KZS_CAPI int gm_creduction_surfacemodel(gm_model *out, short segments,
                                        const gm_creduction_rec *rec);
// Centres and normals carried, both diameters times the cross-section
// factor of end 1's plane.
KZS_CAPI int gm_creduction_scale(const gm_cs *scale, gm_node *header);
