// Byte layout of TILSAOSTREAM streams: a whole database (key layout, user
// data types, every record with its attachment, the charsets of its text
// attributes) as one byte sequence, in a file or in memory. Every number is
// little-endian; streams are read and written field by field through these
// offsets, never by copying a struct.
//
// Header (32 bytes):
//    0  12 bytes  identity text "TILSAOSTREAM" (no terminator)
//   12  short     stream version, 300
//   14  long      update version number of the database
//   18  short     page size
//   20  short     key length field (-4 for a numeric key)
//   22  short     key kind (1: class id and object id, 2: object id alone)
//   24  short     class-id length
//   26  short     object-id length
//   28  short     format level, 105
//   30  short     0
//   32            blocks
//
// Each block: short tag, long length n, then n bytes.
//   tag   length       content
//   11    count x 4    user data types: short type id, short item size
//                      (first block; only when the dictionary has user types)
//   12    record len   one record buffer, its length short equal to n
//                      (at most 32000 bytes)
//   13    attach len   the attachment of the record of the block before
//                      (only for records that have one)
//   9999  0            end of the records
//   14    count x 3    charsets: short attribute id, byte charset id
//                      (after 9999; only when the dictionary has charsets)
//   9998  0            end of the stream
// Records follow in key order. Streams of a format level below 105 end at
// block 9999. Readers skip blocks of other tags.
#pragma once

namespace qbstream {

constexpr char kIdentity[] = "TILSAOSTREAM";
constexpr int kIdentityLength = 12;
static_assert(sizeof kIdentity == kIdentityLength + 1, "identity text without its terminator");

// Header field offsets.
constexpr int kVersionOffset = 12;
constexpr int kUpdateVersionOffset = 14;
constexpr int kPageSizeOffset = 18;
constexpr int kKeyLengthOffset = 20;
constexpr int kKeyKindOffset = 22;
constexpr int kClassIdLengthOffset = 24;
constexpr int kObjectIdLengthOffset = 26;
constexpr int kLevelOffset = 28;
constexpr int kSpareOffset = 30;
constexpr int kHeaderSize = 32;
static_assert(kVersionOffset == kIdentityLength, "version follows the identity text");
static_assert(kPageSizeOffset == kUpdateVersionOffset + 4, "update version is a long");
static_assert(kSpareOffset + 2 == kHeaderSize, "seven shorts end the header");

// The seven shorts from the page size on, in order.
enum LayoutField { kPageSize, kKeyLength, kKeyKind, kClassIdLength, kObjectIdLength, kLevel, kSpare, kLayoutCount };
static_assert(kPageSizeOffset + 2 * kLayoutCount == kHeaderSize, "layout shorts fill the header");

constexpr short kVersion = 300;
constexpr short kLevelCurrent = 105;  // written; below it a stream ends at block 9999

// Blocks.
constexpr int kBlockHeaderSize = 6;  // short tag, long length
constexpr short kTagUserTypes = 11;
constexpr short kTagRecord = 12;
constexpr short kTagAttachment = 13;
constexpr short kTagCharsets = 14;
constexpr short kTagEndRecords = 9999;
constexpr short kTagEnd = 9998;
constexpr int kUserTypeSize = 4;  // short type id, short item size
constexpr int kCharsetSize = 3;   // short attribute id, byte charset id

}  // namespace qbstream
