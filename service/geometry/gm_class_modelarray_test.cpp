/*
 * Tests CGmModelArray's ownership and index rules. Each stored model is one line from the origin,
 * and ends() reads back the line's end x, so the array's order shows as text such as "1 2 3".
 * Together the cases cover out-of-range inserts becoming appends, failing lookups, deep and self
 * copies, and the whole array emptying when its pointer list cannot grow.
 */
#include "CGmModelArray.h"

#include <string>

#include "gm_testutil.h"

namespace gm_class_modelarray_test {

class GmModelArray : public GmKernelTest {
 protected:
  // A model of one line from the origin to (x, 0, 0).
  static CGmModel lineTo(double x) {
    CGmModel m;
    m.addLine(CGmPoint(0, 0, 0), CGmPoint(x, 0, 0), 1);
    return m;
  }
  // The end x of each model's line: "1 2 3".
  static std::string ends(const CGmModelArray &a) {
    std::string s;
    for (int i = 0; i < a.length(); ++i)
      s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(a.modelAt(i)->nodes[1].x));
    return s;
  }
};

TEST_F(GmModelArray, AppendInsertUpdateDelete) {
  CGmModelArray a;
  EXPECT_EQ(nullptr, a.modelAt(0));
  ASSERT_TRUE(a.append(lineTo(1)));
  ASSERT_TRUE(a.append(lineTo(3)));
  ASSERT_TRUE(a.insertAt(1, lineTo(2)));
  // Indexes past the count are appended, not rejected, so this insert still succeeds.
  ASSERT_TRUE(a.insertAt(7, lineTo(4)));   // beyond the count: appended
  ASSERT_TRUE(a.insertAt(4, lineTo(5)));   // at the count: appended
  EXPECT_EQ("1 2 3 4 5", ends(a));
  EXPECT_EQ(nullptr, a.modelAt(-1));
  EXPECT_EQ(nullptr, a.modelAt(a.length()));

  EXPECT_TRUE(a.updateAt(0, lineTo(9)));
  EXPECT_FALSE(a.updateAt(5, lineTo(9)));
  EXPECT_TRUE(a.deleteAt(1));
  EXPECT_FALSE(a.deleteAt(4));
  EXPECT_EQ("9 3 4 5", ends(a));

  CGmModel out = lineTo(8);
  // A failed copy-out still clears the output model.
  EXPECT_FALSE(a.getCopyAt(4, out));
  EXPECT_TRUE(out.isEmpty());
  ASSERT_TRUE(a.getCopyAt(1, out));
  EXPECT_EQ(3, out.nodes[1].x);
}

TEST_F(GmModelArray, DeletingTheOnlyModelLeavesAnEmptyArray) {
  CGmModelArray a;
  ASSERT_TRUE(a.append(lineTo(1)));
  ASSERT_TRUE(a.deleteAt(0));
  EXPECT_EQ(0, a.length());
  EXPECT_EQ(nullptr, a.modelAt(0));
  a.reset();
  EXPECT_EQ(0, a.length());
  ASSERT_TRUE(a.append(lineTo(2)));
  EXPECT_EQ("2", ends(a));
}

TEST_F(GmModelArray, CopiesAreIndependent) {
  CGmModelArray source;
  for (int i = 1; i <= 3; ++i) source.append(lineTo(i));
  CGmModelArray copy(source);
  EXPECT_EQ("1 2 3", ends(copy));
  // Editing the copy's node must not show up in the source, so each copied model is a separate
  // object.
  copy.modelAt(0)->nodes[1].x = 7;
  EXPECT_EQ("1 2 3", ends(source));

  CGmModelArray assigned;
  assigned.append(lineTo(9));
  assigned = source;
  EXPECT_EQ("1 2 3", ends(assigned));
  CGmModelArray &self = assigned;
  assigned = self;
  EXPECT_EQ("1 2 3", ends(assigned));
  // Self-append copies the three models once, not endlessly, giving six.
  EXPECT_TRUE(assigned.append(self));
  EXPECT_EQ("1 2 3 1 2 3", ends(assigned));
}

TEST_F(GmModelArray, NoMemoryForTheListEmptiesTheArray) {
  CGmModelArray a;
  ASSERT_TRUE(a.append(lineTo(1)));
  const CGmModel two = lineTo(2);
  {
    FailingAllocator failing;
    // Within this scope the append fails, and afterwards the array holds nothing, not even the
    // model appended before.
    EXPECT_FALSE(a.append(two));
  }
  EXPECT_EQ(0, a.length());
  EXPECT_EQ(nullptr, a.modelAt(0));
}

}  // namespace gm_class_modelarray_test
