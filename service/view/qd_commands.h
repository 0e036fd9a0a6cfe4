// The interactive commands of a view window beyond their starts (which are
// in qd_seams.h): the dispatch of mouse moves and releases, polyline input's
// popup steps and the feedback figures (qd_commands*.cpp, qd_drag*.cpp).
#pragma once

#include "qd_handle.h"
#include "win32.h"

// Host callback codes of the commands.
enum {
  QD_HOST_MOVE_START = 111,
  QD_HOST_MOVE_END = 112,
  QD_HOST_MOVE_CANCEL = 113,
  QD_HOST_ROTATE_START = 114,
  QD_HOST_ROTATE_END = 115,
  QD_HOST_ROTATE_CANCEL = 116,
  QD_HOST_COPY_START = 117,
  QD_HOST_COPY_END = 118,
  QD_HOST_COPY_CANCEL = 119,
  QD_HOST_POLY_START = 121,
  QD_HOST_POLY_END = 122,
  QD_HOST_POLY_CANCEL = 123,
  QD_HOST_MOVE_DONE = 141,
  QD_HOST_ROTATE_DONE = 142,
  QD_HOST_COPY_DONE = 143
};

// The window's mouse move while a command runs (cursor pixel).
void qd_command_mouse_move(qd_handle_type *handle, int x, int y);
// The window's left release and the popup steps that end a step.
void qd_command_button_up(qd_handle_type *handle);
// Polyline input's popup steps: finish and close answer the host's 122.
int qd_poly_input_finish(qd_handle_type *handle);
int qd_poly_input_close(qd_handle_type *handle);
void qd_poly_input_undo(qd_handle_type *handle);

// ---- Polyline and point input (qd_commands_input.cpp): tracking the
// pointer, taking its point, cancelling, and removing the figure when the
// feedback is suspended.
void qd_poly_input_track(qd_handle_type *handle, int x, int y);
void qd_poly_input_add(qd_handle_type *handle);
void qd_poly_input_cancel(qd_handle_type *handle);
void qd_point_input_track(qd_handle_type *handle, int x, int y);
int qd_point_input_accept(qd_handle_type *handle);
void qd_point_input_cancel(qd_handle_type *handle);
void qd_input_suspend(qd_handle_type *handle);

// ---- Feedback figures (qd_drag.cpp), XOR: drawing twice removes them. The
// *_on forms draw on a DC prepared by qd_xor_prepare (its SaveDC level
// answered); the others on the window's DC, nothing without one.
int qd_xor_prepare(qd_handle_type *handle, HDC dc);
void qd_xor_rect_on(HDC dc, const int rect[4]);
void qd_xor_point_feedback_on(qd_handle_type *handle, HDC dc);
void qd_xor_poly_cursor_on(qd_handle_type *handle, HDC dc);
void qd_xor_select_window(qd_handle_type *handle);
void qd_xor_zoom_window(qd_handle_type *handle);
void qd_xor_point_feedback(qd_handle_type *handle);
void qd_xor_poly_cursor(qd_handle_type *handle);
void qd_xor_rotate_line(qd_handle_type *handle);
// The polyline being entered, drawn plainly (erase: with the erase pen).
void qd_draw_poly_input(qd_handle_type *handle, HDC dc, int erase);
