// Byte layout of the engine's data files (.zan product files, .zani catalogue
// index, .ylt text catalogue: all one format).
//
// A data file is a run of pages of P bytes (the page size, 512 to 32767);
// page n lies at byte offset n * P; a file holds at most 32767 pages. Every
// number is little-endian. Files are read and written field by field through
// these offsets, never by copying a struct.
//
// Page 0, the header page:
//   0  short  format version: 103 for new files; 104 and above are refused;
//             below 103 the file cannot hold long entries
//   2  short  reserved, 0
//   4  long   user version number
//   8  short  reserved, 0
//  10  short  page size P
//  12  short  key offset within a record (2 for key kind 1,
//             2 + class-id length for key kind 2)
//  14  short  key length in bytes; -4 for a 4-byte unsigned numeric key
//  16  short  page count, page 0 included
//  18  short  root page, 1
//  20  short  first page of the free list; -1 for none
//  22  long   record count (the end-marker record not counted)
//  26  long   update version number
//  30  20 bytes zero
//  50  short  class-id length
//  52  short  object-id length
//  54  short  number n of user data types
//  56  n * 4  short type id, short item size; n is at most (P - 56) / 4
//      rest   zero
// Bytes 0-29 are the header image the engine keeps in memory; bytes 16-25
// (page count, root, free list, record count) are the part that changes.
//
// Pages 1 and above start with a 3-byte page header:
//   byte 0 kind | bytes 1-2        | rest
//   1 index     | used entry bytes | entries from byte 3: key, short child
//   2 data      | used entry bytes | entries (records) from byte 3
//   3 free      | next free page   | zero (-1 ends the list)
//   4 chain     | 5 + data bytes   | bytes 3-4 next chain page (-1 last),
//                                    data from byte 5
// The entry area of index and data pages holds P - 3 bytes.
//
// Data page entry: the record itself (its length short first, s > 0), or a
// long entry whose length short is stored negative (-s is the entry size):
// the record's header (length short, class id, object id), then at
// h = key offset + key length:
//   h      short  first page of the body chain; 0 when the body is inline
//   h + 2  short  body length in the chain; 0 when inline
//   h + 4  short  first page of the attachment chain (when -s >= h + 10)
//   h + 6  long   attachment length in bytes
//   h + 10        the body (the record's attribute bytes) when inline
#pragma once

#include <cstdint>

enum : int {
  // Format versions.
  QBFILE_VERSION_CURRENT = 103,  // written; the first to allow long entries
  QBFILE_VERSION_REFUSED = 104,  // this and above are refused

  // Page 0 field offsets.
  QBFILE_HDR_VERSION = 0,
  QBFILE_HDR_USER_VERSION = 4,
  QBFILE_HDR_PAGE_SIZE = 10,
  QBFILE_HDR_KEY_OFFSET = 12,
  QBFILE_HDR_KEY_LENGTH = 14,
  QBFILE_HDR_PAGE_COUNT = 16,
  QBFILE_HDR_ROOT_PAGE = 18,
  QBFILE_HDR_FREE_LIST = 20,
  QBFILE_HDR_RECORD_COUNT = 22,
  QBFILE_HDR_UPDATE_VERSION = 26,
  QBFILE_HDR_IMAGE_SIZE = 30,  // bytes 0-29, kept in memory
  QBFILE_HDR_CLASS_ID_LENGTH = 50,
  QBFILE_HDR_OBJECT_ID_LENGTH = 52,
  QBFILE_HDR_USER_TYPE_COUNT = 54,
  QBFILE_HDR_USER_TYPES = 56,
  QBFILE_USER_TYPE_ENTRY_SIZE = 4,
  // The changing fields written on flush: page count to record count.
  QBFILE_HDR_DYNAMIC_OFFSET = QBFILE_HDR_PAGE_COUNT,
  QBFILE_HDR_DYNAMIC_SIZE = 10,
  // Allocation fields alone: page count, root page, free list.
  QBFILE_HDR_ALLOC_SIZE = 6,

  // Page limits.
  QBFILE_MIN_PAGE_SIZE = 512,
  QBFILE_MAX_PAGE_SIZE = 32767,
  QBFILE_MAX_PAGES = 32767,
  QBFILE_MAX_KEY_LENGTH = 50,
  QBFILE_NUMERIC_KEY_LENGTH = -4,

  // Pages 1 and above.
  QBFILE_PAGE_KIND = 0,
  QBFILE_PAGE_USED = 1,       // index, data: used entry bytes; chain: 5 + data bytes
  QBFILE_PAGE_NEXT_FREE = 1,  // free pages
  QBFILE_PAGE_HEADER_SIZE = 3,
  QBFILE_CHAIN_NEXT = 3,
  QBFILE_CHAIN_DATA = 5,

  // Long-entry trailer, offsets from h = key offset + key length.
  QBFILE_TR_BODY_PAGE = 0,
  QBFILE_TR_BODY_LENGTH = 2,
  QBFILE_TR_ATT_PAGE = 4,
  QBFILE_TR_ATT_LENGTH = 6,
  QBFILE_TR_INLINE_BODY = 10,
  QBFILE_TR_CHAINED_SIZE = 4,    // body chained, no attachment
  QBFILE_TR_ATTACHED_SIZE = 10,  // with an attachment

  // Records.
  QBFILE_MAX_RECORD_LENGTH = 32000
};

// Byte 0 of pages 1 and above.
enum QbPageKind : uint8_t {
  QBFILE_INDEX_PAGE = 1,
  QBFILE_DATA_PAGE = 2,
  QBFILE_FREE_PAGE = 3,
  QBFILE_CHAIN_PAGE = 4
};

static_assert(QBFILE_HDR_UPDATE_VERSION + 4 == QBFILE_HDR_IMAGE_SIZE,
              "header image ends after the update version");
static_assert(QBFILE_HDR_RECORD_COUNT + 4 == QBFILE_HDR_DYNAMIC_OFFSET + QBFILE_HDR_DYNAMIC_SIZE,
              "dynamic header fields");
static_assert(QBFILE_HDR_FREE_LIST + 2 == QBFILE_HDR_DYNAMIC_OFFSET + QBFILE_HDR_ALLOC_SIZE,
              "allocation header fields");
static_assert(QBFILE_HDR_IMAGE_SIZE + 20 == QBFILE_HDR_CLASS_ID_LENGTH,
              "20 zero bytes after the image");
