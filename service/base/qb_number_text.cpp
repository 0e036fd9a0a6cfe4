#include "qb_number_text_internal.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

const size_t kMaxNumberLen = 39;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of text: blanks, a sign, digits
// with at most one decimal point (and at least one digit), an exponent. The
// run-time library would also read hexadecimal numbers, "INF" and "NAN",
// which no product value means: "0X10" is the number 0 followed by ignored
// characters, "NAN" is no number.
size_t decimalPrefix(const char* text, char point) {
  size_t i = 0;
  while (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')) ++i;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (isDigit(text[i])) ++i, ++digits;
  if (text[i] == point) {
    ++i;
    while (isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (text[i] == 'e' || text[i] == 'E') {
    ++i;
    if (text[i] == '+' || text[i] == '-') ++i;
    if (isDigit(text[i])) {
      while (isDigit(text[i])) ++i;
      end = i;
    }
  }
  return end;
}

}  // namespace

bool fncReadNumber(const char* text, double& x) {
  x = 0;
  if (!text) return false;
  const size_t n = std::strlen(text);
  if (n < 1 || n > kMaxNumberLen) return false;

  const lconv* conv = std::localeconv();
  const char point =
      conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
  char local[kMaxNumberLen + 1];
  for (size_t i = 0; i <= n; ++i) {
    local[i] = (text[i] == ',' || text[i] == '.') ? point : text[i];
  }
  const size_t length = decimalPrefix(local, point);
  if (length == 0) return false;
  local[length] = '\0';
  char* end = nullptr;
  const double value = std::strtod(local, &end);
  if (end == local || !std::isfinite(value)) return false;  // "1E999" is out of range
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
