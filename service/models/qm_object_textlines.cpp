// Text lines (340): a fixed text, a number computed by a formula between a
// prefix and a suffix, or a tag text that the client fills in, placed as one
// text line of the picture; and the tag functions of the model interface.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_text.h"
#include "qm_fnc_internal.h"
#include "qm_model_internal.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_textlines.h"

namespace {

// Values of attribute 1127. A fixed text draws `fixed`. A value text composes prefix, number and
// suffix into `shown`. A tag text copies `fixed` into `shown` in prepare, and qm_tagtext_update
// can replace it.
enum { kFixedText = 0, kValueText = 1, kTagText = 2 };

// readText's buffer holds kMaxText + 1 wide characters so the terminator fits.
const int kMaxText = 200;      // wide characters of a text
const size_t kMaxShown = 195;  // characters of a composed value text
const int kMaxFontName = 40;
const double kMinHeight = 0.05;  // a smaller current height takes the stored one
// Estimated text width = characters × height × 0.65; for example, 10 characters at height 2 give
// 13.
const double kWidthFactor = 0.65;

#pragma pack(push, 1)
// The record is packed to single bytes, so the formula slots may be unaligned. The helpers below
// copy a slot to an aligned local before passing its address and write it back afterwards. The
// stored_ fields hold what was read. The plain fields are current values: prepare sets them from
// the stored ones, and translate, transform and evaluate change them.
struct TextLine {
  qm_object header;
  gm_point position;
  gm_point stored_position;    // 1451
  gm_vector stored_direction;  // 1466: the normal of the text's plane
  gm_vector direction;
  float stored_angle;  // 1305, degrees: turns the baseline
  float angle;
  float stored_height;  // 1303
  float height;
  float value;                // the value formula's last result
  unsigned short flags;       // 1105; 0xF000 are picture flags
  int font_style;             // 1205: one of the model's font styles
  unsigned short font_attr;   // 1141
  unsigned short style_bits;  // 1133: bold, italic, underline switches
  unsigned short kind;        // 1127
  short decimals;             // 1142; negative: at most, trailing zeros dropped
  char tag[QM_TAG_NAME];      // 1501
  wchar_t* fixed;             // 1534
  wchar_t* shown;
  wchar_t* prefix;                 // 1538
  wchar_t* suffix;                 // 1539
  qm_formula_slot condition;       // 1510
  qm_formula_slot height_formula;  // 1513
  qm_formula_slot value_formula;   // 1525, slot 0
};
#pragma pack(pop)

TextLine* tl(qm_object* o) { return reinterpret_cast<TextLine*>(o); }
const TextLine* tl(const qm_object* o) { return reinterpret_cast<const TextLine*>(o); }

// A heap copy of a non-empty text of at most max characters, else null.
wchar_t* copyText(const wchar_t* text, size_t max = kMaxText) {
  // A null or empty text gives null, which build treats as nothing to draw; a text of 300
  // characters is cut to 200.
  if (!text || !text[0]) return nullptr;
  size_t n = std::wcslen(text);
  if (n > max) n = max;
  wchar_t* copy = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, text, n * sizeof(wchar_t));
  copy[n] = L'\0';
  return copy;
}

// Takes ownership of text, which may be null, and frees the previous shown text.
void setShown(qm_object* o, wchar_t* text) {
  std::free(tl(o)->shown);
  tl(o)->shown = text;
}

// Formula slots sit packed in the record: calculated through a copy.
int calcField(HWND owner, const qm_formula_slot& field, const qm_value_table* table, double* out) {
  const qm_formula_slot slot = field;
  return qm_fnc_calc(owner, &slot, table, out);
}

// Copies the slot in and back out, because reading replaces the slot's contents.
void readFormula(qbhandle db, qbrecbuf rec, short id, qm_formula_slot& field) {
  qm_formula_slot slot = field;
  qm_read_formula_attr(db, rec, id, &slot);
  field = slot;
}

// Null when the attribute cannot be read or is empty.
wchar_t* readText(qbhandle db, qbrecbuf rec, short id) {
  wchar_t text[kMaxText + 1];
  if (!qm_read_wtext_attr(db, rec, id, text, kMaxText + 1, QM_CHARSET_UTF8)) return nullptr;
  return copyText(text);
}

