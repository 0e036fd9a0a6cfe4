// Shared rules of the hidden-line stages (internal).
#pragma once

#include "gm_hide.h"

// The eye looks straight down (direction z below -0.9999): nothing moves.
bool gmHidePlanEye(const gm_eyeinfo *eye);
// Whether pieces of line type t are compared with faces (and curves of
// that type split into point lists): not the hidden type, 99 or 95, not 97
// in self mode, not 98 while an owner id is set.
bool gmHideCompared(const gm_hide_context *c, int t);
// Side code of p against the plane (f, n): -1 behind (beyond the plane-side
// tolerance against the normal), 1 in front, 0 in the plane.
int gmHideSide(const gm_point &p, const gm_point &f, const gm_vector &n);
// Frees the working model, then the context (null does nothing).
void gmHideContextDestroy(gm_hide_context *c);
