// The collar on a plane: constructor, read, face, mesh and surface models,
// side occluders, scale, and its entry in the builders' dispatch table. The
// edge picture is in gm_collar_plane_edgepic.cpp.
#include "gm_collar_plane.h"

#include <cstring>

#include "gm_collar_plane_lists.h"
#include "gm_emitters.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// The run is four nodes in this order: the header with the base centre C0 and the attribute, the
// plane normal with the flags, the rim centre, and the sizes node holding diameter and fillet.
const int kRunLength = 4;
const int kFacet = GM_LT_FACET_EDGE;
const int kInvisible = GM_LT_INVISIBLE;
// The node kinds follow the run order, so the normal node is 2562, the rim node 2563 and the sizes
// node 2564.
enum { kHeader = 2561, kNormal, kRim, kSizes };

}  // namespace

// The builders put rim and base points in stack arrays of GM_CPCOLLAR_MAX_POINTS, so any count
// above that bound would not fit; fewer than three points enclose nothing.
bool gmCpCollarSegmentsValid(short segments) {
  return segments >= 3 && segments <= GM_CPCOLLAR_MAX_POINTS;
}

// The rim is an n-point circle of radius r about p2 in the plane normal to w, and each base point
// is that rim point carried along w onto the plane, so rim[i] and base[i] always pair up.
void gmCpCollarLists(const gm_cp_collar_params &r, int n, gm_point *rim, gm_point *base) {
  gm_poly_circle(&r.p2, r.r, &r.w, nullptr, rim, n);
  for (int i = 0; i < n; ++i) base[i] = gmCpCollarBasePoint(r, rim[i]);
}

// The return status of the intersection is not looked at here.
gm_point gmCpCollarBasePoint(const gm_cp_collar_params &r, const gm_point &p) {
  gm_point x;
  gm_line_plane_intersection(&p, &r.w, &r.C0, &r.N, &x);
  return x;
}

int gm_cp_collar(gm_model *model, const gm_point *plane_point, const gm_vector *plane_normal,
                 const gm_point *rim_centre, const gm_vector *axis, double diameter, double fillet,
                 short attr, short flags) {
  if (!model || !plane_point || !plane_normal || !rim_centre || !axis) return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Writing the tests as !(x >= tol) also refuses NaN, because every comparison with NaN is false;
  // the fillet may be zero but must be finite.
  if (!(diameter >= tol) || !(fillet >= 0) || !std::isfinite(fillet)) return kRefused;
  const gm_vector away = sub(*rim_centre, *plane_point);
  // A plane point on the rim centre (within tolerance) leaves no direction to tell the rim side of
  // the plane, so it is refused.
  if (!(dot(away, away) >= tol * tol)) return kRefused;
  gm_vector N = *plane_normal, w = *axis;
  // Zero normals and zero axes are refused here because their length cannot be set to one.
  if (gm_vector_set_len(&N, 1.0) != 0 || gm_vector_set_len(&w, 1.0) != 0) return kRefused;
  // An axis along the plane meets it nowhere, and a rim on the plane leaves
  // no tube: both are refused rather than given an arbitrary base.
  gm_point C0;
  if (gm_line_plane_intersection(rim_centre, &w, plane_point, &N, &C0) != 0) return kRefused;
  if (length(sub(C0, *rim_centre)) < tol) return kRefused;
  // The stored normal points away from the rim side of the plane: with kUp given and the rim at z
  // = 10, dot is positive, so (0,0,-1) is written.
  if (!(dot(N, unit(away)) < 0)) N = neg(N);
  GmRunWriter out(model);
  out.reserve(kRunLength);
  // The header keeps C0, the foot of the axis on the plane, not the caller's plane point. The
  // sizes node stores the diameter, which the read halves into r.
  out.node(kHeader, attr, C0);
  out.node(kNormal, flags, N);
  out.node(kRim, 0, *rim_centre);
  out.node(kSizes, 0, diameter, fillet, 0);
  return out.finish();
}

