// The kernel's array sizes (internal). Blocks themselves come from the
// library's one heap (qb_memory.h, with its test seam in
// qb_memory_internal.h), so that gm_poly_release frees any of them.
#pragma once

#include <stddef.h>

// The byte size of n records of `size` bytes; false when n < 1 or the size
// does not fit the address space.
bool gmArrayBytes(long long n, size_t size, size_t *bytes);
