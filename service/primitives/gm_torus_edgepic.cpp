// The torus's edge picture and occluders: the view set-up and the three
// views, with the outline of the oblique view built from one sampled
// quarter and completed by the torus's two mirror symmetries.
#include <cmath>

#include "gm_arcs.h"
#include "gm_lines.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_round_math.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_torus_run.h"

using namespace gm_round;

namespace {

// Angle step of the oblique outline's sampling (pi/36). gm_torus_outline samples from -85 to -5
// degrees at this step, which is 17 points per quarter. With the end points that gives the
// 73-point outer list and the 37-point inner lists.
const double kScreenStep = 0.08726646259971639;  // 5 degrees

// p turned by 180 degrees about the line through C along V.
gm_point turnAboutV(const gm_torus_rec &t, const gm_point &p) {
  // foot is p's projection on the line through C along V. Carrying p towards it by twice their
  // distance lands at 2 foot - p, which is the half-turn image.
  const gm_point foot = t.centre + dot(p - t.centre, t.frame_x) * t.frame_x;
  gm_point out;
  gm_point_move_p(&out, &p, &foot, 2 * length(foot - p));
  return out;
}

// p reflected across the plane through C at right angles to V.
gm_point mirrorAcrossV(const gm_torus_rec &t, const gm_point &p) {
  // Because of fabs the image always lands on the -V side of the plane. The lists mirrored here
  // hold their back points on the +V side, and there this is the true reflection.
  return p - 2 * std::fabs(dot(p - t.centre, t.frame_x)) * t.frame_x;
}

// The list of n points grown to 2n - 1: the points move to the back and
// the front gets the mirror images of the back ones.
void mirrorList(const gm_torus_rec &t, gm_point *list, int *count) {
  const int n = *count;
  if (n < 1) return;
  // The copy runs from the end down so that no source point is overwritten before it moves.
  // Example n = 3, [a, b, c]: this gives [_, _, a, b, c], and the next loop fills [c', b', a, b,
  // c]. Point a lies on the plane and is shared.
  for (int k = n - 1; k >= 0; --k) list[k + n - 1] = list[k];
  for (int k = 0; k <= n - 2; ++k) list[k] = mirrorAcrossV(t, list[2 * n - 2 - k]);
  *count = 2 * n - 1;
}

// Seen along the axis the torus shows two circles, of radii R - r and R + r. The occluder is the
// ring between two n-point circles, each closed by repeating its first point; n = 16 gives 16
// quadrilaterals in the tests.
int facingView(const gm_torus_rec &t, gm_model *edges, gm_model *shadow, int n) {
  Outputs out(edges, shadow);
  const double R = t.ring_radius, r = t.tube_radius;
  if (edges) {
    out.note(gm_circle(edges, t.linetype, &t.centre, &t.axis, R - r));
    out.note(gm_circle(edges, t.linetype, &t.centre, &t.axis, R + r));
  }
  if (shadow) {
    gm_point inner[kMaxSegments + 1], outer[kMaxSegments + 1];
    gm_poly_circle(&t.centre, R - r, &t.axis, &t.frame_x, inner, n);
    gm_poly_circle(&t.centre, R + r, &t.axis, &t.frame_x, outer, n);
    inner[n] = inner[0];
    outer[n] = outer[0];
    out.note(gm_shadow_face_poly(shadow, inner, outer, n + 1, &t.axis, &t.eye));
  }
  return out.finish();
}

// The half disc of the tube's outline about `centre` from `from` to `to`.
void halfDisc(Outputs &out, gm_model *shadow, const gm_torus_rec &t, const gm_point &centre,
              const gm_point &from, const gm_point &to, double step) {
  gm_point arc[kMaxSegments + 8];
  // The step is held at no less than 2 pi / kMaxSegments so that the sampled half turn stays
  // within the array. At pi/8 a half turn gives 9 points.
  const double s = step < GM_2PI / kMaxSegments ? GM_2PI / kMaxSegments : step;
  const int c = gm_poly_arc(&centre, &t.eye, &from, &to, s, arc);
  // Fewer than three points enclose no area, so no occluder is written.
  if (c < 3) return;
  const gm_vector away = -t.eye;
  // The points are added only when the face, turned away from the eye, was begun with result 0.
  if (out.note(gm_shadow_face_begin(shadow, &centre, &away, GM_SHADOW_ARC)) == 0)
    out.note(gm_shadow_face_points(shadow, arc, c));
}

// The eye is at right angles to the axis. B and D are the ring's ends along V, and the t and b
// points are offsets of r along the screen's up direction Vs. The edges are the tube's top and
// bottom half circles and the two half cross-sections at B and D. The occluder is a band of n / 2
// points per arc plus a half disc at each end; n = 16 gives 7 quadrilaterals and two 9-point
// discs.
int edgeOnView(const gm_torus_rec &t, gm_model *edges, gm_model *shadow, int n, double step) {
  Outputs out(edges, shadow);
  const double R = t.ring_radius, r = t.tube_radius;
  const gm_vector &V = t.frame_x, &Vs = t.screen_y, &e = t.eye;
  const gm_point B = t.centre + R * V, D = t.centre - R * V;
  const gm_point Bt = B + r * Vs, Bb = B - r * Vs, Dt = D + r * Vs, Db = D - r * Vs;
  const gm_point Ct = t.centre + r * Vs, Cb = t.centre - r * Vs;
  if (edges) {
    out.note(gm_arc(edges, t.linetype, &Ct, &Vs, &Dt, &Bt));
    out.note(gm_arc(edges, t.linetype, &Cb, &Vs, &Db, &Bb));
    out.note(gm_arc(edges, t.linetype, &B, &e, &Bt, &Bb));
    out.note(gm_arc(edges, t.linetype, &D, &e, &Db, &Dt));
  }
  if (shadow) {
    const int m = n / 2;
    gm_point top[kMaxSegments], bottom[kMaxSegments];
    gm_poly_arc_n(&Ct, &t.axis, &Dt, &Bt, m, top);
    gm_poly_arc_n(&Cb, &t.axis, &Db, &Bb, m, bottom);
    out.note(gm_shadow_face_poly(shadow, top, bottom, m, nullptr, &e));
    halfDisc(out, shadow, t, B, Bt, Bb, step);
    halfDisc(out, shadow, t, D, Db, Dt, step);
  }
  return out.finish();
}

// The stretch of the far inner outline above the screen line through C
// (the far half folds over itself below it).
bool startsStretch(const gm_torus_rec &t, const gm_point &p) {
  // d is the height above the screen line through C. |d + 5R| >= 5R holds for d >= 0, and
  // otherwise only for d <= -10R, ten ring radii below C. The start test accepts a point exactly
  // on the line, while continuesStretch's strict test ends the stretch there.
  const double d = dot(p - t.centre, t.screen_y), R5 = 5 * t.ring_radius;
  return std::fabs(d + R5) >= R5;
}
bool continuesStretch(const gm_torus_rec &t, const gm_point &p) {
  const double d = dot(p - t.centre, t.screen_y), R5 = 5 * t.ring_radius;
  return std::fabs(d + R5) > R5;
}
// Returns the point where the line through `to`, along from-to, meets the plane through C at right
// angles to the screen's up direction. x starts as `to`.
gm_point screenLineCrossing(const gm_torus_rec &t, const gm_point &from, const gm_point &to) {
  const gm_vector d = unit(to - from);
  gm_point x = to;
  gm_line_plane_intersection(&to, &d, &t.centre, &t.screen_y, &x);
  return x;
}

// Draws the far inner outline only where it lies on or above the screen line. It starts at the
// first point that opens the stretch, or at the line's crossing just before it. It ends at the
// crossing where a point leaves the stretch, or at the list's last point. Nothing is drawn when no
// point opens the stretch.
void foldedFarOutline(Outputs &out, gm_model *edges, const gm_torus_rec &t, const gm_point *p2,
                      int count) {
  int i = 0;
  while (i < count && !startsStretch(t, p2[i])) ++i;
  if (i == count) return;
  int j;
  if (i == 0) {
    out.note(gm_poly_startpoint(edges, &p2[0], t.linetype));
    j = 1;
  } else {
    const gm_point x = screenLineCrossing(t, p2[i - 1], p2[i]);
    out.note(gm_poly_startpoint(edges, &x, t.linetype));
    const gm_point gap = x - p2[i];
    // When the crossing coincides with p2[i] within the point tolerance (squared distance against
    // point2), p2[i] is skipped so that no point repeats.
    j = dot(gap, gap) <= gmContractTolerances().point2 ? i + 1 : i;
  }
  for (; j < count; ++j) {
    if (!continuesStretch(t, p2[j])) {
      const gm_point x = screenLineCrossing(t, p2[j - 1], p2[j]);
      out.note(gm_poly_endpoint(edges, &x));
      return;
    }
    if (j == count - 1) {
      out.note(gm_poly_endpoint(edges, &p2[j]));
      return;
    }
    out.note(gm_poly_midpoint(edges, &p2[j], t.linetype));
  }
}

void face(Outputs &out, gm_model *shadow, const gm_torus_rec &t, const gm_point &a,
          const gm_point &b, const gm_point &c, const gm_point *d) {
  out.note(gm_shadow_face_3p(shadow, &a, &b, &c, d, &t.eye));
}

// Quadrilaterals between the outer outline's quarters and an inner list,
// triangles on the inner list's end once it is used up.
void occluderQuarters(Outputs &out, gm_model *shadow, const gm_torus_rec &t,
                      const GmTorusOutline &o) {
  // With the 72-point outer list, q = 18. Indices 54-72 and 0-18 form the near half about the near
  // extreme P3[0], and 18-54 the far half about P3[36]. Each inner list's middle index (18 of 37)
  // is its own extreme, so the walk starts there and moves outwards. Once i is clamped at an end,
  // d is null and the face is a triangle. Each loop gives q faces, 72 in all.
  const gm_point *P3 = o.outer;
  const int c = o.outerCount, q = c / 4;
  if (o.nearCount > 0) {
    const gm_point *P1 = o.nearInner;
    const int last = o.nearCount - 1;
    int i = o.nearCount / 2;
    // k runs from 71 down to 54, pairing the outer quarter that ends at P3[72] = P3[0] with the
    // near list walked down from its middle.
    for (int k = c - 1; k >= 3 * q; --k, i = i > 0 ? i - 1 : 0)
      face(out, shadow, t, P3[k + 1], P3[k], i > 0 ? P1[i - 1] : P1[0], i > 0 ? &P1[i] : nullptr);
    i = o.nearCount / 2;
    for (int j = 0; j <= q - 1; ++j, i = i < last ? i + 1 : last)
      face(out, shadow, t, P3[j], P3[j + 1], i < last ? P1[i + 1] : P1[last],
           i < last ? &P1[i] : nullptr);
  }
  if (o.farCount > 0) {
    const gm_point *P2 = o.farInner;
    const int last = o.farCount - 1;
    int i = o.farCount / 2;
    // The far quarters 36-54 and 36-19 pair with the far list, walked down and then up from its
    // middle.
    for (int k = 2 * q; k <= 3 * q - 1; ++k, i = i > 0 ? i - 1 : 0)
      face(out, shadow, t, P3[k], P3[k + 1], i > 0 ? P2[i - 1] : P2[0], i > 0 ? &P2[i] : nullptr);
    i = o.farCount / 2;
    for (int k = 2 * q; k >= q + 1; --k, i = i < last ? i + 1 : last)
      face(out, shadow, t, P3[k], P3[k - 1], i < last ? P2[i + 1] : P2[last],
           i < last ? &P2[i] : nullptr);
  }
}

// The segment count and step are not used here: the outline is always sampled at kScreenStep. The
// near inner outline needs two points. The far one is dropped when the tube hides it and is cut at
// the screen line when the inner outline folds. The outer list is drawn with its closing copy.
int obliqueView(const gm_torus_rec &t, gm_model *edges, gm_model *shadow) {
  GmTorusOutline o;
  gm_torus_outline(&t, kScreenStep, &o);
  Outputs out(edges, shadow);
  if (edges) {
    if (o.nearCount >= 2) out.note(gm_poly(edges, t.linetype, o.nearInner, o.nearCount));
    if (!o.farHidden && o.farCount >= 2) {
      if (!o.folding)
        out.note(gm_poly(edges, t.linetype, o.farInner, o.farCount));
      else
        foldedFarOutline(out, edges, t, o.farInner, o.farCount);
    }
    out.note(gm_poly(edges, t.linetype, o.outer, o.outerCount + 1));
  }
  if (shadow) occluderQuarters(out, shadow, t, o);
  return out.finish();
}

}  // namespace

