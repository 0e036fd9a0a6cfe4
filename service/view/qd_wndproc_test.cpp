// The view window driven by synthetic mouse and key messages: Escape, the
// wheel, click and window selection, drag-copy, z-move, and the popup menus.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "gm_model.h"
#include "qd_commands.h"
#include "qd_input.h"
#include "qd_objects.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_wndproc.h"

namespace {

// The host codes received, in order; g_wndAnswers sets the answer to a code, and codes not in it
// get 0.
std::vector<int> g_wndCodes;
std::map<int, int> g_wndAnswers;

int recordWndCode(qd_handle_type *, int code, uintptr_t, intptr_t) {
  g_wndCodes.push_back(code);
  auto it = g_wndAnswers.find(code);
  return it == g_wndAnswers.end() ? 0 : it->second;
}

bool wndSent(int code) {
  return std::find(g_wndCodes.begin(), g_wndCodes.end(), code) != g_wndCodes.end();
}

class ViewWindowTest : public QdParentWindowTest {
 protected:
  void SetUp() override {
    QdParentWindowTest::SetUp();
    g_wndCodes.clear();
    g_wndAnswers.clear();
    // Flags 0 leaves out the scroll bars, so the whole 200 by 200 client area is used and its
    // centre pixel is (100, 100).
    h_ = qd_create_wnd_ex(parent_, &window_, 0, 0, 200, 200, recordWndCode, 0);
    ASSERT_NE(nullptr, h_);
    // A plan view with view (0, 0) at pixel (100, 100), one unit a pixel.
    h_->view_centre_x = h_->view_centre_y = 0.0;
    h_->scale_x = h_->scale_y = 1.0;
    // At scale 1 the pick aperture in world units equals its pixel size.
    h_->pick_aperture_world = h_->pick_aperture;
    // Snapping is off, so a click lands exactly on its pixel.
    h_->snap_on = 0;
    h_->snap_step = 1.0;
  }
  void TearDown() override {
    DestroyWindow(window_);
    QdParentWindowTest::TearDown();
  }

  // A line object from view (x1, y1) to (x2, y2); its id.
  int addLine(double x1, double y1, double x2, double y2, short attr = 1) {
    gm_model m = {};
    qdAppendNode(&m, 1001, attr, x1, y1);
    qdAppendNode(&m, 1003, attr, x2, y2);
    const int id = qdAddPicture(h_, &m);
    gm_model_release(&m);
    return id;
  }
  LPARAM at(int x, int y) { return MAKELPARAM(x, y); }
  void send(UINT message, WPARAM wparam, LPARAM lparam) {
    SendMessageW(window_, message, wparam, lparam);
  }
  std::vector<int> selectedIds() {
    // At most 16 ids are read; a negative count gives an empty list.
    int ids[16] = {};
    const int n = qd_selset_get_ids(h_, ids, 16);
    return std::vector<int>(ids, ids + (n > 0 ? n : 0));
  }
  void wheel(int delta) {
    // WM_MOUSEWHEEL carries screen coordinates, so the centre pixel is converted with
    // ClientToScreen.
    POINT p = {100, 100};
    ClientToScreen(window_, &p);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(delta)), MAKELPARAM(p.x, p.y));
  }

  HWND window_ = nullptr;
  qd_handle_type *h_ = nullptr;
};

