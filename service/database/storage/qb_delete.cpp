// Deleting a key: the entry and its chains go; a data page left at most half
// full borrows leading entries from its right neighbour or merges into it,
// and an index page left at most half full does the same with the next
// index page under the root.
#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_keys_internal.h"

using namespace qbfile;
using namespace qbtree;

namespace {

void set_key(QbDatabase& st, int slot, int pos, const uint8_t* key) {
  std::memmove(area(st, slot) + pos, key, st.keyLength);
  qb_mark_dirty(st, slot);
}

// Rebalances the index page in slot is (root entry at rootPos) with the
// next index page once it is at most half full.
int rebalance_index(QbDatabase& st, int is, int rootPos) {
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  const int u = used(st, is);
  if (u > cap / 2 || rootPos + E >= used(st, 0)) return 0;
  int page = index_child(st, 0, rootPos + E);
  int next = page < 0 ? -1 : qb_load_index_page(st, page, is);
  if (next < 0) return st.lastStatus;
  const int nextUsed = used(st, next);
  if (u + nextUsed > cap) {
    const int count = ((nextUsed - u) / 2) / E;
    if (count >= 2) {
      std::memcpy(area(st, is) + u, area(st, next), count * E);
      qb_set_page_used(qb_slot_page(st, is), u + count * E);
      qb_shift_page(st, next, 0, count * E);
      set_key(st, 0, rootPos, area(st, is) + u + count * E - E);
      qb_mark_dirty(st, is);
      qb_mark_dirty(st, next);
    }
    return 0;
  }
  qb_shift_page(st, next, u, 0);
  std::memcpy(area(st, next), area(st, is), u);
  qb_mark_dirty(st, next);
  qb_free_page(st, is);
  qb_shift_page(st, 0, rootPos, rootPos + E);
  qb_mark_dirty(st, 0);
  return st.lastStatus;
}

// The data page in ds is at most half full: borrow from or merge into the
// data page after it.
int rebalance_data(QbDatabase& st, const QbPosition& p, int is) {
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  const int ds = p.dataSlot;
  int nbIdxSlot, nbIdxPos;
  bool underNext = false;
  if (p.indexPos + E < used(st, is)) {
    nbIdxSlot = is;
    nbIdxPos = p.indexPos + E;
  } else if (p.rootPos + E < used(st, 0)) {
    int page = index_child(st, 0, p.rootPos + E);
    nbIdxSlot = page < 0 ? -1 : qb_load_index_page(st, page, is);
    if (nbIdxSlot < 0) return st.lastStatus;
    nbIdxPos = 0;
    underNext = true;
  } else {
    return 0;  // the last data page has no right neighbour
  }
  int nbPage = index_child(st, nbIdxSlot, nbIdxPos);
  int nb = nbPage < 0 ? -1 : qb_load_data_page(st, nbPage, ds);
  if (nb < 0) return st.lastStatus;
  int u = used(st, ds);
  const int nbUsed = used(st, nb);
  if (u + nbUsed > cap) {
    // Borrow whole entries while they fit and this page stays the smaller.
    int moved = 0;
    int lastStart = -1;
    while (moved < nbUsed) {
      QbEntry e;
      if (qb_entry_at(st, nb, moved, &e) != 0) return qb_fail(st, -20);
      if (u + moved + e.size > cap || u + moved + e.size >= nbUsed - moved - e.size) break;
      lastStart = moved;
      moved += e.size;
    }
    if (moved == 0) return 0;
    std::memcpy(area(st, ds) + u, area(st, nb), moved);
    qb_set_page_used(qb_slot_page(st, ds), u + moved);
    qb_shift_page(st, nb, 0, moved);
    qb_mark_dirty(st, ds);
    qb_mark_dirty(st, nb);
    const uint8_t* key = area(st, ds) + u + lastStart + qb_key_offset(st);
    set_key(st, is, p.indexPos, key);
    if (underNext) set_key(st, 0, p.rootPos, key);
    return 0;
  }
  // Merge: this page's entries go in front of the neighbour's.
  qb_shift_page(st, nb, u, 0);
  std::memcpy(area(st, nb), area(st, ds), u);
  qb_mark_dirty(st, nb);
  qb_free_page(st, ds);
  qb_shift_page(st, is, p.indexPos, p.indexPos + E);
  qb_mark_dirty(st, is);
  const int idxUsed = used(st, is);
  if (underNext && idxUsed > 0) set_key(st, 0, p.rootPos, area(st, is) + idxUsed - E);
  return rebalance_index(st, is, p.rootPos);
}

int delete_in_tree(QbDatabase& st, const uint8_t* key) {
  const int E = st.indexEntrySize;
  const int cap = st.pageCapacity;
  if (qb_is_end_key(st, key)) return 1;  // the end marker is never deleted
  int found = qb_search_data_page(st, key);
  if (found != 0) return found;
  const QbPosition p = qb_get_position(st);
  const int ds = p.dataSlot;
  QbEntry e;
  if (qb_entry_at(st, ds, p.dataPos, &e) != 0) return qb_fail(st, -20);
  if (e.bodyPage > 0 && qb_free_chain(st, e.bodyPage, ds) != 0) return st.lastStatus;
  if (e.hasAttachment && e.attachmentPage > 0 && qb_free_chain(st, e.attachmentPage, ds) != 0) return st.lastStatus;
  qb_shift_page(st, ds, p.dataPos, p.dataPos + e.size);
  qb_mark_dirty(st, ds);
  qb_set_record_count(st, qb_record_count(st) - 1);
  st.headerDirty = true;
  int page = index_child(st, 0, p.rootPos);
  int is = page < 0 ? -1 : qb_load_index_page(st, page, -1);
  if (is < 0) return st.lastStatus;
  const int u = used(st, ds);
  if (u <= cap / 2) return rebalance_data(st, p, is);
  if (p.dataPos >= u) {
    // The last record went: the separators follow the new last record.
    int last = qb_last_entry_pos(st, ds);
    if (last < 0) return st.lastStatus;
    const uint8_t* k = qb_entry_key(st, ds, last);
    set_key(st, is, p.indexPos, k);
    if (p.indexPos + E >= used(st, is)) set_key(st, 0, p.rootPos, k);
  }
  return 0;
}

}  // namespace

int qb_delete_raw_key(QbDatabase& st, const uint8_t* key) {
  QbOperation op(st, 1);
  if (op.begin() < 0) return op.begin();
  st.positionValid = false;
  int rc = delete_in_tree(st, key);
  if (rc < 0 || st.lastStatus != 0) {
    op.setFailed();
    op.finish();
    return st.lastStatus != 0 ? st.lastStatus : rc;
  }
  int fin = op.finish();
  return fin != 0 ? fin : rc;
}

int qb_delete_key(QbDatabase& db, const char* classId, const void* objectId) {
  unsigned char key[kMaxKeyLength];
  qb_make_key(db, key, classId, objectId);
  return qb_delete_raw_key(db, key);
}
