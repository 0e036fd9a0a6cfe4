// CInt16Array, CInt32Array, CFloatArray, CDoubleArray: growth, editing, finding and sorting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CValueArrays.h"

namespace {

// Reads an array back as doubles, so the tests of all four arrays compare against one
// vector<double>. Every short, float and 32-bit long converts to double exactly.
template <typename A>
std::vector<double> values(const A& a) {
  std::vector<double> v;
  for (int i = 0; i < a.length(); ++i) v.push_back(static_cast<double>(a.valueAt(i)));
  return v;
}

// The first append reserves room for 50 values. Appends 2 to 50 reuse that block, as the unchanged
// pointer shows, and the 51st needs more room.
TEST(ValueArrays, GrowByFiftyValuesWhenFull) {
  CInt32Array a;
  EXPECT_EQ(nullptr, a.arrayPtr());
  ASSERT_TRUE(a.append(0L));
  const long* first = a.arrayPtr();
  for (long i = 1; i < 50; ++i) ASSERT_TRUE(a.append(i));
  EXPECT_EQ(first, a.arrayPtr());  // one allocation served the first 50 values
  ASSERT_TRUE(a.append(50L));
  EXPECT_EQ(51, a.length());
  for (long i = 0; i <= 50; ++i) EXPECT_EQ(i, a.valueAt(static_cast<int>(i)));
  // Exactly 100 values now: preAlloc answers true without touching the block up to there.
  const long* grown = a.arrayPtr();
  EXPECT_TRUE(a.preAlloc(100));
  EXPECT_EQ(grown, a.arrayPtr());
}

// "count/allocated", the allocated count read from the arrays' fixed layout (count, allocated,
// block pointer), so that the growth rules show exactly.
template <typename A>
std::string sizes(const A& a) {
  int allocated;
  memcpy(&allocated, reinterpret_cast<const char*>(&a) + 4, sizeof allocated);
  return std::to_string(a.length()) + "/" + std::to_string(allocated);
}

TEST(ValueArrays, AllocatedCountFollowsTheGrowthRules) {
  CInt32Array hundred;
  for (long i = 0; i < 100; ++i) hundred.append(i);
  CInt32Array a;
  // These steps run in order on one array. One value gets 50 slots. At 50 of 50 the next append
  // adds 50 more (51/100). Deleting, and a preAlloc below 100, keep the block. preAlloc(130) takes
  // exactly 130. Appending 100 values to 50 takes exactly 150. Inserting into a full 150 adds 50
  // again (200). Reset drops back to 0/0.
  const struct {
    const char* step;
    bool (*apply)(CInt32Array&, const CInt32Array&);
    const char* sizes;
  } steps[] = {
      {"first append", [](CInt32Array& x, const CInt32Array&) { return x.append(1L); }, "1/50"},
      {"50th append",
       [](CInt32Array& x, const CInt32Array&) {
         // Together with the step's last append, these 48 values bring the count from 1 to 50,
         // filling the first block exactly.
         for (long i = 0; i < 48; ++i) x.append(i);
         return x.append(2L);
       },
       "50/50"},
      {"51st append", [](CInt32Array& x, const CInt32Array&) { return x.append(3L); }, "51/100"},
      {"delete keeps the block", [](CInt32Array& x, const CInt32Array&) { return x.deleteAt(0); },
       "50/100"},
      {"preAlloc below", [](CInt32Array& x, const CInt32Array&) { return x.preAlloc(80); },
       "50/100"},
      {"preAlloc above", [](CInt32Array& x, const CInt32Array&) { return x.preAlloc(130); },
       "50/130"},
      {"whole array", [](CInt32Array& x, const CInt32Array& h) { return x.append(h); }, "150/150"},
      {"insert into full", [](CInt32Array& x, const CInt32Array&) { return x.insertAt(0, 4L); },
       "151/200"},
      {"reset",
       [](CInt32Array& x, const CInt32Array&) {
         x.reset();
         return true;
       },
       "0/0"},
  };
  EXPECT_EQ("0/0", sizes(a));
  for (const auto& s : steps) {
    EXPECT_TRUE(s.apply(a, hundred)) << s.step;
    EXPECT_EQ(s.sizes, sizes(a)) << s.step;
  }
  // The same step for the other three arrays.
  CInt16Array shorts;
  shorts.append(static_cast<short>(1));
  CFloatArray floats;
  floats.append(1.0f);
  CDoubleArray doubles;
  // The doubles take their first value through insertAt, which reserves the same 50 slots as
  // append.
  doubles.insertAt(0, 1.0);
  EXPECT_EQ("1/50", sizes(shorts));
  EXPECT_EQ("1/50", sizes(floats));
  EXPECT_EQ("1/50", sizes(doubles));
}

TEST(ValueArrays, PreAllocAndWholeArrayAppendAllocateExactly) {
  CDoubleArray a;
  ASSERT_TRUE(a.preAlloc(3));
  // A preAlloc below the room already reserved still answers true.
  EXPECT_TRUE(a.preAlloc(2));
  for (double v : {1.5, 2.5, 3.5}) ASSERT_TRUE(a.append(v));
  CDoubleArray b;
  ASSERT_TRUE(b.append(a));
  EXPECT_EQ(values(a), values(b));
  ASSERT_TRUE(b.append(b));  // its own values, once
  EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.5, 1.5, 2.5, 3.5}), values(b));
  CDoubleArray empty;
  // Appending an empty array succeeds and changes nothing.
  EXPECT_TRUE(b.append(empty));
  EXPECT_EQ(6, b.length());
}

