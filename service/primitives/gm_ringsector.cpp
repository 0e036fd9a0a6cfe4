// The ring sector face: constructor, inner corners, face, mesh and surface
// models, scale, and its entry for the builders.
#include "gm_ringsector.h"

#include <cmath>
#include <vector>

#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_polypoints_internal.h"
#include "gm_ringsector_internal.h"
#include "gm_sector.h"
#include "gm_sector_internal.h"
#include "gm_vector.h"

namespace {

// Each face is stored as five consecutive nodes of kinds 2061 to 2065, and every reader takes
// exactly this many.
const int kRun = 5;
const int kKind = 2061;
const int kInvisible = GM_LT_INVISIBLE;
const int kChordEnds = 1;
// Half a degree in radians: a chord closer than this to the radius at S gets radial inner corners.
const double kHalfDegree = 0.008726646259971639;

// Mesh bits (gm_emitters.h).
enum {
  // kMeshInside is always set; a row or column bit is added for each boundary whose line type is
  // invisible, so all four together give 0x3f.
  kMeshFirstRow = 0x01,
  kMeshLastRow = 0x04,
  kMeshFirstColumn = 0x08,
  kMeshLastColumn = 0x20,
  kMeshInside = 0x12  // inner rows and columns
};

gm_point at(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

gm_point along(const gm_point &p, const gm_vector &u, double d) {
  return gm_point{p.x + d * u.x, p.y + d * u.y, p.z + d * u.z};
}

// Where the chord S-T meets the inner circle, when it does at an angle of
// more than half a degree to the radius at S; else the radial corners.
void innerEnds(GmRingSector *f) {
  if (f->mode == kChordEnds) {
    gm_vector u, toCentre;
    gm_unitvector_build(&f->s, &f->t, &u);
    gm_unitvector_build(&f->s, &f->c, &toCentre);
    // Law of sines in the triangle of C, S and the inner corner P: the angle at S is alpha, |CS| =
    // r and |CP| = r - w, so sin P = r sin(alpha) / (r - w).
    const double alpha = gm_vector_angle(&u, &toCentre);
    const double inner = f->r - f->w;
    const double sine = f->r / inner * std::sin(alpha);
    // A sine of 1 or more means the chord never reaches the inner circle.
    if (alpha > kHalfDegree && sine < 1) {
      // With the obtuse angle at P (the nearer crossing), the angle at C is asin(sine) - alpha,
      // and |SP| = inner sin(C) / sin(alpha). For a quarter of radius 100 and width 10: alpha 45
      // degrees, sine 0.786, g about 15.04, SI (89.37, 10.63).
      const double g = std::sin(std::asin(sine) - alpha) * inner / std::sin(alpha);
      f->si = along(f->s, u, g);
      // The chord is symmetric about the bisector of S and T, so TI lies the same distance back
      // from T along u.
      f->ti = along(f->t, u, -g);
      return;
    }
  }
  // Radial corners: S and T each moved by w towards the centre.
  gm_point_move_p(&f->si, &f->s, &f->c, f->w);
  gm_point_move_p(&f->ti, &f->t, &f->c, f->w);
}

// The run at *index (moved past it) and its two arc lists at
// 2 pi / segments; false when the run does not fit.
bool takeLists(const gm_model *src, int *index, short segments, GmRingSector *f,
               std::vector<gm_point> *outer, std::vector<gm_point> *inner) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return false;
  *f = gmReadRingSector(run);
  gmRingSectorLists(*f, gmFaceStep(segments), outer, inner);
  return true;
}

}  // namespace

GmRingSector gmReadRingSector(const gm_node *run) {
  GmRingSector f;
  f.c = at(run[0]);
  f.n = at(run[1]);
  f.s = at(run[2]);
  f.t = at(run[3]);
  // The fifth node holds the width in x and the end mode as its attribute; the four line types
  // ride on the attributes of the first four nodes.
  f.w = run[4].x;
  f.mode = run[4].attr;
  f.start = run[0].attr;
  f.end = run[1].attr;
  f.inner = run[2].attr;
  f.outer = run[3].attr;
  gm_vector u;
  // R is the length |S - C| returned with the unit vector; innerEnds reads it, so it must be set
  // first.
  f.r = gm_unitvector_build(&f.c, &f.s, &u);
  innerEnds(&f);
  return f;
}

void gmRingSectorLists(const GmRingSector &f, double step, std::vector<gm_point> *outer,
                       std::vector<gm_point> *inner) {
  *outer = gmArcList(f.c, f.n, f.s, f.t, step);
  *inner = gmArcList(f.c, f.n, f.si, f.ti, step);
  // Chord ends make the inner arc span a smaller angle, so at one step the two lists can differ in
  // length; quadrilaterals and mesh rows need equal counts.
  std::vector<gm_point> &shorter = outer->size() < inner->size() ? *outer : *inner;
  const int n = static_cast<int>(outer->size() < inner->size() ? inner->size() : outer->size());
  // The count is taken before the resize, so densify spreads the original points over all n slots.
  const int count = static_cast<int>(shorter.size());
  shorter.resize(static_cast<size_t>(n));
  gm_poly_densify(shorter.data(), count, n);
}

