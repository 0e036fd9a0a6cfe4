// Point input requests of a view: a polyline, a single point, or a point
// with a rubber line, rectangle, arc, radius, polygon or dragged picture;
// each fills what it takes and starts the point input.
#include "gm_model.h"
#include "gm_vector.h"
#include "qd_input.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

namespace {

// Mode numbers passed to qd_point_ask_begin; mode 1 comes from qd_point_ask with flag bit 0 set.
enum {
  kAskPoint = 0,
  kAskLine = 2,
  kAskRadius = 3,
  kAskRect = 4,
  kAskArc = 5,
  kAskStretch = 6,
  kAskPicture = 7,
  kAskBalls = 8,
  kAskPolygon = 9,
  kAskCentredRect = 10
};
// Polyline widths at or below this draw no band and are stored as 0.
const double kNoBandWidth = 1e-7;

// A null pointer gives the origin. The same call also fills the gm_vector values below from x, y,
// z triples.
gm_point point(const double *p) { return p ? gm_point{p[0], p[1], p[2]} : gm_point{}; }

// Every request cancels the view's running modes first. The two readers below only check the
// handle, so reading a result cancels nothing.
qd_handle_type *prepare(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (h) qd_cancel_view_modes(h);
  return h;
}

// The given points into the polyline buffer; false when fewer than least.
bool fillPoints(qd_handle_type *h, const double *points, int count, int least) {
  // The points are read as x, y, z triples. The buffer is emptied only after the check passes, and
  // a failed append leaves the points added so far.
  if (!points || count < least) return false;
  h->input_points.count = 0;
  for (int i = 0; i < count; ++i) {
    const gm_point p = point(points + 3 * i);
    if (qdarray_append(&h->input_points, &p) != 0) return false;
  }
  return true;
}

// Clears a band width that qd_poly_draw may have left, for requests that draw no band.
void clearWidth(qd_handle_type *h) {
  h->polyline.band_on = 0;
  h->polyline.band_width = 0.0;
}

// Called only after fillPoints has stored at least one point, so the index is never negative.
const gm_point *lastPoint(qd_handle_type *h) {
  return static_cast<const gm_point *>(qdarray_at(&h->input_points, h->input_points.count - 1));
}

// Both axes or neither: neither means the world's x and y.
void axes(const double *x, const double *y, gm_vector *ax, gm_vector *ay) {
  // A single axis given alone is dropped, and the world axes are used instead.
  const bool given = x && y;
  *ax = given ? point(x) : gm_vector{1.0, 0.0, 0.0};
  *ay = given ? point(y) : gm_vector{0.0, 1.0, 0.0};
}

// Always returns 0, because the outcome of qd_point_ask_begin is not passed on.
int begin(qd_handle_type *h, int mode, const gm_point *base, const gm_point *second,
          const gm_vector *reference, const gm_vector *x, const gm_vector *y, const char *prompt) {
  qd_point_ask_begin(h, mode, base, second, reference, x, y, prompt);
  return 0;
}

}  // namespace

// Width 0.5 turns the band on at 0.5, while 1e-8, 0 or a negative width turns it off with width 0.
// open is kept as no_close.
int qd_poly_draw(qd_handle_type *handle, int max_points, double width, int open) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  h->polyline.max_points = max_points;
  h->polyline.band_on = width > kNoBandWidth ? 1 : 0;
  h->polyline.band_width = h->polyline.band_on ? width : 0.0;
  h->polyline.no_close = static_cast<short>(open);
  qd_poly_input_begin(h);
  return 0;
}

// Returns -1 for a bad handle and 0 for a null buffer. capacity counts points, so the buffer needs
// three doubles for each, and a zero or negative capacity copies nothing.
int qd_poly_get_last(qd_handle_type *handle, double *points, int capacity) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !points) return h ? 0 : -1;
  int n = 0;
  for (; n < h->input_points.count && n < capacity; ++n) {
    const auto *p = static_cast<const gm_point *>(qdarray_at(&h->input_points, n));
    points[3 * n] = p->x;
    points[3 * n + 1] = p->y;
    points[3 * n + 2] = p->z;
  }
  return n;
}

int qd_point_ask(qd_handle_type *handle, int flags, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  return begin(h, kAskPoint + (flags & 1), nullptr, nullptr, nullptr, nullptr, nullptr, prompt);
}

// One point is enough, and the rubber line starts at the last of the given points.
int qd_point_ask_line(qd_handle_type *handle, const double *points, int count, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h || !fillPoints(h, points, count, 1)) return -1;
  clearWidth(h);
  return begin(h, kAskLine, lastPoint(h), nullptr, nullptr, nullptr, nullptr, prompt);
}

// A null centre or reference gives the origin or a zero vector.
int qd_point_ask_radius(qd_handle_type *handle, const double *centre, const double *reference,
                        const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  const gm_point c = point(centre);
  const gm_vector r = point(reference);
  return begin(h, kAskRadius, &c, nullptr, &r, nullptr, nullptr, prompt);
}

