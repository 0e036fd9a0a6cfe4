// The armed view modes of a view: zoom by dragging, pan and rotation armed
// by the host and carried out by the window's mouse handling, and their end.
#include <cmath>
#include <cstdlib>

#include "qd_seams.h"
#include "qd_zoom.h"
#include "qd_zoom_internal.h"

namespace {

// Arms and ends the interactive zoom-drag, pan and rotate modes of a view, and carries out the pan
// and rotate steps that mouse handling calls. Each arming call first ends any armed mode through
// qd_begin_view_change, stores its flags in zoom.flags and sets its mode to 1, or to 2 with start
// values taken at the current cursor when kStartNow is set. qd_pan_to and qd_rotate_drag_step read
// those start values, so they rely on the matching mode having been started. Ending a mode reports
// a host code through host_callback.
enum { kHostZoomEnded = 151, kHostPanEnded = 152, kHostRotateEnded = 153 };
// kStartNow starts a mode at the current cursor at once; kFreeTurn lets the first clear drag pick
// the rotation axis.
enum { kStartNow = 0x4, kFreeTurn = 0x1, kPanButtons = 0x8 | 0x10 };
// A view z axis whose world z exceeds this in magnitude counts as near a pole in
// qd_rotate_drag_step.
const double kPoleAxis = 0.7;

// The pointer's pixel in the window (0, 0 without one).
POINT cursorPixel(const qd_handle_type *h) {
  POINT p = {0, 0};
  if (h->window && GetCursorPos(&p)) ScreenToClient(h->window, &p);
  return p;
}

void notify(qd_handle_type *h, int code) {
  if (h->host_callback) h->host_callback(h, code, 0, 0);
}

// The larger viewport side; a drag across it turns the view by pi.
int clientSize(const qd_handle_type *h) {
  const RECT r = qd_viewport_rect(h);
  const int w = r.right - r.left, ht = r.bottom - r.top;
  return w > ht ? w : ht;
}

}  // namespace

void qd_cancel_view_modes(qd_handle_type *h) {
  qd_zoom_state &z = h->zoom;
  // Which groups were active is read before clearing, so each group reports its host code once, in
  // the order zoom, pan, rotate.
  const bool zoom = z.click_mode || z.drag_mode || z.window_mode;
  const bool pan = z.pan_mode != 0;
  const bool rotate = z.rotate_mode != 0;
  z.pan_mode = z.click_mode = z.drag_mode = 0;
  if (z.window_mode == 2) qd_erase_zoom_rect(h);
  z.window_mode = 0;
  if (zoom) notify(h, kHostZoomEnded);
  if (pan) notify(h, kHostPanEnded);
  if (rotate) qd_end_rotate(h);
}

int qd_end_rotate(qd_handle_type *h) {
  h->zoom.rotate_mode = 0;
  // Picture mode 1 keeps its pictures; otherwise they are marked stale and the window is erased
  // and repainted.
  if (h->picture_mode != 1) {
    h->pictures_valid = 0;
    if (h->window) InvalidateRect(h->window, nullptr, TRUE);
  }
  // Returns the host's answer, or 0 without a callback.
  return h->host_callback ? h->host_callback(h, kHostRotateEnded, 0, 0) : 0;
}

int qd_zoom_ex(qd_handle_type *handle, int flags) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  qd_zoom_state &z = h->zoom;
  z.drag_mode = 1;
  z.flags = static_cast<short>(flags);
  // Starting now records the cursor's y pixel, the viewport height and the current scale as the
  // drag's reference.
  if (flags & kStartNow) {
    const RECT r = qd_viewport_rect(h);
    z.start_y = cursorPixel(h).y;
    z.start_values[0] = r.bottom - r.top;
    z.start_values[1] = h->scale_x;
    z.drag_mode = 2;
    qd_update_cursor(h);
  }
  return 0;
}

int qd_pan_ex(qd_handle_type *handle, int flags) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  qd_zoom_state &z = h->zoom;
  // With neither pan button bit given, bit 1 is added.
  if (!(flags & kPanButtons)) flags |= 1;
  z.pan_mode = 1;
  z.flags = static_cast<short>(flags);
  if (flags & kStartNow) {
    const POINT c = cursorPixel(h);
    // start_values 0 and 1 hold the grabbed view point, 2 and 3 the centre at the grab; qd_pan_to
    // needs all four.
    qd_pixel_to_view(h, c.x, c.y, &z.start_values[0], &z.start_values[1]);
    z.start_values[2] = h->view_centre_x;
    z.start_values[3] = h->view_centre_y;
    z.pan_mode = 2;
    qd_update_cursor(h);
  }
  return 0;
}

int qd_pan(qd_handle_type *handle) { return qd_pan_ex(handle, 0); }

