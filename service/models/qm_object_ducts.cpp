// Circular ducts (302) and circular reductions (303): solids placed at the
// centre of their start face, running along their axis.
#include "gm_cone.h"
#include "gm_curve_math_internal.h"
#include "gm_duct.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const float kMinSize = 1e-4f;

// length, diameter, roll angle
const qm_shape_value kDuctValues[] = {
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1308, 100.0f, 100.0f, 1517, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kDuct = {302, 0, 3, 2, kDuctValues, false};

// length, start diameter, end diameter, end offset, roll angle
const qm_shape_value kReductionValues[] = {
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1308, 100.0f, 100.0f, 1517, kMinSize},
    {1309, 100.0f, 50.0f, 1518, kMinSize},
    {1312, 0.0f, 0.0f, 1514, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kReduction = {303, 0, 5, 4, kReductionValues, false};

// The ten points of a round piece: the two centres, then the start and end
// circles' points along -d, +d, -w, +w.
int roundPiecePoints(const qm_object* o, const qm_shape_kind& k, const gm_point& e,
                     double startDiameter, double endDiameter, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, k, nullptr, &d, &w);
  const gm_point p = qm_shape_position(o);
  const double rs = startDiameter / 2, re = endDiameter / 2;
  buffer[0] = p;
  buffer[1] = e;
  buffer[2] = addScaled(p, d, -rs);
  buffer[3] = addScaled(p, d, rs);
  buffer[4] = addScaled(p, w, -rs);
  buffer[5] = addScaled(p, w, rs);
  buffer[6] = addScaled(e, d, -re);
  buffer[7] = addScaled(e, d, re);
  buffer[8] = addScaled(e, w, -re);
  buffer[9] = addScaled(e, w, re);
  return 10;
}

int tenRefpoints(const qm_object*) { return 10; }

// ---- circular duct ----

gm_point ductEnd(const qm_object* o) {
  gm_vector n;
  qm_shape_axes(o, kDuct, &n, nullptr, nullptr);
  return addScaled(qm_shape_position(o), n, qm_shape_value_at(o, kDuct, 0));
}

int ductRefpoints(const qm_object* o, gm_point* buffer) {
  const double diameter = qm_shape_value_at(o, kDuct, 1);
  return roundPiecePoints(o, kDuct, ductEnd(o), diameter, diameter, buffer);
}

int ductBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n;
  qm_shape_axes(o, kDuct, &n, nullptr, nullptr);
  const double length = qm_shape_value_at(o, kDuct, 0);
  const gm_point centre = addScaled(qm_shape_position(o), n, length / 2);
  const gm_vector axis = qm_shape_axis(o);
  gm_cduct(picture, &centre, &axis, qm_shape_value_at(o, kDuct, 1), length, o->effective_pen,
           qm_shape_primitive_flags(o));
  return 0;  // a size the primitive refuses draws nothing
}

// ---- circular reduction ----

// The end centre, moved sideways along d by the end offset.
gm_point reductionEnd(const qm_object* o) {
  gm_vector n, d;
  qm_shape_axes(o, kReduction, &n, &d, nullptr);
  gm_point e = addScaled(qm_shape_position(o), n, qm_shape_value_at(o, kReduction, 0));
  const double offset = qm_shape_value_at(o, kReduction, 3);
  if (offset != 0) e = addScaled(e, d, offset);
  return e;
}

int reductionRefpoints(const qm_object* o, gm_point* buffer) {
  return roundPiecePoints(o, kReduction, reductionEnd(o), qm_shape_value_at(o, kReduction, 1),
                          qm_shape_value_at(o, kReduction, 2), buffer);
}

int reductionBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  const gm_point p = qm_shape_position(o);
  const gm_point e = reductionEnd(o);
  const gm_vector axis = qm_shape_axis(o);
  gm_creduction(picture, &p, &axis, qm_shape_value_at(o, kReduction, 1), &e, &axis,
                qm_shape_value_at(o, kReduction, 2), o->effective_pen, qm_shape_primitive_flags(o));
  return 0;
}

}  // namespace

void qm_fill_circular_duct(qm_handler_set* ops) {
  qm_shape_ops<kDuct>::fill(ops);
  ops->refpoint_count = tenRefpoints;
  ops->refpoints = ductRefpoints;
  ops->build = ductBuild;
}

void qm_fill_circular_reduction(qm_handler_set* ops) {
  qm_shape_ops<kReduction>::fill(ops);
  ops->refpoint_count = tenRefpoints;
  ops->refpoints = reductionRefpoints;
  ops->build = reductionBuild;
}
