// Making and releasing a database (the QbDatabase behind a qbhandle) over
// the page store.
#pragma once

#include "qb_database_internal.h"

// A new database handle for a data file at path (null: in memory) with the
// given key layout; the database owns its dictionary when ownsDictionary is
// set. Answers the handle, or -8, -2, -5, -6, -20 (page size below 512).
qbhandle qb_init_database(ddqhandle dictionary, const wchar_t* path, short pageSize,
                          short keyLength, short keyKind, short classIdLength, short objectIdLength,
                          short cacheSetting, int32_t userVersion, bool ownsDictionary);

// Flushes and closes the file when open, frees the pages and the entry
// (with an owned dictionary). 0; -21 for a handle that names no database.
short qb_release_database(qbhandle h);
