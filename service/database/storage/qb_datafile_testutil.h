// Helpers for the engine's tests: the test database and its layout,
// dictionaries on disk, records made of a key and body bytes, and a walk of
// the tree.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database_testutil.h"
#include "qb_database_internal.h"
#include "qb_engine.h"

// The layout of a test database and of its dictionary.
struct DbLayout {
  short pageSize = 1024;
  short keyKind = 1;
  short classIdLength = 2;
  short objectIdLength = 20;
  bool numeric = false;  // a 4-byte numeric object id (key kind 2)
  int32_t userVersion = 0;
  short cacheSetting = 2;
  // User types: type id, item size. Registered in the dictionary; in a
  // dictionary file they are fixed-text attribute entries.
  std::vector<std::pair<short, short>> userTypes;
  std::vector<std::pair<std::string, std::string>> classes;  // class id, symbol
  std::vector<std::pair<short, int32_t>> charsets;           // attribute id, charset id
};

// A new dictionary of this layout, made by the engine's dictionary
// functions; negative when none is made.
ddqhandle make_dictionary(const DbLayout& layout);

// Writes a dictionary file of this layout with the engine's own writer; true
// when written. (The reader's independent check, a file laid out byte by
// byte, is in ddq_file_test.cpp.)
bool write_dictionary(const std::wstring& path, const DbLayout& layout);

// The engine's test database: a database on its own dictionary of the given
// layout; path empty: in memory. Released with its dictionary at the end
// (unless a test closed it).
class EngineDb {
 public:
  // kCreateFile makes the database's pages (qbcreatefile); kLeaveFile leaves
  // the file on path as it is, for a test that creates it itself or opens it
  // with its first operation.
  enum Start { kCreateFile, kLeaveFile };
  explicit EngineDb(const std::wstring& path = L"", const DbLayout& layout = DbLayout(),
                    Start start = kCreateFile);
  ~EngineDb();
  EngineDb(const EngineDb&) = delete;
  EngineDb& operator=(const EngineDb&) = delete;
  qbhandle h;
  ddqhandle d;
  QbDatabase& db() const;
  // Registers a user type / a charset in the dictionary.
  void userType(short id, short size);
  void charset(short attId, int charset);
};

// A record: length, class id and object id blank-padded, then body bytes.
std::vector<uint8_t> make_record(const QbDatabase& db, const std::string& classId,
                                 const std::string& objectId, const std::vector<uint8_t>& body);
// The key bytes the record of these ids would have.
std::vector<uint8_t> make_key(const QbDatabase& db, const std::string& classId,
                              const std::string& objectId);

struct Stored {
  std::vector<uint8_t> key;
  std::vector<uint8_t> record;
  std::vector<uint8_t> attachment;
};
// Every record in key order (the end marker left out); a negative status
// stops the walk and is answered in *status.
std::vector<Stored> walk_records(QbDatabase& db, int* status);

// Deterministic bytes for bodies and attachments.
std::vector<uint8_t> pattern_bytes(uint32_t seed, int n);
