// Object snap: the point list from the objects' source models, duplicates,
// the searches and the marking, and the hover over a snap point.
#include <vector>

#include "gm_model.h"
#include "qd_objects.h"
#include "qd_seams.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_wndproc.h"

namespace {

class OsnapTest : public QdViewTest {
 protected:
  // A unit view with object snap on for node kind 1101.
  qd_handle_type *snapView() {
    qd_handle_type *h = unitView();
    h->osnap.on = 1;
    h->osnap.node_kinds[0] = 1101;
    h->osnap.node_kind_count = 1;
    return h;
  }
  // An object whose source model holds snap nodes at the world points.
  int addSnapObject(qd_handle_type *h, const std::vector<gm_point> &points) {
    gm_model m = {};
    for (const gm_point &p : points) {
      gm_node n;
      gm_node_init(&n, 1101, 0, p.x, p.y, p.z);
      gm_model_append_node(&m, &n);
    }
    gm_node other;
    gm_node_init(&other, 1001, 1, 0, 0, 0);  // not a snap kind
    gm_model_append_node(&m, &other);
    const double origin[3] = {0, 0, 0};
    const int id = qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0);
    gm_model_release(&m);
    return id;
  }
  qd_snap_candidate *point(qd_handle_type *h, int i) {
    return static_cast<qd_snap_candidate *>(qdarray_at(&h->osnap.candidates, i));
  }
};

TEST_F(OsnapTest, RebuildTakesSnapNodesOfVisibleObjectsAndFindsDuplicates) {
  qd_handle_type *h = snapView();
  const int a = addSnapObject(h, {{0, 0, 0}, {1, 1, 0}, {10, 0, 0}});
  const int hidden = addSnapObject(h, {{20, 20, 0}});
  // The second object is hidden, so its point at (20, 20) drops out and 3 points remain.
  h->tables[h->active_table].records[1].hidden = 1;
  qd_osnap_rebuild(h);
  ASSERT_EQ(3, h->osnap.candidates.count);
  EXPECT_EQ(a, point(h, 0)->object_id);
  EXPECT_EQ(0, point(h, 0)->duplicate);
  EXPECT_EQ(1, point(h, 1)->duplicate);  // 1 pixel from the first
  EXPECT_EQ(0, point(h, 2)->duplicate);
  EXPECT_NE(hidden, point(h, 2)->object_id);
  // The nearest search passes over the duplicate, the near search not.
  int px, py;
  qd_world_to_pixel(h, &point(h, 1)->point, &px, &py);
  gm_point found;
  int id = 0, index = -1;
  // The pointer is on the duplicate's pixel, yet the nearest search returns the first point (index
  // 0), 1 pixel away.
  ASSERT_EQ(1, qd_osnap_nearest(h, px, py, &found, &id, &index, 0));
  EXPECT_EQ(0, index);
  gm_point found4[4];
  int ids[4];
  // The near search counts the duplicate and the point at (10, 0). The rectangle counts place (0,
  // 0) and (1, 1) inside 45..55 and (10, 0) inside 55..65.
  EXPECT_EQ(3, qd_osnap_near(h, px, py, found4, ids, 4));
  EXPECT_EQ(2, qd_osnap_in_rect(h, 45, 45, 55, 55, found4, ids, 4));
  EXPECT_EQ(3, qd_osnap_in_rect(h, 0, 0, 100, 100, found4, ids, 4));
  EXPECT_EQ(1, qd_osnap_in_rect(h, 55, 45, 65, 55, found4, ids, 4));
}

TEST_F(OsnapTest, SearchDistanceIsStrict) {
  qd_handle_type *h = snapView();
  addSnapObject(h, {{0, 0, 0}});
  qd_osnap_rebuild(h);
  int px, py;
  qd_world_to_pixel(h, &point(h, 0)->point, &px, &py);
  h->osnap.search_distance = 20;
  // The square test is strict: 20 pixels off is outside a search distance of 20.
  EXPECT_EQ(0, qd_osnap_nearest(h, px + 20, py, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(1, qd_osnap_nearest(h, px + 19, py, nullptr, nullptr, nullptr, 0));
}

TEST_F(OsnapTest, FacePicturesHaveNoSnapPoints) {
  qd_handle_type *h = snapView();
  addSnapObject(h, {{0, 0, 0}});
  // Picture mode 1 makes snap inactive, so rebuild leaves the list empty and the searches find
  // nothing.
  h->picture_mode = 1;
  qd_osnap_rebuild(h);
  EXPECT_EQ(0, h->osnap.candidates.count);
  EXPECT_EQ(0, qd_osnap_near(h, 50, 50, nullptr, nullptr, 4));
}

std::vector<int> g_hoverIds;
// This host callback records the wparam of each snap-hover message.
int recordHover(qd_handle_type *, int code, uintptr_t wparam, intptr_t) {
  if (code == QD_HOST_SNAP_HOVER) g_hoverIds.push_back(static_cast<int>(wparam));
  return 0;
}

class SnapHoverTest : public QdParentWindowTest {};

TEST_F(SnapHoverTest, HoverTellsTheHostTheNearestMarkedPoint) {
  HWND window = nullptr;
  qd_handle_type *h = qd_create_wnd_ex(parent_, &window, 0, 0, 200, 200, recordHover, 0);
  ASSERT_NE(nullptr, h);
  qd_enable_fnc(h, QD_FNC_HOVER_HINTS);
  h->osnap.on = 1;
  POINT pointer = {0, 0};
  GetCursorPos(&pointer);
  ScreenToClient(window, &pointer);
  // Candidates at pixel distances 3 and 2 from the pointer.
  const qd_snap_candidate candidates[2] = {{{0, 0, 0}, pointer.x + 3, pointer.y, 1, 0, 7},
                                           {{0, 0, 0}, pointer.x, pointer.y + 2, 1, 0, 8}};
  for (const auto &c : candidates) qdarray_append(&h->osnap.candidates, &c);
  g_hoverIds.clear();
  qd_hover_timer_tick(h);
  // Only the point 2 pixels away is reported, not the one 3 pixels away.
  EXPECT_EQ(std::vector<int>{8}, g_hoverIds);
  // With a search distance of 2, both the 2-pixel and the 3-pixel points fall outside, so nothing
  // is reported.
  h->osnap.search_distance = 2;
  g_hoverIds.clear();
  qd_hover_timer_tick(h);
  EXPECT_TRUE(g_hoverIds.empty());
  DestroyWindow(window);
}

}  // namespace
