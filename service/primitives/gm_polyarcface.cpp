// The polyarc face: node writers, the conversion into a polyface, its edge
// picture, and the face, mesh and surface models through the polyface.
#include "gm_polyarcface.h"

#include <cmath>
#include <vector>

#include "gm_arcs.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_picture.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_internal.h"

namespace {

const int kFirst = 2051, kCorner = 2052, kArcPoint = 2053, kLast = 2054;
const int kMinNodes = 3;
const int kInvisible = GM_LT_INVISIBLE;
const int kTriangleOccluders = 1;

struct Run {
  const gm_node *nodes;
  int count, arcs;
  gm_point at(int k) const { return gm_point{nodes[k].x, nodes[k].y, nodes[k].z}; }
  int type(int k) const { return nodes[k].attr; }
  bool isArc(int k) const { return nodes[k].kind == kArcPoint; }
};

// From the node at *index to the first 2054 after it, or to the model's last
// node; *index moves past it.
Run takeRun(const gm_model *src, int *index) {
  Run run = {nullptr, 0, 0};
  if (!index) return run;
  const int first = *index;
  if (!src || first < 0 || first >= src->count) {
    *index = first + 1;
    return run;
  }
  int last = first + 1;
  while (last < src->count - 1 && src->nodes[last].kind != kLast) ++last;
  if (last >= src->count) last = src->count - 1;
  run.nodes = src->nodes + first;
  run.count = last - first + 1;
  *index = last + 1;
  for (int k = 0; k < run.count; ++k) run.arcs += run.isArc(k) ? 1 : 0;
  return run;
}

int appendNode(gm_model *model, int kind, const gm_point *p, int linetype) {
  if (!p) return -1;
  GmRunWriter w(model);
  w.node(kind, linetype, *p);
  return w.finish();
}

// The arc from corner k through the arc point k + 1 to `end`: false when its
// three points define no circle.
bool solveArc(const Run &run, int k, int end, gm_point *c, gm_vector *n) {
  const gm_point a = run.at(k), m = run.at(k + 1), b = run.at(end);
  return gm_arc_solve_3p(nullptr, &a, &m, &b, c, n) == 0;
}

// The run as a polyface in a model of its own, released on leaving.
struct TempFace {
  gm_model model = {};
  int result;
  TempFace(const Run &run, double step)
      : result(gm_paface_to_pface(run.nodes, run.count, run.arcs, &model, step)) {}
  ~TempFace() { gm_model_release(&model); }
  TempFace(const TempFace &) = delete;
  TempFace &operator=(const TempFace &) = delete;
};

bool anyVisibleCorner(const Run &run) {
  for (int k = 0; k < run.count; ++k)
    if (!run.isArc(k) && run.type(k) != kInvisible) return true;
  return false;
}

// Straight elements from corner j as one polyline, up to an invisible
// element, the start of an arc, or round to the first corner; answers the
// corner where the walk goes on (the run's count after the closing edge).
int writeStraights(const Run &run, int j, GmPictureSink &out) {
  const gm_point start = run.at(j);
  out.note(gm_poly_startpoint(out.model(), &start, static_cast<short>(run.type(j))));
  for (;;) {
    if (j == run.count - 1) {
      const gm_point first = run.at(0);
      out.note(gm_poly_endpoint(out.model(), &first));
      return run.count;
    }
    const int next = j + 1;
    const gm_point p = run.at(next);
    if (run.type(next) == kInvisible || (next + 1 < run.count && run.isArc(next + 1))) {
      out.note(gm_poly_endpoint(out.model(), &p));
      return next;
    }
    out.note(gm_poly_midpoint(out.model(), &p, static_cast<short>(run.type(next))));
    j = next;
  }
}

// An arc from corner j; a run that ends in its arc point closes it at the
// first corner. Three points without a circle give the chord.
void writeArc(const Run &run, int j, GmPictureSink &out) {
  const int end = j + 2 < run.count ? j + 2 : 0;
  const short type = static_cast<short>(run.type(j));
  const gm_point a = run.at(j), b = run.at(end);
  gm_point c;
  gm_vector n;
  if (solveArc(run, j, end, &c, &n))
    out.note(gm_arc_ex(out.model(), type, &c, &n, &a, &b, 0));
  else
    out.note(gm_line(out.model(), type, &a, &b));
}

void writeOutline(const Run &run, GmPictureSink &out) {
  int j = 0;
  while (j < run.count) {
    if (run.isArc(j) || run.type(j) == kInvisible) {
      ++j;
    } else if (j + 1 < run.count && run.isArc(j + 1)) {
      writeArc(run, j, out);
      j += 2;
    } else {
      j = writeStraights(run, j, out);
    }
  }
}

using PfaceOp = int (*)(const gm_model *, int *, gm_model *);

int throughPface(const gm_model *src, int *index, gm_model *out, short segments, PfaceOp op) {
  const Run run = takeRun(src, index);
  if (run.count < kMinNodes) return -1;
  TempFace face(run, gmFaceStep(segments));
  if (face.result != 0) return face.result;
  int at = 0;
  return op(&face.model, &at, out);
}

}  // namespace

