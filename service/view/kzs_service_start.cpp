// The least of the service start that the library's load ends with: the
// product data model takes it over with its module settings and texts.
#include <cwchar>

#include "kzs_library_entry.h"
#include "win32.h"

namespace {

HINSTANCE g_instance = nullptr;
wchar_t g_folder[KZS_MODULE_PATH_CHARS] = {};
bool g_initialised = false;

const wchar_t kTextCatalogueDictionary[] = L"KelvYlt.ddq";

bool fileExists(const wchar_t *path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool kzs_service_start(HINSTANCE instance, const wchar_t *folder) {
  if (!g_instance) g_instance = instance;  // resources stay in the first module named
  wcsncpy(g_folder, folder ? folder : L"", KZS_MODULE_PATH_CHARS - 1);
  g_folder[KZS_MODULE_PATH_CHARS - 1] = 0;
  wchar_t path[KZS_MODULE_PATH_CHARS + 16] = {};
  _snwprintf(path, KZS_MODULE_PATH_CHARS + 15, L"%s\\%s", g_folder, kTextCatalogueDictionary);
  g_initialised = fileExists(path);
  return true;
}

bool kzs_service_initialised() { return g_initialised; }
HINSTANCE kzs_service_instance() { return g_instance; }
const wchar_t *kzs_service_folder() { return g_folder; }
