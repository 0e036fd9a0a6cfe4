// The polyface: constructors, its run, its normal, and its face, mesh and
// surface models.
#include "gm_pface.h"

#include <cmath>

#include "gm_pface_run.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_vector.h"

namespace {

const int kMinCorners = 3;
const int kBadArgument = -1;
const int kInvisible = GM_LT_INVISIBLE;

// Every corner pointer is checked before anything is written, so one null corner appends no node
// at all.
int appendCorners(gm_model *model, const gm_point *const *p, const int *types, int n) {
  for (int i = 0; i < n; ++i)
    if (!p[i]) return kBadArgument;
  GmRunWriter w(model);
  if (w.reserve(n))
    for (int i = 0; i < n; ++i) {
      const int kind = i == 0 ? GM_PFACE_FIRST : i == n - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE;
      w.node(kind, types[i], *p[i]);
    }
  return w.finish();
}

// A polyface can also be built one corner at a time by the start, middle and end calls.
int appendCorner(gm_model *model, int kind, const gm_point *p, int linetype) {
  if (!p) return kBadArgument;
  GmRunWriter w(model);
  w.node(kind, linetype, *p);
  return w.finish();
}

// One piece of a fan split from P0: corners ks[0..n) with their types.
void writePiece(GmRunWriter &w, const GmPfaceRun &run, const int *ks, const int *types, int n) {
  for (int i = 0; i < n; ++i) {
    const int kind = i == 0 ? GM_PFACE_FIRST : i == n - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE;
    w.node(kind, types[i], run.at(ks[i]));
  }
}

// Mesh bits of the polyface's meshes (gm_emitters.h).
enum {
  kMeshFirstRow = 0x01,
  kMeshInnerRows = 0x02,
  kMeshLastRow = 0x04,
  kMeshFirstColumn = 0x08,
  kMeshInnerColumns = 0x10,
  kMeshLastColumn = 0x20,
  kMeshAllHidden = 0x3F,
  kFanMeshInside = kMeshInnerRows | kMeshFirstColumn | kMeshInnerColumns  // 0x1A
};

// The mesh takes the first visible corner type, or invisible when every corner is invisible.
int meshLinetype(const GmPfaceRun &run) {
  for (int k = 0; k < run.count; ++k)
    if (run.type(k) != kInvisible) return run.type(k);
  return kInvisible;
}

// A triangle or quadrilateral becomes one two-by-two mesh whose fourth point repeats P0 for a
// triangle; each edge whose starting corner is invisible is hidden, and so is a triangle's
// degenerate closing edge.
void writeSmallMesh(GmRunWriter &w, const GmPfaceRun &run, int linetype) {
  const bool triangle = run.count == 3;
  int flags = 0;
  if (run.type(0) == kInvisible) flags |= kMeshFirstRow;
  if (run.type(1) == kInvisible) flags |= kMeshLastColumn;
  if (run.type(2) == kInvisible) flags |= kMeshLastRow;
  if (triangle || run.type(3) == kInvisible) flags |= kMeshFirstColumn;
  w.node(GM_MESH_FIRST, linetype, run.at(0));
  w.node(GM_MESH_MIDDLE, 2, run.at(1));
  w.node(GM_MESH_MIDDLE, 2, run.at(triangle ? 0 : 3));
  w.node(GM_MESH_LAST, flags, run.at(2));
}

// Rows (P0, Pr+1): a fan of triangles from P0.
void writeFanMesh(GmRunWriter &w, const GmPfaceRun &run, int linetype) {
  // For c = 5 the nodes are P0, P1, P0, P2, P0, P3, P0, P4, two per row over c-1 rows, which the
  // caller's reserve of 2(c-1) matches.
  const int c = run.count;
  // A polyface with no visible corner hides every mesh edge.
  int flags = kMeshAllHidden;
  if (linetype != kInvisible) {
    flags = kFanMeshInside;
    if (run.type(0) == kInvisible) flags |= kMeshFirstRow;
    if (run.type(c - 1) == kInvisible) flags |= kMeshLastRow;
    bool middleHidden = true;
    // The outer edges column is hidden only when every corner from P1 to Pc-2 is invisible.
    for (int k = 1; k <= c - 2; ++k) middleHidden = middleHidden && run.type(k) == kInvisible;
    if (middleHidden) flags |= kMeshLastColumn;
  }
  w.node(GM_MESH_FIRST, linetype, run.at(0));
  w.node(GM_MESH_MIDDLE, c - 1, run.at(1));
  w.node(GM_MESH_MIDDLE, 2, run.at(0));
  w.node(GM_MESH_MIDDLE, flags, run.at(2));
  for (int k = 3; k <= c - 1; ++k) {
    w.node(GM_MESH_MIDDLE, 0, run.at(0));
    w.node(k == c - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE, 0, run.at(k));
  }
}

}  // namespace

