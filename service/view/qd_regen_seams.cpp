// Placeholders for what the regeneration calls of concerns that are not in
// the tree yet (qd_regen_seams.h). Each does nothing; each goes when its
// concern arrives with the real one.
#include "qd_regen_seams.h"

// Zoom and pan: the scroll bars.
void qd_update_scroll_bars(qd_handle_type *) {}

// Object snap search: an empty snap point list.
void qd_osnap_rebuild(qd_handle_type *handle) { handle->osnap.candidates.count = 0; }

// Stroke font: no stroke geometry.
int qd_text_to_strokes(qd_handle_type *, const gm_model *, gm_model *, int) { return 0; }

// Painting: no dimension text, nothing painted.
void qd_dimension_text(const qd_handle_type *, const gm_model *, int, const gm_point *,
                       const gm_point *, int, wchar_t *out) {
  out[0] = 0;
}

void qd_redraw_object(qd_handle_type *, const qd_object_record *, int) {}

void qd_paint_picture_on_window(qd_handle_type *, const gm_model *, int, int) {}
