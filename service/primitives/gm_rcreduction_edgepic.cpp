// The rectangular-to-circular reduction's edge picture and occluders: the
// visible rectangle edges, the visible part of the circle and the silhouette
// lines from rectangle corners that touch the circle's ellipse in the view.
#include "gm_cs.h"
#include "gm_lines.h"
#include "gm_picture.h"
#include "gm_plan_polygon.h"
#include "gm_primitive_dispatch.h"
#include "gm_rcreduction.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const short kHidden = GM_LT_HIDDEN;
const double kHalfDegree = 0.008726646259971639;
const double k179Half = 3.1328660073298185;
const double k179 = 3.124139361069847;
const double kOneDegree = 0.017453292519943295;
// After toView drops z, crossing a view direction with this axis turns it a quarter turn in the
// drawing plane.
const gm_vector kViewUp = {0, 0, 1};

double angle(const gm_vector &a, const gm_vector &b) { return gm_vector_angle(&a, &b); }

// A view direction's polar angle on the ellipse: from the first semi-axis
// towards the second.
double polarAngle(const gm_ellipse_rec &e, const gm_vector &d) {
  return gm_vector_angle_at_plane(&d, &e.major, &e.minor);
}
// Starts from the centre, which gm_ellipse_point_at_angle replaces with the point at d's polar
// angle.
gm_point ellipsePointAt(const gm_ellipse_rec &e, const gm_vector &d) {
  gm_point p = e.centre;
  gm_ellipse_point_at_angle(&e, polarAngle(e, d), &p);
  return p;
}
double distance(const gm_point &a, const gm_point &b) { return length(sub(a, b)); }

// View coordinates: x and y in the eye's system.
gm_point toView(const gm_eyeinfo &eye, const gm_point &p) {
  // z is dropped, so every tangent and inside test below works in the view's xy plane.
  gm_point v;
  gm_point_trans_to_cs(&p, &eye.cs, &v);
  v.z = 0;
  return v;
}
// A view point taken out of the eye's system and moved along the eye
// direction onto the plane (q, n); unlifted when the view runs along it.
gm_point lift(const gm_eyeinfo &eye, const gm_point &v, const gm_point &q, const gm_vector &n) {
  gm_point p, x;
  gm_point_trans_from_cs(&v, &eye.cs, &p);
  gm_line_plane_intersection(&p, &eye.dir, &q, &n, &x);
  return x;
}

// The tangent from corner `from`, moved to the corner before or after it
// (`other`) when that corner sees further round the ellipse.
struct TangentList {
  // corner and point point into the caller's arrays, which must hold 8 entries; add ignores
  // anything past 8.
  int count = 0;
  int *corner;
  gm_point *point;
  void add(int c, const gm_point &p) {
    if (count >= 8) return;
    corner[count] = c;
    point[count] = p;
    ++count;
  }
};

}  // namespace

// D runs from Y to the ellipse centre and G from X towards M, or towards the centre when G lies
// within a degree of D. D x (G x D) keeps the part of G across D. The ellipse point in that
// direction seeds gm_ellipse_tangent_from_point, which gives the tangent point from Y.
void gm_rcreduction_tangent_point(const gm_point *X, const gm_point *Y, const gm_ellipse_rec *e,
                                  const gm_point *M, gm_point *out) {
  const gm_vector D = unit(sub(e->centre, *Y));
  gm_vector G = unit(sub(*M, *X));
  if (angle(G, D) < kOneDegree) G = unit(sub(e->centre, *X));
  G = unitCross(D, unitCross(G, D));
  gm_point t = ellipsePointAt(*e, G);
  gm_ellipse_tangent_from_point(e, Y, &t);
  *out = t;
}

