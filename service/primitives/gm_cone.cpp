// The cone reduction: constructor, read, facet shadow, face, mesh and
// surface models, scale, and its entry in the builders' dispatch table.
#include "gm_cone.h"

#include "gm_circface.h"
#include "gm_emitters.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_shadow.h"

using namespace gm_round;

namespace {

// The run is five nodes: centre1 with the line type, normal1 with the flags, centre2, normal2, and
// the sizes node with both diameters.
const int kRunLength = 5;
enum { kHeader = 2511, kNormal1 = 2512, kCentre2 = 2513, kNormal2 = 2514, kSizes = 2515 };

// The end rings from the default normals of N1 and N2, the second turned to
// the side of the first (facet shadow and mesh).
void facetRings(const gm_creduction_rec &r, int n, gm_point *ring1, gm_point *ring2) {
  gm_vector U1 = defaultNormal(r.normal1);
  const gm_vector U2 = defaultNormal(r.normal2);
  // U1 is flipped when it lies more than 90 degrees from U2, so point i of both rings starts on
  // the same side and the facets do not twist.
  if (gm_vector_angle(&U1, &U2) > GM_HALF_PI) U1 = -U1;
  gm_poly_circle(&r.centre1, r.radius1, &r.normal1, &U1, ring1, n);
  gm_poly_circle(&r.centre2, r.radius2, &r.normal2, &U2, ring2, n);
}

short endType(const gm_creduction_rec &r, int notOutlined) {
  return (r.flags & notOutlined) ? static_cast<short>(GM_LT_INVISIBLE) : r.linetype;
}

}  // namespace

int gm_creduction(gm_model *model, const gm_point *centre1, const gm_vector *normal1,
                  double diameter1, const gm_point *centre2, const gm_vector *normal2,
                  double diameter2, short linetype, short flags) {
  if (!model || !centre1 || !normal1 || !centre2 || !normal2) return kRefused;
  const double tol = gm_equpoint_tolerance();
  const gm_point gap = *centre2 - *centre1;
  if (dot(gap, gap) < tol * tol) {
    // Coincident centres give a flat ring in the first end's plane, before any diameter or normal
    // check. Diameters 6 and 10 give inner radius 3 and outer radius 5, and a NaN on either side
    // makes the first diameter the inner one.
    const bool firstSmaller = !(diameter1 > diameter2);
    const double inner = (firstSmaller ? diameter1 : diameter2) * 0.5;
    const double outer = (firstSmaller ? diameter2 : diameter1) * 0.5;
    return gm_cface(model, centre1, normal1, inner, outer, linetype, linetype);
  }
  if (!(diameter1 >= tol && diameter2 >= tol)) return kRefused;
  gm_vector N1 = *normal1, N2 = *normal2;
  // Zero normals are refused because their length cannot be set to one.
  if (gm_vector_set_len(&N1, 1.0) != 0 || gm_vector_set_len(&N2, 1.0) != 0) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, linetype, *centre1);
  w.node(kNormal1, flags, N1);
  w.node(kCentre2, 0, *centre2);
  w.node(kNormal2, 0, N2);
  // Diameters are stored and are halved by the read.
  w.node(kSizes, 0, diameter1, diameter2, 0);
  return w.finish();
}

