// Object snapping on an edge picture: nearest edge point, polyline vertex,
// curve centre and quadrant point seen along a pick line.
#include "gm_node_io.h"
#include "gm_snap.h"

#include <math.h>

#include <initializer_list>

#include "gm_arcs.h"
#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_polypoints.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

const double kZero2 = 1e-10;                // distances whose square is at most this are 0
const double kRoundTolerance = 0.01;        // an ellipse this close to round snaps onto the curve
const double kRoundRatio = 0.999;           // quadrants: a ratio of at least this is a circle
const double kDeg10 = 0.17453292519943278;  // a reference direction must leave the normal
const double kDeg170 = 2.9670597283903573;  // by 10 degrees either way
const int kCircleSides = 16;
const int kEllipseMaxPoints = 40;


double plainDistance(const gm_point &a, const gm_point &b) {
  const double d2 = dist2(a, b);
  return d2 <= kZero2 ? 0.0 : sqrt(d2);
}

// The pick line through q along the unit direction r, or q alone.
struct Pick {
  gm_point q;
  bool along;
  gm_vector r;

  Pick(const gm_point &query, const gm_vector *direction) : q(query), along(direction != nullptr) {
    r = along ? *direction : make(0, 0, 0);
    if (along) gm_vector_set_len(&r, 1.0);
  }

  double distance(const gm_point &x) const {
    return along ? gm_distance_p_line(&x, &q, &r) : plainDistance(q, x);
  }
};

// The best candidate so far and the acceptance rule shared by all searches.
// The caller's out point always holds the best point.
class Best {
 public:
  Best(const Pick &pick, gm_point *out) : m_pick(pick), m_out(out), m_t(tol()), m_t2(tol2()) {}

  bool found() const { return m_found; }
  double distance() const { return m_dist; }

  // Whether a candidate at distance d and point x beats the best.
  bool accepts(double d, const gm_point &x) const {
    if (!m_found || d <= m_dist - m_t) return true;
    if (d >= m_dist + m_t) return false;
    // A tie: the candidate wins when the best lies no further along the pick
    // direction than it.
    if (!m_pick.along || dist2(x, m_best) < m_t2) return false;
    gm_vector towardsBest;
    gm_unitvector_build(&x, &m_best, &towardsBest);
    return dot(towardsBest, m_pick.r) <= 0.0;
  }

  // Makes the point at distance d the best.
  void take(double d, const gm_point &point) {
    m_found = true;
    m_best = point;
    m_dist = d;
    *m_out = point;
  }

  // accepts and take in one; true when taken.
  bool offer(double d, const gm_point &point) {
    if (!accepts(d, point)) return false;
    take(d, point);
    return true;
  }

 private:
  const Pick &m_pick;
  gm_point *m_out;
  double m_t, m_t2;
  bool m_found = false;
  gm_point m_best = {0, 0, 0};
  double m_dist = 0.0;
};

// The point x of segment a-b nearest to the pick line (or to q) and the
// segment's unit direction u; answers x's distance.
double segmentNearest(const gm_point &a, const gm_point &b, const Pick &pick, gm_point *x,
                      gm_vector *u) {
  const double t = tol();
  const double len = gm_unitvector_build(&a, &b, u);
  if (len < t) {
    *x = a;
    *u = make(1, 0, 0);
    return plainDistance(pick.q, a);
  }
  if (!pick.along) {
    gm_lineseg_p_nearest_to_p(&a, &b, &pick.q, x);
    return plainDistance(pick.q, *x);
  }
  if (gm_line_p_at_dist_from_line(&a, u, &pick.q, &pick.r, 0.0, x) == 0) {
    // The nearest point of the segment's line, clamped to the segment.
    const double ca = gm_distance(&a, x), cb = gm_distance(&b, x);
    if (ca <= len && cb > len)
      *x = a;
    else if (ca > len)
      *x = ca <= cb ? a : b;
  } else {
    // Seen end-on: the end nearer to the pick line or, when both are as
    // near, the end further along the pick direction (as in a tie).
    const double da = pick.distance(a), db = pick.distance(b);
    if (fabs(da - db) >= t)
      *x = db <= da ? b : a;
    else
      *x = dot(*u, pick.r) <= 0.0 ? a : b;
  }
  return pick.distance(*x);
}

// The nearest-point search over the runs of the picture.
class EdgeSearch {
 public:
  EdgeSearch(const gm_model &m, const Pick &pick, gm_point *out, gm_vector *dir)
      : m_nodes(m.nodes), m_count(m.count), m_pick(pick), m_best(pick, out), m_dir(dir) {}

