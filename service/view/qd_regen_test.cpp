// Picture regeneration: pictures per mode, the mutual hidden-line pass,
// boxes, world box and radius, and the operations on the selection.
#include <cmath>

#include "gm_cs.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "qd_regen.h"
#include "qd_regen_testutil.h"
#include "qd_settings.h"
#include "qd_testutil.h"

namespace {

// Each test works on the handle that windowless(200, 200) returns, and the helpers below fill its
// object table directly.
class RegenTest : public QdViewTest {
 protected:
  void SetUp() override {
    QdViewTest::SetUp();
    h_ = windowless(200, 200);
  }
  // Adds a cube of the given side, centred at (cx, cy, cz), with the given flags and returns its
  // record index. The record takes its own copy of the model, so the local model is released here.
  int box(int id, short flags, double cx, double cy, double cz, double side) {
    gm_model m = qdTestBoxModel(cx, cy, cz, side, side, side);
    const int index = qdTestAddObject(h_, id, flags, m);
    gm_model_release(&m);
    return index;
  }
  // Indexes table 0, which is the table qdTestAddObject fills as long as active_table stays 0.
  qd_object_record &object(int index) { return h_->tables[0].records[index]; }
  // An object of one line from (x1, y1) to (x2, y2) in a pen.
  void line(short pen, double x1, double y1, double x2, double y2) {
    gm_model m = {};
    gm_node n;
    // The pen is the start node's attribute and the end node's attribute is 0, so nodesWithPen
    // counts one node per line in that pen.
    gm_node_init(&n, GM_POLY_START, pen, x1, y1, 0);
    gm_model_append_node(&m, &n);
    gm_node_init(&n, GM_POLY_END, 0, x2, y2, 0);
    gm_model_append_node(&m, &n);
    // Each line object gets id 1 and no flags, and its index is dropped.
    qdTestAddObject(h_, 1, 0, m);
    gm_model_release(&m);
  }

