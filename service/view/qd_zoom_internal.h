// The view transform's inner operations (qd_zoom.cpp, qd_zoom_modes.cpp,
// qd_scroll.cpp): fits, zooms, the armed view modes and the scroll bars,
// for the view window's mouse handling and the engine's own callers.
#pragma once

#include "qd_handle.h"
#include "win32.h"

// The boxes a fit can choose.
enum { QD_BOX_EXTENTS = 0, QD_BOX_OBJECTS = 1 };

// The checked handle with its armed view modes ended and a running
// command's feedback hidden: the start of every exported view change; null
// for a refused handle.
qd_handle_type *qd_begin_view_change(qd_handle_type *handle);
// Ends every armed or running zoom, pan and rotation, telling the host
// (151 zoom, 152 pan, 153 through qd_end_rotate).
void qd_cancel_view_modes(qd_handle_type *handle);
// true when the scale lies within 500 times of the scale at which the
// extents box fills the viewport's width (in or out).
bool qd_scale_allowed(const qd_handle_type *handle, double scale);
// 0, or -3 when the viewport is under 10 pixels after the fill factor (the
// centre has moved then, the scale not).
int qd_fit_box(qd_handle_type *handle, double fill, int box);
int qd_zoom_by(qd_handle_type *handle, double factor);
int qd_zoom_about(qd_handle_type *handle, double x, double y, double factor);
int qd_zoom_to_rect(qd_handle_type *handle);
void qd_pan_to(qd_handle_type *handle, int x, int y);
void qd_rotate_drag_step(qd_handle_type *handle, int x, int y);
int qd_end_rotate(qd_handle_type *handle);
// The view rectangle shown by the viewport (at least 10 pixels each way).
void qd_visible_rect(const qd_handle_type *handle, double *min_x, double *min_y, double *max_x,
                     double *max_y);
// The viewport's pixel rectangle: the client area, or first to last pixel.
RECT qd_viewport_rect(const qd_handle_type *handle);
// The view-plane point under a pixel.
void qd_pixel_to_view(const qd_handle_type *handle, double px, double py, double *x, double *y);
// Invalidates the whole window, erasing except in picture mode 1.
void qd_invalidate(qd_handle_type *handle);

void qd_update_scroll_bars(qd_handle_type *handle);
void qd_vscroll_to(HWND window, int position);
void qd_hscroll_to(HWND window, int position);
void qd_vscroll_by(HWND window, int step);
void qd_hscroll_by(HWND window, int step);
