// The page store of one open database: the data file (or the pages of an
// in-memory database), its header image, the small page cache with
// write-back, page allocation with the free list, and the layout of a new
// file. The index tree (qb_index.h) works on top of it.
//
// Every operation leaves its status in QbPageStore::status: 0, or one of the
// engine's negative status codes. Once the status is not 0, no further page
// is read or written until the next operation clears it.
//
// Keeping the disk consistent: the allocation fields of the header (page
// count, free list) are written as soon as a page is handed out, so a page
// that reaches the disk is always counted as allocated there; a freed page
// joins the free list only at the next flush, after every page that may
// still point to it has been written; the record count goes to the disk
// with the flush. A close without flush therefore can leak a page, but never
// hand one out twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "qb_datafile_format.h"
#include "qb_file_io.h"

struct QbUserType {
  short id;
  short size;
};

// Current position in the tree: byte positions within the entry areas of
// the root, the index page and the data page, and the cache slots that held
// those pages (a hint: the pages are found again by number).
struct QbPosition {
  short rootPos;
  short indexSlot;
  short indexPos;
  short dataSlot;
  short dataPos;
};

struct QbCacheSlot {
  short dirty;
  short page;  // 0: empty
  std::unique_ptr<uint8_t[]> buf;
};

struct QbPageStore {
  uint8_t header[qbfile::kHdrImageSize];  // bytes 0-29 of page 0
  qbio::File file = qbio::kNoFile;
  wchar_t path[301];
  short keyLength = 0;  // key bytes (4 for numeric keys)
  short keyKind = 1;
  short classIdOffset = 2;
  short classIdLength = 0;
  short objectIdOffset = 2;
  short objectIdLength = 0;
  int32_t expectedUserVersion = 0;  // 0 accepts any file
  short status = 0;
  short slotCount = 0;
  short firstDataSlot = 3;
  short indexCursor = 1;
  short dataCursor = 3;
  short indexEntrySize = 0;  // key length + 2
  short pageCapacity = 0;    // P - 3
  bool fileOpen = false;
  bool headerDirty = false;
  bool userTypesChanged = false;
  short attributeCursor = 0;
  short openMode = 1;  // 0 read, 1 update
  QbPosition pos{};
  bool posValid = false;
  uint8_t currentKey[qbfile::kMaxKeyLength]{};
  uint8_t currentClassId[4]{};
  bool inMemory = false;
  std::vector<std::unique_ptr<uint8_t[]>> memoryPages;
  std::vector<QbCacheSlot> slots;
  int bufferSize = 0;               // P of the page buffers
  std::vector<short> pendingFrees;  // freed pages waiting for the next flush
  // The dictionary's user types, written into page 0 when they changed.
  std::function<std::vector<QbUserType>()> userTypeSource;

  QbPageStore();
  QbPageStore(const QbPageStore&) = delete;
  QbPageStore& operator=(const QbPageStore&) = delete;
  ~QbPageStore();

  // Header image fields.
  short version() const;
  short pageSize() const;
  short headerKeyLength() const;
  short pageCount() const;
  short freeHead() const;  // -1 for none; damaged values count as -1
  int32_t recordCount() const;
  int32_t userVersion() const;
  int32_t updateVersion() const;
  void setPageCount(short n);
  void setFreeHead(short p);
  void setRecordCount(int32_t n);
  void setUpdateVersion(int32_t v);
  bool numericKey() const { return headerKeyLength() == qbfile::kNumericKeyLength; }
  short keyOffset() const;
  // h: key offset + key length, where a long entry's trailer starts.
  int entryHeaderLength() const;

  uint8_t* page(int slot) { return slots[slot].buf.get(); }
  void markDirty(int slot) { slots[slot].dirty = 1; }
  short fail(short code);  // sets the status (when still 0) and answers code
};

// Reports a failure (message box when the engine's warning mode is on).
void qb_store_report(short code, const wchar_t* text);

// Making: slot count from the cache setting, key layout, page buffers.
// path null: in memory ("VIRTUAL"). Answers 0, -5, -6, -2 (reported).
int qb_store_init(QbPageStore& st, const wchar_t* path, short pageSize, short keyLength, short keyKind,
                  short classIdLength, short objectIdLength, short cacheSetting, int32_t userVersion);
int qb_slot_count_for(short cacheSetting);

// Opening and closing the file.
int qb_open_file(QbPageStore& st, short mode);
int qb_ensure_open(QbPageStore& st, short mode);  // 1 already open, 0 opened now, <0 failure
void qb_close_file(QbPageStore& st);              // without flushing
short qb_flush(QbPageStore& st);
int qb_create_file_pages(QbPageStore& st);

// The operation rule: clear the status, use the open file or open it here;
// at the end a writing operation that opened the file flushes, and every
// operation closes what it opened (without flushing after a failure).
class QbOperation {
 public:
  QbOperation(QbPageStore& st, short mode);
  ~QbOperation();
  int begin() const { return begin_; }  // 0, or the failure status
  void setFailed() { failed_ = true; }
  int finish();  // applies the rule now; answers the status

 private:
  QbPageStore& st_;
  short mode_;
  int begin_;
  bool openedHere_ = false;
  bool finished_ = false;
  bool failed_ = false;
};

// Page cache. Each answers a slot, or -1 once the status is not 0.
int qb_get_index_page(QbPageStore& st, int page, int spare);
int qb_get_data_page(QbPageStore& st, int page, int spare);
int qb_pick_index_slot(QbPageStore& st, int spare);
int qb_pick_data_slot(QbPageStore& st, int spare);
void qb_read_page(QbPageStore& st, int slot, int page);
void qb_write_page(QbPageStore& st, int slot);
void qb_write_header(QbPageStore& st);

// Pages. qb_alloc_page answers a page number or a negative status.
int qb_alloc_page(QbPageStore& st);
void qb_free_page(QbPageStore& st, int slot);
void qb_shift_page(QbPageStore& st, int slot, int newPos, int oldPos);
int qb_page_used(const uint8_t* page);
void qb_set_page_used(uint8_t* page, int used);

// User types in page 0.
int qb_read_user_types(QbPageStore& st, QbUserType* out, int max);
int qb_write_user_types(QbPageStore& st, const std::vector<QbUserType>& types);
