// Mutual cutting of two polygon-area contours: every crossing of an edge of
// one ring with an edge of the other becomes a vertex of both, with one id.
#include <math.h>

#include <algorithm>
#include <new>

#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"
#include "gm_settings.h"

namespace {

// The frame of one edge of the first ring: start, unit direction, length.
struct EdgeFrame {
  double sx, sy, ux, uy, length;
};

EdgeFrame frameOf(const gm_polyarea_vertex &s, const gm_polyarea_vertex &e) {
  EdgeFrame f{s.x, s.y, 1.0, 0.0, 0.0};
  const double dx = e.x - s.x, dy = e.y - s.y, sq = dx * dx + dy * dy;
  if (sq >= 1e-10) {
    f.length = sqrt(sq);
    f.ux = dx / f.length;
    f.uy = dy / f.length;
    if (fabs(f.ux) > 0.999999999999) {
      f.ux = f.ux > 0 ? 1.0 : -1.0;
      f.uy = 0.0;
    } else if (fabs(f.uy) > 0.999999999999) {
      f.uy = f.uy > 0 ? 1.0 : -1.0;
      f.ux = 0.0;
    }
  }
  return f;
}

// Where the b edge p -> q crosses the a edge of frame f: false when it does
// not; else t along the a edge.
bool crossingOf(const EdgeFrame &f, const gm_polyarea_vertex &p, const gm_polyarea_vertex &q,
                double tol, double *t) {
  const double fP = (p.x - f.sx) * f.ux + (p.y - f.sy) * f.uy;
  const double fQ = (q.x - f.sx) * f.ux + (q.y - f.sy) * f.uy;
  const double gP = (p.y - f.sy) * f.ux - (p.x - f.sx) * f.uy;
  const double gQ = (q.y - f.sy) * f.ux - (q.x - f.sx) * f.uy;
  if ((fP < -tol && fQ < -tol) || (fP > f.length + tol && fQ > f.length + tol)) return false;
  if ((gP < -tol && gQ < -tol) || (gP > tol && gQ > tol)) return false;
  if (fabs(gQ - gP) < tol) return false;  // parallel to the a edge
  *t = fP - gP * (fQ - fP) / (gQ - gP);
  if (fabs(fQ - fP) >= tol) {
    if (*t < -tol || *t > f.length + tol) return false;
    if (*t < std::min(fP, fQ) - tol || *t > std::max(fP, fQ) + tol) return false;
  }
  return true;
}

double squaredPlan(const gm_polyarea_vertex &a, double x, double y) {
  return (a.x - x) * (a.x - x) + (a.y - y) * (a.y - y);
}

}  // namespace

bool gm_polyarea_contours_intersect(gm_polyarea_contour *a, gm_polyarea_contour *b, int *counter) {
  const double tol = gm_equpoint_tolerance(), tol2 = tol * tol;
  try {
    for (int i = 0; i < a->count(); ++i) {
      gm_polyarea_vertex s = a->v[i], e = a->v[(i + 1) % a->count()];
      for (int j = 0; j < b->count(); ++j) {
        const EdgeFrame f = frameOf(s, e);
        if (f.length <= tol) break;
        const gm_polyarea_vertex p = b->v[j], q = b->v[(j + 1) % b->count()];
        if (squaredPlan(p, q.x, q.y) <= tol2) continue;
        double t;
        if (!crossingOf(f, p, q, tol, &t)) continue;
        const bool atStart = t <= tol, atEnd = t >= f.length - tol;
        const gm_polyarea_vertex x{0, f.sx + t * f.ux, f.sy + t * f.uy, 0.0, 1};
        const bool atP = squaredPlan(p, x.x, x.y) <= tol2;
        const bool atQ = !atP && squaredPlan(q, x.x, x.y) <= tol2;
        int id;
        if (atStart) id = s.id;
        else if (atEnd) id = e.id;
        else if (atP) id = p.id;
        else if (atQ) id = q.id;
        else id = (*counter)++;
        const gm_point xp{x.x, x.y, 0.0};
        if (!atStart && !atEnd) {
          a->simple = false;
          a->v.insert(a->v.begin() + i + 1, gm_polyarea_vertex{id, xp.x, xp.y, 0.0, 1});
          e = a->v[i + 1];
        }
        if (!atP && !atQ) {
          b->simple = false;
          b->v.insert(b->v.begin() + j + 1, gm_polyarea_vertex{id, xp.x, xp.y, 0.0, 1});
          ++j;  // go on with the edge after the old q
        }
      }
    }
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}
