// CTilsa's streams: whole databases read from and written to stream files
// and stream buffers.
#include "CTilsa.h"
#include "qb_classes.h"
#include "qb_frame_internal.h"
#include "qb_streams.h"
#include "tilsa_internal.h"

// Replaces any open database with the one read from the stream file. A negative handle is the
// engine's status, kept both as m_hQb and in m_status.
bool CTilsa::readStreamFile(const wchar_t* path) {
  closeDatabase();
  m_status = QB_OK;
  qbhandle h = qbreadstreamw(path);
  m_hQb = h;
  if (h < 0) m_status = h;
  return h >= 0;
}

bool CTilsa::readStreamFile(const char* path) {
  // The narrow path is widened into a 301-character buffer. A null path, or one that does not
  // widen, closes any database and gives QB_FILENAME_TOO_LONG.
  wchar_t wide[301];
  if (!path || !qb_widen_path(path, wide)) {
    closeDatabase();
    m_status = QB_FILENAME_TOO_LONG;
    return false;
  }
  return readStreamFile(wide);
}

bool CTilsa::readStreamBuffer(const void* bytes, long length) {
  closeDatabase();
  m_status = QB_OK;
  // An empty buffer is refused as QB_INCOMPATIBLE_FORMAT without asking the engine.
  if (!bytes || length <= 0) {
    m_status = QB_INCOMPATIBLE_FORMAT;
    return false;
  }
  qbhandle h = qbreadstreambuf(bytes, length);
  m_hQb = h;
  if (h < 0) m_status = h;
  return h >= 0;
}

bool CTilsa::readStreamBuffer(const CQbStreamBuffer& buffer) {
  return readStreamBuffer(buffer.m_data, buffer.m_length);
}

bool CTilsa::writeStreamFile(const char* path) {
  if (!initStatus(false)) return false;
  m_status = qbwritestream(m_hQb, path);
  return m_status == QB_OK;
}

bool CTilsa::writeStreamFile(const wchar_t* path) {
  if (!initStatus(false)) return false;
  m_status = qbwritestreamw(m_hQb, path);
  return m_status == QB_OK;
}

bool CTilsa::writeStreamBuffer(CQbStreamBuffer& buffer) {
  buffer.reset();
  if (!initStatus(false)) return false;
  long length = 0;
  char* stream = qbcreatestreambuf(m_hQb, &length);
  // The engine's stream block is released whether the copy succeeded or not. A failure takes the
  // database's last negative status, or else out of memory.
  bool copied = stream && buffer.copyDataFrom(stream, length);
  qbreleasestreambuf(stream);
  if (!copied) {
    QbDatabase* db = tilsa_database(m_hQb);
    m_status = db && db->lastStatus < 0 ? db->lastStatus : static_cast<qbstatus>(QB_OUT_OF_MEMORY);
  }
  return copied;
}
