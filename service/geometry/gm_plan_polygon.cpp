// Plan polygon tests and areas: inside test, area, inside length, overlap,
// band outline and the area check, with the direction and turn helpers that
// the common-part walk and the triangulation share.
#include "gm_plan_polygon.h"

#include <math.h>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_lines_internal.h"
#include "gm_model.h"
#include "gm_plan_internal.h"
#include "gm_plan_triangles.h"
#include "gm_polypoints.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// The walk refuses outlines whose turn comes within 0.0001 degree of a
// half turn.
const double kWalkDoublesBack = 1.745329251994328e-6;
// A segment is cut into at most this many pieces by the inside length.
const int kMaxCuts = 70;

// Unit left normal of a plan direction: unit(z x f).
gm_vector leftNormal(const gm_point &from, const gm_point &to) {
  gm_vector n = make(-(to.y - from.y), to.x - from.x, 0.0);
  gm_vector_normalize(&n);
  return n;
}

gm_point movedXy(const gm_point &p, const gm_vector &v, double f) {
  return make(p.x + v.x * f, p.y + v.y * f, p.z);
}

// The two offsets of an inner vertex of the band: mitred on the bisector,
// or square to the incoming edge where the polyline runs (almost) straight
// on or folds back.
void mitrePoints(const gm_point &prev, const gm_point &v, const gm_point &next, double half,
                 gm_point *left, gm_point *right) {
  gm_vector a, b;
  gm_unitvector_build(&v, &prev, &a);
  gm_unitvector_build(&v, &next, &b);
  const double theta = gm_unitvector_angle(&a, &b);
  const gm_vector inLeft = leftNormal(prev, v);
  if (theta >= kDeg01 && theta <= kDeg1799) {
    gm_vector m = scale(add(a, b), 0.5);
    gm_vector_normalize(&m);
    if (dot(m, inLeft) < 0.0) m = scale(m, -1.0);
    const double reach = half / cos(kHalfPi - theta / 2.0);
    *left = movedXy(v, m, reach);
    *right = movedXy(v, m, -reach);
  } else {
    *left = movedXy(v, inLeft, half);
    *right = movedXy(v, inLeft, -half);
  }
}

bool boxesApartXy(const gm_point *a, int na, const gm_point *b, int nb) {
  gm_point amin, amax, bmin, bmax;
  gm_poly_bounding_box(a, na, &amin, &amax);
  gm_poly_bounding_box(b, nb, &bmin, &bmax);
  return amax.x < bmin.x || bmax.x < amin.x || amax.y < bmin.y || bmax.y < amin.y;
}

bool anyVertexStrictlyInside(const gm_point *pts, int n, const gm_point *poly, int np) {
  for (int i = 0; i < n; ++i)
    if (gm_poly_point_inside_xy(&pts[i], poly, np) == 2) return true;
  return false;
}

}  // namespace

// ---- shared helpers

double gm_direction_angle_xy(const gm_point *a, const gm_point *b) {
  const double dx = b->x - a->x;
  if (fabs(dx) < 1e-10) return b->y < a->y ? -kHalfPi : kHalfPi;
  double t = atan((b->y - a->y) / dx);
  if (dx < 0.0)
    t += kPi;
  else if (t < 0.0)
    t += kTwoPi;
  return t;
}

double gm_turn_xy(double prev, double cur) {
  double h = cur - prev;
  if (cur > prev && h > kPi)
    h -= kTwoPi;
  else if (cur < prev && h < -kPi)
    h += kTwoPi;
  return h;
}

int gm_poly_turn_sum_xy(const gm_point *poly, int n, double back_tol, double *sum) {
  double prev = gm_direction_angle_xy(&poly[n - 1], &poly[0]);
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    const double cur = gm_direction_angle_xy(&poly[i], &poly[i + 1 < n ? i + 1 : 0]);
    const double h = gm_turn_xy(prev, cur);
    if (fabs(h - kPi) <= back_tol || fabs(h + kPi) <= back_tol) return -1;
    s += h;
    prev = cur;
  }
  *sum = s;
  return 0;
}

int gm_poly_turning_xy(const gm_point *poly, int n, gm_vector *normal) {
  double sum;
  if (gm_poly_turn_sum_xy(poly, n, kWalkDoublesBack, &sum) != 0) return -1;
  if (sum < 0.0) *normal = make(0.0, 0.0, -1.0);
  return 0;
}

gm_point gm_poly_mean_xy(const gm_point *poly, int n) {
  double x = 0.0, y = 0.0;
  for (int i = 0; i < n; ++i) {
    x += poly[i].x;
    y += poly[i].y;
  }
  if (n > 0) {
    x /= n;
    y /= n;
  }
  return make(static_cast<float>(x), static_cast<float>(y), 0.0);
}

int gm_plan_edge_crossing(const gm_point *s, const gm_vector *u, double len, const gm_point *c,
                          const gm_point *d, double *station) {
  const double eps = tol();
  // Offsets from the line (left positive) and stations along it.
  const double cx = c->x - s->x, cy = c->y - s->y, dx = d->x - s->x, dy = d->y - s->y;
  const double b = u->x * cy - u->y * cx, e = u->x * dy - u->y * dx;
  const double m = u->x * cx + u->y * cy, o = u->x * dx + u->y * dy;
  if ((b < -eps && e < -eps) || (b > eps && e > eps)) return 0;
  if ((m < -eps && o < -eps) || (m > len + eps && o > len + eps)) return 0;
  if (fabs(e - b) < eps) return 0;  // parallel, collinear overlaps included
  if (fabs(o - m) < eps) {
    *station = m;  // the edge stands square on the line: they meet
    return 1;
  }
  const double r = m + (o - m) * b / (b - e);
  if (r < -eps || r > len + eps) return 0;
  if (r < fmin(m, o) - eps || r > fmax(m, o) + eps) return 0;
  *station = r;
  return 1;
}

