// The common part of two plan polygons: the outline walk and its picture
// and area through the triangulation. (The kernel calls the common part the
// polygons' "union".)
#include <math.h>
#include <string.h>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_plan_internal.h"
#include "gm_plan_polygon.h"
#include "gm_plan_triangles.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// The walk gives up after this many steps: an outline that has not closed
// by then gives no result.
const int kMaxWalkSteps = 1000;

// Codes of a found point (gm_poly_next_crossing_xy).
enum { kStartInside = 1, kCrossing = 2, kTargetInside = 3 };

int nextIndex(int i, int n) { return i + 1 < n ? i + 1 : 0; }

// The output list of the walk: never more than nmax points.
struct Outline {
  gm_point *pts;
  int count;
  int nmax;

  // Appends p unless it repeats the last point; false when it does not fit.
  bool add(const gm_point &p) {
    if (count > 0 && dist2Xy(p, pts[count - 1]) < tol2()) return true;
    if (count >= nmax) return false;
    pts[count++] = p;
    return true;
  }

  // When p closes the outline on a point before the last one, moves the
  // closed part to the front and answers true.
  bool closesOn(const gm_point &p) {
    for (int k = count - 2; k >= 0; --k) {
      if (dist2Xy(p, pts[k]) > tol2()) continue;
      count -= k;
      memmove(pts, pts + k, count * sizeof(gm_point));
      return true;
    }
    return false;
  }
};

struct Polygon {
  const gm_point *pts;
  int n;
};

// The point of edge e of the polygon nearest to p.
gm_point onEdge(const Polygon &k, int e, const gm_point &p) {
  gm_point x;
  gm_lineseg_p_nearest_to_p(&k.pts[e], &k.pts[nextIndex(e, k.n)], &p, &x);
  return x;
}

// The walk of steps 3 to 6: starts on edge e of a at p, with f the edge of b
// under p. Answers the outline's point count (0 for none).
int walk(Polygon a, Polygon b, int e, gm_point p, int f, Outline &out) {
  Polygon k = a, l = b;
  bool switched = false;
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    const gm_point target = k.pts[nextIndex(e, k.n)];
    gm_point y;
    int code, m;
    const int found = gm_poly_next_crossing_xy(&p, &target, l.pts, l.n, 0, &y, &code, &m);
    if (found < 0) return 0;
    const bool stuck = m >= 0 && m == f && code != kTargetInside && dist2Xy(y, p) <= tol2();
    if (found == 1 && !stuck) {
      switched = false;
      if (out.closesOn(y)) return out.count >= 3 ? out.count : 0;
      if (!out.add(y)) return 0;  // the outline does not fit into nmax points
      if (code == kTargetInside) {
        p = target;
        e = nextIndex(e, k.n);
        f = m;
      } else {
        const Polygon t = k;
        k = l;
        l = t;
        f = e;
        e = m;
        p = onEdge(k, e, y);
      }
      continue;
    }
    // No way on along k: go on along the edge of l under p, once.
    if (switched || f < 0) return 0;
    const Polygon t = k;
    k = l;
    l = t;
    const int old = e;
    e = f;
    f = old;
    p = onEdge(k, e, p);
    switched = true;
  }
  return 0;  // not closed
}

}  // namespace

int gm_poly_edges_at_point_xy(const gm_point *p, const gm_point *poly, int n, int *first,
                              int *second) {
  const double eps = tol();
  *first = -1;
  *second = -1;
  for (int j = 0; j < n; ++j) {
    if (gm_distance_p_lineseg_xy(p, &poly[j], &poly[nextIndex(j, n)]) > eps) continue;
    if (*first < 0)
      *first = j;
    else
      *second = j;
  }
  if (*first >= 0 && *second == *first + 1) {
    const int t = *first;
    *first = *second;
    *second = t;
  }
  return *first >= 0 ? 1 : 0;
}

