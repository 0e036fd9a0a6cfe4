// The hint beside the pointer: measurement codes in prompts, cut to their
// buffers.
#include <cwchar>

#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_wndproc.h"

namespace {

// Fixture whose measuringView puts the base at the origin and the pointer at a known world point,
// so every measurement code in the cases below has a fixed expected value.
class HintTest : public QdViewTest {
 protected:
  // Base (0, 0, 0), the pointer on the world point (3, 4, 0).
  qd_handle_type *measuringView() {
    qd_handle_type *h = unitView();
    h->point_input.base = gm_point{0, 0, 0};
    const gm_point pointer = {3, 4, 0};
    // The pointer is held in view coordinates, so the world point (3, 4, 0) goes through
    // qd_world_to_view before the expansion reads it.
    qd_world_to_view(h, &pointer, &h->point_input.cursor.x, &h->point_input.cursor.y);
    // A factor of 1 with two decimals makes the expected texts read as world units, e.g. a length
    // of 5.00.
    h->dimension_factor = 1.0;
    h->dimension_decimals = 2;
    return h;
  }
};

TEST_F(HintTest, CodesExpandToMeasurements) {
  qd_handle_type *h = measuringView();
  // Each case sets the unit text, expands a prompt and compares. With the pointer 3 across and 4
  // up from the base, L expands to 5.00 and dX to 3.00. A non-empty unit follows each number after
  // a space. An unknown code such as %Q keeps only its letter, and a lone % at the end is dropped.
  const struct {
    const wchar_t *unit, *text, *expected;
  } cases[] = {{L"", L"L=%L dX=%X", L"L=5.00 dX=3.00"},
               {L"mm", L"L=%L dX=%X", L"L=5.00 mm dX=3.00 mm"},
               {L"", L"%d %y %2x %Z", L"10.00 4.00 6.00 0.00"},
               {L"", L"%Q", L"Q"},
               {L"", L"end %", L"end "}};
  for (const auto &c : cases) {
    // The unit text is written straight into unit_text_wide, and each case replaces the previous
    // case's unit.
    std::wcscpy(h->unit_text_wide, c.unit);
    wchar_t out[200] = {};
    qd_hint_expand_codes(h, c.text, out, 200);
    EXPECT_STREQ(c.expected, out) << c.text;
  }
}

TEST_F(HintTest, ExpansionIsCutToItsBuffer) {
  qd_handle_type *h = measuringView();
  wchar_t out[8];
  std::wmemset(out, L'#', 8);
  out[0] = 0;
  // Capacity 6 counts the terminator: five characters, "L=5.0", fit. out[6], still '#', shows that
  // nothing is written past the capacity.
  qd_hint_expand_codes(h, L"L=%L dX=%X", out, 6);
  EXPECT_STREQ(L"L=5.0", out);
  EXPECT_EQ(L'#', out[6]);
  // A prompt longer than the field of 200 characters.
  std::wstring longText(500, L'a');
  wchar_t field[200];
  field[0] = 0;
  // A 500-character prompt with no codes is cut to 199 characters plus the terminator in a
  // 200-character field.
  qd_hint_expand_codes(h, longText.c_str(), field, 200);
  EXPECT_EQ(199u, std::wcslen(field));
}

}  // namespace

