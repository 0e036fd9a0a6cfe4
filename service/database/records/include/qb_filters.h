// Tilsa database engine: record filters.
//
// Contract
// - A database carries up to 100 filter items; while it has any, the
//   browsing functions (qb_records.h) deliver only the records that pass
//   every item. qbresetfilter removes them all.
// - An item compares one attribute (attId 0: the key's object id) with a
//   value by an operator text; blanks in it are ignored, letters may be
//   either case:
//     ">=", "<=", "<>" or "!=" (not equal), ">", "<", "=";
//     "!"      the record has no such attribute;
//     empty    with a text value on a text attribute: the text contains the
//              value in any letter case; else the item passes everything;
//     null     the item passes everything;
//     a leading X, Y or Z compares that part of a point attribute.
//   A text containing several operators counts as the first found in the
//   order above ("=>" is ">").
// - Values: the bytes of one item of the attribute's data type (texts need
//   no terminator; at most 199 bytes are kept). Texts compare ordinally,
//   numbers by value, dates by year, month, day; an attribute with several
//   items passes when any of them does.
// - Results: 0 after adding an item; -26 at the 101st item, -25 for an
//   operator text without an operator or a coordinate letter on another
//   type, -2 out of memory, -21 for a handle that names no database. A
//   failure keeps the items added before.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "qb_engine.h"

KZS_CAPI qbstatus qbsetfilter(qbhandle h, short attId, const char* op, const void* value,
                              int valueLength);
// The same with a UTF-16 value (may be null); record texts are converted
// with the charset's code page (a negative charset: the one the dictionary
// gives the attribute).
KZS_CAPI qbstatus qbsetfilterw(qbhandle h, short attId, const char* op, const wchar_t* value,
                               int charset);
// Removes every item; 0; -21.
KZS_CAPI qbstatus qbresetfilter(qbhandle h);
