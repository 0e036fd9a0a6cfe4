// Polygon-area contours: loading, clean-up, orientation, point
// classification and the mutual cutting of two rings.
#include <math.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "CGmPointArray.h"
#include "gm_class_internal.h"
#include "gm_curve_constants_internal.h"
#include "gm_lines.h"
#include "gm_lines_internal.h"
#include "gm_polyarea.h"
#include "gm_polyarea_grid.h"
#include "gm_polyarea_internal.h"
#include "gm_settings.h"

namespace {

// Angle difference brought into (-pi, pi]: subtract a turn when the angle
// grew past pi, add one when it shrank past -pi.
double wrapTurn(double d) {
  // Example: an angle going from 3.0 to -3.0 gives d = -6.0, which is below -pi, so one turn is
  // added and the step becomes about 0.28.
  if (d > GM_PI) return d - GM_2PI;
  if (d < -GM_PI) return d + GM_2PI;
  return d;
}

// Reach of a grid search around a point that snaps at tol * 1.005 and may
// move by that much on the way.
double searchReach() { return 3 * gm_equpoint_tolerance(); }

// A vertex that touches a later, non-neighbouring vertex becomes that one
// (position and id; its z stays). Later pairs see the snapped values.
void snapTouching(gm_polyarea_contour *c) {
  std::vector<gm_polyarea_vertex> &v = c->v;
  const int n = c->count();
  // With fewer than three vertices no pair can be non-neighbouring.
  if (n < 3) return;
  const GmPolyareaGrid grid = GmPolyareaGrid::ofVertices(*c);
  const double reach = searchReach();
  std::vector<int> near;
  // e stops at n - 3, since a later vertex must lie at least two places on.
  for (int e = 0; e + 2 < n; ++e) {
    grid.find(v[e].x - reach, v[e].y - reach, v[e].x + reach, v[e].y + reach, &near);
    for (int j : near) {
      // j below e + 2 is e itself, its successor or an earlier vertex; for e = 0, vertex n - 1 is
      // the predecessor across the wrap.
      if (j < e + 2 || (e == 0 && j == n - 1)) continue;
      if (!gmPolyareaNear(v[e], v[j])) continue;
      v[e].x = v[j].x;
      v[e].y = v[j].y;
      // Taking j's id makes one id occur twice in the ring, which is what marks it as touching
      // itself.
      v[e].id = v[j].id;
      c->selfTouching = true;
    }
  }
}

// The vertices lying on the edge from vertex i to the next (not at its
// ends), ordered from vertex i on; of vertices within tol of each other only
// the lowest-numbered one.
std::vector<int> verticesOnEdge(const gm_polyarea_contour &c, const GmPolyareaGrid &grid, int i,
                                std::vector<int> *near) {
  const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % c.count()];
  const double reach = searchReach();
  grid.find(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
            std::max(a.y, b.y) + reach, near);
  std::vector<std::pair<double, int>> on;
  for (int j : *near)
    if (j != i && j != (i + 1) % c.count() && gmPolyareaOnSegment(a, b, c.v[j]) == 1)
      on.push_back({(c.v[j].x - a.x) * (c.v[j].x - a.x) + (c.v[j].y - a.y) * (c.v[j].y - a.y), j});
  std::sort(on.begin(), on.end());
  std::vector<int> out;
  for (const std::pair<double, int> &p : on) {
    // A cluster within tolerance collapses into its lowest index. Example: hits 7 then 4 at nearly
    // the same distance leave only 4.
    if (!out.empty() && gmPolyareaNear(c.v[out.back()], c.v[p.second])) {
      out.back() = std::min(out.back(), p.second);
      continue;
    }
    out.push_back(p.second);
  }
  return out;
}

}  // namespace

double gmPolyareaDirection(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b) {
  return gmPlanDirection(gmPolyareaPoint(a), gmPolyareaPoint(b));
}

