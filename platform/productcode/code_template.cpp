// Product codes from code templates: placeholders of size letters with an
// optional port and format, filled from a size record.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "ZAN131x32.h"

namespace {

enum SizeKind : short { kCircular = 0, kRectangular = 1 };

// One size a placeholder can read.
struct Size {
  short kind;
  short width;     // rectangular
  short height;    // rectangular
  short diameter;  // circular
};

// Port 1 and 4 to 9 read the given size; ports 2 and 3 a circular size of
// diameter 0, as for a radiator with no second or third connection.
Size size_of_port(const short record[3], int port) {
  if (port == 2 || port == 3) return {kCircular, 0, 0, 0};
  if (record[0] == kRectangular) return {kRectangular, record[1], record[2], 0};
  return {kCircular, 0, 0, record[1]};
}

// The value of a letter, or false when the letter does not fit the size.
bool letter_value(char letter, const Size& size, double angle, short* value) {
  switch (letter) {
    case 'A':
      *value = static_cast<short>(floor(angle / 5 + 0.5) * 5);
      return true;
    case 'B':
    case 'H':
      if (size.kind != kRectangular) return false;
      *value = letter == 'B' ? size.width : size.height;
      return true;
    case 'D':
      if (size.kind != kCircular) return false;
      *value = size.diameter;
      return true;
    default:
      return false;
  }
}

// Reads an optional count digit and a unit ("mm", "cm", "dm") up to the
// closing '}'; *p is left after the '}'. False for anything else.
bool read_format(const char** p, int* count, int* divisor) {
  const char* s = *p;
  *count = -1;
  if (*s >= '0' && *s <= '9') *count = *s++ - '0';
  if (strncmp(s, "mm", 2) == 0)
    *divisor = 1;
  else if (strncmp(s, "cm", 2) == 0)
    *divisor = 10;
  else if (strncmp(s, "dm", 2) == 0)
    *divisor = 100;
  else
    return false;
  s += 2;
  if (*s != '}') return false;
  *p = s + 1;
  return true;
}

std::string print_value(short value, int count, int divisor) {
  char text[32];
  short v = static_cast<short>(value / divisor);  // truncated toward zero
  if (divisor != 1 || count > 0) {
    int width = count > 0 ? count : 0;
    snprintf(text, sizeof text, "%*.*hd", width, width, v);
  } else {
    snprintf(text, sizeof text, "%hd", v);
  }
  return text;
}

// Expands one placeholder starting after its '{'; false when it is refused.
bool expand_placeholder(const char** p, const short record[3], double angle, std::string& out) {
  const char* s = *p;
  if (!*s) return false;
  char letter = *s++;
  int port = 1;
  if (*s >= '1' && *s <= '9')
    port = *s++ - '0';
  else if (*s != ':' && *s != '}')
    return false;
  short value = 0;
  if (!letter_value(letter, size_of_port(record, port), angle, &value)) return false;
  int count = -1;
  int divisor = 1;
  if (*s == '}') {
    ++s;
  } else {
    while (*s == ':') ++s;
    if (*s == '}')
      ++s;
    else if (!read_format(&s, &count, &divisor))
      return false;
  }
  out += print_value(value, count, divisor);
  *p = s;
  return true;
}

bool build_code(const char* codeTemplate, const short record[3], double angle, std::string& out) {
  for (const char* p = codeTemplate; *p;) {
    if (*p != '{') {
      out += *p++;
      continue;
    }
    ++p;
    if (!expand_placeholder(&p, record, angle, out)) return false;
  }
  return true;
}

}  // namespace

int zan_build_code_ds(char* out, const char* codeTemplate, const short size[3], int reserved) {
  (void)reserved;  // always 0: the angle of a radiator's code
  if (!out) return -1;
  out[0] = 0;
  if (!codeTemplate || !size) return -1;
  std::string code;
  if (!build_code(codeTemplate, size, 0.0, code) || code.size() > ZAN_CODE_SIZE - 1) return -1;
  memcpy(out, code.c_str(), code.size() + 1);
  return 0;
}
