// Nearest points and intersections of lines, segments, planes and boxes.
#include "gm_lines.h"

#include <cmath>

#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines_internal.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Length of a vector; a square of at most 1e-10 counts as 0.
double lengthOf(const gm_point& v) {
  const double s = dot(v, v);
  return s <= 1e-10 ? 0.0 : std::sqrt(s);
}

// Plan unit direction and plan length of a -> b (length 0 and u (1, 0)
// when the square is at most 1e-10).
double planDirection(const gm_point& a, const gm_point& b, double* ux, double* uy) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double s = dx * dx + dy * dy;
  if (s <= 1e-10) {
    *ux = 1;
    *uy = 0;
    return 0;
  }
  const double len = std::sqrt(s);
  *ux = dx / len;
  *uy = dy / len;
  return len;
}

}  // namespace

// ---- lines ----

int gm_line_p_nearest_to_p(const gm_point* p, const gm_vector* d, const gm_point* q, gm_point* x) {
  *x = addScaled(*p, *d, dot(sub(*q, *p), *d));
  // x = p + ((q - p)·d) d, the foot of q on the line when d has unit length; the answer is always
  // 0.
  return 0;
}

int gm_line_p_at_dist_from_line(const gm_point* p, const gm_vector* d, const gm_point* q,
                                const gm_vector* e, double a, gm_point* x) {
  const double t0 = tol();
  const double c = std::fabs(dot(*d, *e));
  if (c > kCosDeg01) {
    *x = *p;
    return -1;
  }
  const double s = std::sqrt(1 - c * c);
  const gm_point foot = addScaled(*q, *e, dot(sub(*p, *q), *e));
  gm_vector w;
  const double u = gm_unitvector_build(p, &foot, &w);
  // A distance of 0 asks for the nearest point even under a zero tolerance.
  const bool nearestOnly = a < t0 || a == 0;
  if (u < t0) {  // p lies on line 2
    *x = *p;
    return nearestOnly ? 0 : -2;
  }
  gm_vector m;
  gm_vector_crossproduct_normalized(d, e, &m);
  // m is the common normal, so r is the gap between the lines and rest the squared part of p's
  // distance that moving along d can remove.
  const double r = u * std::fabs(dot(w, m));  // distance between the lines
  const double rest = u * u - r * r;
  if (rest < 1e-10) {  // p already is the point nearest to line 2
    *x = *p;
    if (nearestOnly) return 0;
    // With p already nearest, 1 is answered only when a does not exceed r, otherwise -2.
    return a <= r ? 1 : -2;
  }
  const double t = std::sqrt(rest) / s;
  gm_vector toward = *d;
  gm_point nearest = addScaled(*p, *d, t);
  if (!(gm_distance_p_line(&nearest, q, e) < u)) {
    toward = scale(*d, -1);
    nearest = addScaled(*p, *d, -t);
  }
  // When r >= a the line never comes closer than r, so the nearest point is answered with 1, or
  // with 0 when only the nearest was asked.
  if (nearestOnly || r >= a) {
    *x = nearest;
    return nearestOnly ? 0 : 1;
  }
  *x = addScaled(*p, toward, t - std::sqrt(a * a - r * r) / s);
  return 0;
}

int gm_line_p_nearest_to_line(const gm_point* p, const gm_vector* d, const gm_point* q,
                              const gm_vector* e, gm_point* x) {
  return gm_line_p_at_dist_from_line(p, d, q, e, 0.0, x);
}

int gm_line_tube_intersection(const gm_point* p, const gm_vector* d, const gm_point* q,
                              const gm_vector* e, double diameter, gm_point* x) {
  return gm_line_p_at_dist_from_line(p, d, q, e, diameter / 2, x);
}

int gm_line_plane_intersection(const gm_point* p, const gm_vector* d, const gm_point* q,
                               const gm_vector* n, gm_point* x) {
  // With unit n and d, n·d is the sine of the line's angle to the plane, clamped against rounding
  // past ±1. Example: p (0,0,5), d (0,0,-1), plane through the origin with n (0,0,1): c = -1 and x
  // = p + 5d, the origin.
  double c = dot(*n, *d);
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  if (std::fabs(c) < angleSin()) {
    *x = *p;
    return -1;
  }
  *x = addScaled(*p, *d, -dot(*n, sub(*p, *q)) / c);
  return 0;
}

