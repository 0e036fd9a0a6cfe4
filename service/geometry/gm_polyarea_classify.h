// Classification of the vertices and edges of one cut ring against the
// other operand (internal to the polygon-area engine). Once both rings are
// cut at their crossings, a ring changes sides only at vertices on the
// other's boundary, so most classes follow from the one before, and the side
// an edge leaves a boundary vertex to follows from the other ring's corner
// there; only where that corner does not decide does the full winding test
// run.
#pragma once

#include <utility>
#include <vector>

#include "gm_polyarea.h"
#include "gm_polyarea_grid.h"

class GmPolyareaSides {
 public:
  // o must keep its vertices while this object lives.
  explicit GmPolyareaSides(const gm_polyarea_contour &o);

  // Classes of every vertex of c whose class is 0 (vertices inserted by the
  // cut carry 1 already): 1 on o's boundary, else 0 or 2.
  void classifyRing(gm_polyarea_contour *c) const;
  // The class of the edge s -> e whose ends both lie on o's boundary, as the
  // strict classification of its midpoint.
  int chordClass(const gm_polyarea_vertex &s, const gm_polyarea_vertex &e) const;

 private:
  bool onBoundary(const gm_polyarea_vertex &p) const;
  // 0 or 2 for the side to which x -> v leaves x; -1 when o's corner at x
  // does not decide.
  int sideAt(const gm_polyarea_vertex &x, const gm_polyarea_vertex &v) const;

  const gm_polyarea_contour &o_;
  int orientation_;
  GmPolyareaGrid edges_;
  // The vertex of each id, sorted by id; -1 where an id occurs twice.
  std::vector<std::pair<int, int>> vertexOfId_;
  mutable std::vector<int> near_;  // the search's scratch list
};
