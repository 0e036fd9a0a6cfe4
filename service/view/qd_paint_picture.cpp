// Painting whole pictures: the grid dots, the origin icon, every object of
// the ten object tables and the temporary figure into a DC or a GDI+
// surface, one object straight into the view window, and the node
// interpreter that walks a picture's node runs.
#include <cmath>
#include <cstring>
#include <string>

#include "gm_vector.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "win32.h"

namespace {

// The picture's own node kinds come from gm_types.h; these are the view's.
enum {
  // Grip squares of kinds 1101 ... 1110 are drawn only on highlighted objects while QD_FNC_GRIPS
  // is on.
  kFirstGrip = 1101,
  kLastGrip = 1110,
  kDotMarker = 1120,
  kCrossMarker = 1121,
  // The bit in a closing node's attribute that asks for the polyline to be filled.
  kFillFlag = 0x200
};

// One text node's coordinates hold 24 bytes; at most 20 of them are read as text.
const int kTextChars = 20;
// A text line takes at most 19 pieces, so at most 380 bytes of text.
const int kMaxTextPieces = 19;
const int kFaceBytes = 22;
// A bitmap's image is drawn only when its unit x side has an x part above 0.99, that is within
// about 8 degrees of upright; otherwise only its frame is drawn.
const double kUprightBitmap = 0.99;
const wchar_t kTextFace[] = L"Arial";

COLORREF penColour(const qd_pen_record &pen) { return RGB(pen.red, pen.green, pen.blue); }

// The bytes stored in a node's coordinates (24 bytes).
std::string nodeBytes(const gm_node &node, size_t limit) {
  // The buffer is zeroed and one byte longer than the three doubles, so a terminator is always
  // present. The string stops at the first zero byte or at limit bytes, whichever comes first.
  char bytes[sizeof(double) * 3 + 1] = {};
  std::memcpy(bytes, &node.x, sizeof(double));
  std::memcpy(bytes + 8, &node.y, sizeof(double));
  std::memcpy(bytes + 16, &node.z, sizeof(double));
  bytes[limit < 24 ? limit : 24] = 0;
  return std::string(bytes);
}

std::wstring widen(const std::string &text, UINT codePage) {
  if (text.empty()) return std::wstring();
  // The first call with length -1 measures the text including its terminator. The second fills the
  // buffer, and the resize drops the terminator. A failed conversion gives an empty string.
  int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, &out[0], n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Texts are painted in a top view, or in any view when text 3D mode is 1.
bool textsShown(const qd_handle_type *h) { return h->top_view || h->text3d_mode == 1; }

// State of one qd_draw_picture_nodes call, handed to the per-kind painters.
struct Walk {
  qd_painter_type *painter;
  qd_handle_type *h;
  int mode;
  int highlight;
  const gm_model *model;
  // False only when drawing in a drag mode onto a DC (XOR). Fills, short texts and bitmap images
  // are then skipped and only outlines are drawn.
  bool plain;
  // Set by a colour node in picture mode 2. It then fills every later closed polyline of the same
  // walk, flagged or not.
  bool hasColour;
  COLORREF colour;
};

// A polyline at i: filled polygon or outline; answers the index to go on from.
int paintPolyline(Walk &w, int i) {
  const gm_model *m = w.model;
  if (w.plain) {
    // The closing node is the first GM_POLY_END after i. For the square of nodes 0 ... 4, close =
    // 4 and n = 5.
    int close = i + 1;
    while (close < m->count && m->nodes[close].kind != GM_POLY_END) ++close;
    const int n = (close < m->count ? close : m->count - 1) - i + 1;
    // A fill needs a closing node and at least three nodes. An unclosed run only gets the outline
    // painted by qd_paint_polyline.
    if (close < m->count && n > 2) {
      const bool flagged = (m->nodes[close].attr & kFillFlag) != 0;
      if (flagged || w.hasColour) {
        COLORREF fill = RGB(0, 0, 0);
        const int pen = m->nodes[i].attr;
        // The first node's attribute names the fill pen when it lies in 1 ... QD_PEN_COUNT, else
        // the fill stays black. A colour node's colour overrides both.
        if (pen >= 1 && pen <= QD_PEN_COUNT) fill = penColour(w.h->pens[pen - 1]);
        if (w.hasColour) fill = w.colour;
        qd_paint_filled_polyline(w.painter, w.h, w.mode, m, i, n, fill);
        // Answering i lets the walk go on at i + 1, where the polyline's remaining nodes fall to
        // the default case and draw nothing. A highlighted object also gets its outline painted
        // over the fill.
        if (!w.highlight) return i;  // the other nodes pass as kinds without action
      }
    }
  }
  return qd_paint_polyline(w.painter, w.h, w.mode, w.highlight, m, i);
}

// A short text (1031, 1032, 1033) at i.
void paintText(Walk &w, int i) {
  qd_handle_type *h = w.h;
  const gm_node *n = w.model->nodes;
  const int fontId = n[i].attr;
  // The font is used only when the node's attribute names a defined font in 1 ... QD_FONT_COUNT.
  // Without one, the height is 1, the colour black and the face null.
  const qd_font_record *font =
      (fontId >= 1 && fontId <= QD_FONT_COUNT && h->fonts[fontId - 1].defined)
          ? &h->fonts[fontId - 1]
          : nullptr;
  const wchar_t *face = font ? kTextFace : nullptr;
  double height = 1.0;
  // A positive font height is in plane units. A negative one is in pixels and is turned into plane
  // units by the scale: -12 at scale 2 gives 6.
  if (font) height = font->height >= 0.0f ? font->height : -font->height / h->scale_x;
  COLORREF colour = font ? RGB(font->red, font->green, font->blue) : RGB(0, 0, 0);
  // Erasing paints in the window colour, and a highlighted text takes the highlight pen's colour.
  if (w.mode == QD_PAINT_ERASE) {
    colour = h->window_colour;
  } else if (w.highlight) {
    colour = penColour(h->highlight_pen);
  }
  const int stored = n[i + 1].attr;
  // Bits 0x6 of the direction node's attribute centre the text. Without bits 0x18 it hangs from
  // its anchor (top alignment).
  int alignment = (stored & 0x6) ? QD_TEXT_CENTRE : 0;
  if (!(stored & 0x18)) alignment |= QD_TEXT_TOP;
  const std::wstring text = widen(nodeBytes(n[i + 2], kTextChars), CP_ACP);
  const gm_point anchor = {n[i].x, n[i].y, 0.0};
  const gm_vector direction = {n[i + 1].x, n[i + 1].y, n[i + 1].z};
  gm_vector unit = direction;
  gm_vector_normalize(&unit);
  // The width is estimated, not measured: 5 characters 10 high give 5 * 0.6 * 10 = 30. The
  // visibility check gets the unit direction, while the painter gets the stored one.
  const double width = static_cast<double>(text.size()) * QD_TEXT_CHAR_WIDTH * height;
  if (qd_text_box_visible(h, &anchor, &unit, height, width, alignment)) {
    qd_painter_text(w.painter, h, &anchor, &direction, height, alignment, colour, 0, 0, 0,
                    text.c_str(), face);
  }
}

// A text line (1041 ... 1046) at i; answers the index of its last node.
int paintTextLine(Walk &w, int i) {
  // Node i holds the anchor and bold, i+1 the direction whose length is the width and italic, i+2
  // the up vector whose length is the height and underline. i+3 holds the colour and a UTF-8 flag,
  // i+4 the face bytes and the alignment, and i+5 onwards the text pieces, whose count is the
  // attribute of i+5.
  qd_handle_type *h = w.h;
  const gm_model *m = w.model;
  const gm_node *n = m->nodes;
  const std::string faceBytes = nodeBytes(n[i + 4], kFaceBytes);
  // A face starting with '*' is not painted here. Answering i leaves the following nodes to be
  // walked one by one.
  if (!faceBytes.empty() && faceBytes[0] == '*') return i;  // drawn as strokes
  const UINT codePage = n[i + 3].attr ? CP_UTF8 : CP_ACP;
  int pieces = n[i + 5].attr;
  if (pieces > kMaxTextPieces) pieces = kMaxTextPieces;
  std::string bytes;
  int last = i + 4;
  // Pieces are taken while they are text nodes inside the model. last is the last piece taken, or
  // i + 4 when there is none.
  for (int k = 0; k < pieces && i + 5 + k < m->count && n[i + 5 + k].kind == GM_TEXTLINE_TEXT;
       ++k) {
    bytes += nodeBytes(n[i + 5 + k], kTextChars);
    last = i + 5 + k;
  }
  const std::wstring text = widen(bytes, codePage);
  const std::wstring face = widen(faceBytes, CP_ACP);
  const gm_point anchor = {n[i].x, n[i].y, 0.0};
  gm_vector direction = {n[i + 1].x, n[i + 1].y, n[i + 1].z};
  const gm_vector upVector = {n[i + 2].x, n[i + 2].y, n[i + 2].z};
  double width = std::sqrt(gm_vector_dotproduct(&direction, &direction));
  const double height = std::sqrt(gm_vector_dotproduct(&upVector, &upVector));
  gm_vector_normalize(&direction);
  const int alignment = n[i + 4].attr;
  COLORREF colour = RGB(static_cast<BYTE>(n[i + 3].x), static_cast<BYTE>(n[i + 3].y),
                        static_cast<BYTE>(n[i + 3].z));
  if (w.mode == QD_PAINT_ERASE) {
    colour = h->window_colour;
  } else if (w.highlight) {
    colour = penColour(h->highlight_pen);
  }
  // In the drag modes only the text's box is outlined, with the drag pen or the erase pen, and
  // only on a DC, since the width is measured with qd_text_width on that DC.
  if (w.mode == QD_PAINT_DRAG || w.mode == QD_PAINT_DRAG_ERASE) {
    if (!w.painter->dc) return last;
    qd_text_width(h, w.painter->dc, text.c_str(), face.c_str(), height, &width);
    // The text's box: lower left, lower right, upper right, upper left.
    int a = alignment;
    gm_vector d = direction;
    if (a & QD_TEXT_READABLE) qd_text_make_readable(&d, &a);
    // (ux, uy) is the direction turned a quarter left, the text's up direction.
    const double ux = -d.y, uy = d.x;
    // The lower left corner is shifted back by half the width for centred text and by the whole
    // width for right-aligned text. It is shifted down by the height for top, half the height for
    // middle, nothing for bottom, and a fifth of the height for baseline. Centred top text 60 wide
    // and 10 high along (1, 0) gets its corner at the anchor plus (-30, -10).
    double along = (a & QD_TEXT_CENTRE) ? -width / 2 : (a & QD_TEXT_RIGHT) ? -width : 0.0;
    double across = (a & QD_TEXT_TOP)      ? -height
                    : (a & QD_TEXT_MIDDLE) ? -height / 2
                    : (a & QD_TEXT_BOTTOM) ? 0.0
                                           : -height / 5;
    const double cx = anchor.x + along * d.x + across * ux,
                 cy = anchor.y + along * d.y + across * uy;
    const double xs[4] = {cx, cx + width * d.x, cx + width * d.x + height * ux, cx + height * ux};
    const double ys[4] = {cy, cy + width * d.y, cy + width * d.y + height * uy, cy + height * uy};
    qd_painter_select_pen(w.painter, h,
                          w.mode == QD_PAINT_DRAG_ERASE ? &h->erase_pen : &h->drag_pen);
    for (int k = 0; k < 4; ++k) {
      qd_painter_line(w.painter, h, xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4]);
    }
    return last;
  }
  // Outside the drag modes, visibility is judged with the direction vector's length as the width,
  // not with a measured width.
  if (qd_text_box_visible(h, &anchor, &direction, height, width, alignment)) {
    qd_painter_text(w.painter, h, &anchor, &direction, height, alignment, colour, n[i].attr,
                    n[i + 1].attr, n[i + 2].attr, text.c_str(), face.c_str());
  }
  return last;
}

// A bitmap reference (1970 attribute 1) at i.
void paintBitmap(Walk &w, int i) {
  qd_handle_type *h = w.h;
  const gm_node *n = w.model->nodes;
  // Node i+1 holds the lower left corner, with the fit mode as its attribute. Nodes i+2 and i+3
  // are the x and y sides.
  gm_vector xdir = {n[i + 2].x, n[i + 2].y, n[i + 2].z};
  gm_vector ydir = {n[i + 3].x, n[i + 3].y, n[i + 3].z};
  const double width = std::sqrt(gm_vector_dotproduct(&xdir, &xdir));
  const double height = std::sqrt(gm_vector_dotproduct(&ydir, &ydir));
  gm_vector_normalize(&xdir);
  gm_vector_normalize(&ydir);
  const double cx = n[i + 1].x, cy = n[i + 1].y;
  bool drawn = false;
  if (w.plain && xdir.x > kUprightBitmap) {
    int id = 0;
    std::memcpy(&id, &n[i].x, sizeof id);
    qd_bitmap_record bitmap;
    if (qd_bitmap_index(h, id, &bitmap) >= 0) {
      int left, bottom, right, top;
      // The pixel box assumes upright sides: the corner and the corner plus (width, height) give
      // its left, bottom, right and top pixels.
      qd_view_to_pixel(h, cx, cy, &left, &bottom);
      qd_view_to_pixel(h, cx + width, cy + height, &right, &top);
      RECT area = {};
      bool show;
      // With a window, the image is drawn when any part of it overlaps the client area. Without
      // one, it is drawn only when it lies wholly inside the viewport.
      if (h->window) {
        GetClientRect(h->window, &area);
        show = right >= area.left && left <= area.right && bottom >= area.top && top <= area.bottom;
      } else {
        show = left >= h->viewport_x && top >= h->viewport_y &&
               right < h->viewport_x + h->viewport_width &&
               bottom < h->viewport_y + h->viewport_height;
      }
      if (show) {
        const int fit = n[i + 1].attr;
        if (w.painter->graphics) {
          // drawImageBytes answers 0 on success. A failed draw leaves drawn false, so the frame is
          // painted instead.
          drawn = drawImageBytes(w.painter->graphics, bitmap.data, bitmap.length, left, top,
                                 right - left + 1, bottom - top + 1, fit) == 0;
        } else if (w.painter->dc) {
          // A DC painter gets a GDI+ graphics wrapped around its DC just for the image.
          Gdiplus::Graphics g(w.painter->dc);
          drawn = drawImageBytes(&g, bitmap.data, bitmap.length, left, top, right - left + 1,
                                 bottom - top + 1, fit) == 0;
        }
      }
    }
  }
  // A drawn image needs no frame unless the object is highlighted.
  if (drawn && !w.highlight) return;
  const qd_pen_record *pen = &h->frame_pen;
  // The frame uses the erase pen when erasing, the rubber pen when highlighted or in drag-erase
  // mode, and the frame pen otherwise.
  if (w.mode == QD_PAINT_ERASE) {
    pen = &h->erase_pen;
  } else if (w.highlight || w.mode == QD_PAINT_DRAG_ERASE) {
    pen = &h->rubber_pen;
  }
  qd_painter_select_pen(w.painter, h, pen);
  const double xs[4] = {cx, cx + width * xdir.x, cx + width * xdir.x + height * ydir.x,
                        cx + height * ydir.x};
  const double ys[4] = {cy, cy + width * xdir.y, cy + width * xdir.y + height * ydir.y,
                        cy + height * ydir.y};
  for (int k = 0; k < 4; ++k) {
    qd_painter_line(w.painter, h, xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4]);
  }
}

