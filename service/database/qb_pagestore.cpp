// The page store: header image, page cache with write-back, page allocation
// and the free list, new files, opening and closing (see qb_pagestore.h).
#include "qb_pagestore.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "qb_bytes.h"

using namespace qbfile;
using qbbytes::get16;
using qbbytes::get32;
using qbbytes::put16;
using qbbytes::put32;

namespace {

constexpr int kOpenAttempts = 10;

int64_t offset_of(const QbPageStore& st, int page) { return static_cast<int64_t>(page) * st.bufferSize; }

std::unique_ptr<uint8_t[]> new_page(int size) {
  std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size]);
  if (p) std::memset(p.get(), 0, size);
  return p;
}

bool valid_free_head(const QbPageStore& st, int p) { return p >= 1 && p < st.pageCount(); }

}  // namespace

QbPageStore::QbPageStore() {
  std::memset(header, 0, sizeof header);
  path[0] = 0;
}

QbPageStore::~QbPageStore() { qbio::close(file); }

short QbPageStore::version() const { return get16(header + kHdrVersion); }
short QbPageStore::pageSize() const { return get16(header + kHdrPageSize); }
short QbPageStore::headerKeyLength() const { return get16(header + kHdrKeyLength); }
short QbPageStore::pageCount() const { return get16(header + kHdrPageCount); }
short QbPageStore::freeHead() const {
  short p = get16(header + kHdrFreeList);
  return valid_free_head(*this, p) ? p : -1;
}
int32_t QbPageStore::recordCount() const { return get32(header + kHdrRecordCount); }
int32_t QbPageStore::userVersion() const { return get32(header + kHdrUserVersion); }
int32_t QbPageStore::updateVersion() const { return get32(header + kHdrUpdateVersion); }
void QbPageStore::setPageCount(short n) { put16(header + kHdrPageCount, n); }
void QbPageStore::setFreeHead(short p) { put16(header + kHdrFreeList, p); }
void QbPageStore::setRecordCount(int32_t n) { put32(header + kHdrRecordCount, n); }
void QbPageStore::setUpdateVersion(int32_t v) { put32(header + kHdrUpdateVersion, v); }
short QbPageStore::keyOffset() const { return keyKind == 1 ? 2 : objectIdOffset; }
int QbPageStore::entryHeaderLength() const { return keyOffset() + keyLength; }

short QbPageStore::fail(short code) {
  if (status == 0) status = code;
  return code;
}

int qb_page_used(const uint8_t* page) { return static_cast<uint16_t>(get16(page + kPageUsed)); }
void qb_set_page_used(uint8_t* page, int used) { put16(page + kPageUsed, used); }

int qb_slot_count_for(short cacheSetting) {
  int extra = cacheSetting + 2;
  if (cacheSetting < 0 || cacheSetting > 32765) extra = 2;
  return std::min(extra, 20) + 3;
}

static bool alloc_buffers(QbPageStore& st, int size) {
  for (auto& s : st.slots) {
    s.buf = new_page(size);
    if (!s.buf) return false;
    s.page = 0;
    s.dirty = 0;
  }
  st.bufferSize = size;
  st.pageCapacity = static_cast<short>(size - kPageHeaderSize);
  return true;
}

