// The painter's primitives: its set-up on a DC or a GDI+ graphics, pens and
// fills, clipped lines, polygons, discs and markers, polylines with their
// per-segment pens, filled polylines and arrowed segments.
#include <cmath>
#include <vector>

#include "gm_settings.h"
#include "qd_paint.h"
#include "win32.h"

namespace {

// Sets up a painter that draws either through a GDI device context or through a GDI+ graphics, and
// draws lines, polygons, discs, markers, polylines and arrowed segments with it. The init
// functions allocate the GDI+ pen and brush and, for a DC, save the DC's previous pen and brush.
// Pen and fill calls then change the painter's current pen and brush, and qd_painter_restore_dc or
// qd_painter_free put back what was saved. Drawing goes from view coordinates through
// qd_view_to_screen or qd_view_to_pixel, and is then clipped against the handle's clip rectangle.
// Lines are clipped segment by segment, while polygons are drawn only when all their corners are
// inside.
const double kArrowPixels = -0.9;  // an arrow length below this is in pixels
const double kArrowWorld = 0.001;  // above this in drawing units
const int kMarkerDotRadius = 4;
const int kMarkerCrossHalf = 8;

COLORREF penColour(const qd_pen_record *pen) { return RGB(pen->red, pen->green, pen->blue); }

// A line between two unrounded pixels, clipped.
void screenLine(qd_painter_type *p, const qd_handle_type *h, double ax, double ay, double bx,
                double by) {
  double a[2] = {ax, ay};
  const double b[2] = {bx, by};
  int x1, y1, x2, y2;
  // qd_clip_segment returns false when no part of the segment lies in the clip, and in that case
  // nothing is drawn.
  if (!qd_clip_segment(h, a, b, &x1, &y1, &x2, &y2, false)) return;
  // GDI's LineTo stops one pixel short of its end, so a segment of zero length gets its end pushed
  // one pixel to the right.
  if (p->dc) {
    MoveToEx(p->dc, x1, y1, nullptr);
    // A segment of one pixel shows as that pixel.
    LineTo(p->dc, (x1 == x2 && y1 == y2) ? x2 + 1 : x2, y2);
  } else if (p->graphics) {
    p->graphics->DrawLine(p->pen, x1, y1, x2, y2);
  }
}

// The pen of a polyline segment by its attribute; null keeps the pen
// selected before, and *skip says the segment is not drawn.
const qd_pen_record *segmentPen(qd_handle_type *h, int mode, int highlight, int attribute,
                                bool *skip) {
  *skip = false;
  // The checks run in a fixed order. Drag mode wins over everything, then highlight, then the
  // hidden, dash-dot, numbered and model pens.
  if (mode == QD_PAINT_DRAG) return &h->drag_pen;
  if (highlight) {
    if (attribute == QD_LINE_HIDDEN && h->hiddenline_attribute == QD_LINE_INVISIBLE) {
      *skip = true;
      return nullptr;
    }
    return &h->highlight_pen;
  }
  // A hidden segment is drawn with the hidden pen only while the handle's hiddenline_attribute is
  // QD_LINE_HIDDEN. With any other setting it is skipped.
  if (attribute == QD_LINE_HIDDEN) {
    if (h->hiddenline_attribute != QD_LINE_HIDDEN) {
      *skip = true;
      return nullptr;
    }
    return &h->hidden_pen;
  }
  if (attribute == QD_LINE_DASHDOT) return &h->dashdot_pen;
  // Attributes 1 to QD_PEN_COUNT pick pens[attribute - 1], so attribute 1 is pens[0].
  if (attribute >= 1 && attribute <= QD_PEN_COUNT) return &h->pens[attribute - 1];
  if (attribute >= QD_MODEL_PEN_BASE && attribute < QD_MODEL_PEN_BASE + h->model_pen_count) {
    return &h->model_pens[attribute - QD_MODEL_PEN_BASE];
  }
  // An attribute that matches no pen returns null without setting skip. The caller then draws with
  // whatever pen is already selected.
  return nullptr;
}

// The arrow size in pixels of a pen.
double arrowPixels(const qd_handle_type *h, const qd_pen_record *pen) {
  // A length below -0.9 is a pixel count, and one above 0.001 is in drawing units. Anything in
  // between falls back to the handle's arrow_length, where negative also means pixels. For
  // example, -12 gives 12 pixels, and 2.5 at scale_x 4 gives 10 pixels.
  const double a = pen->arrow_length;
  if (a < kArrowPixels) return -a;
  if (a > kArrowWorld) return a * h->scale_x;
  const double d = h->arrow_length;
  return d < 0.0 ? -d : d * h->scale_x;
}

struct ScreenPoint {
  double x, y;
};

ScreenPoint along(ScreenPoint from, double ux, double uy, double distance) {
  return ScreenPoint{from.x + ux * distance, from.y + uy * distance};
}

void discAt(qd_painter_type *p, const qd_handle_type *h, ScreenPoint at, int radius) {
  if (qd_point_in_clip(h, qd_pixel(at.x), qd_pixel(at.y))) {
    qd_painter_disc(p, qd_pixel(at.x), qd_pixel(at.y), radius);
  }
}

// Open heads at end (pointing along -u from the end back into the segment).
void openHeads(qd_painter_type *p, const qd_handle_type *h, ScreenPoint end, double ux, double uy,
               double nx, double ny, double c, int heads, bool shortSegment) {
  // For c = 12, half is 6 and spacing is 9. The first head has its tip at the end and its base 12
  // back. A second head has its tip 9 back and its base 21 back. On a short segment the tip and
  // base both sit on the end, so each head becomes a bar 2*half long across the end.
  const double half = std::floor(c / 2.0 + 0.5);
  const double spacing = 0.75 * c;
  for (int j = 0; j < heads; ++j) {
    ScreenPoint tip = shortSegment ? end : along(end, ux, uy, j * spacing);
    ScreenPoint base = shortSegment ? end : along(end, ux, uy, j * spacing + c);
    screenLine(p, h, base.x + half * nx, base.y + half * ny, tip.x, tip.y);
    screenLine(p, h, tip.x, tip.y, base.x - half * nx, base.y - half * ny);
  }
}

void filledHead(qd_painter_type *p, const qd_handle_type *h, ScreenPoint end, double ux, double uy,
                double nx, double ny, double c, bool shortSegment) {
  // The filled head is c long and about c/2 wide. For c = 12, half is 3, so the triangle is 6
  // pixels across at its base. It goes through qd_painter_polygon_pixels, which draws nothing if
  // any corner leaves the clip.
  const double half = std::floor(c / 4.0 + 0.5);
  ScreenPoint base = shortSegment ? end : along(end, ux, uy, c);
  POINT tri[3] = {{qd_pixel(end.x), qd_pixel(end.y)},
                  {qd_pixel(base.x + half * nx), qd_pixel(base.y + half * ny)},
                  {qd_pixel(base.x - half * nx), qd_pixel(base.y - half * ny)}};
  qd_painter_polygon_pixels(p, h, tri, 3);
}

}  // namespace

