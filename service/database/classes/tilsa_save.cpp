// CTilsa's saving: the current record with its pending attachment, the
// attachments themselves, record copies, and copying a whole database.
#include <cstring>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "qb_classes.h"
#include "qb_files.h"
#include "qb_records.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"

namespace {
// Status of an attachment buffer too small for the attachment (no message text).
constexpr qbstatus kAttachmentBufferTooSmall = -42;
}  // namespace

// Stores the current record. A pending attachment from setAttachment goes with it in one engine
// call. After a successful save, a removal marked by removeAttachment (length -1) deletes the
// stored attachment. Any failing step leaves its engine code in m_status and returns false.
bool CTilsa::saveRec() {
  if (!initStatus(true)) return false;
  qbstatus rc;
  if (m_attachment && m_attachmentLength > 0) {
    rc = qbsaverecwithahm(m_hQb, m_curRec, m_attachment, m_attachmentLength);
  } else {
    // Without an attachment, the handle must still name an open database; otherwise tilsa_database
    // fills m_status (the tests expect -21 once the database was closed under the object).
    if (!tilsa_database(m_hQb, &m_status)) return false;
    rc = qbsaverec(m_hQb, m_curRec);
  }
  if (rc != QB_OK) {
    m_status = rc;
    return false;
  }
  // The delete runs only after the record itself was saved, so a failed save keeps the stored
  // attachment. -1 is the mark that removeAttachment leaves.
  if (m_attachmentLength == -1) {
    rc = qbdeleteahm(m_hQb, m_curRec);
    if (rc != QB_OK) {
      m_status = rc;
      return false;
    }
  }
  // The record and its pending attachment stay: a second save stores them again.
  return true;
}

// ---- Attachments ----

bool CTilsa::getAttachmentLength(unsigned long& length) {
  length = 0;
  if (!initStatus(true)) return false;
  // A result of zero or less from the engine leaves length 0 and still returns true.
  long n = qbgetahmlen(m_hQb, m_curRec);
  if (n > 0) length = static_cast<unsigned long>(n);
  return true;
}

// Copies the attachment stored with the current record in the engine, not the pending one held by
// this object, into the caller's buffer.
bool CTilsa::getAttachment(void* buffer, long size, long& length) {
  length = 0;
  if (!initStatus(true)) return false;
  long n = 0;
  char* block = qbgetahm(m_hQb, m_curRec, &n);
  // With no block and no negative lastStatus, m_status stays as initStatus left it, so an absent
  // attachment gives false without an error code.
  if (!block) {
    QbDatabase* db = tilsa_database(m_hQb);
    if (db && db->lastStatus < 0) m_status = db->lastStatus;
    return false;
  }
  // The whole attachment must fit. For example, a 100-byte attachment and a 64-byte buffer copy
  // nothing and give -42.
  if (!buffer || size < n) {
    qbreleaseahm(block);
    m_status = kAttachmentBufferTooSmall;
    return false;
  }
  memcpy(buffer, block, static_cast<size_t>(n));
  qbreleaseahm(block);
  length = n;
  return true;
}

bool CTilsa::getAttachment(CByteBuffer& buffer) {
  buffer.reset();
  if (!initStatus(true)) return false;
  long n = 0;
  char* block = qbgetahm(m_hQb, m_curRec, &n);
  if (!block) {
    QbDatabase* db = tilsa_database(m_hQb);
    if (db && db->lastStatus < 0) m_status = db->lastStatus;
    return false;
  }
  // Reserves n + 1 bytes, but setDataLen(n) below marks only the attachment's bytes as the
  // buffer's data.
  unsigned char* data = buffer.alloc(n + 1, true);
  if (!data) {
    qbreleaseahm(block);
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  memcpy(data, block, static_cast<size_t>(n));
  buffer.setDataLen(n);
  qbreleaseahm(block);
  return true;
}

// Replaces the pending attachment with a copy of bytes, which the next saveRec stores with the
// record. Null bytes, or a length of zero or less, leave no pending attachment and return false
// with status 0.
bool CTilsa::setAttachment(const void* bytes, long length) {
  releaseAttachment();
  m_status = QB_OK;
  if (!bytes || length <= 0) return false;
  m_attachment = qb_alloc_mem(static_cast<unsigned>(length));
  if (!m_attachment) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  memcpy(m_attachment, bytes, static_cast<size_t>(length));
  m_attachmentLength = length;
  return true;
}

bool CTilsa::removeAttachment() {
  releaseAttachment();
  m_status = QB_OK;
  // Because this length is not positive, saveRec takes the plain save path and then deletes the
  // stored attachment.
  m_attachmentLength = -1;
  return true;
}

// ---- Record copies ----

bool CTilsa::copyRecTo(CQbRec& copy) {
  copy.reset();
  if (!initStatus(true)) return false;
  // copy.m_rec receives qb_dup_rec's result, and a null result is reported as out of memory.
  copy.m_rec = qb_dup_rec(m_curRec);
  if (!copy.m_rec) m_status = QB_OUT_OF_MEMORY;
  return copy.m_rec != nullptr;
}

bool CTilsa::copyRecFrom(const CQbRec& copy) {
  // The current record is released before the copy is checked, so an empty copy leaves this object
  // with no current record and returns false with status 0.
  releaseCurRec();
  m_status = QB_OK;
  if (!copy.m_rec) return false;
  m_curRec = qb_dup_rec(copy.m_rec);
  if (!m_curRec) m_status = QB_OUT_OF_MEMORY;
  return m_curRec != nullptr;
}

bool CTilsa::isRecEqualTo(const CQbRec& copy) {
  if (!initStatus(true)) return false;
  // Equal only when qbequalrecs answers exactly 1. An empty copy compares unequal, with the status
  // that initStatus left.
  return copy.m_rec && qbequalrecs(m_curRec, copy.m_rec) == 1;
}

// ---- Copying a whole database ----

bool CTilsa::copyAllDataFrom(CTilsa& source) {
  if (!initStatus(false)) return false;
  if (source.m_hQb < 0) return false;
  // The user data info is merged before any record is copied. If the merge fails, nothing is
  // copied and m_status keeps the value that initStatus gave it.
  if (qbmergeuserdatainfo(m_hQb, source.m_hQb) != QB_OK) return false;
  bool allSaved = true;
  // The walk moves source's own fetch position, so source's current record changes as the copy
  // proceeds.
  for (bool more = source.fetchFirstRec(); more; more = source.fetchNextRec()) {
    releaseCurRec();
    m_curRec = qb_dup_rec(source.m_curRec);
    if (!m_curRec) {
      // Out of memory is recorded on source, not on this object. The copy stops here, and the
      // records already saved stay saved.
      source.m_status = QB_OUT_OF_MEMORY;
      return false;
    }
    CByteBuffer attachment;
    if (source.getAttachment(attachment) && attachment.dataLen() > 0) {
      setAttachment(attachment.data(), attachment.dataLen());
    }
    // A failed save does not stop the walk; it only makes the result false.
    if (!saveRec()) allSaved = false;
  }
  if (source.getStatus() < 0) allSaved = false;  // the walk ended on an error, not at the end
  return allSaved;
}
