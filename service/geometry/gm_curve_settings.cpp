// Reads the kernel settings for the line, arc and point-list code.
#include "gm_curve_settings.h"

#include "gm_settings_state.h"

namespace gm_curve {

double tol() { return gmSettings().equPoint; }
double tol2() { return gmSettings().equPoint2; }
double angleSin() { return gmSettings().equAngleSin; }
double angleTol() { return gmSettings().equAngle; }

}  // namespace gm_curve
