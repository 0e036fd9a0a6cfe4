// Bitmap references (341): a picture placed in the model's x-y plane whose
// image bytes the record carries as its attachment. The picture gets an
// external-reference run; clients fetch the images by the bitmap numbers
// (qm_2dbmp_count, qm_2dbmp_at).
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gm_attribute_nodes.h"
#include "gm_model.h"
#include "qb_records.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"

namespace {

#pragma pack(push, 1)
// Packed so the fields follow the header directly; the static_assert below ties number to where
// the stream reader writes it.
struct BitmapRef {
  qm_object header;
  unsigned short flags;      // 1105; 0xF000 are picture flags
  int number;                // 1, 2, 3 ... in list order after a read
  // When bit 0x01 is set, the height formula is skipped, and the same bit is handed to gm_xref.
  unsigned short options;    // 1133; 0x01: only the width has a formula
  gm_point stored_position;  // 1451
  gm_point position;
  float stored_width, stored_height;  // 1301, 1302
  float width, height;
  int image_length;
  // Freed by releaseOwned, duplicated by bitmapCopy, and lent without copying by qm_2dbmp_at.
  unsigned char* image;            // owned; a copy of the attachment
  qm_formula_slot condition;       // 1510, slot 2
  qm_formula_slot width_formula;   // 1511, slot 1
  qm_formula_slot height_formula;  // 1512, slot 0
};
#pragma pack(pop)

// The stream reader numbers the records through the leading fields.
static_assert(offsetof(BitmapRef, number) == offsetof(qm_bitmap_fields, number),
              "the bitmap number where the reader numbers it");

const short kFlagsAttr = 1105;
const short kOptionsAttr = 1133;
const short kPositionAttr = 1451;
const unsigned short kWidthOnly = 0x01;
const long kMinImageLength = 11;  // shorter attachments carry no image
const float kMinSize = 1e-4f;
const double kConditionLimit = 0.1;
const int kBitmapKind = 1;  // of the reference run

BitmapRef* bitmap(qm_object* o) { return reinterpret_cast<BitmapRef*>(o); }
const BitmapRef* bitmap(const qm_object* o) { return reinterpret_cast<const BitmapRef*>(o); }

// Width-only and 100 by 50 until a read. bitmapRead then sets options, width and height from the
// record, with its own fallbacks.
qm_object* bitmapNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_BITMAP_REFERENCE, sizeof(BitmapRef));
  if (!o) return nullptr;
  BitmapRef* b = bitmap(o);
  b->options = kWidthOnly;
  b->stored_width = b->width = 100;
  b->stored_height = b->height = 50;
  return o;
}

// Leaves the image null with length 0, so the record holds no image; bitmapCopy relies on this
// before overwriting the record.
void releaseOwned(BitmapRef* b) {
  std::free(b->image);
  b->image = nullptr;
  b->image_length = 0;
  qm_formula_slot* slots[3] = {&b->condition, &b->width_formula, &b->height_formula};
  for (qm_formula_slot* s : slots) {
    qm_formula_slot slot = *s;
    qm_fnc_free(&slot);
    *s = slot;
  }
}

void bitmapFree(qm_object* o) {
  releaseOwned(bitmap(o));
  gm_model_release(&o->picture);
  std::free(o);
}

// A deep copy: the image bytes and the formulas are duplicated; the copy has
// no picture of its own and is in no list.
void bitmapCopy(qm_object* dest, const qm_object* source) {
  // The memcpy below also copies the source's image pointer and formula slots, so the later steps
  // replace them with fresh copies. Without that, both records would free the same buffers. If
  // malloc fails, the copy simply has no image.
  BitmapRef* d = bitmap(dest);
  const BitmapRef* s = bitmap(source);
  releaseOwned(d);
  gm_model_release(&dest->picture);
  std::memcpy(d, s, sizeof *d);
  dest->next = nullptr;
  dest->picture = gm_model{};
  d->image = nullptr;
  d->image_length = 0;
  if (s->image && s->image_length > 0) {
    d->image = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(s->image_length)));
    if (d->image) {
      std::memcpy(d->image, s->image, static_cast<size_t>(s->image_length));
      d->image_length = s->image_length;
    }
  }
  const qm_formula_slot* from[3] = {&s->condition, &s->width_formula, &s->height_formula};
  qm_formula_slot* to[3] = {&d->condition, &d->width_formula, &d->height_formula};
  for (int i = 0; i < 3; ++i) {
    const qm_formula_slot source_slot = *from[i];
    qm_formula_slot slot = {};
    qm_fnc_copy(&slot, &source_slot);
    *to[i] = slot;
  }
}

// Reads through a local copy and back, keeping the address of a packed member out of the call.
void readFormula(qbhandle db, qbrecbuf rec, short attr, qm_formula_slot* field) {
  qm_formula_slot slot = *field;
  qm_read_formula_attr(db, rec, attr, &slot);
  *field = slot;
}

void bitmapRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  BitmapRef* b = bitmap(o);
  qm_read_common_attrs(o, db, rec, 0);
  b->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  b->options = static_cast<unsigned short>(qm_read_short_attr(db, rec, kOptionsAttr, 0));
  gm_point p;
  qm_read_point_attr(db, rec, kPositionAttr, &p);
  b->stored_position = p;
  b->stored_width = qm_read_float_attr(db, rec, 1301, 100);
  b->stored_height = qm_read_float_attr(db, rec, 1302, 100);
  long length = 0;
  // Only an attachment of at least kMinImageLength bytes is copied; the buffer goes back to
  // qbreleaseahm either way.
  char* attachment = qbgetahm(db, rec, &length);
  if (attachment && length >= kMinImageLength) {
    b->image = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
    if (b->image) {
      std::memcpy(b->image, attachment, static_cast<size_t>(length));
      b->image_length = static_cast<int>(length);
    }
  }
  qbreleaseahm(attachment);
  readFormula(db, rec, 1510, &b->condition);
  readFormula(db, rec, 1511, &b->width_formula);
  readFormula(db, rec, 1512, &b->height_formula);
}

