// Vinta view engine: zoom, pan, rotation and the view point of a view.
//
// Contract
// - Every function checks the handle first (qd_view.h): a refused handle
//   answers -1 unless said otherwise.
// - A view shows its pictures through an eye direction with an up vector, a
//   view centre (the view-plane point at the viewport's middle pixel) and a
//   scale in pixels per drawing unit. A fit makes both scales equal.
// - Zooming stops at 500 times in or out from the scale at which the extents
//   box fills the viewport's width; a refused zoom changes nothing (the
//   exported zooms still answer 0).
// - Each operation that changes the view first ends the armed view modes
//   (the host hears 151 for a zoom mode, 152 for pan, 153 for rotation) and
//   hides a running command's feedback.
// - View record (qd_viewinfo_get/_set): ten doubles: centre x, y, scale x, y,
//   eye x, y, z, up x, y, z.
// - Standard views (qd_vpoint_set_code): 710 plan, 711 front (0,-1,0), 712
//   back, 713 left (-1,0,0), 714 right, 716 to 719 the four oblique views
//   (+-0.4, +-1, 0.5); every other code answers -1.
#pragma once

#include "KelvZanExport.h"
#include "qd_view.h"

KZS_CAPI int qd_zoom_get(qd_handle_type *handle, double *scale);
KZS_CAPI int qd_zoom_set(qd_handle_type *handle, double scale);
// Zoom by the factor about the view centre (below 1 zooms out).
KZS_CAPI int qd_zoom_plus(qd_handle_type *handle, double factor);
KZS_CAPI int qd_zoom_minus(qd_handle_type *handle, double factor);
// Arms a zoom by the factor at the next click.
KZS_CAPI int qd_zoom_plus_cursor(qd_handle_type *handle, double factor);
// Zooms about the view-plane point under the pixel.
KZS_CAPI int qd_zoom_plus_point(qd_handle_type *handle, int x, int y, double factor);
KZS_CAPI int qd_zoom_window(qd_handle_type *handle);
// Fits the extents box (pictures and limits), or the objects' box, with the
// fill factor 0.98; a viewport too small keeps the scale and answers 0.
KZS_CAPI int qd_zoom_all(qd_handle_type *handle);
KZS_CAPI int qd_zoom_extents(qd_handle_type *handle);
// Arms zoom by dragging, pan or rotation; flags bit 2 starts it at once.
KZS_CAPI int qd_zoom_ex(qd_handle_type *handle, int flags);
KZS_CAPI int qd_pan_ex(qd_handle_type *handle, int flags);
KZS_CAPI int qd_pan(qd_handle_type *handle);
// centre: a world point, or null for the pictures' centre.
KZS_CAPI int qd_rotate_ex(qd_handle_type *handle, const double *centre, int flags);
KZS_CAPI int qd_rotate(qd_handle_type *handle, const double *centre, int free_turn);
KZS_CAPI int qd_regen(qd_handle_type *handle);
KZS_CAPI int qd_post_regen(qd_handle_type *handle);
KZS_CAPI int qd_force_regen(qd_handle_type *handle);
// The eye direction (towards the viewer); -1 while a move, rotate, copy or
// move along z runs.
KZS_CAPI int qd_vpoint_set(qd_handle_type *handle, double x, double y, double z);
// The view direction (from the viewer) and up vector, 3 doubles each; -1
// while any command runs.
KZS_CAPI int qd_viewdir_set(qd_handle_type *handle, const double *direction, const double *up);
KZS_CAPI int qd_vpoint_set_code(qd_handle_type *handle, int code);
// Turns the eye about world z by degrees, keeping centre (or the point the
// view centre shows) in the middle; -1 in a plan view.
KZS_CAPI int qd_vpoint_rotate_by_z(qd_handle_type *handle, double degrees, const double *centre);
KZS_CAPI int qd_vpoint_get(qd_handle_type *handle, double *eye);
KZS_CAPI int qd_viewinfo_get(qd_handle_type *handle, double *record);
KZS_CAPI int qd_viewinfo_set(qd_handle_type *handle, const double *record);
// The origin icon: on flag, size in pixels (at least 2) and colour.
KZS_CAPI int qd_init_origo(qd_handle_type *handle, short on, short size, int red, int green,
                           int blue);
KZS_CAPI int qd_move_pic(qd_handle_type *handle, double dx, double dy, double dz);
KZS_CAPI int qd_move_pic_to_origo(qd_handle_type *handle);
KZS_CAPI int qd_move_pic_to_origo_ex(qd_handle_type *handle, double *moved);
// The objects' box in view coordinates; (0,0,0)-(1,1,1) for a refused handle.
KZS_CAPI int qd_get_bbox_vcs(qd_handle_type *handle, double *min, double *max);
KZS_CAPI int qd_get_viewport_size(qd_handle_type *handle, int *width, int *height);
// One pixel in drawing units; 1.0 for a refused handle.
KZS_CAPI double qd_get_xpixel_length(qd_handle_type *handle);
