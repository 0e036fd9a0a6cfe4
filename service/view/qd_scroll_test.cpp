// A view window's scroll bars and selection: pages and positions over the
// scroll box, scrolling by a line with clamping, and the selection emptied
// by a reset, a new view point or delete-all.
#include "gm_model.h"
#include "qd_objects.h"
#include "qd_testutil.h"
#include "qd_zoom.h"
#include "qd_zoom_internal.h"

namespace {

class ScrollWindowTest : public QdParentWindowTest {
 protected:
  void SetUp() override {
    QdParentWindowTest::SetUp();
    view_ = qd_create_wnd(parent_, &window_, 0, 0, 301, 201, nullptr);
    ASSERT_NE(nullptr, view_);
  }
  SCROLLINFO bar(int which) const {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, which, &info);
    return info;
  }
  HWND window_ = nullptr;
  qd_handle_type *view_ = nullptr;
};

TEST_F(ScrollWindowTest, BarsRangeOverTheScrollBoxAndStepByFifty) {
  ASSERT_EQ(0, qd_zoom_all(view_));
  const SCROLLINFO h = bar(SB_HORZ);
  EXPECT_EQ(0, h.nMin);
  EXPECT_EQ(1000, h.nMax);
  double x0, y0, x1, y1;
  qd_visible_rect(view_, &x0, &y0, &x1, &y1);
  const double box = view_->scroll_area[3] - view_->scroll_area[0];
  EXPECT_EQ(static_cast<UINT>((x1 - x0) / box * 1000), h.nPage);
  EXPECT_EQ(static_cast<int>((x0 - view_->scroll_area[0]) * 1000 / box), h.nPos);
  // A line is 50 of 1000 positions of the scroll box.
  qd_hscroll_by(window_, 50);
  EXPECT_EQ(h.nPos + 50, bar(SB_HORZ).nPos);
  const double centre = view_->view_centre_x;
  qd_hscroll_by(window_, 50);
  EXPECT_NEAR(centre + box * 50 / 1000.0, view_->view_centre_x, 1e-9 * box);
  qd_hscroll_by(window_, -5000);
  EXPECT_EQ(0, bar(SB_HORZ).nPos);
  EXPECT_NEAR(view_->scroll_area[0] + (x1 - x0) / 2, view_->view_centre_x, 1e-9 * box);
  // Beyond the end: position 1000, the view just below the box.
  qd_vscroll_by(window_, 5000);
  const double height = view_->scroll_area[4] - view_->scroll_area[1];
  EXPECT_NEAR(view_->scroll_area[1] - (y1 - y0) / 2, view_->view_centre_y, 1e-9 * height);
}

TEST_F(ScrollWindowTest, SelectionIsEmptiedByResetViewPointAndDeleteAll) {
  gm_model m = {};
  qdAppendNode(&m, 1001, 0, 0, 0);
  qdAppendNode(&m, 1003, 0, 100, 100);
  const double origin[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) qd_obj_add(view_, 0, origin, nullptr, nullptr, &m, 0);
  auto selectAll = [this]() {
    for (int id = 1; id <= 3; ++id) qd_selset_append(view_, id);
    EXPECT_EQ(3, qd_selset_get_n(view_));
    EXPECT_EQ(1, view_->tables[0].records[1].highlight);
  };
  selectAll();
  EXPECT_EQ(0, qd_selset_reset(view_));
  EXPECT_EQ(0, qd_selset_get_n(view_));
  EXPECT_EQ(0, view_->tables[0].records[1].highlight);
  selectAll();
  EXPECT_EQ(0, qd_vpoint_set_code(view_, 716));
  EXPECT_EQ(0, qd_selset_get_n(view_));
  selectAll();
  int id = -1;
  const double empty[3] = {9000, 9000, 0};
  EXPECT_EQ(0, qd_obj_find_ex(view_, empty, 1, 0, 1, &id));  // nothing there
  EXPECT_EQ(0, id);
  EXPECT_EQ(0, qd_selset_get_n(view_));
  selectAll();
  EXPECT_EQ(0, qd_obj_delete_all(view_));
  EXPECT_EQ(0, qd_selset_get_n(view_));
  gm_model_release(&m);
}

}  // namespace
