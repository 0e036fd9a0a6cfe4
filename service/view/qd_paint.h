// The painter of a view: the paint target, the clip rectangle and the
// drawing primitives (qd_clip.cpp, qd_paint_primitives.cpp,
// qd_paint_text.cpp), and the painting of whole pictures and single objects
// (qd_paint_picture.cpp).
//
// Every primitive takes plane view coordinates and maps them with the view's
// centre, scale and screen centre; pixels are floor(value + 0.5). A painter
// with a device context draws with GDI, else with a GDI+ graphics, else it
// draws nothing.
#pragma once

#include <cmath>

#include "qd_gdiplus_internal.h"
#include "qd_handle.h"

// Paint modes of the node interpreter and of the object redraw.
enum {
  QD_PAINT_NORMAL = 0,
  QD_PAINT_ERASE = 1,
  QD_PAINT_DRAG = 2,        // XOR with the drag pen
  QD_PAINT_DRAG_ERASE = 3,  // XOR with the erase pen
  QD_PAINT_DESELECT = 4     // erase highlighted, then paint plainly
};

// Estimated width of a character in text heights, for text boxes that are
// not measured.
const double QD_TEXT_CHAR_WIDTH = 0.6;

// Alignment bits of the text painters.
enum {
  QD_TEXT_CENTRE = 0x1,
  QD_TEXT_RIGHT = 0x2,
  QD_TEXT_BOTTOM = 0x4,
  QD_TEXT_MIDDLE = 0x8,
  QD_TEXT_TOP = 0x10,
  QD_TEXT_READABLE = 0x20
};

// One paint call's target (on the stack).
struct qd_painter_type {
  HDC dc = nullptr;
  HGDIOBJ saved_pen = nullptr;
  HBRUSH fill_brush = nullptr;
  HGDIOBJ saved_brush = nullptr;
  Gdiplus::Graphics *graphics = nullptr;
  Gdiplus::Pen *pen = nullptr;           // black, width 1
  Gdiplus::SolidBrush *brush = nullptr;  // opaque black
};

// ---- Set-up and release (qd_paint_primitives.cpp).
void qd_painter_init_hdc(qd_painter_type *painter, HDC dc);
void qd_painter_init_gdiplus(qd_painter_type *painter, Gdiplus::Graphics *graphics);
// Selects the DC's pen and brush back and deletes the fill brush (GDI).
void qd_painter_restore_dc(qd_painter_type *painter);
// Restores a DC when one is still set, then frees the GDI+ pen and brush.
void qd_painter_free(qd_painter_type *painter);

// ---- The clip rectangle (qd_clip.cpp).
// With a window the client area widened by 500 pixels, windowless exactly
// the viewport.
void qd_update_clip_rect(qd_handle_type *handle);
// Clips the pixel segment p1-p2 (doubles); true and the rounded ends when
// something remains. advance: p1 takes the value of p2 first.
bool qd_clip_segment(const qd_handle_type *handle, double p1[2], const double p2[2], int *x1,
                     int *y1, int *x2, int *y2, bool advance);
int qd_point_in_clip(const qd_handle_type *handle, double x, double y);
// 1 when all four corners of the text box map into the clip rectangle.
int qd_text_box_visible(const qd_handle_type *handle, const gm_point *anchor,
                        const gm_vector *direction, double height, double width, int alignment);
// A screen coordinate rounded to its pixel: floor(value + 0.5).
inline int qd_pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }
// The unrounded pixel of a view-plane point, and the rounded one.
void qd_view_to_screen(const qd_handle_type *handle, double x, double y, double *sx, double *sy);
void qd_view_to_pixel(const qd_handle_type *handle, double x, double y, int *px, int *py);

// ---- Primitives (qd_paint_primitives.cpp).
void qd_painter_select_pen(qd_painter_type *painter, qd_handle_type *handle,
                           const qd_pen_record *pen);
// Highlight pen when highlighted, else drag pen in mode 2, erase pen in
// mode 3; unchanged otherwise.
void qd_painter_mode_pen(qd_painter_type *painter, qd_handle_type *handle, int mode, int highlight);
void qd_painter_black_pen(qd_painter_type *painter);
void qd_painter_fill(qd_painter_type *painter, int red, int green, int blue);
void qd_painter_no_fill(qd_painter_type *painter);
// A clipped line between two view-plane points.
void qd_painter_line(qd_painter_type *painter, const qd_handle_type *handle, double x1, double y1,
                     double x2, double y2);
