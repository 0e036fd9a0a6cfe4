// The ball segment: a spherical cap of at most a hemisphere, cut off a
// sphere by its base plane, optionally flattened at the top by a cut plane
// parallel to the base (node kinds 2571-2574).
//
// Contract
// - Run of 4 nodes:
//     2571  attr = base line attribute A1 (99: base circle not drawn);
//           the centre P of the base circle
//     2572  attr = outline attribute A2 (99: silhouette not drawn); the
//           axis V from the base to the top, unit length
//     2573  attr = option flags (below); the reference direction W, unit
//           length, perpendicular to V
//     2574  attr = cut line attribute A4 (99: cut circle not drawn);
//           x = base radius a, y = height h (at most a), z = cut radius c
//           (0: not cut)
// - Derived: a stored cut radius above a minus the equal-point tolerance
//   counts as 0, and there is a cut when c exceeds that tolerance. Sphere
//   radius R = (a^2 + h^2) / (2h), sphere centre Q = P + (h - R) V; cut
//   height h' = h - (R - sqrt(R^2 - c^2)), cut centre Pc = P + h' V.
// - Options: 0x01 doubles the meridian segments of the profile for the
//   face, mesh and surface models; 0x100 makes the edge picture append the
//   cap's facets as occluders (an occluder net) instead of the
//   view-dependent faces.
// - Profile: rings from the base (ring 0: P, a) to the top, the last the
//   apex (radius 0) or the cut ring, from the meridian arc about Q with the
//   angle step 2pi/m. Each ring has n points from W counter-clockwise
//   about V. The surface is open: neither the base nor the cut disc belongs
//   to the faces, mesh or surface.
// - Edge picture: along the axis the base circle (and the cut circle when
//   the top is turned to the viewer or with 0x100); otherwise the exact
//   outline: arcs of the base circle, of the cut circle and of the sphere's
//   silhouette (the great circle about Q across the eye direction).
// - The constructor refuses (-1, nothing appended) a base radius or height
//   below the equal-point tolerance (zero, negative and non-numbers
//   included), a negative cut radius or one above the base radius minus
//   that tolerance, a zero axis, a given reference direction that is zero or
//   not perpendicular to the axis within the equal-angle tolerance, and a
//   null model, centre or axis. A height above the base radius is stored
//   as the base radius.
// - Operations take the node index by address and move it past the run at
//   once; an incomplete run, a null index or eye, or a segment count below
//   3 answers -1 with nothing appended (the edge picture also for a stored
//   base radius not above the equal-point tolerance). A null edge-picture
//   or shadow model is not written.
// - Out of memory: -2, and every output model is left as it was before the
//   call. Otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Option flags of the ball segment (attr of its 2573 node).
enum { GM_BALLSEG_FINE_PROFILE = 0x01, GM_BALLSEG_OCCLUDER_NET = 0x100 };

KZS_CAPI int gm_ballsegment_cutted(gm_model *model, const gm_point *base_centre,
                                   const gm_vector *axis, const gm_vector *reference,
                                   double base_radius, double height, double cut_radius,
                                   short base_linetype, short outline_linetype, short cut_linetype,
                                   int options);
// gm_ballsegment_cutted with the cut radius 0 and the cut line attribute 99.
KZS_CAPI int gm_ballsegment(gm_model *model, const gm_point *base_centre, const gm_vector *axis,
                            const gm_vector *reference, double base_radius, double height,
                            short base_linetype, short outline_linetype, int options);

// Edges and occluders; the builder flags are not read.
KZS_CAPI int gm_ballsegment_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                    gm_model *edges, gm_model *shadow, short segments, double step,
                                    int flags);
// Triangles at the apex (or quadrilaterals under the cut, whose cut edges
// carry A4), then quadrilaterals ring by ring down to the base (base edges
// A1, all others 96), counter-clockwise seen from outside; flags not read.
KZS_CAPI int gm_ballsegment_facemodel(const gm_model *src, int *index, gm_model *out,
                                      short segments, int flags);
// One mesh of the profile's rings from the top down to the base; builder
// flag 0x1000 gives closed rows. Mesh attribute: A1 unless it is 0, 98 or
// 99, else A2 likewise, else 98 when either is 98, else 99.
KZS_CAPI int gm_ballsegment_meshmodel(const gm_model *src, int *index, gm_model *out,
                                      short segments, int flags);
// One closed type 2 surface of the rings from the top down with normals
// from Q; flags not read.
KZS_CAPI int gm_ballsegment_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                         short segments, int flags);
// Rewrites the run from its header after the scaling system S (3x3 part R,
// origin t): P = R P + t, V and W carried and back at unit length, the
// height times |R V|, both radii times the smaller of |R W| and
// |R unit(V x W)|. Answers 0 (-1 for a null argument).
KZS_CAPI int gm_ballsegment_scale(const gm_cs *scale, gm_node *header);
