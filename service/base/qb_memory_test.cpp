// The library's one heap and its test seam.
#include <gtest/gtest.h>

#include <cstring>

#include "memory_testutil.h"
#include "qb_memory.h"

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
