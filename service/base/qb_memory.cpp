// The library's heap: the process heap behind one replaceable resize
// function, and the release functions under all their exported names.
#include "qb_memory.h"

#include <limits.h>

#include "qb_memory_internal.h"
#include "win32.h"

namespace {

void* heap_realloc(void* block, size_t bytes) {
  if (!block) return HeapAlloc(GetProcessHeap(), 0, bytes);
  return HeapReAlloc(GetProcessHeap(), 0, block, bytes);
}

QbReallocFn g_realloc = heap_realloc;

short release_block(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
  return 0;
}

}  // namespace

QbReallocFn qb_set_realloc_for_test(QbReallocFn fn) {
  const QbReallocFn old = g_realloc;
  g_realloc = fn ? fn : heap_realloc;
  return old;
}

void* qb_alloc_mem(unsigned size) { return g_realloc(nullptr, size); }
void* qb_realloc_mem(void* block, unsigned size) { return g_realloc(block, size); }
void* gm_realloc_mem(void* block, size_t bytes) {
  if (bytes > UINT_MAX) return nullptr;
  return g_realloc(block, bytes);
}

short qbreleaserec(void* block) { return release_block(block); }
short qbreleaseatt(void* block) { return release_block(block); }
short qbreleaseahm(void* block) { return release_block(block); }
short qbreleasestreambuf(void* block) { return release_block(block); }
short gm_free_mem(void* block) { return release_block(block); }
void qb_free_mem(void* block) { release_block(block); }
void qm_release_streambuf(void* block) { release_block(block); }
