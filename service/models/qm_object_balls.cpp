// Balls (304), spheres about their position, and ball segments (310), domes
// over a circular base that may be cut flat at a smaller radius.
#include <cmath>

#include "gm_arcs.h"
#include "gm_ball.h"
#include "gm_ballseg.h"
#include "gm_curve_math_internal.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const float kMinSize = 1e-4f;
const double kCutTolerance = 1e-4;  // a smaller cut radius is no cut

// radius, roll angle
const qm_shape_value kBallValues[] = {
    {1306, 50.0f, 100.0f, 1519, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kBall = {304, 0, 2, 1, kBallValues, false};

// base radius, height, cut radius, roll angle
const qm_shape_value kSegmentValues[] = {
    {1306, 50.0f, 100.0f, 1519, kMinSize},
    {1303, 100.0f, 50.0f, 1513, 0},
    {1307, 0.0f, 0.0f, 1520, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kSegment = {310, 0, 4, 3, kSegmentValues, false};
enum { kBase, kHeight, kCut };

// ---- ball ----

int ballRefpointCount(const qm_object*) { return 7; }

int ballRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n, d, w;
  qm_shape_axes(o, kBall, &n, &d, &w);
  const gm_point c = qm_shape_position(o);
  const double r = qm_shape_value_at(o, kBall, 0);
  const gm_vector axes[3] = {n, d, w};
  buffer[0] = c;
  for (int i = 0; i < 3; ++i) {
    buffer[1 + 2 * i] = addScaled(c, axes[i], -r);
    buffer[2 + 2 * i] = addScaled(c, axes[i], r);
  }
  return 7;
}

// The shape flags are not passed: a ball has no edges to hide.
int ballBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  const gm_point c = qm_shape_position(o);
  gm_ball(picture, &c, qm_shape_value_at(o, kBall, 0), o->effective_pen, 0);
  return 0;
}

// ---- ball segment ----

double segmentValue(const qm_object* o, int i) { return qm_shape_value_at(o, kSegment, i); }

bool hasCut(const qm_object* o) { return segmentValue(o, kCut) > kCutTolerance; }

// At most a hemisphere, and a cut inside the base.
int segmentEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const int result = qm_shape_evaluate(owner, o, table, kSegment);
  const double base = segmentValue(o, kBase);
  if (base < segmentValue(o, kHeight) || base <= segmentValue(o, kCut)) o->suppressed = 1;
  return result;
}

int segmentRefpointCount(const qm_object* o) { return hasCut(o) ? 10 : 6; }

int segmentRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n, d, w;
  qm_shape_axes(o, kSegment, &n, &d, &w);
  const gm_point c = qm_shape_position(o);
  const double r = segmentValue(o, kBase);
  const gm_point top = addScaled(c, d, segmentValue(o, kHeight));
  buffer[0] = c;
  buffer[1] = addScaled(c, w, -r);
  buffer[2] = addScaled(c, w, r);
  buffer[3] = addScaled(c, n, -r);
  buffer[4] = addScaled(c, n, r);
  buffer[5] = top;
  if (!hasCut(o)) return 6;
  const double a = segmentValue(o, kCut);
  buffer[6] = addScaled(top, w, -a);
  buffer[7] = addScaled(top, w, a);
  buffer[8] = addScaled(top, n, -a);
  buffer[9] = addScaled(top, n, a);
  return 10;
}

// The apex height of the sphere through the base circle and the cut circle:
// in the segment's plane, the circle through (r, 0), (a, h) and (-r, 0). It
// must exist with its centre on the dome's axis, not above the base, and not
// smaller than the base.
bool cutApexHeight(double r, double h, double a, double* apex) {
  const gm_point right = {r, 0, 0}, cut = {a, h, 0}, left = {-r, 0, 0};
  gm_point centre;
  if (gm_arc_circlecenter(&right, &cut, &left, &centre, nullptr) != 0) return false;
  const double radius = std::sqrt(gm_curve::dist2(centre, right));
  if (std::fabs(centre.x) > kCutTolerance || centre.y > kCutTolerance || radius < r - kCutTolerance)
    return false;
  *apex = centre.y + radius;
  return true;
}

int segmentBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  const unsigned short flags = qm_shape_flags(o);
  const short pen = o->effective_pen;
  const short basePen = qm_shape_edge_pen(o, 0x0001);
  const int options = ((flags & 0x0008) ? GM_BALLSEG_OCCLUDER_NET : 0) |
                      ((flags & 0x0004) ? GM_BALLSEG_FINE_PROFILE : 0);
  const double r = segmentValue(o, kBase);
  double apex = segmentValue(o, kHeight);
  double cut = 0;
  short cutPen = kQmInvisibleEdgePen;
  if (hasCut(o)) {
    cut = segmentValue(o, kCut);
    if (!cutApexHeight(r, apex, cut, &apex)) return 0;  // no dome through both circles
    cutPen = qm_shape_edge_pen(o, 0x0002);
  }
  gm_vector n, d;
  qm_shape_axes(o, kSegment, &n, &d, nullptr);
  const gm_point c = qm_shape_position(o);
  gm_ballsegment_cutted(picture, &c, &d, &n, r, apex, cut, basePen, pen, cutPen, options);
  return 0;
}

}  // namespace

void qm_fill_ball(qm_handler_set* ops) {
  qm_shape_ops<kBall>::fill(ops);
  ops->refpoint_count = ballRefpointCount;
  ops->refpoints = ballRefpoints;
  ops->build = ballBuild;
}

void qm_fill_ball_segment(qm_handler_set* ops) {
  qm_shape_ops<kSegment>::fill(ops);
  ops->evaluate = segmentEvaluate;
  ops->refpoint_count = segmentRefpointCount;
  ops->refpoints = segmentRefpoints;
  ops->build = segmentBuild;
}
