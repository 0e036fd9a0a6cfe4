// Image files made in memory for the view engine's tests: PNG images through
// the GDI+ encoder and 24-bit (or other) bitmap files written byte by byte,
// and a memory device context over a 32-bit bitmap to draw into.
#pragma once

#include <vector>

#include "win32.h"

#include <objidl.h>
#include <gdiplus.h>

// A PNG file of a w x h image of one colour; empty when it cannot be made.
std::vector<unsigned char> qdTestPngBytes(int w, int h, Gdiplus::ARGB colour);
// The same with the top row in another colour.
std::vector<unsigned char> qdTestPngBytesTopRow(int w, int h, Gdiplus::ARGB colour,
                                                Gdiplus::ARGB top);

// A bitmap file ("BM", 40-byte header) of w x h pixels at bits per pixel;
// 24-bit pixels are b, g, r of (x * 7, y * 5, 200) bottom row first; other
// depths get a grey palette and zero pixels.
std::vector<unsigned char> qdTestBmpBytes(int w, int h, int bits);

// A w x h top-down 32-bit bitmap selected into a memory device context.
class QdTestCanvas {
 public:
  QdTestCanvas(int w, int h);
  ~QdTestCanvas();
  QdTestCanvas(const QdTestCanvas &) = delete;
  QdTestCanvas &operator=(const QdTestCanvas &) = delete;
  HDC dc() const { return dc_; }
  // 0x00RRGGBB of the pixel at (x, y), y from the top.
  unsigned pixel(int x, int y) const;
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  unsigned *bits_ = nullptr;
};
