// Operations of the view engine that its parts call of each other: the view
// window's cursor, the object snap and picking (qd_pick.h), the interactive
// commands with their feedback and point input (qd_commands*.cpp), and the
// picture regeneration with the selection's pictures (qd_regen.h).
#pragma once

#include "qd_handle.h"
#include "qd_regen.h"

// ---- The view window's cursor, the object snap and picking (qd_pick.h).
#include "qd_pick.h"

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
