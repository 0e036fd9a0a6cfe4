// Pens of a view: the pen table 1 to 90, the special pens 1001 to 1004, the
// model pens made by colour and width, and their GDI pens.
#include <cmath>
#include <cstdlib>

#include "qd_handle.h"
#include "qd_settings.h"
#include "win32.h"

namespace {

// Two model-pen widths closer than this count as the same pen, so 0.5 and 0.5004 share one entry.
const float kModelPenWidthTolerance = 0.001f;
// An arrow length given with pen 1001 replaces the handle's only when its magnitude exceeds this.
const float kDimensionArrowMinimum = 0.01f;

// Non-negative styles go to CreatePen unchanged; -1 to -8 become solid and anything lower becomes
// dotted.
int gdiStyle(int style) {
  if (style >= 0) return style;
  return style >= -8 ? PS_SOLID : PS_DOT;  // -1 to -8: line-end styles drawn by the painter
}

// Colour components are narrowed to unsigned char, so 256 is stored as 0. The GDI pen is left in
// place for qd_pen_realize to replace.
void storePen(qd_pen_record *pen, int style, float width, float arrow_length, int red, int green,
              int blue) {
  pen->red = static_cast<unsigned char>(red);
  pen->green = static_cast<unsigned char>(green);
  pen->blue = static_cast<unsigned char>(blue);
  pen->style = style;
  pen->width = width;
  pen->arrow_length = arrow_length;
}

// The id, counting from 1, of the first table slot without a GDI pen; 0 when every slot has one.
int firstFreePen(const qd_handle_type *h) {
  for (int i = 0; i < QD_PEN_COUNT; ++i) {
    if (!h->pens[i].gdi_pen) return i + 1;
  }
  return 0;
}

}  // namespace

// Replaces the record's GDI pen. A negative width is a pixel count used as it stands, and a
// positive one is view units times scale_x rounded to nearest. For example, width 0.35 at scale_x
// 10 gives floor(4.0) = 4 pixels, and width -3 gives 3. Any result below 1, width 0 included,
// becomes 1.
void qd_pen_realize(qd_handle_type *h, qd_pen_record *pen) {
  if (pen->gdi_pen) DeleteObject(pen->gdi_pen);
  int pixels = pen->width < 0.0f ? static_cast<int>(-pen->width)
                                 : static_cast<int>(std::floor(pen->width * h->scale_x + 0.5));
  if (pixels < 1) pixels = 1;
  pen->gdi_pen = CreatePen(gdiStyle(pen->style), pixels, RGB(pen->red, pen->green, pen->blue));
}

// Table ids map to slot id - 1 and the four special ids to their own records; any other id gives
// nullptr.
qd_pen_record *qd_pen_by_id(qd_handle_type *h, int id) {
  if (id >= 1 && id <= QD_PEN_COUNT) return &h->pens[id - 1];
  switch (id) {
    case QD_PEN_DIMENSION:
      return &h->dimension_pen;
    case QD_PEN_HIDDEN:
      return &h->hidden_pen;
    case QD_PEN_HIGHLIGHT:
      return &h->highlight_pen;
    case QD_PEN_DASHDOT:
      return &h->dashdot_pen;
    default:
      return nullptr;
  }
}

// Rebuilds GDI pens after scale_x changes. Only pens with a positive width are redone, because a
// negative width is a fixed pixel count the scale does not touch; zero-width pens are skipped too.
void qd_pens_rescale(qd_handle_type *h) {
  const int special[] = {QD_PEN_DIMENSION, QD_PEN_HIDDEN, QD_PEN_HIGHLIGHT, QD_PEN_DASHDOT};
  for (qd_pen_record &pen : h->pens) {
    if (pen.width > 0.0f) qd_pen_realize(h, &pen);
  }
  for (int id : special) {
    qd_pen_record *pen = qd_pen_by_id(h, id);
    if (pen->width > 0.0f) qd_pen_realize(h, pen);
  }
  for (int i = 0; i < h->model_pen_count; ++i) {
    if (h->model_pens[i].width > 0.0f) qd_pen_realize(h, &h->model_pens[i]);
  }
}

