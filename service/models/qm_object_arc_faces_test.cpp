/*
 * Checks arc faces ("AF") and circular faces ("CF") by writing records into a QmStream, loading
 * them into a QmShapeModel and comparing reference-point text and picture text. The cases cover
 * three things: edge hiding through the 1105 flags, how the centre comes from the 1453, 1451 and
 * 1466 points, and rings whose inner radius exceeds the outer one.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_object_arc_faces_test {

TEST(QmArcFaces, ReferencePointsAndHiddenEdges) {
  QmStream s;
  s.header();
  s.add("AF", "000001").point(1453, 0, 0, 0).f32(1306, 10).f32(1303, 4);
  s.add("AF", "000002").point(1453, 0, 0, 0).f32(1306, 10).f32(1303, 4).i16(1105, 0x000F);
  s.add("AF", "000003").point(1453, 0, 0, 0).f32(1306, 10).f32(1303, 4).i16(1105, 0x0005);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(
      "(10,0,0) (10,0,4) (0,10,0) (0,10,4) (7.07107,7.07107,0) (7.07107,7.07107,4) "
      "(0,0,0) (0,0,4)",
      qmRefpointsText(model.object(1)));
  // The primitive's arc runs at mid-width; edge k is hidden by bit 2^(k-1).
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2041/1 (0,0,2) 2042/1 (0,0,1) 2043/1 (10,0,2) 2044/1 (0,10,2) "
      "2045/1 (4,0,0)",
      model.build(1));
  // Flags 0x000F set bits 1, 2, 4 and 8, so edges 2041 to 2044 switch to pen 99 while 2045 keeps
  // pen 1.
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2041/99 (0,0,2) 2042/99 (0,0,1) 2043/99 (10,0,2) "
      "2044/99 (0,10,2) 2045/1 (4,0,0)",
      model.build(2));
  // Flags 0x0005 set only bits 1 and 4, so only 2041 and 2043 are hidden.
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2041/99 (0,0,2) 2042/1 (0,0,1) 2043/99 (10,0,2) "
      "2044/1 (0,10,2) 2045/1 (4,0,0)",
      model.build(3));
}

// Each case writes an axis 1466 of (0,0,5) and a height of 4. The expected centres show 1453 used
// as given; otherwise 1451, or the origin, is lowered by 2 along z.
TEST(QmArcFaces, PositionAtMidWidthFromOlderRecords) {
  const struct {
    const char* name;
    bool lower, middle;
    const char* centre;
  } cases[] = {
      {"only 1451: half the width below", false, true, "(1,2,1)"},
      {"1453 wins", true, true, "(7,7,7)"},
      {"neither: the origin moved down", false, false, "(0,0,-2)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& r = s.add("AF", "000001").f32(1303, 4).point(1466, 0, 0, 5);
    if (c.middle) r.point(1451, 1, 2, 3);
    if (c.lower) r.point(1453, 7, 7, 7);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    gm_point p;
    // Reference point 6 is the one compared as the centre.
    ASSERT_EQ(0, qm_get_refpoint(model.object(1), 6, &p)) << c.name;
    EXPECT_EQ(c.centre, qmPointText(p)) << c.name;
  }
}

// A zero inner radius gives a disc with 5 reference points and a ring gives 9. Flag bit 1 hides
// 2011 and bit 2 hides 2012. An inner radius of 60 over an outer 50 leaves only the 1990 entry in
// the picture.
TEST(QmCircularFaces, DiscsRingsAndRefusedRings) {
  const struct {
    const char* name;
    float inner, outer;
    short flags;
    int points;
    const char* picture;
  } cases[] = {
      {"full disc", 0, 50, 0, 5,
       "0: 1990/50 (0,0,0) 2011/1 (0,0,0) 2012/1 (0,0,1) 2013/0 (0,50,0)"},
      {"ring, inner edge hidden", 20, 50, 1, 9,
       "0: 1990/50 (0,0,0) 2011/99 (0,0,0) 2012/1 (0,0,1) 2013/0 (20,50,0)"},
      {"outer edge hidden", 20, 50, 2, 9,
       "0: 1990/50 (0,0,0) 2011/1 (0,0,0) 2012/99 (0,0,1) 2013/0 (20,50,0)"},
      {"inner beyond outer: refused", 60, 50, 0, 9, "0: 1990/50 (0,0,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("CF", "000001").f32(1306, c.inner).f32(1307, c.outer).i16(1105, c.flags);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    qm_object* o = model.object(1);
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(c.points, qm_handler_set_of(o).refpoint_count(o)) << c.name;
    qm_point_list list = {};
    qm_get_refpoints(o, &list);
    EXPECT_EQ(c.points, list.count) << c.name;
    qm_point_list_release(&list);
    EXPECT_EQ(c.picture, model.build(1)) << c.name;
  }
  QmStream s;
  s.header();
  s.add("CF", "000001").f32(1306, 20).f32(1307, 50).f32(1305, 90);
  QmShapeModel model(s);
  // Roll 90 about z: d = +y, w = -x.
  EXPECT_EQ("(0,0,0) (0,-50,0) (0,50,0) (50,0,0) (-50,0,0) (0,-20,0) (0,20,0) (20,0,0) (-20,0,0)",
            qmRefpointsText(model.object(1)));
}

}  // namespace qm_object_arc_faces_test
