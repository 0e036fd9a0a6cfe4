// A hashed plan grid over numbered boxes (internal to the polygon-area
// engine): the near-point and near-edge searches that keep the contour
// clean-up, snapping, cutting and classification from testing every pair.
// The cell size follows the ring's mean edge length, so a search near one
// vertex or edge meets a few neighbours whatever the ring's size or shape;
// boxes much larger than a cell are kept aside and met by every search.
#pragma once

#include <unordered_map>
#include <vector>

#include "gm_polyarea.h"

class GmPolyareaGrid {
 public:
  // The vertices of a ring (item i = vertex i) or its edges (item i = the
  // edge from vertex i to the next).
  static GmPolyareaGrid ofVertices(const gm_polyarea_contour &c);
  static GmPolyareaGrid ofEdges(const gm_polyarea_contour &c);

  // The items whose cells meet the box, each once, in ascending order.
  void find(double x0, double y0, double x1, double y1, std::vector<int> *items) const;

 private:
  GmPolyareaGrid(double cell, int items);
  void add(int item, double x0, double y0, double x1, double y1);
  long long cellOf(double v) const;
  static long long key(long long cx, long long cy) { return cx * 2654435761LL + cy; }

  double cell_;
  std::unordered_map<long long, std::vector<int>> cells_;
  std::vector<int> large_;  // items whose boxes span many cells
  mutable std::vector<int> stamp_;
  mutable int query_ = 0;
};