int bitmapRefpointCount(const qm_object*) { return 4; }

// The corners run from the position along +x, then +y. Position (0,0,0) with 100 by 50 gives
// (100,0,0), (100,50,0) and (0,50,0).
int bitmapRefpoints(const qm_object* o, gm_point* buffer) {
  const BitmapRef* b = bitmap(o);
  const gm_point p = b->position;
  const double w = b->width, h = b->height;
  buffer[0] = p;
  buffer[1] = {p.x + w, p.y, p.z};
  buffer[2] = {p.x + w, p.y + h, p.z};
  buffer[3] = {p.x, p.y + h, p.z};
  return 4;
}

// Resets the working position and size from the stored ones before each pass of translate and
// evaluate.
void bitmapPrepare(qm_object* o) {
  BitmapRef* b = bitmap(o);
  b->position = b->stored_position;
  b->width = b->stored_width;
  b->height = b->stored_height;
}

void bitmapTranslate(qm_object* o, const gm_vector* v) {
  const gm_point p = bitmap(o)->position;
  bitmap(o)->position = {p.x + v->x, p.y + v->y, p.z + v->z};
}

// 0, or -1 when a size formula failed (the value is then kept).
int evaluateInto(HWND owner, const qm_formula_slot& slot, const qm_value_table* table,
                 float* value) {
  // A slot with no formula returns 0 without touching *value.
  if (slot.count <= 0) return 0;
  double x = 0;
  if (qm_fnc_calc(owner, &slot, table, &x) < 0) return -1;
  *value = static_cast<float>(x);
  return 0;
}

// The width formula always runs; the height formula runs only when kWidthOnly is clear. Either one
// failing makes the result -1, while the other value still applies. A size under kMinSize
// suppresses the bitmap regardless of the condition.
int bitmapEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  BitmapRef* b = bitmap(o);
  const qm_formula_slot condition = b->condition;
  double c = 0;
  // Only a condition that computes with result 0 and gives less than 0.1 suppresses the bitmap.
  o->suppressed =
      condition.count > 0 && qm_fnc_calc(owner, &condition, table, &c) == 0 && c < kConditionLimit;
  float width = b->width, height = b->height;
  int result = evaluateInto(owner, b->width_formula, table, &width);
  if (!(b->options & kWidthOnly) && evaluateInto(owner, b->height_formula, table, &height) != 0)
    result = -1;
  b->width = width;
  b->height = height;
  if (width < kMinSize || height < kMinSize) o->suppressed = 1;
  return result;
}

// Always in the model's x-y plane: the width along +x, the height along +y.
int bitmapBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  const BitmapRef* b = bitmap(o);
  // The picture refers to bitmap base + number: number 2 over a base of 10 gives 12. An invalid
  // model uses base 0.
  const int base = qm_model_valid(model) ? model->bitmap_base : 0;
  const gm_point p = b->position;
  const gm_vector x = {1, 0, 0}, normal = {0, 0, 1};
  gm_xref(picture, kBitmapKind, base + b->number, b->options & kWidthOnly, 0, &p, &x, &normal,
          b->width, b->height);
  return 0;
}

unsigned short bitmapPictureFlags(const qm_object* o) { return bitmap(o)->flags & 0xF000; }

}  // namespace

void qm_fill_bitmap_reference(qm_handler_set* ops) {
  ops->record_size = sizeof(BitmapRef);
  ops->slot_count = 3;
  ops->create = bitmapNew;
  ops->free = bitmapFree;
  ops->copy = bitmapCopy;
  ops->read = bitmapRead;
  ops->refpoint_count = bitmapRefpointCount;
  ops->refpoints = bitmapRefpoints;
  ops->prepare = bitmapPrepare;
  ops->translate = bitmapTranslate;
  ops->evaluate = bitmapEvaluate;
  ops->build = bitmapBuild;
  ops->picture_flags = bitmapPictureFlags;
}

// Counts bitmap objects in list order, the same order qm_2dbmp_at indexes. An invalid model gives
// 0.
int qm_2dbmp_count(pemlox_datatype* h) {
  if (!qm_model_valid(h)) return 0;
  int count = 0;
  for (const qm_object* o = h->objects; o; o = o->next) {
    if (o->type == QM_TYPE_BITMAP_REFERENCE) ++count;
  }
  return count;
}

// Clears *out first, so any failure leaves it zeroed. On success, image points into the object's
// own buffer and is valid only while that object keeps it. A record without an image returns 0
// with image null.
int qm_2dbmp_at(pemlox_datatype* h, int i, qm_2dbmp_record* out) {
  if (out) std::memset(out, 0, sizeof *out);
  if (!qm_model_valid(h) || !out || i < 0) return -1;
  int index = 0;
  for (const qm_object* o = h->objects; o; o = o->next) {
    // index advances only for bitmap objects, since the type test short-circuits first, so i
    // counts bitmaps alone.
    if (o->type != QM_TYPE_BITMAP_REFERENCE || index++ != i) continue;
    const BitmapRef* b = bitmap(o);
    out->number = b->number;
    if (b->image && b->image_length > 0) {
      out->image = b->image;
      out->image_length = b->image_length;
    }
    return 0;
  }
  // Reached when i is at or beyond the number of bitmaps.
  return -1;
}