// Classifies the view rectangle c against the ellipse e; flags[k] ends as 1 when edge k, from
// corner k to k + 1, is drawn. Returns -1 when all four corners are inside and 0 when the ellipse
// lies inside the rectangle with no edge crossed. Otherwise it returns the number of tangent
// points written to cornerIndex and points.
int gm_rcreduction_tangents(const gm_point *X, const gm_point *c, const gm_ellipse_rec *e,
                            int *flags, int *cornerIndex, gm_point *points) {
  bool outside[4];
  int inside = 0;
  for (int k = 0; k < 4; ++k) flags[k] = 1;
  for (int k = 0; k < 4; ++k) {
    // A corner inside the outline hides both edges that meet there, edge k and edge k - 1.
    outside[k] = gm_ellipse_classify_point(e, &c[k]) == 0;
    if (!outside[k]) {
      ++inside;
      flags[k] = 0;
      flags[(k + 3) % 4] = 0;
    }
  }
  if (inside == 4) return -1;
  const double tol = gm_equpoint_tolerance();
  TangentList list;
  list.corner = cornerIndex;
  list.point = points;
  bool crossed = false;
  if (inside == 0) {
    // Two chords across the ellipse, one along each side direction.
    const gm_point ends[4] = {
        ellipsePointAt(*e, sub(c[1], c[0])), ellipsePointAt(*e, sub(c[0], c[1])),
        ellipsePointAt(*e, sub(c[2], c[1])), ellipsePointAt(*e, sub(c[1], c[2]))};
    // ends 0-1 and 2-3 are two chords, from the ellipse points at the polar angles of the two side
    // directions and their opposites.
    for (int k = 0; k < 4; ++k) {
      const gm_point &a = c[k], &b = c[(k + 1) % 4];
      const gm_vector along = unit(sub(b, a));
      for (int h = 0; h < 2; ++h) {
        gm_point x;
        // An edge crossed by a chord whose ends both lie off the edge's line is hidden.
        if (gm_lineseg_intersection_xy(&ends[2 * h], &ends[2 * h + 1], &a, &b, &x) != 0) continue;
        if (gm_distance_p_line_xy(&ends[2 * h], &a, &along) > tol &&
            gm_distance_p_line_xy(&ends[2 * h + 1], &a, &along) > tol) {
          flags[k] = 0;
          crossed = true;
        }
      }
    }
    if (!crossed) {
      // With the centre inside the rectangle and no crossing, the outline lies inside it and there
      // are no tangents.
      if (gm_poly_point_inside_xy(&e->centre, c, 4) != 0) return 0;
      // The two outer tangents, one on each side of the line from the
      // ellipse towards the rectangle.
      const gm_vector ev = unit(sub(*X, e->centre));
      const gm_vector P = unitCross(kViewUp, ev);
      // For each side s, T is the ellipse point in direction s. Among the corners on that side of
      // X, the one with the largest signed angle between T-to-corner and ev is taken, the corner
      // reaching furthest out.
      for (int side = 0; side < 2; ++side) {
        const gm_vector s = side == 0 ? P : neg(P);
        const gm_point T = ellipsePointAt(*e, s);
        int best = -1;
        double bestB = -99999999999.9;
        for (int k = 0; k < 4; ++k) {
          if (angle(unit(sub(c[k], *X)), s) > GM_HALF_PI) continue;
          const gm_vector toC = unit(sub(c[k], T));
          double B = angle(toC, ev);
          if (angle(toC, s) > GM_HALF_PI) B = -B;
          if (B > bestB) bestB = B, best = k;
        }
        if (best >= 0) list.add(best, T);
      }
      if (list.count < 2) return list.count;
      // The tangent points are recomputed from the chosen corners; any edge whose midpoint tests
      // as 2 against the pentagon of tangent point, corner, X, corner, tangent point is hidden.
      for (int i = 0; i < 2; ++i) gm_ellipse_tangent_from_point(e, &c[cornerIndex[i]], &points[i]);
      const gm_point pentagon[5] = {points[0], c[cornerIndex[0]], *X, c[cornerIndex[1]], points[1]};
      for (int k = 0; k < 4; ++k) {
        const gm_point mid = scale(add(c[k], c[(k + 1) % 4]), 0.5);
        if (gm_poly_point_inside_xy(&mid, pentagon, 5) == 2) flags[k] = 0;
      }
      return 2;
    }
  }
  // A corner within the outline or an edge crossed: each hidden edge gives
  // the tangents from its outside corners.
  bool hidden[4] = {false, false, false, false};
  // Takes the tangent from corner k. If neighbour p is outside, the tangent point is farther from
  // p than k is, and seen from p, k lies nearer the direction of X than the tangent point does,
  // then the tangent is taken from p instead and edge edgeMoved is marked to hide.
  auto tangentFrom = [&](int k, int p, int edgeMoved, const gm_point &M) {
    gm_point t;
    gm_rcreduction_tangent_point(X, &c[k], e, &M, &t);
    if (outside[p] && distance(t, c[p]) > distance(c[k], c[p]) &&
        angle(unit(sub(*X, c[p])), unit(sub(c[k], c[p]))) <
            angle(unit(sub(*X, c[p])), unit(sub(t, c[p])))) {
      gm_rcreduction_tangent_point(X, &c[p], e, &M, &t);
      list.add(p, t);
      hidden[edgeMoved] = true;
    } else {
      list.add(k, t);
    }
  };
  for (int k = 0; k < 4; ++k) {
    if (flags[k] != 0) continue;
    const int next = (k + 1) % 4;
    const gm_point M = scale(add(c[k], c[next]), 0.5);
    // For hidden edge k, corner k may pass its tangent to the previous corner across edge k - 1,
    // and corner k + 1 may pass its tangent to corner k + 2 across edge k + 1.
    if (outside[k]) tangentFrom(k, (k + 3) % 4, (k + 3) % 4, M);
    if (outside[next]) tangentFrom(next, (k + 2) % 4, next, M);
  }
  // Applied after the loop so the flags[k] tests above see only the edges hidden before any
  // tangent moved.
  for (int k = 0; k < 4; ++k)
    if (hidden[k]) flags[k] = 0;
  return list.count;
}

