// The bounding box of a model: points, circles, ellipses, text lines and
// external references.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_edge_convert.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_polypoints.h"

using namespace gm_curve;

namespace {

const double kEllipseStep = 0.2617993877991492;  // pi / 12
// Caps the sample buffer; the ellipse helper returns how many of these 64 points it filled.
const int kEllipsePoints = 64;
const int kCirclePoints = 24;
const double kAxis = 0.99999;  // a circle normal this close to an axis: exact box

// Answers whether a node's own coordinates are a model point. The two box kinds are left out, so a
// box already in the model, such as the one the face-model builder inserts at its front, never
// widens a new box.
bool isBoxPoint(int kind) {
  if (kind == GM_BBOX_MIN || kind == GM_BBOX_MAX) return false;
  auto in = [kind](int a, int b) { return kind >= a && kind <= b; };
  return kind == GM_SPLIT_POINT || in(GM_POLY_START, GM_POLY_END) ||
         in(GM_APP_POINT_FIRST, GM_APP_POINT_LAST) || kind == GM_CONNPOINT ||
         in(GM_PFACE_FIRST, GM_PFACE_LAST) || in(2051, 2054) || in(GM_CURVE_START, GM_CURVE_END) ||
         kind == 2591 || kind == 2601 || in(GM_MESH_FIRST, GM_MESH_LAST) ||
         kind == GM_SURFACE_POINT;
}

class Box {
 public:
  // The first point sets both corners; each later point widens them per axis.
  void add(const gm_point &p) {
    if (empty_) {
      min_ = max_ = p;
      empty_ = false;
      return;
    }
    min_ = make(std::fmin(min_.x, p.x), std::fmin(min_.y, p.y), std::fmin(min_.z, p.z));
    max_ = make(std::fmax(max_.x, p.x), std::fmax(max_.y, p.y), std::fmax(max_.z, p.z));
  }
  void add(const gm_point *pts, int n) {
    for (int k = 0; k < n; ++k) add(pts[k]);
  }
  // An empty box writes nothing, so min and max keep the caller's values. The face-model builder
  // presets zeros and so gets a zero box.
  void write(gm_point *min, gm_point *max) const {
    if (empty_) return;
    *min = min_;
    *max = max_;
  }

 private:
  bool empty_ = true;
  gm_point min_ = {}, max_ = {};
};

// run[0] is the centre, run[1] the normal, run[2] the axis vector, and run[3] holds three more
// parameters. Only the points the helper returns are added.
void addEllipse(const gm_node *run, Box &box) {
  const gm_point c = gmNodePoint(run[0]);
  const gm_vector n = gmNodePoint(run[1]), a = gmNodePoint(run[2]);
  gm_point pts[kEllipsePoints];
  box.add(pts, gm_poly_ellipse_nmax(&c, &n, &a, run[3].x, run[3].y, run[3].z, kEllipseStep, pts,
                                    kEllipsePoints));
}

void addCircle(const gm_node *run, Box &box) {
  const gm_point c = gmNodePoint(run[0]);
  const gm_vector n = gmNodePoint(run[1]);
  const double r = run[2].x;
  gm_vector d;
  // When the normal lies within 0.99999 of an axis, the box is exact: centre ± r on the other two
  // axes and zero along the normal. For example, c=(1,1,0), n=(0,0,1) and r=2 give (-1,-1,0) to
  // (3,3,0).
  if (std::fabs(n.z) > kAxis)
    d = make(r, r, 0);
  else if (std::fabs(n.y) > kAxis)
    d = make(r, 0, r);
  else if (std::fabs(n.x) > kAxis)
    d = make(0, r, r);
  else {
    // A tilted circle is approximated by 24 sampled points.
    gm_point pts[kCirclePoints];
    gm_poly_circle(&c, r, &n, nullptr, pts, kCirclePoints);
    box.add(pts, kCirclePoints);
    return;
  }
  box.add(sub(c, d));
  box.add(add(c, d));
}

// The four corners of a text line from its position, direction, up vector
// and the alignment flags of its font node.
void addTextLine(const gm_node *run, Box &box) {
  const gm_point p = gmNodePoint(run[0]);
  const gm_vector d = gmNodePoint(run[1]), u = gmNodePoint(run[2]);
  // f is the attr of the font node at run[4]. s starts at p. Bit 0x01 moves it back by half of d,
  // 0x02 by all of d. Bit 0x08 moves it down by half of u and 0x10 by all of u; if none of these,
  // and not 0x04, it moves down by a quarter of u. Example: p=(10,0,0), d=(4,0,0), u=(0,1,0),
  // f=0x01 give corners (8,-0.25), (12,-0.25), (12,0.75), (8,0.75).
  const int f = run[4].attr;
  gm_point s = p;
  if (f & 0x01)
    s = addScaled(p, d, -0.5);
  else if (f & 0x02)
    s = addScaled(p, d, -1);
  if (f & 0x08)
    s = addScaled(s, u, -0.5);
  else if (f & 0x10)
    s = addScaled(s, u, -1);
  else if (!(f & 0x04))
    s = addScaled(s, u, -0.25);
  box.add(s);
  box.add(add(s, d));
  box.add(add(add(s, d), u));
  box.add(add(s, u));
}

// run[1] and run[2] are the scaled x and y axes stored with the reference, so the four corners
// span its parallelogram.
void addXref(const gm_node *run, Box &box) {
  const gm_point p = gmNodePoint(run[0]);
  const gm_vector x = gmNodePoint(run[1]), y = gmNodePoint(run[2]);
  box.add(p);
  box.add(add(p, x));
  box.add(add(add(p, x), y));
  box.add(add(p, y));
}

}  // namespace

int gm_model_get_bounding_box(const gm_model *model, gm_point *min, gm_point *max) {
  if (!gmModelValid(model) || !min || !max) return -1;
  Box box;
  const int count = model->count;
  // left counts the nodes from i to the end, and each run handler runs only when its whole run
  // fits. The loop visits the nodes inside a run again, and each adds itself only if its kind is a
  // box point.
  for (int i = 0; i < count; ++i) {
    const gm_node *n = model->nodes + i;
    const int left = count - i;
    if (isBoxPoint(n->kind))
      box.add(gmNodePoint(*n));
    else if (n->kind == GM_ELLIPSE && left >= 4)
      addEllipse(n, box);
    else if (n->kind == GM_CIRCLE && left >= 3)
      addCircle(n, box);
    else if (n->kind == GM_TEXTLINE_POS && left >= 5)
      addTextLine(n, box);
    else if (n->kind == GM_XREF_POINT && left >= 3)
      addXref(n, box);
  }
  box.write(min, max);
  // The call returns 0 even when no node widened the box.
  return 0;
}

int gm_edgepic_get_bounding_box(const gm_model *model, gm_point *min, gm_point *max) {
  // Gives the same box as gm_model_get_bounding_box on the same model.
  return gm_model_get_bounding_box(model, min, max);
}
