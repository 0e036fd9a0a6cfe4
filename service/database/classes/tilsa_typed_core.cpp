// The checks and copies of typed attribute access (see tilsa_typed.h).
#include <cstdlib>
#include <cstring>

#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "tilsa_typed.h"

bool qb_check_typed_att(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType) {
  // The record is tested before the handle, the reverse of qb_check_binary_att. A call with
  // neither gives -24 here and -15 there.
  if (!rec) {
    *status = QB_NULL_RECORD;
  } else if (h < 0) {
    *status = QB_FILE_NOT_INITIALIZED;
  } else if (qb_att_datatype(id) != expectedType) {
    *status = QB_DATATYPE_CONFLICT;
  } else {
    *status = QB_OK;
  }
  return *status == QB_OK;
}

int qb_user_type_size(const QbDatabase& db, short id) {
  // A size of zero or less from the dictionary becomes 0, so callers test a single value.
  int size = qb_datatype_size(qb_database_dictionary(db), std::abs(static_cast<int>(id)));
  return size > 0 ? size : 0;
}

bool qb_get_att_value(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType,
                      int itemSize, void* out) {
  // out is cleared before the checks, so every early failure returns zeros in it.
  if (itemSize > 0) memset(out, 0, static_cast<size_t>(itemSize));
  if (!qb_check_typed_att(h, rec, status, id, expectedType)) return false;
  QbDatabase* db = tilsa_database(h);
  if (!db || itemSize <= 0) return false;
  int count = 0;
  if (qb_find_att(*db, rec, id, &count, out, itemSize) && count > 0) return true;
  // A found attribute with no items also ends with zeroed output.
  memset(out, 0, static_cast<size_t>(itemSize));
  return false;
}

bool qb_get_att_array(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType,
                      int itemSize, int maxCount, int* count, void* out) {
  *count = 0;
  if (!qb_check_typed_att(h, rec, status, id, expectedType)) return false;
  QbDatabase* db = tilsa_database(h);
  if (!db || itemSize <= 0) return false;
  // Room is capped at 32000 bytes of whole items. For example, maxCount 10000 of 4-byte items asks
  // for 40000 and gets 32000 (8000 items); 6-byte items are cut to 31998. long long keeps the
  // product from overflowing.
  long long room = maxCount > 0 ? static_cast<long long>(maxCount) * itemSize : 0;
  if (room > QB_MAX_ARRAY_READ_BYTES) room = QB_MAX_ARRAY_READ_BYTES;
  int bytes = static_cast<int>(room / itemSize * itemSize);
  // A zero-length copy still tells whether the attribute exists.
  unsigned char none = 0;
  int n = 0;
  // With no room, the one-byte dummy target lets qb_find_att report whether the attribute exists
  // and how many items it has, without writing into out.
  void* copied = qb_find_att(*db, rec, id, &n, bytes > 0 ? out : &none, bytes);
  if (!copied) return false;
  *count = n;
  return true;
}

bool qb_set_att_value(qbhandle h, qbrecbuf* rec, qbstatus* status, short id, int expectedType,
                      const void* item) {
  if (!qb_check_typed_att(h, *rec, status, id, expectedType)) return false;
  QbDatabase* db = tilsa_database(h);
  // Unlike the read paths, a handle that names no database is its own error here,
  // QB_BAD_FILE_HANDLE.
  if (!db) {
    *status = QB_BAD_FILE_HANDLE;
    return false;
  }
  *status = qb_insert_att(*db, rec, id, item, 1);
  return *status == QB_OK;
}

bool qb_insert_typed_att(qbhandle h, qbrecbuf* rec, qbstatus* status, short id, int expectedType,
                         const void* items, int n) {
  if (!qb_check_typed_att(h, *rec, status, id, expectedType)) return false;
  if (n < 0 || n > QB_MAX_RECORD_LENGTH) {
    *status = QB_BAD_RECSIZE;  // no record can hold that many items
    return false;
  }
  *status = qbinsertatt(h, rec, id, items, static_cast<short>(n));
  return *status == QB_OK;
}

bool qb_check_binary_att(qbhandle h, qbrecbuf rec, short id, qbstatus* status) {
  // The handle is tested before the record, so a call with neither gives -15.
  if (h < 0) {
    *status = QB_FILE_NOT_INITIALIZED;
  } else if (!rec) {
    *status = QB_NULL_RECORD;
  } else if (qb_att_datatype(id) != std::abs(static_cast<int>(id))) {
    *status = QB_DATATYPE_CONFLICT;
  } else {
    *status = QB_OK;
  }
  return *status == QB_OK;
}

QbEngineBlock qb_copy_all_items(qbhandle h, qbrecbuf rec, qbstatus* status, short id,
                                int expectedType, int* count) {
  *count = 0;
  if (!qb_check_typed_att(h, rec, status, id, expectedType)) return QbEngineBlock();
  QbDatabase* db = tilsa_database(h);
  if (!db) return QbEngineBlock();
  // A null target with zero length asks qb_find_att for a heap copy of all the items, which the
  // returned QbEngineBlock owns.
  return QbEngineBlock(static_cast<char*>(qb_find_att(*db, rec, id, count, nullptr, 0)));
}
