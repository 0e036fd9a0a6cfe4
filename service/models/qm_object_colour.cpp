// Colours of objects in pictures.
#include "gm_model.h"
#include "qm_objects.h"

namespace {

const short kColourKind = 1990;
const short kPlainColourGloss = 50;  // the shininess of a plain object colour

}  // namespace

void qm_apply_colour(qm_object* object, gm_model* picture, pemlox_datatype* model) {
  if (!object || !picture) return;
  if (object->material > 0) {
    (void)model;  // materials: see qm_apply_material
    return;
  }
  gm_node node = {kColourKind, kPlainColourGloss, static_cast<double>(object->colour[0]),
                  static_cast<double>(object->colour[1]), static_cast<double>(object->colour[2])};
  gm_model_append_node(picture, &node);
}
