// The box's edge picture and its occluder faces.
#include "gm_box.h"
#include "gm_box_run.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 4;
// A component of the eye direction in box axes beyond this is a face-on view.
const double kFaceOn = 0.999;

// The box's faces by axis and side, with what the edge picture needs of
// them: the outline of a face-on view and the occluder's corners in a
// general view (indices of c0 ... c7).
struct Face {
  int axis;  // 0 X, 1 Y, 2 Z
  int side;  // +1 or -1
  int rect[4];
  int general[4];
};
const Face kPlusX = {0, 1, {0, 1, 2, 3}, {0, 1, 2, 3}};
const Face kMinusX = {0, -1, {4, 5, 6, 7}, {4, 5, 6, 7}};
const Face kPlusZ = {2, 1, {4, 0, 1, 5}, {0, 1, 5, 4}};
const Face kMinusZ = {2, -1, {3, 2, 6, 7}, {2, 3, 7, 6}};
const Face kPlusY = {1, 1, {0, 3, 7, 4}, {0, 4, 7, 3}};
const Face kMinusY = {1, -1, {1, 2, 6, 5}, {1, 2, 6, 5}};

class BoxPicture {
 public:
  BoxPicture(const GmBoxRun &b, const gm_vector &eye, gm_model *edges, gm_model *shadow)
      : b_(b), edges_(edges), shadow_(shadow), out_(edges, shadow) {
    e_ = unit(pt(dot(eye, b.X), dot(eye, b.Y), dot(eye, b.Z)));
  }

  int draw() {
    if (edges_ && (b_.flags & GM_BOX_AXIS_LINE)) {
      const gm_point a = addScaled(b_.P, b_.X, -b_.hx), z = addScaled(b_.P, b_.X, b_.hx);
      out_.note(gm_line(edges_, GM_LT_HIDE_INVISIBLE, &a, &z));
    }
    if (!drawFaceOn()) drawGeneral();
    return out_.finish();
  }

 private:
  double e(int axis) const { return axis == 0 ? e_.x : axis == 1 ? e_.y : e_.z; }
  bool noEdgesMinusX() const { return b_.flags & GM_BOX_NO_EDGES_MINUS_X; }
  bool noEdgesPlusX() const { return b_.flags & GM_BOX_NO_EDGES_PLUS_X; }

  void line(int linetype, int from, int to) {
    if (edges_) out_.note(gm_line(edges_, static_cast<short>(linetype), &b_.c[from], &b_.c[to]));
  }

  void occluder(const Face &f, const int *corners) {
    if (!shadow_) return;
    const gm_vector axis = f.axis == 0 ? b_.X : f.axis == 1 ? b_.Y : b_.Z;
    const double half = f.axis == 0 ? b_.hx : f.axis == 1 ? b_.hy : b_.hz;
    const gm_vector normal = scale(axis, f.side);
    const gm_point centre = addScaled(b_.P, axis, half * f.side);
    const gm_point *c = b_.c;
    if (out_.note(gm_shadow_face_begin(shadow_, &centre, &normal, 0)) != 0) return;
    out_.note(gm_shadow_face_corners(shadow_, &c[corners[0]], &c[corners[1]], &c[corners[2]],
                                     &c[corners[3]]));
  }

  // Seen straight onto a face: its outline and its occluder, no hidden
  // edges. The end flags take out the end edges of side faces; an end face
  // loses its rectangle only when both ends have no edges.
  bool drawFaceOn() {
    const Face *const order[6] = {&kPlusX, &kMinusX, &kPlusZ, &kMinusZ, &kPlusY, &kMinusY};
    for (const Face *f : order) {
      // The +X face is seen when e.x < 0.
      if (-f->side * e(f->axis) <= kFaceOn) continue;
      const int *r = f->rect;
      if (f->axis == 0) {
        if (edges_ && !(noEdgesMinusX() && noEdgesPlusX()))
          out_.note(gm_rect(edges_, static_cast<short>(b_.linetype), &b_.c[r[0]], &b_.c[r[1]],
                            &b_.c[r[2]], &b_.c[r[3]]));
      } else if (!noEdgesMinusX() && !noEdgesPlusX()) {
        if (edges_)
          out_.note(gm_rect(edges_, static_cast<short>(b_.linetype), &b_.c[r[0]], &b_.c[r[1]],
                            &b_.c[r[2]], &b_.c[r[3]]));
      } else {
        drawSideFaceOn(*f);
      }
      occluder(*f, r);
      return true;
    }
    return false;
  }

