// The heap's one test seam (qb_memory.cpp): every allocation and resize of the
// library goes through one replaceable function, so a test can make memory
// run short (or move blocks) anywhere in the library.
#pragma once

#include <stddef.h>

// Resizes `block` to `bytes` (a null block: allocates); null on failure with
// the block untouched. Blocks must stay releasable by the heap (HeapFree).
typedef void* (*QbReallocFn)(void* block, size_t bytes);

// Replaces the function (null restores the heap's own); answers the previous.
QbReallocFn qb_set_realloc_for_test(QbReallocFn fn);
