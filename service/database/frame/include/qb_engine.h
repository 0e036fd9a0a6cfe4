// Tilsa database engine: the frame of its C function interface.
//
// Contract
// - Handles: a `qbhandle` names an open database, a `ddqhandle` an open data
//   dictionary. Both are indexes into process-wide tables (0 to 31999); a
//   negative value never names anything. A freed handle number is reused by
//   the next open.
// - Status (`qbstatus`): 0 (or a positive count or handle) on success, -1 to
//   -34 on failure, each (but -22 and -23) with a fixed English message.
// - Warning mode: off at load. While it is off, no engine function ever shows
//   a message box; while it is on, failures and warnings show task-modal boxes
//   captioned "Tilsa".
// - Thread check: off at load. qbenablethreadcheck() is called once per
//   process before any other engine call; it makes the engine lock the handle
//   tables and remember the thread that opened each database, so that
//   qbcheckthreads() can free the databases of threads that have ended.
//   qb_release_thread_lock() undoes it at unload. One database is still used
//   by one thread at a time.
// - Memory: every heap block an engine function hands out (record buffers,
//   attribute copies, attachments, wide texts, stream buffers) comes from
//   qb_alloc_mem's heap and is freed by the caller with qbreleaserec (or any
//   of its other names: qbreleaseatt, qbreleaseahm, qbreleasestreambuf,
//   gm_free_mem). Null is always accepted.
// - No function throws.
#pragma once

#include "KelvZanExport.h"
#include "qb_memory.h"

typedef short qbhandle;
typedef short ddqhandle;
typedef short qbstatus;
// A record buffer: one heap block holding the record's length, key and
// attributes (layout in qb_recbuf.h).
typedef char* qbrecbuf;

// Status codes of the engine.
enum {
  QB_OK = 0,
  QB_IO_ERROR = -1,
  QB_OUT_OF_MEMORY = -2,
  QB_NOT_TILSA_FILE = -3,
  QB_BAD_RECSIZE = -4,
  QB_FILENAME_TOO_LONG = -5,
  QB_RECORD_ID_TOO_LONG = -6,
  QB_FILE_NOT_FOUND = -7,
  QB_TOO_MANY_FILES = -8,
  QB_FILE_FULL = -9,
  QB_FILE_NOT_OPEN = -10,
  QB_DICTIONARY_NOT_INITIALIZED = -11,
  QB_USER_VERSION_CONFLICT = -12,
  QB_LOCKED = -13,
  QB_BAD_RECORD_STRUCTURE = -14,
  QB_FILE_NOT_INITIALIZED = -15,
  QB_LOCKED_RETRY = -16,
  QB_READ_ONLY = -17,
  QB_DATATYPE_CONFLICT = -18,
  QB_NULL_ATTRIBUTE = -19,
  QB_BAD_DATAFILE = -20,
  QB_BAD_FILE_HANDLE = -21,
  QB_NULL_RECORD = -24,
  QB_FILTER_SYNTAX = -25,
  QB_TOO_MANY_FILTER_ITEMS = -26,
  QB_BAD_DATABASE_HANDLE = -27,
  QB_USER_RECSIZE_CONFLICT = -28,
  QB_INCOMPATIBLE_FORMAT = -29,
  QB_DIFFERENT_STRUCTURES = -30,
  QB_NEEDS_DICTIONARY = -31,
  QB_STREAM_OVERFLOW = -32,
  QB_BAD_FILE_HEADER = -33,
  QB_ONLY_FOR_TEXT = -34
};

// The database's status of its last operation; -21 for a handle that names
// no database.
KZS_CAPI qbstatus qbgetlasterror(qbhandle h);

// Any non-zero mode turns the engine's message boxes on, 0 turns them off.
KZS_CAPI void qbsetwarningmode(short mode);

// Creates the engine lock and turns the thread check on (once per process).
KZS_CAPI void qbenablethreadcheck(void);

// When the thread check is on: deletes the engine lock and turns it off.
KZS_CAPI void qb_release_thread_lock(void);

// When the thread check is on: frees every database whose opening thread has
// ended (an update in progress is flushed and the data file closed first).
KZS_CAPI void qbcheckthreads(void);

// Number of open databases.
KZS_CAPI short qbgetnqb(void);

// The engine heap (qb_alloc_mem, qb_realloc_mem, qbreleaserec and its other
// names) is the library's one heap: qb_memory.h.

#ifdef __cplusplus
namespace QbEngine {
// The same function as qbenablethreadcheck.
KZS_API void enableThreadCheck();
}  // namespace QbEngine
#endif
