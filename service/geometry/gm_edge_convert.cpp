// Edge-picture conversions: removing one line type, curves into polylines,
// hidden lines first.
#include "gm_edge_convert.h"

#include <cmath>
#include <new>
#include <vector>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_polypoints.h"
#include "gm_settings.h"

using namespace gm_curve;

namespace {

// Node counts of a curve run: a circle is its centre node followed by a normal node and a radius
// node; an ellipse is its centre followed by normal, axis and angles nodes.
const int kCircleRun = 3, kEllipseRun = 4;

// Removes the polyline pieces of type t starting with the 1001 at i; answers
// the index after what is left of the polyline.
int removeFromPolyline(gm_model *m, int i, short t) {
  // A node's line type covers the stretch from it to the next node, so the start is dropped when
  // its own type is removed. For example, start/1 at x 0, point/98 at x 1, point/1 at x 2 and an
  // end at x 3 give two polylines, 0..1 and 2..3.
  bool removing = m->nodes[i].attr == t;
  if (removing)
    gm_model_delete_node(m, i);
  else
    ++i;
  while (i < m->count) {
    gm_node &n = m->nodes[i];
    if (n.kind == GM_POLY_END) {
      if (removing)
        gm_model_delete_node(m, i);  // the end of a removed stretch
      else
        ++i;
      return i;
    }
    // Any node other than a point ends the walk without an end node, and the caller resumes at
    // that node.
    if (n.kind != GM_POLY_POINT) return i;
    if (!removing && n.attr == t) {
      // The kept stretch ends on this point, which is exactly where the removed stretch begins. As
      // an end node it gets type 0.
      n.kind = GM_POLY_END;  // a kept stretch ends here
      n.attr = 0;
      removing = true;
      ++i;
    } else if (removing && n.attr != t) {
      // The first point of a new kept stretch keeps its own type, which now stands for the stretch
      // it starts.
      n.kind = GM_POLY_START;  // a kept stretch starts here
      removing = false;
      ++i;
    } else if (removing) {
      // Deleting shifts the next node into slot i, so i is not advanced.
      gm_model_delete_node(m, i);
    } else {
      ++i;
    }
  }
  // Reached only when the model ends inside the polyline.
  return i;
}

}  // namespace

// Each deletion pulls the following nodes down, so after a deletion i already names the next node.
// Nodes of other kinds are kept whatever their type, including a colour node of the removed type.
void gm_edgepic_remove_lines(gm_model *model, short linetype) {
  if (!gmModelValid(model)) return;
  int i = 0;
  while (i < model->count) {
    const gm_node &n = model->nodes[i];
    if (n.kind == GM_POLY_START) {
      i = removeFromPolyline(model, i, linetype);
    } else if (n.kind == GM_CIRCLE || n.kind == GM_ELLIPSE) {
      int len = n.kind == GM_CIRCLE ? kCircleRun : kEllipseRun;
      // A run cut off by the end of the model is shortened to what remains, so neither the
      // deletion nor the skip can pass count.
      if (len > model->count - i) len = model->count - i;
      if (n.attr == linetype)
        for (int k = 0; k < len; ++k) gm_model_delete_node(model, i);
      else
        i += len;
    } else {
      ++i;
    }
  }
}

// ---- curves into polylines ----