qm_object* create() {
  qm_object* o = qm_alloc_object(QM_TYPE_TEXT_LINE, sizeof(TextLine));
  if (!o) return nullptr;
  tl(o)->stored_direction = {0, 0, 1};
  tl(o)->direction = {0, 0, 1};
  tl(o)->stored_height = 100;
  return o;
}

// Each pointer and slot is reset after freeing, so a second call or a later overwrite of the field
// does not free the same memory twice.
void freeOwned(TextLine* t) {
  for (wchar_t** s : {&t->fixed, &t->shown, &t->prefix, &t->suffix}) {
    std::free(*s);
    *s = nullptr;
  }
  for (qm_formula_slot* field : {&t->condition, &t->height_formula, &t->value_formula}) {
    qm_formula_slot slot = *field;
    qm_fnc_free(&slot);
    *field = slot;
  }
}

void destroy(qm_object* o) {
  freeOwned(tl(o));
  gm_model_release(&o->picture);
  std::free(o);
}

// After memcpy, dest's own picture is put back, so the two records do not share one picture. The
// texts and formula slots are then deep-copied so each record owns its own. Each target slot
// starts empty, so qm_fnc_copy never sees the source's handles that memcpy duplicated.
void copy(qm_object* dest, const qm_object* source) {
  TextLine* d = tl(dest);
  const TextLine* s = tl(source);
  freeOwned(d);
  const gm_model picture = dest->picture;
  std::memcpy(d, s, sizeof *d);
  dest->picture = picture;
  d->fixed = copyText(s->fixed);
  d->shown = copyText(s->shown);
  d->prefix = copyText(s->prefix);
  d->suffix = copyText(s->suffix);
  const qm_formula_slot* from[3] = {&s->condition, &s->height_formula, &s->value_formula};
  qm_formula_slot* to[3] = {&d->condition, &d->height_formula, &d->value_formula};
  for (int i = 0; i < 3; ++i) {
    const qm_formula_slot source_slot = *from[i];
    qm_formula_slot slot = {};
    qm_fnc_copy(&slot, &source_slot);
    *to[i] = slot;
  }
}

// freeOwned runs before texts and formulas are read, so a second read replaces them instead of
// leaking them. Decimals are read only for value texts, and the tag only for tag texts.
void read(qm_object* o, qbhandle db, qbrecbuf rec) {
  TextLine* t = tl(o);
  qm_read_common_attrs(o, db, rec, 1);
  gm_point p;
  qm_read_point_attr(db, rec, 1451, &p);
  t->stored_position = p;
  // A missing normal attribute gives the +z direction.
  if (!qm_read_point_attr(db, rec, 1466, &p)) p = {0, 0, 1};
  t->stored_direction = p;
  t->stored_angle = qm_read_float_attr(db, rec, 1305, 0);
  t->stored_height = qm_read_float_attr(db, rec, 1303, 0);
  t->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, 1105, 0));
  t->font_style = qm_read_long_attr(db, rec, 1205, 0);
  t->font_attr = static_cast<unsigned short>(qm_read_short_attr(db, rec, 1141, 0));
  t->style_bits = static_cast<unsigned short>(qm_read_short_attr(db, rec, 1133, 0));
  t->kind = static_cast<unsigned short>(qm_read_short_attr(db, rec, 1127, 0));
  t->decimals = t->kind == kValueText ? qm_read_short_attr(db, rec, 1142, 0) : 0;
  // Zero-filled, so a text of another kind, or one whose tag attribute is missing, stores an empty
  // tag.
  char tag[QM_TAG_NAME] = {};
  if (t->kind == kTagText) qm_read_text_attr(db, rec, 1501, tag, QM_TAG_NAME);
  std::memcpy(t->tag, tag, sizeof tag);
  freeOwned(t);
  if (t->kind == kFixedText || t->kind == kTagText) t->fixed = readText(db, rec, 1534);
  if (t->kind == kValueText) {
    t->prefix = readText(db, rec, 1538);
    t->suffix = readText(db, rec, 1539);
    readFormula(db, rec, 1525, t->value_formula);
  }
  readFormula(db, rec, 1510, t->condition);
  readFormula(db, rec, 1513, t->height_formula);
}

int refpointCount(const qm_object*) { return 1; }

// The single reference point is the current position, which translate and transform move.
int refpoints(const qm_object* o, gm_point* buffer) {
  buffer[0] = tl(o)->position;
  return 1;
}

