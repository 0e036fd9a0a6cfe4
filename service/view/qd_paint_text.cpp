// Texts of the painter, through GDI or GDI+, with their fonts and widths,
// and dimension lines with their value texts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "gm_dimtext.h"
#include "gm_text.h"
#include "gm_vector.h"
#include "qd_paint.h"
#include "qd_texts.h"

namespace {

// Draws texts through GDI or GDI+ and paints dimension lines with their value texts.
// qd_painter_text passes each text to qd_text_out_gdi or qd_text_out_gdiplus, depending on which
// one the painter holds. Both flatten the direction onto the view plane and can turn it so it
// reads left to right. The GDI path builds a rotated font and lets SetTextAlign place it, while
// the GDI+ path shifts the anchor itself by fractions of the font size. A dimension takes its
// header node, two point nodes and any stored wide texts. qd_dimension_text builds the label from
// them, and gm_locate_dimtext lays out the lines, arrows and text that qd_paint_dimension_nodes
// then draws.
const double kTextAlongViewAxis = 0.9;  // |direction z| above: the text faces away
const double kDimensionAlongView = 0.9962;
const double kNearVertical = 0.99;
const int kDimensionTextChars = 100;
const int kFaceChars = 31;
const wchar_t kDimensionFace[] = L"Arial";

// These bits sit in the dimension header's attr. They set whether a stored text replaces the
// measured value, comes before it or follows it.
enum { kDimStoredOnly = 0x1000, kDimStoredFirst = 0x2000, kDimStoredAfter = 0x4000 };

// The stored wide text at *index appended to out (capacity n).
void appendStoredText(const gm_model *model, int *index, wchar_t *out, int n) {
  wchar_t piece[kDimensionTextChars + 1] = {};
  // Nothing is appended when the node is not a wide text, when it cannot be read, or when out
  // already holds n-1 characters. The result never goes past n-1 characters plus its terminator.
  if (*index >= model->count || model->nodes[*index].kind != GM_WTEXT) return;
  if (gm_wtext_read_buf(model, index, piece, kDimensionTextChars + 1) != 0) return;
  const size_t used = std::wcslen(out);
  if (used + 1 >= static_cast<size_t>(n)) return;
  std::wcsncat(out, piece, static_cast<size_t>(n) - used - 1);
}

// The last node of the dimension line at first: its second point or the
// last of the stored texts after it.
int lastDimensionNode(const gm_model *model, int first) {
  // Node first is the header, and first+1 and first+2 are the two points. Any run of GM_WTEXT
  // nodes after them belongs to the dimension. For example, with first = 10 and text nodes 13 and
  // 14, the result is 14. If the model ends early, the result is clamped to its last node.
  int last = first + 2;
  while (last + 1 < model->count && model->nodes[last + 1].kind == GM_WTEXT) ++last;
  return last < model->count ? last : model->count - 1;
}

Gdiplus::FontStyle fontStyle(int bold, int italic, int underline) {
  // Underline overrides bold and italic and comes back alone.
  if (underline) return Gdiplus::FontStyleUnderline;
  if (italic) return bold ? Gdiplus::FontStyleBoldItalic : Gdiplus::FontStyleItalic;
  return bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
}

// An angle within half a degree of a quarter turn becomes that turn.
double roundedQuarterTurn(double angle) {
  const double turns[] = {0.0, 90.0, 180.0, 270.0, 360.0};
  for (double t : turns) {
    // For example, 89.7 becomes 90 and 359.8 becomes 0.
    if (std::fabs(angle - t) < 0.5) return t == 360.0 ? 0.0 : t;
  }
  return angle;
}

}  // namespace

void qd_text_make_readable(gm_vector *d, int *alignment) {
  // A direction pointing almost straight up or down is judged by its y. Any other direction is
  // judged by its x, so text pointing down or to the left is flipped.
  const bool nearVertical = std::fabs(d->y) > kNearVertical;
  const bool upsideDown = nearVertical ? d->y < 0.0 : d->x < 0.0;
  if (!upsideDown) return;
  d->x = -d->x;
  d->y = -d->y;
  d->z = -d->z;
  // After the flip, right alignment becomes left and left becomes right, so the text still ends at
  // the same anchor side. Centred text is left as it is.
  if (*alignment & QD_TEXT_RIGHT) {
    *alignment &= ~QD_TEXT_RIGHT;
  } else if (!(*alignment & QD_TEXT_CENTRE)) {
    *alignment |= QD_TEXT_RIGHT;
  }
}

