// Coordinates of a view: world points to the view plane and to pixels, the
// working plane under a view-plane position with snap and ortho rounding,
// the view direction and the interactive turn of the view about a point.
#include <cmath>

#include "gm_cs.h"
#include "gm_eye.h"
#include "gm_lines.h"
#include "gm_vector.h"
#include "qd_handle.h"

namespace {

// The elevation angle past which a tilt stops at the pole (89.991 degrees).
const double kPoleElevation = 1.5706392471622155;
const double kPoleTurn = 0.999;        // a view this near a pole turns its up vector
const double kPoleTilt = 0.999999999;  // a view this near a pole tilts no further
const double kTopView = 0.999999;

gm_vector axis(const gm_cs &cs, int column) {
  return gm_vector{cs.m[0][column], cs.m[1][column], cs.m[2][column]};
}

gm_vector normalisedCross(const gm_vector &a, const gm_vector &b) {
  gm_vector out;
  gm_vector_crossproduct(&a, &b, &out);
  gm_vector_normalize(&out);
  return out;
}

}  // namespace

void qd_snap_point(const qd_handle_type *h, gm_point *p) {
  p->x = std::floor(p->x / h->snap_step + 0.5) * h->snap_step;
  p->y = std::floor(p->y / h->snap_step + 0.5) * h->snap_step;
}

int qd_view_to_plane(const qd_handle_type *h, double x, double y, gm_point *out) {
  const gm_vector ax = axis(h->view_cs, 0), ay = axis(h->view_cs, 1);
  const gm_point q = {h->view_cs.m[0][3] + x * ax.x + y * ay.x,
                      h->view_cs.m[1][3] + x * ax.y + y * ay.y,
                      h->view_cs.m[2][3] + x * ax.z + y * ay.z};
  const gm_point planePoint = {0.0, 0.0, h->elevation};
  const gm_vector normal = {0.0, 0.0, 1.0};
  return gm_line_plane_intersection(&q, &h->sight, &planePoint, &normal, out);
}

void qd_world_to_view(const qd_handle_type *h, const gm_point *p, double *x, double *y) {
  gm_point v;
  gm_point_trans_to_cs(p, &h->view_cs, &v);
  *x = v.x;
  *y = v.y;
}

void qd_world_to_pixel(const qd_handle_type *h, const gm_point *p, int *px, int *py) {
  double x, y;
  qd_world_to_view(h, p, &x, &y);
  *px =
      static_cast<int>(std::floor((x - h->view_centre_x) * h->scale_x + h->screen_centre_x + 0.5));
  *py =
      static_cast<int>(std::floor(h->screen_centre_y - (y - h->view_centre_y) * h->scale_y + 0.5));
}

void qd_snap_view_point(const qd_handle_type *h, double *x, double *y) {
  gm_point p;
  qd_view_to_plane(h, *x, *y, &p);
  if (h->snap_on) qd_snap_point(h, &p);
  qd_world_to_view(h, &p, x, y);
}

void qd_snap_view_point_ortho(const qd_handle_type *h, const gm_point *reference, double *x,
                              double *y) {
  gm_point p;
  qd_view_to_plane(h, *x, *y, &p);
  if (h->snap_on) qd_snap_point(h, &p);
  if (h->ortho_mode) {
    if (std::fabs(p.x - reference->x) > std::fabs(p.y - reference->y)) {
      p.y = reference->y;
    } else {
      p.x = reference->x;
    }
  }
  qd_world_to_view(h, &p, x, y);
}

void qd_set_view_direction(qd_handle_type *h, const gm_vector *view_point, const gm_vector *up) {
  gm_vector v = *view_point;
  gm_vector_normalize(&v);
  const gm_vector x = normalisedCross(*up, v);
  const gm_point origin = {0.0, 0.0, 0.0};
  gm_cs_init(&h->view_cs, &origin, &x, nullptr, &v);
  h->view_point = v;
  h->up = *up;
  h->sight = gm_vector{-v.x, -v.y, -v.z};
  // The eye of the line pictures stays (0, 0, -1): they are built from
  // models already turned into the view coordinate system.
  h->top_view = v.z > kTopView ? 1 : 0;
  h->plan_view = (h->top_view && x.x > kTopView) ? 1 : 0;
  h->hiddenline_attribute = (h->hiddenline_mode == 1 || (h->hiddenline_mode == 0 && h->top_view))
                                ? QD_LINE_HIDDEN
                                : QD_LINE_INVISIBLE;
  if (h->picture_mode != 1) h->pictures_valid = 0;
}

int qd_rotate_view_about(qd_handle_type *h, const gm_point *point, double a, double b) {
  int px, py;
  qd_world_to_pixel(h, point, &px, &py);
  gm_vector y = axis(h->view_cs, 1);
  gm_vector z = axis(h->view_cs, 2);
  if (std::fabs(a) > std::fabs(b)) {
    if (z.z > kPoleTurn) {
      gm_point_rotate_by_z(&y, a);
    } else if (z.z < -kPoleTurn) {
      gm_point_rotate_by_z(&y, -a);
    } else {
      gm_point_rotate_by_z(&z, a);
      if (std::fabs(y.z) < kPoleTurn) gm_point_rotate_by_z(&y, a);
    }
  } else {
    if ((z.z > kPoleTilt && b > 0.0) || (z.z < -kPoleTilt && b < 0.0)) return 0;
    const gm_vector x = normalisedCross(y, z);
    const double elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, z.z))) + b;
    if (elevation > kPoleElevation) {
      z = gm_vector{0.0, 0.0, 1.0};
    } else if (elevation < -kPoleElevation) {
      z = gm_vector{0.0, 0.0, -1.0};
    } else {
      // The horizontal direction of the eye; near a pole the up vector
      // tells it (it points away from the eye on the screen).
      double hx = z.x, hy = z.y;
      if (std::sqrt(hx * hx + hy * hy) < std::sqrt(0.1)) {
        const double side = z.z >= 0.0 ? -1.0 : 1.0;
        hx = side * y.x;
        hy = side * y.y;
      }
      const double length = std::sqrt(hx * hx + hy * hy);
      if (length > 0.0) {
        hx /= length;
        hy /= length;
      }
      z = gm_vector{hx * std::cos(elevation), hy * std::cos(elevation), std::sin(elevation)};
      gm_vector_normalize(&z);
    }
    y = normalisedCross(z, x);
  }
  qd_set_view_direction(h, &z, &y);
  double vx, vy;
  qd_world_to_view(h, point, &vx, &vy);
  h->view_centre_x = vx - (px - h->screen_centre_x) / h->scale_x;
  h->view_centre_y = vy - (h->screen_centre_y - py) / h->scale_y;
  return 1;
}
