// GDI+ helpers: images from bytes in memory, the PNG encoder, aligned and
// turned texts, and image bytes drawn into a rectangle by fit mode.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

#include "qd_gdiplus_internal.h"
#include "qd_module.h"

namespace {

// Used as the first check in loadImageFromBytes, so a buffer of 9 bytes is refused before any
// allocation or decoding.
const int kMinImageBytes = 10;  // fewer bytes are no image file
// A fit mode needs an image at least 2 pixels wide and 2 high; a 1 by 5 image fails every positive
// fit but still draws with fit 0.
const UINT kMinImagePixels = 2;
// Angles within 0.1 degrees either way draw unturned, so 0.05 draws exactly as 0 does.
const float kMinTurnDegrees = 0.1f;

// Right wins over centre when both bits are set; with neither, the text starts at the anchor
// (Near).
Gdiplus::StringAlignment horizontalAlignment(int flags) {
  if (flags & QD_ALIGN_RIGHT) return Gdiplus::StringAlignmentFar;
  if (flags & QD_ALIGN_CENTRE) return Gdiplus::StringAlignmentCenter;
  return Gdiplus::StringAlignmentNear;
}

// Top wins over middle; with neither, the text's bottom sits on the anchor (Far).
Gdiplus::StringAlignment verticalAlignment(int flags) {
  if (flags & QD_ALIGN_TOP) return Gdiplus::StringAlignmentNear;
  if (flags & QD_ALIGN_MIDDLE) return Gdiplus::StringAlignmentCenter;
  return Gdiplus::StringAlignmentFar;
}

// The holder released on every way out. (GDI+ objects come from GDI+'s own
// allocator, whose new answers null when memory is short.)
class ScopedMemoryImage {
 public:
  ScopedMemoryImage() = default;
  // Copies are deleted so that each holder releases its bitmap and stream exactly once, on every
  // return path of drawImageBytes.
  ~ScopedMemoryImage() { releaseMemoryImage(&image_); }
  ScopedMemoryImage(const ScopedMemoryImage &) = delete;
  ScopedMemoryImage &operator=(const ScopedMemoryImage &) = delete;
  MemoryImage *get() { return &image_; }

 private:
  MemoryImage image_;
};

}  // namespace

// Copies the bytes into a movable global block, wraps that block in a stream that frees it on its
// last release (TRUE), and decodes a bitmap from the stream. Both are kept in the holder because a
// GDI+ bitmap built from a stream reads from it for its whole life. On success the caller owns
// both and must call releaseMemoryImage.
bool loadImageFromBytes(MemoryImage *holder, const unsigned char *bytes, int length) {
  // Bad arguments leave the holder untouched.
  if (!holder || !bytes || length < kMinImageBytes) return false;
  qd_module_ensure_started();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
  if (!block) return false;
  void *p = GlobalLock(block);
  // No stream owns the block yet, so it is freed here; the same holds at the stream failure below.
  if (!p) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(p, bytes, static_cast<size_t>(length));
  GlobalUnlock(block);
  IStream *stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
    GlobalFree(block);
    return false;
  }
  holder->stream = stream;
  holder->bitmap = new Gdiplus::Bitmap(stream);
  if (holder->bitmap && holder->bitmap->GetLastStatus() == Gdiplus::Ok) return true;
  // A decode failure drops the bitmap and the stream (and with it the block) and nulls both
  // fields.
  releaseMemoryImage(holder);
  return false;
}

// The bitmap is deleted before the stream it reads from. Both fields end null, so a second call
// does nothing.
void releaseMemoryImage(MemoryImage *holder) {
  if (!holder) return;
  delete holder->bitmap;
  holder->bitmap = nullptr;
  if (holder->stream) holder->stream->Release();  // the block goes with it
  holder->stream = nullptr;
}