bool gmPolyareaNear(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b) {
  const double t = gm_equpoint_tolerance();
  const double dx = a.x - b.x, dy = a.y - b.y;
  // The factor 1.01 on the squared tolerance is about 1.005 on the distance, which is the snap
  // reach that searchReach allows for.
  return dx * dx + dy * dy <= t * t * 1.01;
}

int gmPolyareaOnSegment(const gm_polyarea_vertex &a, const gm_polyarea_vertex &b,
                        const gm_polyarea_vertex &p) {
  const gm_point pa = gmPolyareaPoint(a), pb = gmPolyareaPoint(b), pp = gmPolyareaPoint(p);
  return gm_lineseg_p_position_xy(&pa, &pb, &pp);
}

void gm_polyarea_contour_reset(gm_polyarea_contour *c) { *c = gm_polyarea_contour(); }

bool gm_polyarea_contour_copy(gm_polyarea_contour *target, const gm_polyarea_contour &source) {
  // Copying onto itself is a no-op. On allocation failure the target is emptied, not left half
  // copied.
  if (target == &source) return true;
  try {
    *target = source;
    return true;
  } catch (const std::bad_alloc &) {
    gm_polyarea_contour_reset(target);
    return false;
  }
}

bool gm_polyarea_contour_append(gm_polyarea_contour *c, const gm_point &p, int id, int cls) {
  return gm_polyarea_contour_insert(c, c->count(), p, id, cls);
}

bool gm_polyarea_contour_insert(gm_polyarea_contour *c, int i, const gm_point &p, int id, int cls) {
  // The new vertex goes after vertex i. Example: with four vertices and i = 2, at is 3. A negative
  // i still inserts after vertex 0, and i at or beyond the count appends. On an empty ring at is
  // 0.
  const int at = std::min(std::max(i, 0) + 1, c->count());
  try {
    c->v.insert(c->v.begin() + at,
                gm_polyarea_vertex{id, p.x, p.y, p.z, static_cast<unsigned char>(cls)});
    return true;
  } catch (const std::bad_alloc &) {
    // On failure the whole ring is emptied, not just the insert undone.
    c->v = std::vector<gm_polyarea_vertex>();
    return false;
  }
}

int gm_polyarea_contour_load_points(gm_polyarea_contour *c, const gm_point *pts, int n,
                                    int *counter) {
  gm_polyarea_contour_reset(c);
  try {
    c->v.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i)
      c->v.push_back(gm_polyarea_vertex{(*counter)++, pts[i].x, pts[i].y, pts[i].z, 0});
  } catch (const std::bad_alloc &) {
    gm_polyarea_contour_reset(c);
    return 2;
  }
  gm_polyarea_contour_cleanup(c);
  // 2 means allocation failed, 1 means fewer than three vertices survived clean-up, and 0 means a
  // usable ring.
  return c->count() < 3 ? 1 : 0;
}

int gm_polyarea_contour_load(gm_polyarea_contour *c, const CGmPointArray &points, int *counter) {
  static_assert(sizeof(CGmPoint) == sizeof(gm_point), "a point list holds gm_point records");
  return gm_polyarea_contour_load_points(c, reinterpret_cast<const gm_point *>(points.arrayPtr()),
                                         points.length(), counter);
}

void gm_polyarea_contour_cleanup(gm_polyarea_contour *c) {
  c->selfTouching = false;
  c->simple = false;
  std::vector<gm_polyarea_vertex> &v = c->v;
  // Near-duplicates: the earlier vertex of a pair stays.
  size_t kept = v.empty() ? 0 : 1;
  // Each vertex is compared with the last one kept, not with its raw predecessor. Example: points
  // at 0, 0.6 tol and 1.2 tol keep 0 and 1.2 tol.
  for (size_t i = 1; i < v.size(); ++i)
    if (!gmPolyareaNear(v[kept - 1], v[i])) v[kept++] = v[i];
  v.resize(kept);
  // The closing duplicate is dropped only when three or more vertices remain, so a two-vertex ring
  // stays as is.
  if (v.size() >= 3 && gmPolyareaNear(v.back(), v.front())) v.pop_back();
  gm_polyarea_contour_remove_collinear(c, true);
  // Snapping runs last, so it sees the ring after duplicates, collinear points and spikes are
  // gone.
  snapTouching(c);
}