// Paints the objects of all tables and the temporary figure.
void paintObjects(qd_painter_type *p, qd_handle_type *h) {
  // Objects are painted table by table in record order, each with its own highlight. The temporary
  // figure comes last, so it lies on top.
  for (qd_object_table &t : h->tables) {
    for (int k = 0; k < t.count; ++k) {
      const qd_object_record &r = t.records[k];
      if (r.picture.count > 0)
        qd_draw_picture_nodes(p, h, QD_PAINT_NORMAL, r.highlight, &r.picture);
    }
  }
  const qd_object_record &figure = h->temporary_figure;
  if (figure.picture.count > 0) {
    qd_draw_picture_nodes(p, h, QD_PAINT_NORMAL, figure.highlight, &figure.picture);
  }
}

void paintOriginIcon(qd_painter_type *p, qd_handle_type *h) {
  // The icon size is in pixels and becomes plane units through the scale. Size 20 at scale 1 gives
  // arms of c ≈ 13.3 and arrowhead half widths of b ≈ 6.7. Points 1 ... 3 end the arms, and 4 ...
  // 6, 7 ... 9 and 10 ... 12 are the three arrowheads, each reaching to L.
  const double L = h->origin_icon_size / h->scale_x, b = L / 3.0, c = L - b;
  const gm_point world[13] = {{0, 0, 0},  {c, 0, 0}, {0, c, 0}, {0, 0, c},  {c, b, 0},
                              {c, -b, 0}, {L, 0, 0}, {b, c, 0}, {-b, c, 0}, {0, L, 0},
                              {-b, 0, c}, {b, 0, c}, {0, 0, L}};
  POINT px[13];
  for (int k = 0; k < 13; ++k) {
    int x, y;
    qd_world_to_pixel(h, &world[k], &x, &y);
    // If any one of the 13 points maps outside the clip, nothing of the icon is drawn.
    if (!qd_point_in_clip(h, x, y)) return;
    px[k] = POINT{x, y};
  }
  qd_painter_select_pen(p, h, &h->origin_pen);
  for (int k = 1; k <= 3; ++k) {
    // An arm whose end maps onto the origin's pixel, such as the z arm in a top view, is skipped.
    if (px[k].x == px[0].x && px[k].y == px[0].y) continue;
    if (p->dc) {
      MoveToEx(p->dc, px[0].x, px[0].y, nullptr);
      LineTo(p->dc, px[k].x, px[k].y);
    } else if (p->graphics) {
      p->graphics->DrawLine(p->pen, static_cast<INT>(px[0].x), static_cast<INT>(px[0].y),
                            static_cast<INT>(px[k].x), static_cast<INT>(px[k].y));
    }
  }
  qd_painter_fill(p, h->origin_pen.red, h->origin_pen.green, h->origin_pen.blue);
  for (int k = 4; k < 13; k += 3) qd_painter_polygon_pixels(p, h, &px[k], 3);
  // The black pen and no fill are set back so later drawing does not inherit the icon's pen and
  // fill.
  qd_painter_black_pen(p);
  qd_painter_no_fill(p);
}

