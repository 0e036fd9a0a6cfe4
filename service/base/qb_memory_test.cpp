// The library's one heap and its test seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "memory_testutil.h"
#include "qb_memory.h"
#include "qb_memory_internal.h"
#include "win32.h"

TEST(Heap, AllocReallocAndRelease) {
  char* p = static_cast<char*>(qb_alloc_mem(4));
  ASSERT_NE(nullptr, p);
  memcpy(p, "abc", 4);
  p = static_cast<char*>(qb_realloc_mem(p, 5000));
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("abc", p);
  EXPECT_EQ(0, qbreleaserec(p));
  void* fresh = qb_realloc_mem(nullptr, 8);
  EXPECT_NE(nullptr, fresh);
  EXPECT_EQ(0, gm_free_mem(fresh));
  EXPECT_EQ(0, qbreleaserec(nullptr));
  EXPECT_EQ(0, qbreleaseatt(nullptr));
  EXPECT_EQ(0, qbreleaseahm(nullptr));
  EXPECT_EQ(0, qbreleasestreambuf(nullptr));
}

TEST(Heap, TheSeamMakesEveryAllocationOfTheLibraryFail) {
  void* kept = qb_alloc_mem(4);
  ASSERT_NE(nullptr, kept);
  qb_fail_allocations_after(1);
  void* one = qb_alloc_mem(4);
  EXPECT_NE(nullptr, one);
  EXPECT_EQ(nullptr, qb_alloc_mem(4));
  EXPECT_EQ(nullptr, gm_realloc_mem(nullptr, 4));
  EXPECT_EQ(nullptr, qb_realloc_mem(kept, 5000));  // a failed resize keeps the block
  qb_fail_allocations_after(-1);
  void* again = qb_alloc_mem(4);
  EXPECT_NE(nullptr, again);
  qbreleaserec(one);
  qbreleaserec(again);
  qb_free_mem(kept);
}

// --- The look-aside cache of released small blocks -------------------------

namespace {

SIZE_T heap_block_bytes(const void* block) { return HeapSize(GetProcessHeap(), 0, block); }

// A byte pattern that differs with the owner, the block and the offset, so
// that a block written by two owners at once fails the check of one.
unsigned char heap_pattern_byte(unsigned owner, unsigned serial, size_t at) {
  return static_cast<unsigned char>(owner * 131u + serial * 31u + static_cast<unsigned>(at) * 7u + 1u);
}
void heap_fill(void* block, size_t bytes, unsigned owner, unsigned serial) {
  unsigned char* p = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < bytes; ++i) p[i] = heap_pattern_byte(owner, serial, i);
}
bool heap_holds_pattern(const void* block, size_t bytes, unsigned owner, unsigned serial) {
  const unsigned char* p = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < bytes; ++i) {
    if (p[i] != heap_pattern_byte(owner, serial, i)) return false;
  }
  return true;
}

}  // namespace

// Every case starts from an empty cache.
class HeapCache : public ::testing::Test {
 protected:
  void SetUp() override {
    qb_free_cached_blocks();
    ASSERT_EQ(0u, qb_cached_block_count());
  }
  void TearDown() override { qb_fail_allocations_after(-1); }
};

