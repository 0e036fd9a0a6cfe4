// The edge picture of the collar on a circular duct: the views along the
// collar, at the rim face-on, along the duct, from the side (with fillets)
// and the general view, with their occluders.
#include <cmath>
#include <vector>

#include "gm_arcs.h"
#include "gm_collar_duct.h"
#include "gm_collar_duct_run.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const double kHalfPi = 1.570796326794895;
const double kTwoDegrees = 0.034906585039886556;
const short kHidden = GM_LT_HIDDEN;

// One edge-picture call: its outputs, the record, and whether an append
// ran out of memory.
struct Draw {
  gm_model *edges, *shadow;
  gm_cc_collar_params &c;
  const gm_vector eye;
  double step;
  bool failed = false;
  // Only out-of-memory is remembered; any other failing result is returned but does not mark the
  // call failed.
  int note(int result) {
    if (result == kOutOfMemory) failed = true;
    return result;
  }
  void line(short lt, const gm_point &a, const gm_point &b) { note(gm_line(edges, lt, &a, &b)); }
  void rimArc(short lt, const gm_point &a, const gm_point &b) {
    note(gm_arc_ex(edges, lt, &c.p2, &c.uc, &a, &b, 0));
  }
  // Uses c.r, which gm_cc_collar_edgepic sets before any drawing.
  void rimCircle(short lt) { note(gm_circle(edges, lt, &c.p2, &c.uc, c.r)); }
  void rimCap(const gm_point &a, const gm_point &b, short flag) {
    note(gm_shadow_arc(shadow, &c.p2, &c.uc, &a, &b, &eye, step, flag));
  }
  // The rim arc from a to b as base points, from `first` to `last`.
  std::vector<gm_point> baseArc(const gm_point &a, const gm_point &b) {
    // arcRoom sizes the buffer for the step; gm_poly_arc returns the count written, and the list
    // is trimmed to it.
    std::vector<gm_point> pts(arcRoom(step));
    pts.resize(gm_poly_arc(&c.p2, &c.uc, &a, &b, step, pts.data()));
    for (gm_point &p : pts) p = gmCollarBasePoint(c, p);
    return pts;
  }
};

// Eye along the duct axis: the two outline lines from the base points to A and B, then the rim.
void alongDuct(Draw &d) {
  gm_cc_collar_params &c = d.c;
  const double tau = gm_equangle_tolerance_rad();
  if (d.edges) {
    d.line(c.attr, c.FA, c.A);
    d.line(c.attr, c.FB, c.B);
    if (!(c.flags & GM_CC_COLLAR_NO_RIM)) {
      // With the eye at a right angle to the collar, within the angle tolerance, only the half
      // from B to A is drawn.
      if (std::fabs(c.eye_angle - kHalfPi) < tau) {
        d.rimArc(c.attr, c.B, c.A);
      } else if (c.eye_angle >= kHalfPi && !(c.flags & GM_CC_COLLAR_NO_RIM_OCCLUDER)) {
        d.rimCircle(c.attr);
      } else {
        d.rimArc(c.attr, c.B, c.A);
        if (c.flags & GM_CC_COLLAR_HIDDEN_RIM) d.rimArc(kHidden, c.A, c.B);
      }
    }
  }
  if (d.shadow) {
    // The occluder quadrilateral FA, A, B, FB, then the rim cap, whose arc direction and flag
    // depend on which side of the rim plane the eye is.
    d.note(gm_shadow_face_3p(d.shadow, &c.FA, &c.A, &c.B, &c.FB, &d.eye));
    if (!(c.flags & GM_CC_COLLAR_NO_RIM_OCCLUDER)) {
      if (c.eye_angle < kHalfPi)
        d.rimCap(c.B, c.A, 1);
      else
        d.rimCap(c.A, c.B, 0);
    }
  }
}

