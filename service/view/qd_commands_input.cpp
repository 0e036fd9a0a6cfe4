// Polyline input and point input: a running command that collects points
// with the mouse, showing its figure and the hint beside the pointer, and
// hands them to the host.
#include <cmath>

#include "gm_settings.h"
#include "qd_commands.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_wndproc.h"
#include "qd_zoom_internal.h"

namespace {

// Host callback codes used only by point input.
enum { kHostPointStart = 131, kHostPointAccepted = 132, kHostPointCancelled = 133 };
// Modes 0 to 10 are valid. Casting to unsigned makes any negative mode large, so it is rejected
// too.
enum { kModeCount = 10 };

gm_point *pointAt(qd_handle_type *h, int i) {
  return static_cast<gm_point *>(qdarray_at(&h->input_points, i));
}

double pointTolerance() {
  gm_tolerances t = {};
  gm_tolerances_get(&t);
  // Uses the shared equal-point tolerance when it is positive, and 1e-6 otherwise.
  return t.equpoint > 0 ? t.equpoint : 1e-6;
}

void releaseMouse(qd_handle_type *h) {
  if (h->window && GetCapture() == h->window) ReleaseCapture();
}

void captureMouse(qd_handle_type *h) {
  if (h->window) SetCapture(h->window);
}

gm_point viewOf(const qd_handle_type *h, const gm_point &world) {
  gm_point v = {};
  qd_world_to_view(h, &world, &v.x, &v.y);
  return v;
}

// The world point of a view-plane cursor at the elevation, snapped.
gm_point cursorPoint(const qd_handle_type *h, const gm_point &cursor) {
  gm_point p = {};
  qd_view_to_plane(h, cursor.x, cursor.y, &p);
  if (h->snap_on) qd_snap_point(h, &p);
  return p;
}

void pixelToView(const qd_handle_type *h, int x, int y, gm_point *v) {
  qd_pixel_to_view(h, x, y, &v->x, &v->y);
  v->z = 0.0;
}

void polyDraw(qd_handle_type *h) {
  qd_draw_poly_input(h, nullptr, 0);
  qd_xor_poly_cursor(h);
}

// closing appends a copy of the first point unless no_close is set, and appends the origin when no
// points exist. The command is cleared before the host is told, and the host's answer is returned.
int polyEnd(qd_handle_type *h, bool close, int code) {
  qd_hover_timer_stop(h);
  releaseMouse(h);
  if (!h->feedback_suspended) qd_xor_poly_cursor(h);
  qd_draw_poly_input(h, nullptr, 1);
  h->running_command = QD_CMD_NONE;
  if (close && h->polyline.no_close == 0) {
    const gm_point first = h->input_points.count > 0 ? *pointAt(h, 0) : gm_point{0.0, 0.0, 0.0};
    qdarray_append(&h->input_points, &first);
  }
  qd_invalidate(h);
  return qd_host_notify(h, code, 0);
}

// Tests whether p equals q + u·s, where u = l − q is not normalised and s = ±|p − q|/|u|. Example:
// q (0,0,0), l (10,0,0), p (5,0,0) gives s=0.5 and (5,0,0), so it matches.
bool sameRay(const gm_point &q, const gm_point &l, const gm_point &p, double sign, double tol) {
  const double ux = l.x - q.x, uy = l.y - q.y, uz = l.z - q.z;
  const double n = std::sqrt(ux * ux + uy * uy + uz * uz);
  if (n <= 0) return false;
  const double d = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                             (p.z - q.z) * (p.z - q.z));
  const double s = sign * d / n;
  return std::fabs(q.x + ux * s - p.x) < tol && std::fabs(q.y + uy * s - p.y) < tol &&
         std::fabs(q.z + uz * s - p.z) < tol;
}

}  // namespace

// ---- Polyline input.

