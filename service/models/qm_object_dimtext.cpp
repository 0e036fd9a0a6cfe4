// Dimension texts (401): reading, evaluation, the reference test, the
// transform of the offset direction and the flat or 3D dimension picture.
#include "qm_object_dimtext.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "gm_attribute_nodes.h"
#include "gm_cs.h"
#include "gm_dimtext.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_picture.h"
#include "gm_text.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_warning.h"

namespace {

// The measured length from gm_unitvector_build is compared against this.
const double kMinLength = 0.001;  // a shorter measurement draws nothing
// 1315 below this is treated as unset.
const double kMinOffset = 1e-5;   // a smaller 1315 falls back to 1313
// A viewpoint whose z lies within +-0.95 gets its up vector from gm_vector_default_normal instead.
const double kTopView = 0.95;     // |v.z| above it: the text's up is +-y
const double kTextWidthFactor = 0.7125;
const short kDimensionLinePen = 95;
const int kColourGloss = 5;
const int kMaxText = 99;  // characters of a 3D dimension's text
// These three are ORed into the 1048 node's flags: 0x1000 when the whole text follows, otherwise
// 0x2000 and 0x4000 when a prefix or suffix follows.
const unsigned short kCompleteText = 0x1000;
const unsigned short kPrefixFollows = 0x2000;
const unsigned short kSuffixFollows = 0x4000;

qm_dimension_text* dt(qm_object* o) { return reinterpret_cast<qm_dimension_text*>(o); }

// These defaults (gap 20, offset 60, overshoot 10) hold until read replaces them.
qm_object* create() {
  qm_object* o = qm_alloc_object(QM_TYPE_DIMENSION_TEXT, sizeof(qm_dimension_text));
  if (!o) return nullptr;
  dt(o)->gap = 20;
  dt(o)->line_offset = 60;
  dt(o)->overshoot = 10;
  return o;
}

// Each attribute falls back to the default given in its call when absent, so gap becomes 10 and
// overshoot 20 even though create set other values.
void read(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_dimension_text* d = dt(o);
  d->first_id = qm_read_long_attr(db, rec, 1201, 0);
  d->first_index = qm_read_short_attr(db, rec, 1101, 0);
  d->second_id = qm_read_long_attr(db, rec, 1202, 0);
  d->second_index = qm_read_short_attr(db, rec, 1102, 0);
  d->placement_flags = qm_read_short_attr(db, rec, 1134, 0);
  d->witness_flags = qm_read_short_attr(db, rec, 1133, 0);
  d->gap = qm_read_float_attr(db, rec, 1312, 10.0f);
  d->line_offset = qm_read_float_attr(db, rec, 1315, 0);
  // Example: with no 1315, 1313 = 80 and gap 10 give a line offset of 90. A 1313 that is not
  // larger than the current offset leaves the offset unchanged.
  if (d->line_offset < kMinOffset) {
    // The built-in models give the distance beyond the gap.
    const float beyond = qm_read_float_attr(db, rec, 1313, 0);
    if (beyond > d->line_offset) d->line_offset = beyond + d->gap;
  }
  d->overshoot = qm_read_float_attr(db, rec, 1314, 20.0f);
  d->stored_angle = qm_read_float_attr(db, rec, 1305, 0);
  // The name is read as UTF-8 from 1505 and only falls back to 1501 in code page 1252 when 1505 is
  // absent. The whole 11-character buffer is copied, so names are cut to 10 characters plus the
  // terminator.
  wchar_t text[QM_DIMTEXT_CHARS];
  if (!qm_read_wtext_attr(db, rec, 1505, text, QM_DIMTEXT_CHARS, QM_CHARSET_UTF8)) {
    qm_read_wtext_attr(db, rec, 1501, text, QM_DIMTEXT_CHARS, QM_CHARSET_1252);
  }
  std::memcpy(d->name, text, sizeof text);
  qm_read_wtext_attr(db, rec, 1538, text, QM_DIMTEXT_CHARS, QM_CHARSET_UTF8);
  std::memcpy(d->prefix, text, sizeof text);
  qm_read_wtext_attr(db, rec, 1539, text, QM_DIMTEXT_CHARS, QM_CHARSET_UTF8);
  std::memcpy(d->suffix, text, sizeof text);
  qm_read_text_attr(db, rec, 1537, d->param, QM_DIMTEXT_PARAM);
  // The condition is read through a local copy and written back whole.
  qm_formula_slot slot = d->condition;
  qm_read_formula_attr(db, rec, 1510, &slot);
  d->condition = slot;
}

// This restarts from the stored angle, so an angle left by an earlier transform is discarded.
void prepare(qm_object* o) { dt(o)->angle = dt(o)->stored_angle; }

// The object is suppressed only when a condition exists, evaluates without error and gives less
// than 0.1. A failing formula such as 1/0 leaves it shown. param_value is set only from a found,
// set, numeric table entry, and stays 0 otherwise.
int evaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  qm_dimension_text* d = dt(o);
  const qm_formula_slot condition = d->condition;
  double c = 0;
  o->suppressed = condition.count > 0 && qm_fnc_calc(owner, &condition, table, &c) == 0 && c < 0.1;
  d->param_value = 0;
  if (d->param[0] && table) {
    char name[QM_DIMTEXT_PARAM];
    std::memcpy(name, d->param, sizeof name);
    const int i = qm_param_find(table, name);
    if (i >= 0 && table->values[i].kind == QM_VALUE_NUMBER && table->values[i].set) {
      d->param_value = static_cast<float>(table->values[i].v.number);
    }
  }
  return 0;
}