// Resets the current values from the stored ones. A tag text starts by showing its fixed text; a
// value text shows nothing until evaluate composes it.
void prepare(qm_object* o) {
  TextLine* t = tl(o);
  t->position = t->stored_position;
  t->direction = t->stored_direction;
  t->height = t->stored_height;
  t->angle = t->stored_angle;
  setShown(o, t->kind == kTagText ? copyText(t->fixed) : nullptr);
}

void translate(qm_object* o, const gm_vector* v) {
  const gm_point p = tl(o)->position;
  tl(o)->position = {p.x + v->x, p.y + v->y, p.z + v->z};
}

void transform(qm_object* o, const gm_cs* cs, int inverse) {
  TextLine* t = tl(o);
  gm_point p = t->position;
  qm_transform_point(&p, cs, inverse);
  t->position = p;
  gm_vector d = t->direction;
  double angle = t->angle;
  qm_transform_axis_roll(&d, &angle, cs, inverse);
  t->direction = d;
  t->angle = static_cast<float>(angle);
}

// "%0.*f" with d decimals, or with -d decimals and the trailing zeros (and
// then the point) dropped when d is negative.
std::wstring number(double value, int decimals) {
  char text[400];
  // Example: 2.5 with decimals -3 prints "2.500", which trims to "2.5"; 3.0 becomes "3.000", then
  // "3.", then "3". With decimals 2 the result is "2.50".
  std::snprintf(text, sizeof text, "%0.*f", decimals < 0 ? -decimals : decimals, value);
  if (decimals < 0 && std::strchr(text, '.')) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '0') text[--n] = '\0';
    if (n > 0 && text[n - 1] == '.') text[--n] = '\0';
  }
  return std::wstring(text, text + std::strlen(text));
}

// The condition suppresses the text when it evaluates to below 0.1. A failed height formula makes
// the result -1. Only value texts go on to the value formula; the result is stored as a float
// before formatting. Example: prefix "L=", value 2.5, decimals -3 and suffix " m" show "L=2.5 m".
int evaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  TextLine* t = tl(o);
  double c = 0;
  o->suppressed =
      t->condition.count > 0 && calcField(owner, t->condition, table, &c) == 0 && c < 0.1;
  double h = 0;
  const bool hasHeight = t->height_formula.count > 0;
  const bool heightOk = !hasHeight || calcField(owner, t->height_formula, table, &h) == 0;
  if (hasHeight && heightOk) t->height = static_cast<float>(h);
  if (t->kind != kValueText) return heightOk ? 0 : -1;
  double v = 0;
  const bool hasValue = t->value_formula.count > 0;
  const bool valueOk = !hasValue || calcField(owner, t->value_formula, table, &v) == 0;
  if (hasValue && valueOk) t->value = static_cast<float>(v);
  // A failure of either formula clears the shown text, so build draws nothing for this value text.
  if (!heightOk || !valueOk) {
    setShown(o, nullptr);
    return -1;
  }
  std::wstring shown = t->prefix ? t->prefix : L"";
  shown += number(t->value, t->decimals);
  if (t->suffix) shown += t->suffix;
  setShown(o, copyText(shown.c_str(), kMaxShown));
  return 0;
}

// The face name of the model's font style with that id, else "Arial".
std::wstring fontName(const pemlox_datatype* m, int id) {
  const qm_font_style* styles = static_cast<const qm_font_style*>(m->font_styles.items);
  for (int i = 0; i < m->font_styles.count; ++i) {
    if (styles[i].number != id) continue;
    // A face name longer than 40 characters is cut at kMaxFontName.
    const size_t n = wcsnlen(styles[i].face, kMaxFontName);
    return std::wstring(styles[i].face, n);
  }
  return L"Arial";
}

