// Tracked memory of the runtime library: the allocator behind the global new
// and delete of the radiator program's modules.
//
// Contract
// - MT_Alloc gives a block of at least `size` bytes (16-byte aligned; size 0
//   gives a valid block) or NULL. MT_Realloc moves a block to a new size and
//   answers the new block, or NULL with the old block still valid; a NULL
//   block is allocated afresh, size 0 frees the block and answers NULL.
//   MT_Free frees a block; NULL does nothing.
// - `file` and `line` name the caller's source (NULL and 0 from global new
//   and delete); they are kept only for the report of unfreed blocks.
// - Every block carries a tag in front of it: freeing or resizing a pointer
//   whose tag is not that of a live block (a foreign pointer, a second free
//   of a block whose memory the heap still holds) changes nothing and is
//   reported to the debug log (PDebug::Error).
// - MT_SetMode(track, dumpAtUnload): with `track` set, blocks allocated from
//   then on are listed until they are freed; with `dumpAtUnload` set, the
//   listed blocks still live when the library unloads are reported to the
//   debug log. The radiator program runs with (false, false): nothing is
//   listed, nothing is reported.
// - MT_DumpUnfreed reports every listed live block to the debug log (one
//   warning each, with size, file and line) and answers their number.
// - All functions may be called from any thread.
#pragma once

#include <stddef.h>

#include "selkar_export.h"

SELKAR_CAPI void MT_SetMode(bool track, bool dumpAtUnload);
SELKAR_CAPI void* MT_Alloc(size_t size, const char* file, int line);
SELKAR_CAPI void* MT_Realloc(void* block, size_t size, const char* file, int line);
SELKAR_CAPI void MT_Free(void* block, const char* file, int line);
SELKAR_CAPI long MT_DumpUnfreed(void);