void gm_polyarea_contour_remove_collinear(gm_polyarea_contour *c, bool spikes) {
  // The cursor walks the ring once in order over a linked copy, so that
  // removals cost nothing; a removal before the cursor only renumbers.
  const int n = c->count();
  if (n < 3) return;
  std::vector<int> next(n), prev(n);
  for (int i = 0; i < n; ++i) {
    next[i] = (i + 1) % n;
    prev[i] = (i + n - 1) % n;
  }
  std::vector<bool> gone(n, false);
  int count = n, last = n - 1;
  auto remove = [&](int k) {
    next[prev[k]] = next[k];
    prev[next[k]] = prev[k];
    gone[k] = true;
    --count;
    // When the last live vertex goes, its predecessor takes its place, so the walk still ends
    // after one round.
    if (k == last) last = prev[k];
  };
  const std::vector<gm_polyarea_vertex> &v = c->v;
  int b = 0;
  // Vertex b itself is never removed: with three or more left, ci and ei both differ from it.
  while (count > 2) {
    const int ci = next[b], ei = next[ci];
    if (gmPolyareaOnSegment(v[b], v[ei], v[ci]) != 0) {
      remove(ci);
      // The cursor stays on b after a removal, so b is tested again with its new neighbours.
      continue;
    }
    // The test reverses the roles: ei on the segment b to ci means the ring turns back on itself,
    // so ei goes.
    if (spikes && gmPolyareaOnSegment(v[b], v[ci], v[ei]) != 0) {
      remove(ei);
      continue;
    }
    if (b == last) break;
    b = next[b];
  }
  std::vector<gm_polyarea_vertex> kept;
  kept.reserve(count);
  for (int i = 0; i < n; ++i)
    if (!gone[i]) kept.push_back(v[i]);
  c->v.swap(kept);
}

bool gm_polyarea_contour_split_touching(gm_polyarea_contour *c) {
  try {
    // The grid and verticesOnEdge index the unchanged ring, because the output is built in a
    // separate vector.
    const GmPolyareaGrid grid = GmPolyareaGrid::ofVertices(*c);
    std::vector<gm_polyarea_vertex> out;
    out.reserve(c->v.size());
    std::vector<int> near;
    for (int i = 0; i < c->count(); ++i) {
      out.push_back(c->v[i]);
      // Vertices of the ring lying inside edge i are inserted as copies after vertex i, in order
      // along the edge.
      for (int j : verticesOnEdge(*c, grid, i, &near)) out.push_back(c->v[j]);
    }
    if (out.size() != c->v.size()) {
      c->v.swap(out);
      c->selfTouching = true;
      c->simple = false;
    }
  } catch (const std::bad_alloc &) {
    gm_polyarea_contour_reset(c);
    return false;
  }
  return true;
}

void gm_polyarea_contour_bbox(gm_polyarea_contour *c) {
  // Slots 0, 1 and 3, 4 hold min x, min y and max x, max y; slots 2 and 5 stay zero.
  std::fill(c->box, c->box + 6, 0.0);
  c->bboxValid = false;
  if (c->v.empty()) return;
  c->box[0] = c->box[3] = c->v[0].x;
  c->box[1] = c->box[4] = c->v[0].y;
  for (const gm_polyarea_vertex &p : c->v) {
    c->box[0] = std::min(c->box[0], p.x);
    c->box[1] = std::min(c->box[1], p.y);
    c->box[3] = std::max(c->box[3], p.x);
    c->box[4] = std::max(c->box[4], p.y);
  }
  c->bboxValid = true;
}

