// Zooming a view: the allowed scales, fits of a box, zooms by a factor,
// about a point and to a window rectangle, and the exported zoom and
// regeneration requests.
#include <algorithm>
#include <cmath>

#include "qd_seams.h"
#include "qd_zoom.h"
#include "qd_zoom_internal.h"

namespace {

// Changes a view's scale and centre, either directly or by fitting a box into the viewport, and
// exports the zoom and regeneration requests a host calls. Every scale change is checked by
// qd_scale_allowed against a band around the scale at which the drawing extents fill the viewport
// width. A successful change is followed by afterScaleChange, which recomputes the pick aperture
// in world units and refreshes scroll bars, pens and object snaps. Exported calls first validate
// the handle, and the interactive ones end armed view modes through qd_begin_view_change before
// the view moves. Pictures are regenerated lazily, when a fit finds pictures_valid at 0.
const double kZoomRange = 500.0;  // in and out from the fit-width scale
const int kMinViewportPixels = 5;
// Drawing extents narrower than this make every scale refused, so the fit ratio never divides by a
// near-zero width.
const double kMinBoxWidth = 1e-6;
// A fit needs at least this many pixels each way after the fill factor; a windowless 10 by 10
// viewport gives 9 * 0.98 = 8.82, too few.
const double kMinFitPixels = 10.0;
// Fraction of the viewport a zoom-all fit fills, leaving a 2 % margin.
const double kFitAll = 0.98;
// Smallest zoom rectangle and client size, in pixels per side, that qd_zoom_to_rect accepts.
const int kMinRectPixels = 2;

// Must follow each scale change, keeping pick_aperture_world equal to pick_aperture / scale_x,
// which a later scale change would otherwise leave stale.
void afterScaleChange(qd_handle_type *h) {
  h->pick_aperture_world = h->pick_aperture / h->scale_x;
  qd_update_scroll_bars(h);
  qd_pens_rescale(h);
  qd_osnap_project(h);
}

// With extents true, fits the picture_extents box after forcing regeneration; with extents false,
// fits drawing_extents, forcing regeneration only in picture mode 1. The -3 from qd_fit_box is
// dropped, so a too-small viewport still returns 0 with only the centre moved.
int fitAll(qd_handle_type *handle, bool extents) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Only a windowed view ends its armed modes and a running command before the fit.
  if (h->window) {
    qd_cancel_view_modes(h);
    qd_command_cancel(h);
  }
  if (extents || h->picture_mode == 1) h->pictures_valid = 0;
  qd_fit_box(h, kFitAll, extents ? QD_BOX_OBJECTS : QD_BOX_EXTENTS);
  qd_invalidate(h);
  return 0;
}

}  // namespace

qd_handle_type *qd_begin_view_change(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return nullptr;
  qd_cancel_view_modes(h);
  qd_hide_command_feedback(h);
  return h;
}

// A windowless 101 by 101 viewport at 0, 0 yields right = bottom = 100, so callers that subtract
// get 100 pixels.
RECT qd_viewport_rect(const qd_handle_type *h) {
  RECT r = {};
  if (h->window) {
    GetClientRect(h->window, &r);
  } else {
    r.left = h->viewport_x;
    r.top = h->viewport_y;
    r.right = h->viewport_x + h->viewport_width - 1;
    r.bottom = h->viewport_y + h->viewport_height - 1;
  }
  return r;
}

// Pixel y grows downward and view y upward, hence the reversed subtraction for y.
void qd_pixel_to_view(const qd_handle_type *h, double px, double py, double *x, double *y) {
  *x = h->view_centre_x + (px - h->screen_centre_x) / h->scale_x;
  *y = h->view_centre_y + (h->screen_centre_y - py) / h->scale_y;
}

void qd_invalidate(qd_handle_type *h) {
  if (h->window) InvalidateRect(h->window, nullptr, h->picture_mode != 1);
}