// Either reference missing returns -1; the tests show the dimension is then removed from the
// model.
int referenceTest(qm_object* o, pemlox_datatype* model) {
  qm_dimension_text* d = dt(o);
  d->first = qm_find_object(model, d->first_id);
  d->second = qm_find_object(model, d->second_id);
  return d->first && d->second ? 0 : -1;
}

// The measured points; a missing end is reported and taken as the origin.
void measuredPoints(qm_object* o, gm_point* p1, gm_point* p2) {
  // A first_id of 0 keeps the start at the origin without a message; only a missing second end
  // reports an error.
  const qm_dimension_text* d = dt(o);
  *p1 = {0, 0, 0};
  *p2 = {0, 0, 0};
  if (d->first_id != 0 && d->first) qm_get_refpoint(d->first, d->first_index, p1);
  if (d->second) {
    qm_get_refpoint(d->second, d->second_index, p2);
  } else {
    qm_model_message("ERROR: Dimtext end not defined");
  }
}

// The offset angle is a roll about the measured direction, so it is carried through cs together
// with that direction. An inverse call undoes a forward one.
void transform(qm_object* o, const gm_cs* cs, int inverse) {
  gm_point p1, p2;
  measuredPoints(o, &p1, &p2);
  gm_vector u;
  gm_unitvector_build(&p1, &p2, &u);
  double angle = dt(o)->angle;
  qm_transform_axis_roll(&u, &angle, cs, inverse);
  dt(o)->angle = static_cast<float>(angle);
}

gm_point moved(const gm_point& p, const gm_vector& v, double t) {
  return {p.x + v.x * t, p.y + v.y * t, p.z + v.z * t};
}

std::wstring formatted(double value) {
  wchar_t text[81];
  qm_dimtext_format_value(value, text, 81);
  return text;
}

// prefix, the name or the value, suffix.
std::wstring composed(const qm_dimension_text* d, bool byName, double value) {
  std::wstring t = d->prefix;
  t += byName ? std::wstring(d->name) : formatted(value);
  t += d->suffix;
  return t;
}

// The frame is computed once in build and shared by both picture forms.
struct Frame {
  gm_point d1, d2;  // the dimension line's ends
  gm_vector w;      // the dimension plane's normal, towards the viewer
  gm_vector v;      // the viewpoint direction
  double value;     // what the text shows
};