  bool run() {
    for (int i = 0; i < m_count;) {
      const int kind = m_nodes[i].kind;
      if (kind == GM_POLY_START)
        i = polyline(i);
      else if (kind == GM_CIRCLE && i + 3 <= m_count)
        i = circle(i);
      else if (kind == GM_ELLIPSE && i + 4 <= m_count)
        i = ellipse(i);
      else
        ++i;
    }
    return m_best.found();
  }

 private:
  void take(double d, const gm_point &point, const gm_vector &dir) {
    m_best.take(d, point);
    if (m_dir) *m_dir = dir;
  }

  // Every pair of consecutive nodes from the 1001 up to the first 1003.
  int polyline(int i) {
    int j = i;
    while (j + 1 < m_count) {
      gm_point x;
      gm_vector u;
      const double d =
          segmentNearest(gmNodePoint(m_nodes[j]), gmNodePoint(m_nodes[j + 1]), m_pick, &x, &u);
      if (m_best.accepts(d, x)) take(d, x, u);
      if (m_nodes[++j].kind == GM_POLY_END) break;
    }
    return j + 1;
  }

  // A chord point x of a round curve about c, moved out onto the curve at
  // radius r, with the tangent there.
  void takeOnCurve(double d, const gm_point &c, const gm_vector &normal, double r,
                   const gm_point &x) {
    gm_vector radial, tangent;
    gm_unitvector_build(&c, &x, &radial);
    gm_vector_crossproduct_normalized(&normal, &radial, &tangent);
    take(d, addScaled(c, radial, r), tangent);
  }

  int circle(int i) {
    const gm_point c = gmNodePoint(m_nodes[i]);
    const gm_vector normal = gmNodePoint(m_nodes[i + 1]);
    const double r = m_nodes[i + 2].x;
    if (!m_best.found() || m_pick.distance(c) - r - tol() < m_best.distance()) {
      gm_point pts[kCircleSides];
      gm_poly_circle(&c, r, &normal, nullptr, pts, kCircleSides);
      for (int k = 0; k < kCircleSides; ++k) {
        gm_point x;
        gm_vector u;
        const double d = segmentNearest(pts[k], pts[(k + 1) % kCircleSides], m_pick, &x, &u);
        if (m_best.accepts(d, x)) takeOnCurve(d, c, normal, r, x);
      }
    }
    return i + 3;
  }

  int ellipse(int i) {
    const gm_point c = gmNodePoint(m_nodes[i]);
    const gm_vector normal = gmNodePoint(m_nodes[i + 1]);
    const gm_vector major = gmNodePoint(m_nodes[i + 2]);
    const gm_node &angles = m_nodes[i + 3];
    const double a = gm_vector_get_len(&major);
    if (!m_best.found() || m_pick.distance(c) - a - tol() < m_best.distance()) {
      gm_point pts[kEllipseMaxPoints];
      const int n = gm_poly_ellipse_nmax(&c, &normal, &major, angles.x, angles.y, angles.z,
                                         kDefaultStep, pts, kEllipseMaxPoints);
      const bool round = fabs(angles.z - 1.0) <= kRoundTolerance;
      for (int k = 0; k + 1 < n; ++k) {
        gm_point x;
        gm_vector u;
        const double d = segmentNearest(pts[k], pts[k + 1], m_pick, &x, &u);
        if (!m_best.accepts(d, x)) continue;
        if (round)
          takeOnCurve(d, c, normal, a, x);
        else
          take(d, x, u);
      }
    }
    return i + 4;
  }

  const gm_node *m_nodes;
  int m_count;
  const Pick &m_pick;
  Best m_best;
  gm_vector *m_dir;
};

// The directions of the quadrant points of a curve with normal n: each
// reference direction at least 10 degrees off the normal, projected into the
// curve's plane, and its opposite. Answers their number, 0, 2 or 4.
int quadrantDirections(const gm_vector &n, const gm_vector &a, const gm_vector &b,
                       gm_vector out[4]) {
  int count = 0;
  for (const gm_vector *ref : {&a, &b}) {
    const double angle = gm_vector_angle(&n, ref);
    if (angle <= kDeg10 || angle >= kDeg170) continue;
    gm_vector across, p;
    gm_vector_crossproduct(ref, &n, &across);
    gm_vector_crossproduct_normalized(&n, &across, &p);
    out[count++] = p;
    out[count++] = scale(p, -1);
  }
  return count;
}

// Whether the ellipse parameter w lies on the arc from s to e (counter-
// clockwise, through 0 when s > e), with half a degree of slack.
bool onArc(double w, double s, double e) {
  if (s < e) return s - kDeg05 <= w && w <= e + kDeg05;
  if (s > e) return w >= s - kDeg05 || w <= e + kDeg05;
  return false;
}