namespace {

// One edge picture: the record, its points and angles for one eye.
class RcPicture {
 public:
  // Keeps references to r and eye, so it lives only for the draw call in gm_rcreduction_edgepic.
  // a1_, a2_, aw_ and av_ are the angles of the eye direction to N1, N2, W and V, which the
  // branches below test against a quarter turn.
  RcPicture(const gm_rcreduction_params &r, const gm_eyeinfo &eye, gm_model *edges,
            gm_model *shadow, short segments, int builderFlags)
      : r_(r),
        eye_(eye),
        E_(eye.dir),
        edges_(edges),
        shadow_(shadow),
        n_(segments),
        builder_(builderFlags),
        o_(edges, shadow) {
    V_ = unitCross(r.W, r.N2);
    a1_ = angle(E_, r.N1);
    a2_ = angle(E_, r.N2);
    aw_ = angle(E_, r.W);
    av_ = angle(E_, V_);
    gm_rcreduction_geometry(&r, c_, ring_, n_);
    solid_ = !(r.flags & GM_RCRED_HOLLOW);
  }

  int draw() {
    // A hollow reduction's occluders are its face triangles, written before any branch.
    if (shadow_ && !solid_) facets();
    const double tau = gm_equangle_tolerance_rad();
    // When either end plane lies within tau of edge-on, edgeOn draws the outline from corners and
    // diameter ends instead of ellipse tangents.
    if (std::fabs(a1_ - GM_HALF_PI) < tau || std::fabs(a2_ - GM_HALF_PI) < tau) {
      edgeOn(tau);
      return o_.finish();
    }
    gm_ellipse_rec e = projectedCircle();
    gm_point vc[4];
    for (int k = 0; k < 4; ++k) vc[k] = toView(eye_, c_[k]);
    const gm_point X = toView(eye_, r_.P2);
    int flags[4], corner[8];
    gm_point tp[8];
    // -1 means all corners lie inside the circle's outline, 0 means the outline lies inside the
    // rectangle, and any other result is the tangent count.
    const int result = gm_rcreduction_tangents(&X, vc, &e, flags, corner, tp);
    if (result < 0)
      circleOutside();
    else if (result == 0)
      circleInside();
    else
      tangents(result, e, vc, flags, corner, tp);
    return o_.finish();
  }

 private:
  bool has(int flag) const { return (r_.flags & flag) != 0; }
  bool circleFaces() const { return a1_ < GM_HALF_PI; }
  short lt() const { return r_.linetype; }

