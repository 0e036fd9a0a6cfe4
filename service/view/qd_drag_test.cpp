// Drag feedback figures: drawn twice with XOR they leave the picture as it
// was; radius and polygon figures show nothing near the base point.
#include <vector>

#include "qd_commands.h"
#include "qd_testutil.h"

namespace {

using DragFeedbackTest = QdViewTest;

// Reads the top-left 100 by 100 pixels row by row, so two reads compare position by position.
std::vector<COLORREF> dragPixels(const QdBitmap &b) {
  std::vector<COLORREF> out;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) out.push_back(b.at(x, y));
  }
  return out;
}

// Counts the positions whose colours differ; both vectors must have the same length.
int dragChanged(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST_F(DragFeedbackTest, XorFiguresDrawnTwiceLeaveTheBitmapUnchanged) {
  qd_handle_type *h = unitView();
  // Entered points, base, second point, cursor, sides and radii are all set so each figure mode
  // has something to draw.
  const gm_point listed[3] = {{-30, -30, 0}, {-10, 20, 0}, {25, 5, 0}};
  for (const gm_point &p : listed) qdarray_append(&h->input_points, &p);
  h->point_input.base = gm_point{0, 0, 0};
  h->point_input.second = gm_point{30, 0, 0};
  h->point_input.cursor = gm_point{20, 20, 0};
  h->point_input.normal = gm_vector{0, 0, 1};
  h->point_input.side1 = gm_vector{1, 0, 0};
  h->point_input.side2 = gm_vector{0, 1, 0};
  h->point_input.polygon_sides = 6;
  h->point_input.ball_radius = 4;
  h->polyline.cursor = gm_point{10, 10, 0};
  h->polyline.last = gm_point{-10, -10, 0};
  QdBitmap bitmap;
  const std::vector<COLORREF> before = dragPixels(bitmap);
  // The XOR setup is applied once to the bitmap's DC and undone at the end with the saved level.
  const int saved = qd_xor_prepare(h, bitmap.dc());
  for (int mode = 1; mode <= 10; ++mode) {
    if (mode == 7 || mode == 8) continue;  // the picture and the filled balls paint plainly
    h->point_input.mode = static_cast<short>(mode);
    qd_xor_point_feedback_on(h, bitmap.dc());
    // Each mode must change some pixel and then restore every pixel on its second drawing.
    EXPECT_GT(dragChanged(before, dragPixels(bitmap)), 0) << "mode " << mode;
    qd_xor_point_feedback_on(h, bitmap.dc());
    EXPECT_EQ(0, dragChanged(before, dragPixels(bitmap))) << "mode " << mode;
  }
  // Rectangle and polyline cursor are drawn twice each before the final check.
  const int rect[4] = {10, 20, 70, 80};
  qd_xor_rect_on(bitmap.dc(), rect);
  EXPECT_GT(dragChanged(before, dragPixels(bitmap)), 0);
  qd_xor_rect_on(bitmap.dc(), rect);
  qd_xor_poly_cursor_on(h, bitmap.dc());
  qd_xor_poly_cursor_on(h, bitmap.dc());
  RestoreDC(bitmap.dc(), saved);
  EXPECT_EQ(0, dragChanged(before, dragPixels(bitmap)));
}

// A cursor 0.05 from the base is within the minimum radius, so neither the circle nor the polygon
// mode changes a pixel.
TEST_F(DragFeedbackTest, RadiusAndPolygonShowNothingNearTheBase) {
  qd_handle_type *h = unitView();
  h->point_input.base = gm_point{0, 0, 0};
  h->point_input.cursor = gm_point{0.05, 0, 0};
  h->point_input.polygon_sides = 5;
  h->point_input.normal = gm_vector{0, 0, 1};
  QdBitmap bitmap;
  const std::vector<COLORREF> before = dragPixels(bitmap);
  const int saved = qd_xor_prepare(h, bitmap.dc());
  for (short mode : {3, 9}) {
    h->point_input.mode = mode;
    qd_xor_point_feedback_on(h, bitmap.dc());
    EXPECT_EQ(0, dragChanged(before, dragPixels(bitmap))) << mode;
  }
  RestoreDC(bitmap.dc(), saved);
}

}  // namespace
