/*
 * Tests the shared solid operations on a stream of four profiles and an extrusion over them. The
 * tests cover loading each profile's section and corners, sampling at several resolutions, caps of
 * arc profiles, a cap in a tilted plane and the material switch. Each test builds its own model
 * from the stream, and the tests that load profiles update the model first. Loaded runs one load
 * in its constructor and frees its corner list on destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "gm_model.h"
#include "gm_solid_testutil.h"
#include "qm_record_array.h"
#include "qm_solid.h"
#include "qm_solid_construction.h"
#include "qm_solid_testutil.h"
#include "qm_update.h"

namespace qm_solid_construction_test {

// Profiles 1 (a half circle over (0,0)-(100,0)), 2 (a lens of two arcs),
// 3 (a circle of radius 10) and 4 (a rectangle of one corner, which does
// not compute), and solid 9 over all of them.
struct Profiles {
  QmSolidStream s;
  Profiles() {
    s.profile(1, {{1, 0, 0, 0, 50, 0}, {2, 100, 0, 0, 0, 0}}, 0, 1);
    s.profile(2, {{1, 0, 0, 0, 20, 0}, {1, 100, 0, 0, 20, 0}}, 0, 1);
    s.circle(3, 0, 0, 0, 10);
    s.profile(4, {{2, 0, 0, 0, 40, 0}}, 2, 1);
    s.solid(9, QM_SOLID_EXTRUSION, {1, 2, 3, 4});
  }
};

struct Loaded {
  qm_record_array list;
  qm_solid_section section;
  int rc;
  // rc keeps the load result, and the list lives as long as the Loaded value, so a test can
  // inspect both.
  Loaded(const QmSolidModel& model, int index) {
    qm_record_array_init(&list, sizeof(qm_corner_record));
    rc = qm_solid_profile_load(model.m, model.object(9), index, &section, &list);
  }
  ~Loaded() { qm_record_array_free(&list); }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
};

TEST(QmSolidConstruction, LoadingProfiles) {
  Profiles p;
  QmSolidModel model(p.s.s);
  ASSERT_NE(nullptr, model.m);
  qm_update_model(model.m);
  Loaded half(model, 0);
  EXPECT_EQ(0, half.rc);
  EXPECT_TRUE(half.section.closed);
  EXPECT_FALSE(half.section.circle);
  EXPECT_TRUE(half.section.rounded);  // a bulge corner
  Loaded circle(model, 2);
  EXPECT_EQ(0, circle.rc);
  EXPECT_TRUE(circle.section.circle);
  // Index 3 is the one-corner rectangle: its load fails, and the list is empty because loading
  // clears it first.
  Loaded broken(model, 3);
  EXPECT_EQ(-1, broken.rc);
  EXPECT_EQ(0, broken.list.count);
  // Out of range: -1, the section as it was; no reference object: reset.
  Loaded outside(model, 4);
  // There are four profiles, indices 0 to 3, so index 4 is out of range.
  EXPECT_EQ(-1, outside.rc);
  qm_solid_section section;
  // Pen 7 is a marker: it survives the out-of-range call but is reset to the default 1 by index
  // -1, because the extrusion has no reference object.
  section.pen = 7;
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  EXPECT_EQ(-1, qm_solid_profile_load(model.m, model.object(9), 4, &section, &list));
  EXPECT_EQ(7, section.pen);
  EXPECT_EQ(-1, qm_solid_profile_load(model.m, model.object(9), -1, &section, &list));
  EXPECT_EQ(1, section.pen);
  qm_record_array_free(&list);
}

TEST(QmSolidConstruction, SamplingFollowsTheResolution) {
  // The rows trace the two ranges: the segment count accepts 11 to 64, arc sampling only 16 to 64.
  // At 12, circles get 12 points but arcs step at 2 pi / 32, giving 17 half-circle points (16
  // steps, the last dropped, plus the end corner). At 8 both fall back to 32.
  const struct {
    short resolution;
    int segments, circlePoints, halfCirclePoints;
  } cases[] = {
      {16, 16, 16, 9},   // arcs every 22.5 degrees
      {12, 12, 12, 17},  // circles of 12 points, arcs every 11.25 degrees
      {64, 64, 64, 33},
      {8, 32, 32, 17},   // outside 11..64: 32
  };
  for (const auto& c : cases) {
    Profiles p;
    QmSolidModel model(p.s.s);
    ASSERT_NE(nullptr, model.m);
    qm_update_model(model.m);
    // The resolution is set after the update, directly on the model, before the segment count is
    // read.
    model.m->solid_resolution = c.resolution;
    const int n = qm_solid_segment_count(model.m);
    EXPECT_EQ(c.segments, n) << c.resolution;
    const gm_vector up = {0, 0, 1};
    CGmPointArray points;
    CInt16Array marks;
    Loaded circle(model, 2);
    qm_corners_to_polygon(&circle.list, &up, &points, &marks, n);
    EXPECT_EQ(c.circlePoints, points.length()) << c.resolution;
    Loaded half(model, 0);
    qm_corners_to_polygon(&half.list, &up, &points, &marks, n);
    EXPECT_EQ(c.halfCirclePoints, points.length()) << c.resolution;
    // The half circle's start is a corner (1), its inner arc points are 0, and its end corner is
    // 1.
    EXPECT_EQ(1, marks.valueAt(0));
    EXPECT_EQ(0, marks.valueAt(1));
    EXPECT_EQ(1, marks.valueAt(marks.length() - 1));
  }
}

TEST(QmSolidConstruction, CapsOfArcProfiles) {
  Profiles p;
  QmSolidModel model(p.s.s);
  ASSERT_NE(nullptr, model.m);
  qm_update_model(model.m);
  const gm_vector up = {0, 0, 1};
  // Index 0 (half circle) gives one segment face, index 1 (lens) two, and index 2 (circle) a
  // sampled polygon with at least one face node of kind 2001.
  const struct {
    int index;
    int segmentFaces, polyfaces;
  } cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 0, 1}};
  for (const auto& c : cases) {
    Loaded profile(model, c.index);
    gm_model cap = {};
    EXPECT_EQ(0, qm_profile_cap(model.m, &profile.list, &up, &cap)) << c.index;
    EXPECT_EQ(c.segmentFaces, gmCountNodes(cap, 2031)) << c.index;
    EXPECT_LE(c.polyfaces, gmCountNodes(cap, 2001)) << c.index;
    gm_model_release(&cap);
  }
}

TEST(QmSolidConstruction, PolygonCapOutOfTheXyPlane) {
  Profiles p;
  QmSolidModel model(p.s.s);
  ASSERT_NE(nullptr, model.m);
  // The square lies in x = 0 with normal (1,0,0), which forces the plane-system path, and the face
  // must come back to x = 0.
  CGmPointArray square;  // in the plane x = 0
  for (const CGmPoint& q : {CGmPoint(0, 0, 5), CGmPoint(0, 10, 5), CGmPoint(0, 10, 15),
                            CGmPoint(0, 0, 15)})
    square.append(q);
  const gm_vector across = {1, 0, 0};
  gm_model cap = {};
  ASSERT_EQ(0, qm_polygon_cap(model.m, &square, &across, &cap));
  ASSERT_LT(0, cap.count);
  for (int i = 0; i < cap.count; ++i) EXPECT_NEAR(0, cap.nodes[i].x, 1e-9);
  // The first node carries pen 99, the cap's invisible edges.
  EXPECT_EQ(99, cap.nodes[0].attr);
  gm_model_release(&cap);
}

TEST(QmSolidConstruction, MaterialsAreWrittenWhenTheyChange) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 10, 10);
  s.s.add("MA", "000005").i16(1103, {10, 20, 30});
  s.solid(9, QM_SOLID_EXTRUSION, {1});
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model out = {};
  // current starts at -1, so the first call writes the solid's own colour.
  int current = -1;
  qm_solid_switch_material(model.m, 0, &current, model.object(9), &out);
  EXPECT_EQ(0, current);
  qm_solid_switch_material(model.m, -2, &current, model.object(9), &out);  // own again
  qm_solid_switch_material(model.m, 5, &current, model.object(9), &out);
  EXPECT_EQ(5, current);
  qm_solid_switch_material(model.m, 5, &current, model.object(9), &out);
  qm_solid_switch_material(model.m, 0, &current, model.object(9), &out);
  EXPECT_EQ(0, current);
  // Five calls write three material nodes, because calls that repeat the current material write
  // nothing.
  EXPECT_EQ("1990/50 (0,0,0) 1990/50 (10,20,30) 1990/50 (0,0,0)", qmNodesText(out));
  gm_model_release(&out);
}

}  // namespace qm_solid_construction_test
