// CTilsa's data file: creating it, quick read and update, its name, record
// count and update versions, and the dictionary's charsets and user types.
#include <cstring>

#include "CTilsa.h"
#include "ddq.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "tilsa_internal.h"
#include "win32.h"

namespace {
// Status of a file-name buffer too small for the path (no message text).
constexpr qbstatus kNameBufferTooSmall = -41;
// Characters of a path converted for the 8-bit form.
constexpr int kNarrowPathChars = 299;
}  // namespace

// Creates the data file for the open database; the engine's answer becomes the status.
bool CTilsa::createFile() {
  if (!initStatus(false)) return false;
  m_status = qbcreatefile(m_hQb);
  return m_status == QB_OK;
}

// Only the engine answer 1 counts as open; any other value answers false with status 0.
bool CTilsa::isFileOpen() {
  if (!initStatus(false)) return false;
  if (!tilsa_database(m_hQb)) {
    m_status = QB_BAD_FILE_HANDLE;
    return false;
  }
  return qbfileisopen(m_hQb) == 1;
}

// The path is cut at 299 characters and converted into a 599-byte buffer whose last byte always
// stays zero; a failed conversion counts as an empty name.
bool CTilsa::getFileName(char* buffer, int length) {
  if (buffer && length > 0) buffer[0] = 0;
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  int chars = static_cast<int>(wcsnlen(db->path, kNarrowPathChars));
  char narrow[kNarrowPathChars * 2 + 1] = {};
  int n = chars > 0 ? WideCharToMultiByte(CP_ACP, 0, db->path, chars, narrow, sizeof narrow - 1,
                                          nullptr, nullptr)
                    : 0;
  if (n < 0) n = 0;
  // The buffer needs one byte beyond the name: a converted "C:\a.zan" of 8 bytes fails with length
  // 8 and fits with length 9.
  if (!buffer || length <= n) {
    m_status = kNameBufferTooSmall;
    return false;
  }
  memcpy(buffer, narrow, static_cast<size_t>(n));
  buffer[n] = 0;
  return true;
}

// The size is in bytes and is turned into whole wide characters, so an odd byte count is rounded
// down.
bool CTilsa::getFileName(wchar_t* buffer, int sizeInBytes) {
  int units = sizeInBytes / static_cast<int>(sizeof(wchar_t));
  if (buffer && units > 0) buffer[0] = 0;
  if (!initStatus(false)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  int chars = static_cast<int>(wcsnlen(db->path, QB_PATH_CHARS - 1));
  // As in the narrow form, the buffer must hold the terminator as well, so units equal to chars is
  // refused.
  if (!buffer || units <= chars) {
    m_status = kNameBufferTooSmall;
    return false;
  }
  memcpy(buffer, db->path, static_cast<size_t>(chars) * sizeof(wchar_t));
  buffer[chars] = 0;
  return true;
}

// Mode 0 asks the engine for reading, the update form below asks with mode 1; endLock ends either.
bool CTilsa::lockForRead() {
  if (!initStatus(false)) return false;
  m_status = qbopenfile(m_hQb, 0);
  return m_status == QB_OK;
}

bool CTilsa::lockForUpdate() {
  if (!initStatus(false)) return false;
  m_status = qbopenfile(m_hQb, 1);
  return m_status == QB_OK;
}

bool CTilsa::endLock() {
  if (!initStatus(false)) return false;
  m_status = qbendquick(m_hQb);
  return m_status == QB_OK;
}

// An uninitialized source answers false without touching this object's status.
bool CTilsa::mergeUserDataInfo(const CTilsa& other) {
  if (other.m_hQb < 0) return false;
  if (!initStatus(false)) return false;
  m_status = qbmergeuserdatainfo(m_hQb, other.m_hQb);
  return m_status == QB_OK;
}

// A negative engine count answers false and leaves count at 0.
bool CTilsa::getNmbOfRecs(long& count) {
  count = 0;
  if (!initStatus(false)) return false;
  if (!tilsa_database(m_hQb)) {
    m_status = QB_BAD_FILE_HANDLE;
    return false;
  }
  long n = qbgetnrecs(m_hQb);
  if (n < 0) return false;
  count = n;
  return true;
}

// The engine's value is passed on as it comes, with no check of its sign.
bool CTilsa::getUpdateVersionId(long& version) {
  version = 0;
  if (!initStatus(false)) return false;
  if (!tilsa_database(m_hQb)) {
    m_status = QB_BAD_FILE_HANDLE;
    return false;
  }
  version = qbgetupdatevernmb(m_hQb);
  return true;
}

bool CTilsa::setUpdateVersionId(long version) {
  if (!initStatus(false)) return false;
  m_status = qbsetupdatevernmb(m_hQb, version);
  return m_status == QB_OK;
}

// The dictionary must both be a valid handle here and be known to the dictionary layer; a negative
// version from either is reported as a bad database handle.
bool CTilsa::getDdqUpdateVersionId(long& version) {
  version = 0;
  short ddq = -1;
  if (!getDdq(ddq)) return false;
  long v = qb_dictionary_of_quiet(ddq) ? ddq_getupdatevernmb(ddq) : -1;
  if (v < 0) {
    m_status = QB_BAD_DATABASE_HANDLE;
    return false;
  }
  version = v;
  return true;
}

// Keeps no status: a missing database or dictionary, or a charset id of 0 or below, all answer 0.
long CTilsa::charsetId(short attId) {
  QbDatabase* db = tilsa_database(m_hQb);
  if (!db || !qb_dictionary_of_quiet(db->dictionary)) return 0;
  long charset = ddq_getcharset(db->dictionary, attId);
  return charset > 0 ? charset : 0;
}
