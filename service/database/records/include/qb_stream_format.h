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

// The identity text (a text, so the one constant that is no enumerator).
constexpr char QBSTREAM_IDENTITY[] = "TILSAOSTREAM";

enum : int {
  QBSTREAM_IDENTITY_LENGTH = 12,

  // Header field offsets.
  QBSTREAM_OFFSET_VERSION = 12,
  QBSTREAM_OFFSET_UPDATE_VERSION = 14,
  QBSTREAM_OFFSET_PAGE_SIZE = 18,
  QBSTREAM_OFFSET_KEY_LENGTH = 20,
  QBSTREAM_OFFSET_KEY_KIND = 22,
  QBSTREAM_OFFSET_CLASS_ID_LENGTH = 24,
  QBSTREAM_OFFSET_OBJECT_ID_LENGTH = 26,
  QBSTREAM_OFFSET_LEVEL = 28,
  QBSTREAM_OFFSET_SPARE = 30,
  QBSTREAM_HEADER_SIZE = 32,

  QBSTREAM_VERSION = 300,
  QBSTREAM_LEVEL_CURRENT = 105,  // written; below it a stream ends at block 9999

  // Blocks.
  QBSTREAM_BLOCK_HEADER_SIZE = 6,  // short tag, long length
  QBSTREAM_TAG_USER_TYPES = 11,
  QBSTREAM_TAG_RECORD = 12,
  QBSTREAM_TAG_ATTACHMENT = 13,
  QBSTREAM_TAG_CHARSETS = 14,
  QBSTREAM_TAG_END_RECORDS = 9999,
  QBSTREAM_TAG_END = 9998,
  QBSTREAM_USER_TYPE_SIZE = 4,  // short type id, short item size
  QBSTREAM_CHARSET_SIZE = 3     // short attribute id, byte charset id
};

// The seven shorts from the page size on, in order.
enum QbStreamLayoutField {
  QBSTREAM_FIELD_PAGE_SIZE,
  QBSTREAM_FIELD_KEY_LENGTH,
  QBSTREAM_FIELD_KEY_KIND,
  QBSTREAM_FIELD_CLASS_ID_LENGTH,
  QBSTREAM_FIELD_OBJECT_ID_LENGTH,
  QBSTREAM_FIELD_LEVEL,
  QBSTREAM_FIELD_SPARE,
  QBSTREAM_FIELD_COUNT
};

static_assert(sizeof QBSTREAM_IDENTITY == QBSTREAM_IDENTITY_LENGTH + 1,
              "identity text without its terminator");
static_assert(QBSTREAM_OFFSET_VERSION == QBSTREAM_IDENTITY_LENGTH,
              "version follows the identity text");
static_assert(QBSTREAM_OFFSET_PAGE_SIZE == QBSTREAM_OFFSET_UPDATE_VERSION + 4,
              "update version is a long");
static_assert(QBSTREAM_OFFSET_SPARE + 2 == QBSTREAM_HEADER_SIZE, "seven shorts end the header");
static_assert(QBSTREAM_OFFSET_PAGE_SIZE + 2 * QBSTREAM_FIELD_COUNT == QBSTREAM_HEADER_SIZE,
              "layout shorts fill the header");
