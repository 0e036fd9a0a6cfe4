// Helpers of the index tree's pages, shared by its source files (search,
// chains, store, delete) and by the record operations' cursor (qb_recordops.cpp).
#pragma once

#include <cstdint>

#include "qb_pagestore_internal.h"

namespace qbtree {

uint8_t* area(QbDatabase& db, int slot);  // entry area of the page in slot
int used(QbDatabase& db, int slot);       // its used bytes
int child_at(QbDatabase& db, int slot, int pos);
bool valid_child(const QbDatabase& db, int page);
bool root_sound(QbDatabase& db);
// Child of an index entry, -1 (status -20) when outside the file.
int index_child(QbDatabase& db, int slot, int pos);
// Sets status -20 and answers -1.
int damaged(QbDatabase& db);

}  // namespace qbtree