int qd_poly_input_begin(qd_handle_type *h) {
  const int answer = qd_host_notify(h, QD_HOST_POLY_START, 0);
  if (answer != 0) return answer;
  h->input_points.count = 0;
  h->polyline.last = gm_point{};
  h->polyline.cursor = gm_point{};
  h->running_command = QD_CMD_POLYLINE;
  // Begins suspended, so the first move captures the mouse and draws the cursor without erasing
  // anything.
  h->feedback_suspended = 1;
  captureMouse(h);
  qd_update_cursor(h);
  qd_hover_timer_start(h);
  return 0;
}

void qd_poly_input_track(qd_handle_type *h, int x, int y) {
  qd_hover_timer_stop(h);
  gm_point c;
  pixelToView(h, x, y, &c);
  if (h->input_points.count > 0) {
    // Once a point exists, the cursor snaps ortho to the last point; before that, it snaps
    // plainly.
    qd_snap_view_point_ortho(h, pointAt(h, h->input_points.count - 1), &c.x, &c.y);
  } else {
    qd_snap_view_point(h, &c.x, &c.y);
  }
  if (h->feedback_suspended) {
    captureMouse(h);
  } else {
    qd_xor_poly_cursor(h);
  }
  h->polyline.cursor = c;
  qd_xor_poly_cursor(h);
  if (h->window) SetCursor(nullptr);
  qd_hover_timer_start(h);
}

void qd_poly_input_add(qd_handle_type *h) {
  qd_hover_timer_stop(h);
  // When max_points is positive and reached, further clicks do nothing.
  if (h->polyline.max_points > 0 && h->input_points.count >= h->polyline.max_points) return;
  qd_xor_poly_cursor(h);
  if (h->polyline.band_on) qd_draw_poly_input(h, nullptr, 1);
  const gm_point p = cursorPoint(h, h->polyline.cursor);
  const double tol = pointTolerance();
  const int n = h->input_points.count;
  if (n == 0) {
    qdarray_append(&h->input_points, &p);
  } else {
    const gm_point l = *pointAt(h, n - 1);
    const bool onLast =
        std::fabs(p.x - l.x) < tol && std::fabs(p.y - l.y) < tol && std::fabs(p.z - l.z) < tol;
    // A repeat of the last point is ignored. A point on the line ahead of the second-last point
    // replaces the last one; for example, (0,0),(10,0) plus (5,0) or (20,0) moves the end point. A
    // point behind the second-last point, such as (−5,0), is dropped.
    if (!onLast) {
      if (n >= 2 && sameRay(*pointAt(h, n - 2), l, p, 1.0, tol)) {
        *pointAt(h, n - 1) = p;
      } else if (!(n >= 2 && sameRay(*pointAt(h, n - 2), l, p, -1.0, tol))) {
        qdarray_append(&h->input_points, &p);
      }
    }
  }
  h->polyline.last = h->polyline.cursor;
  polyDraw(h);
  qd_hover_timer_start(h);
}

void qd_poly_input_undo(qd_handle_type *h) {
  if (h->running_command != QD_CMD_POLYLINE || h->input_points.count == 0) return;
  qd_hover_timer_stop(h);
  if (!h->feedback_suspended) qd_xor_poly_cursor(h);
  qd_draw_poly_input(h, nullptr, 1);
  // The cursor goes back to where the removed point was clicked, and last becomes the view image
  // of the new final point.
  h->polyline.cursor = h->polyline.last;
  qdarray_remove(&h->input_points, h->input_points.count - 1);
  if (h->input_points.count > 0) {
    h->polyline.last = viewOf(h, *pointAt(h, h->input_points.count - 1));
  }
  polyDraw(h);
  h->feedback_suspended = 0;
  qd_hover_timer_start(h);
}

int qd_poly_input_finish(qd_handle_type *h) {
  if (h->running_command != QD_CMD_POLYLINE) return 0;
  return polyEnd(h, false, QD_HOST_POLY_END);
}

int qd_poly_input_close(qd_handle_type *h) {
  if (h->running_command != QD_CMD_POLYLINE) return 0;
  return polyEnd(h, true, QD_HOST_POLY_END);
}

void qd_poly_input_cancel(qd_handle_type *h) { polyEnd(h, false, QD_HOST_POLY_CANCEL); }

