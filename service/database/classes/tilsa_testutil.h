// Helpers for the tests of CTilsa and CYlt: in-memory databases over a
// dictionary made by the engine's dictionary functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CTilsa.h"
#include "qb_engine.h"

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

// An in-memory database (key kind 1, class id 2 and object id 20 bytes, or a
// numeric key) over a dictionary with the user types and charsets above.
// The handle is freed at the end (with the dictionary).
class MemoryDatabase {
 public:
  explicit MemoryDatabase(bool numericKey = false);
  ~MemoryDatabase();
  MemoryDatabase(const MemoryDatabase&) = delete;
  MemoryDatabase& operator=(const MemoryDatabase&) = delete;
  qbhandle handle() const { return h_; }
  ddqhandle dictionary() const { return ddq_; }

 private:
  ddqhandle ddq_;
  qbhandle h_;
};

// Writes a dictionary file made with the engine's dictionary functions: key
// kind 1 with class id 2 and object id 20 bytes, or a numeric key; page size
// 1024; the given (attribute id, charset id) pairs. True when written.
bool write_dictionary_file(const std::wstring& path, bool numericKey,
                           const std::vector<std::pair<short, int>>& charsets);
