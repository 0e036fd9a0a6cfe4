// CTilsa's keys: class id and object id of the current record in the three
// object-id forms (8-bit text, UTF-16 text with a charset, 32-bit number),
// wide object ids, and class ids packed into 32-bit words.
#include <cstring>

#include "CTilsa.h"
#include "CWsz.h"
#include "ddq_internal.h"
#include "qb_recbuf.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "win32.h"

// The buffer is zeroed first, so it is an empty id after a missing database or a null text.
bool qb_objid_from_wide(qbhandle h, const wchar_t* text, char out[QB_WIDE_OBJID_BYTES],
                        int charset) {
  memset(out, 0, QB_WIDE_OBJID_BYTES);
  QbDatabase* db = tilsa_database(h);
  if (!db) return false;
  if (!text) return true;
  int n = 0;
  while (n < db->objectIdLength && text[n]) ++n;
  if (n > 0) {
    // One byte stays zero so that the id is always terminated.
    WideCharToMultiByte(qb_charset_codepage(charset), 0, text, n, out, QB_WIDE_OBJID_BYTES - 1,
                        nullptr, nullptr);
  }
  return true;
}

// ---- Reading the key ----

bool CTilsa::getClassId(char* classId) {
  // Only the first byte is cleared up front, so a failed read leaves an empty string.
  if (classId) classId[0] = 0;
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  // The key starts at byte 2 of the record: the class id, then the object id; the copy is
  // classIdLength bytes and adds no terminator.
  if (classId) memcpy(classId, m_curRec + 2, static_cast<size_t>(db->classIdLength));
  return true;
}

bool CTilsa::getObjId(char* objId) {
  if (objId) objId[0] = 0;
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  // A numeric-keyed database has no text object id, so the text form is refused.
  if (qb_numeric_key(*db)) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  qb_objid_to_text(*db, m_curRec + 2 + db->classIdLength, objId);
  return true;
}

// Reads the 8-bit text first and widens it with the charset's code page; a failed read leaves
// objId reset.
bool CTilsa::getObjId(CWsz& objId, int charset) {
  objId.reset();
  char text[QBFILE_MAX_KEY_LENGTH + 1];
  if (!getObjId(text)) return false;
  objId.cpy(text, static_cast<int>(qb_charset_codepage(charset)));
  return true;
}

// objId is zeroed first, so bytes beyond the four copied stay zero.
bool CTilsa::getObjId(unsigned long& objId) {
  objId = 0;
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (!qb_numeric_key(*db)) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  memcpy(&objId, m_curRec + 2 + db->classIdLength, 4);
  return true;
}

// The object id is read only when the class id succeeded, and the failing call leaves its status.
bool CTilsa::getId(char* classId, char* objId) { return getClassId(classId) && getObjId(objId); }
bool CTilsa::getId(char* classId, CWsz& objId, int charset) {
  return getClassId(classId) && getObjId(objId, charset);
}
bool CTilsa::getId(char* classId, unsigned long& objId) {
  return getClassId(classId) && getObjId(objId);
}

// ---- Writing the key ----

namespace {
enum class IdForm { Text, Number };
}

// The checks of a key write: handle, record, the database, the key form.
static QbDatabase* key_write_checks(qbhandle h, qbrecbuf rec, qbstatus* status, IdForm form) {
  if (h < 0) {
    *status = QB_FILE_NOT_INITIALIZED;
    return nullptr;
  }
  if (!rec) {
    *status = QB_NULL_RECORD;
    return nullptr;
  }
  QbDatabase* db = tilsa_database(h);
  if (!db) {
    *status = QB_BAD_FILE_HANDLE;
    return nullptr;
  }
  // Text form on a numeric key and number form on a text key are both a conflict.
  if (qb_numeric_key(*db) != (form == IdForm::Number)) {
    *status = QB_DATATYPE_CONFLICT;
    return nullptr;
  }
  *status = QB_OK;
  return db;
}

// A null class id leaves the key untouched and still answers true.
bool CTilsa::setClassId(const char* classId) {
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (classId) qb_set_key_parts(*db, m_curRec, classId, nullptr);
  return true;
}

bool CTilsa::setObjId(const char* objId) {
  QbDatabase* db = key_write_checks(m_hQb, m_curRec, &m_status, IdForm::Text);
  if (!db) return false;
  if (objId) qb_set_key_parts(*db, m_curRec, nullptr, objId);
  return true;
}

// The conversion runs before the checks; its buffer is zeroed, so it is harmless when they fail.
bool CTilsa::setObjId(const wchar_t* objId, int charset) {
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  QbDatabase* db = key_write_checks(m_hQb, m_curRec, &m_status, IdForm::Text);
  if (!db) return false;
  qb_set_key_parts(*db, m_curRec, nullptr, text);
  return true;
}

bool CTilsa::setObjId(unsigned long objId) {
  QbDatabase* db = key_write_checks(m_hQb, m_curRec, &m_status, IdForm::Number);
  if (!db) return false;
  uint32_t number = static_cast<uint32_t>(objId);
  qb_set_key_parts(*db, m_curRec, nullptr, &number);
  return true;
}

// The object id is written first, so a refused object-id form leaves the class id unchanged too.
bool CTilsa::setId(const char* classId, const char* objId) {
  if (!objId) return setClassId(classId);
  return setObjId(objId) && setClassId(classId);
}

bool CTilsa::setId(const char* classId, const wchar_t* objId, int charset) {
  return setObjId(objId, charset) && setClassId(classId);
}

bool CTilsa::setId(const char* classId, unsigned long objId) {
  return setObjId(objId) && setClassId(classId);
}

// ---- Class-id words ----

unsigned long CTilsa::classIdAsDw(const char* classId, int length) {
  // Bytes are packed low first: "A0" gives 0x41 | 0x30 << 8 = 0x3041.
  unsigned long word = 0;
  // Bytes after a terminator count as 0, so a short text is never read past its end.
  for (int i = 0; classId && i < 4 && i < length && classId[i]; ++i) {
    word |= static_cast<unsigned long>(static_cast<unsigned char>(classId[i])) << (8 * i);
  }
  return word;
}

// The length comes from the database, so class ids longer than 4 bytes give only their first four;
// no database gives false and 0.
bool CTilsa::sClassIdToDw(const char* classId, unsigned long& word) {
  word = 0;
  QbDatabase* db = tilsa_database(m_hQb);
  if (!db) return false;
  word = classIdAsDw(classId, db->classIdLength);
  return true;
}

// The reverse of classIdAsDw: 0x3041 gives "A0"; out needs 5 bytes, and a zero byte ends the text
// early.
void CTilsa::dwClassIdToSz(unsigned long word, char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  out[4] = 0;
}
