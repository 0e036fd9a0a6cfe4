// The ball segment's edge picture: the exact outline of the cap against
// the eye (arcs of the base circle, the cut circle and the sphere's
// silhouette) with occluder faces to match, or the occluder net.
#include "gm_ballseg.h"
#include "gm_ballseg_run.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 4;
const int kMinSegments = 3;
// Face flags of the base arc face when the top is turned to the viewer
// (the base plane's own edges may be hidden by it) and otherwise.
const short kBaseArcTopSeen = GM_SHADOW_IN_PLANE | GM_SHADOW_ARC;
const short kBaseArcBaseSeen = GM_SHADOW_ARC;

// The two points where the silhouette's plane (through Q across the eye
// direction) cuts a circle of the cap, the first before the second along
// u1 = unit(E x V): B1 and B2 on the base circle, C1 and C2 on the cut.
struct Crossing {
  gm_point first, second;
};

class SegmentPicture {
 public:
  SegmentPicture(const GmBallsegRun &s, const gm_vector &eye, gm_model *edges, gm_model *shadow,
                 int segments, double step)
      : s_(s),
        E_(eye),
        edges_(edges),
        shadow_(shadow),
        out_(edges, shadow),
        n_(segments),
        step_(step),
        tol_(gmContractTolerances()) {
    net_ = (s.options & GM_BALLSEG_OCCLUDER_NET) != 0;
    faces_ = shadow && !net_;
    alpha_ = acosClamped(dot(s.V, eye));
  }

  int draw() {
    if (shadow_ && net_) occluderNet();
    const double angleTol = gm_equangle_tolerance_rad();
    if (alpha_ <= angleTol || std::fabs(alpha_ - GM_PI) <= angleTol)
      drawAlongAxis();
    else if (std::fabs(alpha_ - GM_HALF_PI) > angleTol)
      drawOblique();
    else
      drawSideOn();
    return out_.finish();
  }

 private:
  bool drawn(int attr) const { return edges_ && attr != GM_LT_INVISIBLE; }
  bool topSeen() const { return alpha_ > GM_HALF_PI; }

  void circle(int attr, const gm_point &centre, double radius) {
    if (drawn(attr)) out_.note(gm_circle(edges_, static_cast<short>(attr), &centre, &s_.V, radius));
  }
  // Arcs run counter-clockwise about the normal from the first point.
  void arc(int attr, const gm_point &centre, const gm_vector &normal, const gm_point &from,
           const gm_point &to) {
    if (drawn(attr))
      out_.note(gm_arc_ex(edges_, static_cast<short>(attr), &centre, &normal, &from, &to, 0));
  }
  void baseArc(const gm_point &from, const gm_point &to) { arc(s_.A1, s_.P, s_.V, from, to); }
  void cutArc(const gm_point &from, const gm_point &to) { arc(s_.A4, s_.Pc, s_.V, from, to); }
  void silhouetteArc(const gm_point &from, const gm_point &to) { arc(s_.A2, s_.Q, E_, from, to); }

  // The arc's point list; an empty list when memory is short.
  std::vector<gm_point> arcPoints(const gm_point &centre, const gm_vector &normal,
                                  const gm_point &from, const gm_point &to) {
    std::vector<gm_point> list;
    if (!makeList(list, arcRoom(step_))) {
      out_.fail();
      return list;
    }
    list.resize(gm_poly_arc(&centre, &normal, &from, &to, step_, list.data()));
    return list;
  }
  // An occluder of the points when there are at least three.
  void face(const gm_point &plane, const gm_vector &normal, short flags,
            const std::vector<gm_point> &points) {
    if (points.size() < 3) return;
    if (out_.note(gm_shadow_face_begin(shadow_, &plane, &normal, flags)) == 0)
      out_.note(gm_shadow_face_points(shadow_, points.data(), static_cast<int>(points.size())));
  }
  void disc(short flags) {
    out_.note(gm_shadow_circle(shadow_, &s_.P, &s_.V, s_.a, &E_, n_, flags));
  }

  // The cap's facets (the profile of n meridian segments) as occluders,
  // from the top down.
  void occluderNet() {
    std::vector<GmBallsegRing> rings;
    std::vector<gm_point> points;
    if (!gmBallsegProfile(s_, n_, &rings) || !gmBallsegRingPoints(s_, rings, n_, &points)) {
      out_.fail();
      return;
    }
    const int K = static_cast<int>(rings.size());
    auto ring = [&](int i) { return points.data() + static_cast<size_t>(i) * n_; };
    auto next = [&](int j) { return j + 1 < n_ ? j + 1 : 0; };
    if (!s_.cut) {
      const gm_point &apex = rings[K - 1].centre;
      for (int j = 0; j < n_; ++j)
        out_.note(gm_shadow_face_3p(shadow_, &apex, &ring(K - 2)[j], &ring(K - 2)[next(j)], nullptr,
                                    &E_));
    }
    for (int upper = s_.cut ? K - 1 : K - 2; upper >= 1; --upper) {
      const gm_point *u = ring(upper), *l = ring(upper - 1);
      for (int j = 0; j < n_; ++j)
        out_.note(gm_shadow_face_3p(shadow_, &u[j], &l[j], &l[next(j)], &u[next(j)], &E_));
    }
  }

  void drawAlongAxis() {
    circle(s_.A1, s_.P, s_.a);
    if (s_.cut && (topSeen() || net_)) circle(s_.A4, s_.Pc, s_.c);
    if (faces_) disc(topSeen() ? GM_SHADOW_IN_PLANE : 0);
  }

