// Picture element constructors (polylines, circles, ellipses, arcs) and the
// circle and ellipse run transforms.
#include "gm_picture.h"

#include <cmath>

#include "gm_arcs.h"
#include "gm_cs.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_node_io.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Normalized copy for the normal nodes, so callers may pass a normal of any length; the caller's
// vector is left as it was.
gm_vector unitCopy(const gm_vector &v) {
  gm_vector u = v;
  gm_vector_set_len(&u, 1.0);  // a zero vector stays zero
  return u;
}

}  // namespace

// Appends a polyline start node that carries the line type; a null point appends nothing and
// answers -1.
int gm_poly_startpoint(gm_model *model, const gm_point *p, short linetype) {
  return p ? gmAppend(model, GM_POLY_START, linetype, *p) : -1;
}

int gm_poly_midpoint(gm_model *model, const gm_point *p, short linetype) {
  return p ? gmAppend(model, GM_POLY_POINT, linetype, *p) : -1;
}

int gm_poly_endpoint(gm_model *model, const gm_point *p) {
  return gm_poly_endpoint_flags(model, p, 0);
}

// The flags take the attribute place of the end node, the place that start and middle nodes give
// to the line type.
int gm_poly_endpoint_flags(gm_model *model, const gm_point *p, short flags) {
  return p ? gmAppend(model, GM_POLY_END, flags, *p) : -1;
}

int gm_line(gm_model *model, short linetype, const gm_point *a, const gm_point *b) {
  // Squared distances are compared, so no square root is needed; points closer than the tolerance
  // give no line and append nothing.
  if (!model || !a || !b || dist2(*a, *b) < tol2()) return -1;
  gmAppend(model, GM_POLY_START, linetype, *a);
  // Only the start node carries the line type; the end node's attribute is 0 and its result is the
  // answer.
  return gmAppend(model, GM_POLY_END, 0, *b);
}

int gm_rect(gm_model *model, short linetype, const gm_point *p1, const gm_point *p2,
            const gm_point *p3, const gm_point *p4) {
  // Four corners become a closed polyline of five nodes, because p1 is written again as the end
  // node.
  if (!model || !p1 || !p2 || !p3 || !p4) return -1;
  gmAppend(model, GM_POLY_START, linetype, *p1);
  gmAppend(model, GM_POLY_POINT, linetype, *p2);
  gmAppend(model, GM_POLY_POINT, linetype, *p3);
  gmAppend(model, GM_POLY_POINT, linetype, *p4);
  return gmAppend(model, GM_POLY_END, 0, *p1);
}

int gm_poly(gm_model *model, short linetype, const gm_point *points, int n) {
  // A count of zero or less answers 0 before the null checks and appends nothing; one point gives
  // only an end node, because the loop writes all points but the last.
  if (n <= 0) return 0;
  if (!model || !points) return -1;
  // The first point opens the polyline, and every later point before the last becomes a middle
  // node.
  for (int i = 0; i < n - 1; ++i)
    gmAppend(model, i == 0 ? GM_POLY_START : GM_POLY_POINT, linetype, points[i]);
  return gmAppend(model, GM_POLY_END, 0, points[n - 1]);
}

int gm_circle(gm_model *model, short linetype, const gm_point *centre, const gm_vector *normal,
              double r) {
  // Because the test is written as !(r > tol()), a NaN radius fails too, as do radii at or below
  // the tolerance.
  if (!model || !centre || !normal || !(r > tol())) return -1;
  gmAppend(model, GM_CIRCLE, linetype, *centre);
  gmAppend(model, GM_CIRCLE_NORMAL, 0, unitCopy(*normal));
  // The radius travels in the x place of its node, with y and z set to zero.
  return gmAppend(model, GM_CIRCLE_RADIUS, 0, r, 0, 0);
}

int gm_ellipse_ex(gm_model *model, short linetype, const gm_point *centre, const gm_vector *normal,
                  const gm_vector *major, double start, double end, double ratio, short flags) {
  if (!model || !centre || !normal || !major) return -1;
  // Start and end must differ by more than the angle tolerance; a NaN angle also fails this test.
  if (!(std::fabs(start - end) > angleTol())) return -1;
  // The major axis must be longer than the tolerance; it is stored at its given length, not
  // normalized, because its length is the major radius.
  if (!(std::sqrt(dot(*major, *major)) > tol())) return -1;
  gmAppend(model, GM_ELLIPSE, linetype, *centre);
  // The flags ride on the normal node, which holds a unit copy of the normal.
  gmAppend(model, GM_ELLIPSE_NORMAL, flags, unitCopy(*normal));
  gmAppend(model, GM_ELLIPSE_AXIS, 0, *major);
  // The last node packs the start angle, the end angle and the axis ratio as its x, y and z.
  return gmAppend(model, GM_ELLIPSE_ANGLES, 0, start, end, ratio);
}

int gm_ellipse(gm_model *model, short linetype, const gm_point *centre, const gm_vector *normal,
               const gm_vector *major, double start, double end, double ratio) {
  return gm_ellipse_ex(model, linetype, centre, normal, major, start, end, ratio, 0);
}

