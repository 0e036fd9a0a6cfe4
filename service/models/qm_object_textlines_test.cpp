/*
 * Tests how text-line records read from a stream become picture nodes. Each case writes records
 * into a QmStream, loads them through TextModel, runs qm_update, and then builds one object's
 * picture. textLineOf reduces that picture to a single comparable string. Order matters: qm_update
 * evaluates formulas and applies tag texts before build reads them. build resets the one shared
 * picture each time, so model.picture holds only the last object built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "gm_model.h"
#include "qm_interface.h"
#include "qm_object_types.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"
#include "qm_textlines.h"

namespace qm_object_textlines_test {

// The text-line run of a picture: "text|font|width|height" or "none".
std::string textLineOf(const gm_model& m) {
  // Needs at least five nodes after the run's start, since run[1], run[2] and run[4] are read.
  // Only the first kind-1041 run is reported.
  for (int i = 0; i + 4 < m.count; ++i) {
    if (m.nodes[i].kind != 1041) continue;
    const gm_node* run = &m.nodes[i];
    char font[25] = {};
    // The font name lies in the 24 bytes starting at x of the fifth node. The array's extra zero
    // byte ends the name even when all 24 bytes are used.
    std::memcpy(font, &run[4].x, 24);
    std::string text;
    // The count of text nodes comes from the attr of the first text node itself. The count is also
    // clipped to the nodes the model holds.
    for (int k = 0; k < run[5].attr && i + 5 + k < m.count; ++k) {
      char bytes[25] = {};
      std::memcpy(bytes, &run[5 + k].x, 24);
      // Each text node contributes at most 20 characters, up to its first zero byte.
      text += std::string(bytes, strnlen(bytes, 20));
    }
    // Width and height are the lengths of the second and third nodes' vectors, so the result does
    // not depend on direction. In DirectionAngleAndTransform the baseline (0,13,0) still gives
    // width 13.
    auto length = [](const gm_node& n) { return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z); };
    char sizes[64];
    // %g prints whole numbers without a point, which is why the expectations read "130" or "32.5".
    std::snprintf(sizes, sizeof sizes, "%g|%g", length(run[1]), length(run[2]));
    return text + "|" + font + "|" + sizes;
  }
  return "none";
}

// A read model that keeps one picture for building. object(id) and m come from QmReadModel.
struct TextModel : QmReadModel {
  using QmReadModel::QmReadModel;
  gm_model picture = {};
  ~TextModel() { gm_model_release(&picture); }
  // If object id does not exist, qm_build_object_geometry answers -1 without drawing. The reset
  // picture then yields "none".
  std::string build(int id = 1) {
    // Clears the previous object's nodes so textLineOf finds only this object's run.
    gm_model_reset(&picture);
    qm_build_object_geometry(object(id), &picture, m);
    return textLineOf(picture);
  }
};

// A stream with a parameter record and one text line (id 1, 1303 = 20). The AP record supplies the
// value 12.5 that the formula "V" shows in ValueTexts.
QmStream oneLine(const std::function<void(QmRecord&)>& extra) {
  QmStream s;
  s.header();
  s.add("AP", "000010").text(1501, "V").f32(1304, 12.5f);
  // extra receives this record and adds the attributes under test to it before the stream is
  // returned.
  QmRecord& r = s.add("TE", "000001").f32(1303, 20);
  extra(r);
  return s;
}

TEST(QmTextLines, ValueTexts) {
  const struct {
    const char* name;
    const char* value;
    short decimals;
    const char* shown;
  } cases[] = {
      {"at most 3 decimals", "V", -3, "<12.5mm>"},
      {"whole number, no point", "12", -3, "<12mm>"},
      {"two decimals", "12", 2, "<12.00mm>"},
      {"no decimals", "12.4", 0, "<12mm>"},
  };
  // Each case loads a fresh model, so the decimals attribute of one case cannot carry into the
  // next.
  for (const auto& c : cases) {
    TextModel model(oneLine([&](QmRecord& r) {
      r.i16(1127, 1).i16(1142, c.decimals).text(1525, c.value).utf8(1538, L"<").utf8(1539, L"mm>");
    }));
    ASSERT_NE(nullptr, model.object(1)) << c.name;
    ASSERT_EQ(0, qm_update(model.m)) << c.name;
    const std::string line = model.build();
    // Only the start of the line is compared. The sizes differ per case because the shown text
    // length differs.
    EXPECT_EQ(0u, line.find(std::string(c.shown) + "|Arial|")) << c.name << ": " << line;
  }
}

TEST(QmTextLines, FailingFormulaShowsNothing) {
  // "1/0" fails to evaluate, so the value text has nothing to show.
  TextModel model(oneLine([](QmRecord& r) { r.i16(1127, 1).text(1525, "1/0"); }));
  // Captures the evaluation error message so it is not shown.
  QmMessages quiet;
  // The update reports the failing formula with -3, and the text line then draws no run at all.
  EXPECT_EQ(-3, qm_update(model.m));
  EXPECT_EQ("none", model.build());
}

TEST(QmTextLines, SizesFontsAndPicture) {
  QmStream s;
  s.header();
  s.add("FS", "000007").utf8(1533, L"Courier");
  // Point 1451 is the text's position. It shows up as the coordinates of the 1041 node.
  s.add("TE", "000001").f32(1303, 20).utf8(1534, L"ABCDEFGHIJ").point(1451, 1, 2, 3);
  // Font attribute 99 names no FS record, so the default face Arial is used.
  s.add("TE", "000002").f32(1303, 20).text(1513, "0.01").utf8(1534, L"x").i32(1205, 99);
  // This record has no stored height (1303). Its height comes only from the formula 1513.
  s.add("TE", "000003")
      .text(1513, "30")
      .utf8(1534, L"y")
      .i16(1133, 5)
      .i16(1141, 9)
      .i16(1105, static_cast<short>(0x1003));
  // Font attribute 7 matches the FS record 000007 above.
  s.add("TE", "000004").f32(1303, 20).utf8(1534, L"z").i32(1205, 7);
  TextModel model(s);
  ASSERT_EQ(0, qm_update(model.m));
  // Ten characters of height 20: width 130.
  EXPECT_EQ("ABCDEFGHIJ|Arial|130|20", model.build(1));
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1041/0 (1,2,3)"));
  // A height formula giving 0.01: drawn with the stored height.
  EXPECT_EQ("x|Arial|13|20", model.build(2));
  // The height formula's value; style bits 1 and 3; the font attribute.
  EXPECT_EQ("y|Arial|19.5|30", model.build(3));
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1041/1 (0,0,0) 1042/0 (19.5,0,0) 1043/1"));
  // Node 4 is the font node textLineOf reads. Its attr carries the value 9 given by attribute
  // 1141.
  EXPECT_EQ(9, model.picture.nodes[4].attr);
  // Of 0x1003 in attribute 1105, only the top four bits, 0x1000, are answered as picture flags.
  EXPECT_EQ(0x1000, qm_handler_set_of(model.object(3)).picture_flags(model.object(3)));
  // The face of the model's font style with that id (99 above has none).
  EXPECT_EQ("z|Courier|13|20", model.build(4));
}

TEST(QmTextLines, DirectionAngleAndTransform) {
  TextModel model(
      oneLine([](QmRecord& r) { r.utf8(1534, L"T").point(1451, 5, 0, 0).f32(1305, 90); }));
  ASSERT_EQ(0, qm_update(model.m));
  // Normal +z: the roll base is b = (1,0,0), a = (0,1,0); at 90 degrees the
  // baseline runs along a.
  model.build();
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1041/0 (5,0,0) 1042/0 (0,13,0)"))
      << qmNodesText(model.picture);
  qm_object* o = model.object(1);
  const gm_vector v = {1, 1, 1};
  // Moves the text by (1,1,1) to (6,1,1).
  qm_handler_set_of(o).translate(o, &v);
  // Its rows map (x,y,z) to (-y,x,z): (6,1,1) becomes (-1,6,1), and the baseline (0,13,0) becomes
  // (-13,0,0).
  const gm_cs cs = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  qm_handler_set_of(o).transform(o, &cs, 0);
  qm_point_list points = {};
  qm_get_refpoints(o, &points);
  ASSERT_EQ(1, points.count);
  // The text line has exactly one reference point, its position.
  EXPECT_EQ("(-1,6,1)", qmPointText(points.points[0]));
  qm_point_list_release(&points);
  model.build();
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1041/0 (-1,6,1) 1042/0 (-13,0,0)"))
      << qmNodesText(model.picture);
}

// Tags are matched without regard to case. The record with 1127 = 0 is no tagged text, so "FIX" is
// never listed.
TEST(QmTextLines, TagTexts) {
  QmStream s;
  s.header();
  s.add("TE", "000001").f32(1303, 10).i16(1127, 2).text(1501, "NAME").utf8(1534, L"fixed");
  s.add("TE", "000002").f32(1303, 10).i16(1127, 2).text(1501, "name").utf8(1534, L"other");
  s.add("TE", "000003").f32(1303, 10).i16(1127, 2).text(1501, "ROOMX9").utf8(1534, L"r");
  s.add("TE", "000004").i16(1127, 0).text(1501, "FIX").utf8(1534, L"f");
  TextModel model(s);
  ASSERT_EQ(0, qm_update(model.m));

  qm_tag_list tags = {};
  ASSERT_EQ(0, qm_tagarray_get(model.m, &tags));
  std::string names;
  // Joins the tag names with single spaces.
  for (int i = 0; i < tags.count; ++i)
    names += std::string(names.empty() ? "" : " ") + tags.items[i];
  // Objects are kept newest first; "ROOMX9" is cut to 5 characters.
  EXPECT_EQ("ROOMX name", names);
  // A null model answers -1 and leaves the list empty, with count 0 and null items.
  EXPECT_EQ(-1, qm_tagarray_get(nullptr, &tags));
  EXPECT_EQ(0, tags.count);
  EXPECT_EQ(nullptr, tags.items);

  EXPECT_EQ("fixed|Arial|32.5|10", model.build(1));
  // "Name" reaches both "NAME" and "name", so objects 1 and 2 show the new text. 7 × 6.5 = 45.5.
  EXPECT_EQ(0, qm_tagtext_update(model.m, "Name", L"Room 12"));
  EXPECT_EQ("Room 12|Arial|45.5|10", model.build(1));
  EXPECT_EQ("Room 12|Arial|45.5|10", model.build(2));
  // Object 3's tag "ROOMX9" does not match "Name", so its own text stays.
  EXPECT_EQ("r|Arial|6.5|10", model.build(3));
  ASSERT_EQ(0, qm_update(model.m));
  EXPECT_EQ("fixed|Arial|32.5|10", model.build(1));  // the next update brings it back
  // An empty tag text leaves the line nothing to draw.
  EXPECT_EQ(0, qm_tagtext_update(model.m, "NAME", L""));
  EXPECT_EQ("none", model.build(1));
  EXPECT_EQ(-1, qm_tagtext_update(nullptr, "NAME", L"x"));
  qm_tagarray_release(&tags);
  EXPECT_EQ(0, tags.count);
}

TEST(QmTextLines, CopyOwnsItsTexts) {
  TextModel model(oneLine([](QmRecord& r) {
    // A value text of "V" with prefix "L=" and decimals -2, like the "at most 3 decimals" case.
    r.i16(1127, 1).i16(1142, -2).text(1525, "V").utf8(1538, L"L=").text(1510, "1");
  }));
  ASSERT_EQ(0, qm_update(model.m));
  qm_object* o = model.object(1);
  // twin is not in the model's object list, so qm_update does not touch it.
  qm_object* twin = qm_new_object(QM_TYPE_TEXT_LINE);
  ASSERT_NE(nullptr, twin);
  // Copies before the parameter changes, so twin keeps the texts of V = 12.5.
  qm_handler_set_of(o).copy(twin, o);
  gm_model picture = {};
  // The original's texts are replaced by the next update; the copy keeps
  // its own.
  ASSERT_EQ(0, qm_set_param_value(model.m, "V", 3));
  ASSERT_EQ(0, qm_update(model.m));
  // "L=3" is three characters: 3 × 0.65 × 20 = 39.
  EXPECT_EQ("L=3|Arial|39|20", model.build(1));
  qm_build_object_geometry(twin, &picture, model.m);
  // "L=12.5" is six characters: 6 × 13 = 78.
  EXPECT_EQ("L=12.5|Arial|78|20", textLineOf(picture));
  gm_model_release(&picture);
  qm_free_object(twin);
}

}  // namespace qm_object_textlines_test
