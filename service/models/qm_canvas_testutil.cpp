/*
 * Wraps a 32-bit top-down DIB section selected into a memory DC and filled white. Tests draw into
 * dc() or copy a window in with grab(), then read pixels back as 0xRRGGBB. Every reader goes
 * through at(), which flushes GDI first.
 */
#include "qm_canvas_testutil.h"

#include <cstring>

#include "win32.h"

QmCanvas::QmCanvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bitmap_ = bitmap;
  bits_ = static_cast<const uint32_t*>(bits);
  old_ = SelectObject(dc_, bitmap);
  // 0xff in every byte makes each pixel white: width * height pixels of 4 bytes each, filled only
  // when the section was created.
  if (bits) std::memset(bits, 0xff, static_cast<size_t>(width) * height * 4);
}

QmCanvas::~QmCanvas() {
  // The original bitmap goes back into the DC first, because GDI does not delete a bitmap that is
  // still selected into a DC.
  SelectObject(dc_, static_cast<HGDIOBJ>(old_));
  DeleteObject(static_cast<HGDIOBJ>(bitmap_));
  DeleteDC(dc_);
}

uint32_t QmCanvas::at(int x, int y) const {
  // Outside the bitmap, or with no bits, the answer is white, the same as the background.
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0xffffff;
  GdiFlush();
  // Rows are width_ apart, so (3, 2) on a width of 10 is element 23. The mask drops the top byte
  // and leaves red, green and blue.
  return bits_[static_cast<size_t>(y) * width_ + x] & 0xffffff;
}

int QmCanvas::count(const std::function<bool(uint32_t)>& test) const {
  int n = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) n += test(at(x, y)) ? 1 : 0;
  }
  return n;
}

QmBox QmCanvas::box(const std::function<bool(uint32_t)>& test) const {
  return boxWhere([](int, int) { return true; }, test);
}

QmBox QmCanvas::boxWhere(const std::function<bool(int x, int y)>& place,
                         const std::function<bool(uint32_t)>& test) const {
  QmBox b;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The first passing pixel seeds a one-pixel box, and later ones only widen it.
      if (!place(x, y) || !test(at(x, y))) continue;
      if (b.empty()) {
        b = {x, y, x, y};
        continue;
      }
      if (x < b.left) b.left = x;
      if (x > b.right) b.right = x;
      if (y < b.top) b.top = y;
      if (y > b.bottom) b.bottom = y;
    }
  }
  return b;
}

bool QmCanvas::nearby(int x, int y, int d, const std::function<bool(uint32_t)>& test) const {
  // Scans the (2d + 1) square around the point and skips places off the bitmap.
  for (int j = y - d; j <= y + d; ++j) {
    for (int i = x - d; i <= x + d; ++i) {
      if (i >= 0 && j >= 0 && i < width_ && j < height_ && test(at(i, j))) return true;
    }
  }
  return false;
}

bool QmCanvas::sameAs(const QmCanvas& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (at(x, y) != other.at(x, y)) return false;
    }
  }
  return true;
}

bool QmCanvas::grab(HWND window) {
  HDC source = GetDC(window);
  if (!source) return false;
  // Copies width_ x height_ from the window DC's origin into the bitmap. The window DC is released
  // whether or not the copy worked.
  const BOOL done = BitBlt(dc_, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
  ReleaseDC(window, source);
  GdiFlush();
  return done != 0;
}

std::function<bool(uint32_t)> qmPixelIs(uint32_t rgb) {
  return [rgb](uint32_t p) { return p == rgb; };
}

namespace {

int canvasChannel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

}  // namespace

std::function<bool(uint32_t)> qmPixelReddish() {
  return [](uint32_t p) {
    // Red must beat green and blue each by more than 40, so 0xC06060 passes (192 > 136) and
    // 0xA08080 does not (160 < 168).
    return canvasChannel(p, 16) > canvasChannel(p, 8) + 40 &&
           canvasChannel(p, 16) > canvasChannel(p, 0) + 40;
  };
}

std::function<bool(uint32_t)> qmPixelBluish() {
  return [](uint32_t p) {
    // The same rule with blue as the leading channel.
    return canvasChannel(p, 0) > canvasChannel(p, 8) + 40 &&
           canvasChannel(p, 0) > canvasChannel(p, 16) + 40;
  };
}
