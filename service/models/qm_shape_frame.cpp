/*
 * Lays out and drives the record of a shape placed by one point and one axis, with all
 * type-specific sizes taken from a qm_shape_kind. Read fills the stored position, axis and values
 * and the formula slots. Prepare copies the stored data to the current fields, and translate and
 * transform then move the current ones. Evaluate runs the condition, value and pen formulas and
 * applies the minimums. Axes, arc points and cross points derive geometry from the current axis
 * and the roll value, so they must follow prepare and any transform.
 */
#include "qm_shape_frame.h"

#include <cmath>
#include <cstring>

#include "gm_vector.h"
#include "qm_read_attrs.h"

namespace {

const short kPositionAttr = 1451;
const short kAxisAttr = 1466;
const short kFlagsAttr = 1105;
const short kConditionAttr = 1510;
const short kPenFormulaAttr = 1535;
const double kZeroAxis = 1e-20;  // a squared length below it is no axis
// A condition formula result under 0.1 suppresses the shape.
const double kConditionLimit = 0.1;
const int kMaxPen = 100;
const double kDegToRad = 0.017453292519943295;

qm_shape_frame* frame(qm_object* o) { return reinterpret_cast<qm_shape_frame*>(o); }
const qm_shape_frame* frame(const qm_object* o) {
  return reinterpret_cast<const qm_shape_frame*>(o);
}

// Stored values start after the frame and the kind's extra bytes; the current values follow count
// floats later.
unsigned char* storedValues(qm_object* o, const qm_shape_kind& k) {
  return reinterpret_cast<unsigned char*>(o) + sizeof(qm_shape_frame) + k.extra;
}
const unsigned char* storedValues(const qm_object* o, const qm_shape_kind& k) {
  return reinterpret_cast<const unsigned char*>(o) + sizeof(qm_shape_frame) + k.extra;
}

// The record is packed, so floats are copied with memcpy rather than read through a possibly
// misaligned pointer.
float getFloat(const unsigned char* base, int i) {
  float v;
  std::memcpy(&v, base + i * sizeof(float), sizeof v);
  return v;
}
void setFloat(unsigned char* base, int i, float v) {
  std::memcpy(base + i * sizeof(float), &v, sizeof v);
}

unsigned char* currentValues(qm_object* o, const qm_shape_kind& k) {
  return storedValues(o, k) + k.count * sizeof(float);
}

// Slot indexes from the record's end: the pen formula last, the condition
// before it, the value formulas before that.
int conditionSlot(const qm_shape_kind& k) { return k.line_drawn ? 1 : 0; }
// Value i lives in slot slot_count - 1 - i. With three line-drawn values, slots 4, 3 and 2 hold
// values 0 to 2, slot 1 the condition and slot 0 the pen; without the pen, the values take slots 3
// to 1 and the condition slot 0.
int firstValueSlot(const qm_shape_kind& k) { return qm_shape_slot_count(k) - 1; }

}  // namespace

int qm_shape_slot_count(const qm_shape_kind& k) { return k.count + 1 + (k.line_drawn ? 1 : 0); }

int qm_shape_record_size(const qm_shape_kind& k) {
  // With no extra bytes and three values, the size is the frame plus 24 value bytes plus four or
  // five formula slots.
  return static_cast<int>(sizeof(qm_shape_frame) + k.extra + 2 * k.count * sizeof(float) +
                          qm_shape_slot_count(k) * sizeof(qm_formula_slot));
}

qm_object* qm_shape_new(const qm_shape_kind& k) {
  qm_object* o = qm_alloc_object(k.type, qm_shape_record_size(k));
  if (!o) return nullptr;
  // A new shape stands upright like a read one with no axis, with stored and current values both
  // set to each value's new default.
  frame(o)->stored_axis = {0, 0, 1};
  frame(o)->axis = {0, 0, 1};
  for (int i = 0; i < k.count; ++i) {
    setFloat(storedValues(o, k), i, k.values[i].new_default);
    setFloat(currentValues(o, k), i, k.values[i].new_default);
  }
  return o;
}

