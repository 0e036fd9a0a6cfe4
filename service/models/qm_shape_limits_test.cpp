/*
 * Checks, for each placed shape class, that a single value read below its minimum suppresses the
 * shape after an update while evaluation still returns 0. Values at or above the limit leave the
 * shape shown.
 */
#include <gtest/gtest.h>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_shape_limits_test {

// One value of a lone record of each placed shape, and whether the shape is
// suppressed after evaluation (a size below its limit never fails it).
TEST(QmShapeLimits, SizesBelowTheirLimitsSuppress) {
  // Each case gives a class, an attribute, a value for a lone record and the expected suppressed
  // flag; for example, 0.00005 for CY's 1308 suppresses, while 0.0002 does not.
  const struct {
    const char* cls;
    short attr;
    float value;
    int suppressed;
  } cases[] = {
      {"CY", 1303, 0, 1},        {"CY", 1308, 0.00005f, 1}, {"CY", 1308, 0.0002f, 0},
      {"CY", 1303, -5, 1},       {"CO", 1303, 0, 1},        {"CO", 1308, 0, 1},
      {"CO", 1309, 0.00005f, 1}, {"CO", 1312, -30, 0},      {"AF", 1310, 0.5f, 1},
      {"AF", 1310, 0.9f, 0},     {"AF", 1306, 0.00005f, 1}, {"AF", 1303, 0, 1},
      {"AF", 1303, 1, 0},        {"CF", 1307, 0, 1},        {"CF", 1306, 0, 0},
      {"CC", 1301, 0, 1},        {"CC", 1308, 0.00005f, 1}, {"CC", 1309, 0, 1},
      {"CC", 1301, 1, 0},        {"CP", 1303, 0, 1},        {"CP", 1301, 0, 1},
      {"CP", 1308, 0, 1},        {"BX", 1301, 0.00005f, 1}, {"BX", 1302, 0, 1},
      {"BX", 1303, -1, 1},       {"BX", 1303, 0.001f, 0},   {"NU", 1308, 0, 1},
      {"BA", 1306, 0, 1},        {"BA", 1306, 0.001f, 0},   {"BR", 1301, 0, 1},
      {"BR", 1303, 0.00005f, 1}, {"EL", 1308, 0.00005f, 1}, {"EL", 1306, 0, 1},
      {"EL", 1310, 5, 0},        {"EP", 1306, 0, 1},        {"EP", 1310, 360, 1},
      {"EP", 1311, 10, 0},       {"PA", 1306, 0, 1},        {"PA", 1310, 0.5f, 1},
      {"PA", 1310, 0.9f, 0},     {"RC", 1303, 0, 1},        {"RC", 1308, 0, 1},
      {"RC", 1301, 0, 1},        {"RC", 1302, 0, 1},        {"RC", 1312, -50, 0},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add(c.cls, "000001").f32(c.attr, c.value);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m);
    // The update result must stay 0 even when a size limit suppresses, because the minimums never
    // change the return code.
    EXPECT_EQ(0, model.update(1)) << c.cls << " " << c.attr << " " << c.value;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed)
        << c.cls << " " << c.attr << " " << c.value;
  }
}

}  // namespace qm_shape_limits_test
