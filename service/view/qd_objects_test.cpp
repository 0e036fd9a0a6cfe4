// Objects of a view: ids handed out and given, delete-all keeping the ids
// going, placement by the insertion system, node reads, the change of id
// during a copy only, and the bitmap store's ids and refusals.
#include "gm_model.h"
#include "qd_objects.h"
#include "qd_testutil.h"

namespace {

using ObjectsTest = QdViewTest;

// A two-node polyline with a point node (kind 1101) at (1, 2, 0).
gm_model objectsModel() {
  gm_model m = {};
  gm_node n;
  gm_node_init(&n, 1001, 0, 0, 0, 0);
  gm_model_append_node(&m, &n);
  gm_node_init(&n, 1003, 0, 10, 0, 0);
  gm_model_append_node(&m, &n);
  gm_node_init(&n, 1101, 0, 1, 2, 0);
  gm_model_append_node(&m, &n);
  return m;
}

// An id of 0 asks for the next free id; a given id is kept as it stands and moves the counter past
// it. The trace is 1, 2, then 10 as given, then 11.
TEST_F(ObjectsTest, IdsContinueAfterGivenIdsAndDeleteAll) {
  qd_handle_type *h = windowless(100, 100);
  gm_model m = objectsModel();
  const double origin[3] = {0, 0, 0};
  EXPECT_EQ(1, qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0));
  EXPECT_EQ(2, qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0));
  EXPECT_EQ(10, qd_obj_add(h, 10, origin, nullptr, nullptr, &m, 0));
  EXPECT_EQ(11, qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0));
  EXPECT_EQ(4, h->tables[0].count);
  // Delete-all empties the table and clears pictures_valid, so the pictures are rebuilt on the
  // next paint.
  EXPECT_EQ(0, qd_obj_delete_all(h));
  EXPECT_EQ(0, h->tables[0].count);
  EXPECT_EQ(0, h->pictures_valid);
  // The result is 12 and not 1, because delete-all keeps the id counter going.
  EXPECT_EQ(12, qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0));
  // Id 11 went with delete-all, so deleting it again is refused.
  EXPECT_EQ(-1, qd_obj_delete(h, 11));
  EXPECT_EQ(0, qd_obj_delete(h, 12));
  // A null handle is refused with -1 before anything is added.
  EXPECT_EQ(-1, qd_obj_add(nullptr, 0, origin, nullptr, nullptr, &m, 0));
  gm_model_release(&m);
}

TEST_F(ObjectsTest, PlacementAndNodeReads) {
  qd_handle_type *h = windowless(100, 100);
  gm_model m = objectsModel();
  const double at[3] = {100, 200, 5}, xdir[3] = {0, 1, 0};
  // The first object 7 is placed at (100, 200, 5) with its x axis along world y and flags 0x41. A
  // second object with the same id is accepted next, and lookups by id reach the newer one.
  ASSERT_EQ(7, qd_obj_add(h, 7, at, xdir, nullptr, &m, 0x41));
  ASSERT_EQ(7, qd_obj_add(h, 7, at, nullptr, nullptr, &m, 0));
  double p[3];
  // The newer object 7 has the world axes: (1, 2, 0) lands at (101, 202, 5).
  ASSERT_EQ(0, qd_obj_getnode(h, 7, 1101, 0, p));
  EXPECT_DOUBLE_EQ(101.0, p[0]);
  EXPECT_DOUBLE_EQ(202.0, p[1]);
  EXPECT_DOUBLE_EQ(5.0, p[2]);
  // The model has one node of kind 1101, so index 1 of that kind is not found.
  EXPECT_EQ(-1, qd_obj_getnode(h, 7, 1101, 1, p));
  // Node kind 1003 sits at local (10, 0, 0) and is moved by the origin to x 110.
  ASSERT_EQ(0, qd_obj_getnode(h, 7, 1003, 0, p));
  EXPECT_DOUBLE_EQ(110.0, p[0]);
  // Deleting 7 removes the newer one; the older is turned by its x axis.
  ASSERT_EQ(0, qd_obj_delete(h, 7));
  ASSERT_EQ(0, qd_obj_getnode(h, 7, 1101, 0, p));
  // The older object's x axis (0, 1, 0) carries local x 1 along world y and local y 2 along world
  // -x. That gives (100 - 2, 200 + 1) = (98, 201).
  EXPECT_DOUBLE_EQ(98.0, p[0]);
  EXPECT_DOUBLE_EQ(201.0, p[1]);
  // records[0] is the older object, and it still holds the flags given when it was added.
  EXPECT_EQ(0x41, h->tables[0].records[0].flags);
  // A change of id only while a copy runs.
  EXPECT_EQ(-1, qd_obj_change_id(h, 7, 8));
  h->running_command = QD_CMD_COPY;
  EXPECT_EQ(0, qd_obj_change_id(h, 7, 8));
  h->running_command = QD_CMD_NONE;
  // Visibility 0 hides the object now known as 8.
  EXPECT_EQ(0, qd_obj_set_visibility(h, 8, 0));
  EXPECT_EQ(1, h->tables[0].records[0].hidden);
  // Id 7 no longer exists after the change to 8.
  EXPECT_EQ(-1, qd_obj_set_visibility(h, 7, 1));
  gm_model_release(&m);
}

