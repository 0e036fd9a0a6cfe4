// The clip rectangle of a view and what lies inside it: segments clipped to
// it, points and text boxes tested against it, view-plane points in pixels.
#include <algorithm>
#include <cmath>

#include "qd_paint.h"
#include "win32.h"

namespace {

// GDI clips what lies beyond this margin around a window's client area.
const double kWindowClipMargin = 500.0;
// An x span below this is drawn as a vertical line at the smaller x, with no slope computed.
const double kVerticalSegment = 0.4;  // pixels: a steeper segment is vertical

}  // namespace

// Screen y grows downwards, so view y is flipped. Example: view centre (0,0), scale 2, screen
// centre (100,50): the point (10,5) maps to (120,40).
void qd_view_to_screen(const qd_handle_type *h, double x, double y, double *sx, double *sy) {
  *sx = (x - h->view_centre_x) * h->scale_x + h->screen_centre_x;
  *sy = h->screen_centre_y - (y - h->view_centre_y) * h->scale_y;
}

void qd_view_to_pixel(const qd_handle_type *h, double x, double y, int *px, int *py) {
  double sx, sy;
  qd_view_to_screen(h, x, y, &sx, &sy);
  *px = qd_pixel(sx);
  *py = qd_pixel(sy);
}

// A window's rectangle is its client area widened by 500 pixels on each side. A windowless view
// uses its viewport with both bounds inclusive: x 0 and width 640 give 0 to 639.
void qd_update_clip_rect(qd_handle_type *h) {
  if (h->window) {
    RECT r = {};
    GetClientRect(h->window, &r);
    h->clip_left = r.left - kWindowClipMargin;
    h->clip_top = r.top - kWindowClipMargin;
    h->clip_right = r.right + kWindowClipMargin;
    h->clip_bottom = r.bottom + kWindowClipMargin;
  } else {
    h->clip_left = h->viewport_x;
    h->clip_top = h->viewport_y;
    h->clip_right = h->viewport_x + h->viewport_width - 1;
    h->clip_bottom = h->viewport_y + h->viewport_height - 1;
  }
}

// All four bounds are inclusive.
int qd_point_in_clip(const qd_handle_type *h, double x, double y) {
  return (x >= h->clip_left && x <= h->clip_right && y >= h->clip_top && y <= h->clip_bottom) ? 1
                                                                                              : 0;
}

// Works on copies of the two ends ordered by x, so the pixel ends may come out swapped relative to
// p1 and p2. With advance, p1 takes p2 first, so successive calls can walk a polyline point by
// point. Answers false when both ends lie beyond the same edge.
bool qd_clip_segment(const qd_handle_type *h, double p1[2], const double p2[2], int *x1, int *y1,
                     int *x2, int *y2, bool advance) {
  double ax = p1[0], ay = p1[1], bx = p2[0], by = p2[1];
  if (ax > bx) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  if (advance) {
    p1[0] = p2[0];
    p1[1] = p2[1];
  }
  const double left = h->clip_left, right = h->clip_right, top = h->clip_top,
               bottom = h->clip_bottom;
  if ((ax < left && bx < left) || (ax > right && bx > right) || (ay < top && by < top) ||
      (ay > bottom && by > bottom)) {
    return false;
  }
  if (std::fabs(bx - ax) < kVerticalSegment) {
    ax = bx = std::min(ax, bx);
    ay = std::clamp(ay, top, bottom);
    by = std::clamp(by, top, bottom);
  } else {
    // Finite, since bx - ax is at least 0.4 here.
    const double m = (by - ay) / (bx - ax);
    // Slides an end lying beyond the left edge along the line to it. Example: a = (-10,0), b =
    // (10,20), left 0: m = 1, so a becomes (0,10).
    if (ax < left) {
      ay += (left - ax) * m;
      ax = left;
    }
    if (bx > right) {
      by += (right - bx) * m;
      bx = right;
    }
    // A horizontal segment cannot cross the top or bottom (it was rejected).
    if (m != 0.0) {
      double *ends[2][2] = {{&ax, &ay}, {&bx, &by}};
      for (auto &end : ends) {
        // Each end above the top or below the bottom is slid along the line onto that edge, moving
        // x by the y change divided by the slope.
        if (*end[1] < top) {
          *end[0] += (top - *end[1]) / m;
          *end[1] = top;
        } else if (*end[1] > bottom) {
          *end[0] += (bottom - *end[1]) / m;
          *end[1] = bottom;
        }
      }
    }
  }
  *x1 = qd_pixel(ax);
  *y1 = qd_pixel(ay);
  *x2 = qd_pixel(bx);
  *y2 = qd_pixel(by);
  return true;
}

// Answers 1 only when all four corners of the text's box fall inside the clip rectangle in pixels;
// a box partly outside counts as not visible. The readable flag may first change the direction and
// alignment.
int qd_text_box_visible(const qd_handle_type *h, const gm_point *anchor, const gm_vector *direction,
                        double height, double width, int alignment) {
  gm_vector d = *direction;
  if (alignment & QD_TEXT_READABLE) qd_text_make_readable(&d, &alignment);
  // up = unit((0, 0, 1) x direction)
  double ux = -d.y, uy = d.x;
  const double length = std::sqrt(ux * ux + uy * uy);
  if (length > 0.0) {
    ux /= length;
    uy /= length;
  }
  // By default the box's lower edge lies height / 5 below the anchor. RIGHT is tested after
  // CENTRE, so it wins when both are set; TOP wins over MIDDLE and MIDDLE over BOTTOM.
  double along = 0.0, across = -height / 5.0;
  if (alignment & QD_TEXT_CENTRE) along = -width / 2.0;
  if (alignment & QD_TEXT_RIGHT) along = -width;
  if (alignment & QD_TEXT_TOP) {
    across = -height;
  } else if (alignment & QD_TEXT_MIDDLE) {
    across = -height / 2.0;
  } else if (alignment & QD_TEXT_BOTTOM) {
    across = 0.0;
  }
  // The box's lower-left corner; the other corners add width along the direction and height along
  // up.
  const double cx = anchor->x + along * d.x + across * ux;
  const double cy = anchor->y + along * d.y + across * uy;
  const double corners[4][2] = {{cx, cy},
                                {cx + width * d.x, cy + width * d.y},
                                {cx + height * ux, cy + height * uy},
                                {cx + width * d.x + height * ux, cy + width * d.y + height * uy}};
  for (const auto &c : corners) {
    double sx, sy;
    qd_view_to_screen(h, c[0], c[1], &sx, &sy);
    if (!qd_point_in_clip(h, qd_pixel(sx), qd_pixel(sy))) return 0;
  }
  return 1;
}