// Eye at a right angle to both axes, with fillets of size d3.
void sideView(Draw &d) {
  gm_cc_collar_params &c = d.c;
  const double dA = length(sub(c.A, c.FA));
  // The fillet is cut to the straight length from base point to rim, and hA = fA / cos(alpha1 / 2)
  // is the offset from the corner at which the fillet's middle point is placed.
  const double fA = c.d3 < dA ? c.d3 : dA;
  const double hA = fA / std::cos(c.alpha1 * 0.5);
  double dB = dA, fB = fA, hB = hA;
  // Within two degrees of perpendicular axes the B side reuses the A side's values.
  if (!(std::fabs(c.alpha2 - kHalfPi) < kTwoDegrees)) {
    dB = length(sub(c.B, c.FB));
    fB = c.d3 < dB ? c.d3 : dB;
    hB = fB / std::cos(c.alpha2 * 0.5);
  }
  struct Fillet {
    gm_point P, Q, C, R;
  };
  // P runs down the duct and Q up the collar from the corner F; C and R are placed with
  // gm_point_move_p along the direction from F to the middle of P and Q, giving the third point of
  // the arc.
  auto fillet = [](const gm_point &F, const gm_point &P, const gm_point &Q, double h) {
    Fillet f = {P, Q, F, F};
    const gm_point mid = scale(add(P, Q), 0.5);
    gm_point_move_p(&f.C, &F, &mid, h);
    gm_point_move_p(&f.R, &f.C, &F, length(sub(P, f.C)));
    return f;
  };
  // The duct offsets have opposite signs on the A and B sides.
  const Fillet f1 = fillet(c.FA, addScaled(c.FA, c.ud, -fA), addScaled(c.FA, c.uc, fA), hA);
  const Fillet f2 = fillet(c.FB, addScaled(c.FB, c.ud, fB), addScaled(c.FB, c.uc, fB), hB);
  if (d.edges) {
    // The straight rest of an outline is drawn only when more than one unit, in absolute model
    // length, is left beyond the fillet.
    if (dA > fA + 1.0) d.line(c.attr, f1.Q, c.A);
    if (dB > fB + 1.0) d.line(c.attr, f2.Q, c.B);
    if (!(c.flags & GM_CC_COLLAR_NO_BASE)) {
      for (const Fillet *f : {&f1, &f2}) {
        gm_point centre;
        gm_vector normal;
        // The arc is drawn only when the three-point solve succeeds; with fillet 0, P, Q and the
        // corner coincide and the tests expect no arc.
        if (gm_arc_solve_3p(&f->C, &f->P, &f->R, &f->Q, &centre, &normal) == 0)
          d.note(gm_arc_ex(d.edges, c.attr, &centre, &normal, &f->P, &f->Q, 0));
      }
      const std::vector<gm_point> base = d.baseArc(c.B, c.A);
      d.note(gm_poly(d.edges, c.attr, base.data(), static_cast<int>(base.size())));
    }
    if (!(c.flags & GM_CC_COLLAR_NO_RIM)) d.rimArc(c.attr, c.B, c.A);
  }
  if (d.shadow) {
    // The occluder's anchor is moved back along the eye direction by a tenth of the rim radius.
    const gm_point at = addScaled(c.p2, d.eye, -0.1 * c.r);
    d.note(gm_shadow_face_begin(d.shadow, &at, &c.m, 0));
    d.note(gm_shadow_face_corners(d.shadow, &c.FB, &c.B, &c.A, &f1.Q));
    std::vector<gm_point> more;
    // Points P closer than 0.1 to Q are left out. The two offset points reach 0.05 d1 back along
    // the collar into the duct: with d1 40 they lie 2 units inside, at x = 18 for base points at x
    // = 20.
    if (length(sub(f1.P, f1.Q)) > 0.1) more.push_back(f1.P);
    more.push_back(addScaled(f1.P, c.uc, -0.05 * c.d1));
    more.push_back(addScaled(f2.P, c.uc, -0.05 * c.d1));
    if (length(sub(f2.P, f2.Q)) > 0.1) more.push_back(f2.P);
    more.push_back(f2.Q);
    d.note(gm_shadow_face_points(d.shadow, more.data(), static_cast<int>(more.size())));
  }
}

