/*
 * Builds test images in memory. PNG files are encoded through GDI+ from a filled bitmap. Bitmap
 * files are assembled byte by byte with little-endian header fields. A canvas owns a 32-bit DIB
 * section selected into a memory device context and reads its pixels back. The PNG path returns an
 * empty vector when the encoder lookup or stream creation fails.
 */
#include "qd_image_testutil.h"

#include "qd_gdiplus_internal.h"

namespace {

// Low byte first, the order bitmap file headers store their fields in.
void putU16(std::vector<unsigned char> &b, size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void putU32(std::vector<unsigned char> &b, size_t at, unsigned v) {
  putU16(b, at, v & 0xFFFF);
  putU16(b, at + 2, v >> 16);
}

}  // namespace

std::vector<unsigned char> qdTestPngBytes(int w, int h, Gdiplus::ARGB colour) {
  return qdTestPngBytesTopRow(w, h, colour, colour);
}

std::vector<unsigned char> qdTestPngBytesTopRow(int w, int h, Gdiplus::ARGB colour,
                                                Gdiplus::ARGB top) {
  std::vector<unsigned char> bytes;
  CLSID png;
  if (getPngEncoderClsid(L"image/png", &png) < 0) return bytes;
  Gdiplus::Bitmap bitmap(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(colour));
  }
  for (int x = 0; x < w; ++x) bitmap.SetPixel(x, 0, Gdiplus::Color(top));
  IStream *stream = nullptr;
  // TRUE lets the stream free its memory on Release, so the bytes must be copied out before the
  // Release below.
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return bytes;
  if (bitmap.Save(stream, &png, nullptr) == Gdiplus::Ok) {
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(stream, &block);
    STATSTG stat = {};
    // Stat gives the length actually written; the global block can be larger than the data.
    stream->Stat(&stat, STATFLAG_NONAME);
    const void *p = GlobalLock(block);
    const unsigned char *begin = static_cast<const unsigned char *>(p);
    bytes.assign(begin, begin + stat.cbSize.QuadPart);
    GlobalUnlock(block);
  }
  stream->Release();
  return bytes;
}

std::vector<unsigned char> qdTestBmpBytes(int w, int h, int bits) {
  const unsigned paletteEntries = bits == 24 ? 0u : (1u << bits);
  // Rows are padded to a multiple of 4 bytes. For w = 3, 24 bits give (72 + 31) / 32 * 4 = 12
  // bytes, and 1 bit gives 4 bytes.
  const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  // The file header takes 14 bytes and the info header 40, then 4 bytes per palette entry. At 8
  // bits this gives 14 + 40 + 1024 = 1078.
  const size_t offset = 14 + 40 + 4 * paletteEntries;
  std::vector<unsigned char> b(offset + rowBytes * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  putU32(b, 2, static_cast<unsigned>(b.size()));
  putU32(b, 10, static_cast<unsigned>(offset));
  putU32(b, 14, 40);
  putU32(b, 18, static_cast<unsigned>(w));
  // A positive height marks the rows as stored bottom row first.
  putU32(b, 22, static_cast<unsigned>(h));
  putU16(b, 26, 1);
  putU16(b, 28, static_cast<unsigned>(bits));
  putU32(b, 34, static_cast<unsigned>(rowBytes * h));
  for (unsigned i = 0; i < paletteEntries; ++i) {
    // The greys run evenly from 0 to 255: 1 bit gives 0 and 255. At 24 bits there are no entries,
    // so this loop does not run.
    const unsigned char grey = static_cast<unsigned char>(i * 255 / (paletteEntries - 1));
    b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = grey;
  }
  if (bits == 24) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Bytes are written blue, green, red. The casts wrap green and red once y * 5 or x * 7
        // passes 255.
        unsigned char *p = &b[offset + y * rowBytes + 3 * x];
        p[0] = 200;
        p[1] = static_cast<unsigned char>(y * 5);
        p[2] = static_cast<unsigned char>(x * 7);
      }
    }
  }
  return b;
}

QdTestCanvas::QdTestCanvas(int w, int h) : w_(w), h_(h) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // bits_ points into the DIB section's own memory and stays valid as long as bitmap_ exists.
  bits_ = static_cast<unsigned *>(bits);
  old_ = SelectObject(dc_, bitmap_);
}

QdTestCanvas::~QdTestCanvas() {
  // The original object is put back into the DC before the bitmap is deleted, because a bitmap
  // still selected into a DC cannot be deleted.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

unsigned QdTestCanvas::pixel(int x, int y) const {
  // GdiFlush makes batched drawing reach the bits before they are read, and the mask drops the top
  // byte.
  GdiFlush();
  return bits_[static_cast<size_t>(y) * w_ + x] & 0xFFFFFF;
}
