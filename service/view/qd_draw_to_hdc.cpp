// A view's whole picture painted into a device context: the road of the
// product picture of a windowless view.
#include "qd_gl.h"
#include "qd_handle.h"
#include "qd_paint.h"
#include "qd_regen.h"
#include "qd_view.h"

int qd_draw_to_hdc(qd_handle_type *handle, HDC dc) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  if (h->picture_mode != 1) {
    qd_regenerate(h);
    qd_paint_hdc(h, dc);
    return 0;
  }
  if (qd_gl_create_context(h, dc) != 0) return 0;  // nothing painted
  qd_regenerate(h);
  if (qd_gl_begin_frame(h, dc) == 0) qd_gl_render_frame(h, nullptr, h->window == nullptr);
  qd_gl_release_current();
  qd_gl_delete_context(h);
  return 0;
}
