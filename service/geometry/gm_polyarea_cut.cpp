// Mutual cutting of two polygon-area contours: every crossing of an edge of
// one ring with an edge of the other becomes a vertex of both, with one id.
#include <math.h>

#include <algorithm>
#include <new>
#include <vector>

#include "gm_polyarea.h"
#include "gm_polyarea_grid.h"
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

// A ring as linked vertices while the cut inserts into it: the first
// `count` slots are the ring's own vertices in order, later slots the
// inserted ones; on[k] is the ring edge (by its first vertex) on which slot k
// lies.
struct LinkedRing {
  explicit LinkedRing(const gm_polyarea_contour &c)
      : next(c.v.size()), on(c.v.size()), count(c.count()) {
    // Room for as many crossings as vertices, so that a ring cut at most
    // once per edge never moves while it grows.
    v.reserve(2 * c.v.size());
    next.reserve(2 * c.v.size());
    on.reserve(2 * c.v.size());
    v = c.v;
    for (int i = 0; i < count; ++i) {
      next[i] = (i + 1) % count;
      on[i] = i;
    }
  }
  // Inserts x after slot k and answers its slot.
  int insertAfter(int k, const gm_polyarea_vertex &x) {
    v.push_back(x);
    next.push_back(next[k]);
    on.push_back(on[k]);
    next[k] = static_cast<int>(v.size()) - 1;
    return next[k];
  }
  void storeInto(gm_polyarea_contour *c) const {
    std::vector<gm_polyarea_vertex> ring;
    ring.reserve(v.size());
    int k = 0;
    do {
      ring.push_back(v[k]);
      k = next[k];
    } while (k != 0);
    c->v.swap(ring);
  }

  std::vector<gm_polyarea_vertex> v;
  std::vector<int> next, on;
  int count;
};

// The edges of b that may meet edge i of a (their boxes within reach).
void candidatesOf(const gm_polyarea_contour &a, int i, const GmPolyareaGrid &bEdges, double reach,
                  std::vector<int> *out) {
  const gm_polyarea_vertex &s = a.v[i], &e = a.v[(i + 1) % a.count()];
  bEdges.find(std::min(s.x, e.x) - reach, std::min(s.y, e.y) - reach, std::max(s.x, e.x) + reach,
              std::max(s.y, e.y) + reach, out);
}

}  // namespace

bool gm_polyarea_contours_intersect(gm_polyarea_contour *a, gm_polyarea_contour *b, int *counter) {
  if (a->count() < 2 || b->count() < 2) return true;
  const double tol = gm_equpoint_tolerance(), tol2 = tol * tol;
  try {
    // Only the edges of b whose boxes come near an edge of a can meet it;
    // they are visited in ring order, as a scan of the whole ring would.
    const GmPolyareaGrid bEdges = GmPolyareaGrid::ofEdges(*b);
    LinkedRing ra(*a), rb(*b);
    std::vector<int> candidates;
    int i = 0;
    do {
      candidatesOf(*a, ra.on[i], bEdges, 2 * tol, &candidates);
      gm_polyarea_vertex s = ra.v[i], e = ra.v[ra.next[i]];
      for (int j : candidates) {
        const int end = (j + 1) % rb.count;
        for (int p = j; p != end;) {
          const EdgeFrame f = frameOf(s, e);
          if (f.length <= tol) break;
          const int q = rb.next[p];
          const gm_polyarea_vertex P = rb.v[p], Q = rb.v[q];
          const int from = p;
          p = q;  // after an insertion too: the rest up to Q is not tested again
          if (squaredPlan(P, Q.x, Q.y) <= tol2) continue;
          double t;
          if (!crossingOf(f, P, Q, tol, &t)) continue;
          const bool atStart = t <= tol, atEnd = t >= f.length - tol;
          const double xx = f.sx + t * f.ux, xy = f.sy + t * f.uy;
          const bool atP = squaredPlan(P, xx, xy) <= tol2;
          const bool atQ = !atP && squaredPlan(Q, xx, xy) <= tol2;
          int id;
          if (atStart)
            id = s.id;
          else if (atEnd)
            id = e.id;
          else if (atP)
            id = P.id;
          else if (atQ)
            id = Q.id;
          else
            id = (*counter)++;
          const gm_polyarea_vertex x{id, xx, xy, 0.0, 1};
          if (!atStart && !atEnd) {  // the a edge now ends at the crossing
            a->simple = false;
            e = ra.v[ra.insertAfter(i, x)];
          }
          if (!atP && !atQ) {
            b->simple = false;
            rb.insertAfter(from, x);
          }
        }
      }
      i = ra.next[i];
    } while (i != 0);
    ra.storeInto(a);
    rb.storeInto(b);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}