int qd_rotate_ex(qd_handle_type *handle, const double *centre, int flags) {
  qd_handle_type *h = qd_begin_view_change(handle);
  if (!h) return -1;
  qd_zoom_state &z = h->zoom;
  if (centre) {
    z.rotate_centre = gm_point{centre[0], centre[1], centre[2]};
  } else {
    // Without a centre the picture centre is used, regenerating first so it is current.
    if (!h->pictures_valid) qd_regenerate(h);
    z.rotate_centre = h->picture_centre;
  }
  z.rotate_mode = 1;
  z.flags = static_cast<short>(flags);
  // Without kFreeTurn the lock is 1, horizontal drags only; 0 leaves qd_rotate_drag_step to
  // choose.
  z.rotate_lock = (flags & kFreeTurn) ? 0 : 1;
  if (flags & kStartNow) {
    const POINT c = cursorPixel(h);
    z.start_x = c.x;
    z.start_y = c.y;
    z.rotate_mode = 2;
    qd_update_cursor(h);
  }
  return 0;
}

int qd_rotate(qd_handle_type *handle, const double *centre, int free_turn) {
  return qd_rotate_ex(handle, centre, free_turn ? kFreeTurn : 0);
}

// The new centre is the saved centre moved by the grabbed point minus the point now under the
// cursor, so the grabbed point stays on the cursor pixel.
void qd_pan_to(qd_handle_type *h, int x, int y) {
  qd_zoom_state &z = h->zoom;
  // The view point under the cursor as the saved centre showed it.
  const double vx = z.start_values[2] + (x - h->screen_centre_x) / h->scale_x;
  const double vy = z.start_values[3] + (h->screen_centre_y - y) / h->scale_y;
  const double *e = h->drawing_extents;
  const double sx = e[3] - e[0], sy = e[4] - e[1];
  double cx = z.start_values[0] - vx + z.start_values[2];
  double cy = z.start_values[1] - vy + z.start_values[3];
  // The centre may go at most one box width or height beyond the drawing extents: extents 0 to
  // 10000 allow -10000 to 20000.
  cx = std::fmin(std::fmax(cx, e[0] - sx), e[3] + sx);
  cy = std::fmin(std::fmax(cy, e[1] - sy), e[4] + sy);
  h->view_centre_x = cx;
  h->view_centre_y = cy;
  qd_update_scroll_bars(h);
  qd_osnap_project(h);
  qd_invalidate(h);
}

void qd_rotate_drag_step(qd_handle_type *h, int x, int y) {
  qd_zoom_state &z = h->zoom;
  double dx = x - z.start_x, dy = y - z.start_y;
  // Sub-pixel moves are ignored without moving the start point.
  if (std::fabs(dx) < 1 && std::fabs(dy) < 1) return;
  // An unlocked drag waits until one axis leads by more than twice the other and over 2 pixels;
  // the start stays meanwhile, so small moves accumulate.
  if (z.rotate_lock == 0) {
    if (std::fabs(dx) > 2 * std::fabs(dy) && std::fabs(dx) > 2) {
      z.rotate_lock = 1;
    } else if (std::fabs(dy) > 2 * std::fabs(dx) && std::fabs(dy) > 2) {
      z.rotate_lock = 2;
    } else {
      return;
    }
  }
  if (z.rotate_lock == 1) {
    dy = 0;
    if (std::fabs(dx) < 1) return;
  } else {
    dx = 0;
    if (std::fabs(dy) < 1) return;
  }
  // The start advances only when a turn happens, so each step turns by the movement since the last
  // turn.
  z.start_x = x;
  z.start_y = y;
  const double s = clientSize(h);
  // Example: s = 100 and dx = 30 turn the view by -0.3 pi horizontally.
  double horizontal = -GM_PI * dx / s;
  const double vertical = GM_PI * dy / s;
  if (z.rotate_lock == 1) {
    int cx, cy;
    qd_world_to_pixel(h, &z.rotate_centre, &cx, &cy);
    // The world z of the view's z axis: near a pole the turn follows the
    // side of the centre on which the cursor lies.
    const double viewZ = h->view_cs.m[2][2];
    if ((viewZ > kPoleAxis && y < cy) || (viewZ < -kPoleAxis && y > cy)) horizontal = -horizontal;
  }
  // A result below 1 leaves pictures, scroll bars and snaps untouched.
  if (qd_rotate_view_about(h, &z.rotate_centre, horizontal, vertical) < 1) return;
  if (h->picture_mode != 1) {
    h->pictures_valid = 0;
    qd_regenerate(h);
  }
  qd_update_scroll_bars(h);
  qd_osnap_project(h);
  qd_invalidate(h);
}
