// TILSAOSTREAM streams (layout in qb_stream_format.h): writing a database
// into a file or a growing heap buffer, and reading a stream into an
// existing database or into a new in-memory database.
//
// A stream is outside input: before a reader stores anything it walks the
// whole stream once and checks every block against the bytes that remain
// and every record against its block, so that a damaged stream is refused
// with the target database as it was.
#pragma once

#include <cstdint>

#include "qb_database_internal.h"
#include "qb_engine.h"
#include "qb_stream_format.h"

struct QbStream {
  short kind;        // 1 file, 0 memory
  void* file;        // file streams: the open file
  uint8_t* buffer;   // memory streams: the bytes (the caller's, when read)
  int32_t length;    // valid bytes (file streams being read: the file size)
  int32_t position;  // next byte to read or write
  int32_t allocated;
  wchar_t name[260];  // used in reports
};

// Memory streams grow by at least this many bytes.
constexpr int32_t QB_STREAM_GROWTH = 8000;

QbStream qb_file_stream(void* file, const wchar_t* name, int32_t length);
QbStream qb_memory_stream(const uint8_t* bytes, int32_t length);

// 0, or -1 (file: a short write, reported) / -2 (memory: out of memory,
// reported; the buffer is dropped).
int qb_stream_write_bytes(QbStream& s, const void* bytes, int32_t n);
// 0, or -1 (file: a short read, reported) / -32 (memory: past the end,
// reported).
int qb_stream_read_bytes(QbStream& s, void* bytes, int32_t n);

// Writes the database as a stream; 0 or -1. The filter items apply.
int qb_write_stream(qbhandle h, QbDatabase& db, QbStream& s);

// Reads the identity, the version and the layout: update version and the
// seven shorts (QbStreamLayoutField). 0, -3 (not a stream), -29 (another
// version), -1 (too short).
int qb_read_stream_header(QbStream& s, int32_t* updateVersion, short layout[QBSTREAM_FIELD_COUNT]);

// Reads the blocks after the header into the database: checks the whole
// stream first, then stores every record (with its attachment), adds the
// charsets and, with registerTypes, registers the user types. 0, -1 for a
// damaged stream, -28, -2, or the failure of a store.
int qb_read_stream(QbDatabase& db, QbStream& s, const short layout[QBSTREAM_FIELD_COUNT],
                   bool registerTypes);

// A new in-memory database holding the stream's content: its handle, or a
// negative status (nothing is left open then).
qbhandle qb_stream_to_database(QbStream& s);
