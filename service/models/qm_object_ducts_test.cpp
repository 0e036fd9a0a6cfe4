/*
 * Circular duct (CY) and reduction (CO) records are read into models. Their reference points are
 * compared before and after an update, and their picture nodes are compared as text. The ten
 * reference points are the two centres, then the start circle and the end circle points along -d,
 * +d, -w and +w. The cases check parameter-driven lengths, the sideways end offset following the
 * roll, and reductions with equal diameters.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_object_ducts_test {

// The length names AP "L" = 200 through 1513.
TEST(QmDucts, DuctReferencePointsAndPicture) {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "L").f32(1304, 200);
  s.add("CY", "000002")
      .point(1451, 1, 2, 3)
      .f32(1303, 40)
      .f32(1308, 50)
      .text(1513, "L")
      .i16(1104, 4)
      .i16(1103, {10, 20, 30})
      .i16(1105, static_cast<short>(0x9003));
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* duct = model.object(2);
  ASSERT_NE(nullptr, duct);
  // Before the update the stored length 40 puts the end at z 43, and diameter 50 puts the circle
  // points 25 from each centre.
  EXPECT_EQ(
      "(1,2,3) (1,2,43) (-24,2,3) (26,2,3) (1,-23,3) (1,27,3) (-24,2,43) (26,2,43) "
      "(1,-23,43) (1,27,43)",
      qmRefpointsText(duct));
  EXPECT_EQ(0, model.update(2));
  EXPECT_EQ(0, duct->suppressed);
  // The update applies L = 200, moving the end centre to z 203.
  EXPECT_EQ("(1,2,3) (1,2,203)", qmRefpointsText(duct).substr(0, 17));
  // Centred between the ends; the picture flags stay off the primitive.
  EXPECT_EQ("0: 1990/50 (10,20,30) 2521/4 (1,2,103) 2522/3 (0,0,1) 2523/0 (50,200,0)",
            model.build(2));
  EXPECT_EQ(0x9000, qm_handler_set_of(duct).picture_flags(duct));
}

// A zero-length duct still gets its colour node but no solid.
TEST(QmDucts, ZeroLengthDrawsNothing) {
  QmStream s;
  s.header();
  s.add("CY", "000001").f32(1303, 0);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  // Suppressed (the size limits' table); were it built, the primitive would
  // refuse it.
  EXPECT_EQ("0: 1990/50 (0,0,0)", model.build(1));
}

// The end offset is taken along d, so roll 0 moves it along +x and roll 90 along +y.
TEST(QmDucts, ReductionEndOffsetFollowsTheRoll) {
  const struct {
    const char* name;
    float offset, roll, start, end;
    const char* end_centre;
    const char* picture;
  } cases[] = {
      {"offset 20 at roll 90 lies along +y", 20, 90, 100, 50, "(0,20,100)",
       "0: 1990/50 (0,0,0) 2511/1 (0,0,0) 2512/0 (0,0,1) 2513/0 (0,20,100) 2514/0 (0,0,1) "
       "2515/0 (100,50,0)"},
      {"offset 20 at roll 0 lies along +x", 20, 0, 100, 50, "(20,0,100)", nullptr},
      {"equal diameters are still a reduction", 0, 0, 80, 80, "(0,0,100)",
       "0: 1990/50 (0,0,0) 2511/1 (0,0,0) 2512/0 (0,0,1) 2513/0 (0,0,100) 2514/0 (0,0,1) "
       "2515/0 (80,80,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("CO", "000001").f32(1312, c.offset).f32(1305, c.roll).f32(1308, c.start).f32(1309, c.end);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    qm_object* o = model.object(1);
    EXPECT_EQ(0, model.update(1)) << c.name;
    gm_point e;
    ASSERT_EQ(0, qm_get_refpoint(o, 1, &e)) << c.name;
    EXPECT_EQ(c.end_centre, qmPointText(e)) << c.name;
    if (c.picture) {
      EXPECT_EQ(c.picture, model.build(1)) << c.name;
    }
  }
}

// The axis (0,0,2) is used only as a direction, so the end lies at length 10. The start circle
// uses radius 20 and the end circle radius 10.
TEST(QmDucts, ReductionReferencePointsUseBothDiameters) {
  QmStream s;
  s.header();
  s.add("CO", "000001").point(1466, 0, 0, 2).f32(1303, 10).f32(1308, 40).f32(1309, 20);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  // An axis longer than 1 is taken as a direction.
  EXPECT_EQ(
      "(0,0,0) (0,0,10) (-20,0,0) (20,0,0) (0,-20,0) (0,20,0) (-10,0,10) (10,0,10) "
      "(0,-10,10) (0,10,10)",
      qmRefpointsText(model.object(1)));
}

}  // namespace qm_object_ducts_test
