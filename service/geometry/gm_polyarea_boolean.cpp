// Boolean operations of two polygon-area contours by edge selection: both
// rings are cut at their crossings, each edge is classified against the
// other ring, the edges that bound the result are kept, and closed contours
// are walked out of them again.
#include <new>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gm_polyarea.h"
#include "gm_polyarea_classify.h"
#include "gm_polyarea_grid.h"
#include "gm_polyarea_internal.h"
#include "gm_settings.h"

namespace {

// Normalises c into result when it has three vertices, else 1.
int normalizeIfRing(gm_polyarea_area_list *result, const gm_polyarea_contour &c, int orientation) {
  if (c.count() < 3) return 1;
  return gm_polyarea_normalize(result, c, orientation);
}

// Operands that lie apart (boxes, or every vertex outside the other).
int apartResult(gm_polyarea_area_list *result, const gm_polyarea_contour &a,
                const gm_polyarea_contour &b, int type, int orientation) {
  if (type == GM_POLYAREA_INTERSECTION) return 0;
  if (a.count() >= 3) normalizeIfRing(result, a, orientation);
  if (type == GM_POLYAREA_DIFFERENCE) return 0;
  return normalizeIfRing(result, b, orientation);
}

bool allOfClass(const gm_polyarea_contour &c, int cls) {
  for (const gm_polyarea_vertex &v : c.v)
    if (v.cls != cls) return false;
  return true;
}

// Every vertex of b within reach of a vertex of a takes its position and id
// (the last such vertex of a wins).
void snapOnto(gm_polyarea_contour *b, const gm_polyarea_contour &a) {
  const GmPolyareaGrid grid = GmPolyareaGrid::ofVertices(a);
  const double reach = 3 * gm_equpoint_tolerance();
  std::vector<int> near;
  for (gm_polyarea_vertex &q : b->v) {
    grid.find(q.x - reach, q.y - reach, q.x + reach, q.y + reach, &near);
    for (int k : near) {
      const gm_polyarea_vertex &p = a.v[k];
      if (!gmPolyareaNear(q, p)) continue;
      q.x = p.x;
      q.y = p.y;
      q.id = p.id;
    }
  }
}

void clearClasses(gm_polyarea_contour *c) {
  for (gm_polyarea_vertex &v : c->v) v.cls = 0;
}

// Key of the edge between two ids, in either direction or in this one.
unsigned long long undirectedKey(int a, int b) {
  const unsigned int lo = static_cast<unsigned int>(a < b ? a : b);
  const unsigned int hi = static_cast<unsigned int>(a < b ? b : a);
  return (static_cast<unsigned long long>(lo) << 32) | hi;
}

unsigned long long directedKey(int a, int b) {
  return (static_cast<unsigned long long>(static_cast<unsigned int>(a)) << 32) |
         static_cast<unsigned int>(b);
}

void orient(gm_polyarea_contour *c, int wanted) {
  if (gm_polyarea_contour_orientation(c) != wanted) gm_polyarea_contour_reverse(c);
}

int booleanOfCopies(gm_polyarea_area_list *result, gm_polyarea_contour &a, gm_polyarea_contour &b,
                    const gm_polyarea_contour &opA, const gm_polyarea_contour &opB, int type,
                    int flags, int *counter, int orientation) {
  if (!gm_polyarea_contour_split_touching(&a) || !gm_polyarea_contour_split_touching(&b)) return 2;
  if (a.count() < 3 || b.count() < 3) return 1;
  snapOnto(&b, a);
  orient(&a, -1);
  orient(&b, type == GM_POLYAREA_DIFFERENCE ? 1 : -1);
  // Cut first: the cut gives its new vertices class 1, and each ring then
  // changes sides only at vertices on the other's boundary.
  clearClasses(&a);
  clearClasses(&b);
  if (!gm_polyarea_contours_intersect(&a, &b, counter)) return 2;
  GmPolyareaSides(b).classifyRing(&a);
  GmPolyareaSides(a).classifyRing(&b);

  if (type == GM_POLYAREA_DIFFERENCE && allOfClass(a, 2)) return 0;
  if (type == GM_POLYAREA_INTERSECTION && allOfClass(a, 0) && allOfClass(b, 0)) return 0;
  if (type == GM_POLYAREA_UNION) {
    if (allOfClass(b, 2)) return normalizeIfRing(result, opA, orientation);
    if (allOfClass(a, 2)) return normalizeIfRing(result, opB, orientation);
    if (allOfClass(a, 0) && allOfClass(b, 0)) {
      if (flags & GM_POLYAREA_APART_EMPTY) return 0;
      return apartResult(result, opA, opB, type, orientation);
    }
  }

  const int wantA = type == GM_POLYAREA_INTERSECTION ? 2 : 0;
  const int wantB = type == GM_POLYAREA_UNION ? 0 : 2;
  gm_polyarea_edge_list keep, shared;
  gm_polyarea_select_edges(a, &keep, &shared, b, wantA, 1);
  gm_polyarea_select_edges(b, &keep, &shared, a, wantB, 2);
  gm_polyarea_pair_shared_edges(&keep, &shared);
  return gm_polyarea_assemble(&keep, orientation, result);
}

}  // namespace

