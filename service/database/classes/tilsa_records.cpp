// CTilsa's records: making, testing and deleting keys, and the current record
// itself. Fetches are in tilsa_fetch.cpp, saving in tilsa_save.cpp.
#include <cstring>

#include "CTilsa.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"

// ---- Making a current record ----

bool CTilsa::createRec(const char* classId, const char* objId) {
  releaseCurRec();
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (qb_numeric_key(*db)) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  m_curRec = qb_new_rec(*db, classId, objId);
  if (!m_curRec) m_status = QB_OUT_OF_MEMORY;
  return m_curRec != nullptr;
}

bool CTilsa::createRec(const char* classId, const wchar_t* objId, int charset) {
  releaseCurRec();
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (qb_numeric_key(*db)) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  m_curRec = qb_new_rec(*db, classId, text);
  if (!m_curRec) m_status = QB_OUT_OF_MEMORY;
  return m_curRec != nullptr;
}

bool CTilsa::createRec(const char* classId, unsigned long objId) {
  releaseCurRec();
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (!qb_numeric_key(*db)) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  uint32_t number = static_cast<uint32_t>(objId);
  m_curRec = qb_new_rec(*db, classId, &number);
  if (!m_curRec) m_status = QB_OUT_OF_MEMORY;
  return m_curRec != nullptr;
}

// ---- Testing and deleting stored keys (the current record is untouched) ----

namespace {

// A key that is not stored leaves status 0; a search that failed for a real
// error (a damaged file) keeps the engine's status, as fetches do.
bool key_found(const QbDatabase& db, int exists, qbstatus* status) {
  if (exists == 1) return true;
  if (db.lastStatus < 0) *status = db.lastStatus;
  return false;
}

}  // namespace

bool CTilsa::existRec(const char* classId, const char* objId) {
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  return key_found(*db, qbexistrec(m_hQb, classId, objId), &m_status);
}

bool CTilsa::existRec(const char* classId, const wchar_t* objId, int charset) {
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  return existRec(classId, text);
}

bool CTilsa::existRec(const char* classId, unsigned long objId) {
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  uint32_t number = static_cast<uint32_t>(objId);
  return key_found(*db, qbexistrec(m_hQb, classId, &number), &m_status);
}

namespace {

// The checks and the deletion shared by the three forms of deleteRec: 0
// deleted, 1 no such key, or a negative status.
int delete_rec(qbhandle h, const char* classId, const void* objId, bool numericForm) {
  if (h < 0) return QB_FILE_NOT_INITIALIZED;
  QbDatabase* db = tilsa_database(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (qb_numeric_key(*db) != numericForm) return QB_DATATYPE_CONFLICT;
  return qbdeleterec(h, classId, objId);
}

// A key that is not stored finds nothing: status 0, but nothing was deleted.
bool delete_answer(int rc, qbstatus* status) {
  *status = static_cast<qbstatus>(rc < 0 ? rc : QB_OK);
  return rc == 0;
}

}  // namespace

bool CTilsa::deleteRec(const char* classId, const char* objId) {
  return delete_answer(delete_rec(m_hQb, classId, objId, false), &m_status);
}

bool CTilsa::deleteRec(const char* classId, const wchar_t* objId, int charset) {
  QbDatabase* db = tilsa_database(m_hQb);
  if (db && qb_numeric_key(*db)) {  // the key form is checked before the conversion
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  return delete_answer(delete_rec(m_hQb, classId, text, false), &m_status);
}

bool CTilsa::deleteRec(const char* classId, unsigned long objId) {
  uint32_t number = static_cast<uint32_t>(objId);
  return delete_answer(delete_rec(m_hQb, classId, &number, true), &m_status);
}

// ---- The current record ----

bool CTilsa::isRecMember(const char* classId) {
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (!classId) return false;
  // Compare over the class-id length without reading past a shorter text.
  for (int i = 0; i < db->classIdLength; ++i) {
    if (m_curRec[2 + i] != classId[i]) return false;
    if (classId[i] == 0) return false;
  }
  return true;
}

long CTilsa::curRecSize() const { return m_curRec ? qb_rec_length(m_curRec) : 0; }

qbrecbuf CTilsa::curRecPtr() const { return m_curRec; }
