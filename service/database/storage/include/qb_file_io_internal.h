// Whole-page file access for the page store: creation, positioned reads
// and writes, size. (Existing files are opened with qb_open_retry.) A thin layer over the Win32
// file API so that the page store never sees a HANDLE it did not get from here.
//
// Tests can make the n-th following write fail (fail_write_after) to check
// that a file stays readable after a failed write, and count the reads
// (reads_done) to tell a page read from the file from one kept in memory.
#pragma once

#include <cstdint>

namespace qbio {

using File = void*;  // a Win32 file handle; kNoFile when none
extern File const kNoFile;

// Makes the file anew for exclusive reading and writing; kNoFile on failure.
File create(const wchar_t* path);
// Closes f (null or kNoFile: nothing to close) and sets it to kNoFile.
void close(File& f);

// True when all n bytes were read (written) at offset.
bool read_at(File f, int64_t offset, void* bytes, int n);
bool write_at(File f, int64_t offset, const void* bytes, int n);
// File size in bytes, -1 when unknown.
int64_t size(File f);

bool file_exists(const wchar_t* path);

// Test hook: the (n + 1)-th write from now fails; a negative n never fails.
void fail_write_after(int n);
// Test hook: how many reads were asked of files so far.
int64_t reads_done();

}  // namespace qbio