// The text is complete in mode 2 (by name) or when a parameter is shown; the receiver is then
// given the full text. Example: placement flags 3 with a parameter give 0x1003 = 4099. A prefix
// and suffix without a parameter in mode 1 give 0x6000 = 24576, followed by two separate text
// runs.
void flatDimension(const qm_dimension_text* d, const Frame& f, gm_model* picture, int mode) {
  const bool complete = mode == 2 || d->param[0];
  unsigned short flags = static_cast<unsigned short>(d->placement_flags);
  if (complete) {
    flags |= kCompleteText;
  } else {
    if (d->prefix[0]) flags |= kPrefixFollows;
    if (d->suffix[0]) flags |= kSuffixFollows;
  }
  gm_node n;
  gm_node_init(&n, GM_DIMENSION, static_cast<short>(flags), f.w.x, f.w.y, f.w.z);
  gm_model_append_node(picture, &n);
  // The dimension line is one polyline from d1 to d2 with pen 95.
  gm_node_init(&n, GM_POLY_START, kDimensionLinePen, f.d1.x, f.d1.y, f.d1.z);
  gm_model_append_node(picture, &n);
  gm_node_init(&n, GM_POLY_END, 0, f.d2.x, f.d2.y, f.d2.z);
  gm_model_append_node(picture, &n);
  if (!complete) {
    // The receiver measures the value itself.
    if (d->prefix[0]) gm_wtext_buf(picture, d->prefix);
    if (d->suffix[0]) gm_wtext_buf(picture, d->suffix);
    return;
  }
  // Even an empty composed text is written, so mode 2 always ends with one text run.
  gm_wtext_buf(picture, composed(d, mode == 2, f.value).c_str());
}

// Mode 4 shows the name and any other mode shows the value; the text is cut to 99 characters
// before its width is estimated.
void placedDimension(const qm_dimension_text* d, const Frame& f, gm_model* picture,
                     const pemlox_datatype* m) {
  std::wstring text = composed(d, m->dimtext_mode == 4, f.value);
  if (text.size() > static_cast<size_t>(kMaxText)) text.resize(kMaxText);
  const double s = m->dim_scale;
  const double h = m->dimtext_height * s;
  const double width = static_cast<double>(text.size()) * h * kTextWidthFactor;
  const double arrow = m->dimarrow_length * s;

  gm_vector up = {0, 1, 0};
  // Looking almost straight down (z above 0.95) keeps up as +y, looking almost straight up uses
  // -y, and anything between derives up from the view direction.
  if (f.v.z < -kTopView) {
    up = {0, -1, 0};
  } else if (f.v.z <= kTopView) {
    gm_vector_default_normal(&f.v, &up);
  }
  gm_vector x;
  // x = up × v gives the plane's x axis, and v is its z axis, so the plane faces the viewer.
  gm_vector_crossproduct(&up, &f.v, &x);
  gm_vector_normalize(&x);
  const gm_point origin = {0, 0, 0};
  gm_cs plane;
  gm_cs_init(&plane, &origin, &x, nullptr, &f.v);

  gm_dimtext layout;
  const short flags = static_cast<short>(d->placement_flags | kCompleteText);
  // A failed layout draws nothing at all, not even the arrows.
  if (gm_locate_dimtext(&f.d1, &f.d2, &f.w, h, width, arrow, flags, m->tolerance, &plane,
                        &layout) != 0)
    return;
  const unsigned char* rgb = m->dimtext_colour;
  gm_surface_color_rgb(picture, kColourGloss, rgb[0], rgb[1], rgb[2]);
  const short pen = m->dimtext_side_pen;
  gm_pface_3(picture, &layout.arrow1[0], pen, &layout.arrow1[1], pen, &layout.arrow1[2], pen);
  gm_pface_3(picture, &layout.arrow2[0], pen, &layout.arrow2[1], pen, &layout.arrow2[2], pen);
  // At most four segments are drawn, whatever nseg says.
  for (int i = 0; i < layout.nseg && i < 4; ++i) {
    gm_line(picture, pen, &layout.seg_start[i], &layout.seg_end[i]);
  }
  if (text.empty()) return;
  const wchar_t* align = layout.align & GM_ALIGN_CENTRE  ? L"*C"
                         : layout.align & GM_ALIGN_RIGHT ? L"*R"
                                                         : L"*L";
  const double H = layout.text_height;
  gm_vector across;  // in the text's plane, across its direction
  gm_vector_crossproduct(&layout.text_normal, &layout.text_dir, &across);
  gm_vector_normalize(&across);
  double shift = 0;
  // The text position is shifted across its direction by the alignment: -0.5H for middle, -1.2H
  // for top, +H/10 for bottom, and not at all otherwise.
  if (layout.align & GM_ALIGN_MIDDLE) {
    shift = -0.5 * H;
  } else if (layout.align & GM_ALIGN_TOP) {
    shift = -1.2 * H;
  } else if (layout.align & GM_ALIGN_BOTTOM) {
    shift = H / 10;
  }
  const gm_point at = moved(layout.text_pos, across, shift);
  // The estimated width is rescaled from height h to the layout's height H; a zero h keeps it
  // unscaled.
  const double lineWidth = h > 0 ? H / h * width : width;
  gm_wtextline_a(picture, &at, &layout.text_dir, &layout.text_normal, lineWidth, H, text.c_str(), 0,
                 0, 0, align, rgb[0], rgb[1], rgb[2], 0);
}

