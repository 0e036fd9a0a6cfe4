// Drawing an edge picture with plain GDI: polylines with the caller's pens
// and flat dimensions with arrowheads and an Arial label, fitted into a
// rectangle of any device context.
#include "qm_edge_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gm_cs.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_settings.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_preview.h"
#include "win32.h"

namespace {

const double kStepDegrees = 3;  // circles and ellipses become polylines
// Pictures whose larger side is below this are scaled up to it, so rounding to the whole-unit grid
// keeps their detail.
const double kBlowUpSide = 2000;
const double kMinSide = 0.001;
// The window extents reach 30 % beyond the picture's box.
const double kMargin = 1.3;
// Upper limit of the arrow length, in device pixels.
const double kArrowPixels = 8;
const double kArrowOfText = 0.6;
const double kMinTextHeight = 0.001;
// A polyline start with this pen attribute is a dimension.
const short kDimensionPen = 95;
const int kMaxDimText = 20;  // bytes of a 1033 node's text
// Turns radians into tenths of a degree with the sign reversed: 1 rad gives -572.96.
const double kTenthDegreesPerRadian = -572.9577951308238;

struct Pt {
  double x, y;
};

Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }

// Picture coordinates on the whole-unit grid of the device context.
Pt gridPoint(const gm_node& n) { return {std::floor(n.x + 0.01), std::floor(n.y + 0.01)}; }

POINT rounded(Pt p) {
  // Rounds half up: 2.5 gives 3 and -2.5 gives -2.
  return {static_cast<LONG>(std::floor(p.x + 0.5)), static_cast<LONG>(std::floor(p.y + 0.5))};
}

// The text in a 1033 node's coordinate bytes, at most 20 characters.
void nodeText(const gm_node& n, char* out) {
  char bytes[sizeof(double) * 3];
  // The text sits in the 24 bytes from x on. Copying stops at the first zero or after 20 bytes, so
  // out needs 21.
  std::memcpy(bytes, &n.x, sizeof bytes);
  int i = 0;
  for (; i < kMaxDimText && bytes[i]; ++i) out[i] = bytes[i];
  out[i] = '\0';
}

struct Dimension {
  gm_point p1, p2;
  // scale divides the measured length back to picture units; arrow and text_height are in logical
  // units.
  double scale, arrow, text_height;
  const char* text;
};

