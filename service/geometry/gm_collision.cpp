// Collision test of face models: every face of one model against every face
// of the other; a pair cuts where the pieces of both outlines on the line
// where their planes meet overlap.
#include "gm_collision.h"

#include <cmath>

#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_settings.h"
#include "gm_settings_state.h"

namespace {

// One planar face read out of a model: its normal, a pointer into the model's own node array at
// the face's first outline node, and the number of outline nodes (3 or 4, as nextFace accepts).
// The pointer stays valid only while that model's nodes are not changed.
struct Face {
  gm_vector normal;
  const gm_node *v;
  int count;
};

double dot(const gm_vector &a, const gm_vector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
gm_vector sub(const gm_point &a, const gm_point &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dist(const gm_point &a, const gm_point &b) {
  const gm_vector d = sub(a, b);
  return std::sqrt(dot(d, d));
}

// The next face from index *i: 0 found, 1 no more faces, -1 malformed (the
// warning is given with the model's number).
int nextFace(const gm_model *m, int *i, Face *f, int which) {
  // On a missing start or end node *i is left as it was and the caller gives up; on success *i
  // moves past the end node, so repeated calls walk the faces in order.
  int k = *i;
  while (k < m->count && m->nodes[k].kind != GM_PFACE_NORMAL) ++k;
  if (k >= m->count) return 1;
  f->normal = gmNodePoint(m->nodes[k]);
  if (k + 1 >= m->count || m->nodes[k + 1].kind != GM_PFACE_FIRST) {
    gm_warning(which == 1 ? "Polyface startpoint excepted(1)" : "Polyface startpoint excepted(2)");
    return -1;
  }
  int e = k + 1;
  while (e < m->count && m->nodes[e].kind != GM_PFACE_LAST) ++e;
  // n counts the outline nodes from the start node through the end node: a normal at k = 2 and an
  // end at e = 6 give n = 4, v at index 3 and *i = 7.
  const int n = e - k;
  if (e >= m->count || n < 3 || n > 4) {
    gm_warning(which == 1 ? "Polyface endpoint excepted(1)" : "Polyface endpoint excepted(2)");
    return -1;
  }
  f->v = m->nodes + k + 1;
  f->count = n;
  *i = e + 1;
  return 0;
}

// The two points where F's outline crosses the plane of G.
bool cutOutline(const Face &f, const Face &g, gm_point *x1, gm_point *x2) {
  const gm_settings &k = gmSettings();
  const gm_point q = gmNodePoint(g.v[0]);
  int found = 0;
  for (int e = 0; e < f.count; ++e) {
    // Edge e runs from the previous outline node to node e, so edge 0 closes the outline from the
    // last node back to the first.
    const gm_point a = gmNodePoint(f.v[e == 0 ? f.count - 1 : e - 1]);
    const gm_point b = gmNodePoint(f.v[e]);
    const gm_vector d = sub(b, a);
    const double len = std::sqrt(dot(d, d));
    if (len <= 0) continue;
    const double c = dot(d, g.normal) / len;
    // c is the edge direction's component along G's normal per unit of edge length; edges lying
    // nearly in G's plane are skipped, which also keeps the division below away from zero.
    if (std::fabs(c) < k.equAngleSin) continue;
    // t places the crossing on the line a + t*d where it meets the plane through G's first node;
    // the distance check after it keeps only crossings between a and b.
    const double t = dot(sub(q, a), g.normal) / dot(d, g.normal);
    const gm_point x = {a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
    if (dist(x, a) > len || dist(x, b) > len) continue;
    // A crossing within equPoint of the first one, as at a corner shared by two edges, is not
    // counted again; x1 may already be written when false is returned.
    if (found == 0) {
      *x1 = x;
      found = 1;
    } else if (dist(x, *x1) > k.equPoint) {
      *x2 = x;
      return true;
    }
  }
  return false;
}

// The overlap of [x1, x2] with [y1, y2] on their common line.
bool overlap(const gm_point &x1, const gm_point &x2, const gm_point &y1, const gm_point &y2,
             gm_point *a, gm_point *b) {
  // Both pieces lie on the line where the two planes meet, so positions are measured as distances
  // from x1, and behind marks points on the far side of x1 from x2. Example: x1 at 0, x2 at 4, y1
  // at 1 and y2 at 6 along the line give [y1, x2], from 1 to 4.
  const double tol = gmSettings().equPoint;
  const gm_vector u = sub(x2, x1);
  auto behind = [&](const gm_point &p) { return dot(sub(p, x1), u) < 0; };
  auto from = [&](const gm_point &p) { return dist(p, x1); };
  auto nearer = [&](const gm_point &p, const gm_point &q) { return from(p) <= from(q) ? p : q; };
  const double lx2 = from(x2);
  *a = x1;
  // When y1 or y2 lies at x1 within tol, there is an overlap only if the other end lies ahead;
  // merely touching at x1 gives false.
  if (from(y1) <= tol) {
    if (behind(y2)) return false;
    *b = nearer(x2, y2);
  } else if (from(y2) <= tol) {
    if (behind(y1)) return false;
    *b = nearer(x2, y1);
  } else if (behind(y1)) {
    if (behind(y2)) return false;
    *b = nearer(x2, y2);
  } else if (!behind(y2)) {
    // Both y ends lie ahead of x1: each one closer than x2 lies inside [x1, x2]; when neither
    // does, the pieces do not meet.
    const bool beyond1 = lx2 > from(y1), beyond2 = lx2 > from(y2);
    if (beyond1 && beyond2) {
      *a = y1;
      *b = y2;
    } else if (beyond1) {
      *a = y1;
      *b = x2;
    } else if (beyond2) {
      *a = y2;
      *b = x2;
    } else {
      return false;
    }
  } else {
    *b = nearer(x2, y1);
  }
  return true;
}

bool pairCuts(const Face &f, const Face &g, gm_model *result) {
  // Faces whose normals are nearly parallel are dropped before any crossing is computed.
  if (std::fabs(dot(f.normal, g.normal)) > gmSettings().equAngleCos) return false;
  gm_point x1, x2, y1, y2, a, b;
  // Each outline must cross the other face's plane in two distinct points; the cut is where those
  // two pieces overlap, and it is added to result as one line.
  if (!cutOutline(f, g, &x1, &x2) || !cutOutline(g, f, &y1, &y2)) return false;
  if (!overlap(x1, x2, y1, y2, &a, &b)) return false;
  gm_line(result, 1, &a, &b);
  return true;
}

bool hasBox(const gm_model *m) {
  return m->count >= 2 && m->nodes[0].kind == GM_BBOX_MIN && m->nodes[1].kind == GM_BBOX_MAX;
}

bool apart(const gm_model *a, const gm_model *b) {
  const gm_node &alo = a->nodes[0], &ahi = a->nodes[1], &blo = b->nodes[0], &bhi = b->nodes[1];
  // The comparisons use >=, so boxes that only touch count as apart.
  return blo.x >= ahi.x || alo.x >= bhi.x || blo.y >= ahi.y || alo.y >= bhi.y || blo.z >= ahi.z ||
         alo.z >= bhi.z;
}

}  // namespace

int gm_facemodel_collision_cmp(const gm_model *a, const gm_model *b, gm_model *result,
                               gm_point *centre) {
  // result is emptied right after the null checks, so on every later return it holds only what
  // this call added.
  if (!a || !b || !result) return -1;
  gm_model_release(result);
  if (a->count <= 0 || b->count <= 0) return 0;
  // A model of one node cannot hold the two box nodes.
  if (a->count == 1 || b->count == 1) return -1;
  if (!hasBox(a) || !hasBox(b)) {
    gm_warning("Missing bounding boxes");
    return -1;
  }
  // Faces start at node 2, after the box; a model A holding only its box has no face to test.
  if (apart(a, b) || a->count < 3) return 0;
  int cuts = 0, i = 2;
  Face f, g;
  for (;;) {
    const int rf = nextFace(a, &i, &f, 1);
    if (rf < 0) return -1;
    if (rf > 0) break;
    // B is scanned again from its first face for every face of A, so each pair is tested once; the
    // first malformed face in either model ends the whole test with -1.
    int j = 2;
    for (;;) {
      const int rg = nextFace(b, &j, &g, 2);
      if (rg < 0) return -1;
      if (rg > 0) break;
      if (pairCuts(f, g, result)) ++cuts;
    }
  }
  if (cuts == 0) return 0;
  // centre is the middle of the box around all cut lines and is written only when at least one
  // pair cuts: a single cut from (0.25,-0.5,0) to (0.25,0.5,0) gives (0.25,0,0).
  if (centre) {
    gm_point lo = {0, 0, 0}, hi = {0, 0, 0};
    gm_model_get_bounding_box(result, &lo, &hi);
    *centre = gm_point{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  }
  return 1;
}

int gm_model_collision_cmp(const gm_model *a, const gm_model *b, gm_model *result,
                           gm_point *centre) {
  if (!a || !b || !result) return -1;
  // The two face models are local and are released before returning, whatever the result code.
  gm_model fa = {}, fb = {};
  gm_model_create_facemodel(a, &fa, 3);
  gm_model_create_facemodel(b, &fb, 3);
  const int r = gm_facemodel_collision_cmp(&fa, &fb, result, centre);
  gm_model_release(&fa);
  gm_model_release(&fb);
  return r;
}
