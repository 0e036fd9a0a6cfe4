// The view window's interaction: the window procedure (qd_wndproc.cpp), its
// mouse handlers (qd_mouse.cpp), the popup menus (qd_popup.cpp) and the hint
// window beside the pointer (qd_hint.cpp).
#pragma once

#include "qd_handle.h"
#include "win32.h"

// Host callback codes of the view window.
enum {
  QD_HOST_POPUP_COMMAND = 101,
  QD_HOST_MIDDLE_DOWN = 102,
  QD_HOST_DOUBLE_CLICK = 103,
  QD_HOST_COMMAND_RIGHT = 104,
  QD_HOST_LEFT_DOWN = 105,
  QD_HOST_RIGHT_DOWN = 106,
  QD_HOST_MOUSE_MOVE = 107,
  QD_HOST_PROPERTIES_MANY = 108,
  QD_HOST_PROPERTIES_ONE = 109,
  QD_HOST_ZOOM_ENDED = 151,
  QD_HOST_PAN_ENDED = 152,
  QD_HOST_NOTHING_TO_CANCEL = 161,
  QD_HOST_CLICK_SELECTED = 162,
  QD_HOST_KEY_UP = 163,
  QD_HOST_KEY_DOWN = 164,
  QD_HOST_CHAR = 165,
  QD_HOST_SNAP_HOVER = 166,
  QD_HOST_LEFT_UP = 171,
  QD_HOST_RIGHT_UP = 172,
  QD_HOST_MIDDLE_UP = 173
};

// Popup menu commands.
enum {
  QD_MENU_MOVE = 751,
  QD_MENU_ROTATE = 752,
  QD_MENU_COPY = 754,
  QD_MENU_DELETE = 755,
  QD_MENU_PROPERTIES = 756,
  QD_MENU_POLY_END = 761,
  QD_MENU_POLY_CLOSE = 762,
  QD_MENU_POLY_UNDO = 763,
  QD_MENU_POLY_CANCEL = 764,
  QD_MENU_CANCEL = 765,
  QD_MENU_END_MOVE = 766,
  QD_MENU_END_ROTATE = 767,
  QD_MENU_END_COPY = 768
};

// The hover timer of the hint.
enum { QD_HOVER_TIMER = 666, QD_HOVER_MS = 500 };

// Sends a host callback when there is one; its answer, else 0.
int qd_host_notify(qd_handle_type *handle, int code, uintptr_t wparam);

// Escape and the popup's Cancel: 0, or -1 while a popup is open.
int qd_cancel_interaction(qd_handle_type *handle);
// Shows the cursor of a code 1 to 11 (other codes set nothing).
void qd_set_cursor_code(qd_handle_type *handle, int code);

// ---- Mouse handlers (qd_mouse.cpp); x, y are client pixels.
void qd_on_left_button_down(HWND window, int x, int y, WPARAM keys, int double_click);
void qd_on_right_button_down(HWND window, int x, int y, WPARAM keys);
void qd_on_middle_button_down(HWND window, int x, int y, WPARAM keys);
void qd_on_mouse_move(HWND window, int x, int y, WPARAM keys);
void qd_on_left_button_up(HWND window, int x, int y, WPARAM keys);
void qd_on_right_button_up(HWND window, WPARAM keys);
void qd_on_middle_button_up(HWND window, WPARAM keys);
void qd_on_mouse_wheel(HWND window, WPARAM wparam, LPARAM lparam);
// The wheel's zoom factor for an accumulated delta of at least 120.
double qd_wheel_factor(int delta);

// ---- Popup menus (qd_popup.cpp). The builders answer the menu (or null)
// for the current selection or command; the popups track and destroy it.
HMENU qd_object_popup_menu(qd_handle_type *handle);
HMENU qd_command_popup_menu(qd_handle_type *handle);
void qd_object_popup(HWND window, qd_handle_type *handle);
void qd_command_popup(HWND window, qd_handle_type *handle);

// ---- Hint window and hover (qd_hint.cpp).
void qd_hint_hide(HWND window, qd_handle_type *handle);
void qd_hover_timer_start(qd_handle_type *handle);
void qd_hover_timer_stop(qd_handle_type *handle);
void qd_hover_timer_tick(qd_handle_type *handle);
void qd_hint_show(qd_handle_type *handle, const wchar_t *line1, const wchar_t *line2,
                  int horizontal_side, int vertical_side);
// Appends the expansion of a prompt with measurement codes to out, which
// holds capacity characters (the result is cut to fit, always terminated).
void qd_hint_expand_codes(qd_handle_type *handle, const wchar_t *text, wchar_t *out,
                          int capacity);
