// The index tree of a data file and the records in it: exactly three levels
// (the root page 1, one level of index pages, the data pages), the key
// comparison, the search with the current position, the moves to the next
// and previous data page, page chains for large bodies and attachments,
// storing (insert or replace, with a shift into the left neighbour before a
// split) and deleting (with borrowing from or merging into the right
// neighbour).
//
// Positions are byte offsets within a page's entry area (from byte 3).
// Every operation leaves its status in the store; a damaged page (a child
// outside the file, an entry walk past the used bytes, a page of the wrong
// kind, a chain that loops or does not fit) gives -20.
#pragma once

#include <cstdint>
#include <vector>

#include "qb_pagestore_internal.h"

// Unsigned byte order over n bytes, eight at a time: the runtime's memcmp
// is a call per key and, under some runtimes, a byte loop, while every find
// compares a few dozen keys and every step of a walk a few. The last eight
// bytes are compared as one, overlapping bytes already found equal.
inline int qb_compare_bytes(const uint8_t* a, const uint8_t* b, int n) {
  auto chunk = [a, b](int at) {
    uint64_t x, y;
    __builtin_memcpy(&x, a + at, 8);
    __builtin_memcpy(&y, b + at, 8);
    return x == y ? 0 : (__builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1);
  };
  if (n >= 8) {
    for (int i = 0; i + 8 < n; i += 8)
      if (int c = chunk(i)) return c;
    return chunk(n - 8);
  }
  for (int i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Key order: unsigned bytes over the key length, or unsigned 32-bit numbers
// for numeric keys. Answers <0, 0, >0.
inline int qb_compare_keys(const QbDatabase& db, const uint8_t* a, const uint8_t* b) {
  if (qb_numeric_key(db)) {
    const uint32_t x = static_cast<uint32_t>(qbbytes::get32(a));
    const uint32_t y = static_cast<uint32_t>(qbbytes::get32(b));
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return qb_compare_bytes(a, b, db.keyLength);
}
// The end marker's key: all 0xFF bytes.
inline bool qb_is_end_key(const QbDatabase& db, const uint8_t* key) {
  int i = 0;
  for (; i + 8 <= db.keyLength; i += 8) {
    uint64_t x;
    __builtin_memcpy(&x, key + i, 8);
    if (x != ~uint64_t{0}) return false;
  }
  for (; i < db.keyLength; ++i)
    if (key[i] != 0xFF) return false;
  return true;
}

// Index pages: first entry whose key is not below key. Answers 0 found,
// 1 not found, or -20 (child outside 1 .. page count - 1).
int qb_search_index_page(QbDatabase& db, const uint8_t* key, int slot, int* pos, int* child);
// Full search: 0 found, 1 not found (positioned at the first greater key),
// or a negative status. Sets db.pos.
int qb_search_data_page(QbDatabase& db, const uint8_t* key);
// The same search for the key of the record last delivered, at its position
// `last`, inside a quick read: answers what qb_search_data_page would (0,
// positioned at `last`, or a failure of the same page loads) when the pages
// on the way show that the search ends there, else 2 (the caller searches
// from the root). Always 2 outside quick reads.
constexpr int QB_SEARCH_CANNOT_TELL = 2;
int qb_search_at_cursor(QbDatabase& db, const uint8_t* key, const QbPosition& last);
// The step of that walk along the run of entries the cursor last found,
// when the record last delivered (at `last`) lies in it: QB_WALK_STEPPED
// with `next` at the entry after it on the same page, which is where the
// search from the root and the step to the next record would land;
// QB_WALK_AT_LAST with `next` at `last` when the search is known to end
// there but the step leaves the page (or meets the end marker) and is
// taken as usual; QB_SEARCH_CANNOT_TELL otherwise (the caller searches).
// Always QB_SEARCH_CANNOT_TELL outside quick reads.
constexpr int QB_WALK_AT_LAST = 0;
constexpr int QB_WALK_STEPPED = 1;
int qb_walk_step(QbDatabase& db, const QbPosition& last, QbPosition& next);
// Tests turn the cursor off to compare with the search from the root;
// answers the previous setting.
bool qb_set_walk_cursor_for_test(bool on);
// 1 moved to the next (previous) data page, 0 at the end (start), or a
// negative status. The data position becomes the first (last) entry.
int qb_next_leaf(QbDatabase& db, QbPosition& pos);
int qb_prev_leaf(QbDatabase& db, QbPosition& pos);

// Chains of kind-4 pages.
int qb_write_chain(QbDatabase& db, int oldFirst, const uint8_t* bytes, int length, int spare);
int qb_read_chain(QbDatabase& db, int first, uint8_t* buffer, int length, int spare);
int qb_free_chain(QbDatabase& db, int first, int spare);

// Storing and deleting; both follow the operation rule.
// attachmentLength above 0: new attachment; 0: keep a stored one; below 0: remove it.
int qb_store(QbDatabase& db, const uint8_t* record, const uint8_t* attachment,
             int32_t attachmentLength);
int qb_split_data_page(QbDatabase& db, const QbPosition& pos);
// 0 deleted, 1 no such key, or a negative status.
int qb_delete_raw_key(QbDatabase& db, const uint8_t* key);
// 1 when the key is stored, else 0.
int qb_key_exists_raw(QbDatabase& db, const uint8_t* key);
// The same from a class id text and an object id text (a pointer to the
// number for numeric keys).
int qb_delete_key(QbDatabase& db, const char* classId, const void* objectId);
int qb_key_exists(QbDatabase& db, const char* classId, const void* objectId);

// Entries of a data page.
struct QbEntry {
  int size;  // bytes in the page
  bool isLong;
  int bodyPage;    // 0: body inline (or a short entry)
  int bodyLength;  // record bytes after the header
  bool hasAttachment;
  int attachmentPage;
  int32_t attachmentLength;
  int recordLength;  // length of the record the entry stands for
};
// Decodes the entry at pos of the data page in slot; -20 when damaged.
// A short entry (the record itself) is decoded here, any other by
// qb_long_entry_at, which checks everything again.
int qb_long_entry_at(QbDatabase& db, int slot, int pos, QbEntry* out);
inline int qb_entry_at(QbDatabase& db, int slot, int pos, QbEntry* out) {
  const uint8_t* page = qb_slot_page(db, slot);
  const int u = qb_page_used(page);
  const int h = qb_entry_header_length(db);
  if (pos >= 0 && pos + 2 <= u) {
    const int s = qbbytes::get16(page + QBFILE_PAGE_HEADER_SIZE + pos);
    if (s >= h && s <= db.pageCapacity && pos + s <= u) {
      *out = QbEntry{};
      out->size = s;
      out->bodyLength = s - h;
      out->recordLength = s;
      return 0;
    }
  }
  return qb_long_entry_at(db, slot, pos, out);
}
// The record (and the attachment) of the entry at pos of the data page in slot.
int qb_entry_record(QbDatabase& db, int slot, int pos, std::vector<uint8_t>& record);
// The same into the caller's e.recordLength bytes (e: the entry at pos).
int qb_entry_record_into(QbDatabase& db, int slot, int pos, const QbEntry& e, uint8_t* record);
int qb_entry_attachment(QbDatabase& db, int slot, int pos, std::vector<uint8_t>& attachment);
// Key of the entry at pos; position after it; position of the last entry.
inline const uint8_t* qb_entry_key(QbDatabase& db, int slot, int pos) {
  return qb_slot_page(db, slot) + QBFILE_PAGE_HEADER_SIZE + pos + qb_key_offset(db);
}
int qb_last_entry_pos(QbDatabase& db, int slot);

// Loading pages of a known kind (checked, -1 after setting -20 when not).
int qb_load_index_page(QbDatabase& db, int page, int spare);
int qb_load_data_page(QbDatabase& db, int page, int spare);
