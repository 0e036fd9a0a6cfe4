// Plan projection of an edge picture: everything onto z = 0, circles and
// arcs turned into the ellipses or lines that they project to.
#include <cmath>
#include <new>
#include <vector>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_polypoints.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// |n.z| above this: the element already lies in plan; below kEdgeOn it is
// seen edge-on and projects to a line.
const double kInPlan = 0.9999;
// Between kEdgeOn and kInPlan a circle or arc becomes an ellipse; a normal z of 0.5, tilted 60
// degrees, falls there.
const double kEdgeOn = 0.008;
const double kTrueEllipse = 0.9999;                   // ratios up to this are true ellipses
const double kPlanEllipseStep = 0.19634954084936188;  // pi / 16
// This is the buffer size for a sampled ellipse; a full turn at pi/16 needs 33 points. trueEllipse
// reserves this many nodes before rewriting the run.
const int kPlanEllipsePoints = 64;
const double kTurnLimit = 6.284930636431574;  // 2 pi + 0.1 degree

gm_node node(int kind, int attr, const gm_point &p) {
  gm_node n;
  gm_node_init(&n, static_cast<short>(kind), static_cast<short>(attr), p.x, p.y, p.z);
  return n;
}

// t folded into 0..pi/2 (pi - t above pi/2).
double folded(double t) { return t > kHalfPi ? kPi - t : t; }

// Projects the model in place in one forward walk. Each handler puts its nodes on z 0, deletes or
// inserts nodes as needed, and answers the index where the walk goes on, so no node is skipped.
// Because the work is in place, a stop leaves the nodes before it already projected. Handlers that
// grow the model reserve first and throw std::bad_alloc when they cannot.
class PlanWalk {
 public:
  explicit PlanWalk(gm_model *m) : m_(m) {}

  // Answers -1 when a circle or ellipse run is cut off by the end of the model, and that run is
  // left as loaded.
  int run() {
    int i = 0;
    while (i < m_->count) {
      gm_node &n = m_->nodes[i];
      switch (n.kind) {
        case GM_SPLIT_POINT:
        case GM_POLY_START:
        case GM_TEXT_POS:
        case GM_TEXTLINE_POS:
        case GM_PFACE_FIRST:
          n.z = 0;
          ++i;
          break;
        case GM_POLY_POINT:
        case GM_PFACE_MIDDLE:
          n.z = 0;
          // A point on its predecessor is dropped, and the walk stays at i, where the next node
          // now sits.
          if (i > 0 && closeToPrevious(i))
            gm_model_delete_node(m_, i);
          else
            ++i;
          break;
        case GM_POLY_END:
          i = polylineEnd(i);
          break;
        case GM_PFACE_LAST:
          i = faceEnd(i);
          break;
        case GM_CIRCLE:
          // A circle needs its normal and radius nodes at i+1 and i+2.
          if (i + 2 >= m_->count) return -1;
          i = circle(i);
          break;
        case GM_ELLIPSE:
          if (i + 3 >= m_->count) return -1;
          i = ellipse(i);
          break;
        default:
          ++i;
      }
    }
    return 0;
  }

 private:
  bool closeToPrevious(int i) const {
    // The walk has already set the previous node to z 0, so this compares plan positions.
    return dist2(gmNodePoint(m_->nodes[i]), gmNodePoint(m_->nodes[i - 1])) < tol2();
  }

  // Handles an end that lies on its predecessor. If the predecessor is the start, the polyline is
  // a single plan point, so both nodes go and the walk resumes at i - 1. Otherwise the predecessor
  // point is dropped and the end moves into its slot, so i is already past it. For example, start
  // (0,0), point (1,0), end (1,0) leaves just the start and the end.
  int polylineEnd(int i) {
    m_->nodes[i].z = 0;
    if (i == 0 || !closeToPrevious(i)) return i + 1;
    if (m_->nodes[i - 1].kind == GM_POLY_START) {  // the polyline vanishes
      gm_model_delete_node(m_, i);
      gm_model_delete_node(m_, i - 1);
      return i - 1;
    }
    gm_model_delete_node(m_, i - 1);
    return i;
  }

  // Only the kinds change, and the attributes stay, so the resulting end keeps the face's type.
  void faceToLine(int first, int last) {
    m_->nodes[first].kind = GM_POLY_START;
    m_->nodes[last].kind = GM_POLY_END;
  }

  // Works like polylineEnd, but a face left with two plan vertices becomes a line. For example,
  // first (0,0), middle (1,0) and last (1,0,4) lose the middle vertex and become a line from (0,0)
  // to (1,0). Faces that keep three or more vertices stay faces.
  int faceEnd(int i) {
    m_->nodes[i].z = 0;
    if (i == 0) return i + 1;
    const bool prevIsFirst = m_->nodes[i - 1].kind == GM_PFACE_FIRST;
    if (!closeToPrevious(i)) {
      if (prevIsFirst) faceToLine(i - 1, i);  // collapsed to two vertices
      return i + 1;
    }
    if (prevIsFirst) {  // collapsed to one point
      gm_model_delete_node(m_, i);
      gm_model_delete_node(m_, i - 1);
      return i - 1;
    }
    gm_model_delete_node(m_, i - 1);
    --i;
    if (i > 0 && m_->nodes[i - 1].kind == GM_PFACE_FIRST) faceToLine(i - 1, i);
    return i + 1;
  }

