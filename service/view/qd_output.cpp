// The output entry points: a view's picture onto a GDI+ surface, into a
// device context through GDI+ and into a PNG file; images in memory
// measured and drawn.
#include "qd_output.h"

#include "qd_gdiplus_internal.h"
#include "qd_handle.h"
#include "qd_module.h"
#include "qd_output_file.h"
#include "qd_paint.h"
#include "qd_regen.h"

namespace {

const int kMinViewport = 10;      // pixels, either side
const int kMinImageBytes = 10;

}  // namespace

int qd_draw_to_gdiplus(qd_handle_type *handle, qd_gdiplus_graphics *graphics) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  if (!graphics) return 0;
  if (h->picture_mode != 1) {
    qd_regenerate(h);  // pictures not built yet would paint nothing
    qd_paint_gdiplus(h, graphics);
    return 0;
  }
  HDC dc = graphics->GetHDC();
  if (!dc) return 0;
  qd_draw_to_hdc(h, dc);  // picture mode 1: one frame through a temporary context
  graphics->ReleaseHDC(dc);
  return 0;
}

int qd_draw_to_hdc_plus(qd_handle_type *handle, HDC dc) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_module_ensure_started();
  Gdiplus::Graphics graphics(dc);
  if (graphics.GetLastStatus() == Gdiplus::Ok) {
    qd_paint_gdiplus(h, &graphics);
    return 0;
  }
  qd_draw_to_hdc(h, dc);
  return -1;
}

int qd_draw_to_png(qd_handle_type *handle, const wchar_t *file_name) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !file_name || !*file_name) return -1;
  if (h->window) return -3;  // PNG output is for windowless views
  const int width = h->viewport_width, height = h->viewport_height;
  if (width < kMinViewport || height < kMinViewport) return -1;
  if (!qd_module_ensure_started()) return -1;
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return -1;
  {
    Gdiplus::Graphics graphics(&bitmap);
    if (graphics.GetLastStatus() != Gdiplus::Ok) return -1;
    // Face pictures take their background from the OpenGL frame.
    if (h->picture_mode != 1) graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
    qd_draw_to_gdiplus(h, &graphics);
  }  // the graphics is flushed and deleted before the bitmap is saved
  return qd_save_png_replacing(&bitmap, file_name);
}

int qd_bitmap_get_size_pix(const unsigned char *bytes, int length, int *width, int *height) {
  int w = 0, ht = 0, result = -1;
  MemoryImage image;
  if (loadImageFromBytes(&image, bytes, length)) {
    w = (int)image.bitmap->GetWidth();
    ht = (int)image.bitmap->GetHeight();
    result = 0;
    releaseMemoryImage(&image);
  }
  if (width) *width = w;
  if (height) *height = ht;
  return result;
}

int qd_bitmap_draw_plus(HDC dc, const unsigned char *bytes, int length, int x, int y, int width,
                        int height, int fit) {
  if (!dc || !bytes || length < kMinImageBytes) return -1;
  if (!qd_module_ensure_started()) return -3;
  Gdiplus::Graphics graphics(dc);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return -3;
  return drawImageBytes(&graphics, bytes, length, x, y, width, height, fit);
}
