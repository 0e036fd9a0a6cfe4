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

namespace qbfile {

// Format versions.
constexpr short kVersionCurrent = 103;  // written; the first to allow long entries
constexpr short kVersionRefused = 104;  // this and above are refused

// Page 0 field offsets.
constexpr int kHdrVersion = 0;
constexpr int kHdrUserVersion = 4;
constexpr int kHdrPageSize = 10;
constexpr int kHdrKeyOffset = 12;
constexpr int kHdrKeyLength = 14;
constexpr int kHdrPageCount = 16;
constexpr int kHdrRootPage = 18;
constexpr int kHdrFreeList = 20;
constexpr int kHdrRecordCount = 22;
constexpr int kHdrUpdateVersion = 26;
constexpr int kHdrImageSize = 30;  // bytes 0-29, kept in memory
constexpr int kHdrClassIdLength = 50;
constexpr int kHdrObjectIdLength = 52;
constexpr int kHdrUserTypeCount = 54;
constexpr int kHdrUserTypes = 56;
constexpr int kUserTypeEntrySize = 4;
// The changing fields written on flush: page count to record count.
constexpr int kHdrDynamicOffset = kHdrPageCount;
constexpr int kHdrDynamicSize = 10;
// Allocation fields alone: page count, root page, free list.
constexpr int kHdrAllocSize = 6;

static_assert(kHdrUpdateVersion + 4 == kHdrImageSize, "header image ends after the update version");
static_assert(kHdrRecordCount + 4 == kHdrDynamicOffset + kHdrDynamicSize, "dynamic header fields");
static_assert(kHdrFreeList + 2 == kHdrDynamicOffset + kHdrAllocSize, "allocation header fields");
static_assert(kHdrImageSize + 20 == kHdrClassIdLength, "20 zero bytes after the image");

// Page limits.
constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 32767;
constexpr int kMaxPages = 32767;
constexpr int kMaxKeyLength = 50;
constexpr int kNumericKeyLength = -4;

// Pages 1 and above.
constexpr int kPageKind = 0;
constexpr int kPageUsed = 1;  // index, data: used entry bytes; chain: 5 + data bytes
constexpr int kPageNextFree = 1;  // free pages
constexpr int kPageHeaderSize = 3;
constexpr int kChainNext = 3;
constexpr int kChainData = 5;

enum PageKind : uint8_t { kIndexPage = 1, kDataPage = 2, kFreePage = 3, kChainPage = 4 };

// Long-entry trailer, offsets from h = key offset + key length.
constexpr int kTrBodyPage = 0;
constexpr int kTrBodyLength = 2;
constexpr int kTrAttPage = 4;
constexpr int kTrAttLength = 6;
constexpr int kTrInlineBody = 10;
constexpr int kTrChainedSize = 4;    // body chained, no attachment
constexpr int kTrAttachedSize = 10;  // with an attachment

// Records.
constexpr int kMaxRecordLength = 32000;

}  // namespace qbfile