int gm_paface_startpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendNode(model, kFirst, p, linetype);
}

int gm_paface_midpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendNode(model, kCorner, p, linetype);
}

int gm_paface_arcpoint(gm_model *model, const gm_point *p) {
  return appendNode(model, kArcPoint, p, 0);
}

int gm_paface_endpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendNode(model, kLast, p, linetype);
}

int gm_paface_to_pface(const gm_node *nodes, int count, int arcs, gm_model *target, double step) {
  if (!target) return -1;
  gm_model_release(target);
  if (!nodes || count < 1) return 0;
  const Run run = {nodes, count, arcs};
  GmRunWriter w(target);
  const int perArc = static_cast<int>(std::ceil(GM_PI / gmArcStep(step))) + 1;
  w.reserve(count + arcs * perArc);
  int k = 0;
  while (k < count) {
    const int kind = nodes[k].kind;
    if (k < count - 2 && run.isArc(k + 1)) {
      gm_point c;
      gm_vector n;
      const gm_point a = run.at(k), b = run.at(k + 2);
      std::vector<gm_point> list = {a, b};
      if (solveArc(run, k, k + 2, &c, &n)) list = gmArcList(c, n, a, b, step);
      for (size_t i = 0; i + 1 < list.size(); ++i)
        w.node(i == 0 && kind == kFirst ? GM_PFACE_FIRST : GM_PFACE_MIDDLE, run.type(k), list[i]);
      k += 2;
    } else {
      const int to = kind == kFirst  ? GM_PFACE_FIRST
                     : kind == kLast ? GM_PFACE_LAST
                                     : GM_PFACE_MIDDLE;
      w.node(to, run.type(k), run.at(k));
      k += 1;
    }
  }
  return w.finish();
}

int gm_paface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                      gm_model *shadow, short, double step) {
  const Run run = takeRun(src, index);
  if (run.count < kMinNodes || !eye) return -1;
  const bool visible = anyVisibleCorner(run);
  if (!visible && !shadow) return 0;
  GmPictureSink out(edges), occluders(shadow);
  if (edges && visible) writeOutline(run, out);
  if (shadow) {
    TempFace face(run, step);
    occluders.note(face.result);
    if (face.result == 0)
      occluders.note(gm_pface_shadow(face.model.nodes, face.model.count, &eye->dir, shadow,
                                     kTriangleOccluders));
  }
  return gmFinishPictures(out, occluders);
}

int gm_paface_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return throughPface(src, index, out, segments, gm_pface_facemodel);
}

int gm_paface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return throughPface(src, index, out, segments, gm_pface_meshmodel);
}

int gm_paface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return throughPface(src, index, out, segments, gm_pface_surfacemodel);
}

// The builders' entry: no flags are read, and no scale routine (the nodes
// are scaled as points).
const GmPrimitiveOps gmPolyarcFaceOps = {kFirst,
                                         0,
                                         gmEdgepicEntry<gm_paface_edgepic>,
                                         gmModelEntry<gm_paface_facemodel>,
                                         gmModelEntry<gm_paface_meshmodel>,
                                         gmModelEntry<gm_paface_surfacemodel>,
                                         nullptr};