TEST_F(ViewWindowTest, EscapeWithNothingToCancelTellsTheHost) {
  // With nothing to cancel, Escape sends only 161.
  send(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(std::vector<int>{161}, g_wndCodes);
  g_wndCodes.clear();
  h_->mouse.popup_open = 1;
  send(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(g_wndCodes.empty());
  h_->mouse.popup_open = 0;
  // With pan active, Escape sends 152 and clears pan_mode.
  h_->zoom.pan_mode = 1;
  send(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(std::vector<int>{152}, g_wndCodes);
  EXPECT_EQ(0, h_->zoom.pan_mode);
}

TEST_F(ViewWindowTest, CancelEndsWhatEscapeEnds) {
  // qd_cancel checks the handle first, so null gives -1.
  EXPECT_EQ(-1, qd_cancel(nullptr));
  EXPECT_EQ(0, qd_cancel(h_));
  EXPECT_EQ(std::vector<int>{161}, g_wndCodes);
  g_wndCodes.clear();
  h_->mouse.popup_open = 1;
  EXPECT_EQ(-1, qd_cancel(h_));
  EXPECT_TRUE(g_wndCodes.empty());
  h_->mouse.popup_open = 0;
  h_->zoom.pan_mode = 1;
  EXPECT_EQ(0, qd_cancel(h_));
  EXPECT_EQ(std::vector<int>{152}, g_wndCodes);
  EXPECT_EQ(0, h_->zoom.pan_mode);
}

TEST_F(ViewWindowTest, KeysGoToTheHostExceptTheZModifier) {
  qd_enable_fnc(h_, QD_FNC_KEYS_TO_HOST);
  EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageW(window_, WM_GETDLGCODE, 0, 0));
  send(WM_KEYDOWN, 'A', 0);
  send(WM_CHAR, 'a', 0);
  send(WM_CHAR, 'z', 0);
  send(WM_KEYUP, 'A', 0);
  // The key press sends 164, 'a' sends 165, 'z' sends nothing, and the release sends 163.
  EXPECT_EQ((std::vector<int>{164, 165, 163}), g_wndCodes);
  qd_disable_fnc(h_, QD_FNC_KEYS_TO_HOST);
  EXPECT_EQ(0, SendMessageW(window_, WM_GETDLGCODE, 0, 0));
}

TEST_F(ViewWindowTest, WheelZoomsByTheNotchFactor) {
  qd_enable_fnc(h_, QD_FNC_WHEEL_ZOOM);
  const struct {
    int delta;
    double factor;
  } cases[] = {{60, 1.0}, {60, 1.1}, {-360, 1.0 / 1.3}, {1200, 2.0}, {2400, 2.0}, {-120, 1.0 / 1.1}};
  for (const auto &c : cases) {
    const double before = h_->scale_x;
    wheel(c.delta);
    EXPECT_NEAR(before * c.factor, h_->scale_x, 1e-9) << c.delta;
  }
  EXPECT_DOUBLE_EQ(1.1, qd_wheel_factor(120 + 60));
  qd_disable_fnc(h_, QD_FNC_WHEEL_ZOOM);
  const double before = h_->scale_x;
  wheel(240);
  // With wheel zoom off, the scale stays the same.
  EXPECT_EQ(before, h_->scale_x);
}

TEST_F(ViewWindowTest, ClickPicksTheLaterOfTwoOverlappingObjects) {
  qd_enable_fnc(h_, QD_FNC_CLICK_SELECT);
  addLine(-20, 0, 20, 0);
  const int later = addLine(-20, 0, 20, 0);
  // Pixel (110, 101) is view (10, -1), within the aperture of both equal lines; the later one is
  // picked.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(110, 101));
  EXPECT_EQ(std::vector<int>{later}, selectedIds());
  // Codes 105 (left press) and 162 (click selected) are sent.
  EXPECT_TRUE(wndSent(105));
  EXPECT_TRUE(wndSent(162));
  // A click beside everything clears the selection.
  send(WM_LBUTTONUP, 0, at(110, 101));
  // Pixel (150, 150) is view (50, -50), away from both lines.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(150, 150));
  EXPECT_TRUE(selectedIds().empty());
}

TEST_F(ViewWindowTest, FlaggedObjectsAreNotPickedUnlessIncluded) {
  addLine(-20, 0, 20, 0);
  h_->tables[h_->active_table].records[0].flags = 0x40;
  // The 0x40 flag keeps the record from being picked unless the fifth argument is 1; -1 is a miss,
  // otherwise the record's index, here 0.
  EXPECT_EQ(-1, qd_pick_object(h_, 5, 0, 1, 0, nullptr, nullptr));
  EXPECT_EQ(0, qd_pick_object(h_, 5, 0, 1, 1, nullptr, nullptr));
}

TEST_F(ViewWindowTest, HiddenEdgesMissWhenTheViewHidesThem) {
  addLine(-20, 0, 20, 0, QD_LINE_HIDDEN);
  h_->hiddenline_attribute = QD_LINE_INVISIBLE;
  // A hidden edge is not picked while the view draws hidden edges as invisible.
  EXPECT_EQ(-1, qd_pick_object(h_, 5, 0, 1, 0, nullptr, nullptr));
  h_->hiddenline_attribute = QD_LINE_HIDDEN;
  gm_point hit = {};
  EXPECT_EQ(0, qd_pick_object(h_, 5, 1, 1, 0, nullptr, &hit));
}

TEST_F(ViewWindowTest, WindowSelectionCrossesOnlyFromRightToLeft) {
  qd_enable_fnc(h_, QD_FNC_RUBBER_BAND | QD_FNC_BAND_INSIDE);
  const int inside = addLine(-5, 0, 5, 0);     // pixels 95..105, row 100
  const int crossing = addLine(0, 10, 60, 10);  // pixels 100..160, row 90
  struct Band {
    int x1, x2;
    std::vector<int> expected;
  } bands[] = {{80, 120, {inside}}, {120, 80, {inside, crossing}}};
  for (const auto &b : bands) {
    qd_selset_reset(h_);
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(b.x1, 80));
    // The first move with the button held starts the band, which sets mouse_state_b[0].
    send(WM_MOUSEMOVE, MK_LBUTTON, at(b.x1, 80));
    EXPECT_EQ(1, h_->mouse_state_b[0]);
    send(WM_MOUSEMOVE, MK_LBUTTON, at(b.x2, 120));
    send(WM_LBUTTONUP, 0, at(b.x2, 120));
    EXPECT_EQ(0, h_->mouse_state_b[0]);
    auto ids = selectedIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(b.expected, ids) << b.x1 << " to " << b.x2;
  }
}

TEST_F(ViewWindowTest, InvisibleEdgesAreNeverSelectedByAWindow) {
  addLine(-5, 0, 5, 0, QD_LINE_INVISIBLE);
  // The rectangle covers pixels 50 to 150, which holds the whole invisible line, yet nothing is
  // selected.
  const int r[4] = {50, 50, 150, 150};
  std::copy(r, r + 4, h_->drag.select_rect);
  qd_select_by_window(h_);
  EXPECT_TRUE(selectedIds().empty());
}

TEST_F(ViewWindowTest, CopyReleasedOnTheSpotCancelsAndLeavesNoCopies) {
  qd_enable_fnc(h_, QD_FNC_DRAG_COPY | QD_FNC_CLICK_SELECT);
  // A drag delay of 0 lets the first move start the drag, and mode 1 allows dragging.
  qd_dragdelay_set(h_, 0);
  qd_dragallowedmode_set(h_, 1);
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  // Ctrl with the left button on the selected line starts a drag copy.
  send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(110, 100));
  send(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, at(112, 101));
  ASSERT_EQ(QD_CMD_COPY, h_->running_command);
  EXPECT_EQ(2, h_->tables[h_->active_table].count);  // the copy while dragging
  send(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, at(113, 102));
  // The release lands close to the press at (110, 100), so the copy is cancelled (119, not 118)
  // and the table goes back to one record.
  send(WM_LBUTTONUP, MK_CONTROL, at(113, 102));
  EXPECT_TRUE(wndSent(117));
  EXPECT_TRUE(wndSent(119));
  EXPECT_FALSE(wndSent(118));
  EXPECT_EQ(QD_CMD_NONE, h_->running_command);
  EXPECT_EQ(1, h_->tables[h_->active_table].count);
}

