// Boolean operations of two polygon-area contours by edge selection: both
// rings are cut at their crossings, each edge is classified against the
// other ring, the edges that bound the result are kept, and closed contours
// are walked out of them again.
#include <new>

#include <algorithm>
#include <memory>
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
  keep.reserve(a.v.size() + b.v.size());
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
  // Sorted edge keys: this ring's own directed ones (only a self-touching
  // ring needs them) and the other ring's undirected ones.
  std::vector<unsigned long long> ownEdges, otherEdges;
  if (c.selfTouching) {
    ownEdges.reserve(n);
    for (int i = 0; i < n; ++i) ownEdges.push_back(directedKey(c.v[i].id, c.v[(i + 1) % n].id));
    std::sort(ownEdges.begin(), ownEdges.end());
  }
  otherEdges.reserve(other.v.size());
  for (int i = 0; i < other.count(); ++i)
    otherEdges.push_back(undirectedKey(other.v[i].id, other.v[(i + 1) % other.count()].id));
  std::sort(otherEdges.begin(), otherEdges.end());
  std::unique_ptr<GmPolyareaSides> sides;  // built for the first chord
  for (int i = 0; i < n; ++i) {
    const gm_polyarea_vertex &s = c.v[i], &e = c.v[(i + 1) % n];
    // One side of a bridge that the ring runs in both directions.
    if (c.selfTouching &&
        std::binary_search(ownEdges.begin(), ownEdges.end(), directedKey(e.id, s.id)))
      continue;
    int cls;
    if (s.cls == 0 || e.cls == 0) {
      cls = 0;
    } else if (s.cls == 2 || e.cls == 2) {
      cls = 2;
    } else {
      const auto joined =
          std::equal_range(otherEdges.begin(), otherEdges.end(), undirectedKey(s.id, e.id));
      if (joined.first == joined.second) {
        if (!sides) sides.reset(new GmPolyareaSides(other));
        cls = sides->chordClass(s, e);
      } else
        cls = joined.second - joined.first == 1 ? 1 : 2;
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
  // Shared edges sorted by source, direction and list position: the partners
  // of an edge are the run of the other source with the same direction.
  struct Waiting {
    int source;
    unsigned long long key;
    size_t index;
    bool operator<(const Waiting &o) const {
      if (source != o.source) return source < o.source;
      return key != o.key ? key < o.key : index < o.index;
    }
  };
  const gm_polyarea_edge_list &list = *shared;
  std::vector<Waiting> waiting;
  waiting.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    waiting.push_back({list[i].source == 1 ? 0 : 1, directedKey(list[i].from->id, list[i].to->id), i});
  std::sort(waiting.begin(), waiting.end());
  std::vector<bool> taken(list.size(), false);
  for (size_t i = 0; i < list.size(); ++i) {
    if (taken[i]) continue;
    // The first later edge of the other source that runs the same way.
    const int other = list[i].source == 1 ? 1 : 0;
    const unsigned long long key = directedKey(list[i].from->id, list[i].to->id);
    auto it = std::upper_bound(waiting.begin(), waiting.end(), Waiting{other, key, i});
    while (it != waiting.end() && it->source == other && it->key == key && taken[it->index]) ++it;
    if (it == waiting.end() || it->source != other || it->key != key) continue;
    taken[it->index] = true;
    keep->push_back(list[i]);
  }
  shared->clear();
}
