// Point-list helpers of the kernel for the library's own modules (not exported).
#pragma once

#include "gm_types.h"

// Inserts edge midpoints into the list until it holds n points and returns n;
// returns count unchanged when count >= n or the list has fewer than 2
// points. Midpoints are inserted in pairs from both ends, so a symmetric list
// stays symmetric after every whole pair. The array must have room for n points.
int gm_poly_densify(gm_point* pts, int count, int n);