bool gm_polyarea_contours_overlap(gm_polyarea_contour *a, gm_polyarea_contour *b, bool touching) {
  if (!a->bboxValid) gm_polyarea_contour_bbox(a);
  if (!b->bboxValid) gm_polyarea_contour_bbox(b);
  // Example with tol 0.001: a's max x is 10 and b's min x is 10.0005. Touching mode gives 10.0005
  // > 10.001, which is false, so the boxes overlap. Otherwise it compares against 9.999 and
  // answers false.
  const double t = touching ? gm_equpoint_tolerance() : -gm_equpoint_tolerance();
  for (int k = 0; k < 2; ++k) {
    if (a->box[k] > b->box[3 + k] + t) return false;
    if (b->box[k] > a->box[3 + k] + t) return false;
  }
  return true;
}

int gm_polyarea_contour_orientation(gm_polyarea_contour *c) {
  const int n = c->count();
  if (n < 3) return 0;
  const double reversal = gm_equangle_tolerance_rad();
  double prev = gmPolyareaDirection(c->v[n - 1], c->v[0]);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double angle = gmPolyareaDirection(c->v[i], c->v[(i + 1) % n]);
    const double turn = wrapTurn(angle - prev);
    // A near half turn is a spike. It is skipped, and prev is kept, so the next turn is measured
    // from the edge before the spike.
    if (fabs(fabs(turn) - GM_PI) <= reversal) continue;
    sum += turn;
    prev = angle;
  }
  // A zero total gives 1. The result is also cached on c.
  c->orientation = sum > 0 ? -1 : 1;
  return c->orientation;
}

void gm_polyarea_contour_reverse(gm_polyarea_contour *c) {
  std::reverse(c->v.begin(), c->v.end());
  // An unknown orientation of 0 stays 0.
  c->orientation = -c->orientation;
}

int gm_polyarea_contour_classify(const gm_polyarea_contour &c, const gm_point &p, bool strict) {
  const int n = c.count();
  if (n < 3) return 0;
  // Strict mode counts only near-exact hits on a vertex as boundary, and it skips the on-edge
  // test.
  const double r = strict ? gm_equpoint_tolerance() * 0.0001 : gm_equpoint_tolerance();
  const gm_polyarea_vertex at{0, p.x, p.y, 0, 0};
  double sum = 0, prevAngle = 0;
  // k runs to n so that the closing edge from the last vertex back to vertex 0 is included.
  for (int k = 0; k <= n; ++k) {
    const gm_polyarea_vertex &q = c.v[k % n];
    const double dx = q.x - p.x, dy = q.y - p.y;
    if (dx * dx + dy * dy <= r * r) return 1;
    const double angle = gmPolyareaDirection(at, q);
    if (k > 0) {
      const double d = wrapTurn(angle - prevAngle);
      const gm_polyarea_vertex &before = c.v[k - 1];
      if (!strict) {
        if (gmPolyareaOnSegment(before, q, at) != 0) return 1;
      } else if (fabs(d) > 3.139847324337796 && c.selfTouching &&
                 gm_polyarea_contour_has_edge(c, q.id, before.id)) {
        return 2;
      }
      sum += d;
    }
    prevAngle = angle;
  }
  // Example: a point inside a square sees four quarter turns summing to 2 pi, which exceeds pi, so
  // it answers 2. A point outside sums to about 0.
  return fabs(sum) > GM_PI ? 2 : 0;
}

bool gm_polyarea_contour_has_edge(const gm_polyarea_contour &c, int a, int b) {
  const int n = c.count();
  for (int i = 0; i < n; ++i)
    if (c.v[i].id == a && c.v[(i + 1) % n].id == b) return true;
  return false;
}

int gm_polyarea_contour_count_edges(const gm_polyarea_contour &c, int a, int b) {
  const int n = c.count();
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int s = c.v[i].id, e = c.v[(i + 1) % n].id;
    // This one counts both directions. Example: with ring ids 3, 8, 3, 9, count_edges(3, 8) is 2.
    if ((s == a && e == b) || (s == b && e == a)) ++count;
  }
  return count;
}

bool gm_polyarea_area_list_append_contour(gm_polyarea_area_list *list,
                                          const gm_polyarea_contour &c) {
  try {
    // The contour becomes the border of a new area with no holes.
    list->push_back(gm_polyarea_area{c, {}});
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}
