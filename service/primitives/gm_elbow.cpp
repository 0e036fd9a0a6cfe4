// The elbow: constructor, the points along its centre line, face, mesh and
// surface models, scale, and its entry in the builders' dispatch table.
#include "gm_elbow.h"

#include <cmath>

#include "gm_emitters.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 4;
const int kMinSegments = 3;
enum { kHeader = 2541, kLeg1 = 2542, kLeg2 = 2543, kSizes = 2544 };

// The leg angles an elbow may have: 3.6 to 179.5 degrees.
const double kMinLegAngle = 0.0628318530717958;
const double kMaxLegAngle = 3.1328660073298185;

struct ElbowRun {
  gm_point P;
  int linetype;
  gm_vector D1, D2;
  int flags;
  double diameter, legLength;
};

ElbowRun readRun(const gm_node *run) {
  ElbowRun e;
  e.P = nodePoint(run[0]);
  e.linetype = run[0].attr;
  e.D1 = nodePoint(run[1]);
  e.flags = nodeFlags(run[1]);
  e.D2 = nodePoint(run[2]);
  e.diameter = run[3].x;
  e.legLength = run[3].y;
  return e;
}

// The centre line sampled at n points equally spaced in angle from S to E,
// with the tangents that follow it; the bend centre and radius.
struct AxisPoints {
  std::vector<gm_point> points;
  std::vector<gm_vector> tangents;
  gm_point centre;
  double bendRadius, legAngle;
};

// 0; -1 for a leg length or bend radius below the point tolerance, -2 for
// a leg angle out of range, -3 when memory is short.
int axisPoints(const ElbowRun &e, const gm_vector &K, int n, AxisPoints *a) {
  const double tol = gm_equpoint_tolerance();
  const double b = e.legLength;
  if (!(b >= tol)) return -1;
  a->legAngle = acosClamped(dot(e.D1, e.D2));
  if (!(a->legAngle >= kMinLegAngle && a->legAngle <= kMaxLegAngle)) return -2;
  try {
    a->points.resize(n);
    a->tangents.resize(n);
  } catch (const std::bad_alloc &) {
    return -3;
  }
  const gm_point S = addScaled(e.P, e.D1, b), E = addScaled(e.P, e.D2, b);
  a->points[0] = S;
  a->points[n - 1] = E;
  a->tangents[0] = neg(e.D1);
  a->tangents[n - 1] = e.D2;
  const double R = std::tan(a->legAngle * 0.5) * b;
  a->bendRadius = R;
  if (!(R >= tol)) return -1;
  a->centre = addScaled(S, unitCross(K, e.D1), R);
  if (n > 2) {
    // Stations on the chord S-E whose directions from the centre split the
    // bend into equal angles.
    const double delta = (GM_PI - a->legAngle) / (n - 1);
    const double h = (GM_PI - a->legAngle) * 0.5;
    const double c = length(sub(E, S)) * 0.5;
    const double along = c / std::tan(h);
    double phi = 0;
    for (int k = 1; k < n - 1; ++k) {
      phi += delta;
      const double j = h > phi ? c - std::tan(h - phi) * along : c + std::tan(phi - h) * along;
      gm_point Q;
      gm_point_move_p(&Q, &S, &E, j);
      gm_point_move_p(&a->points[k], &a->centre, &Q, R);
      a->tangents[k] = unitCross(unit(sub(a->points[k], a->centre)), K);
    }
  }
  return 0;
}

// The number of cross-section circles: 5 to 10.
int circleCount(double diameter, double legLength) {
  if (diameter >= legLength) return 5;
  const double n = std::floor(0.5 * legLength / diameter + 5.0001);
  return n > 10 ? 10 : static_cast<int>(n);
}

// The run taken by a model operation, its centre line sampled at n circles
// of tube radius r, K = unit(D1 x D2).
struct Elbow {
  ElbowRun run;
  gm_vector K;
  AxisPoints axis;
  int n;
  double r;
};

// Operation entry of the model operations. 0, or the result the operation
// answers at once.
int takeElbow(const gm_model *src, int *index, short segments, Elbow *t) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || segments < kMinSegments)
    return kRefused;
  const ElbowRun &e = t->run = readRun(src->nodes + first);
  if (!(e.diameter >= gm_equpoint_tolerance())) return kRefused;
  t->K = unitCross(e.D1, e.D2);
  t->n = circleCount(e.diameter, e.legLength);
  t->r = e.diameter * 0.5;
  const int sampled = axisPoints(e, t->K, t->n, &t->axis);
  return sampled == -3 ? kOutOfMemory : sampled ? kRefused : 0;
}

// The cross-section circle i: `segments` points about its tangent, from K,
// so that corresponding points of successive circles line up.
bool circle(const AxisPoints &a, const gm_vector &K, double r, int i, int segments,
            std::vector<gm_point> &ring) {
  if (!makeList(ring, segments)) return false;
  gm_poly_circle(&a.points[i], r, &a.tangents[i], &K, ring.data(), segments);
  return true;
}

}  // namespace

