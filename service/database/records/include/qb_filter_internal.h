// Record filters: the list of items a database carries and the test of a
// record against them. While a database has items, the browsing functions
// (first, next, previous, last, find in modes other than exact, members)
// deliver only the records that pass every item.
#pragma once

#include "qb_database_internal.h"

// Most items one database may carry.
constexpr int QB_MAX_FILTER_ITEMS = 100;
// Bytes of an item's value, its terminator included.
constexpr int QB_FILTER_VALUE_BYTES = 200;

// Filter operators, stored in QbFilterItem::op.
enum QbFilterOp : unsigned char {
  QB_FOP_NONE = 0,  // the item passes every record
  QB_FOP_GE = 1,
  QB_FOP_LE = 2,
  QB_FOP_NE = 3,
  QB_FOP_GT = 4,
  QB_FOP_LT = 5,
  QB_FOP_EQ = 6,
  QB_FOP_ABSENT = 7,    // "!": passes only when the attribute is absent
  QB_FOP_CONTAINS = 8,  // the upper-cased text contains the value
};

// Parses an operator text (blanks ignored, letters upper-cased, at most 79
// bytes): the operator and, for a leading X, Y or Z, the offset of that part
// of a point (0, 4, 8). isPoint: the attribute is a point. Answers 0, or
// -25 for a text without an operator or a coordinate letter on another type.
// hasTextValue: a value of at least one byte on a text attribute (an empty
// operator text then means "contains").
int qb_parse_filter_op(const char* text, bool isPoint, bool hasTextValue, unsigned char* op,
                       short* offset);

// Adds one item. value: valueLength bytes (UTF-16 when wide, with charset
// giving the code page; a negative charset: the dictionary's for the
// attribute). Answers 0, -26 (no report), -25 (reported), -2 (reported).
// A failure leaves the items added before in place.
int qb_add_filter_item(QbDatabase& db, short attId, const char* opText, const void* value,
                       int valueLength, bool wide, int charset);

// 1 when the record passes every item (or there are none), else 0.
int qb_filter_accepts(const QbDatabase& db, const char* rec);

// True when the database carries filter items.
inline bool qb_has_filter(const QbDatabase& db) { return !db.filterItems.empty(); }