// Afterwards the axis makes more than a right angle with the eye direction, because a is flipped
// to pi - a together with the axis. The exception is the edge-on view, within the equal-angle
// tolerance, which keeps a near pi/2. The facing view, within the tolerance of 0 or pi, takes its
// frame from the up vector because e x axis vanishes there. Example: eye (0, 1, -1) and axis +z
// give a = 135 degrees, unchanged.
void gm_torus_view_init(gm_torus_rec *t, const gm_vector *e, const gm_vector *up) {
  const double tol = gm_equangle_tolerance_rad();
  t->eye = *e;
  t->facing = t->edge_on = 0;
  double a = gm_vector_angle(&t->axis, e);
  if (std::fabs(a - GM_HALF_PI) < tol) {
    t->edge_on = 1;
  } else if (a < tol) {
    t->axis = -t->axis;
    a = GM_PI - a;
    t->facing = 1;
  } else if (a > GM_PI - tol) {
    t->facing = 1;
  } else if (a < GM_HALF_PI) {
    t->axis = -t->axis;
    a = GM_PI - a;
  }
  t->normal_angle = a;
  t->frame_x = t->facing ? unitCross(*e, *up) : unitCross(*e, t->axis);
  t->frame_y = unitCross(t->axis, t->frame_x);
  t->screen_y = unitCross(t->frame_x, *e);
}