int gm_creduction_read(const gm_model *src, int *index, gm_creduction_rec *rec) {
  int first;
  if (!index || !rec || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const gm_node *run = src->nodes + first;
  // Unlike a bare run length check, this also refuses a run that is not headed by a cone node.
  if (run[0].kind != kHeader) return kRefused;
  *rec = gm_creduction_rec();
  rec->centre1 = nodePoint(run[0]);
  rec->linetype = run[0].attr;
  rec->normal1 = nodePoint(run[1]);
  rec->flags = run[1].attr;
  rec->centre2 = nodePoint(run[2]);
  rec->normal2 = nodePoint(run[3]);
  rec->radius1 = run[4].x * 0.5;
  rec->radius2 = run[4].y * 0.5;
  // Both tilts are measured against the axis from centre1 to centre2. A normal facing away is
  // flipped, so a tilt of 120 degrees becomes 60 and each tilt stays within 0 to 90 degrees.
  gm_unitvector_build(&rec->centre1, &rec->centre2, &rec->axis);
  rec->tilt1 = gm_vector_angle(&rec->normal1, &rec->axis);
  if (rec->tilt1 > GM_HALF_PI) {
    rec->normal1 = -rec->normal1;
    rec->tilt1 = GM_PI - rec->tilt1;
  }
  rec->tilt2 = gm_vector_angle(&rec->normal2, &rec->axis);
  if (rec->tilt2 > GM_HALF_PI) {
    rec->normal2 = -rec->normal2;
    rec->tilt2 = GM_PI - rec->tilt2;
  }
  return 0;
}

int gm_creduction_shadow_facets(const gm_eyeinfo *eye, const gm_creduction_rec *rec,
                                gm_model *shadow, short segments) {
  const int n = segments;
  if (!eye || !rec || !segmentsFit(n)) return kRefused;
  gm_point ring1[kMaxSegments], ring2[kMaxSegments];
  facetRings(*rec, n, ring1, ring2);
  Outputs out(shadow);
  for (int i = 0; i < n; ++i) {
    // j is the previous index, wrapping 0 to n-1. The loop stops at the first face whose emitter
    // reports a nonzero status.
    const int j = i == 0 ? n - 1 : i - 1;
    if (out.note(
            gm_shadow_face_3p(shadow, &ring1[j], &ring1[i], &ring2[i], &ring2[j], &eye->dir)) != 0)
      break;
  }
  return out.finish();
}

int gm_creduction_meshmodel(gm_model *out, short segments, int flags,
                            const gm_creduction_rec *rec) {
  const int n = segments;
  if (!rec || !segmentsFit(n)) return kRefused;
  gm_point ring1[kMaxSegments], ring2[kMaxSegments];
  facetRings(*rec, n, ring1, ring2);
  Outputs o(out);
  o.note(gm_mesh_polygon(
      out, ring1, ring2, n, rec->linetype, !(rec->flags & GM_CRED_END1_NOT_OUTLINED),
      !(rec->flags & GM_CRED_END2_NOT_OUTLINED), 1, (flags & GM_BUILD_CLOSED_MESH) != 0));
  return o.finish();
}

int gm_creduction_surfacemodel(gm_model *out, short segments, const gm_creduction_rec *rec) {
  const int n = segments;
  if (!rec || !segmentsFit(n)) return kRefused;
  const gm_vector U1 = defaultNormal(rec->normal1);
  // U2 is U1 projected into the plane of the second ring, which starts both rings at matching
  // angles without the 90 degree flip the facet rings use.
  const gm_vector U2 = unitCross(rec->normal2, cross(U1, rec->normal2));
  gm_point ring1[kMaxSegments], ring2[kMaxSegments];
  gm_vector normals[kMaxSegments];
  gm_poly_circle(&rec->centre1, rec->radius1, &rec->normal1, &U1, ring1, n);
  gm_poly_circle(&rec->centre2, rec->radius2, &rec->normal2, &U2, ring2, n);
  for (int i = 0; i < n; ++i) {
    const gm_vector G = unit(ring2[i] - ring1[i]);
    const gm_vector R = unit(rec->centre1 - ring1[i]);
    // G runs along the side from ring1 to ring2, and R points from the ring1 point to centre1. The
    // normal is perpendicular to G in the plane of G and R.
    normals[i] = unitCross(G, cross(G, R));
  }
  GmRunWriter w(out);
  // If the reserve fails, finish reports it without writing any node.
  if (!w.reserve(4 * n + 1)) return w.finish();
  // The ring2 row is written first, then the ring1 row, each point after its normal, for 4n + 1
  // nodes.
  w.node(GM_SURFACE, 2, 2.0, n, 0);
  for (int i = 0; i < n; ++i) {
    w.node(GM_SURFACE_NORMAL, 0, normals[i]);
    w.node(GM_SURFACE_POINT, 0, ring2[i]);
  }
  for (int i = 0; i < n; ++i) {
    w.node(GM_SURFACE_NORMAL, 0, normals[i]);
    w.node(GM_SURFACE_POINT, 0, ring1[i]);
  }
  return w.finish();
}

int gm_creduction_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector N1 = nodePoint(run[1]);
  const gm_vector U1 = defaultNormal(N1);
  // U1 and U2 span the plane of the first end before scaling, and both diameters scale by the
  // smaller of their stretches.
  const gm_vector U2 = unitCross(N1, U1);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  setNodePoint(run[2], affine(*scale, nodePoint(run[2])));
  setNodePoint(run[1], unit(linear(*scale, N1)));
  // Both normals are renormalised after the linear part, since a stretch changes their length.
  setNodePoint(run[3], unit(linear(*scale, nodePoint(run[3]))));
  const double l1 = scaledLength(*scale, U1), l2 = scaledLength(*scale, U2);
  const double f = l1 < l2 ? l1 : l2;
  run[4].x *= f;
  run[4].y *= f;
  return 0;
}

// The builders' entry: face, mesh and surface go through the read.
namespace {

int coneFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_creduction_rec r;
  // The segment count is checked here because the face emitter takes it directly and does not go
  // through a ring array.
  if (gm_creduction_read(src, index, &r) != 0 || !segmentsFit(segments)) return kRefused;
  Outputs o(out);
  o.note(gm_faces_between_circles(
      out, &r.centre1, &r.normal1, r.radius1, endType(r, GM_CRED_END1_NOT_OUTLINED), &r.centre2,
      &r.normal2, r.radius2, endType(r, GM_CRED_END2_NOT_OUTLINED), GM_LT_FACET_EDGE, segments));
  return o.finish();
}
int coneMesh(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  gm_creduction_rec r;
  if (gm_creduction_read(src, index, &r) != 0) return kRefused;
  return gm_creduction_meshmodel(out, segments, flags, &r);
}
int coneSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_creduction_rec r;
  if (gm_creduction_read(src, index, &r) != 0) return kRefused;
  return gm_creduction_surfacemodel(out, segments, &r);
}

}  // namespace

// The table ties header kind 2511 and the run length of five to the edge picture, the three
// builders and the scale.
const GmPrimitiveOps gmCreductionOps = {kHeader,  kRunLength,  gm_creduction_edgepic, coneFaces,
                                        coneMesh, coneSurface, gm_creduction_scale};
