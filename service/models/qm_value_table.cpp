// The value table that every formula of a model reads: one entry per
// parameter definition, one per variable, then "$D".
#include <cstdlib>
#include <cstring>

#include "qm_model.h"
#include "qm_record_array.h"

namespace {

void setName(qm_value* e, const char* name) {
  size_t n = 0;
  for (; n < QM_NAME_LEN && name[n]; ++n) {
    const char c = name[n];
    e->name[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  e->name[n] = '\0';
}

// The default: the 4-byte default field without a list, the first item of
// a list, four zero bytes for an empty list.
qm_param_value defaultOf(const qm_param_def& p) {
  qm_param_value v = {};
  if (p.list_mode == 0) {
    v = p.default_value;
  } else if (p.list.count > 0) {
    qm_record_array_get(&p.list, 0, &v);
  }
  return v;
}

}  // namespace

void qm_build_value_table(pemlox_datatype* m) {
  if (!m) return;
  m->size_index = 0;
  std::free(m->values.values);
  m->values.values = nullptr;
  m->values.count = 0;

  const long count = static_cast<long>(m->params.count) + m->variables.count + 1;
  qm_value* table =
      count <= 32767
          ? static_cast<qm_value*>(std::calloc(static_cast<size_t>(count), sizeof(qm_value)))
          : nullptr;
  if (!table) {
    qm_fnc_report(nullptr, "Out of memory in parameter initialization", "");
    return;
  }
  qm_value* e = table;
  for (int i = 0; i < m->params.count; ++i, ++e) {
    qm_param_def p;
    qm_record_array_get(&m->params, i, &p);
    char name[QM_NAME_LEN + 1] = {};
    std::memcpy(name, p.name, QM_NAME_LEN);
    setName(e, name);
    const qm_param_value v = defaultOf(p);
    e->set = 1;
    if (p.kind == QM_VALUE_TEXT) {
      e->kind = QM_VALUE_TEXT;
      std::memcpy(e->v.text, v.text, 3);  // list texts have 3 characters at most
    } else {
      e->kind = QM_VALUE_NUMBER;
      e->v.number = v.number;
    }
  }
  for (int i = 0; i < m->variables.count; ++i, ++e) {
    qm_variable v;
    qm_record_array_get(&m->variables, i, &v);
    char name[QM_NAME_LEN + 1] = {};
    std::memcpy(name, v.name, QM_NAME_LEN);
    setName(e, name);
    e->kind = QM_VALUE_NUMBER;
    e->set = 1;
    e->v.number = 0;
  }
  setName(e, "$D");
  e->kind = QM_VALUE_NUMBER;
  e->set = 1;
  e->v.number = m->dimtext_mode;

  m->values.values = table;
  m->values.count = static_cast<short>(count);
}
