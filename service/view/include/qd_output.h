// Vinta view engine: the output entry points. A view's picture onto a GDI+
// surface, into a device context through GDI+, into a PNG file; an object of
// a windowless view picked at a pixel through OpenGL; images in memory
// measured and drawn.
//
// Contract
// - Every function that takes a handle checks it first (qd_view.h): a
//   refused handle answers -1.
// - GDI+ failures are never shown as messages; they only give the results
//   below. Images in memory are any format that GDI+ reads (at least 10
//   bytes).
// - qd_draw_to_png is for windowless views. Its arguments and the view are
//   checked before any file is touched: a refused call leaves an existing
//   file of that name as it was. The picture goes to a temporary file in the
//   same folder that replaces the target only when the whole picture was
//   saved.
// - qd_obj_find_without_wnd picks through the face picture (picture mode 1
//   with OpenGL picking) and gives the view its own picture mode and picking
//   switch back afterwards.
// - Picture mode 1 draws through a temporary OpenGL context that is deleted
//   before the call returns.
#pragma once

#include "KelvZanExport.h"
#include "qd_view.h"
#include "win32_fwd.h"

#ifdef __cplusplus
namespace Gdiplus {
class Graphics;
}
typedef Gdiplus::Graphics qd_gdiplus_graphics;
#else
typedef struct qd_gdiplus_graphics qd_gdiplus_graphics;
#endif

// Paints every picture of the view onto the graphics (picture mode 1: one
// OpenGL frame on the graphics' device context). 0; -1 for a refused handle.
KZS_CAPI int qd_draw_to_gdiplus(qd_handle_type *handle, qd_gdiplus_graphics *graphics);
// 0 when painted with GDI+; -1 for a refused handle, and -1 after painting
// with plain GDI because no GDI+ surface could be made on the device context.
KZS_CAPI int qd_draw_to_hdc_plus(qd_handle_type *handle, HDC dc);
// A 32-bit ARGB PNG of the viewport (white background outside picture mode
// 1). 0 when written; -1 for a refused handle, a null or empty name, a
// viewport narrower or lower than 10 pixels or any GDI+ or file failure; -3
// for a handle with a window.
KZS_CAPI int qd_draw_to_png(qd_handle_type *handle, const wchar_t *file_name);
// *id := 0 first. 1 and the id of the object under the pixel, 0 when none;
// -1 for a refused handle, a handle with a window, a viewport narrower or
// lower than 10 pixels, or when no OpenGL context could be made. value: 1
// leaves the transparent faces out; include_flagged also picks objects
// with object flag 0x40.
KZS_CAPI int qd_obj_find_without_wnd(qd_handle_type *handle, int x, int y, short value,
                                     short include_flagged, int *id);
// 0 and the image's size in pixels; -1 and 0, 0 when the bytes are no image.
KZS_CAPI int qd_bitmap_get_size_pix(const unsigned char *bytes, int length, int *width,
                                    int *height);
// -1 for a null device context, null bytes or a length below 10; -3 when no
// GDI+ surface can be made on the device context; else 0 when drawn and -1
// when the bytes are no image (fit: 0 stretch, 1 by the width, 2 inside and
// centred, 3 centred without enlarging).
KZS_CAPI int qd_bitmap_draw_plus(HDC dc, const unsigned char *bytes, int length, int x, int y,
                                 int width, int height, int fit);
