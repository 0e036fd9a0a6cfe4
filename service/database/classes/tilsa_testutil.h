// Helpers for the tests of CTilsa and CYlt: in-memory databases over a
// dictionary made by the engine's dictionary functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CTilsa.h"
#include "qb_engine.h"
#include "qb_records_testutil.h"

// Attribute ids of the test dictionary, one per data type.
enum TestAtt : short {
  kByteAtt = 1010,
  kShortAtt = 1150,
  kLongAtt = 1212,
  kDateAtt = 1250,
  kFloatAtt = 1300,
  kDoubleAtt = 1400,
  kPointAtt = 1450,
  kTextAtt = 1500,
  kCyrillicTextAtt = 1501,  // charset 8, code page 1251
  kFixedTextAtt = 1650,     // a fixed-text user type of 8 bytes, charset 8
  kStructAtt = 1660         // a user type of 6 bytes
};

// The engine's test database as the class tests use it: in memory, key kind 1
// with class id 2 and object id 20 bytes (or a numeric key), with the user
// types and charsets above.
class MemoryDatabase : public EngineDb {
 public:
  explicit MemoryDatabase(bool numericKey = false);
  qbhandle handle() const { return h; }
  ddqhandle dictionary() const { return d; }
};

// Writes a dictionary file made with the engine's dictionary functions: key
// kind 1 with class id 2 and object id 20 bytes, or a numeric key; page size
// 1024; the given (attribute id, charset id) pairs. True when written.
bool write_dictionary_file(const std::wstring& path, bool numericKey,
                           const std::vector<std::pair<short, int>>& charsets);
