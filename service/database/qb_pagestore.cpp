// The page store: header image, page cache with write-back, page allocation
// and the free list, new files, opening and closing (see qb_pagestore.h).
#include "qb_pagestore.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "qb_bytes.h"
#include "qb_file_io.h"
#include "qb_frame.h"
#include "win32.h"

using namespace qbfile;
using qbbytes::get16;
using qbbytes::get32;
using qbbytes::put16;
using qbbytes::put32;

namespace {

// Page n starts at n times the buffer size, so page 0 (the header) sits at offset 0. For example,
// page 3 of 1024-byte pages starts at 3072.
int64_t offset_of(const QbDatabase& st, int page) { return static_cast<int64_t>(page) * qb_buffer_size(st); }

// A free-list link is usable only for pages 1 to pageCount - 1. Anything else, -1 included, ends
// the list.
bool valid_free_head(const QbDatabase& st, int p) { return p >= 1 && p < qb_page_count(st); }

// A zeroed page buffer; false when memory is exhausted.
bool new_page(std::vector<unsigned char>& page, int size) {
  // assign reports exhausted memory by throwing bad_alloc; it is turned into false here so callers
  // can answer with a status code.
  try {
    page.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

QbPosition qb_get_position(const QbDatabase& db) {
  // The five position values are kept in this order: root, index slot, index position, data slot,
  // data position.
  return QbPosition{db.position[0], db.position[1], db.position[2], db.position[3], db.position[4]};
}
void qb_set_position(QbDatabase& db, const QbPosition& p) {
  db.position[0] = p.rootPos;
  db.position[1] = p.indexSlot;
  db.position[2] = p.indexPos;
  db.position[3] = p.dataSlot;
  db.position[4] = p.dataPos;
}

short qb_version(const QbDatabase& db) { return get16(db.header + kHdrVersion); }
short qb_page_size(const QbDatabase& db) { return get16(db.header + kHdrPageSize); }
short qb_header_key_length(const QbDatabase& db) { return get16(db.header + kHdrKeyLength); }
short qb_page_count(const QbDatabase& db) { return get16(db.header + kHdrPageCount); }
short qb_free_head(const QbDatabase& db) {
  // A stored head outside 1 to pageCount - 1 reads as -1 (empty list). Allocation is therefore
  // never sent to page 0 or past the file's end.
  short p = get16(db.header + kHdrFreeList);
  return valid_free_head(db, p) ? p : -1;
}
int32_t qb_record_count(const QbDatabase& db) { return get32(db.header + kHdrRecordCount); }
int32_t qb_user_version(const QbDatabase& db) { return get32(db.header + kHdrUserVersion); }
int32_t qb_update_version(const QbDatabase& db) { return get32(db.header + kHdrUpdateVersion); }
void qb_set_page_count(QbDatabase& db, short n) { put16(db.header + kHdrPageCount, n); }
void qb_set_free_head(QbDatabase& db, short page) { put16(db.header + kHdrFreeList, page); }
void qb_set_record_count(QbDatabase& db, int32_t n) { put32(db.header + kHdrRecordCount, n); }
void qb_set_update_version(QbDatabase& db, int32_t v) { put32(db.header + kHdrUpdateVersion, v); }
// With key kind 1 the key starts at the class id, right after the record's 2-byte length.
// Otherwise it starts at the object id, leaving the class id out of the key.
short qb_key_offset(const QbDatabase& db) { return db.keyKind == 1 ? 2 : db.objectIdOffset; }
// Example: kind 1 with class id 2 and object id 20 gives key offset 2 plus key length 22, so 24
// bytes.
int qb_entry_header_length(const QbDatabase& db) { return qb_key_offset(db) + db.keyLength; }

int qb_buffer_size(const QbDatabase& db) {
  // All slot buffers share one size, so slot 0 stands for them all; the answer is 0 before any
  // slot exists.
  return db.slots.empty() ? 0 : static_cast<int>(db.slots[0].buffer.size());
}
uint8_t* qb_slot_page(QbDatabase& db, int slot) { return db.slots[slot].buffer.data(); }
void qb_mark_dirty(QbDatabase& db, int slot) { db.slots[slot].dirty = 1; }

// Only the first failure is kept, so later follow-on errors cannot hide the cause. The given code
// is still returned to the caller.
short qb_fail(QbDatabase& db, short code) {
  if (db.lastStatus == 0) db.lastStatus = code;
  return code;
}

bool qb_has_file(const QbDatabase& db) { return db.file != nullptr && db.file != INVALID_HANDLE_VALUE; }

// The used count is read as unsigned 16 bits, so it never comes back negative.
int qb_page_used(const uint8_t* page) { return static_cast<uint16_t>(get16(page + kPageUsed)); }
void qb_set_page_used(uint8_t* page, int used) { put16(page + kPageUsed, used); }

int qb_slot_count_for(short cacheSetting) {
  // Extra slots beyond the root slot and the two index slots are the setting plus 2, capped at 20.
  // Settings below 0 or above 32765 use 2. Examples: -1 gives 5, 2 gives 7, 50 gives 23.
  int extra = cacheSetting + 2;
  if (cacheSetting < 0 || cacheSetting > 32765) extra = 2;
  return std::min(extra, 20) + 3;
}

// Gives every slot a zeroed buffer of size bytes and marks it empty. pageCapacity is the page size
// less the page header.
static bool alloc_buffers(QbDatabase& st, int size) {
  for (auto& s : st.slots) {
    if (!new_page(s.buffer, size)) return false;
    s.page = 0;
    s.dirty = 0;
  }
  st.pageCapacity = static_cast<short>(size - kPageHeaderSize);
  return true;
}

int qb_store_init(QbDatabase& st, const wchar_t* path, short pageSize, short keyLength, short keyKind,
                  short classIdLength, short objectIdLength, int32_t userVersion) {
  // The slots vector must be sized before this call. Fewer than 5 slots is refused further down.
  st.slotCount = static_cast<short>(st.slots.size());
  // A numeric key forces kind 2 and a 4-byte object id.
  if (keyLength == kNumericKeyLength) keyKind = 2;
  st.lastStatus = 0;
  std::memset(st.header, 0, sizeof st.header);
  put32(st.header + kHdrUserVersion, userVersion);
  st.expectedUserVersion = userVersion;
  st.fileOpen = 0;
  st.file = nullptr;
  st.openMode = 1;
  // A null path means an in-memory database, which is given the name VIRTUAL.
  st.inMemory = path == nullptr ? 1 : 0;
  const wchar_t* name = path ? path : L"VIRTUAL";
  // path holds 300 characters plus its terminator, so a longer name is refused with -5 before the
  // copy.
  if (std::wcslen(name) > 300) {
    qb_store_report(-5, name);
    return -5;
  }
  // A class id holds at most 4 bytes, and class id plus object id must fit in kMaxKeyLength. A
  // negative length, or a negative key length other than the numeric one, gives -6.
  if (classIdLength + objectIdLength > kMaxKeyLength || classIdLength > 4 || classIdLength < 0 ||
      objectIdLength < 0 || (keyLength < 0 && keyLength != kNumericKeyLength)) {
    qb_store_report(-6, name);
    return -6;
  }
  std::wcscpy(st.path, name);
  st.keyKind = keyKind;
  // A record starts with its 2-byte length, then the class id at offset 2, then the object id.
  st.classIdOffset = 2;
  st.classIdLength = classIdLength;
  st.objectIdOffset = static_cast<short>(2 + classIdLength);
  st.objectIdLength = keyLength == kNumericKeyLength ? 4 : objectIdLength;
  short keyOffset;
  if (keyKind == 1) {
    keyOffset = 2;
    st.keyLength = static_cast<short>(classIdLength + st.objectIdLength);
  } else {
    keyOffset = st.objectIdOffset;
    st.keyLength = st.objectIdLength;
  }
  put16(st.header + kHdrPageSize, pageSize);
  put16(st.header + kHdrKeyOffset, keyOffset);
  // For a numeric key the header keeps kNumericKeyLength itself; qb_open_file turns it back into
  // its magnitude.
  put16(st.header + kHdrKeyLength, keyLength == kNumericKeyLength ? kNumericKeyLength : st.keyLength);
  // An index entry is a key followed by a 2-byte page number.
  st.indexEntrySize = static_cast<short>(st.keyLength + 2);
  st.firstDataSlot = 3;
  st.indexCursor = 1;
  st.dataCursor = 3;
  // Smaller pages could not hold page 0's fields and a working index level.
  if (pageSize < kMinPageSize || st.keyLength < 1 || st.slotCount < 5) {
    qb_store_report(-20, name);
    return -20;
  }
  if (!alloc_buffers(st, pageSize)) {
    qb_store_report(-2, name);
    return -2;
  }
  return 0;
}

// ---- cache -------------------------------------------------------------

void qb_read_page(QbDatabase& st, int slot, int page) {
  // After a recorded failure this does nothing, so a run of calls stops at the first error.
  if (st.lastStatus != 0) return;
  QbCacheSlot& s = st.slots[slot];
  bool ok;
  if (st.inMemory) {
    // In memory, pages are indexed in memoryPages; a page beyond them fails like a short read.
    ok = page >= 0 && page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(s.buffer.data(), st.memoryPages[page].data(), qb_buffer_size(st));
  } else {
    ok = qbio::read_at(st.file, offset_of(st, page), s.buffer.data(), qb_buffer_size(st));
  }
  // On failure the slot is emptied so that stale bytes are never taken for the requested page.
  if (!ok) {
    st.lastStatus = -1;
    s.page = 0;
    s.dirty = 0;
    return;
  }
  s.page = static_cast<short>(page);
  s.dirty = 0;
}

void qb_write_page(QbDatabase& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.slots.size())) return;
  QbCacheSlot& s = st.slots[slot];
  // Only a dirty slot holding a page from 1 to pageCount - 1 is written. Page 0 never goes out
  // through the cache, and a clean slot costs no I/O.
  if (st.lastStatus != 0 || !s.dirty || s.page < 1 || s.page >= qb_page_count(st)) return;
  bool ok;
  if (st.inMemory) {
    ok = s.page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(st.memoryPages[s.page].data(), s.buffer.data(), qb_buffer_size(st));
  } else {
    ok = qbio::write_at(st.file, offset_of(st, s.page), s.buffer.data(), qb_buffer_size(st));
  }
  if (!ok) {
    st.lastStatus = -1;
    return;
  }
  s.dirty = 0;
}

// Only size bytes from kHdrDynamicOffset are written to page 0; the bytes before that offset stay
// as created.
static bool write_header_bytes(QbDatabase& st, int size) {
  if (st.inMemory) {
    if (st.memoryPages.empty()) return false;
    std::memcpy(st.memoryPages[0].data() + kHdrDynamicOffset, st.header + kHdrDynamicOffset, size);
    return true;
  }
  return qbio::write_at(st.file, kHdrDynamicOffset, st.header + kHdrDynamicOffset, size);
}

void qb_write_header(QbDatabase& st) {
  if (st.lastStatus != 0) return;
  if (!write_header_bytes(st, kHdrDynamicSize)) {
    st.lastStatus = -1;
    return;
  }
  // The flag is cleared only after a successful write, so after a failure the header stays due for
  // writing.
  st.headerDirty = false;
}

// Victim of a partition [first, last] at cursor, skipping the spared slot;
// the cursor moves on past the victim.
static int take_victim(short& cursor, int first, int last, int spare) {
  // Example with first 3, last 6 and spare 4: cursor 4 gives victim 5 and moves the cursor to 6.
  // Cursor 6 with spare 6 wraps to victim 3 and moves the cursor to 4.
  if (cursor < first || cursor > last) cursor = static_cast<short>(first);
  int victim = cursor;
  if (victim == spare) victim = victim == last ? first : victim + 1;
  cursor = static_cast<short>(victim == last ? first : victim + 1);
  return victim;
}

// Returns the first slot in [first, last] that holds page, or -1.
static int find_slot(QbDatabase& st, int page, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (st.slots[i].page == page) return i;
  return -1;
}

static bool is_fresh(const QbDatabase& st, int page) {
  return std::find(st.freshPages.begin(), st.freshPages.end(), page) != st.freshPages.end();
}

// Writing back a changed page before its time keeps the flush order: new
// pages first, then the root and the index level above the victim.
static void write_back_in_order(QbDatabase& st, int victim) {
  QbCacheSlot& v = st.slots[victim];
  if (!v.dirty) return;
  // A fresh page needs nothing written before it, because no page on disk refers to it yet.
  if (!is_fresh(st, v.page)) {
    for (int i = 0; i < static_cast<int>(st.slots.size()); ++i)
      if (st.slots[i].dirty && is_fresh(st, st.slots[i].page)) qb_write_page(st, i);
    qb_write_page(st, 0);
    // Only a data victim forces the index slots out. An index victim is written after the fresh
    // pages and the root alone.
    if (victim >= st.firstDataSlot)
      for (int i = 1; i < st.firstDataSlot; ++i) qb_write_page(st, i);
  }
  qb_write_page(st, victim);
}

// Returns a slot emptied after writing back its old page. When that write fails it returns -1 with
// the status set, and the old contents are kept in the slot.
static int pick_slot(QbDatabase& st, short& cursor, int first, int last, int spare) {
  if (st.lastStatus != 0) return -1;
  int victim = take_victim(cursor, first, last, spare);
  write_back_in_order(st, victim);
  if (st.lastStatus != 0) return -1;
  st.slots[victim].page = 0;
  st.slots[victim].dirty = 0;
  return victim;
}

// A cached hit is returned even when it is the spared slot; only eviction avoids the spare.
static int get_page(QbDatabase& st, short& cursor, int first, int last, int page, int spare) {
  if (st.lastStatus != 0) return -1;
  int hit = find_slot(st, page, first, last);
  if (hit >= 0) return hit;
  int victim = pick_slot(st, cursor, first, last, spare);
  if (victim < 0) return -1;
  qb_read_page(st, victim, page);
  return st.lastStatus == 0 ? victim : -1;
}

int qb_get_index_page(QbDatabase& st, int page, int spare) {
  // Index pages use slots 1 and 2 only, so the root in slot 0 is never evicted this way.
  return get_page(st, st.indexCursor, 1, 2, page, spare);
}
int qb_get_data_page(QbDatabase& st, int page, int spare) {
  // Data pages use the slots from firstDataSlot to slotCount - 1.
  return get_page(st, st.dataCursor, st.firstDataSlot, st.slotCount - 1, page, spare);
}
int qb_pick_index_slot(QbDatabase& st, int spare) { return pick_slot(st, st.indexCursor, 1, 2, spare); }
int qb_pick_data_slot(QbDatabase& st, int spare) {
  return pick_slot(st, st.dataCursor, st.firstDataSlot, st.slotCount - 1, spare);
}

// ---- pages -------------------------------------------------------------

void qb_shift_page(QbDatabase& st, int slot, int newPos, int oldPos) {
  // Moves the bytes from oldPos to the end of the used area so that they start at newPos, opening
  // or closing a gap. Positions count from the end of the page header. Example: with used 100,
  // oldPos 40 and newPos 30, 60 bytes move down, bytes 90 to 99 are cleared and used becomes 90.
  uint8_t* page = qb_slot_page(st, slot);
  uint8_t* area = page + kPageHeaderSize;
  int used = qb_page_used(page);
  int tail = used - oldPos;
  if (tail > 0) std::memmove(area + newPos, area + oldPos, tail);
  int newUsed = used + newPos - oldPos;
  if (newUsed < used) std::memset(area + newUsed, 0, used - newUsed);
  qb_set_page_used(page, newUsed);
  st.slots[slot].dirty = 1;
}

// Writes the allocation fields at once, so that a page handed out is
// counted as allocated on disk before anything can point to it.
static bool write_allocation_fields(QbDatabase& st) {
  if (st.inMemory) return true;
  if (!write_header_bytes(st, kHdrAllocSize)) {
    st.lastStatus = -1;
    return false;
  }
  return true;
}

// Hands out the head of the free list, or else a new page at the end of the file. It returns the
// page number or a negative status.
int qb_alloc_page(QbDatabase& st) {
  if (st.lastStatus != 0) return st.lastStatus;
  st.headerDirty = true;
  int head = qb_free_head(st);
  if (head != -1) {
    // A page already cached is in use: a free list that leads to it is damaged.
    if (find_slot(st, head, 0, st.slotCount - 1) >= 0) return qb_fail(st, -20);
    uint8_t first[3];
    bool ok;
    if (st.inMemory) {
      ok = head < static_cast<int>(st.memoryPages.size());
      if (ok) std::memcpy(first, st.memoryPages[head].data(), 3);
    } else {
      // Only the first 3 bytes are read, the part of a free page that holds its kind and its link.
      ok = qbio::read_at(st.file, offset_of(st, head), first, 3);
    }
    if (!ok) return qb_fail(st, -1);
    if (first[kPageKind] != kFreePage) return qb_fail(st, -20);
    short next = get16(first + kPageNextFree);
    // A bad link ends the list rather than failing the call; the head page itself is still handed
    // out.
    qb_set_free_head(st, valid_free_head(st, next) ? next : -1);
    if (!write_allocation_fields(st)) return -1;
    // A page marked fresh is written before any page that will point to it, both at flush and on
    // eviction.
    st.freshPages.push_back(static_cast<short>(head));
    return head;
  }
  int count = qb_page_count(st);
  // Once the count reaches kMaxPages, allocation fails with -9 ("File is logically full").
  if (count >= kMaxPages) return qb_fail(st, -9);
  if (st.inMemory) {
    std::vector<unsigned char> p;
    if (!new_page(p, qb_buffer_size(st))) {
      qb_store_report(-2, st.path);
      return qb_fail(st, -2);
    }
    st.memoryPages.push_back(std::move(p));
  } else if (!qbio::write_at(st.file, offset_of(st, count), qb_slot_page(st, 0), qb_buffer_size(st))) {
    return qb_fail(st, -1);
  }
  qb_set_page_count(st, static_cast<short>(count + 1));
  if (!write_allocation_fields(st)) return -1;
  st.freshPages.push_back(static_cast<short>(count));
  return count;
}

// Writes page as a zeroed free page that links to the current head, then makes it the head. For
// example, with head 7, freeing 12 makes page 12 link to 7 and 12 the head.
static void link_free_page(QbDatabase& st, int page) {
  std::vector<uint8_t> buf(qb_buffer_size(st), 0);
  buf[kPageKind] = kFreePage;
  put16(buf.data() + kPageNextFree, qb_free_head(st));
  bool ok;
  if (st.inMemory) {
    ok = page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(st.memoryPages[page].data(), buf.data(), qb_buffer_size(st));
  } else {
    ok = qbio::write_at(st.file, offset_of(st, page), buf.data(), qb_buffer_size(st));
  }
  if (!ok) {
    st.lastStatus = -1;
    return;
  }
  qb_set_free_head(st, static_cast<short>(page));
  st.headerDirty = true;
}

void qb_free_page(QbDatabase& st, int slot) {
  QbCacheSlot& s = st.slots[slot];
  // The buffer is cleared and the slot emptied so the page cannot be written back from the cache
  // afterwards.
  std::memset(s.buffer.data(), 0, qb_buffer_size(st));
  st.headerDirty = true;
  int page = s.page;
  s.page = 0;
  s.dirty = 0;
  // Page 0 and pages out of range are emptied from the cache but never join the free list.
  if (page < 1 || page >= qb_page_count(st)) return;
  if (st.inMemory) {
    if (st.lastStatus == 0) link_free_page(st, page);
    return;
  }
  // On file the page joins the free list at the next flush, after the pages
  // that still point to it on disk have been rewritten.
  if (std::find(st.pendingFrees.begin(), st.pendingFrees.end(), page) == st.pendingFrees.end())
    st.pendingFrees.push_back(static_cast<short>(page));
}

// ---- opening, flushing, closing ----------------------------------------

void qb_close_file(QbDatabase& st) {
  // The two lists belong to the file while it is open. Frees not flushed before this point are not
  // linked later.
  qbio::close(st.file);
  st.file = nullptr;
  st.fileOpen = 0;
  st.pendingFrees.clear();
  st.freshPages.clear();
}

// An earlier recorded failure wins over code. The file is closed and the recorded status returned.
static int open_failed(QbDatabase& st, short code) {
  if (st.lastStatus == 0) st.lastStatus = code;
  qb_close_file(st);
  return st.lastStatus;
}

// Header fields that the engine relies on when it walks the file.
static bool header_sound(const QbDatabase& st, int64_t fileSize) {
  // Example: 1024-byte pages with a count of 10 need a file of at least 10240 bytes. There must be
  // at least the 4 pages of a new file, with page 1 as the root.
  int p = qb_page_size(st);
  int keyLen = qb_header_key_length(st);
  if (p < kMinPageSize || p > kMaxPageSize) return false;
  if (keyLen != kNumericKeyLength && (keyLen < 1 || keyLen > kMaxKeyLength)) return false;
  if (qb_page_count(st) < 4 || get16(st.header + kHdrRootPage) != 1) return false;
  return fileSize >= static_cast<int64_t>(qb_page_count(st)) * p;
}

int qb_open_file(QbDatabase& st, short mode) {
  if (st.inMemory) return 0;
  st.positionValid = false;
  if (st.fileOpen) {
    // Reopening flushes first, so changes in the cache reach the file they belong to.
    qb_flush(st);
    qb_close_file(st);
  }
  st.openMode = mode;
  // The status is reset so that an earlier failure does not block the reopen.
  st.lastStatus = 0;
  QbOpenResult opened = qb_open_retry(st.path, mode == 0 ? QB_OPEN_READ : QB_OPEN_UPDATE, QB_DATA_FILE_ATTEMPTS);
  if (opened.file == INVALID_HANDLE_VALUE) return open_failed(st, -16);
  st.file = opened.file;
  st.fileOpen = 1;
  st.pendingFrees.clear();
  // The header image lands in st.header; later header writes rewrite only its dynamic part.
  if (!qbio::read_at(st.file, 0, st.header, kHdrImageSize)) return open_failed(st, -1);
  if (qb_version(st) >= kVersionRefused) {
    qb_store_report(-3, st.path);
    return open_failed(st, -3);
  }
  // An expected user version of 0 accepts any file; otherwise a mismatch gives -12.
  if (st.expectedUserVersion != 0 && st.expectedUserVersion != qb_user_version(st)) {
    qb_store_report(-12, st.path);
    return open_failed(st, -12);
  }
  if (!header_sound(st, qbio::size(st.file))) {
    qb_store_report(-20, st.path);
    return open_failed(st, -20);
  }
  short keyLen = qb_header_key_length(st);
  // A negative stored key length, the numeric key, counts by its magnitude.
  st.keyLength = keyLen < 0 ? static_cast<short>(-keyLen) : keyLen;
  st.indexEntrySize = static_cast<short>(st.keyLength + 2);
  // Buffers are rebuilt only when the file's page size differs from the size the store was set up
  // with.
  if (qb_page_size(st) != qb_buffer_size(st) && !alloc_buffers(st, qb_page_size(st))) {
    qb_store_report(-2, st.path);
    return open_failed(st, -2);
  }
  // All cached pages are dropped, since they belong to the file as it was before.
  for (auto& s : st.slots) {
    s.page = 0;
    s.dirty = 0;
  }
  // The root, page 1, always lives in slot 0.
  qb_read_page(st, 0, 1);
  if (st.lastStatus != 0) return open_failed(st, -1);
  st.indexCursor = 1;
  st.dataCursor = st.firstDataSlot;
  return 0;
}

// Returns 1 when the store is already usable (in memory or open) and 0 when this call opened the
// file, so the caller closes it again. A failure gives a negative value, and asking for update on
// a read-only handle gives -17.
int qb_ensure_open(QbDatabase& st, short mode) {
  if (st.inMemory) return 1;
  if (st.fileOpen) {
    if (mode == 1 && st.openMode == 0) return qb_fail(st, -17);
    return 1;
  }
  int rc = qb_open_file(st, mode);
  return rc == 0 ? 0 : rc;
}

short qb_flush(QbDatabase& st) {
  if (st.inMemory) return 0;
  // -10 ("File is not open") is recorded as the status as well as returned.
  if (!st.fileOpen) return st.lastStatus = -10;
  // -17 is returned here without being recorded.
  if (st.openMode == 0) return -17;
  // Pages handed out since the last flush first (nothing on disk points to
  // them yet), then the root, the index level and the data pages: a failure
  // part-way then leaves new pages unreferenced rather than records lost.
  const int slots = static_cast<int>(st.slots.size());
  for (int i = 0; i < slots; ++i) {
    short page = st.slots[i].page;
    // Empty slots hold page 0, which is never fresh.
    if (is_fresh(st, page)) qb_write_page(st, i);
  }
  if (slots > 0) qb_write_page(st, 0);
  for (int i = 1; i < st.firstDataSlot && i < slots; ++i) qb_write_page(st, i);
  for (int i = st.firstDataSlot; i < slots; ++i) qb_write_page(st, i);
  // After a failure the fresh list is kept, so the next flush keeps the same order.
  if (st.lastStatus == 0) st.freshPages.clear();
  if (st.lastStatus == 0) {
    // Frees are linked only once every page that pointed to them is on disk. A failure stops
    // further links, and the list is cleared either way.
    for (short p : st.pendingFrees)
      if (st.lastStatus == 0) link_free_page(st, p);
    st.pendingFrees.clear();
  }
  // The header goes after the pages, so its count and free head describe pages already written.
  if (st.headerDirty) qb_write_header(st);
  if (st.userTypesChanged && st.lastStatus == 0) {
    // User types sit in page 0 outside the header image and are written separately when they have
    // changed.
    if (qb_write_user_types(st, qb_dictionary_user_types(st)) != 0) qb_fail(st, -1);
  }
  return st.lastStatus;
}

// ---- new file ------------------------------------------------------------

static bool put_page(QbDatabase& st, int page, const uint8_t* bytes) {
  if (st.inMemory) {
    std::memcpy(st.memoryPages[page].data(), bytes, qb_buffer_size(st));
    return true;
  }
  return qbio::write_at(st.file, offset_of(st, page), bytes, qb_buffer_size(st));
}

static int create_failed(QbDatabase& st) {
  qb_close_file(st);
  qb_store_report(-1, st.path);
  st.lastStatus = -1;
  return -1;
}

// Rebuilds the file as four pages: header, two index levels and one data page. The file is closed
// again at the end, while the cache keeps the root, the second index level and the data page.
int qb_create_file_pages(QbDatabase& st) {
  if (st.fileOpen) {
    qb_flush(st);
    qb_close_file(st);
  }
  st.lastStatus = 0;
  st.positionValid = false;
  const int p = qb_buffer_size(st);
  if (st.inMemory) {
    st.memoryPages.clear();
    for (int i = 0; i < 4; ++i) {
      std::vector<unsigned char> pg;
      if (!new_page(pg, p)) {
        qb_store_report(-2, st.path);
        return st.lastStatus = -2;
      }
      st.memoryPages.push_back(std::move(pg));
    }
  } else {
    st.file = qbio::create(st.path);
    if (!qb_has_file(st)) return create_failed(st);
    st.fileOpen = 1;
    st.openMode = 1;
  }
  for (auto& s : st.slots) {
    std::memset(s.buffer.data(), 0, p);
    s.page = 0;
    s.dirty = 0;
  }
  // Example: key length 22 gives index entries of 24 bytes.
  const int E = st.indexEntrySize;
  const int keyLen = st.keyLength;
  if (!put_page(st, 0, qb_slot_page(st, 0))) return create_failed(st);
  // Pages 1 and 2: one index entry each, the all-0xFF key over the next page.
  for (int level = 0; level < 2; ++level) {
    uint8_t* pg = qb_slot_page(st, level);
    std::memset(pg, 0, p);
    pg[kPageKind] = kIndexPage;
    qb_set_page_used(pg, E);
    // Example with key 22: used is 24, bytes 0 to 21 are 0xFF and the page number sits at byte 22.
    std::memset(pg + kPageHeaderSize, 0xFF, keyLen);
    // Page 1 points to page 2 and page 2 to page 3, so the path runs root, index, data.
    put16(pg + kPageHeaderSize + keyLen, level + 2);
    st.slots[level].page = static_cast<short>(level + 1);
    if (!put_page(st, level + 1, pg)) return create_failed(st);
  }
  // Page 3: the end-marker record, header only, key all 0xFF.
  uint8_t* data = qb_slot_page(st, 3);
  const int keyOffset = get16(st.header + kHdrKeyOffset);
  const int recLen = keyOffset + keyLen;
  data[kPageKind] = kDataPage;
  // Example with key offset 2 and key 22: the record is 24 bytes, its first two bytes hold 24 and
  // bytes 2 to 23 hold 0xFF.
  qb_set_page_used(data, recLen);
  put16(data + kPageHeaderSize, recLen);
  std::memset(data + kPageHeaderSize + keyOffset, 0xFF, keyLen);
  st.slots[3].page = 3;
  if (!put_page(st, 3, data)) return create_failed(st);
  // The header page.
  put16(st.header + kHdrVersion, kVersionCurrent);
  put16(st.header + 2, 0);
  put32(st.header + kHdrUserVersion, st.expectedUserVersion);
  put16(st.header + 8, 0);
  qb_set_record_count(st, 0);
  qb_set_update_version(st, 0);
  qb_set_page_count(st, 4);
  put16(st.header + kHdrRootPage, 1);
  qb_set_free_head(st, -1);
  uint8_t lengths[4];
  put16(lengths, st.classIdLength);
  put16(lengths + 2, st.objectIdLength);
  if (st.inMemory) {
    std::memcpy(st.memoryPages[0].data(), st.header, kHdrImageSize);
    // The id lengths are stored at kHdrClassIdLength, apart from the header image.
    std::memcpy(st.memoryPages[0].data() + kHdrClassIdLength, lengths, 4);
  } else if (!qbio::write_at(st.file, 0, st.header, kHdrImageSize) ||
             !qbio::write_at(st.file, kHdrClassIdLength, lengths, 4)) {
    return create_failed(st);
  }
  st.headerDirty = false;
  if (qb_write_user_types(st, qb_dictionary_user_types(st)) != 0) {
    qb_close_file(st);
    st.lastStatus = -1;
    return -1;
  }
  qb_close_file(st);
  // Slot 1 keeps page 2; the root stays in slot 0.
  st.slots[1].page = 2;
  // The cursors start at empty slots, so the next picks fill slot 2 and slot 4 rather than
  // evicting page 2 or page 3.
  st.indexCursor = 2;
  st.dataCursor = 4;
  if (st.dataCursor >= st.slotCount) st.dataCursor = st.firstDataSlot;
  return 0;
}

// ---- user types in page 0 -------------------------------------------------

int qb_read_user_types(QbDatabase& st, QbUserType* out, int max) {
  // An in-memory database has no page 0 until its pages are made.
  int opened = st.inMemory && st.memoryPages.empty() ? -1 : qb_ensure_open(st, 0);
  // opened is 1 when the file was already open or the store is in memory. It is 0 when the file
  // was opened here and is closed again at the end.
  if (opened < 0) return 0;
  int count = 0;
  bool ok = true;
  uint8_t countBytes[2];
  const int p = qb_buffer_size(st);
  if (st.inMemory) {
    std::memcpy(countBytes, st.memoryPages[0].data() + kHdrUserTypeCount, 2);
  } else {
    ok = qbio::read_at(st.file, kHdrUserTypeCount, countBytes, 2);
  }
  int stored = get16(countBytes);
  // The stored count must fit in page 0 after kHdrUserTypes. A negative or larger count is
  // reported like an I/O error, and no types are returned.
  if (!ok || stored < 0 || stored * kUserTypeEntrySize > p - kHdrUserTypes) {
    ok = false;
  } else {
    // At most max entries are copied to out, and their number is returned.
    count = std::min(stored, max);
    std::vector<uint8_t> bytes(count * kUserTypeEntrySize + 1);
    if (st.inMemory)
      std::memcpy(bytes.data(), st.memoryPages[0].data() + kHdrUserTypes, count * kUserTypeEntrySize);
    else
      ok = qbio::read_at(st.file, kHdrUserTypes, bytes.data(), count * kUserTypeEntrySize);
    for (int i = 0; ok && i < count; ++i) {
      // Each entry is 4 bytes: the type id, then the item size.
      out[i].typeId = get16(&bytes[i * 4]);
      out[i].itemSize = get16(&bytes[i * 4 + 2]);
    }
  }
  if (opened == 0) qb_close_file(st);
  if (!ok) {
    qb_store_report(-1, st.path);
    return 0;
  }
  return count;
}

// On file, writes the count and the entries that fit in page 0. A file that is not open is opened
// for update and closed again; a read-only handle fails. In memory only the flag is cleared.
int qb_write_user_types(QbDatabase& st, const std::vector<QbUserType>& types) {
  if (!st.inMemory) {
    bool openedHere = false;
    if (!st.fileOpen) {
      if (qb_open_file(st, 1) != 0) {
        qb_store_report(-1, st.path);
        return -1;
      }
      openedHere = true;
    } else if (st.openMode == 0) {
      qb_store_report(-1, st.path);
      return -1;
    }
    // Types beyond what fits in page 0 are not written, and the count stored is the number
    // written.
    int n = std::min<int>(static_cast<int>(types.size()), (qb_buffer_size(st) - kHdrUserTypes) / kUserTypeEntrySize);
    std::vector<uint8_t> bytes(2 + n * kUserTypeEntrySize);
    put16(bytes.data(), n);
    for (int i = 0; i < n; ++i) {
      put16(&bytes[2 + i * 4], types[i].typeId);
      put16(&bytes[2 + i * 4 + 2], types[i].itemSize);
    }
    bool ok = qbio::write_at(st.file, kHdrUserTypeCount, bytes.data(), static_cast<int>(bytes.size()));
    if (openedHere) qb_close_file(st);
    if (!ok) {
      qb_store_report(-1, st.path);
      return -1;
    }
  }
  st.userTypesChanged = false;
  return 0;
}

// ---- the operation rule ----------------------------------------------------

QbOperation::QbOperation(QbDatabase& db, short mode) : db_(db), mode_(mode) {
  // Every operation starts with a clear status.
  db_.lastStatus = 0;
  int rc = qb_ensure_open(db_, mode);
  if (rc < 0) {
    begin_ = rc;
    finished_ = true;
    return;
  }
  begin_ = 0;
  // Only a file opened by this operation is closed by it; a file that was already open stays open.
  openedHere_ = (rc == 0 && !db_.inMemory);
}

int QbOperation::finish() {
  if (finished_) return db_.lastStatus;
  finished_ = true;
  if (!openedHere_) return db_.lastStatus;
  // Only an update that neither failed nor recorded an error is flushed. Otherwise the file is
  // closed without writing the cache.
  if (mode_ == 1 && !failed_ && db_.lastStatus == 0) qb_flush(db_);
  // Closing must not change the result, so the status is saved around it.
  short keep = db_.lastStatus;
  qb_close_file(db_);
  db_.lastStatus = keep;
  return db_.lastStatus;
}

// Finishing on destruction closes the file even when the caller returns early.
QbOperation::~QbOperation() { finish(); }

// ---- reports and the dictionary ------------------------------------------------

void qb_store_report(short code, const wchar_t* text) { qb_report_error_w(code, text); }

std::vector<QbUserType> qb_dictionary_user_types(const QbDatabase& db) {
  // A negative dictionary handle, or one that finds no dictionary, gives an empty list.
  const QbDictionary* dict = db.dictionary >= 0 ? qb_dictionary_of_quiet(db.dictionary) : nullptr;
  return dict ? dict->userTypes : std::vector<QbUserType>();
}
