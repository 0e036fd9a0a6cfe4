// The kernel's one allocator (internal). Every block the library hands out
// comes from here, so that gm_poly_release frees any of them.
#pragma once

#include <stddef.h>

// realloc through the replaceable function below; null on failure with the
// block untouched.
void *gmRealloc(void *block, size_t bytes);
void gmFree(void *block);

// The byte size of n records of `size` bytes; false when n < 1 or the size
// does not fit the address space.
bool gmArrayBytes(long long n, size_t size, size_t *bytes);

// Test seam: replaces the reallocation function (null restores the C
// runtime's); answers the previous one.
typedef void *(*GmReallocFn)(void *block, size_t bytes);
GmReallocFn gmSetReallocForTest(GmReallocFn fn);
