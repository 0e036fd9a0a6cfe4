/*
 * Tests polylines and polygon faces through whole models built from in-memory streams. Each test
 * writes records, loads them into a QmShapeModel and runs qm_prepare_update so the working points
 * are copied from the stored ones. It then evaluates, places or builds object 1 and compares the
 * result as text. Build text is the return code, a colon, then each node as kind/attribute and its
 * point, so "-1: " is a build that failed. Case tables carry a name or input that is streamed into
 * the failure message.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"
#include "qm_update.h"

namespace qm_object_polylines_test {

// Pens 3 to 5 end in arrow heads of length 10: a filled one at the end, an
// open and a closed one at the start.
QmStream withPens() {
  QmStream s;
  s.header();
  s.add("PE", "000003").i16(1140, 3).f32(1331, 10);
  s.add("PE", "000004").i16(1139, 1).f32(1331, 10);
  s.add("PE", "000005").i16(1139, 2).f32(1331, 10);
  return s;
}

TEST(QmPolylines, ArrowHeads) {
  const struct {
    const char* name;
    short pen;
    std::vector<float> points;
    const char* nodes;
  } cases[] = {
      {"filled end head, base 10 back, the line stops at it",
       3,
       {0, 0, 0, 100, 0, 0, 150, 0, 0},
       "0: 1001/3 (150,0,0) 1002/3 (140,2.5,0) 1002/3 (140,-2.5,0) 1003/512 (150,0,0) "
       "1001/3 (0,0,0) 1002/3 (100,0,0) 1003/0 (140,0,0)"},
      {"a last segment of 5 gives a head of 4.5",
       3,
       {0, 0, 0, 100, 0, 0, 105, 0, 0},
       "0: 1001/3 (105,0,0) 1002/3 (100.5,1.125,0) 1002/3 (100.5,-1.125,0) 1003/512 (105,0,0) "
       "1001/3 (0,0,0) 1002/3 (100,0,0) 1003/0 (100.5,0,0)"},
      {"open start head, the line keeps its start",
       4,
       {0, 0, 0, 50, 0, 0},
       "0: 1001/4 (10,2.5,0) 1002/4 (0,0,0) 1003/0 (10,-2.5,0) 1001/4 (0,0,0) 1003/0 (50,0,0)"},
      {"closed start head",
       5,
       {0, 0, 0, 50, 0, 0},
       "0: 1001/5 (0,0,0) 1002/5 (10,-2.5,0) 1002/5 (10,2.5,0) 1003/0 (0,0,0) "
       "1001/5 (10,0,0) 1003/0 (50,0,0)"},
      {"a pen without markers", 1, {0, 0, 0, 50, 0, 0}, "0: 1001/1 (0,0,0) 1003/0 (50,0,0)"},
  };
  // Each case builds a fresh stream and model, so pens and lines do not carry over between cases.
  for (const auto& c : cases) {
    QmStream s = withPens();
    s.add("PL", "000001").i16(1104, c.pen).points(1452, c.points);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    // qm_prepare_update copies the stored points into the working ones that build uses.
    qm_prepare_update(model.m);
    EXPECT_EQ(c.nodes, model.build(1)) << c.name;
  }
}

// Member mark 2 switches the pen to 99. The expected nodes carry no head, although pen 3 ends in a
// filled head.
TEST(QmPolylines, MemberOfABuiltSkinDrawsInvisiblyWithoutHeads) {
  QmStream s = withPens();
  s.add("PL", "000001").i16(1104, 3).points(1452, {0, 0, 0, 150, 0, 0});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  model.object(1)->member_mark = 2;
  EXPECT_EQ("0: 1001/99 (0,0,0) 1003/0 (150,0,0)", model.build(1));
}

TEST(QmPolylines, PenFormulaAndCondition) {
  const struct {
    const char* pen;
    const char* condition;
    int effectivePen;
    int suppressed;
  } cases[] = {
      {"0.4", "", 2, 0},  {"101", "", 2, 0}, {"7.5", "", 8, 0},
      {"", "0.05", 2, 1}, {"", "1", 2, 0},   {"", "1/0", 2, 0},  // a failing condition shows it
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& r = s.add("PL", "000001").i16(1104, 2).points(1452, {0, 0, 0, 1, 1, 1});
    if (c.pen[0]) r.text(1535, c.pen);
    if (c.condition[0]) r.text(1510, c.condition);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.pen << c.condition;
    qm_prepare_update(model.m);
    QmMessages quiet;
    EXPECT_EQ(0, model.evaluate(1)) << c.pen << c.condition;
    EXPECT_EQ(c.effectivePen, model.object(1)->effective_pen) << c.pen << c.condition;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.pen << c.condition;
  }
}

// lineRead returns at one point before reading 1510, so the condition "0" never suppresses. There
// are no reference points, and build returns -1.
TEST(QmPolylines, OnePointIsNoPolyline) {
  QmStream s;
  s.header();
  s.add("PL", "000001").points(1452, {5, 5, 5}).text(1510, "0");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ(0, model.evaluate(1));
  EXPECT_EQ(0, model.object(1)->suppressed);  // the formulas were not read either
  EXPECT_EQ("", qmRefpointsText(model.object(1)));
  EXPECT_EQ("-1: ", model.build(1));
}

// All 150 points are kept: index 149 is reachable, and the build starts with the first two points.
TEST(QmPolylines, AllPointsOfALongLine) {
  std::vector<float> xyz;
  for (int i = 0; i < 150; ++i) xyz.insert(xyz.end(), {static_cast<float>(i), 0, 0});
  QmStream s;
  s.header();
  s.add("PL", "000001").points(1452, xyz);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  gm_point last;
  EXPECT_EQ(0, qm_get_refpoint(model.object(1), 149, &last));
  EXPECT_EQ("(149,0,0)", qmPointText(last));
  EXPECT_EQ(0, model.build(1).find("0: 1001/1 (0,0,0) 1002/1 (1,0,0)"));
}

// Each step works on the working points. Set, project, translate, then a new prepare restores the
// stored ones.
TEST(QmPolylines, PointsMoveAsTheObjectMoves) {
  QmStream s;
  s.header();
  s.add("PL", "000001").points(1452, {0, 0, 0, 10, 0, 0, 10, 10, 0});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* o = model.object(1);
  qm_prepare_update(model.m);
  const qm_handler_set ops = qm_handler_set_of(o);
  EXPECT_EQ(3, ops.refpoint_count(o));
  const gm_point p = {-5, 0, 2};
  qm_set_refpoint(o, 0, &p);
  // Index 3 is past the three points and changes nothing.
  qm_set_refpoint(o, 3, &p);  // no such point
  EXPECT_EQ("(-5,0,2) (10,0,0) (10,10,0)", qmRefpointsText(o));
  const gm_point planePoint = {0, 0, 7};
  const gm_vector up = {0, 0, 2};
  // The plane passes through z = 7 with normal (0,0,2), which is normalised first. Point 1 at
  // (10,0,0) goes to (10,0,7), and only that point moves.
  qm_refpoint_onto_plane(o, 1, &planePoint, &up);
  EXPECT_EQ("(-5,0,2) (10,0,7) (10,10,0)", qmRefpointsText(o));
  // Index -1 projects every point onto the plane.
  qm_refpoint_onto_plane(o, -1, &planePoint, &up);
  EXPECT_EQ("(-5,0,7) (10,0,7) (10,10,7)", qmRefpointsText(o));
  const gm_vector v = {1, 1, 1};
  ops.translate(o, &v);
  EXPECT_EQ("(-4,1,8) (11,1,8) (11,11,8)", qmRefpointsText(o));
  qm_prepare_update(model.m);  // back to the stored points
  EXPECT_EQ("(0,0,0) (10,0,0) (10,10,0)", qmRefpointsText(o));

  qm_object* copy = qm_new_object(QM_TYPE_POLYLINE);
  ASSERT_NE(nullptr, copy);
  // After the copy, translating the original leaves the copy's points where they were.
  ops.copy(copy, o);  // owns its own points
  qm_prepare_update(model.m);
  ops.translate(o, &v);
  EXPECT_EQ("(0,0,0) (10,0,0) (10,10,0)", qmRefpointsText(copy));
  qm_free_object(copy);
}

TEST(QmPolygonFaces, CornersAndHiddenEdges) {
  const struct {
    const char* name;
    short flags;
    std::vector<float> points;
    const char* nodes;
  } cases[] = {
      {"flags 0x05 hide the edges from corners 0 and 2",
       0x05,
       {0, 0, 0, 10, 0, 0, 10, 5, 0, 0, 5, 0},
       "0: 1990/50 (0,0,0) 2001/99 (0,0,0) 2002/2 (10,0,0) 2002/99 (10,5,0) 2003/2 (0,5,0)"},
      {"three corners: a triangle",
       0x02,
       {0, 0, 0, 10, 0, 0, 10, 5, 0},
       "0: 1990/50 (0,0,0) 2001/2 (0,0,0) 2002/99 (10,0,0) 2003/2 (10,5,0)"},
      {"two corners keep the square's others",
       0,
       {1, 1, 0, 9, 1, 0},
       "0: 1990/50 (0,0,0) 2001/2 (1,1,0) 2002/2 (9,1,0) 2002/2 (100,100,0) 2003/2 (0,100,0)"},
  };
  // Edges whose flag bit is set carry pen 99, and the two-corner case keeps the default square's
  // third and fourth corners.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("PF", "000001").i16(1104, 2).i16(1105, c.flags).points(1452, c.points);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    qm_prepare_update(model.m);
    EXPECT_EQ(0, model.evaluate(1)) << c.name;
    EXPECT_EQ(c.nodes, model.build(1)) << c.name;
  }
}

TEST(QmPolygonFaces, ReferencePointsAndPlacement) {
  QmStream s;
  s.header();
  // Three corners give a triangle, and the 0x3000 flags pass through picture_flags.
  s.add("PF", "000001").points(1452, {0, 0, 0, 10, 0, 0, 10, 5, 0}).i16(1105, 0x3000);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* o = model.object(1);
  qm_prepare_update(model.m);
  const qm_handler_set ops = qm_handler_set_of(o);
  EXPECT_EQ(3, ops.refpoint_count(o));
  EXPECT_EQ(0x3000, ops.picture_flags(o));
  const gm_vector v = {0, 0, 4};
  ops.translate(o, &v);
  EXPECT_EQ("(0,0,4) (10,0,4) (10,5,4)", qmRefpointsText(o));
  // For these points the system maps (x,y,z) to (-y,x,z). For example, (10,5,4) becomes (-5,10,4).
  gm_cs cs = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  ops.transform(o, &cs, 0);
  EXPECT_EQ("(0,0,4) (0,10,4) (-5,10,4)", qmRefpointsText(o));
  const gm_point p = {1, 2, 3};
  qm_set_refpoint(o, 2, &p);
  // Index 7 is outside 0..3 and is ignored.
  qm_set_refpoint(o, 7, &p);  // outside the corners: nothing
  EXPECT_EQ("(0,0,4) (0,10,4) (1,2,3)", qmRefpointsText(o));
}

}  // namespace qm_object_polylines_test
