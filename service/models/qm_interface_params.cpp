// The parameter functions of the model interface: reading and setting
// parameter values by index or name, stepping and updating.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_update.h"
#include "qm_warning.h"

namespace {

// Entry i belongs to definition i; both must exist.
qm_param_def* definition(pemlox_datatype* h, int i) {
  // Returns a definition only when the index lies inside both the parameter list and the value
  // table. Value entries after the parameters, such as the visible variables that findReadable can
  // return, have no definition here, so the setters and step reject them.
  if (i < 0 || i >= h->params.count || i >= h->values.count) return nullptr;
  return static_cast<qm_param_def*>(h->params.items) + i;
}

// Setters find parameters only; getters also visible variables.
int findParam(const pemlox_datatype* h, const char* name) {
  if (!name) return -1;
  // qm_param_find searches the whole value table, variable entries included. The result is kept
  // only when it falls among the parameters, so a variable's name gives -1 here.
  const int i = qm_param_find(&h->values, name);
  return i >= 0 && i < h->params.count ? i : -1;
}

int findReadable(const pemlox_datatype* h, const char* name) {
  if (!name) return -1;
  // The first search sees only the parameter part of the table. The view's count is the smaller of
  // the two counts, so no variable entry can match.
  qm_value_table params = {
      static_cast<short>(h->params.count < h->values.count ? h->params.count : h->values.count),
      h->values.values};
  int i = qm_param_find(&params, name);
  if (i >= 0) return i;
  // Each visible variable is then tried alone through a one-entry view. Variable j sits at entry
  // params.count + j, so with 5 parameters the second variable is entry 6. Hidden variables and
  // entries past the table are skipped.
  for (int j = 0; j < h->variables.count; ++j) {
    const qm_variable* v = static_cast<const qm_variable*>(h->variables.items) + j;
    const int entry = h->params.count + j;
    if (!v->visible || entry >= h->values.count) continue;
    qm_value_table one = {1, h->values.values + entry};
    if (qm_param_find(&one, name) == 0) return entry;
  }
  return -1;
}

int valueAt(const pemlox_datatype* h, int i, double* value) {
  // The output is cleared first, so a failure and an unset entry both report 0.
  if (value) *value = 0;
  // Text entries fail here; valueTextAt reads them.
  if (i < 0 || i >= h->values.count || h->values.values[i].kind != QM_VALUE_NUMBER) return -1;
  // An entry that exists but was never set still succeeds and reports 0.
  if (value && h->values.values[i].set) *value = h->values.values[i].v.number;
  return 0;
}

int valueTextAt(const pemlox_datatype* h, int i, char* text) {
  char buffer[QM_NAME_LEN + 1] = {};
  if (i < 0 || i >= h->values.count) return -1;
  // The text is formatted into a local buffer, and the whole buffer of QM_NAME_LEN + 1 characters
  // is copied, so text must hold that many.
  qm_param_value_text(&h->values, i, buffer);
  if (text) std::memcpy(text, buffer, sizeof buffer);
  return 0;
}

int setNumber(pemlox_datatype* h, int i, double value) {
  const qm_param_def* d = definition(h, i);
  qm_value* e = d ? h->values.values + i : nullptr;
  // Both the entry and its definition must be numeric.
  if (!e || e->kind != QM_VALUE_NUMBER || d->kind != QM_VALUE_NUMBER) return -1;
  e->v.number = value;
  e->set = 1;
  return 0;
}

int setText(pemlox_datatype* h, int i, const char* text) {
  const qm_param_def* d = definition(h, i);
  if (!d) return -1;
  qm_value* e = h->values.values + i;
  if (e->kind != d->kind) return -1;
  if (d->kind == QM_VALUE_TEXT) {
    std::memset(e->v.text, 0, sizeof e->v.text);
    // At most QM_NAME_LEN characters are copied into the zeroed field, so longer input is cut and
    // the field always ends with a zero.
    for (int c = 0; c < QM_NAME_LEN && text[c]; ++c) e->v.text[c] = text[c];
    // Empty text leaves the entry unset.
    e->set = text[0] ? 1 : 0;
    return 0;
  }
  // Empty text on a numeric parameter does not fail. It clears the value to 0 and marks the entry
  // unset.
  if (!text[0]) {
    e->v.number = 0;
    e->set = 0;
    return 0;
  }
  double value = 0;
  // sscanf takes the leading number, so "12.5mm" stores 12.5. Text with no leading number fails
  // and leaves the entry unchanged.
  if (std::sscanf(text, "%lf", &value) != 1) return -1;
  e->v.number = value;
  e->set = 1;
  return 0;
}

int update(pemlox_datatype* h) { return qm_update_model(h); }

int step(pemlox_datatype* h, int i, int (*stepper)(qm_value*, const qm_param_def*)) {
  if (!qm_model_valid(h)) return -1;
  const qm_param_def* d = definition(h, i);
  if (!d) return -1;
  // If the stepper refuses, the call fails without updating. Otherwise the result is that of the
  // model update.
  if (stepper(h->values.values + i, d) != 0) return -1;
  return update(h);
}

}  // namespace