int gm_line_p_at_dist_from_nearest(const gm_point* p, const gm_vector* d, const gm_point* q,
                                   double a, gm_point* x) {
  gm_vector w;
  const double dist = gm_unitvector_build(q, p, &w);
  gm_vector dir = *d;
  // dir is turned away from q, and g is the cosine between dir and q -> p; below 1e-4 p is nearly
  // the foot of q and no side can be picked.
  if (dot(dir, w) < 0) dir = scale(dir, -1);
  double g = dot(dir, w);
  if (g > 1) g = 1;
  if (g < 1e-4) {
    *x = *p;
    return -1;
  }
  *x = addScaled(*p, dir, a - g * dist);
  return 0;
}

int gm_line_intersection_xy(const gm_point* p, const gm_vector* d, const gm_point* q,
                            const gm_vector* e, gm_point* x) {
  // Second points are taken 1000 steps along each direction. Any code but -1 counts, since flag 0
  // computes the crossing of the whole lines even outside the segments; a very short d can still
  // make the segment too short and give -1.
  const gm_point p2 = addScaled(*p, *d, 1000.0);
  const gm_point q2 = addScaled(*q, *e, 1000.0);
  return gm_lineseg_intersection_xy_ex(p, &p2, q, &q2, x, 0, nullptr, nullptr) == -1 ? -1 : 0;
}

namespace {

// One face of the box: its outward axis, the two axes spanning it with the
// box's extents along them, and the two diagonal corners it passes through.
struct BoxFace {
  gm_vector normal;
  gm_vector axis1, axis2;
  double extent1, extent2;
  gm_point corner1, corner2;
};

// The crossing of the line with the face plane lies on the face when its
// distances from both edges along one face axis are within the extent along
// the other, for both axes.
bool onFace(const BoxFace& f, const gm_point& x) {
  return gm_distance_p_line(&x, &f.corner1, &f.axis1) <= f.extent2 &&
         gm_distance_p_line(&x, &f.corner2, &f.axis1) <= f.extent2 &&
         gm_distance_p_line(&x, &f.corner1, &f.axis2) <= f.extent1 &&
         gm_distance_p_line(&x, &f.corner2, &f.axis2) <= f.extent1;
}

}  // namespace

