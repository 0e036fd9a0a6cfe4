// Whole-page file access for the page store (see qb_file_io.h).
#include "qb_file_io_internal.h"

#include "win32.h"

namespace qbio {

// Thin Win32 wrappers create, close, size and test for files, and read or write n bytes at an
// absolute offset. Each transfer seeks with SetFilePointerEx and then moves the bytes, and it
// succeeds only when the whole count moved. Two file-level counters serve tests: a countdown that
// makes writes fail and a tally of reads.
File const kNoFile = INVALID_HANDLE_VALUE;

namespace {
// -1 never fails; 0 fails every write. With a positive n, n more writes are let through: after
// fail_write_after(2), two writes pass and the third fails.
int g_writes_before_failure = -1;  // test hook, -1: never fail
int64_t g_reads = 0;               // test hook: reads so far
}  // namespace

File create(const wchar_t* path) {
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

void close(File& f) {
  // Both the invalid handle and null count as no file. The handle is reset afterwards, so closing
  // twice does nothing.
  if (f != kNoFile && f != nullptr) CloseHandle(f);
  f = kNoFile;
}

static bool seek(File f, int64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = offset;
  return SetFilePointerEx(f, at, nullptr, FILE_BEGIN) != 0;
}

bool read_at(File f, int64_t offset, void* bytes, int n) {
  // Counted before validation, so rejected reads are tallied too.
  ++g_reads;
  if (f == kNoFile || f == nullptr || n < 0 || !seek(f, offset)) return false;
  DWORD got = 0;
  return ReadFile(f, bytes, static_cast<DWORD>(n), &got, nullptr) && got == static_cast<DWORD>(n);
}

bool write_at(File f, int64_t offset, const void* bytes, int n) {
  if (f == kNoFile || f == nullptr || n < 0) return false;
  // Checked after the handle test, so writes refused for a bad handle do not use up the countdown.
  if (g_writes_before_failure == 0) return false;
  if (g_writes_before_failure > 0) --g_writes_before_failure;
  if (!seek(f, offset)) return false;
  DWORD put = 0;
  return WriteFile(f, bytes, static_cast<DWORD>(n), &put, nullptr) && put == static_cast<DWORD>(n);
}

int64_t size(File f) {
  LARGE_INTEGER s;
  if (f == kNoFile || !GetFileSizeEx(f, &s)) return -1;
  return s.QuadPart;
}

bool file_exists(const wchar_t* path) {
  DWORD a = GetFileAttributesW(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void fail_write_after(int n) { g_writes_before_failure = n < 0 ? -1 : n; }

int64_t reads_done() { return g_reads; }

}  // namespace qbio
