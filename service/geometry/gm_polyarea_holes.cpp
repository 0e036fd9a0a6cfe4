// Polygon-area operations on areas with holes and on lists of areas, built
// from the Boolean operation of two contours: intersection and difference of
// two areas, the holes of a union, and the list intersection, difference and
// merge behind the area-array classes.
#include <utility>

#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"

namespace {

int booleanOf(gm_polyarea_area_list *out, const gm_polyarea_contour &a,
              const gm_polyarea_contour &b, int type, int *counter, int orientation = -1,
              int flags = 0) {
  // The arguments are reordered for gm_polyarea_boolean, with a default orientation of -1 and
  // flags of 0 unless given.
  return gm_polyarea_boolean(out, a, b, type, flags, counter, orientation);
}

void appendBorders(gm_polyarea_contour_list *list, const gm_polyarea_area_list &areas) {
  // Only the borders are appended; any holes of the pieces are dropped.
  for (const gm_polyarea_area &area : areas) list->push_back(area.border);
}

// Every overlap of a hole of a with a hole of b, as clockwise borders.
int holeOverlaps(const gm_polyarea_area &a, const gm_polyarea_area &b, int *counter,
                 gm_polyarea_contour_list *out) {
  // One Boolean call is made per pair of holes. The first nonzero code stops the loop, and borders
  // appended before it stay in out.
  for (const gm_polyarea_contour &ha : a.holes)
    for (const gm_polyarea_contour &hb : b.holes) {
      gm_polyarea_area_list pieces;
      const int rc = booleanOf(&pieces, ha, hb, GM_POLYAREA_INTERSECTION, counter, 1);
      if (rc != 0) return rc;
      appendBorders(out, pieces);
    }
  return 0;
}

// r's border minus x for every area r of list, concatenated.
int subtractFromEach(gm_polyarea_area_list *list, const gm_polyarea_contour &x, int *counter) {
  // The new list is built aside and moved in only on success, so on failure *list keeps its old
  // areas.
  gm_polyarea_area_list next;
  for (const gm_polyarea_area &r : *list) {
    gm_polyarea_area_list pieces;
    const int rc = booleanOf(&pieces, r.border, x, GM_POLYAREA_DIFFERENCE, counter);
    if (rc != 0) return rc;
    next.insert(next.end(), pieces.begin(), pieces.end());
  }
  *list = std::move(next);
  return 0;
}

// Cuts hole g of the first operand out of the working list: the first n
// areas (pieces of the first operand's border) keep one piece with their
// holes, the later ones (filled parts of the second operand's holes) keep all.
int cutHole(gm_polyarea_area_list *r, const gm_polyarea_contour &g, size_t n, int *counter) {
  gm_polyarea_area_list next;
  for (size_t m = 0; m < r->size(); ++m) {
    gm_polyarea_area_list pieces;
    const gm_polyarea_area &area = (*r)[m];
    const int rc = booleanOf(&pieces, area.border, g, GM_POLYAREA_DIFFERENCE, counter);
    if (rc != 0) return rc;
    // Areas from index n on are filled parts of the second operand's holes, and all their pieces
    // pass on as they come.
    if (m >= n) {
      next.insert(next.end(), pieces.begin(), pieces.end());
      continue;
    }
    gm_polyarea_area kept;
    if (!pieces.empty()) kept.border = pieces[0].border;
    // The area's own holes are kept, followed by the holes of its first piece.
    kept.holes = area.holes;
    if (!pieces.empty())
      kept.holes.insert(kept.holes.end(), pieces[0].holes.begin(), pieces[0].holes.end());
    next.push_back(kept);
  }
  *r = std::move(next);
  return 0;
}

}  // namespace

int gm_polyarea_intersect_areas(gm_polyarea_area_list *result, const gm_polyarea_area &a,
                                const gm_polyarea_area &b, int *counter) {
  result->clear();
  int rc = booleanOf(result, a.border, b.border, GM_POLYAREA_INTERSECTION, counter);
  // Borders that do not meet leave an empty result, and no hole work is needed.
  if (rc != 0 || result->empty()) return rc;
  gm_polyarea_contour_list candidates;
  rc = holeOverlaps(a, b, counter, &candidates);
  if (rc != 0) return rc;
  // Only regions where both operands have holes become holes. A hole of one operand alone leaves
  // none, as the test case with a hole under solid shows (100, no hole).
  if (candidates.empty()) return 0;
  // A single piece takes every candidate directly; with more pieces, gm_polyarea_assign_holes
  // distributes them.
  if (result->size() == 1) {
    gm_polyarea_contour_list &holes = (*result)[0].holes;
    holes.insert(holes.end(), candidates.begin(), candidates.end());
    return 0;
  }
  return gm_polyarea_assign_holes(result, &candidates);
}

