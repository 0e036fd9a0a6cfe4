// Drag feedback: the figures an interactive command shows of what the next
// click would give. All but the entered polyline are drawn with the XOR
// raster operation on the window's DC, so drawing one twice removes it.
#include <cmath>
#include <vector>

#include "gm_model.h"
#include "gm_plan_polygon.h"
#include "qd_commands.h"
#include "qd_paint.h"
#include "qd_seams.h"

namespace {

// Cross arm length in pixels, the side count of the plain circle figure, and the most entered
// points the stretch figure uses.
enum { kCrossArm = 25, kCircleSides = 16, kStretchLimit = 50 };
// Circle and polygon figures with a radius at or below this are not drawn.
const double kMinRadius = 0.1;
// The angle at b between the lines to the cursor and to the second point must lie strictly between
// these, in radians, for an arc to be drawn.
const double kArcMin = 0.034906585039886556, kArcMax = 3.124139361069847;
// The angle between successive points of the arc polyline.
const double kArcStep = 0.19634954084936;
const double kPi = 3.14159265358979323846;

gm_vector sub(const gm_point &a, const gm_point &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
gm_point add(const gm_point &a, const gm_vector &v, double s = 1.0) {
  return {a.x + s * v.x, a.y + s * v.y, a.z + s * v.z};
}
double dot(const gm_vector &a, const gm_vector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
gm_vector cross(const gm_vector &a, const gm_vector &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const gm_vector &v) { return std::sqrt(dot(v, v)); }
// A zero vector is returned unchanged, so callers must check lengths themselves where that
// matters.
gm_vector unit(const gm_vector &v) {
  const double n = norm(v);
  return n > 0 ? gm_vector{v.x / n, v.y / n, v.z / n} : v;
}

POINT pixel(const qd_handle_type *h, const gm_point &p) {
  int x, y;
  qd_world_to_pixel(h, &p, &x, &y);
  return POINT{x, y};
}

void line(HDC dc, POINT a, POINT b) {
  // LineTo leaves out its end pixel, which callers rely on when they fix up zero-length segments.
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, b.x, b.y);
}

void polyline(HDC dc, const qd_handle_type *h, const std::vector<gm_point> &points, bool closed) {
  for (size_t i = 0; i + 1 < points.size(); ++i) line(dc, pixel(h, points[i]), pixel(h, points[i + 1]));
  // Closing needs at least three points; with two, the closing line would only retrace the single
  // segment and XOR would erase it.
  if (closed && points.size() > 2) line(dc, pixel(h, points.back()), pixel(h, points.front()));
}

std::vector<gm_point> inputPoints(const qd_handle_type *h, int limit) {
  std::vector<gm_point> out;
  // Copies at most limit entered points, in order.
  for (int i = 0; i < h->input_points.count && i < limit; ++i) {
    out.push_back(*static_cast<gm_point *>(qdarray_at(&h->input_points, i)));
  }
  return out;
}

// The point input's cursor as a world point on the working plane.
gm_point cursorWorld(const qd_handle_type *h) {
  gm_point c = {};
  qd_view_to_plane(h, h->point_input.cursor.x, h->point_input.cursor.y, &c);
  return c;
}

// Points on the circle about centre in the plane of normal, starting along
// start (or any direction in the plane).
std::vector<gm_point> circle(const gm_point &centre, const gm_vector &normal, const gm_vector &start,
                             double r, int sides) {
  const gm_vector n = unit(normal);
  gm_vector u = unit(sub(add(centre, start), centre));
  // A missing start direction, or one almost parallel to the normal, gets a fallback: world z
  // crossed with the normal, or world x when the normal is near z.
  if (norm(start) < 1e-12 || std::fabs(dot(u, n)) > 0.999999) {
    u = unit(cross(std::fabs(n.z) < 0.9 ? gm_vector{0, 0, 1} : gm_vector{1, 0, 0}, n));
  }
  // Since n and u are unit and perpendicular, v is unit too, and the points run counterclockwise
  // about the normal.
  const gm_vector v = cross(n, u);
  std::vector<gm_point> out;
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * kPi * i / sides;
    out.push_back(add(add(centre, u, r * std::cos(a)), v, r * std::sin(a)));
  }
  return out;
}

// The point of the line (p, d) nearest to the line (q, e); p for parallels.
gm_point nearestOnLine(const gm_point &p, const gm_vector &d, const gm_point &q,
                       const gm_vector &e) {
  const gm_vector w = sub(p, q);
  const double a = dot(d, d), b = dot(d, e), c = dot(e, e), dd = dot(d, w), ee = dot(e, w);
  const double den = a * c - b * b;
  if (std::fabs(den) < 1e-12) return p;
  // For b (0,0), cursor (20,20) and sides along x and y, the corner on b's x line is (20,0) and
  // the one on its y line is (0,20).
  return add(p, d, (b * ee - c * dd) / den);
}

void parallelogram(HDC dc, const qd_handle_type *h, const gm_point &b, const gm_point &c,
                   bool diagonals) {
  // b and c are opposite corners; the other two come from intersecting the lines through them
  // along side1 and side2.
  const gm_vector &d1 = h->point_input.side1, &d2 = h->point_input.side2;
  const gm_point p1 = nearestOnLine(b, d1, c, d2), p2 = nearestOnLine(b, d2, c, d1);
  polyline(dc, h, {b, p1, c, p2}, true);
  if (diagonals) {
    line(dc, pixel(h, b), pixel(h, c));
    line(dc, pixel(h, p1), pixel(h, p2));
  }
}

// The circle through a, m and b: false when they lie on one line.
bool circleCentre(const gm_point &a, const gm_point &m, const gm_point &b, gm_point *centre) {
  const gm_vector u = sub(m, a), v = sub(b, a), n = cross(u, v);
  const double nn = dot(n, n);
  if (nn < 1e-18) return false;
  // Centre = a + (|u|² (v×n) + |v|² (n×u)) / (2|n|²). For a (0,0,0), m (2,0,0) and b (0,2,0), n is
  // (0,0,4) and the centre is (1,1,0).
  const gm_vector t = cross(n, u), s = cross(v, n);
  const double uu = dot(u, u), vv = dot(v, v);
  *centre = add(a, gm_vector{(uu * s.x + vv * t.x) / (2 * nn), (uu * s.y + vv * t.y) / (2 * nn),
                             (uu * s.z + vv * t.z) / (2 * nn)});
  return true;
}

// Draws the entered points, then the arc from base b through the cursor c to the second point s,
// and always the chord from b to s.
void arcFigure(HDC dc, const qd_handle_type *h, const gm_point &b, const gm_point &c) {
  const gm_point &s = h->point_input.second;
  polyline(dc, h, inputPoints(h, h->input_points.count), false);
  const gm_vector bc = sub(c, b), bs = sub(s, b);
  const double nb = norm(bc) * norm(bs);
  // The cosine is clamped to [-1, 1] so rounding cannot push acos out of its domain; zero-length
  // sides give angle 0, which draws no arc.
  const double angle = nb > 0 ? std::acos(std::fmax(-1.0, std::fmin(1.0, dot(bc, bs) / nb))) : 0;
  if (angle > kArcMin && angle < kArcMax) {
    gm_point m;
    if (circleCentre(b, c, s, &m)) {
      // From b through c to s about m.
      const gm_vector n = unit(cross(sub(c, b), sub(s, b)));
      // The arc starts at b with radius |u|; w = n×u has the same length and is turned a quarter
      // turn towards the cursor side.
      const gm_vector u = sub(b, m);
      const gm_vector w = cross(n, u);
      const double ts = std::atan2(dot(sub(s, m), unit(w)), dot(sub(s, m), unit(u)));
      // atan2 gives (-π, π], so the sweep is moved into [0, 2π) and always runs forward from b.
      const double sweep = ts < 0 ? ts + 2 * kPi : ts;
      std::vector<gm_point> arc;
      for (double a = 0; a < sweep; a += kArcStep) {
        arc.push_back(add(add(m, u, std::cos(a)), w, std::sin(a)));
      }
      // The last step usually stops short of s, so s itself ends the arc.
      arc.push_back(s);
      polyline(dc, h, arc, false);
    } else {
      line(dc, pixel(h, b), pixel(h, s));
    }
  }
  line(dc, pixel(h, b), pixel(h, s));
}

void pointFigure(HDC dc, qd_handle_type *h) {
  const qd_point_input &in = h->point_input;
  const gm_point b = in.base, c = cursorWorld(h);
  switch (in.mode) {
    // Mode 1 draws a cross centred on the cursor.
    case 1: {
      const POINT p = pixel(h, c);
      line(dc, POINT{p.x - kCrossArm, p.y}, POINT{p.x + kCrossArm, p.y});
      line(dc, POINT{p.x, p.y - kCrossArm}, POINT{p.x, p.y + kCrossArm});
      break;
    }
    // Mode 2 draws a rubber polyline through the entered points to the cursor.
    case 2: {
      std::vector<gm_point> points = inputPoints(h, h->input_points.count);
      points.push_back(c);
      polyline(dc, h, points, false);
      break;
    }
    case 3:
    case 9: {
      const double r = norm(sub(c, b));
      if (r <= kMinRadius) break;
      // Mode 3 is a circle of fixed side count; mode 9 uses the requested polygon side count and
      // draws nothing below 3.
      const int sides = in.mode == 3 ? static_cast<int>(kCircleSides) : in.polygon_sides;
      if (sides < 3) break;
      // For mode 9 the start points at the cursor, so one vertex sits on it; mode 3 passes a zero
      // start and gets the fallback direction.
      polyline(dc, h, circle(b, in.normal, in.mode == 9 ? sub(c, b) : gm_vector{}, r, sides), true);
      break;
    }
    case 4: parallelogram(dc, h, b, c, false); break;
    case 5: arcFigure(dc, h, b, c); break;
    // Mode 6 shifts the interior points by the move from base to cursor (snapped when snapping is
    // on) and keeps the first and last in place.
    case 6: {
      gm_point moved = c;
      if (h->snap_on) qd_snap_point(h, &moved);
      std::vector<gm_point> points = inputPoints(h, kStretchLimit);
      const gm_vector d = sub(moved, b);
      for (size_t i = 1; i + 1 < points.size(); ++i) points[i] = add(points[i], d);
      polyline(dc, h, points, false);
      break;
    }
    // Mode 8 draws a filled ball of in.ball_radius pixels at each entered point with its own pen
    // and brush, then restores and deletes them.
    case 8: {
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
      HBRUSH brush = CreateSolidBrush(RGB(0, 255, 255));
      HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
      // The radius is cut to whole pixels, so anything below one draws a zero-size ellipse.
      const int r = static_cast<int>(in.ball_radius);
      for (const gm_point &p : inputPoints(h, h->input_points.count)) {
        const POINT q = pixel(h, p);
        Ellipse(dc, q.x - r, q.y - r, q.x + r, q.y + r);
      }
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
      break;
    }
    case 10: {
      // Mode 10 reflects the cursor through the base, giving a parallelogram centred on the base
      // with both diagonals.
      const gm_point opposite = {2 * b.x - c.x, 2 * b.y - c.y, 2 * b.z - c.z};
      parallelogram(dc, h, c, opposite, true);
      break;
    }
    default: break;
  }
}

// The window's DC prepared for XOR figures; nothing to draw on without one.
class XorDc {
 public:
  // With no window there is no DC, and every caller skips drawing.
  explicit XorDc(qd_handle_type *h) : h_(h), dc_(h->window ? GetDC(h->window) : nullptr) {
    if (dc_) saved_ = qd_xor_prepare(h, dc_);
  }
  ~XorDc() {
    if (!dc_) return;
    // Undoes the pen, raster mode and brush set by qd_xor_prepare before giving the DC back.
    RestoreDC(dc_, saved_);
    ReleaseDC(h_->window, dc_);
  }
  // Copying would release the same DC twice.
  XorDc(const XorDc &) = delete;
  XorDc &operator=(const XorDc &) = delete;
  HDC dc() const { return dc_; }

