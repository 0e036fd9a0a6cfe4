// Record operations of an open database: fetching by key in the five fetch
// modes with the current position that makes browsing cheap, the filtered
// fetch, the members of a record class and seeking. The exported functions
// (qb_records.h) and the stream writer are built on these.
#pragma once

#include <cstdint>

#include "qb_database_internal.h"
#include "qb_engine.h"

// Fetch modes.
enum QbFetchMode {
  QB_FETCH_EXACT = 0,          // the record with the key
  QB_FETCH_EQUAL_OR_NEXT = 1,  // the key, or the first greater one (never the end marker)
  QB_FETCH_AT_OR_AFTER = 2,    // as 1, the end marker not excluded
  QB_FETCH_NEXT = 3,           // the first record with a greater key
  QB_FETCH_PREVIOUS = 4,       // the last record with a smaller key
};

// What a fetch delivers.
enum QbFetchWhat {
  QB_FETCH_RECORD = 0,
  QB_FETCH_ATTACHMENT_LENGTH = 1,  // null; the length in *outLength
  QB_FETCH_ATTACHMENT = 2,         // a new block with the attachment
};

// Fetches in a mode from a key (the database's key length). fresh: search
// the key even when next or previous could continue from the current
// position. A delivered record becomes current (key, class id, position).
// Answers a new engine heap block (record or attachment), or null; the
// database's status tells null for "none" (0) from a failure (-2, -20, an
// open failure).
char* qb_fetch(QbDatabase& db, int mode, const uint8_t* key, bool fresh, int what,
               int32_t* outLength);

// Fetches in a mode (not fresh) and goes on in that mode past the records
// the filter rejects.
qbrecbuf qb_fetch_filtered(QbDatabase& db, const uint8_t* key, int mode);

// Directions of qb_find_member.
enum QbMemberDirection { QB_MEMBER_FIRST = 0, QB_MEMBER_NEXT = 1, QB_MEMBER_PREVIOUS = 2 };

// The first, next or previous record of a class (class-id-length bytes;
// null: the current class id) from a key (null: the current key) that
// passes the filter; null when there is none.
qbrecbuf qb_find_member(QbDatabase& db, const uint8_t* classId, const uint8_t* key, int direction);

// Makes the key of two texts current without reading; the position becomes
// invalid.
void qb_seek(QbDatabase& db, const char* classId, const void* objectId);
