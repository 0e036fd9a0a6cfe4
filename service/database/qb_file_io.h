// Whole-page file access for the page store: open with retries, positioned
// reads and writes, size. A thin layer over the Win32 file API so that the
// page store never sees a HANDLE it did not get from here.
//
// Tests can make the n-th following write fail (qb_io_fail_write_after) to
// check that a file stays readable after a failed write.
#pragma once

#include <cstdint>

namespace qbio {

using File = void*;  // a Win32 file handle; kNoFile when none
extern File const kNoFile;

enum class Access { Read, Update, Create };

// Opens path: Read shares reading, Update is exclusive read/write, Create
// makes the file anew (exclusive). Tries up to attempts times, 500 ms apart.
File open(const wchar_t* path, Access access, int attempts);
void close(File& f);

// True when all n bytes were read (written) at offset.
bool read_at(File f, int64_t offset, void* bytes, int n);
bool write_at(File f, int64_t offset, const void* bytes, int n);
// File size in bytes, -1 when unknown.
int64_t size(File f);

bool file_exists(const wchar_t* path);

// Test hook: the (n + 1)-th write from now fails; a negative n never fails.
void fail_write_after(int n);

}  // namespace qbio