HFONT qd_create_text_font(const qd_handle_type *h, const gm_vector *d, double height,
                          const wchar_t *face, int bold, int italic, int underline) {
  double a;
  // The escapement is in tenths of a degree, running from -1800 to 1800. The two axis cases avoid
  // dividing by a zero x. For example, (1, 1) gives 450 and (-1, 1) gives -450 + 1800 = 1350.
  if (std::fabs(d->y) < 1e-5) {
    a = d->x > 0.0 ? 0.0 : 1800.0;
  } else if (std::fabs(d->x) < 1e-5) {
    a = d->y > 0.0 ? 900.0 : -900.0;
  } else {
    a = 10.0 * std::atan(d->y / d->x) * 180.0 / GM_PI;
    if (d->x < 0.0) a += 1800.0;
    if (a > 1800.0) a -= 3600.0;
    if (a < -1800.0) a += 3600.0;
  }
  LOGFONTW lf = {};
  // A negative lfHeight asks GDI for a character height. The height in drawing units is scaled and
  // rounded up to whole pixels.
  lf.lfHeight = -static_cast<LONG>(std::ceil(std::fabs(height) * h->scale_x));
  lf.lfEscapement = lf.lfOrientation = qd_pixel(a);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  // At most 31 characters are copied into the 32-character face array. The array was zeroed, so it
  // stays terminated.
  if (face) std::wcsncpy(lf.lfFaceName, face, kFaceChars);
  return CreateFontIndirectW(&lf);
}

int qd_text_width(qd_handle_type *h, HDC dc, const wchar_t *text, const wchar_t *face,
                  double height, double *width) {
  // An empty or missing face, text or DC gives -1 and leaves *width unset.
  if (!face || !*face || !text || !*text || !dc) return -1;
  const gm_vector along = {1.0, 0.0, 0.0};
  HFONT font = qd_create_text_font(h, &along, height, face, 0, 0, 0);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
  // The old font is reselected before the new one is deleted, so the font is not still selected
  // when it is freed.
  SelectObject(dc, old);
  DeleteObject(font);
  *width = size.cx / h->scale_x;
  return 0;
}

int qd_text_out_gdi(qd_handle_type *h, HDC dc, const gm_point *anchor, const gm_vector *direction,
                    double height, int alignment, COLORREF colour, int bold, int italic,
                    int underline, const wchar_t *text, const wchar_t *face) {
  gm_vector unit = *direction;
  gm_vector_normalize(&unit);
  // Text whose direction runs mostly along the view axis, with more than 0.9 of its unit length in
  // z, is not drawn.
  if (!text || !*text || std::fabs(unit.z) > kTextAlongViewAxis) return -1;
  gm_vector d = {direction->x, direction->y, 0.0};
  gm_vector_normalize(&d);
  if (alignment & QD_TEXT_READABLE) qd_text_make_readable(&d, &alignment);
  HFONT font = nullptr;
  HGDIOBJ oldFont = nullptr;
  // With no face given, the font already selected in the DC is used.
  if (face && *face) {
    font = qd_create_text_font(h, &d, height, face, bold, italic, underline);
    oldFont = SelectObject(dc, font);
  }
  UINT align = (alignment & QD_TEXT_CENTRE)  ? TA_CENTER
               : (alignment & QD_TEXT_RIGHT) ? TA_RIGHT
                                             : TA_LEFT;
  gm_point at = *anchor;
  if (alignment & QD_TEXT_BOTTOM) {
    align |= TA_BOTTOM;
  } else if (alignment & QD_TEXT_MIDDLE) {
    align |= TA_BOTTOM;
    at.x -= 0.6 * height * -d.y;  // along up = (-d.y, d.x)
    at.y -= 0.6 * height * d.x;
  } else if (alignment & QD_TEXT_TOP) {
    align |= TA_TOP;
  } else {
    align |= TA_BASELINE;
  }
  SetTextAlign(dc, align);
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, h->window_colour);
  SetTextColor(dc, colour);
  int px, py;
  qd_view_to_pixel(h, at.x, at.y, &px, &py);
  TextOutW(dc, px, py, text, static_cast<int>(std::wcslen(text)));
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  return 0;
}

