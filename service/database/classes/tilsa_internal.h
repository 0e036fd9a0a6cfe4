// Internal helpers shared by the files of CTilsa: the database behind a
// handle, the sharer count, and wide object ids.
#pragma once

#include "CTilsa.h"
#include "qb_database_internal.h"

// Room for an object id converted from UTF-16.
constexpr int QB_WIDE_OBJID_BYTES = 200;

// The database a handle names, or null; nothing is reported.
QbDatabase* tilsa_database(qbhandle h);
// The same, setting *status to -21 ("Bad file handle") when there is none.
QbDatabase* tilsa_database(qbhandle h, qbstatus* status);

// Adds one sharer to the database h names. False when h names no database,
// or when the count is at its limit (the share is refused: a wrapped count
// would let a later release close a database that others still hold).
bool tilsa_add_sharer(qbhandle h);

// Releases one holder's claim on h: lowers the sharer count when it is above
// 0, else closes the database. Answers the close's status (0 otherwise).
qbstatus tilsa_release_handle(qbhandle h);

// The object id of a wide text converted with the charset's code page (0 to
// 8; any other id the ANSI code page) into a zeroed 200-byte buffer, at most
// the database's object-id length in characters. False when h names no
// database.
bool qb_objid_from_wide(qbhandle h, const wchar_t* text, char out[QB_WIDE_OBJID_BYTES],
                        int charset);
