// The ball segment: constructor, profile, face, mesh and surface models,
// scale, and its entry in the builders' dispatch table.
#include "gm_ballseg.h"

#include "gm_ballseg_run.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// The four nodes hold the base centre with A1, the axis V with A2, the reference W with the
// options, and a, h and the cut radius with A4, as gmReadBallsegRun reads them.
const int kRunLength = 4;
// takeSegment refuses fewer meridian segments, but only after the run has been taken.
const int kMinSegments = 3;
const int kFacet = GM_LT_FACET_EDGE;
enum { kHeader = 2571, kAxis = 2572, kReference = 2573, kSizes = 2574 };
// Mesh bits: 33 open, 97 closed (33 with 0x40).
const int kMeshBits = 33, kMeshClosed = 0x40;
// The attr of the surface's first normal node when it stands at the apex.
const int kSurfaceApexNormal = 1;
// A profile ring this close above the cut radius (in equal-point
// tolerances) is taken as the cut ring.
const double kCutReach = 5;

// The operations' common entry: the run taken and read, its profile for
// the meridian segment count of the options and its ring points built.
struct Segment {
  GmBallsegRun run;
  std::vector<GmBallsegRing> rings;
  std::vector<gm_point> points;
  int n;
  // Number of profile rings: ring 0 is the base, and ring K - 1 is the cut ring or the apex of
  // radius 0.
  int K() const { return static_cast<int>(rings.size()); }
  // Ring i's n points, laid back to back in points.
  const gm_point *ring(int i) const { return points.data() + static_cast<size_t>(i) * n; }
};

int takeSegment(const gm_model *src, int *index, short segments, Segment *s) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || segments < kMinSegments)
    return kRefused;
  s->run = gmReadBallsegRun(src->nodes + first);
  const double tol = gm_equpoint_tolerance();
  // A segment scaled flat has no sphere: nothing to draw.
  if (!(s->run.a > tol && s->run.h > tol)) return kRefused;
  s->n = segments;
  // With the fine profile the meridian arc is stepped at 2π / (2n) rather than 2π / n, giving
  // about twice as many rings.
  const int m = s->run.options & GM_BALLSEG_FINE_PROFILE ? 2 * segments : segments;
  if (!gmBallsegProfile(s->run, m, &s->rings) ||
      !gmBallsegRingPoints(s->run, s->rings, s->n, &s->points))
    return kOutOfMemory;
  return 0;
}

void faceNode(GmRunWriter &w, int i, int count, int linetype, const gm_point &p) {
  w.node(i == 0 ? GM_PFACE_FIRST : i == count - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE, linetype, p);
}

bool plainAttr(int a) { return a != 0 && a != GM_LT_HIDDEN && a != GM_LT_INVISIBLE; }

int meshAttr(const GmBallsegRun &r) {
  // Takes A1 if it is a plain linetype, else A2; failing both, hidden wins over invisible. For A1
  // = 0 and A2 = hidden the result is hidden.
  if (plainAttr(r.A1)) return r.A1;
  if (plainAttr(r.A2)) return r.A2;
  if (r.A1 == GM_LT_HIDDEN || r.A2 == GM_LT_HIDDEN) return GM_LT_HIDDEN;
  return GM_LT_INVISIBLE;
}

}  // namespace

