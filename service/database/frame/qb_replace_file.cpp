/*
 * Writes a replacement for a file beside it and swaps it in. The constructor creates a uniquely
 * named temporary file in the target's folder and opens it exclusively for reading and writing.
 * Callers write through that handle, then call commit, which flushes, closes and moves the
 * temporary over the target with replace and write-through. The destructor closes a handle that is
 * still open and deletes the temporary unless the move succeeded.
 */
#include "qb_replace_file_internal.h"

namespace {

// The folder part of a path ("." when it has none).
std::wstring folder_of(const std::wstring& path) {
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return L".";
  // A root keeps its separator: "\a" gives "\" and "C:\a.txt" gives "C:\", because "C:" alone
  // would name the drive's current folder.
  if (cut == 0 || (cut == 2 && path[1] == L':')) return path.substr(0, cut + 1);
  return path.substr(0, cut);
}

}  // namespace

QbReplacementFile::QbReplacementFile(const wchar_t* path, const wchar_t* prefix)
    : m_target(path ? path : L""), m_temp{}, m_file(INVALID_HANDLE_VALUE), m_committed(false) {
  if (m_target.empty()) return;
  if (!GetTempFileNameW(folder_of(m_target).c_str(), prefix, 0, m_temp)) {
    m_temp[0] = 0;
    return;
  }
  m_file = CreateFileW(m_temp, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

QbReplacementFile::~QbReplacementFile() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  if (!m_committed && m_temp[0]) DeleteFileW(m_temp);
}

bool QbReplacementFile::commit() {
  if (m_file == INVALID_HANDLE_VALUE) return false;
  bool flushed = FlushFileBuffers(m_file) != 0;
  CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
  if (!flushed) return false;
  m_committed = MoveFileExW(m_temp, m_target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  return m_committed;
}
