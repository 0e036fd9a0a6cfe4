// Operations of the view engine that other parts of it own: the view
// window's cursor, the object snap's point list, and the interactive
// commands with their feedback and point input; and, for its callers, the
// picture regeneration with the selection's pictures (qd_regen.h).
//
// qd_seams.cpp holds a stand-in of each of the first until its owner
// stands; each does the least that keeps the engine consistent.
#pragma once

#include "qd_handle.h"
#include "qd_regen.h"

// ---- The view window and the object snap.
void qd_update_cursor(qd_handle_type *handle);
void qd_osnap_rebuild(qd_handle_type *handle);
// The snap points' pixels after a change of the view.
void qd_osnap_project(qd_handle_type *handle);
// 1 and the nearest snap point within the search distance of the pixel.
int qd_osnap_nearest(qd_handle_type *handle, int x, int y, gm_point *point, int *object_id,
                     int *index, int only_marked);
// Snap points near a pixel, or inside a pixel rectangle: their number.
int qd_osnap_near(qd_handle_type *handle, int x, int y, gm_point *points, int *object_ids,
                  int capacity);
int qd_osnap_in_rect(qd_handle_type *handle, int x1, int y1, int x2, int y2, gm_point *points,
                     int *object_ids, int capacity);

// ---- Picking.
// The newest object of the active table whose picture lies within the pick
// aperture of the view-plane point: its record position, a copy of it and
// the hit point; -1 when none.
int qd_pick_object(qd_handle_type *handle, double x, double y, int option, int pick_all,
                   qd_object_record *record, gm_point *hit);

// ---- Interactive commands and their feedback.
// Erases a running command's feedback; 1, or the command code when there was
// nothing to hide.
int qd_hide_command_feedback(qd_handle_type *handle);
// Cancels the running command, erasing its feedback (command code 0).
void qd_command_cancel(qd_handle_type *handle);
// Erases the zoom-window rectangle being drawn.
void qd_erase_zoom_rect(qd_handle_type *handle);
// The polyline being input, painted into a DC in its drawn state.
void qd_paint_polyline_input(qd_handle_type *handle, HDC dc);
int qd_poly_input_begin(qd_handle_type *handle);
int qd_point_ask_begin(qd_handle_type *handle, int mode, const gm_point *base,
                       const gm_point *second, const gm_vector *reference, const gm_vector *x_axis,
                       const gm_vector *y_axis, const char *prompt);
// Move (111), copy (117) or move along z; 0 when the command started.
int qd_start_edit_command(qd_handle_type *handle, int code, const gm_point *base, int z_move);
int qd_start_rotate_command(qd_handle_type *handle, const gm_point *centre);