int qd_point_ask_rect(qd_handle_type *handle, const double *base, const double *x_axis,
                      const double *y_axis, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  const gm_point b = point(base);
  gm_vector ax, ay;
  axes(x_axis, y_axis, &ax, &ay);
  return begin(h, kAskRect, &b, nullptr, nullptr, &ax, &ay, prompt);
}

// A top view uses the world axes. Otherwise pixels (0, 100), (100, 100) and (0, 0) are mapped onto
// the working plane. Since pixel y grows downwards, x then runs to the window's right and y to its
// top.
int qd_point_ask_winrect(qd_handle_type *handle, const double *base, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  gm_vector ax = {1.0, 0.0, 0.0}, ay = {0.0, 1.0, 0.0};
  if (!h->top_view) {
    // The window's directions on the working plane.
    gm_point p[3];
    const double pixels[3][2] = {{0, 100}, {100, 100}, {0, 0}};
    for (int k = 0; k < 3; ++k) {
      double x, y;
      qd_pixel_to_view(h, pixels[k][0], pixels[k][1], &x, &y);
      qd_view_to_plane(h, x, y, &p[k]);
    }
    gm_unitvector_build(&p[0], &p[1], &ax);
    gm_unitvector_build(&p[0], &p[2], &ay);
  }
  const gm_point b = point(base);
  return begin(h, kAskRect, &b, nullptr, nullptr, &ax, &ay, prompt);
}

// Empties the point buffer, so the arc knows only start and second.
int qd_point_ask_arc(qd_handle_type *handle, const double *start, const double *second,
                     const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  h->input_points.count = 0;
  const gm_point a = point(start), b = point(second);
  return begin(h, kAskArc, &a, &b, nullptr, nullptr, nullptr, prompt);
}

// Needs at least two points. The arc starts at the last of them, and second is given separately.
int qd_point_ask_arc_ex(qd_handle_type *handle, const double *points, int count,
                        const double *second, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h || !fillPoints(h, points, count, 2)) return -1;
  const gm_point b = point(second);
  return begin(h, kAskArc, lastPoint(h), &b, nullptr, nullptr, nullptr, prompt);
}

// Needs at least three points, and the base is given separately rather than taken from them.
int qd_point_ask_stretch(qd_handle_type *handle, const double *points, int count,
                         const double *base, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h || !fillPoints(h, points, count, 3)) return -1;
  clearWidth(h);
  const gm_point b = point(base);
  return begin(h, kAskStretch, &b, nullptr, nullptr, nullptr, nullptr, prompt);
}

// The model becomes a picture in a scratch record, which is copied into both drag pictures once
// their old contents are released. The scratch record is then freed. A null model still builds a
// picture, from an empty world model.
int qd_point_ask_pic(qd_handle_type *handle, const gm_model *model, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  qd_object_record scratch = {};
  if (model) gm_model_append_model(&scratch.world, model);
  qd_build_object_picture(h, &scratch, 0);
  gm_model_release(&h->drag_pictures[0]);
  gm_model_release(&h->drag_pictures[1]);
  gm_model_append_model(&h->drag_pictures[0], &scratch.picture);
  gm_model_append_model(&h->drag_pictures[1], &scratch.picture);
  qd_obj_record_free(&scratch);
  return begin(h, kAskPicture, nullptr, nullptr, nullptr, nullptr, nullptr, prompt);
}

// The short is stored as the ball radius before the input starts at the last given point.
int qd_point_ask_balls(qd_handle_type *handle, const double *points, int count, short balls,
                       const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h || !fillPoints(h, points, count, 1)) return -1;
  clearWidth(h);
  h->point_input.ball_radius = balls;
  return begin(h, kAskBalls, lastPoint(h), nullptr, nullptr, nullptr, nullptr, prompt);
}

// The side count is stored, then centre and reference are taken as in qd_point_ask_radius.
int qd_point_ask_polygon(qd_handle_type *handle, short sides, const double *centre,
                         const double *reference, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  h->point_input.polygon_sides = sides;
  const gm_point c = point(centre);
  const gm_vector r = point(reference);
  return begin(h, kAskPolygon, &c, nullptr, &r, nullptr, nullptr, prompt);
}

int qd_point_ask_centered_rect(qd_handle_type *handle, const double *centre, const double *x_axis,
                               const double *y_axis, const char *prompt) {
  qd_handle_type *h = prepare(handle);
  if (!h) return -1;
  const gm_point c = point(centre);
  gm_vector ax, ay;
  axes(x_axis, y_axis, &ax, &ay);
  return begin(h, kAskCentredRect, &c, nullptr, nullptr, &ax, &ay, prompt);
}

// Copies the last input point as x, y, z, so out needs room for three doubles; modes are not
// cancelled.
int qd_point_get_last(qd_handle_type *handle, double *out) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !out) return -1;
  out[0] = h->point_input.last.x;
  out[1] = h->point_input.last.y;
  out[2] = h->point_input.last.z;
  return 0;
}
