// Polyarc paths: the raster, a band of evenly spaced parallel lines along
// the path, mitred where two segments meet.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_polyarc.h"
#include "gm_polyarc_internal.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

using gm_curve::addScaled;
using gm_curve::dist2;
using gm_curve::dot;
using gm_curve::sub;

namespace {

// Angle limits in radians, as the band has always used them.
const double k2Deg = 0.034906585039886556, k178Deg = 3.1066860685499034;
const double k5Deg = 0.08726646259971639, k175Deg = 3.0543261909900736;
const double k30Deg = 0.5235987755982984, k188Deg = 3.281218993749336;
const double kQuarterPi = 0.7853981633974475;
// More intervals than this across a band are taken as this many.
const double kMostIntervals = 100000;

bool strictlyBetween(double a, double lo, double hi) { return a > lo && a < hi; }

// A neighbour of a segment: kind 1 a polyline point, 2 an arc's centre.
struct Neighbour {
  int kind = 0;
  gm_point p;
};

struct Band {
  const gm_model *path;
  gm_model *out;
  double w, a, h;
  int k;
  gm_vector d;
};

bool isKind(const gm_model *m, int i, int kind) {
  return i >= 0 && i < m->count && m->nodes[i].kind == kind;
}

// The point before the segment j-1 -> j along the path.
Neighbour before(const gm_model *m, int j) {
  Neighbour nb;
  const double tol2 = gmSettings().equPoint2;
  const int s = j - 1;
  if (s == 0) return nb;
  if (isKind(m, s, GM_POLY_POINT)) {
    nb.kind = 1;
    nb.p = gmNodePoint(m->nodes[s - 1]);
  } else if (isKind(m, s, GM_POLY_START) && isKind(m, s - 1, GM_POLY_END) &&
             dist2(gmNodePoint(m->nodes[s - 1]), gmNodePoint(m->nodes[s])) <= tol2 &&
             (isKind(m, s - 2, GM_POLY_START) || isKind(m, s - 2, GM_POLY_POINT))) {
    nb.kind = 1;
    nb.p = gmNodePoint(m->nodes[s - 2]);
  }
  return nb;
}

// The point after the segment j-1 -> j along the path.
Neighbour after(const gm_model *m, int j) {
  Neighbour nb;
  const double tol2 = gmSettings().equPoint2;
  if (j >= m->count - 1) return nb;
  if (isKind(m, j, GM_POLY_POINT)) {
    nb.kind = 1;
    nb.p = gmNodePoint(m->nodes[j + 1]);
  } else if (isKind(m, j, GM_POLY_END) && isKind(m, j + 1, GM_POLY_START) &&
             dist2(gmNodePoint(m->nodes[j]), gmNodePoint(m->nodes[j + 1])) <= tol2 &&
             (isKind(m, j + 2, GM_POLY_POINT) || isKind(m, j + 2, GM_POLY_END))) {
    nb.kind = 1;
    nb.p = gmNodePoint(m->nodes[j + 2]);
  } else if (isKind(m, j + 1, GM_ELLIPSE)) {
    nb.kind = 2;
    nb.p = gmNodePoint(m->nodes[j + 1]);
  }
  return nb;
}

// A neighbour that lies on the line through `at` along d counts as none.
void dropIfOnLine(Neighbour *nb, const gm_point &at, const gm_vector &d) {
  if (!nb->kind) return;
  gm_vector ud = d;
  gm_vector_set_len(&ud, 1.0);
  const gm_vector q = sub(nb->p, at);
  const gm_vector off = addScaled(q, ud, -dot(q, ud));
  if (std::sqrt(dot(off, off)) < 10 * gmSettings().equPoint) nb->kind = 0;
}

// The mitre at one end of a segment: q (the tangent of half the open
// angle), and whether the neighbour lies on the left edge's side.
struct Mitre {
  bool on = false;
  bool inside = false;
  double q = 0;
};

Mitre mitreAt(const Band &band, const Neighbour &nb, const gm_point &end, const gm_vector &u,
              const gm_vector &side, bool atStart) {
  Mitre m;
  const double tol = gmSettings().equPoint;
  if (nb.kind != 1 || std::sqrt(dist2(nb.p, end)) <= tol) return m;
  gm_vector v;
  gm_unitvector_build(&end, &nb.p, &v);
  const double c = dot(u, v);
  double beta = c < -1 ? GM_PI : c > 1 ? 0 : std::acos(c);
  if (!atStart) beta = GM_PI - beta;
  if (!strictlyBetween(beta, k30Deg, k188Deg)) return m;
  if (!strictlyBetween(gm_vector_angle(&band.d, &v), k5Deg, k175Deg)) return m;
  m.on = true;
  m.q = std::tan(GM_HALF_PI - beta / 2);
  const gm_vector across = addScaled(v, u, -c);
  m.inside = dot(across, side) < 0;
  return m;
}

// The side vector of a segment: across d where it can, else in the plane
// of the segment and a neighbour, else the default normal.
gm_vector sideOf(const Band &band, const gm_vector &u, const gm_point &a, const gm_point &b,
                 const Neighbour &nbBefore, const Neighbour &nbAfter) {
  gm_vector s;
  if (strictlyBetween(gm_vector_angle(&band.d, &u), k2Deg, k178Deg)) {
    gm_vector_crossproduct(&band.d, &u, &s);
    gm_vector_set_len(&s, 1.0);
    return s;
  }
  const Neighbour &nb = nbAfter.kind ? nbAfter : nbBefore;
  if (nb.kind) {
    gm_vector v;
    gm_unitvector_build(nbAfter.kind ? &b : &a, &nb.p, &v);
    if (strictlyBetween(gm_vector_angle(&u, &v), k2Deg, k178Deg)) {
      gm_vector_crossproduct(&u, &v, &s);
      gm_vector_set_len(&s, 1.0);
      return s;
    }
  }
  gm_vector_default_normal(&u, &s);
  return s;
}

// The lines of one straight segment a -> b.
void rasterSegment(const Band &band, const gm_point &a, const gm_point &b, short attr,
                   Neighbour nbBefore, Neighbour nbAfter) {
  const double tol = gmSettings().equPoint;
  if (band.h < tol || band.k < 2) {
    gm_line(band.out, attr, &a, &b);
    return;
  }
  gm_vector u;
  gm_unitvector_build(&a, &b, &u);
  dropIfOnLine(&nbBefore, a, band.d);
  dropIfOnLine(&nbAfter, b, band.d);
  const gm_vector s = sideOf(band, u, a, b, nbBefore, nbAfter);
  gm_point leftA = addScaled(a, s, -band.h), rightA = addScaled(a, s, band.h);
  gm_point leftB = addScaled(b, s, -band.h), rightB = addScaled(b, s, band.h);
  const Mitre startMitre = mitreAt(band, nbBefore, a, u, s, true);
  const Mitre endMitre = mitreAt(band, nbAfter, b, u, s, false);
  if (startMitre.on) {
    leftA = addScaled(leftA, u, startMitre.q * band.h);
    rightA = addScaled(rightA, u, startMitre.q * band.h);
  }
  if (endMitre.on) {
    leftB = addScaled(leftB, u, -endMitre.q * band.h);
    rightB = addScaled(rightB, u, -endMitre.q * band.h);
  }
  for (int i = 0; i <= band.k; ++i) {
    const double o = i * band.a;
    gm_point start, end;
    gm_point_move_p(&start, &leftA, &rightA, o);
    gm_point_move_p(&end, &leftB, &rightB, o);
    if (dist2(start, end) >= gmSettings().equPoint2) {
      gmAppend(band.out, GM_POLY_START, attr, start);
      gmAppend(band.out, GM_POLY_END, 0, end);
    }
    if (startMitre.on) {
      const double ext = startMitre.q * (startMitre.inside ? o : band.w - o);
      const gm_point back = addScaled(start, u, -ext);
      if (ext > 10 * tol) gm_line(band.out, attr, &start, &back);
    }
    if (endMitre.on) {
      const double ext = endMitre.q * (endMitre.inside ? o : band.w - o);
      const gm_point ahead = addScaled(end, u, ext);
      if (ext > 10 * tol) gm_line(band.out, attr, &end, &ahead);
    }
  }
}

// The lines of one arc: concentric arcs when the arc lies across d, else
// copies of it stacked along its normal.
void rasterArc(const Band &band, const GmPathArc &arc) {
  const double tol = gmSettings().equPoint;
  const double tilt = std::fabs(gm_vector_angle(&arc.n, &band.d) - GM_HALF_PI);
  for (int i = 0; i <= band.k; ++i) {
    const double o = i * band.a;
    if (tilt > kQuarterPi) {
      const double radius = arc.r - band.h + o;
      if (arc.r == 0 || radius <= tol) continue;
      const gm_vector v = gm_curve::scale(arc.v, radius / arc.r);
      gm_ellipse_ex(band.out, arc.attr, &arc.c, &arc.n, &v, arc.phi0, arc.phi1, arc.ratio, 0);
    } else {
      const gm_point c = addScaled(addScaled(arc.c, arc.n, -band.h), arc.n, o);
      gm_ellipse_ex(band.out, arc.attr, &c, &arc.n, &arc.v, arc.phi0, arc.phi1, arc.ratio, 0);
    }
  }
}

}  // namespace

void gm_polyarc_raster(const gm_model *path, gm_model *out, double width, double spacing,
                       const gm_vector *dir) {
  if (!out) return;
  gm_model_release(out);
  if (!path || !dir) return;
  double intervals = spacing > 0 ? std::ceil(width / spacing) : 1;
  if (!(intervals >= 1)) intervals = 1;
  if (intervals > kMostIntervals) intervals = kMostIntervals;
  Band band{path, out, width, 0, width / 2, static_cast<int>(intervals), *dir};
  band.a = width / band.k;
  const double tol = gmSettings().equPoint;
  GmPathElement e;
  for (int i = 0; gmPathElementAt(path, i, &e); i = e.last + 1) {
    if (e.arc) {
      rasterArc(band, gmPathArcAt(path, e.first));
      continue;
    }
    for (int j = e.first + 1; j <= e.last; ++j) {
      const gm_point a = gmNodePoint(path->nodes[j - 1]), b = gmNodePoint(path->nodes[j]);
      if (std::sqrt(dist2(a, b)) < tol) continue;
      rasterSegment(band, a, b, path->nodes[j - 1].attr, before(path, j), after(path, j));
    }
  }
}
