// What the regeneration calls of the engine's painting, zoom, stroke font
// (qd_text3d.cpp) and object snap.
#pragma once

#include "qd_handle.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

// Appends the stroke geometry of the source's text lines to the target:
// every text with all set, else the ones whose face name begins with '*'
// (stroke font).
int qd_text_to_strokes(qd_handle_type *handle, const gm_model *source, gm_model *target, int all);
