// Point lists of circles, arcs and ellipses.
//
// Angles are accumulated (t += step) rather than multiplied (k * step): the
// lists of the whole kernel are built that way, and derived pictures compare
// points made by different callers.
#include "gm_polypoints.h"

#include <cmath>
#include <cstring>

#include "gm_arcs.h"
#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_polypoints_internal.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// The point at angle t of the circle or ellipse C + cos t U + sin t V.
gm_point pointAt(const gm_point& c, const gm_point& u, const gm_point& v, double t) {
  const double ct = std::cos(t), st = std::sin(t);
  return make(c.x + ct * u.x + st * v.x, c.y + ct * u.y + st * v.y, c.z + ct * u.z + st * v.z);
}

// A quarter point from the 22.5-degree table: C + c U + s V.
gm_point tablePoint(const gm_point& c, const gm_point& u, const gm_point& v, int k) {
  const double tc = kTableCos[k], ts = kTableSin[k];
  return make(c.x + tc * u.x + ts * v.x, c.y + tc * u.y + ts * v.y, c.z + tc * u.z + ts * v.z);
}

// The mirror image of p across the axis along the other direction: p with
// twice its part f * w taken away.
gm_point mirror(const gm_point& p, const gm_point& w, double f) {
  return make(p.x - 2 * f * w.x, p.y - 2 * f * w.y, p.z - 2 * f * w.z);
}

// Nine points of a half turn from C + U through C + V to the end. The first
// and last points are the caller's; the inner ones come from the table.
void writeHalfFromTable(const gm_point& c, const gm_point& u, const gm_point& v, gm_point* out) {
  out[4] = add(c, v);
  for (int k = 0; k < 3; ++k) {
    out[k + 1] = tablePoint(c, u, v, k);
    out[7 - k] = mirror(out[k + 1], u, kTableCos[k]);
  }
}

// Arc sweep from u to the direction w, counter-clockwise about the plane
// whose in-plane perpendicular of u is v; an end in the start direction is a
// full turn.
double arcSweep(const gm_vector& u, const gm_vector& v, const gm_vector& w) {
  const double c = dot(w, u);
  double alpha = c > 1 ? 0 : (c < -1 ? kPi : std::acos(c));
  if (dot(w, v) < 0) alpha = kTwoPi - alpha;
  while (alpha < kDeg01) alpha += kTwoPi;
  return alpha;
}

// The second semi-axis of an ellipse: unit(N x A) scaled to |A| * ratio.
gm_vector ellipseMinor(const gm_vector& normal, const gm_vector& major, double ratio) {
  const double len2 = dot(major, major);
  const double len = len2 < 1e-8 ? 0.0 : std::sqrt(len2);
  gm_vector v;
  gm_vector_crossproduct_normalized(&normal, &major, &v);
  return scale(v, len * ratio);
}

bool near(double a, double b, double within) { return std::fabs(a - b) <= within; }

}  // namespace

void gm_poly_copy(gm_point* dst, const gm_point* src, int n) {
  if (n <= 0) return;
  std::memmove(dst, src, sizeof(gm_point) * static_cast<size_t>(n));
}

void gm_poly_bounding_box(const gm_point* pts, int n, gm_point* min, gm_point* max) {
  if (n <= 0) {
    *min = make(0, 0, 0);
    *max = make(0, 0, 0);
    return;
  }
  *min = pts[0];
  *max = pts[0];
  for (int i = 1; i < n; ++i) {
    const gm_point& p = pts[i];
    if (p.x < min->x) min->x = p.x;
    if (p.y < min->y) min->y = p.y;
    if (p.z < min->z) min->z = p.z;
    if (p.x > max->x) max->x = p.x;
    if (p.y > max->y) max->y = p.y;
    if (p.z > max->z) max->z = p.z;
  }
}

void gm_poly_circle_xy(const gm_point* centre, double r, gm_point* out, int n) {
  if (n <= 0) return;
  const double step = kTwoPi / n;
  double t = 0;
  for (int i = 0; i < n; ++i, t += step)
    out[i] = make(centre->x + r * std::cos(t), centre->y + r * std::sin(t), 0);
}

void gm_poly_circle(const gm_point* centre, double r, const gm_vector* normal,
                    const gm_vector* first, gm_point* out, int n) {
  if (n <= 0) return;
  gm_vector u, v;
  if (first) {
    u = *first;
    gm_vector_set_len(&u, 1.0);
  } else {
    gm_vector_default_normal(normal, &u);
  }
  gm_vector_crossproduct_normalized(normal, &u, &v);
  const gm_point& c = *centre;
  const gm_vector U = scale(u, r), V = scale(v, r);

  if (n == 16) {
    out[0] = add(c, U);
    out[4] = add(c, V);
    out[8] = sub(c, U);
    out[12] = sub(c, V);
    for (int k = 1; k <= 3; ++k) {
      const double tc = kTableCos[k - 1], ts = kTableSin[k - 1];
      out[k] = tablePoint(c, U, V, k - 1);
      out[8 - k] = mirror(out[k], U, tc);
      out[8 + k] = mirror(out[8 - k], V, ts);
      out[16 - k] = mirror(out[k], V, ts);
    }
    return;
  }
  const double step = kTwoPi / n;
  double t = 0;
  for (int i = 0; i < n; ++i, t += step) out[i] = pointAt(c, U, V, t);
}