// ---- Set-up and release.

void qd_painter_init_hdc(qd_painter_type *p, HDC dc) {
  *p = qd_painter_type{};
  // Both GDI+ objects are created even for a DC painter, so qd_painter_free must always be called
  // to delete them.
  p->pen = new Gdiplus::Pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
  p->brush = new Gdiplus::SolidBrush(Gdiplus::Color(255, 0, 0, 0));
  // The DC's own pen and brush are saved, to be put back by qd_painter_restore_dc. With no DC,
  // nothing is selected or saved.
  if (dc) {
    p->dc = dc;
    p->saved_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    p->saved_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
}

void qd_painter_init_gdiplus(qd_painter_type *p, Gdiplus::Graphics *graphics) {
  // qd_painter_init_hdc clears the whole struct, so graphics must be assigned after it.
  qd_painter_init_hdc(p, nullptr);
  p->graphics = graphics;
  if (graphics) {
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  }
}

void qd_painter_restore_dc(qd_painter_type *p) {
  if (!p->dc) return;
  // The saved objects are selected back before the fill brush is deleted, because GDI must not
  // delete a brush that is still selected into a DC.
  if (p->saved_pen) SelectObject(p->dc, p->saved_pen);
  if (p->saved_brush) SelectObject(p->dc, p->saved_brush);
  if (p->fill_brush) DeleteObject(p->fill_brush);
  p->fill_brush = nullptr;
  p->saved_pen = p->saved_brush = nullptr;
  p->dc = nullptr;
}

void qd_painter_free(qd_painter_type *p) {
  // qd_painter_restore_dc returns at once once dc is null, and deleting null pointers does
  // nothing, so a second call does no harm.
  qd_painter_restore_dc(p);
  delete p->brush;
  delete p->pen;
  p->brush = nullptr;
  p->pen = nullptr;
}

// ---- Pens and fills.

void qd_painter_select_pen(qd_painter_type *p, qd_handle_type *h, const qd_pen_record *pen) {
  // A null pen leaves the current pen in place. This is how skipped or unmatched attributes from
  // segmentPen end up.
  if (!pen) return;
  if (p->dc) {
    // A DC uses the pen record's prebuilt GDI pen. GDI+ instead rewrites the painter's single Pen
    // from the record.
    if (pen->gdi_pen) SelectObject(p->dc, pen->gdi_pen);
  } else if (p->graphics) {
    qd_gdiplus_set_pen(h, pen, p->pen);
  }
}

void qd_painter_mode_pen(qd_painter_type *p, qd_handle_type *h, int mode, int highlight) {
  // Highlight takes precedence over the mode. Modes other than drag and drag-erase leave the pen
  // unchanged.
  if (highlight) {
    qd_painter_select_pen(p, h, &h->highlight_pen);
  } else if (mode == QD_PAINT_DRAG) {
    qd_painter_select_pen(p, h, &h->drag_pen);
  } else if (mode == QD_PAINT_DRAG_ERASE) {
    qd_painter_select_pen(p, h, &h->erase_pen);
  }
}

void qd_painter_black_pen(qd_painter_type *p) {
  if (p->dc) {
    SelectObject(p->dc, GetStockObject(BLACK_PEN));
  } else if (p->pen) {
    p->pen->SetColor(Gdiplus::Color(255, 0, 0, 0));
    p->pen->SetWidth(1.0f);
    p->pen->SetDashStyle(Gdiplus::DashStyleSolid);
  }
}

void qd_painter_fill(qd_painter_type *p, int red, int green, int blue) {
  if (p->dc) {
    // The new brush is selected before the old fill brush is deleted, so the brush being deleted
    // is no longer selected into the DC.
    HBRUSH brush = CreateSolidBrush(RGB(red, green, blue));
    SelectObject(p->dc, brush);
    if (p->fill_brush) DeleteObject(p->fill_brush);
    p->fill_brush = brush;
  } else if (p->brush) {
    p->brush->SetColor(Gdiplus::Color(255, static_cast<BYTE>(red), static_cast<BYTE>(green),
                                      static_cast<BYTE>(blue)));
  }
}

void qd_painter_no_fill(qd_painter_type *p) {
  // GDI+ has no empty brush here, so a GDI+ painter keeps the last fill colour until
  // qd_painter_fill is called again.
  if (!p->dc) return;
  SelectObject(p->dc, GetStockObject(NULL_BRUSH));
  if (p->fill_brush) DeleteObject(p->fill_brush);
  p->fill_brush = nullptr;
}

void qd_gdiplus_set_pen(const qd_handle_type *h, const qd_pen_record *pen, Gdiplus::Pen *gp) {
  if (!gp) return;
  const double w = pen->width;
  // A negative width is a pixel count, and a positive one is in drawing units, scaled and rounded.
  // For example, 0.3 at scale 5 gives 2 pixels. Anything that rounds below 0.5 is raised to 0.5,
  // so 0.05 at scale 5 gives 0.5.
  float width = static_cast<float>(w < 0.0 ? -w : std::floor(w * h->scale_x + 0.5));
  if (width < 0.5f) width = 0.5f;
  gp->SetWidth(width);
  gp->SetColor(Gdiplus::Color(255, pen->red, pen->green, pen->blue));
  const int s = pen->style;
  static const Gdiplus::REAL kDot[] = {3, 3}, kDash[] = {18, 6}, kDashDot[] = {9, 6, 3, 6},
                             kDashDotDot[] = {9, 6, 3, 3, 3, 6};
  // Styles -9 to -18, the dotted forms of the arrow styles, get dots, as does style 2. Styles 0 to
  // -8 are solid. Styles above 4 keep whatever dash the pen had before.
  if (s < -8 || s == 2) {
    gp->SetDashPattern(kDot, 2);
  } else if (s <= 0) {
    gp->SetDashStyle(Gdiplus::DashStyleSolid);
  } else if (s == 1) {
    gp->SetDashPattern(kDash, 2);
  } else if (s == 3) {
    gp->SetDashPattern(kDashDot, 4);
  } else if (s == 4) {
    gp->SetDashPattern(kDashDotDot, 6);
  }
}

// ---- Lines, polygons, discs.

void qd_painter_line(qd_painter_type *p, const qd_handle_type *h, double x1, double y1, double x2,
                     double y2) {
  double ax, ay, bx, by;
  // The ends stay unrounded until the clipping in screenLine.
  qd_view_to_screen(h, x1, y1, &ax, &ay);
  qd_view_to_screen(h, x2, y2, &bx, &by);
  screenLine(p, h, ax, ay, bx, by);
}

void qd_painter_polygon_pixels(qd_painter_type *p, const qd_handle_type *h, const POINT *points,
                               int count) {
  // This is an all-or-nothing clip: a single corner outside the clip suppresses the whole polygon.
  // GDI outlines it with the selected pen and fills it with the selected brush, while GDI+ only
  // fills it.
  if (count < 1) return;
  for (int i = 0; i < count; ++i) {
    if (!qd_point_in_clip(h, points[i].x, points[i].y)) return;
  }
  if (p->dc) {
    Polygon(p->dc, points, count);
  } else if (p->graphics) {
    std::vector<Gdiplus::Point> g;
    g.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) g.emplace_back(points[i].x, points[i].y);
    p->graphics->FillPolygon(p->brush, g.data(), count);
  }
}

