// View windows: creation with their scroll bars, adoption, look-up, the
// host's destroy call, and the engine's warnings.
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_window.h"

namespace {

using WindowTest = QdParentWindowTest;

// Counts only the host calls with code 999, the destroy code of qd_window_destroy.
int g_destroyCalls = 0;
int countDestroy(qd_handle_type *, int code, uintptr_t, intptr_t) {
  if (code == 999) ++g_destroyCalls;
  return 0;
}

TEST_F(WindowTest, ScrollBarsFollowTheFlags) {
  const struct {
    short flags;
    bool horizontal, vertical;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto &c : cases) {
    HWND window = nullptr;
    qd_handle_type *h = qd_create_wnd_ex(parent_, &window, 0, 0, 201, 101, nullptr, c.flags);
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, window);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(c.horizontal, (style & WS_HSCROLL) != 0) << c.flags;
    EXPECT_EQ(c.vertical, (style & WS_VSCROLL) != 0) << c.flags;
    EXPECT_EQ(c.horizontal ? 1 : 0, h->hscroll);
    EXPECT_EQ(c.vertical ? 1 : 0, h->vscroll);
    EXPECT_EQ(window, qd_hwnd(h));
    EXPECT_EQ(1, h->grid_mode);  // window views keep the grid
    DestroyWindow(window);
  }
}

TEST_F(WindowTest, WindowOwnsItsHandleAndTellsTheHostAtTheEnd) {
  HWND window = nullptr;
  g_destroyCalls = 0;
  // qd_create_wnd asks for both scroll bars (flags 3).
  qd_handle_type *h = qd_create_wnd(parent_, &window, 10, 10, 300, 200, countDestroy);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(countDestroy, h->host_callback);
  EXPECT_EQ(1, qd_is_vinta_window(window));
  EXPECT_EQ(0, qd_is_vinta_window(parent_));
  EXPECT_EQ(h, qd_handle_from_window(window));
  RECT client;
  GetClientRect(window, &client);
  // WM_SIZE sets the centre to half the client size; the client rectangle's left is 0.
  EXPECT_EQ(client.right / 2, h->screen_centre_x);
  EXPECT_EQ(0, qd_invapic(h));
  DestroyWindow(window);
  // DestroyWindow sends WM_DESTROY, and qd_window_destroy calls the host exactly once with 999.
  EXPECT_EQ(1, g_destroyCalls);
  // Once the window is destroyed, the look-up no longer finds a view window for its HWND.
  EXPECT_EQ(0, qd_is_vinta_window(window));
}

TEST_F(WindowTest, AdoptedControlsLoseRubberBandSelection) {
  // A view window made directly with control id 42, as a dialog template would make it; its
  // WM_CREATE already stores a handle, which qd_init_ctrl then adopts.
  HWND window = CreateWindowExW(0, L"VINTA_WND", L"", WS_CHILD, 0, 0, 100, 100, parent_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(42)),
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, window);
  qd_handle_type *h = qd_init_ctrl(parent_, 42, countDestroy);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(h, qd_get_hqd(parent_, 42));
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_RUBBER_BAND));
  EXPECT_EQ(countDestroy, h->host_callback);
  // Id 43 names no child, and parent_ is not a view window, so both adoptions give null.
  EXPECT_EQ(nullptr, qd_init_ctrl(parent_, 43, nullptr));
  EXPECT_EQ(nullptr, qd_init_qd_ctrl(parent_, nullptr));
  EXPECT_EQ(h, qd_init_qd_ctrl(window, nullptr));
  DestroyWindow(window);
}

TEST_F(WindowTest, SuperclassOfTheViewWindowCountsAsOne) {
  WNDCLASSEXW base = {};
  base.cbSize = sizeof base;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"VINTA_WND", &base));
  // The superclass copies the view's window procedure and extra bytes under a new name that
  // contains "VINTA_WND", so it gets a handle and passes the substring check.
  base.lpszClassName = L"MY_VINTA_WND_PANE";
  base.hInstance = GetModuleHandleW(nullptr);
  ASSERT_NE(0, RegisterClassExW(&base));
  HWND window = CreateWindowExW(0, L"MY_VINTA_WND_PANE", L"", WS_CHILD, 0, 0, 50, 50, parent_,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(1, qd_is_vinta_window(window));
  DestroyWindow(window);
  UnregisterClassW(L"MY_VINTA_WND_PANE", GetModuleHandleW(nullptr));
}

TEST_F(WindowTest, WarningsGoToTheCallbackWhateverTheMode) {
  // A zeroed record has no valid tag, so qd_check_handle rejects it and warns.
  qd_handle_type fake = {};
  qd_warningmode_set(1);
  EXPECT_EQ(nullptr, qd_hwnd(&fake));
  ASSERT_EQ(1u, warnings().size());
  EXPECT_EQ("Invalid interface handle", warnings()[0]);
  // Without a callback and with the mode off nothing is shown (a box would
  // stop the test).
  qd_set_warning_callback_fnc(nullptr);
  qd_warningmode_set(0);
  EXPECT_EQ(-1, qd_invapic(&fake));
  // With no callback and the mode off, the second rejection adds no warning.
  EXPECT_EQ(1u, warnings().size());
}

}  // namespace
