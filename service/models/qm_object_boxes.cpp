// Boxes (301), rectangular blocks, and nuts (324), regular prisms or flat
// regular polygons: solids standing on the centre of their bottom face.
#include <cstring>

#include "gm_box.h"
#include "gm_curve_math_internal.h"
#include "gm_nut.h"
#include "gm_polypoints.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const float kMinSize = 1e-4f;

// x size (along d), y size (along w), z size (along the axis), roll angle
const qm_shape_value kBoxValues[] = {
    {1301, 100.0f, 100.0f, 1511, kMinSize},
    {1302, 100.0f, 100.0f, 1512, kMinSize},
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kBox = {301, 0, 4, 3, kBoxValues, false};

// width (across the corners), roll angle, height; the side count is the
// extra field
const qm_shape_value kNutValues[] = {
    {1308, 100.0f, 100.0f, 1517, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
    {1303, 0.0f, 50.0f, 1513, 0},
};
const qm_shape_kind kNut = {324, sizeof(short), 3, 1, kNutValues, false};
enum { kNutWidth, kNutRoll, kNutHeight };
const short kNutSidesAttr = 1120;
const short kNutReadSides = 5;
const short kNutNewSides = 6;
const double kFlatNut = 0.001;         // no taller: no top corners
const double kNutHeightDriven = 0.01;  // a stored height above it takes its formula
// The reference-point buffer holds the corners of both ends and both centres
// of at most 99 sides; the primitive takes no more than 20 anyway.
const int kNutMaxListedSides = (QM_REFPOINT_BUFFER - 2) / 2;

// ---- box ----

int boxRefpointCount(const qm_object*) { return 10; }

int boxRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n, d, w;
  qm_shape_axes(o, kBox, &n, &d, &w);
  const gm_point p = qm_shape_position(o);
  const double sx = qm_shape_value_at(o, kBox, 0);
  const double sy = qm_shape_value_at(o, kBox, 1);
  const double sz = qm_shape_value_at(o, kBox, 2);
  const gm_point c0 = addScaled(addScaled(p, d, -sx / 2), w, sy / 2);
  const gm_point c1 = addScaled(c0, n, sz);
  const gm_point corners[4] = {c0, c1, addScaled(c1, w, -sy), addScaled(c0, w, -sy)};
  for (int i = 0; i < 4; ++i) {
    buffer[i] = corners[i];
    buffer[i + 4] = addScaled(corners[i], d, sx);
  }
  buffer[8] = p;
  buffer[9] = addScaled(p, n, sz);
  return 10;
}

int boxBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n, d;
  qm_shape_axes(o, kBox, &n, &d, nullptr);
  const double sz = qm_shape_value_at(o, kBox, 2);
  const gm_point centre = addScaled(qm_shape_position(o), n, sz / 2);
  // The primitive's first axis carries the x size, its second the z size;
  // the y size lies along n x d = w.
  gm_box(picture, &centre, &d, &n, qm_shape_value_at(o, kBox, 0), qm_shape_value_at(o, kBox, 1), sz,
         o->effective_pen, qm_shape_primitive_flags(o));
  return 0;
}

// ---- nut ----

short nutSides(const qm_object* o) {
  short sides;
  std::memcpy(&sides, qm_shape_extra(const_cast<qm_object*>(o)), sizeof sides);
  return sides;
}

void setNutSides(qm_object* o, short sides) {
  std::memcpy(qm_shape_extra(o), &sides, sizeof sides);
}

qm_object* nutNew() {
  qm_object* o = qm_shape_new(kNut);
  if (o) setNutSides(o, kNutNewSides);
  return o;
}

void nutRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_shape_read(o, db, rec, kNut);
  setNutSides(o, qm_read_short_attr(db, rec, kNutSidesAttr, kNutReadSides));
}

// The sides whose corners the reference points list.
int listedSides(const qm_object* o) {
  const int sides = nutSides(o);
  return sides < 0 ? 0 : sides > kNutMaxListedSides ? kNutMaxListedSides : sides;
}

int nutRefpointCount(const qm_object* o) {
  const int k = listedSides(o);
  return qm_shape_stored_at(o, kNut, kNutHeight) > kFlatNut ? 2 * k + 2 : k + 1;
}

int nutRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n, d;
  qm_shape_axes(o, kNut, &n, &d, nullptr);
  const gm_point p = qm_shape_position(o);
  const int k = listedSides(o);
  buffer[0] = p;
  gm_poly_circle(&p, qm_shape_value_at(o, kNut, kNutWidth) / 2, &n, &d, buffer + 1, k);
  const double h = qm_shape_value_at(o, kNut, kNutHeight);
  if (h < kFlatNut) return k + 1;
  for (int i = 0; i <= k; ++i) buffer[k + 1 + i] = addScaled(buffer[i], n, h);
  return 2 * k + 2;
}

// A flat nut (stored height 0.01 or less) keeps its height: its height
// formula is not evaluated.
int nutEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  if (qm_shape_stored_at(o, kNut, kNutHeight) > kNutHeightDriven)
    return qm_shape_evaluate(owner, o, table, kNut);
  qm_formula_slot* height = qm_shape_value_slot(o, kNut, kNutHeight);
  const qm_formula_slot kept = *height;
  height->count = 0;
  const int result = qm_shape_evaluate(owner, o, table, kNut);
  *height = kept;
  return result;
}

int nutBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n, d;
  qm_shape_axes(o, kNut, &n, &d, nullptr);
  const double h = qm_shape_value_at(o, kNut, kNutHeight);
  const gm_point centre = addScaled(qm_shape_position(o), n, h / 2);
  gm_nut(picture, &centre, &d, &n, nutSides(o), qm_shape_value_at(o, kNut, kNutWidth), h,
         o->effective_pen, 0);
  return 0;  // a side count the primitive refuses leaves the colour alone
}

}  // namespace

void qm_fill_box(qm_handler_set* ops) {
  qm_shape_ops<kBox>::fill(ops);
  ops->refpoint_count = boxRefpointCount;
  ops->refpoints = boxRefpoints;
  ops->build = boxBuild;
}

void qm_fill_nut(qm_handler_set* ops) {
  qm_shape_ops<kNut>::fill(ops);
  ops->create = nutNew;
  ops->read = nutRead;
  ops->evaluate = nutEvaluate;
  ops->refpoint_count = nutRefpointCount;
  ops->refpoints = nutRefpoints;
  ops->build = nutBuild;
}
