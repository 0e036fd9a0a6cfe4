// CWsz: conversion from and to 8-bit texts of Windows code pages, and the clipboard.
//
// The engine's charsets are the Windows code pages 1250 to 1257 and UTF-8; the char* members
// without a code page use the process's ANSI page. Conversions use no flags: bytes a page does
// not define become replacement characters rather than failures.
#include <cstring>
#include <memory>

#include "CWsz.h"
#include "text_units.h"
#include "win32.h"

using kzs::allocUnits;
using kzs::kMaxTextUnits;

namespace {

// 8-bit texts get byte length + 4 code units: no code page yields more units than bytes.
constexpr int kMultiByteSlack = 4;

}  // namespace

const CWsz& CWsz::cpy(const char* text, int codePage) {
  if (!text || !*text) {
    makeEmpty();
    return *this;
  }
  size_t bytes = strlen(text);
  if (bytes > static_cast<size_t>(kMaxTextUnits - kMultiByteSlack)) {
    makeEmpty();
    return *this;
  }
  int units = static_cast<int>(bytes) + kMultiByteSlack;
  wchar_t* converted = allocUnits(units);
  if (converted && MultiByteToWideChar(static_cast<UINT>(codePage), 0, text,
                                       static_cast<int>(bytes), converted, units - 1) == 0) {
    free(converted);  // unknown code page: the empty text
    converted = nullptr;
  }
  adopt(converted, units);
  return *this;
}

const CWsz& CWsz::operator=(const char* text) { return cpy(text, CP_ACP); }

const CWsz& CWsz::cat(const char* text) {
  if (!text || !*text) return *this;
  size_t bytes = strlen(text);
  int cur = len();
  if (static_cast<long long>(cur) + bytes > kMaxTextUnits) {
    makeEmpty();
    return *this;
  }
  std::unique_ptr<wchar_t, kzs::FreeDeleter> converted(allocUnits(bytes + 1LL));
  int n = converted ? MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), converted.get(),
                                          static_cast<int>(bytes))
                    : 0;
  if (n == 0) {
    makeEmpty();
    return *this;
  }
  // 8-bit appends size the buffer by the byte count, which covers every converted text.
  if (growTo(cur + static_cast<int>(bytes) + 1)) appendUnits(converted.get(), n);
  return *this;
}

char* CWsz::toMultiByte(char* buffer, int size, int codePage) const {
  if (!buffer || size <= 0) return buffer;
  buffer[0] = 0;
  if (len() == 0) return buffer;
  UINT page = static_cast<UINT>(codePage);
  if (WideCharToMultiByte(page, 0, m_text, -1, buffer, size, nullptr, nullptr) == 0) {
    // Too small a buffer: write the longest prefix that fits, whole characters only.
    buffer[0] = 0;
    int needed = WideCharToMultiByte(page, 0, m_text, -1, nullptr, 0, nullptr, nullptr);
    if (needed > 0) {
      std::unique_ptr<char, kzs::FreeDeleter> whole(static_cast<char*>(malloc(needed)));
      if (whole &&
          WideCharToMultiByte(page, 0, m_text, -1, whole.get(), needed, nullptr, nullptr) > 0) {
        int cut = size - 1;
        // A UTF-8 sequence is cut before its lead byte rather than in the middle.
        if (page == CP_UTF8)
          while (cut > 0 && (static_cast<unsigned char>(whole.get()[cut]) & 0xC0) == 0x80) --cut;
        memcpy(buffer, whole.get(), cut);
        buffer[cut] = 0;
      }
    }
  }
  buffer[size - 1] = 0;
  return buffer;
}

char* CWsz::toAnsi(char* buffer, int size) const { return toMultiByte(buffer, size, CP_ACP); }

char* CWsz::toUtf8(char* buffer, int size) const { return toMultiByte(buffer, size, CP_UTF8); }

bool CWsz::toClipboard() const {
  if (!OpenClipboard(nullptr)) return false;
  bool ok = EmptyClipboard() != 0;
  int n = len();
  if (ok && n > 0) {
    SIZE_T bytes = static_cast<SIZE_T>(n) * 2 + 20;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    void* locked = block ? GlobalLock(block) : nullptr;
    if (locked) {
      memcpy(locked, m_text, (static_cast<size_t>(n) + 1) * sizeof(wchar_t));
      GlobalUnlock(block);
      ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    } else {
      ok = false;
    }
    // The clipboard owns the block only once it has taken it.
    if (!ok && block) GlobalFree(block);
  }
  CloseClipboard();
  return ok;
}