int gm_ringsectorface(gm_model *model, const gm_point *centre, const gm_point *start,
                      const gm_point *middle, const gm_point *end, double width,
                      int start_edge_type, int end_edge_type, int inner_arc_type,
                      int outer_arc_type, int end_mode) {
  GmRunWriter w(model);
  gm_point c;
  gm_vector n;
  // Solves C and the normal from either the centre or the middle point; a nonzero result, as for S
  // equal to T, is returned with nothing written.
  const int begun = gmBeginArcRun(w, kRun, centre, start, middle, end, &c, &n);
  if (begun != 0) return begun;
  gm_vector u;
  const double r = gm_unitvector_build(&c, start, &u);
  // A width beyond R leaves no inner circle, so a plain sector is written instead, without the
  // inner arc type; a width equal to R still makes a ring.
  if (width > r)
    return gm_sectorface(model, centre, start, middle, end, start_edge_type, end_edge_type,
                         outer_arc_type);
  // One radius: T on the circle through S (a middle point already puts it
  // there).
  gm_point t = *end;
  // T is moved along C->T to distance R: T (0,20,0) about the origin with S (10,0,0) becomes
  // (0,10,0).
  if (!middle) {
    const gm_vector toEnd = {end->x - c.x, end->y - c.y, end->z - c.z};
    gm_point_move_v(&t, &c, &toEnd, r);
  }
  w.node(kKind, start_edge_type, c);
  w.node(kKind + 1, end_edge_type, n);
  w.node(kKind + 2, inner_arc_type, *start);
  w.node(kKind + 3, outer_arc_type, t);
  // S is stored as given, T after the move.
  w.node(kKind + 4, end_mode, width, 0, 0);
  return w.finish();
}

int gm_ringsectorface_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmRingSector f;
  std::vector<gm_point> outer, inner;
  if (!takeLists(src, index, segments, &f, &outer, &inner)) return -1;
  const int n = static_cast<int>(outer.size());
  GmRunWriter w(out);
  // n points per list give n - 1 quadrilaterals of four nodes; a failed reservation ends with the
  // writer's own status.
  if (!w.reserve(4 * (n - 1))) return w.finish();
  for (int i = 0; i + 1 < n; ++i) {
    // Only the first quadrilateral shows the start edge and only the last the end edge; the seams
    // between neighbours are invisible, so the faces join into one outline.
    w.node(GM_PFACE_FIRST, i == 0 ? f.start : kInvisible, inner[i]);
    w.node(GM_PFACE_MIDDLE, f.outer, outer[i]);
    w.node(GM_PFACE_MIDDLE, i == n - 2 ? f.end : kInvisible, outer[i + 1]);
    w.node(GM_PFACE_LAST, f.inner, inner[i + 1]);
  }
  return w.finish();
}

int gm_ringsectorface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmRingSector f;
  std::vector<gm_point> outer, inner;
  if (!takeLists(src, index, segments, &f, &outer, &inner)) return -1;
  const int n = static_cast<int>(outer.size());
  int flags = kMeshInside;
  if (f.start == kInvisible) flags |= kMeshFirstColumn;
  if (f.end == kInvisible) flags |= kMeshLastColumn;
  if (f.inner == kInvisible) flags |= kMeshFirstRow;
  if (f.outer == kInvisible) flags |= kMeshLastRow;
  int linetype = 0;
  // The mesh carries one line type: the first of start, end, inner and outer that is visible and
  // not 0, else 0.
  for (int type : {f.start, f.end, f.inner, f.outer})
    if (linetype == 0 && type != kInvisible && type != 0) linetype = type;
  // Header in the attributes of the first four nodes: line type, 2 rows, n columns, bits; a
  // quarter at 16 segments with all edges visible gives 1, 2, 5, 0x12.
  const int header[4] = {linetype, 2, n, flags};
  GmRunWriter w(out);
  if (!w.reserve(2 * n)) return w.finish();
  for (int k = 0; k < 2 * n; ++k) {
    const int kind = k == 0 ? GM_MESH_FIRST : k == 2 * n - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE;
    // Row one is the inner list, row two the outer.
    w.node(kind, k < 4 ? header[k] : 0, k < n ? inner[k] : outer[k - n]);
  }
  return w.finish();
}

int gm_ringsectorface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmRingSector f;
  std::vector<gm_point> outer, inner;
  if (!takeLists(src, index, segments, &f, &outer, &inner)) return -1;
  const int n = static_cast<int>(outer.size());
  GmRunWriter w(out);
  if (!w.reserve(2 * n + 2)) return w.finish();
  // Surface header of two rows of n points, then the face normal, then the inner and the outer
  // row.
  w.node(GM_SURFACE, 3, 2, n, 0);
  w.node(GM_SURFACE_NORMAL, 0, f.n);
  for (const gm_point &p : inner) w.node(GM_SURFACE_POINT, 0, p);
  for (const gm_point &p : outer) w.node(GM_SURFACE_POINT, 0, p);
  return w.finish();
}

int gm_ringsectorface_scale(const gm_cs *scale, gm_node *header) {
  // The width follows the factor gmScaleCircleRun gives for the run: in the tests a uniform scale
  // of 2 doubles it, and a stretch of 1, 3, 1 leaves it as it was.
  if (scale && header) header[4].x *= gmScaleCircleRun(*scale, header, nullptr);
  return 0;
}

// The builders' entry: the face, mesh and surface models read no flags.
const GmPrimitiveOps gmRingSectorFaceOps = {kKind,
                                            kRun,
                                            gmEdgepicEntry<gm_ringsectorface_edgepic>,
                                            gmModelEntry<gm_ringsectorface_facemodel>,
                                            gmModelEntry<gm_ringsectorface_meshmodel>,
                                            gmModelEntry<gm_ringsectorface_surfacemodel>,
                                            gm_ringsectorface_scale};
