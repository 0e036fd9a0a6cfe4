#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "gm_model.h"
#include "qm_interface.h"
#include "qm_update.h"

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_placed_shapes_test {

// One value of a lone record of each placed shape, and whether the shape is
// suppressed after evaluation (a size below its limit never fails it).
TEST(QmShapeLimits, SizesBelowTheirLimitsSuppress) {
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
    EXPECT_EQ(0, model.update(1)) << c.cls << " " << c.attr << " " << c.value;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed)
        << c.cls << " " << c.attr << " " << c.value;
  }
}

// A model of one record of each placed shape updates and builds its picture:
// each shape's run appears once, in its flag nodes where it has flags.
TEST(QmPlacedShapes, EveryShapeThroughThePicture) {
  const struct {
    const char* cls;
    short kind;  // the first node of its run
  } shapes[] = {
      {"BX", 2501}, {"CY", 2521}, {"CO", 2511}, {"BA", 2581}, {"CF", 2011},
      {"AF", 2041}, {"BS", 2571}, {"RC", 2551}, {"EL", 2541}, {"CP", 2561},
      {"CC", 2531}, {"EP", 1011}, {"PA", 2051}, {"NU", 2601}, {"BM", 1970},
  };
  QmStream s;
  s.header();
  int id = 0;
  for (const auto& shape : shapes) {
    char key[8];
    std::snprintf(key, sizeof key, "%06d", ++id);
    s.add(shape.cls, key).f32(1303, 20).i16(1105, 0x1000);
  }
  s.add("BR", "000099").i32(1201, 5);  // no such block: nothing drawn
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, qm_update(model.m));
  gm_model picture = {};
  ASSERT_EQ(0, qm_build_picture(model.m, &picture, 0, 0, 0, 0));  // in object order
  std::map<int, int> kinds;
  for (int i = 0; i < picture.count; ++i) ++kinds[picture.nodes[i].kind];
  gm_model_release(&picture);
  for (const auto& shape : shapes) EXPECT_EQ(1, kinds[shape.kind]) << shape.cls;
  // Each opens and closes its flag nodes; the block reference has none.
  const int count = static_cast<int>(sizeof shapes / sizeof *shapes);
  EXPECT_EQ(2 * count, kinds[1995]);
}

}  // namespace qm_placed_shapes_test