// ---- Point input.

int qd_point_ask_begin(qd_handle_type *h, int mode, const gm_point *base, const gm_point *second,
                       const gm_vector *normal, const gm_vector *side1, const gm_vector *side2,
                       const char *prompt) {
  if (qd_host_notify(h, kHostPointStart, 0) != 0) return -1;
  qd_point_input &in = h->point_input;
  in.base = in.second = gm_point{};
  in.side1 = in.side2 = gm_vector{};
  in.normal = gm_vector{0.0, 0.0, 1.0};
  in.mode = static_cast<short>(mode);
  // The check comes after the host has been told and the fields have been reset.
  if (static_cast<unsigned>(mode) > kModeCount) {
    qd_warning("Erroneous getpointmode");
    return -3;
  }
  const gm_point origin = {};
  // Modes 0, 1 and 7 take no base point; the others use the given base, or the origin when none is
  // given.
  const bool hasBase = mode != 0 && mode != 1 && mode != 7;
  if (hasBase) in.base = base ? *base : origin;
  if ((mode == 3 || mode == 9) && normal) in.normal = *normal;
  if ((mode == 4 || mode == 10) && side1 && side2) {
    in.side1 = *side1;
    in.side2 = *side2;
  }
  if (mode == 5 && second) in.second = *second;
  if (hasBase) {
    const gm_point v = viewOf(h, in.base);
    in.base_view[0] = v.x;
    in.base_view[1] = v.y;
  }
  // The cursor starts on the view image of the base.
  in.cursor = gm_point{in.base_view[0], in.base_view[1], 0.0};
  h->prompt1[0] = h->prompt2[0] = 0;
  if (prompt && prompt[0]) {
    qd_prompt_line(h->prompt1, prompt, 0, QD_PROMPT_CHARS);
    qd_prompt_line(h->prompt2, prompt, 1, QD_PROMPT_CHARS);
  }
  h->feedback_suspended = 1;
  h->running_command = QD_CMD_POINT;
  qd_update_cursor(h);
  if (h->prompt1[0]) qd_hover_timer_start(h);
  return 0;
}

void qd_point_input_track(qd_handle_type *h, int x, int y) {
  qd_hover_timer_stop(h);
  qd_point_input &in = h->point_input;
  gm_point c;
  pixelToView(h, x, y, &c);
  // Modes 2, 3, 6 and 9 snap ortho to the base; other modes snap plainly only when snap is on.
  if (in.mode == 2 || in.mode == 3 || in.mode == 6 || in.mode == 9) {
    qd_snap_view_point_ortho(h, &in.base, &c.x, &c.y);
  } else if (h->snap_on) {
    qd_snap_view_point(h, &c.x, &c.y);
  }
  if (h->feedback_suspended) {
    captureMouse(h);
  } else {
    qd_xor_point_feedback(h);
  }
  in.cursor = c;
  qd_xor_point_feedback(h);
  qd_hover_timer_start(h);
}

int qd_point_input_accept(qd_handle_type *h) {
  qd_hover_timer_stop(h);
  releaseMouse(h);
  qd_xor_point_feedback(h);
  // The accepted point is the cursor taken onto the plane and snapped; the host reads it after the
  // accepted code.
  h->point_input.last = cursorPoint(h, h->point_input.cursor);
  h->running_command = QD_CMD_NONE;
  return qd_host_notify(h, kHostPointAccepted, 0);
}

void qd_point_input_cancel(qd_handle_type *h) {
  qd_hover_timer_stop(h);
  releaseMouse(h);
  if (!h->feedback_suspended) qd_xor_point_feedback(h);
  h->running_command = QD_CMD_NONE;
  qd_host_notify(h, kHostPointCancelled, 0);
}

// Polyline and point input's part of suspending a command's feedback.
void qd_input_suspend(qd_handle_type *h) {
  qd_hover_timer_stop(h);
  if (h->running_command == QD_CMD_POLYLINE) {
    qd_xor_poly_cursor(h);
  } else {
    qd_xor_point_feedback(h);
  }
}
