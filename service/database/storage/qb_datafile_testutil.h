// Helpers for the data-file tests: dictionaries on disk, databases over a
// data file, records made of a key and body bytes, and a walk of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database_testutil.h"
#include "qb_database_internal.h"
#include "qb_engine.h"

struct DictLayout {
  short pageSize = 1024;
  short keyKind = 1;
  short classIdLength = 2;
  short objectIdLength = 20;
  int32_t userVersion = 0;
  std::vector<std::pair<short, short>> fixedTextTypes;  // user types: id, length
  std::vector<std::pair<std::string, std::string>> classes;  // class id, symbol
  std::vector<std::pair<short, int32_t>> charsets;           // attribute id, charset
};

// Writes a version 12 dictionary file with this layout.
bool write_dictionary(const std::wstring& path, const DictLayout& layout);

// A record: length, class id and object id blank-padded, then body bytes.
std::vector<uint8_t> make_record(const QbDatabase& db, const std::string& classId, const std::string& objectId,
                                 const std::vector<uint8_t>& body);
// The key bytes the record of these ids would have.
std::vector<uint8_t> make_key(const QbDatabase& db, const std::string& classId, const std::string& objectId);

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

// A database handle on a data file made with the page store alone.
class TestDatabase {
 public:
  TestDatabase(const std::wstring& path, const DictLayout& layout = DictLayout(), short cacheSetting = 2);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  qbhandle handle() const { return h_; }
  QbDatabase& db() const;

 private:
  qbhandle h_;
};
