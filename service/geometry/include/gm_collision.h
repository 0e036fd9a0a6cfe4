// Collision test of two geometry models: whether their faces touch or pass
// through each other, the lines along which they cut each other and the
// centre of those lines.
//
// Contract
// - A face model begins with its bounding box (1191 minimum, 1192 maximum),
//   then faces: a 2004 normal, 2001 first vertex, 2002 further ones, 2003
//   last; only faces of 3 or 4 vertices are accepted.
// - The result model is emptied first and receives one line (1001/1003,
//   line type 1) per pair of faces that cut each other; the out point the
//   centre of the lines' bounding box.
// - Results: 1 some faces cut each other, 0 none (also for an empty model
//   or boxes that only touch), -1 unusable input with one warning
//   ("Missing bounding boxes", "Polyface startpoint excepted(1)" or "(2)",
//   "Polyface endpoint excepted(1)" or "(2)"); the result model then holds
//   the lines found so far. Parallel faces never cut.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Face models of both (builder flags 3), then gm_facemodel_collision_cmp.
KZS_CAPI int gm_model_collision_cmp(const gm_model *a, const gm_model *b, gm_model *result,
                                    gm_point *centre);
KZS_CAPI int gm_facemodel_collision_cmp(const gm_model *a, const gm_model *b, gm_model *result,
                                        gm_point *centre);
