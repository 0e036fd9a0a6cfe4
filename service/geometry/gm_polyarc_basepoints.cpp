// Polyarc paths: the corner points a path was built from, and their path
// lengths.
#include <algorithm>
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_polyarc.h"
#include "gm_polyarc_internal.h"
#include "gm_vector.h"

namespace {

// Half a fillet's sweep is capped just below 90 degrees (89.82).
const double kLargestHalfSweep = 1.5676547341413052;

// What the walk has just passed: nothing yet, a line element, an arc.
enum WalkState { kAtStart, kAfterLine, kAfterArc };

// One walk over the path that hands each corner to the output: as its
// point, or as its path length.
class CornerWalk {
 public:
  CornerWalk(const gm_model *path, gm_model *out, bool lengths)
      : path_(path), out_(out), lengths_(lengths) {}

  int run() {
    gm_model_release(out_);
    if (!path_ || !path_->nodes) return -1;
    const gm_node *n = path_->nodes;
    if (path_->count == 2 && n[0].kind == GM_POLY_START && n[1].kind == GM_POLY_END) {
      emit(gmNodePoint(n[0]), 0);
      emit(gmNodePoint(n[1]), gmPathSegmentLength(gmNodePoint(n[0]), gmNodePoint(n[1])));
      return 0;
    }
    GmPathElement e;
    for (int i = 0; gmPathElementAt(path_, i, &e); i = e.last + 1)
      if (!(e.arc ? arc(e) : line(e))) return -1;
    return emitted_ < 2 ? -1 : 0;
  }

 private:
  void emit(const gm_point &p, double length) {
    if (lengths_)
      gmAppend(out_, 0, 0, length, 0, 0);
    else
      gmAppend(out_, 0, 0, p);
    ++emitted_;
  }

  gm_point at(int i) const { return gmNodePoint(path_->nodes[i]); }
  short kind(int i) const { return path_->nodes[i].kind; }

  // A line element; its points other than the ends must be bevel pairs.
  bool line(const GmPathElement &e) {
    const int count = path_->count;
    if (state_ != kAfterArc) emit(at(e.first), acc_);
    int j = e.first + 1;
    while (j <= e.last) {
      acc_ += gmPathSegmentLength(at(j - 1), at(j));
      if (kind(j) == GM_POLY_END) {
        if (j == count - 1) emit(at(j), acc_);
        break;
      }
      if (!bevelAt(j)) return false;
      j += 2;
    }
    state_ = kAfterLine;
    return true;
  }

  // A bevel from node j to node j + 1: its corner is where the legs before
  // and after it cross in plan.
  bool bevelAt(int j) {
    const int limit = lengths_ ? path_->count - 1 : path_->count - 2;
    if (kind(j) != GM_POLY_POINT || j >= limit || kind(j + 1) != GM_POLY_POINT) return false;
    if (!lengths_ && kind(j + 2) != GM_POLY_POINT && kind(j + 2) != GM_POLY_END) return false;
    const double half = gmPathSegmentLength(at(j), at(j + 1)) / 2;
    gm_point corner = {0, 0, 0};
    if (!lengths_) {
      const gm_point a = at(j - 1), b = at(j), c = at(j + 1), d = at(j + 2);
      if (gm_lineseg_intersection_xy(&a, &b, &c, &d, &corner) < 0) return false;
    }
    acc_ += half;
    emit(corner, acc_);
    acc_ += half;
    return true;
  }

  // An arc element: its start when the path begins with it, the corner of
  // its tangents, its end when the path ends with it.
  bool arc(const GmPathElement &e) {
    const GmPathArc a = gmPathArcAt(path_, e.first);
    const double len = gmPathArcLength(a);
    const gm_point s = gm_curve::add(a.c, a.v);
    if (e.first == 0) emit(s, acc_);
    gm_vector y;
    gm_vector_crossproduct(&a.n, &a.v, &y);
    gm_vector_set_len(&y, 1.0);
    const double half = std::min((a.phi1 - a.phi0) / 2, kLargestHalfSweep);
    emit(gm_curve::addScaled(s, y, a.r * std::tan(half)), acc_ + len / 2);
    acc_ += len;
    if (!gmPathHasElementAfter(path_, e.last)) emit(gmPathArcPoint(a, a.phi1), acc_);
    state_ = kAfterArc;
    return true;
  }

  const gm_model *path_;
  gm_model *out_;
  bool lengths_;
  WalkState state_ = kAtStart;
  double acc_ = 0;
  int emitted_ = 0;
};

}  // namespace

int gm_polyarc_get_basepoints(const gm_model *path, gm_model *out) {
  if (!out) return -1;
  return CornerWalk(path, out, false).run();
}

int gm_polyarc_get_basepoints_distances(const gm_model *path, gm_model *out) {
  if (!out) return -1;
  return CornerWalk(path, out, true).run();
}
