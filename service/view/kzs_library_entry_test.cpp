// The library's load sequence: the module folder and the service start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kzs_library_entry.h"
#include "qb_engine.h"
#include "qm_interface.h"
#include "win32.h"

namespace {

// Each row runs through the in-place cut. A path in a drive root keeps "C:". A path whose only
// backslash is its first character, a path with no backslash and the empty path all give the empty
// text, because the search never cuts at index 0 unless it has run down to it.
TEST(LibraryEntry, FolderOfTheLibraryFile) {
  const struct {
    const wchar_t *path, *folder;
  } table[] = {{L"C:\\Programs\\Tool\\KelvZanSrv_x64_15001.dll", L"C:\\Programs\\Tool"},
               {L"C:\\KelvZanSrv_x32.dll", L"C:"},
               {L"\\KelvZanSrv_x32.dll", L""},  // only a leading backslash
               {L"KelvZanSrv_x32.dll", L""},
               {L"", L""}};
  // The row is copied into a writable buffer first, since the function writes its terminator into
  // the path it is given.
  for (const auto &row : table) {
    wchar_t path[KZS_MODULE_PATH_CHARS];
    wcscpy(path, row.path);
    kzs_folder_of_path(path);
    EXPECT_STREQ(row.folder, path) << row.path;
  }
}

// The warning mode is set to 1 first, so reading 0 afterwards shows that the load sequence reset
// it. The expected folder is the executable's path cut the same way. The instance check holds only
// while this is the first call that gives the service start an instance.
TEST(LibraryEntry, LoadSequenceLeavesWarningsOffAndKeepsTheFolder) {
  qm_set_warningmode(1);
  initializeServiceModule(GetModuleHandleW(nullptr));
  EXPECT_EQ(0, qm_get_warningmode());
  wchar_t exe[KZS_MODULE_PATH_CHARS] = {};
  GetModuleFileNameW(nullptr, exe, KZS_MODULE_PATH_CHARS);
  kzs_folder_of_path(exe);
  EXPECT_STREQ(exe, kzs_service_folder());
  EXPECT_EQ(GetModuleHandleW(nullptr), kzs_service_instance());
  finalizeServiceModule();  // no thread check was on: no lock to delete
}

// 0x1234 is only a marker: the kept instance must stay the earlier one, or become the marker when
// none was kept yet. The dictionary is deleted first, so the first start must not count as
// initialised. An empty file then makes the second start count as initialised, even with a null
// instance.
TEST(LibraryEntry, ServiceCountsAsInitialisedWithTheTextCatalogue) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"kzs_entry_test";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring dictionary = folder + L"\\KelvYlt.ddq";
  DeleteFileW(dictionary.c_str());
  const HINSTANCE first = kzs_service_instance();
  EXPECT_TRUE(kzs_service_start(reinterpret_cast<HINSTANCE>(0x1234), folder.c_str()));
  EXPECT_FALSE(kzs_service_initialised());
  EXPECT_EQ(first ? first : reinterpret_cast<HINSTANCE>(0x1234), kzs_service_instance());
  FILE *f = _wfopen(dictionary.c_str(), L"wb");
  ASSERT_NE(nullptr, f);
  std::fclose(f);
  kzs_service_start(nullptr, folder.c_str());
  EXPECT_TRUE(kzs_service_initialised());
  DeleteFileW(dictionary.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
