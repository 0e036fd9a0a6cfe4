// Helpers for the tests of CTilsa and CYlt: the attributes and the layout of
// their test databases.
#pragma once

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

// The layout of the class tests' databases (EngineDb): key kind 1 with
// class id 2 and object id 20 bytes (or a numeric key), with the user types
// and charsets above.
DbLayout class_test_layout(bool numericKey = false);
