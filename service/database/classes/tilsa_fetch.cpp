// CTilsa's fetches: first, last, next and previous record, members of a
// class, and records by key in the three object-id forms.
//
// A fetch that finds nothing answers false with status 0; one that fails for
// a real error (an I/O error, a damaged file, no memory) answers false and
// keeps the engine's negative status, so that a caller can tell the two apart.
#include <cstdint>

#include "CTilsa.h"
#include "qb_records.h"
#include "tilsa_internal.h"

namespace {

// The engine's status of the fetch just made: 0 for "nothing found".
qbstatus fetch_failure(qbhandle h) {
  QbDatabase* db = tilsa_database(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return db->lastStatus < 0 ? db->lastStatus : static_cast<qbstatus>(QB_OK);
}

}  // namespace

// Fetches that replace the current record: release it, check, fetch.
#define QB_FRESH_FETCH(call)                      \
  releaseCurRec();                                \
  if (!initStatus(false)) return false;           \
  if (!tilsa_database(m_hQb)) {                   \
    m_status = QB_BAD_FILE_HANDLE;                \
    return false;                                 \
  }                                               \
  m_curRec = (call);                              \
  if (!m_curRec) m_status = fetch_failure(m_hQb); \
  return m_curRec != nullptr;

// Fetches that move from the current record: it stays when nothing follows.
#define QB_STEP_FETCH(call)            \
  if (!initStatus(true)) return false; \
  if (!tilsa_database(m_hQb)) {        \
    m_status = QB_BAD_FILE_HANDLE;     \
    return false;                      \
  }                                    \
  qbrecbuf next = (call);              \
  if (!next) {                         \
    m_status = fetch_failure(m_hQb);   \
    return false;                      \
  }                                    \
  releaseCurRec();                     \
  m_curRec = next;                     \
  return true;

bool CTilsa::fetchFirstRec() { QB_FRESH_FETCH(qbfirstrec(m_hQb)) }
bool CTilsa::fetchLastRec() { QB_FRESH_FETCH(qblastrec(m_hQb)) }
bool CTilsa::fetchNextRec() { QB_STEP_FETCH(qbnextrec(m_hQb, m_curRec)) }
bool CTilsa::fetchPrevRec() { QB_STEP_FETCH(qbprevrec(m_hQb, m_curRec)) }

bool CTilsa::fetchFirstMember(const char* classId) { QB_FRESH_FETCH(qbfirstmember(m_hQb, classId)) }
bool CTilsa::fetchLastMember(const char* classId) { QB_FRESH_FETCH(qblastmember(m_hQb, classId)) }
// With a record, the member search starts from its class id and key, not from
// the database's position.
bool CTilsa::fetchNextMember() { QB_STEP_FETCH(qbnextmember(m_hQb, m_curRec)) }
bool CTilsa::fetchPrevMember() { QB_STEP_FETCH(qbprevmember(m_hQb, m_curRec)) }

namespace {
constexpr short kExact = 0;
constexpr short kEqualOrNext = 1;
}  // namespace

bool CTilsa::fetchEqualRec(const char* classId, const char* objId) {
  QB_FRESH_FETCH(qbfindrec(m_hQb, classId, objId, kExact))
}

bool CTilsa::fetchEqualRec(const char* classId, const wchar_t* objId, int charset) {
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  return fetchEqualRec(classId, text);
}

bool CTilsa::fetchEqualRec(const char* classId, unsigned long objId) {
  uint32_t number = static_cast<uint32_t>(objId);
  QB_FRESH_FETCH(qbfindrec(m_hQb, classId, &number, kExact))
}

bool CTilsa::fetchEqualOrNextRec(const char* classId, const char* objId) {
  QB_FRESH_FETCH(qbfindrec(m_hQb, classId, objId, kEqualOrNext))
}

bool CTilsa::fetchEqualOrNextRec(const char* classId, const wchar_t* objId, int charset) {
  char text[QB_WIDE_OBJID_BYTES];
  qb_objid_from_wide(m_hQb, objId, text, charset);
  return fetchEqualOrNextRec(classId, text);
}

bool CTilsa::fetchEqualOrNextRec(const char* classId, unsigned long objId) {
  uint32_t number = static_cast<uint32_t>(objId);
  QB_FRESH_FETCH(qbfindrec(m_hQb, classId, &number, kEqualOrNext))
}
