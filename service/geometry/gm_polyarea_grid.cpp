// A uniform plan grid over numbered boxes for the polygon-area engine.
#include "gm_polyarea_grid.h"

#include <math.h>

#include <algorithm>

namespace {

// Cells per side: about one cell per item, at most 2048.
int cellsPerSide(int items) {
  return std::max(1, std::min(2048, static_cast<int>(ceil(sqrt(static_cast<double>(items))))));
}

void ringBox(const gm_polyarea_contour &c, double box[6]) {
  gm_polyarea_contour copy;
  copy.v = c.v;
  gm_polyarea_contour_bbox(&copy);
  std::copy(copy.box, copy.box + 6, box);
}

}  // namespace

GmPolyareaGrid::GmPolyareaGrid(const double box[6], int items)
    : x0_(box[0]), y0_(box[1]), cols_(cellsPerSide(items)), rows_(cols_),
      cells_(static_cast<size_t>(cols_) * rows_), stamp_(items > 0 ? items : 0, -1) {
  cellW_ = std::max(box[3] - box[0], 1e-9) / cols_;
  cellH_ = std::max(box[4] - box[1], 1e-9) / rows_;
}

GmPolyareaGrid GmPolyareaGrid::ofVertices(const gm_polyarea_contour &c) {
  double box[6];
  ringBox(c, box);
  GmPolyareaGrid grid(box, c.count());
  for (int i = 0; i < c.count(); ++i) grid.add(i, c.v[i].x, c.v[i].y, c.v[i].x, c.v[i].y);
  return grid;
}

GmPolyareaGrid GmPolyareaGrid::ofEdges(const gm_polyarea_contour &c) {
  double box[6];
  ringBox(c, box);
  GmPolyareaGrid grid(box, c.count());
  for (int i = 0; i < c.count(); ++i) {
    const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % c.count()];
    grid.add(i, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
  return grid;
}

int GmPolyareaGrid::column(double x) const {
  const double k = floor((x - x0_) / cellW_);
  return k < 0 ? 0 : k >= cols_ ? cols_ - 1 : static_cast<int>(k);
}

int GmPolyareaGrid::row(double y) const {
  const double k = floor((y - y0_) / cellH_);
  return k < 0 ? 0 : k >= rows_ ? rows_ - 1 : static_cast<int>(k);
}

void GmPolyareaGrid::add(int item, double x0, double y0, double x1, double y1) {
  for (int r = row(y0); r <= row(y1); ++r)
    for (int c = column(x0); c <= column(x1); ++c) cells_[static_cast<size_t>(r) * cols_ + c].push_back(item);
}

void GmPolyareaGrid::find(double x0, double y0, double x1, double y1,
                          std::vector<int> *items) const {
  items->clear();
  ++query_;
  for (int r = row(y0); r <= row(y1); ++r)
    for (int c = column(x0); c <= column(x1); ++c)
      for (int item : cells_[static_cast<size_t>(r) * cols_ + c])
        if (stamp_[item] != query_) {
          stamp_[item] = query_;
          items->push_back(item);
        }
  std::sort(items->begin(), items->end());
}