// Example: a 100-pixel width and extents 0 to 10000 give fit = 0.01, so scales from 2e-5 to 5
// pass. The band always comes from drawing_extents, whichever box was last fitted.
bool qd_scale_allowed(const qd_handle_type *h, double scale) {
  const RECT r = qd_viewport_rect(h);
  const double w = r.right - r.left;
  const double W = h->drawing_extents[3] - h->drawing_extents[0];
  if (w < kMinViewportPixels || W < kMinBoxWidth) return false;
  const double fit = w / W;
  return scale >= fit / kZoomRange && scale <= fit * kZoomRange;
}

// Regenerates first so picture_extents is current; the box holds min x, y at 0, 1 and max x, y at
// 3, 4. The centre is set before the size checks, which is why a -3 return still moves it.
// Example: a 101-pixel square viewport and a 10000-wide box give 100 * 0.98 / 10000 = 0.0098.
int qd_fit_box(qd_handle_type *h, double fill, int box) {
  if (!h->pictures_valid) qd_regenerate(h);
  const double *b = box == QD_BOX_OBJECTS ? h->picture_extents : h->drawing_extents;
  h->view_centre_x = (b[0] + b[3]) / 2.0;
  h->view_centre_y = (b[1] + b[4]) / 2.0;
  const RECT r = qd_viewport_rect(h);
  const double a = (r.right - r.left) * fill;
  if (a < kMinFitPixels) return -3;
  const double c = (r.bottom - r.top) * fill;
  if (c < kMinFitPixels) return -3;
  const double width = b[3] - b[0], height = b[4] - b[1];
  // A box without extent in one direction is fitted by the other; without
  // any extent the scale stays.
  double scale = h->scale_x;
  if (width > 0.0 && height > 0.0) {
    // The smaller ratio makes both sides fit; the other direction gets spare room.
    scale = std::min(a / width, c / height);
  } else if (width > 0.0) {
    scale = a / width;
  } else if (height > 0.0) {
    scale = c / height;
  }
  h->scale_x = h->scale_y = scale;
  afterScaleChange(h);
  return 0;
}

// Only checks and applies the factor; callers that need a repaint invalidate themselves. A factor
// leaving the allowed band returns -1 with the scale untouched.
int qd_zoom_by(qd_handle_type *h, double factor) {
  if (!qd_scale_allowed(h, factor * h->scale_x)) return -1;
  h->scale_x *= factor;
  h->scale_y *= factor;
  afterScaleChange(h);
  return 0;
}

int qd_zoom_about(qd_handle_type *h, double x, double y, double factor) {
  if (!qd_scale_allowed(h, factor * h->scale_x)) return -1;
  h->scale_x *= factor;
  h->scale_y *= factor;
  // Moving the centre towards (x, y) by 1 / factor keeps that point on its pixel: centre 0, x =
  // 10, factor 2 give centre 5, and the offset (10 - 0) * s becomes (10 - 5) * 2s, still 10s
  // pixels.
  h->view_centre_x = (h->view_centre_x - x) / factor + x;
  h->view_centre_y = (h->view_centre_y - y) / factor + y;
  // Repeats afterScaleChange except that scroll bars are touched only with a window.
  h->pick_aperture_world = h->pick_aperture / h->scale_x;
  qd_pens_rescale(h);
  qd_osnap_project(h);
  if (h->window) {
    qd_update_scroll_bars(h);
    qd_invalidate(h);
    qd_update_cursor(h);
  }
  return 0;
}

// Zooms so the pixel rectangle in zoom.rect fills the client area. Example: a 100 by 50 rectangle
// in a 400 by 300 client gives k = min(4, 6) = 4, so the whole rectangle stays visible.
int qd_zoom_to_rect(qd_handle_type *h) {
  if (!h->window) return -1;
  const int *z = h->zoom.rect;
  const double rw = std::abs(z[2] - z[0]), rh = std::abs(z[3] - z[1]);
  const RECT r = qd_viewport_rect(h);
  const double cw = r.right - r.left, ch = r.bottom - r.top;
  if (rw < kMinRectPixels || rh < kMinRectPixels || cw < kMinRectPixels || ch < kMinRectPixels) {
    return -1;
  }
  const double k = std::min(cw / rw, ch / rh);
  if (!qd_scale_allowed(h, k * h->scale_x)) return -1;
  double x, y;
  // The rectangle's centre is converted with the old scale, so this must come before the scale
  // change.
  qd_pixel_to_view(h, (z[0] + z[2]) / 2.0, (z[1] + z[3]) / 2.0, &x, &y);
  h->view_centre_x = x;
  h->view_centre_y = y;
  h->scale_x *= k;
  h->scale_y *= k;
  afterScaleChange(h);
  qd_invalidate(h);
  qd_update_cursor(h);
  return 0;
}