int gm_polyarea_boolean(gm_polyarea_area_list *result, const gm_polyarea_contour &opA,
                        const gm_polyarea_contour &opB, int type, int flags, int *counter,
                        int orientation) {
  result->clear();
  if (opA.count() < 3 || opB.count() < 3) return 1;
  try {
    gm_polyarea_contour a = opA, b = opB;
    if (!gm_polyarea_contours_overlap(&a, &b, type == GM_POLYAREA_UNION)) {
      if (flags & GM_POLYAREA_APART_EMPTY) return 0;
      return apartResult(result, opA, opB, type, orientation);
    }
    return booleanOfCopies(result, a, b, opA, opB, type, flags, counter, orientation);
  } catch (const std::bad_alloc &) {
    return 2;
  }
}

void gm_polyarea_select_edges(const gm_polyarea_contour &c, gm_polyarea_edge_list *keep,
                              gm_polyarea_edge_list *shared, const gm_polyarea_contour &other,
                              int wantedClass, int sourceTag) {
  const int n = c.count();
  std::unordered_set<unsigned long long> ownEdges;  // only a self-touching ring needs them
  if (c.selfTouching)
    for (int i = 0; i < n; ++i) ownEdges.insert(directedKey(c.v[i].id, c.v[(i + 1) % n].id));
  std::unordered_map<unsigned long long, int> otherEdges;
  for (int i = 0; i < other.count(); ++i)
    ++otherEdges[undirectedKey(other.v[i].id, other.v[(i + 1) % other.count()].id)];
  std::unique_ptr<GmPolyareaSides> sides;  // built for the first chord
  for (int i = 0; i < n; ++i) {
    const gm_polyarea_vertex &s = c.v[i], &e = c.v[(i + 1) % n];
    // One side of a bridge that the ring runs in both directions.
    if (c.selfTouching && ownEdges.count(directedKey(e.id, s.id))) continue;
    int cls;
    if (s.cls == 0 || e.cls == 0) {
      cls = 0;
    } else if (s.cls == 2 || e.cls == 2) {
      cls = 2;
    } else {
      const auto joined = otherEdges.find(undirectedKey(s.id, e.id));
      if (joined == otherEdges.end()) {
        if (!sides) sides.reset(new GmPolyareaSides(other));
        cls = sides->chordClass(s, e);
      } else
        cls = joined->second == 1 ? 1 : 2;
    }
    const gm_polyarea_edge edge{&s, &e, static_cast<unsigned char>(sourceTag),
                                static_cast<unsigned char>(cls)};
    if (cls == wantedClass)
      keep->push_back(edge);
    else if (cls == 1)
      shared->push_back(edge);
  }
}

void gm_polyarea_pair_shared_edges(gm_polyarea_edge_list *keep, gm_polyarea_edge_list *shared) {
  // Waiting shared edges by direction and source, in list order.
  std::unordered_map<unsigned long long, std::vector<size_t>> waiting[2];
  const gm_polyarea_edge_list &list = *shared;
  for (size_t i = 0; i < list.size(); ++i)
    waiting[list[i].source == 1 ? 0 : 1][directedKey(list[i].from->id, list[i].to->id)].push_back(
        i);
  std::vector<bool> taken(list.size(), false);
  for (size_t i = 0; i < list.size(); ++i) {
    if (taken[i]) continue;
    // The first later edge of the other source that runs the same way.
    std::vector<size_t> &partners =
        waiting[list[i].source == 1 ? 1 : 0][directedKey(list[i].from->id, list[i].to->id)];
    auto it = std::upper_bound(partners.begin(), partners.end(), i);
    while (it != partners.end() && taken[*it]) ++it;
    if (it == partners.end()) continue;
    taken[*it] = true;
    keep->push_back(list[i]);
  }
  shared->clear();
}