int gm_line_box_intersection(const gm_point* p, const gm_vector* d, const gm_point* o,
                             const gm_vector* x_axis, const gm_vector* z_axis, double sx, double sy,
                             double sz, gm_point* x) {
  // The box is centred on o with sizes sx, sy, sz along X, Y = Z × X and Z; cp is the (+,+,+)
  // corner and cq, cr, cs lie opposite it across three faces, so each face passes through two
  // diagonal corners. Faces run +X, -X, +Y, -Y, +Z, -Z, and hit codes are their index plus 1.
  const gm_vector& X = *x_axis;
  const gm_vector& Z = *z_axis;
  gm_vector Y;
  gm_vector_crossproduct_normalized(&Z, &X, &Y);
  const gm_point cp = addScaled(addScaled(addScaled(*o, X, sx / 2), Y, sy / 2), Z, sz / 2);
  const gm_point cq = addScaled(addScaled(cp, X, -sx), Z, -sz);
  const gm_point cr = addScaled(addScaled(cp, X, -sx), Y, -sy);
  const gm_point cs = addScaled(addScaled(cp, Y, -sy), Z, -sz);
  const gm_vector mX = scale(X, -1), mY = scale(Y, -1), mZ = scale(Z, -1);
  const BoxFace faces[6] = {
      {X, Y, Z, sy, sz, cp, cs},  {mX, Y, Z, sy, sz, cr, cq}, {Y, X, Z, sx, sz, cp, cq},
      {mY, X, Z, sx, sz, cr, cs}, {Z, X, Y, sx, sy, cp, cr},  {mZ, X, Y, sx, sy, cs, cq},
  };

  gm_vector g;
  // g points from o toward p; far, a huge multiple of that distance, stands for each face not
  // crossed.
  double far = gm_unitvector_build(o, p, &g) * 99999.9;
  if (far == 0) {
    // A line point on the centre gives no side to look from: look from
    // behind the line, where it enters, and measure "far" by the box.
    g = scale(*d, -1);
    far = (std::fabs(sx) + std::fabs(sy) + std::fabs(sz)) * 99999.9;
  }
  double dist[6];
  gm_point cross[6];
  for (int i = 0; i < 6; ++i) {
    dist[i] = far;
    cross[i] = *p;
  }

  int result = 0;
  const gm_vector* axes[3] = {&Z, &X, &Y};
  const int plusFace[3] = {4, 0, 2};  // +z, +x, +y in the face table
  // For each axis only the face turned toward p is tried, so at most three planes are tested.
  // Example: a cube of size 2 about the origin, p (0,0,5), d (0,0,-1): +Z is hit at (0,0,1), the
  // -X and -Y planes are parallel to the line, and the answer is 5.
  for (int k = 0; k < 3; ++k) {
    const int f = gm_vector_angle(&g, axes[k]) < kHalfPi ? plusFace[k] : plusFace[k] + 1;
    const BoxFace& face = faces[f];
    if (gm_line_plane_intersection(p, d, &face.corner1, &face.normal, &cross[f]) != 0) continue;
    dist[f] = gm_distance(p, &cross[f]);
    if (!onFace(face, cross[f])) continue;
    // A hit on the first axis is always taken and later ones only when nearer; a hit on the last
    // axis ends the search at once.
    if (k == 0 || result == 0 || dist[f] < dist[result - 1]) {
      if (k == 2) {
        *x = cross[f];
        return f + 1;
      }
      result = f + 1;
    }
  }
  if (result != 0) {
    *x = cross[result - 1];
    return result;
  }
  // No face hit: the nearest plane crossing comes back as a negative code; if no plane was crossed
  // all distances equal far, giving -1 with x at p.
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (dist[i] < dist[best]) best = i;
  *x = cross[best];
  return -(best + 1);
}

// ---- segments ----

namespace {

// Plan length h of ab (its square when that is at most 1e-7) and height v.
bool slopeLimits(const gm_point& a, const gm_point& b, double angle, double* h, double* v,
                 double* t) {
  // Angles outside 0..1.539380400258997 rad are rejected, and both slope tests then answer 0.
  if (angle < 0 || angle > 1.539380400258997) return false;
  const double s = dist2Xy(a, b);
  *h = s <= 1e-7 ? s : std::sqrt(s);
  *v = std::fabs(b.z - a.z);
  *t = std::tan(angle);
  return true;
}

}  // namespace

int gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double angle) {
  double h, v, t;
  if (!slopeLimits(*a, *b, angle, &h, &v, &t)) return 0;
  // Vertical when the plan run is at most height times tan(angle): a (0,0,0) to b (1,0,10) with
  // angle 0.2 gives 1 <= 10 * 0.2027, so 1.
  return h <= v * t ? 1 : 0;
}

int gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double angle) {
  double h, v, t;
  if (!slopeLimits(*a, *b, angle, &h, &v, &t)) return 0;
  return v <= h * t ? 1 : 0;
}

// Codes: -1 for a degenerate segment with x = a, 1 clamped to a, 2 clamped to b, 0 for a foot
// within.
int gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* q,
                              gm_point* x) {
  const gm_point ab = sub(*b, *a);
  const double len = lengthOf(ab);
  if (len < 1e-5) {  // fixed: independent of the kernel tolerance
    *x = *a;
    return -1;
  }
  const gm_vector u = scale(ab, 1 / len);
  const double t = dot(sub(*q, *a), u);
  if (t < 0) {
    *x = *a;
    return 1;
  }
  if (t > len) {
    *x = *b;
    return 2;
  }
  *x = addScaled(*a, u, t);
  return 0;
}

