// The polyface's edge picture and its occluder faces.
#include <cmath>

#include "gm_pface.h"
#include "gm_pface_run.h"
#include "gm_primitive_dispatch.h"
#include "gm_shadow.h"
#include "gm_vector.h"

namespace {

// A corner's line type belongs to the edge from that corner to the next; this value marks that
// edge as not drawn.
const int kInvisible = GM_LT_INVISIBLE;
// Occluder mode 0 groups the fan into quadrilaterals; any other mode gives triangles.
const int kQuadMode = 0;

gm_vector sub(const gm_point &a, const gm_point &b) {
  return gm_vector{a.x - b.x, a.y - b.y, a.z - b.z};
}

// One polyline from the start of the first visible edge to the end of the
// last visible edge; invisible edges between them stay with 99.
void writeOutline(GmRunWriter &w, const GmPfaceRun &run) {
  const int c = run.count;
  int j = 0;
  while (j < c - 1 && run.type(j) == kInvisible) ++j;
  int k = c - 1;
  while (k > j && run.type(k) == kInvisible) --k;
  w.node(GM_POLY_START, run.type(j), run.at(j));
  for (int m = j + 1; m <= k; ++m) w.node(GM_POLY_POINT, run.type(m), run.at(m));
  // The end is the corner after k, or P0 when k's edge is the closing one; for types {99,2,3,4}, j
  // = 1 and k = 3, so the line runs P1 P2 P3 and ends at P0.
  w.node(GM_POLY_END, 0, run.at(k == c - 1 ? 0 : k + 1));
}

// Seen edge-on: the visible edges whose outward direction from the
// corners' centroid does not point away from the viewer, as lines.
void writeEdgeOnEdges(GmRunWriter &w, const GmPfaceRun &run, const gm_vector &eye) {
  const int c = run.count;
  const double tol = gmContractTolerances().point;
  gm_point centre = {0, 0, 0};
  for (int m = 0; m < c; ++m) {
    const gm_point p = run.at(m);
    centre.x += p.x / c;
    centre.y += p.y / c;
    centre.z += p.z / c;
  }
  for (int m = 0; m < c; ++m) {
    if (run.type(m) == kInvisible) continue;
    // The last corner's edge closes back to P0.
    const gm_point a = run.at(m), b = run.at(m + 1 < c ? m + 1 : 0);
    gm_vector u;
    // Edges shorter than the point tolerance have no direction and are skipped.
    if (gm_unitvector_build(&a, &b, &u) < tol) continue;
    const gm_vector ac = sub(centre, a);
    const double along = gm_vector_dotproduct(&ac, &u);
    // Foot of the perpendicular from the centroid onto the edge's line.
    const gm_point foot = {a.x + along * u.x, a.y + along * u.y, a.z + along * u.z};
    gm_vector out;
    const double reach = gm_unitvector_build(&centre, &foot, &out);
    // out points from the centroid to the edge, so a non-positive dot with the view direction
    // keeps edges on the viewer's side; for the unit square viewed along +x, edge x = 1 gives out
    // (1,0,0), a dot of 1, and is dropped. A centroid on the edge's line has no outward direction,
    // so that edge is kept.
    if (reach <= tol || gm_vector_dotproduct(&out, &eye) <= 0) {
      w.node(GM_POLY_START, run.type(m), a);
      w.node(GM_POLY_END, 0, b);
    }
  }
}

// Each occluder takes P0 as its point, the shared normal, a zero box and the listed corners as
// vertices.
void writeOccluder(GmRunWriter &w, const GmPfaceRun &run, const gm_vector &n, const int *ks,
                   int count) {
  w.node(GM_SHADOW_POINT, 0, run.at(0));
  w.node(GM_SHADOW_NORMAL, 0, n);
  w.node(GM_SHADOW_BOXMIN, 0, 0, 0, 0);
  w.node(GM_SHADOW_BOXMAX, 0, 0, 0, 0);
  for (int i = 0; i < count; ++i) w.node(GM_SHADOW_VERTEX, 0, run.at(ks[i]));
}

void writeOccluders(GmRunWriter &w, const GmPfaceRun &run, const gm_vector &normal,
                    const gm_vector &eye, int mode) {
  const int c = run.count;
  gm_vector n = normal;
  // The normal is turned to point against the view direction.
  if (gm_vector_dotproduct(&n, &eye) > 0) n = gm_vector{-n.x, -n.y, -n.z};
  if (!w.reserve(7 * c)) return;  // at most one face of 4 + 3 nodes per corner
  // A triangle, or a quadrilateral in quad mode, is a single face.
  if (c == 3 || (c == 4 && mode == kQuadMode)) {
    const int ks[4] = {0, 1, 2, 3};
    writeOccluder(w, run, n, ks, c);
    return;
  }
  const int stride = mode == kQuadMode ? 2 : 1;
  // Fan about P0: with c = 5 in quad mode, k = 1 gives (0,1,2,3) and k = 3 has no k + 2, so it
  // gives (0,3,4); with c = 4 in triangle mode, the faces are (0,1,2) and (0,2,3).
  for (int k = 1; k + 1 <= c - 1; k += stride) {
    const bool quad = mode == kQuadMode && k + 2 <= c - 1;
    const int ks[4] = {0, k, k + 1, k + 2};
    writeOccluder(w, run, n, ks, quad ? 4 : 3);
  }
}

bool allInvisible(const GmPfaceRun &run) {
  for (int k = 0; k < run.count; ++k)
    if (run.type(k) != kInvisible) return false;
  return true;
}

}  // namespace

int gm_pface_shadow(const gm_node *corners, int c, const gm_vector *eye_dir, gm_model *shadow,
                    int mode) {
  gm_vector n;
  // A missing view direction, fewer than three corners or corners that give no normal return -1
  // before anything is written.
  if (!eye_dir || c < 3 || gm_pface_normal(corners, c, &n) != 0) return -1;
  GmRunWriter w(shadow);
  writeOccluders(w, GmPfaceRun{corners, c}, n, *eye_dir, mode);
  return w.finish();
}

int gm_pface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                     gm_model *shadow) {
  // index moves past the run even when the run is then rejected.
  const GmPfaceRun run = gmTakePfaceRun(src, index);
  if (run.count < 3 || !eye) return -1;
  // With no visible edge and no occluders wanted, there is nothing to write, which counts as
  // success.
  if (!shadow && allInvisible(run)) return 0;
  gm_vector n;
  if (gm_pface_normal(run.corners, run.count, &n) != 0) return -1;
  GmRunWriter ew(edges), sw(shadow);
  // A normal almost perpendicular to the view direction means the face is seen edge-on; only its
  // near edges are drawn, and no occluders are written.
  if (std::fabs(gm_vector_dotproduct(&n, &eye->dir)) < gmContractTolerances().angleSin) {
    writeEdgeOnEdges(ew, run, eye->dir);
    return ew.finish();
  }
  writeOutline(ew, run);
  if (shadow) writeOccluders(sw, run, n, eye->dir, kQuadMode);
  // A failure in either writer undoes both, so neither model keeps part of a face.
  if (ew.failed() || sw.failed()) {
    ew.rollback();
    sw.rollback();
    return -2;
  }
  return 0;
}
