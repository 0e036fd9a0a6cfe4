// The circular face: constructor, edge picture with occluders, face, mesh
// and surface models, and its entry in the builders' dispatch table (its
// scale is the torus's).
#include "gm_circface.h"

#include <cmath>

#include "gm_emitters.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_torus.h"

using namespace gm_round;

namespace {

// A run is three nodes: centre with the inner line attribute, unit normal with the outer one, then
// the inner and outer radii in x and y.
const int kRunLength = 3;
enum { kHeader = 2011, kNormal = 2012, kSizes = 2013 };
const double kDrawnInnerRadius = 0.0001;  // the inner circle is drawn above this
const double kModelInnerRadius = 0.1;     // face, mesh and surface: a disc below this
const int kInvisible = GM_LT_INVISIBLE;

// One run as read by takeCface: A1 is the inner circle's line attribute, A2 the outer one's.
struct Cface {
  gm_point C;
  gm_vector N;
  double ri, ro;
  int A1, A2;
};

// Refuses a null index, a run that cannot be taken, or a segment count segmentsFit rejects; f is
// filled only on success.
int takeCface(const gm_model *src, int *index, short segments, Cface *f) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || !segmentsFit(segments))
    return kRefused;
  const gm_node *run = src->nodes + first;
  f->C = nodePoint(run[0]);
  f->A1 = run[0].attr;
  f->N = nodePoint(run[1]);
  f->A2 = run[1].attr;
  f->ri = run[2].x;
  f->ro = run[2].y;
  return 0;
}

// Fills out with n points of the circle of radius r about C in the plane of normal N.
void ring(const Cface &f, double r, int n, gm_point *out) {
  gm_poly_circle(&f.C, r, &f.N, nullptr, out, n);
}

// Writes one quad occluder per segment between the two rings. Segment j joins points j-1 and j,
// with j = 0 taking n-1 so the ring closes. The normal is flipped when it points along the eye
// direction. Writing stops at the first failing node.
void ringOccluders(Outputs &out, gm_model *shadow, const Cface &f, const gm_vector &eye, int n) {
  gm_point inner[kMaxSegments], outer[kMaxSegments];
  ring(f, f.ri, n, inner);
  ring(f, f.ro, n, outer);
  const gm_vector normal = dot(f.N, eye) > 0 ? -f.N : f.N;
  for (int j = 0; j < n; ++j) {
    const int p = j == 0 ? n - 1 : j - 1;
    if (out.note(gm_shadow_face_begin(shadow, &f.C, &normal,
                                      GM_SHADOW_TWO_ARCS | GM_SHADOW_FULL_CIRCLE)) != 0)
      return;
    if (out.note(gm_shadow_face_corners(shadow, &outer[p], &outer[j], &inner[j], &inner[p])) != 0)
      return;
  }
}

}  // namespace

int gm_cface(gm_model *model, const gm_point *centre, const gm_vector *normal, double inner_radius,
             double outer_radius, short inner_linetype, short outer_linetype) {
  if (!model || !centre || !normal) return kRefused;
  // The negated comparisons also refuse NaN radii; an inner radius equal to the outer one passes.
  if (!(outer_radius >= gm_equpoint_tolerance()) || !(inner_radius <= outer_radius))
    return kRefused;
  gm_vector N = *normal;
  // Stores a unit normal; a normal that cannot be set to length 1 refuses the call before anything
  // is written.
  if (gm_vector_set_len(&N, 1.0) != 0) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, inner_linetype, *centre);
  w.node(kNormal, outer_linetype, N);
  w.node(kSizes, 0, inner_radius, outer_radius, 0);
  return w.finish();
}

