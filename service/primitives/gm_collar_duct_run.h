// The collar on a circular duct as its edge picture and models share it
// (internal to the collar).
#pragma once

#include "gm_collar_duct.h"

// Where the line through the rim point p along the collar axis meets the
// duct cylinder on p's side (p itself when the axes are parallel).
gm_point gmCollarBasePoint(const gm_cc_collar_params &c, const gm_point &p);
