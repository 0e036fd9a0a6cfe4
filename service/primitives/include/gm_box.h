// The box: a rectangular block given by its centre, two unit directions
// and three edge lengths (node kinds 2501-2504).
//
// Contract
// - Run of 4 nodes:
//     2501  attr = line attribute of the edges; the centre P
//     2502  attr = edge flags (below); the direction X of the first length
//     2503  attr 0; the direction Z of the third length
//     2504  attr 0; x, y, z = the lengths along X, Y and Z
//   X and Z are stored at length 1; Y = unit(Z x X). The box spans P plus or
//   minus half of each length along X, Y and Z. Corners by their signs along
//   (X, Y, Z): c0 +++, c1 +-+, c2 +--, c3 ++-, c4 -++, c5 --+, c6 ---,
//   c7 -+-. The +X and -X faces are the box's ends; the edges along X are
//   its lengthwise edges.
// - Edge flags: 0x01 (0x02) the -X (+X) end gets no edges in the edge
//   picture and invisible (99) edges in the face model, and the side meshes
//   hide that end's row; 0x04 (0x08) that end is open: its edges are drawn
//   only as borders of seen side faces and the mesh model has no end mesh
//   there; 0x80 adds the axis as a line of type 97; 0x200 draws hidden
//   edges with line type 98 (builder flag 0x01 sets it for the call).
// - The constructor refuses (-1, nothing appended) a length below the
//   equal-point tolerance (zero, negative and non-numbers included), a null
//   model or argument, a zero direction, and directions X and Z that are not
//   perpendicular within the equal-angle tolerance.
// - Operations take the node index by address and move it past the run at
//   once; an incomplete run, a null index or a null eye answers -1 with
//   nothing appended. A null edge-picture or shadow model is not written.
// - Out of memory: -2, and every output model is left as it was before the
//   call. Otherwise 0.
// - The eye direction points into the scene: a face is seen when its
//   outward normal has a negative dot product with it.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Edge flags of the box (attr of its 2502 node).
enum {
  GM_BOX_NO_EDGES_MINUS_X = 0x01,
  GM_BOX_NO_EDGES_PLUS_X = 0x02,
  GM_BOX_OPEN_MINUS_X = 0x04,
  GM_BOX_OPEN_PLUS_X = 0x08,
  GM_BOX_AXIS_LINE = 0x80,
  GM_BOX_HIDDEN_EDGES = 0x200
};

// Appends the run; the edge flags are stored as 16 bits.
KZS_CAPI int gm_box(gm_model *model, const gm_point *centre, const gm_vector *x_dir,
                    const gm_vector *z_dir, double length_x, double length_y, double length_z,
                    short linetype, int flags);

// Edges (lines, closed rectangles seen face-on) and one occluder face for
// each face turned to the viewer. Seen face-on (a component of the eye
// direction in box axes beyond 0.999) one rectangle and one face; otherwise
// every edge that borders a seen face, the others with line type 98 only
// with flag 0x200.
KZS_CAPI int gm_box_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                            gm_model *shadow, int flags);
// Six quadrilateral polyfaces, each edge visible on exactly one of them; the
// flags are not read.
KZS_CAPI int gm_box_facemodel(const gm_model *src, int *index, gm_model *out, int flags);
// Four side meshes of 2 x 2 points and the end meshes of closed ends.
KZS_CAPI int gm_box_meshmodel(const gm_model *src, int *index, gm_model *out);
// Six type 3 surfaces with their outward normals; the flags are not read.
KZS_CAPI int gm_box_surfacemodel(const gm_model *src, int *index, gm_model *out, int flags);
// Rewrites the run from its header after the scaling system S (3x3 part R,
// origin t): P = R P + t, each length times the length of R applied to its
// direction, X and Z back at unit length. Answers 0 (-1 for a null argument).
KZS_CAPI int gm_box_scale(const gm_cs *scale, gm_node *header);
