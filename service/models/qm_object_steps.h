// Steps that the object types given by lists of points share: the
// condition formula, the pen formula and moving points onto a plane.
#pragma once

#include "qm_objects.h"

// True when the condition formula is present and evaluates with success to
// less than 0.1 (the object is then suppressed).
bool qm_condition_suppresses(HWND owner, const qm_formula_slot* condition,
                             const qm_value_table* table);
// The effective pen from a pen formula that evaluates with success to a value
// v with 1 <= v <= 100: floor(v + 0.5); otherwise the pen stays.
void qm_apply_pen_formula(HWND owner, qm_object* o, const qm_formula_slot* pen,
                          const qm_value_table* table);
// The numeric, set entry of the value table with that name, or null (also
// for an empty name or no table).
const qm_value* qm_number_named(const qm_value_table* table, const char* name);
// Moves p along the unit plane normal onto the plane; false (p kept) when
// the line does not meet it.
bool qm_point_onto_plane(gm_point* p, const gm_point* plane_point, const gm_vector* unit_normal);
