// Drawing a model's edge picture with plain GDI, and the preview control
// "QM_PREVIEW_WND" that shows one in a dialog.
//
// Contract
// - qm_draw_edgepic_dc draws an edge picture given in eye coordinates (z is
//   ignored) into the rectangle of a device context, fitted with a margin:
//   polylines (1001 .. 1003) with pen n of the array for attribute n (the
//   black stock pen when n exceeds the count or the entry is empty; 98 and
//   99 are not drawn), circles and ellipses as polylines, and dimensions
//   (a polyline 1001/95, 1003, optionally a 1033 text) with arrowheads and
//   an Arial label in the dimension colour; without a text the label is the
//   measured length. A text height of 0.001 or less draws no dimensions.
//   Pictures smaller than 2000 units are scaled up first, so that whole GDI
//   units keep their detail. The context's mapping mode, origins, extents
//   and background mode are left changed; its pen is put back.
// - The control: register the class once per module, place a control of
//   that class in a dialog, give it pens 1 .. 20 and a dimension colour, then
//   one of the set functions whenever the model changes. A control keeps a
//   copy of its picture and owns its pens; both go with the window.
// - The control functions name the control by dialog and item id. A missing
//   control, one of another class, or one without its record (its creation
//   ran out of memory) changes nothing: 0, or -1 for qm_prwcontrol_set_pemlox.
//   Otherwise the set and reset functions answer 1 and repaint the control.
// - qm_prwcontrol_set_pemlox (with the update flag the parameter defaults are
//   applied and the model evaluated first) shows the model's picture seen
//   from its default viewpoint, hidden lines removed; the dimension text
//   height becomes the model's. 0, or -1 for a bad handle, a failed update
//   or no model; the control is empty then.
// - Everything runs on the thread that owns the dialog.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qm_model.h"
#include "win32_fwd.h"

enum { QM_PREVIEW_PENS = 20 };

KZS_CAPI void qm_draw_edgepic_dc(HDC dc, const RECT *rect, const gm_model *picture,
                                 COLORREF dim_colour, float dim_text_height, const HPEN *pens,
                                 int pen_count);

// The class atom, 0 on failure; the system's answer.
KZS_CAPI ATOM qm_prwcontrol_register_class(HINSTANCE instance);
KZS_CAPI int qm_prwcontrol_unregister_class(HINSTANCE instance);

// Pen n (1 .. 20) := CreatePen(style, width, colour); other n: nothing.
KZS_CAPI void qm_prwcontrol_init_pen(HWND dialog, int id, int n, int style, int width,
                                     COLORREF colour);
KZS_CAPI void qm_prwcontrol_init_dimtextcolor(HWND dialog, int id, COLORREF colour);
KZS_CAPI int qm_prwcontrol_reset_pic(HWND dialog, int id);
// A copy of the edge picture's nodes.
KZS_CAPI int qm_prwcontrol_set_edgepic(HWND dialog, int id, const gm_model *picture);
// The hidden-line edge picture of a model of primitives looking along the
// direction, in the viewer's coordinates.
KZS_CAPI int qm_prwcontrol_set_gmmodel(HWND dialog, int id, const gm_model *model,
                                       const gm_vector *looking);
KZS_CAPI int qm_prwcontrol_set_pemlox(HWND dialog, int id, pemlox_datatype *model, short update);

KZS_CAPI LRESULT __stdcall qm_preview_wndproc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam);
