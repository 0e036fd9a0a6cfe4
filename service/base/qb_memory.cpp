// The library's heap: the process heap behind one replaceable resize
// function, a small look-aside cache of released small blocks in front of it,
// and the release functions under all their exported names.
#include "qb_memory.h"

#include <limits.h>

#include <array>
#include <atomic>

#include "qb_memory_internal.h"
#include "win32.h"

namespace {

void* heap_realloc(void* block, size_t bytes) {
  if (!block) return HeapAlloc(GetProcessHeap(), 0, bytes);
  return HeapReAlloc(GetProcessHeap(), 0, block, bytes);
}

// The heap's own function unless a test has put another in its place. Read
// on every allocation, so loaded without ordering (a plain load).
std::atomic<QbReallocFn> g_realloc{heap_realloc};

// --- The look-aside cache ---------------------------------------------------
// A walk through a database hands out one record block per step and takes
// the previous one back, so a release is soon followed by an allocation of
// the same size. The cache keeps a few released small blocks of each size
// class and hands them out again without two heap calls. A cached block is
// still a block of the process heap: the cache only postpones its HeapFree.
//
// A block enters the class of the largest size its HeapSize covers, and an
// allocation takes from the class of the smallest size that covers the
// request, so a block handed out is never smaller than asked. Allocations of
// cacheable sizes that miss the cache ask the heap for the whole class size,
// so that their blocks come back to the class they were asked from.

// 16-byte steps to 128 bytes (a record block of the walk), then steps of a
// quarter or less of the size.
constexpr unsigned kClassBytes[] = {16,  32,  48,  64,  80,  96,  112, 128,
                                    160, 192, 224, 256, 320, 384, 448, 512};
constexpr int kClasses = sizeof kClassBytes / sizeof kClassBytes[0];
constexpr unsigned kLargestCached = kClassBytes[kClasses - 1];
constexpr unsigned kUnit = 16;  // every class size is a multiple of it
constexpr unsigned kUnits = kLargestCached / kUnit;
// The cache is split into stripes chosen by thread, so that threads walking
// at the same time mostly keep to their own cache lines. Each keeps a few
// blocks per class: a walk needs one, and the whole cache holds at most
// 48 KiB.
constexpr int kStripes = 4;
constexpr int kSlotsPerStripe = 4;

// For n units of 16 bytes (0..32): the class an allocation of up to n units
// takes from (the smallest that covers it).
constexpr std::array<signed char, kUnits + 1> classCovering() {
  std::array<signed char, kUnits + 1> table{};
  for (unsigned n = 0, c = 0; n <= kUnits; ++n) {
    while (kClassBytes[c] < n * kUnit) ++c;
    table[n] = static_cast<signed char>(c);
  }
  return table;
}
// For a block of n whole units (1..32): the class it can serve (the
// largest it covers).
constexpr std::array<signed char, kUnits + 1> classCovered() {
  std::array<signed char, kUnits + 1> table{};
  table[0] = -1;  // smaller than the smallest class: never cached
  for (unsigned n = 1, c = 0; n <= kUnits; ++n) {
    while (c + 1 < kClasses && kClassBytes[c + 1] <= n * kUnit) ++c;
    table[n] = static_cast<signed char>(c);
  }
  return table;
}
constexpr std::array<signed char, kUnits + 1> kClassForRequest = classCovering();
constexpr std::array<signed char, kUnits + 1> kClassForBlock = classCovered();

// Each slot holds null or one released block that the cache owns. Taking is
// an atomic exchange with null and keeping a compare-exchange from null, so
// one block has one owner at a time without locks, and since a slot's value
// is only ever a block the cache owns outright, there is nothing stale for a
// compare to mistake (no ABA). Zero-initialised before any code runs (no
// constructor), so releases from other objects' constructors are safe, and
// those from destructors that run after this one's go to the heap.
struct alignas(64) SlotRow {
  std::atomic<void*> slots[kSlotsPerStripe];
};

struct BlockCache {
  SlotRow rows[kStripes][kClasses];
  std::atomic<bool> closed;  // set at unload: later releases go to the heap