int gm_arc_ex(gm_model *model, short linetype, const gm_point *centre, const gm_vector *normal,
              const gm_point *start, const gm_point *end, short flags) {
  if (!model || !centre || !normal || !start || !end) return -1;
  // A start point on the centre gives no radius, so there is no arc.
  if (dist2(*start, *centre) <= tol2()) return -1;
  const gm_vector a = sub(*start, *centre);  // major axis: its length is the radius
  gm_vector p;
  // p lies in the plane, a quarter turn ahead of a about the normal: for normal (0,0,1) and a =
  // (2,0,0), p = (0,2,0).
  gm_vector_crossproduct(normal, &a, &p);
  const gm_vector e = sub(*end, *centre);
  // The unsigned angle between the end direction and a. Only the end's direction is used, never
  // its distance from the centre.
  double sweep = gm_vector_angle(&e, &a);
  // An end in the start direction (within the angle tolerance) draws
  // nothing. Its angle to p is a right angle give or take rounding, which
  // must not turn the arc into a full circle.
  if (sweep <= angleTol()) return -1;
  // An end more than a right angle from p lies behind a in the turning sense, so the arc goes the
  // long way. With a = (1,0,0), p = (0,1,0) and end (0,-1,0), the angle pi/2 becomes 3pi/2.
  if (gm_vector_angle(&e, &p) > kHalfPi) sweep = kTwoPi - sweep;
  // The arc is written as an ellipse of ratio 1 from angle 0 to the sweep, with the start offset
  // as its major axis.
  return gm_ellipse_ex(model, linetype, centre, normal, &a, 0, sweep, 1, flags);
}

int gm_arc(gm_model *model, short linetype, const gm_point *centre, const gm_vector *normal,
           const gm_point *start, const gm_point *end) {
  return gm_arc_ex(model, linetype, centre, normal, start, end, 0);
}

int gm_arc_3p(gm_model *model, short linetype, const gm_point *centre, const gm_point *start,
              const gm_point *middle, const gm_point *end) {
  // Start and end are checked here; centre and middle go to the solver as they are.
  if (!start || !end) return -1;
  gm_point c;
  gm_vector n;
  // The solver gives the centre and the normal. Any non-zero code, as for three points in a line,
  // ends with -1 and nothing appended.
  if (gm_arc_solve_3p(centre, start, middle, end, &c, &n) != 0) return -1;
  return gm_arc_ex(model, linetype, &c, &n, start, end, 0);
}

// ---- run transforms ----

namespace {

// Direction 0 maps into the system; any other value maps out of it. mapVector keeps the same rule
// for free vectors.
gm_point mapPoint(const gm_cs *cs, int direction, const gm_point &p) {
  gm_point out;
  if (direction == 0)
    gm_point_trans_to_cs(&p, cs, &out);
  else
    gm_point_trans_from_cs(&p, cs, &out);
  return out;
}

gm_vector mapVector(const gm_cs *cs, int direction, const gm_vector &v) {
  gm_vector out;
  if (direction == 0)
    gm_vector_trans_to_cs(&v, cs, &out);
  else
    gm_vector_trans_from_cs(&v, cs, &out);
  return out;
}

}  // namespace

// run points at the four ellipse nodes in write order: centre, normal, major axis, angles. The
// minor axis is rebuilt, both axes are mapped, and the ratio is taken again from their new
// lengths. The start and end angles stay as they were.
void gm_ellipse_trans_cs(const gm_cs *cs, int direction, gm_node *run) {
  if (!cs || !run) return;
  const gm_vector n = gmNodePoint(run[1]), a = gmNodePoint(run[2]);
  // Of the angles node only z, the ratio, is read and later written.
  const double ratio = run[3].z;
  gm_vector m;
  // Minor axis = unit(n x a) scaled to |a| * ratio; for example n = (0,0,1), a = (2,0,0) and ratio
  // 0.5 give (0,1,0).
  gm_vector_crossproduct(&n, &a, &m);
  gm_vector_normalize(&m);
  m = scale(m, gm_vector_get_len(&a) * ratio);

  gmSetNodePoint(run[0], mapPoint(cs, direction, gmNodePoint(run[0])));
  gm_vector n2 = mapVector(cs, direction, n);
  // The normal is set to length 1 again because a scaling system can change its length.
  gm_vector_set_len(&n2, 1.0);
  gmSetNodePoint(run[1], n2);
  const gm_vector a2 = mapVector(cs, direction, a), m2 = mapVector(cs, direction, m);
  gmSetNodePoint(run[2], a2);
  const double major = gm_vector_get_len(&a2);
  // New ratio = |minor| / |major|; for the example above, under x scale 2 and y scale 3 this is 3
  // / 4 = 0.75. A zero major axis keeps the old ratio instead of dividing by zero.
  if (major > 0) run[3].z = gm_vector_get_len(&m2) / major;
}

// Same run layout as the ellipse, with the radius in run[2].x. The circle stays a circle because
// its radius is scaled by the lesser stretch of two in-plane probe axes.
void gm_circle_trans_cs(const gm_cs *cs, int direction, gm_node *run) {
  if (!cs || !run) return;
  const gm_vector n = gmNodePoint(run[1]);
  gm_vector u, w;
  // u comes from gm_vector_default_normal of n, and w = unit(n x u) is square to both n and u;
  // together they are the two probes.
  gm_vector_default_normal(&n, &u);
  gm_vector_crossproduct_normalized(&n, &u, &w);

  gmSetNodePoint(run[0], mapPoint(cs, direction, gmNodePoint(run[0])));
  gm_vector n2 = mapVector(cs, direction, n);
  gm_vector_set_len(&n2, 1.0);
  gmSetNodePoint(run[1], n2);
  const gm_vector u2 = mapVector(cs, direction, u), w2 = mapVector(cs, direction, w);
  // Only the radius changes, multiplied by the smaller mapped probe length; in the test's system
  // with x scale 2 and y scale 3, a radius of 1 becomes 2.
  run[2].x *= std::fmin(gm_vector_get_len(&u2), gm_vector_get_len(&w2));
}