// A pen matching in narrowed colour and near width returns QD_MODEL_PEN_BASE plus its index.
// Otherwise the array grows by one zeroed record, so qd_pen_realize finds no old GDI pen, and that
// record is set solid and realised. When growing fails, every model pen is freed and 0 is
// returned, so ids handed out earlier no longer name a pen.
short qd_model_pen_get(qd_handle_type *h, float width, int red, int green, int blue) {
  for (int i = 0; i < h->model_pen_count; ++i) {
    const qd_pen_record &pen = h->model_pens[i];
    if (pen.red == static_cast<unsigned char>(red) &&
        pen.green == static_cast<unsigned char>(green) &&
        pen.blue == static_cast<unsigned char>(blue) &&
        std::fabs(pen.width - width) < kModelPenWidthTolerance) {
      return static_cast<short>(QD_MODEL_PEN_BASE + i);
    }
  }
  void *grown = std::realloc(h->model_pens, (h->model_pen_count + 1) * sizeof(qd_pen_record));
  if (!grown) {
    qd_model_pens_free(h);
    qd_warning("Out of memory (2)");
    return 0;
  }
  h->model_pens = static_cast<qd_pen_record *>(grown);
  qd_pen_record *pen = &h->model_pens[h->model_pen_count];
  *pen = qd_pen_record{};
  storePen(pen, PS_SOLID, width, 0.0f, red, green, blue);
  qd_pen_realize(h, pen);
  return static_cast<short>(QD_MODEL_PEN_BASE + h->model_pen_count++);
}

// Deletes each model pen's GDI pen and empties the array. A second call finds the count zero and
// frees a null pointer, which does nothing.
void qd_model_pens_free(qd_handle_type *h) {
  for (int i = 0; i < h->model_pen_count; ++i) {
    if (h->model_pens[i].gdi_pen) DeleteObject(h->model_pens[i].gdi_pen);
  }
  std::free(h->model_pens);
  h->model_pens = nullptr;
  h->model_pen_count = 0;
}

// Returns -1 for a bad handle or an id that names no pen. Returns 0 when id 0 asks for a free
// table slot and none is left. Otherwise it returns the id used.
int qd_create_pen_ex(qd_handle_type *handle, int id, int style, float width, float arrow_length,
                     int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  if (id == 0) {
    id = firstFreePen(h);
    if (id == 0) return 0;
  }
  qd_pen_record *pen = qd_pen_by_id(h, id);
  if (!pen) return -1;
  if (id > QD_PEN_COUNT) {
    // Special pens draw their arrows with the handle's arrow length; pen
    // 1001 may set it.
    if (id == QD_PEN_DIMENSION && std::fabs(arrow_length) > kDimensionArrowMinimum) {
      h->arrow_length = arrow_length;
    }
    arrow_length = 0.0f;
  }
  storePen(pen, style, width, arrow_length, red, green, blue);
  qd_pen_realize(h, pen);
  // The highlight pen's colour also fills the highlight brush, which is rebuilt on every change of
  // that pen.
  if (id == QD_PEN_HIGHLIGHT) {
    if (h->highlight_brush) DeleteObject(h->highlight_brush);
    h->highlight_brush = CreateSolidBrush(RGB(pen->red, pen->green, pen->blue));
  }
  return id;
}

// Integer widths keep the same sign rule: negative means pixels, positive is scaled.
int qd_create_pen(qd_handle_type *handle, int id, int style, int width, int red, int green,
                  int blue) {
  return qd_create_pen_ex(handle, id, style, static_cast<float>(width), 0.0f, red, green, blue);
}

// Outputs are zeroed first, so a failure returns -1 with all three at zero. Null output pointers
// are skipped.
int qd_pen_getcolor(qd_handle_type *handle, int id, int *red, int *green, int *blue) {
  if (red) *red = 0;
  if (green) *green = 0;
  if (blue) *blue = 0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  const qd_pen_record *pen = qd_pen_by_id(h, id);
  if (!pen) return -1;
  if (red) *red = pen->red;
  if (green) *green = pen->green;
  if (blue) *blue = pen->blue;
  return 0;
}

// Unlike pen 1001, this path has no lower bound, so a zero or negative length is stored too.
int qd_set_dimline_arrow_length(qd_handle_type *handle, double length) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->arrow_length = length;
  return 0;
}
