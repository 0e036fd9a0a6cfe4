// The nut: constructor, face, mesh and surface models, scale, and its entry
// in the builders' dispatch table.
#include "gm_nut.h"

#include <cmath>

#include "gm_emitters.h"
#include "gm_nut_run.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_round_math.h"
#include "gm_settings.h"

using namespace gm_round;

namespace {

// A nut run is four nodes: the centre with the line type, the unit corner direction with the side
// count, the unit axis with the flags, and the sizes node holding the full size in x and the
// height in y.
const int kRunLength = 4;
enum { kHeader = 2601, kCorner = 2602, kAxis = 2603, kSizes = 2604 };
const int kMinSides = 5;
const int kSideMeshFlags = 37;  // only the upright edge Tk -> Bk shows

// The two ends of the nut: centres and corners.
struct Ends {
  gm_point T, B;
  gm_point top[GmNutRun::kMaxSides], bottom[GmNutRun::kMaxSides];
  bool body;
};

// T and B lie half the height either side of C along the axis, and each bottom corner is its top
// corner moved back by the full height; body is false for a height below the point tolerance, and
// every model then draws the top end alone.
Ends makeEnds(const GmNutRun &nut) {
  Ends e;
  e.T = nut.C + (nut.height * 0.5) * nut.X;
  e.B = nut.C - (nut.height * 0.5) * nut.X;
  gmNutCorners(nut, e.T, nut.X, e.top);
  for (int k = 0; k < nut.sides; ++k) e.bottom[k] = e.top[k] - nut.height * nut.X;
  e.body = nut.height >= gm_equpoint_tolerance();
  return e;
}

}  // namespace

// The radius is half the stored size, so size 20 puts the corners 10 from the axis; a run that is
// complete but whose side count lies outside 5 to 20 still returns false.
bool gmTakeNutRun(const gm_model *src, int *index, GmNutRun *nut) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return false;
  const gm_node *run = src->nodes + first;
  nut->C = nodePoint(run[0]);
  nut->linetype = run[0].attr;
  nut->D = nodePoint(run[1]);
  nut->sides = run[1].attr;
  nut->X = nodePoint(run[2]);
  nut->flags = nodeFlags(run[2]);
  nut->radius = run[3].x * 0.5;
  nut->height = run[3].y;
  // A stored side count out of range is not a nut the operations can draw.
  return nut->sides >= kMinSides && nut->sides <= GmNutRun::kMaxSides;
}

void gmNutCorners(const GmNutRun &nut, const gm_point &centre, const gm_vector &axis,
                  gm_point *out) {
  gm_poly_circle(&centre, nut.radius, &axis, &nut.D, out, nut.sides);
}

int gm_nut(gm_model *model, const gm_point *centre, const gm_vector *corner_dir,
           const gm_vector *axis, short sides, double size, double height, short linetype,
           int flags) {
  if (!model || !centre || !corner_dir || !axis) return kRefused;
  if (!(size >= gm_equpoint_tolerance())) return kRefused;
  // The unsigned cast folds both bounds into one test: sides 4 gives -1, which wraps to 65535, and
  // sides 21 gives 16, so only 5 to 20 pass.
  if (static_cast<unsigned short>(sides - kMinSides) > 15) return kRefused;
  gm_vector D = *corner_dir, X = *axis;
  // A zero vector cannot be given unit length and is refused; the stored directions are always the
  // normalised ones.
  if (gm_vector_set_len(&D, 1.0) != 0 || gm_vector_set_len(&X, 1.0) != 0) return kRefused;
  // The negated test also refuses a NaN; the corner direction must lie across the axis within the
  // sine tolerance.
  if (!(std::fabs(dot(D, X)) <= gmContractTolerances().angleSin)) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, linetype, *centre);
  w.node(kCorner, sides, D);
  w.node(kAxis, static_cast<short>(flags), X);
  w.node(kSizes, 0, size, height, 0);
  return w.finish();
}

int gm_nut_facemodel(const gm_model *src, int *index, gm_model *out, int) {
  GmNutRun nut;
  if (!gmTakeNutRun(src, index, &nut)) return kRefused;
  const Ends e = makeEnds(nut);
  const int n = nut.sides, t = nut.linetype, inv = GM_LT_INVISIBLE, facet = GM_LT_FACET_EDGE;
  GmRunWriter w(out);
  // Each side takes 3 top, 4 side and 3 bottom nodes, 10n in all; a failed reserve writes nothing
  // and finish reports it.
  if (!w.reserve(10 * n)) return w.finish();
  for (int k = 0; k < n; ++k) {
    // Only the rim edge k to k+1 of each top triangle keeps the nut's line type; the two edges
    // through the centre are invisible.
    faceNode(w, 0, 3, t, e.top[k]);
    faceNode(w, 1, 3, inv, e.top[(k + 1) % n]);
    faceNode(w, 2, 3, inv, e.T);
  }
  if (!e.body) return w.finish();
  for (int k = 0; k < n; ++k) {
    const int j = (k + 1) % n;
    // The upright edges of a side quad carry the facet-edge type, and its top and bottom edges are
    // invisible because the end fans already draw them.
    faceNode(w, 0, 4, inv, e.bottom[k]);
    faceNode(w, 1, 4, facet, e.bottom[j]);
    faceNode(w, 2, 4, inv, e.top[j]);
    faceNode(w, 3, 4, facet, e.top[k]);
  }
  for (int k = 0; k < n; ++k) {
    // The bottom fan walks the corners backwards, from n-1 to n-2 for k = 0, so it winds the
    // opposite way to the top fan.
    faceNode(w, 0, 3, t, e.bottom[n - 1 - k]);
    faceNode(w, 1, 3, inv, e.bottom[(2 * n - 2 - k) % n]);
    faceNode(w, 2, 3, inv, e.B);
  }
  return w.finish();
}