 private:
  qd_handle_type *h_;
  HDC dc_;
  int saved_ = 0;
};

}  // namespace

int qd_xor_prepare(qd_handle_type *h, HDC dc) {
  // The returned SaveDC level is for the caller's RestoreDC.
  const int saved = SaveDC(dc);
  if (h->rubber_pen.gdi_pen) SelectObject(dc, h->rubber_pen.gdi_pen);
  SetROP2(dc, R2_XORPEN);
  SetBkColor(dc, h->window_colour);
  // The null brush keeps rectangles and ellipses as outlines.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  return saved;
}

void qd_xor_rect_on(HDC dc, const int rect[4]) {
  qd_draw_rect_outline(dc, rect[0], rect[1], rect[2], rect[3]);
}

void qd_xor_point_feedback_on(qd_handle_type *h, HDC dc) { pointFigure(dc, h); }

void qd_xor_poly_cursor_on(qd_handle_type *h, HDC dc) {
  int x, y;
  // The cursor and last point are in view coordinates, not world points.
  qd_view_to_pixel(h, h->polyline.cursor.x, h->polyline.cursor.y, &x, &y);
  line(dc, POINT{x - kCrossArm, y}, POINT{x + kCrossArm, y});
  line(dc, POINT{x, y - kCrossArm}, POINT{x, y + kCrossArm});
  // The rubber line from the last entered point is drawn only once a point has been entered.
  if (h->input_points.count > 0) {
    int lx, ly;
    qd_view_to_pixel(h, h->polyline.last.x, h->polyline.last.y, &lx, &ly);
    line(dc, POINT{lx, ly}, POINT{x, y});
  }
}

