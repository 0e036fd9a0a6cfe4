// Whole-model transforms of a gm_model in place: into and out of a
// coordinate system, move, mirror in a plane, scale by three factors.
//
// Contract
// - Each walks the nodes once and treats a node by its kind: as a position,
//   as a direction, as the head of a run that one routine rewrites, or not at
//   all. Nodes are never added, removed or reordered; only the mirror
//   changes attributes (those of an arc face's 2041 and 2042 nodes).
// - Positions and directions are the kinds of the kernel's node catalogue
//   (polylines, texts, application points 1101-1929 and directions
//   1930-1949, reference and connection nodes, polyfaces, curves, meshes,
//   surfaces, and the point and direction nodes of primitive runs).
//   Headers and value nodes (sizes, angles, texts, colours, ids) stay as
//   they are. Occluder faces (501-505) are changed by gm_model_move alone
//   (501, 503-505 moved).
// - Ellipse (1011-1014) and circle (1021-1023) runs go through
//   gm_ellipse_trans_cs and gm_circle_trans_cs (gm_picture.h) when the
//   whole run lies within the model; the walk moves past the run either way.
// - gm_model_scale scales about the world origin with S = diag(sx, sy, sz):
//   points and the directions of texts, references, connections, polyface
//   normals and surface normals node by node (directions are not made unit
//   again); each primitive run goes whole to its primitive's scale routine
//   (gm_primitive_dispatch.h), found by its header kind; primitives without
//   one (polyface, polyarc face) are scaled node by node; skin headers stay.
// - No argument is checked and every function answers 0; a null or empty
//   model stays as it is.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_model_trans_to_cs(gm_model *model, const gm_cs *cs);
KZS_CAPI int gm_model_trans_from_cs(gm_model *model, const gm_cs *cs);
// Adds (dx, dy, dz) to every position and to the centres of ellipse and
// circle runs (not the nodes after them).
KZS_CAPI int gm_model_move(gm_model *model, double dx, double dy, double dz);
// Mirrors in the plane through the point with the normal (made unit).
// Directions are reflected; normals (1012, 2022, 2032, 2042, 2062) are
// reflected and reversed, so that an arc still runs from its start to its
// end angle about its normal.
KZS_CAPI int gm_model_mirror(gm_model *model, const gm_point *point, const gm_vector *normal);
KZS_CAPI int gm_model_scale(gm_model *model, double sx, double sy, double sz);
