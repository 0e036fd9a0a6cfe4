// Vinta view engine: pens, fonts and the picture settings of a view.
//
// Contract
// - Every function checks the handle first (qd_view.h): a refused handle
//   answers -1 unless said otherwise.
// - Pens: ids 1 to 90 are the pen table (0 asks for the first free one), 1001
//   dimension lines, 1002 hidden lines, 1003 highlight (with its brush), 1004
//   dash-dot lines; any other id answers -1. A negative width is in pixels, a
//   positive one in drawing units (scaled with the view). An arrow length
//   below -0.9 is in pixels, above 0.001 in drawing units, else the view's
//   dimension arrow length applies.
// - Fonts: ids 1 to 100 (0: the first free one) and 1001, the dimension font
//   (a height of magnitude 0.001 or less hides the dimension texts). A
//   negative height is in pixels.
// - Settings only store values in the handle and mark its pictures for
//   rebuilding where they change them. Modes out of range answer -1
//   (picture and detail mode, checked before the handle) or -3 (the others).
// - Lamp records are exchanged whole: 94 bytes each (qd_lamp_record).
#pragma once

#include "KelvZanExport.h"
#include "qd_view.h"

// ---- Pens and fonts.
KZS_CAPI int qd_create_pen_ex(qd_handle_type *handle, int id, int style, float width,
                              float arrow_length, int red, int green, int blue);
KZS_CAPI int qd_create_pen(qd_handle_type *handle, int id, int style, int width, int red, int green,
                           int blue);
// 0 for ids 1 to 90 and 1001 to 1004 (defined or not), else -1; the outputs
// are zeroed first.
KZS_CAPI int qd_pen_getcolor(qd_handle_type *handle, int id, int *red, int *green, int *blue);
KZS_CAPI int qd_create_fontf(qd_handle_type *handle, int id, float height, int red, int green,
                             int blue);
// The height as floor(height + 0.1), its low 16 bits, as a float.
KZS_CAPI int qd_create_font(qd_handle_type *handle, int id, int height, int red, int green,
                            int blue);
KZS_CAPI int qd_set_dimline_arrow_length(qd_handle_type *handle, double length);

// ---- Picture settings.
// Mode 0 line picture with hidden lines, 1 OpenGL face picture, 2 edge
// picture. A windowless handle only stores the mode.
KZS_CAPI int qd_picmode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_picmode_get(qd_handle_type *handle);
KZS_CAPI int qd_detailmode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_detailmode_get(qd_handle_type *handle);
KZS_CAPI int qd_hidemode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_hidemode_get(qd_handle_type *handle);
// 1 hidden lines drawn, 2 not drawn, 0 drawn only in a plan view.
KZS_CAPI int qd_hiddenlinemode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_hiddenlinemode_get(qd_handle_type *handle);
KZS_CAPI int qd_selfhidelinemode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_selfhidelinemode_get(qd_handle_type *handle);
KZS_CAPI int qd_dragallowedmode_set(qd_handle_type *handle, int mode);
KZS_CAPI int qd_dragallowedmode_get(qd_handle_type *handle);
KZS_CAPI int qd_set_text3Dmode(qd_handle_type *handle, int mode);
KZS_CAPI int qd_facepicmousemode_set(qd_handle_type *handle, int bits);
KZS_CAPI int qd_facepicbkg_set(qd_handle_type *handle, int red, int green, int blue);
KZS_CAPI int qd_facepichilight_set(qd_handle_type *handle, int red, int green, int blue);
KZS_CAPI int qd_elevation_set(qd_handle_type *handle, double z);
// 0.0 for a refused handle.
KZS_CAPI double qd_elevation_get(qd_handle_type *handle);
// Level (low 16 bits) 0 or below, 1, 2 or above: arc step and segment counts.
KZS_CAPI int qd_calcresolution_set(qd_handle_type *handle, int level);
KZS_CAPI int qd_cursor_set(qd_handle_type *handle, HCURSOR cursor, short code);
// Set or clear the enable-function switches of the bits; other bits are
// ignored.
KZS_CAPI int qd_enable_fnc(qd_handle_type *handle, int bits);
KZS_CAPI int qd_disable_fnc(qd_handle_type *handle, int bits);
KZS_CAPI int qd_get_p_param(qd_handle_type *handle, double *point);
KZS_CAPI int qd_set_p_param(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_dragdelay_set(qd_handle_type *handle, int milliseconds);
KZS_CAPI int qd_dragdelay_get(qd_handle_type *handle);
// 11 rubber band; 13 zoom at click; 12 zoom window; 14 zoom by dragging;
// 15 pan; 16 view rotation; else the running command (0 none, 1 move,
// 2 rotate, 3 copy, 4 polyline input, 5 point input, 6 move along z).
KZS_CAPI int qd_editmode_get(qd_handle_type *handle);

// ---- Lights of the face picture.
// Three names of one empty operation: -1 whatever they are given.
KZS_CAPI int qd_set_ambient_light(qd_handle_type *handle, float red, float green, float blue);
KZS_CAPI int qd_set_lamp(qd_handle_type *handle, int lamp, float a, float b, float c, float d,
                         float e, float f, float g, float h, float i);
KZS_CAPI int qd_set_nmb_of_lamps(qd_handle_type *handle, short count);
KZS_CAPI int qd_set_default_lightning(qd_handle_type *handle);
KZS_CAPI int qd_get_global_ambient_light(qd_handle_type *handle, float *red, float *green,
                                         float *blue);
KZS_CAPI int qd_set_global_ambient_light(qd_handle_type *handle, float red, float green,
                                         float blue);
// Lamp 1 to 8; a 94-byte block. get: -1 and a zeroed block for another lamp
// or a refused handle.
KZS_CAPI int qd_get_lampdata(qd_handle_type *handle, int lamp, void *block);
KZS_CAPI int qd_set_lampdata(qd_handle_type *handle, int lamp, const void *block);
