// Polyarc paths: line types along the path and cutting it.
#include <string.h>

#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_polyarc.h"
#include "gm_polyarc_internal.h"
#include "gm_settings_state.h"

using gm_curve::sub;

namespace {

// The breakpoints of a line-type adjustment: entry k is the next one to
// consider, cur the type code in force (0 keeps an element's own type).
class TypeSelector {
 public:
  TypeSelector(const double *lengths, const short *types, int n)
      : lengths_(lengths), types_(types), n_(n) {}

  // Whether breakpoint k lies at or before position s.
  bool due(double s) const { return k_ < n_ && lengths_[k_] <= s; }
  // Whether breakpoint k lies before position s.
  bool before(double s) const { return k_ < n_ && lengths_[k_] < s; }
  double next() const { return lengths_[k_]; }
  bool more() const { return k_ < n_; }

  // Takes entry k and every later entry that lies before pos (pos already
  // includes the look-ahead, so breakpoints just ahead are consumed at once
  // and the last of them wins).
  void select(double pos) {
    short code = types_[k_];
    while (k_ + 1 < n_ && lengths_[k_ + 1] < pos) code = types_[++k_];
    ++k_;
    cur_ = code == 0 ? GM_LT_INVISIBLE : code == 1 ? 0 : code;
  }
  short cur() const { return cur_; }

 private:
  const double *lengths_;
  const short *types_;
  int n_;
  int k_ = 0;
  short cur_ = 0;
};

// An own attribute replaced by the type in force, unless that is 0.
short typed(short cur, short own) { return cur != 0 ? cur : own; }

// Copies the line element e into out with the types of the breakpoints;
// acc is the path length at its start and grows along it.
void adjustLine(const gm_model *model, const GmPathElement &e, TypeSelector &sel, double look,
                double &acc, gm_model *out) {
  const double tol = gmSettings().equPoint;
  const gm_node *nodes = model->nodes;
  short own = nodes[e.first].attr;
  if (sel.due(acc + tol)) sel.select(acc + look);
  gm_node first = nodes[e.first];
  first.attr = typed(sel.cur(), first.attr);
  gm_model_append_node(out, &first);
  gm_point prev = gmNodePoint(first);
  for (int j = e.first + 1; j <= e.last; ++j) {
    const gm_point pj = gmNodePoint(nodes[j]);
    double next = acc + std::sqrt(gm_curve::dist2(prev, pj));
    while (sel.before(next - tol)) {
      const double step = sel.next() - acc;
      const double seg = std::sqrt(gm_curve::dist2(prev, pj));
      const gm_point x = seg < tol ? prev : gm_curve::addScaled(prev, sub(pj, prev), step / seg);
      acc += step;
      sel.select(acc + look);
      gmAppend(out, GM_POLY_POINT, sel.cur() > 0 ? sel.cur() : own, x);
      prev = x;
      next = acc + std::sqrt(gm_curve::dist2(prev, pj));
    }
    if (sel.due(next + tol)) sel.select(next + look);
    gm_node copy = nodes[j];
    if (sel.cur() != 0 && copy.kind != GM_POLY_END) copy.attr = sel.cur();
    gm_model_append_node(out, &copy);
    acc = next;
    if (nodes[j].kind == GM_POLY_END) return;
    own = nodes[j].attr;
    prev = pj;
  }
}

// Copies the arc element e into out, split into pieces at the breakpoints.
void adjustArc(const gm_model *model, const GmPathElement &e, TypeSelector &sel, double look,
               double &acc, gm_model *out) {
  const double tol = gmSettings().equPoint;
  GmPathArc arc = gmPathArcAt(model, e.first);
  for (int pass = 0; pass < 200; ++pass) {
    if (sel.due(acc + tol)) {
      sel.select(acc + look);
      continue;
    }
    const short attr = typed(sel.cur(), arc.attr);
    const double end = acc + (arc.phi1 - arc.phi0) * arc.r;
    if (!sel.more() || sel.next() >= end - tol) {
      gm_ellipse_ex(out, attr, &arc.c, &arc.n, &arc.v, arc.phi0, arc.phi1, 1.0, 0);
      acc = end;
      return;
    }
    const double delta = (sel.next() - acc) / arc.r;
    const double phis = arc.phi0 + delta;
    gm_ellipse_ex(out, attr, &arc.c, &arc.n, &arc.v, arc.phi0, phis, 1.0, 0);
    arc.v = sub(gmPathArcPoint(arc, phis), arc.c);
    arc.phi1 -= phis;
    arc.phi0 = 0;
    acc += delta * arc.r;
    sel.select(acc + look);
  }
}

// Removes the nodes before index m.
void dropHead(gm_model *model, int m) {
  memmove(model->nodes, model->nodes + m, (model->count - m) * sizeof(gm_node));
  model->count -= m;
}

// Cuts at the boundary before node m: keeps the nodes before it or from it.
int cutAtBoundary(gm_model *model, int m, bool keepTail) {
  if (keepTail)
    dropHead(model, m);
  else
    model->count = m;
  return 0;
}

// Turns the node at index i into the 1003 end of a one-segment element and
// opens a new element from its former self at index i + 1.
void splitAt(gm_model *model, int i) {
  gm_node copy = model->nodes[i];
  copy.kind = GM_POLY_START;
  model->nodes[i].kind = GM_POLY_END;
  model->nodes[i].attr = 0;
  gm_model_insert_node(model, i + 1, &copy);
}

// Cuts the line element e inside at length s (acc at its start).
int cutLine(gm_model *model, const GmPathElement &e, double s, double &acc, bool keepTail,
            bool *done) {
  const double tol = gmSettings().equPoint;
  *done = true;
  if (e.first == model->count - 1) return -1;
  gm_node *nodes = model->nodes;
  for (int j = e.first + 1; j <= e.last; ++j) {
    const gm_point a = gmNodePoint(nodes[j - 1]), b = gmNodePoint(nodes[j]);
    const double next = acc + gmPathSegmentLength(a, b);
    if (s < next + tol) {
      if (nodes[j].kind == GM_POLY_END && s > next - tol)
        return j == model->count - 1 ? -1 : cutAtBoundary(model, j + 1, keepTail);
      const gm_point x = gmPathPointAlong(a, b, s - acc);
      // Even segments of an element become an element of their own.
      const bool evenSegment = (j - e.first) % 2 == 0;
      if (keepTail) {
        gmSetNodePoint(nodes[j - 1], x);
        nodes[j - 1].kind = GM_POLY_START;
        dropHead(model, j - 1);
        if (model->count > 2 && evenSegment && model->nodes[1].kind != GM_POLY_END)
          splitAt(model, 1);
      } else {
        gmSetNodePoint(nodes[j], x);
        nodes[j].kind = GM_POLY_END;
        model->count = j + 1;
        if (model->count > 2 && evenSegment) splitAt(model, j - 1);
      }
      return 0;
    }
    acc = next;
  }
  *done = false;
  return -1;
}

// Cuts the arc element e at length s (acc at its start).
int cutArc(gm_model *model, const GmPathElement &e, double s, double &acc, bool keepTail,
           bool *done) {
  const double tol = gmSettings().equPoint;
  const GmPathArc arc = gmPathArcAt(model, e.first);
  const double end = acc + gmPathArcLength(arc);
  *done = s < end + tol;
  if (!*done) {
    acc = end;
    return -1;
  }
  if (s > end - tol)
    return e.first + 4 >= model->count ? -1 : cutAtBoundary(model, e.first + 4, keepTail);
  const double phic = arc.phi0 + (s - acc) / arc.r;
  gm_node *nodes = model->nodes + e.first;
  if (!keepTail) {
    nodes[3].y = phic;
    model->count = e.first + 4;
    return 0;
  }
  gmSetNodePoint(nodes[2], sub(gmPathArcPoint(arc, phic), arc.c));
  nodes[3].x = 0;
  nodes[3].y = arc.phi1 - phic;
  dropHead(model, e.first);
  return 0;
}

}  // namespace

