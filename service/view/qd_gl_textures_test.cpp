// Textures of the face picture: the image checks, registration by id and
// the texture-coordinate factors.
#include <cstring>
#include <vector>

#include "qd_gl.h"
#include "qd_image_testutil.h"
#include "qd_testutil.h"
#include "qd_textures.h"

namespace {

using TextureTest = QdViewTest;

// Drops the 14-byte file header so the data starts at the info header.
std::vector<unsigned char> bareHeader(const std::vector<unsigned char> &file) {
  return std::vector<unsigned char>(file.begin() + 14, file.end());
}

// Each failure stops at its own check: a 60-wide side gives -1, 8 bits gives -2, one byte short of
// the pixels gives -3.
TEST_F(TextureTest, BitmapChecksFollowSizeDepthAndPixelBytes) {
  EXPECT_EQ(0, qd_check_texture_dib(qdTestBmpBytes(64, 32, 24).data(), 64 * 32 * 3 + 54));
  std::vector<unsigned char> odd = qdTestBmpBytes(60, 64, 24);
  EXPECT_EQ(-1, qd_check_texture_dib(odd.data(), static_cast<int>(odd.size())));
  std::vector<unsigned char> grey = qdTestBmpBytes(64, 64, 8);
  EXPECT_EQ(-2, qd_check_texture_dib(grey.data(), static_cast<int>(grey.size())));
  std::vector<unsigned char> shortOne = qdTestBmpBytes(64, 64, 24);
  EXPECT_EQ(-3, qd_check_texture_dib(shortOne.data(), static_cast<int>(shortOne.size()) - 1));
  // A bare header without the file header is read the same way.
  std::vector<unsigned char> bare = bareHeader(qdTestBmpBytes(16, 8, 24));
  EXPECT_EQ(0, qd_check_texture_dib(bare.data(), static_cast<int>(bare.size())));
  // Unreadable headers.
  const unsigned char junk[] = {'B', 'M', 1, 2, 3};
  // Past "BM" the five bytes leave a negative available length, so the check ends at -1.
  EXPECT_EQ(-1, qd_check_texture_dib(junk, sizeof junk));
  EXPECT_EQ(-1, qd_check_texture_dib(nullptr, 100));
}

// Sides 2 and 2048 lie just outside the accepted range and must fail on either axis.
TEST_F(TextureTest, EveryPowerOfTwoFromFourTo1024IsATextureSide) {
  for (int side = 2; side <= 2048; side *= 2) {
    const bool fits = side >= 4 && side <= 1024;
    std::vector<unsigned char> wide = qdTestBmpBytes(side, 4, 24);
    std::vector<unsigned char> tall = qdTestBmpBytes(4, side, 24);
    EXPECT_EQ(fits ? 0 : -1, qd_check_texture_dib(wide.data(), static_cast<int>(wide.size())))
        << side;
    EXPECT_EQ(fits ? 0 : -1, qd_check_texture_dib(tall.data(), static_cast<int>(tall.size())))
        << side;
  }
}

TEST_F(TextureTest, PngChecksOpenTheImageAndItsSides) {
  std::vector<unsigned char> square = qdTestPngBytes(128, 128, 0xFF336699);
  ASSERT_FALSE(square.empty());
  EXPECT_EQ(0, qd_check_texture_dib(square.data(), static_cast<int>(square.size())));
  std::vector<unsigned char> odd = qdTestPngBytes(100, 128, 0xFF336699);
  EXPECT_EQ(-1, qd_check_texture_dib(odd.data(), static_cast<int>(odd.size())));
  // The first 40 bytes keep the PNG signature, so the PNG path is taken but decoding fails, giving
  // -4.
  std::vector<unsigned char> broken(square.begin(), square.begin() + 40);
  EXPECT_EQ(-4, qd_check_texture_dib(broken.data(), static_cast<int>(broken.size())));
}

TEST_F(TextureTest, IdsCountOnAndReplaceTheirEntry) {
  qd_handle_type *h = windowless(50, 50);
  std::vector<unsigned char> bmp = qdTestBmpBytes(8, 4, 24);
  const int n = static_cast<int>(bmp.size());
  // Id 0 takes the largest id plus one: 1 on the empty list, then 6 after the explicit 5.
  EXPECT_EQ(1, qd_create_texture(h, 0, bmp.data(), n, 0, 0.0, 0.0));
  EXPECT_EQ(5, qd_create_texture(h, 5, bmp.data(), n, 0, 0.0, 0.0));
  EXPECT_EQ(6, qd_create_texture(h, 0, bmp.data(), n, 0, 0.0, 0.0));
  EXPECT_EQ(3, h->textures.count);

  // The same id again: one entry, the new image and settings.
  std::vector<unsigned char> png = qdTestPngBytes(16, 32, 0x80FF0000);
  // Replacing with a PNG also changes size, flags and lengths, while the count stays 3.
  EXPECT_EQ(5, qd_create_texture(h, 5, png.data(), static_cast<int>(png.size()), 0x21, 250.0,
                                 500.0));
  EXPECT_EQ(3, h->textures.count);
  qd_texture_record t = {};
  ASSERT_GE(qd_texture_index(h, 5, &t), 0);
  EXPECT_EQ(16, t.width);
  EXPECT_EQ(32, t.height);
  EXPECT_EQ(0x21, t.setting);
  EXPECT_DOUBLE_EQ(250.0, t.scale_u);
  // The first texel of a one-colour PNG holds that colour as red, green, blue, alpha.
  const unsigned char rgba[4] = {255, 0, 0, 0x80};
  EXPECT_EQ(0, std::memcmp(rgba, t.pixels, 4));

  EXPECT_EQ(0, qd_release_textures(h));
  EXPECT_EQ(0, h->textures.count);
  // After release the list is empty, so automatic ids start again at 1.
  EXPECT_EQ(1, qd_create_texture(h, 0, bmp.data(), n, 0, 0.0, 0.0));
}

TEST_F(TextureTest, BitmapTexelsAreRgbaInTheBitmapsRowOrder) {
  qd_handle_type *h = windowless(50, 50);
  std::vector<unsigned char> bmp = qdTestBmpBytes(4, 8, 24);
  ASSERT_EQ(2, qd_create_texture(h, 2, bmp.data(), static_cast<int>(bmp.size()), 0, 0, 0));
  qd_texture_record t = {};
  qd_texture_index(h, 2, &t);
  // Texel (x 3, file row 2): red x * 7, green row * 5, blue 200, opaque.
  const unsigned char *p = t.pixels + 4 * (2 * 4 + 3);
  EXPECT_EQ(21, p[0]);
  EXPECT_EQ(10, p[1]);
  EXPECT_EQ(200, p[2]);
  EXPECT_EQ(255, p[3]);
}

TEST_F(TextureTest, PngTexelsAreStoredLikeABitmapsBottomRowFirst) {
  qd_handle_type *h = windowless(50, 50);
  std::vector<unsigned char> png = qdTestPngBytesTopRow(4, 8, 0xFF000000, 0xFF00FF00);
  ASSERT_EQ(1, qd_create_texture(h, 1, png.data(), static_cast<int>(png.size()), 0, 0, 0));
  qd_texture_record t = {};
  qd_texture_index(h, 1, &t);
  const unsigned char green[4] = {0, 255, 0, 255}, black[4] = {0, 0, 0, 255};
  for (int x = 0; x < 4; ++x) {
    // The PNG's top row must end in texel row 7, the bottom row in row 0.
    EXPECT_EQ(0, std::memcmp(green, t.pixels + 4 * (7 * 4 + x), 4)) << x;  // the last row
    EXPECT_EQ(0, std::memcmp(black, t.pixels + 4 * x, 4)) << x;
  }
}

TEST_F(TextureTest, RefusedTexturesLeaveTheListAlone) {
  qd_handle_type *h = windowless(50, 50);
  std::vector<unsigned char> odd = qdTestBmpBytes(12, 4, 24);
  std::vector<unsigned char> bmp = qdTestBmpBytes(4, 4, 24);
  const int n = static_cast<int>(bmp.size());
  EXPECT_EQ(-1, qd_create_texture(h, 0, odd.data(), static_cast<int>(odd.size()), 0, 0, 0));
  // Nine bytes is under the ten-byte minimum and is refused before the bitmap is read.
  EXPECT_EQ(-1, qd_create_texture(h, 0, bmp.data(), 9, 0, 0, 0));
  EXPECT_EQ(-1, qd_create_texture(h, 0, nullptr, n, 0, 0, 0));
  EXPECT_EQ(-1, qd_create_texture(nullptr, 0, bmp.data(), n, 0, 0, 0));
  EXPECT_EQ(-1, qd_create_texture(h, -4, bmp.data(), n, 0, 0, 0));
  // None of the refusals added an entry.
  EXPECT_EQ(0, h->textures.count);
  EXPECT_EQ(-1, qd_release_textures(nullptr));
}

// Each row traces one branch: 0x02 | 0x10 with 400 / 150 and 300 / 70 rounds up to 3 and 5
// repeats; a u extent under 0.001 falls back to 1 / length; a zero v length stretches over b; tiny
// lengths and extents both end at 1.0.
TEST_F(TextureTest, FactorsFollowTheMappingFlags) {
  struct Case {
    short flags;
    double u_length, v_length, a, b, u, v;
  } cases[] = {
      {0x00, 100, 100, 400, 300, 1.0, 1.0},                // model units
      {0x01 | 0x08, 100, 50, 400, 300, 0.01, 0.02},        // repeat every length
      {0x04 | 0x20, 100, 50, 400, 200, 1 / 400., 1 / 200.},  // stretch once
      {0x02 | 0x10, 150, 70, 400, 300, 3 / 400., 5 / 300.},  // whole repeats
      {0x02, 150, 0, 0.0005, 300, 1 / 150., 1 / 300.},     // no extent; v length 0
      {0x01 | 0x40, 200, 10, 400, 300, 0.005, 0.005},      // v takes u
      {0x01, 0.0005, 0, 0.0001, 0.0001, 1.0, 1.0},         // tiny lengths and extents
  };
  for (const Case &c : cases) {
    qd_texture_record t = {};
    t.setting = c.flags;
    t.scale_u = c.u_length;
    t.scale_v = c.v_length;
    double u = 0, v = 0;
    qd_gl_texture_factors(&t, c.a, c.b, &u, &v);
    EXPECT_DOUBLE_EQ(c.u, u) << c.flags;
    EXPECT_DOUBLE_EQ(c.v, v) << c.flags;
  }
}

}  // namespace
