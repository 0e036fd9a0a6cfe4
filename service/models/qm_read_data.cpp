// Reading the model-data records of a stream: parameters, pens, materials,
// variables, blocks, lamps and font styles.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gm_model.h"
#include "qb_bytes_internal.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qm_read_attrs.h"
#include "qm_read_internal.h"
#include "qm_record_array.h"

namespace {

const int kMaxListItems = 5000;  // text list items of a parameter
// Size of the buffer each list field is read into, so qm_text_field keeps at most 99 characters of
// a field; only the first kListItemChars of those are stored.
const int kListFieldBytes = 100;
const int kListItemChars = 3;
// Upper bound of the rule part r of a variable id nnnrrr.
const int kMaxRuleNumber = 999;

// The array's own size N is passed, so a text is cut to N - 1 characters and terminated, and no
// call site can pass a wrong size.
template <size_t N>
void readText(qbhandle db, qbrecbuf rec, short id, char (&out)[N]) {
  qm_read_text_attr(db, rec, id, out, static_cast<int>(N));
}

// Appends in order and stops at the first append that answers nonzero, keeping the items before
// it; a count of 0 appends nothing.
void appendFloats(qm_record_array* list, const float* items, int count) {
  for (int i = 0; i < count; ++i) {
    if (qm_record_array_append(list, &items[i]) != 0) return;
  }
}

// Up to 5000 comma-separated items, 3 characters each, up to the first
// missing or empty one.
void readTextList(qbhandle db, qbrecbuf rec, qm_param_def* p) {
  // A copy of the whole text, or null when the attribute is absent, in which case the list stays
  // empty; the copy is released after the loop.
  char* text = static_cast<char*>(qbcopyatt(db, rec, 1529, nullptr, nullptr, 0));
  if (!text) return;
  char field[kListFieldBytes];
  // Example "ABCD,E,,F": item 0 stores "ABC" and item 1 stores "E". Field 2 is empty and ends the
  // loop, so "F" is never read and the list holds 2 items.
  for (int n = 0; n < kMaxListItems && qm_text_field(text, ',', n, field, sizeof field) && field[0];
       ++n) {
    // Zeroed so that characters past a short field stay 0.
    qm_param_value item = {};
    for (int i = 0; i < kListItemChars && field[i]; ++i) item.text[i] = field[i];
    // A failed append ends the list with the items taken so far.
    if (qm_record_array_append(&p->list, &item) != 0) break;
  }
  qbreleaseatt(text);
}

void readFloatList(qbhandle db, qbrecbuf rec, qm_record_array* list) {
  int count = 0;
  // Null and a count of 0 when the attribute is absent or empty, so nothing is appended.
  float* items = qm_read_float_array_attr(db, rec, 1329, &count);
  appendFloats(list, items, count);
  qbreleaseatt(items);
}

// Clears the whole value first, so an absent text leaves an empty text and a zero number.
void readShortText(qbhandle db, qbrecbuf rec, short id, qm_param_value* v) {
  *v = {};
  qm_read_text_attr(db, rec, id, v->text, sizeof v->text);
}

// Reinterprets the 32 bits from qbbytes::get32 as a float through memcpy, which avoids a pointer
// cast between unrelated types.
float f32(const unsigned char* p) {
  const int32_t bits = qbbytes::get32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The first 4 bytes are the low half and the next 4 the high half; casting each half to uint32_t
// before widening keeps the sign bit of the low half from spreading into the high 32 bits.
double f64(const unsigned char* p) {
  const uint64_t bits = static_cast<uint32_t>(qbbytes::get32(p)) |
                        (static_cast<uint64_t>(static_cast<uint32_t>(qbbytes::get32(p + 4))) << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// True when the bytes begin with the 8 bytes of kPng or with 'B', 'M'.
bool isImage(const unsigned char* bytes, long length) {
  static const unsigned char kPng[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // The memcmp over kPng needs at least 8 bytes, so shorter data is refused even when it starts
  // with 'BM'.
  if (length <= 7) return false;
  return std::memcmp(bytes, kPng, sizeof kPng) == 0 || (bytes[0] == 'B' && bytes[1] == 'M');
}

// The UTF-8 text, or below 2013060 the older 1252 one when that is absent or
// empty (the header rule, also used by blocks without a version check).
void readName(qbhandle db, qbrecbuf rec, short utf8, short older, wchar_t* out, int chars) {
  qm_read_wtext_attr(db, rec, utf8, out, chars, QM_CHARSET_UTF8);
  // The fallback runs only when the UTF-8 read left the buffer empty, which is also what happens
  // when that attribute is absent.
  if (!out[0]) qm_read_wtext_attr(db, rec, older, out, chars, QM_CHARSET_1252);
}

// Frees both formula slots of a rule that no rules array holds.
void freeRule(qm_variable_rule* rule) {
  qm_fnc_free(&rule->condition);
  qm_fnc_free(&rule->value);
}

void appendRule(qbhandle db, qbrecbuf rec, qm_variable* v) {
  // Zeroed so that an absent formula text leaves its slot empty; both formulas are read whatever
  // their compile results.
  qm_variable_rule rule = {};
  qm_read_formula_attr(db, rec, 1510, &rule.condition);
  qm_read_formula_attr(db, rec, 1525, &rule.value);
  // When the rules array does not take the rule, its compiled formulas are freed here.
  if (qm_record_array_append(&v->rules, &rule) != 0) freeRule(&rule);
}

}  // namespace

// Builds one parameter in a local and appends it to m->params; records past QM_MAX_PARAMS are
// dropped.
void qm_read_param(pemlox_datatype* m, qbhandle db, qbrecbuf rec) {
  if (m->params.count >= QM_MAX_PARAMS) return;
  qm_param_def p = {};
  // Initialised before any read, so the free after a failed append is always valid, including for
  // non-list parameters whose list stays empty.
  qm_record_array_init(&p.list, sizeof(qm_param_value));
  readText(db, rec, 1501, p.name);
  readText(db, rec, 1502, p.description);
  // Short attributes are narrowed to unsigned char, so values outside 0..255 wrap.
  p.kind = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1127, 0));
  p.list_mode = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1128, 0));
  p.flag_a = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1153, 0));
  p.flag_b = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1133, 0));
  const bool text = p.kind == QM_VALUE_TEXT;
  // A list parameter reads only its items and leaves default, step, minimum and maximum at zero.
  if (p.list_mode != 0) {
    if (text) {
      readTextList(db, rec, &p);
    } else {
      readFloatList(db, rec, &p.list);
    }
  } else if (text) {
    readShortText(db, rec, 1526, &p.default_value);
    readShortText(db, rec, 1527, &p.minimum);
    readShortText(db, rec, 1528, &p.maximum);
  } else {
    // Numeric values when the attributes are absent: default 100, step 10, range 1 to 2000.
    p.default_value.number = qm_read_float_attr(db, rec, 1304, 100);
    p.step = qm_read_float_attr(db, rec, 1328, 10);
    p.minimum.number = qm_read_float_attr(db, rec, 1321, 1);
    p.maximum.number = qm_read_float_attr(db, rec, 1323, 2000);
  }
  // On a failed append the parameter is dropped and its list storage is freed.
  if (qm_record_array_append(&m->params, &p) != 0) qm_record_array_free(&p.list);
}

