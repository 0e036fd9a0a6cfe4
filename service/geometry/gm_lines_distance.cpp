// Distances between points, lines, segments, planes and polylines.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"

using namespace gm_curve;

// A squared distance of at most 1e-10 reports 0, so points up to 1e-5 apart count as one point.
double gm_distance(const gm_point* a, const gm_point* b) {
  const double s = dist2(*a, *b);
  return s <= 1e-10 ? 0.0 : std::sqrt(s);
}

double gm_distance_xy(const gm_point* a, const gm_point* b) {
  const double s = dist2Xy(*a, *b);
  return s > 1e-10 ? std::sqrt(s) : 0.0;
}

// A squared length below 1e-8 reports 0, so any vector shorter than 1e-4 has no length; (5e-5, 0,
// 0) squares to 2.5e-9 and gives 0.
double gm_vector_get_len(const gm_vector* v) {
  const double s = dot(*v, *v);
  return s < 1e-8 ? 0.0 : std::sqrt(s);
}

// The result is len times the sine of the angle between qp and d, and c is that cosine only when d
// has unit length. For p = (2, 3, 4), q at the origin and d = x: len = √29, c = 2/√29, s2 = 25/29,
// result 5.
double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_vector* d) {
  const gm_point qp = sub(*p, *q);
  const double len = std::sqrt(dot(qp, qp));
  if (len < 1e-10) return 0;
  const double c = dot(qp, *d) / len;
  const double s2 = 1 - c * c;
  if (s2 < 1e-10) return 0;
  return len * std::sqrt(s2);
}

double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_vector* d) {
  const gm_point origin = make(0, 0, 0);
  const double dl = std::sqrt(d->x * d->x + d->y * d->y);
  // A vertical direction has no plan trace, so the distance is taken in plan to q alone.
  if (gm_lineseg_is_vertical(&origin, d, angleTol()) || dl == 0) return gm_distance_xy(p, q);
  const double dx = d->x / dl, dy = d->y / dl;
  const double wx = p->x - q->x, wy = p->y - q->y;
  const double len = std::sqrt(wx * wx + wy * wy);
  if (len < 1e-10) return 0;
  const double c = (wx * dx + wy * dy) / len;
  const double s2 = 1 - c * c;
  if (s2 < 1e-10) return 0;
  return len * std::sqrt(s2);
}

double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b) {
  gm_point x;
  gm_lineseg_p_nearest_to_p(a, b, p, &x);
  return gm_distance(p, &x);
}

// The plan foot is found from t, the projection onto the unit plan direction: t below 0 keeps a, t
// above len takes b.
double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b) {
  const double dx = b->x - a->x, dy = b->y - a->y;
  const double s = dx * dx + dy * dy;
  const double len = s <= 1e-10 ? 0.0 : std::sqrt(s);
  gm_point nearest = *a;
  if (len >= 1e-5) {  // fixed: shorter segments count as their start point
    const double ux = dx / len, uy = dy / len;
    const double t = (p->x - a->x) * ux + (p->y - a->y) * uy;
    if (t > len)
      nearest = *b;
    else if (t >= 0)
      nearest = make(a->x + t * ux, a->y + t * uy, 0);
  }
  return gm_distance_xy(p, &nearest);
}

double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_vector* n) {
  return std::fabs(gm_signed_distance_p_plane(p, q, n));
}

// The value is the true distance only for a unit n; it is positive on the side n points to.
double gm_signed_distance_p_plane(const gm_point* p, const gm_point* q, const gm_vector* n) {
  return dot(sub(*p, *q), *n);
}

double gm_distance_lineseg_line(const gm_point* a, const gm_point* b, const gm_point* q,
                                const gm_vector* e) {
  gm_point n;
  gm_lineseg_p_nearest_to_line(a, b, q, e, &n);
  return gm_distance_p_line(&n, q, e);
}

double gm_distance_lineseg_lineseg(const gm_point* a, const gm_point* b, const gm_point* c,
                                   const gm_point* d) {
  gm_point n, m;
  gm_lineseg_p_nearest_to_lineseg(a, b, c, d, &n);
  // The point n on ab nearest to cd is found first, then the point on cd nearest to n.
  gm_lineseg_p_nearest_to_p(c, d, &n, &m);
  return gm_distance(&n, &m);
}

double gm_distance_poly_p(const gm_point* pts, int n, const gm_point* p) {
  if (n <= 0) return -1;
  // For n == 1 this is the answer; for longer runs the first segment is never farther than pts[0].
  // No segment joins the last point back to the first.
  double best = gm_distance(p, &pts[0]);
  for (int i = 1; i < n; ++i) {
    const double di = gm_distance_p_lineseg(p, &pts[i - 1], &pts[i]);
    if (di < best) best = di;
  }
  return best;
}
