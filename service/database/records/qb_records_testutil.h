// Helpers for the record, filter and stream tests: a database on a new
// dictionary (in memory or on a data file) made through the function
// interface, records with attributes, and keys as short texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database_testutil.h"
#include "qb_database_internal.h"
#include "qb_engine.h"

struct DbLayout {
  short pageSize = 1024;
  short keyKind = 1;
  short classIdLength = 2;
  short objectIdLength = 8;
  bool numeric = false;  // a 4-byte numeric object id (key kind 2)
  // Registered in the dictionary before the database is made.
  std::vector<std::pair<short, short>> userTypes;  // type id, item size
  std::vector<std::pair<short, int>> charsets;     // attribute id, charset id
};

// The engine's test database: a database with its own dictionary; path
// empty: in memory. Closed (unless a test closed it) and the dictionary
// released at the end.
class EngineDb {
 public:
  explicit EngineDb(const std::wstring& path = L"", const DbLayout& layout = DbLayout());
  ~EngineDb();
  EngineDb(const EngineDb&) = delete;
  EngineDb& operator=(const EngineDb&) = delete;
  qbhandle h;
  ddqhandle d;
  QbDatabase& db() const;
  // Registers a user type / a charset in the dictionary.
  void userType(short id, short size);
  void charset(short attId, int charset);
  // Stores a record of the key with a body of long values (attribute 1200)
  // when given; answers the save's status.
  int put(const char* cls, const char* obj, const std::vector<int32_t>& longs = {});
  int putNumber(uint32_t number, int32_t value);
};

// A new record (freed by the caller).
char* new_rec(qbhandle h, const char* cls, const char* obj);
// "CL/OBJECT" with trailing blanks dropped ("-" for null); numeric keys as
// "#n". Frees the record when take is set.
std::string key_of(qbhandle h, char* rec, bool take = true);
// Keys of a walk: first (or the given start) then repeated steps, joined
// by blanks.
std::string walk_forward(qbhandle h);
std::string walk_backward(qbhandle h);
// A path in the ANSI code page, for the narrow forms of path functions.
std::string ansi_path(const std::wstring& path);
// Every record and attachment, byte for byte, in key order: records joined
// with "|length|attachment|". The walk stops after maxRecords records, so a
// damaged file cannot keep it going.
std::string record_contents(qbhandle h, int maxRecords = 100000);