void qm_read_pen(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  // Pen ids run from 1 to QM_PEN_COUNT and map to pens[id - 1]; any other id is ignored.
  if (id < 1 || id > QM_PEN_COUNT) return;
  qm_pen& pen = m->pens[id - 1];
  readText(db, rec, 1501, pen.name);
  pen.line_code = qm_read_short_attr(db, rec, 1111, -1);
  pen.line_code2 = qm_read_short_attr(db, rec, 1112, 0);
  unsigned char rgb[3];
  // The colour changes only when the attribute is present, while display_colour below always takes
  // the value read, (0,0,0) when absent.
  if (qm_read_colour_attr(db, rec, 1103, rgb)) std::memcpy(pen.colour, rgb, sizeof rgb);
  qm_read_colour_attr(db, rec, 1143, rgb);
  std::memcpy(pen.display_colour, rgb, sizeof rgb);
  pen.start_marker = qm_read_short_attr(db, rec, 1139, 0);
  pen.end_marker = qm_read_short_attr(db, rec, 1140, 0);
  pen.marker_nominal = qm_read_float_attr(db, rec, 1331, 0);
  // marker_length starts equal to the nominal value read.
  pen.marker_length = pen.marker_nominal;
  qm_read_formula_attr(db, rec, 1531, &pen.marker_formula);
}

