/*
 * Tests the update, picture and parameter interface of parametric models, each built from a
 * QmStream of records and read into a fresh Model. Cases set parameters by name, run qm_update and
 * then read back the size index, variable values, reference points or picture nodes. They also
 * cover stepping of parameter values and the interface's setters and getters. The helpers keep
 * sentinels (-1 points, -99 values) where the model answers nothing, so a failed lookup shows as a
 * clear mismatch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gm_model.h"
#include "gm_transform.h"
#include "qm_interface.h"
#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_stream_testutil.h"
#include "qm_update.h"

namespace qm_update_test {

using Model = QmReadModel;

// A 3-point arc whose first point (reference point 0) is at (x, 0, 0).
QmRecord& arcAt(QmStream& s, const std::string& id, float x) {
  return s.add("A3", id).points(1452, {x, 0, 0, x + 30, 70, 0, x + 100, 100, 0});
}

gm_point pointOf(const Model& model, int id, int index = 0) {
  // The -1 point stays if qm_get_refpoint writes nothing.
  gm_point p = {-1, -1, -1};
  qm_get_refpoint(model.object(id), index, &p);
  return p;
}

double paramValue(pemlox_datatype* m, const char* name) {
  // -99 comes back when the lookup does not write v.
  double v = -99;
  qm_get_param_value(m, name, &v);
  return v;
}

// The D/L sizes: D lists 100, 125, 160 and L 300, 300, 400; the variable W
// takes the size's item of its table.
QmStream sizedModel() {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "D").i16(1127, 0).i16(1128, 1).f32(1329, {100, 125, 160});
  s.add("AP", "000002").text(1501, "L").i16(1127, 0).i16(1128, 1).f32(1329, {300, 300, 400});
  s.add("VR", "001001").text(1501, "W").i16(1128, 1).i16(1131, 1).f32(1329, {10, 20, 30});
  return s;
}

TEST(QmUpdateSize, BestMatchingSizeAndTableVariable) {
  const struct {
    const char* d;
    const char* l;
    short size;
    double w;
  } cases[] = {
      {"125", "400", 1, 20},  // size 1 matches D, size 2 matches L: first of the ties
      {"160", "400", 2, 30},  // all match
      {"100", "300", 0, 10},
      {"999", "999", 0, 10},  // nothing matches
  };
  // Every case reads a fresh model, so one case's settings cannot leak into the next.
  for (const auto& c : cases) {
    Model model(sizedModel());
    ASSERT_NE(nullptr, model.m);
    // The lower-case "d" is accepted for the parameter D.
    ASSERT_EQ(0, qm_set_param_valuesz(model.m, "d", c.d));
    ASSERT_EQ(0, qm_set_param_valuesz(model.m, "L", c.l));
    EXPECT_EQ(0, qm_update(model.m)) << c.d << " " << c.l;
    EXPECT_EQ(c.size, model.m->size_index) << c.d << " " << c.l;
    EXPECT_DOUBLE_EQ(c.w, paramValue(model.m, "W")) << c.d << " " << c.l;
  }
}

// Without list parameters the size search returns at once, leaving 0.
TEST(QmUpdateSize, NoListsGiveSizeZero) {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "H").f32(1304, 600);
  Model model(s);
  ASSERT_EQ(0, qm_update(model.m));
  EXPECT_EQ(0, model.m->size_index);
}

// With VMD=0.5 neither "VMD=1.00" nor "VMD>1.00" holds, so R is 0. After VMD=3 the second holds
// and R becomes 2. The lower-case "$ds" still sets dim_scale, which scales the dimension text
// height.
TEST(QmUpdateVariables, RulesAndDimensionScale) {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "VMD").f32(1304, 0.5f);
  s.add("AP", "000002").text(1501, "VV").f32(1304, 1);
  s.add("VR", "001001").text(1501, "R").i16(1131, 1).text(1510, "VV & VMD=1.00").text(1525, "1");
  s.add("VR", "001002").text(1501, "R").text(1510, "VV & VMD>1.00").text(1525, "2");
  s.add("VR", "002001").text(1501, "$ds").i16(1131, 1).text(1525, "2.5");
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, qm_update(model.m));
  EXPECT_DOUBLE_EQ(0, paramValue(model.m, "R"));  // neither rule holds
  EXPECT_FLOAT_EQ(2.5f, model.m->dim_scale);
  EXPECT_FLOAT_EQ(model.m->dimtext_height * 2.5f, qm_get_dimtxt_height(model.m));
  ASSERT_EQ(0, qm_set_param_valuesz(model.m, "VMD", "3"));
  ASSERT_EQ(0, qm_update(model.m));
  EXPECT_DOUBLE_EQ(2, paramValue(model.m, "R"));
}

// An unknown symbol fails the binding: -3 and every object back at its
// stored values, nothing placed.
TEST(QmUpdateFailure, UnknownSymbolLeavesStoredValues) {
  QmStream s;
  s.header();
  arcAt(s, "000001", 0).text(1510, "NOSUCH>1");
  arcAt(s, "000002", 500);
  s.add("PV", "000003").i16(1118, 0).i32(1202, 2).text(1514, "7");
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  const gm_vector v = {1, 2, 3};
  // Moves object 2 by (1,2,3) beforehand; after the failed update it is back at the (500,0,0) it
  // was read with.
  qm_handler_set_of(model.object(2)).translate(model.object(2), &v);  // as a former update would
  EXPECT_EQ(-3, qm_update(model.m));
  EXPECT_EQ("(500,0,0)", qmPointText(pointOf(model, 2)));
  // A null handle gives -1, not the -3 of a failed binding.
  EXPECT_EQ(-1, qm_update(nullptr));
}

// Vector A puts X on Y, vector B puts Y on Z: Y moves first, whatever the
// order of the list.
TEST(QmUpdatePlacement, OrderIndependentOfList) {
  for (int order = 0; order < 2; ++order) {
    QmStream s;
    s.header();
    arcAt(s, "000001", 100);   // X
    arcAt(s, "000002", 500);   // Y
    arcAt(s, "000003", 1000);  // Z
    // Swapping the two ids swaps which vector record comes first in the stream.
    const std::string a = order == 0 ? "000010" : "000020";
    const std::string b = order == 0 ? "000020" : "000010";
    s.add("PV", a).i16(1118, 0).i32(1201, 2).i32(1202, 1).text(1516, "10");
    s.add("PV", b).i16(1118, 0).i32(1201, 3).i32(1202, 2).text(1516, "10");
    Model model(s);
    ASSERT_NE(nullptr, model.m);
    ASSERT_EQ(0, qm_update(model.m)) << order;
    EXPECT_EQ("(1000,0,10)", qmPointText(pointOf(model, 2))) << order;
    EXPECT_EQ("(1000,0,20)", qmPointText(pointOf(model, 1))) << order;
    EXPECT_EQ("(1030,70,20)", qmPointText(pointOf(model, 1, 1))) << order;
    // A second update starts again from the read values, so X does not climb another 20.
    ASSERT_EQ(0, qm_update(model.m));  // the same again from the stored values
    EXPECT_EQ("(1000,0,20)", qmPointText(pointOf(model, 1))) << order;
  }
}

// The two vectors place each arc on the other. The update still returns 0 and both arcs keep the
// positions they were read with.
TEST(QmUpdatePlacement, CycleIsLeftAndUpdateReturns) {
  QmStream s;
  s.header();
  arcAt(s, "000001", 100);
  arcAt(s, "000002", 500);
  s.add("PV", "000010").i16(1118, 0).i32(1201, 2).i32(1202, 1).text(1514, "5");
  s.add("PV", "000011").i16(1118, 0).i32(1201, 1).i32(1202, 2).text(1514, "5");
  Model model(s);
  ASSERT_EQ(0, qm_update(model.m));
  EXPECT_EQ("(100,0,0)", qmPointText(pointOf(model, 1)));
  EXPECT_EQ("(500,0,0)", qmPointText(pointOf(model, 2)));
}

TEST(QmUpdatePlacement, KindOneSetsTheReferencePoint) {
  QmStream s;
  s.header();
  arcAt(s, "000001", 100);
  s.add("PV", "000010")
      .i16(1118, 1)
      .i32(1202, 1)
      .i16(1102, 2)
      .text(1514, "1")
      .text(1515, "2")
      .text(1516, "3");
  Model model(s);
  ASSERT_EQ(0, qm_update(model.m));
  // Reference point 2 takes the three formula values (1,2,3) while point 0 stays at (100,0,0).
  EXPECT_EQ("(100,0,0)", qmPointText(pointOf(model, 1, 0)));  // only point 2 moves
  EXPECT_EQ("(1,2,3)", qmPointText(pointOf(model, 1, 2)));
}

// Planes across the model's axes at x = 50, y = 20 and z = 5 pin point 0
// of an arc that starts at the origin.
TEST(QmUpdatePlacement, PlanesPinAReferencePoint) {
  const struct {
    int planes;
    const char* point;
  } cases[] = {{1, "(50,0,0)"}, {2, "(50,20,0)"}, {3, "(50,20,5)"}};
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    arcAt(s, "000001", 0);
    const float distances[3] = {50, 20, 5};
    // One plane per axis, for as many axes as the case asks, with ids "000010", "000011" and so
    // on.
    for (int axis = 0; axis < c.planes; ++axis) {
      s.add("DV", "00001" + std::to_string(axis))
          .i16(1150, static_cast<short>(axis))
          .f32(1304, distances[axis])
          .i32(1202, 1)
          .i16(1102, 0);
    }
    Model model(s);
    ASSERT_NE(nullptr, model.m);
    ASSERT_EQ(0, qm_update(model.m)) << c.planes;
    EXPECT_EQ(c.point, qmPointText(pointOf(model, 1))) << c.planes;
    // Point 1 stays where it was read in every case, so the planes move point 0 alone.
    EXPECT_EQ("(30,70,0)", qmPointText(pointOf(model, 1, 1))) << c.planes;
  }
}

// Returns an empty picture if reading fails. The update's result is not checked, and the caller
// releases the returned picture.
gm_model pictureOf(const QmStream& s, int optimize) {
  Model model(s);
  gm_model picture = {};
  if (!model.m) return picture;
  qm_update(model.m);
  qm_build_picture(model.m, &picture, optimize, 0, 0, 0);
  return picture;
}

// The first node is kind 2620 at (0,0,-1). Its attr follows the hidden-line mode: 0 gives 2, 1
// gives 1, 3 gives 0.
TEST(QmPicture, HiddenLineNodeComesFirst) {
  const struct {
    short mode;
    short value;
  } cases[] = {{0, 2}, {1, 1}, {3, 0}};
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    arcAt(s, "000001", 0);
    Model model(s);
    ASSERT_NE(nullptr, model.m);
    model.m->hidden_line_mode = c.mode;
    ASSERT_EQ(0, qm_update(model.m));
    gm_model picture = {};
    ASSERT_EQ(0, qm_create_pic(model.m, &picture));
    ASSERT_GT(picture.count, 1);
    EXPECT_EQ(2620, picture.nodes[0].kind);
    EXPECT_EQ(c.value, picture.nodes[0].attr) << c.mode;
    EXPECT_EQ("(0,0,-1)",
              qmPointText({picture.nodes[0].x, picture.nodes[0].y, picture.nodes[0].z}));
    gm_model_release(&picture);
    EXPECT_EQ(-1, qm_create_pic(nullptr, &picture));
  }
}

// The arc's own picture, without the hidden-line node.
gm_model arcPicture() {
  QmStream s;
  s.header();
  arcAt(s, "000001", 0);
  gm_model whole = pictureOf(s, 0);
  gm_model own = {};
  for (int i = 1; i < whole.count; ++i) gm_model_append_node(&own, &whole.nodes[i]);
  gm_model_release(&whole);
  return own;
}

// The expected picture is the hidden-line node, the arc, then three copies moved by 100 each time,
// so at x offsets 100, 200 and 300.
TEST(QmPicture, CopiesOfKindThreeAtEachOffset) {
  gm_model own = arcPicture();
  ASSERT_GT(own.count, 0);
  gm_model expected = {};
  gm_node hidden;
  gm_node_init(&hidden, 2620, 1, 0, 0, -1);
  gm_model_append_node(&expected, &hidden);
  gm_model moved = {};
  gm_model_append_model(&moved, &own);
  gm_model_append_model(&expected, &own);
  for (int i = 1; i <= 3; ++i) {
    // moved keeps its previous shift, so each pass adds another 100.
    gm_model_move(&moved, 100, 0, 0);
    gm_model_append_model(&expected, &moved);
  }
  QmStream s;
  s.header();
  arcAt(s, "000001", 0);
  s.add("PV", "000002").i16(1118, 3).i32(1201, 1).text(1514, "100").text(1523, "3");
  gm_model picture = pictureOf(s, 0);
  EXPECT_EQ(qmNodesText(expected), qmNodesText(picture));
  gm_model_release(&picture);
  gm_model_release(&moved);
  gm_model_release(&expected);
  gm_model_release(&own);
}

// Kind 5 places the arc at (100, 0, 0), then turns copies about the z axis
// through the origin: the second copy (180 degrees) is the first node's
// mirror through the axis. A step of 0.05 degree makes no copies.
TEST(QmPicture, TurnedCopiesAboutTheAxis) {
  gm_model own = arcPicture();
  ASSERT_GT(own.count, 0);
  const struct {
    const char* angle;
    int copies;
  } cases[] = {{"90", 3}, {"0.05", 0}};
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    arcAt(s, "000001", 100);
    s.add("PV", "000002")
        .i16(1118, 5)
        .i32(1202, 1)
        .point(1466, 0, 0, 1)
        .text(1514, "100")
        .text(1523, "3")
        .text(1521, c.angle);
    gm_model picture = pictureOf(s, 0);
    // One hidden-line node plus the arc and its copies: 90 degrees gives 3 copies, so 1 + 4 ×
    // own.count nodes, while 0.05 gives 1 + own.count.
    ASSERT_EQ(1 + own.count * (1 + c.copies), picture.count) << c.angle;
    if (c.copies == 3) {
      const gm_node& first = picture.nodes[1];
      const gm_node& turned = picture.nodes[1 + 2 * own.count];
      EXPECT_EQ(first.kind, turned.kind);
      EXPECT_EQ(qmPointText({-first.x, -first.y, first.z}),
                qmPointText({turned.x, turned.y, turned.z}));
    }
    gm_model_release(&picture);
  }
  gm_model_release(&own);
}

TEST(QmPicture, SuppressedObjectLeavesNoNodes) {
  QmStream s;
  s.header();
  // The formula "0" on the arc leaves only the hidden-line node in the picture.
  arcAt(s, "000001", 0).text(1510, "0");
  gm_model picture = pictureOf(s, 1);
  EXPECT_EQ(1, picture.count);  // the hidden-line node alone
  gm_model_release(&picture);
}

// The parameter P: step 10, minimum 1, maximum 2000.
QmStream steppedModel() {
  QmStream s;
  s.header();
  s.add("AP", "000001").text(1501, "P").f32(1304, 100).f32(1328, 10).f32(1321, 1).f32(1323, 2000);
  s.add("AP", "000002")
      .text(1501, "T")
      .i16(1127, 1)
      .text(1526, "9")
      .text(1527, "0")
      .text(1528, "Z");
  s.add("AP", "000003").text(1501, "M2").i16(1128, 2).f32(1329, {100, 125, 125, 160});
  s.add("AP", "000004").text(1501, "M1").i16(1128, 1).f32(1329, {160, 100, 125});
  return s;
}

// At the ends a step returns -1 and shows the limit: 1995 steps up to 2000, while 1999.995 fails
// and reads "2000". Index 2 only steps from a value on its list, so 130 fails both ways and stays.
// Index 3 steps from 110 to the neighbouring list values 125 and 100, although its list is
// unordered.
TEST(QmStep, NextAndPreviousValues) {
  const struct {
    int index;
    const char* from;
    bool next;
    int result;
    const char* to;
  } cases[] = {
      {0, "1995", true, 0, "2000"}, {0, "1999.995", true, -1, "2000"},
      {0, "5", false, 0, "1"},      {0, "1.005", false, -1, "1"},
      {1, "9", true, 0, "A"},       {1, "Z", true, -1, "Z"},
      {1, "A", false, 0, "9"},      {1, "0", false, -1, "0"},
      {2, "125", true, 0, "160"},   {2, "125", false, 0, "100"},
      {2, "160", true, -1, "160"},  {2, "130", true, -1, "130"},
      {2, "130", false, -1, "130"}, {3, "110", true, 0, "125"},
      {3, "110", false, 0, "100"},  {3, "160", true, -1, "160"},
  };
  for (const auto& c : cases) {
    Model model(steppedModel());
    ASSERT_NE(nullptr, model.m);
    char name[40] = {};
    ASSERT_EQ(0, qm_get_param_name_at(model.m, c.index, name));
    ASSERT_EQ(0, qm_set_param_valuesz(model.m, name, c.from));
    const int result =
        c.next ? qm_stepnext_param_at(model.m, c.index) : qm_stepprev_param_at(model.m, c.index);
    EXPECT_EQ(c.result, result) << name << " " << c.from << (c.next ? " next" : " prev");
    char text[11] = {};
    ASSERT_EQ(0, qm_get_param_valuesz_at(model.m, c.index, text));
    EXPECT_STREQ(c.to, text) << name << " " << c.from << (c.next ? " next" : " prev");
  }
  Model model(steppedModel());
  // Index 4 lies past the four parameters; a null handle is refused too.
  EXPECT_EQ(-1, qm_stepnext_param_at(model.m, 4));
  EXPECT_EQ(-1, qm_stepnext_param_at(nullptr, 0));
}

// "12.6mm" is accepted and read back as "13", while "abc" gives -1 and an unknown name -3. The
// empty text sets 0 and clears the entry's set flag. A text parameter refuses the numeric get and
// set-at calls, yet qm_set_param_value by name shows "7".
TEST(QmInterfaceParams, SettersAndGetters) {
  Model model(steppedModel());
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(4, qm_get_nparam(model.m));
  EXPECT_EQ(0, qm_set_param_valuesz(model.m, "p", "12.6mm"));
  char text[11] = {};
  EXPECT_EQ(0, qm_get_param_valuesz(model.m, "P", text));
  EXPECT_STREQ("13", text);
  EXPECT_EQ(-1, qm_set_param_valuesz(model.m, "P", "abc"));
  EXPECT_EQ(-3, qm_set_param_valuesz(model.m, "NOSUCH", "1"));
  EXPECT_EQ(0, qm_set_param_valuesz(model.m, "P", ""));
  double v = -1;
  EXPECT_EQ(0, qm_get_param_value_at(model.m, 0, &v));
  EXPECT_EQ(0, v);
  EXPECT_EQ(0, model.m->values.values[0].set);
  EXPECT_EQ(-1, qm_get_param_value_at(model.m, 1, &v));  // a text
  EXPECT_EQ(0, qm_set_param_value(model.m, "T", 7));
  EXPECT_EQ(0, qm_get_param_valuesz_at(model.m, 1, text));
  EXPECT_STREQ("7", text);
  EXPECT_EQ(-1, qm_set_param_value_at(model.m, 1, 3));
  EXPECT_EQ(-1, qm_get_nparam(nullptr));
}

// Counts are checked before anything is written: 5 exceeds the four definitions and 41 the 40
// slots, so P keeps 100. The float setter skips the text entry T, which keeps "9". Defaults bring
// P back to 100.
TEST(QmInterfaceParams, SetParamsChecksTheCountFirst) {
  Model model(steppedModel());
  ASSERT_NE(nullptr, model.m);
  const short values[41] = {55, 1, 2, 3};
  EXPECT_EQ(-1, qm_set_params_h(model.m, values, 5));   // more than the definitions
  EXPECT_EQ(-1, qm_set_params_h(model.m, values, 41));  // more than 40 slots
  EXPECT_DOUBLE_EQ(100, paramValue(model.m, "P"));
  EXPECT_EQ(0, qm_set_params_h(model.m, values, 1));
  EXPECT_DOUBLE_EQ(55, paramValue(model.m, "P"));
  const float floats[2] = {77, 5};
  EXPECT_EQ(0, qm_set_params_f(model.m, floats, 2));  // the text entry is skipped
  EXPECT_DOUBLE_EQ(77, paramValue(model.m, "P"));
  char text[11] = {};
  qm_get_param_valuesz_at(model.m, 1, text);
  EXPECT_STREQ("9", text);
  EXPECT_EQ(0, qm_set_params_default(model.m));
  EXPECT_DOUBLE_EQ(100, paramValue(model.m, "P"));
}

// Index 15 is refused while index 95 answers with pens[15]'s display colour. A resolution of 48 is
// read back as 16, while 32 is kept. With a null handle the plan limits still come back as -1000
// and 1000, and a lamp request with no output is refused.
TEST(QmInterfaceView, PensAndSettings) {
  Model model(steppedModel());
  ASSERT_NE(nullptr, model.m);
  qm_pen_record pen;
  EXPECT_EQ(15, qm_pen_count(model.m));
  EXPECT_EQ(-1, qm_pen_at(model.m, 15, &pen));
  EXPECT_EQ(0, qm_pen_at(model.m, 95, &pen));
  EXPECT_EQ(0, std::memcmp(model.m->pens[15].display_colour, pen.colour, 3));
  EXPECT_EQ(0, qm_set_solid_resolution(model.m, 48));
  EXPECT_EQ(16, model.m->solid_resolution);
  EXPECT_EQ(0, qm_set_solid_resolution(model.m, 32));
  EXPECT_EQ(32, model.m->solid_resolution);
  double limits[4];
  EXPECT_EQ(-1, qm_get_plan_limits(nullptr, &limits[0], &limits[1], &limits[2], &limits[3]));
  EXPECT_EQ(-1000, limits[0]);
  EXPECT_EQ(1000, limits[3]);
  EXPECT_EQ(-1, qm_lamp_at(model.m, 0, nullptr));
}

}  // namespace qm_update_test