  // The crossing of the circle about `centre` across V; false when the
  // plane misses the circle or touches it in one point.
  bool crossing(const gm_vector &u1, const gm_vector &u3, const gm_point &centre, double radius,
                Crossing *x) const {
    const double uv = dot(u3, s_.V);
    gm_point X = s_.Q;
    if (std::fabs(uv) >= tol_.angleSin) X = addScaled(s_.Q, u3, -dot(sub(s_.Q, centre), s_.V) / uv);
    const double d = length(sub(X, centre));
    if (d > radius) return false;
    const double t = d <= tol_.point ? radius : std::sqrt(radius * radius - d * d);
    x->first = addScaled(X, u1, -t);
    x->second = addScaled(X, u1, t);
    const gm_vector gap = sub(x->second, x->first);
    return dot(gap, gap) >= tol_.point2;
  }

  void drawOblique() {
    const gm_vector u1 = unitCross(E_, s_.V), u3 = unitCross(u1, E_);
    double beta = acosClamped(dot(u3, s_.V));
    if (beta > GM_HALF_PI) beta = GM_PI - beta;
    // Does the silhouette pass over the cap, and over the cut?
    Crossing B = {}, C = {};
    bool crosses = !(std::fabs(s_.a - s_.h) >= tol_.point && std::atan2(s_.a, s_.R - s_.h) < beta);
    crosses = crosses && crossing(u1, u3, s_.P, s_.a, &B);
    bool crossesCut = crosses && s_.cut && std::atan2(s_.c, s_.R - s_.h + s_.hCut) > beta;
    crossesCut = crossesCut && crossing(u1, u3, s_.Pc, s_.c, &C);
    if (alpha_ >= GM_HALF_PI)
      obliqueTopSeen(crosses, crossesCut, B, C);
    else
      obliqueBaseSeen(crosses, crossesCut, B, C);
  }

  void silhouette(bool crossesCut, const Crossing &B, const Crossing &C) {
    if (crossesCut) {
      silhouetteArc(B.first, C.first);
      silhouetteArc(C.second, B.second);
    } else {
      silhouetteArc(B.first, B.second);
    }
  }

  // The base arc face (from `from` to `to` about V) and the silhouette
  // face, for a cap without a cut.
  void arcFaces(const gm_point &from, const gm_point &to, short baseFlags, const Crossing &B) {
    const gm_vector baseNormal = dot(s_.V, E_) >= 0 ? neg(s_.V) : s_.V;
    face(s_.P, baseNormal, baseFlags, arcPoints(s_.P, s_.V, from, to));
    face(s_.Q, neg(E_), GM_SHADOW_ARC, arcPoints(s_.Q, E_, B.first, B.second));
  }

  void obliqueTopSeen(bool crosses, bool crossesCut, const Crossing &B, const Crossing &C) {
    if (crosses) {
      baseArc(B.first, B.second);
      silhouette(crossesCut, B, C);
    } else {
      circle(s_.A1, s_.P, s_.a);
    }
    if (s_.cut) circle(s_.A4, s_.Pc, s_.c);
    if (!faces_) return;
    if (crosses && s_.cut)
      occluderNet();
    else if (crosses)
      arcFaces(B.first, B.second, kBaseArcTopSeen, B);
    else
      disc(GM_SHADOW_IN_PLANE);
  }

  // The cut circle, on the far side, shows only where the silhouette
  // crosses it: its arc from C1 to C2 (drawn by its own attribute, whatever
  // the outline's).
  void obliqueBaseSeen(bool crosses, bool crossesCut, const Crossing &B, const Crossing &C) {
    circle(s_.A1, s_.P, s_.a);
    if (crosses) silhouette(crossesCut, B, C);
    if (crossesCut) cutArc(C.first, C.second);
    if (!faces_) return;
    if (crosses && s_.cut)
      occluderNet();
    else if (crosses)
      arcFaces(B.second, B.first, kBaseArcBaseSeen, B);
    else
      disc(0);
  }

  // The axis across the view: half circles of the base and the cut, and
  // the silhouette arcs between them over the top.
  void drawSideOn() {
    const gm_vector u = unitCross(s_.V, E_);
    const gm_point B1 = addScaled(s_.P, u, s_.a), B2 = addScaled(s_.P, u, -s_.a);
    const gm_point C1 = addScaled(s_.Pc, u, s_.c), C2 = addScaled(s_.Pc, u, -s_.c);
    baseArc(B1, B2);
    if (s_.cut) {
      cutArc(C1, C2);
      silhouetteArc(B1, C1);
      silhouetteArc(C2, B2);
    } else {
      silhouetteArc(B1, B2);
    }
    if (!faces_) return;
    const gm_vector towards = neg(E_);
    if (s_.cut) {
      std::vector<gm_point> outline = arcPoints(s_.Q, E_, B1, C1);
      const std::vector<gm_point> rest = arcPoints(s_.Q, E_, C2, B2);
      try {
        outline.insert(outline.end(), rest.begin(), rest.end());
      } catch (const std::bad_alloc &) {
        out_.fail();
        return;
      }
      face(s_.P, towards, 0, outline);
    } else {
      face(s_.Q, towards, GM_SHADOW_ARC, arcPoints(s_.Q, E_, B1, B2));
    }
  }

  const GmBallsegRun &s_;
  gm_vector E_;
  gm_model *edges_, *shadow_;
  Outputs out_;
  int n_;
  double step_;
  GmContractTolerances tol_;
  bool net_, faces_;
  double alpha_;
};

}  // namespace

int gm_ballsegment_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                           gm_model *shadow, short segments, double step, int) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || !eye || segments < kMinSegments)
    return kRefused;
  const GmBallsegRun s = gmReadBallsegRun(src->nodes + first);
  const double tol = gm_equpoint_tolerance();
  if (!(s.a > tol && s.h > tol)) return kRefused;
  return SegmentPicture(s, eye->dir, edges, shadow, segments, step).draw();
}
