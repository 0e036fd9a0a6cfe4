// Key order, search, leaf moves and data-page entries of the index tree.
#include "qb_index_internal.h"

#include <cstdlib>
#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_keys_internal.h"

using qbbytes::get16;
using qbbytes::get32;

namespace qbtree {

// Reads the two-level index tree that sits above the data pages, and the entries of those data
// pages. The root is always cache slot 0, and its entries name index pages; index entries name
// data pages. Page loads check each page's kind and fill before use. Searches go from the root
// through an index page to a data page and record a QbPosition, and the leaf steppers move that
// position one data page at a time. Entries are decoded into QbEntry, and records and attachments
// are copied out of them. Damage is reported through qb_fail with QB_BAD_DATAFILE, so callers test
// db.lastStatus after a negative result.
int damaged(QbDatabase& db) {
  qb_fail(db, QB_BAD_DATAFILE);
  return -1;
}

// An index page must hold whole entries, at least one, within the page.
static bool index_page_sound(QbDatabase& db, int slot) {
  const uint8_t* pg = qb_slot_page(db, slot);
  int u = qb_page_used(pg);
  return pg[QBFILE_PAGE_KIND] == QBFILE_INDEX_PAGE && u > 0 && u <= db.pageCapacity &&
         u % db.indexEntrySize == 0;
}

bool root_sound(QbDatabase& db) { return index_page_sound(db, 0); }

int index_child(QbDatabase& db, int slot, int pos) {
  int c = child_at(db, slot, pos);
  if (!valid_child(db, c)) return damaged(db);
  return c;
}

}  // namespace qbtree

using namespace qbtree;

// The page number is checked before the cache is asked for it. The result is a cache slot, or -1
// with the status already set by the fetch or by damaged().
int qb_load_index_page(QbDatabase& db, int page, int spare) {
  if (!valid_child(db, page)) return damaged(db);
  int slot = qb_get_index_page(db, page, spare);
  if (slot < 0) return -1;
  if (!index_page_sound(db, slot)) return damaged(db);
  return slot;
}

int qb_load_data_page(QbDatabase& db, int page, int spare) {
  if (!valid_child(db, page)) return damaged(db);
  int slot = qb_get_data_page(db, page, spare);
  if (slot < 0) return -1;
  const uint8_t* pg = qb_slot_page(db, slot);
  if (pg[QBFILE_PAGE_KIND] != QBFILE_DATA_PAGE || qb_page_used(pg) > db.pageCapacity)
    return damaged(db);
  return slot;
}

// The signed 16-bit size field sets the entry's form. A positive size is a whole record; for
// example, 510 with a 24-byte header gives a body of 486. A negative size is a long entry, with a
// trailer after the header that names a body chain or holds the body inline behind an attachment
// trailer. The function answers QB_BAD_DATAFILE and leaves out untouched when the entry does not
// fit the page.
int qb_long_entry_at(QbDatabase& db, int slot, int pos, QbEntry* out) {
  const int h = qb_entry_header_length(db);
  const int u = used(db, slot);
  const uint8_t* e = area(db, slot) + pos;
  if (pos < 0 || pos + 2 > u) return QB_BAD_DATAFILE;
  int s = get16(e);
  QbEntry en{};
  en.size = std::abs(s);
  en.isLong = s < 0;
  if (en.size < h || en.size > db.pageCapacity || pos + en.size > u) return QB_BAD_DATAFILE;
  if (!en.isLong) {
    en.bodyLength = en.size - h;
    en.recordLength = en.size;
  } else {
    if (en.size < h + QBFILE_TR_CHAINED_SIZE) return QB_BAD_DATAFILE;
    en.bodyPage = get16(e + h + QBFILE_TR_BODY_PAGE);
    // The attachment fields exist only when the entry is long enough for the attachment trailer;
    // otherwise they stay zero from the value-initialisation.
    en.hasAttachment = en.size >= h + QBFILE_TR_ATTACHED_SIZE;
    if (en.hasAttachment) {
      en.attachmentPage = get16(e + h + QBFILE_TR_ATT_PAGE);
      en.attachmentLength = get32(e + h + QBFILE_TR_ATT_LENGTH);
    }
    if (en.bodyPage != 0) {
      en.bodyLength = get16(e + h + QBFILE_TR_BODY_LENGTH);
    } else {
      // An inline body needs the attachment trailer in front of it.
      if (!en.hasAttachment) return QB_BAD_DATAFILE;
      en.bodyLength = en.size - h - QBFILE_TR_INLINE_BODY;
    }
    // recordLength is the size the caller gets back, header plus full body, not the size stored in
    // the page.
    en.recordLength = h + en.bodyLength;
    if (en.bodyLength < 0 || en.recordLength > QBFILE_MAX_RECORD_LENGTH || en.attachmentLength < 0)
      return QB_BAD_DATAFILE;
  }
  *out = en;
  return 0;
}

