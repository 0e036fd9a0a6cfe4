/*
 * Tests the primitive dispatch helpers on the GmModelTest fixture. It checks the segment count and
 * angular step taken from the builder flags, and the registration, replacement and lookup of
 * operation tables by header kind. It also checks that gmTakeRun moves the index on even when a
 * run is cut short, and that GmRunWriter takes back its nodes after an allocation fails part way.
 */
#include "gm_primitive_dispatch.h"

#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_primitive_dispatch_test {

class GmPrimitiveDispatch : public GmModelTest {};

TEST_F(GmPrimitiveDispatch, SegmentCountFromTheBuilderFlags) {
  struct Row {
    int flags;
    short segments;
  };
  // gmBuilderSegments tests the largest bit first, so 0x24 gives 64 and 0x1C gives 48; 0x1001 has
  // none of the tested bits and falls back to 16.
  const Row rows[] = {{0, 16},    {0x04, 24}, {0x08, 32}, {0x10, 48},
                      {0x20, 64}, {0x24, 64}, {0x1C, 48}, {0x1001, 16}};
  for (const Row &r : rows) {
    EXPECT_EQ(r.segments, gmBuilderSegments(r.flags)) << r.flags;
    // The step must match 6.28318530717958 over the count within EXPECT_DOUBLE_EQ's rounding
    // margin.
    EXPECT_DOUBLE_EQ(6.28318530717958 / r.segments, gmBuilderStep(r.segments)) << r.flags;
  }
}

// Returns the output count plus the segment count, so a call through the table shows which entry
// answered.
int count(const gm_model *, int *, gm_model *out, short segments, int) {
  return out->count + segments;
}

TEST_F(GmPrimitiveDispatch, EntriesAreFoundByTheirHeaderKind) {
  static const GmPrimitiveOps first = {2591, 3, nullptr, count, nullptr, nullptr, nullptr};
  static const GmPrimitiveOps second = {2591, 3, nullptr, nullptr, count, nullptr, nullptr};
  // Any entry already registered for 2591 is kept here and put back at the end, so later tests see
  // the table unchanged.
  const GmPrimitiveOps *before = gmFindPrimitive(2591);
  gmRegisterPrimitive(&first);
  EXPECT_EQ(&first, gmFindPrimitive(2591));
  EXPECT_EQ(nullptr, gmFindPrimitive(2592));  // parameter kinds are not headers
  // Registering a second table for the same kind replaces the first and hands the first back.
  EXPECT_EQ(&first, gmRegisterPrimitive(&second));
  // The out model is expected to hold no nodes here, so the count function answers 0 + 7.
  EXPECT_EQ(7, gmFindPrimitive(2591)->meshmodel(nullptr, nullptr, &out, 7, 0));
  EXPECT_EQ(&second, gmUnregisterPrimitive(2591));
  EXPECT_EQ(nullptr, gmFindPrimitive(2591));
  // Puts back the entry saved at the start, if there was one.
  if (before) gmRegisterPrimitive(before);
}

TEST_F(GmPrimitiveDispatch, TakingARunMovesTheIndexPastItEvenWhenCut) {
  // Five nodes: the first run of 4 ends at 4 <= 5, the second would end at 8 > 5.
  load({gmNode(2501, 0), gmNode(2502, 0), gmNode(2503, 0), gmNode(2504, 0), gmNode(2501, 0)});
  int index = 0, first = -1;
  EXPECT_TRUE(gmTakeRun(&src, &index, 4, &first));
  EXPECT_EQ(0, first);
  EXPECT_EQ(4, index);
  // The run is refused, yet first still records 4 and index still moves on by the full length.
  EXPECT_FALSE(gmTakeRun(&src, &index, 4, &first));
  EXPECT_EQ(4, first);
  EXPECT_EQ(8, index);
}

TEST_F(GmPrimitiveDispatch, RunWriterKeepsAllOrNothing) {
  const gm_point p = {1, 2, 3};
  GmRunWriter whole(&out);
  EXPECT_TRUE(whole.node(1001, 1, p));
  EXPECT_TRUE(whole.node(1003, 0, p));
  EXPECT_EQ(0, whole.finish());
  EXPECT_EQ("1001/1 (1,2,3); 1003/0 (1,2,3)", gmModelTextRounded(out));

  GmRunWriter cut(&out);
  // This node needs no new allocation, so it lands before the failing allocator is in place.
  cut.node(1001, 1, p);  // fits the array's spare room
  {
    FailingAllocator failing;
    EXPECT_FALSE(cut.reserve(1000));
    // After the failed reserve the writer stays failed and appends nothing more.
    EXPECT_FALSE(cut.node(1003, 0, p));
  }
  // finish reports -2 and rolls the count back, so the 1001 node that cut wrote is gone again.
  EXPECT_EQ(-2, cut.finish());
  EXPECT_EQ("1001/1 (1,2,3); 1003/0 (1,2,3)", gmModelTextRounded(out));

  // With no model every write is skipped and counts as a success.
  GmRunWriter nowhere(nullptr);
  EXPECT_TRUE(nowhere.node(1001, 1, p));
  EXPECT_EQ(0, nowhere.finish());
}

}  // namespace gm_primitive_dispatch_test
