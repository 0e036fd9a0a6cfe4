// The torus: constructor, read, face, mesh and surface models, scale, and
// its entry in the builders' dispatch table.
#include "gm_torus.h"

#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_torus_run.h"

using namespace gm_round;

namespace {

// A torus run is three nodes: the header with centre and linetype, the axis with flags, then the
// ring and tube radii.
const int kRunLength = 3;
enum { kHeader = 2591, kAxis = 2592, kSizes = 2593 };
// The low six bits are the mesh flags always set, and 0x40 is added for a closed mesh.
const int kMeshFlags = 0x3f, kMeshClosed = 0x40;

// The cross-section circle at ring point p (n points): about the ring's
// tangent, starting outwards from the centre.
void crossSection(const gm_torus_rec &t, const gm_point &p, int n, gm_point *out) {
  // u points from the centre out to the ring point, and w = axis × u runs along the ring's
  // tangent, which is the axis of the cross-section circle.
  const gm_vector u = unit(p - t.centre);
  const gm_vector w = unitCross(t.axis, u);
  gm_poly_circle(&p, t.tube_radius, &w, &u, out, n);
}

void ringPoints(const gm_torus_rec &t, int n, gm_point *out) {
  // The null start direction leaves the ring's first point to gm_poly_circle.
  gm_poly_circle(&t.centre, t.ring_radius, &t.axis, nullptr, out, n);
}

}  // namespace

int gm_torus(gm_model *model, const gm_point *centre, const gm_vector *axis, double ring_radius,
             double tube_radius, short linetype, int flags) {
  if (!model || !centre || !axis) return kRefused;
  const double tol = gm_equpoint_tolerance();
  if (!(ring_radius >= tol && tube_radius >= tol)) return kRefused;  // a non-number fails too
  gm_vector N = *axis;
  // An axis that cannot be set to length 1, such as a zero vector, is refused.
  if (gm_vector_set_len(&N, 1.0) != 0) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, linetype, *centre);
  w.node(kAxis, static_cast<short>(flags), N);
  w.node(kSizes, 0, ring_radius, tube_radius, 0);
  return w.finish();
}

