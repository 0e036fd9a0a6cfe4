/*
 * Tests skins against models read from a record stream: the picture written by build, the
 * reference points of the curve ends, translation of shared curves, resolution of curve references
 * and copying. One test covers point nodes. Each test assembles records in a QmStream and loads
 * them into a QmShapeModel. Most tests call qm_prepare_update before they build or query reference
 * points, so the current fields are set from the stored ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_shape_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"
#include "qm_update.h"

namespace qm_object_skins_test {

// How often a text occurs in another.
int occurrences(const std::string& text, const std::string& part) {
  // Matches may overlap because the search resumes one character after each hit: "aa" occurs 3
  // times in "aaaa".
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(QmSkins, OverTwoProfiles) {
  QmStream s;
  s.header();
  s.userType(1601, 38);
  // Two 38-byte records of user type 1601, one per corner, each with the corner's x as a double at
  // byte offset 10.
  const std::vector<unsigned char> twoCorners = [] {
    std::vector<unsigned char> b(76, 0);
    const double xs[2] = {0, 100};
    for (int i = 0; i < 2; ++i) {
      b[static_cast<size_t>(i * 38)] = 2;  // sharp corners
      std::memcpy(&b[static_cast<size_t>(i * 38 + 10)], &xs[i], 8);
    }
    return b;
  }();
  s.add("CU", "000001").point(1466, 0, 0, 1).raw(1601, 2, twoCorners);
  s.add("CU", "000002").point(1466, 0, 0, 1).raw(1601, 2, twoCorners);
  // The flags 0x1003 lose their picture bits 0x1000 and gain 0x80, which shows up as 131 in the
  // expected header.
  s.add("SK", "000003").i32(1203, {1, 2}).i16(1104, 5).i16(1122, 32767).i16(1105, 0x1003);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("322:2 325:1", qmObjectTypes(model.m));
  qm_prepare_update(model.m);
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2611/131 (2,5,32000) "
      "2070/0 (0,0,0) 2071/1 (0,0,0) 2074/1 (100,0,0) "
      "2070/0 (0,0,0) 2071/1 (0,0,0) 2074/1 (100,0,0)",
      model.build(3));
  // The ends of the first profile, then the ends of the last one.
  EXPECT_EQ("(0,0,0) (100,0,0) (0,0,0) (100,0,0)", qmRefpointsText(model.object(3)));
  // The profiles draw only inside the skin, which carries the picture flags.
  const std::string picture = model.picture();
  // One skin header and one node run per profile: the profiles are not drawn a second time outside
  // the skin.
  EXPECT_EQ(1, occurrences(picture, "2611/"));
  EXPECT_EQ(2, occurrences(picture, "2070/"));
  EXPECT_EQ(0, picture.find("2620/1 (0,0,-1) 1995/1 (0,0,0) 1990/50"));
}

TEST(QmSkins, OldModelsGetTheirFlagsRewritten) {
  QmStream s;
  s.header(2003100);
  s.add("PL", "000001").points(1452, {0, 0, 0, 1, 0, 0});
  s.add("SK", "000002").i32(1203, 1);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  // The skin record carries no flags attribute, yet for this header version the test expects 184
  // in the header.
  EXPECT_EQ(0, model.build(2).find("0: 1990/50 (0,0,0) 2611/184 (1,1,0)"));  // 0x38 | 0x80
}

// A box or a missing id in the curve list removes the skin, so type 325 is absent and the two
// messages are joined. A polyline listed twice keeps the skin and gives no message.
TEST(QmSkins, UnresolvedCurvesRemoveTheSkin) {
  const struct {
    const char* name;
    std::vector<int> curves;
    const char* types;
    const char* messages;
  } cases[] = {
      {"a box is no curve",
       {1, 2},
       "301:1 319:1",
       "Erroneous references inSkin|It will be deleted"},
      {"no such object", {1, 9}, "301:1 319:1", "Erroneous references inSkin|It will be deleted"},
      {"a polyline twice", {1, 1}, "301:1 319:1 325:1", ""},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("PL", "000001").points(1452, {0, 0, 0, 1, 0, 0});
    s.add("BX", "000002");
    s.add("SK", "000003").i32(1203, c.curves);
    QmMessages messages;
    short error = 0;
    pemlox_datatype* m = s.readWarning(&error);
    ASSERT_NE(nullptr, m) << c.name;
    EXPECT_EQ(c.types, qmObjectTypes(m)) << c.name;
    EXPECT_EQ(c.messages, messages.joined()) << c.name;
    qm_release(m);
  }
}

// Polyline 1 belongs to both skins. Skin 10 moves it right and skin 11 moves it up, so its ends
// end up at (1,0,2) and (11,0,2). Polyline 2 moves only right, and the three-point arc moves only
// up.
TEST(QmSkins, TranslatingMovesTheCurvesOfEachSkin) {
  QmStream s;
  s.header();
  s.add("PL", "000001").points(1452, {0, 0, 0, 10, 0, 0});
  s.add("PL", "000002").points(1452, {0, 5, 0, 10, 5, 0});
  s.add("A3", "000003");
  s.add("SK", "000010").i32(1203, {1, 2});
  s.add("SK", "000011").i32(1203, {1, 3});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  EXPECT_EQ("(0,0,0) (10,0,0) (0,0,0) (100,100,0)", qmRefpointsText(model.object(11)));
  const gm_vector right = {1, 0, 0}, up = {0, 0, 2};
  qm_handler_set_of(model.object(10)).translate(model.object(10), &right);
  qm_handler_set_of(model.object(11)).translate(model.object(11), &up);
  EXPECT_EQ("(1,0,2) (11,0,2) (1,5,0) (11,5,0)", qmRefpointsText(model.object(10)));
  EXPECT_EQ("(1,0,2) (11,0,2) (0,0,2) (100,100,2)", qmRefpointsText(model.object(11)));
}

TEST(QmSkins, EndsOfArcCurves) {
  QmStream s;
  s.header();
  // Radius 50 and an opening of 90° around (1,1,0) put the ends at (51,1,0) and (1,51,0).
  s.add("AR", "000001").point(1451, 1, 1, 0).f32(1306, 50).f32(1310, 90);
  s.add("EP", "000002").f32(1306, 100).f32(1310, 0).f32(1311, 90).f32(1307, 0.5f);
  s.add("SK", "000003").i32(1203, {1, 2});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  // The elliptic arc's end lies on its minor axis: 100 x 0.5.
  EXPECT_EQ("(51,1,0) (1,51,0) (100,0,0) (0,50,0)", qmRefpointsText(model.object(3)));
}

// One polyline is in two skins: both skin headers are written, but the arrow-head marker appears
// only once.
TEST(QmSkins, ACurveOfABuiltSkinDrawsInvisiblyInTheNext) {
  QmStream s;
  s.header();
  s.add("PE", "000003").i16(1140, 3).f32(1331, 10);
  s.add("PL", "000001").i16(1104, 3).points(1452, {0, 0, 0, 100, 0, 0});
  s.add("SK", "000002").i32(1203, 1);
  s.add("SK", "000004").i32(1203, 1);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  const std::string picture = model.picture();
  EXPECT_EQ(2, occurrences(picture, "2611/"));
  EXPECT_EQ(1, occurrences(picture, "1003/512"));  // one arrow head only
  EXPECT_EQ(1, occurrences(picture, "1001/99 (0,0,0) 1003/0 (100,0,0)"));
}

// Condition "0" without curves: build gives -1 and nothing, there are no reference points, and
// evaluate returns 0 with the skin suppressed, since 0 < 0.1.
TEST(QmSkins, WithoutCurvesNothingIsWritten) {
  QmStream s;
  s.header();
  s.add("SK", "000001").text(1510, "0");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("325:1", qmObjectTypes(model.m));
  EXPECT_EQ("-1: ", model.build(1));
  EXPECT_EQ("", qmRefpointsText(model.object(1)));
  EXPECT_EQ(0, model.evaluate(1));
  EXPECT_EQ(1, model.object(1)->suppressed);
}

// Translating the first node by (1,1,1) moves (1,2,3) to (2,3,4). The second node's condition "0"
// suppresses it in the picture.
TEST(QmPointNodes, OneNodeOfItsKind) {
  QmStream s;
  s.header();
  s.add("PS", "000001").point(1451, 1, 2, 3);
  s.add("PO", "000002").i16(1115, 3).i16(1101, 1104).point(1451, 4, 5, 6).text(1510, "0");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("331:2", qmObjectTypes(model.m));
  qm_prepare_update(model.m);
  EXPECT_EQ("0: 1/1 (1,2,3)", model.build(1));
  EXPECT_EQ("0: 1104/1 (4,5,6)", model.build(2));
  const gm_vector v = {1, 1, 1};
  qm_handler_set_of(model.object(1)).translate(model.object(1), &v);
  EXPECT_EQ("(2,3,4)", qmRefpointsText(model.object(1)));
  // Suppressed by its condition: only the hidden-line node and the first.
  EXPECT_EQ("2620/1 (0,0,-1) 1/1 (1,2,3)", model.picture());
}

// Copies of profiles and skins own their arrays: the original moves on its
// own.
TEST(QmSkins, CopiesOwnTheirArrays) {
  // The copy's translate moves the curves it shares with the original, so the original's points
  // shift. Freeing the copy frees only its own array and leaves them in place.
  QmStream s;
  s.header();
  s.add("PL", "000001").points(1452, {0, 0, 0, 10, 0, 0});
  s.add("A3", "000002");
  s.add("SK", "000003").i32(1203, {1, 2});
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  qm_object* skin = model.object(3);
  qm_object* copy = qm_new_object(QM_TYPE_SKIN);
  ASSERT_NE(nullptr, copy);
  qm_handler_set_of(skin).copy(copy, skin);
  const gm_vector v = {0, 0, 1};
  qm_handler_set_of(copy).translate(copy, &v);  // the curves are shared, not copied
  EXPECT_EQ("(0,0,1) (10,0,1) (0,0,1) (100,100,1)", qmRefpointsText(skin));
  qm_free_object(copy);
  EXPECT_EQ("(0,0,1) (10,0,1) (0,0,1) (100,100,1)", qmRefpointsText(skin));
}

}  // namespace qm_object_skins_test
