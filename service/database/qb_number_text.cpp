/*
 * Converts between doubles and text regardless of the C locale's decimal separator. Reading maps
 * both ',' and '.' to the locale's point before calling strtod. Formatting sizes the string with
 * _scprintf and then prints into it with _snprintf.
 */
#include "qb_number_text.h"

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {
const size_t kMaxNumberLen = 39;
}

bool fncReadNumber(const char* text, double& x) {
  x = 0;
  if (!text) return false;
  const size_t n = std::strlen(text);
  if (n < 1 || n > kMaxNumberLen) return false;

  const lconv* conv = std::localeconv();
  const char point = conv && conv->decimal_point && conv->decimal_point[0]
                         ? conv->decimal_point[0] : '.';
  char local[kMaxNumberLen + 1];
  for (size_t i = 0; i <= n; ++i) {
    local[i] = (text[i] == ',' || text[i] == '.') ? point : text[i];
  }
  char* end = nullptr;
  const double value = std::strtod(local, &end);
  // Only text with no leading number fails. Trailing characters after the number are accepted and
  // ignored.
  if (end == local) return false;
  x = value;
  return true;
}

std::string qbFormatNumber(const char* format, double x) {
  const int n = _scprintf(format, x);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  _snprintf(&s[0], s.size(), format, x);
  s.resize(static_cast<size_t>(n));
  return s;
}
