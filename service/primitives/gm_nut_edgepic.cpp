// The nut's edge picture and occluders: end-on, side-on and oblique views,
// the axis turned towards the viewer and the silhouette found at the two
// corners that lie furthest across the view.
#include <cmath>

#include "gm_nut.h"
#include "gm_nut_run.h"
#include "gm_picture.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_shadow.h"

using namespace gm_round;

namespace {

struct View {
  gm_vector X;  // the axis turned towards the viewer
  gm_point T;   // the near end's centre
  gm_point near[GmNutRun::kMaxSides], far[GmNutRun::kMaxSides];
  int n;
  bool body;
  int kMin, kMax;
  int next(int k) const { return (k + 1) % n; }
};

void polyline(Outputs &out, gm_model *edges, const gm_point *pts, int count, short linetype) {
  out.note(gm_poly(edges, linetype, pts, count));
}

// The closed outline of the near end.
void nearOutline(Outputs &out, gm_model *edges, const View &v, short t) {
  gm_point pts[GmNutRun::kMaxSides + 1];
  for (int k = 0; k < v.n; ++k) pts[k] = v.near[k];
  pts[v.n] = v.near[0];
  polyline(out, edges, pts, v.n + 1, t);
}

void nearFace(Outputs &out, gm_model *shadow, const View &v) {
  if (out.note(gm_shadow_face_begin(shadow, &v.T, &v.X, 0)) == 0)
    out.note(gm_shadow_face_points(shadow, v.near, v.n));
}

// The corners from `from` to `to` going by increasing index (both included).
int cornersBetween(const View &v, const gm_point *corners, int from, int to, gm_point *out) {
  int c = 0;
  for (int k = from;; k = v.next(k)) {
    out[c++] = corners[k];
    if (k == to) break;
  }
  return c;
}

void sideFaces(Outputs &out, gm_model *shadow, const View &v) {
  for (int k = v.kMax; k != v.kMin; k = v.next(k)) {
    const int j = v.next(k);
    const gm_vector s = unitCross(unit(v.far[j] - v.far[k]), v.X);
    if (out.note(gm_shadow_face_begin(shadow, &v.far[k], &s, 0)) != 0) return;
    if (out.note(gm_shadow_face_corners(shadow, &v.near[k], &v.far[k], &v.far[j], &v.near[j])) != 0)
      return;
  }
}

// Upright edges Nk -> Fk for k after `from` up to `to` (excluded unless
// `withLast`).
void uprights(Outputs &out, gm_model *edges, const View &v, int from, int to, bool withLast,
              short t) {
  for (int k = v.next(from); k != to; k = v.next(k))
    out.note(gm_line(edges, t, &v.near[k], &v.far[k]));
  if (withLast) out.note(gm_line(edges, t, &v.near[to], &v.far[to]));
}

void sideView(Outputs &out, gm_model *edges, gm_model *shadow, const View &v, short t) {
  gm_point pts[GmNutRun::kMaxSides + 2];
  if (edges) {
    polyline(out, edges, pts, cornersBetween(v, v.near, v.kMax, v.kMin, pts), t);
    if (v.body) {
      polyline(out, edges, pts, cornersBetween(v, v.far, v.kMax, v.kMin, pts), t);
      out.note(gm_line(edges, t, &v.near[v.kMax], &v.far[v.kMax]));
      uprights(out, edges, v, v.kMax, v.kMin, true, t);
    }
  }
  if (shadow && v.body) sideFaces(out, shadow, v);
}

void obliqueView(Outputs &out, gm_model *edges, gm_model *shadow, const View &v, short t,
                 bool hidden) {
  if (edges) {
    nearOutline(out, edges, v, t);
    if (v.body) {
      gm_point pts[GmNutRun::kMaxSides + 3];
      int c = 0;
      pts[c++] = v.near[v.kMax];
      c += cornersBetween(v, v.far, v.kMax, v.kMin, pts + c);
      pts[c++] = v.near[v.kMin];
      polyline(out, edges, pts, c, t);
      uprights(out, edges, v, v.kMax, v.kMin, false, t);
      if (hidden) {
        polyline(out, edges, pts, cornersBetween(v, v.far, v.kMin, v.kMax, pts), GM_LT_HIDDEN);
        uprights(out, edges, v, v.kMin, v.kMax, false, GM_LT_HIDDEN);
      }
    }
  }
  if (shadow) {
    nearFace(out, shadow, v);
    if (v.body) sideFaces(out, shadow, v);
  }
}

// The first corners whose direction from the axis makes the smallest and
// the largest angle with V; false when they cannot be told apart.
bool silhouette(View &v, const gm_vector &E) {
  const gm_vector V = unitCross(E, v.X);
  double lo = 0, hi = 0;
  v.kMin = v.kMax = -1;
  for (int k = 0; k < v.n; ++k) {
    const double a = acosClamped(dot(V, unit(v.near[k] - v.T)));
    if (v.kMin < 0 || a < lo) lo = a, v.kMin = k;
    if (v.kMax < 0 || a > hi) hi = a, v.kMax = k;
  }
  return v.kMin >= 0 && v.kMax >= 0 && v.kMin != v.kMax;
}

}  // namespace

int gm_nut_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                   gm_model *shadow, int flags) {
  GmNutRun nut;
  if (!gmTakeNutRun(src, index, &nut) || !eye) return kRefused;
  const gm_vector &E = eye->dir;
  const short t = static_cast<short>(nut.linetype);
  const bool hidden = (nut.flags & GM_NUT_HIDDEN_EDGES) || (flags & GM_BUILD_HIDDEN_EDGES);
  const double angleTol = gm_equangle_tolerance_rad();
  const double alpha = acosClamped(dot(nut.X, E));
  View v;
  v.n = nut.sides;
  v.X = alpha <= GM_HALF_PI ? -nut.X : nut.X;
  v.T = nut.C + (nut.height * 0.5) * v.X;
  gmNutCorners(nut, v.T, v.X, v.near);
  v.body = nut.height >= gm_equpoint_tolerance();
  for (int k = 0; k < v.n; ++k) v.far[k] = v.near[k] - nut.height * v.X;
  Outputs out(edges, shadow);
  if (alpha < angleTol || alpha > GM_PI - angleTol) {
    if (edges) nearOutline(out, edges, v, t);
    if (shadow) nearFace(out, shadow, v);
    return out.finish();
  }
  if (!silhouette(v, E)) return kRefused;
  if (std::fabs(alpha - GM_HALF_PI) < angleTol)
    sideView(out, edges, shadow, v, t);
  else
    obliqueView(out, edges, shadow, v, t, hidden);
  return out.finish();
}
