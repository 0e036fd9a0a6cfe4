// What the circular planar faces (sector, segment, ring sector) and the arc
// face share: their arc point lists, the polar angle of a point in a view
// that sees their plane edge-on, the scaling that keeps a circle a circle,
// and the bookkeeping that takes back a half-written picture.
#pragma once

#include <vector>

#include "gm_primitive_dispatch.h"
#include "gm_types.h"

// The builders' entries of operations that read no builder flags (and, for
// the edge pictures, take the step): the builders' uniform signatures
// (gm_primitive_dispatch.h) over the exported ones.
template <int (*Op)(const gm_model *, int *, const gm_eyeinfo *, gm_model *, gm_model *, short,
                    double)>
int gmEdgepicEntry(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                   gm_model *shadow, short segments, double step, int) {
  return Op(src, index, eye, edges, shadow, segments, step);
}
template <int (*Op)(const gm_model *, int *, gm_model *, short)>
int gmModelEntry(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return Op(src, index, out, segments);
}

// A constructor's start: reserves room for its run of `length` nodes and
// solves its arc (gm_arc_solve_3p) into c and n. 0 to go on; else the
// constructor's answer: -1 for a null point or an arc that cannot be
// solved, -2 when the room cannot be had.
int gmBeginArcRun(GmRunWriter &w, int length, const gm_point *centre, const gm_point *start,
                  const gm_point *middle, const gm_point *end, gm_point *c, gm_vector *n);

// Takes a run of `length` nodes at *index (moving the index past it); null
// when it does not fit in the model.
const gm_node *gmTakeFixedRun(const gm_model *src, int *index, int length);

// The arc from s counter-clockwise about n to the direction of t, one point
// per angle step (gm_poly_arc), in a list of its own.
std::vector<gm_point> gmArcList(const gm_point &c, const gm_vector &n, const gm_point &s,
                                const gm_point &t, double step);

// The step gm_poly_arc really takes: one of 0.1 degree or less (or none)
// is pi / 8.
double gmArcStep(double step);

// 6.28318530717958 / segments; a count below 1 counts as 1.
double gmFaceStep(short segments);

// Polar angle of p about c in a view with the eye direction e on a plane of
// normal n: measured from v = unit(e x n), counter-clockwise about n, in
// [0, 2 pi); angles above pi lie on the viewer's side of c.
double gmPolarAngle(const gm_point &c, const gm_vector &v, const gm_vector &e, const gm_point &p);

// The first four nodes of a run, centre C, normal N, start S and end T of
// an arc, carried by the scale matrix (3 x 3 part A, translation t) so that
// the arc stays circular: C' = A C + t, N' = unit(A N), the radius |S - C|
// times f, the smallest stretch of unit(S - C), unit(T - C) and
// unit(N x unit(S - C)); S' and T' on that radius in the directions
// A unit(S - C) and A unit(T - C). Lengths whose square is below 1e-8 count
// as 0. Answers f; *normal_stretch (when given) is |A N|.
double gmScaleCircleRun(const gm_cs &scale, gm_node *run, double *normal_stretch);

// Results of kernel writers (gm_line, gm_arc_ex, gm_shadow_...) into a model:
// remembers the count it started from and whether any of them ran out of
// memory, so that a picture is kept whole or not at all.
class GmPictureSink {
 public:
  explicit GmPictureSink(gm_model *model) : model_(model), start_(model ? model->count : 0) {}
  gm_model *model() const { return failed_ ? nullptr : model_; }
  // Notes a writer's result; false once memory ran out.
  bool note(int result) {
    if (result == -2) failed_ = true;
    return !failed_;
  }
  bool failed() const { return failed_; }
  void rollback() {
    if (model_ && model_->count > start_) model_->count = start_;
  }

 private:
  gm_model *model_;
  int start_;
  bool failed_ = false;
};

// 0, or -2 after taking back what both sinks wrote when either failed.
int gmFinishPictures(GmPictureSink &edges, GmPictureSink &shadow);
