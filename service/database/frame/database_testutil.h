// Helpers for the engine's tests: scratch folders and little-endian bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the temporary folder, removed with its files at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::wstring path(const wchar_t* name) const { return dir_ + L"\\" + name; }
  const std::wstring& dir() const { return dir_; }
  // Names of the files in the folder.
  std::vector<std::wstring> files() const;

 private:
  std::wstring dir_;
};

std::vector<unsigned char> read_file_bytes(const std::wstring& path);
bool write_file_bytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// Appends little-endian numbers and raw bytes.
struct ByteWriter {
  std::vector<unsigned char> bytes;
  ByteWriter& i16(int v);
  ByteWriter& i32(int32_t v);
  ByteWriter& raw(const void* p, size_t n);
  // A text in a zero-filled field of n bytes.
  ByteWriter& text(const char* s, size_t n);
  ByteWriter& zeros(size_t n);
};

int16_t le16(const std::vector<unsigned char>& b, size_t at);
int32_t le32(const std::vector<unsigned char>& b, size_t at);