int gm_cface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                     gm_model *shadow, short segments, double, int) {
  Cface f;
  if (takeCface(src, index, segments, &f) != 0 || !eye) return kRefused;
  const gm_vector &E = eye->dir;
  const GmContractTolerances tol = gmContractTolerances();
  Outputs out(edges, shadow);
  // Edge-on when |N·E| is below the angle sine. Then u = unit(E x N) lies in the face across the
  // view, and the arc runs from C - ro·u to C + ro·u.
  if (std::fabs(dot(f.N, E)) < tol.angleSin) {
    // Edge-on: the half of the rim in front of the centre.
    if (edges && f.A2 != kInvisible) {
      const gm_vector u = unitCross(E, f.N);
      const gm_point a = f.C - f.ro * u, b = f.C + f.ro * u;
      out.note(gm_arc_ex(edges, f.A2, &f.C, &f.N, &a, &b, 0));
    }
    return out.finish();
  }
  if (edges) {
    if (f.A2 != kInvisible) out.note(gm_circle(edges, f.A2, &f.C, &f.N, f.ro));
    if (f.ri > kDrawnInnerRadius && f.A1 != kInvisible)
      out.note(gm_circle(edges, f.A1, &f.C, &f.N, f.ri));
  }
  if (shadow) {
    // A real hole gets the ring of quad occluders. Below the point tolerance the face is occluded
    // as a full disc of radius ro.
    if (f.ri >= tol.point)
      ringOccluders(out, shadow, f, E, segments);
    else
      out.note(gm_shadow_circle(shadow, &f.C, &f.N, f.ro, &E, segments, 0));
  }
  return out.finish();
}

int gm_cface_facemodel(const gm_model *src, int *index, gm_model *out, short segments, int) {
  Cface f;
  if (takeCface(src, index, segments, &f) != 0) return kRefused;
  const int n = segments;
  // Above kModelInnerRadius the face is the band between the two circles. Otherwise it is a fan of
  // n triangles: rim[j], rim[j+1 mod n], centre, where only the rim edge carries A2.
  if (f.ri >= kModelInnerRadius) {
    Outputs o(out);
    o.note(gm_faces_between_circles(out, &f.C, &f.N, f.ri, f.A1, &f.C, &f.N, f.ro, f.A2, kInvisible,
                                    n));
    return o.finish();
  }
  gm_point rim[kMaxSegments];
  ring(f, f.ro, n, rim);
  GmRunWriter w(out);
  if (!w.reserve(3 * n)) return w.finish();
  for (int j = 0; j < n; ++j) {
    faceNode(w, 0, 3, f.A2, rim[j]);
    faceNode(w, 1, 3, kInvisible, rim[(j + 1) % n]);
    faceNode(w, 2, 3, kInvisible, f.C);
  }
  return w.finish();
}

int gm_cface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  Cface f;
  if (takeCface(src, index, segments, &f) != 0) return kRefused;
  const int n = segments;
  gm_point inner[kMaxSegments], outer[kMaxSegments];
  // For a disc every inner point is the centre, so the mesh closes to a point there and its inner
  // edge is never visible. The attribute is then A2.
  const bool isRing = f.ri >= kModelInnerRadius;
  if (isRing)
    ring(f, f.ri, n, inner);
  else
    for (int j = 0; j < n; ++j) inner[j] = f.C;
  ring(f, f.ro, n, outer);
  const bool innerVisible = f.A1 != kInvisible && isRing;
  const short linetype = static_cast<short>(innerVisible ? f.A1 : f.A2);
  Outputs o(out);
  o.note(gm_mesh_polygon(out, inner, outer, n, linetype, innerVisible, f.A2 != kInvisible, 0,
                         (flags & GM_BUILD_CLOSED_MESH) != 0));
  return o.finish();
}

int gm_cface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments, int) {
  Cface f;
  if (takeCface(src, index, segments, &f) != 0) return kRefused;
  const int n = segments;
  gm_point outer[kMaxSegments];
  ring(f, f.ro, n, outer);
  // A disc is one polygon through the outer ring. A ring is one surface record of 2n+2 nodes:
  // header, normal, then n inner points and n outer points.
  if (f.ri < kModelInnerRadius) {
    Outputs o(out);
    o.note(gm_surface_polygon(out, 6, &f.N, &f.C, outer, n));
    return o.finish();
  }
  gm_point inner[kMaxSegments];
  ring(f, f.ri, n, inner);
  GmRunWriter w(out);
  if (!w.reserve(2 * n + 2)) return w.finish();
  w.node(GM_SURFACE, 4, 2, n, 0);
  w.node(GM_SURFACE_NORMAL, 0, f.N);
  for (int j = 0; j < n; ++j) w.node(GM_SURFACE_POINT, 0, inner[j]);
  for (int j = 0; j < n; ++j) w.node(GM_SURFACE_POINT, 0, outer[j]);
  return w.finish();
}

// The dispatch entry is found by the header kind 2011 with a three-node run.
const GmPrimitiveOps gmCfaceOps = {kHeader,
                                   kRunLength,
                                   gm_cface_edgepic,
                                   gm_cface_facemodel,
                                   gm_cface_meshmodel,
                                   gm_cface_surfacemodel,
                                   gm_torus_scale};
