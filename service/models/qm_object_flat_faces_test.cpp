/*
 * Checks the flat-face and torus handlers through a QmShapeModel built from one stream. Each test
 * prepares the update, evaluates an object and compares its suppression, reference points or built
 * picture as text. Code 1466 sets the axis, 1451 the position and 1105 the flag word. Values a
 * test leaves out keep their defaults; the rectangle width of 100 in the last test is one.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"
#include "qm_update.h"

namespace qm_object_flat_faces_test {

TEST(QmFlatFaces, RectangularFaceCorners) {
  const struct {
    const char* name;
    float ax, ay, az;
    short flags;
    const char* refpoints;
    const char* nodes;
  } cases[] = {
      {"upright", 0, 0, 1, 0, "(-375,225,0) (-375,-225,0) (375,-225,0) (375,225,0) (0,0,0)",
       "0: 1990/50 (0,0,0) 2001/1 (375,225,0) 2002/1 (-375,225,0) 2002/1 (-375,-225,0) "
       "2003/1 (375,-225,0)"},
      {"flags 0x05 hide the edges from Q3 and Q0", 0, 0, 1, 0x05,
       "(-375,225,0) (-375,-225,0) (375,-225,0) (375,225,0) (0,0,0)",
       "0: 1990/50 (0,0,0) 2001/99 (375,225,0) 2002/1 (-375,225,0) 2002/1 (-375,-225,0) "
       "2003/99 (375,-225,0)"},
      {"axis y: a along z, b along x", 0, 1, 0, 0,
       "(225,0,-375) (-225,0,-375) (-225,0,375) (225,0,375) (0,0,0)",
       "0: 1990/50 (0,0,0) 2001/1 (225,0,375) 2002/1 (225,0,-375) 2002/1 (-225,0,-375) "
       "2003/1 (-225,0,375)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    // Width 750 goes along d and height 450 along w. With axis y the tests find d along z and w
    // along x.
    s.add("RF", "000001")
        .point(1466, c.ax, c.ay, c.az)
        .f32(1301, 750)
        .f32(1302, 450)
        .i16(1105, c.flags);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    // The update is prepared before each evaluation.
    qm_prepare_update(model.m);
    EXPECT_EQ(0, model.evaluate(1)) << c.name;
    EXPECT_EQ(0, model.object(1)->suppressed) << c.name;
    EXPECT_EQ(c.refpoints, qmRefpointsText(model.object(1))) << c.name;
    EXPECT_EQ(c.nodes, model.build(1)) << c.name;
  }
}

TEST(QmFlatFaces, SizeLimitsSuppress) {
  const struct {
    const char* name;
    const char* cls;
    std::vector<std::pair<short, float>> values;
    int suppressed;
  } cases[] = {
      {"sector of 0.5 degrees", "SF", {{1310, 0.5f}}, 1},
      {"sector of 0.9 degrees", "SF", {{1310, 0.9f}}, 0},
      {"segment without radius", "SE", {{1306, 0}}, 1},
      {"ring sector with w = R", "RS", {{1301, 50}, {1307, 50}}, 1},
      {"ring sector with w < R", "RS", {{1301, 49}, {1307, 50}}, 0},
      {"torus without tube", "TR", {{1307, 0}}, 1},
      {"flat rectangle", "RF", {{1302, 0.00001f}}, 1},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    // Axis z, with only the listed values set; every other value keeps its default.
    QmRecord& r = s.add(c.cls, "000001").point(1466, 0, 0, 1);
    for (const auto& v : c.values) r.f32(v.first, v.second);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    qm_prepare_update(model.m);
    EXPECT_EQ(0, model.evaluate(1)) << c.name;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.name;
  }
}

TEST(QmFlatFaces, ArcFacesThroughTheirMiddlePoint) {
  QmStream s;
  s.header();
  // Radius 100 over 90°; flag 0x04 hides a sector edge, and flag 0x01 hides a segment edge.
  s.add("SF", "000001").point(1466, 0, 0, 1).f32(1306, 100).f32(1310, 90).i16(1105, 0x04);
  s.add("SE", "000002").point(1466, 0, 0, 1).f32(1306, 100).f32(1310, 90).i16(1105, 0x01);
  s.add("RS", "000003")
      .point(1466, 0, 0, 1)
      .f32(1301, 25)
      .f32(1307, 100)
      .f32(1310, 90)
      .i16(1105, 0x18);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ("(0,0,0) (100,0,0) (70.7107,70.7107,0) (0,100,0)", qmRefpointsText(model.object(1)));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2021/1 (0,0,0) 2022/99 (0,0,1) 2023/1 (100,0,0) 2024/0 (0,100,0)",
            model.build(1));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2031/99 (0,0,0) 2032/1 (0,0,1) 2033/0 (100,0,0) 2034/0 (0,100,0)",
            model.build(2));
  EXPECT_EQ("(0,0,0) (100,0,0) (70.7107,70.7107,0) (0,100,0) (75,0,0) (53.033,53.033,0) (0,75,0)",
            qmRefpointsText(model.object(3)));
  // Flag 0x08 hides the start edge; 0x10 asks for end edges along the chord.
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2061/99 (0,0,0) 2062/1 (0,0,1) 2063/1 (100,0,0) 2064/1 (0,100,0) "
      "2065/1 (25,0,0)",
      model.build(3));
}

TEST(QmFlatFaces, TorusKeepsItsFlagsFromThePrimitive) {
  QmStream s;
  s.header();
  // Position (1,2,3), axis z, R 50, tube 5, pen 4; the flag word 0x100F is not passed to the
  // primitive.
  s.add("TR", "000001")
      .point(1451, 1, 2, 3)
      .point(1466, 0, 0, 1)
      .f32(1306, 50)
      .f32(1307, 5)
      .i16(1105, 0x100F)
      .i16(1104, 4);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ("(1,2,3) (-49,2,3) (51,2,3) (1,-48,3) (1,52,3)", qmRefpointsText(model.object(1)));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2591/4 (1,2,3) 2592/0 (0,0,1) 2593/0 (50,5,0)", model.build(1));
  // Of 0x100F only the 0x1000 bit is reported as a picture flag.
  EXPECT_EQ(0x1000, qm_handler_set_of(model.object(1)).picture_flags(model.object(1)));
}

TEST(QmFlatFaces, UnsetParameterFailsTheEvaluation) {
  QmStream s;
  s.header();
  // Parameter B is defined as 30, and the rectangle's height formula names it, giving corners at
  // ±15 across and ±50 (default width 100) along.
  s.add("AP", "000001").text(1501, "B").f32(1304, 30);
  s.add("RF", "000002").point(1466, 0, 0, 1).text(1512, "B");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ(0, model.evaluate(2));
  EXPECT_EQ("(-50,15,0) (-50,-15,0) (50,-15,0) (50,15,0) (0,0,0)",
            qmRefpointsText(model.object(2)));
  // Clearing the first value's set mark leaves B unset, so its formula fails on the next
  // evaluation.
  model.m->values.values[0].set = 0;
  QmMessages quiet;
  EXPECT_EQ(-1, model.evaluate(2));
  EXPECT_EQ(1, model.object(2)->suppressed);  // its height became 0
}

}  // namespace qm_object_flat_faces_test