int gm_nut_meshmodel(const gm_model *src, int *index, gm_model *out, int flags) {
  GmNutRun nut;
  if (!gmTakeNutRun(src, index, &nut)) return kRefused;
  const Ends e = makeEnds(nut);
  const int n = nut.sides;
  const short t = static_cast<short>(nut.linetype);
  const int closed = (flags & GM_BUILD_CLOSED_MESH) != 0;
  gm_point centres[GmNutRun::kMaxSides];
  Outputs o(out);
  // Every point of the centre row is the end's centre, so the mesh spans from the centre out to
  // the rim.
  for (int k = 0; k < n; ++k) centres[k] = e.T;
  o.note(gm_mesh_polygon(out, centres, e.top, n, t, 0, 1, 0, closed));
  if (!e.body) return o.finish();
  for (int k = 0; k < n; ++k) centres[k] = e.B;
  o.note(gm_mesh_polygon(out, centres, e.bottom, n, t, 0, 1, 0, closed));
  for (int k = 0; k < n; ++k) {
    const int j = (k + 1) % n;
    o.note(gm_mesh_quad(out, &e.top[k], &e.top[j], &e.bottom[k], &e.bottom[j], t, kSideMeshFlags));
  }
  return o.finish();
}

int gm_nut_surfacemodel(const gm_model *src, int *index, gm_model *out, int) {
  GmNutRun nut;
  if (!gmTakeNutRun(src, index, &nut)) return kRefused;
  const Ends e = makeEnds(nut);
  const int n = nut.sides;
  Outputs o(out);
  o.note(gm_surface_polygon(out, 6, &nut.X, &e.T, e.top, n));
  if (!e.body) return o.finish();
  const gm_vector down = -nut.X;
  o.note(gm_surface_polygon(out, 6, &down, &e.B, e.bottom, -n));
  for (int k = 0; k < n; ++k) {
    const int j = (k + 1) % n;
    // The normal of side k is the direction of its top edge crossed with the axis.
    const gm_vector s = unitCross(unit(e.top[j] - e.top[k]), nut.X);
    o.note(gm_surface_quad(out, &s, &e.top[k], &e.bottom[k], &e.bottom[j], &e.top[j]));
  }
  return o.finish();
}

// The header must point at a complete four-node run; the centre is moved as a point and the
// directions as vectors, and the stored directions are made unit again afterwards.
int gm_nut_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector D = nodePoint(run[1]), X = nodePoint(run[2]);
  const gm_vector W = unitCross(X, D);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  const gm_vector D1 = linear(*scale, D), X1 = linear(*scale, X), W1 = linear(*scale, W);
  const double ld = length(D1), lw = length(W1);
  // The size follows the smaller stretch of the corner direction and of its in-plane perpendicular
  // W, so scaling x by 3 and y by 2 doubles size 20 to 40; the height follows the stretch of the
  // axis.
  run[3].x *= ld < lw ? ld : lw;
  run[3].y *= length(X1);
  setNodePoint(run[1], unit(D1));
  setNodePoint(run[2], unit(X1));
  return 0;
}

// The builders' entry: the nut's operations take the builder flags in
// place of a segment count.
namespace {

// The adapters drop the segment count and step that the table's signature passes.
int nutEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
               gm_model *shadow, short, double, int flags) {
  return gm_nut_edgepic(src, index, eye, edges, shadow, flags);
}
int nutFaces(const gm_model *src, int *index, gm_model *out, short, int flags) {
  return gm_nut_facemodel(src, index, out, flags);
}
int nutMesh(const gm_model *src, int *index, gm_model *out, short, int flags) {
  return gm_nut_meshmodel(src, index, out, flags);
}
int nutSurface(const gm_model *src, int *index, gm_model *out, short, int flags) {
  return gm_nut_surfacemodel(src, index, out, flags);
}

}  // namespace

// Builders find the nut by its header kind 2601 and step over four nodes a run; it keeps its own
// scale routine.
const GmPrimitiveOps gmNutOps = {kHeader, kRunLength, nutEdgepic,  nutFaces,
                                 nutMesh, nutSurface, gm_nut_scale};
