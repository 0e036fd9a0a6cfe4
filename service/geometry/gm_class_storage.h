// Storage of the kernel's list classes (internal): one block of items from
// the kernel's allocator, with its length and capacity.
#pragma once

#include <string.h>

#include "gm_memory.h"

// Frees the block; length and capacity become 0.
template <class T>
void gmListFree(T *&items, int &length, int &capacity) {
  qb_free_mem(items);
  items = nullptr;
  length = 0;
  capacity = 0;
}

// Resizes the block to exactly newCapacity items. When that fails (also for
// a capacity below 1) the storage is given up: the list is left empty with no
// block, and false.
template <class T>
bool gmListResize(T *&items, int &length, int &capacity, int newCapacity) {
  size_t bytes;
  void *block =
      gmArrayBytes(newCapacity, sizeof(T), &bytes) ? gm_realloc_mem(items, bytes) : nullptr;
  if (!block) {
    gmListFree(items, length, capacity);
    return false;
  }
  items = static_cast<T *>(block);
  capacity = newCapacity;
  return true;
}

// Moves the items from i on up one place (the block has room) and counts
// the new item at i, which the caller writes.
template <class T>
void gmListOpenGap(T *items, int &length, int i) {
  memmove(items + i + 1, items + i, (length - i) * sizeof(T));
  ++length;
}

// Removes item i, the later ones moving down; false when i is out of range.
template <class T>
bool gmListRemoveAt(T *items, int &length, int i) {
  if (i < 0 || i >= length) return false;
  memmove(items + i, items + i + 1, (length - i - 1) * sizeof(T));
  --length;
  return true;
}
