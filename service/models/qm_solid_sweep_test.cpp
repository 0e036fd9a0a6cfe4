#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gm_model.h"
#include "qm_solid.h"
#include "qm_solid_construction.h"
#include "qm_solid_testutil.h"
#include "qm_update.h"

namespace qm_solid_sweep_test {

const gm_vector kAlongX = {1, 0, 0};

// A stream with an L-shaped path (id 1) from the origin along x to
// (100, 0, 0), then along y to (100, 100, 0), its corner sharp (kind 2) or
// rounded with a radius (kind 0), and a sweep (id 9) of profile 2.
struct Sweep {
  QmSolidStream s;
  QmRecord* solid;
  explicit Sweep(unsigned char cornerKind = 2, float radius = 0, short flags = 0) {
    s.profile(1, {{2, 0, 0, 0, 0, 0}, {cornerKind, 100, 0, 0, radius, 0}, {2, 100, 100, 0, 0, 0}});
    solid = &s.solid(9, QM_SOLID_SWEEP, {2}).i32(1207, 1).i16(1105, flags);
  }
  // A 20 x 10 rectangle about (x, 0, 0) across the path's first edge.
  void rectangle(double x = 0) {
    s.profile(2, {{2, x, 0, 0, 20, 0}, {2, 0, 0, 0, 10, 0}}, 2, 1, kAlongX);
  }
};

std::string ribs(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " 1001 1003";
  return out;
}

TEST(QmSolidSweep, SharpCornerGivesTwoRibSkinsMeetingInTheMitre) {
  Sweep w;
  w.rectangle();
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2611/0x50a" + ribs(4) + " 2611/0x50b" + ribs(4), model.kinds(9));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  // The first skin's ribs end on the mitre plane x + y = 100 and start on
  // x = 0; the second skin starts there.
  for (int i = 2; i < 10; i += 2) {
    EXPECT_NEAR(0, nodes.nodes[i].x, 1e-9);
    EXPECT_NEAR(100, nodes.nodes[i + 1].x + nodes.nodes[i + 1].y, 1e-9);
    EXPECT_EQ(nodes.nodes[i + 1].x, nodes.nodes[i + 9].x);
    EXPECT_EQ(nodes.nodes[i + 1].y, nodes.nodes[i + 9].y);
    EXPECT_NEAR(100, nodes.nodes[i + 10].y, 1e-9);  // the end plane y = 100
  }
  gm_model_release(&nodes);
}

TEST(QmSolidSweep, RoundedCornerTurnsTheSection) {
  Sweep w(0, 20);
  w.rectangle();
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(
      "0: 1990 2611/0x50e" + ribs(4) +
          " 2611/0x12f 1011 1012 1013 1014 1011 1012 1013 1014 1011 1012 1013 1014 1011 1012 "
          "1013 1014 2611/0x50b" +
          ribs(4),
      model.kinds(9));
}

TEST(QmSolidSweep, CircleSections) {
  const struct {
    const char* name;
    unsigned char cornerKind;
    float radius;
    const char* kinds;
  } cases[] = {
      {"a sharp corner: two plane collars", 2, 0,
       "0: 1990 2561 2562 2563 2564 2561 2562 2563 2564"},
      {"a rounded corner: duct, elbow, duct", 0, 20,
       "0: 1990 2521 2522 2523 2541 2542 2543 2544 2521 2522 2523"},
  };
  for (const auto& c : cases) {
    Sweep w(c.cornerKind, c.radius);
    w.s.circle(2, 0, 0, 0, 5, kAlongX);
    QmSolidModel model(w.s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.kinds, model.kinds(9)) << c.name;
  }
}

TEST(QmSolidSweep, CapsOfAnOpenPath) {
  Sweep w(2, 0, QM_SOLID_START_CAP | QM_SOLID_END_CAP);
  w.rectangle();
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  std::vector<gm_node> corners;
  for (int i = 0; i < nodes.count; ++i) {
    if (nodes.nodes[i].kind >= 2001 && nodes.nodes[i].kind <= 2003) corners.push_back(nodes.nodes[i]);
  }
  ASSERT_EQ(8u, corners.size());
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(0, corners[i].x, 1e-9);        // the start
  for (size_t i = 4; i < 8; ++i) EXPECT_NEAR(100, corners[i].y, 1e-9);      // the end plane
  gm_model_release(&nodes);

  Sweep round(2, 0, QM_SOLID_START_CAP | QM_SOLID_END_CAP);
  round.s.circle(2, 0, 0, 0, 5, kAlongX);
  QmSolidModel circle(round.s.s);
  ASSERT_NE(nullptr, circle.m);
  EXPECT_EQ("0: 1990 2561 2562 2563 2564 2561 2562 2563 2564 2011 2012 2013 2011 2012 2013",
            circle.kinds(9));
}

TEST(QmSolidSweep, ClosedPathHasNoCaps) {
  QmSolidStream s;
  s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}, {2, 100, 100, 0, 0, 0},
                {2, 0, 100, 0, 0, 0}},
            0, 1);
  s.profile(2, {{2, 0, 0, 0, 20, 0}, {2, 0, 0, 0, 10, 0}}, 2, 1, kAlongX);
  s.solid(9, QM_SOLID_SWEEP, {2}).i32(1207, 1).i16(1105, QM_SOLID_START_CAP | QM_SOLID_END_CAP);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2611/0x50b" + ribs(4) + " 2611/0x50b" + ribs(4) + " 2611/0x50b" + ribs(4) +
                " 2611/0x50b" + ribs(4),
            model.kinds(9));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  // The loop starts and ends on the first ring, in the mitre plane at the
  // origin (x = y).
  EXPECT_NEAR(nodes.nodes[2].x, nodes.nodes[2].y, 1e-9);
  EXPECT_EQ(nodes.nodes[2].x, nodes.nodes[nodes.count - 8].x);
  gm_model_release(&nodes);
}

