/*
 * Tests the reference objects by building record streams, reading them into a model and checking
 * fields, evaluation codes and pictures. Connection points are checked for their read defaults and
 * drawn nodes. Coordinate systems are checked for their angle texts and frames. Coordinate planes
 * are checked for their base chains, pinned arrays and referenced ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gm_model.h"
#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_reference_objects.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"

namespace qm_reference_objects_test {

// Test model whose evaluate dispatches through the object's handler set with no owner window,
// returning the handler's code.
struct Model : QmReadModel {
  using QmReadModel::QmReadModel;
  int evaluate(int id, const qm_value_table* table) {
    qm_object* o = object(id);
    return qm_handler_set_of(o).evaluate(nullptr, o, table);
  }
};

TEST(QmConnectionPoints, ReadDefaultsAndPicture) {
  QmStream s;
  // The header's 1321 and 1323 values feed the marker size that the picture shows only once a
  // connection-point pen is set.
  s.header().f32(1321, -100).f32(1323, 300);
  s.add("PC", "000001").point(1451, 1, 2, 3);
  // Object 2's direction is 0.005 long, under the 0.01 minimum, so it falls back to (1,0,0); its
  // id comes from 1101 because 1129 is absent.
  s.add("PC", "000002").i16(1101, 250).point(1461, 0.005f, 0, 0);
  // Object 3 sets formulas 1512 to 15 and 1511 to 3, with 1513 absent, and these show as the
  // values (15,0,3) after evaluation.
  s.add("PO", "000003")
      .i16(1115, 1)
      .i16(1129, 7)
      .i16(1130, 2)
      .point(1461, 0, 0, 2)
      .text(1512, "15")
      .text(1511, "3");
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  const qm_connection_point* a = reinterpret_cast<const qm_connection_point*>(model.object(1));
  EXPECT_EQ(1, a->connection_id);  // neither 1129 nor 1101
  EXPECT_EQ("(1,0,0)", qmPointText(a->direction));
  const qm_connection_point* b = reinterpret_cast<const qm_connection_point*>(model.object(2));
  EXPECT_EQ(250, b->connection_id);
  EXPECT_EQ("(1,0,0)", qmPointText(b->direction));  // too short

  QmValues none;
  EXPECT_EQ(0, model.evaluate(3, none.table()));
  gm_model picture = {};
  EXPECT_EQ(0, qm_build_object_geometry(model.object(3), &picture, model.m));
  // With no pen set, only four nodes appear: 1980 carries the connection id 7, 1981 the normalized
  // direction (0,0,2), and 1983 the variant 2 with the three values.
  EXPECT_EQ("1980/7 (0,0,0) 1981/0 (0,0,1) 1982/0 (1,0,0) 1983/2 (15,0,3)", qmNodesText(picture));
  gm_model_release(&picture);

  model.m->connpoint_pen = 5;  // markers: b = (300 - -100) x 0.01 = 4
  EXPECT_EQ(0, qm_build_object_geometry(model.object(3), &picture, model.m));
  // With the pen set, two pen-5 marker pairs are appended, each starting b = 4 behind the origin,
  // one along the direction (z) and one along x.
  EXPECT_EQ(
      "1980/7 (0,0,0) 1981/0 (0,0,1) 1982/0 (1,0,0) 1983/2 (15,0,3) "
      "1001/5 (0,0,-4) 1003/0 (0,0,20) 1001/5 (-4,0,0) 1003/0 (12,0,0)",
      qmNodesText(picture));
  gm_model_release(&picture);
}

TEST(QmCoordinateSystems, AngleTexts) {
  QmValues values;
  values.number("A", 30).text("T", "ab").undefined("U");
  // An out-of-range 400, a negated parameter, a text or undefined parameter, or a bare minus fail
  // with -1 and leave the rotation 0. An unknown name in y fails while x still gives 10, and "1x"
  // reads as 1.
  const struct {
    const char* x;
    const char* y;
    int result;
    float rx, ry;
  } cases[] = {
      {"90", "", 0, 90, 0},      {"400", "", -1, 0, 0}, {"-A", "", -1, 0, 0},
      {"A", "-45", 0, 30, -45},  {"T", "", -1, 0, 0},   {"U", "", -1, 0, 0},
      {"10", "NOPE", -1, 10, 0}, {"1x", "", 0, 1, 0},   {"-", "", -1, 0, 0},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("CS", "000001").text(1514, c.x).text(1515, c.y);
    Model model(s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ(c.result, model.evaluate(1, values.table())) << c.x << " " << c.y;
    const qm_coordinate_system* cs = reinterpret_cast<const qm_coordinate_system*>(model.object(1));
    EXPECT_EQ(c.rx, cs->rotations[0]) << c.x;
    EXPECT_EQ(c.ry, cs->rotations[1]) << c.y;
  }
}

TEST(QmCoordinateSystems, FrameAppliesRotationsAboveATenthDegree) {
  QmStream s;
  s.header();
  s.add("CS", "000001")
      .point(1451, 5, 0, 0)
      .point(1461, 1, 0, 0)
      .point(1462, 0, 1, 0)
      .text(1516, "90");
  s.add("CS", "000002").point(1461, 1, 0, 0).point(1462, 0, 1, 0).text(1514, "0.05");
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  QmValues none;
  // System 1's third angle text turns it 90 degrees, so its frame maps x onto y; system 2's 0.05
  // degrees is below the tenth-degree threshold, so no rotation is applied.
  ASSERT_EQ(0, model.evaluate(1, none.table()));
  ASSERT_EQ(0, model.evaluate(2, none.table()));
  gm_cs frame;
  EXPECT_TRUE(qm_coordsys_frame(model.object(1), &frame));
  EXPECT_NEAR(0, frame.m[0][0], 1e-12);  // x axis turned onto y
  EXPECT_NEAR(1, frame.m[1][0], 1e-12);
  EXPECT_EQ(5, frame.m[0][3]);
  EXPECT_FALSE(qm_coordsys_frame(model.object(2), &frame));
  EXPECT_EQ(1, frame.m[0][0]);
}

// Joins the return code, point and normal into one string so each plane case compares in a single
// check; the fallback values are written even when locating fails.
std::string located(const qm_object* plane) {
  gm_point p;
  gm_vector n;
  const int rc = qm_coordplane_locate(plane, &p, &n);
  return std::to_string(rc) + " " + qmPointText(p) + " " + qmPointText(n);
}

TEST(QmCoordinatePlanes, LocationAndDistances) {
  QmStream s;
  s.header();
  // Parameter P holds 30, and plane 5 uses it negated through its "-P" distance text.
  s.add("AP", "000001").text(1501, "P").f32(1304, 30);
  // The system sits at z 100 with x along (0,1,0) and y along (-1,0,0), so its z is x × y =
  // (0,0,1).
  s.add("CS", "000002").point(1451, 0, 0, 100).point(1461, 0, 1, 0).point(1462, -1, 0, 0);
  s.add("DV", "000003").i16(1150, 1).f32(1304, 40);
  s.add("DV", "000004").i32(1201, 3).i16(1150, 2).f32(1304, 5);
  s.add("DV", "000005").i32(1201, 2).i16(1150, 0).text(1537, "-P");
  // Plane 6 stands on plane 5 along the system's z; the expected 71 equals 100 - 30 + 1.
  s.add("DV", "000006").i32(1201, 5).i16(1150, 2).f32(1304, 1).i32(1202, {3, 2}).i16(1102, {0, 0});
  s.add("DV", "000007").i32(1201, 99);                         // no such base: removed
  s.add("DV", "000008").i32(1202, {2, 98}).i16(1102, {0, 0});  // no such pinned object
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(nullptr, model.object(7));
  EXPECT_EQ(nullptr, model.object(8));
  for (int id : {3, 4, 5, 6}) EXPECT_EQ(0, model.evaluate(id, &model.m->values)) << id;
  EXPECT_EQ("0 (0,40,0) (0,1,0)", located(model.object(3)));  // selector 1, no base: y = 40
  EXPECT_EQ("0 (0,0,45) (0,0,1)",
            located(model.object(4)));  // both distances along the first plane's axis
  EXPECT_EQ("0 (0,-30,100) (0,1,0)", located(model.object(5)));  // x axis of the system, "-P"
  EXPECT_EQ("0 (0,0,71) (0,0,1)", located(model.object(6)));     // z of the system = x x y
  const qm_coordinate_plane* six = reinterpret_cast<const qm_coordinate_plane*>(model.object(6));
  // Both entries survive because the 1202 ids and 1102 indexes have the same length.
  EXPECT_EQ(2, six->pinned_count);
  int* ids = nullptr;
  int count = 0;
  int capacity = 0;
  // Ids come back base first (5), then pinned objects in order (3, 2); the array grows through the
  // pointer, so the caller frees it.
  ASSERT_TRUE(qm_coordplane_referenced_ids(model.object(6), &ids, &count, &capacity));
  ASSERT_EQ(3, count);
  EXPECT_EQ(5, ids[0]);
  EXPECT_EQ(3, ids[1]);
  EXPECT_EQ(2, ids[2]);
  std::free(ids);
  EXPECT_EQ("-1 (0,0,0) (1,0,0)", located(nullptr));
}

// Pinned entries are kept only when both attributes are present with equal lengths: object 2 has
// two ids against one index, and object 3 has no indexes.
TEST(QmCoordinatePlanes, PinnedArraysNeedBothWithOneCount) {
  QmStream s;
  s.header();
  s.add("PO", "000001");
  s.add("DV", "000002").i32(1202, {1, 1}).i16(1102, {0});
  s.add("DV", "000003").i32(1202, {1});
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(0, reinterpret_cast<const qm_coordinate_plane*>(model.object(2))->pinned_count);
  EXPECT_EQ(0, reinterpret_cast<const qm_coordinate_plane*>(model.object(3))->pinned_count);
  QmValues unset;
  unset.undefined("P");
  qm_coordinate_plane* p = reinterpret_cast<qm_coordinate_plane*>(model.object(3));
  // Writing a parameter name in by hand shows that an undefined distance parameter makes
  // evaluation fail with -1.
  std::strcpy(p->distance_param, "P");
  EXPECT_EQ(-1, model.evaluate(3, unset.table()));
}

}  // namespace qm_reference_objects_test
