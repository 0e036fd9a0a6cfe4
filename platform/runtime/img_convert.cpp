// IImgConvert: a 24-bit GDI memory bitmap and its ".bmp" file.
#include "IImgConvert.h"

#include <stdio.h>
#include <string.h>

#include <new>
#include <vector>

namespace {

// put16 writes the low byte first, so the file begins with 'B' (0x42), then 'M' (0x4D).
constexpr WORD kBmpMagic = 0x4D42;  // "BM"
constexpr int kBitsPerPixel = 24;
// The largest side GDI bitmaps are meant for; it keeps the sizes in range.
constexpr int kMaxSide = 32767;

// Rows of a 24-bit bitmap are padded to whole 32-bit words.
int row_bytes(int width) { return ((width * kBitsPerPixel + 31) / 32) * 4; }

// BMP headers store numbers little-endian, low byte first.
void put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, unsigned long v) {
  put16(out, static_cast<unsigned>(v & 0xFFFF));
  put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// BITMAPFILEHEADER (14 bytes) and BITMAPINFOHEADER (40 bytes), field by field.
std::vector<unsigned char> bmp_headers(int width, int height, unsigned long pixelBytes) {
  // No color table follows the headers of a 24-bit bitmap, so the pixels start at byte 54.
  const unsigned long headerBytes = 14 + 40;
  std::vector<unsigned char> out;
  put16(out, kBmpMagic);
  put32(out, headerBytes + pixelBytes);
  // The two reserved 16-bit fields, both zero.
  put32(out, 0);
  put32(out, headerBytes);
  put32(out, 40);
  put32(out, static_cast<unsigned long>(width));
  put32(out, static_cast<unsigned long>(height));  // positive: bottom-up rows
  put16(out, 1);
  put16(out, kBitsPerPixel);
  put32(out, BI_RGB);
  put32(out, pixelBytes);
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  return out;
}

class GdiBitmap : public IImgConvert {
 public:
  ~GdiBitmap() override { drop(); }

  HDC CreateBitmap(int width, int height) override {
    drop();
    // drop runs first, so a refused size also leaves the object without a bitmap.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) return nullptr;
    // A positive height gives bottom-up rows padded to 4 bytes in m_bits. That is the same layout
    // the file needs, which lets SaveBmp write the memory as it is.
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (!m_bitmap || !m_bits) {
      drop();
      return nullptr;
    }
    // The context's own bitmap is kept so drop can select it back, because GDI does not delete a
    // bitmap that is still selected.
    m_old = SelectObject(m_dc, m_bitmap);
    m_width = width;
    m_height = height;
    return m_dc;
  }

  HDC GetDC() const override { return m_dc; }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }

  int SaveBmp(const char* path) override {
    if (!m_bitmap || !path || !*path) return -1;
    GdiFlush();  // drawing may still be queued
    unsigned long pixelBytes =
        static_cast<unsigned long>(row_bytes(m_width)) * static_cast<unsigned long>(m_height);
    std::vector<unsigned char> headers = bmp_headers(m_width, m_height, pixelBytes);
    FILE* file = fopen(path, "wb");
    if (!file) return -1;
    bool ok = fwrite(headers.data(), 1, headers.size(), file) == headers.size() &&
              fwrite(m_bits, 1, pixelBytes, file) == pixelBytes;
    // fclose runs even after a failed write, and any failure removes the file so no partial file
    // stays.
    ok = fclose(file) == 0 && ok;
    if (!ok) DeleteFileA(path);
    return ok ? 0 : -1;
  }

 private:
  void drop() {
    // The order matters: restore the old object, then delete the bitmap, then the context. The
    // fields are reset so GetDC answers NULL and the sizes 0.
    if (m_dc && m_old) SelectObject(m_dc, m_old);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_dc) DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_old = nullptr;
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
  }

  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  void* m_bits = nullptr;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace

IImgConvert::~IImgConvert() {}

// The nothrow form answers NULL when memory runs out instead of throwing.
IImgConvert* IImgConvert::get() { return new (std::nothrow) GdiBitmap; }
