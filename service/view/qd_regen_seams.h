// What the regeneration calls of the engine's painting, zoom, stroke font and
// object snap. The stroke font is not in the tree yet: until it is,
// qd_regen_seams.cpp holds a placeholder of its conversion that appends
// nothing (it goes when the stroke font arrives).
#pragma once

#include "qd_handle.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

// Appends the stroke geometry of the source's text lines to the target:
// every text with all set, else the ones whose face name begins with '*'
// (stroke font).
int qd_text_to_strokes(qd_handle_type *handle, const gm_model *source, gm_model *target, int all);
