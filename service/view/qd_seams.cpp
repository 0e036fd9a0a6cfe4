// Stand-ins of the operations that other parts of the view engine own
// (qd_seams.h), so that the engine links and runs before its owners stand.
// When an owner lands, delete its stand-ins here (the linker names each one
// that is defined twice).
//
// Until then the cursor, the object snap, picking and the interactive
// commands do nothing.
#include "qd_seams.h"

void qd_update_cursor(qd_handle_type *) {}
void qd_osnap_rebuild(qd_handle_type *h) { h->osnap.candidates.count = 0; }
void qd_osnap_project(qd_handle_type *) {}
int qd_osnap_nearest(qd_handle_type *, int, int, gm_point *, int *, int *, int) { return 0; }
int qd_osnap_near(qd_handle_type *, int, int, gm_point *, int *, int) { return 0; }
int qd_osnap_in_rect(qd_handle_type *, int, int, int, int, gm_point *, int *, int) { return 0; }

int qd_pick_object(qd_handle_type *, double, double, int, int, qd_object_record *, gm_point *) {
  return -1;
}

int qd_hide_command_feedback(qd_handle_type *h) { return h->running_command; }
void qd_command_cancel(qd_handle_type *h) { h->running_command = QD_CMD_NONE; }
void qd_erase_zoom_rect(qd_handle_type *) {}
void qd_paint_polyline_input(qd_handle_type *, HDC) {}
int qd_poly_input_begin(qd_handle_type *) { return 0; }
int qd_point_ask_begin(qd_handle_type *, int, const gm_point *, const gm_point *, const gm_vector *,
                       const gm_vector *, const gm_vector *, const char *) {
  return 0;
}
int qd_start_edit_command(qd_handle_type *, int, const gm_point *, int) { return -1; }
int qd_start_rotate_command(qd_handle_type *, const gm_point *) { return -1; }
