// The output entry points: PNG files of windowless views (arguments checked
// before the file is touched, the target replaced only on success), painting
// through GDI+, picking without a window, images in memory.
#include <gtest/gtest.h>

#include "gm_model.h"
#include "qd_image_testutil.h"
#include "qd_objects.h"
#include "qd_output.h"
#include "qd_output_testutil.h"
#include "qd_radiator_picture.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_zoom.h"

namespace {

class QdOutputTest : public QdViewTest {
 protected:
  // The test folder is created and emptied so that othersThan sees only files made by the current
  // test.
  void SetUp() override {
    QdViewTest::SetUp();
    folder_ = qdTempFolder() + L"\\qd_output_test";
    CreateDirectoryW(folder_.c_str(), nullptr);
    for (const std::wstring &name : qdFilesStartingWith(folder_, L""))
      DeleteFileW((folder_ + L"\\" + name).c_str());
  }
  void TearDown() override {
    // Destroying the parent also destroys the view window made by windowView.
    if (parent_) DestroyWindow(parent_);
    QdViewTest::TearDown();
  }
  std::wstring path(const wchar_t *name) const { return folder_ + L"\\" + name; }
  // Files of the folder other than the named one: temporary files left over.
  size_t othersThan(const wchar_t *name) const {
    size_t n = 0;
    for (const std::wstring &f : qdFilesStartingWith(folder_, L""))
      if (f != L"." && f != L".." && f != name) ++n;
    return n;
  }
  qd_handle_type *windowView() {
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    HWND window = nullptr;
    return qd_create_wnd(parent_, &window, 0, 0, 200, 100, nullptr);
  }
  // The radiator as the view's one object, fitted into the view.
  void addRadiator(qd_handle_type *h) {
    gm_model radiator{};
    qdBuildRadiatorPicture(&radiator);
    const double origin[3] = {0, 0, 0};
    ASSERT_GT(qd_obj_add_ex(h, 0, origin, nullptr, nullptr, &radiator, 1, 0), 0);
    gm_model_release(&radiator);
    // The direction (0.5, 0.5, -0.70710678) is of unit length, since 0.25 + 0.25 + 0.5 = 1.
    // qd_zoom_extents then fits the radiator into the viewport.
    const double direction[3] = {0.5, 0.5, -0.70710678}, up[3] = {0, 0, 1};
    qd_viewdir_set(h, direction, up);
    qd_zoom_extents(h);
  }
  std::wstring folder_;
  HWND parent_ = nullptr;
};

TEST_F(QdOutputTest, AnEmptyViewGivesAnAllWhiteArgbPng) {
  // 10 by 10 is the smallest viewport accepted. An empty view that is not in picture mode 1 is
  // cleared to opaque white.
  qd_handle_type *h = windowless(10, 10);
  ASSERT_EQ(qd_draw_to_png(h, path(L"white.png").c_str()), 0);
  QdDecodedPng png;
  ASSERT_TRUE(qdReadPngFile(path(L"white.png"), &png));
  EXPECT_EQ(png.width, 10);
  EXPECT_EQ(png.height, 10);
  EXPECT_EQ(png.colourType, 6);  // RGBA: the picture keeps its alpha channel
  for (unsigned pixel : png.argb) ASSERT_EQ(pixel, 0xFFFFFFFFu);
  // The temporary file was moved onto the target, so nothing else remains.
  EXPECT_EQ(othersThan(L"white.png"), 0u);
}

TEST_F(QdOutputTest, RefusedCallsLeaveAnExistingFileAlone) {
  const std::wstring target = path(L"keep.png");
  qdWriteFileBytes(target, "the caller's old picture");
  const struct {
    int width, height;
  } small[] = {{9, 100}, {100, 9}};
  // Widths or heights of 9 are below the minimum of 10 and are refused with -1. A view with a
  // window is refused with -3.
  for (const auto &s : small) EXPECT_EQ(qd_draw_to_png(windowless(s.width, s.height), target.c_str()), -1);
  EXPECT_EQ(qd_draw_to_png(windowView(), target.c_str()), -3);
  EXPECT_EQ(qd_draw_to_png(nullptr, target.c_str()), -1);
  qd_handle_type *h = windowless(50, 50);
  EXPECT_EQ(qd_draw_to_png(h, nullptr), -1);
  EXPECT_EQ(qd_draw_to_png(h, L""), -1);
  std::vector<unsigned char> bytes = qdReadFileBytes(target);
  // Every refusal here happens before a temporary file is made, so the old bytes survive and no
  // leftover appears.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the caller's old picture");
  EXPECT_EQ(othersThan(L"keep.png"), 0u);
}

TEST_F(QdOutputTest, ASavedPictureReplacesTheTarget) {
  const std::wstring target = path(L"replace.png");
  qdWriteFileBytes(target, "old");
  qd_handle_type *h = windowless(120, 80);
  addRadiator(h);
  ASSERT_EQ(qd_draw_to_png(h, target.c_str()), 0);
  QdDecodedPng png;
  ASSERT_TRUE(qdReadPngFile(target, &png));
  EXPECT_EQ(png.width, 120);
  int drawn = 0;
  for (unsigned pixel : png.argb) drawn += pixel != 0xFFFFFFFFu;
  EXPECT_GT(drawn, 100);  // the radiator's lines
  EXPECT_EQ(othersThan(L"replace.png"), 0u);
}

TEST_F(QdOutputTest, AnUnwritableTargetFailsWithoutLeftovers) {
  qd_handle_type *h = windowless(20, 20);
  // A missing folder makes the temporary file fail, so -1 is returned and the folder stays empty.
  EXPECT_EQ(qd_draw_to_png(h, path(L"no such folder\\x.png").c_str()), -1);
  EXPECT_EQ(othersThan(L""), 0u);
}

TEST_F(QdOutputTest, HdcThroughGdiplus) {
  qd_handle_type *h = windowless(100, 100);
  addRadiator(h);
  QdTestCanvas canvas(100, 100);
  PatBlt(canvas.dc(), 0, 0, 100, 100, WHITENESS);
  EXPECT_EQ(qd_draw_to_hdc_plus(h, canvas.dc()), 0);
  int drawn = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) drawn += canvas.pixel(x, y) != 0xFFFFFFu;
  EXPECT_GT(drawn, 50);
  EXPECT_EQ(qd_draw_to_hdc_plus(nullptr, canvas.dc()), -1);
  // The handle is checked before the graphics pointer, so a null handle gives -1 even with null
  // graphics.
  EXPECT_EQ(qd_draw_to_gdiplus(nullptr, nullptr), -1);
}