int qd_text_out_gdiplus(qd_handle_type *h, Gdiplus::Graphics *graphics, const gm_point *anchor,
                        const gm_vector *direction, double height, int alignment, COLORREF colour,
                        int bold, int italic, int underline, const wchar_t *text,
                        const wchar_t *face) {
  if (!text || !*text || !graphics) return -1;
  gm_vector d = {direction->x, direction->y, 0.0};
  gm_vector_normalize(&d);
  if (alignment & QD_TEXT_READABLE) qd_text_make_readable(&d, &alignment);
  // The clamp keeps acos inside its domain when rounding pushes d.x just past ±1. acos alone gives
  // 0 to 180, so a downward d is mirrored; for example, (0, -1) gives 270.
  double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, d.x))) * 180.0 / GM_PI;
  if (d.y < -1e-6) angle = 360.0 - angle;
  angle = roundedQuarterTurn(angle);
  double sx, sy;
  qd_view_to_screen(h, anchor->x, anchor->y, &sx, &sy);
  // The anchor is snapped to whole pixels before the alignment offsets are added.
  sx = qd_pixel(sx);
  sy = qd_pixel(sy);
  const double size = std::ceil(std::fabs(height) * h->scale_x);
  const double rad = angle * GM_PI / 180.0;
  // Screen y grows downward, so the sine is negated. For angle 0, up comes out as (0, -1).
  const double dx = std::cos(rad), dy = -std::sin(rad);  // screen direction
  const double upx = dy, upy = -dx;                      // screen up
  if (!(alignment & QD_TEXT_TOP)) {
    // The anchor is moved along the screen up direction by a fraction of the pixel size. For a
    // size of 20 with baseline alignment, that is 0.37 × 20 = 7.4 pixels. Top alignment does not
    // move it.
    const double shift = (alignment & QD_TEXT_BOTTOM)   ? 0.16
                         : (alignment & QD_TEXT_MIDDLE) ? 0.1
                                                        : 0.37;
    sx += upx * size * shift;
    sy += upy * size * shift;
  }
  if (!(alignment & QD_TEXT_CENTRE)) {
    // Right-aligned text moves forward by 0.18 of the size, and left-aligned text moves back by
    // the same amount. Centred text does not move.
    const double shift = (alignment & QD_TEXT_RIGHT) ? 0.18 : -0.18;
    sx += dx * size * shift;
    sy += dy * size * shift;
  }
  Gdiplus::FontFamily family(face && *face ? face : kDimensionFace);
  Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(size), fontStyle(bold, italic, underline),
                     Gdiplus::UnitWorld);
  Gdiplus::SolidBrush brush(
      Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  const int horizontal = (alignment & QD_TEXT_CENTRE)  ? QD_ALIGN_CENTRE
                         : (alignment & QD_TEXT_RIGHT) ? QD_ALIGN_RIGHT
                                                       : 0;
  const int vertical = (alignment & QD_TEXT_TOP)      ? QD_ALIGN_TOP
                       : (alignment & QD_TEXT_MIDDLE) ? QD_ALIGN_MIDDLE
                                                      : 0;
  drawTextAt(graphics, &font, &brush, static_cast<float>(angle), horizontal | vertical,
             static_cast<float>(sx), static_cast<float>(sy), text);
  return 0;
}

int qd_painter_text(qd_painter_type *p, qd_handle_type *h, const gm_point *anchor,
                    const gm_vector *direction, double height, int alignment, COLORREF colour,
                    int bold, int italic, int underline, const wchar_t *text, const wchar_t *face) {
  // The DC is tried first. A painter with neither a DC nor a graphics gives -1.
  if (p->dc) {
    return qd_text_out_gdi(h, p->dc, anchor, direction, height, alignment, colour, bold, italic,
                           underline, text, face);
  }
  if (p->graphics) {
    return qd_text_out_gdiplus(h, p->graphics, anchor, direction, height, alignment, colour, bold,
                               italic, underline, text, face);
  }
  return -1;
}

// ---- Dimension lines.

void qd_dimension_text(qd_handle_type *h, const gm_model *model, int *index, const gm_point *p1,
                       const gm_point *p2, int flags, wchar_t *out) {
  out[0] = 0;
  const int first = *index;
  // Stored texts start after the header and its two point nodes. *index is set to the dimension's
  // last node, so the caller can continue past it.
  int stored = first + 3;
  *index = lastDimensionNode(model, first);
  // With the stored-only flag the label is the first stored text alone, and no measured value is
  // added.
  if (flags & kDimStoredOnly) {
    appendStoredText(model, &stored, out, kDimensionTextChars);
    return;
  }
  if (flags & kDimStoredFirst) appendStoredText(model, &stored, out, kDimensionTextChars);
  const double dx = p2->x - p1->x, dy = p2->y - p1->y, dz = p2->z - p1->z;
  // This is the distance between the points in three dimensions.
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  char value[kDimensionTextChars] = {};
  if (h->unit_system == 1) {
    qd_format_inches(d, value, sizeof value);
  } else {
    // For example, d = 12.345 with 2 decimals and a factor of 1 gives "12.35".
    std::snprintf(value, sizeof value, "%0.*f", h->dimension_decimals, d * h->dimension_factor);
  }
  const size_t used = std::wcslen(out);
  // Each byte is widened to a wide character. The loop stops when the label reaches 99 characters,
  // so out must hold kDimensionTextChars.
  for (size_t k = 0; value[k] && used + k + 1 < kDimensionTextChars; ++k) {
    out[used + k] = static_cast<unsigned char>(value[k]);
    out[used + k + 1] = 0;
  }
  if (flags & kDimStoredAfter) appendStoredText(model, &stored, out, kDimensionTextChars);
}

