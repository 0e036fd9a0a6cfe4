// Polyarc paths: reading a path's elements and measuring along it.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_node_io.h"
#include "gm_polyarc.h"
#include "gm_polyarc_internal.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

using gm_curve::addScaled;
using gm_curve::dist2;
using gm_curve::dot;
using gm_curve::sub;

// Scans from node `from` (a negative value counts as 0) and skips every node that opens no
// element. A GM_POLY_START node opens a line element that runs to the next GM_POLY_END node, or to
// the model's last node when none follows. A GM_ELLIPSE node opens a four-node arc element, but
// only if three more nodes follow it.
bool gmPathElementAt(const gm_model *model, int from, GmPathElement *element) {
  if (!model || !model->nodes) return false;
  for (int i = from < 0 ? 0 : from; i < model->count; ++i) {
    const short kind = model->nodes[i].kind;
    if (kind == GM_POLY_START) {
      // The search starts past the start node, so a start node can never be the end of its own
      // element.
      int last = i + 1;
      while (last < model->count && model->nodes[last].kind != GM_POLY_END) ++last;
      if (last >= model->count) last = model->count - 1;
      *element = GmPathElement{false, i, last};
      return true;
    }
    // An ellipse node among the last three nodes has too few nodes after it and is skipped.
    if (kind == GM_ELLIPSE && i <= model->count - 4) {
      *element = GmPathElement{true, i, i + 3};
      return true;
    }
  }
  return false;
}

bool gmPathHasElementAfter(const gm_model *model, int last) {
  GmPathElement next;
  return gmPathElementAt(model, last + 1, &next);
}

// The four nodes hold the centre, the normal, the major-axis vector, and then phi0, phi1 and ratio
// in x, y and z. `first` is not checked against the node count.
GmPathArc gmPathArcAt(const gm_model *model, int first) {
  const gm_node *n = model->nodes + first;
  GmPathArc arc;
  arc.c = gmNodePoint(n[0]);
  arc.n = gmNodePoint(n[1]);
  arc.v = gmNodePoint(n[2]);
  const double r2 = dot(arc.v, arc.v);
  // A squared axis length below 1e-8 gives radius 0. The arc's length is then 0 and its points
  // fall on the centre.
  arc.r = r2 < 1e-8 ? 0 : std::sqrt(r2);
  arc.phi0 = n[3].x;
  arc.phi1 = n[3].y;
  arc.ratio = n[3].z;
  arc.attr = n[0].attr;
  return arc;
}

// Builds the frame x along v and y = n × x, then returns c + r·cos(phi)·x + r·sin(phi)·y.
gm_point gmPathArcPoint(const GmPathArc &arc, double phi) {
  gm_vector x = arc.v, y;
  gm_vector_set_len(&x, 1.0);
  gm_vector_crossproduct(&arc.n, &x, &y);
  gm_vector_set_len(&y, 1.0);
  const gm_point p = addScaled(arc.c, x, arc.r * std::cos(phi));
  return addScaled(p, y, arc.r * std::sin(phi));
}

// For example, r = 2 with phi from 0 to π/2 gives π. The result is negative when phi1 < phi0.
double gmPathArcLength(const GmPathArc &arc) { return (arc.phi1 - arc.phi0) * arc.r; }

// The step is d/len of a→b, so a d larger than the segment's length gives a point beyond b.
gm_point gmPathPointAlong(const gm_point &a, const gm_point &b, double d) {
  const double len = gmPathSegmentLength(a, b);
  if (len == 0) return a;
  return addScaled(a, sub(b, a), d / len);
}

double gm_polyarc_length(const gm_model *model) {
  double total = 0;
  GmPathElement e;
  for (int i = 0; gmPathElementAt(model, i, &e); i = e.last + 1) {
    if (e.arc) {
      total += gmPathArcLength(gmPathArcAt(model, e.first));
      continue;
    }
    for (int j = e.first + 1; j <= e.last; ++j)
      total += gmPathSegmentLength(gmNodePoint(model->nodes[j - 1]), gmNodePoint(model->nodes[j]));
  }
  return total;
}