int gm_lineseg_p_nearest_to_line(const gm_point* a, const gm_point* b, const gm_point* q,
                                 const gm_vector* e, gm_point* x) {
  gm_vector u;
  const double len = gm_unitvector_build(a, b, &u);
  // A degenerate segment answers a with 0, not -1.
  if (len < tol()) {
    *x = *a;
    return 0;
  }
  gm_point n;
  if (gm_line_p_nearest_to_line(a, &u, q, e, &n) == -1) {
    *x = *a;
    return -1;
  }
  // Squared distances m (a to n), l (a to b) and k (b to n) place n before a, within or beyond b:
  // for a (0,0,0), b (10,0,0), n (15,0,0) gives m 225 > l 100 with k 25, so b and 2; n (-3,0,0)
  // gives k 169 > l, so a and 1.
  const double m = dist2(*a, n), l = dist2(*a, *b), k = dist2(*b, n);
  if (m > l) {
    if (k <= l || k <= m) {
      *x = *b;
      return 2;
    }
    *x = *a;
    return 1;
  }
  if (k <= l) {
    *x = n;
    return 0;
  }
  *x = *a;
  return 1;
}

int gm_lineseg_p_nearest_to_lineseg(const gm_point* a, const gm_point* b, const gm_point* c,
                                    const gm_point* d, gm_point* x) {
  const double t0 = tol();
  if (lengthOf(sub(*b, *a)) < t0) {
    *x = *a;
    return -1;
  }
  gm_vector cd;
  if (gm_unitvector_build(c, d, &cd) < t0) return gm_lineseg_p_nearest_to_p(a, b, c, x);

  gm_point n;
  const int code = gm_lineseg_p_nearest_to_line(a, b, c, &cd, &n);
  if (code == -1) {
    *x = *a;
    return -1;
  }
  if (code != 0) {
    // Clamped to an end: the best of four candidates, by distance to cd.
    gm_point cand[4];
    gm_lineseg_p_nearest_to_p(a, b, c, &cand[0]);
    gm_lineseg_p_nearest_to_p(a, b, d, &cand[1]);
    cand[2] = *a;
    cand[3] = *b;
    int best = 0;
    double bestDist = gm_distance_p_lineseg(&cand[0], c, d);
    for (int i = 1; i < 4; ++i) {
      const double di = gm_distance_p_lineseg(&cand[i], c, d);
      if (di < bestDist) {
        bestDist = di;
        best = i;
      }
    }
    *x = cand[best];
    return 0;
  }
  gm_point m;
  // n is the point of ab nearest cd's line; if that line point falls outside cd, the point of ab
  // nearest the clamped end of cd is taken instead.
  const int onCd = gm_lineseg_p_nearest_to_p(c, d, &n, &m);
  if (onCd == 1)
    gm_lineseg_p_nearest_to_p(a, b, c, x);
  else if (onCd == 2)
    gm_lineseg_p_nearest_to_p(a, b, d, x);
  else
    *x = n;
  return 0;
}

int gm_lineseg_intersection_xy(const gm_point* a, const gm_point* b, const gm_point* c,
                               const gm_point* d, gm_point* x) {
  return gm_lineseg_intersection_xy_ex(a, b, c, d, x, 0, nullptr, nullptr);
}