int qd_paint_dimension_nodes(qd_painter_type *p, qd_handle_type *h, int mode, int highlight,
                             const gm_model *model, int index) {
  const gm_node *n = model->nodes;
  // The header's attr carries both the text flags and the layout flags passed to
  // gm_locate_dimtext.
  const int flags = n[index].attr;
  int last = lastDimensionNode(model, index);
  const gm_point p1 = {n[index + 1].x, n[index + 1].y, n[index + 1].z};
  const gm_point p2 = {n[index + 2].x, n[index + 2].y, n[index + 2].z};
  qd_painter_select_pen(p, h, highlight ? &h->highlight_pen : &h->dimension_pen);
  wchar_t text[kDimensionTextChars] = {};
  // In the drag modes the text is not built, so text stays empty. This makes hasText false, and
  // the arrows are not filled.
  const bool xorMode = mode == QD_PAINT_DRAG || mode == QD_PAINT_DRAG_ERASE;
  int textIndex = index;
  if (!xorMode) qd_dimension_text(h, model, &textIndex, &p1, &p2, flags, text);
  gm_vector u = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  gm_vector_normalize(&u);
  // A dimension running almost along the view axis has no usable direction on the screen. It is
  // skipped, and the walk still goes on past its nodes.
  if (std::fabs(u.z) > kDimensionAlongView) return last;
  const double onePixel = 1.0 / h->scale_x;
  // A positive arrow length is in drawing units. A negative one is in pixels and is converted, so
  // -8 at scale 4 gives 2 units. The font height is handled the same way.
  const double arrow = h->arrow_length > 0.0 ? h->arrow_length : -h->arrow_length * onePixel;
  const qd_font_record &font = h->dimension_font;
  const bool hasText = font.defined && text[0];
  double height = font.height >= 0.0f ? font.height : -font.height * onePixel;
  // The text width is estimated from the character count, with no font measurement.
  double width = hasText ? std::wcslen(text) * QD_TEXT_CHAR_WIDTH * height : 0.0;
  if (!hasText) height = 0.0;
  const gm_vector normal = {0.0, 0.0, 1.0};
  gm_dimtext layout;
  // A nonzero return from gm_locate_dimtext means no layout, and nothing is drawn.
  if (gm_locate_dimtext(&p1, &p2, &normal, height, width, arrow, static_cast<short>(flags),
                        onePixel, nullptr, &layout) != 0) {
    return last;
  }
  // In drag or highlight, the mode pen replaces the pen chosen above for the lines.
  if (mode || highlight) qd_painter_mode_pen(p, h, mode, highlight);
  for (int s = 0; s < layout.nseg && s < 4; ++s) {
    qd_painter_line(p, h, layout.seg_start[s].x, layout.seg_start[s].y, layout.seg_end[s].x,
                    layout.seg_end[s].y);
  }
  if (!xorMode) {
    qd_painter_fill(p, h->dimension_pen.red, h->dimension_pen.green, h->dimension_pen.blue);
    // The arrowheads are filled triangles in the dimension pen's colour. Each one is clipped
    // all-or-nothing by qd_painter_polygon_pixels.
    qd_painter_polygon_view(p, h, layout.arrow1, 3);
    qd_painter_polygon_view(p, h, layout.arrow2, 3);
  }
  qd_painter_no_fill(p);
  if (hasText) {
    const COLORREF colour =
        highlight ? RGB(h->highlight_pen.red, h->highlight_pen.green, h->highlight_pen.blue)
                  : RGB(font.red, font.green, font.blue);
    // The text is drawn only when the box it would fill on screen passes qd_text_box_visible.
    if (qd_text_box_visible(h, &layout.text_pos, &layout.text_dir, layout.text_height,
                            layout.text_width, layout.align)) {
      qd_painter_text(p, h, &layout.text_pos, &layout.text_dir, layout.text_height, layout.align,
                      colour, 0, 0, 0, text, kDimensionFace);
    }
  }
  return last;
}
