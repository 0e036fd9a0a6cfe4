// Tilsa database engine: data files, opening databases and file queries.
//
// Contract
// - A data file (.zan, .zani, .ylt) is one file of fixed-size pages that a
//   data dictionary (.ddq) describes; a database is one open data file (or
//   an in-memory database named "VIRTUAL") behind a qbhandle.
// - Results: 0 (or a handle, a count, a value) on success, a negative
//   qbstatus on failure; the status of the last operation stays with the
//   database (qbgetlasterror).
// - Every storage operation uses the file held open by a quick read or quick
//   update, or opens the file itself (reading shared, writing exclusive, up
//   to 10 attempts 500 ms apart) and closes it before it returns.
// - qbopendatabase(w) and ddq_initfile(w) hand out a handle that the caller
//   frees with qbclosedatabase (also exported as qbreleasefile); a dictionary
//   made for qbopendatabase goes with the database.
// - Narrow forms take 8-bit paths in the ANSI code page (converted into
//   300-character buffers); the wide forms end in w.
// - No function throws.
#pragma once

#include "KelvZanExport.h"
#include "qb_engine.h"

// ---- Data files and the page store ----

// Writes a new empty data file of four pages (an open file is flushed and
// closed first); 0 or -1.
KZS_CAPI qbstatus qbcreatefile(qbhandle h);
// Opens the file for a quick read (mode 0) or quick update (mode 1); an open
// file is flushed and closed first. 0 or a negative status.
KZS_CAPI qbstatus qbopenfile(qbhandle h, short mode);
KZS_CAPI qbstatus qbbeginquickread(qbhandle h);
KZS_CAPI qbstatus qbbeginquickupdate(qbhandle h);
// Flushes (nothing during a quick read) and closes the file; the last
// status, 0 when no file was open; -21.
KZS_CAPI qbstatus qbendquick(qbhandle h);
KZS_CAPI qbstatus qbclosefile(qbhandle h);
// Writes every changed page and the header; -10 without an open file, -17
// during a quick read.
KZS_CAPI qbstatus qbflush(qbhandle h);
// Flushes, closes and frees the database; 0; -21.
KZS_CAPI qbstatus qbclosedatabase(qbhandle h);
KZS_CAPI qbstatus qbreleasefile(qbhandle h);
// Writes the dictionary's user types into page 0; 0 or -1.
KZS_CAPI qbstatus qbupdateuserrecsizes(qbhandle h);
// Registers the source dictionary's user types in the target's and writes
// them into the target file when any was added; 0 or -1; -21.
KZS_CAPI qbstatus qbmergeuserdatainfo(qbhandle target, qbhandle source);

// ---- Opening databases ----

// Opens the data file dataPath (may be empty: in memory with create set)
// with the dictionary ddqPath (may be empty: built from the data file's
// header; a bare name is also looked for beside the data file). With create
// set a missing data file is created. A new qbhandle, or a negative status.
KZS_CAPI qbhandle qbopendatabase(const char* ddqPath, const char* dataPath, short create);
KZS_CAPI qbhandle qbopendatabasew(const wchar_t* ddqPath, const wchar_t* dataPath, short create);
// A database for a data file of an open dictionary (not owned), without
// touching the file; path null: in memory. -1 for a bad dictionary handle.
KZS_CAPI qbhandle ddq_initfile(ddqhandle d, const char* path, short cacheSetting);
KZS_CAPI qbhandle ddq_initfilew(ddqhandle d, const wchar_t* path, short cacheSetting);
// Closes the current file and takes the new path; 0, -5, -21.
KZS_CAPI qbstatus qbswitchfile(qbhandle h, const char* path);
KZS_CAPI qbstatus qbswitchfilew(qbhandle h, const wchar_t* path);

// ---- Queries ----

// 1 while the data file is open, else 0.
KZS_CAPI short qbfileisopen(qbhandle h);
// The path (ANSI, at most 299 characters; wide: 260 characters with the
// terminator); 0; -21.
KZS_CAPI qbstatus qbgetfilename(qbhandle h, char* out);
KZS_CAPI qbstatus qbgetfilenamew(qbhandle h, wchar_t* out);
// The database's dictionary handle; -21.
KZS_CAPI ddqhandle qbgetddq(qbhandle h);
// User version of the header image; 0 for a bad handle.
KZS_CAPI long qbgetuserversID(qbhandle h);
// Record count; -1 for a bad handle.
KZS_CAPI long qbgetnrecs(qbhandle h);
// Update version of the header image; -21.
KZS_CAPI long qbgetupdatevernmb(qbhandle h);
// Writes the update version into the header; 0, -1, -17 during a quick read,
// or the status of a failed open.
KZS_CAPI qbstatus qbsetupdatevernmb(qbhandle h, long value);
// Kind of a file: 201 stream, 302 dictionary, 101 data file, 0 otherwise.
KZS_CAPI short qbgetfiletype(const char* path);
KZS_CAPI short qbgetfiletypew(const wchar_t* path);