// ---- Exported.

int qd_zoom_get(qd_handle_type *handle, double *scale) {
  qd_handle_type *h = qd_check_handle(handle);
  // A refused handle still writes 1.0 to scale but returns -1.
  if (scale) *scale = h ? h->scale_x : 1.0;
  return h ? 0 : -1;
}

int qd_zoom_set(qd_handle_type *handle, double scale) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The absolute scale becomes a factor so the same band check applies; a refused scale leaves the
  // view as it was and 0 is still returned.
  qd_zoom_by(h, scale / h->scale_x);
  return 0;
}

int qd_zoom_plus(qd_handle_type *handle, double factor) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  // The result of qd_zoom_by is dropped, so a refused factor still returns 0.
  qd_zoom_by(h, factor);
  qd_invalidate(h);
  return 0;
}

int qd_zoom_minus(qd_handle_type *handle, double factor) { return qd_zoom_plus(handle, factor); }

int qd_zoom_plus_cursor(qd_handle_type *handle, double factor) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  // Only arms click mode with its factor; the scale is not changed here.
  h->zoom.click_mode = 1;
  h->zoom.factor = factor;
  return 0;
}

int qd_zoom_plus_point(qd_handle_type *handle, int x, int y, double factor) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  double vx, vy;
  // qd_zoom_about then keeps this view point under pixel (x, y).
  qd_pixel_to_view(h, x, y, &vx, &vy);
  qd_zoom_about(h, vx, vy, factor);
  qd_invalidate(h);
  return 0;
}

int qd_zoom_window(qd_handle_type *handle) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  // Arms the window-rectangle mode; nothing moves here.
  h->zoom.window_mode = 1;
  return 0;
}

int qd_zoom_all(qd_handle_type *handle) { return fitAll(handle, false); }

int qd_zoom_extents(qd_handle_type *handle) { return fitAll(handle, true); }

int qd_regen(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Windowless views skip ending modes and hiding command feedback.
  if (h->window) {
    qd_cancel_view_modes(h);
    qd_hide_command_feedback(h);
  }
  qd_regenerate(h);
  qd_invalidate(h);
  return 0;
}

int qd_post_regen(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Only marks pictures stale; regeneration is left to a later call such as qd_regen or
  // qd_fit_box.
  h->pictures_valid = 0;
  qd_invalidate(h);
  return 0;
}

int qd_force_regen(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->pictures_valid = 0;
  return qd_regen(h);
}

double qd_get_xpixel_length(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  // The world length of one pixel; a scale at or below 1e-7, or NaN, yields 1.0. Example: scale
  // 0.0098 gives about 102.04.
  if (!h || !(h->scale_x > 1e-7)) return 1.0;
  return 1.0 / h->scale_x;
}

int qd_get_viewport_size(qd_handle_type *handle, int *width, int *height) {
  qd_handle_type *h = qd_check_handle(handle);
  int w = 0, ht = 0;
  if (h) {
    if (h->window) {
      const RECT r = qd_viewport_rect(h);
      w = r.right - r.left + 1;
      ht = r.bottom - r.top + 1;
    } else {
      // Windowless views report the stored size, so 101 by 101 stays 101 though qd_viewport_rect
      // spans 100.
      w = h->viewport_width;
      ht = h->viewport_height;
    }
  }
  if (width) *width = w;
  if (height) *height = ht;
  return h ? 0 : -1;
}
