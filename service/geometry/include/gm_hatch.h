// Face hatching: selected planar faces of a model replaced by an optional
// outline and parallel hatch lines in the face's plane.
//
// Contract
// - Polyfaces (2001-2003) whose 2001 attr equals the key and circular faces
//   (2011-2013) whose 2012 attr equals it are replaced; every other node is
//   copied. The face nodes themselves are never kept.
// - Hatch direction h: the direction d flattened into the face's plane (the
//   normalised N x (N x d)) when d is given and makes 10 to 170 degrees
//   (exclusive) with the face normal N; otherwise the default perpendicular
//   of N. Lines lie `spacing` apart along the step direction h x N, the
//   first on the face's extreme; circles get chords at offsets
//   spacing - r, 2 spacing - r, ... below r - spacing / 10.
// - Output: the outline (closed polyline or circle) in outline_type unless
//   that is 99; hatch lines 1001 (hatch_type) / 1003 (0). At most 30
//   crossings per hatch line count.
// - Results: 0; -1 for a null model; -2 when memory runs out ("Out of
//   memory" or "gmArray out of memory (1)" went to the warning path), and
//   then the model is left as it was.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_model_hatch_faces(gm_model *model, const gm_vector *direction, double spacing,
                                  short key, short hatch_type, short outline_type);
