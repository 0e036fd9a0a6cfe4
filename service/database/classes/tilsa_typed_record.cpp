// CTilsa's operations on the current record as a whole: item counts, removal
// of attributes.
#include <cstdlib>

#include "CTilsa.h"
#include "qb_classes.h"
#include "qb_recbuf.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"

namespace {

// The attribute with the id's magnitude; false when absent or the record is
// damaged before it.
bool find_att_view(const QbDatabase& db, const char* rec, short id, QbAttView& att) {
  // The search starts right after the record header and steps from each attribute to where it
  // ends. Comparing magnitudes lets a negative id match a stored positive one and the reverse.
  int header = qb_record_header_length(db);
  int length = qb_rec_length(rec);
  int wanted = std::abs(static_cast<int>(id));
  // A record no longer than its header starts at 0, so the loop never runs and the answer is
  // false.
  for (int pos = length > header ? header : 0; pos > 0;) {
    if (qb_att_at(db, rec, pos, att) != QB_ATT_OK) return false;
    if (std::abs(static_cast<int>(att.id)) == wanted) return true;
    // Stepping stops once an attribute ends at or past the record length. For example, with header
    // 24 and length 40, an attribute ending at 32 leads to 32, and one ending at 40 ends the walk.
    pos = att.end < length ? att.end : 0;
  }
  return false;
}

}  // namespace

bool CTilsa::getNmbOfAttItems(short id, int& count) {
  // count is zeroed first, so an absent attribute reports 0 items.
  count = 0;
  if (m_hQb < 0) {
    m_status = QB_FILE_NOT_INITIALIZED;
    return false;
  }
  if (!m_curRec) {
    m_status = QB_NULL_RECORD;
    return false;
  }
  QbDatabase* db = tilsa_database(m_hQb);
  QbAttView att;
  // An absent attribute gives false without setting m_status.
  if (!db || !find_att_view(*db, m_curRec, id, att)) return false;
  count = att.count;
  return true;
}

bool CTilsa::removeAttribute(short id) {
  if (!initStatus(true)) return false;
  qbstatus rc = qbremoveatt(m_hQb, &m_curRec, id);
  // Only negative results are errors. Removing an attribute that is not there still counts as
  // success.
  if (rc < 0) m_status = rc;
  return rc >= 0;
}

bool CTilsa::removeAllAttributes() {
  if (!initStatus(true)) return false;
  if (!tilsa_database(m_hQb)) {
    m_status = QB_BAD_FILE_HANDLE;
    return false;
  }
  // The record is reset in place, which keeps its header with the object key.
  m_status = qbresetrec(m_hQb, m_curRec);
  return m_status == QB_OK;
}

bool CTilsa::getAttributeInfo(CQbAttributeInfo& info) {
  info.reset();
  if (!initStatus(true)) return false;
  QbDatabase* db = tilsa_database(m_hQb, &m_status);
  if (!db) return false;
  int header = qb_record_header_length(*db);
  int length = qb_rec_length(m_curRec);
  for (int pos = length > header ? header : 0; pos > 0;) {
    QbAttView att;
    // A damaged attribute ends the walk, and the items gathered so far are still reported with
    // true.
    if (qb_att_at(*db, m_curRec, pos, att) != QB_ATT_OK) break;
    short id = static_cast<short>(std::abs(static_cast<int>(att.id)));
    // Data types above 999 are reported as QB_TYPE_STRUCTURE, not by their own number.
    short type = static_cast<short>(att.dataType > 999 ? QB_TYPE_STRUCTURE : att.dataType);
    if (!info.addItem(id, type, static_cast<short>(att.itemSize), static_cast<short>(att.count))) {
      m_status = QB_OUT_OF_MEMORY;
      return false;
    }
    pos = att.end < length ? att.end : 0;
  }
  return true;
}