float qm_shape_value_at(const qm_object* o, const qm_shape_kind& k, int i) {
  return getFloat(storedValues(o, k) + k.count * sizeof(float), i);
}
float qm_shape_stored_at(const qm_object* o, const qm_shape_kind& k, int i) {
  return getFloat(storedValues(o, k), i);
}
unsigned char* qm_shape_extra(qm_object* o) {
  return reinterpret_cast<unsigned char*>(o) + sizeof(qm_shape_frame);
}
void qm_shape_set_value(qm_object* o, const qm_shape_kind& k, int i, float v) {
  setFloat(currentValues(o, k), i, v);
}
qm_formula_slot* qm_shape_value_slot(qm_object* o, const qm_shape_kind& k, int i) {
  return qm_object_slot(o, firstValueSlot(k) - i);
}

void qm_shape_axes(const qm_object* o, const qm_shape_kind& k, gm_vector* n, gm_vector* d,
                   gm_vector* w) {
  // The normalized axis gives n, d is its perpendicular at the current roll value, and w = n × d
  // is normalized again.
  gm_vector axis = frame(o)->axis;
  gm_vector_normalize(&axis);
  gm_vector dir;
  qm_perpendicular(&axis, qm_shape_value_at(o, k, k.roll), &dir);
  gm_vector across;
  gm_vector_crossproduct(&axis, &dir, &across);
  gm_vector_normalize(&across);
  if (n) *n = axis;
  if (d) *d = dir;
  if (w) *w = across;
}

namespace {

gm_point inPlane(const gm_point& c, double a, const gm_vector& d, double b, const gm_vector& w) {
  return {c.x + a * d.x + b * w.x, c.y + a * d.y + b * w.y, c.z + a * d.z + b * w.z};
}

}  // namespace

void qm_shape_arc_points(const qm_object* o, const qm_shape_kind& k, double r, double degrees,
                         gm_point out[3]) {
  gm_vector d, w;
  qm_shape_axes(o, k, nullptr, &d, &w);
  const gm_point c = frame(o)->position;
  // For 90 degrees, the points land at r·d, r·0.707·(d + w) and r·w around the position.
  const double t = degrees * kDegToRad;
  out[0] = inPlane(c, r, d, 0, w);
  out[1] = inPlane(c, r * std::cos(t / 2), d, r * std::sin(t / 2), w);
  out[2] = inPlane(c, r * std::cos(t), d, r * std::sin(t), w);
}

int qm_shape_cross_points(const qm_object* o, const qm_shape_kind& k, double r,
                          gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, k, nullptr, &d, &w);
  const gm_point c = frame(o)->position;
  buffer[0] = c;
  buffer[1] = inPlane(c, -r, d, 0, w);
  buffer[2] = inPlane(c, r, d, 0, w);
  buffer[3] = inPlane(c, 0, d, -r, w);
  buffer[4] = inPlane(c, 0, d, r, w);
  return 5;
}

void qm_shape_read(qm_object* o, qbhandle db, qbrecbuf rec, const qm_shape_kind& k) {
  // Line-drawn kinds pass 0 here and non-line kinds pass 1, so the common reading differs by kind.
  qm_read_common_attrs(o, db, rec, k.line_drawn ? 0 : 1);
  qm_shape_frame* f = frame(o);
  f->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  gm_point p;
  qm_read_point_attr(db, rec, kPositionAttr, &p);
  f->stored_position = p;
  // A missing or zero axis would give the shape no plane: it stands upright.
  gm_vector axis;
  // Checking the sum with isfinite catches a NaN or infinity in any component.
  if (!qm_read_point_attr(db, rec, kAxisAttr, &axis) ||
      axis.x * axis.x + axis.y * axis.y + axis.z * axis.z < kZeroAxis ||
      !std::isfinite(axis.x + axis.y + axis.z)) {
    axis = {0, 0, 1};
  }
  f->stored_axis = axis;
  for (int i = 0; i < k.count; ++i) {
    setFloat(storedValues(o, k), i,
             qm_read_float_attr(db, rec, k.values[i].attr, k.values[i].read_default));
    qm_read_formula_attr(db, rec, k.values[i].formula, qm_object_slot(o, firstValueSlot(k) - i));
  }
  qm_read_formula_attr(db, rec, kConditionAttr, qm_object_slot(o, conditionSlot(k)));
  if (k.line_drawn) qm_read_formula_attr(db, rec, kPenFormulaAttr, qm_object_slot(o, 0));
}

