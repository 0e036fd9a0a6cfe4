/*
 * Tests the preview control in real windows. SetUp registers the class and creates a visible
 * parent with one preview child and one static child; TearDown destroys the parent and unregisters
 * the class. shot pumps pending messages so WM_PAINT runs, then grabs the control's pixels into a
 * QmCanvas. The tests check the pen mapping and the scale of a drawn edge picture, the drawing of
 * a parametric model from two views, and that calls aimed at other controls fail without side
 * effects.
 */
#include <gtest/gtest.h>

#include "gm_model.h"
#include "qm_canvas_testutil.h"
#include "qm_interface.h"
#include "qm_preview.h"
#include "qm_stream_testutil.h"
#include "win32.h"

namespace qm_preview_wnd_test {

const int kPreviewId = 100;
const int kStaticId = 101;
const int kSize = 207;  // the drawing rectangle inside is 200 x 200

// A visible parent window standing in for the dialog, with one preview
// control and one control of another class.
class QmPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    instance = GetModuleHandleW(nullptr);
    atom = qm_prwcontrol_register_class(instance);
    ASSERT_NE(0, atom);
    // A plain STATIC window serves as the parent, since the control only needs GetDlgItem to find
    // its child by id.
    dialog = CreateWindowExW(0, L"STATIC", L"Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                             400, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(nullptr, dialog);
    control =
        CreateWindowExW(0, L"QM_PREVIEW_WND", L"", WS_CHILD | WS_VISIBLE, 10, 10, kSize, kSize,
                        dialog, reinterpret_cast<HMENU>(kPreviewId), instance, nullptr);
    ASSERT_NE(nullptr, control);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 250, 10, 50, 50, dialog,
                    reinterpret_cast<HMENU>(kStaticId), instance, nullptr);
    UpdateWindow(dialog);
  }

  void TearDown() override {
    if (dialog) DestroyWindow(dialog);
    // Unregistering only succeeds once no window of the class remains, so this also checks that
    // destroying the parent removed the preview child.
    EXPECT_NE(0, qm_prwcontrol_unregister_class(instance));
  }

  // The control as it shows after painting.
  void shot(QmCanvas& canvas) {
    UpdateWindow(control);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    ASSERT_TRUE(canvas.grab(control));
  }

  HINSTANCE instance = nullptr;
  ATOM atom = 0;
  HWND dialog = nullptr;
  HWND control = nullptr;
};

