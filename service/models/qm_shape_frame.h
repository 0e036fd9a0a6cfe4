// The placed shape frame: the record frame, reading, evaluation pattern and
// shared operations of the shapes placed by one point and one axis (arcs,
// circles, ducts, faces, collars, boxes, nuts, balls, block references).
//
// A placed-shape record: the common header, the frame fields below, the
// type's own extra field (nut, block reference), the stored values, the
// current values (32-bit floats each, in the same order), then the formula
// slots: one per value in value order, the condition formula (1510) and,
// for line-drawn types, the pen formula (1535) last.
//
// Roll-angle convention: n := current axis; d := the perpendicular of n at
// the roll angle (qm_perpendicular); w := unit(n x d).
#pragma once

#include "qm_objects.h"

#pragma pack(push, 1)
struct qm_shape_frame {
  qm_object header;
  gm_point stored_position;  // 1451; origin when absent
  gm_point position;
  gm_vector stored_axis;  // 1466; (0,0,1) when absent or zero
  gm_vector axis;
  unsigned short flags;  // 1105; 0xF000 are picture flags
};
#pragma pack(pop)

struct qm_shape_value {
  short attr;          // stored value
  float read_default;  // when the record lacks it
  float new_default;   // in a new object
  short formula;       // the attribute of the formula that drives it
  float minimum;       // a current value below it suppresses; 0: no limit
};

struct qm_shape_kind {
  int type;
  int extra;  // bytes of the type's own field after the flags
  int count;  // values
  int roll;   // index of the roll angle among the values
  const qm_shape_value* values;
  bool line_drawn;  // reads only the pen, has a pen formula
};

int qm_shape_record_size(const qm_shape_kind& kind);
int qm_shape_slot_count(const qm_shape_kind& kind);
qm_object* qm_shape_new(const qm_shape_kind& kind);

// Current (or stored) value i.
float qm_shape_value_at(const qm_object* o, const qm_shape_kind& kind, int i);
float qm_shape_stored_at(const qm_object* o, const qm_shape_kind& kind, int i);
// The extra field's bytes (nut sides, block number).
unsigned char* qm_shape_extra(qm_object* o);
// Sets current value i (a type's own limits after evaluation).
void qm_shape_set_value(qm_object* o, const qm_shape_kind& kind, int i, float v);
// The formula slot that drives value i.
qm_formula_slot* qm_shape_value_slot(qm_object* o, const qm_shape_kind& kind, int i);

// The frame's current position and axis, and the shape flags that a solid
// hands to its primitive (the picture flags cleared).
inline gm_point qm_shape_position(const qm_object* o) {
  return reinterpret_cast<const qm_shape_frame*>(o)->position;
}
inline gm_vector qm_shape_axis(const qm_object* o) {
  return reinterpret_cast<const qm_shape_frame*>(o)->axis;
}
inline unsigned short qm_shape_flags(const qm_object* o) {
  return reinterpret_cast<const qm_shape_frame*>(o)->flags;
}
inline short qm_shape_primitive_flags(const qm_object* o) {
  return static_cast<short>(qm_shape_flags(o) & 0x0FFF);
}

// The pen of an edge whose shape flag is bit: the invisible pen 99 when the
// bit is set, else the object's pen.
const short kQmInvisibleEdgePen = 99;
inline short qm_shape_edge_pen(const qm_object* o, unsigned short bit) {
  return (qm_shape_flags(o) & bit) ? kQmInvisibleEdgePen : o->effective_pen;
}

// The frame of the current axis and roll angle: unit n, d and w.
void qm_shape_axes(const qm_object* o, const qm_shape_kind& kind, gm_vector* n, gm_vector* d,
                   gm_vector* w);

// Points of the frame's plane: the arc of radius r about the position from d
// over an angle (degrees) towards w, as start, middle and end.
void qm_shape_arc_points(const qm_object* o, const qm_shape_kind& kind, double r, double degrees,
                         gm_point out[3]);
// The position, then the points at radius r along -d, +d, -w and +w: 5.
int qm_shape_cross_points(const qm_object* o, const qm_shape_kind& kind, double r,
                          gm_point* buffer);

void qm_shape_read(qm_object* o, qbhandle db, qbrecbuf record, const qm_shape_kind& kind);
void qm_shape_prepare(qm_object* o, const qm_shape_kind& kind);
void qm_shape_translate(qm_object* o, const gm_vector* v);
void qm_shape_transform(qm_object* o, const gm_cs* cs, int inverse, const qm_shape_kind& kind);
unsigned short qm_shape_picture_flags(const qm_object* o);
// Condition, value formulas, pen formula, size limits: 0, or -1 when a value
// formula failed (the others are still evaluated).
int qm_shape_evaluate(HWND owner, qm_object* o, const qm_value_table* table,
                      const qm_shape_kind& kind);
// The pen of line-drawn types: 99 for a member (mark 2) of a skin or solid.
short qm_shape_line_pen(const qm_object* o);

// Fills the frame's operations for the kind; the type adds its reference
// points and geometry.
template <const qm_shape_kind& K>
struct qm_shape_ops {
  static qm_object* create() { return qm_shape_new(K); }
  static void read(qm_object* o, qbhandle db, qbrecbuf r) { qm_shape_read(o, db, r, K); }
  static void prepare(qm_object* o) { qm_shape_prepare(o, K); }
  static void transform(qm_object* o, const gm_cs* cs, int inverse) {
    qm_shape_transform(o, cs, inverse, K);
  }
  static int evaluate(HWND owner, qm_object* o, const qm_value_table* t) {
    return qm_shape_evaluate(owner, o, t, K);
  }
  static void fill(qm_handler_set* ops) {
    ops->record_size = qm_shape_record_size(K);
    ops->slot_count = qm_shape_slot_count(K);
    ops->create = create;
    ops->read = read;
    ops->prepare = prepare;
    ops->translate = qm_shape_translate;
    ops->transform = transform;
    ops->evaluate = evaluate;
    ops->picture_flags = qm_shape_picture_flags;
  }
};
