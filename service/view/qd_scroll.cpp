// The scroll bars of a view window: the scroll box around the extents, the
// bars' pages and positions, and scrolling to or by a position.
#include <algorithm>
#include <cmath>

#include "qd_seams.h"
#include "qd_window.h"
#include "qd_zoom_internal.h"

namespace {

// Both bars run over 0..1000. Positions and pages are fractions of the scroll box scaled to this
// range.
const double kScrollRange = 1000.0;
// Keeps an extents box of zero size from producing a scroll box of zero size.
const double kMinBoxSize = 10.0;  // drawing units
const double kMinVisiblePixels = 10.0;

// The scroll box: centred on the extents box, three times its size.
void scrollBoxInit(qd_handle_type *h) {
  // Only x and y are set. For example, extents 0..10000 give size 10000 and mid 5000, so the
  // scroll area is -10000..20000.
  const double *e = h->drawing_extents;
  double *s = h->scroll_area;
  for (int k = 0; k < 2; ++k) {
    const double size = std::max(e[k + 3] - e[k], kMinBoxSize);
    const double mid = (e[k] + e[k + 3]) / 2.0;
    s[k] = mid - 1.5 * size;
    s[k + 3] = mid + 1.5 * size;
  }
}

int page(double visible, double box) {
  const double ratio = visible / box;
  // A view as large as the box, or larger, gets page 999. Otherwise the page is the visible share
  // of 1000, floored: 300 of 1200 gives 250.
  if (ratio >= 1.0) return 999;
  const int p = static_cast<int>(std::floor(ratio * kScrollRange));
  return p >= 1000 ? 999 : p;
}

void setBar(HWND window, int bar, int pageSize, int position) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = static_cast<int>(kScrollRange);
  info.nPage = static_cast<UINT>(pageSize);
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
}

void setPosition(HWND window, int bar, int position) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
}

int currentPosition(HWND window, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  GetScrollInfo(window, bar, &info);
  return info.nPos;
}

}  // namespace

void qd_visible_rect(const qd_handle_type *h, double *min_x, double *min_y, double *max_x,
                     double *max_y) {
  const RECT r = qd_viewport_rect(h);
  // Pixel sizes divided by the scale give drawing units. A 300-pixel width at scale 2 spans 75
  // units each side of the centre.
  const double w = std::max<double>(r.right - r.left, kMinVisiblePixels);
  const double ht = std::max<double>(r.bottom - r.top, kMinVisiblePixels);
  *min_x = h->view_centre_x - w / 2.0 / h->scale_x;
  *max_x = h->view_centre_x + w / 2.0 / h->scale_x;
  *min_y = h->view_centre_y - ht / 2.0 / h->scale_y;
  *max_y = h->view_centre_y + ht / 2.0 / h->scale_y;
}

void qd_update_scroll_bars(qd_handle_type *h) {
  if (!h->window) return;
  scrollBoxInit(h);
  double vx0, vy0, vx1, vy1;
  qd_visible_rect(h, &vx0, &vy0, &vx1, &vy1);
  double *s = h->scroll_area;
  // Growing the scroll area to hold the visible rectangle keeps both positions within 0..1000.
  s[0] = std::min(s[0], vx0);
  s[1] = std::min(s[1], vy0);
  s[3] = std::max(s[3], vx1);
  s[4] = std::max(s[4], vy1);
  const double bw = s[3] - s[0], bh = s[4] - s[1];
  // The vertical position counts down from the box top, where the bar's position 0 is. With a box
  // of y 0..1000 and a visible top at 800, vpos is 200.
  const int vpos = static_cast<int>(std::floor((s[4] - vy1) * kScrollRange / bh));
  const int hpos = static_cast<int>(std::floor((vx0 - s[0]) * kScrollRange / bw));
  if (h->vscroll) setBar(h->window, SB_VERT, page(vy1 - vy0, bh), vpos);
  if (h->hscroll) setBar(h->window, SB_HORZ, page(vx1 - vx0, bw), hpos);
}

void qd_vscroll_to(HWND window, int n) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || !h->vscroll) return;
  double x0, y0, x1, y1;
  qd_visible_rect(h, &x0, &y0, &x1, &y1);
  const double *s = h->scroll_area;
  // This inverts vpos: the visible top is n/1000 of the box height below s[4], and the centre lies
  // half a visible height lower.
  h->view_centre_y = s[4] - (s[4] - s[1]) * n / kScrollRange - (y1 - y0) / 2.0;
  setPosition(window, SB_VERT, n);
  qd_osnap_project(h);
  qd_invalidate(h);
}

void qd_hscroll_to(HWND window, int n) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || !h->hscroll) return;
  double x0, y0, x1, y1;
  qd_visible_rect(h, &x0, &y0, &x1, &y1);
  const double *s = h->scroll_area;
  h->view_centre_x = s[0] + (s[3] - s[0]) * n / kScrollRange + (x1 - x0) / 2.0;
  setPosition(window, SB_HORZ, n);
  qd_osnap_project(h);
  qd_invalidate(h);
}

void qd_vscroll_by(HWND window, int step) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || !h->vscroll) return;
  // The clamp keeps the new position within the bar's 0..1000 before qd_vscroll_to recomputes the
  // centre.
  const int n = std::clamp(currentPosition(window, SB_VERT) + step, 0, 1000);
  qd_vscroll_to(window, n);
}

void qd_hscroll_by(HWND window, int step) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || !h->hscroll) return;
  const int n = std::clamp(currentPosition(window, SB_HORZ) + step, 0, 1000);
  qd_hscroll_to(window, n);
}