int gm_poly_arc(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                const gm_point* end, double step, gm_point* out) {
  if (step <= kDeg01) step = kDefaultStep;
  gm_vector u, v, w;
  const double r = gm_unitvector_build(centre, start, &u);
  if (r < tol()) {
    out[0] = *start;
    out[1] = *end;
    return 2;
  }
  gm_vector_crossproduct_normalized(normal, &u, &v);
  gm_unitvector_build(centre, end, &w);
  const double alpha = arcSweep(u, v, w);
  const gm_point& c = *centre;
  const gm_vector U = scale(u, r), V = scale(v, r);

  if (near(step, kDefaultStep, kDeg05)) {
    if (near(alpha, kPi, kDeg05)) {
      out[0] = *start;
      writeHalfFromTable(c, U, V, out);
      out[8] = *end;
      return 9;
    }
    if (near(alpha, kHalfPi, kDeg05)) {
      out[0] = *start;
      for (int k = 0; k < 3; ++k) out[k + 1] = tablePoint(c, U, V, k);
      out[4] = *end;
      return 5;
    }
  }

  // An angle that exceeds a whole number of steps by less than a hundredth
  // of a step adds no segment.
  const double delta = alpha <= step ? alpha : alpha / std::ceil(alpha / step - 0.01);
  int count = 0;
  out[count++] = *start;
  for (double t = delta; t < alpha - delta / 2; t += delta) out[count++] = pointAt(c, U, V, t);
  out[count++] = *end;
  return count;
}

int gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* middle,
                   const gm_point* end, double step, gm_point* out) {
  gm_point c;
  gm_vector n;
  if (gm_arc_solve_3p(centre, start, middle, end, &c, &n) != 0) {
    out[0] = *start;
    out[1] = *end;
    return 2;
  }
  return gm_poly_arc(&c, &n, start, end, step, out);
}

void gm_poly_arc_n(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                   const gm_point* end, int n, gm_point* out) {
  if (n <= 0) return;
  gm_vector u, v, w;
  const double r = gm_unitvector_build(centre, start, &u);
  if (r < tol()) {
    for (int i = 0; i < n; ++i) out[i] = *centre;
    return;
  }
  out[0] = *start;
  out[n - 1] = *end;
  if (n < 3) return;
  gm_vector_crossproduct_normalized(normal, &u, &v);
  gm_unitvector_build(centre, end, &w);
  const double delta = arcSweep(u, v, w) / (n - 1);
  const gm_vector U = scale(u, r), V = scale(v, r);
  double t = delta;
  for (int k = 1; k <= n - 2; ++k, t += delta) out[k] = pointAt(*centre, U, V, t);
}

int gm_poly_ellipse_nmax(const gm_point* centre, const gm_vector* normal, const gm_vector* major,
                         double start, double end, double ratio, double step, gm_point* out,
                         int nmax) {
  if (nmax < 3) return 0;
  if (step < kDeg01) step = kDefaultStep;
  end = raiseEnd(start, end);
  const gm_point& c = *centre;
  const gm_vector& A = *major;
  const gm_vector B = ellipseMinor(*normal, A, ratio);

  if (std::fabs(start) < kDeg05 && near(step, kDefaultStep, kDeg05)) {
    if (near(end, kPi, kDeg05)) {
      if (nmax < 9) return 0;
      out[0] = add(c, A);
      writeHalfFromTable(c, A, B, out);
      out[8] = sub(c, A);
      return 9;
    }
    if (near(end, kHalfPi, kDeg05)) {
      if (nmax < 5) return 0;
      out[0] = add(c, A);
      for (int k = 0; k < 3; ++k) out[k + 1] = tablePoint(c, A, B, k);
      out[4] = add(c, B);
      return 5;
    }
  }

  const double span = end - start;
  double delta = step >= span ? span : span / std::ceil(span / step - 0.01);
  if (delta < span / (nmax - 1)) delta = span / (nmax - 1);
  int count = 0;
  for (double t = start; t < end + delta / 10 && count < nmax; t += delta)
    out[count++] = pointAt(c, A, B, t);
  return count;
}

int gm_poly_ellipse(const gm_point* centre, const gm_vector* normal, const gm_vector* major,
                    double start, double end, double ratio, double step, gm_point* out) {
  return gm_poly_ellipse_nmax(centre, normal, major, start, end, ratio, step, out, 64);
}

void gm_poly_ellipse_n(const gm_point* centre, const gm_vector* normal, const gm_vector* major,
                       double start, double end, double ratio, int n, gm_point* out) {
  if (n <= 0) return;
  end = raiseEnd(start, end);
  const gm_vector B = ellipseMinor(*normal, *major, ratio);
  const double delta = n > 1 ? (end - start) / (n - 1) : 0.0;
  double t = start;
  for (int i = 0; i < n; ++i, t += delta)
    out[i] = pointAt(*centre, *major, B, i == n - 1 ? end : t);
}

int gm_poly_densify(gm_point* pts, int count, int n) {
  if (count >= n || count < 2) return count;
  // Opens a gap at index i and fills it with the mean of its neighbours.
  auto insertMid = [pts, &count](int i) {
    std::memmove(pts + i + 1, pts + i, sizeof(gm_point) * static_cast<size_t>(count - i));
    pts[i] = mid(pts[i - 1], pts[i + 1]);
    ++count;
  };
  int i = 1;
  while (count < n) {
    insertMid(i);
    if (count == n) break;
    insertMid(count - i);
    // The next pair must stay strictly in the first half: at the middle gap
    // of an even list the "mirrored" index would not be its mirror, and a
    // symmetric list would lose its symmetry.
    i += 2;
    if (2 * i >= count) i = 1;
  }
  return n;
}