TEST(QmSolidSweep, PathsThatAreRefused) {
  QmSolidStream s;
  s.profile(1, {{2, 0, 0, 0, 0, 0}, {1, 100, 0, 0, 10, 0}, {2, 100, 100, 0, 0, 0}});
  s.profile(2, {{2, 0, 0, 0, 20, 0}, {2, 0, 0, 0, 10, 0}}, 2, 1, kAlongX);
  s.profile(3, {{2, 0, 0, 0, 0, 0}}, 0);
  s.solid(9, QM_SOLID_SWEEP, {2}).i32(1207, 1);   // a bulge arc
  s.solid(10, QM_SOLID_SWEEP, {2}).i32(1207, 3);  // one corner
  s.solid(11, QM_SOLID_SWEEP, {2}).i32(1207, 2);  // a rectangle
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0:", model.kinds(9));
  EXPECT_EQ("0:", model.kinds(10));
  EXPECT_EQ("0:", model.kinds(11));
}

TEST(QmSolidSweep, SectionAwayFromTheStartIsProjectedOntoIt) {
  Sweep w;
  w.rectangle(-50);
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  for (int i = 2; i < 10; i += 2) EXPECT_NEAR(0, nodes.nodes[i].x, 1e-9);
  gm_model_release(&nodes);
}

// A section point on the line where the start plane meets the mitre plane
// gives a rib of no length: it is written (invisible) so the skin holds the
// members it announces.
TEST(QmSolidSweep, RibOfNoLengthKeepsTheSkinCount) {
  Sweep w;
  w.s.profile(2, {{2, 0, 100, 0, 0, 0}, {2, 0, 90, 0, 0, 0}, {2, 0, 90, 10, 0, 0}}, 0, 0, kAlongX);
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2611/0x40a" + ribs(3) + " 2611/0x40b" + ribs(3), model.kinds(9));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  EXPECT_EQ(3, nodes.nodes[1].x);
  EXPECT_EQ(99, nodes.nodes[2].attr);
  EXPECT_EQ(qmPointText({nodes.nodes[2].x, nodes.nodes[2].y, nodes.nodes[2].z}),
            qmPointText({nodes.nodes[3].x, nodes.nodes[3].y, nodes.nodes[3].z}));
  EXPECT_EQ(1, nodes.nodes[4].attr);
  gm_model_release(&nodes);
}

TEST(QmSolidSweep, SectionLocationFacesAlongThePath) {
  Sweep w;
  w.s.profile(2, {{2, -30, 0, 0, 20, 0}, {2, 0, 0, 0, 10, 0}}, 2, 1, {-1, 0, 0});
  w.s.solid(10, QM_SOLID_SWEEP, {2});  // no path
  QmSolidModel model(w.s.s);
  ASSERT_NE(nullptr, model.m);
  gm_point origin;
  gm_vector normal, up;
  qm_update_model(model.m);
  EXPECT_EQ(0, qm_sweep_section_location(model.m, model.object(9), &origin, &normal, &up));
  EXPECT_EQ("(-30,0,0)", qmPointText(origin));
  EXPECT_EQ("(1,0,0)", qmPointText(normal));
  EXPECT_EQ("(0,0,1)", qmPointText(up));
  EXPECT_EQ(-1, qm_sweep_section_location(model.m, model.object(10), &origin, &normal, &up));
  EXPECT_EQ("(0,0,0) (1,0,0) (0,0,1)",
            qmPointText(origin) + " " + qmPointText(normal) + " " + qmPointText(up));
}

}  // namespace qm_solid_sweep_test