// A material is kept for any id, with the full int id stored as its number.
void qm_read_material(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  qm_material mat = {};
  mat.number = id;
  readText(db, rec, 1501, mat.name);
  mat.shininess = qm_read_short_attr(db, rec, 1126, 50);
  mat.transparency = qm_read_short_attr(db, rec, 1135, 0);
  qm_read_colour_attr(db, rec, 1103, mat.colour);
  long length = 0;
  // The record's attachment and its length; qbreleaseahm below is called on every path, also with
  // null.
  char* attachment = qbgetahm(db, rec, &length);
  if (attachment && length > 0) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(attachment);
    // Only an image attachment is copied, into a block the material owns; other attachment bytes
    // are not kept.
    if (isImage(bytes, length)) {
      mat.image = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
      if (mat.image) {
        std::memcpy(mat.image, bytes, static_cast<size_t>(length));
        mat.image_length = static_cast<int>(length);
      }
    }
    // Texture values are read only when a non-empty attachment exists; without one,
    // texture_setting stays 0 rather than the default 36.
    mat.texture_values[0] = qm_read_float_attr(db, rec, 1302, 0);
    mat.texture_values[1] = qm_read_float_attr(db, rec, 1303, 0);
    mat.texture_setting = qm_read_short_attr(db, rec, 1119, 36);
  }
  qbreleaseahm(attachment);
  // On a failed append the image block is freed here.
  if (qm_record_array_append(&m->materials, &mat) != 0) std::free(mat.image);
}

// Ids nnnrrr: variable n, rule r, both from 1; a variable starts with rule 1
// right after the previous variable, further rules belong to the latest one.
void qm_read_variable(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  // Example: id 2005 gives number 2 and rule 5.
  const int number = id / 1000;
  const int rule = id % 1000;
  if (number < 1 || rule < 1 || rule > kMaxRuleNumber) return;
  if (rule == 1) {
    // A new variable is taken only when its number is one above the count read so far, which keeps
    // the numbering free of gaps: 001001 followed by 003001 drops the second.
    if (number - 1 != m->variables.count) return;
    qm_variable v = {};
    qm_record_array_init(&v.list, sizeof(float));
    qm_record_array_init(&v.rules, sizeof(qm_variable_rule));
    readText(db, rec, 1501, v.name);
    readText(db, rec, 1502, v.description);
    v.flag_a = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1153, 0));
    v.table_flag = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1128, 0));
    v.visible = static_cast<unsigned char>(qm_read_short_attr(db, rec, 1131, 0));
    // A table variable keeps the float list and no rule; any other variable gets this record as
    // rule 1.
    if (v.table_flag) {
      readFloatList(db, rec, &v.list);
    } else {
      appendRule(db, rec, &v);
    }
    // When the variables array does not take v, the formulas of each rule and then both arrays are
    // freed.
    if (qm_record_array_append(&m->variables, &v) != 0) {
      for (int r = 0; r < v.rules.count; ++r) {
        freeRule(static_cast<qm_variable_rule*>(qm_record_array_at(&v.rules, r)));
      }
      qm_record_array_free(&v.rules);
      qm_record_array_free(&v.list);
    }
    return;
  }
  // Rules 2 and up attach only to the latest variable, whose number equals the count, so number -
  // 1 is a valid index.
  if (number != m->variables.count) return;
  appendRule(db, rec, static_cast<qm_variable*>(qm_record_array_at(&m->variables, number - 1)));
}

