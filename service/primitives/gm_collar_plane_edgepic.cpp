// The collar on a plane's edge picture and occluders: the along-axis view,
// the side view with the plane seen edge-on (optionally filleted) and the
// general view.
#include <cmath>

#include "gm_collar_plane.h"
#include "gm_collar_plane_lists.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// The value is 80 degrees in radians. Draw refuses a base tilted further than this before it emits
// anything.
const double kMostTilt = 1.3962634015954623;  // 80 degrees
const short kAxisType = GM_LT_HIDE_INVISIBLE;
const short kHidden = GM_LT_HIDDEN;

double angle(const gm_vector &a, const gm_vector &b) { return gm_vector_angle(&a, &b); }

// The picture works on the caller's record by reference. Draw writes theta and, for a tilted base,
// the ellipse fields into it, then picks one view. The silhouette points A_, B_, FA_ and FB_ are
// set before the side and general views read them.
class CollarPicture {
 public:
  CollarPicture(gm_cp_collar_params &r, const gm_vector &eye, gm_model *edges, gm_model *shadow,
                short segments, double step, int builder)
      : r_(r),
        E_(eye),
        edges_(edges),
        shadow_(shadow),
        n_(segments),
        step_(step),
        builder_(builder),
        o_(edges, shadow),
        tau_(gm_equangle_tolerance_rad()),
        tol_(gm_equpoint_tolerance()) {}

  int draw() {
    // attr2 is the line type for the whole base seen from behind the plane. It becomes hidden only
    // under GM_CPCOLLAR_BACK_BASE_HIDDEN.
    const short attr2 = has(GM_CPCOLLAR_BACK_BASE_HIDDEN) ? kHidden : r_.attr;
    // h is the angle between the eye direction and the axis w, which points from the rim to the
    // base. Below 90 degrees, the eye looks from the rim side.
    const double h = acosClamped(dot(E_, r_.w));
    const bool towards = h < GM_HALF_PI;
    r_.theta = angle(r_.w, r_.N);
    // theta is the angle between the axis and the stored normal. An untilted collar has both along
    // -z, so theta is 0 and the base is a circle.
    elliptic_ = r_.theta >= tau_ && r_.theta <= GM_PI - tau_;
    if (elliptic_) {
      // The refusal comes before any note, so the edge and shadow models stay untouched.
      if (r_.theta > kMostTilt) return kRefused;
      gm_cp_collar_base_ellipse(&r_);
    }
    if (edges_ && has(GM_CPCOLLAR_AXIS_LINE)) o_.note(gm_line(edges_, kAxisType, &r_.p2, &r_.C0));
    // The eye runs along the axis within the angle tolerance, so only one end ring and one disc
    // occluder are drawn.
    if (h <= tau_ || h >= GM_PI - tau_) {
      alongAxis(h, attr2);
      return o_.finish();
    }
    // Side occluders take this early path only when no edge model is given.
    if (shadow_ && !edges_ && has(GM_CPCOLLAR_SIDE_OCCLUDERS)) {
      sides();
      return o_.finish();
    }
    const gm_vector n = unitCross(E_, r_.w);
    // A_ and B_ are the rim points on the outline, r to each side of p2 across the eye and the
    // axis.
    A_ = addScaled(r_.p2, n, r_.r);
    B_ = addScaled(r_.p2, n, -r_.r);
    n_dir_ = n;
    const double nw = std::fmax(-1.0, std::fmin(1.0, dot(r_.N, r_.w)));
    if (std::fabs(nw) <= std::sin(tau_)) {
      FA_ = A_, FB_ = B_;
    } else {
      // FA_ and FB_ are where the outline lines along w from A_ and B_ meet the plane: t = dot(C0
      // - A, N) / dot(N, w). When w is nearly parallel to the plane, the rim points themselves are
      // kept.
      FA_ = addScaled(A_, r_.w, dot(sub(r_.C0, A_), r_.N) / nw);
      FB_ = addScaled(B_, r_.w, dot(sub(r_.C0, B_), r_.N) / nw);
    }
    // A side view needs the eye at right angles to the axis. A tilted base also needs the eye
    // along e_minor, so that the plane is seen edge-on. Otherwise the general view draws the rim
    // as a line.
    if (std::fabs(h - GM_HALF_PI) <= tau_) {
      const double am = elliptic_ ? angle(E_, r_.e_minor) : 0;
      if (!elliptic_ || am <= tau_ || am >= GM_PI - tau_) {
        // A fillet is drawn only when it exceeds ten point tolerances; anything shorter gives the
        // plain side view.
        if (r_.s > 10 * tol_)
          sideFillet();
        else
          sideView();
      } else {
        general(towards, true, attr2);
      }
    } else {
      general(towards, false, attr2);
    }
    return o_.finish();
  }

