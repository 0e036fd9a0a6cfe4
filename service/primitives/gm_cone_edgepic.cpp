// The cone reduction's edge picture and occluders: the ends-only picture of
// views along the axis, the straight silhouette of an end plane seen
// edge-on, and the general view whose silhouette runs along the outer
// common tangents of the projected end ellipses.
#include <cmath>

#include "gm_arcs.h"
#include "gm_cone.h"
#include "gm_cs.h"
#include "gm_lines.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_shadow.h"

using namespace gm_round;

namespace {

const double kOneDegree = 0.017453292519943278;
const double k179Degrees = 3.124139361069847;
const int kArcRoom = kMaxSegments + 8;
const short kAxisLinetype = 97;  // an axis line of a primitive

bool has(int flags, int bit) { return (flags & bit) != 0; }

// One end seen in the view: its circle and the points of its silhouette.
struct End {
  gm_point C;
  gm_vector N;
  double r;
  gm_point majorA, majorB;  // C + r S, C - r S
  gm_point Ta, Tb;          // the tangent points of silhouette lines 1 and 2
};

gm_point toView(const gm_eyeinfo &eye, const gm_point &p) {
  gm_point v;
  gm_point_trans_to_cs(&p, &eye.cs, &v);
  v.z = 0;
  return v;
}

// The projected end ellipse; false when a semi-axis projects shorter than
// the equal-point tolerance (no tangent search on a degenerate ellipse).
bool viewEllipse(const gm_eyeinfo &eye, const End &e, const gm_vector &S, gm_ellipse_record *out) {
  const gm_point c = toView(eye, e.C);
  const gm_point a = toView(eye, e.majorA);
  const gm_point b = toView(eye, e.C + e.r * unitCross(S, e.N));
  out->centre = c;
  out->a = gm_unitvector_build(&c, &a, &out->major);
  out->b = gm_unitvector_build(&c, &b, &out->minor);
  const double tol = gmContractTolerances().point;
  return out->a >= tol && out->b >= tol;
}

// The view point lifted back onto the plane of the end, along the eye.
gm_point lift(const gm_eyeinfo &eye, const End &e, const gm_point &v) {
  gm_point p, x;
  gm_point_trans_from_cs(&v, &eye.cs, &p);
  x = p;
  gm_line_plane_intersection(&p, &eye.dir, &e.C, &e.N, &x);
  return x;
}

// The end's rim from `from` counter-clockwise about its normal to `to`.
void arc(Outputs &out, gm_model *edges, const End &e, short linetype, const gm_point &from,
         const gm_point &to) {
  out.note(gm_arc(edges, linetype, &e.C, &e.N, &from, &to));
}

// The edge lines of one end in the general view.
void endEdges(Outputs &out, gm_model *edges, const End &e, bool facesEye, bool covered,
              bool forwardFromA, short linetype, int builderFlags) {
  const bool hidden = has(builderFlags, GM_BUILD_HIDDEN_EDGES);
  if (facesEye) {
    if (!covered) {
      out.note(gm_circle(edges, linetype, &e.C, &e.N, e.r));
      return;
    }
    arc(out, edges, e, linetype, e.majorB, e.majorA);
    if (hidden) arc(out, edges, e, GM_LT_HIDDEN, e.majorA, e.majorB);
    return;
  }
  const gm_point &from = forwardFromA ? e.Ta : e.Tb, &to = forwardFromA ? e.Tb : e.Ta;
  arc(out, edges, e, linetype, from, to);
  if (hidden) arc(out, edges, e, GM_LT_HIDDEN, to, from);
}

// The half-disc occluder of an uncovered end: its forward arc when it does
// not face the eye, its reverse arc when it does.
void endOccluder(Outputs &out, gm_model *shadow, const End &e, bool facesEye, bool forwardFromA,
                 const gm_vector &E, double step) {
  const gm_point &fwdFrom = forwardFromA ? e.Ta : e.Tb, &fwdTo = forwardFromA ? e.Tb : e.Ta;
  const gm_point &from = facesEye ? fwdTo : fwdFrom, &to = facesEye ? fwdFrom : fwdTo;
  gm_point points[kArcRoom];
  const double s = step < GM_2PI / kMaxSegments ? GM_2PI / kMaxSegments : step;
  const int c = gm_poly_arc(&e.C, &e.N, &from, &to, s, points);
  if (c <= 2) return;
  const gm_vector normal = dot(e.N, E) >= 0 ? -e.N : e.N;
  if (out.note(gm_shadow_face_begin(shadow, &e.C, &normal, facesEye ? 2 : 3)) == 0)
    out.note(gm_shadow_face_points(shadow, points, c));
}

// The forward arc of the end runs from Ta to Tb when Tb is the nearer to
// C + r W.
bool forwardFromA(const End &e, const gm_vector &W) {
  const gm_point R = e.C + e.r * W;
  return length(e.Tb - R) <= length(e.Ta - R);
}

int edgeOnEnd(const gm_eyeinfo &eye, const gm_creduction_rec &r, const End &e1, const End &e2,
              const gm_vector &S1, gm_model *edges, gm_model *shadow, short segments) {
  Outputs out(edges, shadow);
  if (edges) {
    out.note(gm_line(edges, r.linetype, &e1.majorA, &e2.majorA));
    out.note(gm_line(edges, r.linetype, &e1.majorB, &e2.majorB));
    if (!has(r.flags, GM_CRED_END1_NOT_OUTLINED))
      arc(out, edges, e1, r.linetype, e1.majorB, e1.majorA);
    if (!has(r.flags, GM_CRED_END2_NOT_OUTLINED))
      arc(out, edges, e2, r.linetype, e2.majorB, e2.majorA);
  }
  if (shadow) {
    if (has(r.flags, GM_CRED_HOLLOW)) {
      out.note(gm_creduction_shadow_facets(&eye, &r, shadow, segments));
    } else {
      const gm_vector normal = unitCross(S1, r.normal1);
      if (out.note(gm_shadow_face_begin(shadow, &r.centre1, &normal, 0)) == 0)
        out.note(gm_shadow_face_corners(shadow, &e1.majorA, &e2.majorA, &e2.majorB, &e1.majorB));
    }
  }
  return out.finish();
}

// The general view's occluders (the silhouette face, the covered ends'
// extra faces and the uncovered ends' half discs).
void generalShadow(Outputs &out, gm_model *shadow, const gm_eyeinfo &eye,
                   const gm_creduction_rec &r, const End &e1, const End &e2, bool face1, bool face2,
                   bool fwd1, bool fwd2, short segments, double step) {
  const gm_vector &E = eye.dir;
  if (has(r.flags, GM_CRED_HOLLOW)) {
    out.note(gm_creduction_shadow_facets(&eye, &r, shadow, segments));
    return;
  }
  out.note(gm_shadow_face_3p(shadow, &e1.Ta, &e2.Ta, &e2.Tb, &e1.Tb, &E));
  const bool cov1 = has(r.flags, GM_CRED_END1_COVERED), cov2 = has(r.flags, GM_CRED_END2_COVERED);
  if (cov2 && r.radius1 < r.radius2) {
    const bool nearA = length(e2.majorB - e2.Ta) > length(e2.majorA - e2.Ta);
    const gm_point &Bn = nearA ? e2.majorA : e2.majorB, &Bf = nearA ? e2.majorB : e2.majorA;
    out.note(gm_shadow_face_3p(shadow, &Bn, &e2.Ta, &e2.Tb, &Bf, &E));
  }
  if (cov1 && r.radius1 > r.radius2) {
    const bool nearA = length(e1.majorB - e1.Tb) > length(e1.majorA - e1.Tb);
    const gm_point &An = nearA ? e1.majorA : e1.majorB, &Af = nearA ? e1.majorB : e1.majorA;
    out.note(gm_shadow_face_3p(shadow, &An, &e1.Tb, &e1.Ta, &Af, &E));
  }
  if (!cov1) endOccluder(out, shadow, e1, face1, fwd1, E, step);
  if (!cov2) endOccluder(out, shadow, e2, face2, fwd2, E, step);
}

}  // namespace

