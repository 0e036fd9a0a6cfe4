// Reading models from files: the file is loaded as a stream into a
// temporary database, or handed back as stream bytes.
#include <string>

#include "qb_files.h"
#include "qb_streams.h"
#include "qm_interface.h"
#include "qm_read.h"
#include "qm_read_internal.h"
#include "qm_warning.h"
#include "win32.h"

namespace {

// Longest path converted, in characters; the buffers below are one longer for the terminator.
const int kMaxPath = 300;

std::wstring widePath(const char* path) {
  wchar_t wide[kMaxPath + 1] = {};
  // Converts from the ANSI code page; a null path gives an empty text, which is then passed on as
  // a non-null path.
  if (path) MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kMaxPath);
  // Forces the terminator when the conversion fills all 300 characters.
  wide[kMaxPath] = 0;
  return wide;
}

void cannotOpen(HWND parent, const wchar_t* path) {
  // Nothing is shown while model warnings are off.
  if (!qm_model_warnings_on()) return;
  // Twice the characters, since one wide character can need two bytes in a multibyte code page.
  char narrow[kMaxPath * 2 + 1] = {};
  if (path) WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
  qm_show_message(parent, "Pemlox", (std::string("Cannot open file\r\n") + narrow).c_str());
}

}  // namespace

pemlox_datatype* qm_readw(HWND parent, const wchar_t* path, short* error) {
  // A null path takes the open-failure path through the -1 handle.
  const qbhandle db = path ? qbreadstreamw(path) : static_cast<qbhandle>(-1);
  if (db < 0) {
    cannotOpen(parent, path);
    if (error) *error = -1;
    return nullptr;
  }
  // qm_read_from_database closes db on every outcome.
  return qm_read_from_database(parent, db, error);
}

pemlox_datatype* qm_read(HWND parent, const char* path, short* error) {
  return qm_readw(parent, widePath(path).c_str(), error);
}

char* qm_read_to_streambufw(HWND parent, const wchar_t* path, long* length) {
  if (length) *length = 0;
  const qbhandle db = path ? qbreadstreamw(path) : static_cast<qbhandle>(-1);
  if (db < 0) {
    cannotOpen(parent, path);
    return nullptr;
  }
  long n = 0;
  char* bytes = qbcreatestreambuf(db, &n);
  // The database is closed once the buffer call returns, whether or not it produced bytes.
  qbclosedatabase(db);
  if (length) *length = bytes ? n : 0;
  return bytes;
}

char* qm_read_to_streambuf(HWND parent, const char* path, long* length) {
  return qm_read_to_streambufw(parent, widePath(path).c_str(), length);
}