void paintAll(qd_painter_type *p, qd_handle_type *h) {
  // The clip rectangle is recomputed first because the icon and every object are clipped against
  // it.
  qd_update_clip_rect(h);
  if (h->origin_icon_on) paintOriginIcon(p, h);
  paintObjects(p, h);
}

}  // namespace

void qd_paint_grid(qd_handle_type *h, HDC dc) {
  // No grid in grid mode 0 or picture mode 1. Grid mode 1 shows it in a top view only.
  if (h->grid_mode == 0 || h->picture_mode == 1 || (h->grid_mode == 1 && !h->top_view)) return;
  const double s = h->grid_step;
  if (!(s > 0.0)) return;
  // Limits 0 and 3 bound x and limits 1 and 4 bound y; each is rounded to the nearest multiple of
  // the step. For x from -12 to 47 with step 10: x0 = -10, x1 = 50 and columns = 7.
  const double x0 = s * std::floor(h->limits[0] / s + 0.5),
               x1 = s * std::floor(h->limits[3] / s + 0.5);
  const double y0 = s * std::floor(h->limits[1] / s + 0.5),
               y1 = s * std::floor(h->limits[4] / s + 0.5);
  // A grid that would need more dots than a screen can show is not drawn.
  const double columns = std::floor((x1 - x0) / s + 0.5) + 1.0;
  const double rows = std::floor((y1 - y0) / s + 0.5) + 1.0;
  // Written as a negated comparison so that a NaN count is also rejected.
  if (!(columns * rows <= QD_GRID_MAX_DOTS)) return;
  const int nx = static_cast<int>(columns), ny = static_cast<int>(rows);
  for (int ix = 0; ix < nx; ++ix) {
    for (int iy = 0; iy < ny; ++iy) {
      const gm_point p = {x0 + ix * s, y0 + iy * s, 0.0};
      int px, py;
      qd_world_to_pixel(h, &p, &px, &py);
      SetPixel(dc, px, py, RGB(0, 0, 0));
    }
  }
}

