// Record buffers: their key parts, creation, copies and comparison.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"

// A record starts with a 16-bit length that counts the whole record, these two bytes included. The
// class id follows in db.classIdLength bytes, then the object id in db.objectIdLength bytes, then
// the attributes.
int qb_rec_length(const char* rec) { return qbbytes::get16(reinterpret_cast<const uint8_t*>(rec)); }

void qb_set_rec_length(char* rec, int length) {
  qbbytes::put16(reinterpret_cast<uint8_t*>(rec), length);
}

// Allocates only the header, so a new record holds its key and no attributes. With class 2 and
// object 20 that is 2 + 2 + 20 = 24 bytes. Both parts are blanked first (a numeric object id is
// zeroed), so a part passed as null stays blank; the test expects 22 blanks for that case.
qbrecbuf qb_new_rec(const QbDatabase& db, const char* classId, const void* objectId) {
  int length = qb_record_header_length(db);
  char* rec = static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(length)));
  if (!rec) {
    qb_report_error_w(QB_OUT_OF_MEMORY, db.path);
    return nullptr;
  }
  qb_set_rec_length(rec, length);
  memset(rec + 2, ' ', db.classIdLength);
  if (qb_numeric_key(db)) {
    memset(rec + 2 + db.classIdLength, 0, db.objectIdLength);
  } else {
    memset(rec + 2 + db.classIdLength, ' ', db.objectIdLength);
  }
  qb_set_key_parts(db, rec, classId, objectId);
  return rec;
}

// The copy takes as many bytes as the record's own length field names, so that field must not
// exceed its block. A null record, or a length of zero or less, gives null with no report.
qbrecbuf qb_dup_rec(const char* rec) {
  if (!rec) return nullptr;
  int length = qb_rec_length(rec);
  if (length <= 0) return nullptr;
  char* copy = static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(length)));
  if (!copy) {
    qb_report_error(QB_OUT_OF_MEMORY, nullptr);
    return nullptr;
  }
  memcpy(copy, rec, length);
  return copy;
}

// text needs room for 21 bytes with a numeric key, and for objectIdLength + 1 otherwise. A numeric
// id is read as a signed 32-bit value, so a stored 4294967295 prints as "-1".
void qb_objid_to_text(const QbDatabase& db, const void* objectId, char* text) {
  if (!text) return;
  text[0] = 0;
  if (!objectId) return;
  if (qb_numeric_key(db)) {
    int32_t number;
    memcpy(&number, objectId, 4);
    snprintf(text, 21, "%ld", static_cast<long>(number));
    return;
  }
  const unsigned char* id = static_cast<const unsigned char*>(objectId);
  int n = db.objectIdLength;
  // Trailing blanks and control bytes go; a byte of 128 or above stays.
  while (n > 0 && id[n - 1] <= 32) --n;
  memcpy(text, id, n);
  text[n] = 0;
}

// A numeric key accepts -2147483648 through 4294967295 and stores both signs as the same bit
// pattern: "-1" and "4294967295" both give 0xFFFFFFFF. Only the leading number is read. A text
// with no digits ("abc") or a value out of range ("99999999999") gives QB_DATATYPE_CONFLICT. A
// text key is blank-filled, then takes bytes up to the first zero or objectIdLength, with no
// terminator.
short qb_objid_from_text(const QbDatabase& db, void* objectId, const char* text) {
  if (!objectId) return QB_OK;
  if (qb_numeric_key(db)) {
    if (!text) return QB_DATATYPE_CONFLICT;
    char* end = nullptr;
    errno = 0;
    long long value = strtoll(text, &end, 10);
    // One decimal number, as a signed or an unsigned 32-bit value.
    if (end == text || errno == ERANGE || value < -2147483648LL || value > 4294967295LL) {
      return QB_DATATYPE_CONFLICT;
    }
    uint32_t number = static_cast<uint32_t>(value);
    memcpy(objectId, &number, 4);
    return QB_OK;
  }
  char* field = static_cast<char*>(objectId);
  memset(field, ' ', db.objectIdLength);
  for (int i = 0; text && i < db.objectIdLength && text[i]; ++i) field[i] = text[i];
  return QB_OK;
}

qbrecbuf qbcreaterec(qbhandle h, const char* classId, const void* objectId) {
  QbDatabase* db = qb_database_of(h);
  return db ? qb_new_rec(*db, classId, objectId) : nullptr;
}

// Cuts the length back to the header, which drops every attribute but keeps the key and the block.
// A record no longer than its header is left as it is.
qbstatus qbresetrec(qbhandle h, qbrecbuf rec) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!rec) return QB_NULL_RECORD;
  if (qb_rec_length(rec) > qb_record_header_length(*db))
    qb_set_rec_length(rec, qb_record_header_length(*db));
  return QB_OK;
}

qbrecbuf qbcopyrec(qbrecbuf rec) { return qb_dup_rec(rec); }

// Records are equal only when both are non-null and their length fields and all declared bytes
// match, so two null records compare unequal.
short qbequalrecs(qbrecbuf a, qbrecbuf b) {
  if (!a || !b) return 0;
  int length = qb_rec_length(a);
  if (length != qb_rec_length(b)) return 0;
  return memcmp(a, b, length > 2 ? length : 2) == 0 ? 1 : 0;
}

// Copies the raw key bytes with no terminator. A null record answers QB_BAD_FILE_HANDLE, the same
// as a bad handle.
qbstatus qbgetID(qbhandle h, qbrecbuf rec, char* classId, void* objectId) {
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) return QB_BAD_FILE_HANDLE;
  if (classId) memcpy(classId, rec + 2, db->classIdLength);
  if (objectId) memcpy(objectId, rec + 2 + db->classIdLength, db->objectIdLength);
  return QB_OK;
}

qbstatus qbsetID(qbhandle h, qbrecbuf rec, const char* classId, const void* objectId) {
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) return QB_BAD_FILE_HANDLE;
  qb_set_key_parts(*db, rec, classId, objectId);
  return QB_OK;
}

short qbgetIDtype(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db && qb_numeric_key(*db) ? QBFILE_NUMERIC_KEY_LENGTH : 0;
}

// An unknown handle still answers QB_OK, with an empty text.
qbstatus qbobjIDtosz(qbhandle h, const void* objectId, char* text) {
  QbDatabase* db = qb_database_of(h);
  if (!db) {
    if (text) text[0] = 0;
    return QB_OK;
  }
  qb_objid_to_text(*db, objectId, text);
  return QB_OK;
}

qbstatus qbobjIDfromsz(qbhandle h, void* objectId, const char* text) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return qb_objid_from_text(*db, objectId, text);
}

short qbismember(qbhandle h, qbrecbuf rec, const char* classId) {
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec || !classId) return 0;
  // The given id is read like a key part, so a short text never reads past
  // its end.
  char wanted[QB_MAX_CLASS_ID_LENGTH];
  // Only the smaller of classIdLength and QB_MAX_CLASS_ID_LENGTH bytes are compared.
  int length =
      db->classIdLength < QB_MAX_CLASS_ID_LENGTH ? db->classIdLength : QB_MAX_CLASS_ID_LENGTH;
  qb_write_key_text(wanted, length, classId);
  return memcmp(rec + 2, wanted, length) == 0 ? 1 : 0;
}
