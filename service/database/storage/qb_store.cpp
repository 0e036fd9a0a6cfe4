// Storing a record: insert or replace by key; a body larger than half a
// page goes into a chain; when the data page is full, leading records move
// into the left neighbour before the page is split; a split that overfills
// the index page rebalances it with its left neighbour or splits it off
// into a new index page under the root.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"

using namespace qbtree;
using qbbytes::get16;
using qbbytes::put16;
using qbbytes::put32;

namespace {

// A split can make room only a few times over before the page must fit.
constexpr int kMaxSplitRounds = 8;

struct Plan {
  int h;
  int recordLength;
  int bodyLength;
  int oldSize;  // F
  int newSize;  // N
  bool chained;
  bool hasAttachment;
  QbEntry old;
  bool found;
};

void set_index_key(QbDatabase& db, int slot, int pos, const uint8_t* key) {
  std::memcpy(area(db, slot) + pos, key, db.keyLength);
  qb_mark_dirty(db, slot);
}

// Moves the first n bytes of the data page in slot to the end of the data
// page in nbSlot.
void move_to_left(QbDatabase& db, int slot, int nbSlot, int n) {
  int nbUsed = used(db, nbSlot);
  std::memcpy(area(db, nbSlot) + nbUsed, area(db, slot), n);
  qb_set_page_used(qb_slot_page(db, nbSlot), nbUsed + n);
  qb_shift_page(db, slot, 0, n);
  qb_mark_dirty(db, slot);
  qb_mark_dirty(db, nbSlot);
}

// Shifts leading entries of the data page into its left neighbour
// so that the entry fits without a split. Answers true with the slot and
// position where the entry goes.
bool shift_into_left(QbDatabase& db, const QbPosition& p, const Plan& plan, int* outSlot,
                     int* outPos) {
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  int is = qb_load_index_page(db, index_child(db, 0, p.rootPos), -1);
  if (is < 0) return false;
  int nbIdxSlot, nbIdxPos;
  bool underPrevious = false;
  if (p.indexPos > 0) {
    nbIdxSlot = is;
    nbIdxPos = p.indexPos - E;
  } else if (p.rootPos > 0) {
    int page = index_child(db, 0, p.rootPos - E);
    nbIdxSlot = page < 0 ? -1 : qb_load_index_page(db, page, is);
    if (nbIdxSlot < 0) return false;
    nbIdxPos = used(db, nbIdxSlot) - E;
    underPrevious = true;
  } else {
    return false;  // the first data page has no left neighbour
  }
  const int ds = p.dataSlot;
  int nbPage = index_child(db, nbIdxSlot, nbIdxPos);
  int nb = nbPage < 0 ? -1 : qb_load_data_page(db, nbPage, ds);
  if (nb < 0) return false;
  const int nbFree = cap - used(db, nb);
  if (nbFree < plan.newSize) return false;
  const int u = used(db, ds);
  const int need = plan.newSize - plan.oldSize;
  int free = cap - u;
  int taken = 0;
  for (int at = 0; at < u;) {
    QbEntry e;
    if (qb_entry_at(db, ds, at, &e) != 0) {
      qb_fail(db, QB_BAD_DATAFILE);
      return false;
    }
    taken += e.size;
    if (nbFree - taken < 0) return false;
    free += e.size;
    const bool before = at < p.dataPos;
    if (at > p.dataPos || (before && free < need)) {
      at += e.size;
      continue;
    }
    if (!before && nbFree - taken < need) return false;
    uint8_t lastKey[QBFILE_MAX_KEY_LENGTH];
    std::memcpy(lastKey, qb_entry_key(db, ds, at), db.keyLength);
    const int nbUsedBefore = used(db, nb);
    const int moved = at + e.size;
    move_to_left(db, ds, nb, moved);
    set_index_key(db, nbIdxSlot, nbIdxPos, lastKey);
    if (underPrevious) set_index_key(db, 0, p.rootPos - E, lastKey);
    if (before) {
      *outSlot = ds;
      *outPos = p.dataPos - moved;
    } else {
      *outSlot = nb;
      *outPos = nbUsedBefore + at;
    }
    return true;
  }
  return false;
}

// Writes the entry at pos of the data page in slot, with its chains.
int write_entry(QbDatabase& db, int slot, int pos, const Plan& plan, const uint8_t* record,
                const uint8_t* attachment, int32_t attachmentLength) {
  const int h = plan.h;
  int bodyPage = 0;
  int bodyLength = 0;
  if (plan.chained) {
    bodyPage = qb_write_chain(db, plan.old.bodyPage, record + h, plan.bodyLength, slot);
    if (bodyPage < 0) return db.lastStatus;
    bodyLength = plan.bodyLength;
  } else if (plan.old.bodyPage > 0 && qb_free_chain(db, plan.old.bodyPage, slot) != 0) {
    return db.lastStatus;
  }
  int attPage = plan.old.attachmentPage;
  int32_t attLength = plan.old.attachmentLength;
  if (attachmentLength > 0) {
    int reuse = plan.old.hasAttachment ? plan.old.attachmentPage : 0;
    attPage = qb_write_chain(db, reuse, attachment, attachmentLength, slot);
    if (attPage < 0) return db.lastStatus;
    attLength = attachmentLength;
  } else if (attachmentLength < 0 && plan.old.hasAttachment && plan.old.attachmentPage > 0 &&
             qb_free_chain(db, plan.old.attachmentPage, slot) != 0) {
    return db.lastStatus;
  }
  if (db.lastStatus != 0) return db.lastStatus;
  if (plan.newSize != plan.oldSize) qb_shift_page(db, slot, pos + plan.newSize, pos + plan.oldSize);
  uint8_t* e = area(db, slot) + pos;
  if (!plan.chained && !plan.hasAttachment) {
    std::memcpy(e, record, plan.recordLength);
  } else {
    std::memcpy(e, record, h);
    put16(e, -plan.newSize);
    put16(e + h + QBFILE_TR_BODY_PAGE, bodyPage);
    put16(e + h + QBFILE_TR_BODY_LENGTH, bodyLength);
    if (plan.hasAttachment) {
      put16(e + h + QBFILE_TR_ATT_PAGE, attPage);
      put32(e + h + QBFILE_TR_ATT_LENGTH, attLength);
      if (!plan.chained) std::memcpy(e + h + QBFILE_TR_INLINE_BODY, record + h, plan.bodyLength);
    }
  }
  qb_mark_dirty(db, slot);
  if (!plan.found) {
    qb_set_record_count(db, qb_record_count(db) + 1);
    db.headerDirty = true;
  }
  return 0;
}

int store_in_tree(QbDatabase& db, const uint8_t* record, const uint8_t* attachment,
                  int32_t attachmentLength) {
  Plan plan{};
  plan.h = qb_entry_header_length(db);
  plan.recordLength = get16(record);
  if (plan.recordLength < plan.h || plan.recordLength > QBFILE_MAX_RECORD_LENGTH) {
    qb_store_report(QB_BAD_RECSIZE, db.path);
    return qb_fail(db, QB_BAD_RECSIZE);
  }
  const uint8_t* key = record + qb_key_offset(db);
  // The end marker's key belongs to the end marker alone.
  if (qb_is_end_key(db, key)) return qb_fail(db, QB_BAD_RECORD_STRUCTURE);
  plan.bodyLength = plan.recordLength - plan.h;
  const int cap = db.pageCapacity;
  for (int round = 0; round < kMaxSplitRounds; ++round) {
    int found = qb_search_data_page(db, key);
    if (found < 0) return db.lastStatus;
    const QbPosition p = qb_get_position(db);
    qb_mark_dirty(db, p.dataSlot);
    plan.found = found == 0;
    plan.old = QbEntry{};
    plan.oldSize = 0;
    if (plan.found) {
      if (qb_entry_at(db, p.dataSlot, p.dataPos, &plan.old) != 0)
        return qb_fail(db, QB_BAD_DATAFILE);
      plan.oldSize = plan.old.size;
    }
    plan.hasAttachment = attachmentLength > 0 || (attachmentLength == 0 && plan.old.hasAttachment);
    plan.newSize =
        plan.hasAttachment ? plan.h + QBFILE_TR_INLINE_BODY + plan.bodyLength : plan.recordLength;
    plan.chained = plan.newSize > cap / 2;
    if (plan.chained)
      plan.newSize =
          plan.h + (plan.hasAttachment ? QBFILE_TR_ATTACHED_SIZE : QBFILE_TR_CHAINED_SIZE);
    if (qb_version(db) < QBFILE_VERSION_CURRENT && (plan.chained || plan.hasAttachment)) {
      qb_store_report(QB_BAD_RECSIZE, db.path);
      return qb_fail(db, QB_BAD_RECSIZE);
    }
    if (plan.newSize - plan.oldSize <= cap - used(db, p.dataSlot))
      return write_entry(db, p.dataSlot, p.dataPos, plan, record, attachment, attachmentLength);
    int slot, pos;
    if (shift_into_left(db, p, plan, &slot, &pos))
      return write_entry(db, slot, pos, plan, record, attachment, attachmentLength);
    if (db.lastStatus != 0) return db.lastStatus;
    if (qb_split_data_page(db, p) != 0) return db.lastStatus;
  }
  return qb_fail(db, QB_BAD_DATAFILE);
}

// Makes room for one more entry in the index page in slot is during a
// split. Answers the slot and position where the separator now goes.
int make_index_room(QbDatabase& db, const QbPosition& p, int is, int* insSlot, int* insPos) {
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  const int u = used(db, is);
  qb_mark_dirty(db, 0);
  if (p.rootPos > 0) {
    int page = index_child(db, 0, p.rootPos - E);
    int nb = page < 0 ? -1 : qb_load_index_page(db, page, is);
    if (nb < 0) return db.lastStatus;
    const int nbUsed = used(db, nb);
    if (cap - nbUsed >= 2 * E) {
      const int moved = ((u - nbUsed) / 2) / E * E;
      std::memcpy(area(db, nb) + nbUsed, area(db, is), moved);
      qb_set_page_used(qb_slot_page(db, nb), nbUsed + moved);
      qb_shift_page(db, is, 0, moved);
      set_index_key(db, 0, p.rootPos - E, area(db, nb) + nbUsed + moved - E);
      qb_mark_dirty(db, nb);
      qb_mark_dirty(db, is);
      if (*insPos < moved) {
        *insSlot = nb;
        *insPos = nbUsed + *insPos;
      } else {
        *insPos -= moved;
      }
      return 0;
    }
  }
  if (used(db, 0) + E > cap) return qb_fail(db, QB_FILE_FULL);
  int newPage = qb_alloc_page(db);
  if (newPage < 0) return db.lastStatus;
  int ns = qb_pick_index_slot(db, is);
  if (ns < 0) return db.lastStatus;
  uint8_t* pg = qb_slot_page(db, ns);
  std::memset(pg, 0, qb_buffer_size(db));
  pg[QBFILE_PAGE_KIND] = QBFILE_INDEX_PAGE;
  db.slots[ns].page = static_cast<short>(newPage);
  const int moved = (cap / 2 / E + 1) * E;
  std::memcpy(area(db, ns), area(db, is), moved);
  qb_set_page_used(pg, moved);
  qb_shift_page(db, is, 0, moved);
  qb_shift_page(db, 0, p.rootPos + E, p.rootPos);
  std::memcpy(area(db, 0) + p.rootPos, area(db, ns) + moved - E, db.keyLength);
  put16(area(db, 0) + p.rootPos + db.keyLength, newPage);
  qb_mark_dirty(db, 0);
  qb_mark_dirty(db, ns);
  qb_mark_dirty(db, is);
  if (*insPos < moved) {
    *insSlot = ns;
  } else {
    *insPos -= moved;
  }
  return 0;
}

}  // namespace