// The run runs from *index to the first GM_PFACE_LAST after it, or to the model's last node when
// none comes first; with FIRST, MIDDLE, LAST at nodes 0 to 2 it gives count 3 and moves the index
// to 3.
GmPfaceRun gmTakePfaceRun(const gm_model *src, int *index) {
  GmPfaceRun run = {nullptr, 0};
  if (!index) return run;
  const int first = *index;
  // A null model or an index out of range gives an empty run and moves the index on by one.
  if (!src || first < 0 || first >= src->count) {
    *index = first + 1;
    return run;
  }
  int last = first + 1;
  while (last < src->count - 1 && src->nodes[last].kind != GM_PFACE_LAST) ++last;
  if (last >= src->count) last = src->count - 1;
  run.corners = src->nodes + first;
  run.count = last - first + 1;
  *index = last + 1;
  return run;
}

int gm_pface_startpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendCorner(model, GM_PFACE_FIRST, p, linetype);
}

int gm_pface_midpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendCorner(model, GM_PFACE_MIDDLE, p, linetype);
}

int gm_pface_endpoint(gm_model *model, const gm_point *p, int linetype) {
  return appendCorner(model, GM_PFACE_LAST, p, linetype);
}

int gm_pface_3(gm_model *model, const gm_point *p0, int t0, const gm_point *p1, int t1,
               const gm_point *p2, int t2) {
  const gm_point *p[3] = {p0, p1, p2};
  const int t[3] = {t0, t1, t2};
  return appendCorners(model, p, t, 3);
}

int gm_pface_4(gm_model *model, const gm_point *p0, int t0, const gm_point *p1, int t1,
               const gm_point *p2, int t2, const gm_point *p3, int t3) {
  const gm_point *p[4] = {p0, p1, p2, p3};
  const int t[4] = {t0, t1, t2, t3};
  return appendCorners(model, p, t, 4);
}

int gm_pface_normal(const gm_node *corners, int c, gm_vector *normal) {
  // The normal uses the first corner whose direction from P1 is not parallel to the direction
  // between P1 and P0 within the cosine tolerance; -1 when all corners are collinear.
  if (!corners || !normal || c < kMinCorners) return -1;
  const GmPfaceRun run = {corners, c};
  const double cosTol = gmContractTolerances().angleCos;
  const gm_point p0 = run.at(0), p1 = run.at(1);
  gm_vector u0, ui;
  gm_unitvector_build(&p1, &p0, &u0);
  for (int i = 2; i < c; ++i) {
    const gm_point pi = run.at(i);
    gm_unitvector_build(&p1, &pi, &ui);
    if (std::fabs(gm_vector_dotproduct(&u0, &ui)) < cosTol) {
      gm_vector_crossproduct_normalized(&u0, &ui, normal);
      return 0;
    }
  }
  return -1;
}