  // Room for n more nodes before a run is rewritten, so that a run is never
  // left half converted; the walk stops with -2 when there is none.
  void reserve(int n) {
    if (gm_model_prealloc(m_, n) != 0) throw std::bad_alloc();
  }

  // reserve comes first and run is taken after it, because growing the model may move the nodes.
  // In the in-plan case only the centre's z changes.
  int circle(int i) {
    reserve(1);
    gm_node *run = m_->nodes + i;
    run[0].z = 0;
    const gm_vector n = gmNodePoint(run[1]);
    if (std::fabs(n.z) > kInPlan) return i + 3;
    const gm_vector up = make(0, 0, 1);
    gm_vector a;
    // up × n is horizontal and lies in the circle's plane, the one direction whose length survives
    // the projection. It becomes the ellipse axis or the line direction.
    gm_vector_crossproduct(&up, &n, &a);
    gm_vector_normalize(&a);
    const double r = run[2].x;
    const gm_point c = gmNodePoint(run[0]);
    if (std::fabs(n.z) >= kEdgeOn) {
      // The ratio is sin(pi/2 - t) = cos t = |n.z|, so n.z of 0.5 or -0.5 both give t = 60 degrees
      // and ratio 0.5.
      const double t = folded(std::acos(n.z));
      run[0].kind = GM_ELLIPSE;
      run[1] = node(GM_ELLIPSE_NORMAL, 0, make(0, 0, 1));
      run[2] = node(GM_ELLIPSE_AXIS, 0, scale(a, r));
      const gm_node angles = node(GM_ELLIPSE_ANGLES, 0, make(0, kTwoPi, std::sin(kHalfPi - t)));
      // The inserted angles node uses the room reserved above, and the run grows from three nodes
      // to four.
      gm_model_insert_node(m_, i + 3, &angles);
      return i + 4;
    }
    // Seen edge-on, the circle becomes a line from centre - r·a to centre + r·a. The radius node
    // is deleted, so the run shrinks to two nodes.
    run[0].kind = GM_POLY_START;
    gmSetNodePoint(run[0], addScaled(c, a, r));
    run[1] = node(GM_POLY_END, 0, addScaled(c, a, -r));
    gm_model_delete_node(m_, i + 2);
    return i + 2;
  }

  // Replaces the 4-node run at i by the polyline through pts (z 0).
  int ellipseToPolyline(int i, const std::vector<gm_point> &pts) {
    const short linetype = m_->nodes[i].attr;
    // The four run nodes are deleted first, so the inserts fit in trueEllipse's reservation.
    for (int k = 0; k < 4; ++k) gm_model_delete_node(m_, i);
    const int n = static_cast<int>(pts.size());
    for (int k = 0; k < n; ++k) {
      const int kind = k == 0 ? GM_POLY_START : k == n - 1 ? GM_POLY_END : GM_POLY_POINT;
      const gm_node p = node(kind, kind == GM_POLY_END ? 0 : linetype, make(pts[k].x, pts[k].y, 0));
      gm_model_insert_node(m_, i + k, &p);
    }
    return i + n;
  }

  // Replaces the 4-node run at i by the line f-g (z 0), keeping the line type.
  int ellipseToLine(int i, const gm_point &f, const gm_point &g) {
    gm_node *run = m_->nodes + i;
    run[0].kind = GM_POLY_START;
    gmSetNodePoint(run[0], make(f.x, f.y, 0));
    run[1] = node(GM_POLY_END, 0, make(g.x, g.y, 0));
    // Deleting at i+2 twice removes the axis node and then the angles node, which has moved down
    // into its slot.
    gm_model_delete_node(m_, i + 2);
    gm_model_delete_node(m_, i + 2);
    return i + 2;
  }

  int trueEllipse(int i, const gm_vector &n) {
    reserve(kPlanEllipsePoints);
    const gm_node *run = m_->nodes + i;
    const gm_point c = gmNodePoint(run[0]);
    const gm_vector a = gmNodePoint(run[2]);
    gm_point buf[kPlanEllipsePoints];
    // Samples the ellipse in its own plane at pi/16. z is dropped afterwards, in ellipseToPolyline
    // or when the line ends are written.
    const int count = gm_poly_ellipse_nmax(&c, &n, &a, run[3].x, run[3].y, run[3].z,
                                           kPlanEllipseStep, buf, kPlanEllipsePoints);
    // All four nodes go, and the walk resumes at i, where the next node now sits.
    if (count < 2) {  // nothing to draw
      for (int k = 0; k < 4; ++k) gm_model_delete_node(m_, i);
      return i;
    }
    std::vector<gm_point> pts(buf, buf + count);
    if (std::fabs(n.z) >= kEdgeOn) return ellipseToPolyline(i, pts);
    // Seen edge-on: the line between the two plan extremes.
    int f = 0;
    for (int k = 1; k < count; ++k)
      if (dist2Xy(c, pts[k]) > dist2Xy(c, pts[f])) f = k;
    int g = 0;
    for (int k = 1; k < count; ++k)
      if (dist2Xy(pts[f], pts[k]) > dist2Xy(pts[f], pts[g])) g = k;
    return ellipseToLine(i, pts[f], pts[g]);
  }

