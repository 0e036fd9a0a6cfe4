// A material's texture image written as a PNG file through GDI+ (the X3D
// writer hands textures over as files). The only file of the models that
// calls Win32 and GDI+.
#include <cstring>
#include <cwchar>
#include <vector>

#include "qm_model.h"
#include "win32.h"

#include <objidl.h>
#include <gdiplus.h>

namespace {

const int kMinImageBytes = 10;  // fewer bytes are no image file

// GDI+ counts its start-ups: a session of our own is harmless when the
// library has already started it, and needed when it has not.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

// A read-only stream over a copy of the bytes; released with the object.
class MemoryStream {
 public:
  MemoryStream(const unsigned char* bytes, int length) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
    if (!block) return;
    void* p = GlobalLock(block);
    if (p) {
      std::memcpy(p, bytes, static_cast<size_t>(length));
      GlobalUnlock(block);
    }
    if (!p || CreateStreamOnHGlobal(block, TRUE, &stream_) != S_OK) {
      stream_ = nullptr;
      GlobalFree(block);
    }
  }
  ~MemoryStream() {
    if (stream_) stream_->Release();
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  IStream* get() const { return stream_; }

 private:
  IStream* stream_ = nullptr;
};

bool encoderFor(const wchar_t* mime, CLSID* clsid) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> buffer(bytes);
  Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mime) == 0) {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

int qm_save_texture_png(const wchar_t* path, const qm_material* material) {
  if (!path || !*path || !material || !material->image || material->image_length < kMinImageBytes) {
    return -1;
  }
  GdiplusSession gdiplus;
  if (!gdiplus.ok()) return -1;
  MemoryStream stream(material->image, material->image_length);
  if (!stream.get()) return -1;
  int result = -1;
  {
    Gdiplus::Bitmap bitmap(stream.get());
    CLSID png;
    if (bitmap.GetLastStatus() == Gdiplus::Ok && encoderFor(L"image/png", &png) &&
        bitmap.Save(path, &png, nullptr) == Gdiplus::Ok) {
      result = 1;
    }
  }  // the bitmap is released before GDI+ shuts down
  return result;
}