void qd_xor_select_window(qd_handle_type *h) {
  XorDc dc(h);
  if (dc.dc()) qd_xor_rect_on(dc.dc(), h->drag.select_rect);
}

void qd_xor_zoom_window(qd_handle_type *h) {
  XorDc dc(h);
  if (dc.dc()) qd_xor_rect_on(dc.dc(), h->zoom.rect);
}

// Drawing the XOR rectangle a second time removes it.
void qd_erase_zoom_rect(qd_handle_type *h) { qd_xor_zoom_window(h); }

void qd_xor_point_feedback(qd_handle_type *h) {
  XorDc dc(h);
  if (!dc.dc()) return;
  // Mode 7 drags a copy of the source picture instead of a figure.
  if (h->point_input.mode == 7) {
    // The source picture moved in the view plane to the cursor, painted by
    // the node interpreter in XOR mode.
    double x = h->point_input.cursor.x, y = h->point_input.cursor.y;
    if (h->snap_on) qd_snap_view_point(h, &x, &y);
    gm_model &moved = h->drag_pictures[1];
    // The copy is rebuilt from drag_pictures[0] on every call, so offsets never add up across
    // moves.
    gm_model_release(&moved);
    gm_model_append_model(&moved, &h->drag_pictures[0]);
    for (int i = 0; i < moved.count; ++i) {
      moved.nodes[i].x += x;
      moved.nodes[i].y += y;
    }
    qd_paint_picture_on_window(h, &moved, QD_PAINT_DRAG, 0);
    return;
  }
  pointFigure(dc.dc(), h);
}

