// The library's heap: one allocator for every block that any subsystem of the
// library hands out.
//
// Contract
// - Every heap block a function of the library hands out (record buffers,
//   attribute copies, attachments, wide texts, stream buffers, point lists,
//   gm_realloc_mem blocks) comes from this one heap, so that any release
//   function below frees any of them, whichever subsystem made it.
// - Allocation answers null when memory is short; a failed resize leaves the
//   old block valid and unchanged. A null block is allocated afresh.
// - Release accepts null and does nothing with it. The short forms always
//   answer 0.
// - No function throws.
#pragma once

#include <stddef.h>

#include "KelvZanExport.h"

// A new block of `size` bytes (uninitialised), or null.
KZS_CAPI void* qb_alloc_mem(unsigned size);
// Resizes a block, contents kept up to the smaller size.
KZS_CAPI void* qb_realloc_mem(void* block, unsigned size);
// The same with a byte count of the platform's size (null above 4 GiB).
KZS_CAPI void* gm_realloc_mem(void* block, size_t bytes);

// Frees a block of this heap: one function under each name its callers know.
KZS_CAPI short qbreleaserec(void* block);
KZS_CAPI short qbreleaseatt(void* block);
KZS_CAPI short qbreleaseahm(void* block);
KZS_CAPI short qbreleasestreambuf(void* block);
KZS_CAPI short gm_free_mem(void* block);
KZS_CAPI void qb_free_mem(void* block);
KZS_CAPI void qm_release_streambuf(void* block);
