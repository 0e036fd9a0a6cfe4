/*
 * Tests reading, binding, evaluating and reference-checking position vectors by building a record
 * stream, reading it into a model and inspecting the resulting qm_position_vector records. The
 * evaluation test reads one stream per case, with a PO object 1 and a PV object 2 that uses object
 * 1 as both anchor and target. It then binds the formulas against a value table with L = 600, N =
 * 2.95 and an undefined U, evaluates, and checks the result code, offset.x and copies. The second
 * test reads several vectors from one stream and checks which ones are dropped and which fields
 * each kept one holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_position_vector.h"
#include "qm_read.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"

namespace qm_position_vector_test {

// An empty x, count or angle string means that attribute is not written at all, so the formula
// slot stays empty. result is the expected return of evaluate.
struct Case {
  const char* name;
  short kind;
  const char* x;
  const char* count;
  const char* angle;
  int result;
  double offsetX;
  int copies;
};

TEST(QmPositionVectors, Evaluation) {
  // Worked values: L/2.00 gives 600 / 2 = 300; N-0.1 gives 2.85, and floor(2.85 + 0.1) = 2; kind 5
  // with count N and step 30 keeps 3 copies; 1/0 is expected to make evaluate return -1.
  const Case cases[] = {
      {"offset L/2.00", 0, "L/2.00", "", "", 0, 300, 0},
      {"unset parameter gives 0", 0, "U", "", "", 0, 0, 0},
      {"kind 3, 2.95 makes 3", 3, "", "N", "", 0, 0, 3},
      {"kind 3, 2.85 makes 2", 3, "", "N-0.1", "", 0, 0, 2},
      {"kind 3 without a count fails", 3, "", "", "", -1, 0, 0},
      {"kind 3 with an unset count fails", 3, "", "U", "", -1, 0, 0},
      {"kind 5, step 0.05 makes none", 5, "", "N", "0.05", 0, 0, 0},
      {"kind 5, step 30", 5, "", "N", "30", 0, 0, 3},
      {"kind 2 makes one", 2, "", "", "", 0, 0, 1},
      {"kind 4 makes one", 4, "", "", "", 0, 0, 1},
      {"failing offset", 0, "1/0", "", "", -1, 0, 0},
  };
  QmValues values;
  values.number("L", 600).number("N", 2.95).undefined("U");
  for (const Case& c : cases) {
    QmStream s;
    s.header();
    s.add("PO", "000001");
    // Anchor 1201 and target 1202 both name record 000001, so the reference test finds both
    // objects and the vector survives reading.
    QmRecord& r = s.add("PV", "000002").i16(1118, c.kind).i32(1201, 1).i32(1202, 1);
    if (c.x[0]) r.text(1514, c.x);
    if (c.count[0]) r.text(1523, c.count);
    if (c.angle[0]) r.text(1521, c.angle);
    short error = 0;
    pemlox_datatype* m = s.read(&error);
    ASSERT_NE(nullptr, m) << c.name;
    qm_object* o = qm_find_object(m, 2);
    ASSERT_NE(nullptr, o) << c.name;
    QmMessages quiet;
    // Binding must succeed in every case, including the failing ones, so each expected failure
    // comes from evaluate alone.
    ASSERT_EQ(0, qm_bind_object_formulas(nullptr, o, values.table())) << c.name;
    EXPECT_EQ(c.result, qm_handler_set_of(o).evaluate(nullptr, o, values.table())) << c.name;
    const qm_position_vector* v = reinterpret_cast<const qm_position_vector*>(o);
    EXPECT_EQ(c.offsetX, v->offset.x) << c.name;
    EXPECT_EQ(c.copies, v->copies) << c.name;
    // Each case reads its own model and releases it before the next case.
    qm_release(m);
  }
}

TEST(QmPositionVectors, ReadingByKindAndReferences) {
  QmStream s;
  s.header();
  s.add("PO", "000001");
  // Kind 2 copies the anchor, so only direction 1461 and copy pass 1123 are read; the presence of
  // 1461 is expected to leave target_id at 0.
  s.add("PV", "000002").i16(1118, 2).i32(1202, 1).point(1461, 0, 1, 0).i16(1123, 1);
  s.add("PV", "000003").i16(1118, 5).i32(1201, 1).i32(1202, 1).point(1466, 0, 0, 2);
  s.add("PV", "000004").i16(1118, 0).i32(1202, 1);                        // no anchor: the origin
  s.add("PV", "000005").i16(1118, 1).i32(1201, 1);                        // no target: removed
  s.add("PV", "000006").i16(1118, 0).i32(1201, 9).i32(1202, 1);           // no such anchor: removed
  s.add("PV", "000007").i16(1118, 3).i32(1202, 99).point(1461, 1, 1, 0);  // copies the anchor only
  QmMessages messages;
  short error = 0;
  pemlox_datatype* m = s.read(&error);
  ASSERT_NE(nullptr, m);
  // Reading is expected to drop vectors whose reference test fails: 5 has no target, and 6 names
  // an anchor 9 that does not exist.
  EXPECT_EQ(nullptr, qm_find_object(m, 5));
  EXPECT_EQ(nullptr, qm_find_object(m, 6));
  const qm_position_vector* copy =
      reinterpret_cast<const qm_position_vector*>(qm_find_object(m, 2));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, copy->target_id);  // 1461 present: no target
  EXPECT_EQ(1, copy->copy_pass);
  EXPECT_EQ(1, copy->direction.y);
  const qm_position_vector* turned =
      reinterpret_cast<const qm_position_vector*>(qm_find_object(m, 3));
  EXPECT_EQ(2, turned->direction.z);
  EXPECT_EQ(qm_find_object(m, 1), turned->anchor);
  EXPECT_EQ(qm_find_object(m, 1), turned->target);
  const qm_position_vector* plain =
      reinterpret_cast<const qm_position_vector*>(qm_find_object(m, 4));
  // A zero anchor_id leaves anchor null, and kind 0 gets the default direction (0, 0, 1) from
  // read.
  EXPECT_EQ(nullptr, plain->anchor);
  EXPECT_EQ(1, plain->direction.z);
  // Record 7 keeps its unknown target 99 because the copy kinds skip the target lookup.
  EXPECT_NE(nullptr, qm_find_object(m, 7));
  qm_release(m);
  // No parent window was given: nothing is shown.
  EXPECT_EQ("", messages.joined());
}

}  // namespace qm_position_vector_test
