// The duct's edge picture and its occluder faces: end-on, side-on and
// oblique views.
#include "gm_duct.h"
#include "gm_duct_run.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 3;
const int kMinSegments = 3;
// Face flags of the half-disc occluders: the far end's front half lies in
// its plane, the near end's back half does not.
const short kFarHalfDisc = GM_SHADOW_IN_PLANE | GM_SHADOW_ARC;
const short kNearHalfDisc = GM_SHADOW_ARC;

// One end of the duct as a view sees it; it keeps its own flags.
struct End {
  gm_point at;
  bool notOutlined, covered, closed;
};

End endA(const GmDuctRun &d) {
  return End{d.endA, (d.flags & GM_CDUCT_A_NOT_OUTLINED) != 0, (d.flags & GM_CDUCT_A_COVERED) != 0,
             (d.flags & GM_CDUCT_A_CLOSED) != 0};
}
End endB(const GmDuctRun &d) {
  return End{d.endB, (d.flags & GM_CDUCT_B_NOT_OUTLINED) != 0, (d.flags & GM_CDUCT_B_COVERED) != 0,
             (d.flags & GM_CDUCT_B_CLOSED) != 0};
}

// A normal turned towards the viewer by its angle to the eye direction.
gm_vector turnedByAngle(const gm_vector &n, const gm_vector &eye) {
  return gm_vector_angle(&n, &eye) < GM_HALF_PI ? neg(n) : n;
}

class DuctPicture {
 public:
  DuctPicture(const GmDuctRun &d, const gm_vector &eye, gm_model *edges, gm_model *shadow,
              int segments, double step)
      : d_(d),
        E_(eye),
        edges_(edges),
        shadow_(shadow),
        out_(edges, shadow),
        n_(segments),
        step_(step) {
    // Turn the duct so that D' points to the viewer's side (D'.E <= 0).
    alpha_ = acosClamped(dot(d.D, eye));
    const bool turned = alpha_ < GM_HALF_PI;
    D_ = turned ? neg(d.D) : d.D;
    if (turned) alpha_ = GM_PI - alpha_;
    far_ = turned ? endB(d) : endA(d);
    near_ = turned ? endA(d) : endB(d);
    Q_ = far_.at;
    P_ = near_.at;
    hollow_ = (d.flags & GM_CDUCT_HOLLOW) != 0;
  }

  int draw() {
    if (edges_ && (d_.flags & GM_CDUCT_AXIS_LINE))
      out_.note(gm_line(edges_, GM_LT_HIDE_INVISIBLE, &Q_, &P_));
    if (projectedAxis() < gm_equpoint_tolerance()) {
      drawEndOn();
      return out_.finish();
    }
    // The silhouette lines lie at +-R N from the axis.
    N_ = unitCross(E_, D_);
    W_ = unitCross(N_, D_);
    const double R = d_.radius;
    P1_ = addScaled(Q_, N_, R);
    P2_ = addScaled(Q_, N_, -R);
    P3_ = addScaled(P_, N_, -R);
    P4_ = addScaled(P_, N_, R);
    line(d_.linetype, P1_, P4_);
    line(d_.linetype, P2_, P3_);
    if (std::fabs(alpha_ - GM_HALF_PI) < gm_equangle_tolerance_rad())
      drawSideOn();
    else
      drawOblique();
    return out_.finish();
  }

 private:
  double projectedAxis() const {
    gm_vector U;
    const double lambda = gm_unitvector_build(&Q_, &P_, &U);
    const double c = dot(U, E_), s2 = 1 - c * c;
    return lambda >= 1e-10 && s2 >= 1e-10 ? lambda * std::sqrt(s2) : 0;
  }

  void line(int linetype, const gm_point &a, const gm_point &b) {
    if (edges_) out_.note(gm_line(edges_, static_cast<short>(linetype), &a, &b));
  }
  // The arc counter-clockwise about D' from one point of an end circle to
  // another. The front half of an end runs from its -N point to its +N
  // point, through the point nearest the viewer; the back half returns.
  void arc(int linetype, const gm_point &centre, const gm_point &from, const gm_point &to) {
    if (edges_)
      out_.note(gm_arc_ex(edges_, static_cast<short>(linetype), &centre, &D_, &from, &to, 0));
  }

  void drawEndOn() {
    if (edges_ && !near_.notOutlined)
      out_.note(gm_circle(edges_, static_cast<short>(d_.linetype), &P_, &D_, d_.radius));
    if (!shadow_) return;
    const gm_point *disc = !hollow_ || near_.closed ? &P_ : far_.closed ? &Q_ : nullptr;
    if (disc) out_.note(gm_shadow_circle(shadow_, disc, &D_, d_.radius, &E_, n_, 0));
  }

