// Position vectors: reading, binding, evaluation and the reference test.
#include "qm_position_vector.h"

#include <cmath>

#include "qm_object_types.h"
#include "qm_read_attrs.h"

namespace {

// Evaluation compares the magnitude of the step with this limit, so a step of -0.05 also leaves no
// copies.
const double kMinStepAngle = 0.1;  // degrees; a smaller step makes no copies

qm_position_vector* pv(qm_object* o) { return reinterpret_cast<qm_position_vector*>(o); }

// Kinds 2 to 4 (copy, copies, mirror) copy the anchor. For these, read loads no target and the
// reference test never looks one up.
bool copiesAnchor(short kind) { return kind >= QM_PV_COPY && kind <= QM_PV_MIRROR; }

qm_object* create() {
  qm_object* o = qm_alloc_object(QM_TYPE_POSITION_VECTOR, sizeof(qm_position_vector));
  // The default direction is set only when allocation succeeded; a null object is passed back
  // unchanged.
  if (o) pv(o)->direction = {0, 0, 1};
  return o;
}

// A formula slot of the packed record, read through a copy.
void readFormula(qbhandle db, qbrecbuf rec, short id, qm_formula_slot& field) {
  qm_formula_slot slot = field;
  qm_read_formula_attr(db, rec, id, &slot);
  field = slot;
}

void read(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_position_vector* v = pv(o);
  // Common attributes come first, before any position-vector attribute is read.
  qm_read_common_attrs(o, db, rec, 0);
  v->kind = qm_read_short_attr(db, rec, 1118, 0);
  const short offsetAttrs[3] = {1514, 1515, 1516};
  for (int i = 0; i < 3; ++i) readFormula(db, rec, offsetAttrs[i], v->offset_formulas[i]);
  v->anchor_id = qm_read_long_attr(db, rec, 1201, 0);
  v->anchor_index = qm_read_short_attr(db, rec, 1101, 0);
  gm_vector direction;
  // Kinds 0, 1 and 5 name a target. Of these, only kind 5 reads a copy pass, a turning axis and
  // the count and angle formulas, while kinds 0 and 1 reset copy_pass and direction to their
  // defaults.
  if (!copiesAnchor(v->kind)) {
    v->target_id = qm_read_long_attr(db, rec, 1202, 0);
    v->target_index = qm_read_short_attr(db, rec, 1102, 0);
    if (v->kind == QM_PV_TURNED) {
      v->copy_pass = qm_read_short_attr(db, rec, 1123, 0);
      qm_read_point_attr(db, rec, 1466, &direction);
      v->direction = direction;
      readFormula(db, rec, 1523, v->count_formula);
      readFormula(db, rec, 1521, v->angle_formula);
    } else {
      v->copy_pass = 0;
      v->direction = {0, 0, 1};
    }
    // The early return keeps the copy-kind reading of 1461 from overwriting the axis of kind 5.
    return;
  }
  v->copy_pass = qm_read_short_attr(db, rec, 1123, 0);
  // For copy kinds, a nonzero result from reading 1461 zeroes the target fields.
  if (qm_read_direction_attr(db, rec, 1461, &direction)) {
    v->target_id = 0;
    v->target_index = 0;
  }
  v->direction = direction;
  // Only kind 3 reads its count here; kind 5 read its count in the branch above.
  if (v->kind == QM_PV_COPIES) readFormula(db, rec, 1523, v->count_formula);
}

// Precompiles into a copy and writes it back; a nonzero result is treated as a failure by bind.
int bindSlot(HWND owner, qm_formula_slot& field, const qm_value_table* table) {
  qm_formula_slot slot = field;
  const int result = qm_fnc_precompile(owner, &slot, table);
  field = slot;
  return result;
}

// Any failing offset formula returns -1 at once, leaving count and angle unbound. The count and
// angle failures are only recorded, so both formulas are still tried.
int bind(HWND owner, qm_object* o, const qm_value_table* table) {
  qm_position_vector* v = pv(o);
  for (int i = 0; i < 3; ++i) {
    if (bindSlot(owner, v->offset_formulas[i], table) != 0) return -1;  // the first failure stops
  }
  int result = 0;
  // Only kinds 3 and 5 have a count formula, and only kind 5 has an angle formula.
  if (v->kind == QM_PV_COPIES || v->kind == QM_PV_TURNED) {
    if (bindSlot(owner, v->count_formula, table) != 0) result = -1;
  }
  if (v->kind == QM_PV_TURNED && bindSlot(owner, v->angle_formula, table) != 0) result = -1;
  return result;
}

// An empty formula gives 0; only an evaluator error (negative) fails.
bool offsetValue(HWND owner, const qm_formula_slot& field, const qm_value_table* table,
                 double* out) {
  *out = 0;
  if (field.count <= 0) return true;
  const qm_formula_slot slot = field;
  // Any non-negative evaluator result counts as success here, unlike the count, which requires
  // exactly 0.
  return qm_fnc_calc(owner, &slot, table, out) >= 0;
}

// All three offsets are evaluated and stored even after one fails; failures are combined into a
// single -1 at the end.
int evaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  qm_position_vector* v = pv(o);
  bool failed = false;
  double xyz[3];
  for (int i = 0; i < 3; ++i) {
    if (!offsetValue(owner, v->offset_formulas[i], table, &xyz[i])) failed = true;
  }
  v->offset = {xyz[0], xyz[1], xyz[2]};
  // Copies start at 0 for kinds 0 and 1, and are fixed at 1 for kinds 2 and 4.
  v->copies = 0;
  if (v->kind == QM_PV_COPY || v->kind == QM_PV_MIRROR) v->copies = 1;
  if (v->kind == QM_PV_COPIES || v->kind == QM_PV_TURNED) {
    // The count must evaluate with success: an error, an unset value or an
    // empty formula gives no copies and a failure.
    const qm_formula_slot count = v->count_formula;
    double n = 0;
    if (count.count > 0 && qm_fnc_calc(owner, &count, table, &n) == 0) {
      // Adding 0.1 before flooring rounds values just under an integer up: 2.95 gives floor(3.05)
      // = 3, but 2.85 gives floor(2.95) = 2. The clamp to 0..32767 keeps the result within a
      // short.
      const double copies = std::floor(n + 0.1);
      v->copies = static_cast<short>(copies < 0 ? 0 : copies > 32767 ? 32767 : copies);
    } else {
      failed = true;
    }
  }
  if (v->kind == QM_PV_TURNED) {
    const qm_formula_slot angle = v->angle_formula;
    double step = 0;
    // An empty angle formula leaves the step at 0 without failing, and the check below then
    // removes every copy.
    if (angle.count > 0 && qm_fnc_calc(owner, &angle, table, &step) < 0) failed = true;
    v->step_angle = static_cast<float>(step);
    if (std::fabs(step) < kMinStepAngle) v->copies = 0;
  }
  return failed ? -1 : 0;
}

// Anchor id 0 means no anchor object, so the anchor point is the origin; a nonzero id that is not
// found fails. Copy kinds stop after the anchor; all other kinds need a target, so a target id of
// 0 also fails.
int referenceTest(qm_object* o, pemlox_datatype* model) {
  qm_position_vector* v = pv(o);
  v->anchor = v->anchor_id != 0 ? qm_find_object(model, v->anchor_id) : nullptr;
  if (v->anchor_id != 0 && !v->anchor) return -1;
  if (copiesAnchor(v->kind)) return 0;
  v->target = v->target_id != 0 ? qm_find_object(model, v->target_id) : nullptr;
  return v->target ? 0 : -1;
}

}  // namespace

void qm_fill_position_vector(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_position_vector);
  // Five matches the formula slots in the record: three offsets, the count and the angle.
  ops->slot_count = 5;
  ops->create = create;
  ops->read = read;
  ops->bind = bind;
  ops->evaluate = evaluate;
  ops->reference_test = referenceTest;
}
