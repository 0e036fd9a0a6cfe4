/*
 * Checks arcs ("AR"), circles ("CR") and three-point arcs ("A3") loaded through QmShapeModel. It
 * covers reference points before and after evaluation, pictures, the fallback axis, size limits,
 * pen formulas, picture flags, transforms and moving points onto a plane.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gm_model.h"
#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_shape_frame.h"
#include "qm_shape_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"

namespace qm_object_arcs_test {

using Model = QmShapeModel;

TEST(QmArcs, ArcFrameReferencePointsAndPicture) {
  QmStream s;
  s.header();
  // The arc's radius formula "R" evaluates to 10, the 1304 value of this "AP" record named R by
  // 1501.
  s.add("AP", "000001").text(1501, "R").f32(1304, 10);
  s.add("AR", "000002")
      .point(1451, 1, 2, 3)
      .f32(1306, 50)
      .f32(1310, 90)
      .text(1519, "R")
      .i16(1104, 4);
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* arc = model.object(2);
  ASSERT_NE(nullptr, arc);
  EXPECT_EQ(4, arc->pen);
  // Missing axis: upright. Before evaluation the stored radius 50 holds.
  EXPECT_EQ("(1,2,3) (51,2,3) (36.3553,37.3553,3) (1,52,3)", qmRefpointsText(arc));
  EXPECT_EQ(0, model.evaluate(2));
  EXPECT_EQ(0, arc->suppressed);
  EXPECT_EQ("(1,2,3) (11,2,3) (8.07107,9.07107,3) (1,12,3)", qmRefpointsText(arc));
  // The picture entries hold the centre, the axis (0,0,1) and the major vector (10,0,0), then
  // start angle 0, end angle 1.5708 and ratio 1.
  EXPECT_EQ("0: 1011/4 (1,2,3) 1012/0 (0,0,1) 1013/0 (10,0,0) 1014/0 (0,1.5708,1)", model.build(2));
  arc->member_mark = 2;  // a member of a skin or solid draws invisibly
  EXPECT_EQ(0, model.build(2).find("0: 1011/99"));
}

// A missing, zero or tiny (1e-13) axis falls back to (0,0,1), and the picture must contain no
// "nan".
TEST(QmArcs, MissingOrZeroAxisStandsUpright) {
  const struct {
    const char* name;
    bool given;
    float x, y, z;
    const char* axis;
  } cases[] = {
      {"missing", false, 0, 0, 0, "(0,0,1)"},
      {"zero", true, 0, 0, 0, "(0,0,1)"},
      {"tiny", true, 1e-13f, 0, 0, "(0,0,1)"},
      {"given", true, 1, 0, 0, "(1,0,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& r = s.add("CR", "000001").f32(1306, 5);
    if (c.given) r.point(1466, c.x, c.y, c.z);
    Model model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    const qm_shape_frame* f = reinterpret_cast<const qm_shape_frame*>(model.object(1));
    EXPECT_EQ(c.axis, qmPointText(f->axis)) << c.name;
    const std::string picture = model.build(1);
    EXPECT_EQ(std::string::npos, picture.find("nan")) << c.name << " " << picture;
  }
}

// Per case: an opening of 0.5 suppresses while 0.9 draws, and pen results outside 1 to 100 leave
// pen 1 while 7.5 rounds to 8. A radius of 0.00001 suppresses, and a 1/0 radius formula makes
// evaluate return -1 without suppressing.
TEST(QmArcs, SizeLimitsPenFormulasAndFailures) {
  const struct {
    const char* name;
    float opening;
    const char* pen;
    const char* radius;
    int result;
    int suppressed;
    int effectivePen;
  } cases[] = {
      {"opening 0.5 not drawn", 0.5f, "", "", 0, 1, 1},
      {"opening 0.9 drawn", 0.9f, "", "", 0, 0, 1},
      {"pen 0.4 ignored", 45, "0.4", "", 0, 0, 1},
      {"pen 101 ignored", 45, "101", "", 0, 0, 1},
      {"pen 7.5 rounds to 8", 45, "7.5", "", 0, 0, 8},
      {"tiny radius suppresses", 45, "", "0.00001", 0, 1, 1},
      {"failing radius formula", 45, "", "1/0", -1, 0, 1},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& r = s.add("AR", "000001").f32(1310, c.opening);
    if (c.pen[0]) r.text(1535, c.pen);
    if (c.radius[0]) r.text(1519, c.radius);
    Model model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    QmMessages quiet;
    EXPECT_EQ(c.result, model.evaluate(1)) << c.name;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.name;
    EXPECT_EQ(c.effectivePen, model.object(1)->effective_pen) << c.name;
  }
}

TEST(QmArcs, FirstFormulaFailsTheSecondStillCounts) {
  QmStream s;
  s.header();
  // 0x9003 does not fit a signed short without the cast; only its 0x9000 part comes back as
  // picture flags.
  s.add("AR", "000001").text(1519, "1/0").text(1521, "120").i16(1105, static_cast<short>(0x9003));
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  QmMessages quiet;
  // The radius formula fails, so evaluate reports -1, yet the opening formula 120 still applies.
  // The end point sits at 50·(cos 120°, sin 120°) = (-25,43.3013) and the middle at 60 degrees,
  // (25,43.3013).
  EXPECT_EQ(-1, model.evaluate(1));
  const qm_shape_frame* f = reinterpret_cast<const qm_shape_frame*>(model.object(1));
  (void)f;
  const qm_handler_set ops = qm_handler_set_of(model.object(1));
  EXPECT_EQ(0x9000, ops.picture_flags(model.object(1)));
  // The end point shows the opening angle of 120 degrees (radius 50 kept).
  EXPECT_EQ("(0,0,0) (50,0,0) (25,43.3013,0) (-25,43.3013,0)", qmRefpointsText(model.object(1)));
}

TEST(QmArcs, CircleReferencePointsAndTransform) {
  QmStream s;
  s.header();
  s.add("CR", "000001").point(1451, 10, 0, 0).point(1466, 1, 0, 0).f32(1306, 5).f32(1305, 90);
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* circle = model.object(1);
  // Axis x at roll 90: d = (0,-1,0), w = x x d = (0,0,-1).
  EXPECT_EQ("(10,0,0) (10,5,0) (10,-5,0) (10,0,5) (10,0,-5)", qmRefpointsText(circle));
  EXPECT_EQ("0: 1021/1 (10,0,0) 1022/0 (1,0,0) 1023/0 (5,0,0)", model.build(1));
  // Turned 90 degrees about z: the points turn with it.
  gm_cs cs = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // The matrix maps (x,y) to (-y,x), so (10,5,0) becomes (-5,10,0) and the centre (10,0,0) becomes
  // (0,10,0).
  qm_handler_set_of(circle).transform(circle, &cs, 0);
  EXPECT_EQ("(0,10,0) (-5,10,0) (5,10,0) (0,10,5) (0,10,-5)", qmRefpointsText(circle));
}

TEST(QmArcs, ThreePointArc) {
  QmStream s;
  s.header();
  s.add("A3", "000001").points(1452, {0, 0, 0, 10, 10, 0});
  s.add("A3", "000002").points(1452, {0, 0, 0, 0, 0, 0, 5, 5, 5});
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* a = model.object(1);
  EXPECT_EQ("(0,0,0) (10,10,0) (100,100,0)", qmRefpointsText(a));  // the third point kept
  EXPECT_EQ(0, model.evaluate(1));
  EXPECT_EQ(0, a->suppressed);
  EXPECT_EQ(0, model.evaluate(2));
  EXPECT_EQ(1, model.object(2)->suppressed);  // first and second coincide

  const gm_point planePoint = {0, 0, 7};
  const gm_vector normal = {0, 0, 1};
  // Index 3 lies beyond the three points and changes nothing. Index 1 then moves one point, and -1
  // moves all three onto z = 7.
  qm_refpoint_onto_plane(a, 3, &planePoint, &normal);
  EXPECT_EQ("(0,0,0) (10,10,0) (100,100,0)", qmRefpointsText(a));
  qm_refpoint_onto_plane(a, 1, &planePoint, &normal);
  EXPECT_EQ("(0,0,0) (10,10,7) (100,100,0)", qmRefpointsText(a));
  qm_refpoint_onto_plane(a, -1, &planePoint, &normal);
  EXPECT_EQ("(0,0,7) (10,10,7) (100,100,7)", qmRefpointsText(a));
  const gm_point p = {1, 1, 1};
  // set_refpoint replaces working point 2 outright, with no projection.
  qm_set_refpoint(a, 2, &p);
  EXPECT_EQ("(0,0,7) (10,10,7) (1,1,1)", qmRefpointsText(a));
}

}  // namespace qm_object_arcs_test
