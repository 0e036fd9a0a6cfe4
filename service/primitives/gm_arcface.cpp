// The arc face: constructor, face, mesh and surface models, scale, and its
// entry for the builders.
#include "gm_arcface.h"

#include <vector>

#include "gm_arcface_internal.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_internal.h"
#include "gm_vector.h"

namespace {

// Each arc face is a run of five nodes. Their kinds are kKind to kKind + 4, and they hold the
// centre, the normal, the point S, the point E, and the height in the x of the fifth node.
const int kRun = 5;
const int kKind = 2041;
const int kInvisible = GM_LT_INVISIBLE;

// Mesh bits (gm_emitters.h).
enum { kMeshFirstRow = 0x01, kMeshLastRow = 0x04, kMeshFirstColumn = 0x08, kMeshLastColumn = 0x20 };

// Returns p displaced by d along n. With a unit n, d = ±h/2 gives the top and bottom arcs of a
// band of height h.
gm_point moved(const gm_point &p, const gm_vector &n, double d) {
  return gm_point{p.x + d * n.x, p.y + d * n.y, p.z + d * n.z};
}

// The run at *index (moved past it) with its top and bottom arc at
// 2 pi / segments; false when the run does not fit.
bool takeLists(const gm_model *src, int *index, short segments, GmArcFace *f,
               std::vector<gm_point> *upper, std::vector<gm_point> *lower) {
  // A short run fails here, before any list is built, and the caller returns -1.
  if (!gmTakeArcFace(src, index, f)) return false;
  // The top arc is the arc through C, S and E moved by +h/2 along N, and the bottom arc is the
  // same arc moved by -h/2. Both use one step, so a quarter band at 16 segments gets a 22.5° step.
  const double j = f->h * 0.5, step = gmFaceStep(segments);
  *upper = gmArcList(moved(f->c, f->n, j), f->n, moved(f->s, f->n, j), moved(f->e, f->n, j), step);
  *lower =
      gmArcList(moved(f->c, f->n, -j), f->n, moved(f->s, f->n, -j), moved(f->e, f->n, -j), step);
  return true;
}

}  // namespace

bool gmTakeArcFace(const gm_model *src, int *index, GmArcFace *f) {
  // Returns the five nodes at *index, or null when fewer than five are left.
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return false;
  f->c = gm_point{run[0].x, run[0].y, run[0].z};
  f->n = gm_vector{run[1].x, run[1].y, run[1].z};
  f->s = gm_point{run[2].x, run[2].y, run[2].z};
  f->e = gm_point{run[3].x, run[3].y, run[3].z};
  f->h = run[4].x;
  // The attrs are read crossed. atE comes from the node that holds S and atS from the node that
  // holds E, which matches the order gm_arcface writes them in.
  f->top = run[0].attr;
  f->bottom = run[1].attr;
  f->atE = run[2].attr;
  f->atS = run[3].attr;
  f->silhouette = run[4].attr;
  return true;
}

int gm_arcface(gm_model *model, const gm_point *centre, const gm_point *start,
               const gm_point *middle, const gm_point *end, double h, int top_attr, int bottom_attr,
               int end_edge_attr, int start_edge_attr, int silhouette_attr) {
  GmRunWriter w(model);
  gm_point c;
  gm_vector n;
  // Works out C and the unit normal N from either the centre or a middle point. Any nonzero result
  // is returned unchanged: -1 when the points give no arc, -2 when nothing can be written.
  const int begun = gmBeginArcRun(w, kRun, centre, start, middle, end, &c, &n);
  if (begun != 0) return begun;
  w.node(kKind, top_attr, c);
  w.node(kKind + 1, bottom_attr, n);
  // end_edge_attr goes on the S node and start_edge_attr on the E node, as gmTakeArcFace expects
  // when it reads them back.
  w.node(kKind + 2, end_edge_attr, *start);
  w.node(kKind + 3, start_edge_attr, *end);
  // The height is stored in x with y and z zero, so a band of height 4 gives (4,0,0).
  w.node(kKind + 4, silhouette_attr, h, 0, 0);
  return w.finish();
}