// A polygon of view-plane points: nothing when one maps outside the clip.
void qd_painter_polygon_view(qd_painter_type *painter, const qd_handle_type *handle,
                             const gm_point *points, int count);
// A polygon of pixels: nothing when one lies outside the clip.
void qd_painter_polygon_pixels(qd_painter_type *painter, const qd_handle_type *handle,
                               const POINT *points, int count);
void qd_painter_disc(qd_painter_type *painter, int x, int y, int radius);
// Marker of a node kind (1101 to 1110 grip square, 1120 dot, 1121 cross) at
// a view-plane point; attribute 2 and 3 choose the marker pens.
void qd_paint_marker(qd_painter_type *painter, qd_handle_type *handle, int mode, int kind,
                     int attribute, double x, double y);
// Nodes 1001 ... 1003 from index; answers the index of the closing node.
int qd_paint_polyline(qd_painter_type *painter, qd_handle_type *handle, int mode, int highlight,
                      const gm_model *model, int index);
void qd_paint_filled_polyline(qd_painter_type *painter, qd_handle_type *handle, int mode,
                              const gm_model *model, int first, int count, COLORREF colour);
void qd_paint_arrow_segment(qd_painter_type *painter, qd_handle_type *handle, const gm_point *p1,
                            const gm_point *p2, const qd_pen_record *pen, int mode, int highlight);
// The GDI+ pen's width, colour and dashes from a pen record.
void qd_gdiplus_set_pen(const qd_handle_type *handle, const qd_pen_record *pen,
                        Gdiplus::Pen *gdiplus_pen);

// ---- Texts and dimension lines (qd_paint_text.cpp).
int qd_paint_dimension_nodes(qd_painter_type *painter, qd_handle_type *handle, int mode,
                             int highlight, const gm_model *model, int index);
// The value text of the dimension line whose first node (1048) is at
// *index, at most 100 characters; *index moves to the line's last node (its
// stored texts included).
void qd_dimension_text(qd_handle_type *handle, const gm_model *model, int *index,
                       const gm_point *p1, const gm_point *p2, int flags, wchar_t *out);
int qd_text_out_gdi(qd_handle_type *handle, HDC dc, const gm_point *anchor,
                    const gm_vector *direction, double height, int alignment, COLORREF colour,
                    int bold, int italic, int underline, const wchar_t *text, const wchar_t *face);
int qd_text_out_gdiplus(qd_handle_type *handle, Gdiplus::Graphics *graphics, const gm_point *anchor,
                        const gm_vector *direction, double height, int alignment, COLORREF colour,
                        int bold, int italic, int underline, const wchar_t *text,
                        const wchar_t *face);
// Paints through GDI or GDI+, whichever the painter has.
int qd_painter_text(qd_painter_type *painter, qd_handle_type *handle, const gm_point *anchor,
                    const gm_vector *direction, double height, int alignment, COLORREF colour,
                    int bold, int italic, int underline, const wchar_t *text, const wchar_t *face);
int qd_text_width(qd_handle_type *handle, HDC dc, const wchar_t *text, const wchar_t *face,
                  double height, double *width);
HFONT qd_create_text_font(const qd_handle_type *handle, const gm_vector *direction, double height,
                          const wchar_t *face, int bold, int italic, int underline);
// Keep-readable: a text reading to the left (or downwards near vertical) is
// turned round and its horizontal alignment mirrored.
void qd_text_make_readable(gm_vector *direction, int *alignment);

// ---- Pictures (qd_paint_picture.cpp).
void qd_paint_hdc(qd_handle_type *handle, HDC dc);
void qd_paint_gdiplus(qd_handle_type *handle, Gdiplus::Graphics *graphics);
// Repaints one object into the view window at once (modes 0 to 4).
void qd_redraw_object(qd_handle_type *handle, qd_object_record *record, int mode);
// Paints a picture on the view window's DC (through GDI+ with switch
// 0x8000) in a paint mode (0 to 3) with the highlight; nothing without a
// window.
void qd_paint_picture_on_window(qd_handle_type *handle, const gm_model *picture, int mode,
                                int highlight);
void qd_draw_picture_nodes(qd_painter_type *painter, qd_handle_type *handle, int mode,
                           int highlight, const gm_model *model);
// The grid dots into a DC; nothing for a step of 0 or less or for a grid of
// more than QD_GRID_MAX_DOTS dots.
void qd_paint_grid(qd_handle_type *handle, HDC dc);
enum { QD_GRID_MAX_DOTS = 1000000 };
