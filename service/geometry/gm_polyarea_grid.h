// A uniform plan grid over numbered boxes (internal to the polygon-area
// engine): the near-point and near-edge searches that keep the contour
// clean-up, snapping, cutting and classification from testing every pair.
#pragma once

#include <vector>

#include "gm_polyarea.h"

class GmPolyareaGrid {
 public:
  // A grid over the plan box with about one cell per item.
  GmPolyareaGrid(const double box[6], int items);
  // The vertices of a ring (item i = vertex i) or its edges (item i = the
  // edge from vertex i to the next).
  static GmPolyareaGrid ofVertices(const gm_polyarea_contour &c);
  static GmPolyareaGrid ofEdges(const gm_polyarea_contour &c);

  void add(int item, double x0, double y0, double x1, double y1);
  // The items whose cells meet the box, each once, in ascending order.
  void find(double x0, double y0, double x1, double y1, std::vector<int> *items) const;

 private:
  int column(double x) const;
  int row(double y) const;

  double x0_, y0_, cellW_, cellH_;
  int cols_, rows_;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<int> stamp_;
  mutable int query_ = 0;
};
