/*
 * Exercises the profile curve through small streams that hold one CU record with id 1, loaded into
 * a shape model. Profile writes the stored corners (attribute 1601), the kind, the outline flags
 * and a normal of (0,0,1). corners() prepares the model and prints the corner list that
 * qm_profile_corners derives, while model.build(1) prints the curve nodes. The cases cover
 * rounding and its limits, bulge arcs and smooth-join flags, the circle, rectangle and polygon
 * kinds, corner values and pens taken from named parameters, suppression, translation, projection
 * onto a plane and copying.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_record_array.h"
#include "qm_shape_testutil.h"
#include "qm_solid_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"
#include "qm_update.h"

namespace qm_profile_curve_test {

// One stored corner in the x-y plane. kind follows the profile's corner kinds (0 rounded, 1 bulge,
// others sharp), value is the radius or bulge height, and material is carried into the corner
// records.
struct Corner {
  unsigned char kind;
  double x, y;
  float value;
  short material;
};

// The 38-byte stream entries of attribute 1601, in the x-y plane.
std::vector<unsigned char> cornerBytes(const std::vector<Corner>& corners) {
  std::vector<QmCorner> placed;
  // The 0 between y and the value is the z coordinate, which keeps every corner in the x-y plane.
  for (const Corner& c : corners) placed.push_back({c.kind, c.x, c.y, 0, c.value, c.material});
  return qmCornerBytes(placed);
}

// A stream of one profile (id 1) in the x-y plane.
struct Profile {
  QmStream s;
  QmRecord* r;
  explicit Profile(const std::vector<Corner>& corners, short kind = 0, short outline = 0) {
    s.header();
    // Declares attribute 1601 as 38-byte entries ahead of the record that uses it; the raw
    // attribute then carries the corner count followed by their bytes.
    s.userType(1601, 38);
    // The record is kept so that a test can add attributes such as 1133 or 1536 after construction
    // and before the model is loaded.
    r = &s.add("CU", "000001")
             .point(1466, 0, 0, 1)
             .i16(1120, kind)
             .i16(1147, outline)
             .raw(1601, static_cast<short>(corners.size()), cornerBytes(corners));
  }
};

std::string recordText(const qm_corner_record& r) {
  char buf[200];
  // Prints kind/flags, the value and the arc points a, b and c; for a straight corner all three
  // equal its position.
  std::snprintf(buf, sizeof buf, "%d/%d %g %s %s %s", r.kind, r.flags, r.value,
                qmPointText(r.a).c_str(), qmPointText(r.b).c_str(), qmPointText(r.c).c_str());
  return buf;
}

// "result: record | record" after a prepare.
std::string corners(const QmShapeModel& model, int coarse = QM_CORNERS_FINE) {
  // The prepare turns the stored corners into the current ones, which qm_profile_corners reads.
  qm_prepare_update(model.m);
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  const int rc = qm_profile_corners(model.object(1), &list, coarse);
  // An empty list prints as the return code alone, such as -1:, with no space after it, and the
  // tests compare that text exactly.
  std::string out = std::to_string(rc) + ":";
  for (int i = 0; i < list.count; ++i) {
    out += (i ? " | " : " ") +
           recordText(*static_cast<const qm_corner_record*>(qm_record_array_at(&list, i)));
  }
  qm_record_array_free(&list);
  return out;
}

const qm_corner_record* recordOf(const qm_record_array& list, int i) {
  return static_cast<const qm_corner_record*>(qm_record_array_at(&list, i));
}

// A 100 by 100 square with radius 10 at each corner. At (0,0) the arc runs from (0,10) to (10,0).
// Its middle is the centre (10,10) less 10/√2 on each axis: 10 − 7.07107 = 2.92893. The first two
// corners carry materials 1 and 2.
TEST(QmProfileCurve, RoundedSquare) {
  Profile p({{0, 0, 0, 10, 1}, {0, 100, 0, 10, 2}, {0, 100, 100, 10, 0}, {0, 0, 100, 10, 0}}, 0,
            QM_OUTLINE_CLOSED);
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(
      "0: 11/0 10 (0,10,0) (2.92893,2.92893,0) (10,0,0) | "
      "11/0 10 (90,0,0) (97.0711,2.92893,0) (100,10,0) | "
      "11/0 10 (100,90,0) (97.0711,97.0711,0) (90,100,0) | "
      "11/0 10 (10,100,0) (2.92893,97.0711,0) (0,90,0)",
      corners(model));
  // The run starts at the first corner's A; the closed flag closes it.
  EXPECT_EQ(
      "0: 2070/1 (0,0,0) 2071/1 (0,10,0) 2073/3 (2.92893,2.92893,0) 2072/1 (10,0,0) "
      "2072/1 (90,0,0) 2073/3 (97.0711,2.92893,0) 2072/1 (100,10,0) "
      "2072/1 (100,90,0) 2073/3 (97.0711,97.0711,0) 2072/1 (90,100,0) "
      "2072/1 (10,100,0) 2073/3 (2.92893,97.0711,0) 2074/1 (0,90,0)",
      model.build(1));
  // Materials come from the stored corners.
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  ASSERT_EQ(0, qm_profile_corners(model.object(1), &list, QM_CORNERS_FINE));
  EXPECT_EQ(1, recordOf(list, 0)->material);
  EXPECT_EQ(2, recordOf(list, 1)->material);
  qm_record_array_free(&list);
}

TEST(QmProfileCurve, NeighboursShareTheirLegByRadius) {
  // Rooms 7.4975 and 22.4925 on the leg of 30: the radii used shrink to them.
  Profile p({{2, 0, 100, 0, 0}, {0, 0, 0, 10, 0}, {0, 30, 0, 30, 0}, {2, 30, 100, 0, 0}});
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(
      "0: 10/0 0 (0,100,0) (0,100,0) (0,100,0) | "
      "11/0 7.4975 (0,7.4975,0) (2.19597,2.19597,0) (7.4975,0,0) | "
      "11/0 22.4925 (7.5075,0,0) (23.4121,6.5879,0) (30,22.4925,0) | "
      "10/0 0 (30,100,0) (30,100,0) (30,100,0)",
      corners(model));
}

// The third corner lies 0.5 degrees off the line in the first case (0.8727 over 100) and 2 degrees
// off in the second (3.492 over 100). The first and last corners of these open outlines come out
// straight whatever their kind, so only the middle one can become kind 11.
TEST(QmProfileCurve, SharpAndRoundedCorners) {
  const struct {
    const char* name;
    std::vector<Corner> corners;
    const char* kinds;
  } cases[] = {
      {"within 1 degree of straight: sharp",
       {{0, 0, 0, 10, 0}, {0, 100, 0, 10, 0}, {0, 200, 0.8727, 10, 0}},
       "10 10 10"},
      {"2 degrees: rounded",
       {{2, 0, 0, 0, 0}, {0, 100, 0, 10, 0}, {2, 200, 3.492, 0, 0}},
       "10 11 10"},
      {"legs too short for the tolerance: sharp",
       {{2, 0, 0, 0, 0}, {0, 0.015, 0, 10, 0}, {2, 0.015, 100, 0, 0}},
       "10 10 10"},
      {"a radius at the tolerance: sharp",
       {{2, 0, 0, 0, 0}, {0, 100, 0, 0.01f, 0}, {2, 100, 100, 0, 0}},
       "10 10 10"},
  };
  for (const auto& c : cases) {
    Profile p(c.corners);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    const std::string list = corners(model);
    std::string kinds;
    // Collects the two characters after ": " and after each " | ", which are the record kinds.
    for (size_t at = list.find(": "); at != std::string::npos; at = list.find(" | ", at + 1))
      kinds += (kinds.empty() ? "" : " ") + list.substr(at + (list[at] == ':' ? 2 : 3), 2);
    EXPECT_EQ(c.kinds, kinds) << c.name << ": " << list;
  }
}

// Only the middle corner at (100,0) rounds, from (90,0) to (100,10), and the run ends at the last
// corner itself. The flag after 2070 is 0 here and 1 in the closed square.
TEST(QmProfileCurve, OpenOutlineEndsAtItsLastCorner) {
  Profile p({{0, 0, 0, 10, 0}, {0, 100, 0, 10, 0}, {0, 100, 100, 10, 0}});
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  // build is called without corners(), so the prepare is made here.
  qm_prepare_update(model.m);
  // The first corner is never rounded, the last always straight.
  EXPECT_EQ(
      "0: 2070/0 (0,0,0) 2071/1 (0,0,0) 2072/1 (90,0,0) 2073/3 (97.0711,2.92893,0) "
      "2072/1 (100,10,0) 2074/1 (100,100,0)",
      model.build(1));
}

// Flags are sums of QM_ARC_CLOCKWISE 2, QM_SMOOTH_START 4 and QM_SMOOTH_END 8. A height of −5 on
// the chord (0,0)–(100,0) puts the middle at (50,5) and gives 2+8 = 10, and the straight after it
// gets 4. A height of −50, half the chord, makes a half circle that starts along the incoming
// vertical leg, so the straight gets 8 and the arc 2+4+8 = 14. A height of +5 puts the middle at
// (50,−5), is not clockwise and gets 8 alone.
TEST(QmProfileCurve, BulgeArcsAndSmoothJoins) {
  const struct {
    const char* name;
    std::vector<Corner> corners;
    const char* list;
    const char* nodes;
  } cases[] = {
      {"height -5 turns clockwise; smooth at the open end",
       {{1, 0, 0, -5, 0}, {2, 100, 0, 0, 0}},
       "0: 1/10 -5 (0,0,0) (50,5,0) (100,0,0) | 10/4 0 (100,0,0) (100,0,0) (100,0,0)",
       "0: 2070/0 (0,0,0) 2071/1 (0,0,0) 2073/2 (50,5,0) 2074/1 (100,0,0)"},
      {"a half circle after a straight joins it smoothly",
       {{2, 0, -100, 0, 0}, {1, 0, 0, -50, 0}, {2, 100, 0, 0, 0}},
       "0: 10/8 0 (0,-100,0) (0,-100,0) (0,-100,0) | 1/14 -50 (0,0,0) (50,50,0) (100,0,0) | "
       "10/4 0 (100,0,0) (100,0,0) (100,0,0)",
       "0: 2070/0 (0,0,0) 2071/1 (0,-100,0) 2072/1 (0,0,0) 2073/3 (50,50,0) 2074/1 (100,0,0)"},
      {"a shallow arc after a straight does not",
       {{2, -100, 0, 0, 0}, {1, 0, 0, 5, 0}, {2, 100, 0, 0, 0}},
       "0: 10/0 0 (-100,0,0) (-100,0,0) (-100,0,0) | 1/8 5 (0,0,0) (50,-5,0) (100,0,0) | "
       "10/4 0 (100,0,0) (100,0,0) (100,0,0)",
       "0: 2070/0 (0,0,0) 2071/1 (-100,0,0) 2072/1 (0,0,0) 2073/2 (50,-5,0) 2074/1 (100,0,0)"},
  };
  for (const auto& c : cases) {
    Profile p(c.corners);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.list, corners(model)) << c.name;
    EXPECT_EQ(c.nodes, model.build(1)) << c.name;
  }
}

TEST(QmProfileCurve, CircleRectangleAndPolygon) {
  {
    // Value 100 with QM_DIM_DIAMETER gives radius 50 about (5,5). The list holds a circle record
    // at the centre, then a point record at (55,5). The reference points are the centre and the
    // points at 0, 90, 180 and 270 degrees, and 6.28319 in the nodes is 2π.
    Profile p({{0, 5, 5, 100, 3}}, QM_PROFILE_CIRCLE);
    p.r->i16(1133, QM_DIM_DIAMETER);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ("0: 2/0 50 (5,5,0) (5,5,0) (5,5,0) | 1/0 0 (55,5,0) (55,5,0) (55,5,0)",
              corners(model));
    EXPECT_EQ("0: 1011/1 (5,5,0) 1012/0 (0,0,1) 1013/0 (50,0,0) 1014/0 (0,6.28319,1)",
              model.build(1));
    EXPECT_EQ("(5,5,0) (55,5,0) (5,55,0) (-45,5,0) (5,-45,0)", qmRefpointsText(model.object(1)));
  }
  {
    // A circle of radius 0.5 yields no list at the coarse tolerance but stays a circle of radius
    // 0.5 at the fine one.
    Profile p({{0, 0, 0, 0.5f, 0}}, QM_PROFILE_CIRCLE);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ("-1:", corners(model, QM_CORNERS_COARSE));
    EXPECT_EQ(0, corners(model).find("0: 2/0 0.5"));
  }
  {
    // The first corner gives the centre (10,0) and a width of 40, and the second corner's value
    // gives a height of 20. The corners therefore lie at x 10±20 and y ±10.
    Profile p({{0, 10, 0, 40, 0}, {0, 0, 0, 20, 0}}, QM_PROFILE_RECTANGLE, QM_OUTLINE_CLOSED);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m);
    qm_prepare_update(model.m);
    EXPECT_EQ(5, qm_handler_set_of(model.object(1)).refpoint_count(model.object(1)));
    EXPECT_EQ("(10,0,0) (30,10,0) (-10,10,0) (-10,-10,0) (30,-10,0)",
              qmRefpointsText(model.object(1)));
    EXPECT_EQ(
        "0: 2070/1 (0,0,0) 2071/1 (30,10,0) 2072/1 (-10,10,0) 2072/1 (-10,-10,0) "
        "2074/1 (30,-10,0)",
        model.build(1));
  }
  {
    Profile p({{0, 0, 0, 40, 0}}, QM_PROFILE_RECTANGLE);  // one corner: nothing
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ("-1:", corners(model));
    EXPECT_EQ("", qmRefpointsText(model.object(1)));
    EXPECT_EQ("-1: ", model.build(1));
  }
  {
    // Kind 6 is a regular polygon of six corners: the centre plus six points makes 7 reference
    // points, and with value 10 the first point lies at (10,0,0).
    Profile p({{0, 0, 0, 10, 0}}, 6);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m);
    qm_prepare_update(model.m);
    EXPECT_EQ(7, qm_handler_set_of(model.object(1)).refpoint_count(model.object(1)));
    EXPECT_EQ(0, corners(model).find("0: 10/0 0 (10,0,0)"));
  }
}

// Names in 1536 tie corner numbers, counted from 1, to parameters. Corner 1 takes W = 20. Corner 2
// takes w, which matches W, and keeps the sign of its stored −10, giving −20. The item junk has no
// '=' and is skipped, Q names no parameter so corner 3 keeps 5, and corner 4 has no name and keeps
// 3. E = 1 is not below 0.1, so the profile shows, and P = 7.4 gives pen 7.
TEST(QmProfileCurve, ValuesFollowParametersByName) {
  Profile p({{0, 0, 0, 10, 0}, {1, 100, 0, -10, 0}, {0, 100, 100, 5, 0}, {2, 0, 100, 3, 0}}, 0,
            QM_OUTLINE_CLOSED);
  p.r->text(1536, "1=W,2=w,junk,3=Q").text(1510, "E").text(1535, "P");
  p.s.add("AP", "000001").text(1501, "W").f32(1304, 20);
  p.s.add("AP", "000002").text(1501, "E").f32(1304, 1);
  p.s.add("AP", "000003").text(1501, "P").f32(1304, 7.4f);
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ(0, model.evaluate(1));
  EXPECT_EQ(0, model.object(1)->suppressed);
  EXPECT_EQ(7, model.object(1)->effective_pen);
  const auto* curve = reinterpret_cast<const qm_profile_curve*>(model.object(1));
  const auto value = [&](int i) {
    return static_cast<const qm_profile_corner*>(qm_record_array_at(&curve->corners, i))->value;
  };
  EXPECT_EQ(20, value(0));
  EXPECT_EQ(-20, value(1));  // the stored value is negative
  EXPECT_EQ(5, value(2));    // Q is no parameter
  EXPECT_EQ(3, value(3));

  // Index 1 is the entry of E in this model.
  model.m->values.values[1].v.number = 0.05;  // E below 0.1 suppresses
  EXPECT_EQ(0, model.evaluate(1));
  EXPECT_EQ(1, model.object(1)->suppressed);
}

// Item 0 sets every corner. A corner number past the two corners, a name longer than the five
// characters QM_PROFILE_NAME holds, an empty side of '=' and an item without '=' all leave the
// stored value 10.
TEST(QmProfileCurve, NamesForEveryCornerAndBadItems) {
  const struct {
    const char* names;
    float first, second;
  } cases[] = {
      {"0=W", 20, 20},           // every corner
      {"2=W", 10, 20},           // corner 2 only
      {"3=W,1=LONGER", 10, 10},  // no corner 3; a name of 6 characters is none
      {"=W,1=,W", 10, 10},       // empty sides and no '='
  };
  for (const auto& c : cases) {
    Profile p({{0, 0, 0, 10, 0}, {0, 100, 0, 10, 0}});
    p.r->text(1536, c.names);
    p.s.add("AP", "000001").text(1501, "W").f32(1304, 20);
    p.s.add("AP", "000002").text(1501, "LONGER").f32(1304, 30);
    QmShapeModel model(p.s);
    ASSERT_NE(nullptr, model.m) << c.names;
    qm_prepare_update(model.m);
    EXPECT_EQ(0, model.evaluate(1)) << c.names;
    const auto* curve = reinterpret_cast<const qm_profile_curve*>(model.object(1));
    const auto* corners = static_cast<const qm_profile_corner*>(curve->corners.items);
    EXPECT_EQ(c.first, corners[0].value) << c.names;
    EXPECT_EQ(c.second, corners[1].value) << c.names;
  }
}

// The dimension flag 0x04 suppresses the profile with no existence parameter at all.
TEST(QmProfileCurve, SuppressedByItsDimensionFlag) {
  Profile p({{0, 0, 0, 10, 0}, {0, 100, 0, 10, 0}});
  p.r->i16(1133, QM_DIM_SUPPRESSED);
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("2620/1 (0,0,-1)", model.picture());  // the hidden-line node alone
  EXPECT_EQ(1, model.object(1)->suppressed);
}

// Translating by (0,0,3) moves every corner of a free outline, but for a circle it moves only the
// first corner, the centre; the second corner stays at (9,9,0).
TEST(QmProfileCurve, PlacementMovesCornersOrTheCentre) {
  Profile free({{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}});
  QmShapeModel outline(free.s);
  Profile circle({{0, 1, 1, 5, 0}, {0, 9, 9, 5, 0}}, QM_PROFILE_CIRCLE);
  QmShapeModel round(circle.s);
  ASSERT_NE(nullptr, outline.m);
  ASSERT_NE(nullptr, round.m);
  qm_prepare_update(outline.m);
  qm_prepare_update(round.m);
  const gm_vector v = {0, 0, 3};
  for (qm_object* o : {outline.object(1), round.object(1)}) qm_handler_set_of(o).translate(o, &v);
  const auto cornerText = [](qm_object* o) {
    const auto* c = reinterpret_cast<const qm_profile_curve*>(o);
    std::string out;
    for (int i = 0; i < c->corners.count; ++i)
      out +=
          qmPointText(
              static_cast<const qm_profile_corner*>(qm_record_array_at(&c->corners, i))->position) +
          " ";
    return out + qmPointText(c->normal);
  };
  EXPECT_EQ("(0,0,3) (10,0,3) (0,0,1)", cornerText(outline.object(1)));
  EXPECT_EQ("(1,1,3) (9,9,0) (0,0,1)", cornerText(round.object(1)));

  // Onto a plane whose normal lies within 150 degrees: the normal turns over.
  const gm_point planePoint = {0, 0, 10};
  const gm_vector down = {0, 0, -1};
  // Reference point −1 moves both corners of the outline onto z 10, and the normal stays (0,0,1).
  qm_refpoint_onto_plane(outline.object(1), -1, &planePoint, &down);
  EXPECT_EQ("(0,0,10) (10,0,10) (0,0,1)", cornerText(outline.object(1)));
  const gm_vector tilted = {0, 1, 1};
  // Both corners already lie in the plane through (0,0,10) with normal (0,1,1), so nothing
  // changes.
  qm_refpoint_onto_plane(outline.object(1), 1, &planePoint, &tilted);
  EXPECT_EQ("(0,0,10) (10,0,10) (0,0,1)", cornerText(outline.object(1)));
  const gm_vector up = {0, 0.2, 1};
  // The centre p = (1,1,3) meets the plane through q = (0,0,10) along n = (0,0.2,1). (p − q)·n =
  // 0.2 − 7 = −6.8, and over |n|² = 1.04 that gives t = −6.53846. p − t·n is then (1, 2.30769,
  // 9.53846), and n is taken unnormalised.
  qm_refpoint_onto_plane(round.object(1), -1, &planePoint, &up);
  // Only the centre moves, along the plane's normal, which the profile takes.
  EXPECT_EQ("(1,2.30769,9.53846) (9,9,0) (0,0.2,1)", cornerText(round.object(1)));
}

// A copy keeps its corner lists apart from its source: translating the copy leaves the source at z
// 0. A translation changes only the current corners, so a prepare of the copy brings them back to
// the stored (0,0,0) and (10,0,0).
TEST(QmProfileCurve, ACopyOwnsItsCorners) {
  Profile p({{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}});
  QmShapeModel model(p.s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  qm_object* copy = qm_new_object(QM_TYPE_PROFILE_CURVE);
  ASSERT_NE(nullptr, copy);
  qm_handler_set_of(copy).copy(copy, model.object(1));
  const gm_vector v = {0, 0, 5};
  qm_handler_set_of(copy).translate(copy, &v);
  EXPECT_EQ("(0,0,5) (10,0,5)", qmRefpointsText(copy));
  EXPECT_EQ("(0,0,0) (10,0,0)", qmRefpointsText(model.object(1)));
  qm_handler_set_of(copy).prepare(copy);  // from its own stored corners
  EXPECT_EQ("(0,0,0) (10,0,0)", qmRefpointsText(copy));
  qm_free_object(copy);
}

}  // namespace qm_profile_curve_test
