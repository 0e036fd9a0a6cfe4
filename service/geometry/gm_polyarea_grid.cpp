// A hashed plan grid over numbered boxes for the polygon-area engine.
#include "gm_polyarea_grid.h"

#include <math.h>

#include <algorithm>

namespace {

// A box spanning more cells than this is kept aside.
const long long kLargeBox = 64;

// Twice the ring's mean plan edge length (at least a tiny positive size).
double cellFor(const gm_polyarea_contour &c) {
  double sum = 0;
  const int n = c.count();
  for (int i = 0; i < n; ++i) {
    const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % n];
    sum += fabs(b.x - a.x) + fabs(b.y - a.y);
  }
  const double mean = n > 0 ? sum / n : 0.0;
  return std::max(2 * mean, 1e-6);
}

}  // namespace

GmPolyareaGrid::GmPolyareaGrid(double cell, int items)
    : cell_(cell), stamp_(items > 0 ? items : 0, -1) {
  cells_.reserve(static_cast<size_t>(items > 0 ? items : 0));
}

GmPolyareaGrid GmPolyareaGrid::ofVertices(const gm_polyarea_contour &c) {
  GmPolyareaGrid grid(cellFor(c), c.count());
  for (int i = 0; i < c.count(); ++i) grid.add(i, c.v[i].x, c.v[i].y, c.v[i].x, c.v[i].y);
  return grid;
}

GmPolyareaGrid GmPolyareaGrid::ofEdges(const gm_polyarea_contour &c) {
  GmPolyareaGrid grid(cellFor(c), c.count());
  for (int i = 0; i < c.count(); ++i) {
    const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % c.count()];
    grid.add(i, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
  return grid;
}

long long GmPolyareaGrid::cellOf(double v) const {
  const double k = floor(v / cell_);
  const double limit = 1e15;  // far beyond any drawing; keeps the key finite
  return static_cast<long long>(std::max(-limit, std::min(limit, k)));
}

void GmPolyareaGrid::add(int item, double x0, double y0, double x1, double y1) {
  const long long cx0 = cellOf(x0), cx1 = cellOf(x1), cy0 = cellOf(y0), cy1 = cellOf(y1);
  if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kLargeBox) {
    large_.push_back(item);
    return;
  }
  for (long long cy = cy0; cy <= cy1; ++cy)
    for (long long cx = cx0; cx <= cx1; ++cx) cells_[key(cx, cy)].push_back(item);
}

void GmPolyareaGrid::find(double x0, double y0, double x1, double y1,
                          std::vector<int> *items) const {
  items->clear();
  ++query_;
  auto take = [&](int item) {
    if (stamp_[item] == query_) return;
    stamp_[item] = query_;
    items->push_back(item);
  };
  const long long cx0 = cellOf(x0), cx1 = cellOf(x1), cy0 = cellOf(y0), cy1 = cellOf(y1);
  const long long span = (cx1 - cx0 + 1) * (cy1 - cy0 + 1);
  if (span > static_cast<long long>(cells_.size())) {
    // A search wider than the occupied cells: every cell is a candidate.
    for (const auto &cell : cells_)
      for (int item : cell.second) take(item);
  } else {
    for (long long cy = cy0; cy <= cy1; ++cy)
      for (long long cx = cx0; cx <= cx1; ++cx) {
        const auto it = cells_.find(key(cx, cy));
        if (it == cells_.end()) continue;
        for (int item : it->second) take(item);
      }
  }
  for (int item : large_) take(item);
  std::sort(items->begin(), items->end());
}