  void line(short type, const gm_point &a, const gm_point &b) {
    if (edges_) o_.note(gm_line(edges_, type, &a, &b));
  }
  // A line drawn only as a hidden line when the builder asks for those.
  void hiddenLine(const gm_point &a, const gm_point &b) {
    if (builder_ & GM_BUILD_HIDDEN_EDGES) line(kHidden, a, b);
  }
  void fullCircle(short type) {
    if (edges_) o_.note(gm_circle(edges_, type, &r_.P1, &r_.N1, r_.radius));
  }

  gm_ellipse_rec projectedCircle() const {
    // S lies in the circle's plane across the eye direction, so its radius keeps full length in
    // view. When the eye is within half a degree of the normal, E x N1 vanishes, and W's direction
    // in the plane is used instead. T is the other radius, foreshortened.
    const gm_vector S = a1_ < kHalfDegree || a1_ > k179Half
                            ? unitCross(unitCross(r_.N1, r_.W), r_.N1)
                            : unitCross(E_, r_.N1);
    const gm_vector T = unitCross(r_.N1, S);
    gm_ellipse_rec e;
    e.centre = toView(eye_, r_.P1);
    const gm_vector s = sub(toView(eye_, addScaled(r_.P1, S, r_.radius)), e.centre);
    const gm_vector t = sub(toView(eye_, addScaled(r_.P1, T, r_.radius)), e.centre);
    e.major = unit(s);
    e.minor = unit(t);
    e.a = length(s);
    e.b = length(t);
    return e;
  }

  // The circle when it faces the eye: in full, or its front half when
  // covered and not seen straight on.
  void facingCircle() {
    if (!edges_) return;
    // When uncovered, or seen within half a degree of straight on, the whole circle is drawn;
    // otherwise the arc from -s to +s about N1 is drawn, with s across the view.
    if (!has(GM_RCRED_CIRCLE_COVERED) || a1_ < kHalfDegree) return fullCircle(lt());
    const gm_vector s = unitCross(E_, r_.N1);
    const gm_point from = addScaled(r_.P1, s, -r_.radius), to = addScaled(r_.P1, s, r_.radius);
    o_.note(gm_arc_ex(edges_, lt(), &r_.P1, &r_.N1, &from, &to, 0));
  }

  void rectangleEdges(const int *flags) {
    if (!edges_) return;
    // When a2_ is past a quarter turn, a near-opposite or uncovered rectangle is drawn whole, and
    // a covered one draws only the two sides chosen by av_ and aw_. Otherwise each edge follows
    // flags, and hidden edges become hidden lines.
    if (a2_ > GM_HALF_PI) {
      if (a2_ > k179 || !has(GM_RCRED_RECT_COVERED)) {
        o_.note(gm_rect(edges_, lt(), &c_[0], &c_[1], &c_[2], &c_[3]));
        return;
      }
      if (av_ < GM_HALF_PI) line(lt(), c_[0], c_[3]);
      if (av_ > GM_HALF_PI) line(lt(), c_[1], c_[2]);
      if (aw_ < GM_HALF_PI) line(lt(), c_[2], c_[3]);
      if (aw_ > GM_HALF_PI) line(lt(), c_[1], c_[0]);
      return;
    }
    for (int k = 0; k < 4; ++k) {
      if (flags[k])
        line(lt(), c_[k], c_[(k + 1) % 4]);
      else
        hiddenLine(c_[k], c_[(k + 1) % 4]);
    }
  }

  void rectangleOccluder(short flag) {
    if (!shadow_ || !solid_) return;
    // The occluder normal is turned against the eye direction.
    const gm_vector n = dot(r_.N2, E_) >= 0 ? neg(r_.N2) : r_.N2;
    o_.note(gm_shadow_face_begin(shadow_, &c_[0], &n, flag));
    o_.note(gm_shadow_face_points(shadow_, c_, 4));
  }
  void discOccluder(short flag) {
    if (!shadow_ || !solid_) return;
    o_.note(gm_shadow_circle(shadow_, &r_.P1, &r_.N1, r_.radius, &E_, n_, flag));
  }

