#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gm_model.h"
#include "qm_solid.h"
#include "qm_solid_testutil.h"

namespace qm_solid_revolve_test {

// A stream with the axis (id 1, along y through the origin) and a solid
// (id 9) revolving profile 2 by the angle.
struct Revolution {
  QmSolidStream s;
  QmRecord* solid;
  explicit Revolution(float angle, short flags = 0) {
    s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 0, 100, 0, 0, 0}});
    solid = &s.solid(9, QM_SOLID_REVOLUTION, {2}).i32(1207, 1).f32(1310, angle).i16(1105, flags);
  }
};

// The bend of each elbow in whole degrees: "90 90".
std::string elbowBends(const gm_model& m) {
  std::string out;
  for (int i = 0; i + 2 < m.count; ++i) {
    if (m.nodes[i].kind != 2542) continue;
    const gm_node &a = m.nodes[i], &b = m.nodes[i + 1];
    const double c = a.x * b.x + a.y * b.y + a.z * b.z;
    const double bend = 180 - std::acos(c) * 57.29577951308232;
    out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(std::floor(bend + 0.5)));
  }
  return out;
}

TEST(QmSolidRevolve, CircleByAngle) {
  const struct {
    float angle;
    const char* kinds;
    const char* bends;
  } cases[] = {
      {360, "0: 1990 2591 2592 2593", ""},
      {90, "0: 1990 2541 2542 2543 2544", "90"},
      {180, "0: 1990 2541 2542 2543 2544 2541 2542 2543 2544", "90 90"},
      {110, "0: 1990 2541 2542 2543 2544 2541 2542 2543 2544", "80 30"},
      {200, "0: 1990 2541 2542 2543 2544 2541 2542 2543 2544 2541 2542 2543 2544", "90 80 30"},
      {0.5f, "0:", ""},  // below 1 degree the construction fails
  };
  for (const auto& c : cases) {
    Revolution r(c.angle);
    r.s.circle(2, 50, 0, 0, 10);
    QmSolidModel model(r.s.s);
    ASSERT_NE(nullptr, model.m) << c.angle;
    EXPECT_EQ(c.kinds, model.kinds(9)) << c.angle;
    gm_model nodes = {};
    model.built(9, &nodes);
    EXPECT_EQ(c.bends, elbowBends(nodes)) << c.angle;
    if (c.angle == 360) {
      // About the axis: ring radius 50, tube radius 10.
      EXPECT_EQ("(0,1,0)", qmPointText({nodes.nodes[2].x, nodes.nodes[2].y, nodes.nodes[2].z}));
      EXPECT_EQ("(50,10,0)", qmPointText({nodes.nodes[3].x, nodes.nodes[3].y, nodes.nodes[3].z}));
    }
    gm_model_release(&nodes);
  }
}