namespace {

// Fixture that creates a 200 by 200 view window under the base fixture's parent window and
// destroys it again in TearDown.
class HintWindowTest : public QdParentWindowTest {
 protected:
  void SetUp() override {
    QdParentWindowTest::SetUp();
    h_ = qd_create_wnd_ex(parent_, &window_, 0, 0, 200, 200, nullptr, 0);
    ASSERT_NE(nullptr, h_);
  }
  void TearDown() override {
    DestroyWindow(window_);
    QdParentWindowTest::TearDown();
  }
  RECT hintRect() {
    RECT r = {};
    GetWindowRect(h_->hint_window, &r);
    return r;
  }
  // Reads the hint window's text block from its extra bytes at offset 0. Lines sit 100 characters
  // apart, the same spacing the hint window uses, and a missing block reads as an empty line.
  const wchar_t *hintLine(int line) {
    const auto *block = reinterpret_cast<const wchar_t *>(GetWindowLongPtrW(h_->hint_window, 0));
    return block ? block + 100 * line : L"";
  }
  HWND window_ = nullptr;
  qd_handle_type *h_ = nullptr;
};

TEST_F(HintWindowTest, OneLineHintFitsTheTextWithDigitsAsC) {
  qd_hint_show(h_, L"Length 12.50 m", L"", -1, -1);
  ASSERT_NE(nullptr, h_->hint_window);
  HDC dc = GetDC(window_);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE text;
  // The expected size is the text's extent with every digit measured as C, in the default GUI font
  // the hint paints with, plus 8 pixels in each direction.
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Length CC.CC m", 14, &text));
  ReleaseDC(window_, dc);
  POINT pointer;
  GetCursorPos(&pointer);
  const RECT r = hintRect();
  EXPECT_EQ(text.cx + 8, r.right - r.left);
  EXPECT_EQ(text.cy + 8, r.bottom - r.top);
  // Both sides negative: the bottom-right corner at the pointer.
  EXPECT_EQ(pointer.x, r.right);
  EXPECT_EQ(pointer.y, r.bottom);
  // qd_hint_hide is given the view by its handle here and by its window in the polyline test;
  // either way hint_window is cleared.
  qd_hint_hide(nullptr, h_);
  EXPECT_EQ(nullptr, h_->hint_window);
}

TEST_F(HintWindowTest, PolylineHintShowsTheOffsetsFromTheLastPoint) {
  // With a polyline running and one input point, a hover tick shows dX and dY from that point to
  // the cursor. Zero decimals make the texts 10 and -5.
  h_->running_command = QD_CMD_POLYLINE;
  h_->dimension_decimals = 0;
  const gm_point last = {0, 0, 0}, pointer = {10, -5, 0};
  qdarray_append(&h_->input_points, &last);
  qd_world_to_view(h_, &pointer, &h_->polyline.cursor.x, &h_->polyline.cursor.y);
  qd_hover_timer_tick(h_);
  ASSERT_NE(nullptr, h_->hint_window);
  EXPECT_STREQ(L"dX=10", hintLine(0));
  EXPECT_STREQ(L"dY=-5", hintLine(1));
  POINT at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, hintRect().left);  // right of the pointer
  EXPECT_EQ(at.y, hintRect().top);   // and below it
  qd_hint_hide(window_, nullptr);
  EXPECT_EQ(nullptr, h_->hint_window);
}

// Host callback that answers the snap-hover code by filling all QD_PROMPT_CHARS of snap_tip1 with
// 'x', leaving no terminator inside the field.
int fillTipToTheBrim(qd_handle_type *h, int code, uintptr_t, intptr_t) {
  if (code == QD_HOST_SNAP_HOVER) std::wmemset(h->snap_tip1, L'x', QD_PROMPT_CHARS);
  return 0;
}

TEST_F(HintWindowTest, HostTipFillingItsFieldIsCutToTheLine) {
  h_->host_callback = fillTipToTheBrim;
  qd_enable_fnc(h_, QD_FNC_HOVER_HINTS);
  h_->osnap.on = 1;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window_, &p);
  // The candidate sits at the pointer's client position, so the hover tick finds it under the
  // cursor.
  const qd_snap_candidate c = {{0, 0, 0}, p.x, p.y, 1, 0, 4};
  qdarray_append(&h_->osnap.candidates, &c);
  qd_hover_timer_tick(h_);
  ASSERT_NE(nullptr, h_->hint_window);
  // The first line is cut to 99 characters, which leaves room for a terminator. The second tip
  // line stays empty.
  EXPECT_EQ(99u, wcsnlen(hintLine(0), 100));
  EXPECT_EQ(L'\0', hintLine(1)[0]);
}

}  // namespace
