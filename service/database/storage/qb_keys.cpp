// Keys: the key parts of a record and search keys, from a class id and an
// object id. Text parts are blank-filled and end at the first control byte;
// a numeric object id is its 4 bytes.
#include "qb_keys_internal.h"

#include <cstring>

using std::memcpy;
using std::memset;

void qb_write_key_text(char* field, int length, const char* text) {
  memset(field, ' ', length);
  for (int i = 0; text && i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32) break;
    field[i] = static_cast<char>(c);
  }
}

namespace {

void write_object_part(const QbDatabase& db, char* field, const void* objectId) {
  if (qb_numeric_key(db)) {
    if (objectId) memcpy(field, objectId, 4);
  } else {
    qb_write_key_text(field, db.objectIdLength, static_cast<const char*>(objectId));
  }
}

}  // namespace

void qb_set_key_parts(const QbDatabase& db, char* rec, const char* classId, const void* objectId) {
  if (classId) qb_write_key_text(rec + 2, db.classIdLength, classId);
  if (objectId) write_object_part(db, rec + 2 + db.classIdLength, objectId);
}

void qb_make_key(const QbDatabase& db, unsigned char* key, const char* classId,
                 const void* objectId) {
  char* out = reinterpret_cast<char*>(key);
  if (db.keyKind == 1) {
    qb_write_key_text(out, db.classIdLength, classId);
    out += db.classIdLength;
  }
  if (qb_numeric_key(db)) {
    memset(out, 0, 4);
    if (objectId) memcpy(out, objectId, 4);
  } else {
    qb_write_key_text(out, db.objectIdLength, static_cast<const char*>(objectId));
  }
}
