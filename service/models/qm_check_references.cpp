// Deleting objects whose references to other objects cannot be resolved.
#include <string>

#include "qm_model_internal.h"
#include "qm_object_types.h"
#include "qm_warning.h"

namespace {

bool inFirstPass(int type) { return type == QM_TYPE_SKIN || type == QM_TYPE_SOLID; }

bool inSecondPass(int type) {
  return type == QM_TYPE_POSITION_VECTOR || type == QM_TYPE_DIMENSION_TEXT ||
         type == QM_TYPE_COORDINATE_PLANE;
}

void warnDeleted(HWND parent, int type) {
  if (!parent || !qm_model_warnings_on()) return;
  const qm_object_type* t = qm_object_type_find(type);
  const std::string text =
      std::string("Erroneous references in") + (t ? t->name : "") + "\r\nIt will be deleted";
  qm_show_message(nullptr, "Pemlox", text.c_str());
}

void pass(HWND parent, pemlox_datatype* model, bool (*checked)(int)) {
  qm_object** link = &model->objects;
  while (*link) {
    qm_object* o = *link;
    const qm_handler_set ops = qm_handler_set_of(o);
    if (checked(o->type) && ops.reference_test && ops.reference_test(o, model) != 0) {
      warnDeleted(parent, o->type);
      *link = o->next;
      qm_free_object(o);
      continue;
    }
    link = &o->next;
  }
}

}  // namespace

qm_object* qm_find_object(const pemlox_datatype* model, int id) {
  for (qm_object* o = model ? model->objects : nullptr; o; o = o->next) {
    if (o->id == id) return o;
  }
  return nullptr;
}

// Skins and solids first, so that position vectors and planes that refer
// to a deleted one fail in the second pass.
void qm_check_references(HWND parent, pemlox_datatype* model) {
  if (!qm_model_valid(model)) return;
  pass(parent, model, inFirstPass);
  pass(parent, model, inSecondPass);
}
