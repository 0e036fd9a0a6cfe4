// Helpers of the index tree's pages, shared by its source files (search,
// chains, store, delete) and by the record operations' cursor (qb_recordops.cpp).
#pragma once

#include <cstdint>

#include "qb_pagestore_internal.h"

namespace qbtree {

// Entry area of the page in slot, and its used bytes.
inline uint8_t* area(QbDatabase& db, int slot) {
  return qb_slot_page(db, slot) + QBFILE_PAGE_HEADER_SIZE;
}
inline int used(QbDatabase& db, int slot) { return qb_page_used(qb_slot_page(db, slot)); }
inline int child_at(QbDatabase& db, int slot, int pos) {
  return qbbytes::get16(area(db, slot) + pos + db.keyLength);
}
inline bool valid_child(const QbDatabase& db, int page) {
  return page >= 1 && page < qb_page_count(db);
}
bool root_sound(QbDatabase& db);
// Child of an index entry, -1 (status -20) when outside the file.
int index_child(QbDatabase& db, int slot, int pos);
// Sets status -20 and answers -1.
int damaged(QbDatabase& db);

}  // namespace qbtree
