// Elbows (312), bent round pipes whose legs meet at the position, and
// rectangular-round reductions (311), from a rectangular end at the position
// to a round end along the axis.
#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_elbow.h"
#include "gm_rcreduction.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const double kDegToRad = 0.017453292519943295;
const float kMinSize = 1e-4f;
const float kMaxBend = 90;
const double kMinOffset = 0.01;  // a smaller end offset is not drawn

// diameter, bend radius, bend angle, roll angle
const qm_shape_value kElbowValues[] = {
    {1308, 50.0f, 100.0f, 1517, kMinSize},
    {1306, 100.0f, 100.0f, 1519, kMinSize},
    {1310, 90.0f, 90.0f, 1521, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kElbow = {312, 0, 4, 3, kElbowValues, false};
enum { kElbowDiameter, kElbowRadius, kElbowBend, kElbowRoll };

// length, diameter, offsets u (along d) and v (along w), rectangle sizes a
// (across d) and b (along d), roll angle
const qm_shape_value kReductionValues[] = {
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1308, 100.0f, 50.0f, 1517, kMinSize},
    {1312, 0.0f, 0.0f, 1514, 0},
    {1313, 0.0f, 0.0f, 1515, 0},
    {1301, 100.0f, 100.0f, 1511, kMinSize},
    {1302, 100.0f, 50.0f, 1512, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kReduction = {311, 0, 7, 6, kReductionValues, false};
enum { kLength, kDiameter, kOffsetU, kOffsetV, kSizeA, kSizeB };

// ---- elbow ----

int elbowEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const int result = qm_shape_evaluate(owner, o, table, kElbow);
  if (qm_shape_value_at(o, kElbow, kElbowBend) > kMaxBend)
    qm_shape_set_value(o, kElbow, kElbowBend, kMaxBend);
  return result;
}

// The two leg directions and the tangent length of the bend.
void elbowLegs(const qm_object* o, gm_vector* d1, gm_vector* d2, double* tangent) {
  gm_vector n;
  qm_shape_axes(o, kElbow, &n, d1, nullptr);
  const double bend = qm_shape_value_at(o, kElbow, kElbowBend);
  qm_perpendicular(&n, qm_shape_value_at(o, kElbow, kElbowRoll) + 180 - bend, d2);
  *tangent = qm_shape_value_at(o, kElbow, kElbowRadius) * std::tan(bend * kDegToRad / 2);
}

int elbowRefpointCount(const qm_object*) { return 3; }

int elbowRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d1, d2;
  double t;
  elbowLegs(o, &d1, &d2, &t);
  const gm_point p = qm_shape_position(o);
  buffer[0] = p;
  buffer[1] = addScaled(p, d1, t);
  buffer[2] = addScaled(p, d2, t);
  return 3;
}

int elbowBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector d1, d2;
  double t;
  elbowLegs(o, &d1, &d2, &t);
  const gm_point p = qm_shape_position(o);
  gm_elbow(picture, &p, &d1, &d2, qm_shape_value_at(o, kElbow, kElbowDiameter), t, o->effective_pen,
           qm_shape_primitive_flags(o));
  return 0;  // sizes the primitive refuses draw nothing
}

// ---- rectangular-round reduction ----

double reductionValue(const qm_object* o, int i) { return qm_shape_value_at(o, kReduction, i); }

// The centre of the round end, moved by the offsets larger than limit.
gm_point roundEnd(const qm_object* o, double limit) {
  gm_vector n, d, w;
  qm_shape_axes(o, kReduction, &n, &d, &w);
  gm_point c = addScaled(qm_shape_position(o), n, reductionValue(o, kLength));
  const double u = reductionValue(o, kOffsetU), v = reductionValue(o, kOffsetV);
  if (std::fabs(u) > limit) c = addScaled(c, d, u);
  if (std::fabs(v) > limit) c = addScaled(c, w, v);
  return c;
}

int reductionRefpointCount(const qm_object*) { return 9; }

// The rectangle's corners, then the round end's centre and circle points;
// here any offset that is not 0 counts.
int reductionRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, kReduction, nullptr, &d, &w);
  const double a = reductionValue(o, kSizeA), b = reductionValue(o, kSizeB);
  const double r = reductionValue(o, kDiameter) / 2;
  const gm_point r0 = addScaled(addScaled(qm_shape_position(o), d, b / 2), w, -a / 2);
  const gm_point r1 = addScaled(r0, w, a);
  const gm_point c = roundEnd(o, 0);
  buffer[0] = r0;
  buffer[1] = r1;
  buffer[2] = addScaled(r1, d, -b);
  buffer[3] = addScaled(r0, d, -b);
  buffer[4] = c;
  buffer[5] = addScaled(c, d, -r);
  buffer[6] = addScaled(c, d, r);
  buffer[7] = addScaled(c, w, -r);
  buffer[8] = addScaled(c, w, r);
  return 9;
}

// The rectangle lies at the position with -n as its normal, size b along d
// and a across it.
int reductionBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n, d;
  qm_shape_axes(o, kReduction, &n, &d, nullptr);
  const gm_point c = roundEnd(o, kMinOffset);
  const gm_point p = qm_shape_position(o);
  const gm_vector back = gm_curve::scale(n, -1);
  gm_rcreduction(picture, &c, &n, reductionValue(o, kDiameter), &p, &back, &d,
                 reductionValue(o, kSizeA), reductionValue(o, kSizeB), o->effective_pen,
                 qm_shape_primitive_flags(o));
  return 0;
}

}  // namespace

void qm_fill_elbow(qm_handler_set* ops) {
  qm_shape_ops<kElbow>::fill(ops);
  ops->evaluate = elbowEvaluate;
  ops->refpoint_count = elbowRefpointCount;
  ops->refpoints = elbowRefpoints;
  ops->build = elbowBuild;
}

void qm_fill_rc_reduction(qm_handler_set* ops) {
  qm_shape_ops<kReduction>::fill(ops);
  ops->refpoint_count = reductionRefpointCount;
  ops->refpoints = reductionRefpoints;
  ops->build = reductionBuild;
}