void drawDimension(HDC dc, COLORREF colour, const Dimension& d) {
  HPEN pen = CreatePen(PS_SOLID, 0, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);

  const double dx = d.p2.x - d.p1.x, dy = d.p2.y - d.p1.y, dz = d.p2.z - d.p1.z;
  const double square = dx * dx + dy * dy + dz * dz;
  // Length is measured in three dimensions, and a nearly zero one counts as 0.
  const double length = square <= 1e-10 ? 0 : std::sqrt(square);
  char label[64];
  if (d.text && d.text[0]) {
    std::snprintf(label, sizeof label, "%s", d.text);
  } else {
    // Without a given text the label is the length divided back by the scale: 2000 at scale 200
    // reads "10".
    std::snprintf(label, sizeof label, "%0.0lf", length / d.scale);
  }
  const double a = d.arrow;
  // Label width is estimated as one arrow length per character.
  const double tw = static_cast<double>(std::strlen(label)) * a;
  const gm_point g1 = {std::floor(d.p1.x + 0.01), std::floor(d.p1.y + 0.01), 0};
  const gm_point g2 = {std::floor(d.p2.x + 0.01), std::floor(d.p2.y + 0.01), 0};
  gm_vector u3;
  const double segment = gm_unitvector_build(&g1, &g2, &u3);
  const gm_vector z = {0, 0, 1};
  gm_vector n3;
  gm_vector_crossproduct_normalized(&z, &u3, &n3);
  const Pt p1 = {g1.x, g1.y}, p2 = {g2.x, g2.y}, u = {u3.x, u3.y}, n = {n3.x, n3.y};
  // q is the arrowhead's half-width, a quarter of the arrow length rounded. When the points
  // coincide, the arrow bases stay on the points.
  const double q = std::floor(a * 0.25 + 0.5);
  const bool onPoints = segment < gm_equpoint_tolerance();

  Pt b1 = p1, b2 = p2, anchor;
  // The text fits when 1.2 times its width leaves room for both arrows: "100" with a = 30 needs
  // 108 against 1000 - 60.
  if (tw * 1.2 <= length - 2 * a) {  // the text fits between the arrows
    MoveToEx(dc, static_cast<int>(p1.x), static_cast<int>(p1.y), nullptr);
    LineTo(dc, static_cast<int>(p2.x), static_cast<int>(p2.y));
    if (!onPoints) b1 = p1 + a * u, b2 = p2 + -a * u;
    anchor = {std::floor((p1.x + p2.x) * 0.5 + 0.5), std::floor((p1.y + p2.y) * 0.5 + 0.5)};
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
  } else {  // arrows outside, the text beyond one end
    Pt from, to;
    // The text goes beyond the left end, or beyond the lower end of a nearly vertical line. The
    // line runs from 2a past the other end to past the text.
    if (p2.x < p1.x || (std::fabs(p1.x - p2.x) < 2 && p1.y < p2.y)) {
      from = p2 + 2 * a * u, to = p1 + -(1.5 * a + tw) * u, anchor = p1 + -1.5 * a * u;
    } else {
      from = p1 + -2 * a * u, to = p2 + (1.5 * a + tw) * u, anchor = p2 + 1.5 * a * u;
    }
    const POINT f = rounded(from), t = rounded(to);
    MoveToEx(dc, f.x, f.y, nullptr);
    LineTo(dc, t.x, t.y);
    // Here the arrow bases lie outside the points, so the arrows point inwards.
    if (!onPoints) b1 = p1 + -a * u, b2 = p2 + a * u;
    anchor = {std::floor(anchor.x + 0.01), std::floor(anchor.y + 0.01)};
    SetTextAlign(dc, TA_BASELINE);
  }
  // Each arrowhead is a filled triangle with its tip on the point and its base q to each side
  // along the normal.
  const POINT first[3] = {rounded(p1), rounded(b1 + q * n), rounded(b1 + -q * n)};
  const POINT second[3] = {rounded(p2), rounded(b2 + q * n), rounded(b2 + -q * n)};
  Polygon(dc, first, 3);
  Polygon(dc, second, 3);

  double angle = 0;
  // Lines rising less than 2 units keep horizontal text. Nearly vertical ones (|dx| < 2) turn it
  // by 900 tenths.
  if (std::fabs(p2.y - p1.y) >= 2) {
    angle = std::fabs(p2.x - p1.x) < 2
                ? 900
                : std::atan((p2.y - p1.y) / (p2.x - p1.x)) * kTenthDegreesPerRadian;
  }
  LOGFONTA font = {};
  // A negative height asks for that character height in logical units.
  font.lfHeight = -static_cast<LONG>(d.text_height);
  font.lfEscapement = static_cast<LONG>(std::floor(angle + 0.5));
  font.lfWeight = FW_NORMAL;
  std::strcpy(font.lfFaceName, "Arial");
  HFONT hfont = CreateFontIndirectA(&font);
  HGDIOBJ oldFont = SelectObject(dc, hfont);
  SetTextColor(dc, colour);
  TextOutA(dc, static_cast<int>(anchor.x), static_cast<int>(anchor.y), label,
           static_cast<int>(std::strlen(label)));

  // The old objects go back before the new ones are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(hfont);
  DeleteObject(brush);
  DeleteObject(pen);
}

struct Walk {
  HDC dc;
  const gm_model& picture;
  const HPEN* pens;
  int penCount;
  COLORREF colour;
  const qm_edgepic_fit& fit;

  HGDIOBJ penFor(int p) const {
    // Pen numbers count from 1. With no array, a number beyond the count or an empty slot, the
    // black stock pen is used, so pen 7 of five draws black.
    if (pens && p <= penCount && pens[p - 1]) return pens[p - 1];
    return GetStockObject(BLACK_PEN);
  }

  // The dimension that starts at node i; answers the index after it.
  int dimension(int i) const {
    const gm_node* nodes = picture.nodes;
    Dimension d = {
        {nodes[i].x, nodes[i].y, nodes[i].z}, {}, fit.scale, fit.arrow, fit.text_height, nullptr};
    // A dimension needs an end node right after its start; otherwise the walk goes on at the next
    // node.
    if (nodes[i + 1].kind != GM_POLY_END) return i + 1;
    d.p2 = {nodes[i + 1].x, nodes[i + 1].y, nodes[i + 1].z};
    int next = i + 2;
    char text[kMaxDimText + 1] = "";
    // An optional text node after the end replaces the measured label.
    if (next < picture.count && nodes[next].kind == GM_TEXT_TEXT) nodeText(nodes[next++], text);
    d.text = text;
    // A text height of 0.001 or less draws no dimension at all.
    if (fit.text_height > kMinTextHeight) drawDimension(dc, colour, d);
    return next;
  }

  // The polyline that starts at node i; answers the index after its end.
  int polyline(int i) const {
    const gm_node* nodes = picture.nodes;
    Pt p = gridPoint(nodes[i]);
    MoveToEx(dc, static_cast<int>(p.x), static_cast<int>(p.y), nullptr);
    int j = i + 1;
    for (; j < picture.count; ++j) {
      const short kind = nodes[j].kind;
      if (kind != GM_POLY_POINT && kind != GM_POLY_END) break;  // a cut-off run ends here
      // Each segment takes the pen of the node it starts from. Hidden or invisible pens move
      // without drawing. A pen of 0 or less does neither, so the next drawn segment starts from
      // the last point reached.
      const short pen = nodes[j - 1].attr;
      p = gridPoint(nodes[j]);
      if (pen == GM_LT_HIDDEN || pen == GM_LT_INVISIBLE) {
        MoveToEx(dc, static_cast<int>(p.x), static_cast<int>(p.y), nullptr);
      } else if (pen > 0) {
        SelectObject(dc, penFor(pen));
        LineTo(dc, static_cast<int>(p.x), static_cast<int>(p.y));
      }
      if (kind == GM_POLY_END) return j + 1;
    }
    // A run without an end answers the index of the node that stopped it, for run() to handle.
    return j;
  }

