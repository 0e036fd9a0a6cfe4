// The kernel's memory (internal): array sizes, and the library's one heap
// that every kernel block comes from (gm_realloc_mem and the release
// functions in qb_memory.h, the test seam qb_set_realloc_for_test in
// qb_memory_internal.h), so that gm_poly_release frees any of them.
#pragma once

#include <stddef.h>

#include "qb_memory.h"
#include "qb_memory_internal.h"

// The byte size of n records of `size` bytes; false when n < 1 or the size
// does not fit the address space.
bool gmArrayBytes(long long n, size_t size, size_t *bytes);
