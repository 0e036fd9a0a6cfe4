// A plan grid over numbered boxes for the polygon-area engine.
#include "gm_polyarea_grid.h"

#include <math.h>

#include <algorithm>

namespace {

// A box spanning more cells than this is kept aside.
const long long kLargeBox = 64;

// Twice the ring's mean plan edge length (at least a tiny positive size).
double cellFor(const gm_polyarea_contour &c) {
  // Each edge adds |dx| + |dy|, and the modulo closes the ring with the edge from the last vertex
  // back to vertex 0. For the unit square the sum is 4, the mean is 1 and the cell is 2.
  double sum = 0;
  const int n = c.count();
  for (int i = 0; i < n; ++i) {
    const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % n];
    sum += fabs(b.x - a.x) + fabs(b.y - a.y);
  }
  // An empty ring gives a mean of 0, and the 1e-6 floor then keeps cellOf from dividing by zero.
  const double mean = n > 0 ? sum / n : 0.0;
  return std::max(2 * mean, 1e-6);
}

}  // namespace

// stamp_ holds one slot per item, starting at -1. That is below every query number, because query_
// starts at 0 and find raises it before use.
GmPolyareaGrid::GmPolyareaGrid(double cell, int items)
    : cell_(cell), stamp_(items > 0 ? items : 0, -1) {
  // Most boxes meet one or two cells.
  entries_.reserve(2 * static_cast<size_t>(items > 0 ? items : 0));
}

void GmPolyareaGrid::seal() {
  std::sort(entries_.begin(), entries_.end());
  size_t cells = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (i == 0 || entries_[i].key != entries_[i - 1].key) ++cells;
  // The table is a power of two, at least 16 slots and at least twice the distinct cells, so it
  // stays at most half full and a probe always reaches a free slot. For example, 20 cells give 64
  // slots.
  size_t size = 16;
  while (size < 2 * cells) size *= 2;
  slotKey_.assign(size, 0);
  slotFirst_.assign(size, -1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0 && entries_[i].key == entries_[i - 1].key) continue;
    size_t slot = slotOf(entries_[i].key);
    while (slotFirst_[slot] >= 0) slot = (slot + 1) & (slotKey_.size() - 1);
    slotKey_[slot] = entries_[i].key;
    slotFirst_[slot] = static_cast<int>(i);
  }
}

size_t GmPolyareaGrid::slotOf(long long k) const {
  // The multiplication spreads neighbouring keys. The bits from 20 up are then masked to the table
  // size, which relies on that size being a power of two.
  unsigned long long h = static_cast<unsigned long long>(k) * 0x9E3779B97F4A7C15ULL;
  return static_cast<size_t>(h >> 20) & (slotKey_.size() - 1);
}

int GmPolyareaGrid::firstOf(long long k) const {
  for (size_t slot = slotOf(k);; slot = (slot + 1) & (slotKey_.size() - 1)) {
    if (slotFirst_[slot] < 0) return -1;
    if (slotKey_[slot] == k) return slotFirst_[slot];
  }
}

GmPolyareaGrid GmPolyareaGrid::ofVertices(const gm_polyarea_contour &c) {
  GmPolyareaGrid grid(cellFor(c), c.count());
  for (int i = 0; i < c.count(); ++i) grid.add(i, c.v[i].x, c.v[i].y, c.v[i].x, c.v[i].y);
  grid.seal();
  return grid;
}

GmPolyareaGrid GmPolyareaGrid::ofEdges(const gm_polyarea_contour &c) {
  GmPolyareaGrid grid(cellFor(c), c.count());
  for (int i = 0; i < c.count(); ++i) {
    const gm_polyarea_vertex &a = c.v[i], &b = c.v[(i + 1) % c.count()];
    grid.add(i, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
  grid.seal();
  return grid;
}

long long GmPolyareaGrid::cellOf(double v) const {
  // floor rounds negatives down. With cell 2, x = -0.5 gives -0.25 and so cell -1; truncation
  // would give cell 0 instead.
  const double k = floor(v / cell_);
  const double limit = 1e15;  // far beyond any drawing; keeps the key finite
  // Casting a double outside the range of long long is undefined, so the cell number is clamped
  // first.
  return static_cast<long long>(std::max(-limit, std::min(limit, k)));
}

void GmPolyareaGrid::add(int item, double x0, double y0, double x1, double y1) {
  const long long cx0 = cellOf(x0), cx1 = cellOf(x1), cy0 = cellOf(y0), cy1 = cellOf(y1);
  // A box covering 9 by 8 cells (72) goes to large_, while one covering 8 by 8 (64) is still
  // entered cell by cell.
  if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kLargeBox) {
    large_.push_back(item);
    return;
  }
  for (long long cy = cy0; cy <= cy1; ++cy)
    for (long long cx = cx0; cx <= cx1; ++cx) entries_.push_back({key(cx, cy), item});
}

template <class Take>
void GmPolyareaGrid::takeCell(long long k, Take take) const {
  const int first = firstOf(k);
  if (first < 0) return;
  for (auto it = entries_.begin() + first; it != entries_.end() && it->key == k; ++it)
    take(it->item);
}

void GmPolyareaGrid::find(double x0, double y0, double x1, double y1,
                          std::vector<int> *items) const {
  items->clear();
  // Each search gets a fresh number, and marking items with it drops items met in several cells
  // without clearing stamp_.
  ++query_;
  auto take = [&](int item) {
    if (stamp_[item] == query_) return;
    stamp_[item] = query_;
    items->push_back(item);
  };
  const long long cx0 = cellOf(x0), cx1 = cellOf(x1), cy0 = cellOf(y0), cy1 = cellOf(y1);
  const long long span = (cx1 - cx0 + 1) * (cy1 - cy0 + 1);
  // When the box spans more cells than there are entries, scanning entries_ costs less than
  // probing each cell. For example, 5 entries against a 3 by 2 box. Items outside the box then
  // come back too.
  if (span > static_cast<long long>(entries_.size())) {
    // A search wider than the occupied cells: every item is a candidate.
    for (const Entry &e : entries_) take(e.item);
  } else {
    for (long long cy = cy0; cy <= cy1; ++cy)
      for (long long cx = cx0; cx <= cx1; ++cx) takeCell(key(cx, cy), take);
  }
  for (int item : large_) take(item);
  std::sort(items->begin(), items->end());
}
