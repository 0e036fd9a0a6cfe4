// Reading a model stream: record keys, the header "00", dispatch of every
// record by its class, the fix-ups after reading, and reading from bytes.
#include "qm_read.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "ddq.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_streams.h"
#include "qm_model_internal.h"
#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_read_attrs.h"
#include "qm_read_internal.h"
#include "qm_record_array.h"

namespace {

// Used for the format version when the header lacks attribute 1204.
const int kDefaultVersion = 2003100;
const int kSkinFlagsVersion = 2003110;  // skins older than this get the flag rewrite
const char kHeaderClass[] = "00";

// Record kinds of the data classes. kindOf returns these for the classes below before it looks at
// object type codes, and readRecord treats any other non-zero kind as an object type.
enum Kind { kParam = 1, kPen, kMaterial, kVariable, kBlock, kLamp, kFontStyle };

struct ClassKind {
  char cls[3];
  short kind;
};

// The classes of model data; the object classes come from the type table.
const ClassKind kDataClasses[] = {
    {"AP", kParam}, {"PE", kPen},  {"MA", kMaterial},  {"VR", kVariable},
    {"BD", kBlock}, {"QL", kLamp}, {"FS", kFontStyle},
};

// Maps a two-character class to a data kind or to an object type code from the type table, and to
// 0 for any other class, which readRecord skips.
int kindOf(const char* cls) {
  for (const ClassKind& c : kDataClasses) {
    if (std::strcmp(c.cls, cls) == 0) return c.kind;
  }
  int count = 0;
  const qm_object_type* types = qm_object_types(&count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(types[i].cls, cls) == 0) return types[i].code;
  }
  return 0;
}

// The key of a record: its class text and its id as a number (0 when the
// id reads as no number or a negative one).
struct RecordKey {
  char cls[3];
  int id;
};

struct KeyLayout {
  short classLength = 0;
  short objectLength = 0;
  bool numeric = false;
};

// Reads the class and object lengths of record ids from the stream's description and clamps
// negative lengths to 0. A non-zero id type means the object part holds a binary number.
KeyLayout keyLayout(qbhandle db) {
  KeyLayout k;
  short keyLength = 0;
  short keyKind = 0;
  ddq_getIDinfo(qbgetddq(db), &keyLength, &keyKind, &k.classLength, &k.objectLength);
  k.numeric = qbgetIDtype(db) != 0;
  if (k.classLength < 0) k.classLength = 0;
  if (k.objectLength < 0) k.objectLength = 0;
  return k;
}

// Drops trailing bytes 1 to 32, then accepts digits only. "000001 " gives 1, while an empty id, a
// leading blank, a sign, any other character or a value past INT_MAX gives 0.
int idFromText(const char* text, size_t length) {
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) >= 1 &&
         static_cast<unsigned char>(text[length - 1]) <= 32) {
    --length;
  }
  if (length == 0) return 0;
  long long value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return 0;
  }
  return static_cast<int>(value);
}

// When the id cannot be read, the key keeps an empty class, and readRecord skips such a key. The
// object buffer has 4 spare bytes, so the 4-byte copy below stays inside it even when objectLength
// is under 4.
RecordKey keyOf(qbhandle db, const KeyLayout& layout, qbrecbuf rec) {
  RecordKey key = {{0, 0, 0}, 0};
  std::vector<char> cls(static_cast<size_t>(layout.classLength) + 1, '\0');
  std::vector<char> object(static_cast<size_t>(layout.objectLength) + 4, '\0');
  if (qbgetID(db, rec, cls.data(), object.data()) != 0) return key;
  // Two characters name the class; trailing blanks of a shorter one drop.
  for (int i = 0; i < 2 && i < layout.classLength; ++i) key.cls[i] = cls[static_cast<size_t>(i)];
  if (key.cls[1] == ' ') key.cls[1] = '\0';
  if (key.cls[0] == ' ') key.cls[0] = '\0';
  if (layout.classLength > 2 && cls[2] != ' ' && cls[2] != '\0')
    key.cls[0] = '\0';  // longer: no class of ours
  if (layout.numeric) {
    int32_t n = 0;
    std::memcpy(&n, object.data(), sizeof n);
    // A negative binary id reads as 0, as a bad text id does.
    key.id = n < 0 ? 0 : n;
  } else {
    key.id = idFromText(object.data(), static_cast<size_t>(layout.objectLength));
  }
  return key;
}