  void run() const {
    for (int i = 0; i < picture.count;) {
      const gm_node& n = picture.nodes[i];
      // Nodes that start nothing are skipped. A start with the dimension pen and a node after it
      // is a dimension.
      if (n.kind != GM_POLY_START) {
        ++i;
      } else if (n.attr == kDimensionPen && i + 1 < picture.count) {
        i = dimension(i);
      } else {
        i = polyline(i);
      }
    }
  }
};

}  // namespace

void qm_edgepic_fit_picture(gm_model* picture, int w, int h, float dim_text_height,
                            qm_edgepic_fit* out) {
  gm_point lo = {0, 0, 0}, hi = {0, 0, 0};
  gm_model_get_bounding_box(picture, &lo, &hi);
  const double d = std::max(hi.x - lo.x, hi.y - lo.y);
  out->scale = 1;
  // The picture is scaled about the origin by a diagonal matrix, then measured again: a 10 x 10
  // box becomes 0 .. 2000 at scale 200.
  if (d >= kMinSide && d < kBlowUpSide) {
    out->scale = kBlowUpSide / d;
    gm_cs cs;
    gm_cs_identity(&cs);
    for (int k = 0; k < 3; ++k) cs.m[k][k] = out->scale;
    gm_model_trans_from_cs(picture, &cs);
    gm_model_get_bounding_box(picture, &lo, &hi);
  }
  out->text_height = static_cast<float>(dim_text_height * out->scale);
  out->cx = static_cast<int>(std::floor((lo.x + hi.x) / 2));
  out->cy = static_cast<int>(std::floor((lo.y + hi.y) / 2));
  const double dx = hi.x - lo.x, dy = hi.y - lo.y;
  double ex, ey;
  // The side that fills the rectangle less governs. 4000 x 1000 into 400 x 200 gives 10 > 5, so ex
  // = 4000 and ey = 200 / 400 * 4000 = 2000, which the margin makes 5200 and 2600.
  if (dx / w <= dy / h) {
    ey = std::floor(dy);
    ex = std::floor(static_cast<double>(w) / h * dy);
  } else {
    ex = std::floor(dx);
    ey = std::floor(static_cast<double>(h) / w * dx);
  }
  // A picture without extent (one point) still gets a valid mapping.
  out->ex = std::max(1, static_cast<int>(std::floor(ex * kMargin)));
  out->ey = std::max(1, static_cast<int>(std::floor(ey * kMargin)));
  // Arrow length is eight pixels in logical units or 0.6 of the text height, whichever is less:
  // 2600 * 8 / 260 = 80 against 6000.
  out->arrow =
      std::min(std::floor(out->ex * kArrowPixels / w + 0.5), out->text_height * kArrowOfText);
}

void qm_draw_edgepic_dc(HDC dc, const RECT* rect, const gm_model* picture, COLORREF dim_colour,
                        float dim_text_height, const HPEN* pens, int pen_count) {
  if (!dc || !rect || !picture || picture->count <= 0 || !picture->nodes) return;
  if (rect->left >= rect->right || rect->top >= rect->bottom) return;
  // The drawing works on a copy, so the circle conversion and scaling leave the caller's picture
  // unchanged. A failed copy draws nothing.
  gm_model copy = {};
  if (gm_model_append_model(&copy, picture) != 0) return;
  gm_edgepic_to_polypic(&copy, kStepDegrees);
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  qm_edgepic_fit fit;
  qm_edgepic_fit_picture(&copy, w, h, dim_text_height, &fit);

  // The box centre maps to the rectangle centre, and the negative y viewport extent makes logical
  // y grow upwards.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, fit.cx, fit.cy, nullptr);
  SetWindowExtEx(dc, fit.ex, fit.ey, nullptr);
  SetViewportOrgEx(dc, (rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2, nullptr);
  SetViewportExtEx(dc, w, -h, nullptr);  // y grows upwards
  // Text is drawn without filling its background, so labels leave the pixels around their glyphs
  // as they are.
  SetBkMode(dc, TRANSPARENT);
  // The black stock pen is selected first, and the previous pen is restored after the walk.
  HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
  Walk{dc, copy, pens, pen_count, dim_colour, fit}.run();
  SelectObject(dc, previous);
  gm_model_release(&copy);
}
