// Plan polygon models: a gm_model of plan faces (geometry kernel, plain C).
//
// Contract
// - A face is a run from a 2001 node up to and including the next 2003
//   node; the area sum also counts runs from 1001 to the next 1003. Only x
//   and y are read. Nodes outside faces are skipped by the area sum and
//   dropped by the removals.
// - A face holds at most 99 points: a longer face, or one whose closing node
//   is missing, is an error (-1.0 from the area sum, -1 from the removals
//   with the model unchanged).
// - eps is the kernel's equal-point tolerance (1e-5 by default).
// - The removals replace the model's nodes by the faces they keep; on short
//   memory they warn "Out of memory", answer -2 and leave the model
//   unchanged.
// - The border is a new point list that the caller frees with
//   gm_poly_release (gm_model.h).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// The summed plan area of the faces (overlaps count twice); 0 for an empty
// model; -1.0 for a face of 100 or more points or an unclosed face.
KZS_CAPI double gm_polymodel_area_xy(const gm_model *model);

// The outer border of the faces, counter-clockwise from the node with the
// smallest x (of equal ones the smallest y), going along face edges from
// node to node and switching faces where nodes lie closer than the catch
// distance (100 eps when it is not above 0). Points have z 0; points where
// the border runs straight on are removed. *count gets the number of
// points. None (null, count 0) for fewer than 3 nodes, a malformed face, a
// trace that finds no way on or does not close, and short memory.
KZS_CAPI gm_point *gm_polymodel_border_xy(const gm_model *model, int *count, double catch_dist);

// Keeps only the faces with an area: a face stays when its first edge is
// longer than eps in plan and a later point lies farther than eps from that
// edge's line. 0, -1 or -2 (above).
KZS_CAPI int gm_polymodel_remove_dummy_faces_xy(gm_model *model);

// Removes the faces inside the border: for a border of 2 points (a segment)
// the faces with an edge along it (both ends within eps), for 3 or more
// points (a polygon) the faces whose point mean lies on or inside it. When
// none was removed the dummy faces are removed instead; fewer than 2 border
// points only remove the dummy faces. 0, -1 or -2 (above).
KZS_CAPI int gm_polymodel_remove_faces_in_border_xy(gm_model *model, const gm_point *border, int n);