// Reads the name, description and author from their UTF-8 attributes. For a model of an older
// format, an empty result falls back to the Windows-1252 attribute. The sizes 31, 81 and 31
// include the terminating zero, which the reader puts in the last place.
void readHeaderTexts(pemlox_datatype* m, qbhandle db, qbrecbuf rec) {
  const bool older = m->format_version < QM_FORMAT_VERSION_MAX;
  struct {
    short utf8, ansi;
    wchar_t* out;
    int chars;
  } texts[] = {
      {1505, 1501, m->name, 31}, {1506, 1502, m->description, 81}, {1507, 1503, m->author, 31}};
  for (const auto& t : texts) {
    qm_read_wtext_attr(db, rec, t.utf8, t.out, t.chars, QM_CHARSET_UTF8);
    if (older && !t.out[0]) qm_read_wtext_attr(db, rec, t.ansi, t.out, t.chars, QM_CHARSET_1252);
  }
  qm_read_text_attr(db, rec, 1504, m->date, sizeof m->date);
}

void readHeader(pemlox_datatype* m, qbhandle db, qbrecbuf rec) {
  qm_model_view_defaults(m);
  m->format_version = qm_read_long_attr(db, rec, 1204, kDefaultVersion);
  m->hidden_line_mode = qm_read_short_attr(db, rec, 1105, 1);
  m->dimtext_height = qm_read_float_attr(db, rec, 1334, 0);
  if (m->dimtext_height < 0.01f) m->dimtext_height = qm_read_short_attr(db, rec, 1113, 20);
  m->dimarrow_length = qm_read_float_attr(db, rec, 1335, 0);
  if (m->dimarrow_length < 0.1f) {
    m->dimarrow_length = 0.6f * m->dimtext_height;
    if (m->dimarrow_length < 1) m->dimarrow_length = 1;
  }
  m->top_view = qm_read_short_attr(db, rec, 1144, 0);
  gm_point view;
  qm_read_point_attr(db, rec, 1466, &view);
  if (std::abs(view.x) < 0.1 && std::abs(view.y) < 0.1 && std::abs(view.z) < 0.1) {
    view = m->top_view ? gm_point{0, 0, 1} : gm_point{-0.5, -1, 0.5};
  }
  m->viewpoint[0] = view.x;
  m->viewpoint[1] = view.y;
  m->viewpoint[2] = view.z;
  const short limitAttrs[4] = {1321, 1322, 1323, 1324};
  const float limitDefaults[4] = {-1000, -1000, 1000, 1000};
  for (int i = 0; i < 4; ++i)
    m->plan_limits[i] = qm_read_float_attr(db, rec, limitAttrs[i], limitDefaults[i]);
  readHeaderTexts(m, db, rec);
  m->view_modes = qm_read_short_attr(db, rec, 1132, 0);
  // No view mode read means bits 0 to 2 set, that is 7.
  if (m->view_modes == 0) m->view_modes = 7;
}

const short kNutSidesAttr = 1120;
const short kNutMinSides = 5;  // the nut primitive's range
const short kNutMaxSides = 20;

// A PO record is a connection point with 1115 = 1 and a point node with 3.
int objectType(int type, qbhandle db, qbrecbuf rec) {
  if (type == 330) {
    const short variant = qm_read_short_attr(db, rec, 1115, 0);
    // Any other variant of 1115, or none at all, keeps type 330.
    if (variant == 1) return 332;
    if (variant == 3) return 331;
  }
  return type;
}

// Refused records: a nut whose side count its primitive does not take (its
// reference points would not fit their buffer).
bool refused(int type, qbhandle db, qbrecbuf rec) {
  if (type != 324) return false;
  // A missing 1120 reads as 5 and passes, while 4 or 21 are refused.
  const short sides = qm_read_short_attr(db, rec, kNutSidesAttr, kNutMinSides);
  return sides < kNutMinSides || sides > kNutMaxSides;
}

// Objects are pushed on the front of the model's list, so the list ends up in reverse reading
// order. A type with no read handler still gets its common attributes. The key's id is set after
// the read, so it replaces any id the handler stores.
void readObject(pemlox_datatype* m, qbhandle db, qbrecbuf rec, int type, int id) {
  type = objectType(type, db, rec);
  if (refused(type, db, rec)) return;
  qm_object* o = qm_new_object(type);
  if (!o) return;
  const qm_handler_set ops = qm_handler_set_of(o);
  if (ops.read) {
    ops.read(o, db, rec);
  } else {
    qm_read_common_attrs(o, db, rec, 1);  // a type whose own fields are still to come
  }
  o->id = id;
  o->next = m->objects;
  m->objects = o;
}

void readRecord(pemlox_datatype* m, qbhandle db, qbrecbuf rec, const RecordKey& key) {
  // A cleared class, left by a failed or too long id, counts as kind 0 without a table search.
  const int kind = key.cls[0] ? kindOf(key.cls) : 0;
  switch (kind) {
    case 0:
      return;  // a class that is no part of a model
    case kParam:
      qm_read_param(m, db, rec);
      return;
    case kPen:
      qm_read_pen(m, db, rec, key.id);
      return;
    case kMaterial:
      qm_read_material(m, db, rec, key.id);
      return;
    case kVariable:
      qm_read_variable(m, db, rec, key.id);
      return;
    case kBlock:
      qm_read_block(m, db, rec, key.id);
      return;
    case kLamp:
      qm_read_lamp(m, db, rec, key.id);
      return;
    case kFontStyle:
      qm_read_font_style(m, db, rec, key.id);
      return;
    default:
      readObject(m, db, rec, kind, key.id);
      return;
  }
}

