// Deleting a key: the entry and its chains go; a data page left at most half
// full borrows leading entries from its right neighbour or merges into it,
// and an index page left at most half full does the same with the next
// index page under the root.
#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_keys_internal.h"

using namespace qbtree;

namespace {

void set_key(QbDatabase& db, int slot, int pos, const uint8_t* key) {
  std::memmove(area(db, slot) + pos, key, db.keyLength);
  qb_mark_dirty(db, slot);
}

// Rebalances the index page in slot is (root entry at rootPos) with the
// next index page once it is at most half full.
int rebalance_index(QbDatabase& db, int is, int rootPos) {
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  const int u = used(db, is);
  if (u > cap / 2 || rootPos + E >= used(db, 0)) return 0;
  int page = index_child(db, 0, rootPos + E);
  int next = page < 0 ? -1 : qb_load_index_page(db, page, is);
  if (next < 0) return db.lastStatus;
  const int nextUsed = used(db, next);
  if (u + nextUsed > cap) {
    const int count = ((nextUsed - u) / 2) / E;
    if (count >= 2) {
      std::memcpy(area(db, is) + u, area(db, next), count * E);
      qb_set_page_used(qb_slot_page(db, is), u + count * E);
      qb_shift_page(db, next, 0, count * E);
      set_key(db, 0, rootPos, area(db, is) + u + count * E - E);
      qb_mark_dirty(db, is);
      qb_mark_dirty(db, next);
    }
    return 0;
  }
  qb_shift_page(db, next, u, 0);
  std::memcpy(area(db, next), area(db, is), u);
  qb_mark_dirty(db, next);
  qb_free_page(db, is);
  qb_shift_page(db, 0, rootPos, rootPos + E);
  qb_mark_dirty(db, 0);
  return db.lastStatus;
}

// The data page in ds is at most half full: borrow from or merge into the
// data page after it.
int rebalance_data(QbDatabase& db, const QbPosition& p, int is) {
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  const int ds = p.dataSlot;
  int nbIdxSlot, nbIdxPos;
  bool underNext = false;
  if (p.indexPos + E < used(db, is)) {
    nbIdxSlot = is;
    nbIdxPos = p.indexPos + E;
  } else if (p.rootPos + E < used(db, 0)) {
    int page = index_child(db, 0, p.rootPos + E);
    nbIdxSlot = page < 0 ? -1 : qb_load_index_page(db, page, is);
    if (nbIdxSlot < 0) return db.lastStatus;
    nbIdxPos = 0;
    underNext = true;
  } else {
    return 0;  // the last data page has no right neighbour
  }
  int nbPage = index_child(db, nbIdxSlot, nbIdxPos);
  int nb = nbPage < 0 ? -1 : qb_load_data_page(db, nbPage, ds);
  if (nb < 0) return db.lastStatus;
  int u = used(db, ds);
  const int nbUsed = used(db, nb);
  if (u + nbUsed > cap) {
    // Borrow whole entries while they fit and this page stays the smaller.
    int moved = 0;
    int lastStart = -1;
    while (moved < nbUsed) {
      QbEntry e;
      if (qb_entry_at(db, nb, moved, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
      if (u + moved + e.size > cap || u + moved + e.size >= nbUsed - moved - e.size) break;
      lastStart = moved;
      moved += e.size;
    }
    if (moved == 0) return 0;
    std::memcpy(area(db, ds) + u, area(db, nb), moved);
    qb_set_page_used(qb_slot_page(db, ds), u + moved);
    qb_shift_page(db, nb, 0, moved);
    qb_mark_dirty(db, ds);
    qb_mark_dirty(db, nb);
    const uint8_t* key = area(db, ds) + u + lastStart + qb_key_offset(db);
    set_key(db, is, p.indexPos, key);
    if (underNext) set_key(db, 0, p.rootPos, key);
    return 0;
  }
  // Merge: this page's entries go in front of the neighbour's.
  qb_shift_page(db, nb, u, 0);
  std::memcpy(area(db, nb), area(db, ds), u);
  qb_mark_dirty(db, nb);
  qb_free_page(db, ds);
  qb_shift_page(db, is, p.indexPos, p.indexPos + E);
  qb_mark_dirty(db, is);
  const int idxUsed = used(db, is);
  if (underNext && idxUsed > 0) set_key(db, 0, p.rootPos, area(db, is) + idxUsed - E);
  return rebalance_index(db, is, p.rootPos);
}

int delete_in_tree(QbDatabase& db, const uint8_t* key) {
  const int E = db.indexEntrySize;
  const int cap = db.pageCapacity;
  if (qb_is_end_key(db, key)) return 1;  // the end marker is never deleted
  int found = qb_search_data_page(db, key);
  if (found != 0) return found;
  const QbPosition p = qb_get_position(db);
  const int ds = p.dataSlot;
  QbEntry e;
  if (qb_entry_at(db, ds, p.dataPos, &e) != 0) return qb_fail(db, QB_BAD_DATAFILE);
  if (e.bodyPage > 0 && qb_free_chain(db, e.bodyPage, ds) != 0) return db.lastStatus;
  if (e.hasAttachment && e.attachmentPage > 0 && qb_free_chain(db, e.attachmentPage, ds) != 0)
    return db.lastStatus;
  qb_shift_page(db, ds, p.dataPos, p.dataPos + e.size);
  qb_mark_dirty(db, ds);
  qb_set_record_count(db, qb_record_count(db) - 1);
  db.headerDirty = true;
  int page = index_child(db, 0, p.rootPos);
  int is = page < 0 ? -1 : qb_load_index_page(db, page, -1);
  if (is < 0) return db.lastStatus;
  const int u = used(db, ds);
  if (u <= cap / 2) return rebalance_data(db, p, is);
  if (p.dataPos >= u) {
    // The last record went: the separators follow the new last record.
    int last = qb_last_entry_pos(db, ds);
    if (last < 0) return db.lastStatus;
    const uint8_t* k = qb_entry_key(db, ds, last);
    set_key(db, is, p.indexPos, k);
    if (p.indexPos + E >= used(db, is)) set_key(db, 0, p.rootPos, k);
  }
  return 0;
}

}  // namespace

int qb_delete_raw_key(QbDatabase& db, const uint8_t* key) {
  QbOperation op(db, 1);
  if (op.begin() < 0) return op.begin();
  db.positionValid = false;
  int rc = delete_in_tree(db, key);
  if (rc < 0 || db.lastStatus != 0) {
    op.setFailed();
    op.finish();
    return db.lastStatus != 0 ? db.lastStatus : rc;
  }
  int fin = op.finish();
  return fin != 0 ? fin : rc;
}

int qb_delete_key(QbDatabase& db, const char* classId, const void* objectId) {
  unsigned char key[QBFILE_MAX_KEY_LENGTH];
  qb_make_key(db, key, classId, objectId);
  return qb_delete_raw_key(db, key);
}
