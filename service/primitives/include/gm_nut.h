// The nut: a straight prism over a regular polygon of 5 to 20 sides, given by
// the centre of its body, the direction from the axis to its first corner,
// its axis, the number of sides, the diameter of the circle through its
// corners and its height (node kinds 2601 to 2604). A height below the
// equal-point tolerance makes it a flat polygon.
//
// Contract
// - Run of 4 nodes:
//     2601  attr = line type t of all edges; the centre C of the body
//     2602  attr = number of sides n; D, the unit direction to corner 0
//     2603  attr = flags (0x200: hidden edges in oblique views); the axis X
//     2604  attr 0; x = size (diameter through the corners), y = height h
//   The ends lie at T = C + h/2 X and B = C - h/2 X; corner k of an end lies
//   at the angle 2 pi k / n counter-clockwise about X from D.
// - The constructor refuses (-1, nothing appended) a size below the
//   equal-point tolerance (non-numbers included), n outside 5 to 20, a
//   zero direction or axis, a corner direction not at right angles to the
//   axis (within the equal-angle tolerance) and a null model or argument.
// - Edge picture: the axis is turned towards the viewer; end-on it shows the
//   near outline and one occluder, side-on the front halves of the ends,
//   the visible upright edges and the side occluders, obliquely the near
//   outline, the silhouette polyline and the visible upright edges (with
//   builder flag 0x01 or flag 0x200 also the hidden ones, line type 98),
//   the near end and the side occluders. It answers -1 with nothing written
//   when the silhouette corners cannot be told apart.
// - Face, mesh and surface operations take the builder flags instead of a
//   segment count: 3n polyfaces (n for a flat nut), two end meshes and n
//   side quads, two fans and n side quads.
// - Operations answer -1 with nothing appended for an incomplete run or a
//   null argument; -2 when an output could not grow (every output model as
//   before the call); otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

enum { GM_NUT_HIDDEN_EDGES = 0x200 };

KZS_CAPI int gm_nut(gm_model *model, const gm_point *centre, const gm_vector *corner_dir,
                    const gm_vector *axis, short sides, double size, double height, short linetype,
                    int flags);

// Only the eye direction and the builder flag 0x01 are read.
KZS_CAPI int gm_nut_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                            gm_model *shadow, int flags);
// The flags are not read.
KZS_CAPI int gm_nut_facemodel(const gm_model *src, int *index, gm_model *out, int flags);
// Builder flag 0x1000 closes the end meshes' rows.
KZS_CAPI int gm_nut_meshmodel(const gm_model *src, int *index, gm_model *out, int flags);
// The flags are not read.
KZS_CAPI int gm_nut_surfacemodel(const gm_model *src, int *index, gm_model *out, int flags);
// C = R C + t; the size times the smaller of |R D| and |R W| (W = unit(X x
// D)), the height times |R X|; D and X back at unit length.
KZS_CAPI int gm_nut_scale(const gm_cs *scale, gm_node *header);
