// Test helpers of the output entry points and the product picture: PNG
// files read back and decoded, and the temporary files of a folder.
#pragma once

#include <string>
#include <vector>

struct QdDecodedPng {
  int width = 0, height = 0;
  int colourType = -1;        // of the IHDR chunk: 6 is RGBA
  std::vector<unsigned> argb;  // top row first
  unsigned at(int x, int y) const { return argb[y * width + x]; }
};

// Reads the PNG bytes: the signature and IHDR by hand, the pixels through
// GDI+. false when the bytes are no PNG.
bool qdDecodePng(const std::vector<unsigned char> &bytes, QdDecodedPng *out);
bool qdReadPngFile(const std::wstring &path, QdDecodedPng *out);
std::vector<unsigned char> qdReadFileBytes(const std::wstring &path);
void qdWriteFileBytes(const std::wstring &path, const std::string &bytes);
// The names of the files in the folder whose names start with the prefix.
std::vector<std::wstring> qdFilesStartingWith(const std::wstring &folder,
                                              const std::wstring &prefix);
std::wstring qdTempFolder();
