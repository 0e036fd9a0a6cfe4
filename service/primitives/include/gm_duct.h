// The circular duct: a straight circular cylinder given by the mid-point of
// its axis, its direction, its diameter and its length (node kinds 2521 to
// 2523).
//
// Contract
// - Run of 3 nodes:
//     2521  attr = line type T of all edges; the centre C (axis mid-point)
//     2522  attr = end flags (below); the axis direction D at length 1
//     2523  attr 0; x = diameter, y = length L, z = 0
//   End A lies at C - L/2 D, end B at C + L/2 D; the radius is half the
//   diameter.
// - End flags (A / B): 0x01 / 0x02 not outlined: no end line in the edge
//   picture, ring edges 99 in the face model, that row hidden in the mesh;
//   0x04 / 0x08 covered (joins a neighbour): as the near end of an oblique
//   view a front half arc instead of the full circle, and no half-disc
//   occluder; 0x10 / 0x20 closed: an end cap in the face, mesh and surface
//   models, and the end occludes in a hollow duct's shadow. 0x80 adds the
//   axis as a line of type 97; 0x100 hollow: the shadow is made of the side
//   facets; 0x200 draws the back halves of half-arc ends with line type 98
//   in oblique views (builder flag 0x01 sets it for the call). The bits of
//   an end stay with that end whichever way the duct is turned for a view.
// - For a view the duct is turned so that its direction D' points to the
//   viewer's side: the far end is at Q = C - L/2 D', the near end at
//   P = C + L/2 D'. Views: end-on (the axis projects shorter than the
//   equal-point tolerance), side-on (the axis within the equal-angle
//   tolerance of perpendicular to the eye), and oblique.
// - The constructor refuses (-1, nothing appended) a length or diameter
//   below the equal-point tolerance (zero, negative and non-numbers
//   included), a zero direction and a null model or argument.
// - Operations take the node index by address and move it past the run at
//   once; an incomplete run, a null index or eye, or a segment count below
//   3 answers -1 with nothing appended. A null edge-picture or shadow model
//   is not written.
// - Out of memory: -2, and every output model is left as it was before the
//   call. Otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// End flags of the duct (attr of its 2522 node).
enum {
  GM_CDUCT_A_NOT_OUTLINED = 0x01,
  GM_CDUCT_B_NOT_OUTLINED = 0x02,
  GM_CDUCT_A_COVERED = 0x04,
  GM_CDUCT_B_COVERED = 0x08,
  GM_CDUCT_A_CLOSED = 0x10,
  GM_CDUCT_B_CLOSED = 0x20,
  GM_CDUCT_AXIS_LINE = 0x80,
  GM_CDUCT_HOLLOW = 0x100,
  GM_CDUCT_HIDDEN_BACKS = 0x200
};

// Appends the run; the direction may have any non-zero length.
KZS_CAPI int gm_cduct(gm_model *model, const gm_point *centre, const gm_vector *direction,
                      double diameter, double length, short linetype, short end_flags);

// Silhouette lines, end circles or half arcs, and occluders; only the eye
// direction is read. `segments` points make full rings and discs, `step` is
// the angle step of half arcs.
KZS_CAPI int gm_cduct_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, short segments, double step,
                              int flags);
// `segments` side quadrilaterals (ring edges T or 99, lengthwise edges 96)
// and a fan of triangles for each closed end, all facing outwards.
KZS_CAPI int gm_cduct_facemodel(const gm_model *src, int *index, gm_model *out, short segments);
// A two-row side mesh and a mesh for each closed end; builder flag 0x1000
// gives closed rows. The DXF builder uses it.
KZS_CAPI int gm_cduct_meshmodel(const gm_model *src, int *index, gm_model *out, short segments,
                                int flags);
// A type 2 side surface of the rings at B and A with radial normals, and a
// type 6 fan for each closed end.
KZS_CAPI int gm_cduct_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments);
// Rewrites the run from its header after the scaling system S (3x3 part R,
// origin t): C = R C + t, L times |R D|, the diameter times the smaller
// of |R U1| and |R U2| for two unit vectors across D, so the duct stays
// circular; D back at unit length. Answers 0 (-1 for a null argument).
KZS_CAPI int gm_cduct_scale(const gm_cs *scale, gm_node *header);
