/*
 * Loads duct and plane collar records and checks mouth positions against collarLength, the
 * branch-angle reset in evaluate, the side-offset limits and the built picture nodes.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_object_collars_test {

// Reference point 0 of a duct collar is the mouth centre.
std::string mouthCentre(qm_object* o) {
  gm_point p;
  qm_get_refpoint(o, 0, &p);
  return qmPointText(p);
}

TEST(QmCollars, DuctCollarLengthAndBranchAngle) {
  const struct {
    const char* name;
    const char* angle;  // the branch angle formula
    float offset;
    const char* mouth;
  } cases[] = {
      {"90: half the duct plus the height", "90", 0, "(0,0,150)"},
      {"10 is drawn at 90", "10", 0, "(0,0,150)"},
      {"170 is drawn at 90", "170", 0, "(0,0,150)"},
      // 50 / sin 60 + 100 + 40 / tan 60
      {"60 adds the long side", "60", 0, "(0,0,180.829)"},
      {"120 as 60", "120", 0, "(0,0,180.829)"},
      {"side offset along w", "90", 5, "(0,5,150)"},
      {"tiny side offset still listed", "90", 0.005f, "(0,0.005,150)"},
  };
  // Collar diameter 80 on a default duct 100 with height 100: at 90° the mouth lies at 50 + 100 =
  // 150.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("CC", "000001").f32(1309, 80).text(1521, c.angle).f32(1312, c.offset);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(0, model.object(1)->suppressed) << c.name;
    EXPECT_EQ(c.mouth, mouthCentre(model.object(1))) << c.name;
  }
}

TEST(QmCollars, DuctCollarPicture) {
  QmStream s;
  s.header();
  s.add("CC", "000001").f32(1309, 80).i16(1105, static_cast<short>(0x1001));
  s.add("CC", "000002").f32(1309, 80).f32(1312, 0.005f);
  s.add("CC", "000003").f32(1309, 80).f32(1310, 30);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("(0,0,150) (-40,0,150) (40,0,150) (0,-40,150) (0,40,150)",
            qmRefpointsText(model.object(1)));
  // The duct runs along d at 90 degrees; hidden halves are always drawn.
  EXPECT_EQ(
      "0: 1990/50 (0,0,0) 2531/1 (0,0,0) 2532/1537 (1,0,0) 2533/0 (0,0,150) "
      "2534/0 (0,0,1) 2535/0 (100,80,0)",
      model.build(1));
  // An offset of 0.01 or less is not drawn.
  EXPECT_EQ(0, model.build(2).find("0: 1990/50 (0,0,0) 2531/1 (0,0,0) 2532/1536 (1,0,0) "
                                   "2533/0 (0,0,150) "));
  // Angle 30 gives the duct direction d·sin 30 + n·cos 30 = (0.5,0,0.866025).
  ASSERT_EQ(0, model.update(3));
  const std::string slanted = model.build(3);
  EXPECT_NE(std::string::npos, slanted.find("2532/1536 (0.5,0,0.866025)")) << slanted;
}

// The mouth runs from (-25,0,first) to (25,0,second); a rise of 50 over 50 tilts its normal by
// 45°.
TEST(QmCollars, PlaneCollarMouth) {
  const struct {
    const char* name;
    float first, second;
    const char* mouth_normal;
  } cases[] = {
      {"equal heights: the mouth faces along the axis", 100, 100, "(0,0,1)"},
      {"higher on +d: the mouth leans towards -d", 100, 150, "(-0.707107,0,0.707107)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("CP", "000001").f32(1303, c.first).f32(1301, c.second).f32(1308, 50);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    const std::string picture = model.build(1);
    EXPECT_NE(std::string::npos, picture.find("2562/0 " + std::string(c.mouth_normal)))
        << c.name << ": " << picture;
    EXPECT_NE(std::string::npos, picture.find("2564/0 (50,0,0)")) << c.name;
  }
  QmStream s;
  s.header();
  s.add("CP", "000001").f32(1303, 100).f32(1301, 150).f32(1308, 50);
  QmShapeModel model(s);
  // The second point lies at the mean height, (100 + 150) / 2 = 125, and the others lie at radius
  // 25.
  EXPECT_EQ("(0,0,0) (0,0,125) (-25,0,0) (25,0,0) (0,-25,0) (0,25,0)",
            qmRefpointsText(model.object(1)));
}

}  // namespace qm_object_collars_test
