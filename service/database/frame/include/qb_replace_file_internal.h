// Writing a file so that a failure never costs the file already there: the
// new bytes go into a temporary file in the same folder, which replaces the
// target only once everything is written and flushed. Dictionaries and
// stream files are saved this way.
#pragma once

#include <string>

#include "win32.h"

class QbReplacementFile {
 public:
  // Creates the temporary file beside path; isOpen() tells whether it could.
  QbReplacementFile(const wchar_t* path, const wchar_t* prefix);
  // Deletes the temporary file unless commit() moved it into place.
  ~QbReplacementFile();
  QbReplacementFile(const QbReplacementFile&) = delete;
  QbReplacementFile& operator=(const QbReplacementFile&) = delete;

  bool isOpen() const { return m_file != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return m_file; }

  // Flushes and closes the temporary file and renames it over the target;
  // false (and the target untouched) when any step fails.
  bool commit();

 private:
  std::wstring m_target;
  wchar_t m_temp[MAX_PATH];
  HANDLE m_file;
  bool m_committed;
};
