// Keys of the database's records (qb_keys.cpp): for the index tree and the
// layers above.
#pragma once

#include "qb_database_internal.h"

// Blank-fills a key field of `length` bytes and copies the text into it up to
// the first control byte.
void qb_write_key_text(char* field, int length, const char* text);
// Writes the class id and object id parts of the key into a record buffer
// (a null id leaves its part as it is).
void qb_set_key_parts(const QbDatabase& db, char* rec, const char* classId, const void* objectId);
// A search key of the database's key length from two texts.
void qb_make_key(const QbDatabase& db, unsigned char* key, const char* classId,
                 const void* objectId);
