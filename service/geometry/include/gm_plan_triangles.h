// Plan triangulation by ear clipping, and the common parts of two face
// models (geometry kernel, plain C).
//
// Contract
// - gm_pface_triangles_xy empties the model, then writes the triangles of
//   the plan polygon as polyfaces 2001, 2002, 2003 (each node with the
//   attribute), in the orientation of the polygon; there are count - 2 of
//   them for count points after cleaning (consecutive repeats and a last
//   point repeating the first are dropped). Every point gets z = height,
//   except that three input points are written as they are.
// - Result codes: 0 success; -1 fewer than 3 (distinct) points, or short
//   memory ("gmArray out of memory (1)" to the warning path, the model then
//   empty); -2 two edges cross, or an ear has two corners within the
//   equal-point tolerance; -3 the outline doubles back (a turn within the
//   equal-angle tolerance of 180 degrees); -9 no ear found even at the
//   smallest ear angle (0.001 degree). After -2 from an ear's corners and
//   after -9 the model keeps the faces clipped so far; after the other
//   failures it is empty.
// - The common parts of two face models: every face of a against every
//   face of b (gm_poly_union_xy, the region inside both); faces are the runs
//   from a 2001 node to the next 2003 node (or the model's end), other
//   nodes between faces are skipped.
// - Only x and y decide; the face models belong to the caller.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_pface_triangles_xy(gm_model *model, const gm_point *poly, int n, short attr,
                                   double height);

// The common parts of the faces of a and b as polyfaces in out (emptied
// first), each node with the attribute of a's first node: 0; -1 when either
// model has fewer than 3 nodes; -9 for a face of fewer than 3 points (the
// parts written before it stay); -1 also on short memory (warned, out
// empty).
KZS_CAPI int gm_triangles_unionpic_xy(const gm_model *a, const gm_model *b, gm_model *out);

// The total common area of the faces of a and b, or the failure code above
// as a negative double.
KZS_CAPI double gm_triangles_unionarea_xy(const gm_model *a, const gm_model *b);