int gm_creduction_edgepic_ends(const gm_eyeinfo *eye, double a3, const gm_creduction_rec *r,
                               gm_model *edges, gm_model *shadow, short segments, int flags) {
  if (!eye || !r || !segmentsFit(segments)) return kRefused;
  Outputs out(edges, shadow);
  const bool hidden = has(flags, GM_BUILD_HIDDEN_EDGES);
  if (edges && !has(r->flags, GM_CRED_END1_NOT_OUTLINED)) {
    if (a3 < GM_HALF_PI || r->radius1 > r->radius2)
      out.note(gm_circle(edges, r->linetype, &r->centre1, &r->normal1, r->radius1));
    else if (hidden)
      out.note(gm_circle(edges, GM_LT_HIDDEN, &r->centre1, &r->normal1, r->radius1));
  }
  if (edges && !has(r->flags, GM_CRED_END2_NOT_OUTLINED)) {
    if (a3 > GM_HALF_PI || r->radius2 > r->radius1)
      out.note(gm_circle(edges, r->linetype, &r->centre2, &r->normal2, r->radius2));
    else if (hidden)
      out.note(gm_circle(edges, GM_LT_HIDDEN, &r->centre2, &r->normal2, r->radius2));
  }
  if (shadow) {
    if (has(r->flags, GM_CRED_HOLLOW)) {
      out.note(gm_creduction_shadow_facets(eye, r, shadow, segments));
    } else if (r->radius1 >= r->radius2) {
      out.note(gm_shadow_circle(shadow, &r->centre1, &r->normal1, r->radius1, &eye->dir, segments,
                                a3 > GM_HALF_PI ? 1 : 0));
    } else {
      out.note(gm_shadow_circle(shadow, &r->centre2, &r->normal2, r->radius2, &eye->dir, segments,
                                a3 < GM_HALF_PI ? 1 : 0));
    }
  }
  return out.finish();
}

