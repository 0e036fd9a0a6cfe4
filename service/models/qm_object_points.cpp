// Points (330) and connection points (332).
#include <cmath>

#include "gm_picture.h"
#include "gm_attribute_nodes.h"
#include "gm_settings.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_reference_objects.h"

namespace {

const double kShortDirection = 0.01;  // a shorter stored direction points along +x
const double kMarkerShare = 0.01;     // of the plan width

// ---- point ----

qm_point_object* point(qm_object* o) { return reinterpret_cast<qm_point_object*>(o); }
const qm_point_object* point(const qm_object* o) {
  return reinterpret_cast<const qm_point_object*>(o);
}

void pointRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_read_common_attrs(o, db, rec, 0);
  gm_point p;
  qm_read_point_attr(db, rec, 1451, &p);
  point(o)->stored_position = p;
}

// Only the working position is transformed. stored_position stays untouched for the next prepare.
void pointTransform(qm_object* o, const gm_cs* cs, int inverse) {
  gm_point p = point(o)->position;
  qm_transform_point(&p, cs, inverse);
  point(o)->position = p;
}

// ---- connection point ----

qm_connection_point* cp(qm_object* o) { return reinterpret_cast<qm_connection_point*>(o); }

// A new connection point faces +x in both its stored and working direction, so an object that is
// never read still has a non-zero direction.
qm_object* cpNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_CONNECTION_POINT, sizeof(qm_connection_point));
  if (!o) return nullptr;
  cp(o)->stored_direction = {1, 0, 0};
  cp(o)->direction = {1, 0, 0};
  return o;
}

void cpRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_connection_point* c = cp(o);
  qm_read_common_attrs(o, db, rec, 0);
  gm_point p;
  qm_read_point_attr(db, rec, 1451, &p);
  c->stored_position = p;
  // The id comes from 1129. When that gives 0, the id falls back to 1101 with default 1.
  c->connection_id = qm_read_short_attr(db, rec, 1129, 0);
  if (c->connection_id == 0) c->connection_id = qm_read_short_attr(db, rec, 1101, 1);
  c->variant = qm_read_short_attr(db, rec, 1130, 0);
  gm_vector d;
  // A failed read, a length below 0.01, or a NaN length (NaN fails the >= test) all reset the
  // direction to +x.
  if (!qm_read_point_attr(db, rec, 1461, &d) ||
      !(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= kShortDirection)) {
    d = {1, 0, 0};
  }
  c->stored_direction = d;
  c->stored_angle = qm_read_float_attr(db, rec, 1305, 0);
  // Slot i takes attribute attrs[i]: formulas 0 to 2 feed values[0..2], formula 3 feeds the angle,
  // and formula 4 (1510) is the condition that cpEvaluate reads.
  const short attrs[5] = {1512, 1513, 1511, 1530, 1510};
  for (int i = 0; i < 5; ++i) {
    qm_formula_slot slot = c->formulas[i];
    qm_read_formula_attr(db, rec, attrs[i], &slot);
    c->formulas[i] = slot;
  }
}

// Each update restarts from the read position, direction and angle, so earlier translations and
// transforms do not accumulate.
void cpPrepare(qm_object* o) {
  qm_connection_point* c = cp(o);
  qm_one_refpoint_prepare(o);
  c->direction = c->stored_direction;
  c->angle = c->stored_angle;
}
// The position goes through pointTransform, which sees the object as a qm_point_object. Direction
// and roll angle are transformed together so the perpendicular built later turns with them.
void cpTransform(qm_object* o, const gm_cs* cs, int inverse) {
  qm_connection_point* c = cp(o);
  pointTransform(o, cs, inverse);
  gm_vector d = c->direction;
  double angle = c->angle;
  qm_transform_axis_roll(&d, &angle, cs, inverse);
  c->direction = d;
  c->angle = static_cast<float>(angle);
}

int cpEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  qm_connection_point* c = cp(o);
  const qm_formula_slot condition = c->formulas[4];
  double v = 0;
  // The point is suppressed only when a condition exists, computes without error and gives less
  // than 0.1. A condition that fails to compute leaves the point shown.
  o->suppressed = condition.count > 0 && qm_fnc_calc(owner, &condition, table, &v) == 0 && v < 0.1;
  // The three values and the working angle go in as current values and come back in the same
  // order, matching formulas 0 to 3. The evaluator's result is returned unchanged.
  float values[4] = {c->values[0], c->values[1], c->values[2], c->angle};
  qm_formula_slot slots[4] = {c->formulas[0], c->formulas[1], c->formulas[2], c->formulas[3]};
  const int result = qm_eval_formula_slots(owner, 4, slots, values, table);
  for (int i = 0; i < 3; ++i) c->values[i] = values[i];
  c->angle = values[3];
  return result;
}

// Draws one segment along u, from back units behind p to ahead units in front of it.
void marker(gm_model* picture, short pen, const gm_point& p, const gm_vector& u, double back,
            double ahead) {
  const gm_point a = {p.x - back * u.x, p.y - back * u.y, p.z - back * u.z};
  const gm_point b = {p.x + ahead * u.x, p.y + ahead * u.y, p.z + ahead * u.z};
  gm_line(picture, pen, &a, &b);  // refuses ends that coincide
}

int cpBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  const qm_connection_point* c = cp(o);
  gm_vector d = c->direction;
  gm_vector_normalize(&d);
  gm_vector s;
  // s is a direction perpendicular to d, chosen by the roll angle. d and s together give the frame
  // for the connection point and for both marker lines.
  qm_perpendicular(&d, c->angle, &s);
  const gm_point p = c->position;
  gm_connection_point(picture, c->connection_id, &p, &d, &s, c->variant, c->values[0], c->values[1],
                      c->values[2]);
  // Markers are drawn only when a model is given and its connpoint_pen is non-zero.
  if (model && model->connpoint_pen != 0) {
    // Example: plan limits 0 and 500 give b = 5, so the direction line runs from 5 behind to 25
    // ahead and the side line from 5 behind to 15 ahead. A width under 100, or NaN, gives b = 1.
    double b = (static_cast<double>(model->plan_limits[2]) - model->plan_limits[0]) * kMarkerShare;
    if (!(b >= 1.0)) b = 1.0;
    marker(picture, model->connpoint_pen, p, d, b, 5 * b);
    marker(picture, model->connpoint_pen, p, s, b, 3 * b);
  }
  return 0;
}

}  // namespace

// These helpers serve any object laid out as a qm_point_object, whose single reference point is
// the working position.
int qm_one_refpoint_count(const qm_object*) { return 1; }
int qm_one_refpoint(const qm_object* o, gm_point* buffer) {
  buffer[0] = point(o)->position;
  return 1;
}
// Prepare copies the stored position to the working one. Translate and transform then change only
// the working copy.
void qm_one_refpoint_prepare(qm_object* o) { point(o)->position = point(o)->stored_position; }
void qm_one_refpoint_translate(qm_object* o, const gm_vector* v) {
  const gm_point p = point(o)->position;
  point(o)->position = {p.x + v->x, p.y + v->y, p.z + v->z};
}

void qm_fill_point(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_point_object);
  ops->slot_count = 0;
  ops->read = pointRead;
  ops->refpoint_count = qm_one_refpoint_count;
  ops->refpoints = qm_one_refpoint;
  ops->prepare = qm_one_refpoint_prepare;
  ops->translate = qm_one_refpoint_translate;
  ops->transform = pointTransform;
}

// slot_count 5 matches the five formula slots that cpRead fills.
void qm_fill_connection_point(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_connection_point);
  ops->slot_count = 5;
  ops->create = cpNew;
  ops->read = cpRead;
  ops->refpoint_count = qm_one_refpoint_count;
  ops->refpoints = qm_one_refpoint;
  ops->prepare = cpPrepare;
  ops->translate = qm_one_refpoint_translate;
  ops->transform = cpTransform;
  ops->evaluate = cpEvaluate;
  ops->build = cpBuild;
}
