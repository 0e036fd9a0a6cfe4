/*
 * Steps shared by the object types: suppression by a condition formula, rounding of a pen formula,
 * lookup of a named numeric value and projection of a point onto a plane. Each formula step
 * evaluates through qm_fnc_calc and keeps the previous state when the formula is absent, fails or
 * gives a value outside its range.
 */
#include "qm_object_steps.h"

#include <cmath>

#include "gm_lines.h"

namespace {

const double kConditionLimit = 0.1;
const double kMinPen = 1;
const double kMaxPen = 100;

}  // namespace

bool qm_condition_suppresses(HWND owner, const qm_formula_slot* condition,
                             const qm_value_table* table) {
  double c = 0;
  return condition && condition->count > 0 && qm_fnc_calc(owner, condition, table, &c) == 0 &&
         c < kConditionLimit;
}

void qm_apply_pen_formula(HWND owner, qm_object* o, const qm_formula_slot* pen,
                          const qm_value_table* table) {
  double v = 0;
  if (pen && pen->count > 0 && qm_fnc_calc(owner, pen, table, &v) == 0 && v >= kMinPen &&
      v <= kMaxPen) {
    // Rounds half up: 12.5 gives pen 13, while 0.5 lies below kMinPen and leaves the pen as it
    // was.
    o->effective_pen = static_cast<short>(std::floor(v + 0.5));
  }
}

const qm_value* qm_number_named(const qm_value_table* table, const char* name) {
  if (!name || !name[0] || !table) return nullptr;
  const int i = qm_param_find(table, name);
  // An index from the search that falls outside the table's count is treated as not found.
  if (i < 0 || i >= table->count) return nullptr;
  const qm_value* e = &table->values[i];
  return e->kind == QM_VALUE_NUMBER && e->set ? e : nullptr;
}

bool qm_point_onto_plane(gm_point* p, const gm_point* plane_point, const gm_vector* unit_normal) {
  const gm_point from = *p;
  gm_point onto;
  // The unit normal serves as both the line's direction and the plane's normal, so p moves along
  // the perpendicular.
  if (gm_line_plane_intersection(&from, unit_normal, plane_point, unit_normal, &onto) != 0)
    return false;
  *p = onto;
  return true;
}
