// Classification of a cut ring against the other operand of a Boolean
// operation, by propagation along the ring and the other ring's corners.
#include "gm_polyarea_classify.h"

#include <math.h>

#include <algorithm>

#include "gm_curve_constants_internal.h"
#include "gm_polyarea_internal.h"
#include "gm_settings.h"

namespace {

// Angle of b - a in [0, 2 pi).
double angleOf(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b) {
  const double t = atan2(b.y - a.y, b.x - a.x);
  return t < 0 ? t + GM_2PI : t;
}

// (a - from) brought into [0, 2 pi).
double sweep(double from, double a) {
  double d = fmod(a - from, GM_2PI);
  return d < 0 ? d + GM_2PI : d;
}

bool sameDirection(double a, double b, double tol) {
  const double d = sweep(a, b);
  return d <= tol || d >= GM_2PI - tol;
}

// The orientation of a ring, computed on a copy when not yet known.
int orientationOf(const gm_polyarea_contour &o) {
  if (o.orientation != 0 || o.count() < 3) return o.orientation;
  gm_polyarea_contour copy;
  copy.v = o.v;
  return gm_polyarea_contour_orientation(&copy);
}

}  // namespace

GmPolyareaSides::GmPolyareaSides(const gm_polyarea_contour &o)
    : o_(o), orientation_(orientationOf(o)), edges_(GmPolyareaGrid::ofEdges(o)) {
  vertexOfId_.reserve(o.v.size());
  for (int i = 0; i < o.count(); ++i) vertexOfId_.push_back({o.v[i].id, i});
  std::sort(vertexOfId_.begin(), vertexOfId_.end());
  // Of an id that occurs twice, the first entry answers -1, the rest go.
  std::vector<std::pair<int, int>> unique;
  unique.reserve(vertexOfId_.size());
  for (const std::pair<int, int> &e : vertexOfId_) {
    if (!unique.empty() && unique.back().first == e.first)
      unique.back().second = -1;
    else
      unique.push_back(e);
  }
  vertexOfId_.swap(unique);
}

bool GmPolyareaSides::onBoundary(const gm_polyarea_vertex &p) const {
  const double tol = gm_equpoint_tolerance(), reach = 3 * tol;
  edges_.find(p.x - reach, p.y - reach, p.x + reach, p.y + reach, &near_);
  const int n = o_.count();
  for (int k : near_) {
    const gm_polyarea_vertex &a = o_.v[k], &b = o_.v[(k + 1) % n];
    const double dx = a.x - p.x, dy = a.y - p.y;
    if (dx * dx + dy * dy <= tol * tol) return true;
    if (gmPolyareaOnSegment(a, b, p) != 0) return true;
  }
  return false;
}

int GmPolyareaSides::sideAt(const gm_polyarea_vertex &x, const gm_polyarea_vertex &v) const {
  if (o_.selfTouching || o_.count() < 3) return -1;
  const auto it = std::lower_bound(vertexOfId_.begin(), vertexOfId_.end(),
                                   std::pair<int, int>{x.id, -2});
  if (it == vertexOfId_.end() || it->first != x.id || it->second < 0) return -1;
  const int n = o_.count(), k = it->second;
  const gm_polyarea_vertex &corner = o_.v[k];
  const double out = angleOf(corner, o_.v[(k + 1) % n]);
  const double back = angleOf(corner, o_.v[(k + n - 1) % n]);
  const double d = angleOf(corner, v);
  const double tol = gm_equangle_tolerance_rad();
  if (sameDirection(d, out, tol) || sameDirection(d, back, tol)) return -1;
  // Counter-clockwise rings have their inside to the left of each edge.
  const bool inside =
      orientation_ == -1 ? sweep(out, d) < sweep(out, back) : sweep(back, d) < sweep(back, out);
  return inside ? 2 : 0;
}

void GmPolyareaSides::classifyRing(gm_polyarea_contour *c) const {
  const int n = c->count();
  std::vector<gm_polyarea_vertex> &v = c->v;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    if (v[i].cls == 0 && onBoundary(v[i])) v[i].cls = 1;
    if (v[i].cls == 1 && start < 0) start = i;
  }
  if (start < 0) {  // never meets the boundary: one side throughout
    const unsigned char side =
        static_cast<unsigned char>(gm_polyarea_contour_classify(o_, gmPolyareaPoint(v[0]), false));
    for (gm_polyarea_vertex &p : v) p.cls = side;
    return;
  }
  // Walk once round from a boundary vertex; a vertex that was classified as
  // on the boundary keeps 1, the others follow their predecessor.
  for (int step = 1; step < n; ++step) {
    const int i = (start + step) % n, prev = (i + n - 1) % n;
    if (v[i].cls == 1) continue;
    if (v[prev].cls != 1) {
      v[i].cls = v[prev].cls;
      continue;
    }
    int side = sideAt(v[prev], v[i]);
    if (side < 0) side = gm_polyarea_contour_classify(o_, gmPolyareaPoint(v[i]), false);
    v[i].cls = static_cast<unsigned char>(side);
  }
}

int GmPolyareaSides::chordClass(const gm_polyarea_vertex &s, const gm_polyarea_vertex &e) const {
  const int side = sideAt(s, e);
  if (side >= 0) return side;
  const gm_point mid{(s.x + e.x) / 2, (s.y + e.y) / 2, 0.0};
  return gm_polyarea_contour_classify(o_, mid, true);
}