TEST_F(ViewWindowTest, CopyReleasedFarAwayKeepsTheCopyWithANewId) {
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  // qd_selset_copy starts the copy command without any mouse message.
  ASSERT_EQ(0, qd_selset_copy(h_));
  ASSERT_EQ(QD_CMD_COPY, h_->running_command);
  // Moving to pixel 140 (view x 40) and releasing keeps the copy, sending 118 and 143.
  qd_command_mouse_move(h_, 140, 100);
  qd_command_button_up(h_);
  EXPECT_TRUE(wndSent(118));
  EXPECT_TRUE(wndSent(143));
  const qd_object_table &t = h_->tables[h_->active_table];
  ASSERT_EQ(2, t.count);
  EXPECT_GT(t.records[1].id, 0);
  EXPECT_NE(id, t.records[1].id);
}

TEST_F(ViewWindowTest, RefusedMoveIsPutBack) {
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  // The host answers 1 to code 112, refusing the move; 141 is not sent and the line stays at x
  // -20.
  g_wndAnswers[112] = 1;
  ASSERT_EQ(0, qd_selset_move(h_));
  ASSERT_EQ(QD_CMD_MOVE, h_->running_command);
  qd_command_mouse_move(h_, 150, 100);
  qd_command_button_up(h_);
  EXPECT_TRUE(wndSent(112));
  EXPECT_FALSE(wndSent(141));
  EXPECT_EQ(-20.0, h_->tables[h_->active_table].records[0].world.nodes[0].x);
}

