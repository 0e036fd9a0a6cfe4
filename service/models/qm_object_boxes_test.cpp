/*
 * Loads box and nut records through QmShapeModel and compares reference points and built pictures
 * as text. The box case checks that roll turns the sizes onto d and w. The nut cases cover the
 * flat default, a height driven by a formula, side counts the primitive refuses, the cap on listed
 * points and the defaults of a new nut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qm_object_types.h"
#include "qm_shape_frame.h"
#include "qm_shape_testutil.h"

namespace qm_object_boxes_test {

// Sizes 100, 60 and 40 with roll 90: the first corner is p - 50d + 30w = (0,-50,0) + (-30,0,0) =
// (-30,-50,0).
TEST(QmBoxes, RollTurnsTheSizes) {
  QmStream s;
  s.header();
  s.add("BX", "000001")
      .f32(1301, 100)
      .f32(1302, 60)
      .f32(1303, 40)
      .f32(1305, 90)
      .i16(1105, static_cast<short>(0x9003));
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, model.update(1));
  // Roll 90 about z: d = +y (the x size), w = -x (the y size).
  EXPECT_EQ(
      "(-30,-50,0) (-30,-50,40) (30,-50,40) (30,-50,0) (-30,50,0) (-30,50,40) (30,50,40) "
      "(30,50,0) (0,0,0) (0,0,40)",
      qmRefpointsText(model.object(1)));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2501/1 (0,0,20) 2502/3 (0,1,0) 2503/0 (0,0,1) 2504/0 (100,60,40)",
            model.build(1));
  gm_point p;
  // A box has reference points 0 through 9, so index 10 fails.
  EXPECT_EQ(-1, qm_get_refpoint(model.object(1), 10, &p));
}

void setSides(qm_object* nut, short sides) {
  // Writes the same short in the extra field that nutSides reads.
  std::memcpy(qm_shape_extra(nut), &sides, sizeof sides);
}

// A read nut has 5 sides and stored height 0, so it is flat: 5 + 1 points, with corners on radius
// 50.
TEST(QmNuts, FlatPentagonByDefault) {
  QmStream s;
  s.header();
  s.add("NU", "000001").text(1513, "50");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* nut = model.object(1);
  ASSERT_EQ(0, model.update(1));
  EXPECT_EQ(6, qm_handler_set_of(nut).refpoint_count(nut));
  // The height formula of a flat nut is not evaluated: still 6 points.
  EXPECT_EQ(
      "(0,0,0) (50,0,0) (15.4508,47.5528,0) (-40.4508,29.3893,0) (-40.4508,-29.3893,0) "
      "(15.4508,-47.5528,0)",
      qmRefpointsText(nut));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2601/1 (0,0,0) 2602/5 (1,0,0) 2603/0 (0,0,1) 2604/0 (100,0,0)",
            model.build(1));
}

// A nut with 6 sides and width 40, whose height comes from the formula "H".
TEST(QmNuts, SidesHeightAndRefusedSideCounts) {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "H").f32(1304, 20);
  s.add("NU", "000002").i16(1120, 6).f32(1303, 1).text(1513, "H").f32(1308, 40);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* nut = model.object(2);
  ASSERT_EQ(0, model.update(2));
  // Stored height 1 is above 0.01, so "H" gives height 20 and the count is 2·6 + 2.
  EXPECT_EQ(14, qm_handler_set_of(nut).refpoint_count(nut));
  EXPECT_EQ(
      "(0,0,0) (20,0,0) (10,17.3205,0) (-10,17.3205,0) (-20,0,0) (-10,-17.3205,0) "
      "(10,-17.3205,0) (0,0,20) (20,0,20) (10,17.3205,20) (-10,17.3205,20) (-20,0,20) "
      "(-10,-17.3205,20) (10,-17.3205,20)",
      qmRefpointsText(nut));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2601/1 (0,0,10) 2602/6 (1,0,0) 2603/0 (0,0,1) 2604/0 (40,20,0)",
            model.build(2));
  // Side counts the primitive does not take leave only the colour node.
  for (short sides : {4, 21}) {
    setSides(nut, sides);
    EXPECT_EQ("0: 1990/50 (0,0,0)", model.build(2)) << sides;
  }
  // More sides than the point buffer holds: the points stop at 99 sides.
  setSides(nut, 150);
  qm_point_list list = {};
  qm_get_refpoints(nut, &list);
  EXPECT_EQ(200, list.count);
  qm_point_list_release(&list);
}

TEST(QmNuts, NewNutHasSixSides) {
  // nutNew sets 6 sides, and a new nut's default height 50 is not flat.
  qm_object* nut = qm_new_object(324);
  ASSERT_NE(nullptr, nut);
  short sides = 0;
  std::memcpy(&sides, qm_shape_extra(nut), sizeof sides);
  EXPECT_EQ(6, sides);
  EXPECT_EQ(14, qm_handler_set_of(nut).refpoint_count(nut));  // height 50
  qm_free_object(nut);
}

}  // namespace qm_object_boxes_test