void qd_paint_hdc(qd_handle_type *h, HDC dc) {
  // The grid is drawn with GDI first, in both paths.
  qd_paint_grid(h, dc);
  if (qd_fnc_on(h, QD_FNC_GDIPLUS)) {
    Gdiplus::Graphics graphics(dc);
    if (graphics.GetLastStatus() == Gdiplus::Ok) qd_paint_gdiplus(h, &graphics);
    // The GDI+ path returns here, so it skips the polyline input that the GDI path draws after the
    // objects.
    return;
  }
  qd_painter_type painter;
  qd_painter_init_hdc(&painter, dc);
  paintAll(&painter, h);
  // The DC's own pen and brush are selected back before the polyline input is drawn on the same
  // DC.
  qd_painter_restore_dc(&painter);
  if (h->running_command == QD_CMD_POLYLINE) qd_paint_polyline_input(h, dc);
  qd_painter_free(&painter);
}

void qd_paint_gdiplus(qd_handle_type *h, Gdiplus::Graphics *graphics) {
  qd_painter_type painter;
  qd_painter_init_gdiplus(&painter, graphics);
  paintAll(&painter, h);
  qd_painter_free(&painter);
}

void qd_paint_picture_on_window(qd_handle_type *h, const gm_model *picture, int mode,
                                int highlight) {
  // Nothing is drawn without a window, or for a null or empty picture.
  if (!h->window || !picture || picture->count == 0) return;
  qd_update_clip_rect(h);
  qd_painter_type painter;
  if (qd_fnc_on(h, QD_FNC_GDIPLUS)) {
    Gdiplus::Graphics graphics(h->window);
    qd_painter_init_gdiplus(&painter, &graphics);
    qd_draw_picture_nodes(&painter, h, mode, highlight, picture);
    qd_painter_free(&painter);
    return;
  }
  HDC dc = GetDC(h->window);
  qd_painter_init_hdc(&painter, dc);
  qd_draw_picture_nodes(&painter, h, mode, highlight, picture);
  qd_painter_free(&painter);
  ReleaseDC(h->window, dc);
}

