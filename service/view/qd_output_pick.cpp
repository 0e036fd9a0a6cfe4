// Picking an object of a windowless view at a pixel: one OpenGL selection
// frame of the face picture on a bitmap of the viewport's size.
#include "qd_gdiplus_internal.h"
#include "qd_gl.h"
#include "qd_handle.h"
#include "qd_module.h"
#include "qd_output.h"
#include "qd_regen.h"
#include "qd_zoom_internal.h"

namespace {

const int kMinViewport = 10;

// Picture mode 1 with OpenGL picking for one pick; the view's own mode and
// switch come back at the end. When the mode changes, the pictures are
// marked for rebuilding both ways.
class FacePickMode {
 public:
  explicit FacePickMode(qd_handle_type *h)
      : h_(h), mode_(h->picture_mode), picking_(qd_fnc_on(h, QD_FNC_GL_PICK)) {
    if (mode_ != 1) {
      h_->picture_mode = 1;
      h_->pictures_valid = 0;  // the face picture needs its own pictures
    }
    h_->fnc[qd_fnc_index(QD_FNC_GL_PICK)] = 1;
  }
  ~FacePickMode() {
    if (mode_ != 1) {
      h_->picture_mode = mode_;
      h_->pictures_valid = 0;
    }
    h_->fnc[qd_fnc_index(QD_FNC_GL_PICK)] = picking_ ? 1 : 0;
  }
  FacePickMode(const FacePickMode &) = delete;
  FacePickMode &operator=(const FacePickMode &) = delete;

 private:
  qd_handle_type *h_;
  short mode_;
  bool picking_;
};

}  // namespace

int qd_obj_find_without_wnd(qd_handle_type *handle, int x, int y, short value,
                            short include_flagged, int *id) {
  if (id) *id = 0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || h->window) return -1;
  const int width = h->viewport_width, height = h->viewport_height;
  if (width < kMinViewport || height < kMinViewport) return -1;
  if (!qd_module_ensure_started()) return -1;
  FacePickMode pick_mode(h);

  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  Gdiplus::Graphics graphics(&bitmap);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return -1;
  HDC dc = graphics.GetHDC();
  if (!dc) return -1;
  if (qd_gl_create_context(h, dc) != 0) {
    graphics.ReleaseHDC(dc);
    return -1;
  }
  qd_gl_pick_request request = {};
  qd_pixel_to_view(h, x, y, &request.x, &request.y);
  request.skip_transparent = value;
  request.include_unpickable = include_flagged;
  qd_regenerate(h);
  if (qd_gl_begin_frame(h, dc) == 0) qd_gl_render_frame(h, &request, 1);
  qd_gl_release_current();
  qd_gl_delete_context(h);
  graphics.ReleaseHDC(dc);
  if (request.picked_id == 0) return 0;
  if (id) *id = request.picked_id;
  return 1;
}