int gm_elbow(gm_model *model, const gm_point *corner, const gm_vector *leg1, const gm_vector *leg2,
             double diameter, double leg_length, short linetype, int flags) {
  if (!model || !corner || !leg1 || !leg2) return kRefused;
  const double tol = gm_equpoint_tolerance();
  if (!(diameter >= tol && leg_length >= tol)) return kRefused;  // a non-number fails too
  gm_vector D1 = *leg1, D2 = *leg2;
  if (gm_vector_set_len(&D1, 1.0) != 0 || gm_vector_set_len(&D2, 1.0) != 0) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, linetype, *corner);
  w.node(kLeg1, static_cast<short>(flags), D1);
  w.node(kLeg2, 0, D2);
  w.node(kSizes, 0, diameter, leg_length, 0);
  return w.finish();
}

int gm_elbow_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  Elbow t;
  if (const int taken = takeElbow(src, index, segments, &t)) return taken;
  const ElbowRun &e = t.run;
  const AxisPoints &a = t.axis;
  const int n = t.n;
  const double r = t.r;
  const short invisible = GM_LT_INVISIBLE;
  const short startType =
      e.flags & GM_ELBOW_START_NOT_DRAWN ? invisible : static_cast<short>(e.linetype);
  const short endType =
      e.flags & GM_ELBOW_END_NOT_DRAWN ? invisible : static_cast<short>(e.linetype);
  Outputs o(out);
  for (int i = 0; i + 1 < n; ++i) {
    o.note(gm_faces_between_circles(
        out, &a.points[i], &a.tangents[i], r, i == 0 ? startType : invisible, &a.points[i + 1],
        &a.tangents[i + 1], r, i == n - 2 ? endType : invisible, GM_LT_FACET_EDGE, segments));
  }
  return o.finish();
}

int gm_elbow_meshmodel(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  Elbow t;
  if (const int taken = takeElbow(src, index, segments, &t)) return taken;
  const ElbowRun &e = t.run;
  const AxisPoints &a = t.axis;
  const gm_vector &K = t.K;
  const int n = t.n;
  const double r = t.r;
  const bool closed = (flags & GM_BUILD_CLOSED_MESH) != 0;
  int meshFlags = 0x22;
  if (e.flags & GM_ELBOW_START_NOT_DRAWN) meshFlags |= 0x01;
  if (e.flags & GM_ELBOW_END_NOT_DRAWN) meshFlags |= 0x04;
  if (e.linetype == GM_LT_INVISIBLE) meshFlags |= 0x18;
  if (closed) meshFlags |= 0x40;
  const int perRow = closed ? segments : segments + 1;
  GmRunWriter w(out);
  w.reserve(n * perRow);
  std::vector<gm_point> ring;
  int written = 0;
  for (int i = 0; i < n; ++i) {
    if (!circle(a, K, r, i, segments, ring)) {
      w.rollback();
      return kOutOfMemory;
    }
    for (int k = 0; k < perRow; ++k, ++written) {
      const gm_point &p = ring[k < segments ? k : 0];
      // The second to fourth nodes carry the rows, the points per row and
      // the mesh flags.
      const int attr = written == 0   ? e.linetype
                       : written == 1 ? n
                       : written == 2 ? perRow
                       : written == 3 ? meshFlags
                                      : 0;
      const int kind = written == 0                ? static_cast<int>(GM_MESH_FIRST)
                       : written == n * perRow - 1 ? static_cast<int>(GM_MESH_LAST)
                                                   : static_cast<int>(GM_MESH_MIDDLE);
      w.node(kind, attr, p);
    }
  }
  return w.finish();
}

int gm_elbow_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  Elbow t;
  if (const int taken = takeElbow(src, index, segments, &t)) return taken;
  const AxisPoints &a = t.axis;
  const gm_vector &K = t.K;
  const int n = t.n;
  const double r = t.r;
  GmRunWriter w(out);
  w.reserve(2 * n * segments + 1);
  w.node(GM_SURFACE, 2, n, segments, 0);
  std::vector<gm_point> ring;
  for (int i = n - 1; i >= 0; --i) {
    if (!circle(a, K, r, i, segments, ring)) {
      w.rollback();
      return kOutOfMemory;
    }
    for (const gm_point &p : ring) {
      w.node(GM_SURFACE_NORMAL, 0, unit(sub(p, a.points[i])));
      w.node(GM_SURFACE_POINT, 0, p);
    }
  }
  return w.finish();
}

int gm_elbow_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector D1 = nodePoint(run[1]), D2 = nodePoint(run[2]);
  const gm_vector Wn = unitCross(D1, D2);
  const gm_vector U1 = unitCross(D1, Wn), U2 = unitCross(D2, Wn);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  const double s1 = scaledLength(*scale, D1), s2 = scaledLength(*scale, D2);
  setNodePoint(run[1], unit(linear(*scale, D1)));
  setNodePoint(run[2], unit(linear(*scale, D2)));
  run[3].y *= s1 < s2 ? s1 : s2;
  double across = scaledLength(*scale, Wn);
  const double a1 = scaledLength(*scale, U1), a2 = scaledLength(*scale, U2);
  if (a1 < across) across = a1;
  if (a2 < across) across = a2;
  run[3].x *= across;
  return 0;
}

// The builders' entry of the elbow: the face and surface models read no
// builder flags.
namespace {

int elbowFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return gm_elbow_facemodel(src, index, out, segments);
}
int elbowSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return gm_elbow_surfacemodel(src, index, out, segments);
}

}  // namespace

const GmPrimitiveOps gmElbowOps = {kHeader,       kRunLength,         gm_elbow_edgepic,
                                   elbowFaces,    gm_elbow_meshmodel, elbowSurface,
                                   gm_elbow_scale};