void qd_painter_polygon_view(qd_painter_type *p, const qd_handle_type *h, const gm_point *points,
                             int count) {
  // A count of zero or less gives an empty vector, and qd_painter_polygon_pixels then returns at
  // its count check.
  std::vector<POINT> pixels(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    int x, y;
    qd_view_to_pixel(h, points[i].x, points[i].y, &x, &y);
    pixels[static_cast<size_t>(i)] = POINT{x, y};
  }
  qd_painter_polygon_pixels(p, h, pixels.data(), count);
}

void qd_painter_disc(qd_painter_type *p, int x, int y, int r) {
  if (p->dc) {
    // GDI's Ellipse leaves out the right and bottom edges of its box, so both paths give a disc 2r
    // across.
    Ellipse(p->dc, x - r, y - r, x + r, y + r);
  } else if (p->graphics) {
    p->graphics->FillEllipse(p->brush, x - r, y - r, 2 * r, 2 * r);
  }
}

// ---- Markers.

void qd_paint_marker(qd_painter_type *p, qd_handle_type *h, int mode, int kind, int attribute,
                     double x, double y) {
  int px, py;
  qd_view_to_pixel(h, x, y, &px, &py);
  // Only the marker's centre is tested here. The square also goes through the all-or-nothing
  // polygon clip.
  if (!qd_point_in_clip(h, px, py)) return;
  const qd_pen_record *pen = &h->highlight_pen;
  COLORREF fill = penColour(&h->highlight_pen);
  // Erasing paints with the erase pen in the window colour. Attributes 3 and 2 pick the two marker
  // pens. Every other case uses the highlight pen and its colour.
  if (mode == QD_PAINT_ERASE) {
    pen = &h->erase_pen;
    fill = h->window_colour;
  } else if (attribute == 3) {
    pen = &h->marker_pen_c;
    fill = penColour(pen);
  } else if (attribute == 2) {
    pen = &h->marker_pen_b;
    fill = penColour(pen);
  }
  qd_painter_select_pen(p, h, pen);
  qd_painter_fill(p, GetRValue(fill), GetGValue(fill), GetBValue(fill));
  // Kind 1120 is a disc of radius 4, and kind 1121 is a cross from px-8 to px+8 on both diagonals.
  // Any other kind gives a square; a marker_half_size of 3 makes it run from px-4 to px+4.
  if (kind == 1120) {
    qd_painter_disc(p, px, py, kMarkerDotRadius);
  } else if (kind == 1121) {
    const int c = kMarkerCrossHalf;
    screenLine(p, h, px - c, py - c, px + c, py + c);
    screenLine(p, h, px - c, py + c, px + c, py - c);
  } else {
    const int s = h->osnap.marker_half_size + 1;
    POINT square[4] = {{px - s, py - s}, {px + s, py - s}, {px + s, py + s}, {px - s, py + s}};
    qd_painter_polygon_pixels(p, h, square, 4);
  }
  // The pen and fill are reset so that later drawing does not inherit the marker's colours.
  qd_painter_black_pen(p);
  qd_painter_no_fill(p);
}