 private:
  bool has(int flag) const { return (r_.flags & flag) != 0; }
  void line(short type, const gm_point &a, const gm_point &b) {
    if (edges_) o_.note(gm_line(edges_, type, &a, &b));
  }
  void arc(short type, const gm_point &c, const gm_vector &normal, const gm_point &from,
           const gm_point &to) {
    if (edges_) o_.note(gm_arc_ex(edges_, type, &c, &normal, &from, &to, 0));
  }
  // Parameter angle of a point of the base ellipse, in [0, 2 pi).
  double baseAngle(const gm_point &x) const {
    // The base ellipse fields must be set, so this is only meaningful when elliptic_ is true.
    const gm_vector d = sub(x, r_.C0);
    double t = std::atan2(dot(d, r_.e_minor) / r_.b, dot(d, r_.e_major) / r_.a);
    if (t < 0) t += GM_2PI;
    return t;
  }
  void ellipse(short type, double from, double to) {
    if (edges_)
      o_.note(gm_ellipse_ex(edges_, type, &r_.C0, &r_.N, &r_.major, from, to, r_.ratio, 0));
  }
  // The base from one point to another: elliptic arc or circular arc.
  void baseArc(short type, const gm_point &from, const gm_point &to) {
    if (elliptic_) {
      double a = baseAngle(from), b = baseAngle(to);
      // The end is moved past the start so the arc always runs forward: from 5.8 to 0.5 becomes
      // 5.8 to 0.5 + 2 pi.
      if (b <= a) b += GM_2PI;
      ellipse(type, a, b);
    } else {
      arc(type, r_.C0, r_.N, from, to);
    }
  }
  void wholeBase(short type) {
    if (elliptic_)
      ellipse(type, 0, GM_2PI);
    else if (edges_)
      o_.note(gm_circle(edges_, type, &r_.C0, &r_.N, r_.r));
  }
  void sides() { o_.note(gm_cp_collar_shadow_sides(&E_, &r_, shadow_, n_)); }

  void alongAxis(double h, short) {
    // atRim means the eye looks from the rim side, so the rim circle is drawn. Otherwise the base
    // circle or ellipse is drawn.
    const bool atRim = h < GM_HALF_PI;
    if (edges_) {
      if (atRim) {
        if (!has(GM_CPCOLLAR_NO_RIM)) o_.note(gm_circle(edges_, r_.attr, &r_.p2, &r_.w, r_.r));
      } else if (!has(GM_CPCOLLAR_NO_BASE)) {
        if (elliptic_)
          ellipse(r_.attr, 0, GM_2PI);
        else
          o_.note(gm_circle(edges_, r_.attr, &r_.C0, &r_.w, r_.r));
      }
    }
    if (!shadow_ || has(GM_CPCOLLAR_SIDE_OCCLUDERS)) return;
    gm_point centre = r_.p2;
    if (!atRim)
      centre = elliptic_ ? addScaled(r_.p2, r_.w, dot(r_.w, sub(r_.major_end, r_.p2))) : r_.C0;
    o_.note(gm_shadow_circle(shadow_, &centre, &r_.w, r_.r, &E_, n_, 0));
  }