// Matches any encoder by exact MIME type, so "image/pn" finds nothing. Answers the encoder's index
// in GDI+'s list, or -1. The buffer is sized in bytes because the codec records are followed by
// their strings.
int getPngEncoderClsid(const wchar_t *mime, CLSID *clsid) {
  if (!mime || !clsid) return -1;
  qd_module_ensure_started();
  UINT count = 0, bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return -1;
  std::vector<unsigned char> buffer(bytes);
  auto *codecs = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mime) == 0) {
      *clsid = codecs[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A turn moves the origin to the anchor and rotates by -angle, then draws at (0,0). A zero-size
// layout rectangle with no clipping makes the alignment flags place the text relative to the
// anchor point itself. The transform is reset to identity afterwards, whatever it was before. A
// null matrix gives OutOfMemory and unturned text.
Gdiplus::Status drawTextAt(Gdiplus::Graphics *graphics, const Gdiplus::Font *font,
                           const Gdiplus::Brush *brush, float angle, int alignment, float x,
                           float y, const wchar_t *text) {
  Gdiplus::Matrix *matrix = new Gdiplus::Matrix();
  const bool turned = std::fabs(angle) > kMinTurnDegrees;
  Gdiplus::PointF anchor(x, y);
  if (turned && matrix) {
    matrix->Translate(x, y);
    matrix->Rotate(-angle);
    graphics->SetTransform(matrix);
    anchor = Gdiplus::PointF(0.0f, 0.0f);
  }
  Gdiplus::StringFormat *format = new Gdiplus::StringFormat(Gdiplus::StringFormatFlagsNoClip, 0);
  if (format) {
    format->SetAlignment(horizontalAlignment(alignment));
    format->SetLineAlignment(verticalAlignment(alignment));
    const Gdiplus::RectF layout(anchor.X, anchor.Y, 0.0f, 0.0f);
    graphics->DrawString(text, -1, font, layout, format, brush);
  }
  if (turned) graphics->ResetTransform();
  delete format;
  Gdiplus::Status status = matrix ? matrix->GetLastStatus() : Gdiplus::OutOfMemory;
  delete matrix;
  return status;
}

// Fit 0 or below stretches the image into the box. Fit 1 keeps the width and takes the height from
// the aspect ratio. Fit 3 first shrinks the box to the image's own size, centred. Every positive
// fit other than 1 then fits the image inside the box, centred. Example, a 200x100 image (r 0.5)
// in 100x30 with fit 2: needed 50 > 30, so fitted = ceil(30/0.5) = 60, x += 20, giving 60x30 at
// (20,0).
int drawImageBytes(Gdiplus::Graphics *graphics, const unsigned char *bytes, int length, int x,
                   int y, int width, int height, int fit) {
  ScopedMemoryImage image;
  if (!loadImageFromBytes(image.get(), bytes, length)) return -1;
  if (fit > 0) {
    const UINT w = image.get()->bitmap->GetWidth();
    const UINT h = image.get()->bitmap->GetHeight();
    if (w < kMinImagePixels || h < kMinImagePixels) return -1;
    const double r = static_cast<double>(h) / w;
    int available = height;
    if (fit == 1) {
      height = static_cast<int>(std::ceil(width * r));
    } else {
      if (fit == 3) {
        // Fit 3 with a 400x400 box: x += 100 and width 200, then y += 150 and available 100, so
        // the image lands at its natural 200x100.
        if (width >= static_cast<int>(w) + 1) {
          x += (width - static_cast<int>(w)) / 2;
          width = static_cast<int>(w);
        }
        if (height >= static_cast<int>(h) + 1) {
          y += (height - static_cast<int>(h)) / 2;
          available = static_cast<int>(h);
        }
      }
      const int needed = static_cast<int>(std::ceil(width * r));
      if (height < needed) {
        const int fitted = static_cast<int>(std::ceil(available / r));
        x += (width - fitted) / 2;
        width = fitted;
        height = available;
      } else {
        y += (available - needed) / 2;
        height = needed;
      }
    }
  }
  graphics->DrawImage(image.get()->bitmap, x, y, width, height);
  return 0;
}
