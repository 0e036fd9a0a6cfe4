/*
 * Reads files into byte vectors and decodes PNG bytes into 32-bit ARGB pixels. The signature and
 * the IHDR header (width, height, colour type) are checked and read by hand, then the pixels come
 * from GDI+ through loadImageFromBytes and a locked bitmap. It also writes bytes to a file, lists
 * the names in a folder that start with a prefix, and gives the temporary folder without a
 * trailing separator so callers can append a backslash and a name.
 */
#include "qd_output_testutil.h"

#include <stdio.h>

#include "qd_gdiplus_internal.h"

namespace {

// PNG stores its integers most significant byte first; the bytes 00 00 01 00 give 256.
unsigned qdOutBigEndian32(const unsigned char *p) {
  return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

}  // namespace

bool qdDecodePng(const std::vector<unsigned char> &bytes, QdDecodedPng *out) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes is the least that holds the 8-byte signature, the IHDR chunk's 4-byte length and
  // 4-byte type, its 13 data bytes and its 4-byte CRC. Shorter input, including an empty vector
  // from a failed read, is rejected here.
  if (bytes.size() < 33 || memcmp(bytes.data(), kSignature, 8) != 0) return false;
  if (memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  // Width sits at offset 16, height at 20 and the colour type at 25 (after bit depth at 24). These
  // are written to out before GDI+ decodes, so they stay set even when the decode or the lock
  // fails.
  out->width = (int)qdOutBigEndian32(bytes.data() + 16);
  out->height = (int)qdOutBigEndian32(bytes.data() + 20);
  out->colourType = bytes[25];
  MemoryImage image;
  if (!loadImageFromBytes(&image, bytes.data(), (int)bytes.size())) return false;
  // The locked rectangle uses the IHDR size read by hand, not the size GDI+ reports for the
  // bitmap.
  Gdiplus::Rect all(0, 0, out->width, out->height);
  Gdiplus::BitmapData data;
  // Asking for PixelFormat32bppARGB makes GDI+ convert whatever format the file stores, so every
  // copied pixel is one unsigned of 4 bytes.
  bool ok = image.bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
            Gdiplus::Ok;
  if (ok) {
    out->argb.resize((size_t)out->width * out->height);
    // Rows are copied one at a time because Stride can be larger than width * 4. Stepping by
    // Stride from Scan0 gives the top row first either way.
    for (int y = 0; y < out->height; ++y)
      memcpy(&out->argb[(size_t)y * out->width],
             static_cast<const unsigned char *>(data.Scan0) + (ptrdiff_t)y * data.Stride,
             (size_t)out->width * 4);
    image.bitmap->UnlockBits(&data);
  }
  // The image is released whether or not the lock succeeded.
  releaseMemoryImage(&image);
  return ok;
}

std::vector<unsigned char> qdReadFileBytes(const std::wstring &path) {
  std::vector<unsigned char> bytes;
  FILE *f = _wfopen(path.c_str(), L"rb");
  // A file that cannot be opened gives the same empty vector as an empty file.
  if (!f) return bytes;
  unsigned char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}

bool qdReadPngFile(const std::wstring &path, QdDecodedPng *out) {
  return qdDecodePng(qdReadFileBytes(path), out);
}

void qdWriteFileBytes(const std::wstring &path, const std::string &bytes) {
  FILE *f = _wfopen(path.c_str(), L"wb");
  // When the file cannot be opened nothing is written and nothing is reported.
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::vector<std::wstring> qdFilesStartingWith(const std::wstring &folder,
                                              const std::wstring &prefix) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  // The pattern folder\prefix* yields bare names without the folder, in the order the file system
  // returns them. An empty result means no match or a failed search.
  HANDLE search = FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::wstring qdTempFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  std::wstring f(folder, n);
  while (!f.empty() && (f.back() == L'\\' || f.back() == L'/')) f.pop_back();
  return f;
}
