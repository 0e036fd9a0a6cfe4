// Tracked memory: round trips, resizing, the list of unfreed blocks and the
// report of pointers that are no live blocks.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include "MT_Memory.h"
#include "runtime_testutil.h"

namespace {

// Turns tracking off at scope end, even when an assertion ends the test early.
struct ModeGuard {
  ~ModeGuard() { MT_SetMode(false, false); }
};

// Every block, from size 0 up to 1 MiB, must be 16-byte aligned because its 64-byte header starts
// on a 16-byte boundary.
TEST(TrackedMemory, BlocksOfEverySizeAreAlignedAndWritable) {
  for (size_t size : {0u, 1u, 15u, 4096u, 1u << 20}) {
    SCOPED_TRACE(size);
    unsigned char* p = static_cast<unsigned char*>(MT_Alloc(size, __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 16);
    memset(p, 0xA5, size);
    if (size > 0) {
      EXPECT_EQ(0xA5, p[size - 1]);
    }
    MT_Free(p, __FILE__, __LINE__);
  }
  MT_Free(nullptr, nullptr, 0);  // does nothing
  // SIZE_MAX - 8 is above SIZE_MAX - 64, the most that leaves room for the header, so nullptr
  // comes back before the heap is asked.
  EXPECT_EQ(nullptr, MT_Alloc(SIZE_MAX - 8, nullptr, 0));
}

TEST(TrackedMemory, ReallocKeepsTheContent) {
  char* p =
      static_cast<char*>(MT_Realloc(nullptr, 6, nullptr, 0));  // a NULL block is allocated afresh
  ASSERT_NE(nullptr, p);
  memcpy(p, "Talvo", 6);
  p = static_cast<char*>(MT_Realloc(p, 100000, nullptr, 0));
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("Talvo", p);
  p = static_cast<char*>(MT_Realloc(p, 3, nullptr, 0));
  ASSERT_NE(nullptr, p);
  // Shrinking to 3 bytes drops the terminator, hence memcmp rather than a text compare.
  EXPECT_EQ(0, memcmp(p, "Tal", 3));
  EXPECT_EQ(nullptr, MT_Realloc(p, 0, nullptr, 0));  // size 0 frees
}

TEST(TrackedMemory, TrackedBlocksAreListedUntilFreed) {
  TestLog log;
  ModeGuard guard;
  MT_SetMode(false, false);
  void* untracked = MT_Alloc(8, "untracked.cpp", 1);
  // Counts are taken relative to this value, since blocks listed by earlier allocations may still
  // be live.
  const long before = MT_DumpUnfreed();

  MT_SetMode(true, false);
  void* a = MT_Alloc(24, "Bl\\ComboListData.cpp", 42);
  void* b = MT_Alloc(7, nullptr, 0);
  EXPECT_EQ(before + 2, MT_DumpUnfreed());
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("Unfreed block of 24 bytes")) << text;
  // The 20 characters fit in the 28 kept, so the whole name appears, with its line after "#".
  EXPECT_NE(std::string::npos, text.find("Bl\\ComboListData.cpp#42")) << text;
  EXPECT_EQ(std::string::npos, text.find("untracked.cpp")) << text;

  b = MT_Realloc(b, 5000, "moved.cpp", 7);  // a moved block stays listed
  EXPECT_EQ(before + 2, MT_DumpUnfreed());
  MT_Free(a, nullptr, 0);
  EXPECT_EQ(before + 1, MT_DumpUnfreed());
  MT_Free(b, nullptr, 0);
  // MT_Free checks only the tag, so an unlisted block is freed without touching the list.
  MT_Free(untracked, nullptr, 0);  // allocated before tracking: freed all the same
  EXPECT_EQ(before, MT_DumpUnfreed());
}

TEST(TrackedMemory, ForeignPointersAreReportedAndLeftAlone) {
  TestLog log;
  alignas(16) char buffer[128] = {};
  // buffer + 64 makes the zeroed first 64 bytes read as a header whose tag is not the live one.
  MT_Free(buffer + 64, "caller.cpp", 9);
  EXPECT_EQ(nullptr, MT_Realloc(buffer + 64, 10, "caller.cpp", 10));
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("MT_Free: ")) << text;
  EXPECT_NE(std::string::npos, text.find("is no live block of the tracked allocator")) << text;
  EXPECT_NE(std::string::npos, text.find("MT_Realloc: ")) << text;
  // Neither call writes to the buffer once the tag check fails.
  for (char c : buffer) EXPECT_EQ(0, c);
}

}  // namespace
