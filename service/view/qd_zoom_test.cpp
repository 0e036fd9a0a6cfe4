// Zoom, fits and the view point: the 500 times zoom limit, fits of small
// viewports, the standard views and the view record.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "qd_paint.h"
#include "qd_zoom.h"
#include "qd_zoom_internal.h"
#include "qd_testutil.h"

namespace {

using ZoomTest = QdViewTest;

// Checks zoom and view-point behaviour on windowless views from the fixture, whose drawing extents
// the expectations take as 0 to 10000 on x and y. The cases cover the 500-times band around the
// fit-width scale, fits of tiny viewports and degenerate boxes, the standard view codes and up
// vectors, copying a view record, the order of host codes as armed modes end, and that zooming
// about a point and panning keep a point on its pixel.
TEST_F(ZoomTest, ZoomStopsAtFiveHundredTimesTheFitWidthScale) {
  // A 101-pixel viewport spans 100 pixels, so zoom all gives 100 * 0.98 / 10000 = 0.0098.
  qd_handle_type *h = windowless(101, 101);
  ASSERT_EQ(0, qd_zoom_all(h));
  // The limits 0 ... 10000 fill 100 pixels.
  const double fitWidth = 100.0 / 10000.0;
  EXPECT_DOUBLE_EQ(fitWidth * 0.98, h->scale_x);
  // Every call returns 0 even when refused: 0.0098 doubles eight times to 2.5088, and a ninth
  // would give 5.0176, above 0.01 * 500 = 5.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(0, qd_zoom_plus(h, 2.0));
  EXPECT_LE(h->scale_x, fitWidth * 500.0);
  EXPECT_GT(h->scale_x, fitWidth * 250.0);
  // Called directly, the refused doubling is reported.
  EXPECT_EQ(-1, qd_zoom_by(h, 2.0));
  // Halving from 2.5088 stops after 16 steps at about 3.83e-5, since a 17th would fall below 0.01
  // / 500 = 2e-5.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(0, qd_zoom_minus(h, 0.5));
  EXPECT_GE(h->scale_x, fitWidth / 500.0);
  EXPECT_LT(h->scale_x, fitWidth / 250.0);
  // 0.8 shrinks the picture to 80 % by either name.
  ASSERT_EQ(0, qd_zoom_all(h));
  const double before = h->scale_x;
  EXPECT_EQ(0, qd_zoom_minus(h, 0.8));
  EXPECT_DOUBLE_EQ(before * 0.8, h->scale_x);
  EXPECT_EQ(0, qd_zoom_plus(h, 0.8));
  EXPECT_DOUBLE_EQ(before * 0.64, h->scale_x);
  double scale = 0;
  EXPECT_EQ(0, qd_zoom_get(h, &scale));
  EXPECT_DOUBLE_EQ(h->scale_x, scale);
}

TEST_F(ZoomTest, FitOfATenPixelViewportMovesTheCentreOnly) {
  struct Case {
    int size;
    bool fitted;
  };
  // Ten pixels span 9 * 0.98 = 8.82, under the 10-pixel minimum; twelve span 11 * 0.98 = 10.78.
  for (const Case c : {Case{10, false}, Case{12, true}}) {
    qd_handle_type *h = windowless(c.size, c.size);
    h->view_centre_x = h->view_centre_y = -7.0;
    h->scale_x = h->scale_y = 3.0;
    // qd_zoom_all returns 0 even when its fit fails; the centre moves to the box middle either
    // way.
    EXPECT_EQ(0, qd_zoom_all(h)) << c.size;
    EXPECT_DOUBLE_EQ(5000.0, h->view_centre_x) << c.size;
    EXPECT_DOUBLE_EQ(5000.0, h->view_centre_y) << c.size;
    const double fitted = (c.size - 1) * 0.98 / 10000.0;
    EXPECT_DOUBLE_EQ(c.fitted ? fitted : 3.0, h->scale_x) << c.size;
    EXPECT_DOUBLE_EQ(h->scale_x, h->scale_y) << c.size;
    // Calling qd_fit_box directly exposes the -3.
    EXPECT_EQ(c.fitted ? 0 : -3, qd_fit_box(h, 0.98, QD_BOX_EXTENTS)) << c.size;
  }
}

TEST_F(ZoomTest, StandardViewsSetTheEye) {
  struct Case {
    int code;
    double x, y, z;
  };
  const Case cases[] = {{710, 0, 0, 1},      {711, 0, -1, 0},     {712, 0, 1, 0},
                        {713, -1, 0, 0},     {714, 1, 0, 0},      {716, -0.4, -1, 0.5},
                        {717, 0.4, -1, 0.5}, {718, -0.4, 1, 0.5}, {719, 0.4, 1, 0.5}};
  // Each code must give the unit eye direction of its row; only 710 sets top_view.
  qd_handle_type *h = windowless(100, 100);
  for (const Case &c : cases) {
    ASSERT_EQ(0, qd_vpoint_set_code(h, c.code)) << c.code;
    const double length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    double eye[3];
    ASSERT_EQ(0, qd_vpoint_get(h, eye));
    EXPECT_NEAR(c.x / length, eye[0], 1e-12) << c.code;
    EXPECT_NEAR(c.y / length, eye[1], 1e-12) << c.code;
    EXPECT_NEAR(c.z / length, eye[2], 1e-12) << c.code;
    EXPECT_EQ(c.code == 710 ? 1 : 0, h->top_view) << c.code;
  }
  // Codes outside the table, including 715 between listed codes, are refused.
  EXPECT_EQ(-1, qd_vpoint_set_code(h, 715));
  EXPECT_EQ(-1, qd_vpoint_set_code(h, 720));
  EXPECT_EQ(-1, qd_vpoint_set_code(nullptr, 710 - 1));
}

TEST_F(ZoomTest, ViewPointUpVectorsAtThePoles) {
  qd_handle_type *h = windowless(100, 100);
  // The eye is normalised, (0, 0, 5) becoming z = 1 with up along +y; from below, up turns to -y
  // and top_view clears.
  ASSERT_EQ(0, qd_vpoint_set(h, 0, 0, 5));
  EXPECT_DOUBLE_EQ(1.0, h->view_point.z);
  EXPECT_DOUBLE_EQ(1.0, h->up.y);
  EXPECT_EQ(1, h->top_view);
  ASSERT_EQ(0, qd_vpoint_set(h, 0, 0, -1));
  EXPECT_DOUBLE_EQ(-1.0, h->up.y);
  EXPECT_EQ(0, h->top_view);
  // A move in progress refuses a new view point; point input does not.
  h->running_command = QD_CMD_MOVE;
  EXPECT_EQ(-1, qd_vpoint_set(h, 0, 0, 1));
  h->running_command = QD_CMD_POINT;
  EXPECT_EQ(0, qd_vpoint_set(h, 0, 0, 1));
  h->running_command = QD_CMD_NONE;
  // Turning about z needs a view that is not a plan view.
  EXPECT_EQ(-1, qd_vpoint_rotate_by_z(h, 90, nullptr));
  ASSERT_EQ(0, qd_vpoint_set(h, 1, 0, 0));
  // Turning the eye (1, 0, 0) by 90 about z moves it to (0, 1, 0).
  EXPECT_EQ(0, qd_vpoint_rotate_by_z(h, 90, nullptr));
  EXPECT_NEAR(1.0, h->view_point.y, 1e-12);
}

TEST_F(ZoomTest, ViewRecordRoundTripsToAnotherView) {
  qd_handle_type *a = windowless(200, 150);
  qd_handle_type *b = windowless(200, 150);
  // Standard view, zoom and centre all go into the ten-value record, and b must read back the same
  // ten values.
  ASSERT_EQ(0, qd_vpoint_set_code(a, 717));
  ASSERT_EQ(0, qd_zoom_plus(a, 3.0));
  a->view_centre_x = 123.5;
  a->view_centre_y = -42.25;
  double record[10], copy[10];
  ASSERT_EQ(0, qd_viewinfo_get(a, record));
  ASSERT_EQ(0, qd_viewinfo_set(b, record));
  ASSERT_EQ(0, qd_viewinfo_get(b, copy));
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(record[k], copy[k]) << k;
  EXPECT_DOUBLE_EQ(123.5, record[0]);
  // Setting the record recomputes b's pick aperture in world units.
  EXPECT_DOUBLE_EQ(b->pick_aperture / b->scale_x, b->pick_aperture_world);
  EXPECT_EQ(-1, qd_viewinfo_get(nullptr, record));
}

TEST_F(ZoomTest, ArmedModesEndWithTheirHostCodes) {
  static std::vector<int> codes;
  codes.clear();
  qd_handle_type *h = windowless(100, 100);
  h->host_callback = [](qd_handle_type *, int code, uintptr_t, intptr_t) {
    codes.push_back(code);
    return 0;
  };
  // Each arming ends the previous mode: pan ends the zoom window (151), rotate ends pan (152), the
  // click zoom ends rotation (153), and the cancel ends the click zoom (151).
  ASSERT_EQ(0, qd_zoom_window(h));
  ASSERT_EQ(0, qd_pan(h));  // ends the zoom window
  ASSERT_EQ(0, qd_rotate(h, nullptr, 0));
  // Rotation armed without the free flag locks to horizontal drags.
  EXPECT_EQ(1, h->zoom.rotate_lock);
  ASSERT_EQ(0, qd_zoom_plus_cursor(h, 2.0));
  qd_cancel_view_modes(h);
  EXPECT_EQ((std::vector<int>{151, 152, 153, 151}), codes);
  EXPECT_EQ(0, h->zoom.click_mode);
}

TEST_F(ZoomTest, ZoomAboutAPointKeepsItsPixel) {
  qd_handle_type *h = windowless(101, 101);
  ASSERT_EQ(0, qd_zoom_all(h));
  double x, y;
  // The view point under pixel (20, 70) is taken before zooming by 4 about it.
  qd_pixel_to_view(h, 20, 70, &x, &y);
  ASSERT_EQ(0, qd_zoom_plus_point(h, 20, 70, 4.0));
  double sx, sy;
  qd_view_to_screen(h, x, y, &sx, &sy);
  EXPECT_NEAR(20.0, sx, 1e-9);
  EXPECT_NEAR(70.0, sy, 1e-9);
  // 0.0098 from zoom all, times 4.
  EXPECT_DOUBLE_EQ(0.0098 * 4.0, h->scale_x);
}

TEST_F(ZoomTest, PanKeepsTheGrabbedPointUntilOneBoxBeyond) {
  qd_handle_type *h = windowless(101, 101);
  ASSERT_EQ(0, qd_zoom_all(h));
  // Windowless, the cursor pixel is (0, 0), so the grab is the view point at the top-left pixel.
  ASSERT_EQ(0, qd_pan_ex(h, 4));  // starts at the cursor: pixel (0, 0) here
  EXPECT_EQ(2, h->zoom.pan_mode);
  double gx, gy;
  qd_pixel_to_view(h, 0, 0, &gx, &gy);
  qd_pan_to(h, 30, 10);
  double sx, sy;
  qd_view_to_screen(h, gx, gy, &sx, &sy);
  EXPECT_NEAR(30.0, sx, 1e-9);
  EXPECT_NEAR(10.0, sy, 1e-9);
  // The far target drives the centre past the extents, and it clamps one box width below 0, at
  // -10000 on each axis.
  qd_pan_to(h, 100000, -100000);  // far away: clamped
  EXPECT_DOUBLE_EQ(-10000.0, h->view_centre_x);
  EXPECT_DOUBLE_EQ(-10000.0, h->view_centre_y);
}

TEST_F(ZoomTest, RotationWithoutTheFreeFlagTurnsAboutTheVerticalOnly) {
  qd_handle_type *h = windowless(101, 101);
  ASSERT_EQ(0, qd_vpoint_set_code(h, 711));
  const double centre[3] = {5000, 5000, 0};
  // Flag 4 starts at once at cursor (0, 0), and without flag 1 the lock is horizontal.
  ASSERT_EQ(0, qd_rotate_ex(h, centre, 4));  // not free, started at once
  const double eyeZ = h->view_point.z;
  // dx is 0 here, so the locked horizontal step does nothing.
  qd_rotate_drag_step(h, 0, 40);  // a vertical drag
  EXPECT_DOUBLE_EQ(eyeZ, h->view_point.z);
  // dx 30 turns about the vertical, which leaves the eye's z as it was.
  qd_rotate_drag_step(h, 30, 40);
  EXPECT_DOUBLE_EQ(eyeZ, h->view_point.z);
  EXPECT_GT(std::fabs(h->view_point.x), 0.1);
  // The free flag lets the first clear movement choose tilting.
  ASSERT_EQ(0, qd_rotate_ex(h, centre, 4 | 1));
  // Re-arming resets the start to (0, 0); dy 30 against dx 0 picks tilting.
  qd_rotate_drag_step(h, 0, 30);
  EXPECT_GT(h->view_point.z, eyeZ + 0.1);
}

TEST_F(ZoomTest, FitOfABoxWithoutExtentKeepsAFiniteScale) {
  qd_handle_type *h = windowless(101, 101);
  // Height 0 and width 100: the fit uses width alone, 100 * 0.98 / 100 = 0.98.
  const double flat[6] = {0, 5, 0, 100, 5, 0};
  std::copy(flat, flat + 6, h->picture_extents);
  h->pictures_valid = 1;
  ASSERT_EQ(0, qd_fit_box(h, 0.98, QD_BOX_OBJECTS));
  EXPECT_DOUBLE_EQ(0.98, h->scale_x);
  // A point box has no extent, so the scale stays 0.98 and only the centre moves to it.
  const double point[6] = {7, 7, 0, 7, 7, 0};
  std::copy(point, point + 6, h->picture_extents);
  ASSERT_EQ(0, qd_fit_box(h, 0.98, QD_BOX_OBJECTS));
  EXPECT_DOUBLE_EQ(0.98, h->scale_x);
  EXPECT_DOUBLE_EQ(7.0, h->view_centre_x);
}

}  // namespace
