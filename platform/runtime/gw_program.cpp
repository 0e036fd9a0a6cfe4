// The program's folder and version, the application's window globals and
// the "no value" constants.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "gw_util.h"

HINSTANCE gw_hinstance = nullptr;
HWND gw_hwnd = nullptr;
const char* gw_szAppname = nullptr;

// Values that survive being printed with six significant digits and read
// back, as the settings in the registry do with them.
const float NULLFLOAT = -1.0e30f;
const double NULLDOUBLE = -1.0e300;

namespace {

int fail(char* buffer, int length) {
  if (buffer && length > 0) buffer[0] = 0;
  return -1;
}

// The module's file path; false when it cannot be found or is too long.
bool module_path(HMODULE module, char (&path)[MAX_PATH + 1]) {
  DWORD n = GetModuleFileNameA(module, path, sizeof path);
  return n > 0 && n < sizeof path;
}

}  // namespace

int gwinit(HINSTANCE module) {
  gw_hinstance = module;
  return 0;
}

int GetProgramDirectory(HMODULE module, char* buffer, int length) {
  if (!buffer || length <= 0) return -1;
  char path[MAX_PATH + 1];
  if (!module_path(module, path)) return fail(buffer, length);
  char* slash = strrchr(path, '\\');
  if (!slash) return fail(buffer, length);
  size_t folder = static_cast<size_t>(slash - path);
  if (folder + 1 > static_cast<size_t>(length)) return fail(buffer, length);
  memcpy(buffer, path, folder);
  buffer[folder] = 0;
  return 0;
}

int GetVersionStr(HMODULE module, char* buffer, int length) {
  if (!buffer || length <= 0) return -1;
  char path[MAX_PATH + 1];
  if (!module_path(module, path)) return fail(buffer, length);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return fail(buffer, length);
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!GetFileVersionInfoA(path, 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
      infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return fail(buffer, length);
  }
  char text[64];
  snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(info->dwFileVersionMS),
           LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
           LOWORD(info->dwFileVersionLS));
  if (strlen(text) + 1 > static_cast<size_t>(length)) return fail(buffer, length);
  strcpy(buffer, text);
  return 0;
}
