// Tilsa database engine: TILSAOSTREAM streams (layout in
// qb_stream_format.h), a whole database as one byte sequence.
//
// Contract
// - Writing: every record that passes the database's filter items, in key
//   order, with its attachment; the user types and charsets of its
//   dictionary. A stream file is written beside the target and put in its
//   place only when complete: a failure leaves an existing file as it was.
// - qbcreatestreambuf hands out a new engine heap block that the caller
//   frees with qbreleasestreambuf.
// - Reading: a stream is checked whole (every block against the bytes that
//   remain, every record against its block: its length short equal to the
//   block length, at most 32000 bytes) before anything is stored; a damaged
//   stream is refused and the target database stays as it was. Records the
//   database holds already are replaced when the stream holds their key.
// - Results: 0 or a new handle; -1 (file error, a stream cut short or
//   damaged), -3 (no stream), -29 (another stream version), -30 (the
//   stream's key layout or page size differs from the database's), -17
//   (quick read), -28 (user type size conflict), -2, -21; or the status of a
//   failed open or store. A failed read into a new database leaves no handle
//   behind.
// - Narrow forms take 8-bit paths in the ANSI code page; wide forms end in w.
// - No function throws.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "qb_engine.h"

KZS_CAPI qbstatus qbwritestream(qbhandle h, const char* path);
KZS_CAPI qbstatus qbwritestreamw(qbhandle h, const wchar_t* path);
// A new heap block with the stream and its length in bytes, or null with a
// length of 0.
KZS_CAPI char* qbcreatestreambuf(qbhandle h, long* length);
// Stores every record of the stream file in the database.
KZS_CAPI qbstatus qbreadstreamto(qbhandle h, const char* path);
KZS_CAPI qbstatus qbreadstreamtow(qbhandle h, const wchar_t* path);
// A new in-memory database holding the stream file's content (freed with
// qbclosedatabase), or a negative status.
KZS_CAPI qbhandle qbreadstream(const char* path);
KZS_CAPI qbhandle qbreadstreamw(const wchar_t* path);
// The same from a stream in memory (the buffer is read, not kept).
KZS_CAPI qbhandle qbreadstreambuf(const void* buffer, long length);