TEST_F(ObjectsTest, BitmapStoreIdsAndRefusals) {
  qd_handle_type *h = windowless(100, 100);
  const unsigned char bytes[100] = {1, 2, 3};
  // An id of 0 hands out 1 and then 2. A third argument of 2 is refused, as are null bytes and a
  // zero length.
  EXPECT_EQ(1, qd_add_bmp(h, 0, 0, bytes, 100));
  EXPECT_EQ(2, qd_add_bmp(h, 0, 1, bytes, 100));
  EXPECT_EQ(-1, qd_add_bmp(h, 1, 2, bytes, 100));
  EXPECT_EQ(-1, qd_add_bmp(h, 0, 0, nullptr, 100));
  EXPECT_EQ(-1, qd_add_bmp(h, 0, 0, bytes, 0));
  // A given id reuses its entry.
  EXPECT_EQ(1, qd_add_bmp(h, 1, 0, bytes, 50));
  // The reused entry is not counted twice.
  EXPECT_EQ(2, h->bitmaps.count);
  qd_bitmap_record entry;
  ASSERT_EQ(0, qd_bitmap_index(h, 1, &entry));
  // The reused entry now holds the newer 50-byte length.
  EXPECT_EQ(50, entry.length);
  EXPECT_EQ(0, qd_release_bitmaps(h));
  EXPECT_EQ(0, h->bitmaps.count);
}

TEST_F(ObjectsTest, SelectionByIdAndTheRotationStep) {
  qd_handle_type *h = windowless(100, 100);
  gm_model m = objectsModel();
  const double origin[3] = {0, 0, 0};
  for (int i = 0; i < 5; ++i) qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(0, qd_selset_append(h, id));
  // The unknown id 99 is reported as appended but adds nothing, so the count stays 5.
  EXPECT_EQ(0, qd_selset_append(h, 99));
  EXPECT_EQ(5, qd_selset_get_n(h));
  int ids[2] = {};
  // A capacity of 2 returns the first two ids in the order they were appended.
  EXPECT_EQ(2, qd_selset_get_ids(h, ids, 2));
  EXPECT_EQ(1, ids[0]);
  EXPECT_EQ(2, ids[1]);
  // The rotation step starts at 5.0. A null handle reads as -1.0.
  EXPECT_DOUBLE_EQ(5.0, qd_selset_rotate_get_fiistep(h));
  EXPECT_EQ(0, qd_selset_rotate_set_fiistep(h, 15.0));
  EXPECT_DOUBLE_EQ(15.0, qd_selset_rotate_get_fiistep(h));
  EXPECT_DOUBLE_EQ(-1.0, qd_selset_rotate_get_fiistep(nullptr));
  gm_model_release(&m);
}

