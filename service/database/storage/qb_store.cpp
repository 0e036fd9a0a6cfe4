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

using namespace qbfile;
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

void set_index_key(QbDatabase& st, int slot, int pos, const uint8_t* key) {
  std::memcpy(area(st, slot) + pos, key, st.keyLength);
  qb_mark_dirty(st, slot);
}

// Moves the first n bytes of the data page in slot to the end of the data
// page in nbSlot.
void move_to_left(QbDatabase& st, int slot, int nbSlot, int n) {
  int nbUsed = used(st, nbSlot);
  std::memcpy(area(st, nbSlot) + nbUsed, area(st, slot), n);
  qb_set_page_used(qb_slot_page(st, nbSlot), nbUsed + n);
  qb_shift_page(st, slot, 0, n);
  qb_mark_dirty(st, slot);
  qb_mark_dirty(st, nbSlot);
}

// Shifts leading entries of the data page into its left neighbour
// so that the entry fits without a split. Answers true with the slot and
// position where the entry goes.
bool shift_into_left(QbDatabase& st, const QbPosition& p, const Plan& plan, int* outSlot, int* outPos) {
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  int is = qb_load_index_page(st, index_child(st, 0, p.rootPos), -1);
  if (is < 0) return false;
  int nbIdxSlot, nbIdxPos;
  bool underPrevious = false;
  if (p.indexPos > 0) {
    nbIdxSlot = is;
    nbIdxPos = p.indexPos - E;
  } else if (p.rootPos > 0) {
    int page = index_child(st, 0, p.rootPos - E);
    nbIdxSlot = page < 0 ? -1 : qb_load_index_page(st, page, is);
    if (nbIdxSlot < 0) return false;
    nbIdxPos = used(st, nbIdxSlot) - E;
    underPrevious = true;
  } else {
    return false;  // the first data page has no left neighbour
  }
  const int ds = p.dataSlot;
  int nbPage = index_child(st, nbIdxSlot, nbIdxPos);
  int nb = nbPage < 0 ? -1 : qb_load_data_page(st, nbPage, ds);
  if (nb < 0) return false;
  const int nbFree = cap - used(st, nb);
  if (nbFree < plan.newSize) return false;
  const int u = used(st, ds);
  const int need = plan.newSize - plan.oldSize;
  int free = cap - u;
  int taken = 0;
  for (int at = 0; at < u;) {
    QbEntry e;
    if (qb_entry_at(st, ds, at, &e) != 0) {
      qb_fail(st, -20);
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
    uint8_t lastKey[kMaxKeyLength];
    std::memcpy(lastKey, qb_entry_key(st, ds, at), st.keyLength);
    const int nbUsedBefore = used(st, nb);
    const int moved = at + e.size;
    move_to_left(st, ds, nb, moved);
    set_index_key(st, nbIdxSlot, nbIdxPos, lastKey);
    if (underPrevious) set_index_key(st, 0, p.rootPos - E, lastKey);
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
int write_entry(QbDatabase& st, int slot, int pos, const Plan& plan, const uint8_t* record,
                const uint8_t* attachment, int32_t attachmentLength) {
  const int h = plan.h;
  int bodyPage = 0;
  int bodyLength = 0;
  if (plan.chained) {
    bodyPage = qb_write_chain(st, plan.old.bodyPage, record + h, plan.bodyLength, slot);
    if (bodyPage < 0) return st.lastStatus;
    bodyLength = plan.bodyLength;
  } else if (plan.old.bodyPage > 0 && qb_free_chain(st, plan.old.bodyPage, slot) != 0) {
    return st.lastStatus;
  }
  int attPage = plan.old.attachmentPage;
  int32_t attLength = plan.old.attachmentLength;
  if (attachmentLength > 0) {
    int reuse = plan.old.hasAttachment ? plan.old.attachmentPage : 0;
    attPage = qb_write_chain(st, reuse, attachment, attachmentLength, slot);
    if (attPage < 0) return st.lastStatus;
    attLength = attachmentLength;
  } else if (attachmentLength < 0 && plan.old.hasAttachment && plan.old.attachmentPage > 0 &&
             qb_free_chain(st, plan.old.attachmentPage, slot) != 0) {
    return st.lastStatus;
  }
  if (st.lastStatus != 0) return st.lastStatus;
  if (plan.newSize != plan.oldSize) qb_shift_page(st, slot, pos + plan.newSize, pos + plan.oldSize);
  uint8_t* e = area(st, slot) + pos;
  if (!plan.chained && !plan.hasAttachment) {
    std::memcpy(e, record, plan.recordLength);
  } else {
    std::memcpy(e, record, h);
    put16(e, -plan.newSize);
    put16(e + h + kTrBodyPage, bodyPage);
    put16(e + h + kTrBodyLength, bodyLength);
    if (plan.hasAttachment) {
      put16(e + h + kTrAttPage, attPage);
      put32(e + h + kTrAttLength, attLength);
      if (!plan.chained) std::memcpy(e + h + kTrInlineBody, record + h, plan.bodyLength);
    }
  }
  qb_mark_dirty(st, slot);
  if (!plan.found) {
    qb_set_record_count(st, qb_record_count(st) + 1);
    st.headerDirty = true;
  }
  return 0;
}

int store_in_tree(QbDatabase& st, const uint8_t* record, const uint8_t* attachment, int32_t attachmentLength) {
  Plan plan{};
  plan.h = qb_entry_header_length(st);
  plan.recordLength = get16(record);
  if (plan.recordLength < plan.h || plan.recordLength > kMaxRecordLength) {
    qb_store_report(-4, st.path);
    return qb_fail(st, -4);
  }
  const uint8_t* key = record + qb_key_offset(st);
  // The end marker's key belongs to the end marker alone.
  if (qb_is_end_key(st, key)) return qb_fail(st, -14);
  plan.bodyLength = plan.recordLength - plan.h;
  const int cap = st.pageCapacity;
  for (int round = 0; round < kMaxSplitRounds; ++round) {
    int found = qb_search_data_page(st, key);
    if (found < 0) return st.lastStatus;
    const QbPosition p = qb_get_position(st);
    qb_mark_dirty(st, p.dataSlot);
    plan.found = found == 0;
    plan.old = QbEntry{};
    plan.oldSize = 0;
    if (plan.found) {
      if (qb_entry_at(st, p.dataSlot, p.dataPos, &plan.old) != 0) return qb_fail(st, -20);
      plan.oldSize = plan.old.size;
    }
    plan.hasAttachment = attachmentLength > 0 || (attachmentLength == 0 && plan.old.hasAttachment);
    plan.newSize = plan.hasAttachment ? plan.h + kTrInlineBody + plan.bodyLength : plan.recordLength;
    plan.chained = plan.newSize > cap / 2;
    if (plan.chained) plan.newSize = plan.h + (plan.hasAttachment ? kTrAttachedSize : kTrChainedSize);
    if (qb_version(st) < kVersionCurrent && (plan.chained || plan.hasAttachment)) {
      qb_store_report(-4, st.path);
      return qb_fail(st, -4);
    }
    if (plan.newSize - plan.oldSize <= cap - used(st, p.dataSlot))
      return write_entry(st, p.dataSlot, p.dataPos, plan, record, attachment, attachmentLength);
    int slot, pos;
    if (shift_into_left(st, p, plan, &slot, &pos))
      return write_entry(st, slot, pos, plan, record, attachment, attachmentLength);
    if (st.lastStatus != 0) return st.lastStatus;
    if (qb_split_data_page(st, p) != 0) return st.lastStatus;
  }
  return qb_fail(st, -20);
}

// Makes room for one more entry in the index page in slot is during a
// split. Answers the slot and position where the separator now goes.
int make_index_room(QbDatabase& st, const QbPosition& p, int is, int* insSlot, int* insPos) {
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  const int u = used(st, is);
  qb_mark_dirty(st, 0);
  if (p.rootPos > 0) {
    int page = index_child(st, 0, p.rootPos - E);
    int nb = page < 0 ? -1 : qb_load_index_page(st, page, is);
    if (nb < 0) return st.lastStatus;
    const int nbUsed = used(st, nb);
    if (cap - nbUsed >= 2 * E) {
      const int moved = ((u - nbUsed) / 2) / E * E;
      std::memcpy(area(st, nb) + nbUsed, area(st, is), moved);
      qb_set_page_used(qb_slot_page(st, nb), nbUsed + moved);
      qb_shift_page(st, is, 0, moved);
      set_index_key(st, 0, p.rootPos - E, area(st, nb) + nbUsed + moved - E);
      qb_mark_dirty(st, nb);
      qb_mark_dirty(st, is);
      if (*insPos < moved) {
        *insSlot = nb;
        *insPos = nbUsed + *insPos;
      } else {
        *insPos -= moved;
      }
      return 0;
    }
  }
  if (used(st, 0) + E > cap) return qb_fail(st, -9);
  int newPage = qb_alloc_page(st);
  if (newPage < 0) return st.lastStatus;
  int ns = qb_pick_index_slot(st, is);
  if (ns < 0) return st.lastStatus;
  uint8_t* pg = qb_slot_page(st, ns);
  std::memset(pg, 0, qb_buffer_size(st));
  pg[kPageKind] = kIndexPage;
  st.slots[ns].page = static_cast<short>(newPage);
  const int moved = (cap / 2 / E + 1) * E;
  std::memcpy(area(st, ns), area(st, is), moved);
  qb_set_page_used(pg, moved);
  qb_shift_page(st, is, 0, moved);
  qb_shift_page(st, 0, p.rootPos + E, p.rootPos);
  std::memcpy(area(st, 0) + p.rootPos, area(st, ns) + moved - E, st.keyLength);
  put16(area(st, 0) + p.rootPos + st.keyLength, newPage);
  qb_mark_dirty(st, 0);
  qb_mark_dirty(st, ns);
  qb_mark_dirty(st, is);
  if (*insPos < moved) {
    *insSlot = ns;
  } else {
    *insPos -= moved;
  }
  return 0;
}

}  // namespace

int qb_split_data_page(QbDatabase& st, const QbPosition& p) {
  if (st.lastStatus != 0) return st.lastStatus;
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  int page = index_child(st, 0, p.rootPos);
  int is = page < 0 ? -1 : qb_load_index_page(st, page, -1);
  if (is < 0) return st.lastStatus;
  const int ds = p.dataSlot;
  qb_mark_dirty(st, is);
  qb_mark_dirty(st, ds);
  // Choose the cut: the point where the two halves are closest in bytes.
  const int u = used(st, ds);
  int imbalance = u;
  int cut = 0;
  int lastStart = 0;
  for (int at = 0; at < u;) {
    QbEntry e;
    if (qb_entry_at(st, ds, at, &e) != 0) return qb_fail(st, -20);
    if (at + e.size >= u) break;
    int next = std::abs(u - 2 * (at + e.size));
    if (next > imbalance) break;
    imbalance = next;
    lastStart = at;
    at += e.size;
    cut = at;
  }
  if (cut == 0) return qb_fail(st, -20);  // one entry cannot be split
  // Refuse before anything moves when the index level has no room left or
  // the file no page to give, so that a refused split changes nothing.
  int pagesNeeded = 1;
  if (used(st, is) + E > cap) {
    bool neighbourHasRoom = false;
    if (p.rootPos > 0) {
      int nbPage = index_child(st, 0, p.rootPos - E);
      int nb = nbPage < 0 ? -1 : qb_load_index_page(st, nbPage, is);
      if (nb < 0) return st.lastStatus;
      neighbourHasRoom = cap - used(st, nb) >= 2 * E;
    }
    if (!neighbourHasRoom) {
      if (used(st, 0) + E > cap) return qb_fail(st, -9);
      pagesNeeded = 2;
    }
  }
  if (qb_free_head(st) == -1 && qb_page_count(st) + pagesNeeded > kMaxPages) return qb_fail(st, -9);
  int newPage = qb_alloc_page(st);
  if (newPage < 0) return st.lastStatus;
  int ns = qb_pick_data_slot(st, ds);
  if (ns < 0) return st.lastStatus;
  uint8_t* pg = qb_slot_page(st, ns);
  std::memset(pg, 0, qb_buffer_size(st));
  pg[kPageKind] = kDataPage;
  st.slots[ns].page = static_cast<short>(newPage);
  qb_mark_dirty(st, ns);
  // The leading entries go to the new page, which takes the place before.
  std::memcpy(area(st, ns), area(st, ds), cut);
  qb_set_page_used(pg, cut);
  qb_shift_page(st, ds, 0, cut);
  qb_mark_dirty(st, ns);
  uint8_t separator[kMaxKeyLength];
  std::memcpy(separator, area(st, ns) + lastStart + qb_key_offset(st), st.keyLength);
  int insSlot = is;
  int insPos = p.indexPos;
  if (used(st, is) + E > cap && make_index_room(st, p, is, &insSlot, &insPos) != 0) return st.lastStatus;
  qb_shift_page(st, insSlot, insPos + E, insPos);
  std::memcpy(area(st, insSlot) + insPos, separator, st.keyLength);
  put16(area(st, insSlot) + insPos + st.keyLength, newPage);
  qb_mark_dirty(st, insSlot);
  (void)cap;
  return st.lastStatus;
}

int qb_store(QbDatabase& st, const uint8_t* record, const uint8_t* attachment, int32_t attachmentLength) {
  QbOperation op(st, 1);
  if (op.begin() < 0) return op.begin();
  st.positionValid = false;
  int rc = record ? store_in_tree(st, record, attachment, attachmentLength) : qb_fail(st, -24);
  if (rc != 0 || st.lastStatus != 0) {
    op.setFailed();
    op.finish();
    return st.lastStatus != 0 ? st.lastStatus : rc;
  }
  return op.finish();
}