int gm_creduction_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                          gm_model *shadow, short segments, double step, int flags) {
  gm_creduction_rec r;
  if (gm_creduction_read(src, index, &r) != 0 || !eye || !segmentsFit(segments)) return kRefused;
  const gm_vector &E = eye->dir;
  const double a1 = gm_vector_angle(&E, &r.normal1), a2 = gm_vector_angle(&E, &r.normal2);
  const double a3 = gm_vector_angle(&E, &r.axis);
  // Whatever fails later takes the axis line with it.
  GmRunWriter startE(edges), startS(shadow);
  const auto done = [&](int result) {
    if (result == kOutOfMemory) {
      startE.rollback();
      startS.rollback();
    }
    return result;
  };
  if (edges && has(r.flags, GM_CRED_AXIS_LINE) &&
      gm_line(edges, kAxisLinetype, &r.centre1, &r.centre2) == kOutOfMemory)
    return done(kOutOfMemory);
  if (a3 < kOneDegree || a3 > k179Degrees)
    return done(gm_creduction_edgepic_ends(eye, a3, &r, edges, shadow, segments, flags));

  // Major-axis directions of the projected end circles.
  const bool s1 = a1 > kOneDegree && a1<k179Degrees, s2 = a2> kOneDegree && a2 < k179Degrees;
  gm_vector S1, S2;
  if (s1) S1 = unitCross(E, r.normal1);
  if (s2) S2 = unitCross(E, r.normal2);
  if (s1 && !s2) S2 = unitCross(r.normal2, unitCross(S1, r.normal2));
  if (s2 && !s1) S1 = unitCross(r.normal1, unitCross(S2, r.normal1));
  if (!s1 && !s2) {
    const gm_vector W = unitCross(E, r.axis);
    S1 = unitCross(r.normal1, unitCross(W, r.normal1));
    S2 = unitCross(r.normal2, unitCross(W, r.normal2));
  }
  End e1 = {r.centre1, r.normal1, r.radius1, r.centre1 + r.radius1 * S1, r.centre1 - r.radius1 * S1,
            {},        {}};
  End e2 = {r.centre2, r.normal2, r.radius2, r.centre2 + r.radius2 * S2, r.centre2 - r.radius2 * S2,
            {},        {}};

  const double angleTol = gm_equangle_tolerance_rad();
  if (std::fabs(a1 - GM_HALF_PI) < angleTol || std::fabs(a2 - GM_HALF_PI) < angleTol)
    return done(edgeOnEnd(*eye, r, e1, e2, S1, edges, shadow, segments));

  // The silhouette: the outer common tangents, the larger end first.
  gm_ellipse_record v1, v2;
  const bool firstLarger = r.radius1 > r.radius2;
  gm_point t1, u1, t2, u2;
  if (!viewEllipse(*eye, e1, S1, &v1) || !viewEllipse(*eye, e2, S2, &v2) ||
      (firstLarger ? gm_ellipse_common_tangent(&v1, &v2, &t1, &u1, &t2, &u2)
                   : gm_ellipse_common_tangent(&v2, &v1, &t1, &u1, &t2, &u2)) != 0)
    return done(gm_creduction_edgepic_ends(eye, a3, &r, edges, shadow, segments, flags));
  e1.Ta = lift(*eye, e1, firstLarger ? t1 : u1);
  e2.Ta = lift(*eye, e2, firstLarger ? u1 : t1);
  e1.Tb = lift(*eye, e1, firstLarger ? t2 : u2);
  e2.Tb = lift(*eye, e2, firstLarger ? u2 : t2);

  const gm_vector W = unitCross(E, r.axis);
  const bool fwd1 = forwardFromA(e1, W), fwd2 = forwardFromA(e2, W);
  const bool face1 = a1<GM_HALF_PI, face2 = a2> GM_HALF_PI;
  Outputs out(edges, shadow);
  if (edges) {
    out.note(gm_line(edges, r.linetype, &e1.Ta, &e2.Ta));
    out.note(gm_line(edges, r.linetype, &e1.Tb, &e2.Tb));
    if (!has(r.flags, GM_CRED_END1_NOT_OUTLINED))
      endEdges(out, edges, e1, face1, has(r.flags, GM_CRED_END1_COVERED), fwd1, r.linetype, flags);
    if (!has(r.flags, GM_CRED_END2_NOT_OUTLINED))
      endEdges(out, edges, e2, face2, has(r.flags, GM_CRED_END2_COVERED), fwd2, r.linetype, flags);
  }
  if (shadow) generalShadow(out, shadow, *eye, r, e1, e2, face1, face2, fwd1, fwd2, segments, step);
  return done(out.finish());
}
