// pstr: an owned text in 8-bit (ANSI code page) and UTF-16 forms.
#include "pstr.h"

#include <string.h>
#include <wchar.h>

#include "selkar_win32.h"

namespace {

// Copies exactly n characters, so text need not be terminated at n; the result is always
// terminated.
char* copy_narrow(const char* text, size_t n) {
  char* out = new char[n + 1];
  memcpy(out, text, n);
  out[n] = 0;
  return out;
}

wchar_t* copy_wide(const wchar_t* text, size_t n) {
  wchar_t* out = new wchar_t[n + 1];
  wmemcpy(out, text, n);
  out[n] = 0;
  return out;
}

// The size Windows gives counts the terminator, so n <= 1 means an empty text or a failed
// conversion; both give an empty copy.
char* to_narrow(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return copy_narrow("", 0);
  char* out = new char[static_cast<size_t>(n)];
  WideCharToMultiByte(CP_ACP, 0, text, -1, out, n, nullptr, nullptr);
  out[n - 1] = 0;
  return out;
}

wchar_t* to_wide(const char* text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return copy_wide(L"", 0);
  wchar_t* out = new wchar_t[static_cast<size_t>(n)];
  MultiByteToWideChar(CP_ACP, 0, text, -1, out, n);
  out[n - 1] = 0;
  return out;
}

}  // namespace

// Starts with only the 8-bit form; the UTF-16 form is built on first request.
pstr::pstr() : m_narrow(copy_narrow("", 0)), m_wide(nullptr) {}

pstr::pstr(const char* text) : pstr() { fromchar(text); }

pstr::pstr(const wchar_t* text) : pstr() { fromwchar_t(text); }

pstr::pstr(const pstr& other) : m_narrow(nullptr), m_wide(nullptr) {
  if (other.m_narrow) m_narrow = copy_narrow(other.m_narrow, strlen(other.m_narrow));
  if (other.m_wide) m_wide = copy_wide(other.m_wide, wcslen(other.m_wide));
}

// Copies before clearing, so a failed allocation leaves this object unchanged. The copy's pointers
// are then nulled so its destructor frees nothing.
pstr& pstr::operator=(const pstr& other) {
  if (this != &other) {
    pstr copy(other);
    clear();
    m_narrow = copy.m_narrow;
    m_wide = copy.m_wide;
    copy.m_narrow = nullptr;
    copy.m_wide = nullptr;
  }
  return *this;
}

pstr::~pstr() { clear(); }

void pstr::clear() {
  delete[] m_narrow;
  delete[] m_wide;
  m_narrow = nullptr;
  m_wide = nullptr;
}

// Setting one form drops both. The other form is derived again from the new text only when asked
// for.
pstr& pstr::fromchar(const char* text) {
  char* copy = copy_narrow(text ? text : "", text ? strlen(text) : 0);
  clear();
  m_narrow = copy;
  return *this;
}

pstr& pstr::fromwchar_t(const wchar_t* text) {
  wchar_t* copy = copy_wide(text ? text : L"", text ? wcslen(text) : 0);
  clear();
  m_wide = copy;
  return *this;
}

// Converts once and keeps the result, so both forms stay cached until the next fromchar or
// fromwchar_t.
const char* pstr::tochar() const {
  if (!m_narrow) m_narrow = to_narrow(m_wide);
  return m_narrow;
}

const wchar_t* pstr::towchar_t() const {
  if (!m_wide) m_wide = to_wide(m_narrow);
  return m_wide;
}