// Entries have variable length, so the page is walked from offset 0 by their sizes. An empty page
// answers 0.
int qb_last_entry_pos(QbDatabase& db, int slot) {
  int u = used(db, slot);
  int p = 0, last = 0;
  while (p < u) {
    QbEntry e;
    if (qb_entry_at(db, slot, p, &e) != 0) return damaged(db);
    last = p;
    p += e.size;
  }
  return last;
}

// Binary search over fixed-size entries of E bytes. It answers 0 for an exact match and 1 for the
// first larger key, and sets pos and child. For keys 10, 20, 30 and a search for 15: mid 1 (20 >
// 15) sets hi to 1, mid 0 (10 < 15) sets lo to 1, so pos is E and the result is 1.
int qb_search_index_page(QbDatabase& db, const uint8_t* key, int slot, int* pos, int* child) {
  const int E = db.indexEntrySize;
  const uint8_t* a = area(db, slot);
  int lo = 0, hi = used(db, slot) / E;  // first entry not below key lies in [lo, hi]
  bool found = false;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = qb_compare_keys(db, a + mid * E, key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      if (c == 0) {
        lo = mid;
        found = true;
        break;
      }
    }
  }
  // Every key lies below the last entry's; running off the end is damage.
  if (lo >= used(db, slot) / E) return qb_fail(db, QB_BAD_DATAFILE);
  *pos = lo * E;
  *child = child_at(db, slot, *pos);
  if (!valid_child(db, *child)) return qb_fail(db, QB_BAD_DATAFILE);
  return found ? 0 : 1;
}