int qb_split_data_page(QbDatabase& db, const QbPosition& p) {
  if (db.lastStatus != 0) return db.lastStatus;
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  int page = index_child(db, 0, p.rootPos);
  int is = page < 0 ? -1 : qb_load_index_page(db, page, -1);
  if (is < 0) return db.lastStatus;
  const int ds = p.dataSlot;
  qb_mark_dirty(db, is);
  qb_mark_dirty(db, ds);
  // Choose the cut: the point where the two halves are closest in bytes.
  const int u = used(db, ds);
  int imbalance = u;
  int cut = 0;
  int lastStart = 0;
  for (int at = 0; at < u;) {
    QbEntry e;
    if (qb_entry_at(db, ds, at, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
    if (at + e.size >= u) break;
    int next = std::abs(u - 2 * (at + e.size));
    if (next > imbalance) break;
    imbalance = next;
    lastStart = at;
    at += e.size;
    cut = at;
  }
  if (cut == 0) return qb_fail(db, QB_BAD_DATAFILE);  // one entry cannot be split
  // Refuse before anything moves when the index level has no room left or
  // the file no page to give, so that a refused split changes nothing.
  int pagesNeeded = 1;
  if (used(db, is) + E > cap) {
    bool neighbourHasRoom = false;
    if (p.rootPos > 0) {
      int nbPage = index_child(db, 0, p.rootPos - E);
      int nb = nbPage < 0 ? -1 : qb_load_index_page(db, nbPage, is);
      if (nb < 0) return db.lastStatus;
      neighbourHasRoom = cap - used(db, nb) >= 2 * E;
    }
    if (!neighbourHasRoom) {
      if (used(db, 0) + E > cap) return qb_fail(db, QB_FILE_FULL);
      pagesNeeded = 2;
    }
  }
  if (qb_free_head(db) == -1 && qb_page_count(db) + pagesNeeded > QBFILE_MAX_PAGES)
    return qb_fail(db, QB_FILE_FULL);
  int newPage = qb_alloc_page(db);
  if (newPage < 0) return db.lastStatus;
  int ns = qb_pick_data_slot(db, ds);
  if (ns < 0) return db.lastStatus;
  uint8_t* pg = qb_slot_page(db, ns);
  std::memset(pg, 0, qb_buffer_size(db));
  pg[QBFILE_PAGE_KIND] = QBFILE_DATA_PAGE;
  db.slots[ns].page = static_cast<short>(newPage);
  qb_mark_dirty(db, ns);
  // The leading entries go to the new page, which takes the place before.
  std::memcpy(area(db, ns), area(db, ds), cut);
  qb_set_page_used(pg, cut);
  qb_shift_page(db, ds, 0, cut);
  qb_mark_dirty(db, ns);
  uint8_t separator[QBFILE_MAX_KEY_LENGTH];
  std::memcpy(separator, area(db, ns) + lastStart + qb_key_offset(db), db.keyLength);
  int insSlot = is;
  int insPos = p.indexPos;
  if (used(db, is) + E > cap && make_index_room(db, p, is, &insSlot, &insPos) != 0)
    return db.lastStatus;
  qb_shift_page(db, insSlot, insPos + E, insPos);
  std::memcpy(area(db, insSlot) + insPos, separator, db.keyLength);
  put16(area(db, insSlot) + insPos + db.keyLength, newPage);
  qb_mark_dirty(db, insSlot);
  (void)cap;
  return db.lastStatus;
}

int qb_store(QbDatabase& db, const uint8_t* record, const uint8_t* attachment,
             int32_t attachmentLength) {
  QbOperation op(db, 1);
  if (op.begin() < 0) return op.begin();
  db.positionValid = false;
  int rc = record ? store_in_tree(db, record, attachment, attachmentLength)
                  : qb_fail(db, QB_NULL_RECORD);
  if (rc != 0 || db.lastStatus != 0) {
    op.setFailed();
    op.finish();
    return db.lastStatus != 0 ? db.lastStatus : rc;
  }
  return op.finish();
}
