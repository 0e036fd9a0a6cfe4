// Drawing aids and input settings: limits, the coordinate texts, ortho, the
// object-snap settings and the refusals of the point input requests.
#include <string>

#include "qd_input.h"
#include "qd_testutil.h"

namespace {

using InputSettingsTest = QdViewTest;

// Limits narrower than 10 units are widened to 10 from their minimum, and the extents box follows.
TEST_F(InputSettingsTest, LimitsKeepAtLeastTenUnits) {
  qd_handle_type *h = windowless(100, 100);
  ASSERT_EQ(0, qd_limits_set(h, 0, 0, 5, 5));
  EXPECT_DOUBLE_EQ(0.0, h->limits[0]);
  EXPECT_DOUBLE_EQ(10.0, h->limits[3]);
  EXPECT_DOUBLE_EQ(10.0, h->limits[4]);
  // The extents box follows the limits.
  EXPECT_DOUBLE_EQ(10.0, h->drawing_extents[3]);
  ASSERT_EQ(0, qd_limits_set(h, -50, 20, 300, 400));
  EXPECT_DOUBLE_EQ(300.0, h->limits[3]);
  EXPECT_DOUBLE_EQ(400.0, h->limits[4]);
  EXPECT_EQ(-1, qd_limits_set(nullptr, 0, 0, 1, 1));
}

TEST_F(InputSettingsTest, CursorTextsFollowScaleDecimalsUnitAndUnitSystem) {
  qd_handle_type *h = windowless(100, 100);
  // With the cursor at (1250, -20), scale 0.001 and 3 decimals give 1.250 and -0.020, each
  // followed by the unit m.
  h->osnap.cursor = gm_point{1250.0, -20.0, 0.0};
  ASSERT_EQ(0, qd_ucs_scale_set(h, 0.001, 3, "m"));
  wchar_t x[40], y[40];
  ASSERT_EQ(0, qd_curpos_get_ucs(h, x, y, 40));
  EXPECT_EQ(std::wstring(L"X=1.250 m"), x);
  EXPECT_EQ(std::wstring(L"Y=-0.020 m"), y);
  ASSERT_EQ(0, qd_ucs_scale_set(h, 1.0, 0, nullptr));
  ASSERT_EQ(0, qd_curpos_get_ucs(h, x, y, 40));
  EXPECT_EQ(std::wstring(L"X=1250"), x);
  // A small capacity cuts the text.
  ASSERT_EQ(0, qd_curpos_get_ucs(h, x, y, 4));
  EXPECT_EQ(std::wstring(L"X=1"), x);
  ASSERT_EQ(0, qd_ucs_set_unitsystem(h, 1));
  // System 5 returns 0 but leaves unit system 1 in force, so the next text is the inch format of
  // 0.
  ASSERT_EQ(0, qd_ucs_set_unitsystem(h, 5));  // not stored
  h->osnap.cursor.x = 0.0;
  ASSERT_EQ(0, qd_curpos_get_ucs(h, x, y, 40));
  EXPECT_EQ(std::wstring(L"0"), x);
}

TEST_F(InputSettingsTest, OrthoSnapAndObjectSnapSettings) {
  qd_handle_type *h = windowless(100, 100);
  const int first = qd_ortho_get_mode(h);
  // Mode 2 toggles whatever the starting mode is, so two calls return to it; mode 3 changes
  // nothing.
  EXPECT_EQ(0, qd_ortho_set_mode(h, 2));
  EXPECT_NE(first, qd_ortho_get_mode(h));
  EXPECT_EQ(0, qd_ortho_set_mode(h, 2));
  EXPECT_EQ(first, qd_ortho_get_mode(h));
  EXPECT_EQ(0, qd_ortho_set_mode(h, 3));
  EXPECT_EQ(first, qd_ortho_get_mode(h));
  short kinds[25];
  for (short i = 0; i < 25; ++i) kinds[i] = static_cast<short>(1001 + i);
  // The 25 kinds are cut to 20, keeping 1001 to 1020.
  EXPECT_EQ(0, qd_osnap_set_nodetypes(h, kinds, 25));
  EXPECT_EQ(20, h->osnap.node_kind_count);
  EXPECT_EQ(1020, h->osnap.node_kinds[19]);
  EXPECT_EQ(0, qd_osnap_set_size(h, 7));
  EXPECT_EQ(3, h->osnap.marker_half_size);
  EXPECT_EQ(0, qd_snap_set_step(h, 25.0));
  EXPECT_DOUBLE_EQ(25.0, qd_snap_get_step(h));
  EXPECT_DOUBLE_EQ(-1.0, qd_snap_get_step(nullptr));
  // dz starts non-zero to show that a refusal overwrites it with 0 when no Z-move command is
  // running.
  double dz = 5.0;
  EXPECT_EQ(-1, qd_curpos_get_zmove_dz(h, &dz));
  EXPECT_DOUBLE_EQ(0.0, dz);
  EXPECT_EQ(0, qd_osnap_set_tip(h, L"first", nullptr));
  EXPECT_EQ(std::wstring(L"first"), h->snap_tip1);
  EXPECT_EQ(0, h->snap_tip2[0]);
}

TEST_F(InputSettingsTest, RequestsRefuseTooFewPointsAndFillTheBuffer) {
  qd_handle_type *h = windowless(100, 100);
  const double points[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
  // The requests refuse too few points with -1: 2 for a stretch, 0 for a line, 1 for an arc.
  EXPECT_EQ(-1, qd_point_ask_stretch(h, points, 2, points, nullptr));
  EXPECT_EQ(-1, qd_point_ask_line(h, points, 0, nullptr));
  EXPECT_EQ(-1, qd_point_ask_arc_ex(h, points, 1, points, nullptr));
  // With three points and a prompt, the stretch request is accepted and qd_poly_get_last copies 2
  // points back, with back[3] equal to 10.
  EXPECT_EQ(0, qd_point_ask_stretch(h, points, 3, points, "Stretch|to"));
  double back[9] = {};
  EXPECT_EQ(2, qd_poly_get_last(h, back, 2));
  EXPECT_DOUBLE_EQ(10.0, back[3]);
  // The first call is expected to store a limit of 10 points with the band off and no_close clear;
  // the second turns the band on with width 2.5.
  EXPECT_EQ(0, qd_poly_draw(h, 10, 0.0, 0));
  EXPECT_EQ(10, h->polyline.max_points);
  EXPECT_EQ(0, h->polyline.band_on);
  EXPECT_EQ(0, h->polyline.no_close);
  EXPECT_EQ(0, qd_poly_draw(h, 5, 2.5, 1));
  EXPECT_EQ(1, h->polyline.band_on);
  EXPECT_DOUBLE_EQ(2.5, h->polyline.band_width);
}

TEST_F(InputSettingsTest, SnapMarkerColourIsXoredWithTheBackground) {
  qd_handle_type *h = windowless(100, 100);
  // Against white each channel is inverted, so 255, 0, 16 are stored as 0, 255, 239.
  h->window_colour = RGB(255, 255, 255);
  ASSERT_EQ(0, qd_osnap_set_color(h, 255, 0, 16));
  EXPECT_EQ(0, h->snap_marker_pen.red);
  EXPECT_EQ(255, h->snap_marker_pen.green);
  EXPECT_EQ(239, h->snap_marker_pen.blue);
  // A snap that is off finds nothing.
  const double at[3] = {0, 0, 0};
  double found[3] = {1, 1, 1};
  int id = 5;
  // With the snap off, find_nearest returns 0 and overwrites the id and the point with zeros.
  EXPECT_EQ(0, qd_osnap_find_nearest(h, at, found, &id));
  EXPECT_EQ(0, id);
  EXPECT_DOUBLE_EQ(0.0, found[0]);
  ASSERT_EQ(0, qd_osnap_enable(h, 3));
  EXPECT_EQ(1, h->osnap.on);
  ASSERT_EQ(0, qd_osnap_disable(h));
  EXPECT_EQ(0, h->osnap.on);
}

TEST_F(InputSettingsTest, GridModeAndStepAreStored) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_EQ(0, qd_grid_get_mode(h));  // windowless views start without a grid
  EXPECT_EQ(0, qd_grid_set_mode(h, 2));
  EXPECT_EQ(2, qd_grid_get_mode(h));
  // 1000 is the step a windowless view starts with.
  EXPECT_DOUBLE_EQ(1000.0, qd_grid_get_step(h));
  EXPECT_EQ(0, qd_grid_set_step(h, 250.0));
  EXPECT_DOUBLE_EQ(250.0, qd_grid_get_step(h));
  EXPECT_DOUBLE_EQ(-1.0, qd_grid_get_step(nullptr));
  EXPECT_EQ(-1, qd_grid_get_mode(nullptr));
}

}  // namespace
