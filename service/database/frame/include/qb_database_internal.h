// QbDatabase: the engine's state of one open database behind a qbhandle.
//
// The frame (handle tables, thread check) and the record buffers use the key
// layout, the dictionary, the status, the attribute cursor, the thread and
// the file fields; the page store adds its cache and file handling on top.
// An entry is created zero-filled by qb_new_database_entry and freed by
// qb_free_database_entry; plain fields therefore start at 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_datafile_format.h"
#include "qb_engine.h"
#include "win32_fwd.h"

// The data file's format (header image, key lengths): qb_datafile_format.h.
// Longest key (class id plus object id) a database can have: QBFILE_MAX_KEY_LENGTH.
constexpr int QB_MAX_CLASS_ID_LENGTH = 4;
constexpr int QB_PATH_CHARS = 301;

// One item of a record filter (the filter functions fill these).
struct QbFilterItem {
  short attId;     // 0 names the object id of the key
  short dataType;  // data type used for the comparison
  short itemSize;
  short offset;  // 0, or 4 and 8 for the y and z parts of a point
  unsigned char op;
  unsigned char wide;  // 1 when the value was given as UTF-16
  int32_t codePage;
  unsigned char value[200];
};

class QbPageMemo;  // the page store's pages of a quick read or quick update

// One page buffer of the cache.
struct QbCacheSlot {
  short dirty;
  short page;  // 0 = empty
  std::vector<unsigned char> buffer;
};

struct QbDatabase {
  unsigned char header[QBFILE_HDR_IMAGE_SIZE];
  HANDLE file;  // valid while fileOpen is set
  wchar_t path[QB_PATH_CHARS];
  short keyLength;
  short keyKind;  // 1: class id and object id; 2: object id alone
  short classIdOffset;
  short classIdLength;
  short objectIdOffset;
  short objectIdLength;
  int32_t expectedUserVersion;
  short ownsDictionary;
  ddqhandle dictionary;
  qbstatus lastStatus;
  short slotCount;
  short firstDataSlot;
  short indexCursor;
  short dataCursor;
  short indexEntrySize;
  short pageCapacity;
  unsigned char fileOpen;
  unsigned char headerDirty;
  unsigned char userTypesChanged;
  short attributeCursor;  // position of the attribute last delivered
  short openMode;         // 0 read, 1 update
  short position[5];
  unsigned char positionValid;
  signed char sharerCount;
  HANDLE thread;  // the opening thread while the thread check is on
  unsigned char currentKey[QBFILE_MAX_KEY_LENGTH];
  unsigned char currentClassId[QB_MAX_CLASS_ID_LENGTH];
  std::vector<QbFilterItem> filterItems;
  short inMemory;
  std::vector<std::vector<unsigned char>> memoryPages;
  std::vector<QbCacheSlot> slots;
  // Page store: pages freed since the last flush; they join the free list
  // once the pages that still point to them have been written.
  std::vector<short> pendingFrees;
  // Page store: pages handed out since the last flush; written first, before
  // the pages that come to point to them.
  std::vector<short> freshPages;
  // Page store: pages kept in memory while a quick read or quick update
  // holds the file open; none otherwise.
  std::shared_ptr<QbPageMemo> memo;
};

// True when the database's object id is a 4-byte number.
inline bool qb_numeric_key(const QbDatabase& db) {
  return qbbytes::get16(db.header + QBFILE_HDR_KEY_LENGTH) == QBFILE_NUMERIC_KEY_LENGTH;
}
// Length of a record's header: the length short, class id and object id.
inline int qb_record_header_length(const QbDatabase& db) {
  return 2 + db.classIdLength + db.objectIdLength;
}