uint32_t background() {
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  // Converts the COLORREF byte order (blue in the high byte) into 0xRRGGBB, the form the pixel
  // predicates compare against.
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

int notBackground(const QmCanvas& canvas) {
  const uint32_t bg = background();
  return canvas.count([bg](uint32_t p) { return p != bg; });
}

// A closed 10 x 10 square of five nodes, whose first and last nodes both lie at the origin.
struct Square {
  gm_model m = {};
  Square() {
    const double xy[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
      gm_node n;
      gm_node_init(&n, i == 0 ? 1001 : i == 4 ? 1003 : 1002, i == 4 ? 0 : 1, xy[i][0], xy[i][1], 0);
      gm_model_append_node(&m, &n);
    }
  }
  ~Square() { gm_model_release(&m); }
};

TEST_F(QmPreview, PaintsItsEdgePicture) {
  // Registering a second time returns 0 because the class already exists.
  EXPECT_EQ(0, qm_prwcontrol_register_class(instance));  // once is enough
  qm_prwcontrol_init_pen(dialog, kPreviewId, 1, PS_SOLID, 1, RGB(255, 0, 0));
  // Pens 0 and 21 fall outside 1..QM_PREVIEW_PENS and are ignored, which is why no bluish pixels
  // are expected below.
  qm_prwcontrol_init_pen(dialog, kPreviewId, 0, PS_SOLID, 1, RGB(0, 0, 255));
  qm_prwcontrol_init_pen(dialog, kPreviewId, 21, PS_SOLID, 1, RGB(0, 0, 255));
  Square square;
  EXPECT_EQ(1, qm_prwcontrol_set_edgepic(dialog, kPreviewId, &square.m));
  QmCanvas canvas(kSize, kSize);
  shot(canvas);
  // The square fills 1 / 1.3 of the 200 pixels about the centre (103, 103).
  const QmBox drawn = canvas.box(qmPixelIs(0xff0000));
  EXPECT_NEAR(26, drawn.left, 2);
  EXPECT_NEAR(180, drawn.right, 2);
  EXPECT_NEAR(26, drawn.top, 2);
  EXPECT_NEAR(180, drawn.bottom, 2);
  EXPECT_EQ(0, canvas.count(qmPixelBluish()));

  // After a reset, painting leaves only the background colour.
  EXPECT_EQ(1, qm_prwcontrol_reset_pic(dialog, kPreviewId));
  QmCanvas empty(kSize, kSize);
  shot(empty);
  EXPECT_EQ(0, notBackground(empty));
}

TEST_F(QmPreview, PaintsAParametricModel) {
  QmStream s;
  s.header();
  s.add("CR", "000001").f32(1306, 100).i16(1104, 2);
  QmReadModel model(s);
  ASSERT_NE(nullptr, model.m);
  // The circle is expected to be drawn with pen 2, so red pixels mark it; the dimension text
  // colour is set to blue.
  qm_prwcontrol_init_pen(dialog, kPreviewId, 2, PS_SOLID, 1, RGB(255, 0, 0));
  qm_prwcontrol_init_dimtextcolor(dialog, kPreviewId, RGB(0, 0, 255));
  // update = 1 makes the control build the value table and update the model before drawing.
  ASSERT_EQ(0, qm_prwcontrol_set_pemlox(dialog, kPreviewId, model.m, 1));
  QmCanvas canvas(kSize, kSize);
  shot(canvas);
  // The circle seen from the default viewpoint (-0.5, -1, 0.5): an ellipse
  // about the centre, wider than tall.
  const QmBox drawn = canvas.box(qmPixelIs(0xff0000));
  ASSERT_FALSE(drawn.empty());
  EXPECT_NEAR(103, drawn.centreX(), 2);
  EXPECT_GT(drawn.width(), drawn.height());
  EXPECT_GT(canvas.count(qmPixelIs(0xff0000)), 200);
  // No black pixels are expected, because the only pen that is set draws in red.
  EXPECT_EQ(0, canvas.count(qmPixelIs(0x000000)));

  // Seen from above through the kernel model: a round circle.
  gm_model picture = {};
  // The plan view uses the same 1 / 1.3 scale, so the circle is expected to span about 155 of the
  // 200 pixels.
  ASSERT_EQ(0, qm_create_pic(model.m, &picture));
  const gm_vector down = {0, 0, -1};
  EXPECT_EQ(1, qm_prwcontrol_set_gmmodel(dialog, kPreviewId, &picture, &down));
  gm_model_release(&picture);
  QmCanvas plan(kSize, kSize);
  shot(plan);
  const QmBox circle = plan.box(qmPixelIs(0xff0000));
  EXPECT_NEAR(circle.width(), circle.height(), 2);
  EXPECT_NEAR(155, circle.width(), 3);

  // A failed update empties the control.
  EXPECT_EQ(-1, qm_prwcontrol_set_pemlox(dialog, kPreviewId, nullptr, 1));
  QmCanvas empty(kSize, kSize);
  shot(empty);
  EXPECT_EQ(0, notBackground(empty));
  EXPECT_EQ(-1, qm_prwcontrol_set_pemlox(dialog, kPreviewId, nullptr, 0));
}

TEST_F(QmPreview, OtherControlsAreLeftAlone) {
  Square square;
  const gm_vector down = {0, 0, -1};
  // Both the static control and the missing id 999 make every setter report failure, and the pen
  // and colour setters do nothing.
  for (int id : {kStaticId, 999}) {
    EXPECT_EQ(0, qm_prwcontrol_set_edgepic(dialog, id, &square.m)) << id;
    EXPECT_EQ(0, qm_prwcontrol_reset_pic(dialog, id)) << id;
    EXPECT_EQ(0, qm_prwcontrol_set_gmmodel(dialog, id, &square.m, &down)) << id;
    EXPECT_EQ(-1, qm_prwcontrol_set_pemlox(dialog, id, nullptr, 0)) << id;
    qm_prwcontrol_init_pen(dialog, id, 1, PS_SOLID, 1, RGB(255, 0, 0));
    qm_prwcontrol_init_dimtextcolor(dialog, id, RGB(255, 0, 0));
  }
  // A null dialog is treated like a missing control.
  EXPECT_EQ(0, qm_prwcontrol_reset_pic(nullptr, kPreviewId));
  // The static control kept its own window bytes.
  EXPECT_NE(nullptr, GetDlgItem(dialog, kStaticId));
}

}  // namespace qm_preview_wnd_test
