// The view window "VINTA_WND": its window procedure and the look-up of a
// window's handle (qd_window.cpp).
#pragma once

#include "qd_handle.h"
#include "win32.h"

// The window procedure of "VINTA_WND": creation makes the view handle and
// keeps it in the window's extra bytes; destruction tells the host (999) and
// frees it. Painting and input come with the rest of the window procedure.
LRESULT CALLBACK qd_view_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The handle kept by a window whose class name contains "VINTA_WND"; null
// otherwise. The tag is not checked.
qd_handle_type *qd_handle_from_window(HWND window);
// Creation and destruction of a view window: the handle made and kept in the
// window's extra bytes; the host told (999) and the handle freed.
LRESULT qd_window_create(HWND window);
void qd_window_destroy(HWND window);