  // A side face seen face-on with an end without edges: its two lengthwise
  // edges, then the end edges that remain.
  void drawSideFaceOn(const Face &f) {
    const int a = b_.linetype;
    // Lengthwise edges (+X corner, -X corner) and the -X and +X end edges of
    // the +Z, -Z, +Y and -Y faces.
    struct Lines {
      int along[2][2], minusEnd[2], plusEnd[2];
    };
    static const Lines kPlusZLines = {{{0, 4}, {1, 5}}, {4, 5}, {0, 1}};
    static const Lines kMinusZLines = {{{3, 7}, {2, 6}}, {7, 6}, {3, 2}};
    static const Lines kPlusYLines = {{{0, 4}, {3, 7}}, {7, 4}, {3, 0}};
    static const Lines kMinusYLines = {{{1, 5}, {2, 6}}, {6, 5}, {2, 1}};
    const Lines &l = f.axis == 2 ? (f.side > 0 ? kPlusZLines : kMinusZLines)
                                 : (f.side > 0 ? kPlusYLines : kMinusYLines);
    line(a, l.along[0][0], l.along[0][1]);
    line(a, l.along[1][0], l.along[1][1]);
    if (!noEdgesMinusX()) line(a, l.minusEnd[0], l.minusEnd[1]);
    if (!noEdgesPlusX()) line(a, l.plusEnd[0], l.plusEnd[1]);
  }

  bool seen(const Face &f) const { return -f.side * e(f.axis) > 0; }

  // A visible edge with the line attribute, a hidden one with 98 when the
  // flags ask for hidden edges, else none.
  void edge(bool visible, int from, int to) {
    if (visible)
      line(b_.linetype, from, to);
    else if (b_.flags & GM_BOX_HIDDEN_EDGES)
      line(GM_LT_HIDDEN, from, to);
  }

  void drawGeneral() {
    const bool pz = seen(kPlusZ), mz = seen(kMinusZ), py = seen(kPlusY), my = seen(kMinusY);
    edge(pz || py, 4, 0);
    edge(mz || py, 7, 3);
    edge(pz || my, 5, 1);
    edge(mz || my, 6, 2);
    if (!noEdgesPlusX()) {
      const bool end = seen(kPlusX) && !(b_.flags & GM_BOX_OPEN_PLUS_X);
      edge(pz || end, 0, 1);
      edge(mz || end, 2, 3);
      edge(py || end, 0, 3);
      edge(my || end, 1, 2);
    }
    if (!noEdgesMinusX()) {
      const bool end = seen(kMinusX) && !(b_.flags & GM_BOX_OPEN_MINUS_X);
      edge(pz || end, 4, 5);
      edge(mz || end, 6, 7);
      edge(py || end, 4, 7);
      edge(my || end, 5, 6);
    }
    // A component of exactly 0 gives no face on its axis; the end flags do
    // not change the occluders.
    const Face *const pairs[3][2] = {{&kPlusZ, &kMinusZ}, {&kPlusX, &kMinusX}, {&kPlusY, &kMinusY}};
    for (const auto &pair : pairs) {
      if (seen(*pair[0]))
        occluder(*pair[0], pair[0]->general);
      else if (seen(*pair[1]))
        occluder(*pair[1], pair[1]->general);
    }
  }

  const GmBoxRun &b_;
  gm_model *edges_, *shadow_;
  Outputs out_;
  gm_vector e_;
};

}  // namespace

int gm_box_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                   gm_model *shadow, int flags) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || !eye) return kRefused;
  GmBoxRun b = gmReadBoxRun(src->nodes + first);
  if (flags & GM_BUILD_HIDDEN_EDGES) b.flags |= GM_BOX_HIDDEN_EDGES;
  return BoxPicture(b, eye->dir, edges, shadow).draw();
}