GmBallsegRun gmReadBallsegRun(const gm_node *run) {
  GmBallsegRun s;
  s.P = nodePoint(run[0]);
  s.A1 = run[0].attr;
  s.V = nodePoint(run[1]);
  s.A2 = run[1].attr;
  s.W = nodePoint(run[2]);
  s.options = nodeFlags(run[2]);
  s.A4 = run[3].attr;
  s.a = run[3].x;
  s.h = run[3].y;
  const double tol = gm_equpoint_tolerance();
  // A cut within tolerance of the base radius, or beyond it, is dropped, leaving c = 0.
  s.c = run[3].z > s.a - tol ? 0 : run[3].z;
  s.cut = s.c > tol;
  // Radius of the sphere through the base circle of half-width a and the top at height h; for a =
  // 4 and h = 2, R = 20 / 4 = 5.
  s.R = (s.a * s.a + s.h * s.h) / (2 * s.h);
  // The sphere's centre lies on the axis, h - R from the base: -3 along V in that example.
  s.Q = addScaled(s.P, s.V, s.h - s.R);
  // The cap above a ring of radius c is R - sqrt(R² - c²) high; with R = 5 and c = 3 that is 1, so
  // hCut = 2 - 1 = 1.
  s.hCut = s.cut ? s.h - (s.R - std::sqrt(s.R * s.R - s.c * s.c)) : s.h;
  s.Pc = addScaled(s.P, s.V, s.hCut);
  return s;
}

bool gmBallsegProfile(const GmBallsegRun &s, int m, std::vector<GmBallsegRing> *rings) {
  // The meridian arc about Q in the plane across W, from P + a w over the
  // top to P - a w: at most half a circle, its points in pairs at equal
  // heights.
  const gm_vector w = unitCross(s.V, s.W);
  const gm_point start = addScaled(s.P, w, s.a), end = addScaled(s.P, w, -s.a);
  const double step = GM_2PI / m;
  std::vector<gm_point> A;
  if (!makeList(A, arcRoom(step))) return false;
  // k is the number of arc points written; A[0] is the start and A[k - 1] the end.
  const int k = gm_poly_arc(&s.Q, &s.W, &start, &end, step, A.data());
  try {
    rings->clear();
    rings->push_back(GmBallsegRing{s.P, s.a});
    const GmBallsegRing cutRing = {s.Pc, s.c};
    const double reach = s.c + kCutReach * gm_equpoint_tolerance();
    int i = 1;
    // A[i] and A[k - 1 - i] are mirror points at the same height, so their midpoint lies on the
    // axis and half their distance is the ring radius. The loop stops where the pairs meet.
    for (; i < k - 1 - i; ++i) {
      const gm_point &p = A[i], &q = A[k - 1 - i];
      double rho = length(sub(p, q)) * 0.5;
      // A squared radius of at most 1e-10 is taken as a point.
      if (rho * rho <= 1e-10) rho = 0;
      // The first ring that comes down to the cut radius is replaced by the exact cut ring, and
      // the profile ends there.
      if (s.cut && rho <= reach) {
        rings->push_back(cutRing);
        return true;
      }
      rings->push_back(GmBallsegRing{scale(add(p, q), 0.5), rho});
    }
    // Without a cut the last ring is a single point: the arc's middle point when k is odd,
    // otherwise the centre of the last pair's ring.
    if (s.cut)
      rings->push_back(cutRing);
    else if (i == k - 1 - i)  // the arc's middle point
      rings->push_back(GmBallsegRing{A[i], 0});
    else  // the pairs ran out without a middle point
      rings->push_back(GmBallsegRing{rings->back().centre, 0});
  } catch (const std::bad_alloc &) {
    // A failing push_back is reported as false, which takeSegment turns into kOutOfMemory.
    return false;
  }
  return true;
}

bool gmBallsegRingPoints(const GmBallsegRun &s, const std::vector<GmBallsegRing> &rings, int n,
                         std::vector<gm_point> *points) {
  if (!makeList(*points, rings.size() * n)) return false;
  for (size_t i = 0; i < rings.size(); ++i)
    gm_poly_circle(&rings[i].centre, rings[i].radius, &s.V, &s.W, points->data() + i * n, n);
  return true;
}

