// Outlet collars: the collar on a circular duct (314), a round branch that
// leaves a duct at an angle, and the collar on a plane (313), a round stub
// on a flat surface whose mouth may be cut at a slant.
#include <cmath>

#include "gm_collar_duct.h"
#include "gm_collar_plane.h"
#include "gm_curve_math_internal.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const double kDegToRad = 0.017453292519943295;
const float kMinSize = 1e-4f;

// collar height, duct diameter, collar diameter, branch angle, side offset,
// roll angle
const qm_shape_value kDuctCollarValues[] = {
    {1301, 100.0f, 100.0f, 1511, kMinSize},
    {1308, 100.0f, 100.0f, 1517, kMinSize},
    {1309, 100.0f, 75.0f, 1518, kMinSize},
    {1310, 90.0f, 90.0f, 1521, 0},
    {1312, 0.0f, 0.0f, 1515, 0},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kDuctCollar = {314, 0, 6, 5, kDuctCollarValues, false};
enum { kHeight, kDuctDiameter, kCollarDiameter, kBranchAngle, kSideOffset };

// first height, second height, diameter, roll angle
const qm_shape_value kPlaneCollarValues[] = {
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1301, 100.0f, 150.0f, 1511, kMinSize},
    {1308, 100.0f, 100.0f, 1517, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kPlaneCollar = {313, 0, 4, 3, kPlaneCollarValues, false};

// ---- collar on a circular duct ----

double ductCollarValue(const qm_object* o, int i) { return qm_shape_value_at(o, kDuctCollar, i); }

// The distance from the duct's axis to the collar's mouth along the collar
// axis: half the duct across the branch angle, the collar height, and the
// part of the collar that a slanting branch adds on its long side.
double collarLength(const qm_object* o) {
  const double alpha = ductCollarValue(o, kBranchAngle);
  const double halfDuct = ductCollarValue(o, kDuctDiameter) / 2;
  if (std::fabs(alpha) < 0.1) return halfDuct;
  double length = halfDuct / std::sin(alpha * kDegToRad) + ductCollarValue(o, kHeight);
  if (std::fabs(alpha - 90) > 0.01) {
    const double beta = alpha > 90 ? 180 - alpha : alpha;
    if (beta > 0.01 && beta < 90 - 0.01)
      length += ductCollarValue(o, kCollarDiameter) / 2 / std::tan(beta * kDegToRad);
  }
  return length;
}

// The mouth centre, moved sideways along w when the offset exceeds limit.
gm_point mouthCentre(const qm_object* o, double limit) {
  gm_vector n, w;
  qm_shape_axes(o, kDuctCollar, &n, nullptr, &w);
  gm_point m = addScaled(qm_shape_position(o), n, collarLength(o));
  const double offset = ductCollarValue(o, kSideOffset);
  if (std::fabs(offset) > limit) m = addScaled(m, w, offset);
  return m;
}

int ductCollarEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const int result = qm_shape_evaluate(owner, o, table, kDuctCollar);
  const float alpha = qm_shape_value_at(o, kDuctCollar, kBranchAngle);
  if (alpha < 20 || alpha > 160) qm_shape_set_value(o, kDuctCollar, kBranchAngle, 90);
  return result;
}

int ductCollarRefpointCount(const qm_object*) { return 5; }

int ductCollarRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, kDuctCollar, nullptr, &d, &w);
  const gm_point m = mouthCentre(o, 1e-6);
  const double r = ductCollarValue(o, kCollarDiameter) / 2;
  buffer[0] = m;
  buffer[1] = addScaled(m, d, -r);
  buffer[2] = addScaled(m, d, r);
  buffer[3] = addScaled(m, w, -r);
  buffer[4] = addScaled(m, w, r);
  return 5;
}

int ductCollarBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n, d;
  qm_shape_axes(o, kDuctCollar, &n, &d, nullptr);
  const gm_point p = qm_shape_position(o);
  const gm_point m = mouthCentre(o, 0.01);
  // The duct's direction in the plane of n and d; a negligible term is left
  // out so that a right-angled branch gets an exact duct direction.
  const double alpha = ductCollarValue(o, kBranchAngle) * kDegToRad;
  const double along = std::sin(alpha), up = std::cos(alpha);
  gm_vector t = {0, 0, 0};
  if (std::fabs(along) > 0.001) t = addScaled(t, d, along);
  if (std::fabs(up) > 0.001) t = addScaled(t, n, up);
  gm_vector_normalize(&t);
  const short flags = static_cast<short>(qm_shape_primitive_flags(o) | GM_CC_COLLAR_HIDDEN_RIM |
                                         GM_CC_COLLAR_HIDDEN_BASE);
  gm_cc_collar(picture, &p, &t, ductCollarValue(o, kDuctDiameter), &m, &n,
               ductCollarValue(o, kCollarDiameter), 0, o->effective_pen, flags);
  return 0;
}

// ---- collar on a plane ----

int planeCollarRefpointCount(const qm_object*) { return 6; }

int planeCollarRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n, d, w;
  qm_shape_axes(o, kPlaneCollar, &n, &d, &w);
  const gm_point p = qm_shape_position(o);
  const double mid =
      (qm_shape_value_at(o, kPlaneCollar, 0) + qm_shape_value_at(o, kPlaneCollar, 1)) / 2;
  const double r = qm_shape_value_at(o, kPlaneCollar, 2) / 2;
  buffer[0] = p;
  buffer[1] = addScaled(p, n, mid);
  buffer[2] = addScaled(p, d, -r);
  buffer[3] = addScaled(p, d, r);
  buffer[4] = addScaled(p, w, -r);
  buffer[5] = addScaled(p, w, r);
  return 6;
}

// The mouth is the plane through the first height on the -d side and the
// second height on the +d side, containing w.
int planeCollarBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n, d;
  qm_shape_axes(o, kPlaneCollar, &n, &d, nullptr);
  const gm_point p = qm_shape_position(o);
  const double diameter = qm_shape_value_at(o, kPlaneCollar, 2);
  const gm_point a =
      addScaled(addScaled(p, d, -diameter / 2), n, qm_shape_value_at(o, kPlaneCollar, 0));
  const gm_point b =
      addScaled(addScaled(p, d, diameter / 2), n, qm_shape_value_at(o, kPlaneCollar, 1));
  gm_vector u, v, mouth;
  gm_unitvector_build(&b, &a, &u);
  gm_vector_crossproduct_normalized(&n, &u, &v);
  gm_vector_crossproduct_normalized(&u, &v, &mouth);
  const gm_vector foot = gm_curve::scale(n, -1);
  gm_cp_collar(picture, &a, &mouth, &p, &foot, diameter, 0, o->effective_pen,
               qm_shape_primitive_flags(o));
  return 0;
}

}  // namespace

void qm_fill_duct_collar(qm_handler_set* ops) {
  qm_shape_ops<kDuctCollar>::fill(ops);
  ops->evaluate = ductCollarEvaluate;
  ops->refpoint_count = ductCollarRefpointCount;
  ops->refpoints = ductCollarRefpoints;
  ops->build = ductCollarBuild;
}

void qm_fill_plane_collar(qm_handler_set* ops) {
  qm_shape_ops<kPlaneCollar>::fill(ops);
  ops->refpoint_count = planeCollarRefpointCount;
  ops->refpoints = planeCollarRefpoints;
  ops->build = planeCollarBuild;
}
