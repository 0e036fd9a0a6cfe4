// Model evaluation: binding, variables, the current size and the objects.
// Placement of objects on each other is in qm_placement.cpp.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "qm_objects.h"
#include "qm_object_types.h"
#include "qm_update.h"

namespace {

// Grows the list by 50 ids whenever it is full. If realloc fails, the old block and count stay as
// they were and the id is not recorded.
bool appendId(qm_error_list* list, int id) {
  if (list->count == list->capacity) {
    int* grown = static_cast<int*>(std::realloc(list->ids, sizeof(int) * (list->capacity + 50)));
    if (!grown) return false;
    list->ids = grown;
    list->capacity += 50;
  }
  list->ids[list->count++] = id;
  return true;
}

qm_variable* variableAt(pemlox_datatype* m, int j) {
  return static_cast<qm_variable*>(m->variables.items) + j;
}

qm_variable_rule* ruleAt(const qm_variable& v, int r) {
  return static_cast<qm_variable_rule*>(v.rules.items) + r;
}

// Formula slots sit packed in records: work on a copy and put it back.
int bindSlot(HWND owner, qm_formula_slot* field, const qm_value_table* table) {
  qm_formula_slot slot;
  std::memcpy(&slot, field, sizeof slot);
  const int result = qm_fnc_precompile(owner, &slot, table);
  // The precompiled state only exists in the local copy, so copying it back is what makes the
  // binding stick in the record.
  std::memcpy(field, &slot, sizeof slot);
  return result;
}

// Only reads the slot; nothing is copied back, so evaluation leaves the stored record unchanged.
int calcSlot(HWND owner, const qm_formula_slot* field, const qm_value_table* table, double* out) {
  qm_formula_slot slot;
  std::memcpy(&slot, field, sizeof slot);
  return qm_fnc_calc(owner, &slot, table, out);
}

// Rejects any index outside the table, negative ones included, and any text entry, so callers may
// pass a lookup result unchecked.
bool isNumberEntry(const pemlox_datatype* m, int i) {
  return i >= 0 && i < m->values.count && m->values.values[i].kind == QM_VALUE_NUMBER;
}

// An item equals the current value: numbers within 0.01, texts by their
// first 3 characters ignoring case.
bool itemMatches(const qm_param_def& def, const qm_value& entry, const qm_param_value& item) {
  if (def.kind == QM_VALUE_TEXT) {
    if (entry.kind != QM_VALUE_TEXT) return false;
    // Compares at most 3 characters and stops early when both reach the terminator together: "ab"
    // matches "AB", "abc" does not match "abd".
    for (int c = 0; c < 3; ++c) {
      const int a = std::toupper(static_cast<unsigned char>(entry.v.text[c]));
      const int b = std::toupper(static_cast<unsigned char>(item.text[c]));
      if (a != b) return false;
      if (a == 0) return true;
    }
    return true;
  }
  // For example, 125 matches an item of 125.004 but not one of 125.02.
  return entry.kind == QM_VALUE_NUMBER && std::fabs(entry.v.number - item.number) < 0.01;
}

// Equal only if both names end at the same place: "$DS" against "$dsX" differs at the fourth step,
// where 0 meets 'X'.
bool sameName(const char* a, const char* b) {
  for (; *a || *b; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  return true;
}

}  // namespace

// Zeroing the struct leaves count and capacity at 0, so the list can be filled again after
// release.
void qm_error_list_release(qm_error_list* list) {
  if (!list) return;
  std::free(list->ids);
  *list = qm_error_list{};
}

// The record is copied, but its rules pointer still refers to the model's rule storage, so
// bindSlot writes into the model. A failing slot sets -1 but binding goes on with the remaining
// rules and variables.
int qm_bind_variables(HWND owner, pemlox_datatype* m) {
  int result = 0;
  for (int j = 0; j < m->variables.count; ++j) {
    const qm_variable* v = variableAt(m, j);
    qm_variable var;
    std::memcpy(&var, v, sizeof var);
    for (int r = 0; r < var.rules.count; ++r) {
      qm_variable_rule* rule = ruleAt(var, r);
      if (bindSlot(owner, &rule->condition, &m->values) != 0) result = -1;
      if (bindSlot(owner, &rule->value, &m->values) != 0) result = -1;
    }
  }
  return result;
}

// Only count is reset; ids and capacity are reused. The variables' binding result is ignored here.
// Each object whose formulas fail adds its id, so the return is -1 exactly when at least one id
// was recorded.
int qm_bind_formulas(HWND owner, pemlox_datatype* m, qm_error_list* errors) {
  errors->count = 0;
  qm_bind_variables(owner, m);
  for (int k = 0; k < QM_PEN_COUNT; ++k) {
    if (bindSlot(owner, &m->pens[k].marker_formula, &m->values) != 0)
      break;  // later pens stay unbound
  }
  for (qm_object* o = m->objects; o; o = o->next) {
    if (qm_bind_object_formulas(owner, o, &m->values) != 0) appendId(errors, o->id);
  }
  return errors->count > 0 ? -1 : 0;
}

// Modes 0 to 2 go into "$D" as they are; higher modes lose 2, so mode 3 gives 1 and mode 4 gives
// 2.
void qm_update_dimmode_value(pemlox_datatype* m) {
  const int i = qm_param_find(&m->values, "$D");
  if (!isNumberEntry(m, i)) return;
  m->values.values[i].v.number = m->dimtext_mode <= 2 ? m->dimtext_mode : m->dimtext_mode - 2;
  m->values.values[i].set = 1;
}

// Only list_mode 1 definitions count, and only the first "shortest" items are compared. The first
// size where every such parameter matches wins at once. Otherwise the strict > keeps the earliest
// size with the most matches. Example D 100/125/160, L 300/300/400 with D=125, L=400: size 0 gives
// 0 matches, size 1 gives 1, size 2 also 1, so the result is 1. With no match at all it stays 0.
void qm_find_size_index(pemlox_datatype* m) {
  m->size_index = 0;
  const qm_param_def* defs = static_cast<const qm_param_def*>(m->params.items);
  int sized = 0;
  int shortest = 0;
  for (int i = 0; i < m->params.count; ++i) {
    if (defs[i].list_mode != 1) continue;
    shortest = sized == 0 || defs[i].list.count < shortest ? defs[i].list.count : shortest;
    ++sized;
  }
  if (sized == 0 || shortest <= 0) return;
  int best = 0;
  int bestMatches = 0;
  for (int k = 0; k < shortest; ++k) {
    int matches = 0;
    // Parameter i's value sits at values[i], because the table starts with the parameter entries.
    for (int i = 0; i < m->params.count && i < m->values.count; ++i) {
      const qm_param_def& def = defs[i];
      if (def.list_mode != 1) continue;
      // k is below shortest, which is no greater than this definition's list count.
      const qm_param_value item = static_cast<const qm_param_value*>(def.list.items)[k];
      if (itemMatches(def, m->values.values[i], item)) ++matches;
    }
    if (matches == sized) {
      m->size_index = static_cast<short>(k);
      return;
    }
    if (matches > bestMatches) {
      best = k;
      bestMatches = matches;
    }
  }
  m->size_index = static_cast<short>(best);
}

// Resets dim_scale to 1, so only a variable named "$DS" can change it. A table variable takes its
// float at size_index, or 0 outside the list. A rule variable takes the first rule whose condition
// is empty or above 0.5. A failing condition only skips that rule, a failing value gives 0, and no
// holding rule also gives 0. Entries are written in place as j advances, so later variables see
// the new values of earlier ones.
int qm_eval_variables(HWND owner, pemlox_datatype* m) {
  m->dim_scale = 1;
  bool failed = false;
  for (int j = 0; j < m->variables.count; ++j) {
    qm_variable var;
    std::memcpy(&var, variableAt(m, j), sizeof var);
    double value = 0;
    if (var.table_flag) {
      if (m->size_index >= 0 && m->size_index < var.list.count) {
        value = static_cast<const float*>(var.list.items)[m->size_index];
      }
    } else {
      for (int r = 0; r < var.rules.count; ++r) {
        const qm_variable_rule* rule = ruleAt(var, r);
        if (rule->condition.count > 0) {
          double c = 0;
          if (calcSlot(owner, &rule->condition, &m->values, &c) < 0) {
            failed = true;
            continue;
          }
          if (!(c > 0.5)) continue;
        }
        if (calcSlot(owner, &rule->value, &m->values, &value) < 0) {
          failed = true;
          value = 0;
        }
        break;
      }
    }
    // Rounds through single precision, so 0.1 is stored as 0.100000001490116.
    const double kept = static_cast<float>(value);
    // Variable j's entry follows all parameter entries in the value table.
    const int entry = m->params.count + j;
    if (isNumberEntry(m, entry)) {
      m->values.values[entry].v.number = kept;
      m->values.values[entry].set = 1;
    }
    // The name field may fill all QM_NAME_LEN characters, so it is copied into a buffer that has
    // room for a terminator.
    char name[QM_NAME_LEN + 1] = {};
    std::memcpy(name, var.name, QM_NAME_LEN);
    if (sameName(name, "$DS")) m->dim_scale = static_cast<float>(kept);
  }
  return failed ? -1 : 0;
}

// The order matters: "$D" and the size index must be current before variables are evaluated, and
// variables before pens and objects read them. A variable failure is recorded under id 0.
int qm_eval_objects(pemlox_datatype* m, qm_error_list* errors) {
  errors->count = 0;
  qm_update_dimmode_value(m);
  qm_find_size_index(m);
  if (qm_eval_variables(nullptr, m) != 0) appendId(errors, 0);
  for (int k = 0; k < QM_PEN_COUNT; ++k) {
    qm_pen& pen = m->pens[k];
    double v = 0;
    // The length goes back to the nominal value each time; a formula overrides it only when it is
    // present and evaluates without error.
    pen.marker_length = pen.marker_nominal;
    if (pen.marker_formula.count > 0 &&
        calcSlot(nullptr, &pen.marker_formula, &m->values, &v) >= 0) {
      pen.marker_length = static_cast<float>(v);
    }
  }
  for (qm_object* o = m->objects; o; o = o->next) {
    // Every object has suppressed cleared before its handler and pending cleared after it, whether
    // it has an evaluate handler or not and whether that handler fails.
    o->suppressed = 0;
    const qm_handler_set ops = qm_handler_set_of(o);
    if (ops.evaluate && ops.evaluate(nullptr, o, &m->values) != 0) appendId(errors, o->id);
    o->pending = 0;
  }
  return errors->count > 0 ? -1 : 0;
}

// The binding error list only decides whether to go on and is freed at once. qm_evaluate runs only
// after a successful binding, and any failure in either step gives -3.
int qm_update_model(pemlox_datatype* m) {
  qm_prepare_update(m);
  qm_error_list errors = {};
  int result = qm_bind_formulas(nullptr, m, &errors);
  qm_error_list_release(&errors);
  if (result == 0) result = qm_evaluate(m);
  return result == 0 ? 0 : -3;
}