// A block the library (or a client, straight from the process heap) releases
// comes back only for requests it covers; the block handed out is usable at
// the size asked, and resizes like any other.
TEST_F(HeapCache, AReleasedBlockServesOnlyTheRequestsItCovers) {
  struct Row {
    const char* name;
    bool fromClient;  // HeapAlloc of exactly `bytes`, not qb_alloc_mem
    unsigned bytes;   // the released block's size as asked
    unsigned ask;     // the next allocation
    bool cached;      // the release kept the block
    bool served;      // the allocation answered that very block
  } const rows[] = {
      {"a record block, asked again", false, 124, 124, true, true},
      {"a record block, asked a little less", false, 124, 113, true, true},
      {"a record block, asked a class less", false, 124, 112, true, false},
      {"a record block, asked more", false, 124, 129, true, false},
      {"an empty block serves one byte", false, 0, 1, true, true},
      {"the largest cached size", false, 512, 512, true, true},
      {"a client's 124 bytes do not cover 124 asked", true, 124, 124, true, false},
      {"a client's 124 bytes cover 112", true, 124, 112, true, true},
      {"a client's 600 bytes go to the heap", true, 600, 500, false, false},
      {"a client's 8 bytes go to the heap", true, 8, 1, false, false},
      {"past the largest cached size", false, 513, 513, false, false},
      {"a large block", false, 100000, 100000, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qb_free_cached_blocks();
    void* released =
        row.fromClient ? HeapAlloc(GetProcessHeap(), 0, row.bytes) : qb_alloc_mem(row.bytes);
    ASSERT_NE(nullptr, released);
    EXPECT_EQ(0, qbreleaserec(released));
    EXPECT_EQ(row.cached ? 1u : 0u, qb_cached_block_count());

    char* block = static_cast<char*>(qb_alloc_mem(row.ask));
    ASSERT_NE(nullptr, block);
    if (row.cached) {
      EXPECT_EQ(row.served, block == released);
    }
    ASSERT_GE(heap_block_bytes(block), row.ask);
    heap_fill(block, row.ask, 1, row.ask);

    qb_fail_allocations_after(0);
    EXPECT_EQ(nullptr, qb_realloc_mem(block, row.ask + 1000));  // a failed resize keeps the block
    qb_fail_allocations_after(-1);
    EXPECT_TRUE(heap_holds_pattern(block, row.ask, 1, row.ask));
    block = static_cast<char*>(qb_realloc_mem(block, row.ask + 1000));
    ASSERT_NE(nullptr, block);
    EXPECT_TRUE(heap_holds_pattern(block, row.ask, 1, row.ask));
    EXPECT_EQ(0, gm_free_mem(block));
  }
}

// Blocks of every size released in any order: whatever the cache hands out
// holds at least what was asked, and the library's own allocations of small
// sizes waste at most 16 bytes or a quarter of the size.
TEST_F(HeapCache, NoBlockHandedOutIsSmallerThanAskedOrWastefullyLarger) {
  for (unsigned bytes = 0; bytes <= 600; bytes += 7) {
    qbreleaserec(HeapAlloc(GetProcessHeap(), 0, bytes));
    qbreleaserec(qb_alloc_mem(bytes));
  }
  ASSERT_GT(qb_cached_block_count(), 0u);
  std::vector<void*> taken;
  for (unsigned ask = 0; ask <= 600; ++ask) {
    void* block = qb_alloc_mem(ask);
    ASSERT_NE(nullptr, block);
    taken.push_back(block);
    ASSERT_GE(heap_block_bytes(block), ask) << "asked " << ask;
  }
  for (void* block : taken) qb_free_mem(block);

  qb_free_cached_blocks();
  for (unsigned ask = 0; ask <= 600; ++ask) {
    void* block = qb_alloc_mem(ask);
    ASSERT_NE(nullptr, block);
    const SIZE_T slack = std::max<SIZE_T>(16, ask / 4);
    EXPECT_LE(heap_block_bytes(block), ask + slack) << "asked " << ask;
    qb_free_mem(block);
  }
}

// While a test's function stands in for the heap, it sees every allocation
// through each entry point, however full the cache is; afterwards the cache
// serves again.
TEST_F(HeapCache, TheTestSeamSeesEveryAllocationPastAFullCache) {
  struct Row {
    const char* name;
    void* (*allocate)();
  } const rows[] = {
      {"qb_alloc_mem", [] { return qb_alloc_mem(124); }},
      {"qb_realloc_mem of null", [] { return qb_realloc_mem(nullptr, 124); }},
      {"gm_realloc_mem of null", [] { return gm_realloc_mem(nullptr, 124); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<void*> warm;
    for (int i = 0; i < 4; ++i) warm.push_back(qb_alloc_mem(124));
    for (void* block : warm) qbreleaserec(block);
    const unsigned cached = qb_cached_block_count();
    ASSERT_GT(cached, 0u);

    qb_fail_allocations_after(1);
    void* first = row.allocate();
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, row.allocate());
    qb_fail_allocations_after(-1);
    EXPECT_EQ(cached, qb_cached_block_count());
    qbreleaserec(first);

    void* again = row.allocate();
    EXPECT_NE(nullptr, again);
    EXPECT_EQ(cached, qb_cached_block_count()) << "one back from the cache, one just released";
    qbreleaserec(again);
  }
}

// Threads allocate, write their own pattern, hold, verify and release blocks
// of mixed sizes through all release functions: a block handed to two
// owners at once would fail one owner's check (or corrupt the heap). The
// cache keeps threads apart by their ids, so enough threads that several
// meet in one part of it.
TEST_F(HeapCache, ThreadsNeverShareABlock) {
  constexpr int kThreads = 8;
  constexpr unsigned kSteps = 40000;
  constexpr int kHeld = 8;
  std::atomic<unsigned> faults{0};
  auto work = [&faults](unsigned owner) {
    struct Held {
      void* block = nullptr;
      unsigned bytes = 0;
      unsigned serial = 0;
    } held[kHeld];
    unsigned seed = owner * 2654435761u + 1;
    for (unsigned serial = 1; serial <= kSteps; ++serial) {
      Held& h = held[serial % kHeld];
      if (h.block && !heap_holds_pattern(h.block, h.bytes, owner, h.serial)) {
        faults.fetch_add(1);  // and left to its other owner to release
      } else if (h.block) {
        switch (serial % 4) {
          case 0: qbreleaserec(h.block); break;
          case 1: gm_free_mem(h.block); break;
          case 2: qb_free_mem(h.block); break;
          default: qbreleaseatt(h.block); break;
        }
      }
      seed = seed * 1103515245u + 12345u;
      h.bytes = (seed >> 8) % 600;
      h.serial = serial;
      h.block = qb_alloc_mem(h.bytes);
      if (!h.block || heap_block_bytes(h.block) < h.bytes) {
        faults.fetch_add(1);
        h.block = nullptr;
        continue;
      }
      heap_fill(h.block, h.bytes, owner, serial);
      if (serial % 5 == 0) {  // grow or shrink it in place of a fresh one
        const unsigned bytes = (seed >> 16) % 600;
        void* moved = qb_realloc_mem(h.block, bytes);
        if (!moved || !heap_holds_pattern(moved, std::min(bytes, h.bytes), owner, serial)) {
          faults.fetch_add(1);
        }
        if (moved) {
          h.block = moved;
          h.bytes = bytes;
          heap_fill(h.block, h.bytes, owner, serial);
        }
      }
    }
    for (Held& h : held) {
      if (h.block && !heap_holds_pattern(h.block, h.bytes, owner, h.serial)) {
        faults.fetch_add(1);
      } else {
        qbreleaserec(h.block);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned owner = 0; owner < kThreads; ++owner) threads.emplace_back(work, owner);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0u, faults.load());
  EXPECT_GT(qb_cached_block_count(), 0u);
}
