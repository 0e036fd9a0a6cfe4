/*
 * Table-driven checks of the elbow, elliptic-arc, arc-corner-face and rectangular-round-reduction
 * handlers. Each case writes one record after the stream header, loads it into a QmShapeModel and
 * updates object 1. It then compares the object's reference points or built picture as text.
 * Record codes pick the value rows: for an elbow 1306 is the bend radius and 1308 the diameter.
 * Values a case leaves unset keep their defaults, and expected strings depend on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_object_elbows_test {

// With bend radius 100 each leg is 100·tan(bend/2). The second leg points at roll + 180 − bend, so
// at 60° it is 57.735 along 120°, giving (-28.8675,50,0). A bend of 120 is clamped to 90.
TEST(QmElbows, BendAngleAndLegs) {
  const struct {
    const char* name;
    const char* bend;  // the bend angle formula
    const char* points;
  } cases[] = {
      {"90: legs 100 from the corner", "90", "(0,0,0) (100,0,0) (0,100,0)"},
      {"120 is drawn at 90", "120", "(0,0,0) (100,0,0) (0,100,0)"},
      {"60: tangent 100 tan 30", "60", "(0,0,0) (57.735,0,0) (-28.8675,50,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("EL", "000001").f32(1306, 100).f32(1308, 50).text(1521, c.bend);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(0, model.object(1)->suppressed) << c.name;
    EXPECT_EQ(c.points, qmRefpointsText(model.object(1))) << c.name;
  }
  QmStream s;
  s.header();
  // Here the bend value 1310 is stored directly at 120. The build still shows the clamped legs
  // (1,0,0) and (0,1,0), and a last node holding diameter 50 and tangent 100.
  s.add("EL", "000001")
      .f32(1306, 100)
      .f32(1308, 50)
      .f32(1310, 120)
      .i16(1105, static_cast<short>(0x9003));
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, model.update(1));
  EXPECT_EQ("0: 1990/50 (0,0,0) 2541/1 (0,0,0) 2542/3 (1,0,0) 2543/0 (0,1,0) 2544/0 (50,100,0)",
            model.build(1));
}

// The last built node carries the start and end converted to radians, plus the ratio. A ratio
// above 1 is drawn as 1, and a start not below the end suppresses the arc.
TEST(QmEllipticArcs, CirclesRatiosAndPens) {
  const struct {
    const char* name;
    float start, end, ratio;
    int suppressed;
    const char* picture;
  } cases[] = {
      {"full circle", 0, 360, 1, 0,
       "0: 1011/1 (0,0,0) 1012/0 (0,0,1) 1013/0 (100,0,0) 1014/0 (0,6.28319,1)"},
      {"ratio 1.5 drawn as 1", 0, 360, 1.5f, 0,
       "0: 1011/1 (0,0,0) 1012/0 (0,0,1) 1013/0 (100,0,0) 1014/0 (0,6.28319,1)"},
      {"half ellipse", 0, 180, 0.5f, 0,
       "0: 1011/1 (0,0,0) 1012/0 (0,0,1) 1013/0 (100,0,0) 1014/0 (0,3.14159,0.5)"},
      {"start 90, end 90", 90, 90, 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("EP", "000001").f32(1306, 100).f32(1310, c.start).f32(1311, c.end).f32(1307, c.ratio);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.name;
    if (c.picture) {
      EXPECT_EQ(c.picture, model.build(1)) << c.name;
    }
  }
  QmStream s;
  s.header();
  // No ratio is set, so the default 0.5 puts the minor-axis points at ±50 for radius 100.
  s.add("EP", "000001").f32(1306, 100).i16(1104, 3).text(1535, "7").i16(1103, {1, 2, 3});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* arc = model.object(1);
  ASSERT_EQ(0, model.update(1));
  EXPECT_EQ("(-100,0,0) (100,0,0) (0,-50,0) (0,50,0) (0,0,0)", qmRefpointsText(arc));
  // The pen formula's pen, no colour; a member of a skin or solid draws
  // invisibly.
  EXPECT_EQ(0, model.build(1).find("0: 1011/7 (0,0,0)"));
  arc->member_mark = 2;
  EXPECT_EQ(0, model.build(1).find("0: 1011/99 (0,0,0)"));
}

// For radius 20 and sweep 90 the tangents meet at (20 + rim)/cos 45° along the 45° direction:
// (20,20,0) without a rim and (25,25,0) with rim 5. Each set flag bit gives its edge pen 99, so
// 0x16 hides the edges at P0, P3 and P1.
TEST(QmArcCornerFaces, QuarterCircleAndRim) {
  const struct {
    const char* name;
    float rim;
    short flags;
    const char* points;
    const char* picture;
  } cases[] = {
      {"no rim: four nodes", 0, 0,
       "(20,20,0) (20,0,0) (14.1421,14.1421,0) (0,20,0) (0,20,0) (20,0,0) (0,0,0)",
       "0: 1990/50 (0,0,0) 2051/1 (20,20,0) 2052/1 (0,20,0) 2053/0 (14.1421,14.1421,0) "
       "2054/1 (20,0,0)"},
      {"no rim, hidden edges", 0, 0x0016,
       "(20,20,0) (20,0,0) (14.1421,14.1421,0) (0,20,0) (0,20,0) (20,0,0) (0,0,0)",
       "0: 1990/50 (0,0,0) 2051/99 (20,20,0) 2052/99 (0,20,0) 2053/0 (14.1421,14.1421,0) "
       "2054/99 (20,0,0)"},
      {"rim 5", 5, 0x0009,
       "(25,25,0) (20,0,0) (14.1421,14.1421,0) (0,20,0) (0,25,0) (25,0,0) (0,0,0)",
       "0: 1990/50 (0,0,0) 2051/1 (25,25,0) 2052/99 (0,25,0) 2052/1 (0,20,0) "
       "2053/0 (14.1421,14.1421,0) 2052/99 (20,0,0) 2054/1 (25,0,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("PA", "000001").f32(1306, 20).f32(1310, 90).f32(1302, c.rim).i16(1105, c.flags);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(c.points, qmRefpointsText(model.object(1))) << c.name;
    EXPECT_EQ(c.picture, model.build(1)) << c.name;
  }
}

// Reference point 4 takes any nonzero offset, but the drawn centre ignores offsets of 0.01 or
// less, so u 0.005 shows only in the reference points. The default length 100 puts the round end
// at z 100.
TEST(QmRcReductions, RectangleRoundEndAndOffsets) {
  const struct {
    const char* name;
    float u, v, roll;
    const char* centre;  // reference point 4
    const char* drawn;   // the primitive's round-end centre
  } cases[] = {
      {"no offset", 0, 0, 0, "(0,0,100)", "2551/1 (0,0,100)"},
      {"u 0.005: listed, not drawn", 0.005f, 0, 0, "(0.005,0,100)", "2551/1 (0,0,100)"},
      {"u 20 along d", 20, 0, 0, "(20,0,100)", "2551/1 (20,0,100)"},
      {"v 10 along w at roll 90", 0, 10, 90, "(-10,0,100)", "2551/1 (-10,0,100)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("RC", "000001")
        .f32(1308, 50)
        .f32(1301, 80)
        .f32(1302, 40)
        .f32(1312, c.u)
        .f32(1313, c.v)
        .f32(1305, c.roll);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    gm_point p;
    ASSERT_EQ(0, qm_get_refpoint(model.object(1), 4, &p)) << c.name;
    EXPECT_EQ(c.centre, qmPointText(p)) << c.name;
    const std::string picture = model.build(1);
    EXPECT_NE(std::string::npos, picture.find(c.drawn)) << c.name << ": " << picture;
  }
  QmStream s;
  s.header();
  // Without offsets the corners lie at ±b/2 = ±20 along d (x) and ±a/2 = ±40 across it. The last
  // built node carries diameter 50, a 80 and b 40.
  s.add("RC", "000001")
      .f32(1308, 50)
      .f32(1301, 80)
      .f32(1302, 40)
      .i16(1105, static_cast<short>(0xF003));
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  // Size b along d, a across it.
  EXPECT_EQ(
      "(20,-40,0) (20,40,0) (-20,40,0) (-20,-40,0) (0,0,100) (-25,0,100) (25,0,100) "
      "(0,-25,100) (0,25,100)",
      qmRefpointsText(model.object(1)));
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2551/1 (0,0,100) 2552/3 (0,0,-1) 2553/0 (0,0,0) 2554/0 (0,0,-1) "
      "2555/0 (1,0,0) 2556/0 (50,80,40)",
      model.build(1));
}

}  // namespace qm_object_elbows_test