int gm_torus_read(const gm_model *src, int *index, gm_torus_rec *rec) {
  int first;
  // gmTakeRun finds the three-node run at *index and gives its first position. The record is only
  // reset after the run is found.
  if (!index || !rec || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  *rec = gm_torus_rec();
  const gm_node *run = src->nodes + first;
  rec->centre = nodePoint(run[0]);
  rec->linetype = run[0].attr;
  // The stored axis is made unit again when read, so the record's axis is unit length.
  rec->axis = unit(nodePoint(run[1]));
  rec->flags = run[1].attr;
  rec->ring_radius = run[2].x;
  rec->tube_radius = run[2].y;
  return 0;
}

int gm_torus_facemodel(gm_model *out, short segments, const gm_torus_rec *rec) {
  const int n = segments;
  if (!rec || !segmentsFit(n)) return kRefused;
  // segmentsFit keeps n within these fixed arrays.
  gm_point ring[kMaxSegments], a[kMaxSegments], b[kMaxSegments];
  ringPoints(*rec, n, ring);
  GmRunWriter w(out);
  // Each of the n×n quads takes four nodes; for example, n = 16 gives 256 quads and 1024 nodes.
  if (!w.reserve(4 * n * n)) return w.finish();
  crossSection(*rec, ring[0], n, a);
  for (int i = 0; i < n; ++i) {
    // a holds the previous cross-section and b the next. The (i+1) % n wrap makes the last band
    // join the first.
    crossSection(*rec, ring[(i + 1) % n], n, b);
    for (int j = 0; j < n; ++j) {
      const gm_point face[4] = {a[j], a[(j + 1) % n], b[(j + 1) % n], b[j]};
      for (int k = 0; k < 4; ++k) faceNode(w, k, 4, GM_LT_FACET_EDGE, face[k]);
    }
    // The finished section becomes the start of the next band, so each ring point's circle is
    // computed once.
    for (int j = 0; j < n; ++j) a[j] = b[j];
  }
  return w.finish();
}

int gm_torus_meshmodel(gm_model *out, short segments, int flags, const gm_torus_rec *rec) {
  const int n = segments;
  if (!rec || !segmentsFit(n)) return kRefused;
  const bool closed = (flags & GM_BUILD_CLOSED_MESH) != 0;
  // An open mesh repeats each row's first point as its last column, and a closed one does not.
  // With n = 16, an open mesh has 17 × 17 = 289 nodes.
  const int perRow = closed ? n : n + 1;
  const int total = (n + 1) * perRow;
  gm_point ring[kMaxSegments], row[kMaxSegments];
  ringPoints(*rec, n, ring);
  GmRunWriter w(out);
  if (!w.reserve(total)) return w.finish();
  int written = 0;
  for (int i = 0; i <= n; ++i) {
    // Row n reuses ring point 0, so the last row repeats the first.
    crossSection(*rec, ring[i % n], n, row);
    for (int j = 0; j < perRow; ++j, ++written) {
      // The first four nodes carry the mesh header in attr: the linetype, the row count n+1, the
      // points per row, and the flags.
      int attr = 0;
      if (written == 0)
        attr = rec->linetype;
      else if (written == 1)
        attr = n + 1;
      else if (written == 2)
        attr = perRow;
      else if (written == 3)
        attr = closed ? kMeshFlags | kMeshClosed : kMeshFlags;
      const int kind = written == 0           ? GM_MESH_FIRST
                       : written == total - 1 ? GM_MESH_LAST
                                              : GM_MESH_MIDDLE;
      w.node(kind, attr, row[j % n]);
    }
  }
  return w.finish();
}

int gm_torus_surfacemodel(gm_model *out, short segments, const gm_torus_rec *rec) {
  const int n = segments;
  if (!rec || !segmentsFit(n)) return kRefused;
  gm_point ring[kMaxSegments], row[kMaxSegments];
  ringPoints(*rec, n, ring);
  GmRunWriter w(out);
  // There is one header node, and each of the n+1 rows has n normal/point pairs; n = 16 gives 545
  // nodes.
  if (!w.reserve(2 * n * (n + 1) + 1)) return w.finish();
  w.node(GM_SURFACE, 2, n + 1, n, 0);
  for (int i = 0; i <= n; ++i) {
    const gm_point &p = ring[i % n];
    crossSection(*rec, p, n, row);
    // Points are written from j = n-1 down to 0, each after its normal, which points away from the
    // ring point at the tube's centre.
    for (int j = n - 1; j >= 0; --j) {
      w.node(GM_SURFACE_NORMAL, 0, unit(row[j] - p));
      w.node(GM_SURFACE_POINT, 0, row[j]);
    }
  }
  return w.finish();
}

int gm_torus_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector N = nodePoint(run[1]);
  // U and W are two unit directions at right angles to the axis, and they show how the scale
  // stretches the ring's plane.
  const gm_vector U = defaultNormal(N);
  const gm_vector W = unitCross(N, U);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  setNodePoint(run[1], unit(linear(*scale, N)));
  // Both radii take the smaller of the two stretches, so under an unequal scale the torus keeps a
  // round tube. A scale of 2 along U and 3 along W doubles the radii.
  const double lu = scaledLength(*scale, U), lw = scaledLength(*scale, W);
  const double f = lu < lw ? lu : lw;
  run[2].x *= f;
  run[2].y *= f;
  return 0;
}

// The builders' entry: face, mesh and surface read the run into a record
// first; the edge picture reads it itself.
namespace {

// The trailing int is not used.
int torusEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                 gm_model *shadow, short segments, double step, int) {
  return gm_torus_edgepic(src, index, eye, edges, shadow, segments, step);
}
int torusFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_torus_rec rec;
  // A run that cannot be read is refused before anything is written to out.
  if (gm_torus_read(src, index, &rec) != 0) return kRefused;
  return gm_torus_facemodel(out, segments, &rec);
}
int torusMesh(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  gm_torus_rec rec;
  if (gm_torus_read(src, index, &rec) != 0) return kRefused;
  return gm_torus_meshmodel(out, segments, flags, &rec);
}
int torusSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_torus_rec rec;
  if (gm_torus_read(src, index, &rec) != 0) return kRefused;
  return gm_torus_surfacemodel(out, segments, &rec);
}

}  // namespace

// The table lists the header kind, the run length, the builders above, and the scale function.
const GmPrimitiveOps gmTorusOps = {kHeader,   kRunLength,   torusEdgepic,  torusFaces,
                                   torusMesh, torusSurface, gm_torus_scale};
