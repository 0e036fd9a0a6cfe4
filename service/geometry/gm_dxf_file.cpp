// The DXF writer's file: a temporary file beside the target that replaces it
// only when the whole document was written, and the group writers every
// record goes through.
#include <errno.h>
#include <stdarg.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "CGmDxf.h"
#include "win32.h"

namespace {

// The folder part of a path ("." when it has none).
std::wstring dxfFolderOf(const std::wstring &path) {
  const size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return L".";
  if (cut == 0 || (cut == 2 && path[1] == L':')) return path.substr(0, cut + 1);
  return path.substr(0, cut);
}

wchar_t *dxfCopyPath(const wchar_t *path) {
  const size_t n = wcslen(path) + 1;
  wchar_t *copy = static_cast<wchar_t *>(malloc(n * sizeof(wchar_t)));
  if (copy) memcpy(copy, path, n * sizeof(wchar_t));
  return copy;
}

}  // namespace

int CGmDxf::createFile(const wchar_t *path) {
  closeFile();
  if (!path || !path[0]) return EINVAL;
  wchar_t temp[MAX_PATH];
  if (!GetTempFileNameW(dxfFolderOf(path).c_str(), L"dxf", 0, temp)) {
    const DWORD error = GetLastError();
    return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
  }
  m_targetPath = dxfCopyPath(path);
  m_tempPath = dxfCopyPath(temp);
  if (!m_targetPath || !m_tempPath) {
    DeleteFileW(temp);
    free(m_targetPath);
    free(m_tempPath);
    m_targetPath = m_tempPath = nullptr;
    return ENOMEM;
  }
  m_file = _wfopen(temp, L"w+t");
  if (!m_file) {
    const int code = errno ? errno : EACCES;
    discard();
    return code;
  }
  m_failed = false;
  m_handseedSaved = false;
  return 0;
}

int CGmDxf::closeFile() {
  if (!m_file) return 0;
  return m_failed ? discard() : commit();
}

// Flushes and closes the temporary file and moves it over the target; a
// failing step discards it.
int CGmDxf::commit() {
  bool ok = fflush(m_file) == 0 && !ferror(m_file);
  ok = fclose(m_file) == 0 && ok;
  m_file = nullptr;
  if (ok)
    ok = MoveFileExW(m_tempPath, m_targetPath,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    m_failed = true;
    return discard();
  }
  free(m_targetPath);
  free(m_tempPath);
  m_targetPath = m_tempPath = nullptr;
  return 0;
}

// Closes and deletes the temporary file; the target stays as it was. -1.
int CGmDxf::discard() {
  if (m_file) fclose(m_file);
  m_file = nullptr;
  if (m_tempPath) DeleteFileW(m_tempPath);
  free(m_targetPath);
  free(m_tempPath);
  m_targetPath = m_tempPath = nullptr;
  return -1;
}

int CGmDxf::status() {
  if (m_file && ferror(m_file)) m_failed = true;
  return m_failed ? -1 : 0;
}

void CGmDxf::put(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(m_file, format, args);
  va_end(args);
}

// Writes "code=value|code=value|..." as two lines per group; a value may be
// empty ("1=") and may hold blanks.
void CGmDxf::groups(const char *list) {
  while (*list) {
    const char *end = strchr(list, '|');
    const size_t n = end ? static_cast<size_t>(end - list) : strlen(list);
    const char *eq = static_cast<const char *>(memchr(list, '=', n));
    if (eq) {
      const int code = static_cast<int>(eq - list);
      const int value = static_cast<int>(n) - code - 1;
      put("%.*s\n%.*s\n", code, list, value, eq + 1);
    }
    list += n;
    if (*list == '|') ++list;
  }
}

void CGmDxf::real(int code, double value) { put("%d\n%lf\n", code, value); }

// Groups code, code + 10, code + 20 with x, y, z.
void CGmDxf::point(int code, const double *p) {
  real(code, p[0]);
  real(code + 10, p[1]);
  real(code + 20, p[2]);
}

void CGmDxf::handleGroup(int code, long handle) { put("%d\n%lx\n", code, handle); }