  // One occluder per triangle of the face model.
  void facets() {
    // The same triangles in the same order as gm_rcreduction_facemodel, with i % n wrapping the
    // last fan to ring point 0.
    const int m = n_ / 4;
    int i = 0;
    for (int k = 0; k < 4; ++k) {
      const gm_point &ck = c_[k], &cn = c_[(k + 1) % 4];
      o_.note(gm_shadow_face_3p(shadow_, &ck, &cn, &ring_[i % n_], nullptr, &E_));
      for (int f = 0; f < m; ++f, ++i)
        o_.note(
            gm_shadow_face_3p(shadow_, &cn, &ring_[(i + 1) % n_], &ring_[i % n_], nullptr, &E_));
    }
  }

  // The rectangle lies within the circle's outline.
  void circleOutside() {
    const int none[4] = {0, 0, 0, 0};
    // With all flags 0, a rectangle not past a quarter turn gets its edges only as hidden lines.
    if (!has(GM_RCRED_RECT_NOT_OUTLINED)) rectangleEdges(none);
    if (!has(GM_RCRED_CIRCLE_NOT_OUTLINED)) {
      if (circleFaces())
        facingCircle();
      else
        fullCircle(lt());
    }
    discOccluder(a1_ > GM_HALF_PI ? 1 : 0);
  }

  // The circle's outline lies within the rectangle.
  void circleInside() {
    const int all[4] = {1, 1, 1, 1};
    if (!has(GM_RCRED_CIRCLE_NOT_OUTLINED)) {
      // A circle facing away inside the rectangle is drawn only as a hidden full circle, and only
      // when hidden edges are asked for.
      if (circleFaces())
        facingCircle();
      else if (builder_ & GM_BUILD_HIDDEN_EDGES)
        fullCircle(kHidden);
    }
    if (!has(GM_RCRED_RECT_NOT_OUTLINED)) rectangleEdges(all);
    rectangleOccluder(a2_ < GM_HALF_PI ? 1 : 0);
  }

  void tangents(int k, const gm_ellipse_rec &e, const gm_point *vc, const int *flags,
                const int *corner, const gm_point *tp) {
    gm_point L[8];
    // Tangent points are view points; lift puts each on the circle's plane so the silhouette lines
    // join real corners to real circle points.
    for (int i = 0; i < k; ++i) L[i] = lift(eye_, tp[i], r_.P1, r_.N1);
    if (!has(GM_RCRED_RECT_NOT_OUTLINED)) rectangleEdges(flags);
    if (!has(GM_RCRED_CIRCLE_NOT_OUTLINED)) {
      if (circleFaces())
        facingCircle();
      else
        backArcs(k, e, vc, corner, tp, L);
    }
    for (int i = 0; i < k; ++i) line(lt(), c_[corner[i]], L[i]);
    if (shadow_ && solid_) {
      facets();
      // Besides the facets, the rectangle is the occluder when the circle faces away; otherwise
      // the disc is.
      if (a1_ >= GM_HALF_PI)
        rectangleOccluder(0);
      else
        discOccluder(0);
    }
  }

  // The circle facing away: the arcs between consecutive tangent points,
  // the one on the silhouette drawn, the other hidden.
  void backArcs(int k, const gm_ellipse_rec &e, const gm_point *vc, const int *corner,
                const gm_point *tp, const gm_point *L) {
    if (!edges_) return;
    // Z is the view axis, signed by whether the circle faces away, so Z x u is the ellipse's
    // direction of travel at tp[i]; b points from tp[i] to its corner.
    const gm_vector Z = angle(E_, neg(r_.N1)) >= GM_HALF_PI ? pt(0, 0, 1) : pt(0, 0, -1);
    const gm_vector down = neg(r_.N1);
    for (int i = 0; i < k; ++i) {
      const int j = (i + 1) % k;
      const gm_vector gap = sub(tp[i], tp[j]);
      // Tangent points closer than 0.5 in view give no arc.
      if (dot(gap, gap) <= 1e-10 || length(gap) < 0.5) continue;
      const gm_vector u = unit(sub(tp[i], e.centre));
      const gm_vector t = unitCross(Z, u);
      const gm_vector b = unit(sub(vc[corner[i]], tp[i]));
      // When the travel direction turns more than a quarter turn from the corner direction, the
      // arc from L[i] to L[j] is drawn; otherwise it is drawn hidden, and only on request. j wraps
      // to 0, so the last arc returns to the first point.
      if (angle(t, b) > GM_HALF_PI)
        o_.note(gm_arc_ex(edges_, lt(), &r_.P1, &down, &L[i], &L[j], 0));
      else if (builder_ & GM_BUILD_HIDDEN_EDGES)
        o_.note(gm_arc_ex(edges_, kHidden, &r_.P1, &down, &L[i], &L[j], 0));
    }
  }