int gm_lineseg_intersection_xy_ex(const gm_point* a, const gm_point* b, const gm_point* c,
                                  const gm_point* d, gm_point* x, int flag, short* end_ab,
                                  short* end_cd) {
  const double t0 = tol();
  if (end_ab) *end_ab = 0;
  if (end_cd) *end_cd = 0;
  // Without flag, x is zeroed and then written whenever the segments are not parallel; with flag
  // it is written only when they truly cross.
  if (!flag) *x = make(0, 0, 0);

  double ux, uy;
  const double len = planDirection(*a, *b, &ux, &uy);
  if (len <= t0 || dist2Xy(*c, *d) <= tol2()) return -1;

  // c and d in ab's frame: along (t) and across (k).
  const double cx = c->x - a->x, cy = c->y - a->y;
  const double dx = d->x - a->x, dy = d->y - a->y;
  const double tC = cx * ux + cy * uy, tD = dx * ux + dy * uy;
  const double kC = -uy * cx + ux * cy, kD = -uy * dx + ux * dy;

  // Code 2 when c and d lie on one side of ab's line, 1 when both lie before a or both beyond b
  // along it; with flag such a code returns before any crossing is computed.
  int code = 0;
  if ((kC < -t0 && kD < -t0) || (kC > t0 && kD > t0))
    code = 2;
  else if ((tC < -t0 && tD < -t0) || (tC > len + t0 && tD > len + t0))
    code = 1;
  if (flag && code) return code;
  // Parallel; exactly parallel segments count even under a zero tolerance.
  if (std::fabs(kD - kC) < t0 || kD == kC) return -1;

  // rho is where cd meets k = 0, measured along ab. Example: a (0,0), b (10,0), c (4,-2), d (6,2):
  // tC 4, tD 6, kC -2, kD 2, so rho = 4 + 0.5 * 2 = 5 and x = (5,0).
  const double rho = tC + (-kC) / (kD - kC) * (tD - tC);
  // When cd runs nearly straight across ab the range checks are skipped; a crossing outside cd
  // overrides one outside ab, as code 2 is set last.
  if (std::fabs(tD - tC) >= t0) {
    if (rho < -t0 || rho > len + t0) {
      if (flag) return 1;
      code = 1;
    }
    const double lo = tC < tD ? tC : tD, hi = tC < tD ? tD : tC;
    if (rho < lo - t0 || rho > hi + t0) {
      if (flag) return 2;
      code = 2;
    }
  }

  if (end_ab) {
    if (rho <= t0)
      *end_ab = 1;
    else if (rho >= len - t0)
      *end_ab = 2;
  }
  x->x = a->x + rho * ux;
  x->y = a->y + rho * uy;
  if (end_cd) {
    if (dist2Xy(*x, *c) <= t0 * t0)
      *end_cd = 1;
    else if (dist2Xy(*x, *d) <= t0 * t0)
      *end_cd = 2;
  }
  if (!flag) {
    // Signed: a crossing before a lies below or above a as the segment rises.
    const double along = std::sqrt(dist2Xy(*a, *x));
    // For rho -2 on a segment of length 10, z = a.z - 0.2 (b.z - a.z).
    x->z = a->z + (rho < 0 ? -along : along) / len * (b->z - a->z);
  }
  return code;
}

int gm_lineseg_p_position_xy(const gm_point* a, const gm_point* b, const gm_point* p) {
  const double t0 = tol(), t2 = tol2();
  // Ends come first, a before b: 2 near a, 3 near b, then 1 for a point within tolerance of the
  // interior, and 0 otherwise or for a degenerate segment.
  if (dist2Xy(*p, *a) <= t2) return 2;
  if (dist2Xy(*p, *b) <= t2) return 3;
  double ux, uy;
  const double len = planDirection(*a, *b, &ux, &uy);
  if (len <= t0) return 0;
  const double t = (p->x - a->x) * ux + (p->y - a->y) * uy;
  if (t < 0 || t > len) return 0;
  const gm_point foot = make(a->x + t * ux, a->y + t * uy, 0);
  return dist2Xy(*p, foot) <= t2 ? 1 : 0;
}

int gm_dirseg_contains_p_xy(const gm_point* s, const gm_point* /*unused*/, const gm_point* p,
                            const gm_vector* v, double len) {
  const double t0 = tol();
  const double wx = p->x - s->x, wy = p->y - s->y;
  // With unit v, k is the distance across the direction from s and t the distance along it.
  const double k = std::fabs(v->x * wy - v->y * wx);
  const double t = wx * v->x + wy * v->y;
  if (k > t0 || t < -t0 || t > len + t0) return 0;
  if (t >= 0 && t <= len) return 1;
  // Within the band but past an end, the point is accepted only within t0 of that end, measured as
  // a circle: t -0.006 and k 0.008 with t0 0.01 lie exactly on it.
  const double over = t < 0 ? t : t - len;
  return over * over + k * k <= t0 * t0 ? 1 : 0;
}