// ---- Polylines.

int qd_paint_polyline(qd_painter_type *p, qd_handle_type *h, int mode, int highlight,
                      const gm_model *model, int index) {
  const gm_node *nodes = model->nodes;
  int i = index;
  // Each segment runs from node i to node i+1 and takes the attribute of node i. For example, if
  // node 8 has kind 1003 and the walk starts at 5, it draws 5-6, 6-7 and 7-8 and returns 8. With
  // no such node it returns the last node index, or the start index if no segment follows it.
  for (; i + 1 < model->count; ++i) {
    const gm_node &a = nodes[i];
    const gm_node &b = nodes[i + 1];
    const int attribute = a.attr;
    if (attribute != QD_LINE_INVISIBLE) {
      const qd_pen_record *pen =
          (attribute >= 1 && attribute <= QD_PEN_COUNT) ? &h->pens[attribute - 1] : nullptr;
      // Numbered pens with styles -1 to -18 are drawn as arrowed segments, which pick their own
      // pen and ignore the erase override below.
      if (pen && pen->style <= -1 && pen->style >= -18) {
        const gm_point p1 = {a.x, a.y, 0.0}, p2 = {b.x, b.y, 0.0};
        qd_paint_arrow_segment(p, h, &p1, &p2, pen, mode, highlight);
      } else {
        bool skip = false;
        const qd_pen_record *chosen = segmentPen(h, mode, highlight, attribute, &skip);
        if (!skip) {
          // In the erase modes the erase pen replaces the chosen one, but only for segments that
          // are drawn at all.
          if (mode == QD_PAINT_ERASE || mode == QD_PAINT_DRAG_ERASE) chosen = &h->erase_pen;
          qd_painter_select_pen(p, h, chosen);
          qd_painter_line(p, h, a.x, a.y, b.x, b.y);
        }
      }
    }
    if (b.kind == 1003) return i + 1;
  }
  return i;
}

