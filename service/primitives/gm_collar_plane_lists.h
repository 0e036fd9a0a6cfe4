// The collar on a plane's rim and base lists (internal to the collar).
#pragma once

#include "gm_collar_plane.h"

// 3 to 68 segments.
bool gmCpCollarSegmentsValid(short segments);
// Where the line through p along the axis meets the plane (p itself when
// the axis runs along the plane).
gm_point gmCpCollarBasePoint(const gm_cp_collar_params &r, const gm_point &p);
// n rim points about the axis and their base points.
void gmCpCollarLists(const gm_cp_collar_params &r, int n, gm_point *rim, gm_point *base);