// Answers 0 when the key is stored and 1 when the position is where it would go, or the failing
// status. In both non-error cases the full root, index and data position is saved with
// qb_set_position. An earlier pending error is returned without searching.
int qb_search_data_page(QbDatabase& db, const uint8_t* key) {
  if (db.lastStatus != 0) return db.lastStatus;
  if (!root_sound(db)) return qb_fail(db, QB_BAD_DATAFILE);
  QbPosition p{};
  int child;
  int pos;
  if (qb_search_index_page(db, key, 0, &pos, &child) < 0) return db.lastStatus;
  p.rootPos = static_cast<short>(pos);
  int is = qb_load_index_page(db, child, -1);
  if (is < 0) return db.lastStatus;
  if (qb_search_index_page(db, key, is, &pos, &child) < 0) return db.lastStatus;
  p.indexSlot = static_cast<short>(is);
  p.indexPos = static_cast<short>(pos);
  int ds = qb_load_data_page(db, child, -1);
  if (ds < 0) return db.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  const int u = used(db, ds);
  int at = 0;
  int answer = 1;
  // Data entries vary in size, so this step is a linear scan. If every key is below the search
  // key, dataPos ends at the page's used length.
  while (at < u) {
    QbEntry e;
    if (qb_entry_at(db, ds, at, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
    int c = qb_compare_keys(db, qb_entry_key(db, ds, at), key);
    if (c >= 0) {
      answer = c == 0 ? 0 : 1;
      break;
    }
    at += e.size;
  }
  p.dataPos = static_cast<short>(at);
  qb_set_position(db, p);
  return answer;
}

// Reloads the index page of a position by number (its slot is only a hint).
static int index_slot_of(QbDatabase& db, const QbPosition& p) {
  // The saved root offset must lie inside the root's used bytes before it is used to find the
  // index page again.
  if (!root_sound(db) || p.rootPos < 0 || p.rootPos >= used(db, 0)) return damaged(db);
  int page = index_child(db, 0, p.rootPos);
  return page < 0 ? -1 : qb_load_index_page(db, page, -1);
}

// Answers 1 after moving to the first entry of the next data page, 0 at the last leaf, or an error
// status. When it crosses to another index page, the old index slot is handed over as the spare.
int qb_next_leaf(QbDatabase& db, QbPosition& p) {
  if (db.lastStatus != 0) return db.lastStatus;
  const int E = db.indexEntrySize;
  int is = index_slot_of(db, p);
  if (is < 0) return db.lastStatus;
  if (p.indexPos + E < used(db, is)) {
    p.indexPos = static_cast<short>(p.indexPos + E);
  } else {
    // At the last root entry the position is returned unchanged.
    if (p.rootPos + E >= used(db, 0)) return 0;
    p.rootPos = static_cast<short>(p.rootPos + E);
    int page = index_child(db, 0, p.rootPos);
    if (page < 0 || (is = qb_load_index_page(db, page, is)) < 0) return db.lastStatus;
    p.indexPos = 0;
  }
  p.indexSlot = static_cast<short>(is);
  int page = index_child(db, is, p.indexPos);
  int ds = page < 0 ? -1 : qb_load_data_page(db, page, -1);
  if (ds < 0) return db.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  p.dataPos = 0;
  return 1;
}

// Mirrors qb_next_leaf but lands on the last entry of the previous data page, which takes an extra
// walk of that page.
int qb_prev_leaf(QbDatabase& db, QbPosition& p) {
  if (db.lastStatus != 0) return db.lastStatus;
  const int E = db.indexEntrySize;
  int is = index_slot_of(db, p);
  if (is < 0) return db.lastStatus;
  if (p.indexPos > 0) {
    p.indexPos = static_cast<short>(p.indexPos - E);
  } else {
    if (p.rootPos <= 0) return 0;
    p.rootPos = static_cast<short>(p.rootPos - E);
    int page = index_child(db, 0, p.rootPos);
    if (page < 0 || (is = qb_load_index_page(db, page, is)) < 0) return db.lastStatus;
    // The step back to an earlier index page starts at that page's last entry.
    p.indexPos = static_cast<short>(used(db, is) - E);
  }
  p.indexSlot = static_cast<short>(is);
  int page = index_child(db, is, p.indexPos);
  int ds = page < 0 ? -1 : qb_load_data_page(db, page, -1);
  if (ds < 0) return db.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  int last = qb_last_entry_pos(db, ds);
  if (last < 0) return db.lastStatus;
  p.dataPos = static_cast<short>(last);
  return 1;
}

// record must hold e.recordLength bytes. A long entry's header is copied and its body is then
// fetched inline or from the chain.
int qb_entry_record_into(QbDatabase& db, int slot, int pos, const QbEntry& e, uint8_t* record) {
  const int h = qb_entry_header_length(db);
  const uint8_t* src = area(db, slot) + pos;
  if (!e.isLong) {
    std::memcpy(record, src, e.size);
    return 0;
  }
  std::memcpy(record, src, h);
  // The stored first two bytes hold the entry's negative size, so they are replaced with the
  // record length the caller expects.
  qbbytes::put16(record, e.recordLength);
  if (e.bodyPage == 0) {
    std::memcpy(record + h, src + h + QBFILE_TR_INLINE_BODY, e.bodyLength);
  } else if (qb_read_chain(db, e.bodyPage, record + h, e.bodyLength, slot) != 0) {
    return db.lastStatus;
  }
  return 0;
}

int qb_entry_record(QbDatabase& db, int slot, int pos, std::vector<uint8_t>& record) {
  QbEntry e;
  if (qb_entry_at(db, slot, pos, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
  record.assign(e.recordLength, 0);
  return qb_entry_record_into(db, slot, pos, e, record.data());
}

// The vector is cleared first, so an entry with no attachment or a zero length leaves it empty and
// answers 0.
int qb_entry_attachment(QbDatabase& db, int slot, int pos, std::vector<uint8_t>& attachment) {
  QbEntry e;
  attachment.clear();
  if (qb_entry_at(db, slot, pos, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
  if (!e.hasAttachment || e.attachmentLength == 0) return 0;
  // A chain cannot carry more than the file's pages hold.
  if (static_cast<int64_t>(e.attachmentLength) >
      static_cast<int64_t>(qb_page_count(db)) * (qb_buffer_size(db) - QBFILE_CHAIN_DATA))
    return qb_fail(db, QB_BAD_DATAFILE);
  // The size is bounded above by the file's page count times the data each page carries, so a
  // damaged length cannot ask for more than the file holds.
  attachment.assign(e.attachmentLength, 0);
  return qb_read_chain(db, e.attachmentPage, attachment.data(), e.attachmentLength, slot);
}

// Answers 1 when the key is stored and 0 otherwise, including when the operation cannot begin. The
// search runs inside a QbOperation begun and finished around it.
int qb_key_exists_raw(QbDatabase& db, const uint8_t* key) {
  // The end marker's key is never a stored record.
  if (qb_is_end_key(db, key)) {
    db.lastStatus = 0;
    return 0;
  }
  QbOperation op(db, 0);
  if (op.begin() < 0) return 0;
  int found = qb_search_data_page(db, key);
  op.finish();
  return found == 0 ? 1 : 0;
}

// The key is built from the ids in the database's key layout, then looked up as a raw key.
int qb_key_exists(QbDatabase& db, const char* classId, const void* objectId) {
  unsigned char key[QBFILE_MAX_KEY_LENGTH];
  qb_make_key(db, key, classId, objectId);
  return qb_key_exists_raw(db, key);
}