void qd_xor_poly_cursor(qd_handle_type *h) {
  XorDc dc(h);
  if (dc.dc()) qd_xor_poly_cursor_on(h, dc.dc());
}

void qd_xor_rotate_line(qd_handle_type *h) {
  XorDc dc(h);
  if (!dc.dc()) return;
  line(dc.dc(), pixel(h, h->drag.rotation_centre), pixel(h, h->mouse.rotation_point));
}

void qd_draw_poly_input(qd_handle_type *h, HDC given, int erase) {
  // Only the running polyline command with at least two entered points is drawn.
  if (h->running_command != QD_CMD_POLYLINE || h->input_points.count < 2) return;
  qd_update_clip_rect(h);
  // A passed-in DC stays the caller's; one fetched here is released at the end.
  HDC dc = given ? given : (h->window ? GetDC(h->window) : nullptr);
  if (!dc) return;
  const int saved = SaveDC(dc);
  // The erase pen draws over the previous outline, the highlight pen draws the current one.
  const qd_pen_record &pen = erase ? h->erase_pen : h->highlight_pen;
  if (pen.gdi_pen) SelectObject(dc, pen.gdi_pen);
  SetBkColor(dc, h->window_colour);
  std::vector<gm_point> points = inputPoints(h, h->input_points.count);
  if (h->polyline.band_on) {
    // The band's outline: both offset sides joined into one closed figure.
    std::vector<gm_point> band(2 * points.size());
    // The edge points fill 2n slots, both offset sides, and the first is appended again to close
    // the outline.
    gm_poly_edgepoints_xy(points.data(), static_cast<int>(points.size()), h->polyline.band_width,
                          band.data());
    band.push_back(band.front());
    points = band;
  }
  // View coordinates are stored as x, y pairs, so point i sits at 2i and 2i+1.
  std::vector<double> view;
  for (const gm_point &p : points) {
    double x, y;
    qd_world_to_view(h, &p, &x, &y);
    view.push_back(x);
    view.push_back(y);
  }
  const size_t n = points.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    double a[2] = {view[2 * i], view[2 * i + 1]};
    const double b[2] = {view[2 * i + 2], view[2 * i + 3]};
    int x1, y1, x2, y2;
    // Segments entirely outside the clip area are skipped.
    if (!qd_clip_segment(h, a, b, &x1, &y1, &x2, &y2, false)) continue;
    // A segment clipped down to one pixel gets one pixel of length, since LineTo would draw
    // nothing.
    if (x1 == x2 && y1 == y2) ++x2;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  }
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(h->window, dc);
}

void qd_paint_polyline_input(qd_handle_type *h, HDC dc) { qd_draw_poly_input(h, dc, 0); }
