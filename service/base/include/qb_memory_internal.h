// The heap's internals for the library's own subsystems and tests
// (qb_memory.cpp): the one test seam and the look-aside cache.
//
// Every allocation and resize of the library goes through one replaceable
// function, so a test can make memory run short (or move blocks) anywhere in
// the library. In front of the heap's own function sits a small cache of
// released small blocks (up to 512 bytes, a few per size class) that later
// allocations of a covered size take back without heap calls. While a test's
// function is in place, every allocation goes to it and none to the cache.
// Cached blocks are blocks of the process heap; the library's unload frees
// them.
#pragma once

#include <stddef.h>

// Resizes `block` to `bytes` (a null block: allocates); null on failure with
// the block untouched. Blocks must stay releasable by the heap (HeapFree).
typedef void* (*QbReallocFn)(void* block, size_t bytes);

// Replaces the function (null restores the heap's own); answers the previous.
QbReallocFn qb_set_realloc_for_test(QbReallocFn fn);

// Frees every block the cache holds (the cache stays in use).
void qb_free_cached_blocks();
// How many released blocks the cache holds now.
unsigned qb_cached_block_count();