// A fixed text draws `fixed`, and every other kind draws `shown`; with nothing to show it returns
// 0 without drawing. The baseline is taken perpendicular to the text's normal and turned by the
// current angle. Style bits 0x01, 0x02 and 0x04 are passed as three separate switches.
int build(qm_object* o, gm_model* picture, pemlox_datatype* m) {
  const TextLine* t = tl(o);
  const wchar_t* source = t->kind == kFixedText ? t->fixed : t->shown;
  if (!source || !source[0]) return 0;
  const std::wstring text(source, wcsnlen(source, kMaxText));
  gm_vector baseline;
  const gm_vector normal = t->direction;
  qm_perpendicular(&normal, t->angle, &baseline);
  const std::wstring font = fontName(m, t->font_style);
  // A current height below 0.05, for example 0 from a formula, draws at the stored height instead.
  const double h = t->height < kMinHeight ? t->stored_height : t->height;
  const double width = static_cast<double>(text.size()) * h * kWidthFactor;
  const gm_point at = t->position;
  gm_wtextline_a(picture, &at, &baseline, &normal, width, h, text.c_str(),
                 t->style_bits & 0x01 ? 1 : 0, t->style_bits & 0x02 ? 1 : 0,
                 t->style_bits & 0x04 ? 1 : 0, font.c_str(), o->colour[0], o->colour[1],
                 o->colour[2], t->font_attr);
  return 0;
}

unsigned short pictureFlags(const qm_object* o) { return tl(o)->flags & 0xF000; }

// The type is checked first because the TextLine view of the record is valid only for text lines.
bool isTagText(const qm_object* o) {
  return o->type == QM_TYPE_TEXT_LINE && tl(o)->kind == kTagText;
}

std::string tagOf(const qm_object* o) {
  char tag[QM_TAG_NAME];
  std::memcpy(tag, tl(o)->tag, sizeof tag);
  // The tag field may fill all QM_TAG_NAME bytes without a terminator, so the copy is terminated
  // here.
  tag[QM_TAG_NAME - 1] = '\0';
  return tag;
}

}  // namespace

void qm_fill_text_line(qm_handler_set* ops) {
  ops->record_size = sizeof(TextLine);
  // Three formula slots: condition, height and value.
  ops->slot_count = 3;
  ops->create = create;
  ops->free = destroy;
  ops->copy = copy;
  ops->refpoint_count = refpointCount;
  ops->refpoints = refpoints;
  ops->prepare = prepare;
  ops->translate = translate;
  ops->transform = transform;
  ops->read = read;
  ops->evaluate = evaluate;
  ops->build = build;
  ops->picture_flags = pictureFlags;
}

// Releases the list first, so a failed call leaves it empty. Tags are gathered in model order and
// compared without case, so "A", "a", "B" give "A", "B"; the first spelling is kept. Returns -1
// for an invalid model or null list, 0 with an empty list when there are no tags, and -2 if
// allocation fails.
int qm_tagarray_get(pemlox_datatype* h, qm_tag_list* list) {
  if (list) qm_tagarray_release(list);
  if (!qm_model_valid(h) || !list) return -1;
  std::vector<std::string> tags;
  for (const qm_object* o = h->objects; o; o = o->next) {
    if (!isTagText(o)) continue;
    const std::string tag = tagOf(o);
    bool seen = false;
    for (const std::string& t : tags)
      seen = seen || qm_fnc_compare_nocase(t.c_str(), tag.c_str()) == 0;
    if (!seen) tags.push_back(tag);
  }
  if (tags.empty()) return 0;
  list->items = static_cast<char(*)[QM_TAG_NAME]>(std::calloc(tags.size(), QM_TAG_NAME));
  if (!list->items) return -2;
  for (size_t i = 0; i < tags.size(); ++i) {
    // The rows come zeroed from calloc and at most QM_TAG_NAME - 1 characters are copied, so every
    // item stays terminated.
    std::strncpy(list->items[i], tags[i].c_str(), QM_TAG_NAME - 1);
  }
  list->count = static_cast<int>(tags.size());
  return 0;
}

void qm_tagarray_release(qm_tag_list* list) {
  if (!list) return;
  std::free(list->items);
  list->items = nullptr;
  list->count = 0;
}

// Every tag text whose tag matches without case gets its own copy of text; a null or empty text
// clears what it shows. The result is 0 even when nothing matches. A later prepare puts the fixed
// text back.
int qm_tagtext_update(pemlox_datatype* h, const char* tag, const wchar_t* text) {
  if (!qm_model_valid(h) || !tag) return -1;
  for (qm_object* o = h->objects; o; o = o->next) {
    if (isTagText(o) && qm_fnc_compare_nocase(tagOf(o).c_str(), tag) == 0)
      setShown(o, copyText(text));
  }
  return 0;
}