int qb_store_init(QbPageStore& st, const wchar_t* path, short pageSize, short keyLength, short keyKind,
                  short classIdLength, short objectIdLength, short cacheSetting, int32_t userVersion) {
  st.slots.clear();
  st.slots.resize(qb_slot_count_for(cacheSetting));
  st.slotCount = static_cast<short>(st.slots.size());
  if (keyLength == kNumericKeyLength) keyKind = 2;
  st.status = 0;
  std::memset(st.header, 0, sizeof st.header);
  put32(st.header + kHdrUserVersion, userVersion);
  st.expectedUserVersion = userVersion;
  st.fileOpen = false;
  st.openMode = 1;
  st.inMemory = (path == nullptr);
  const wchar_t* name = path ? path : L"VIRTUAL";
  if (std::wcslen(name) > 300) {
    qb_store_report(-5, name);
    return -5;
  }
  if (classIdLength + objectIdLength > kMaxKeyLength || classIdLength > 4 || classIdLength < 0 ||
      objectIdLength < 0 || (keyLength < 0 && keyLength != kNumericKeyLength)) {
    qb_store_report(-6, name);
    return -6;
  }
  std::wcscpy(st.path, name);
  st.keyKind = keyKind;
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
  put16(st.header + kHdrKeyLength, keyLength == kNumericKeyLength ? kNumericKeyLength : st.keyLength);
  st.indexEntrySize = static_cast<short>(st.keyLength + 2);
  st.firstDataSlot = 3;
  st.indexCursor = 1;
  st.dataCursor = 3;
  // A page must hold the header page's fields and a few index entries.
  if (pageSize < kMinPageSize || st.keyLength < 1) {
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

void qb_read_page(QbPageStore& st, int slot, int page) {
  if (st.status != 0) return;
  QbCacheSlot& s = st.slots[slot];
  bool ok;
  if (st.inMemory) {
    ok = page >= 0 && page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(s.buf.get(), st.memoryPages[page].get(), st.bufferSize);
  } else {
    ok = qbio::read_at(st.file, offset_of(st, page), s.buf.get(), st.bufferSize);
  }
  if (!ok) {
    st.status = -1;
    s.page = 0;
    s.dirty = 0;
    return;
  }
  s.page = static_cast<short>(page);
  s.dirty = 0;
}

void qb_write_page(QbPageStore& st, int slot) {
  QbCacheSlot& s = st.slots[slot];
  if (st.status != 0 || !s.dirty || s.page < 1 || s.page >= st.pageCount()) return;
  bool ok;
  if (st.inMemory) {
    ok = s.page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(st.memoryPages[s.page].get(), s.buf.get(), st.bufferSize);
  } else {
    ok = qbio::write_at(st.file, offset_of(st, s.page), s.buf.get(), st.bufferSize);
  }
  if (!ok) {
    st.status = -1;
    return;
  }
  s.dirty = 0;
}

static bool write_header_bytes(QbPageStore& st, int size) {
  if (st.inMemory) {
    if (st.memoryPages.empty()) return false;
    std::memcpy(st.memoryPages[0].get() + kHdrDynamicOffset, st.header + kHdrDynamicOffset, size);
    return true;
  }
  return qbio::write_at(st.file, kHdrDynamicOffset, st.header + kHdrDynamicOffset, size);
}

void qb_write_header(QbPageStore& st) {
  if (st.status != 0) return;
  if (!write_header_bytes(st, kHdrDynamicSize)) {
    st.status = -1;
    return;
  }
  st.headerDirty = false;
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

static int find_slot(QbPageStore& st, int page, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (st.slots[i].page == page) return i;
  return -1;
}

static int pick_slot(QbPageStore& st, short& cursor, int first, int last, int spare) {
  if (st.status != 0) return -1;
  int victim = take_victim(cursor, first, last, spare);
  qb_write_page(st, victim);
  if (st.status != 0) return -1;
  st.slots[victim].page = 0;
  st.slots[victim].dirty = 0;
  return victim;
}

static int get_page(QbPageStore& st, short& cursor, int first, int last, int page, int spare) {
  if (st.status != 0) return -1;
  int hit = find_slot(st, page, first, last);
  if (hit >= 0) return hit;
  int victim = pick_slot(st, cursor, first, last, spare);
  if (victim < 0) return -1;
  qb_read_page(st, victim, page);
  return st.status == 0 ? victim : -1;
}

int qb_get_index_page(QbPageStore& st, int page, int spare) {
  return get_page(st, st.indexCursor, 1, 2, page, spare);
}
int qb_get_data_page(QbPageStore& st, int page, int spare) {
  return get_page(st, st.dataCursor, st.firstDataSlot, st.slotCount - 1, page, spare);
}
int qb_pick_index_slot(QbPageStore& st, int spare) { return pick_slot(st, st.indexCursor, 1, 2, spare); }
int qb_pick_data_slot(QbPageStore& st, int spare) {
  return pick_slot(st, st.dataCursor, st.firstDataSlot, st.slotCount - 1, spare);
}

// ---- pages -------------------------------------------------------------

void qb_shift_page(QbPageStore& st, int slot, int newPos, int oldPos) {
  uint8_t* page = st.page(slot);
  uint8_t* area = page + kPageHeaderSize;
  int used = qb_page_used(page);
  int tail = used - oldPos;
  if (tail > 0) std::memmove(area + newPos, area + oldPos, tail);
  int newUsed = used + newPos - oldPos;
  if (newUsed < used) std::memset(area + newUsed, 0, used - newUsed);
  qb_set_page_used(page, newUsed);
}

// Writes the allocation fields at once, so that a page handed out is
// counted as allocated on disk before anything can point to it.
static bool write_allocation_fields(QbPageStore& st) {
  if (st.inMemory) return true;
  if (!write_header_bytes(st, kHdrAllocSize)) {
    st.status = -1;
    return false;
  }
  return true;
}

int qb_alloc_page(QbPageStore& st) {
  if (st.status != 0) return st.status;
  st.headerDirty = true;
  int head = st.freeHead();
  if (head != -1) {
    // A page already cached is in use: a free list that leads to it is damaged.
    if (find_slot(st, head, 0, st.slotCount - 1) >= 0) return st.fail(-20);
    uint8_t first[3];
    bool ok;
    if (st.inMemory) {
      ok = head < static_cast<int>(st.memoryPages.size());
      if (ok) std::memcpy(first, st.memoryPages[head].get(), 3);
    } else {
      ok = qbio::read_at(st.file, offset_of(st, head), first, 3);
    }
    if (!ok) return st.fail(-1);
    if (first[kPageKind] != kFreePage) return st.fail(-20);
    short next = get16(first + kPageNextFree);
    st.setFreeHead(valid_free_head(st, next) ? next : -1);
    if (!write_allocation_fields(st)) return -1;
    return head;
  }
  int count = st.pageCount();
  if (count >= kMaxPages) return st.fail(-9);
  if (st.inMemory) {
    auto p = new_page(st.bufferSize);
    if (!p) {
      qb_store_report(-2, st.path);
      return st.fail(-2);
    }
    st.memoryPages.push_back(std::move(p));
  } else if (!qbio::write_at(st.file, offset_of(st, count), st.page(0), st.bufferSize)) {
    return st.fail(-1);
  }
  st.setPageCount(static_cast<short>(count + 1));
  if (!write_allocation_fields(st)) return -1;
  return count;
}

static void link_free_page(QbPageStore& st, int page) {
  std::vector<uint8_t> buf(st.bufferSize, 0);
  buf[kPageKind] = kFreePage;
  put16(buf.data() + kPageNextFree, st.freeHead());
  bool ok;
  if (st.inMemory) {
    ok = page < static_cast<int>(st.memoryPages.size());
    if (ok) std::memcpy(st.memoryPages[page].get(), buf.data(), st.bufferSize);
  } else {
    ok = qbio::write_at(st.file, offset_of(st, page), buf.data(), st.bufferSize);
  }
  if (!ok) {
    st.status = -1;
    return;
  }
  st.setFreeHead(static_cast<short>(page));
  st.headerDirty = true;
}

void qb_free_page(QbPageStore& st, int slot) {
  QbCacheSlot& s = st.slots[slot];
  std::memset(s.buf.get(), 0, st.bufferSize);
  st.headerDirty = true;
  int page = s.page;
  s.page = 0;
  s.dirty = 0;
  if (page < 1 || page >= st.pageCount()) return;
  if (st.inMemory) {
    if (st.status == 0) link_free_page(st, page);
    return;
  }
  // On file the page joins the free list at the next flush, after the pages
  // that still point to it on disk have been rewritten.
  if (std::find(st.pendingFrees.begin(), st.pendingFrees.end(), page) == st.pendingFrees.end())
    st.pendingFrees.push_back(static_cast<short>(page));
}

// ---- opening, flushing, closing ----------------------------------------

void qb_close_file(QbPageStore& st) {
  qbio::close(st.file);
  st.fileOpen = false;
  st.pendingFrees.clear();
}

static int open_failed(QbPageStore& st, short code) {
  if (st.status == 0) st.status = code;
  qb_close_file(st);
  return st.status;
}

// Header fields that the engine relies on when it walks the file.
static bool header_sound(const QbPageStore& st, int64_t fileSize) {
  int p = st.pageSize();
  int keyLen = st.headerKeyLength();
  if (p < kMinPageSize || p > kMaxPageSize) return false;
  if (keyLen != kNumericKeyLength && (keyLen < 1 || keyLen > kMaxKeyLength)) return false;
  if (st.pageCount() < 4 || get16(st.header + kHdrRootPage) != 1) return false;
  return fileSize >= static_cast<int64_t>(st.pageCount()) * p;
}

int qb_open_file(QbPageStore& st, short mode) {
  if (st.inMemory) return 0;
  st.posValid = false;
  if (st.fileOpen) {
    qb_flush(st);
    qb_close_file(st);
  }
  st.openMode = mode;
  st.status = 0;
  st.file = qbio::open(st.path, mode == 0 ? qbio::Access::Read : qbio::Access::Update, kOpenAttempts);
  if (st.file == qbio::kNoFile) return open_failed(st, -16);
  st.fileOpen = true;
  st.pendingFrees.clear();
  if (!qbio::read_at(st.file, 0, st.header, kHdrImageSize)) return open_failed(st, -1);
  if (st.version() >= kVersionRefused) {
    qb_store_report(-3, st.path);
    return open_failed(st, -3);
  }
  if (st.expectedUserVersion != 0 && st.expectedUserVersion != st.userVersion()) {
    qb_store_report(-12, st.path);
    return open_failed(st, -12);
  }
  if (!header_sound(st, qbio::size(st.file))) {
    qb_store_report(-20, st.path);
    return open_failed(st, -20);
  }
  short keyLen = st.headerKeyLength();
  st.keyLength = keyLen < 0 ? static_cast<short>(-keyLen) : keyLen;
  st.indexEntrySize = static_cast<short>(st.keyLength + 2);
  if (st.pageSize() != st.bufferSize && !alloc_buffers(st, st.pageSize())) {
    qb_store_report(-2, st.path);
    return open_failed(st, -2);
  }
  for (auto& s : st.slots) {
    s.page = 0;
    s.dirty = 0;
  }
  qb_read_page(st, 0, 1);
  if (st.status != 0) return open_failed(st, -1);
  st.indexCursor = 1;
  st.dataCursor = st.firstDataSlot;
  return 0;
}

int qb_ensure_open(QbPageStore& st, short mode) {
  if (st.inMemory) return 1;
  if (st.fileOpen) {
    if (mode == 1 && st.openMode == 0) return st.fail(-17);
    return 1;
  }
  int rc = qb_open_file(st, mode);
  return rc == 0 ? 0 : rc;
}

short qb_flush(QbPageStore& st) {
  if (st.inMemory) return 0;
  if (!st.fileOpen) return st.status = -10;
  if (st.openMode == 0) return -17;
  // Data and chain pages first, then the index level, then the root: a
  // failure part-way leaves new children written before their parents.
  for (int i = st.firstDataSlot; i < st.slotCount; ++i) qb_write_page(st, i);
  for (int i = 1; i < st.firstDataSlot; ++i) qb_write_page(st, i);
  qb_write_page(st, 0);
  if (st.status == 0) {
    for (short p : st.pendingFrees)
      if (st.status == 0) link_free_page(st, p);
    st.pendingFrees.clear();
  }
  if (st.headerDirty) qb_write_header(st);
  if (st.userTypesChanged && st.status == 0 && st.userTypeSource) {
    if (qb_write_user_types(st, st.userTypeSource()) != 0) st.fail(-1);
  }
  return st.status;
}

// ---- new file ------------------------------------------------------------

static bool put_page(QbPageStore& st, int page, const uint8_t* bytes) {
  if (st.inMemory) {
    std::memcpy(st.memoryPages[page].get(), bytes, st.bufferSize);
    return true;
  }
  return qbio::write_at(st.file, offset_of(st, page), bytes, st.bufferSize);
}

static int create_failed(QbPageStore& st) {
  qb_close_file(st);
  qb_store_report(-1, st.path);
  st.status = -1;
  return -1;
}

int qb_create_file_pages(QbPageStore& st) {
  if (st.fileOpen) {
    qb_flush(st);
    qb_close_file(st);
  }
  st.status = 0;
  st.posValid = false;
  const int p = st.bufferSize;
  if (st.inMemory) {
    st.memoryPages.clear();
    for (int i = 0; i < 4; ++i) {
      auto pg = new_page(p);
      if (!pg) {
        qb_store_report(-2, st.path);
        return st.status = -2;
      }
      st.memoryPages.push_back(std::move(pg));
    }
  } else {
    st.file = qbio::open(st.path, qbio::Access::Create, 1);
    if (st.file == qbio::kNoFile) return create_failed(st);
    st.fileOpen = true;
    st.openMode = 1;
  }
  for (auto& s : st.slots) {
    std::memset(s.buf.get(), 0, p);
    s.page = 0;
    s.dirty = 0;
  }
  const int E = st.indexEntrySize;
  const int keyLen = st.keyLength;
  if (!put_page(st, 0, st.page(0))) return create_failed(st);
  // Pages 1 and 2: one index entry each, the all-0xFF key over the next page.
  for (int level = 0; level < 2; ++level) {
    uint8_t* pg = st.page(level);
    std::memset(pg, 0, p);
    pg[kPageKind] = kIndexPage;
    qb_set_page_used(pg, E);
    std::memset(pg + kPageHeaderSize, 0xFF, keyLen);
    put16(pg + kPageHeaderSize + keyLen, level + 2);
    st.slots[level].page = static_cast<short>(level + 1);
    if (!put_page(st, level + 1, pg)) return create_failed(st);
  }
  // Page 3: the end-marker record, header only, key all 0xFF.
  uint8_t* data = st.page(3);
  const int keyOffset = get16(st.header + kHdrKeyOffset);
  const int recLen = keyOffset + keyLen;
  data[kPageKind] = kDataPage;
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
  st.setRecordCount(0);
  st.setUpdateVersion(0);
  st.setPageCount(4);
  put16(st.header + kHdrRootPage, 1);
  st.setFreeHead(-1);
  uint8_t lengths[4];
  put16(lengths, st.classIdLength);
  put16(lengths + 2, st.objectIdLength);
  if (st.inMemory) {
    std::memcpy(st.memoryPages[0].get(), st.header, kHdrImageSize);
    std::memcpy(st.memoryPages[0].get() + kHdrClassIdLength, lengths, 4);
  } else if (!qbio::write_at(st.file, 0, st.header, kHdrImageSize) ||
             !qbio::write_at(st.file, kHdrClassIdLength, lengths, 4)) {
    return create_failed(st);
  }
  st.headerDirty = false;
  std::vector<QbUserType> types;
  if (st.userTypeSource) types = st.userTypeSource();
  if (qb_write_user_types(st, types) != 0) {
    qb_close_file(st);
    st.status = -1;
    return -1;
  }
  qb_close_file(st);
  // Slot 1 keeps page 2; the root stays in slot 0.
  st.slots[1].page = 2;
  st.indexCursor = 2;
  st.dataCursor = 4;
  if (st.dataCursor >= st.slotCount) st.dataCursor = st.firstDataSlot;
  return 0;
}

// ---- user types in page 0 -------------------------------------------------

int qb_read_user_types(QbPageStore& st, QbUserType* out, int max) {
  int opened = qb_ensure_open(st, 0);
  if (opened < 0) return 0;
  int count = 0;
  bool ok = true;
  uint8_t countBytes[2];
  const int p = st.bufferSize;
  if (st.inMemory) {
    std::memcpy(countBytes, st.memoryPages[0].get() + kHdrUserTypeCount, 2);
  } else {
    ok = qbio::read_at(st.file, kHdrUserTypeCount, countBytes, 2);
  }
  int stored = get16(countBytes);
  if (!ok || stored < 0 || stored * kUserTypeEntrySize > p - kHdrUserTypes) {
    ok = false;
  } else {
    count = std::min(stored, max);
    std::vector<uint8_t> bytes(count * kUserTypeEntrySize + 1);
    if (st.inMemory)
      std::memcpy(bytes.data(), st.memoryPages[0].get() + kHdrUserTypes, count * kUserTypeEntrySize);
    else
      ok = qbio::read_at(st.file, kHdrUserTypes, bytes.data(), count * kUserTypeEntrySize);
    for (int i = 0; ok && i < count; ++i) {
      out[i].id = get16(&bytes[i * 4]);
      out[i].size = get16(&bytes[i * 4 + 2]);
    }
  }
  if (opened == 0) qb_close_file(st);
  if (!ok) {
    qb_store_report(-1, st.path);
    return 0;
  }
  return count;
}

int qb_write_user_types(QbPageStore& st, const std::vector<QbUserType>& types) {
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
    int n = std::min<int>(static_cast<int>(types.size()), (st.bufferSize - kHdrUserTypes) / kUserTypeEntrySize);
    std::vector<uint8_t> bytes(2 + n * kUserTypeEntrySize);
    put16(bytes.data(), n);
    for (int i = 0; i < n; ++i) {
      put16(&bytes[2 + i * 4], types[i].id);
      put16(&bytes[2 + i * 4 + 2], types[i].size);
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

QbOperation::QbOperation(QbPageStore& st, short mode) : st_(st), mode_(mode) {
  st_.status = 0;
  int rc = qb_ensure_open(st_, mode);
  if (rc < 0) {
    begin_ = rc;
    finished_ = true;
    return;
  }
  begin_ = 0;
  openedHere_ = (rc == 0 && !st_.inMemory);
}

int QbOperation::finish() {
  if (finished_) return st_.status;
  finished_ = true;
  if (!openedHere_) return st_.status;
  if (mode_ == 1 && !failed_ && st_.status == 0) qb_flush(st_);
  short keep = st_.status;
  qb_close_file(st_);
  st_.status = keep;
  return st_.status;
}

QbOperation::~QbOperation() { finish(); }

// ---- reports -----------------------------------------------------------------

void qb_store_report(short, const wchar_t*) {}
