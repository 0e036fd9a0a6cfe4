// CTilsa: construction, the sharing of handles, opening and closing, and the
// checks every operation makes before it calls the engine.
#include "CTilsa.h"

#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_datafile_internal.h"
#include "tilsa_internal.h"

namespace {
// Highest value the signed 8-bit sharer count can take.
constexpr int kMaxSharers = 127;
}  // namespace

// A negative handle is answered with null without a lookup, and the lookup itself reports nothing,
// so callers decide which status to set.
QbDatabase* tilsa_database(qbhandle h) { return h < 0 ? nullptr : qb_database_of_quiet(h); }

// The status is written only when there is no database; on success it keeps whatever the caller
// had.
QbDatabase* tilsa_database(qbhandle h, qbstatus* status) {
  QbDatabase* db = tilsa_database(h);
  if (!db) *status = QB_BAD_FILE_HANDLE;
  return db;
}

// The count holds only the extra holders: the holder whose release finds it at 0 closes the
// database.
bool tilsa_add_sharer(qbhandle h) {
  QbDatabase* db = tilsa_database(h);
  if (!db || db->sharerCount >= kMaxSharers) return false;
  ++db->sharerCount;
  return true;
}

// For example, after an open and two shares the count is 2, and three releases run 2 to 1, 1 to 0,
// then close.
qbstatus tilsa_release_handle(qbhandle h) {
  QbDatabase* db = tilsa_database(h);
  if (db && db->sharerCount > 0) {
    --db->sharerCount;
    return QB_OK;
  }
  return qb_release_database(h);
}

CTilsa::CTilsa()
    : m_hQb(-1), m_status(QB_OK), m_curRec(nullptr), m_attachmentLength(0), m_attachment(nullptr) {}

// A handle that names no database leaves the object uninitialized with status 0, unlike a refused
// share.
CTilsa::CTilsa(qbhandle h) : CTilsa() {
  if (tilsa_add_sharer(h)) {
    m_hQb = h;
  } else if (tilsa_database(h)) {
    m_status = QB_TOO_MANY_FILES;  // the handle is shared as often as its count allows
  }
}

// The copy starts uninitialized and takes no share, so destroying it never releases the source's
// handle.
CTilsa::CTilsa(const CTilsa&) : CTilsa() {
  qb_show_message_w(L"Database copy constructor not supported");
}

// Nothing is assigned; self-assignment returns without the message.
CTilsa& CTilsa::operator=(const CTilsa& other) {
  if (this != &other) qb_show_message_w(L"Database assignment operator not supported");
  return *this;
}

// The record and attachment go before the handle, since the release may close the database they
// belong to.
CTilsa::~CTilsa() {
  releaseCurRec();
  if (m_hQb >= 0) tilsa_release_handle(m_hQb);
  m_hQb = -1;
}

void CTilsa::releaseAttachment() {
  qbreleaserec(m_attachment);
  m_attachment = nullptr;
  m_attachmentLength = 0;
}

// Dropping the current record always drops the pending attachment too, so an attachment never
// outlives its record.
void CTilsa::releaseCurRec() {
  qbreleaserec(m_curRec);
  m_curRec = nullptr;
  releaseAttachment();
}

// Every call rewrites the status, so each checked operation starts from QB_OK and a stale error
// never leaks into it.
bool CTilsa::initStatus(bool needsRecord) {
  if (m_hQb < 0) {
    m_status = QB_FILE_NOT_INITIALIZED;
  } else if (needsRecord && !m_curRec) {
    m_status = QB_NULL_RECORD;
  } else {
    m_status = QB_OK;
  }
  return m_status == QB_OK;
}

qbstatus CTilsa::getStatus() const { return m_status; }
bool CTilsa::isInitialized() const { return m_hQb >= 0; }

// The old database is released before the new share is taken; a refused share leaves the object
// uninitialized.
bool CTilsa::setExternQb(qbhandle h) {
  releaseCurRec();
  closeDatabase();
  m_status = QB_OK;
  if (!tilsa_add_sharer(h)) {
    if (tilsa_database(h)) m_status = QB_TOO_MANY_FILES;
    return false;
  }
  m_hQb = h;
  return true;
}

// A negative handle is the engine's error; it is stored as the status and kept in m_hQb, where it
// still reads as uninitialized.
bool CTilsa::openDatabase(const char* ddqPath, const char* dataPath, bool create) {
  releaseCurRec();
  closeDatabase();
  m_status = QB_OK;
  qbhandle h = qbopendatabase(ddqPath, dataPath, create ? 1 : 0);
  m_hQb = h;
  if (h < 0) m_status = h;
  return h >= 0;
}

bool CTilsa::openDatabase(const wchar_t* ddqPath, const wchar_t* dataPath, bool create) {
  releaseCurRec();
  closeDatabase();
  m_status = QB_OK;
  qbhandle h = qbopendatabasew(ddqPath, dataPath, create ? 1 : 0);
  m_hQb = h;
  if (h < 0) m_status = h;
  return h >= 0;
}

// Closing an uninitialized object succeeds with status 0, so close can be called any number of
// times.
bool CTilsa::closeDatabase() {
  releaseCurRec();
  m_status = QB_OK;
  if (m_hQb < 0) {
    m_hQb = -1;
    return true;
  }
  m_status = tilsa_release_handle(m_hQb);
  m_hQb = -1;
  return m_status == QB_OK;
}

// On failure h is set to -1, so the out value is never left stale.
bool CTilsa::getQb(short& h) {
  if (!initStatus(false)) {
    h = -1;
    return false;
  }
  h = m_hQb;
  return true;
}

short CTilsa::hQb() {
  short h = -1;
  getQb(h);
  return h;
}

// Gives -1 when uninitialized, so the conversion can be used where an engine handle is expected.
CTilsa::operator short() { return hQb(); }

// A negative dictionary handle is the dictionary's own error and becomes the status.
bool CTilsa::getDdq(short& h) {
  h = -1;
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  if (db->dictionary < 0) {
    m_status = db->dictionary;
    return false;
  }
  h = db->dictionary;
  return true;
}

short CTilsa::hDdq() {
  short h = -1;
  getDdq(h);
  return h;
}