  qd_handle_type *h_ = nullptr;
};

// Counts nodes whose kind lies between GM_POLY_START and GM_POLY_END inclusive and whose attribute
// equals the pen. The tests use it to see whether hidden or invisible pens appear in a picture.
int nodesWithPen(const gm_model &m, short pen) {
  int n = 0;
  for (int i = 0; i < m.count; ++i) n += (m.nodes[i].kind >= GM_POLY_START &&
                                          m.nodes[i].kind <= GM_POLY_END && m.nodes[i].attr == pen);
  return n;
}

int nodesOfKind(const gm_model &m, short kind) {
  int n = 0;
  for (int i = 0; i < m.count; ++i) n += m.nodes[i].kind == kind;
  return n;
}

TEST_F(RegenTest, EmptyViewTakesTheLimitsAndTheDefaultWorldBox) {
  // With no objects, both extents equal the limits {0, 0, 0, 10000, 10000, 0}. The world box is
  // ±1000 on each axis, and the radius is its half-diagonal, sqrt(3) * 1000 ≈ 1732.05.
  qd_regenerate(h_);
  EXPECT_EQ(1, h_->pictures_valid);
  const double limits[6] = {0, 0, 0, 10000, 10000, 0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(limits[k], h_->picture_extents[k]) << k;
    EXPECT_DOUBLE_EQ(limits[k], h_->drawing_extents[k]) << k;
    EXPECT_DOUBLE_EQ(k < 3 ? -1000.0 : 1000.0, h_->picture_box[k]) << k;
  }
  EXPECT_NEAR(1732.05, h_->picture_radius, 0.005);
  EXPECT_DOUBLE_EQ(0.0, h_->picture_centre.x);
}

TEST_F(RegenTest, LinePictureBoxesAndRadius) {
  // A cube of side 200 at (500, 600, 100) seen from the top spans x 400..600 and y 500..700, and
  // the picture extents hold exactly that. The drawing extents widen to the limits, 0 and 10000.
  box(1, 0, 500, 600, 100, 200);
  qd_regenerate(h_);
  // Objects' box: the box seen from the top; the extents add the limits.
  EXPECT_DOUBLE_EQ(400, h_->picture_extents[0]);
  EXPECT_DOUBLE_EQ(500, h_->picture_extents[1]);
  EXPECT_DOUBLE_EQ(600, h_->picture_extents[3]);
  EXPECT_DOUBLE_EQ(700, h_->picture_extents[4]);
  EXPECT_DOUBLE_EQ(0, h_->drawing_extents[0]);
  EXPECT_DOUBLE_EQ(10000, h_->drawing_extents[4]);
  EXPECT_DOUBLE_EQ(500, h_->picture_centre.x);
  EXPECT_DOUBLE_EQ(600, h_->picture_centre.y);
  // The radius reaches a top corner: 100 off the centre in x and in y, and corner in z, giving
  // sqrt(100² + 100² + corner²).
  const double corner = h_->picture_box[5] - h_->picture_centre.z;
  EXPECT_NEAR(std::sqrt(100.0 * 100 * 2 + corner * corner), h_->picture_radius, 1e-9);
  EXPECT_EQ(0, object(0).picture2.count) << "shadow models live only during the regeneration";
  EXPECT_GT(object(0).picture.count, 0);
}

TEST_F(RegenTest, PointLikePictureHasRadiusOne) {
  // A line half a unit long would give a radius near zero; the test expects exactly 1.0 instead.
  qd_picmode_set(h_, 2);
  line(1, 10, 10, 10.5, 10);
  qd_regenerate(h_);
  EXPECT_DOUBLE_EQ(1.0, h_->picture_radius);
}

TEST_F(RegenTest, DimensionTextsWidenTheObjectsBoxOnlyInWorldUnits) {
  qd_picmode_set(h_, 2);
  // Pen 95 makes the line a dimension whose text lies more than 50 units above y 1000. With font
  // 1001 created at a negative size, the box stays at the line's y.
  line(95, 1000, 1000, 3000, 1000);  // a dimension line
  qd_regenerate(h_);
  EXPECT_GT(h_->picture_extents[4], 1050.0) << "the text stands above the line";
  qd_create_fontf(h_, 1001, -12.0f, 0, 0, 0);  // pixels: nothing to add
  // qd_regenerate returns at once while pictures are valid, so clearing the flag forces the
  // rebuild with the new font.
  h_->pictures_valid = 0;
  qd_regenerate(h_);
  EXPECT_DOUBLE_EQ(1000.0, h_->picture_extents[4]);
}

TEST_F(RegenTest, FacePictureIsTheSurfaceModelInWorldCoordinates) {
  qd_picmode_set(h_, 1);
  box(1, 0, 0, 0, 0, 100);
  // The candidate count is set to 3 first, so the expected 0 shows that the regeneration empties
  // the snap candidates.
  h_->osnap.candidates.count = 3;
  qd_regenerate(h_);
  const gm_model &picture = object(0).picture;
  EXPECT_EQ(6, nodesOfKind(picture, GM_SURFACE));
  EXPECT_EQ(0, h_->osnap.candidates.count);
  EXPECT_EQ(0, object(0).picture2.count);
  // In picture mode 1 the cube of side 100 at the origin keeps world coordinates: six surfaces, a
  // box of -50..50 and a radius of sqrt(3) * 50 ≈ 86.6.
  EXPECT_NEAR(std::sqrt(3.0) * 50.0, h_->picture_radius, 1e-9);
  EXPECT_DOUBLE_EQ(-50, h_->picture_box[0]);
  EXPECT_DOUBLE_EQ(50, h_->picture_box[5]);
}

TEST_F(RegenTest, ValidPicturesAreNotRebuilt) {
  box(1, 0, 0, 0, 0, 100);
  qd_regenerate(h_);
  const int built = object(0).picture.count;
  gm_node marker;
  gm_node_init(&marker, GM_COLOR, 0, 1, 2, 3);
  // The appended marker survives the next call because the pictures are still valid. Only after
  // pictures_valid is cleared is the picture rebuilt back to its built count.
  gm_model_append_node(&object(0).picture, &marker);
  qd_regenerate(h_);
  EXPECT_EQ(built + 1, object(0).picture.count);
  h_->pictures_valid = 0;
  qd_regenerate(h_);
  EXPECT_EQ(built, object(0).picture.count);
}

TEST_F(RegenTest, HiddenObjectKeepsEmptyPicturesAndHidesNothing) {
  box(1, 0, 500, 500, 0, 200);  // below
  const int top = box(2, 0, 500, 500, 500, 400);
  // The hidden upper box gets an empty picture, casts no hidden lines on the box below and adds
  // nothing to the extents. The minimum x is 500 - 100 = 400, from the lower box only.
  object(top).hidden = 1;
  qd_regenerate(h_);
  EXPECT_EQ(0, object(top).picture.count);
  EXPECT_EQ(0, nodesWithPen(object(0).picture, QD_LINE_HIDDEN));
  EXPECT_DOUBLE_EQ(400, h_->picture_extents[0]);  // only the lower box
}

TEST_F(RegenTest, MutualHiddenLinePassFollowsTheObjectFlags) {
  struct Case {
    short lower_flags;
    short pen;
    bool hidden;
  } cases[] = {{0, QD_LINE_HIDDEN, true},
               {QD_OBJ_HIDDEN_INVISIBLE, QD_LINE_INVISIBLE, true},
               {QD_OBJ_NOT_HIDDEN, QD_LINE_HIDDEN, false}};
  // A side view: the big box in front hides the small one behind it.
  const gm_vector side = {0, -1, 0}, up = {0, 0, 1};
  // Each case starts from an empty table. A box of side 200 at y 2000 sits behind a box of side
  // 1000 at y 0, viewed along -y. The rear box's flags choose the outcome: no flags gives the
  // hidden pen, QD_OBJ_HIDDEN_INVISIBLE gives the invisible pen, and QD_OBJ_NOT_HIDDEN gives no
  // hidden lines.
  for (const Case &c : cases) {
    qd_obj_table_free(&h_->tables[0]);
    qd_set_view_direction(h_, &side, &up);
    const int behind = box(1, c.lower_flags, 500, 2000, 500, 200);
    box(2, 0, 500, 0, 500, 1000);
    qd_regenerate(h_);
    EXPECT_EQ(c.hidden, nodesWithPen(object(behind).picture, c.pen) > 0) << c.lower_flags;
    EXPECT_EQ(0, nodesWithPen(object(1).picture, QD_LINE_HIDDEN)) << "nothing hides the front";
  }
  // Hide mode 1: no mutual pass at all.
  qd_obj_table_free(&h_->tables[0]);
  // With hide mode 1 even an unflagged rear box gets no hidden pen.
  qd_hidemode_set(h_, 1);
  const int behind = box(1, 0, 500, 2000, 500, 200);
  box(2, 0, 500, 0, 500, 1000);
  qd_regenerate(h_);
  EXPECT_EQ(0, nodesWithPen(object(behind).picture, QD_LINE_HIDDEN));
}

TEST_F(RegenTest, MovingAllPicturesMovesTheWorldModels) {
  box(1, 0, 0, 0, 0, 100);
  qd_regenerate(h_);
  // Moving by (1000, 2000, 0) shifts the world models and regenerates in the same call, so the
  // pictures are valid again and the centre is at (1000, 2000).
  qd_move_all_pictures(h_, 1000, 2000, 0);
  EXPECT_EQ(1, h_->pictures_valid);
  EXPECT_DOUBLE_EQ(1000, h_->picture_centre.x);
  EXPECT_DOUBLE_EQ(2000, h_->picture_centre.y);
}

// Answers 1 only to code 110. The delete test below shows that this answer stops
// qd_delete_selection.
int refusingHost(qd_handle_type *, int code, uintptr_t, intptr_t) { return code == 110 ? 1 : 0; }

TEST_F(RegenTest, SelectionFollowsItsObjects) {
  box(1, 0x0008, 0, 0, 0, 100);
  box(2, 0x0002, 500, 0, 0, 100);
  box(3, 0, 1000, 0, 0, 100);
  // Records 0 and 2, carrying flags 0x0008 and 0, are selected. Reselecting 0 returns its existing
  // position 0, and index 7 is out of range, so it gives -1. Record 1's 0x0002 is not selected and
  // does not show in the flags.
  EXPECT_EQ(0, qd_select_object(h_, 0, 0));
  EXPECT_EQ(0, qd_select_object(h_, 2, 0));
  EXPECT_EQ(0, qd_select_object(h_, 0, 1)) << "already selected: its position";
  EXPECT_EQ(-1, qd_select_object(h_, 7, 0));
  EXPECT_EQ(2, h_->selection.count);
  short flags = 0;
  EXPECT_EQ(0, qd_selection_flags(h_, &flags));
  EXPECT_EQ(0x0008, flags);

  // Deleting a record by id: the entry goes at the next regeneration.
  qd_obj_remove_at(h_, 0);
  qd_regenerate(h_);
  ASSERT_EQ(1, h_->selection.count);
  auto *item = static_cast<qd_selection_item *>(qdarray_at(&h_->selection, 0));
  EXPECT_EQ(3, item->id);
  EXPECT_EQ(1, item->index);

  // Deselecting removes the entry and clears the highlight.
  qd_deselect_object(h_, 1);
  EXPECT_EQ(0, h_->selection.count);
  EXPECT_EQ(0, object(1).highlight);
}

TEST_F(RegenTest, DeletingTheSelectionAsksTheHost) {
  box(1, 0, 0, 0, 0, 100);
  box(2, 0, 500, 0, 0, 100);
  qd_select_object(h_, 1, 0);
  qd_regenerate(h_);
  // While the host refuses code 110, nothing is deleted and the pictures stay valid. Without a
  // callback the selected record (id 2) goes, the selection empties and the pictures need
  // rebuilding.
  h_->host_callback = refusingHost;
  qd_delete_selection(h_);
  EXPECT_EQ(2, h_->tables[0].count);
  EXPECT_EQ(1, h_->selection.count);
  EXPECT_EQ(1, h_->pictures_valid);
  h_->host_callback = nullptr;
  qd_delete_selection(h_);
  ASSERT_EQ(1, h_->tables[0].count);
  EXPECT_EQ(1, object(0).id);
  EXPECT_EQ(0, h_->selection.count);
  EXPECT_EQ(0, h_->pictures_valid);
}

TEST_F(RegenTest, CopiesOfTheSelectionUndoAMove) {
  box(1, 0, 0, 0, 0, 100);
  qd_regenerate(h_);
  qd_select_object(h_, 0, 0);
  qdarray saved;
  qdarray_init(&saved, sizeof(qd_object_record));
  // saved receives full record copies, so restoring them after the move puts node 0 back at x 0
  // and the selection centre back at 0.
  EXPECT_EQ(1, qd_copy_selection(h_, &saved));
  ASSERT_EQ(1, saved.count);
  const gm_vector by = {300, 0, 0};
  qd_move_selection(h_, &by);
  gm_point min, max, centre;
  qd_selection_box(h_, &min, &max);  // the pictures are not rebuilt without a window
  EXPECT_DOUBLE_EQ(-50, min.x);
  EXPECT_DOUBLE_EQ(300, object(0).world.nodes[0].x);  // the centre
  qd_restore_selection(h_, &saved);
  EXPECT_DOUBLE_EQ(0, object(0).world.nodes[0].x);
  qd_selection_centre(h_, &centre);
  EXPECT_DOUBLE_EQ(0, centre.x);
  // Each saved record owns its models and is freed before the array itself.
  for (int i = 0; i < saved.count; ++i) {
    qd_obj_record_free(static_cast<qd_object_record *>(qdarray_at(&saved, i)));
  }
  qdarray_free(&saved);
}

TEST_F(RegenTest, DragModelsJoinTheSelectedPictures) {
  box(1, 0, 0, 0, 0, 100);
  box(2, 0, 500, 0, 0, 100);
  qd_regenerate(h_);
  qd_select_object(h_, 1, 0);
  // The outline copies the selected picture into both drag models, so their node counts match. A
  // system at x 1000 moves the cube at x 500 (minimum 450) to a minimum of -550.
  qd_build_drag_outline(h_);
  EXPECT_EQ(object(1).picture.count, h_->drag_pictures[0].count);
  EXPECT_EQ(h_->drag_pictures[0].count, h_->drag_pictures[1].count);
  gm_cs moved;
  gm_cs_identity(&moved);
  moved.m[0][3] = 1000;  // a system at x = 1000: the model moves to -1000
  qd_build_drag_model(h_, &moved);
  gm_point min = {1e9, 1e9, 1e9}, max = {-1e9, -1e9, -1e9};
  gm_model_get_bounding_box(&h_->drag_pictures[0], &min, &max);
  EXPECT_DOUBLE_EQ(-550, min.x);
  qd_release_drag_models(h_);
  EXPECT_EQ(0, h_->drag_pictures[0].count);
}

}  // namespace
