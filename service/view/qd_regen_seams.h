// What the regeneration calls of the engine's painting, zoom, stroke font and
// object snap, by the names those concerns give them. Until each concern is
// in the tree, qd_regen_seams.cpp holds a placeholder that does nothing
// (a placeholder goes when its concern arrives).
#pragma once

#include <wchar.h>

#include "qd_handle.h"

// Scroll bars of a view window from the extents (zoom and pan).
void qd_update_scroll_bars(qd_handle_type *handle);
// The snap point list of the pictures (object snap search).
void qd_osnap_rebuild(qd_handle_type *handle);
// Appends the stroke geometry of the source's text lines to the target:
// every text with all set, else the ones whose face name begins with '*'
// (stroke font).
int qd_text_to_strokes(qd_handle_type *handle, const gm_model *source, gm_model *target, int all);
// The value text of the dimension line at index from p1 to p2 by the flags,
// at most 100 characters (painting).
void qd_dimension_text(const qd_handle_type *handle, const gm_model *model, int index,
                       const gm_point *p1, const gm_point *p2, int flags, wchar_t *out);
// Repaints one object straight into the view window in a paint mode
// (painting).
void qd_redraw_object(qd_handle_type *handle, const qd_object_record *record, int mode);
// Paints a picture model on the view window's device context in a paint
// mode, with GDI+ when enable-function bit 0x8000 is on (painting).
void qd_paint_picture_on_window(qd_handle_type *handle, const gm_model *picture, int mode,
                                int highlight);