// Mode below 1, or a measurement shorter than 0.001, returns 0 with no nodes. The value shown is
// the parameter's value when a parameter is named, otherwise the measured length.
int build(qm_object* o, gm_model* picture, pemlox_datatype* m) {
  if (m->dimtext_mode < 1) return 0;
  const qm_dimension_text* d = dt(o);
  gm_point p1, p2;
  measuredPoints(o, &p1, &p2);
  gm_vector u;
  const double length = gm_unitvector_build(&p1, &p2, &u);
  if (length < kMinLength) return 0;
  Frame f;
  f.value = d->param[0] ? d->param_value : length;
  gm_vector n;
  qm_perpendicular(&u, d->angle, &n);
  const double s = m->dim_scale;
  // Only these distances scale with dim_scale; the measured points do not. Example: gap 10, offset
  // 90, overshoot 20 at scale 1 give witness lines from 10 to 110 along n and a dimension line at
  // 90.
  const double g = d->gap * s, offset = d->line_offset * s, e = d->overshoot * s;
  const short pen = m->dimtext_side_pen;
  // Bit 0x01 drops the first witness line and 0x02 drops the second.
  if (!(d->witness_flags & 0x01)) {
    const gm_point a = moved(p1, n, g), b = moved(p1, n, offset + e);
    gm_line(picture, pen, &a, &b);
  }
  if (!(d->witness_flags & 0x02)) {
    const gm_point a = moved(p2, n, g), b = moved(p2, n, offset + e);
    gm_line(picture, pen, &a, &b);
  }
  f.d1 = moved(p1, n, offset);
  f.d2 = moved(p2, n, offset);
  f.v = {m->viewpoint[0], m->viewpoint[1], m->viewpoint[2]};
  gm_vector_normalize(&f.v);
  // w = u × n, flipped when it points away from the viewpoint. Example: u = +x and n = +z give -y,
  // which faces (-0.5,-1,0.5) and stays.
  gm_vector_crossproduct(&u, &n, &f.w);
  gm_vector_normalize(&f.w);
  if (gm_vector_dotproduct(&f.w, &f.v) < 0) f.w = {-f.w.x, -f.w.y, -f.w.z};
  // Modes 1 and 2 give the flat form; 3 and above give the placed 3D form.
  if (m->dimtext_mode <= 2) {
    flatDimension(d, f, picture, m->dimtext_mode);
  } else {
    placedDimension(d, f, picture, m);
  }
  return 0;
}

}  // namespace

// Example: -0.04 prints as "-0.0", loses its zero and point to become "-0", and is then turned
// into "0"; 3.04 gives "3" and 0.96 gives "1".
void qm_dimtext_format_value(double value, wchar_t* out, int size) {
  if (!out || size <= 0) return;
  char text[81];
  std::snprintf(text, sizeof text, "%0.*lf", 1, value);
  size_t n = std::strlen(text);
  if (std::strchr(text, '.')) {
    while (n > 1 && text[n - 1] == '0') text[--n] = '\0';
    if (n > 1 && text[n - 1] == '.') text[--n] = '\0';
  }
  if (std::strcmp(text, "-0") == 0) std::strcpy(text, "0");
  int i = 0;
  // The copy stops at size - 1 characters, so 12.5 into a buffer of 3 gives "12".
  for (; text[i] && i + 1 < size; ++i) out[i] = static_cast<wchar_t>(text[i]);
  out[i] = L'\0';
}

void qm_fill_dimension_text(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_dimension_text);
  // The single slot is the condition formula.
  ops->slot_count = 1;
  ops->create = create;
  ops->prepare = prepare;
  ops->read = read;
  ops->evaluate = evaluate;
  ops->transform = transform;
  ops->build = build;
  ops->reference_test = referenceTest;
}
