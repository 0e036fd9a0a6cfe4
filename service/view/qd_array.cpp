// The engine's growable record array qdarray, and two small helpers used
// throughout the engine: a rectangle outline and one line of a prompt.
#include <cstdlib>
#include <cstring>

#include "qd_handle.h"
#include "win32.h"

// Allocates nothing; the record size is fixed for the array's life.
void qdarray_init(qdarray *array, int record_size) {
  array->items = nullptr;
  array->count = 0;
  array->record_size = record_size;
}

// Grows the block by exactly one record and copies record_size bytes from record into the new last
// slot. If realloc fails, the old records are freed as well and the array is left empty, with the
// warning and -2.
int qdarray_append(qdarray *array, const void *record) {
  const size_t size = static_cast<size_t>(array->record_size);
  void *grown = std::realloc(array->items, (static_cast<size_t>(array->count) + 1) * size);
  if (!grown) {
    std::free(array->items);
    array->items = nullptr;
    array->count = 0;
    qd_warning("qdarray out of memory (1)");
    return -2;
  }
  array->items = grown;
  std::memcpy(static_cast<char *>(grown) + array->count * size, record, size);
  ++array->count;
  return 0;
}

// Keeps the order by shifting every later record down one slot; the block is not shrunk. An index
// outside 0 to count - 1 answers -1.
int qdarray_remove(qdarray *array, int index) {
  if (index < 0 || index >= array->count) return -1;
  const size_t size = static_cast<size_t>(array->record_size);
  char *items = static_cast<char *>(array->items);
  std::memmove(items + index * size, items + (index + 1) * size,
               static_cast<size_t>(array->count - index - 1) * size);
  --array->count;
  return 0;
}

void *qdarray_at(const qdarray *array, int index) {
  if (index < 0 || index >= array->count) return nullptr;
  return static_cast<char *>(array->items) + static_cast<size_t>(index) * array->record_size;
}

// Keeps record_size, so the array can be appended to again without a new init.
void qdarray_free(qdarray *array) {
  std::free(array->items);
  array->items = nullptr;
  array->count = 0;
}

void qd_draw_rect_outline(HDC dc, int left, int top, int right, int bottom) {
  MoveToEx(dc, left, top, nullptr);
  LineTo(dc, right, top);
  LineTo(dc, right, bottom);
  LineTo(dc, left, bottom);
  LineTo(dc, left, top);
}

// Copies the '|'-separated line number index into out, at most n - 1 characters plus the
// terminator. Example: "Show first point|of the polyline" with index 1 gives "of the polyline". It
// answers 0, with out left empty when n > 0, for a null text, too few lines or an empty line.
int qd_prompt_line(wchar_t *out, const char *text, int index, int n) {
  if (n > 0) out[0] = 0;
  const char *p = text;
  for (int skipped = 0; p && skipped < index; ++skipped) {
    p = std::strchr(p, '|');
    if (p) ++p;
  }
  if (!p || *p == 0 || *p == '|' || n <= 0) return 0;
  int k = 0;
  for (; p[k] && p[k] != '|' && k < n - 1; ++k) {
    out[k] = static_cast<wchar_t>(static_cast<short>(static_cast<signed char>(p[k])));
  }
  out[k] = 0;
  return 1;
}