void qm_shape_prepare(qm_object* o, const qm_shape_kind& k) {
  qm_shape_frame* f = frame(o);
  f->position = f->stored_position;
  f->axis = f->stored_axis;
  // Each prepare overwrites the current values with the stored ones, discarding earlier evaluation
  // and transform results.
  std::memmove(currentValues(o, k), storedValues(o, k), k.count * sizeof(float));
}

void qm_shape_translate(qm_object* o, const gm_vector* v) {
  gm_point p = frame(o)->position;
  frame(o)->position = {p.x + v->x, p.y + v->y, p.z + v->z};
}

void qm_shape_transform(qm_object* o, const gm_cs* cs, int inverse, const qm_shape_kind& k) {
  qm_shape_frame* f = frame(o);
  gm_point p = f->position;
  qm_transform_point(&p, cs, inverse);
  f->position = p;
  gm_vector axis = f->axis;
  double roll = qm_shape_value_at(o, k, k.roll);
  // The roll is transformed together with the axis and written back as the current roll value, so
  // d turns with the shape.
  qm_transform_axis_roll(&axis, &roll, cs, inverse);
  f->axis = axis;
  setFloat(currentValues(o, k), k.roll, static_cast<float>(roll));
}

// Keeps only the top four bits.
unsigned short qm_shape_picture_flags(const qm_object* o) { return frame(o)->flags & 0xF000; }

int qm_shape_evaluate(HWND owner, qm_object* o, const qm_value_table* table,
                      const qm_shape_kind& k) {
  const qm_formula_slot* condition = qm_object_slot(o, conditionSlot(k));
  double c = 0;
  // A shape is suppressed only when its condition exists, computes without error and yields under
  // 0.1; a failing condition leaves the shape shown.
  o->suppressed = condition && condition->count > 0 &&
                  qm_fnc_calc(owner, condition, table, &c) == 0 && c < kConditionLimit;
  // At most 16 values go through the formulas; any beyond that keep their current values.
  float values[16];
  const int n = k.count < 16 ? k.count : 16;
  for (int i = 0; i < n; ++i) values[i] = qm_shape_value_at(o, k, i);
  const int result =
      qm_eval_formula_slots(owner, n, qm_object_slot(o, firstValueSlot(k)), values, table);
  for (int i = 0; i < n; ++i) setFloat(currentValues(o, k), i, values[i]);
  if (k.line_drawn) {
    double pen = 0;
    const qm_formula_slot* slot = qm_object_slot(o, 0);
    // A pen is accepted only from 1 to 100 and is rounded half up, so 2.5 gives 3; otherwise the
    // effective pen is unchanged.
    if (slot->count > 0 && qm_fnc_calc(owner, slot, table, &pen) >= 0 && pen >= 1 &&
        pen <= kMaxPen) {
      o->effective_pen = static_cast<short>(std::floor(pen + 0.5));
    }
  }
  // The minimums are checked after the formulas and only suppress the shape; the return code is
  // unaffected.
  for (int i = 0; i < n; ++i) {
    if (k.values[i].minimum > 0 && values[i] < k.values[i].minimum) o->suppressed = 1;
  }
  return result;
}

// A member with mark 2 draws with the invisible pen 99.
short qm_shape_line_pen(const qm_object* o) { return o->member_mark == 2 ? 99 : o->effective_pen; }