// True when the type table has an entry for the type with fill set; the fix-ups below do nothing
// for types without one.
bool hasOwnFields(int type) {
  const qm_object_type* t = qm_object_type_find(type);
  return t && t->fill;
}

// Older skins: bit 0x08 always; 0x10 set is cleared, else 0x10 and 0x20 set.
void rewriteSkinFlags(pemlox_datatype* m) {
  if (!hasOwnFields(QM_TYPE_SKIN)) return;  // the record holds no flag word yet
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type != QM_TYPE_SKIN) continue;
    qm_skin_fields* skin = reinterpret_cast<qm_skin_fields*>(o);
    unsigned short flags = skin->flags;
    flags = (flags & 0x10) ? static_cast<unsigned short>(flags & ~0x10)
                           : static_cast<unsigned short>(flags | 0x30);
    skin->flags = static_cast<unsigned short>(flags | 0x08);
  }
}

// Numbers bitmap references from 1 in list order, which is the reverse of reading order.
void numberBitmaps(pemlox_datatype* m) {
  if (!hasOwnFields(QM_TYPE_BITMAP_REFERENCE)) return;
  int number = 0;
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_BITMAP_REFERENCE)
      reinterpret_cast<qm_bitmap_fields*>(o)->number = ++number;
  }
}

}  // namespace

// Reads the header first, found by its class, so that the format version is known before any other
// record. A version above the maximum resets the model and returns QM_READ_TOO_NEW. After every
// record has passed readRecord, the fix-ups run in order: a default font style when none was read,
// the skin flag rewrite below 2003110, prepare, value table, reference check and bitmap numbering.
int qm_read_records(HWND parent, pemlox_datatype* m, qbhandle db, int /*read_flag*/) {
  if (!qm_model_valid(m)) return QM_READ_UNREADABLE;
  qm_model_reset(m);
  qbbeginquickread(db);
  qbrecbuf header = qbfirstmember(db, kHeaderClass);
  if (!header) {
    qbendquick(db);
    return QM_READ_UNREADABLE;
  }
  readHeader(m, db, header);
  qbreleaserec(header);
  if (m->format_version > QM_FORMAT_VERSION_MAX) {
    qm_model_reset(m);
    qbendquick(db);
    return QM_READ_TOO_NEW;
  }
  const KeyLayout layout = keyLayout(db);
  for (qbrecbuf rec = qbfirstrec(db); rec;) {
    readRecord(m, db, rec, keyOf(db, layout, rec));
    // The next record is fetched before this one is released.
    qbrecbuf next = qbnextrec(db, rec);
    qbreleaserec(rec);
    rec = next;
  }
  qbendquick(db);
  if (m->font_styles.count == 0) qm_model_add_default_font_style(m);
  if (m->format_version < kSkinFlagsVersion) rewriteSkinFlags(m);
  qm_prepare_update(m);
  qm_build_value_table(m);
  qm_check_references(parent, m);
  numberBitmaps(m);
  return QM_READ_OK;
}

// A negative handle reads nothing and gives QM_READ_UNREADABLE, and an allocation failure gives
// −2. Any valid handle is closed. A model that did not read OK is released, so the caller gets a
// read model or null, with the status in error.
pemlox_datatype* qm_read_from_database(HWND parent, qbhandle db, short* error) {
  short status = QM_READ_UNREADABLE;
  pemlox_datatype* model = nullptr;
  if (db >= 0) {
    model = static_cast<pemlox_datatype*>(std::malloc(sizeof(pemlox_datatype)));
    if (model) {
      qm_model_init(model);
      status = static_cast<short>(qm_read_records(parent, model, db, 1));
    } else {
      status = -2;
    }
    qbclosedatabase(db);
  }
  if (model && status == QM_READ_OK) {
    model->connpoint_pen = 0;
    qm_build_value_table(model);
  } else {
    qm_release(model);
    model = nullptr;
  }
  if (error) *error = status;
  return model;
}

// Null bytes or a length of 0 or less give the handle −1, so the result is null with
// QM_READ_UNREADABLE.
pemlox_datatype* qm_read_streambuf(HWND parent, const void* bytes, long length, short* error) {
  const qbhandle db =
      bytes && length > 0 ? qbreadstreambuf(bytes, length) : static_cast<qbhandle>(-1);
  return qm_read_from_database(parent, db, error);
}
