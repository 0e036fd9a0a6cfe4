/*
 * Keeps a growable block of fixed-size records. Init sets an empty block, and append reallocates
 * to exactly count + 1 items and copies the new item to the end. At and get read by index, and
 * copy rebuilds one array from another through append. Empty only zeroes the count, while free
 * also releases the block. Growth is one item per append, so n appends cost n reallocations.
 */
#include "qm_record_array.h"

#include <cstdlib>
#include <cstring>

void qm_record_array_init(qm_record_array* array, int item_size) {
  array->items = nullptr;
  array->count = 0;
  array->item_size = item_size;
}

int qm_record_array_append(qm_record_array* array, const void* item) {
  const size_t size = static_cast<size_t>(array->item_size);
  // Refuses to grow for a non-positive item size, a negative count or a count already at INT_MAX,
  // so the byte size is never taken from a wrapped int; those cases take the failure path.
  void* grown = array->item_size > 0 && array->count >= 0 && array->count < 0x7fffffff
                    ? std::realloc(array->items, (static_cast<size_t>(array->count) + 1) * size)
                    : nullptr;
  if (!grown) {
    // When realloc fails, the old block stays in items but the count is zeroed, so every stored
    // item is dropped.
    array->count = 0;
    return -1;
  }
  array->items = grown;
  std::memcpy(static_cast<char*>(grown) + static_cast<size_t>(array->count) * size, item, size);
  ++array->count;
  return 0;
}

void* qm_record_array_at(const qm_record_array* array, int index) {
  if (!array->items || index < 0 || index >= array->count) return nullptr;
  return static_cast<char*>(array->items) + static_cast<size_t>(index) * array->item_size;
}

void qm_record_array_get(const qm_record_array* array, int index, void* out) {
  const void* item = qm_record_array_at(array, index);
  if (item) {
    std::memcpy(out, item, static_cast<size_t>(array->item_size));
  } else if (array->item_size > 0) {
    std::memset(out, 0, static_cast<size_t>(array->item_size));
  }
}

void qm_record_array_copy(qm_record_array* dest, const qm_record_array* source) {
  dest->count = 0;
  dest->item_size = source->item_size;
  for (int i = 0; i < source->count; ++i) {
    if (qm_record_array_append(dest, qm_record_array_at(source, i)) != 0) return;
  }
}

void qm_record_array_empty(qm_record_array* array) { array->count = 0; }

void qm_record_array_free(qm_record_array* array) {
  std::free(array->items);
  array->items = nullptr;
  array->count = 0;
}