// The general view's split of the near base half at the duct's silhouette
// plane (through p0, normal k): L1 keeps the visible part, L2 gets the rest.
void splitAtSilhouette(const gm_cc_collar_params &c, const gm_vector &k, const gm_point &T,
                       std::vector<gm_point> &L1, std::vector<gm_point> &L2) {
  gm_tolerances tols;
  gm_tolerances_get(&tols);
  // e is the distance from the silhouette plane below which a point counts as on it: r/1000, at
  // most 0.1.
  const double e = c.r / 1000 < 0.1 ? c.r / 1000 : 0.1;
  auto behind = [&](const gm_point &p) { return dot(k, sub(c.p0, p)) > tols.planeside; };
  auto dist = [&](const gm_point &p) { return std::fabs(dot(k, sub(p, c.p0))); };
  auto crossing = [&](const gm_point &Pb, const gm_point &Pv) {
    const double db = dist(Pb), dv = dist(Pv);
    // Linear crossing by plane distances: db = 1 and dv = 3 put X a quarter of the way from Pb to
    // Pv. X is then dropped onto the silhouette line through T along ud.
    const gm_point X = addScaled(Pb, sub(Pv, Pb), db / (db + dv));
    return addScaled(T, c.ud, dot(c.ud, sub(X, T)));
  };
  int c1 = static_cast<int>(L1.size());
  int F = 0;
  while (F < c1 && behind(L1[F])) ++F;
  if (F > 0 && F < c1 && dist(L1[F]) > e) {
    if (dist(L1[F - 1]) <= e)
      --F;
    else {
      L1.insert(L1.begin() + F, crossing(L1[F - 1], L1[F]));
      ++c1;
    }
  }
  // When at most the last point is visible, everything but the first point goes to L2, because the
  // first point equals L2's last.
  if (F >= c1 - 1) {
    L2.insert(L2.end(), L1.begin() + 1, L1.end());
    L1.clear();
    return;
  }
  int L = -1;
  // L is the last visible point after F; the trailing points behind the plane, from S on, move to
  // the front of L2.
  for (int i = c1 - 1; i > F; --i)
    if (!behind(L1[i])) {
      L = i;
      break;
    }
  int S;
  if (L < 0)
    S = F;
  else if (L == c1 - 1)
    S = c1 - 1;
  else if (dist(L1[L]) <= e)
    S = L;
  else if (dist(L1[L + 1]) <= e)
    S = L + 1;
  else {
    L1.insert(L1.begin() + L + 1, crossing(L1[L + 1], L1[L]));
    ++c1;
    S = L + 1;
  }
  if (S < c1 - 1) {
    // Takes points S to c1 - 2; L1's last point is already L2's first.
    L2.insert(L2.begin(), L1.begin() + S, L1.begin() + (c1 - 1));
    // S stays in L1 as the point the two polylines share.
    L1.resize(S + 1);
  }
  // The leading behind points go to the end of L2. L1[0] is skipped because it already ends L2,
  // and L1[F] stays as the new start of L1.
  if (F > 0) {
    L2.insert(L2.end(), L1.begin() + 1, L1.begin() + F + 1);
    L1.erase(L1.begin(), L1.begin() + F);
  }
}

// Any other eye: below means the eye makes less than a right angle with the collar axis, so the
// base may lie behind the duct.
void generalView(Draw &d) {
  gm_cc_collar_params &c = d.c;
  gm_tolerances tols;
  gm_tolerances_get(&tols);
  const bool below = c.eye_angle < kHalfPi;
  // w points across the duct towards the collar, T is on the duct's silhouette line on that side,
  // and k is the silhouette plane's normal turned away from the eye.
  gm_vector w = unitCross(c.ud, d.eye);
  if (dot(w, c.uc) < 0) w = neg(w);
  const gm_point T = addScaled(c.p0, w, c.d1 * 0.5);
  gm_vector k = unitCross(c.ud, w);
  if (dot(k, d.eye) > 0) k = neg(k);
  if (d.shadow) {
    d.note(gm_shadow_face_begin(d.shadow, &c.p2, &c.m, 1));
    d.note(gm_shadow_face_corners(d.shadow, &c.FA, &c.A, &c.B, &c.FB));
    if (!(c.flags & GM_CC_COLLAR_NO_RIM_OCCLUDER)) {
      if (below)
        d.rimCap(c.B, c.A, 1);
      else
        d.rimCap(c.A, c.B, 0);
    }
    gm_point o1 = T, o2 = T;
    const gm_point t1 = addScaled(T, c.ud, 100 * c.d2), t2 = addScaled(T, c.ud, -100 * c.d2);
    // o1 and o2 are points on the silhouette line at rim-radius distance from the collar axis;
    // they stay at T when the solver fails.
    gm_line_p_at_dist_from_line(&t1, &c.ud, &c.p2, &c.uc, c.r, &o1);
    gm_line_p_at_dist_from_line(&t2, &c.ud, &c.p2, &c.uc, c.r, &o2);
    const gm_vector o = sub(o1, o2);
    // A thin strip, 8 shadow tolerances wide and shifted back along the eye direction by 4
    // plane-side tolerances, covers the silhouette between o1 and o2; it is skipped when the two
    // coincide.
    if (dot(o, o) > tols.equpoint * tols.equpoint) {
      const double E = 4 * tols.shadow, F = -4 * tols.planeside;
      const gm_point q[4] = {
          addScaled(addScaled(o1, d.eye, F), w, E), addScaled(addScaled(o1, d.eye, F), w, -E),
          addScaled(addScaled(o2, d.eye, F), w, -E), addScaled(addScaled(o2, d.eye, F), w, E)};
      d.note(gm_shadow_face_begin(d.shadow, &q[0], &k, 1));
      d.note(gm_shadow_face_points(d.shadow, q, 4));
    }
  }
  if (!d.edges) return;
  std::vector<gm_point> L1 = d.baseArc(c.B, c.A), L2 = d.baseArc(c.A, c.B);
  // Sampled ends are replaced by the exact base points so that both halves meet the outline lines.
  L1.front() = c.FB;
  L1.back() = c.FA;
  L2.front() = c.FA;
  L2.back() = c.FB;
  if (below) splitAtSilhouette(c, k, T, L1, L2);
  if (!(c.flags & GM_CC_COLLAR_NO_BASE)) {
    if (!L1.empty()) d.note(gm_poly(d.edges, c.attr, L1.data(), static_cast<int>(L1.size())));
    if (c.flags & GM_CC_COLLAR_HIDDEN_BASE)
      d.note(gm_poly(d.edges, kHidden, L2.data(), static_cast<int>(L2.size())));
  }
  d.line(c.attr, c.FA, c.A);
  d.line(c.attr, c.FB, c.B);
  if (!(c.flags & GM_CC_COLLAR_NO_RIM)) {
    // Looking at the rim's outer side with its occluder on, the whole rim circle is drawn.
    if (!below && !(c.flags & GM_CC_COLLAR_NO_RIM_OCCLUDER)) {
      d.rimCircle(c.attr);
    } else {
      d.rimArc(c.attr, c.B, c.A);
      if (c.flags & GM_CC_COLLAR_HIDDEN_RIM) d.rimArc(kHidden, c.A, c.B);
    }
  }
}

}  // namespace

