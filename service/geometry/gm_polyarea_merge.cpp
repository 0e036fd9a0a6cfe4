// Merging a list of areas into disjoint areas: each area grows by uniting
// with every area it meets, holes are kept where both had holes or where the
// other did not cover them, and areas lying inside holes come out as areas
// of their own.
#include <utility>

#include "gm_polyarea.h"

namespace {

// Unites the growing area (c, h) with every area of l it meets, pass after
// pass; true in *merged when anything was united.
int growArea(gm_polyarea_contour *c, gm_polyarea_contour_list *h, gm_polyarea_area_list *l,
             gm_polyarea_contour_list *islands, int *counter, bool *merged) {
  for (bool pass = true; pass;) {
    pass = false;
    for (size_t i = 0; i < l->size();) {
      gm_polyarea_area_list u;
      const gm_polyarea_area &other = (*l)[i];
      int rc = gm_polyarea_boolean(&u, *c, other.border, GM_POLYAREA_UNION, GM_POLYAREA_APART_EMPTY,
                                   counter, -1);
      if (rc != 0) return rc;
      if (u.size() != 1) {
        ++i;
        continue;
      }
      gm_polyarea_contour_list holes;
      if (!h->empty() || !other.holes.empty()) {
        rc = gm_polyarea_union_holes(gm_polyarea_area{*c, *h}, other, counter, &holes, islands);
        if (rc != 0) return rc;
      }
      *c = u[0].border;
      holes.insert(holes.end(), u[0].holes.begin(), u[0].holes.end());
      *h = std::move(holes);
      l->erase(l->begin() + i);
      *merged = pass = true;
    }
  }
  return 0;
}

// The islands found in holes are cut out of the holes again; islands inside
// those (in a hole of the island's own hole) come out in `separate`.
int cutIslands(gm_polyarea_contour_list *h, const gm_polyarea_contour_list &islands, int *counter,
               gm_polyarea_contour_list *separate) {
  for (const gm_polyarea_contour &y : islands) {
    gm_polyarea_contour_list rest;
    const int rc =
        gm_polyarea_subtract_from_holes(*h, gm_polyarea_area{y, {}}, counter, &rest, separate);
    if (rc != 0) return rc;
    *h = std::move(rest);
  }
  return 0;
}

}  // namespace

int gm_polyarea_merge(gm_polyarea_area_list *result, gm_polyarea_area_list l, int *counter) {
  while (!l.empty()) {
    gm_polyarea_contour c = l[0].border;
    gm_polyarea_contour_list h = l[0].holes, islands;
    l.erase(l.begin());
    bool merged = false;
    int rc = growArea(&c, &h, &l, &islands, counter, &merged);
    if (rc != 0) return rc;
    if (!islands.empty()) {
      gm_polyarea_contour_list separate;
      rc = cutIslands(&h, islands, counter, &separate);
      if (rc != 0) return rc;
      for (const gm_polyarea_contour &f : separate) result->push_back(gm_polyarea_area{f, {}});
    }
    if (merged) {
      result->push_back(gm_polyarea_area{c, h});
      continue;
    }
    if (c.count() < 3) return 1;
    gm_polyarea_area_list pieces;
    rc = gm_polyarea_normalize(&pieces, c, -1);
    if (rc != 0) return rc;
    if (!h.empty()) {
      if (pieces.size() == 1)
        pieces[0].holes.insert(pieces[0].holes.end(), h.begin(), h.end());
      else
        gm_polyarea_assign_holes(&pieces, &h);
    }
    result->insert(result->end(), pieces.begin(), pieces.end());
  }
  return 0;
}