void gm_polyarc_adjust_linetype(gm_model *model, const double *lengths, const short *types,
                                int n) {
  if (!model || n <= 0 || !lengths || !types) return;
  const double tol = gmSettings().equPoint, look = 2.2 * tol;
  TypeSelector sel(lengths, types, n);
  if (lengths[0] < tol) sel.select(look);
  gm_model adjusted = {nullptr, 0, 0};
  double acc = 0;
  int i = 0;
  GmPathElement e;
  while (gmPathElementAt(model, i, &e)) {
    for (; i < e.first; ++i) gm_model_append_node(&adjusted, &model->nodes[i]);
    if (e.arc)
      adjustArc(model, e, sel, look, acc, &adjusted);
    else
      adjustLine(model, e, sel, look, acc, &adjusted);
    i = e.last + 1;
  }
  for (; i < model->count; ++i) gm_model_append_node(&adjusted, &model->nodes[i]);
  gm_model_release(model);
  gm_model_append_model(model, &adjusted);
  gm_model_release(&adjusted);
}

int gm_polyarc_cut_at_dist(gm_model *model, double length, int keep_tail) {
  if (!model) return -1;
  const double tol = gmSettings().equPoint;
  double acc = 0;
  GmPathElement e;
  for (int i = 0; gmPathElementAt(model, i, &e); i = e.last + 1) {
    if (length < acc + tol) return e.first == 0 ? -1 : cutAtBoundary(model, e.first, keep_tail);
    bool done = false;
    const int r = e.arc ? cutArc(model, e, length, acc, keep_tail != 0, &done)
                        : cutLine(model, e, length, acc, keep_tail != 0, &done);
    if (done) return r;
  }
  return -1;
}

int gm_polyarc_cut_at_point(gm_model *model, const gm_point *point, int keep_tail) {
  const double at = gm_polyarc_length_to_point(model, point);
  if (at < 0) return -1;
  return gm_polyarc_cut_at_dist(model, at, keep_tail);
}