int gm_poly_next_crossing_xy(const gm_point *s, const gm_point *e, const gm_point *poly, int n,
                             int forward, gm_point *x, int *code, int *edge) {
  *code = 0;
  *edge = -1;
  const gm_point *end = forward ? s : e;
  const int where = gm_poly_point_inside_xy(end, poly, n);
  if (where != 0) {
    *x = *end;
    *code = forward ? kStartInside : kTargetInside;
    if (where == 1) {
      int second;
      if (!gm_poly_edges_at_point_xy(end, poly, n, edge, &second)) return -1;
    }
    return 1;
  }
  const double eps = tol(), eps2 = tol2();
  gm_vector u;
  const double len = gm_unitvector_build_xy(s, e, &u);
  if (len <= eps) return 0;
  bool found = false;
  double best = 0.0;
  for (int j = 0; j < n; ++j) {
    const gm_point &c = poly[j], &d = poly[nextIndex(j, n)];
    if (dist2Xy(c, d) <= eps2) continue;
    double r;
    if (!gm_plan_edge_crossing(s, &u, len, &c, &d, &r)) continue;
    if (found && (forward ? r >= best : r <= best)) continue;
    found = true;
    best = r;
    *x = make(s->x + r * u.x, s->y + r * u.y, 0.0);
    *edge = dist2Xy(*x, d) < eps2 ? nextIndex(j, n) : j;
  }
  if (!found) return 0;
  *code = kCrossing;
  if (forward && dist2Xy(*x, *e) < eps2) {
    *x = *e;
    *code = kTargetInside;
  }
  return 1;
}

int gm_poly_union_xy(const gm_point *a, int na, const gm_point *b, int nb, gm_point *out,
                     int nmax) {
  if (!a || !b || !out || na <= 2 || nb <= 2 || nmax < 1) return 0;
  gm_vector normalA = make(0, 0, 1), normalB = make(0, 0, 1);
  if (gm_poly_turning_xy(a, na, &normalA) != 0 || gm_poly_turning_xy(b, nb, &normalB) != 0)
    return 0;
  // b runs the way a runs.
  gm_point *reversed = nullptr;
  if (normalA.z != normalB.z) {
    reversed = gm_poly_alloc(nb);
    if (!reversed) return 0;
    for (int i = 0; i < nb; ++i) reversed[i] = b[nb - 1 - i];
  }
  const Polygon pa = {a, na}, pb = {reversed ? reversed : b, nb};
  Outline outline = {out, 0, nmax};
  int result = 0;
  int i = 0;
  for (; i < na; ++i) {
    gm_point x;
    int code, f;
    const int found =
        gm_poly_next_crossing_xy(&a[i], &a[nextIndex(i, na)], pb.pts, nb, 1, &x, &code, &f);
    if (found < 0) break;
    if (found == 0) continue;
    outline.add(x);
    result = walk(pa, pb, i, x, f, outline);
    break;
  }
  if (i == na && gm_poly_point_inside_xy(&pb.pts[0], a, na) != 0 && nb <= nmax) {
    memcpy(out, pb.pts, nb * sizeof(gm_point));  // b lies wholly inside a
    result = nb;
  }
  gm_poly_release(reversed);
  return result;
}

// ---- pictures and areas through the triangulation

namespace {

// Triangulates both polygons and collects the common parts of every pair of
// triangles into out; the triangulation's or the collection's code.
int commonPartsOfTriangles(const gm_point *a, int na, const gm_point *b, int nb, gm_model *out,
                           short attr, double *area) {
  *area = 0.0;
  gm_model ta = {}, tb = {};
  int code = gm_pface_triangles_xy(&ta, a, na, attr, 0.0);
  if (code == 0) code = gm_pface_triangles_xy(&tb, b, nb, attr, 0.0);
  if (code == 0) code = gm_triangles_union_xy(&ta, &tb, out, 0, attr, area);
  gm_model_release(&ta);
  gm_model_release(&tb);
  return code;
}

}  // namespace

int gm_poly_unionpic_xy(const gm_point *a, int na, const gm_point *b, int nb, gm_model *model,
                        short attr) {
  if (!model) return -1;
  gm_model_release(model);
  double area;
  const int code = commonPartsOfTriangles(a, na, b, nb, model, attr, &area);
  if (code != 0) gm_model_release(model);
  return code;
}

double gm_poly_unionarea_xy(const gm_point *a, int na, const gm_point *b, int nb) {
  gm_model parts = {};
  double area;
  const int code = commonPartsOfTriangles(a, na, b, nb, &parts, 1, &area);
  gm_model_release(&parts);
  return code != 0 ? static_cast<double>(code) : area;
}
