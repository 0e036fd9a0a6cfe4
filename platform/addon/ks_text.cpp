// Small text helpers of the add-on.
#include "ks_text.h"

#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

// Equal length plus a case-insensitive prefix test gives whole-text equality ignoring case, so
// "abc" matches "ABC" but not "abcd".
bool ksSameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && ksStartsWith(a, b);
}

// Characters are compared one by one after towupper, so the result follows the C locale's case
// mapping; an empty prefix always matches.
bool ksStartsWith(const std::wstring& text, const std::wstring& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  return true;
}

// Only space, tab, CR and LF are trimmed; a text made only of those gives an empty result.
std::wstring ksTrim(const std::wstring& text) {
  size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return L"";
  size_t last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::wstring ksFormat(const wchar_t* format, ...) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list args;
    va_start(args, format);
    // When the text does not fit, the call returns a negative count or one that reaches the size,
    // so the buffer doubles and the arguments are read again from a fresh va_start.
    int n = _vsnwprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

// Values within 5e-7 of zero print as 0 because %f keeps six decimals, so -0.0000004 would
// otherwise show as "-0.000000".
std::wstring ksTriple(double x, double y, double z) {
  // No "-0.000000" from rounding noise of a transformation.
  auto clean = [](double v) { return std::fabs(v) < 5e-7 ? 0.0 : v; };
  return ksFormat(L"%f %f %f", clean(x), clean(y), clean(z));
}

// Each number must start where the last one ended (wcstod skips leading blanks), and after the
// third only blanks may follow: "1 2 3" passes, while "1 2" and "1 2 3 4" fail. Outputs read
// before a failing number are already written.
bool ksParseTriple(const std::wstring& text, double& x, double& y, double& z) {
  double* values[3] = {&x, &y, &z};
  const wchar_t* p = text.c_str();
  for (double* value : values) {
    wchar_t* end = nullptr;
    double v = std::wcstod(p, &end);
    if (end == p) return false;
    *value = v;
    p = end;
  }
  return ksTrim(p).empty();
}

bool ksParseInt(const std::wstring& text, int& value) {
  std::wstring t = ksTrim(text);
  if (t.empty()) return false;
  wchar_t* end = nullptr;
  long v = std::wcstol(t.c_str(), &end, 10);
  // A leftover character after the digits refuses the text, e.g. "12a"; surrounding blanks were
  // trimmed first.
  if (*end || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

std::string ksToUtf8(const std::wstring& text) {
  // The first call only measures the UTF-8 length and the second writes into a string of exactly
  // that size; empty text gives an empty string.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

std::wstring ksFromUtf8(const std::string& text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}