int gm_ballsegment_cutted(gm_model *model, const gm_point *base_centre, const gm_vector *axis,
                          const gm_vector *reference, double base_radius, double height,
                          double cut_radius, short base_linetype, short outline_linetype,
                          short cut_linetype, int options) {
  if (!model || !base_centre || !axis) return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Written so that non-numbers fail too.
  if (!(base_radius >= tol && height >= tol && cut_radius >= 0 && cut_radius <= base_radius - tol))
    return kRefused;
  gm_vector V = *axis, W;
  if (gm_vector_set_len(&V, 1.0) != 0) return kRefused;
  if (reference) {
    W = *reference;
    if (gm_vector_set_len(&W, 1.0) != 0) return kRefused;
    // The reference must be perpendicular to the axis within the contract's angle tolerance;
    // without a reference, a default normal to V is used.
    if (!(std::fabs(dot(V, W)) <= gmContractTolerances().angleSin)) return kRefused;
  } else {
    gm_vector_default_normal(&V, &W);
  }
  // A height above the base radius is clamped, so the segment is at most a hemisphere (h = a gives
  // R = a), matching the half-circle profile.
  if (height > base_radius) height = base_radius;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, base_linetype, *base_centre);
  w.node(kAxis, outline_linetype, V);
  w.node(kReference, options, W);
  // The base radius, height and cut radius go into the sizes node's point, in that order.
  w.node(kSizes, cut_linetype, base_radius, height, cut_radius);
  return w.finish();
}

int gm_ballsegment(gm_model *model, const gm_point *base_centre, const gm_vector *axis,
                   const gm_vector *reference, double base_radius, double height,
                   short base_linetype, short outline_linetype, int options) {
  // The uncut segment is a cut segment with radius 0 and an invisible cut linetype.
  return gm_ballsegment_cutted(model, base_centre, axis, reference, base_radius, height, 0,
                               base_linetype, outline_linetype, GM_LT_INVISIBLE, options);
}

int gm_ballsegment_facemodel(const gm_model *src, int *index, gm_model *out, short segments, int) {
  Segment s;
  if (const int taken = takeSegment(src, index, segments, &s)) return taken;
  const GmBallsegRun &r = s.run;
  const int n = s.n, K = s.K();
  GmRunWriter w(out);
  // n top faces plus n faces for each of the K - 2 bands, each face at most 4 nodes.
  w.reserve(4 * n * (K - 1));
  // The top: under the cut, quadrilaterals whose cut edges carry A4; at the
  // apex, triangles.
  const gm_point *below = s.ring(K - 2), *top = s.ring(K - 1);
  for (int j = 0; j < n; ++j) {
    // k wraps to 0 for the last meridian, closing the ring of faces.
    const int k = j + 1 < n ? j + 1 : 0;
    if (r.cut) {
      faceNode(w, 0, 4, kFacet, top[j]);
      faceNode(w, 1, 4, kFacet, below[j]);
      faceNode(w, 2, 4, kFacet, below[k]);
      faceNode(w, 3, 4, r.A4, top[k]);
    } else {
      // A radius-0 apex ring has all its points equal, so its centre stands for them and the face
      // is a triangle.
      faceNode(w, 0, 3, kFacet, s.rings[K - 1].centre);
      faceNode(w, 1, 3, kFacet, below[j]);
      faceNode(w, 2, 3, kFacet, below[k]);
    }
  }
  // Bands down to the base, whose edges carry A1.
  for (int i = K - 3; i >= 0; --i) {
    // Bands run from ring K - 3 down to ring 0, each between ring i + 1 and ring i; with K = 2
    // there are none.
    const gm_point *upper = s.ring(i + 1), *lower = s.ring(i);
    // Only in the lowest band does the node at lower[j], whose edge runs along the base ring, take
    // A1.
    const int e = i == 0 ? r.A1 : kFacet;
    for (int j = 0; j < n; ++j) {
      const int k = j + 1 < n ? j + 1 : 0;
      faceNode(w, 0, 4, kFacet, upper[j]);
      faceNode(w, 1, 4, e, lower[j]);
      faceNode(w, 2, 4, kFacet, lower[k]);
      faceNode(w, 3, 4, kFacet, upper[k]);
    }
  }
  return w.finish();
}