TEST_F(QdOutputTest, PickingWithoutAWindowGivesTheViewItsModeBack) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_GL_PICK));
  int id = 77;
  // An empty view has nothing to pick, so the result is 0 and the id is cleared. FacePickMode then
  // restores mode 0 and leaves GL picking off.
  EXPECT_EQ(qd_obj_find_without_wnd(h, 50, 50, 0, 0, &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(qd_picmode_get(h), 0);
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_GL_PICK));
  id = 5;
  // The id is zeroed first, so even a refused call leaves it 0.
  EXPECT_EQ(qd_obj_find_without_wnd(windowless(9, 50), 5, 5, 0, 0, &id), -1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(qd_obj_find_without_wnd(windowView(), 5, 5, 0, 0, &id), -1);
  EXPECT_EQ(qd_obj_find_without_wnd(nullptr, 5, 5, 0, 0, &id), -1);
}

TEST_F(QdOutputTest, PickingFindsTheObjectUnderThePixel) {
  qd_handle_type *h = windowless(100, 100);
  addRadiator(h);
  int id = 0;
  EXPECT_EQ(qd_obj_find_without_wnd(h, 50, 50, 0, 0, &id), 1);
  // The radiator is the first object added, so it got id 1. The centre pixel hits it and the
  // corner pixel misses.
  EXPECT_EQ(id, 1);
  EXPECT_EQ(qd_picmode_get(h), 0);
  EXPECT_EQ(qd_obj_find_without_wnd(h, 1, 1, 0, 0, &id), 0);
  EXPECT_EQ(id, 0);
}

TEST_F(QdOutputTest, ImagesInMemory) {
  const std::vector<unsigned char> bmp = qdTestBmpBytes(4, 3, 24);
  int w = -1, ht = -1;
  EXPECT_EQ(qd_bitmap_get_size_pix(bmp.data(), (int)bmp.size(), &w, &ht), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(ht, 3);
  const unsigned char junk[20] = {1, 2, 3};
  // Undecodable bytes give -1 and set both sizes to 0.
  EXPECT_EQ(qd_bitmap_get_size_pix(junk, sizeof junk, &w, &ht), -1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(ht, 0);

  QdTestCanvas canvas(20, 20);
  PatBlt(canvas.dc(), 0, 0, 20, 20, WHITENESS);
  // A length of 9 is below the 10-byte minimum, so nothing is drawn.
  EXPECT_EQ(qd_bitmap_draw_plus(canvas.dc(), bmp.data(), 9, 0, 0, 20, 20, 0), -1);
  EXPECT_EQ(canvas.pixel(10, 10), 0xFFFFFFu);  // untouched
  EXPECT_EQ(qd_bitmap_draw_plus(nullptr, bmp.data(), (int)bmp.size(), 0, 0, 20, 20, 0), -1);
  EXPECT_EQ(qd_bitmap_draw_plus(canvas.dc(), nullptr, 100, 0, 0, 20, 20, 0), -1);
  // These 20 bytes pass the length check but do not decode as an image.
  EXPECT_EQ(qd_bitmap_draw_plus(canvas.dc(), junk, sizeof junk, 0, 0, 20, 20, 0), -1);
  EXPECT_EQ(qd_bitmap_draw_plus(canvas.dc(), bmp.data(), (int)bmp.size(), 0, 0, 20, 20, 0), 0);
  EXPECT_NE(canvas.pixel(10, 10), 0xFFFFFFu);
}

}  // namespace