bool qm_block_drawing(const unsigned char* bytes, long length, int form, gm_model* drawing) {
  // A form 1 item is a 2-byte kind, a 2-byte attr and three 4-byte floats (16 bytes); a form 0
  // item has the same two 16-bit values and three 8-byte doubles (28 bytes). Any other form gives
  // 0 and fails.
  const int64_t itemSize = form == 1 ? 16 : form == 0 ? 28 : 0;
  if (!bytes || itemSize == 0 || length < 4) return false;
  // The leading 32-bit count. Example: form 1 with count 2 needs a whole length of exactly 4 + 16
  // x 2 = 36 bytes.
  const int32_t n = qbbytes::get32(bytes);
  // 64-bit arithmetic: no count can wrap around to a matching length.
  if (n < 0 || 4 + itemSize * n != static_cast<int64_t>(length)) return false;
  for (int32_t i = 0; i < n; ++i) {
    // The offset is computed in 64 bits from the checked count.
    const unsigned char* p = bytes + 4 + itemSize * i;
    gm_node node = {};
    node.kind = qbbytes::get16(p);
    node.attr = qbbytes::get16(p + 2);
    if (form == 1) {
      node.x = f32(p + 4);
      node.y = f32(p + 8);
      node.z = f32(p + 12);
    } else {
      node.x = f64(p + 4);
      node.y = f64(p + 12);
      node.z = f64(p + 20);
    }
    // A failed append releases the nodes added so far and answers false.
    if (gm_model_append_node(drawing, &node) != 0) {
      gm_model_release(drawing);
      return false;
    }
  }
  return true;
}

void qm_read_block(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  qm_block block = {};
  block.number = id;
  // At most 30 characters plus the terminator.
  readName(db, rec, 1505, 1501, block.name, 31);
  long length = 0;
  char* attachment = qbgetahm(db, rec, &length);
  if (attachment) {
    // Form defaults to 0 when absent.
    const int form = qm_read_short_attr(db, rec, 1125, 0);
    // The result is not checked: a block whose drawing fails the check is still appended.
    qm_block_drawing(reinterpret_cast<const unsigned char*>(attachment), length, form,
                     &block.drawing);
  }
  qbreleaseahm(attachment);
  // On a failed append the block's drawing is released here.
  if (qm_record_array_append(&m->blocks, &block) != 0) gm_model_release(&block.drawing);
}

void qm_read_lamp(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  gm_point p;
  // Id 0 is the ambient light, read from the same attribute as a lamp's first colour; it is
  // (0,0,0) when absent.
  if (id == 0) {
    qm_read_point_attr(db, rec, 1468, &p);
    m->ambient[0] = static_cast<float>(p.x);
    m->ambient[1] = static_cast<float>(p.y);
    m->ambient[2] = static_cast<float>(p.z);
    return;
  }
  // Ids 1 to QM_LAMP_COUNT fill lamps[id - 1]; other ids are ignored.
  if (id < 1 || id > QM_LAMP_COUNT) return;
  qm_lamp& lamp = m->lamps[id - 1];
  lamp.kind = qm_read_short_attr(db, rec, 1115, 2);
  qm_read_point_attr(db, rec, 1451, &p);
  lamp.position[0] = static_cast<float>(p.x);
  lamp.position[1] = static_cast<float>(p.y);
  lamp.position[2] = static_cast<float>(p.z);
  // The three colour triples of a lamp, each (0,0,0) when absent.
  const short colourAttrs[3] = {1468, 1469, 1470};
  for (int c = 0; c < 3; ++c) {
    qm_read_point_attr(db, rec, colourAttrs[c], &p);
    lamp.colours[c][0] = static_cast<float>(p.x);
    lamp.colours[c][1] = static_cast<float>(p.y);
    lamp.colours[c][2] = static_cast<float>(p.z);
  }
  // lamp_count is the highest lamp id read, not the number of records: a lone lamp 3 gives 3.
  if (id > m->lamp_count) m->lamp_count = static_cast<short>(id);
}

void qm_read_font_style(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int id) {
  qm_font_style style = {};
  style.number = id;
  // A face takes at most 40 characters plus the terminator.
  qm_read_wtext_attr(db, rec, 1533, style.face, 41, QM_CHARSET_UTF8);
  qm_read_wtext_attr(db, rec, 1532, style.face2, 41, QM_CHARSET_UTF8);
  style.size = qm_read_float_attr(db, rec, 1303, 1);
  qm_read_colour_attr(db, rec, 1103, style.colour);
  // A style the array does not take is dropped; it holds nothing to free.
  qm_record_array_append(&m->font_styles, &style);
}
