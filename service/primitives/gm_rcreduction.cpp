// The rectangular-to-circular reduction: constructor, read, geometry, face,
// mesh and surface models, scale, and its entry in the builders' dispatch
// table. The edge picture is in gm_rcreduction_edgepic.cpp.
#include "gm_rcreduction.h"

#include <cstring>

#include "gm_model.h"
#include "gm_pface.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// A run is six nodes in the order of the enum below: header with circle centre, circle normal,
// rectangle centre, rectangle normal, orientation, sizes; the constructor writes them and
// gm_rcreduction_read reads them by these offsets.
const int kRunLength = 6;
const int kFacet = GM_LT_FACET_EDGE;
const int kInvisible = GM_LT_INVISIBLE;
enum { kHeader = 2551, kCircleNormal, kRectCentre, kRectNormal, kOrientation, kSizes };

// At least 4 so that m = n / 4 is at least 1; at most GM_RCRED_MAX_POINTS so the ring fits its
// fixed array.
bool validSegments(short segments) { return segments >= 4 && segments <= GM_RCRED_MAX_POINTS; }

// The run's points: corners and ring of n points.
struct Points {
  gm_point c[4];
  gm_point ring[GM_RCRED_MAX_POINTS];
};

void buildPoints(const gm_rcreduction_params &r, int n, Points *p) {
  gm_rcreduction_geometry(&r, p->c, p->ring, n);
}

// Normal of the flat triangle on edge k.
gm_vector flatNormal(const Points &p, int k, int m) {
  // The triangle of edge k is corners k and k + 1 with ring point k * m, the first ring point of
  // that corner's fan in the face model; its normal is the edge direction crossed with the
  // direction to that ring point.
  const gm_point &a = p.c[k], &b = p.c[(k + 1) % 4];
  return unitCross(unit(sub(b, a)), unit(sub(p.ring[k * m], a)));
}

}  // namespace

int gm_rcreduction(gm_model *model, const gm_point *circle_centre, const gm_vector *circle_normal,
                   double diameter, const gm_point *rect_centre, const gm_vector *rect_normal,
                   const gm_vector *orientation, double width, double height, short linetype,
                   short flags) {
  if (!model || !circle_centre || !circle_normal || !rect_centre || !rect_normal || !orientation)
    return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Written as a negated test so that NaN sizes are refused too.
  if (!(diameter >= tol && width >= tol && height >= tol)) return kRefused;
  gm_vector N1 = *circle_normal, N2 = *rect_normal, W = *orientation;
  // Refused when any of the three directions cannot be made unit length.
  if (gm_vector_set_len(&N1, 1.0) != 0 || gm_vector_set_len(&N2, 1.0) != 0 ||
      gm_vector_set_len(&W, 1.0) != 0)
    return kRefused;
  // Without a width direction the rectangle has no corners.
  const gm_vector across =
      pt(W.y * N2.z - W.z * N2.y, W.z * N2.x - W.x * N2.z, W.x * N2.y - W.y * N2.x);
  // W parallel to N2 gives a zero cross product.
  if (dot(across, across) < 1e-10) return kRefused;
  // Both normals along the axis from the circle towards the rectangle.
  const gm_point &P1 = *circle_centre, &P2 = *rect_centre;
  // foot is P2 projected onto the circle axis, so toFoot is the offset along N1 from circle to
  // rectangle. For example, P1 at the origin, N1 (0,0,-1) and P2 (0,0,5) give R (0,0,1), and N1 is
  // flipped to (0,0,1). When the offset is below tolerance, only N2 is turned to agree with N1.
  const gm_point foot = addScaled(P1, N1, dot(sub(P2, P1), N1));
  const gm_vector toFoot = sub(foot, P1);
  if (dot(toFoot, toFoot) > 1e-10 && length(toFoot) >= tol) {
    const gm_vector R = unit(toFoot);
    if (dot(R, N1) < 0) N1 = neg(N1);
    if (dot(R, N2) < 0) N2 = neg(N2);
  } else if (dot(N1, N2) < 0) {
    N2 = neg(N2);
  }
  GmRunWriter w(model);
  w.reserve(kRunLength);
  // The line type rides on the header's attr and the flags on the circle normal's; the sizes node
  // keeps the diameter, which read halves into a radius.
  w.node(kHeader, linetype, P1);
  w.node(kCircleNormal, flags, N1);
  w.node(kRectCentre, 0, P2);
  w.node(kRectNormal, 0, N2);
  w.node(kOrientation, 0, W);
  w.node(kSizes, 0, diameter, width, height);
  return w.finish();
}