void qd_redraw_object(qd_handle_type *h, qd_object_record *record, int mode) {
  if (mode == QD_PAINT_DESELECT) {
    // Deselecting first erases the highlighted image, then paints the object plainly.
    qd_paint_picture_on_window(h, &record->picture, QD_PAINT_ERASE, 1);
    qd_paint_picture_on_window(h, &record->picture, QD_PAINT_NORMAL, 0);
  } else {
    qd_paint_picture_on_window(h, &record->picture, mode, record->highlight);
  }
}

void qd_draw_picture_nodes(qd_painter_type *p, qd_handle_type *h, int mode, int highlight,
                           const gm_model *model) {
  if (!model || model->count == 0) return;
  const bool xorMode = mode == QD_PAINT_DRAG || mode == QD_PAINT_DRAG_ERASE;
  // plain is false only for XOR drawing on a DC. A colour node does not carry over from an earlier
  // walk.
  Walk w = {p, h, mode, highlight, model, !(p->dc && xorMode), false, 0};
  int savedRop = 0;
  if (p->dc) {
    if (xorMode) {
      qd_painter_select_pen(p, h, &h->drag_pen);
      // XOR drawing lets a second identical drag pass erase the first. The old raster operation is
      // kept so it can be set back.
      savedRop = SetROP2(p->dc, R2_XORPEN);
    }
    // A transparent background keeps text and dashed pens from painting boxes or gaps in the
    // window colour.
    SetBkMode(p->dc, TRANSPARENT);
    SetBkColor(p->dc, h->window_colour);
  }
  const gm_node *n = model->nodes;
  const int count = model->count;
  for (int i = 0; i < count; ++i) {
    const gm_node &node = n[i];
    switch (node.kind) {
      case GM_COLOR:
        // A colour node counts only in picture mode 2 and outside XOR drawing. It stays in force
        // for the rest of this walk.
        if (h->picture_mode == 2 && !xorMode) {
          w.hasColour = true;
          w.colour =
              RGB(static_cast<BYTE>(node.x), static_cast<BYTE>(node.y), static_cast<BYTE>(node.z));
        }
        break;
      case GM_DIMENSION:
        // A dimension line needs at least two nodes after its first. Without them the walk ends.
        // Otherwise the loop's ++i steps past the last node that qd_paint_dimension_nodes answers.
        if (i + 2 >= count)
          i = count;  // the walk stops
        else
          i = qd_paint_dimension_nodes(p, h, mode, highlight, model, i);
        break;
      case GM_POLY_START:
        // A start node with nothing after it ends the walk.
        if (i + 1 >= count)
          i = count;
        else
          i = paintPolyline(w, i);
        break;
      case GM_TEXT_POS:
        // A short text spans three nodes, which are skipped even when the text is not painted.
        // With fewer nodes left, only this node passes.
        if (i + 2 < count) {
          if (w.plain && textsShown(h)) paintText(w, i);
          i += 2;
        }
        break;
      case GM_TEXTLINE_POS:
        // A text line needs six nodes. When texts are hidden, its nodes pass one by one as other
        // kinds.
        if (i + 5 < count && textsShown(h)) i = paintTextLine(w, i);
        break;
      case GM_XREF:
        // Only attribute 1 marks a bitmap reference, which spans four nodes. Other references fall
        // through without action.
        if (node.attr == 1 && i + 3 < count) {
          paintBitmap(w, i);
          i += 3;
        }
        break;
      case kDotMarker:
      case kCrossMarker:
        // Dot and cross markers need only the highlight, not the grips switch.
        if (highlight) qd_paint_marker(p, h, mode, node.kind, node.attr, node.x, node.y);
        break;
      default:
        if (node.kind >= kFirstGrip && node.kind <= kLastGrip && highlight &&
            qd_fnc_on(h, QD_FNC_GRIPS)) {
          qd_paint_marker(p, h, mode, node.kind, node.attr, node.x, node.y);
        }
        break;
    }
  }
  // A saved value of 0 means SetROP2 was not called here or failed, and the raster operation is
  // left as it is.
  if (p->dc && savedRop) SetROP2(p->dc, savedRop);
}
