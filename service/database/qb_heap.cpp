// The engine heap: every block the engine hands to callers comes from here
// and goes back through qbreleaserec (or one of its other names).
#include <atomic>

#include "qb_frame.h"
#include "win32.h"

namespace {
// Allocations left before a simulated failure; -1 never fails.
std::atomic<int> g_allocationsLeft{-1};

bool simulated_failure() {
  int left = g_allocationsLeft.load();
  while (left >= 0) {
    if (left == 0) return true;
    if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) return false;
  }
  return false;
}

short release_block(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
  return 0;
}
}  // namespace

void qb_fail_allocations_after(int n) { g_allocationsLeft = n; }

void* qb_alloc_mem(unsigned size) {
  if (simulated_failure()) return nullptr;
  return HeapAlloc(GetProcessHeap(), 0, size);
}

void* qb_realloc_mem(void* block, unsigned size) {
  if (!block) return qb_alloc_mem(size);
  if (simulated_failure()) return nullptr;
  return HeapReAlloc(GetProcessHeap(), 0, block, size);
}

short qbreleaserec(void* block) { return release_block(block); }
short qbreleaseatt(void* block) { return release_block(block); }
short qbreleaseahm(void* block) { return release_block(block); }
short qbreleasestreambuf(void* block) { return release_block(block); }
short gm_free_mem(void* block) { return release_block(block); }