// ---- exported tests

int gm_poly_point_inside_xy(const gm_point *p, const gm_point *poly, int n) {
  if (!p || !poly || n < 3) return 0;
  const double eps2 = tol2();
  double sum = 0.0, prev = 0.0;
  for (int i = 0; i <= n; ++i) {
    const gm_point &v = poly[i % n];
    if (dist2Xy(*p, v) <= eps2) return 1;
    const double angle = gm_direction_angle_xy(p, &v);
    if (i > 0) {
      if (gm_lineseg_p_position_xy(&poly[i - 1], &v, p) != 0) return 1;
      sum += gm_turn_xy(prev, angle);
    }
    prev = angle;
  }
  return fabs(sum) > kPi ? 2 : 0;
}

double gm_poly_area_xy(const gm_point *poly, int n) {
  if (!poly || n <= 2) return 0.0;
  // The plain shoelace sum: exact whatever the shape, also where the mean
  // of the vertices falls on a vertex.
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const gm_point &a = poly[i], &b = poly[i + 1 < n ? i + 1 : 0];
    twice += a.x * b.y - b.x * a.y;
  }
  return static_cast<float>(fabs(twice) * 0.5);
}

int gm_poly_lineseg_inside_xy(const gm_point *p1, const gm_point *p2, const gm_point *poly, int n,
                              double *length) {
  if (length) *length = 0.0;
  if (!p1 || !p2 || !poly || !length || n < 3) return 0;
  const double eps = tol();
  if (sqrt(dist2Xy(*p1, *p2)) < eps) {
    if (gm_poly_point_inside_xy(p1, poly, n) == 0) return 0;
    *length = gm_distance(p1, p2);
    return 1;
  }
  // The cut points along the segment, ordered by their distance from p1.
  gm_point cut[kMaxCuts + 1];
  double at[kMaxCuts + 1];
  int cuts = 2;
  cut[0] = *p1;
  at[0] = 0.0;
  cut[1] = *p2;
  at[1] = gm_distance(p1, p2);
  for (int j = 0; j < n; ++j) {
    gm_point x;
    if (gm_lineseg_intersection_xy_ex(p1, p2, &poly[j], &poly[(j + 1) % n], &x, 0, nullptr,
                                      nullptr) != 0)
      continue;
    const double d = gm_distance(p1, &x);
    int k = 0;
    bool known = false;
    for (; k < cuts && at[k] <= d; ++k) known = known || fabs(at[k] - d) < eps;
    if (known || (k < cuts && fabs(at[k] - d) < eps)) continue;
    if (cuts == kMaxCuts) return 1;  // the next point would make more than 70
    for (int m = cuts; m > k; --m) {
      cut[m] = cut[m - 1];
      at[m] = at[m - 1];
    }
    cut[k] = x;
    at[k] = d;
    ++cuts;
  }
  int inside = 0;
  for (int k = 0; k + 1 < cuts; ++k) {
    const gm_point m = mid(cut[k], cut[k + 1]);
    if (gm_poly_point_inside_xy(&m, poly, n) == 0) continue;
    *length += gm_distance(&cut[k], &cut[k + 1]);
    inside = 1;
  }
  return inside;
}

int gm_poly_overlaps_xy(const gm_point *a, int na, const gm_point *b, int nb) {
  if (!a || !b || na < 3 || nb < 3) return 0;
  if (boxesApartXy(a, na, b, nb)) return 0;
  if (anyVertexStrictlyInside(a, na, b, nb) || anyVertexStrictlyInside(b, nb, a, na)) return 1;
  const double eps = tol(), eps2 = tol2();
  for (int i = 0; i < na; ++i) {
    const gm_point &s = a[i], &e = a[(i + 1) % na];
    gm_vector u;
    const double len = gm_unitvector_build_xy(&s, &e, &u);
    if (len <= eps) continue;
    for (int j = 0; j < nb; ++j) {
      const gm_point &c = b[j], &d = b[(j + 1) % nb];
      if (dist2Xy(c, d) <= eps2) continue;
      double r;
      if (gm_plan_edge_crossing(&s, &u, len, &c, &d, &r)) return 1;
    }
  }
  return 0;
}

int gm_poly_edgepoints_xy(const gm_point *pts, int n, double width, gm_point *out) {
  if (!pts || !out || n < 2) return 0;
  const double half = width / 2.0;
  for (int i = 0; i < n; ++i) {
    gm_point left = pts[i], right = pts[i];
    if (width >= tol()) {
      if (i == 0 || i == n - 1) {
        const gm_vector ln =
            i == 0 ? leftNormal(pts[0], pts[1]) : leftNormal(pts[n - 2], pts[n - 1]);
        left = movedXy(pts[i], ln, half);
        right = movedXy(pts[i], ln, -half);
      } else {
        mitrePoints(pts[i - 1], pts[i], pts[i + 1], half, &left, &right);
      }
    }
    out[i] = right;
    out[2 * n - 1 - i] = left;
  }
  return 2 * n;
}

int gm_poly_check_area_xy(const gm_point *poly, int n) {
  if (!poly || n < 3) return -1;
  gm_model faces = {};
  const int code = gm_pface_triangles_xy(&faces, poly, n, 1, 0.0);
  gm_model_release(&faces);
  return code;
}
