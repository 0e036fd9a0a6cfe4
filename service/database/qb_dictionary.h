// QbDictionary: the engine's state of one open data dictionary behind a
// ddqhandle, and the engine's data types.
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
  short id;  // 1000 and above: attributes; 1 to 998: members of a structure
  char symbol[DDQ_SYMBOL_SIZE];  // zero-terminated when it fits
  unsigned char length;  // fixed-text user type: its length in bytes
  unsigned char format;  // 1 marks a fixed-text user type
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
  short keyKind;  // 1: class id then object id; 2: object id alone
  unsigned char password[DDQ_PASSWORD_SIZE];  // scrambled; all zero for none
  short mode;  // 1 full (tables kept), 0 binary (tables dropped)
  std::vector<QbUserType> userTypes;
  std::vector<QbAttEntry> attributes;
  std::vector<QbClassEntry> classes;
  std::vector<QbCharsetEntry> charsets;
  wchar_t path[301];
  int32_t updateVersion;
};

// Data type of an attribute id: ids up to 999 are data types, larger ids
// carry it in id % 1000 (a user type is the id itself); negative ids count by
// their magnitude. For the ranges without a type (50-99, 900-999) warning 101
// is shown (in warning mode) and the id's magnitude is answered.
int qb_att_datatype(int attId);

// Item size of a data type in a dictionary (dictionary may be null for the
// built-in types); 0 when the type has no size (warning 101 in warning mode).
int qb_datatype_size(const QbDictionary* dict, int dataType);

// 0 added, 1 already present with that size, -28 present with another size
// (reported), -2 out of memory (reported; the list is emptied).
short qb_register_user_type(QbDictionary& dict, short typeId, short itemSize);

// Adds a charset for an attribute unless it has one already; 0 or -2.
short qb_add_charset(QbDictionary& dict, short attId, int32_t charset);

// The charset of an attribute in a dictionary (null: none), 0 when none.
int32_t qb_attribute_charset(const QbDictionary* dict, int attId);

// Code page of a charset id (0 = the system's ANSI code page).
unsigned qb_charset_codepage(int32_t charset);

// The engine's fixed transform of the 10 password bytes, in place.
void qb_scramble_password(unsigned char bytes[DDQ_PASSWORD_SIZE]);

// The reader: a new dictionary handle, or -7, -1, -27, -2.
ddqhandle qb_open_dictionary_file(const wchar_t* path, short mode, const char* password);

// The writer: 0, or -1 (the old file is kept whenever the write fails).
short qb_save_dictionary_file(const QbDictionary& dict, const wchar_t* path);

// Symbol look-ups; the out texts hold 23 characters.
short qb_attsymbol_to_id(const QbDictionary& dict, const char* symbol);
void qb_attid_to_symbol(const QbDictionary& dict, int attId, char* out);
void qb_classid_to_symbol(const QbDictionary& dict, const char* classId, char* out);
char* qb_classsymbol_to_id(const QbDictionary& dict, const char* symbol, char* out);
