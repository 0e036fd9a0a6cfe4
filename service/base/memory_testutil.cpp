#include "memory_testutil.h"

#include <atomic>

#include "qb_memory_internal.h"

namespace {
// Allocations left before a simulated failure; -1 never fails.
std::atomic<int> g_allocationsLeft{-1};
QbReallocFn g_next = nullptr;  // the function the counter stands in front of

bool simulated_failure() {
  int left = g_allocationsLeft.load();
  while (left >= 0) {
    if (left == 0) return true;
    if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) return false;
  }
  return false;
}

void* counting_realloc(void* block, size_t bytes) {
  if (simulated_failure()) return nullptr;
  return g_next(block, bytes);
}
}  // namespace

void qb_fail_allocations_after(int n) {
  g_allocationsLeft = n < 0 ? -1 : n;
  if (n >= 0 && !g_next) {
    g_next = qb_set_realloc_for_test(counting_realloc);
  } else if (n < 0 && g_next) {
    qb_set_realloc_for_test(g_next);
    g_next = nullptr;
  }
}