void qm_set_warningmode(short mode) {
  // The setter changes both warning modes, but qm_get_warningmode reads only the model's mode.
  qm_set_model_warning(mode);
  qm_set_fnc_warning(mode);
}

short qm_get_warningmode(void) { return qm_model_warning_mode(); }

int qm_get_nparam(pemlox_datatype* h) { return qm_model_valid(h) ? h->params.count : -1; }

int qm_get_param_name_at(pemlox_datatype* h, int i, char* name) {
  if (!qm_model_valid(h) || !definition(h, i) || !name) return -1;
  // The caller's buffer must hold 40 characters. A zero at index 10 cuts the name to 10
  // characters.
  std::memset(name, 0, 40);
  std::memcpy(name, definition(h, i)->name, sizeof definition(h, i)->name);
  name[10] = 0;
  return 0;
}

int qm_get_param_desc_at(pemlox_datatype* h, int i, char* desc) {
  if (!qm_model_valid(h) || !definition(h, i) || !desc) return -1;
  std::memset(desc, 0, 40);
  // At most 39 characters are copied, so the 40th stays zero.
  std::memcpy(desc, definition(h, i)->description, 39);
  return 0;
}

int qm_get_param_value_at(pemlox_datatype* h, int i, double* value) {
  return qm_model_valid(h) ? valueAt(h, i, value) : -1;
}

int qm_get_param_valuesz_at(pemlox_datatype* h, int i, char* text) {
  return qm_model_valid(h) ? valueTextAt(h, i, text) : -1;
}

int qm_get_param_value(pemlox_datatype* h, const char* name, double* value) {
  // An unknown name gives index -1, which valueAt rejects, so the value is 0 and the result is -1.
  return qm_model_valid(h) ? valueAt(h, findReadable(h, name), value) : -1;
}

int qm_get_param_valuesz(pemlox_datatype* h, const char* name, char* text) {
  return qm_model_valid(h) ? valueTextAt(h, findReadable(h, name), text) : -1;
}

int qm_set_param_value_at(pemlox_datatype* h, int i, double value) {
  return qm_model_valid(h) ? setNumber(h, i, value) : -1;
}

int qm_set_param_value(pemlox_datatype* h, const char* name, double value) {
  if (!qm_model_valid(h)) return -1;
  const int i = findParam(h, name);
  // -3 marks a name that is not a parameter; a visible variable's name counts as one, because
  // variables are only readable. -1 remains for an invalid model or a kind mismatch.
  if (i < 0) return -3;
  if (definition(h, i) && definition(h, i)->kind == QM_VALUE_TEXT) {
    char text[64];
    // A text parameter receives the number printed without decimals, so 7.0 becomes "7" and 2.7
    // becomes "3", and the string goes through setText.
    std::snprintf(text, sizeof text, "%0.0lf", value);
    return setText(h, i, text);
  }
  return setNumber(h, i, value);
}

int qm_set_param_valuesz(pemlox_datatype* h, const char* name, const char* text) {
  if (!qm_model_valid(h)) return -1;
  const int i = findParam(h, name);
  if (i < 0) return -3;
  // A null text is treated as empty, which clears a numeric value or unsets a text value.
  return setText(h, i, text ? text : "");
}

int qm_set_params_f(pemlox_datatype* h, const float* values, int n) {
  // n may not exceed the number of parameters, and values may be null only when n is 0.
  if (!qm_model_valid(h) || n < 0 || n > h->params.count || (n > 0 && !values)) return -1;
  // Sets the first n parameters in order. setNumber's results are ignored, so an entry whose kind
  // does not match is passed over silently. One update follows at the end.
  for (int i = 0; i < n; ++i) {
    const qm_param_def* d = definition(h, i);
    if (d && d->kind == QM_VALUE_NUMBER) setNumber(h, i, values[i]);  // text entries are skipped
  }
  // The update runs even when n is 0.
  return update(h);
}

int qm_set_params_h(pemlox_datatype* h, const short* values, int n) {
  // The count is checked against the 40 slots and the definitions before
  // anything is converted.
  if (!qm_model_valid(h) || n < 0 || n > QM_SET_PARAMS_H_MAX || n > h->params.count ||
      (n > 0 && !values))
    return -1;
  float converted[QM_SET_PARAMS_H_MAX];
  // Each short is widened to float and then takes the float path, which re-checks the count.
  for (int i = 0; i < n; ++i) converted[i] = values[i];
  return qm_set_params_f(h, converted, n);
}

int qm_set_params_default(pemlox_datatype* h) {
  if (!qm_model_valid(h)) return -1;
  // Rebuilds the value table from the definitions' defaults, which discards every value set since.
  qm_build_value_table(h);
  return update(h);
}

int qm_stepnext_param_at(pemlox_datatype* h, int i) { return step(h, i, qm_step_next); }
int qm_stepprev_param_at(pemlox_datatype* h, int i) { return step(h, i, qm_step_prev); }

// Unlike update, this checks the handle first.
int qm_update(pemlox_datatype* h) { return qm_model_valid(h) ? update(h) : -1; }
