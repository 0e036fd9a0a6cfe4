// A family id as a pattern of segments: '*' segments match any segment of a
// product id; a longer id segment is accepted.
#include "family_pattern.h"

#include <string.h>

namespace zan {
namespace {

bool is_separator(char c) { return c != 0 && strchr(" +-./", c) != nullptr; }

// End of the segment that starts at i: the next separator after i, or end.
size_t segment_end(const char* text, size_t i, size_t end) {
  size_t j = i + 1;
  while (j < end && !is_separator(text[j])) ++j;
  return j < end ? j : end;
}

}  // namespace

int family_member(const char* pattern, const char* id) {
  const size_t end = strlen(pattern);
  const char* star = strchr(pattern, '*');
  const size_t pos = star ? static_cast<size_t>(star - pattern) : end;
  const size_t idEnd = strlen(id);
  if (idEnd >= end && strncmp(id, pattern, end) == 0) return -1;  // the family itself
  if (idEnd < pos || strncmp(id, pattern, pos) != 0) return 1;
  size_t i = pos;
  size_t j = pos;
  if (j < idEnd && is_separator(id[j])) ++j;
  for (;;) {
    size_t pe = segment_end(pattern, i, end);
    size_t ie = segment_end(id, j, idEnd);
    if (pattern[i] != '*') {
      size_t n = pe - i;
      if (ie - j < n || strncmp(pattern + i, id + j, n) != 0) return -1;
    }
    if (pe >= end) return 0;
    if (ie >= idEnd || pattern[pe] != id[ie]) return -1;
    i = pe + 1;
    j = ie + 1;
  }
}

}  // namespace zan
