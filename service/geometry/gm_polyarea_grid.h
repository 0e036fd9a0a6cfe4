// A plan grid over numbered boxes (internal to the polygon-area engine): the
// near-point and near-edge searches that keep the contour clean-up,
// snapping, cutting and classification from testing every pair.
// The cell size follows the ring's mean edge length, so a search near one
// vertex or edge meets a few neighbours whatever the ring's size or shape;
// boxes much larger than a cell are kept aside and met by every search.
// The items lie sorted by cell in one flat array, found through an
// open-addressed table of the occupied cells, so building the grid is one
// sort and a handful of allocations however many items it holds.
#pragma once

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
  struct Entry {
    long long key;
    int item;
    bool operator<(const Entry &o) const { return key != o.key ? key < o.key : item < o.item; }
  };

  GmPolyareaGrid(double cell, int items);
  void add(int item, double x0, double y0, double x1, double y1);
  void seal();
  // The first entry of cell key k, or -1 when the cell is empty.
  int firstOf(long long k) const;
  size_t slotOf(long long k) const;
  long long cellOf(double v) const;
  static long long key(long long cx, long long cy) { return cx * 2654435761LL + cy; }
  template <class Take>
  void takeCell(long long k, Take take) const;

  double cell_;
  std::vector<Entry> entries_;  // sorted by key once built
  // The occupied cells: key and first entry, open-addressed (first -1 where
  // a slot is free); the size is a power of two.
  std::vector<long long> slotKey_;
  std::vector<int> slotFirst_;
  std::vector<int> large_;      // items whose boxes span many cells
  mutable std::vector<int> stamp_;
  mutable int query_ = 0;
};
