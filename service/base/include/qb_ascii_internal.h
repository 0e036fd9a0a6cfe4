// Case folding of the formula evaluator and the variable sets: only the
// letters a to z fold, whatever the locale, so stored product rules compare
// the same on every machine.
#pragma once

inline char qbAsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// strcmp with a to z folded to upper case: <0, 0 or >0.
inline int qbAsciiCompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(qbAsciiUpper(*a));
    const unsigned char cb = static_cast<unsigned char>(qbAsciiUpper(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}
