// List items and fixed fields.
#include <string.h>

#include "gw_util.h"

int gwgetsubstring(char* out, const char* list, const char* separators, int index, int length) {
  if (out && length > 0) out[0] = 0;
  if (!out || length <= 0 || !list || index < 0) return 0;
  const char* seps = separators ? separators : "";
  const char* start = list;
  for (int i = 0; i < index; ++i) {
    size_t n = strcspn(start, seps);
    if (start[n] == 0) return 0;  // the list ends before the item
    start += n + 1;
  }
  // The empty piece after a closing separator (or of an empty list) is no item.
  if (*start == 0) return 0;
  size_t n = strcspn(start, seps);
  if (n > static_cast<size_t>(length - 1)) n = static_cast<size_t>(length - 1);
  memcpy(out, start, n);
  out[n] = 0;
  return 1;
}

char* gwmakesz(char* out, const char* field, int length) {
  if (!out) return out;
  size_t n = 0;
  if (field && length > 0) {
    while (n < static_cast<size_t>(length) && field[n]) ++n;
    memcpy(out, field, n);
  }
  out[n] = 0;
  return out;
}

int gwgetcmdctlID(WPARAM wparam) { return static_cast<int>(LOWORD(wparam)); }