int gm_polyarea_subtract_areas(gm_polyarea_area_list *result, const gm_polyarea_area &opA,
                               const gm_polyarea_area &opB, int *counter) {
  // Both operands are copied because normalizing may rewrite their borders.
  gm_polyarea_area a = opA, b = opB;
  gm_polyarea_area_list p;
  // At most two passes run. A piece with holes on the first pass leads to normalizing both borders
  // and retrying; on the second pass it returns 1.
  for (int attempt = 0;; ++attempt) {
    result->clear();
    const int rc = booleanOf(&p, a.border, b.border, GM_POLYAREA_INTERSECTION, counter);
    if (rc != 0) return rc;
    // Borders that do not meet leave a whole, holes included.
    if (p.empty()) {
      result->push_back(a);
      return 0;
    }
    bool pieceWithHoles = false;
    for (const gm_polyarea_area &piece : p) pieceWithHoles |= !piece.holes.empty();
    if (!pieceWithHoles) break;
    if (attempt > 0) return 1;
    // The borders touch themselves: resolve them into simple borders first.
    int nrc = gm_polyarea_normalize_border(&a);
    if (nrc == 0) nrc = gm_polyarea_normalize_border(&b);
    if (nrc != 0) return nrc;
  }
  // r starts as a with its holes, and each overlap piece is cut from every area of r in turn.
  gm_polyarea_area_list r{a};
  for (const gm_polyarea_area &x : p) {
    const int rc = subtractFromEach(&r, x.border, counter);
    if (rc != 0) return rc;
  }
  // n counts the pieces of a's border. Entries added after it are parts of b's holes inside the
  // overlap, which b does not cover and so stay in a minus b.
  const size_t n = r.size();
  for (const gm_polyarea_contour &h : b.holes)
    for (const gm_polyarea_area &x : p) {
      gm_polyarea_area_list filled;
      const int rc = booleanOf(&filled, h, x.border, GM_POLYAREA_INTERSECTION, counter);
      if (rc != 0) return rc;
      // In the test, 10x10 minus rect(5,-1,15,11) with hole (6,4,8,6) yields the left half (50)
      // plus the filled hole (4), with no holes.
      for (const gm_polyarea_area &f : filled) r.push_back(gm_polyarea_area{f.border, {}});
    }
  // a's holes are cut from every area, and n tells cutHole which areas came from a's border.
  for (const gm_polyarea_contour &g : a.holes) {
    const int rc = cutHole(&r, g, n, counter);
    if (rc != 0) return rc;
  }
  *result = std::move(r);
  return 0;
}

int gm_polyarea_union_holes(const gm_polyarea_area &a, const gm_polyarea_area &b, int *counter,
                            gm_polyarea_contour_list *holes, gm_polyarea_contour_list *islands) {
  // Holes and islands accumulate over three steps: overlaps of both operands' holes, then a's
  // holes minus b, then b's holes minus a.
  int rc = holeOverlaps(a, b, counter, holes);
  if (rc != 0) return rc;
  rc = gm_polyarea_subtract_from_holes(a.holes, b, counter, holes, islands);
  if (rc != 0) return rc;
  return gm_polyarea_subtract_from_holes(b.holes, a, counter, holes, islands);
}

int gm_polyarea_subtract_from_holes(const gm_polyarea_contour_list &h, const gm_polyarea_area &y,
                                    int *counter, gm_polyarea_contour_list *holesOut,
                                    gm_polyarea_contour_list *islands) {
  for (size_t i = 0; i < h.size(); ++i) {
    gm_polyarea_area_list pieces;
    // Each hole minus y's border is taken with orientation 1, and the piece borders become holes.
    const int rc = booleanOf(&pieces, h[i], y.border, GM_POLYAREA_DIFFERENCE, counter, 1);
    if (rc != 0) return rc;
    appendBorders(holesOut, pieces);
    for (const gm_polyarea_area &piece : pieces) {
      // A piece with holes means y lies inside this hole. Its first hole is recorded as an island,
      // the remaining holes h[i+1..] are copied untested, and the loop ends.
      if (piece.holes.empty()) continue;
      // y lies strictly inside this hole: it is an island of the hole.
      islands->push_back(piece.holes[0]);
      holesOut->insert(holesOut->end(), h.begin() + i + 1, h.end());
      return 0;
    }
  }
  return 0;
}

int gm_polyarea_intersect_lists(gm_polyarea_area_list *result, const gm_polyarea_area_list &p,
                                const gm_polyarea_area_list &q, int *counter) {
  // t collects the intersection of every pair, with q in the outer loop and p in the inner one.
  gm_polyarea_area_list t;
  for (const gm_polyarea_area &qa : q)
    for (const gm_polyarea_area &pa : p) {
      gm_polyarea_area_list pieces;
      const int rc = gm_polyarea_intersect_areas(&pieces, pa, qa, counter);
      if (rc != 0) return rc;
      t.insert(t.end(), pieces.begin(), pieces.end());
    }
  // Zero or one piece is appended as it is. More pieces go through gm_polyarea_merge, since pieces
  // from different pairs may meet. result is appended to, never cleared.
  if (t.size() <= 1) {
    result->insert(result->end(), t.begin(), t.end());
    return 0;
  }
  return gm_polyarea_merge(result, std::move(t), counter);
}

int gm_polyarea_subtract_lists(gm_polyarea_area_list *result, const gm_polyarea_area_list &p,
                               const gm_polyarea_area_list &q, int *counter) {
  // Each area of q is taken from every current piece in turn, and the final pieces are appended to
  // result.
  gm_polyarea_area_list r = p;
  for (const gm_polyarea_area &qa : q) {
    gm_polyarea_area_list next;
    for (const gm_polyarea_area &ra : r) {
      gm_polyarea_area_list pieces;
      const int rc = gm_polyarea_subtract_areas(&pieces, ra, qa, counter);
      if (rc != 0) return rc;
      next.insert(next.end(), pieces.begin(), pieces.end());
    }
    r = std::move(next);
  }
  result->insert(result->end(), r.begin(), r.end());
  return 0;
}
