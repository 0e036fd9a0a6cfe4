// Painting into a memory bitmap: a known picture sets the pixels that the
// view maps it to and leaves invisible edges undrawn; clipping of segments
// and polygons; the grid dots and the grid that is too dense to draw.
#include <cstring>

#include "gm_model.h"
#include "qd_input.h"
#include "qd_objects.h"
#include "qd_paint.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "win32.h"

namespace {

using PaintTest = QdViewTest;

TEST_F(PaintTest, KnownPictureSetsMappedPixelsAndSkipsInvisibleEdges) {
  qd_handle_type *h = unitView();
  ASSERT_EQ(1, qd_create_pen_ex(h, 1, 0, -1.0f, 0.0f, 255, 0, 0));
  gm_model picture = {};
  // A red horizontal line (-20, 10) to (20, 10): pixels 30 ... 70 in row 40.
  qdAppendNode(&picture, 1001, 1, -20, 10);
  qdAppendNode(&picture, 1003, 0, 20, 10);
  // A vertical edge marked invisible: column 50 from row 60 to 80.
  qdAppendNode(&picture, 1001, QD_LINE_INVISIBLE, 0, -10);
  qdAppendNode(&picture, 1003, 0, 0, -30);
  ASSERT_EQ(1, qdAddPicture(h, &picture));
  gm_model_release(&picture);

  QdBitmap bitmap;
  qd_paint_hdc(h, bitmap.dc());
  EXPECT_EQ(RGB(255, 0, 0), bitmap.at(30, 40));
  EXPECT_EQ(RGB(255, 0, 0), bitmap.at(50, 40));
  EXPECT_EQ(RGB(255, 0, 0), bitmap.at(69, 40));
  EXPECT_EQ(kQdWhite, bitmap.at(50, 41));
  EXPECT_EQ(kQdWhite, bitmap.at(50, 70));  // the invisible edge
  EXPECT_EQ(kQdWhite, bitmap.at(50, 60));
}

TEST_F(PaintTest, HiddenSegmentsFollowTheHiddenLineAttribute) {
  qd_handle_type *h = unitView();
  gm_model picture = {};
  qdAppendNode(&picture, 1001, QD_LINE_HIDDEN, -20, 0);
  qdAppendNode(&picture, 1003, 0, 20, 0);
  for (short attribute : {QD_LINE_HIDDEN, QD_LINE_INVISIBLE}) {
    h->hiddenline_attribute = attribute;
    QdBitmap bitmap;
    qd_painter_type painter;
    qd_painter_init_hdc(&painter, bitmap.dc());
    qd_update_clip_rect(h);
    qd_draw_picture_nodes(&painter, h, QD_PAINT_NORMAL, 0, &picture);
    qd_painter_free(&painter);
    EXPECT_EQ(attribute == QD_LINE_HIDDEN ? RGB(0, 0, 0) : kQdWhite, bitmap.at(50, 50))
        << attribute;
  }
  gm_model_release(&picture);
}

TEST_F(PaintTest, PolygonWithOnePointOutsideTheClipIsNotDrawn) {
  qd_handle_type *h = unitView();
  qd_update_clip_rect(h);
  QdBitmap bitmap;
  qd_painter_type painter;
  qd_painter_init_hdc(&painter, bitmap.dc());
  qd_painter_fill(&painter, 0, 0, 255);
  const POINT outside[3] = {{10, 10}, {60, 10}, {10, 160}};
  qd_painter_polygon_pixels(&painter, h, outside, 3);
  EXPECT_EQ(kQdWhite, bitmap.at(15, 15));
  const POINT inside[3] = {{10, 10}, {60, 10}, {10, 60}};
  qd_painter_polygon_pixels(&painter, h, inside, 3);
  EXPECT_EQ(RGB(0, 0, 255), bitmap.at(15, 15));
  qd_painter_free(&painter);
}

TEST_F(PaintTest, SegmentsAreClippedToTheViewport) {
  qd_handle_type *h = unitView();
  qd_update_clip_rect(h);
  EXPECT_DOUBLE_EQ(99.0, h->clip_right);
  int x1, y1, x2, y2;
  double beyond[2] = {120, 10};
  const double beyondEnd[2] = {150, 90};
  EXPECT_FALSE(qd_clip_segment(h, beyond, beyondEnd, &x1, &y1, &x2, &y2, false));
  double across[2] = {-50, 50};
  const double acrossEnd[2] = {150, 50};
  ASSERT_TRUE(qd_clip_segment(h, across, acrossEnd, &x1, &y1, &x2, &y2, true));
  EXPECT_EQ(0, x1);
  EXPECT_EQ(99, x2);
  EXPECT_EQ(50, y1);
  EXPECT_DOUBLE_EQ(150.0, across[0]);  // advanced to the second end
}

TEST_F(PaintTest, GridDotsSitOnTheStepsAndATooDenseGridIsNotDrawn) {
  qd_handle_type *h = unitView();
  ASSERT_EQ(0, qd_grid_set_mode(h, 2));
  ASSERT_EQ(0, qd_limits_set(h, -40, -40, 40, 40));
  ASSERT_EQ(0, qd_grid_set_step(h, 20));
  {
    QdBitmap bitmap;
    qd_paint_grid(h, bitmap.dc());
    EXPECT_EQ(RGB(0, 0, 0), bitmap.at(70, 30));  // world (20, 20)
    EXPECT_EQ(kQdWhite, bitmap.at(60, 40));
  }
  // A step of 0 or less is refused and the step stays.
  EXPECT_EQ(-3, qd_grid_set_step(h, 0.0));
  EXPECT_EQ(-3, qd_grid_set_step(h, -5.0));
  EXPECT_DOUBLE_EQ(20.0, qd_grid_get_step(h));
  // Ten billion dots: nothing is drawn (and the paint returns at once).
  ASSERT_EQ(0, qd_limits_set(h, -1e5, -1e5, 1e5, 1e5));
  ASSERT_EQ(0, qd_grid_set_step(h, 2.0));
  QdBitmap dense;
  qd_paint_grid(h, dense.dc());
  EXPECT_EQ(kQdWhite, dense.at(50, 50));
}

}  // namespace