  void sideView() {
    line(r_.attr, B_, FB_);
    line(r_.attr, A_, FA_);
    if (!has(GM_CPCOLLAR_NO_RIM)) arc(r_.attr, r_.p2, r_.w, B_, A_);
    if (!has(GM_CPCOLLAR_NO_BASE)) baseArc(r_.attr, FB_, FA_);
    if (!shadow_) return;
    if (has(GM_CPCOLLAR_SIDE_OCCLUDERS)) return sides();
    const gm_vector back = neg(E_);
    // The occluder is the quadrilateral A, B, FB, FA, begun with the normal pointing back at the
    // eye.
    o_.note(gm_shadow_face_begin(shadow_, &A_, &back, 0));
    o_.note(gm_shadow_face_corners(shadow_, &A_, &B_, &FB_, &FA_));
  }

  // One filleted side: its rim point, the fillet's tangent points and the
  // point half way round the fillet.
  struct Fillet {
    // on stays false when F coincides with P or lies against the axis direction. whole means the
    // fillet uses the full side, so Q is the rim point itself.
    bool on = false, whole = false;
    gm_point Q, R, T;
  };
  Fillet fillet(const gm_point &P, const gm_point &F, const gm_vector &g, double sign) {
    Fillet f;
    const double d = length(sub(F, P));
    if (!(d > tol_) || dot(unit(sub(F, P)), r_.w) <= 0) return f;
    f.on = true;
    // The fillet length is clipped to the side length d. Without a tilt, w is perpendicular to g,
    // the half angle is 45 degrees, and rho equals len.
    const double len = r_.s >= d - tol_ ? d : r_.s;
    f.whole = len == d;
    const double wg = angle(r_.w, g);
    const double rho = len * std::tan((sign > 0 ? GM_PI - wg : wg) * 0.5);
    f.Q = f.whole ? P : addScaled(P, r_.w, d - len);
    // The centre lies rho across the side line from Q, towards the inside for either sign. R is
    // the arc point nearest the corner F, and T is the tangent point on the plane's trace, len
    // from F along g.
    const gm_point centre = addScaled(f.Q, n_dir_, sign * rho);
    f.R = addScaled(centre, unit(sub(F, centre)), rho);
    f.T = addScaled(F, g, sign * len);
    return f;
  }

  void sideFillet() {
    const gm_vector g = unitCross(E_, r_.N);
    if (!has(GM_CPCOLLAR_NO_RIM)) arc(r_.attr, r_.p2, r_.w, B_, A_);
    const Fillet fa = fillet(A_, FA_, g, 1), fb = fillet(B_, FB_, g, -1);
    // The list holds the outline in order for the occluder: A, Q, R, T for one side, then T, R, Q,
    // B for the other. That is at most eight points, and six when both fillets are whole.
    gm_point list[8];
    int count = 0;
    list[count++] = A_;
    if (fa.on) {
      if (!fa.whole) line(r_.attr, A_, fa.Q), list[count++] = fa.Q;
      if (edges_) o_.note(gm_arc_3p(edges_, r_.attr, nullptr, &fa.Q, &fa.R, &fa.T));
      list[count++] = fa.R;
      list[count++] = fa.T;
    } else {
      list[count++] = FA_;
    }
    if (fb.on) {
      // The plane's trace runs between the two tangent points, or from FA_ when only the B side is
      // filleted.
      if (fa.on)
        line(r_.attr, fa.T, fb.T);
      else
        line(r_.attr, FA_, fb.T);
      list[count++] = fb.T;
      list[count++] = fb.R;
      if (!fb.whole) line(r_.attr, fb.Q, B_), list[count++] = fb.Q;
      if (edges_) o_.note(gm_arc_3p(edges_, r_.attr, nullptr, &fb.T, &fb.R, &fb.Q));
    } else if (!fa.on && !has(GM_CPCOLLAR_NO_BASE)) {
      line(r_.attr, FA_, FB_);
    }
    list[count++] = B_;
    if (!shadow_) return;
    if (has(GM_CPCOLLAR_SIDE_OCCLUDERS)) return sides();
    // The occluder is only emitted when both fillets exist, since the list is built for that case.
    if (!fa.on || !fb.on) return;
    const gm_vector back = neg(E_);
    o_.note(gm_shadow_face_begin(shadow_, &A_, &back, 0));
    o_.note(gm_shadow_face_points(shadow_, list, count));
  }

