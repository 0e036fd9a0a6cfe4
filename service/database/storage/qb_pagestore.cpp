// The page store: header image, page cache with write-back, page allocation
// and the free list, new files, opening and closing (see qb_pagestore.h).
#include "qb_pagestore_internal.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "qb_bytes_internal.h"
#include "qb_file_io_internal.h"
#include "qb_frame_internal.h"
#include "qb_page_memo.h"
#include "win32.h"

using qbbytes::get16;
using qbbytes::get32;
using qbbytes::put16;
using qbbytes::put32;

namespace {

int64_t offset_of(const QbDatabase& db, int page) {
  return static_cast<int64_t>(page) * qb_buffer_size(db);
}

bool valid_free_head(const QbDatabase& db, int p) { return p >= 1 && p < qb_page_count(db); }

// The page memo while a quick mode holds the file, else null.
QbPageMemo* memo_of(const QbDatabase& db) {
  return db.memo && db.memo->active() ? db.memo.get() : nullptr;
}

// A zeroed page buffer; false when memory is exhausted.
bool new_page(std::vector<unsigned char>& page, int size) {
  try {
    page.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace


short qb_version(const QbDatabase& db) { return get16(db.header + QBFILE_HDR_VERSION); }
short qb_page_size(const QbDatabase& db) { return get16(db.header + QBFILE_HDR_PAGE_SIZE); }
short qb_header_key_length(const QbDatabase& db) {
  return get16(db.header + QBFILE_HDR_KEY_LENGTH);
}
short qb_free_head(const QbDatabase& db) {
  short p = get16(db.header + QBFILE_HDR_FREE_LIST);
  return valid_free_head(db, p) ? p : -1;
}
int32_t qb_user_version(const QbDatabase& db) { return get32(db.header + QBFILE_HDR_USER_VERSION); }
int32_t qb_update_version(const QbDatabase& db) {
  return get32(db.header + QBFILE_HDR_UPDATE_VERSION);
}
void qb_set_page_count(QbDatabase& db, short n) { put16(db.header + QBFILE_HDR_PAGE_COUNT, n); }
void qb_set_free_head(QbDatabase& db, short page) { put16(db.header + QBFILE_HDR_FREE_LIST, page); }
void qb_set_record_count(QbDatabase& db, int32_t n) {
  put32(db.header + QBFILE_HDR_RECORD_COUNT, n);
}
void qb_set_update_version(QbDatabase& db, int32_t v) {
  put32(db.header + QBFILE_HDR_UPDATE_VERSION, v);
}

void qb_mark_dirty(QbDatabase& db, int slot) { db.slots[slot].dirty = 1; }

short qb_fail(QbDatabase& db, short code) {
  if (db.lastStatus == 0) db.lastStatus = code;
  return code;
}

bool qb_has_file(const QbDatabase& db) {
  return db.file != nullptr && db.file != INVALID_HANDLE_VALUE;
}

void qb_set_page_used(uint8_t* page, int used) { put16(page + QBFILE_PAGE_USED, used); }

int qb_slot_count_for(short cacheSetting) {
  int extra = cacheSetting + 2;
  if (cacheSetting < 0 || cacheSetting > 32765) extra = 2;
  return std::min(extra, 20) + 3;
}

static bool alloc_buffers(QbDatabase& db, int size) {
  for (auto& s : db.slots) {
    if (!new_page(s.buffer, size)) return false;
    s.page = 0;
    s.dirty = 0;
  }
  db.pageCapacity = static_cast<short>(size - QBFILE_PAGE_HEADER_SIZE);
  return true;
}

int qb_store_init(QbDatabase& db, const wchar_t* path, short pageSize, short keyLength,
                  short keyKind, short classIdLength, short objectIdLength, int32_t userVersion) {
  db.slotCount = static_cast<short>(db.slots.size());
  if (keyLength == QBFILE_NUMERIC_KEY_LENGTH) keyKind = 2;
  db.lastStatus = 0;
  std::memset(db.header, 0, sizeof db.header);
  put32(db.header + QBFILE_HDR_USER_VERSION, userVersion);
  db.expectedUserVersion = userVersion;
  db.fileOpen = 0;
  db.file = nullptr;
  db.openMode = 1;
  db.inMemory = path == nullptr ? 1 : 0;
  const wchar_t* name = path ? path : L"VIRTUAL";
  if (std::wcslen(name) > 300) {
    qb_store_report(QB_FILENAME_TOO_LONG, name);
    return QB_FILENAME_TOO_LONG;
  }
  if (classIdLength + objectIdLength > QBFILE_MAX_KEY_LENGTH || classIdLength > 4 ||
      classIdLength < 0 || objectIdLength < 0 ||
      (keyLength < 0 && keyLength != QBFILE_NUMERIC_KEY_LENGTH)) {
    qb_store_report(QB_RECORD_ID_TOO_LONG, name);
    return QB_RECORD_ID_TOO_LONG;
  }
  std::wcscpy(db.path, name);
  db.keyKind = keyKind;
  db.classIdOffset = 2;
  db.classIdLength = classIdLength;
  db.objectIdOffset = static_cast<short>(2 + classIdLength);
  db.objectIdLength = keyLength == QBFILE_NUMERIC_KEY_LENGTH ? 4 : objectIdLength;
  short keyOffset;
  if (keyKind == 1) {
    keyOffset = 2;
    db.keyLength = static_cast<short>(classIdLength + db.objectIdLength);
  } else {
    keyOffset = db.objectIdOffset;
    db.keyLength = db.objectIdLength;
  }
  put16(db.header + QBFILE_HDR_PAGE_SIZE, pageSize);
  put16(db.header + QBFILE_HDR_KEY_OFFSET, keyOffset);
  put16(db.header + QBFILE_HDR_KEY_LENGTH, keyLength == QBFILE_NUMERIC_KEY_LENGTH
                                               ? static_cast<short>(QBFILE_NUMERIC_KEY_LENGTH)
                                               : db.keyLength);
  db.indexEntrySize = static_cast<short>(db.keyLength + 2);
  db.firstDataSlot = 3;
  db.indexCursor = 1;
  db.dataCursor = 3;
  // Smaller pages could not hold page 0's fields and a working index level.
  if (pageSize < QBFILE_MIN_PAGE_SIZE || db.keyLength < 1 || db.slotCount < 5) {
    qb_store_report(QB_BAD_DATAFILE, name);
    return QB_BAD_DATAFILE;
  }
  if (!alloc_buffers(db, pageSize)) {
    qb_store_report(QB_OUT_OF_MEMORY, name);
    return QB_OUT_OF_MEMORY;
  }
  return 0;
}

// ---- cache -------------------------------------------------------------

// A quick read takes the pages after a missing one along in the same read
// (the file cannot change meanwhile): a walk, and finds over a file read for
// the first time, cost one file read per run instead of one per page.
constexpr int kReadAheadPages = kQbPageMemoRunPages;

// Reads the page into out through the memo of a quick read, with the pages
// after it that the memo lacks; false when that read failed (the caller
// reads the one page).
static bool read_ahead(QbDatabase& db, int page, uint8_t* out) {
  QbPageMemo& memo = *db.memo;
  const int p = qb_buffer_size(db);
  int n = 1;
  while (n < kReadAheadPages && page + n < qb_page_count(db) && !memo.holds(page + n)) ++n;
  if (n == 1) return false;
  std::vector<uint8_t>& run = memo.staging();
  try {
    run.resize(static_cast<size_t>(n) * p);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!qbio::read_at(db.file, offset_of(db, page), run.data(), n * p)) return false;
  for (int i = 1; i < n; ++i) memo.keepClean(page + i, run.data() + static_cast<size_t>(i) * p);
  std::memcpy(out, run.data(), p);
  return true;
}

void qb_read_page(QbDatabase& db, int slot, int page) {
  if (db.lastStatus != 0) return;
  QbCacheSlot& s = db.slots[slot];
  bool ok;
  bool deferred = false;
  if (db.inMemory) {
    ok = page >= 0 && page < static_cast<int>(db.memoryPages.size());
    if (ok) std::memcpy(s.buffer.data(), db.memoryPages[page].data(), qb_buffer_size(db));
  } else if (memo_of(db) && db.memo->takeInto(page, s.buffer, &deferred)) {
    ok = true;
  } else {
    ok = memo_of(db) && db.openMode == 0 && read_ahead(db, page, s.buffer.data());
    if (!ok) ok = qbio::read_at(db.file, offset_of(db, page), s.buffer.data(), qb_buffer_size(db));
  }
  if (!ok) {
    db.lastStatus = QB_IO_ERROR;
    s.page = 0;
    s.dirty = 0;
    return;
  }
  s.page = static_cast<short>(page);
  s.dirty = deferred ? 1 : 0;  // a deferred page's changes are the slot's again
}

static void write_pending_allocation(QbDatabase& db);

void qb_write_page(QbDatabase& db, int slot) {
  if (slot < 0 || slot >= static_cast<int>(db.slots.size())) return;
  QbCacheSlot& s = db.slots[slot];
  if (db.lastStatus != 0 || !s.dirty || s.page < 1 || s.page >= qb_page_count(db)) return;
  write_pending_allocation(db);  // before any page that may point to a new one
  if (db.lastStatus != 0) return;
  bool ok;
  if (db.inMemory) {
    ok = s.page < static_cast<int>(db.memoryPages.size());
    if (ok) std::memcpy(db.memoryPages[s.page].data(), s.buffer.data(), qb_buffer_size(db));
  } else {
    ok = qbio::write_at(db.file, offset_of(db, s.page), s.buffer.data(), qb_buffer_size(db));
    // The memo holds no copy of a page in a slot; after a failed write
    // nobody knows what the file holds, so a copy must not survive it.
    if (memo_of(db) && !ok) db.memo->forget(s.page);
  }
  if (!ok) {
    db.lastStatus = QB_IO_ERROR;
    return;
  }
  s.dirty = 0;
}

static bool write_header_bytes(QbDatabase& db, int size) {
  if (db.inMemory) {
    if (db.memoryPages.empty()) return false;
    std::memcpy(db.memoryPages[0].data() + QBFILE_HDR_DYNAMIC_OFFSET,
                db.header + QBFILE_HDR_DYNAMIC_OFFSET, size);
    return true;
  }
  return qbio::write_at(db.file, QBFILE_HDR_DYNAMIC_OFFSET, db.header + QBFILE_HDR_DYNAMIC_OFFSET,
                        size);
}

void qb_write_header(QbDatabase& db) {
  if (db.lastStatus != 0) return;
  if (!write_header_bytes(db, QBFILE_HDR_DYNAMIC_SIZE)) {
    db.lastStatus = QB_IO_ERROR;
    return;
  }
  db.headerDirty = false;
}

// Victim of a partition [first, last] at cursor, skipping the spared slot;
// the cursor moves on past the victim.
static int take_victim(short& cursor, int first, int last, int spare) {
  if (cursor < first || cursor > last) cursor = static_cast<short>(first);
  int victim = cursor;
  if (victim == spare) victim = victim == last ? first : victim + 1;
  cursor = static_cast<short>(victim == last ? first : victim + 1);
  return victim;
}

static int find_slot(QbDatabase& db, int page, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (db.slots[i].page == page) return i;
  return -1;
}

static bool is_fresh(const QbDatabase& db, int page) {
  return std::find(db.freshPages.begin(), db.freshPages.end(), page) != db.freshPages.end();
}

// Writing back a changed page before its time keeps the flush order: new
// pages first, then the root and the index level above the victim.
static void write_back_in_order(QbDatabase& db, int victim) {
  QbCacheSlot& v = db.slots[victim];
  if (!v.dirty) return;
  if (!is_fresh(db, v.page)) {
    for (int i = 0; i < static_cast<int>(db.slots.size()); ++i)
      if (db.slots[i].dirty && is_fresh(db, db.slots[i].page)) qb_write_page(db, i);
    qb_write_page(db, 0);
    if (victim >= db.firstDataSlot)
      for (int i = 1; i < db.firstDataSlot; ++i) qb_write_page(db, i);
  }
  qb_write_page(db, victim);
}

static void write_in_flush_order(QbDatabase& db, bool withDataSlots);

// In a quick mode the victim's page goes into the page memo, a changed one
// to wait there for the next flush (when the memo is full of such pages
// they are written first). True when the slot is free to take.
static bool move_victim_to_memo(QbDatabase& db, int victim) {
  QbCacheSlot& v = db.slots[victim];
  if (!memo_of(db) || v.page < 1 || v.page >= qb_page_count(db)) return false;
  const bool indexPage = victim < db.firstDataSlot;
  if (!db.memo->keepSlot(v.page, v.buffer, v.dirty != 0, indexPage)) {
    if (!v.dirty) return true;  // the file has it
    write_in_flush_order(db, false);
    if (db.lastStatus != 0 || !db.memo->keepSlot(v.page, v.buffer, v.dirty != 0, indexPage))
      return false;
  }
  v.dirty = 0;
  return true;
}

static int pick_slot(QbDatabase& db, short& cursor, int first, int last, int spare) {
  if (db.lastStatus != 0) return -1;
  int victim = take_victim(cursor, first, last, spare);
  if (!move_victim_to_memo(db, victim)) write_back_in_order(db, victim);
  if (db.lastStatus != 0) return -1;
  db.slots[victim].page = 0;
  db.slots[victim].dirty = 0;
  return victim;
}

static int get_page(QbDatabase& db, short& cursor, int first, int last, int page, int spare) {
  if (db.lastStatus != 0) return -1;
  int hit = find_slot(db, page, first, last);
  if (hit >= 0) return hit;
  int victim = pick_slot(db, cursor, first, last, spare);
  if (victim < 0) return -1;
  qb_read_page(db, victim, page);
  return db.lastStatus == 0 ? victim : -1;
}

int qb_get_index_page(QbDatabase& db, int page, int spare) {
  return get_page(db, db.indexCursor, 1, 2, page, spare);
}
int qb_get_data_page(QbDatabase& db, int page, int spare) {
  return get_page(db, db.dataCursor, db.firstDataSlot, db.slotCount - 1, page, spare);
}
int qb_pick_index_slot(QbDatabase& db, int spare) {
  return pick_slot(db, db.indexCursor, 1, 2, spare);
}
int qb_pick_data_slot(QbDatabase& db, int spare) {
  return pick_slot(db, db.dataCursor, db.firstDataSlot, db.slotCount - 1, spare);
}

// ---- pages -------------------------------------------------------------

void qb_shift_page(QbDatabase& db, int slot, int newPos, int oldPos) {
  uint8_t* page = qb_slot_page(db, slot);
  uint8_t* area = page + QBFILE_PAGE_HEADER_SIZE;
  int used = qb_page_used(page);
  int tail = used - oldPos;
  if (tail > 0) std::memmove(area + newPos, area + oldPos, tail);
  int newUsed = used + newPos - oldPos;
  if (newUsed < used) std::memset(area + newUsed, 0, used - newUsed);
  qb_set_page_used(page, newUsed);
  db.slots[slot].dirty = 1;
}

// Writes the allocation fields at once, so that a page handed out is
// counted as allocated on disk before anything can point to it. In a quick
// mode nothing on disk can point to it before the next write-out of pages,
// which writes the fields first (write_in_flush_order).
static bool write_allocation_fields(QbDatabase& db) {
  if (db.inMemory) return true;
  if (memo_of(db)) {
    db.memo->allocationPending = true;
    return true;
  }
  if (!write_header_bytes(db, QBFILE_HDR_ALLOC_SIZE)) {
    db.lastStatus = QB_IO_ERROR;
    return false;
  }
  return true;
}

int qb_alloc_page(QbDatabase& db) {
  if (db.lastStatus != 0) return db.lastStatus;
  db.headerDirty = true;
  int head = qb_free_head(db);
  if (head != -1) {
    // A page already cached is in use: a free list that leads to it is damaged.
    if (find_slot(db, head, 0, db.slotCount - 1) >= 0) return qb_fail(db, QB_BAD_DATAFILE);
    uint8_t first[3];
    bool ok;
    if (db.inMemory) {
      ok = head < static_cast<int>(db.memoryPages.size());
      if (ok) std::memcpy(first, db.memoryPages[head].data(), 3);
    } else if (memo_of(db) && db.memo->holds(head) && !db.memo->isDeferred(head)) {
      std::memcpy(first, db.memo->bytes(head), 3);
      ok = true;
    } else {
      ok = qbio::read_at(db.file, offset_of(db, head), first, 3);
    }
    if (!ok) return qb_fail(db, QB_IO_ERROR);
    if (memo_of(db)) db.memo->forget(head);  // the page gets new content
    if (first[QBFILE_PAGE_KIND] != QBFILE_FREE_PAGE) return qb_fail(db, QB_BAD_DATAFILE);
    short next = get16(first + QBFILE_PAGE_NEXT_FREE);
    qb_set_free_head(db, valid_free_head(db, next) ? next : -1);
    if (!write_allocation_fields(db)) return -1;
    db.freshPages.push_back(static_cast<short>(head));
    return head;
  }
  int count = qb_page_count(db);
  if (count >= QBFILE_MAX_PAGES) return qb_fail(db, QB_FILE_FULL);
  if (db.inMemory) {
    std::vector<unsigned char> p;
    if (!new_page(p, qb_buffer_size(db))) {
      qb_store_report(QB_OUT_OF_MEMORY, db.path);
      return qb_fail(db, QB_OUT_OF_MEMORY);
    }
    db.memoryPages.push_back(std::move(p));
  } else if (!memo_of(db) && !qbio::write_at(db.file, offset_of(db, count), qb_slot_page(db, 0),
                                             qb_buffer_size(db))) {
    return qb_fail(db, QB_IO_ERROR);  // (a quick mode extends the file at the write-out)
  }
  qb_set_page_count(db, static_cast<short>(count + 1));
  if (!write_allocation_fields(db)) return -1;
  db.freshPages.push_back(static_cast<short>(count));
  return count;
}

static void link_free_page(QbDatabase& db, int page) {
  std::vector<uint8_t> buf(qb_buffer_size(db), 0);
  buf[QBFILE_PAGE_KIND] = QBFILE_FREE_PAGE;
  put16(buf.data() + QBFILE_PAGE_NEXT_FREE, qb_free_head(db));
  bool ok;
  if (db.inMemory) {
    ok = page < static_cast<int>(db.memoryPages.size());
    if (ok) std::memcpy(db.memoryPages[page].data(), buf.data(), qb_buffer_size(db));
  } else {
    ok = qbio::write_at(db.file, offset_of(db, page), buf.data(), qb_buffer_size(db));
    if (memo_of(db) && ok) db.memo->keepClean(page, buf.data());
    if (memo_of(db) && !ok) db.memo->forget(page);
  }
  if (!ok) {
    db.lastStatus = QB_IO_ERROR;
    return;
  }
  qb_set_free_head(db, static_cast<short>(page));
  db.headerDirty = true;
}

void qb_free_page(QbDatabase& db, int slot) {
  QbCacheSlot& s = db.slots[slot];
  std::memset(s.buffer.data(), 0, qb_buffer_size(db));
  db.headerDirty = true;
  int page = s.page;
  s.page = 0;
  s.dirty = 0;
  if (memo_of(db)) db.memo->forget(page);
  if (page < 1 || page >= qb_page_count(db)) return;
  if (db.inMemory) {
    if (db.lastStatus == 0) link_free_page(db, page);
    return;
  }
  // On file the page joins the free list at the next flush, after the pages
  // that still point to it on disk have been rewritten.
  if (std::find(db.pendingFrees.begin(), db.pendingFrees.end(), page) == db.pendingFrees.end())
    db.pendingFrees.push_back(static_cast<short>(page));
}

// ---- opening, flushing, closing ----------------------------------------

void qb_close_file(QbDatabase& db) {
  if (db.memo) {
    db.memo->clear();
    db.memo->setActive(false);
  }
  qbio::close(db.file);
  db.file = nullptr;
  db.fileOpen = 0;
  db.pendingFrees.clear();
  db.freshPages.clear();
}

static int open_failed(QbDatabase& db, short code) {
  if (db.lastStatus == 0) db.lastStatus = code;
  qb_close_file(db);
  return db.lastStatus;
}

// Header fields that the engine relies on when it walks the file.
static bool header_sound(const QbDatabase& db, int64_t fileSize) {
  int p = qb_page_size(db);
  int keyLen = qb_header_key_length(db);
  if (p < QBFILE_MIN_PAGE_SIZE || p > QBFILE_MAX_PAGE_SIZE) return false;
  if (keyLen != QBFILE_NUMERIC_KEY_LENGTH && (keyLen < 1 || keyLen > QBFILE_MAX_KEY_LENGTH))
    return false;
  if (qb_page_count(db) < 4 || get16(db.header + QBFILE_HDR_ROOT_PAGE) != 1) return false;
  return fileSize >= static_cast<int64_t>(qb_page_count(db)) * p;
}

int qb_open_file(QbDatabase& db, short mode) {
  if (db.inMemory) return 0;
  db.positionValid = false;
  if (db.fileOpen) {
    qb_flush(db);
    qb_close_file(db);
  }
  db.openMode = mode;
  db.lastStatus = 0;
  QbOpenResult opened =
      qb_open_retry(db.path, mode == 0 ? QB_OPEN_READ : QB_OPEN_UPDATE, QB_DATA_FILE_ATTEMPTS);
  if (opened.file == INVALID_HANDLE_VALUE) return open_failed(db, QB_LOCKED_RETRY);
  db.file = opened.file;
  db.fileOpen = 1;
  db.pendingFrees.clear();
  if (!qbio::read_at(db.file, 0, db.header, QBFILE_HDR_IMAGE_SIZE))
    return open_failed(db, QB_IO_ERROR);
  if (qb_version(db) >= QBFILE_VERSION_REFUSED) {
    qb_store_report(QB_NOT_TILSA_FILE, db.path);
    return open_failed(db, QB_NOT_TILSA_FILE);
  }
  if (db.expectedUserVersion != 0 && db.expectedUserVersion != qb_user_version(db)) {
    qb_store_report(QB_USER_VERSION_CONFLICT, db.path);
    return open_failed(db, QB_USER_VERSION_CONFLICT);
  }
  if (!header_sound(db, qbio::size(db.file))) {
    qb_store_report(QB_BAD_DATAFILE, db.path);
    return open_failed(db, QB_BAD_DATAFILE);
  }
  short keyLen = qb_header_key_length(db);
  db.keyLength = keyLen < 0 ? static_cast<short>(-keyLen) : keyLen;
  db.indexEntrySize = static_cast<short>(db.keyLength + 2);
  if (qb_page_size(db) != qb_buffer_size(db) && !alloc_buffers(db, qb_page_size(db))) {
    qb_store_report(QB_OUT_OF_MEMORY, db.path);
    return open_failed(db, QB_OUT_OF_MEMORY);
  }
  for (auto& s : db.slots) {
    s.page = 0;
    s.dirty = 0;
  }
  qb_read_page(db, 0, 1);
  if (db.lastStatus != 0) return open_failed(db, QB_IO_ERROR);
  db.indexCursor = 1;
  db.dataCursor = db.firstDataSlot;
  return 0;
}

int qb_ensure_open(QbDatabase& db, short mode) {
  if (db.inMemory) return 1;
  if (db.fileOpen) {
    if (mode == 1 && db.openMode == 0) return qb_fail(db, QB_READ_ONLY);
    return 1;
  }
  int rc = qb_open_file(db, mode);
  return rc == 0 ? 0 : rc;
}

// Consecutive pages go to the file in one write of at most this many.
constexpr size_t kWriteRunPages = 32;
static_assert(kWriteRunPages <= kQbPageMemoRunPages, "the staging buffer holds a run");

// Writes the deferred pages of the memo that pass the test, in page order;
// each that reaches the disk is clean from then on, a failed write leaves
// it deferred for the next flush.
template <typename Test>
static void write_deferred(QbDatabase& db, const std::vector<int>& pages, Test test) {
  QbPageMemo& memo = *db.memo;
  const size_t p = static_cast<size_t>(qb_buffer_size(db));
  auto selected = [&](int page) { return memo.isDeferred(page) && test(page, memo.bytes(page)); };
  size_t i = 0;
  while (i < pages.size() && db.lastStatus == 0) {
    if (!selected(pages[i])) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pages.size() && j - i < kWriteRunPages && pages[j] == pages[j - 1] + 1 &&
           selected(pages[j]))
      ++j;
    const uint8_t* bytes = memo.bytes(pages[i]);
    if (j - i > 1) {
      std::vector<uint8_t>& run = memo.staging();
      try {
        run.resize((j - i) * p);
      } catch (const std::bad_alloc&) {
        j = i + 1;  // page by page then
      }
      for (size_t k = i; j - i > 1 && k < j; ++k)
        std::memcpy(run.data() + (k - i) * p, memo.bytes(pages[k]), p);
      if (j - i > 1) bytes = run.data();
    }
    if (!qbio::write_at(db.file, offset_of(db, pages[i]), bytes, static_cast<int>((j - i) * p))) {
      db.lastStatus = QB_IO_ERROR;
      return;
    }
    for (size_t k = i; k < j; ++k) memo.markClean(pages[k]);
    i = j;
  }
}

// The allocation fields that a quick mode kept back, after the file has
// grown to the pages they count (the last one gets the root's bytes, as an
// allocation outside the quick modes writes them).
static void write_pending_allocation(QbDatabase& db) {
  if (!memo_of(db) || !db.memo->allocationPending || db.lastStatus != 0) return;
  const int count = qb_page_count(db);
  const int64_t size = qbio::size(db.file);
  bool ok = size >= 0;
  if (ok && size < offset_of(db, count))
    ok = qbio::write_at(db.file, offset_of(db, count - 1), qb_slot_page(db, 0), qb_buffer_size(db));
  if (ok) ok = write_header_bytes(db, QBFILE_HDR_ALLOC_SIZE);
  if (!ok) {
    db.lastStatus = QB_IO_ERROR;
    return;
  }
  db.memo->allocationPending = false;
}

// The flush order: pages handed out since the last flush first (nothing on
// disk points to them yet), then the root, the index level and the data
// pages: a failure part-way then leaves new pages unreferenced rather than
// records lost. The pages deferred in the memo join their group. Without
// the data slots (the memo is full) this is what an eviction writes.
static void write_in_flush_order(QbDatabase& db, bool withDataSlots) {
  std::vector<bool> fresh(QBFILE_MAX_PAGES + 1, false);
  for (short p : db.freshPages)
    if (p >= 0 && p <= QBFILE_MAX_PAGES) fresh[p] = true;
  write_pending_allocation(db);
  const std::vector<int> deferred = memo_of(db) ? db.memo->deferredPages() : std::vector<int>();
  auto isFresh = [&fresh](int page) {
    return page >= 0 && page <= QBFILE_MAX_PAGES && fresh[page];
  };
  const int slots = static_cast<int>(db.slots.size());
  for (int i = 0; i < slots; ++i)
    if (isFresh(db.slots[i].page)) qb_write_page(db, i);
  write_deferred(db, deferred, [&](int page, const uint8_t*) { return isFresh(page); });
  if (slots > 0) qb_write_page(db, 0);
  for (int i = 1; i < db.firstDataSlot && i < slots; ++i) qb_write_page(db, i);
  write_deferred(db, deferred, [](int, const uint8_t* bytes) {
    return bytes[QBFILE_PAGE_KIND] == QBFILE_INDEX_PAGE;
  });
  if (withDataSlots)
    for (int i = db.firstDataSlot; i < slots; ++i) qb_write_page(db, i);
  write_deferred(db, deferred, [](int, const uint8_t*) { return true; });
}

namespace {
size_t g_memo_budget = kQbPageMemoBudget;  // tests make it small
}

size_t qb_set_page_memo_budget_for_test(size_t bytes) {
  const size_t old = g_memo_budget;
  g_memo_budget = bytes == 0 ? kQbPageMemoBudget : bytes;
  return old;
}

void qb_begin_page_memo(QbDatabase& db) {
  if (db.inMemory || !db.fileOpen) return;
  // A memo made for another page size cannot hold this file's pages.
  if (db.memo && (db.memo->pageSize() != qb_buffer_size(db) || db.memo->budget() != g_memo_budget))
    db.memo.reset();
  try {
    if (!db.memo) db.memo = std::make_shared<QbPageMemo>(qb_buffer_size(db), g_memo_budget);
  } catch (const std::bad_alloc&) {
    return;  // without it the quick mode is only slower
  }
  db.memo->clear();
  db.memo->setActive(true);
}

short qb_flush(QbDatabase& db) {
  if (db.inMemory) return 0;
  if (!db.fileOpen) return db.lastStatus = QB_FILE_NOT_OPEN;
  if (db.openMode == 0) return QB_READ_ONLY;
  write_in_flush_order(db, true);
  if (db.lastStatus == 0) db.freshPages.clear();
  if (db.lastStatus == 0) {
    for (short p : db.pendingFrees)
      if (db.lastStatus == 0) link_free_page(db, p);
    db.pendingFrees.clear();
  }
  if (db.headerDirty) qb_write_header(db);
  if (db.userTypesChanged && db.lastStatus == 0) {
    if (qb_write_user_types(db, qb_dictionary_user_types(db)) != 0) qb_fail(db, QB_IO_ERROR);
  }
  return db.lastStatus;
}

// ---- new file ------------------------------------------------------------

static bool put_page(QbDatabase& db, int page, const uint8_t* bytes) {
  if (db.inMemory) {
    std::memcpy(db.memoryPages[page].data(), bytes, qb_buffer_size(db));
    return true;
  }
  return qbio::write_at(db.file, offset_of(db, page), bytes, qb_buffer_size(db));
}

static int create_failed(QbDatabase& db) {
  qb_close_file(db);
  qb_store_report(QB_IO_ERROR, db.path);
  db.lastStatus = QB_IO_ERROR;
  return QB_IO_ERROR;
}

int qb_create_file_pages(QbDatabase& db) {
  if (db.fileOpen) {
    qb_flush(db);
    qb_close_file(db);
  }
  db.lastStatus = 0;
  db.positionValid = false;
  const int p = qb_buffer_size(db);
  if (db.inMemory) {
    db.memoryPages.clear();
    for (int i = 0; i < 4; ++i) {
      std::vector<unsigned char> pg;
      if (!new_page(pg, p)) {
        qb_store_report(QB_OUT_OF_MEMORY, db.path);
        return db.lastStatus = QB_OUT_OF_MEMORY;
      }
      db.memoryPages.push_back(std::move(pg));
    }
  } else {
    db.file = qbio::create(db.path);
    if (!qb_has_file(db)) return create_failed(db);
    db.fileOpen = 1;
    db.openMode = 1;
  }
  for (auto& s : db.slots) {
    std::memset(s.buffer.data(), 0, p);
    s.page = 0;
    s.dirty = 0;
  }
  const int E = db.indexEntrySize;
  const int keyLen = db.keyLength;
  if (!put_page(db, 0, qb_slot_page(db, 0))) return create_failed(db);
  // Pages 1 and 2: one index entry each, the all-0xFF key over the next page.
  for (int level = 0; level < 2; ++level) {
    uint8_t* pg = qb_slot_page(db, level);
    std::memset(pg, 0, p);
    pg[QBFILE_PAGE_KIND] = QBFILE_INDEX_PAGE;
    qb_set_page_used(pg, E);
    std::memset(pg + QBFILE_PAGE_HEADER_SIZE, 0xFF, keyLen);
    put16(pg + QBFILE_PAGE_HEADER_SIZE + keyLen, level + 2);
    db.slots[level].page = static_cast<short>(level + 1);
    if (!put_page(db, level + 1, pg)) return create_failed(db);
  }
  // Page 3: the end-marker record, header only, key all 0xFF.
  uint8_t* data = qb_slot_page(db, 3);
  const int keyOffset = get16(db.header + QBFILE_HDR_KEY_OFFSET);
  const int recLen = keyOffset + keyLen;
  data[QBFILE_PAGE_KIND] = QBFILE_DATA_PAGE;
  qb_set_page_used(data, recLen);
  put16(data + QBFILE_PAGE_HEADER_SIZE, recLen);
  std::memset(data + QBFILE_PAGE_HEADER_SIZE + keyOffset, 0xFF, keyLen);
  db.slots[3].page = 3;
  if (!put_page(db, 3, data)) return create_failed(db);
  // The header page.
  put16(db.header + QBFILE_HDR_VERSION, QBFILE_VERSION_CURRENT);
  put16(db.header + 2, 0);
  put32(db.header + QBFILE_HDR_USER_VERSION, db.expectedUserVersion);
  put16(db.header + 8, 0);
  qb_set_record_count(db, 0);
  qb_set_update_version(db, 0);
  qb_set_page_count(db, 4);
  put16(db.header + QBFILE_HDR_ROOT_PAGE, 1);
  qb_set_free_head(db, -1);
  uint8_t lengths[4];
  put16(lengths, db.classIdLength);
  put16(lengths + 2, db.objectIdLength);
  if (db.inMemory) {
    std::memcpy(db.memoryPages[0].data(), db.header, QBFILE_HDR_IMAGE_SIZE);
    std::memcpy(db.memoryPages[0].data() + QBFILE_HDR_CLASS_ID_LENGTH, lengths, 4);
  } else if (!qbio::write_at(db.file, 0, db.header, QBFILE_HDR_IMAGE_SIZE) ||
             !qbio::write_at(db.file, QBFILE_HDR_CLASS_ID_LENGTH, lengths, 4)) {
    return create_failed(db);
  }
  db.headerDirty = false;
  if (qb_write_user_types(db, qb_dictionary_user_types(db)) != 0) {
    qb_close_file(db);
    db.lastStatus = QB_IO_ERROR;
    return QB_IO_ERROR;
  }
  qb_close_file(db);
  // Slot 1 keeps page 2; the root stays in slot 0.
  db.slots[1].page = 2;
  db.indexCursor = 2;
  db.dataCursor = 4;
  if (db.dataCursor >= db.slotCount) db.dataCursor = db.firstDataSlot;
  return 0;
}

// ---- user types in page 0 -------------------------------------------------

int qb_read_user_types(QbDatabase& db, QbUserType* out, int max) {
  // An in-memory database has no page 0 until its pages are made.
  int opened = db.inMemory && db.memoryPages.empty() ? -1 : qb_ensure_open(db, 0);
  if (opened < 0) return 0;
  int count = 0;
  bool ok = true;
  uint8_t countBytes[2];
  const int p = qb_buffer_size(db);
  if (db.inMemory) {
    std::memcpy(countBytes, db.memoryPages[0].data() + QBFILE_HDR_USER_TYPE_COUNT, 2);
  } else {
    ok = qbio::read_at(db.file, QBFILE_HDR_USER_TYPE_COUNT, countBytes, 2);
  }
  int stored = get16(countBytes);
  if (!ok || stored < 0 || stored * QBFILE_USER_TYPE_ENTRY_SIZE > p - QBFILE_HDR_USER_TYPES) {
    ok = false;
  } else {
    count = std::min(stored, max);
    std::vector<uint8_t> bytes(count * QBFILE_USER_TYPE_ENTRY_SIZE + 1);
    if (db.inMemory)
      std::memcpy(bytes.data(), db.memoryPages[0].data() + QBFILE_HDR_USER_TYPES,
                  count * QBFILE_USER_TYPE_ENTRY_SIZE);
    else
      ok = qbio::read_at(db.file, QBFILE_HDR_USER_TYPES, bytes.data(),
                         count * QBFILE_USER_TYPE_ENTRY_SIZE);
    for (int i = 0; ok && i < count; ++i) {
      out[i].typeId = get16(&bytes[i * 4]);
      out[i].itemSize = get16(&bytes[i * 4 + 2]);
    }
  }
  if (opened == 0) qb_close_file(db);
  if (!ok) {
    qb_store_report(QB_IO_ERROR, db.path);
    return 0;
  }
  return count;
}

int qb_write_user_types(QbDatabase& db, const std::vector<QbUserType>& types) {
  if (!db.inMemory) {
    bool openedHere = false;
    if (!db.fileOpen) {
      if (qb_open_file(db, 1) != 0) {
        qb_store_report(QB_IO_ERROR, db.path);
        return -1;
      }
      openedHere = true;
    } else if (db.openMode == 0) {
      qb_store_report(QB_IO_ERROR, db.path);
      return -1;
    }
    int n =
        std::min<int>(static_cast<int>(types.size()),
                      (qb_buffer_size(db) - QBFILE_HDR_USER_TYPES) / QBFILE_USER_TYPE_ENTRY_SIZE);
    std::vector<uint8_t> bytes(2 + n * QBFILE_USER_TYPE_ENTRY_SIZE);
    put16(bytes.data(), n);
    for (int i = 0; i < n; ++i) {
      put16(&bytes[2 + i * 4], types[i].typeId);
      put16(&bytes[2 + i * 4 + 2], types[i].itemSize);
    }
    bool ok = qbio::write_at(db.file, QBFILE_HDR_USER_TYPE_COUNT, bytes.data(),
                             static_cast<int>(bytes.size()));
    if (openedHere) qb_close_file(db);
    if (!ok) {
      qb_store_report(QB_IO_ERROR, db.path);
      return -1;
    }
  }
  db.userTypesChanged = false;
  return 0;
}

// ---- the operation rule ----------------------------------------------------

QbOperation::QbOperation(QbDatabase& db, short mode) : db_(db), mode_(mode) {
  db_.lastStatus = 0;
  int rc = qb_ensure_open(db_, mode);
  if (rc < 0) {
    begin_ = rc;
    finished_ = true;
    return;
  }
  begin_ = 0;
  openedHere_ = (rc == 0 && !db_.inMemory);
}

int QbOperation::finish() {
  if (finished_) return db_.lastStatus;
  finished_ = true;
  if (!openedHere_) return db_.lastStatus;
  if (mode_ == 1 && !failed_ && db_.lastStatus == 0) qb_flush(db_);
  short keep = db_.lastStatus;
  qb_close_file(db_);
  db_.lastStatus = keep;
  return db_.lastStatus;
}

QbOperation::~QbOperation() { finish(); }

// ---- reports and the dictionary ------------------------------------------------

void qb_store_report(short code, const wchar_t* text) { qb_report_error_w(code, text); }

std::vector<QbUserType> qb_dictionary_user_types(const QbDatabase& db) {
  const QbDictionary* dict = db.dictionary >= 0 ? qb_dictionary_of_quiet(db.dictionary) : nullptr;
  return dict ? dict->userTypes : std::vector<QbUserType>();
}
