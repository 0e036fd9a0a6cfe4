// The kernel settings that the line, arc and point-list code reads at every
// call: the equal-point tolerance with its cached square and the cached sine
// of the equal-angle tolerance, and that tolerance in radians.
#pragma once

namespace gm_curve {

double tol();
double tol2();
double angleSin();
double angleTol();

}  // namespace gm_curve