// Offers the quadrant points of the circle or ellipse run at node i.
void offerQuadrants(const gm_node *nodes, int i, const Pick &pick, const gm_vector &a,
                    const gm_vector &b, Best *best) {
  const gm_point c = gmNodePoint(nodes[i]);
  const gm_vector normal = gmNodePoint(nodes[i + 1]);
  gm_vector dirs[4];
  const int n = quadrantDirections(normal, a, b, dirs);
  if (nodes[i].kind == GM_CIRCLE) {
    for (int k = 0; k < n; ++k) {
      const gm_point x = addScaled(c, dirs[k], nodes[i + 2].x);
      best->offer(pick.distance(x), x);
    }
    return;
  }
  const gm_vector major = gmNodePoint(nodes[i + 2]);
  const double al = gm_vector_get_len(&major);
  gm_vector uA = major, m;
  gm_vector_set_len(&uA, 1.0);
  gm_vector_crossproduct_normalized(&normal, &uA, &m);
  const double start = nodes[i + 3].x, end = nodes[i + 3].y, k = nodes[i + 3].z;
  for (int j = 0; j < n; ++j) {
    const gm_vector &d = dirs[j];
    // The polar angle of d from the major axis, 0 to 2 pi; exactly along
    // the axis (side 0) it counts as 2 pi.
    double w = gm_vector_angle(&uA, &d);
    const double side = dot(m, d);
    if (side < -1.0 || (side <= 1.0 && acos(side) > kHalfPi)) w = kTwoPi - w;
    if (k < kRoundRatio) w = gm_ellipse_param_of_angle(w, k);
    if (!onArc(w, start, end)) continue;
    const gm_point x = k >= kRoundRatio
                           ? addScaled(c, d, al)
                           : addScaled(addScaled(c, uA, al * cos(w)), m, k * al * sin(w));
    best->offer(pick.distance(x), x);
  }
}

bool usable(const gm_model *model) { return model && model->nodes && model->count > 0; }

}  // namespace

int gm_edgepic_nearest_point(const gm_model *model, const gm_point *q, const gm_vector *r,
                             gm_point *out, gm_vector *dir) {
  if (!q || !out || !usable(model)) return -1;
  const Pick pick(*q, r);
  return EdgeSearch(*model, pick, out, dir).run() ? 0 : -1;
}

int gm_edgepic_nearest_endpoint(const gm_model *model, const gm_point *q, const gm_vector *r,
                                gm_point *out, gm_vector *dir) {
  if (!out) return -1;
  *out = make(0, 0, 0);
  if (!q || !r || !usable(model)) return -1;
  const Pick pick(*q, r);
  Best best(pick, out);
  const gm_node *nodes = model->nodes;
  for (int i = 0; i < model->count; ++i) {
    const int kind = nodes[i].kind;
    if (kind != GM_POLY_START && kind != GM_POLY_POINT && kind != GM_POLY_END) continue;
    const gm_point p = gmNodePoint(nodes[i]);
    if (!best.offer(pick.distance(p), p) || !dir) continue;
    // Towards the neighbour along the polyline; a run cut short has none.
    int next = kind == GM_POLY_END ? i - 1 : i + 1;
    if (next < 0 || next >= model->count) next = i;
    const gm_point neighbour = gmNodePoint(nodes[next]);
    gm_unitvector_build(&p, &neighbour, dir);
  }
  return best.found() ? 0 : -1;
}

int gm_edgepic_nearest_centerpoint(const gm_model *model, const gm_point *q, const gm_vector *r,
                                   gm_point *out) {
  if (!out) return -1;
  *out = make(0, 0, 0);
  if (!q || !r || !usable(model)) return -1;
  const Pick pick(*q, r);
  Best best(pick, out);
  for (int i = 0; i < model->count; ++i) {
    const gm_node &n = model->nodes[i];
    if (n.kind != GM_ELLIPSE && n.kind != GM_CIRCLE) continue;
    const gm_point c = gmNodePoint(n);
    best.offer(pick.distance(c), c);
  }
  return best.found() ? 0 : -1;
}

int gm_edgepic_nearest_quadrantpoint(const gm_model *model, const gm_point *q, const gm_vector *r,
                                     const gm_vector *a, const gm_vector *b, gm_point *out) {
  if (!out) return -1;
  *out = make(0, 0, 0);
  if (!q || !r || !a || !b || !usable(model)) return -1;
  const Pick pick(*q, r);
  Best best(pick, out);
  const gm_node *nodes = model->nodes;
  for (int i = 0; i < model->count; ++i) {
    const int kind = nodes[i].kind;
    if ((kind == GM_CIRCLE && i + 2 < model->count) || (kind == GM_ELLIPSE && i + 3 < model->count))
      offerQuadrants(nodes, i, pick, *a, *b, &best);
  }
  return best.found() ? 0 : -1;
}