void qd_paint_filled_polyline(qd_painter_type *p, qd_handle_type *h, int mode,
                              const gm_model *model, int first, int count, COLORREF colour) {
  qd_painter_black_pen(p);
  std::vector<POINT> pixels;
  // This gathers at most count points from first. It stops after the first node of kind 1003,
  // which is included.
  for (int i = first; i < model->count && static_cast<int>(pixels.size()) < count; ++i) {
    int x, y;
    qd_view_to_pixel(h, model->nodes[i].x, model->nodes[i].y, &x, &y);
    pixels.push_back(POINT{x, y});
    if (model->nodes[i].kind == 1003) break;
  }
  // At least three points are needed to form an area. Fewer leave nothing filled.
  if (pixels.size() > 2) {
    const COLORREF c = mode == QD_PAINT_ERASE ? h->window_colour : colour;
    qd_painter_fill(p, GetRValue(c), GetGValue(c), GetBValue(c));
    if (p->dc) {
      Polygon(p->dc, pixels.data(), static_cast<int>(pixels.size()));
    } else if (p->graphics) {
      std::vector<Gdiplus::Point> g;
      for (const POINT &q : pixels) g.emplace_back(q.x, q.y);
      p->graphics->FillPolygon(p->brush, g.data(), static_cast<int>(g.size()));
    }
  }
  qd_painter_no_fill(p);
}

