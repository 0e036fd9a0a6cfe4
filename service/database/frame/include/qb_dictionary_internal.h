// QbDictionary: the engine's state of one open data dictionary behind a
// ddqhandle, owned by the frame's handle table; the dictionary layer's
// operations on it are in ddq_internal.h.
//
// The header fields mirror the .ddq header (ddq_format.h); the tables are
// kept as read so that a dictionary saves back to the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "ddq_format.h"
#include "qb_engine.h"

// Engine data types.
enum : int {
  QB_TYPE_TEXT = 200,
  QB_TYPE_FIXED_TEXT = 201,
  QB_TYPE_BYTE = 210,
  QB_TYPE_SHORT = 211,
  QB_TYPE_LONG = 212,
  QB_TYPE_DATE = 214,
  QB_TYPE_FLOAT = 215,
  QB_TYPE_DOUBLE = 216,
  QB_TYPE_POINT = 217,
  QB_TYPE_STRUCTURE = 220
};

struct QbUserType {
  short typeId;
  short itemSize;
};

// Attribute entry, 26 bytes as in the file.
struct QbAttEntry {
  short id;                      // 1000 and above: attributes; 1 to 998: members of a structure
  char symbol[DDQ_SYMBOL_SIZE];  // zero-terminated when it fits
  unsigned char length;          // fixed-text user type: its length in bytes
  unsigned char format;          // 1 marks a fixed-text user type
};

// Class entry, 26 bytes as in the file.
struct QbClassEntry {
  char id[DDQ_CLASS_ID_SIZE];  // the first class-id-length bytes count
  char symbol[DDQ_SYMBOL_SIZE];
};

struct QbCharsetEntry {
  short attId;
  int32_t charset;
};

struct QbDictionary {
  // Header, as in the file.
  char mask[DDQ_MASK_SIZE];
  short keyLength;  // -4 for a numeric key
  short classIdLength;
  short objectIdLength;
  short reserved;
  short pageSize;
  int32_t userVersion;
  short keyKind;                              // 1: class id then object id; 2: object id alone
  unsigned char password[DDQ_PASSWORD_SIZE];  // scrambled; all zero for none
  short mode;                                 // 1 full (tables kept), 0 binary (tables dropped)
  std::vector<QbUserType> userTypes;
  std::vector<QbAttEntry> attributes;
  std::vector<QbClassEntry> classes;
  std::vector<QbCharsetEntry> charsets;
  wchar_t path[301];
  int32_t updateVersion;
};