  // One end plane seen edge-on: the outline from the table of corners.
  void edgeOn(double tau) {
    // The signs of aw_ and av_ pick the outline corners. A side direction near edge-on leaves just
    // first and last; otherwise a middle corner joins two sides.
    auto near = [&](double a) { return std::fabs(a - GM_HALF_PI) < tau; };
    int first, middle = -1, last;
    if (near(aw_)) {
      first = av_ < GM_HALF_PI ? 0 : 1;
      last = av_ < GM_HALF_PI ? 3 : 2;
    } else if (aw_ < GM_HALF_PI) {
      if (near(av_))
        first = 2, last = 3;
      else if (av_ <= GM_HALF_PI)
        first = 0, middle = 3, last = 2;
      else
        first = 1, middle = 2, last = 3;
    } else {
      if (near(av_))
        first = 0, last = 1;
      else if (av_ <= GM_HALF_PI)
        first = 1, middle = 0, last = 3;
      else
        first = 0, middle = 1, last = 2;
    }
    gm_vector S = unitCross(E_, r_.N1), Nc = r_.N1;
    // S is flipped to point to the first corner's side of P2, so K1 joins the first corner and K2
    // the last; Nc flips with it.
    if (angle(S, unit(sub(c_[first], r_.P2))) > GM_HALF_PI) S = neg(S), Nc = neg(Nc);
    const gm_point K1 = addScaled(r_.P1, S, r_.radius), K2 = addScaled(r_.P1, S, -r_.radius);
    line(lt(), K1, c_[first]);
    line(lt(), K2, c_[last]);
    if (edges_ && !has(GM_RCRED_CIRCLE_NOT_OUTLINED))
      o_.note(gm_arc_ex(edges_, lt(), &r_.P1, &Nc, &K2, &K1, 0));
    if (!has(GM_RCRED_RECT_NOT_OUTLINED)) {
      if (middle < 0) {
        line(lt(), c_[first], c_[last]);
      } else {
        line(lt(), c_[first], c_[middle]);
        line(lt(), c_[middle], c_[last]);
      }
    }
    if (shadow_ && solid_) {
      const gm_vector back = neg(E_);
      // The occluder is the quadrilateral of first corner, K1, K2 and last corner, facing back
      // against the eye.
      o_.note(gm_shadow_face_begin(shadow_, &r_.P1, &back, 0));
      o_.note(gm_shadow_face_corners(shadow_, &c_[first], &K1, &K2, &c_[last]));
    }
  }

  // References to the caller's record and eye; c_ and ring_ come from gm_rcreduction_geometry with
  // n_ ring points.
  const gm_rcreduction_params &r_;
  const gm_eyeinfo &eye_;
  gm_vector E_, V_;
  gm_model *edges_, *shadow_;
  int n_, builder_;
  Outputs o_;
  double a1_, a2_, aw_, av_;
  gm_point c_[4];
  gm_point ring_[GM_RCRED_MAX_POINTS];
  bool solid_;
};

}  // namespace

int gm_rcreduction_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                           gm_model *shadow, short segments, double, int flags) {
  gm_rcreduction_params rec;
  if (gm_rcreduction_read(src, index, &rec) != 0) return kRefused;
  // The run is read first, so an unreadable run is refused even without an eye; segments must fit
  // the ring array.
  if (!eye || segments < 4 || segments > GM_RCRED_MAX_POINTS) return kRefused;
  return RcPicture(rec, *eye, edges, shadow, segments, flags).draw();
}