void gm_torus_outline_point(const gm_torus_rec *t, double s, gm_point *ring, gm_point *outer,
                            gm_vector *w, double *angle) {
  *w = std::cos(s) * t->frame_x + std::sin(s) * t->screen_y;
  // h is the V component of axis x w. l = pi/2 - acos(h) is the ring angle, measured from +V
  // towards -M. At s = 0, w = V gives h = 0, so l = 0 and the ring point is C + R V.
  const double h = dot(unitCross(t->axis, *w), t->frame_x);
  double l = GM_HALF_PI - acosClamped(h);
  const double R = t->ring_radius;
  *ring = t->centre + R * std::cos(l) * t->frame_x - R * std::sin(l) * t->frame_y;
  *outer = *ring + t->tube_radius * *w;
  // For negative screen angles a positive l is turned negative, so the angle's sign follows s
  // there.
  if (s < 0 && l > 0) l = -l;
  *angle = l;
}

void gm_torus_outline(const gm_torus_rec *t, double s, GmTorusOutline *o) {
  const double R = t->ring_radius, r = t->tube_radius;
  const gm_vector &V = t->frame_x, &M = t->frame_y, &Vs = t->screen_y;
  // Rm = R sin(a - pi/2) is the projected ring's minor semi-axis, R being the major one. rho0 =
  // Rm^2 / R is its smallest radius of curvature, found at the ends of the major axis. Example: R
  // = 10 and a = 135 degrees give Rm = 7.07 and rho0 = 5.
  const double Rm = R * std::sin(t->normal_angle - GM_HALF_PI);
  const double rho0 = Rm * Rm / R;
  const gm_point nearExtreme = t->centre - R * M, farExtreme = t->centre + R * M;
  gm_point *P3 = o->outer, *P1 = o->nearInner, *P2 = o->farInner;
  int &c3 = o->outerCount, &c1 = o->nearCount, &c2 = o->farCount;
  P3[0] = nearExtreme - r * Vs;
  P1[0] = nearExtreme + r * Vs;
  P2[0] = farExtreme - r * Vs;
  c3 = c1 = c2 = 1;
  // A tube at least Rm thick hides the far inner outline, and one thicker than rho0 makes the
  // inner outline fold. With R = 10 seen at 135 degrees, r = 6 folds but stays visible, while r =
  // 8 is hidden.
  o->farHidden = r >= Rm;
  o->folding = r > rho0;
  bool broken = false;
  // Screen angles -85 to -5 degrees: the quarter from the near extreme to
  // the end of the major axis.
  for (double a = s - GM_HALF_PI; a < -s / 2; a += s) {
    gm_point ring, outer;
    gm_vector w;
    double l;
    gm_torus_outline_point(t, a, &ring, &outer, &w, &l);
    P3[c3++] = outer;
    if (broken) continue;
    // Once the tube is thicker than the ellipse's curvature radius at l, the inner outline has
    // turned back on itself. broken stays set, so later samples add outer points only and the +V
    // end point is left out.
    if (o->folding && r > gm_ellipse_curvature_radius(R, Rm, l)) {
      broken = true;
      continue;
    }
    const gm_point q = ring - r * w;
    P1[c1++] = q;
    // The far inner point is the near one turned about the line along V.
    P2[c2++] = turnAboutV(*t, q);
  }
  // end counts the near extreme plus 17 samples, 18 in all. Then come the +V end point, the
  // half-turned first quarter in reverse (up to 37) and the mirror of points 35 down to 1 (up to
  // 72). P3[72] = P3[0] closes the outline.
  const int end = c3;
  P3[c3++] = t->centre + (R + r) * V;
  for (int k = end - 1; k >= 0; --k) P3[c3++] = turnAboutV(*t, P3[k]);
  const int farIndex = c3 - 1;
  for (int j = farIndex - 1; j >= 1; --j) P3[c3++] = mirrorAcrossV(*t, P3[j]);
  if (!broken) {
    P1[c1++] = t->centre + (R - r) * V;
    P2[c2++] = t->centre + (R - r) * V;
  }
  // When not broken, each inner list grows from 19 points to 37, its middle point being its
  // extreme.
  mirrorList(*t, P1, &c1);
  mirrorList(*t, P2, &c2);
  P3[c3] = P3[0];
}

int gm_torus_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                     gm_model *shadow, short segments, double step) {
  gm_torus_rec t;
  // A run that cannot be read, a null eye or a segment count that segmentsFit rejects is refused
  // before any output. The tests show that the index still moves by 3 for a cut run.
  if (gm_torus_read(src, index, &t) != 0 || !eye || !segmentsFit(segments)) return kRefused;
  gm_torus_view_init(&t, &eye->dir, &eye->up);
  if (t.facing) return facingView(t, edges, shadow, segments);
  if (t.edge_on) return edgeOnView(t, edges, shadow, segments, step);
  return obliqueView(t, edges, shadow);
}