int gm_cp_collar_read(const gm_model *src, int *index, gm_cp_collar_params *rec) {
  if (!rec) return kRefused;
  // The record is zeroed before any check after the null test, so a refused read still leaves it
  // all zero.
  std::memset(rec, 0, sizeof *rec);
  int first;
  if (!src || !index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const gm_node *run = src->nodes + first;
  rec->C0 = nodePoint(run[0]);
  rec->p2 = nodePoint(run[2]);
  // w runs from the rim centre towards the base, the same sense as the constructor's axis. theta
  // stays zero until the edge picture sets it.
  rec->w = unit(sub(rec->C0, rec->p2));
  rec->N = unit(nodePoint(run[1]));
  rec->r = run[3].x * 0.5;
  rec->s = run[3].y;
  rec->attr = run[0].attr;
  rec->flags = run[1].attr;
  return 0;
}

double gm_cp_collar_base_ellipse(gm_cp_collar_params *rec) {
  gm_cp_collar_params &r = *rec;
  // e_minor is perpendicular to both w and N, so it lies in the plane. e_major lies in the plane
  // at right angles to it. This needs theta set beforehand and w not parallel to N, which the edge
  // picture's elliptic test ensures.
  r.e_minor = unitCross(r.w, r.N);
  r.e_major = unitCross(r.e_minor, r.N);
  // sin(pi/2 - theta) is cos theta. For a tilt of 60 degrees and r = 2, a = 4, b = 2 and ratio =
  // 0.5.
  r.a = r.r / std::sin(GM_HALF_PI - r.theta);
  r.b = r.r;
  r.major = scale(r.e_major, r.a);
  r.major_end = add(r.C0, r.major);
  r.ratio = r.b / r.a;
  return r.ratio;
}

int gm_cp_collar_facemodel(gm_model *out, short segments, const gm_cp_collar_params *rec) {
  if (!out || !rec || !gmCpCollarSegmentsValid(segments)) return kRefused;
  const int n = segments;
  gm_point rim[GM_CPCOLLAR_MAX_POINTS], base[GM_CPCOLLAR_MAX_POINTS];
  gmCpCollarLists(*rec, n, rim, base);
  // NO_RIM and NO_BASE turn the rim or base edge of each face invisible; the two side edges are
  // always facet edges.
  const int a = rec->flags & GM_CPCOLLAR_NO_RIM ? kInvisible : rec->attr;
  const int b = rec->flags & GM_CPCOLLAR_NO_BASE ? kInvisible : rec->attr;
  if (gm_model_prealloc(out, 4 * n) == kOutOfMemory) return kOutOfMemory;
  Outputs o(out);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // Each face is rim[i], rim[j], base[j], base[i] with j = (i+1) mod n, so the last face closes
    // onto the first. The edge types follow their start points.
    o.note(gm_pface_4(out, &rim[i], a, &rim[j], kFacet, &base[j], b, &base[i], kFacet));
  }
  return o.finish();
}

int gm_cp_collar_meshmodel(gm_model *out, short segments, int flags,
                           const gm_cp_collar_params *rec) {
  if (!out || !rec || !gmCpCollarSegmentsValid(segments)) return kRefused;
  const int n = segments;
  gm_point rim[GM_CPCOLLAR_MAX_POINTS], base[GM_CPCOLLAR_MAX_POINTS];
  gmCpCollarLists(*rec, n, rim, base);
  Outputs o(out);
  // Only NO_RIM controls an outline here; the base outline argument is always 1.
  o.note(gm_mesh_polygon(out, rim, base, n, rec->attr, rec->flags & GM_CPCOLLAR_NO_RIM ? 0 : 1, 1,
                         1, (flags & GM_BUILD_CLOSED_MESH) != 0));
  return o.finish();
}

