// The page store of one open database (QbDatabase): the data file (or the
// pages of an in-memory database), its header image, the small page cache
// with write-back, page allocation with the free list, and the layout of a
// new file. The index tree (qb_index.h) works on top of it.
//
// Every operation leaves its status in QbDatabase::lastStatus: 0, or one of
// the engine's negative status codes. Once the status is not 0, no further
// page is read or written until the next operation clears it.
//
// Keeping the disk consistent: the allocation fields of the header (page
// count, free list) are written as soon as a page is handed out, so a page
// that reaches the disk is always counted as allocated there; a freed page
// joins the free list only at the next flush, after every page that may
// still point to it has been written; the record count goes to the disk
// with the flush. A close without flush can therefore leak a page, but never
// hand one out twice.
//
// Cache slots: slot 0 always holds the root page (page 1), slots 1 and 2
// index pages, slots 3 and above data and chain pages.
#pragma once

#include <cstdint>
#include <vector>

#include "qb_database_internal.h"
#include "qb_datafile_format.h"
#include "qb_dictionary_internal.h"

// Current position in the tree: byte positions within the entry areas of
// the root, the index page and the data page, and the cache slots that held
// those pages (a hint: the pages are found again by number). Kept in
// QbDatabase::position in this order.
struct QbPosition {
  short rootPos;
  short indexSlot;
  short indexPos;
  short dataSlot;
  short dataPos;
};
inline QbPosition qb_get_position(const QbDatabase& db) {
  return QbPosition{db.position[0], db.position[1], db.position[2], db.position[3], db.position[4]};
}
inline void qb_set_position(QbDatabase& db, const QbPosition& p) {
  db.position[0] = p.rootPos;
  db.position[1] = p.indexSlot;
  db.position[2] = p.indexPos;
  db.position[3] = p.dataSlot;
  db.position[4] = p.dataPos;
}

// Header image fields.
short qb_version(const QbDatabase& db);
short qb_page_size(const QbDatabase& db);
short qb_header_key_length(const QbDatabase& db);
inline short qb_page_count(const QbDatabase& db) {
  return qbbytes::get16(db.header + QBFILE_HDR_PAGE_COUNT);
}
short qb_free_head(const QbDatabase& db);  // -1 for none; damaged values count as -1
inline int32_t qb_record_count(const QbDatabase& db) {
  return qbbytes::get32(db.header + QBFILE_HDR_RECORD_COUNT);
}
int32_t qb_user_version(const QbDatabase& db);
int32_t qb_update_version(const QbDatabase& db);
void qb_set_page_count(QbDatabase& db, short n);
void qb_set_free_head(QbDatabase& db, short page);
void qb_set_record_count(QbDatabase& db, int32_t n);
void qb_set_update_version(QbDatabase& db, int32_t v);
inline short qb_key_offset(const QbDatabase& db) {
  return db.keyKind == 1 ? 2 : db.objectIdOffset;
}
// h: key offset + key length, where a long entry's trailer starts.
inline int qb_entry_header_length(const QbDatabase& db) { return qb_key_offset(db) + db.keyLength; }

// Slots.
// P of the page buffers.
inline int qb_buffer_size(const QbDatabase& db) {
  return db.slots.empty() ? 0 : static_cast<int>(db.slots[0].buffer.size());
}
inline uint8_t* qb_slot_page(QbDatabase& db, int slot) {
  return db.slots[static_cast<size_t>(slot)].buffer.data();
}
void qb_mark_dirty(QbDatabase& db, int slot);
// Sets the status (when it is still 0) and answers code.
short qb_fail(QbDatabase& db, short code);

// Reports a failure with the database's path (a box in warning mode).
void qb_store_report(short code, const wchar_t* text);

// Making a database's store: slot count from the cache setting, key layout,
// page buffers. The slots must exist (qb_slot_count_for slots). path null:
// in memory ("VIRTUAL"). Answers 0, -5, -6, -20 (page size below 512) or -2,
// each reported.
int qb_slot_count_for(short cacheSetting);
int qb_store_init(QbDatabase& db, const wchar_t* path, short pageSize, short keyLength,
                  short keyKind, short classIdLength, short objectIdLength, int32_t userVersion);

// Opening and closing the file.
int qb_open_file(QbDatabase& db, short mode);
int qb_ensure_open(QbDatabase& db, short mode);  // 1 already open, 0 opened now, <0 failure
void qb_close_file(QbDatabase& db);              // without flushing
short qb_flush(QbDatabase& db);
int qb_create_file_pages(QbDatabase& db);
// Starts keeping the pages of the open file in memory (qb_page_memo.h): for
// a quick read or quick update, until the file is closed.
void qb_begin_page_memo(QbDatabase& db);
bool qb_has_file(const QbDatabase& db);

// The operation rule: clear the status, use the open file or open it here;
// at the end a writing operation that opened the file flushes, and every
// operation closes what it opened (without flushing after a failure).
class QbOperation {
 public:
  QbOperation(QbDatabase& db, short mode);
  ~QbOperation();
  QbOperation(const QbOperation&) = delete;
  QbOperation& operator=(const QbOperation&) = delete;
  int begin() const { return begin_; }  // 0, or the failure status
  void setFailed() { failed_ = true; }
  int finish();  // applies the rule now; answers the status

 private:
  QbDatabase& db_;
  short mode_;
  int begin_;
  bool openedHere_ = false;
  bool finished_ = false;
  bool failed_ = false;
};

// Page cache. Each answers a slot, or -1 once the status is not 0.
int qb_get_index_page(QbDatabase& db, int page, int spare);
int qb_get_data_page(QbDatabase& db, int page, int spare);
int qb_pick_index_slot(QbDatabase& db, int spare);
int qb_pick_data_slot(QbDatabase& db, int spare);
void qb_read_page(QbDatabase& db, int slot, int page);
void qb_write_page(QbDatabase& db, int slot);
void qb_write_header(QbDatabase& db);

// Pages. qb_alloc_page answers a page number or a negative status.
int qb_alloc_page(QbDatabase& db);
void qb_free_page(QbDatabase& db, int slot);
// Moves the bytes from oldPos to the end of the used bytes to newPos, zeroes
// what is freed at the end and marks the slot dirty.
void qb_shift_page(QbDatabase& db, int slot, int newPos, int oldPos);
inline int qb_page_used(const uint8_t* page) {
  return static_cast<uint16_t>(qbbytes::get16(page + QBFILE_PAGE_USED));
}
void qb_set_page_used(uint8_t* page, int used);

// User types in page 0.
int qb_read_user_types(QbDatabase& db, QbUserType* out, int max);
int qb_write_user_types(QbDatabase& db, const std::vector<QbUserType>& types);
// The user types of the database's dictionary (none without one).
std::vector<QbUserType> qb_dictionary_user_types(const QbDatabase& db);
