// Eye descriptions of the Ruvek geometry kernel.
//
// Contract: a gm_eyeinfo (gm_types.h) is the viewer of every view-dependent
// operation: dir points from the eye into the scene, up is the view's y axis,
// cs the view system (origin 0, y = up, z = -dir towards the viewer). All
// records are caller-owned; nothing allocates.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Fills the eye from a direction and an up vector (null: a default vector
// across the direction, gm_vector_default_normal). The direction is made unit
// length; only the part of up across the direction counts. An up vector
// parallel to the direction gives no usable system: callers do not pass one.
KZS_CAPI void gm_eyeinfo_init(gm_eyeinfo *eye, const gm_vector *dir, const gm_vector *up);
// The unit direction towards the viewer expressed in the axes of cs; 0, or
// -1 (out the unscaled negated direction) when it has no length.
KZS_CAPI int gm_eyeinfo_pos_in_cs(const gm_eyeinfo *eye, const gm_cs *cs, gm_point *out);