int gm_pface_facemodel(const gm_model *src, int *index, gm_model *out) {
  const GmPfaceRun run = gmTakePfaceRun(src, index);
  const int c = run.count;
  if (c < kMinCorners) return -1;
  GmRunWriter w(out);
  // Up to four corners are copied as one face with their kinds and types kept.
  if (c <= 4) {
    if (w.reserve(c))
      for (int k = 0; k < c; ++k) w.node(run.corners[k].kind, run.type(k), run.at(k));
    return w.finish();
  }
  // Quadrilaterals (P0, Pk, Pk+1, Pk+2), a last triangle when one corner is
  // left; the diagonals back to P0 are invisible.
  if (!w.reserve(2 * c)) return w.finish();  // at most two nodes a corner
  for (int k = 1; k + 1 <= c - 1; k += 2) {
    const bool quad = k + 2 <= c - 1;
    const int last = quad ? k + 2 : k + 1;
    const int ks[4] = {0, k, k + 1, k + 2};
    // Only the first piece keeps P0's outgoing edge, and the edge back to P0 shows only where it
    // runs from Pc-1; every other diagonal is invisible.
    const int lastType = last == c - 1 ? run.type(c - 1) : kInvisible;
    const int types[4] = {k == 1 ? run.type(0) : kInvisible, run.type(k),
                          quad ? run.type(k + 1) : lastType, lastType};
    writePiece(w, run, ks, types, quad ? 4 : 3);
  }
  return w.finish();
}

int gm_pface_meshmodel(const gm_model *src, int *index, gm_model *out) {
  const GmPfaceRun run = gmTakePfaceRun(src, index);
  if (run.count < kMinCorners) return -1;
  const int linetype = meshLinetype(run);
  GmRunWriter w(out);
  if (run.count <= 4) {
    // A small polyface always writes exactly four mesh nodes, so four are reserved.
    if (w.reserve(4)) writeSmallMesh(w, run, linetype);
  } else if (w.reserve(2 * (run.count - 1))) {
    writeFanMesh(w, run, linetype);
  }
  return w.finish();
}

int gm_pface_surfacemodel(const gm_model *src, int *index, gm_model *out) {
  const GmPfaceRun run = gmTakePfaceRun(src, index);
  const int c = run.count;
  if (c < kMinCorners) return -1;
  gm_vector n;
  if (gm_pface_normal(run.corners, c, &n) != 0) return -1;
  // The surface takes the reversed normal.
  const gm_vector s = {-n.x, -n.y, -n.z};
  GmRunWriter w(out);
  // One header, one normal and the c points.
  if (!w.reserve(c + 2)) return w.finish();
  if (c == 4) {
    w.node(GM_SURFACE, 3, 2, 2, 0);
    w.node(GM_SURFACE_NORMAL, 0, s);
    // The quadrilateral's points are written in the order P0, P3, P1, P2.
    const int order[4] = {0, 3, 1, 2};
    for (int k : order) w.node(GM_SURFACE_POINT, 0, run.at(k));
    return w.finish();
  }
  // A triangle, or a fan about P0 over P1 ... Pc-1.
  w.node(GM_SURFACE, 5, 2, c - 1, 0);
  w.node(GM_SURFACE_NORMAL, 0, s);
  for (int k = 0; k < c; ++k) w.node(GM_SURFACE_POINT, 0, run.at(k));
  return w.finish();
}

// The builders' entry of the polyface: its operations read no segment
// count, step or flags, and it has no scale routine (its corners are scaled
// as points).
namespace {

int pfaceEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                 gm_model *shadow, short, double, int) {
  return gm_pface_edgepic(src, index, eye, edges, shadow);
}
int pfaceFaces(const gm_model *src, int *index, gm_model *out, short, int) {
  return gm_pface_facemodel(src, index, out);
}
int pfaceMesh(const gm_model *src, int *index, gm_model *out, short, int) {
  return gm_pface_meshmodel(src, index, out);
}
int pfaceSurface(const gm_model *src, int *index, gm_model *out, short, int) {
  return gm_pface_surfacemodel(src, index, out);
}

}  // namespace

// The run length is 0 because a polyface run has no fixed length and ends at its GM_PFACE_LAST
// corner.
const GmPrimitiveOps gmPfaceOps = {GM_PFACE_FIRST, 0,      pfaceEdgepic, pfaceFaces, pfaceMesh,
                                   pfaceSurface,   nullptr};