int gm_cp_collar_surfacemodel(gm_model *out, short segments, const gm_cp_collar_params *rec) {
  if (!out || !rec || !gmCpCollarSegmentsValid(segments)) return kRefused;
  const int n = segments;
  gm_point rim[GM_CPCOLLAR_MAX_POINTS], base[GM_CPCOLLAR_MAX_POINTS];
  gmCpCollarLists(*rec, n, rim, base);
  GmRunWriter w(out);
  // The run has one header plus two nodes per point for the base row and two for the rim row. That
  // is 4n + 1 nodes, or 65 for 16 segments.
  w.reserve(4 * n + 1);
  w.node(GM_SURFACE, 2, 2.0, n, 0);
  for (int i = 0; i < n; ++i) {
    // The normal at each base point is the radial direction of the matching rim point, so both
    // rows share the same normals.
    w.node(GM_SURFACE_NORMAL, 0, unit(sub(rim[i], rec->p2)));
    w.node(GM_SURFACE_POINT, 0, base[i]);
  }
  for (int i = 0; i < n; ++i) {
    w.node(GM_SURFACE_NORMAL, 0, unit(sub(rim[i], rec->p2)));
    w.node(GM_SURFACE_POINT, 0, rim[i]);
  }
  return w.finish();
}

int gm_cp_collar_shadow_sides(const gm_vector *eye, const gm_cp_collar_params *rec,
                              gm_model *shadow, short segments) {
  if (!eye || !rec || !shadow || !gmCpCollarSegmentsValid(segments)) return kRefused;
  const int n = segments;
  gm_point rim[GM_CPCOLLAR_MAX_POINTS], base[GM_CPCOLLAR_MAX_POINTS];
  gmCpCollarLists(*rec, n, rim, base);
  Outputs o(shadow);
  for (int i = 0; i < n; ++i) {
    // j is the previous index, wrapping 0 to n-1, so the n faces go once round the collar.
    const int j = i == 0 ? n - 1 : i - 1;
    o.note(gm_shadow_face_3p(shadow, &rim[j], &rim[i], &base[i], &base[j], eye));
  }
  return o.finish();
}

int gm_cp_collar_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  // The axis direction and its two cross directions are taken from the unscaled run, before any
  // node is rewritten.
  const gm_vector u = unit(sub(nodePoint(run[2]), nodePoint(run[0])));
  gm_vector q1;
  gm_vector_default_normal(&u, &q1);
  const gm_vector q2 = unitCross(u, q1);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  setNodePoint(run[2], affine(*scale, nodePoint(run[2])));
  setNodePoint(run[1], unit(linear(*scale, nodePoint(run[1]))));
  // Radius and fillet grow by the smaller stretch across the axis. Scaling x by 3 and y, z by 2
  // about a z axis gives f = 2, so diameter 4 becomes 8 and fillet 1 becomes 2.
  const double f1 = scaledLength(*scale, q1), f2 = scaledLength(*scale, q2);
  const double f = f1 < f2 ? f1 : f2;
  run[3].x *= f;
  run[3].y *= f;
  return 0;
}

// The builders' entry: each model operation reads the run first.
namespace {

// Each builder entry reads the run at *index first and refuses if the read does. The last int, the
// builder flags, is used only by the mesh.
int cpFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_cp_collar_params rec;
  if (gm_cp_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cp_collar_facemodel(out, segments, &rec);
}
int cpMesh(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  gm_cp_collar_params rec;
  if (gm_cp_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cp_collar_meshmodel(out, segments, flags, &rec);
}
int cpSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_cp_collar_params rec;
  if (gm_cp_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cp_collar_surfacemodel(out, segments, &rec);
}

}  // namespace

// The table ties the header kind and the run length of four to the edge picture, the face, mesh
// and surface builders and the scale. The tests reach it through gmFindPrimitive(2561).
const GmPrimitiveOps gmCpCollarOps = {kHeader, kRunLength, gm_cp_collar_edgepic, cpFaces,
                                      cpMesh,  cpSurface,  gm_cp_collar_scale};