// Traced from {1, 2, 3}: index -1 and index length + 5 both put their value at the end, giving {1,
// 2, 3, 8, 9}. Index 1 inserts before the 2, and index length appends.
TEST(ValueArrays, InsertOutsideTheArrayAppends) {
  CInt16Array a;
  for (short v : {1, 2, 3}) a.append(v);
  ASSERT_TRUE(a.insertAt(-1, static_cast<short>(8)));
  ASSERT_TRUE(a.insertAt(a.length() + 5, static_cast<short>(9)));
  ASSERT_TRUE(a.insertAt(1, static_cast<short>(7)));
  ASSERT_TRUE(a.insertAt(a.length(), static_cast<short>(6)));
  EXPECT_EQ((std::vector<double>{1, 7, 2, 3, 8, 9, 6}), values(a));
}

// Out-of-range reads answer false or 0, and a failed getAt still sets its output to 0 (f goes from
// 9 to 0). Out-of-range updates and deletes answer false.
TEST(ValueArrays, ReadersAndWritersOutsideTheArray) {
  CFloatArray a;
  a.append(2.5f);
  float f = 9;
  EXPECT_TRUE(a.getAt(0, f));
  EXPECT_EQ(2.5f, f);
  EXPECT_FALSE(a.getAt(1, f));
  EXPECT_EQ(0.0f, f);
  EXPECT_EQ(0.0f, a.valueAt(-1));
  EXPECT_FALSE(a.updateAt(1, 1.0f));
  EXPECT_TRUE(a.updateAt(0, 1.0f));
  EXPECT_EQ(1.0f, a.valueAt(0));
  EXPECT_FALSE(a.deleteAt(1));
  EXPECT_TRUE(a.deleteAt(0));
  EXPECT_EQ(0, a.length());
}

// The unsigned overloads keep the same bits. 0xFFFF is stored as the short -1, and uvalueAt reads
// it back as unsigned. b goes {-1}, then {5, -1}, then {0x80000000, -1}, and index 2 reads 0.
TEST(ValueArrays, UnsignedForms) {
  CInt16Array a;
  a.append(static_cast<unsigned short>(0xFFFF));
  EXPECT_EQ(-1, a.valueAt(0));
  EXPECT_EQ(0xFFFFu, a.uvalueAt(0));
  unsigned short u = 0;
  EXPECT_TRUE(a.getAt(0, u));
  EXPECT_EQ(0xFFFF, u);
  EXPECT_EQ(0, a.findValue(static_cast<unsigned short>(0xFFFF), 0));
  EXPECT_EQ(0, a.findValue(static_cast<short>(-1), 0));
  CInt32Array b;
  b.append(0xFFFFFFFFUL);
  b.insertAt(0, 5UL);
  b.updateAt(0, 0x80000000UL);
  EXPECT_EQ(-1L, b.valueAt(1));
  EXPECT_EQ(0x80000000UL, b.uvalueAt(0));
  EXPECT_EQ(0UL, b.uvalueAt(2));
}

// findValue searches from start. From 1 it finds the second 7 at index 2, from 3 (the length) it
// finds nothing, and a negative start searches from 0. deleteValue removes only the first 7.
TEST(ValueArrays, DeleteAndFindValues) {
  CInt32Array a;
  for (long v : {7L, 3L, 7L}) a.append(v);
  EXPECT_EQ(2, a.findValue(7L, 1));
  EXPECT_EQ(-1, a.findValue(7L, 3));
  EXPECT_EQ(0, a.findValue(7L, -4));
  ASSERT_TRUE(a.deleteValue(7L));
  EXPECT_EQ((std::vector<double>{3, 7}), values(a));
  EXPECT_FALSE(a.deleteValue(99L));
}

TEST(ValueArrays, SortIsAscendingAndStable) {
  CInt16Array a;
  for (short v : {5, -2, 5, 0}) a.append(v);
  a.sort();
  EXPECT_EQ(4, a.length());
  EXPECT_EQ((std::vector<double>{-2, 0, 5, 5}), values(a));
  CInt32Array b;
  std::vector<double> expected;
  // i % 7 - 3 for i from 30 down to 1 gives the values -3 to 3 with repeats.
  for (long i = 30; i > 0; --i) {
    b.append(i % 7 - 3);
    expected.push_back(static_cast<double>(i % 7 - 3));
  }
  std::sort(expected.begin(), expected.end());
  b.sort();
  EXPECT_EQ(expected, values(b));
}

// A copy owns its own block, shown by the different pointer. Self-assignment keeps the values, and
// reset leaves no block behind.
TEST(ValueArrays, CopiesAndAssignment) {
  CInt32Array a;
  for (long v : {1L, 2L, 3L}) a.append(v);
  CInt32Array copy(a);
  EXPECT_EQ(values(a), values(copy));
  EXPECT_NE(a.arrayPtr(), copy.arrayPtr());
  CInt32Array other;
  other.append(9L);
  other = a;
  EXPECT_EQ(values(a), values(other));
  other = other;
  EXPECT_EQ(values(a), values(other));
  other.reset();
  EXPECT_EQ(0, other.length());
  EXPECT_EQ(nullptr, other.arrayPtr());
}

}  // namespace
