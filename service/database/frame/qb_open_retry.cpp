// Opening an existing file with retries. Another process may hold a data
// file or dictionary for a moment, so sharing conflicts are retried; a file
// that is missing or that access rights forbid cannot change by waiting and
// fails at once.
#include "qb_frame_internal.h"
#include "win32.h"

namespace {
constexpr DWORD kRetryPauseMs = 500;

bool is_sharing_conflict(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

HANDLE open_once(const wchar_t* path, QbOpenMode mode) {
  DWORD access = mode == QB_OPEN_UPDATE ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD share = mode == QB_OPEN_UPDATE ? 0 : FILE_SHARE_READ;
  return CreateFileW(path, access, share, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}
}  // namespace

QbOpenResult qb_open_retry(const wchar_t* path, QbOpenMode mode, int attempts) {
  QbOpenResult result{INVALID_HANDLE_VALUE, QB_IO_ERROR, 0};
  if (!path || !*path) return result;
  HCURSOR previous = nullptr;
  bool waiting = false;
  for (int attempt = 0; attempt < (attempts > 0 ? attempts : 1); ++attempt) {
    if (attempt > 0) {
      if (!waiting) {
        previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        waiting = true;
      }
      Sleep(kRetryPauseMs);
    }
    ++result.attempts;
    HANDLE file = open_once(path, mode);
    if (file != INVALID_HANDLE_VALUE) {
      result.file = file;
      result.status = QB_OK;
      break;
    }
    DWORD error = GetLastError();
    if (!is_sharing_conflict(error)) {
      result.status = is_missing(error) ? QB_FILE_NOT_FOUND : QB_IO_ERROR;
      break;
    }
    result.status = QB_LOCKED_RETRY;
  }
  if (waiting) SetCursor(previous);
  return result;
}

bool qb_widen_path(const char* path, wchar_t out[301]) {
  out[0] = 0;
  if (!path) return false;
  if (!*path) return true;
  int n = MultiByteToWideChar(CP_ACP, 0, path, -1, out, 301);
  if (n <= 0) {
    out[0] = 0;
    return false;
  }
  return true;
}