TEST_F(ViewWindowTest, ZMoveOnTheReferenceRowKeepsItsOffset) {
  // In a plan view lowering a point keeps its pixel row, so the cursor is
  // always on the reference row: the offset must stay, never divide by 0.
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  ASSERT_EQ(0, qd_selset_zmove(h_));
  ASSERT_EQ(QD_CMD_ZMOVE, h_->running_command);
  h_->drag.z_offset = 7.0;
  qd_command_mouse_move(h_, 120, 130);
  EXPECT_EQ(7.0, h_->drag.z_offset);
  qd_command_cancel(h_);
  // Cancelling the z-move sends 113.
  EXPECT_TRUE(wndSent(113));
}

TEST_F(ViewWindowTest, RightButtonWithTheLeftHeldIsIgnored) {
  qd_enable_fnc(h_, QD_FNC_CLICK_SELECT);
  send(WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, at(100, 100));
  // Not even the right-press code 106 is sent.
  EXPECT_TRUE(g_wndCodes.empty());
}

TEST_F(ViewWindowTest, ObjectPopupGreysAsTheSelectionAllows) {
  const int a = addLine(-20, 0, 20, 0), b = addLine(-20, 5, 20, 5);
  qd_dragallowedmode_set(h_, 1);
  auto greyed = [](HMENU menu, int id) {
    return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  qd_selset_append(h_, a);
  HMENU menu = qd_object_popup_menu(h_);
  ASSERT_NE(nullptr, menu);
  // With one object selected in a plan view with dragging allowed, all five items are enabled.
  for (int id : {751, 752, 754, 755, 756}) EXPECT_FALSE(greyed(menu, id)) << id;
  DestroyMenu(menu);
  qd_selset_append(h_, b);
  // The flags on the second record grey out move and delete, but not rotate or copy.
  h_->tables[h_->active_table].records[1].flags = 0x2 | 0x10;
  menu = qd_object_popup_menu(h_);
  EXPECT_TRUE(greyed(menu, 751));
  EXPECT_FALSE(greyed(menu, 752));
  EXPECT_FALSE(greyed(menu, 754));
  EXPECT_TRUE(greyed(menu, 755));
  EXPECT_TRUE(greyed(menu, 756));  // two selected
  DestroyMenu(menu);
  // Drags only in a plan view: none of move, rotate and copy elsewhere.
  qd_dragallowedmode_set(h_, 0);
  // With drag mode 0 and no plan view, move, rotate and copy are greyed.
  h_->plan_view = 0;
  menu = qd_object_popup_menu(h_);
  for (int id : {751, 752, 754}) EXPECT_TRUE(greyed(menu, id)) << id;
  DestroyMenu(menu);
}

TEST_F(ViewWindowTest, PolylinePopupFollowsThePointsAndTheCloseOption) {
  auto greyed = [](HMENU menu, int id) {
    return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  // With no command running there is no command menu.
  EXPECT_EQ(nullptr, qd_command_popup_menu(h_));
  ASSERT_EQ(0, qd_poly_draw(h_, 0, 0.0, 1));  // open polyline
  ASSERT_EQ(QD_CMD_POLYLINE, h_->running_command);
  HMENU menu = qd_command_popup_menu(h_);
  // With no points, end, close and undo are greyed; only cancel is enabled.
  EXPECT_TRUE(greyed(menu, 761));
  EXPECT_TRUE(greyed(menu, 762));
  EXPECT_TRUE(greyed(menu, 763));
  EXPECT_FALSE(greyed(menu, 764));
  DestroyMenu(menu);
  const gm_point points[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  // Three points added directly make end and undo available; close stays greyed for an open
  // polyline.
  for (const gm_point &p : points) qdarray_append(&h_->input_points, &p);
  menu = qd_command_popup_menu(h_);
  EXPECT_FALSE(greyed(menu, 761));
  EXPECT_TRUE(greyed(menu, 762));
  EXPECT_FALSE(greyed(menu, 763));
  DestroyMenu(menu);
  // no_close 0 turns close on and greys end.
  h_->polyline.no_close = 0;  // closed figure
  menu = qd_command_popup_menu(h_);
  EXPECT_TRUE(greyed(menu, 761));
  EXPECT_FALSE(greyed(menu, 762));
  DestroyMenu(menu);
  // Closing a closed figure repeats its first point.
  EXPECT_EQ(0, qd_poly_input_close(h_));
  // Closing appends the first point again, so 3 points become 4.
  EXPECT_EQ(4, h_->input_points.count);
  EXPECT_TRUE(wndSent(121));
  EXPECT_TRUE(wndSent(122));
}

TEST_F(ViewWindowTest, PolylineInputIgnoresRepeatsAndDoublingBack) {
  ASSERT_EQ(0, qd_poly_draw(h_, 0, 0.0, 1));
  const struct {
    int x, y;  // pixel of the click
    int count;
  } clicks[] = {{100, 100, 1}, {100, 100, 1}, {110, 100, 2}, {120, 100, 2}, {90, 100, 2},
                {120, 110, 3}};
  for (const auto &c : clicks) {
    qd_command_mouse_move(h_, c.x, c.y);
    qd_command_button_up(h_);
    EXPECT_EQ(c.count, h_->input_points.count) << c.x << "," << c.y;
  }
  EXPECT_DOUBLE_EQ(20.0, static_cast<gm_point *>(qdarray_at(&h_->input_points, 1))->x);
  qd_command_cancel(h_);
  EXPECT_TRUE(wndSent(123));
}

TEST_F(ViewWindowTest, PointInputAcceptsTheCursorPoint) {
  // The text is split at '|' into the two prompt lines.
  ASSERT_EQ(0, qd_point_ask(h_, 1, "Pick|a point"));
  ASSERT_EQ(QD_CMD_POINT, h_->running_command);
  EXPECT_STREQ(L"Pick", h_->prompt1);
  EXPECT_STREQ(L"a point", h_->prompt2);
  send(WM_MOUSEMOVE, 0, at(130, 90));
  // Pixel (130, 90) is view (30, 10); the press accepts it, sends 132 and ends the command.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(130, 90));
  EXPECT_TRUE(wndSent(132));
  EXPECT_EQ(QD_CMD_NONE, h_->running_command);
  double p[3];
  qd_point_get_last(h_, p);
  EXPECT_DOUBLE_EQ(30.0, p[0]);
  EXPECT_DOUBLE_EQ(10.0, p[1]);
  // The following release only clears the handled flag.
  g_wndCodes.clear();
  // The release that follows the handled press sends no 171.
  send(WM_LBUTTONUP, 0, at(130, 90));
  EXPECT_FALSE(wndSent(171));
}

TEST_F(ViewWindowTest, WrongPointModeWarnsAndStartsNothing) {
  // Point mode 11 is rejected with a warning, and no command starts.
  EXPECT_NE(0, qd_point_ask_begin(h_, 11, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(QD_CMD_NONE, h_->running_command);
  ASSERT_FALSE(warnings().empty());
  EXPECT_EQ("Erroneous getpointmode", warnings().back());
}

}  // namespace

namespace {

class ViewWindowCommandTest : public ViewWindowTest {};

TEST_F(ViewWindowCommandTest, OrthoRotationSnapsToFifteenDegrees) {
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  h_->ortho_mode = 1;
  // The step is set to 5 degrees, yet with ortho_mode on the angle is snapped to 15.
  qd_selset_rotate_set_fiistep(h_, 5.0);
  const double centre[3] = {0, 0, 0};
  ASSERT_EQ(0, qd_selset_rotate_p(h_, centre));
  ASSERT_EQ(QD_CMD_ROTATE, h_->running_command);
  // The pointer 20 degrees above the x axis: 15 degrees with ortho.
  const double a = 20.0 * 3.14159265358979323846 / 180.0;
  // At radius 50 the pointer lands on pixel (146, 83), about 20.3 degrees above the x axis, and
  // the angle snaps to 15 degrees.
  qd_command_mouse_move(h_, 100 + static_cast<int>(50 * std::cos(a)),
                        100 - static_cast<int>(50 * std::sin(a)));
  EXPECT_NEAR(15.0, h_->drag.angle * 180.0 / 3.14159265358979323846, 1e-9);
  qd_command_button_up(h_);
  // Releasing ends the rotation with codes 115 and 142.
  EXPECT_TRUE(wndSent(115));
  EXPECT_TRUE(wndSent(142));
}

TEST_F(ViewWindowCommandTest, MoveReleasedWhileSuspendedWaitsForAMouseMove) {
  const int id = addLine(-20, 0, 20, 0);
  qd_selset_append(h_, id);
  ASSERT_EQ(0, qd_selset_move(h_));
  qd_command_mouse_move(h_, 130, 100);
  EXPECT_EQ(1, qd_hide_command_feedback(h_));  // as a zoom does
  // While the feedback is hidden, the release commits nothing; the next mouse move brings it back,
  // and the release after that sends 141, moving x from -20 by 30 to 10.
  qd_command_button_up(h_);
  EXPECT_EQ(QD_CMD_MOVE, h_->running_command);
  EXPECT_FALSE(wndSent(112));
  qd_command_mouse_move(h_, 130, 100);
  qd_command_button_up(h_);
  EXPECT_TRUE(wndSent(141));
  EXPECT_DOUBLE_EQ(10.0, h_->tables[h_->active_table].records[0].world.nodes[0].x);
}

TEST_F(ViewWindowCommandTest, SubclassingHostsReachTheProcedure) {
  // qd_wndproc_func passes the message on to qd_view_wndproc, so Escape reaches the same cancel.
  EXPECT_EQ(0, qd_wndproc_func(window_, WM_KEYDOWN, VK_ESCAPE, 0));
  EXPECT_TRUE(wndSent(161));
}

}  // namespace

namespace {

class ViewWindowBoxTest : public ViewWindowTest {};

TEST_F(ViewWindowBoxTest, TextAndBitmapBoxesArePickedAndSelected) {
  // A text line at (10, 10), 30 long and 8 high, left and baseline aligned.
  gm_model m = {};
  qdAppendNode(&m, 1041, 0, 10, 10);
  qdAppendNode(&m, 1042, 0, 30, 0);
  qdAppendNode(&m, 1043, 0, 0, 8);
  qdAppendNode(&m, 1044, 0, 0, 0);
  qdAppendNode(&m, 1045, 0, 0, 0);
  const int text = qdAddPicture(h_, &m);
  gm_model_release(&m);
  gm_model b = {};
  qdAppendNode(&b, 1970, 1, 0, 0);
  qdAppendNode(&b, 1971, 0, -40, -40);
  qdAppendNode(&b, 1972, 0, 20, 0);
  qdAppendNode(&b, 1973, 0, 0, 10);
  const int bitmap = qdAddPicture(h_, &b);
  gm_model_release(&b);
  qd_object_record found = {};
  // (20, 12) is inside the text box spanning x 10 to 40 and y 10 to 18 (index 0). (-30, -35) is
  // inside the bitmap box starting at (-40, -40), 20 wide and 10 high (index 1). (20, 30) hits
  // nothing.
  EXPECT_EQ(0, qd_pick_object(h_, 20, 12, 1, 0, &found, nullptr));
  EXPECT_EQ(text, found.id);
  EXPECT_EQ(1, qd_pick_object(h_, -30, -35, 1, 0, &found, nullptr));
  EXPECT_EQ(bitmap, found.id);
  EXPECT_EQ(-1, qd_pick_object(h_, 20, 30, 1, 0, nullptr, nullptr));
  // A window across the text's right end selects it from right to left.
  const int r[4] = {130, 70, 120, 120};
  std::copy(r, r + 4, h_->drag.select_rect);
  qd_select_by_window(h_);
  EXPECT_EQ(std::vector<int>{text}, selectedIds());
}

}  // namespace

namespace {

class ViewWindowModeTest : public ViewWindowTest {};

TEST_F(ViewWindowModeTest, ZoomWindowByTwoClicksSwallowsTheRelease) {
  ASSERT_EQ(0, qd_zoom_window(h_));
  const double before = h_->scale_x;
  // The first press in zoom-window mode fixes the first corner and sets window_mode to 2.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(50, 50));
  EXPECT_EQ(2, h_->zoom.window_mode);
  send(WM_LBUTTONUP, 0, at(50, 50));
  send(WM_MOUSEMOVE, 0, at(100, 100));
  // The second press zooms to the rectangle, clears the mode and sends 151; the release after it
  // sends nothing.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 100));
  EXPECT_EQ(0, h_->zoom.window_mode);
  EXPECT_GT(h_->scale_x, before);
  EXPECT_TRUE(wndSent(151));
  g_wndCodes.clear();
  send(WM_LBUTTONUP, 0, at(100, 100));
  EXPECT_TRUE(g_wndCodes.empty());
}

TEST_F(ViewWindowModeTest, MiddleButtonPansWhenEnabled) {
  qd_enable_fnc(h_, QD_FNC_PAN_MIDDLE);
  send(WM_MBUTTONDOWN, MK_MBUTTON, at(100, 100));
  // A middle press sets pan_mode 2; dragging 20 pixels to the right at scale 1 moves the view
  // centre to x -20.
  EXPECT_EQ(2, h_->zoom.pan_mode);
  send(WM_MOUSEMOVE, MK_MBUTTON, at(120, 100));
  EXPECT_NEAR(-20.0, h_->view_centre_x, 1e-9);
  send(WM_MBUTTONUP, 0, at(120, 100));
  EXPECT_EQ(0, h_->zoom.pan_mode);
  EXPECT_TRUE(wndSent(152));
}

TEST_F(ViewWindowModeTest, FacePicturesReportButtonsOnlyAsAsked) {
  h_->picture_mode = 1;
  // In picture_mode 1 with facepic_mouse_mode 0, no button sends any host code.
  h_->facepic_mouse_mode = 0;
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 100));
  send(WM_LBUTTONUP, 0, at(100, 100));
  send(WM_LBUTTONDBLCLK, MK_LBUTTON, at(100, 100));
  send(WM_LBUTTONUP, 0, at(100, 100));
  send(WM_RBUTTONDOWN, MK_RBUTTON, at(100, 100));
  send(WM_RBUTTONUP, 0, at(100, 100));
  send(WM_MBUTTONDOWN, MK_MBUTTON, at(100, 100));
  send(WM_MBUTTONUP, 0, at(100, 100));
  for (int code : {102, 103, 105, 106, 171, 172, 173}) EXPECT_FALSE(wndSent(code)) << code;
  // With 0x1 | 0x8, a left release sends 171 and a middle press sends 102.
  h_->facepic_mouse_mode = 0x1 | 0x8;
  send(WM_LBUTTONUP, 0, at(100, 100));
  send(WM_MBUTTONDOWN, MK_MBUTTON, at(100, 100));
  EXPECT_TRUE(wndSent(171));
  EXPECT_TRUE(wndSent(102));
  h_->picture_mode = 0;
}

}  // namespace
