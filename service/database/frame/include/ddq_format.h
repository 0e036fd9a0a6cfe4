// Byte layout of data dictionary files (.ddq), versions 11 and 12.
//
// All numbers little-endian. Files are read and written field by field.
//
// Version 12 (read and written):
//   offset  width     field
//        0  long      version, 12
//        4  char[14]  file mask of the data files, zero-terminated ("*.*")
//       18  short     key length; -4 for a 4-byte numeric key
//       20  short     class-id length (at most 4)
//       22  short     object-id length
//       24  2 bytes   reserved
//       26  short     page size of new data files
//       28  long      user version (0 = any)
//       32  short     key kind: 1 class id then object id, 2 object id alone
//       34  10 bytes  scrambled password; all zero for none
//       44  long      update version
//       48  16 bytes  reserved, zero
//       64  short n   attribute count, then n attribute entries of 26 bytes:
//                       +0 short id, +2 char[22] symbol, +24 length byte,
//                       +25 format byte (1 marks a fixed-text user type)
//           short m   class count, then m class entries of 26 bytes:
//                       +0 char[4] class id, +4 char[22] symbol
//           short k   charset count, then k entries of 6 bytes:
//                       +0 short attribute id, +2 long charset id
//
// Version 11 (read only): long 11 at 0; bytes 4 to 31 as in version 12; 32
// bytes at 32 that are skipped; the tables from 64 as above. It has no
// password and no update version; its key kind is 2 when the key length is
// -4, else 1; the length and format bytes of its user-type entries count as
// zero.
//
// In both versions a file that ends right before the charset count has no
// charsets.
#pragma once

enum : int {
  DDQ_VERSION_11 = 11,
  DDQ_VERSION_12 = 12,

  DDQ_OFFSET_VERSION = 0,
  DDQ_OFFSET_MASK = 4,
  DDQ_MASK_SIZE = 14,
  DDQ_OFFSET_KEY_LENGTH = 18,
  DDQ_OFFSET_CLASS_ID_LENGTH = 20,
  DDQ_OFFSET_OBJECT_ID_LENGTH = 22,
  DDQ_OFFSET_RESERVED = 24,
  DDQ_OFFSET_PAGE_SIZE = 26,
  DDQ_OFFSET_USER_VERSION = 28,
  DDQ_OFFSET_KEY_KIND = 32,
  DDQ_OFFSET_PASSWORD = 34,
  DDQ_PASSWORD_SIZE = 10,
  DDQ_OFFSET_UPDATE_VERSION = 44,
  DDQ_OFFSET_RESERVED_TAIL = 48,
  DDQ_RESERVED_TAIL_SIZE = 16,
  DDQ_OFFSET_TABLES = 64,

  DDQ_SYMBOL_SIZE = 22,
  DDQ_CLASS_ID_SIZE = 4,
  DDQ_ATT_ENTRY_SIZE = 26,
  DDQ_ATT_OFFSET_SYMBOL = 2,
  DDQ_ATT_OFFSET_LENGTH = 24,
  DDQ_ATT_OFFSET_FORMAT = 25,
  DDQ_CLASS_ENTRY_SIZE = 26,
  DDQ_CLASS_OFFSET_SYMBOL = 4,
  DDQ_CHARSET_ENTRY_SIZE = 6,

  // Format byte of a fixed-text user type.
  DDQ_FORMAT_FIXED_TEXT = 1
};

static_assert(DDQ_OFFSET_MASK + DDQ_MASK_SIZE == DDQ_OFFSET_KEY_LENGTH, "mask ends at key length");
static_assert(DDQ_OFFSET_RESERVED + 2 == DDQ_OFFSET_PAGE_SIZE, "reserved short before page size");
static_assert(DDQ_OFFSET_PAGE_SIZE + 2 == DDQ_OFFSET_USER_VERSION, "page size is a short");
static_assert(DDQ_OFFSET_USER_VERSION + 4 == DDQ_OFFSET_KEY_KIND, "user version is a long");
static_assert(DDQ_OFFSET_KEY_KIND + 2 == DDQ_OFFSET_PASSWORD, "key kind is a short");
static_assert(DDQ_OFFSET_PASSWORD + DDQ_PASSWORD_SIZE == DDQ_OFFSET_UPDATE_VERSION,
              "password ends at update version");
static_assert(DDQ_OFFSET_RESERVED_TAIL + DDQ_RESERVED_TAIL_SIZE == DDQ_OFFSET_TABLES,
              "tables start at 64");
static_assert(2 + DDQ_SYMBOL_SIZE + 2 == DDQ_ATT_ENTRY_SIZE, "attribute entry is 26 bytes");
static_assert(DDQ_CLASS_ID_SIZE + DDQ_SYMBOL_SIZE == DDQ_CLASS_ENTRY_SIZE,
              "class entry is 26 bytes");
