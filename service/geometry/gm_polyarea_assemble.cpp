// Walking closed contours out of a pool of selected edges, assembling them
// into areas with holes, and normalising a self-touching contour into
// simple areas.
#include <new>

#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"

namespace {

// A walk that has not closed after this many steps has gone wrong.
const int kWalkSteps = 1000000;

// The first pool edge that extends `last` (starts at its end, does not run
// straight back); -1 when none does. *reverse is the last edge seen that
// exactly reverses `last`, or -1.
int findExtension(const gm_polyarea_edge_list &pool, const gm_polyarea_edge &last, int *reverse) {
  *reverse = -1;
  for (size_t i = 0; i < pool.size(); ++i) {
    if (pool[i].from->id != last.to->id) continue;
    if (pool[i].to->id == last.from->id) {
      *reverse = static_cast<int>(i);
      continue;
    }
    return static_cast<int>(i);
  }
  return -1;
}

// The chain edge at which the chain's end closes a loop, or -1.
int closureAt(const gm_polyarea_edge_list &chain) {
  if (chain.size() <= 2) return -1;
  for (size_t k = 0; k + 1 < chain.size(); ++k)
    if (chain.back().to->id == chain[k].from->id) return static_cast<int>(k);
  return -1;
}

void takeEdge(gm_polyarea_edge_list *pool, int i, gm_polyarea_edge_list *chain) {
  chain->push_back((*pool)[i]);
  pool->erase(pool->begin() + i);
}

// One pass of collinear removal over an assembled contour: a vertex on the
// segment between its neighbours goes, the cursor stays.
void dropCollinear(gm_polyarea_contour *c) {
  int i = 0;
  while (i < c->count() && c->count() >= 3) {
    const int n = c->count(), e = (i + 1) % n, next = (i + 2) % n;
    if (gmPolyareaOnSegment(c->v[i], c->v[next], c->v[e]) != 0) {
      c->v.erase(c->v.begin() + e);
      if (e < i) --i;
    } else {
      ++i;
    }
  }
}

}  // namespace

bool gm_polyarea_walk_contour(gm_polyarea_edge_list *pool, gm_polyarea_contour *out) {
  gm_polyarea_contour_reset(out);
  if (pool->size() < 3) {
    pool->clear();
    return true;
  }
  gm_polyarea_edge_list chain;
  takeEdge(pool, 0, &chain);
  for (int steps = kWalkSteps; --steps >= 1;) {
    const int k = closureAt(chain);
    if (k >= 0) {
      pool->insert(pool->end(), chain.begin(), chain.begin() + k);
      if (chain.size() - k >= 3)
        for (size_t i = k; i < chain.size(); ++i) {
          gm_polyarea_vertex v = *chain[i].from;
          v.cls = chain[i].cls;
          out->v.push_back(v);
        }
      return true;
    }
    int reverse;
    int next = findExtension(*pool, chain.back(), &reverse);
    while (next < 0) {
      if (reverse >= 0) pool->erase(pool->begin() + reverse);
      if (pool->empty()) return true;
      chain.pop_back();
      if (chain.empty()) break;
      next = findExtension(*pool, chain.back(), &reverse);
    }
    if (next >= 0) takeEdge(pool, next, &chain);
    else takeEdge(pool, 0, &chain);  // the chain ran dry: start again
  }
  return false;
}

int gm_polyarea_assemble(gm_polyarea_edge_list *pool, int orientation,
                         gm_polyarea_area_list *result) {
  gm_polyarea_contour_list borders, holes;
  while (pool->size() > 1) {
    gm_polyarea_contour c;
    if (!gm_polyarea_walk_contour(pool, &c)) {
      pool->clear();
      return 2;
    }
    if (c.count() < 3) continue;
    if (orientation != -1) gm_polyarea_contour_reverse(&c);
    dropCollinear(&c);
    if (c.count() < 3) continue;
    c.simple = true;
    c.orientation = 0;
    const bool isBorder = gm_polyarea_contour_orientation(&c) == orientation;
    try {
      (isBorder ? borders : holes).push_back(c);
    } catch (const std::bad_alloc &) {
      (isBorder ? borders : holes).clear();
    }
  }
  for (const gm_polyarea_contour &border : borders) {
    gm_polyarea_area area{border, {}};
    for (size_t h = 0; h < holes.size();) {
      const bool inside =
          borders.size() == 1 ||
          gm_polyarea_contour_classify(border, gmPolyareaPoint(holes[h].v[0]), false) != 0;
      if (!inside) {
        ++h;
        continue;
      }
      area.holes.push_back(holes[h]);
      holes.erase(holes.begin() + h);
    }
    result->push_back(area);
  }
  return 0;
}

int gm_polyarea_normalize(gm_polyarea_area_list *result, const gm_polyarea_contour &c,
                          int orientation) {
  gm_polyarea_contour copy = c;
  if (c.simple && !c.selfTouching) {
    if (gm_polyarea_contour_orientation(&copy) != orientation) gm_polyarea_contour_reverse(&copy);
    result->push_back(gm_polyarea_area{copy, {}});
    return 0;
  }
  if (!gm_polyarea_contour_split_touching(&copy)) return 2;
  if (copy.count() < 3) return 1;
  if (copy.selfTouching) {
    if (gm_polyarea_contour_orientation(&copy) != -1) gm_polyarea_contour_reverse(&copy);
    for (gm_polyarea_vertex &v : copy.v) v.cls = 0;
    gm_polyarea_edge_list keep, shared;
    gm_polyarea_select_edges(copy, &keep, &shared, gm_polyarea_contour(), 0, 1);
    return gm_polyarea_assemble(&keep, orientation, result);
  }
  if (gm_polyarea_contour_orientation(&copy) != orientation) gm_polyarea_contour_reverse(&copy);
  copy.simple = true;
  result->push_back(gm_polyarea_area{copy, {}});
  return 0;
}

int gm_polyarea_normalize_border(gm_polyarea_area *area) {
  if (area->border.count() < 3) return 1;
  gm_polyarea_area_list pieces;
  const int rc = gm_polyarea_normalize(&pieces, area->border, -1);
  if (rc != 0) return rc;
  if (pieces.size() != 1) return 1;
  area->border = pieces[0].border;
  area->holes.insert(area->holes.end(), pieces[0].holes.begin(), pieces[0].holes.end());
  return 0;
}

int gm_polyarea_assign_holes(gm_polyarea_area_list *areas, gm_polyarea_contour_list *holes) {
  for (gm_polyarea_area &area : *areas) {
    for (size_t h = 0; h < holes->size();) {
      const gm_point first = gmPolyareaPoint((*holes)[h].v[0]);
      if (gm_polyarea_contour_classify(area.border, first, false) == 0) {
        ++h;
        continue;
      }
      area.holes.push_back((*holes)[h]);
      holes->erase(holes->begin() + h);
    }
  }
  return 0;
}