// ---- Arrowed segments.

void qd_paint_arrow_segment(qd_painter_type *p, qd_handle_type *h, const gm_point *p1,
                            const gm_point *p2, const qd_pen_record *pen, int mode, int highlight) {
  // This is the arrow size in pixels.
  const double c = arrowPixels(h, pen);
  ScreenPoint a, b;
  qd_view_to_screen(h, p1->x, p1->y, &a.x, &a.y);
  qd_view_to_screen(h, p2->x, p2->y, &b.x, &b.y);
  double ux = b.x - a.x, uy = b.y - a.y;
  const double length = std::sqrt(ux * ux + uy * uy);
  // Both ends on one pixel point: the segment runs along the view axis and
  // has no direction on the screen.
  if (length == 0.0) return;
  ux /= length;
  uy /= length;
  // n is u turned a quarter turn, so heads spread to both sides of the line by ±half*n.
  const double nx = -uy, ny = ux;  // (0, 0, 1) x u
  if (mode || highlight) {
    qd_painter_mode_pen(p, h, mode, highlight);
  } else {
    qd_painter_select_pen(p, h, pen);
  }
  screenLine(p, h, a.x, a.y, b.x, b.y);
  // Styles below -8 are shifted by 10, so style -13 becomes kind -3. Each kind below then stands
  // for a different head.
  const int kind = pen->style < -8 ? pen->style + 10 : pen->style;
  const bool filled = kind == -7 || kind == -8 || kind == -1 || kind == -2;
  if (filled) {
    // For modes numbered below 2 the head is filled in the pen's colour. Other modes draw with no
    // fill.
    if (mode < 2) {
      qd_painter_fill(p, pen->red, pen->green, pen->blue);
    } else {
      qd_painter_no_fill(p);
    }
  }
  // The segment's length is turned back into drawing units and compared with the point tolerance.
  // fmax keeps a zero scale from dividing by zero.
  const bool shortSegment = length / std::fmax(h->scale_x, 1e-300) < gm_equpoint_tolerance();
  if (kind == -7 || kind == -8) {
    // Kind -7 puts a disc of radius c/3 at the second end, and -8 also puts one at the first end.
    const int r = qd_pixel(c / 3.0);
    discAt(p, h, b, r);
    if (kind == -8) discAt(p, h, a, r);
  } else if (kind >= -6 && kind <= -3) {
    // Kind -3 has one open head at the second end and -4 one at both ends. Kinds -5 and -6 use two
    // heads in place of one.
    const int heads = (kind == -5 || kind == -6) ? 2 : 1;
    openHeads(p, h, b, -ux, -uy, nx, ny, c, heads, shortSegment);
    if (kind == -4 || kind == -6) openHeads(p, h, a, ux, uy, nx, ny, c, heads, shortSegment);
  } else if (kind == -1 || kind == -2) {
    filledHead(p, h, b, -ux, -uy, nx, ny, c, shortSegment);
    if (kind == -2) filledHead(p, h, a, ux, uy, nx, ny, c, shortSegment);
  }
  if (filled) qd_painter_no_fill(p);
}