  // Handles arcs with a ratio above kTrueEllipse without sampling. The angles are re-measured from
  // the horizontal axis a, so the result is an ellipse with axis a·L and ratio |n.z|. When the arc
  // is seen edge-on, the result is instead the part of the line along a that the arc covers. It
  // only rewrites or deletes nodes, so it reserves nothing.
  int circularArc(int i, const gm_vector &n) {
    gm_node *run = m_->nodes + i;
    const gm_point c = gmNodePoint(run[0]);
    const gm_vector major = gmNodePoint(run[2]);
    const double L = std::sqrt(dot(major, major));
    // Z follows the side that n points to, so the new normal keeps the arc's turning sense and d
    // equals |n.z|. The clamp below keeps acos within its domain.
    const gm_vector Z = make(0, 0, n.z >= 0 ? 1 : -1);
    const double d = dot(n, Z);
    const double t = folded(d > 1 ? 0 : d < -1 ? kPi : std::acos(d));
    gm_vector a, b;
    gm_vector_crossproduct(&Z, &n, &a);
    gm_vector_normalize(&a);
    gm_vector_crossproduct(&n, &a, &b);
    gm_vector_normalize(&b);
    // phi is the angle from a to the stored axis, negative when the axis leans away from b; adding
    // it re-measures start and end from a. With axis (0,1,1.732) and n (0,-0.866,0.5), phi is pi/2
    // and the angles 0..pi/2 become pi/2..pi.
    double phi = gm_vector_angle(&a, &major);
    if (gm_vector_angle(&b, &major) > kHalfPi) phi = -phi;
    // s is brought down to at most 2 pi plus 0.1 degree and e up to at least -kDeg01. Both move by
    // whole turns together, so the sweep is unchanged.
    double s = nearTurns(run[3].x + phi), e = nearTurns(run[3].y + phi);
    while (s > kTurnLimit) s -= kTwoPi, e -= kTwoPi;
    while (e < -kDeg01) s += kTwoPi, e += kTwoPi;
    if (std::fabs(n.z) >= kEdgeOn) {
      run[1] = node(GM_ELLIPSE_NORMAL, run[1].attr, make(0, 0, Z.z));
      run[2] = node(GM_ELLIPSE_AXIS, run[2].attr, scale(a, L));
      run[3] = node(GM_ELLIPSE_ANGLES, run[3].attr, make(s, e, std::sin(kHalfPi - t)));
      return i + 4;
    }
    // Seen edge-on: the stretch of the line along a that the arc covers.
    const double d0 = passes(s, e, 0, kTwoPi) ? 0 : nearest(s, e, 0, kTwoPi);
    const double dpi = passes(s, e, kPi, -kPi) ? 0 : nearest(s, e, kPi, -kPi);
    return ellipseToLine(i, addScaled(c, a, -L * std::cos(dpi)), addScaled(c, a, L * std::cos(d0)));
  }

  // u and v name the same angle one turn apart, and only a strict inside counts.
  static bool passes(double s, double e, double u, double v) {
    return (s < u && u < e) || (s < v && v < e);
  }
  // The smallest gap from either end of the arc to u or v.
  static double nearest(double s, double e, double u, double v) {
    return std::fmin(std::fmin(std::fabs(s - u), std::fabs(v - s)),
                     std::fmin(std::fabs(e - u), std::fabs(v - e)));
  }

  // Ellipses with a ratio at or below kTrueEllipse are sampled into polylines or lines; above it
  // the arc is taken as circular and converted exactly.
  int ellipse(int i) {
    m_->nodes[i].z = 0;
    const gm_vector n = gmNodePoint(m_->nodes[i + 1]);
    // An ellipse in plan keeps all four nodes, its normal and angles included; only the centre's z
    // has changed.
    if (std::fabs(n.z) > kInPlan) return i + 4;
    if (m_->nodes[i + 3].z <= kTrueEllipse) return trueEllipse(i, n);
    return circularArc(i, n);
  }

  gm_model *m_;
};

}  // namespace

// Answers -1 for an invalid model or a cut-off run, and -2 when a reservation fails. In either
// case the nodes the walk has passed stay projected.
int gm_edgepic_to_planpic(gm_model *model) {
  if (!gmModelValid(model)) return -1;
  try {
    return PlanWalk(model).run();
  } catch (const std::bad_alloc &) {
    return -2;
  }
}