  // Both end circles project as straight lines: only their front halves.
  void drawSideOn() {
    if (!far_.notOutlined) arc(d_.linetype, Q_, P2_, P1_);
    if (!near_.notOutlined) arc(d_.linetype, P_, P3_, P4_);
    if (!shadow_) return;
    if (!hollow_) {
      quad(C(), W_, P1_, P4_, P3_, P2_);
      return;
    }
    // The front halves of the two end circles, joined facet by facet.
    std::vector<gm_point> farArc, nearArc;
    if (!makeList(farArc, arcRoom(step_)) || !makeList(nearArc, arcRoom(step_))) {
      out_.fail();
      return;
    }
    const gm_point M1 = addScaled(Q_, W_, d_.radius), M2 = addScaled(P_, W_, d_.radius);
    const int nf = gm_poly_arc_3p(nullptr, &P1_, &M1, &P2_, step_, farArc.data());
    const int nn = gm_poly_arc_3p(nullptr, &P4_, &M2, &P3_, step_, nearArc.data());
    const int m = nn < nf ? nn : nf;
    for (int k = 0; k + 1 < m; ++k) {
      const gm_point &f0 = farArc[k], &f1 = farArc[k + 1], &n0 = nearArc[k], &n1 = nearArc[k + 1];
      const gm_vector normal = turnedByAngle(unitCross(unit(sub(n0, f0)), unit(sub(f1, f0))), E_);
      quad(f0, normal, f0, f1, n1, n0);
    }
  }

  void drawOblique() {
    const bool backs = (d_.flags & GM_CDUCT_HIDDEN_BACKS) != 0;
    if (!far_.notOutlined) {
      arc(d_.linetype, Q_, P2_, P1_);
      if (backs) arc(GM_LT_HIDDEN, Q_, P1_, P2_);
    }
    if (!near_.notOutlined) {
      if (!near_.covered) {
        if (edges_)
          out_.note(gm_circle(edges_, static_cast<short>(d_.linetype), &P_, &D_, d_.radius));
      } else {
        arc(d_.linetype, P_, P3_, P4_);
        if (backs) arc(GM_LT_HIDDEN, P_, P4_, P3_);
      }
    }
    if (!shadow_) return;
    if (hollow_)
      obliqueHollowShadow();
    else
      obliqueSolidShadow();
  }

  // The silhouette quadrilateral and the half discs of the ends that are
  // not covered: together the duct's projected outline.
  void obliqueSolidShadow() {
    quad(Q_, W_, P1_, P4_, P3_, P2_);
    const gm_vector normal = dot(D_, E_) >= 0 ? neg(D_) : D_;
    if (!far_.covered) halfDisc(Q_, P2_, P1_, normal, kFarHalfDisc);
    if (!near_.covered) halfDisc(P_, P4_, P3_, normal, kNearHalfDisc);
  }

  // Every side facet between the two rings, and the near end when closed.
  void obliqueHollowShadow() {
    std::vector<gm_point> q, p;
    if (!makeList(q, n_) || !makeList(p, n_)) {
      out_.fail();
      return;
    }
    gm_poly_circle(&Q_, d_.radius, &D_, nullptr, q.data(), n_);
    gm_poly_circle(&P_, d_.radius, &D_, nullptr, p.data(), n_);
    for (int i = 0; i < n_; ++i) {
      const int j = i == 0 ? n_ - 1 : i - 1;
      const gm_vector normal =
          turnedByAngle(unitCross(unit(sub(p[j], q[j])), unit(sub(q[i], q[j]))), E_);
      quad(q[j], normal, q[j], q[i], p[i], p[j]);
    }
    if (near_.closed && out_.note(gm_shadow_face_begin(shadow_, &P_, &D_, 0)) == 0)
      out_.note(gm_shadow_face_points(shadow_, p.data(), n_));
  }

  void halfDisc(const gm_point &centre, const gm_point &from, const gm_point &to,
                const gm_vector &normal, short flags) {
    std::vector<gm_point> arcPoints;
    if (!makeList(arcPoints, arcRoom(step_))) {
      out_.fail();
      return;
    }
    const int count = gm_poly_arc(&centre, &D_, &from, &to, step_, arcPoints.data());
    if (count <= 2) return;
    if (out_.note(gm_shadow_face_begin(shadow_, &centre, &normal, flags)) == 0)
      out_.note(gm_shadow_face_points(shadow_, arcPoints.data(), count));
  }

  void quad(const gm_point &plane, const gm_vector &normal, const gm_point &a, const gm_point &b,
            const gm_point &c, const gm_point &d) {
    if (out_.note(gm_shadow_face_begin(shadow_, &plane, &normal, 0)) == 0)
      out_.note(gm_shadow_face_corners(shadow_, &a, &b, &c, &d));
  }

  const gm_point &C() const { return d_.C; }

  const GmDuctRun &d_;
  gm_vector E_;
  gm_model *edges_, *shadow_;
  Outputs out_;
  int n_;
  double step_;
  double alpha_;
  gm_vector D_, N_ = {}, W_ = {};
  End far_, near_;
  gm_point Q_, P_, P1_ = {}, P2_ = {}, P3_ = {}, P4_ = {};
  bool hollow_;
};

}  // namespace

int gm_cduct_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                     gm_model *shadow, short segments, double step, int flags) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || !eye || segments < kMinSegments)
    return kRefused;
  GmDuctRun d = gmReadDuctRun(src->nodes + first);
  if (flags & GM_BUILD_HIDDEN_EDGES) d.flags |= GM_CDUCT_HIDDEN_BACKS;
  return DuctPicture(d, eye->dir, edges, shadow, segments, step).draw();
}