namespace {

const double kMinSweep = 0.00017453292519943277;  // 0.01 degree
const double kDegToRad = 0.017453292519943278;
// The buffer holds 202 sampled points, but at most the first 200 become nodes.
const int kEllipseComputed = 202, kEllipseUsed = 200;

// Appends the polyline of an ellipse run; nothing when it gives fewer than
// 2 points. False when the output could not grow.
bool ellipseAsPolyline(const gm_node *run, double w, gm_model *out) {
  const gm_point c = gmNodePoint(run[0]);
  const gm_vector n = gmNodePoint(run[1]), a = gmNodePoint(run[2]);
  const double start = run[3].x, end = run[3].y, ratio = run[3].z;
  // A sweep under 0.01 degree, including zero or negative sweeps, is taken as a full turn plus
  // that sweep; start 1 and end 1 give g = 2 pi. Only the step depends on g.
  double g = end - start;
  if (g < kMinSweep) g += kTwoPi;
  // Sweeps shorter than five steps are cut into five. An arc of 0.1 rad at a 5-degree step (0.087
  // rad) gets step 0.02 and six points, while a quarter turn at 10 degrees keeps step w and gives
  // ten points.
  const double step = g < 5 * w ? g / 5 : w;
  gm_point pts[kEllipseComputed];
  int count = gm_poly_ellipse_nmax(&c, &n, &a, start, end, ratio, step, pts, kEllipseComputed);
  if (count > kEllipseUsed) count = kEllipseUsed;
  // Fewer than two points drop the ellipse from the output without failing the conversion.
  if (count < 2) return true;
  const short lt = run[0].attr;
  if (gmAppend(out, GM_POLY_START, lt, pts[0]) != 0) return false;
  gm_point last = pts[0];
  for (int k = 1; k < count - 1; ++k) {
    // Inner points within tolerance of the last appended point are skipped, but the final sample
    // is always appended as the end, however close it is.
    if (dist2(last, pts[k]) <= tol2()) continue;
    if (gmAppend(out, GM_POLY_POINT, lt, pts[k]) != 0) return false;
    last = pts[k];
  }
  // The end node carries the ellipse's line type rather than 0.
  return gmAppend(out, GM_POLY_END, lt, pts[count - 1]) == 0;
}

// Samples m points around the circle and closes the loop by repeating the first point as the end,
// so a circle gives m + 1 nodes, all of its line type. The radius is read from the x of the third
// node.
bool circleAsPolyline(const gm_node *run, int m, gm_model *out) {
  const gm_point c = gmNodePoint(run[0]);
  const gm_vector n = gmNodePoint(run[1]);
  // Growing this vector may throw std::bad_alloc, which gm_edgepic_to_polypic catches.
  std::vector<gm_point> pts(static_cast<size_t>(m));
  gm_poly_circle(&c, run[2].x, &n, nullptr, pts.data(), m);
  const short lt = run[0].attr;
  for (int k = 0; k < m; ++k)
    if (gmAppend(out, k == 0 ? GM_POLY_START : GM_POLY_POINT, lt, pts[k]) != 0) return false;
  return gmAppend(out, GM_POLY_END, lt, pts[0]) == 0;
}

// Copies src into out, replacing each complete circle or ellipse run by its polyline at the same
// place. A run cut off by the end of src fails the length test and its nodes are copied one by
// one. Answers false as soon as an append fails, leaving a partial copy in out.
bool toPolypic(const gm_model &src, double w, int m, gm_model *out) {
  for (int i = 0; i < src.count;) {
    const gm_node *n = src.nodes + i;
    if (n->kind == GM_ELLIPSE && i + kEllipseRun <= src.count) {
      if (!ellipseAsPolyline(n, w, out)) return false;
      i += kEllipseRun;
    } else if (n->kind == GM_CIRCLE && i + kCircleRun <= src.count) {
      if (!circleAsPolyline(n, m, out)) return false;
      i += kCircleRun;
    } else {
      if (gm_model_append_node(out, n) != 0) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

// The converted picture is built apart and swapped in only on success, so after -2 the model is as
// it was. Answers -1 for a model that fails validation.
int gm_edgepic_to_polypic(gm_model *model, double step_degrees) {
  if (!gmModelValid(model)) return -1;
  double w = step_degrees;
  if (!(w >= 2)) w = 2;  // also a step that is not a number
  if (w > 45) w = 45;
  // m is the number of circle points per turn, and the 0.1 absorbs rounding in 360 / w: w 2 gives
  // 180, w 10 gives 36, and w 7 gives 51 (51.43 floored).
  const int m = static_cast<int>(std::floor(360 / w + 0.1));
  w *= kDegToRad;
  gm_model out = {};
  bool done = false;
  try {
    done = toPolypic(*model, w, m, &out);
  } catch (const std::bad_alloc &) {
    gm_warning("Out of memory");
  }
  // Both a false return and a caught allocation failure end here, and the partial copy in out is
  // released.
  if (!done) {
    gm_model_release(&out);
    return -2;
  }
  // The old storage is released and the model takes over out's storage through the struct copy, so
  // out must not be released afterwards.
  gm_model_release(model);
  *model = out;
  return 0;
}

// ---- hidden lines first ----

namespace {

// Sorts the picture into two models: hidden_ takes stretches and runs of type GM_LT_HIDDEN and
// others_ takes everything else, each kept in source order. joinInto then puts them together with
// the hidden part first. The destructor releases both models, so joinInto re-initialises hidden_
// after handing its storage to the caller.
class HiddenSplit {
 public:
  HiddenSplit() {
    gm_model_init(&hidden_);
    gm_model_init(&others_);
  }
  ~HiddenSplit() {
    gm_model_release(&hidden_);
    gm_model_release(&others_);
  }

  // False when the picture is malformed or memory ran out.
  bool split(const gm_model &src) {
    // The results of these reservations are not checked; a failing put later still stops the
    // split.
    gm_model_prealloc(&hidden_, src.count);
    gm_model_prealloc(&others_, src.count);
    for (int i = 0; i < src.count;) {
      const gm_node &n = src.nodes[i];
      int next;
      if (n.kind == GM_POLY_START)
        next = polyline(src, i);
      else if (n.kind == GM_CIRCLE || n.kind == GM_ELLIPSE)
        next = curveRun(src, i, n.kind == GM_CIRCLE ? kCircleRun : kEllipseRun);
      else
        next = put(&others_, n) ? i + 1 : -1;
      // A negative index marks a malformed run or a failed append, and the model is then left
      // untouched.
      if (next < 0) return false;
      i = next;
    }
    return true;
  }

  bool joinInto(gm_model *model) {
    // others_ goes after hidden_; if this append fails, the model is not touched.
    if (gm_model_append_model(&hidden_, &others_) != 0) return false;
    gm_model_release(model);
    *model = hidden_;
    // hidden_'s storage now belongs to model, and re-initialising it keeps the destructor from
    // releasing that storage.
    gm_model_init(&hidden_);
    return true;
  }

 private:
  static bool put(gm_model *m, const gm_node &n) { return gm_model_append_node(m, &n) == 0; }
  static bool put(gm_model *m, int kind, int attr, const gm_node &at) {
    return gmAppend(m, kind, attr, at.x, at.y, at.z) == 0;
  }

  int polyline(const gm_model &src, int i) {
    // A polyline's first node decides which side its first stretch goes to.
    bool hidden = src.nodes[i].attr == GM_LT_HIDDEN;
    if (!put(hidden ? &hidden_ : &others_, src.nodes[i])) return -1;
    for (++i; i < src.count; ++i) {
      const gm_node &n = src.nodes[i];
      gm_model *cur = hidden ? &hidden_ : &others_;
      // The end goes, with its own type, to whichever side holds the current stretch.
      if (n.kind == GM_POLY_END) return put(cur, n) ? i + 1 : -1;
      // Any other kind inside a polyline makes the picture malformed.
      if (n.kind != GM_POLY_POINT) return -1;
      const bool nowHidden = n.attr == GM_LT_HIDDEN;
      if (nowHidden == hidden) {
        if (!put(cur, n)) return -1;
        continue;
      }
      // The stretch changes sides: end it here and start the other one.
      gm_model *other = nowHidden ? &hidden_ : &others_;
      // The switching point is written twice: as the end of the old stretch with type 0, and as
      // the start of the new one with its own type. For example, start/1 (0,0), hidden point (1,0)
      // and end (2,0) give a hidden stretch (1,0) to (2,0) and another stretch (0,0) to (1,0).
      if (!put(cur, GM_POLY_END, 0, n) || !put(other, GM_POLY_START, n.attr, n)) return -1;
      hidden = nowHidden;
    }
    return -1;  // cut off by the end of the model
  }

  int curveRun(const gm_model &src, int i, int len) {
    // A run cut off by the end of the model is malformed. Otherwise the whole run follows its
    // first node's type.
    if (i + len > src.count) return -1;
    gm_model *to = src.nodes[i].attr == GM_LT_HIDDEN ? &hidden_ : &others_;
    for (int k = 0; k < len; ++k)
      if (!put(to, src.nodes[i + k])) return -1;
    return i + len;
  }

  gm_model hidden_, others_;
};

}  // namespace

// A malformed picture or a failed append during the split leaves the model as it was; the result
// of joinInto is not used.
void gm_edgepic_order_by_hidden(gm_model *model) {
  if (!gmModelValid(model)) return;
  HiddenSplit split;
  if (split.split(*model)) split.joinInto(model);
}
