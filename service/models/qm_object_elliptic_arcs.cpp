// Elliptic arcs (320), arcs or full ellipses drawn as a line, and arc corner
// faces (321), the flat face between an arc and the tangents at its ends,
// optionally widened by a rim.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_picture.h"
#include "gm_polyarcface.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const double kDegToRad = 0.017453292519943295;
const float kMinSize = 1e-4f;

// radius a, start angle, end angle, axis ratio, roll angle
const qm_shape_value kEllipseValues[] = {
    {1306, 200.0f, 100.0f, 1511, kMinSize},
    {1310, 0.0f, 0.0f, 1521, 0},
    {1311, 360.0f, 360.0f, 1522, 0},
    {1307, 0.5f, 0.5f, 1524, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kEllipse = {320, 0, 5, 4, kEllipseValues, true};
enum { kRadius, kStart, kEnd, kRatio };
const float kMaxRatio = 1;

// radius R, sweep angle, rim width W, roll angle
const qm_shape_value kCornerValues[] = {
    {1306, 100.0f, 100.0f, 1519, kMinSize},
    {1310, 90.0f, 90.0f, 1521, 0.9f},
    {1302, 0.0f, 100.0f, 1512, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kCorner = {321, 0, 4, 3, kCornerValues, false};
enum { kCornerRadius, kSweep, kRim, kCornerRoll };
const double kNoRim = 1e-5;      // a narrower rim adds no outer points
const double kDrawnRim = 0.001;  // a narrower rim adds no edges

// ---- elliptic arc ----

double ellipseValue(const qm_object* o, int i) { return qm_shape_value_at(o, kEllipse, i); }

int ellipseEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const int result = qm_shape_evaluate(owner, o, table, kEllipse);
  if (ellipseValue(o, kStart) >= ellipseValue(o, kEnd)) o->suppressed = 1;
  if (ellipseValue(o, kRatio) > kMaxRatio) qm_shape_set_value(o, kEllipse, kRatio, kMaxRatio);
  return result;
}

int ellipseRefpointCount(const qm_object*) { return 5; }

int ellipseRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, kEllipse, nullptr, &d, &w);
  const gm_point p = qm_shape_position(o);
  const double a = ellipseValue(o, kRadius);
  const double c = a * ellipseValue(o, kRatio);
  buffer[0] = addScaled(p, d, -a);
  buffer[1] = addScaled(p, d, a);
  buffer[2] = addScaled(p, w, -c);
  buffer[3] = addScaled(p, w, c);
  buffer[4] = p;
  return 5;
}

// Drawn with the line pen, no colour or material.
int ellipseBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  if (!picture) return -1;
  gm_vector d;
  qm_shape_axes(o, kEllipse, nullptr, &d, nullptr);
  const gm_vector major = gm_curve::scale(d, ellipseValue(o, kRadius));
  const gm_point p = qm_shape_position(o);
  const gm_vector axis = qm_shape_axis(o);
  gm_ellipse_ex(picture, qm_shape_line_pen(o), &p, &axis, &major,
                ellipseValue(o, kStart) * kDegToRad, ellipseValue(o, kEnd) * kDegToRad,
                ellipseValue(o, kRatio), 0);
  return 0;
}

// ---- arc corner face ----

// P0 where the tangents at the outer ends meet, P1 inner start, P2 the
// arc's middle, P3 inner end, P4 outer end, P5 outer start, P6 the centre.
void cornerPoints(const qm_object* o, gm_point* pts) {
  gm_vector n, d;
  qm_shape_axes(o, kCorner, &n, &d, nullptr);
  const double roll = qm_shape_value_at(o, kCorner, kCornerRoll);
  const double sweep = qm_shape_value_at(o, kCorner, kSweep);
  const double r = qm_shape_value_at(o, kCorner, kCornerRadius);
  const double rim = qm_shape_value_at(o, kCorner, kRim);
  gm_vector d1, dm;
  qm_perpendicular(&n, roll + sweep, &d1);
  qm_perpendicular(&n, roll + sweep / 2, &dm);
  const gm_point p = qm_shape_position(o);
  const bool hasRim = rim >= kNoRim;
  pts[1] = addScaled(p, d, r);
  pts[5] = hasRim ? addScaled(pts[1], d, rim) : pts[1];
  pts[3] = addScaled(p, d1, r);
  pts[4] = hasRim ? addScaled(pts[3], d1, rim) : pts[3];
  pts[2] = addScaled(p, dm, r);
  pts[0] = addScaled(p, dm, (r + rim) / std::cos(sweep * kDegToRad / 2));
  pts[6] = p;
}

int cornerRefpointCount(const qm_object*) { return 7; }

int cornerRefpoints(const qm_object* o, gm_point* buffer) {
  cornerPoints(o, buffer);
  return 7;
}

// A polyarc face: from the tangents' corner along the outer end (and the rim
// end), round the arc, back along the start (and its rim).
int cornerBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_point p[7];
  cornerPoints(o, p);
  const bool rim = qm_shape_value_at(o, kCorner, kRim) > kDrawnRim;
  gm_paface_startpoint(picture, &p[0], qm_shape_edge_pen(o, 0x04));
  if (rim) gm_paface_midpoint(picture, &p[4], qm_shape_edge_pen(o, 0x08));
  gm_paface_midpoint(picture, &p[3], qm_shape_edge_pen(o, 0x10));
  gm_paface_arcpoint(picture, &p[2]);
  if (rim) {
    gm_paface_midpoint(picture, &p[1], qm_shape_edge_pen(o, 0x01));
    gm_paface_endpoint(picture, &p[5], qm_shape_edge_pen(o, 0x02));
  } else {
    gm_paface_endpoint(picture, &p[1], qm_shape_edge_pen(o, 0x02));
  }
  return 0;
}

}  // namespace

void qm_fill_elliptic_arc(qm_handler_set* ops) {
  qm_shape_ops<kEllipse>::fill(ops);
  ops->evaluate = ellipseEvaluate;
  ops->refpoint_count = ellipseRefpointCount;
  ops->refpoints = ellipseRefpoints;
  ops->build = ellipseBuild;
}

void qm_fill_arc_corner_face(qm_handler_set* ops) {
  qm_shape_ops<kCorner>::fill(ops);
  ops->refpoint_count = cornerRefpointCount;
  ops->refpoints = cornerRefpoints;
  ops->build = cornerBuild;
}