  // Thread ids are multiples of 4, given out in turn.
  static int stripe() { return (GetCurrentThreadId() >> 2) & (kStripes - 1); }

  void* take(int c) {
    for (std::atomic<void*>& slot : rows[stripe()][c].slots) {
      if (!slot.load(std::memory_order_relaxed)) continue;
      if (void* block = slot.exchange(nullptr, std::memory_order_acquire)) return block;
    }
    return nullptr;
  }

  bool keep(int c, void* block) {
    for (std::atomic<void*>& slot : rows[stripe()][c].slots) {
      void* empty = nullptr;
      if (!slot.load(std::memory_order_relaxed) &&
          slot.compare_exchange_strong(empty, block, std::memory_order_release,
                                       std::memory_order_relaxed)) {
        return true;
      }
    }
    return false;
  }

  template <class Visit>
  void forEachSlot(Visit visit) {
    for (auto& stripeRows : rows) {
      for (SlotRow& row : stripeRows) {
        for (std::atomic<void*>& slot : row.slots) visit(slot);
      }
    }
  }

  void freeAll() {
    forEachSlot([](std::atomic<void*>& slot) {
      if (void* block = slot.exchange(nullptr)) HeapFree(GetProcessHeap(), 0, block);
    });
  }

  unsigned count() {
    unsigned n = 0;
    forEachSlot([&n](std::atomic<void*>& slot) { n += slot.load() ? 1 : 0; });
    return n;
  }

  // Runs when the library unloads (or the program ends), after its entry
  // point's own unload steps, which may still release blocks.
  ~BlockCache() {
    closed.store(true);
    freeAll();
  }
};

BlockCache g_cache;

void* cached_alloc(size_t bytes) {
  if (bytes > kLargestCached) return HeapAlloc(GetProcessHeap(), 0, bytes);
  const int c = kClassForRequest[(bytes + kUnit - 1) / kUnit];
  if (void* block = g_cache.take(c)) return block;
  return HeapAlloc(GetProcessHeap(), 0, kClassBytes[c]);
}

// A test's function sees every allocation, so none is served from the cache
// while one is in place.
void* allocate(size_t bytes) {
  const QbReallocFn fn = g_realloc.load(std::memory_order_relaxed);
  if (fn != heap_realloc) return fn(nullptr, bytes);
  return cached_alloc(bytes);
}

void* resize(void* block, size_t bytes) {
  if (!block) return allocate(bytes);
  return g_realloc.load(std::memory_order_relaxed)(block, bytes);
}

short release_block(void* block) {
  if (!block) return 0;
  const SIZE_T bytes = HeapSize(GetProcessHeap(), 0, block);  // (SIZE_T)-1 on failure
  if (bytes <= kLargestCached && !g_cache.closed.load(std::memory_order_relaxed)) {
    const int c = kClassForBlock[bytes / kUnit];
    if (c >= 0 && g_cache.keep(c, block)) return 0;
  }
  HeapFree(GetProcessHeap(), 0, block);
  return 0;
}

}  // namespace

QbReallocFn qb_set_realloc_for_test(QbReallocFn fn) {
  return g_realloc.exchange(fn ? fn : heap_realloc);
}

void qb_free_cached_blocks() { g_cache.freeAll(); }
unsigned qb_cached_block_count() { return g_cache.count(); }

void* qb_alloc_mem(unsigned size) { return allocate(size); }
void* qb_realloc_mem(void* block, unsigned size) { return resize(block, size); }
void* gm_realloc_mem(void* block, size_t bytes) {
  if (bytes > UINT_MAX) return nullptr;
  return resize(block, bytes);
}

short qbreleaserec(void* block) { return release_block(block); }
short qbreleaseatt(void* block) { return release_block(block); }
short qbreleaseahm(void* block) { return release_block(block); }
short qbreleasestreambuf(void* block) { return release_block(block); }
short gm_free_mem(void* block) { return release_block(block); }
void qb_free_mem(void* block) { release_block(block); }
void qm_release_streambuf(void* block) { release_block(block); }