TEST_F(ObjectsTest, UpdateReplacesTheSourceAndKeepsIdAndFlags) {
  qd_handle_type *h = windowless(100, 100);
  gm_model m = objectsModel();
  const double origin[3] = {0, 0, 0}, moved[3] = {0, 0, 50};
  ASSERT_EQ(3, qd_obj_add(h, 3, origin, nullptr, nullptr, &m, 0x10));
  // pictures_valid is set by hand so that the test can see whether the update clears it.
  h->pictures_valid = 1;
  ASSERT_EQ(0, qd_obj_update_ex(h, 3, moved, nullptr, nullptr, &m, 1));
  EXPECT_EQ(1, h->pictures_valid);  // flags bit 0 keeps them valid
  double p[3];
  ASSERT_EQ(0, qd_obj_getnode(h, 3, 1101, 0, p));
  // The moved origin lifts the node at local z 0 to z 50.
  EXPECT_DOUBLE_EQ(50.0, p[2]);
  EXPECT_EQ(0x10, h->tables[0].records[0].flags);
  // A plain update, unlike the _ex call with bit 0 set, marks the pictures for rebuilding.
  ASSERT_EQ(0, qd_obj_update(h, 3, origin, nullptr, nullptr, &m));
  EXPECT_EQ(0, h->pictures_valid);
  // Updating or redrawing id 4 fails because only id 3 exists.
  EXPECT_EQ(-1, qd_obj_update(h, 4, origin, nullptr, nullptr, &m));
  EXPECT_EQ(-1, qd_obj_redraw(h, 4, 0));
  EXPECT_EQ(0, qd_obj_redraw(h, 3, 0));
  gm_model_release(&m);
}

TEST_F(ObjectsTest, TemporaryFigureAndDragSnapNodes) {
  qd_handle_type *h = windowless(100, 100);
  gm_model m = objectsModel();
  const double at[3] = {1, 1, 1};
  // The temporary figure holds all 3 nodes of the model in world form. Node 1, at local (10, 0, 0)
  // placed at (1, 1, 1), lands at x 11.
  ASSERT_EQ(0, qd_tmpfig_add(h, at, nullptr, nullptr, &m, 0));
  EXPECT_EQ(3, h->temporary_figure.world.count);
  EXPECT_DOUBLE_EQ(11.0, h->temporary_figure.world.nodes[1].x);
  ASSERT_EQ(0, qd_tmpfig_delete(h, 0));
  EXPECT_EQ(0, h->temporary_figure.world.count);
  // Snap nodes travel in the extra drag model; the first of a kind is read
  // from the drag source.
  const double snap[3] = {4, 5, 6};
  ASSERT_EQ(0, qd_selset_add_snap(h, 1105, snap));
  EXPECT_EQ(1, h->drag_pictures[2].count);
  double back[3];
  // The snap node sits only in drag_pictures[2], so reading the drag source (drag_pictures[0])
  // finds none until the two models are joined.
  EXPECT_EQ(0, qd_selset_get_snap(h, 1105, back));
  gm_model_append_model(&h->drag_pictures[0], &h->drag_pictures[2]);
  EXPECT_EQ(1, qd_selset_get_snap(h, 1105, back));
  EXPECT_DOUBLE_EQ(5.0, back[1]);
  gm_model_release(&m);
}

TEST_F(ObjectsTest, DragRotationAddsTheSignedAngle) {
  qd_handle_type *h = windowless(100, 100);
  h->drag.angle_cos = 1.0;
  h->drag.angle_sin = 0.0;
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, minusY[3] = {0, -1, 0};
  // The start angle is 0. Turning from x to y adds +90 degrees, giving cos 0 and sin 1.
  ASSERT_EQ(0, qd_drag_rotate(h, x, y));
  EXPECT_NEAR(0.0, h->drag.angle_cos, 1e-12);
  EXPECT_NEAR(1.0, h->drag.angle_sin, 1e-12);
  EXPECT_EQ(1, h->drag.rotation_changed);
  ASSERT_EQ(0, qd_drag_rotate(h, x, minusY));  // back again
  EXPECT_NEAR(1.0, h->drag.angle_cos, 1e-12);
  EXPECT_NEAR(0.0, h->drag.angle_sin, 1e-12);
  double cs[16];
  // With the angle back at 0, the last edit system has 1 at element 0 and 0 at element 3.
  ASSERT_EQ(0, qd_get_last_edit_cs(h, cs));
  EXPECT_DOUBLE_EQ(1.0, cs[0]);
  EXPECT_DOUBLE_EQ(0.0, cs[3]);
  EXPECT_EQ(-1, qd_get_last_edit_cs(nullptr, cs));
}

}  // namespace