int gm_arcface_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmArcFace f;
  std::vector<gm_point> upper, lower;
  if (!takeLists(src, index, segments, &f, &upper, &lower)) return -1;
  const int m = static_cast<int>(lower.size());
  GmRunWriter w(out);
  // Each of the m-1 steps gives one quadrilateral of four nodes: top corner, S-side corner, bottom
  // corner, E-side corner. If the reserve fails, the result of finish is returned and nothing is
  // written.
  if (!w.reserve(4 * (m - 1))) return w.finish();
  for (int i = 0; i + 1 < m; ++i) {
    w.node(GM_PFACE_FIRST, f.top, upper[i + 1]);
    w.node(GM_PFACE_MIDDLE, i == 0 ? f.atS : GM_LT_FACET_EDGE, upper[i]);
    w.node(GM_PFACE_MIDDLE, f.bottom, lower[i]);
    w.node(GM_PFACE_LAST, i + 1 == m - 1 ? f.atE : GM_LT_FACET_EDGE, lower[i + 1]);
  }
  return w.finish();
}

int gm_arcface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmArcFace f;
  std::vector<gm_point> upper, lower;
  if (!takeLists(src, index, segments, &f, &upper, &lower)) return -1;
  const int m = static_cast<int>(lower.size());
  // Picks the first attr among top, bottom, atS and atE that is not invisible. If all four are
  // invisible, the silhouette attr is used.
  int linetype = kInvisible;
  for (int type : {f.top, f.bottom, f.atS, f.atE})
    if (linetype == kInvisible) linetype = type;
  if (linetype == kInvisible) linetype = f.silhouette;
  int flags = 0;
  // Each invisible edge sets one bit. With the arcs and both edges invisible, the flags are 0x2D.
  if (f.atE == kInvisible) flags |= kMeshFirstRow;
  if (f.atS == kInvisible) flags |= kMeshLastRow;
  if (f.bottom == kInvisible) flags |= kMeshFirstColumn;
  if (f.top == kInvisible) flags |= kMeshLastColumn;
  // The header is not a separate node. Its four values go into the attrs of the first four mesh
  // nodes, and every later node gets attr 0.
  const int header[4] = {linetype, m, 2, flags};
  GmRunWriter w(out);
  if (!w.reserve(2 * m)) return w.finish();
  int k = 0;
  // Rows run from E back to S, each row a bottom point then a top point. For m = 5 this gives 10
  // nodes, with k = 0 marked first and k = 9 marked last.
  for (int i = m - 1; i >= 0; --i) {
    for (const gm_point &p : {lower[i], upper[i]}) {
      const int kind = k == 0 ? GM_MESH_FIRST : k == 2 * m - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE;
      w.node(kind, k < 4 ? header[k] : 0, p);
      ++k;
    }
  }
  return w.finish();
}

int gm_arcface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmArcFace f;
  std::vector<gm_point> upper, lower;
  if (!takeLists(src, index, segments, &f, &upper, &lower)) return -1;
  const int m = static_cast<int>(lower.size());
  const gm_point bottomCentre = moved(f.c, f.n, -f.h * 0.5);
  std::vector<gm_vector> normals(lower.size());
  for (int i = 0; i < m; ++i) {
    // The top row is rebuilt as the bottom row moved by the full height h along N.
    upper[i] = moved(lower[i], f.n, f.h);
    // Each normal is the unit radial direction from the bottom centre to its bottom point. The top
    // row reuses the same normals.
    gm_unitvector_build(&bottomCentre, &lower[i], &normals[i]);
  }
  GmRunWriter w(out);
  if (!w.reserve(4 * m + 1)) return w.finish();
  // The header node is followed by the top row and then the bottom row, each point preceded by its
  // normal, giving 4m + 1 nodes.
  w.node(GM_SURFACE, 1, 2.0, m, 0);
  for (const std::vector<gm_point> *row : {&upper, &lower})
    for (int i = 0; i < m; ++i) {
      w.node(GM_SURFACE_NORMAL, 0, normals[i]);
      w.node(GM_SURFACE_POINT, 0, (*row)[i]);
    }
  return w.finish();
}

int gm_arcface_scale(const gm_cs *scale, gm_node *header) {
  // A null scale or a null header is a no-op that still returns 0.
  if (!scale || !header) return 0;
  double stretch = 0;
  gmScaleCircleRun(*scale, header, &stretch);
  // Only the height is multiplied by stretch. In the tests, scaling by (2,2,3) turns h = 4 into
  // 12.
  header[4].x *= stretch;
  return 0;
}

// The builders' entry: the face, mesh and surface models read no flags.
const GmPrimitiveOps gmArcFaceOps = {kKind,
                                     kRun,
                                     gm_arcface_edgepic,
                                     gmModelEntry<gm_arcface_facemodel>,
                                     gmModelEntry<gm_arcface_meshmodel>,
                                     gmModelEntry<gm_arcface_surfacemodel>,
                                     gm_arcface_scale};
