// The GDI+ helpers: the PNG encoder, images through memory, texts and
// images drawn by fit mode.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qd_gdiplus_internal.h"
#include "qd_image_testutil.h"
#include "qd_testutil.h"

namespace {

using GdiplusTest = QdViewTest;

// Canvases are cleared to this value, and inkBox counts every pixel with any other value as ink.
const Gdiplus::ARGB kWhite = 0xFFFFFFFF;

struct Box {
  int left, top, width, height;
};

// The box of the pixels that are not white.
Box inkBox(Gdiplus::Bitmap &canvas) {
  // The starting values lie beyond any canvas, so the first ink pixel sets all four edges. A
  // canvas with no ink gives an all-zero box.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (int y = 0; y < static_cast<int>(canvas.GetHeight()); ++y) {
    for (int x = 0; x < static_cast<int>(canvas.GetWidth()); ++x) {
      Gdiplus::Color c;
      canvas.GetPixel(x, y, &c);
      if (c.GetValue() == kWhite) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Box{0, 0, 0, 0};
  // The edges are inclusive, hence the +1: ink only in column 5 gives width 1.
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// An exact match is required: a prefix of the type and an unknown type both give -1. A found
// encoder fills a class id with a non-zero first field.
TEST_F(GdiplusTest, PngEncoderIsFoundByItsExactType) {
  CLSID png = {};
  EXPECT_GE(getPngEncoderClsid(L"image/png", &png), 0);
  EXPECT_NE(0u, png.Data1);
  EXPECT_EQ(-1, getPngEncoderClsid(L"image/pn", &png));
  EXPECT_EQ(-1, getPngEncoderClsid(L"image/x-none", &png));
}

// A 7x5 image of one colour must keep its size and read back that exact ARGB value at an inner
// pixel. Releasing must null both fields.
TEST_F(GdiplusTest, ImageRoundTripsThroughMemory) {
  const std::vector<unsigned char> bytes = qdTestPngBytes(7, 5, 0xFF2040C0);
  ASSERT_GT(bytes.size(), 10u);
  MemoryImage image;
  ASSERT_TRUE(loadImageFromBytes(&image, bytes.data(), static_cast<int>(bytes.size())));
  ASSERT_NE(nullptr, image.bitmap);
  EXPECT_NE(nullptr, image.stream);
  EXPECT_EQ(7u, image.bitmap->GetWidth());
  EXPECT_EQ(5u, image.bitmap->GetHeight());
  Gdiplus::Color c;
  image.bitmap->GetPixel(3, 2, &c);
  EXPECT_EQ(0xFF2040C0u, c.GetValue());
  releaseMemoryImage(&image);
  EXPECT_EQ(nullptr, image.bitmap);
  EXPECT_EQ(nullptr, image.stream);
}

// Nine bytes of a valid PNG fall under the 10-byte minimum. Forty filler bytes fail decoding. In
// both cases the holder ends with no bitmap and no stream.
TEST_F(GdiplusTest, ShortOrBrokenBytesAreNoImage) {
  const std::vector<unsigned char> bytes = qdTestPngBytes(4, 4, 0xFF000000);
  MemoryImage image;
  EXPECT_FALSE(loadImageFromBytes(&image, bytes.data(), 9));
  std::vector<unsigned char> broken(40, 0x5A);
  EXPECT_FALSE(loadImageFromBytes(&image, broken.data(), static_cast<int>(broken.size())));
  EXPECT_EQ(nullptr, image.bitmap);
  EXPECT_EQ(nullptr, image.stream);
}

// Each case draws the same 200x100 image (ratio 0.5). Fit 2 in 100x100 centres a 100x50 image at y
// 25. Fit 3 in 400x400 keeps the natural size, centred at (100,150). Fit 1 ignores the given
// height of 10 and takes 50. Fit 0 stretches into the box. Fit 2 in 100x30 is limited by the
// height, giving 60x30 at x 20. Fit 5 behaves as fit 2.
TEST_F(GdiplusTest, ImagesLandByFitMode) {
  const std::vector<unsigned char> wide = qdTestPngBytes(200, 100, 0xFF000000);
  const struct {
    int x, y, width, height, fit;
    Box landed;
  } cases[] = {{0, 0, 100, 100, 2, {0, 25, 100, 50}}, {0, 0, 400, 400, 3, {100, 150, 200, 100}},
               {0, 0, 100, 10, 1, {0, 0, 100, 50}},   {10, 20, 60, 30, 0, {10, 20, 60, 30}},
               {0, 0, 100, 30, 2, {20, 0, 60, 30}},   {0, 0, 100, 100, 5, {0, 25, 100, 50}}};
  for (const auto &c : cases) {
    // A fresh canvas for each case, larger than every landed box, so no ink from an earlier case
    // is measured.
    Gdiplus::Bitmap canvas(420, 420, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&canvas);
    g.Clear(Gdiplus::Color(kWhite));
    ASSERT_EQ(0, drawImageBytes(&g, wide.data(), static_cast<int>(wide.size()), c.x, c.y, c.width,
                                c.height, c.fit));
    const Box b = inkBox(canvas);
    // Scaled edges may blend to white by a pixel.
    EXPECT_NEAR(c.landed.left, b.left, 1) << "fit " << c.fit;
    EXPECT_NEAR(c.landed.top, b.top, 1) << "fit " << c.fit;
    EXPECT_NEAR(c.landed.width, b.width, 1) << "fit " << c.fit;
    EXPECT_NEAR(c.landed.height, b.height, 1) << "fit " << c.fit;
  }
  // A 1-pixel-wide image must be refused by a fit mode, drawn with fit 0, and refused when only 9
  // of its bytes are given.
  const std::vector<unsigned char> thin = qdTestPngBytes(1, 5, 0xFF000000);
  Gdiplus::Bitmap canvas(20, 20, PixelFormat32bppARGB);
  Gdiplus::Graphics g(&canvas);
  EXPECT_EQ(-1, drawImageBytes(&g, thin.data(), static_cast<int>(thin.size()), 0, 0, 10, 10, 2));
  EXPECT_EQ(0, drawImageBytes(&g, thin.data(), static_cast<int>(thin.size()), 0, 0, 10, 10, 0));
  EXPECT_EQ(-1, drawImageBytes(&g, thin.data(), 9, 0, 0, 10, 10, 0));
}

// True when the ink straddles the anchor column at x 100; acrossY does the same for the anchor
// row.
bool acrossX(const Box &b) { return b.left < 100 && b.left + b.width > 100; }
bool acrossY(const Box &b) { return b.top < 100 && b.top + b.height > 100; }

// Every case draws at the anchor (100,100) of a 200x200 canvas. The ink's box must sit on the
// expected side of the anchor, and the graphics must be left with an identity transform.
TEST_F(GdiplusTest, TextsAlignAndTurnAboutTheirAnchor) {
  // The text is a fixed word at 20 pixels, so a turn shows up as the ink's box becoming taller
  // than it is wide.
  Gdiplus::FontFamily family(L"Arial");
  Gdiplus::Font font(&family, 20.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF000000));
  struct Case {
    float angle;
    int flags;
    bool (*placed)(const Box &);
  } cases[] = {
      // 34: centred horizontally, above the anchor (bottom alignment).
      {0.0f, 34, [](const Box &b) { return acrossX(b) && b.top + b.height <= 101; }},
      // 20: left of the anchor (a glyph may overhang by a few pixels),
      // centred vertically.
      {0.0f, 20, [](const Box &b) { return acrossY(b) && b.left + b.width <= 105 && b.left < 70; }},
      // 0.05 degrees is no turn: 10 is centred, below the anchor.
      {0.05f, 10, [](const Box &b) { return acrossX(b) && b.top >= 99 && b.width > b.height; }},
      // 90 degrees turns the text upwards about the anchor: its top is now
      // on the right.
      {90.0f, 10, [](const Box &b) { return acrossY(b) && b.left >= 99 && b.height > b.width; }},
  };
  for (const Case &c : cases) {
    Gdiplus::Bitmap canvas(200, 200, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&canvas);
    g.Clear(Gdiplus::Color(kWhite));
    EXPECT_EQ(Gdiplus::Ok,
              drawTextAt(&g, &font, &brush, c.angle, c.flags, 100.0f, 100.0f, L"Talvo"));
    Gdiplus::Matrix transform;
    g.GetTransform(&transform);
    // drawTextAt resets the transform after a turned text; this catches a rotation leaking into
    // later drawing.
    EXPECT_TRUE(transform.IsIdentity()) << c.angle;
    const Box b = inkBox(canvas);
    // A zero width means nothing was drawn at all, which would make the placement checks
    // meaningless.
    EXPECT_GT(b.width, 0) << c.angle;
    EXPECT_TRUE(c.placed(b)) << "angle " << c.angle << " flags " << c.flags << ": " << b.left << ","
                             << b.top << " " << b.width << "x" << b.height;
  }
}

}  // namespace
