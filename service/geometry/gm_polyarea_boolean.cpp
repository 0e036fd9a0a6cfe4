// Boolean operations of two polygon-area contours by edge selection: both
// rings are cut at their crossings, each edge is classified against the
// other ring, the edges that bound the result are kept, and closed contours
// are walked out of them again.
#include <new>

#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"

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
  for (gm_polyarea_vertex &q : b->v)
    for (const gm_polyarea_vertex &p : a.v)
      if (gmPolyareaNear(q, p)) {
        q.x = p.x;
        q.y = p.y;
        q.id = p.id;
      }
}

void orient(gm_polyarea_contour *c, int wanted) {
  if (gm_polyarea_contour_orientation(c) != wanted) gm_polyarea_contour_reverse(c);
}

void classifyAgainst(gm_polyarea_contour *c, const gm_polyarea_contour &other) {
  for (gm_polyarea_vertex &v : c->v)
    v.cls = static_cast<unsigned char>(
        gm_polyarea_contour_classify(other, gmPolyareaPoint(v), false));
}

int booleanOfCopies(gm_polyarea_area_list *result, gm_polyarea_contour &a, gm_polyarea_contour &b,
                    const gm_polyarea_contour &opA, const gm_polyarea_contour &opB, int type,
                    int flags, int *counter, int orientation) {
  if (!gm_polyarea_contour_split_touching(&a) || !gm_polyarea_contour_split_touching(&b)) return 2;
  if (a.count() < 3 || b.count() < 3) return 1;
  snapOnto(&b, a);
  orient(&a, -1);
  orient(&b, type == GM_POLYAREA_DIFFERENCE ? 1 : -1);
  classifyAgainst(&a, b);
  classifyAgainst(&b, a);
  if (!gm_polyarea_contours_intersect(&a, &b, counter)) return 2;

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
  for (int i = 0; i < n; ++i) {
    const gm_polyarea_vertex &s = c.v[i], &e = c.v[(i + 1) % n];
    // One side of a bridge that the ring runs in both directions.
    if (c.selfTouching && gm_polyarea_contour_has_edge(c, e.id, s.id)) continue;
    int cls;
    if (s.cls == 0 || e.cls == 0) {
      cls = 0;
    } else if (s.cls == 2 || e.cls == 2) {
      cls = 2;
    } else {
      const int joined = gm_polyarea_contour_count_edges(other, s.id, e.id);
      if (joined == 1) {
        cls = 1;
      } else if (joined > 1) {
        cls = 2;
      } else {
        const gm_point mid{(s.x + e.x) / 2, (s.y + e.y) / 2, 0.0};
        cls = gm_polyarea_contour_classify(other, mid, true);
      }
    }
    const gm_polyarea_edge edge{&s, &e, static_cast<unsigned char>(sourceTag),
                                static_cast<unsigned char>(cls)};
    if (cls == wantedClass) keep->push_back(edge);
    else if (cls == 1) shared->push_back(edge);
  }
}

void gm_polyarea_pair_shared_edges(gm_polyarea_edge_list *keep, gm_polyarea_edge_list *shared) {
  gm_polyarea_edge_list &list = *shared;
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (list[j].source == list[i].source) continue;
      if (list[j].from->id != list[i].from->id || list[j].to->id != list[i].to->id) continue;
      keep->push_back(list[i]);
      list.erase(list.begin() + j);
      break;
    }
  }
}
