// Skin along a path: a cross-section carried along a path polyline and
// blended by the length travelled from a start into an end profile. The
// sweep builds an ordinary skin record, one profile per path point mitred
// at the path's corners, which the skin's record operations then draw.
#include <cmath>
#include <vector>

#include "gm_cs.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_internal.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_solid_math.h"
#include "gm_vector.h"

using namespace gm_solid;

namespace {

const short kDirectionNode = 2616;

// The section system at a path point: x along d, z along the path.
gm_cs sectionSystem(const gm_point &origin, const gm_vector &d, const gm_vector &u) {
  gm_cs cs;
  gm_cs_init(&cs, &origin, &d, nullptr, &u);
  return cs;
}

void flatten(gm_profile *p) {
  for (gm_point &q : p->points) q.z = 0;
}

double segmentLength(const gm_point &a, const gm_point &b) {
  const double d2 = gm_curve::dist2(a, b);
  return d2 > 1e-10 ? std::sqrt(d2) : 0;
}

// Every point onto the plane through w with normal m, along u.
void mitre(gm_profile *p, const gm_point &w, const gm_vector &u, const gm_vector &m) {
  for (gm_point &q : p->points) {
    gm_point x;
    if (gm_line_plane_intersection(&q, &u, &w, &m, &x) == 0) q = x;
  }
}

// Reads the run, sweeps it and hands the swept record to the operation.
template <typename Op>
int sweptRun(const gm_model *src, int *index, short segments, double step, Op op) {
  gm_skinrec read, swept;
  int r = gm_skinrec_read(&read, src, index, segments, step, false);
  if (r == 0) r = read.isPath && read.path ? gm_skinrec_sweep(&swept, &read) : kRefused;
  if (r == 0) r = op(&swept);
  gm_skinrec_release(&swept);
  gm_skinrec_release(&read);
  return r;
}

}  // namespace

int gm_skin_with_path(gm_model *model, const gm_vector *direction, short linetype, short flags) {
  gm_vector d = direction ? *direction : pt(0, 0, 0);
  gm_vector_set_len(&d, 1.0);
  gm_node header, dir;
  gm_node_init(&header, GM_SKIN_PATH, linetype, 0, 0, 0);
  gm_node_init(&dir, kDirectionNode, flags, d.x, d.y, d.z);
  gm_model_append_node(model, &header);
  gm_model_append_node(model, &dir);
  return 0;
}

int gm_skinrec_sweep(gm_skinrec *T, gm_skinrec *S) {
  gm_profile *W = S->path, *A = S->first, *B = A ? A->next : nullptr;
  if (!W || W->count() < 2 || S->profiles < 2 || !A || !B) return kRefused;
  const int a = W->count();
  std::vector<gm_vector> u;
  std::vector<double> c;
  if (!makeList(u, a + 4)) return kRefused;
  if (gm_profile_edge_directions(W, u.data(), a + 4) != 0) return kRefused;
  const gm_vector d = S->pathDirection;
  const gm_cs first = sectionSystem(W->points[0], d, u[0]);
  const gm_cs last = sectionSystem(W->points[a - 1], d, u[a - 1]);
  gm_profile_trans_to_cs(A, &first);
  gm_profile_trans_to_cs(B, &last);
  flatten(A);
  flatten(B);
  if (!S->equalized && gm_skinrec_equalize(S) != 0) return kRefused;
  const int n = S->n;
  if (A->count() != n || B->count() != n) return kRefused;
  A->kind = B->kind = W->kind = 0;

  gm_skinrec_clear(T);
  T->flags = S->flags;
  T->linetype = S->linetype;
  T->hasPointProfiles = true;
  T->equalized = true;
  T->minPoints = S->minPoints;
  T->maxPoints = S->maxPoints;
  T->n = n;
  T->segments = S->segments;
  T->step = S->step;

  // Lengths along the path; where the list cannot be had, the start
  // profile stands everywhere (missing lengths count as 0).
  double total = 0;
  try {
    c.assign(a, 0.0);
    for (int i = 1; i < a; ++i) c[i] = c[i - 1] + segmentLength(W->points[i - 1], W->points[i]);
    total = c[a - 1];
  } catch (const std::exception &) {
    c.clear();
  }
  for (int i = 0; i < a; ++i) {
    const gm_cs cs = sectionSystem(W->points[i], d, u[i]);
    gm_vector m = u[i];
    if (i > 0 && i < a - 1) gm_vector_normalized_midway(&u[i - 1], &u[i], &m);
    gm_profile *copy = gm_skinrec_append_profile(T, A);
    if (!copy) return kRefused;
    // A zero-length path keeps the start profile everywhere.
    const double s = total > 0 && i < static_cast<int>(c.size()) ? c[i] / total : 0;
    for (int k = 0; k < n; ++k) {
      const double offset = std::sqrt(gm_curve::dist2Xy(A->points[k], B->points[k]));
      gm_point_move_p(&copy->points[k], &copy->points[k], &B->points[k], offset * s);
    }
    gm_profile_trans_from_cs(copy, &cs);
    mitre(copy, W->points[i], u[i], m);
    copy->linetype = i == a - 1 ? B->linetype
                     : i == 0   ? A->linetype
                                : static_cast<short>(GM_LT_INVISIBLE);
  }
  return 0;
}

int gm_skin_with_path_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, int, int hide,
                              short hidden_linetype, short segments, double step) {
  return sweptRun(src, index, segments, step, [&](gm_skinrec *rec) {
    return gm_skinrec_edgepic(rec, eye, edges, shadow, hide, hidden_linetype);
  });
}

int gm_skin_with_path_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return sweptRun(src, index, segments, gmFaceStep(segments),
                  [&](gm_skinrec *rec) { return gm_skinrec_facemodel(rec, out); });
}

int gm_skin_with_path_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return sweptRun(src, index, segments, gmFaceStep(segments), [&](gm_skinrec *rec) {
    if (!rec->equalized && gm_skinrec_equalize(rec) != 0) return kRefused;
    return gm_skinrec_meshmodel(rec, out);
  });
}

int gm_skin_with_path_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return sweptRun(src, index, segments, gmFaceStep(segments),
                  [&](gm_skinrec *rec) { return gm_skinrec_surfacemodel(rec, out); });
}

// The builders' entry of the skin with path (kind 2615); no scale routine.
namespace {

int pathEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                gm_model *shadow, short segments, double step, int flags) {
  return gm_skin_with_path_edgepic(src, index, eye, edges, shadow, flags, 0, 0, segments, step);
}

}  // namespace

const GmPrimitiveOps gmSkinPathOps = {GM_SKIN_PATH,
                                      0,
                                      pathEdgepic,
                                      gmModelEntry<gm_skin_with_path_facemodel>,
                                      gmModelEntry<gm_skin_with_path_meshmodel>,
                                      gmModelEntry<gm_skin_with_path_surfacemodel>,
                                      nullptr};