TEST(QmSolidRevolve, ElbowFlagsMarkWherePiecesMeet) {
  Revolution r(200, QM_SOLID_START_HIDDEN | QM_SOLID_END_HIDDEN);
  r.s.circle(2, 50, 0, 0, 10);
  QmSolidModel model(r.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  model.built(9, &nodes);
  EXPECT_EQ(0x01 | 0x0A, qmAttrOf(nodes, 2542, 0));
  EXPECT_EQ(0x05 | 0x0A, qmAttrOf(nodes, 2542, 1));
  EXPECT_EQ(0x05 | 0x02, qmAttrOf(nodes, 2542, 2));
  gm_model_release(&nodes);
}

// Turned by at most 0.1 radian no elbow is built: the start cap stands, the
// end cap has nothing to stand on and is left out.
TEST(QmSolidRevolve, SmallTurnKeepsOnlyTheStartCap) {
  Revolution r(3, QM_SOLID_START_CAP | QM_SOLID_END_CAP);
  r.s.circle(2, 50, 0, 0, 10);
  QmSolidModel model(r.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2011 2012 2013", model.kinds(9));
}

TEST(QmSolidRevolve, RectangleSkinOfArcs) {
  const struct {
    const char* name;
    float angle;
    short flags;
    const char* kinds;
  } cases[] = {
      {"a full turn: full circles, both outlines hidden, no caps", 360,
       QM_SOLID_START_CAP | QM_SOLID_END_CAP,
       "0: 1990 2611/0x12f 1011 1012 1013 1014 1011 1012 1013 1014 1011 1012 1013 1014 1011 "
       "1012 1013 1014"},
      {"355 degrees: full circles, yet caps", 355, QM_SOLID_START_CAP,
       "0: 1990 2611/0x12f 1011 1012 1013 1014 1011 1012 1013 1014 1011 1012 1013 1014 1011 "
       "1012 1013 1014 2001 2002 2002 2003"},
      {"a quarter turn with its outlines", 90, 0,
       "0: 1990 2611/0x12a 1011 1012 1013 1014 1011 1012 1013 1014 1011 1012 1013 1014 1011 "
       "1012 1013 1014"},
  };
  for (const auto& c : cases) {
    Revolution r(c.angle, c.flags);
    r.s.rectangle(2, 50, 50, 20, 40);
    QmSolidModel model(r.s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.kinds, model.kinds(9)) << c.name;
  }
}

// The end cap is the start cap turned onto the end plane, or, without a
// start cap, the profile turned there and capped.
TEST(QmSolidRevolve, EndCapStandsOnTheEndPlane) {
  for (const short flags : {static_cast<short>(QM_SOLID_START_CAP | QM_SOLID_END_CAP),
                            static_cast<short>(QM_SOLID_END_CAP)}) {
    Revolution r(90, flags);
    r.s.rectangle(2, 50, 50, 20, 40);
    QmSolidModel model(r.s.s);
    ASSERT_NE(nullptr, model.m);
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(9, &nodes));
    // The start face at z = 0, the end face at x = 0 with z in -60..-40.
    std::vector<const gm_node*> corners;
    for (int i = 0; i < nodes.count; ++i) {
      if (nodes.nodes[i].kind >= 2001 && nodes.nodes[i].kind <= 2003)
        corners.push_back(&nodes.nodes[i]);
    }
    const size_t start = (flags & QM_SOLID_START_CAP) ? 4 : 0;
    ASSERT_EQ(start + 4, corners.size()) << flags;
    for (size_t i = 0; i < start; ++i) EXPECT_NEAR(0, corners[i]->z, 1e-9);
    for (size_t i = start; i < corners.size(); ++i) {
      EXPECT_NEAR(0, corners[i]->x, 1e-9) << flags;
      EXPECT_LE(corners[i]->z, -40 + 1e-9) << flags;
      EXPECT_GE(corners[i]->z, -60 - 1e-9) << flags;
    }
    gm_model_release(&nodes);
  }
}

TEST(QmSolidRevolve, FailuresAndMemberPens) {
  {  // a corner on the axis
    Revolution r(90);
    r.s.profile(2, {{2, 0, 10, 0, 0, 0}, {2, 20, 10, 0, 0, 0}, {2, 20, 30, 0, 0, 0}}, 0, 1);
    QmSolidModel model(r.s.s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ("0:", model.kinds(9));
  }
  {  // the axis must be an open profile of two corners
    QmSolidStream s;
    s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 0, 100, 0, 0, 0}, {2, 0, 200, 0, 0, 0}});
    s.rectangle(2, 50, 50, 20, 40);
    s.solid(9, QM_SOLID_REVOLUTION, {2}).i32(1207, 1).f32(1310, 90);
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ("0:", model.kinds(9));
  }
  {  // the points inside a bulge arc draw their arcs invisibly
    Revolution r(90);
    r.s.profile(2, {{1, 40, 0, 0, 5, 0}, {2, 60, 0, 0, 0, 0}});
    QmSolidModel model(r.s.s);
    ASSERT_NE(nullptr, model.m);
    gm_model nodes = {};
    ASSERT_EQ(0, model.built(9, &nodes));
    EXPECT_EQ(1, qmAttrOf(nodes, 1011, 0));   // the arc's first point: a corner
    EXPECT_EQ(99, qmAttrOf(nodes, 1011, 1));  // inside the arc
    EXPECT_EQ(0x3A, qmAttrOf(nodes, 2611));   // a rounded open profile
    gm_model_release(&nodes);
  }
}

}  // namespace qm_solid_revolve_test
