// A 32-bit memory bitmap with its device context for drawing tests: what
// was drawn is read back pixel by pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win32_fwd.h"

struct QmBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  double centreX() const { return (left + right) / 2.0; }
};

class QmCanvas {
 public:
  QmCanvas(int width, int height);  // white
  ~QmCanvas();
  QmCanvas(const QmCanvas&) = delete;
  QmCanvas& operator=(const QmCanvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // 0xRRGGBB.
  uint32_t at(int x, int y) const;
  // Pixels that pass the test, and their bounding box.
  int count(const std::function<bool(uint32_t)>& test) const;
  QmBox box(const std::function<bool(uint32_t)>& test) const;
  // The same over the pixels whose place passes as well.
  QmBox boxWhere(const std::function<bool(int x, int y)>& place,
                 const std::function<bool(uint32_t)>& test) const;
  // Whether any pixel within d of (x, y) passes.
  bool nearby(int x, int y, int d, const std::function<bool(uint32_t)>& test) const;
  bool sameAs(const QmCanvas& other) const;
  // Copies the client area of a window (as it shows on the screen).
  bool grab(HWND window);

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  void* bitmap_ = nullptr;
  void* old_ = nullptr;
  const uint32_t* bits_ = nullptr;
};

// Pixel tests: exactly the colour, or a shade of mostly red, green or blue
// (anti-aliased text).
std::function<bool(uint32_t)> qmPixelIs(uint32_t rgb);
std::function<bool(uint32_t)> qmPixelReddish();
std::function<bool(uint32_t)> qmPixelBluish();
