/*
 * Provides test helpers: unique scratch folders under the temporary folder, whole-file reads and
 * writes, and little-endian byte building and reading. A ScratchDir creates its folder on
 * construction and deletes the folder's entries and then the folder on destruction. ByteWriter
 * calls chain, each appending to one byte vector that can then be written with write_file_bytes.
 */
#include "database_testutil.h"
#include "win32.h"

#include <cstring>

#include "qb_bytes_internal.h"

namespace {
std::wstring make_scratch_dir() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // One counter is shared by all scratch folders of the process; the interlocked increment keeps
  // concurrent constructors on distinct names.
  static LONG counter = 0;
  for (;;) {
    wchar_t name[MAX_PATH + 64];
    _snwprintf(name, MAX_PATH + 64, L"%sqbtest_%lu_%ld", base, GetCurrentProcessId(),
               InterlockedIncrement(&counter));
    name[MAX_PATH + 63] = 0;
    if (CreateDirectoryW(name, nullptr)) return name;
    // A name that already exists is retried with the next counter. Any other failure ends the loop
    // with the path unmade.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return name;
  }
}
}  // namespace

ScratchDir::ScratchDir() : dir_(make_scratch_dir()) {}

ScratchDir::~ScratchDir() {
  for (const std::wstring& f : files()) {
    std::wstring p = path(f.c_str());
    // The read-only attribute is cleared so the delete can succeed. An entry that is not a file is
    // tried as a folder, which only removes an empty one.
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(p.c_str())) RemoveDirectoryW(p.c_str());
  }
  RemoveDirectoryW(dir_.c_str());
}

std::vector<std::wstring> ScratchDir::files() const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  // Only the folder's top level is listed, with "." and ".." left out.
  HANDLE find = FindFirstFileW((dir_ + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) {
      names.push_back(data.cFileName);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::vector<unsigned char> read_file_bytes(const std::wstring& path) {
  std::vector<unsigned char> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  // Only the low 32 bits of the size are read. A failed read gives an empty vector, and a short
  // read keeps just the bytes got.
  DWORD size = GetFileSize(f, nullptr);
  bytes.resize(size);
  DWORD got = 0;
  if (size && !ReadFile(f, bytes.data(), size, &got, nullptr)) got = 0;
  bytes.resize(got);
  CloseHandle(f);
  return bytes;
}

bool write_file_bytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  // An existing file is truncated. An empty vector still leaves an empty file and counts as
  // success.
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = bytes.empty() ||
            (WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
             put == bytes.size());
  CloseHandle(f);
  return ok;
}

ByteWriter& ByteWriter::i16(int v) {
  // The low byte comes first; for example, 0x1234 appends 0x34 then 0x12.
  bytes.push_back(static_cast<unsigned char>(v & 0xFF));
  bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
  return *this;
}
ByteWriter& ByteWriter::i32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
  return *this;
}
ByteWriter& ByteWriter::raw(const void* p, size_t n) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  bytes.insert(bytes.end(), c, c + n);
  return *this;
}
ByteWriter& ByteWriter::text(const char* s, size_t n) {
  size_t len = strlen(s);
  // Exactly n bytes are appended: text longer than n is cut with no terminator, and shorter text
  // is padded with zeros.
  for (size_t i = 0; i < n; ++i) bytes.push_back(i < len ? static_cast<unsigned char>(s[i]) : 0);
  return *this;
}
ByteWriter& ByteWriter::zeros(size_t n) {
  bytes.insert(bytes.end(), n, 0);
  return *this;
}

// .at() on the last byte: a read past the end fails the test instead of
// reading on.
int16_t le16(const std::vector<unsigned char>& b, size_t at) {
  return qbbytes::get16(&b.at(at + 1) - 1);
}
int32_t le32(const std::vector<unsigned char>& b, size_t at) {
  return qbbytes::get32(&b.at(at + 3) - 3);
}