int gm_rcreduction_read(const gm_model *src, int *index, gm_rcreduction_params *rec) {
  if (!rec) return kRefused;
  // rec is zeroed before any check, so a refused read leaves it all zero.
  std::memset(rec, 0, sizeof *rec);
  int first;
  // gmTakeRun gives the run's first node in first; the header kind is checked before any field is
  // taken.
  if (!src || !index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const gm_node *run = src->nodes + first;
  if (run[0].kind != kHeader) return kRefused;
  rec->P1 = nodePoint(run[0]);
  rec->P2 = nodePoint(run[2]);
  rec->N1 = nodePoint(run[1]);
  rec->N2 = nodePoint(run[3]);
  rec->W = nodePoint(run[4]);
  rec->linetype = run[0].attr;
  rec->flags = run[1].attr;
  rec->radius = run[5].x * 0.5;
  rec->width = run[5].y;
  rec->height = run[5].z;
  return 0;
}

// V = W x N2 is the width direction and W the height direction. Corners go top-left, top-right,
// bottom-right, bottom-left, and edge k joins corner k to k + 1. For example, W (0,1,0), N2
// (0,0,1), width 4 and height 2 about the origin give V (1,0,0) and corners (-2,1), (2,1), (2,-1),
// (-2,-1).
void gm_rcreduction_geometry(const gm_rcreduction_params *rec, gm_point *corners, gm_point *ring,
                             int segments) {
  const gm_rcreduction_params &r = *rec;
  const gm_vector V = unitCross(r.W, r.N2);
  const double hw = r.width * 0.5, hh = r.height * 0.5;
  const gm_point top = addScaled(r.P2, r.W, hh), bottom = addScaled(r.P2, r.W, -hh);
  corners[0] = addScaled(top, V, -hw);
  corners[1] = addScaled(top, V, hw);
  corners[2] = addScaled(bottom, V, hw);
  corners[3] = addScaled(bottom, V, -hw);
  // Callers needing only the corners pass no ring or no segments.
  if (!ring || segments <= 0) return;
  // W projected into the circle's plane: ring point 0 lies towards edge 0.
  const gm_vector U = unitCross(unitCross(r.N1, r.W), r.N1);
  const gm_vector down = neg(r.N1);
  gm_poly_circle(&r.P1, r.radius, &down, &U, ring, segments);
}

// Each corner k writes the flat triangle of edge k and then m fan triangles from the next corner
// to consecutive ring points: 4 + 4m triangles of 3 nodes, so n = 16 gives 20 triangles and 60
// nodes. Only the rectangle edge and the ring chord carry an outline type; every other side is a
// facet edge.
int gm_rcreduction_facemodel(gm_model *out, short segments, const gm_rcreduction_params *rec) {
  if (!out || !rec || !validSegments(segments)) return kRefused;
  const int n = segments, m = n / 4;
  Points p;
  buildPoints(*rec, n, &p);
  const int rectType = rec->flags & GM_RCRED_RECT_NOT_OUTLINED ? kInvisible : rec->linetype;
  const int circleType = rec->flags & GM_RCRED_CIRCLE_NOT_OUTLINED ? kInvisible : rec->linetype;
  Outputs o(out);
  // On failure nothing has been written yet.
  if (gm_model_prealloc(out, 3 * (4 + 4 * m)) == kOutOfMemory) return kOutOfMemory;
  int i = 0;
  for (int k = 0; k < 4; ++k) {
    const gm_point &ck = p.c[k], &cn = p.c[(k + 1) % 4];
    // i % n wraps the last fan back to ring point 0.
    o.note(gm_pface_3(out, &ck, rectType, &cn, kFacet, &p.ring[i % n], kFacet));
    for (int f = 0; f < m; ++f, ++i)
      o.note(
          gm_pface_3(out, &cn, kFacet, &p.ring[(i + 1) % n], circleType, &p.ring[i % n], kFacet));
  }
  return o.finish();
}

// Two mesh rows of n + 5 columns, matched column by column. With n = 16 and m = 4, row 1 is corner
// 0 followed by corners 1, 2, 3 and 0 five times each, 21 nodes. Row 2 is ring 0 twice, then ring
// 1 to 15 with ring 4, 8 and 12 doubled, then ring 0 again, 21 nodes. Where a corner column meets
// a doubled ring point, the quad has two equal points and acts as the flat triangle.
int gm_rcreduction_meshmodel(gm_model *out, short segments, const gm_rcreduction_params *rec) {
  if (!out || !rec || !validSegments(segments)) return kRefused;
  const int n = segments, m = n / 4, columns = n + 5;
  Points p;
  buildPoints(*rec, n, &p);
  int word = 0x20;
  // Bits 0x01 and 0x04 of the flag word mark the unoutlined rectangle and circle.
  if (rec->flags & GM_RCRED_RECT_NOT_OUTLINED) word |= 0x01;
  if (rec->flags & GM_RCRED_CIRCLE_NOT_OUTLINED) word |= 0x04;
  GmRunWriter w(out);
  w.reserve(2 * columns);
  // The first three middle nodes carry rows, columns and the flag word.
  const int header[3] = {2, columns, word};
  int middle = 0;
  auto mid = [&](const gm_point &q) {
    w.node(GM_MESH_MIDDLE, middle < 3 ? header[middle] : 0, q), ++middle;
  };
  // Row 1: the rectangle, each corner once per column of its fan.
  w.node(GM_MESH_FIRST, rec->linetype, p.c[0]);
  // k % 4 brings corner 0 back as the last corner of row 1.
  for (int k = 1; k <= 4; ++k)
    for (int j = 0; j <= m; ++j) mid(p.c[k % 4]);
  // Row 2: the circle, the apexes twice so the quads fold into triangles.
  mid(p.ring[0]);
  mid(p.ring[0]);
  for (int i = 1; i < n; ++i) {
    mid(p.ring[i]);
    if (i == m || i == 2 * m || i == 3 * m) mid(p.ring[i]);
  }
  w.node(GM_MESH_LAST, 0, p.ring[0]);
  return w.finish();
}

// One header, then two rows of n + 4 normal-point pairs: 1 + 4(n + 4) = 4n + 17 nodes. Row 1
// doubles ring 0, m, 2m and 3m. Row 2 has corner 0 once, corners 1 to 3 m + 1 times each, and
// corner 0 m more times, which is 4m + 4 = n + 4 when n is a multiple of 4.
int gm_rcreduction_surfacemodel(gm_model *out, short segments, const gm_rcreduction_params *rec) {
  if (!out || !rec || !validSegments(segments)) return kRefused;
  const int n = segments, m = n / 4;
  Points p;
  buildPoints(*rec, n, &p);
  GmRunWriter w(out);
  w.reserve(4 * n + 17);
  w.node(GM_SURFACE, 2, 2.0, n + 4, 0);
  auto pair = [&](const gm_vector &normal, const gm_point &q) {
    w.node(GM_SURFACE_NORMAL, 0, normal);
    w.node(GM_SURFACE_POINT, 0, q);
  };
  // Row 1: the ring with radial normals, the apexes twice.
  for (int i = 0; i < n; ++i) {
    const gm_vector radial = unit(sub(p.ring[i], rec->P1));
    pair(radial, p.ring[i]);
    if (i == 0 || i == m || i == 2 * m || i == 3 * m) pair(radial, p.ring[i]);
  }
  // Row 2: the corners; the normal turns to the next flat triangle's half
  // way through each corner's fan.
  gm_vector current = flatNormal(p, 0, m);
  pair(current, p.c[0]);
  // Within a corner's pairs, the first ones keep the previous edge's triangle normal and the rest
  // use the next edge's. With m = 4, turnAt is 3, so pairs 0 to 2 of corner 1 use edge 0's normal
  // and pairs 3 and 4 use edge 1's.
  const int turnAt = (m + 1) / 2 + 1;
  for (int k = 1; k <= 4; ++k) {
    // Corner 0 already opened the row, so it gets m pairs at the end.
    const int pairs = k < 4 ? m + 1 : m;
    for (int j = 0; j < pairs; ++j) {
      if (j == turnAt) current = flatNormal(p, k % 4, m);
      pair(current, p.c[k % 4]);
    }
  }
  return w.finish();
}

// V is taken from the unscaled W and N2. Points move by the full transform; directions move by its
// linear part and are renormalised. Width scales by the factor along V, height by the factor along
// W, and the diameter by the smaller of the two.
int gm_rcreduction_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector N2 = nodePoint(run[3]), W = nodePoint(run[4]);
  const gm_vector V = unitCross(W, N2);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  setNodePoint(run[2], affine(*scale, nodePoint(run[2])));
  setNodePoint(run[1], unit(linear(*scale, nodePoint(run[1]))));
  setNodePoint(run[3], unit(linear(*scale, N2)));
  setNodePoint(run[4], unit(linear(*scale, W)));
  const double sV = scaledLength(*scale, V), sW = scaledLength(*scale, W);
  run[5].y *= sV;
  run[5].z *= sW;
  run[5].x *= sV < sW ? sV : sW;
  return 0;
}

// The builders' entry: each model operation reads the run first.
namespace {

// Reads the run at index and hands the record to op; a failed read is refused before op runs.
int withRecord(const gm_model *src, int *index, gm_model *out, short segments,
               int (*op)(gm_model *, short, const gm_rcreduction_params *)) {
  gm_rcreduction_params rec;
  if (gm_rcreduction_read(src, index, &rec) != 0) return kRefused;
  return op(out, segments, &rec);
}
int rcFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return withRecord(src, index, out, segments, gm_rcreduction_facemodel);
}
int rcMesh(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return withRecord(src, index, out, segments, gm_rcreduction_meshmodel);
}
int rcSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return withRecord(src, index, out, segments, gm_rcreduction_surfacemodel);
}

}  // namespace

// Pairs the header kind and run length with the operations above and with the edge picture from
// gm_rcreduction_edgepic.cpp; gm_primitive_catalogue.cpp registers it.
const GmPrimitiveOps gmRcreductionOps = {kHeader, kRunLength, gm_rcreduction_edgepic, rcFaces,
                                         rcMesh,  rcSurface,  gm_rcreduction_scale};