namespace {

// Where q lies on the segment a-b: its distance from a, or -1 off it.
double segmentOffset(const gm_point &q, const gm_point &a, const gm_point &b) {
  const double tol = gmSettings().equPoint, e5 = 5 * tol;
  const double len = std::sqrt(dist2(a, b));
  const double dA = std::sqrt(dist2(q, a));
  // For a segment shorter than tol, q is accepted only within tol of a.
  if (len < tol) return dA <= tol ? dA : -1;
  double h = 0;
  if (dA >= 1e-10) {
    const double c = dot(sub(q, a), sub(b, a)) / (dA * len);
    const double s2 = 1 - c * c;
    if (s2 >= 1e-10) h = dA * std::sqrt(s2);
  }
  if (h > e5) return -1;
  const double dB = std::sqrt(dist2(q, b));
  // Points more than tol past b, or more than 5·tol behind a, are off the segment.
  if (dA > len + tol || dB > len + e5) return -1;
  // dB near len means q sits at a, so q counts as offset 0.
  if (dB > len - tol || dA < tol) return 0;
  return dA;
}

// The path length of q on the arc, counted from acc at its start, or -1.
double arcOffset(const gm_point &q, const GmPathArc &arc, double acc) {
  // q must lie within 5·tol of both the circle and the arc's plane.
  const double e5 = 5 * gmSettings().equPoint;
  const gm_vector cq = sub(q, arc.c);
  if (std::fabs(std::sqrt(dot(cq, cq)) - arc.r) >= e5 || std::fabs(dot(cq, arc.n)) >= e5) return -1;
  gm_vector w = cq, side;
  gm_vector_set_len(&w, 1.0);
  double alpha = gm_vector_angle(&arc.v, &w);
  gm_vector_crossproduct(&arc.n, &arc.v, &side);
  gm_vector_set_len(&side, 1.0);
  // gm_vector_angle is unsigned. On the negative side, angles up to 30° stay negative so points
  // just before the start are caught; larger ones wrap to 2π − alpha.
  if (dot(w, side) < 0) alpha = alpha <= 0.5235987755982984 ? -alpha : GM_2PI - alpha;
  if (alpha > 0 && alpha <= arc.phi1) return acc + alpha * arc.r;
  const gm_point start = gm_curve::add(arc.c, arc.v);
  if (alpha <= 0 && std::sqrt(dist2(start, q)) < e5) return acc;
  return -1;
}

}  // namespace

// The first element that accepts the point wins, so a path that touches itself returns the earlier
// length. A result above -0.1 means anything other than the -1 miss.
double gm_polyarc_length_to_point(const gm_model *model, const gm_point *point) {
  if (!point) return -1;
  double acc = 0;
  GmPathElement e;
  for (int i = 0; gmPathElementAt(model, i, &e); i = e.last + 1) {
    if (e.arc) {
      const GmPathArc arc = gmPathArcAt(model, e.first);
      const double at = arcOffset(*point, arc, acc);
      if (at > -0.1) return at;
      acc += gmPathArcLength(arc);
      continue;
    }
    // A line element that starts at the last node has no segment, and the search gives up with -1.
    if (e.first == model->count - 1) return -1;
    for (int j = e.first + 1; j <= e.last; ++j) {
      const gm_point a = gmNodePoint(model->nodes[j - 1]), b = gmNodePoint(model->nodes[j]);
      const double at = segmentOffset(*point, a, b);
      if (at > -0.1) return acc + at;
      acc += gmPathSegmentLength(a, b);
    }
  }
  return -1;
}

// Sets out to the origin first, so every failure leaves it there. For example, with segments of
// length 3 and 4 and length 5, the result is 2 along the second segment. A length beyond the
// path's total returns -1.
int gm_polyarc_point_at_len(const gm_model *model, gm_point *out, double length) {
  if (!out) return -1;
  *out = gm_curve::make(0, 0, 0);
  if (length < 0) return -1;
  double acc = 0;
  GmPathElement e;
  for (int i = 0; gmPathElementAt(model, i, &e); i = e.last + 1) {
    if (e.arc) {
      const GmPathArc arc = gmPathArcAt(model, e.first);
      const double len = gmPathArcLength(arc);
      if (length <= acc + len) {
        *out = arc.r == 0 ? arc.c : gmPathArcPoint(arc, (length - acc) / arc.r);
        return 0;
      }
      acc += len;
      continue;
    }
    if (e.first == model->count - 1) return -1;
    for (int j = e.first + 1; j <= e.last; ++j) {
      const gm_point a = gmNodePoint(model->nodes[j - 1]), b = gmNodePoint(model->nodes[j]);
      const double next = acc + gmPathSegmentLength(a, b);
      if (length <= next) {
        *out = gmPathPointAlong(a, b, length - acc);
        return 0;
      }
      acc = next;
    }
  }
  return -1;
}