  void general(bool towards, bool side, short attr2) {
    const double phi = acosClamped(dot(E_, r_.N));
    // behind means the eye looks along N, from the side away from the rim, so the whole base is
    // seen.
    const bool behind = phi > GM_HALF_PI;
    line(r_.attr, A_, FA_);
    line(r_.attr, B_, FB_);
    if (!has(GM_CPCOLLAR_NO_BASE)) {
      if (behind) {
        wholeBase(attr2);
      } else {
        baseArc(r_.attr, FB_, FA_);
        // The back half of the base is drawn only when the builder asks for hidden edges.
        if (builder_ & GM_BUILD_HIDDEN_EDGES) baseArc(kHidden, FA_, FB_);
      }
    }
    if (!has(GM_CPCOLLAR_NO_RIM)) {
      if (side) {
        // Near 90 degrees the rim is seen edge-on, so it becomes the straight line A to B.
        line(r_.attr, A_, B_);
      } else if (towards) {
        if (has(GM_CPCOLLAR_RIM_HALF))
          arc(r_.attr, r_.p2, r_.w, B_, A_);
        else if (edges_)
          o_.note(gm_circle(edges_, r_.attr, &r_.p2, &r_.w, r_.r));
      } else {
        arc(r_.attr, r_.p2, r_.w, B_, A_);
        if (builder_ & GM_BUILD_HIDDEN_EDGES) arc(kHidden, r_.p2, r_.w, A_, B_);
      }
    }
    if (!shadow_) return;
    if (has(GM_CPCOLLAR_SIDE_OCCLUDERS)) return sides();
    // The quadrilateral FA, A, B, FB is the occluder of the tube between the outlines; the end
    // caps are added below.
    o_.note(gm_shadow_face_3p(shadow_, &FA_, &A_, &B_, &FB_, &E_));
    if (!side) {
      if (towards)
        o_.note(gm_shadow_arc(shadow_, &r_.p2, &r_.w, &A_, &B_, &E_, step_, 0));
      else
        o_.note(gm_shadow_arc(shadow_, &r_.p2, &r_.w, &B_, &A_, &E_, step_, 1));
    }
    if (!elliptic_) {
      if (behind)
        o_.note(gm_shadow_arc(shadow_, &r_.C0, &r_.N, &FA_, &FB_, &E_, step_, 0));
      else
        o_.note(gm_shadow_arc(shadow_, &r_.C0, &r_.N, &FB_, &FA_, &E_, step_, 1));
      return;
    }
    gm_point pts[GM_CPCOLLAR_MAX_POINTS];
    double from = behind ? baseAngle(FA_) : baseAngle(FB_);
    double to = behind ? baseAngle(FB_) : baseAngle(FA_);
    if (to <= from) to += GM_2PI;
    // The base occluder is a sampled ellipse arc of at most GM_CPCOLLAR_MAX_POINTS points from
    // step. When no point comes back, no face is begun.
    const int count = gm_poly_ellipse_nmax(&r_.C0, &r_.N, &r_.major, from, to, r_.ratio, step_, pts,
                                           GM_CPCOLLAR_MAX_POINTS);
    if (count < 1) return;
    // The face normal is whichever of N and -N points against the eye direction.
    const gm_vector normal = dot(r_.N, E_) < 0 ? r_.N : neg(r_.N);
    o_.note(gm_shadow_face_begin(shadow_, &pts[0], &normal, behind ? 0 : 1));
    o_.note(gm_shadow_face_points(shadow_, pts, count));
  }

  gm_cp_collar_params &r_;
  gm_vector E_;
  gm_model *edges_, *shadow_;
  short n_;
  double step_;
  int builder_;
  Outputs o_;
  double tau_, tol_;
  bool elliptic_ = false;
  gm_point A_{}, B_{}, FA_{}, FB_{};
  gm_vector n_dir_{};
};

}  // namespace

int gm_cp_collar_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                         gm_model *shadow, short segments, double step, int flags) {
  gm_cp_collar_params rec;
  if (gm_cp_collar_read(src, index, &rec) != 0) return kRefused;
  // The read runs before the eye and segment checks, so *index has already moved over the run even
  // when these refuse.
  if (!eye || !gmCpCollarSegmentsValid(segments)) return kRefused;
  return CollarPicture(rec, eye->dir, edges, shadow, segments, step, flags).draw();
}