int gm_ballsegment_meshmodel(const gm_model *src, int *index, gm_model *out, short segments,
                             int flags) {
  Segment s;
  if (const int taken = takeSegment(src, index, segments, &s)) return taken;
  const int n = s.n, K = s.K();
  const bool closed = (flags & GM_BUILD_CLOSED_MESH) != 0;
  const int N = closed ? n : n + 1;
  // The first four vertices' attrs carry this header: linetype, K rows, N columns and the mesh
  // bits.
  const int header[4] = {meshAttr(s.run), K, N, closed ? kMeshBits | kMeshClosed : kMeshBits};
  GmRunWriter w(out);
  w.reserve(K * N);
  int written = 0;
  auto vertex = [&](const gm_point &p) {
    const int kind = written == 0           ? GM_MESH_FIRST
                     : written == K * N - 1 ? GM_MESH_LAST
                                            : GM_MESH_MIDDLE;
    w.node(kind, written < 4 ? header[written] : 0, p);
    ++written;
  };
  // Row 1: the apex repeated, or the cut ring; then the rings down to the base.
  for (int i = K - 1; i >= 0; --i) {
    const bool apex = i == K - 1 && !s.run.cut;
    // Column n of an open mesh repeats point 0; an apex row repeats the apex N times.
    for (int j = 0; j < N; ++j) vertex(apex ? s.rings[i].centre : s.ring(i)[j < n ? j : 0]);
  }
  return w.finish();
}

int gm_ballsegment_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments,
                                int) {
  Segment s;
  if (const int taken = takeSegment(src, index, segments, &s)) return taken;
  const GmBallsegRun &r = s.run;
  const int n = s.n, K = s.K();
  GmRunWriter w(out);
  w.reserve(n * K * 2 + 1);
  // The header has attr 2, with K rows and n columns in its point.
  w.node(GM_SURFACE, 2, K, n, 0);
  int from = K - 1;
  if (!r.cut) {
    const gm_point &apex = s.rings[K - 1].centre;
    for (int j = 0; j < n; ++j) {
      // Apex normals are the axis. Only the grid's first normal carries kSurfaceApexNormal; with a
      // cut, the first normal carries 0.
      w.node(GM_SURFACE_NORMAL, j == 0 ? kSurfaceApexNormal : 0, r.V);
      w.node(GM_SURFACE_POINT, 0, apex);
    }
    from = K - 2;
  }
  for (int i = from; i >= 0; --i)
    for (int j = 0; j < n; ++j) {
      const gm_point &p = s.ring(i)[j];
      // Ring normals point from the sphere centre Q through the point.
      w.node(GM_SURFACE_NORMAL, 0, unit(sub(p, r.Q)));
      w.node(GM_SURFACE_POINT, 0, p);
    }
  return w.finish();
}

int gm_ballsegment_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector V = nodePoint(run[1]), W = nodePoint(run[2]);
  // The third direction across the axis; together with W it spans the base plane.
  const gm_vector u = unitCross(V, W);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  // The lengths of the images of the axis, the reference and the third direction. Scaling x by 2,
  // y by 3 and z by 4, with V along z and W along x, gives LV = 4, LW = 2 and Lu = 3, so a and c
  // double and h grows fourfold.
  const double LV = scaledLength(*scale, V), LW = scaledLength(*scale, W),
               Lu = scaledLength(*scale, u);
  // The smaller factor across the axis keeps the base circular.
  const double across = LW < Lu ? LW : Lu;
  // The axis and reference are renormalised after the linear part is applied.
  setNodePoint(run[1], unit(linear(*scale, V)));
  setNodePoint(run[2], unit(linear(*scale, W)));
  run[3].x *= across;
  run[3].y *= LV;
  run[3].z *= across;
  return 0;
}

// The segment's dispatch entry, keyed by header kind 2571 with run length 4; the public functions
// serve directly as its builders.
const GmPrimitiveOps gmBallsegOps = {kHeader,
                                     kRunLength,
                                     gm_ballsegment_edgepic,
                                     gm_ballsegment_facemodel,
                                     gm_ballsegment_meshmodel,
                                     gm_ballsegment_surfacemodel,
                                     gm_ballsegment_scale};
