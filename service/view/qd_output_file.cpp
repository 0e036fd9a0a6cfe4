// A PNG file written beside its target and moved over it only when saved
// whole, so that a failed picture never costs the caller the old file.
#include "qd_output_file.h"

#include <string>

namespace {

const wchar_t kTempPrefix[] = L"VNT";

// The folder of the path ("." for a bare name).
std::wstring folderOf(const wchar_t *path) {
  const std::wstring p(path);
  const size_t slash = p.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || (slash == 2 && p[1] == L':')) return p.substr(0, slash + 1);  // a root
  return p.substr(0, slash);
}

}  // namespace

int qd_save_png_replacing(Gdiplus::Bitmap *bitmap, const wchar_t *target) {
  CLSID png;
  if (!bitmap || !target || !*target || getPngEncoderClsid(L"image/png", &png) < 0) return -1;
  wchar_t temp[MAX_PATH];
  if (!GetTempFileNameW(folderOf(target).c_str(), kTempPrefix, 0, temp)) return -1;
  const bool saved = bitmap->Save(temp, &png, nullptr) == Gdiplus::Ok;
  if (saved && MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  DeleteFileW(temp);
  return -1;
}
