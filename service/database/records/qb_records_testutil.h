// Helpers for the record, filter and stream tests over the engine's test
// database (EngineDb, qb_datafile_testutil.h): records with attributes, and
// keys as short texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qb_datafile_testutil.h"
#include "qb_engine.h"

// Stores a record of the key with a body of long values (attribute 1200)
// when given; answers the save's status.
int put_record(qbhandle h, const char* cls, const char* obj,
               const std::vector<int32_t>& longs = {});
// Stores a record of a numeric key with one long value (attribute 1200).
int put_number(qbhandle h, uint32_t number, int32_t value);

// A new record (freed by the caller).
char* new_rec(qbhandle h, const char* cls, const char* obj);
// "CL/OBJECT" with trailing blanks dropped ("-" for null); numeric keys as
// "#n". Frees the record when take is set.
std::string key_of(qbhandle h, char* rec, bool take = true);
// Keys of a walk: first (or the given start) then repeated steps, joined
// by blanks.
std::string walk_forward(qbhandle h);
std::string walk_backward(qbhandle h);
// A path in the ANSI code page, for the narrow forms of path functions.
std::string ansi_path(const std::wstring& path);
// Every record and attachment, byte for byte, in key order: records joined
// with "|length|attachment|". The walk stops after maxRecords records, so a
// damaged file cannot keep it going.
std::string record_contents(qbhandle h, int maxRecords = 100000);