int gm_cc_collar_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                         gm_model *shadow, short, double step, int flags) {
  gm_cc_collar_params c;
  if (gm_cc_collar_read(src, index, &c) != 0 || !eye) return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Re-checked because the record comes from the model, not from the constructor; a step that is
  // zero, negative or NaN is refused.
  if (!(c.d1 >= tol && c.d2 >= tol) || !(step > 0)) return kRefused;
  if (flags & GM_BUILD_HIDDEN_EDGES) c.flags |= 0x0600;
  const double tau = gm_equangle_tolerance_rad();
  c.r = c.d2 * 0.5;
  // An angle in [0, π] between the eye direction and the collar axis picks the case below.
  c.eye_angle = gm_vector_angle(&eye->dir, &c.uc);
  Outputs out(edges, shadow);
  Draw d = {edges, shadow, c, eye->dir, step};
  if (c.eye_angle < tau) {
    // Along the collar from the duct side.
    if (edges && !(c.flags & GM_CC_COLLAR_NO_BASE)) {
      // The circle is drawn with the line type unless INSIDE_HIDDEN is set; then it is drawn
      // hidden only if HIDDEN_BASE is also set, otherwise nothing is drawn.
      if (!(c.flags & GM_CC_COLLAR_INSIDE_HIDDEN))
        d.rimCircle(c.attr);
      else if (c.flags & GM_CC_COLLAR_HIDDEN_BASE)
        d.rimCircle(kHidden);
    }
  } else if (c.eye_angle > GM_PI - tau) {
    // The rim face-on.
    if (edges && !(c.flags & GM_CC_COLLAR_NO_RIM)) d.rimCircle(c.attr);
  } else {
    // n is perpendicular to the eye and the collar, so A and B are the rim's outline points at ±r
    // along n; FA and FB are their base points, and m lies in the rim plane.
    c.n = unitCross(eye->dir, c.uc);
    c.A = addScaled(c.p2, c.n, c.r);
    c.B = addScaled(c.p2, c.n, -c.r);
    c.FA = gmCollarBasePoint(c, c.A);
    c.FB = gmCollarBasePoint(c, c.B);
    c.m = unitCross(c.n, c.uc);
    const double a2 = gm_vector_angle(&c.ud, &c.uc);
    // ud is turned to make an obtuse angle with n. alpha1 and alpha2 are the supplementary angles
    // between the axes on the A and B sides, both π/2 for perpendicular axes.
    if (gm_vector_angle(&c.ud, &c.n) < kHalfPi) {
      c.ud = neg(c.ud);
      c.alpha1 = a2;
      c.alpha2 = GM_PI - a2;
    } else {
      c.alpha1 = GM_PI - a2;
      c.alpha2 = a2;
    }
    // Angle between the eye and the possibly flipped duct axis: near 0 or π gives the view along
    // the duct, and π/2 together with a side-on collar gives the side view.
    const double a4 = gm_vector_angle(&eye->dir, &c.ud);
    if (a4 <= tau || a4 >= GM_PI - tau)
      alongDuct(d);
    else if (std::fabs(a4 - kHalfPi) <= tau && std::fabs(c.eye_angle - kHalfPi) <= tau)
      sideView(d);
    else
      generalView(d);
  }
  // Any out-of-memory noted while drawing fails the whole call before the outputs are finished.
  if (d.failed) out.fail();
  return out.finish();
}
