// Bitmap object: a drawing in its memory bitmap saved as a ".bmp" file and
// read back by the system.
#include <gtest/gtest.h>

#include <stdint.h>

#include <memory>
#include <string>

#include "IImgConvert.h"
#include "runtime_testutil.h"

namespace {

uint32_t le32(const std::string& b, size_t at) {
  // Each byte goes through unsigned char so values of 0x80 and above do not spread sign bits.
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(BitmapObject, DrawingSavedAsBmpAndReadBack) {
  ScratchDir dir;
  std::string path = dir.path("Varno1.bmp");
  std::unique_ptr<IImgConvert> image(IImgConvert::get());
  ASSERT_TRUE(image);
  EXPECT_EQ(nullptr, image->GetDC());
  // An odd width of 41 makes each row need one padding byte.
  HDC dc = image->CreateBitmap(41, 30);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(dc, image->GetDC());
  RECT all = {0, 0, 41, 30};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(dc, 3, 4, RGB(255, 0, 0));
  // The far corner checks that the bottom-up row order is written the right way round.
  SetPixel(dc, 40, 29, RGB(0, 0, 255));
  ASSERT_EQ(0, image->SaveBmp(path.c_str()));

  std::string bytes = read_file(path);
  const uint32_t row = ((41 * 24 + 31) / 32) * 4;
  // 54 header bytes plus 30 rows of 124 bytes.
  ASSERT_EQ(54 + row * 30, bytes.size());
  EXPECT_EQ("BM", bytes.substr(0, 2));
  // Header offsets: 2 is the file size, 10 the start of the pixels, 18 the width and 22 the
  // height.
  EXPECT_EQ(bytes.size(), le32(bytes, 2));
  EXPECT_EQ(54u, le32(bytes, 10));
  EXPECT_EQ(41u, le32(bytes, 18));
  EXPECT_EQ(30u, le32(bytes, 22));

  // The system's own loader reads the file, so the pixel checks do not rest on this test's reading
  // of the format.
  HBITMAP loaded =
      static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(nullptr, loaded);
  HDC check = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(check, loaded);
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(check, 3, 4));
  EXPECT_EQ(RGB(0, 0, 255), GetPixel(check, 40, 29));
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(check, 0, 0));
  SelectObject(check, old);
  DeleteDC(check);
  DeleteObject(loaded);
}

TEST(BitmapObject, NoBitmapNoFile) {
  ScratchDir dir;
  std::unique_ptr<IImgConvert> image(IImgConvert::get());
  ASSERT_TRUE(image);
  EXPECT_EQ(-1, image->SaveBmp(dir.path("none.bmp").c_str()));
  // Both sizes are refused (0 is below 1 and 40000 above 32767). Each call leaves no bitmap, so
  // the save after them fails too.
  EXPECT_EQ(nullptr, image->CreateBitmap(0, 10));
  EXPECT_EQ(nullptr, image->CreateBitmap(10, 40000));
  EXPECT_EQ(-1, image->SaveBmp(dir.path("none.bmp").c_str()));
  // No failed save leaves a file behind.
  EXPECT_FALSE(file_exists(dir.path("none.bmp")));
  ASSERT_NE(nullptr, image->CreateBitmap(4, 4));
  // The folder does not exist, so the file cannot be opened.
  EXPECT_EQ(-1, image->SaveBmp(dir.path("no folder\\x.bmp").c_str()));
  EXPECT_EQ(-1, image->SaveBmp(nullptr));
}

}  // namespace
