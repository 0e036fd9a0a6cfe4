// Colours and materials of objects in pictures.
#include "gm_attribute_nodes.h"
#include "gm_model.h"
#include "qm_objects.h"
#include "qm_record_array.h"

namespace {

const short kColourKind = 1990;
const short kPlainColourGloss = 50;  // the shininess of a plain object colour
const int kTransparencyProperty = 6;

}  // namespace

// Only the first material whose number matches is used. With a picture image and material_mode 0
// it becomes a texture reference numbered texture_base + k + 1, so the third record with base 10
// gives 13. Otherwise it becomes a plain RGB surface colour with the material's shininess. A null
// argument, a number of 0 or less, or no match appends nothing.
void qm_apply_material(gm_model* picture, pemlox_datatype* model, int number) {
  if (!picture || !model || number <= 0) return;
  for (int k = 0; k < model->materials.count; ++k) {
    const qm_material* m =
        static_cast<const qm_material*>(qm_record_array_at(&model->materials, k));
    if (m->number != number) continue;
    if (m->image && model->material_mode == 0) {
      gm_texture_ref(picture, model->texture_base + k + 1, m->shininess, m->colour[0], m->colour[1],
                     m->colour[2]);
    } else {
      gm_surface_color_rgb(picture, m->shininess, m->colour[0], m->colour[1], m->colour[2]);
    }
    // A transparency of zero or less adds no property node.
    if (m->transparency > 0)
      gm_material_prop(picture, kTransparencyProperty, m->transparency, 0, 0);
    return;  // the first material of that number
  }
}

void qm_apply_colour(qm_object* object, gm_model* picture, pemlox_datatype* model) {
  if (!object || !picture) return;
  // A positive material number replaces the object's own colour completely, and no 1990 node is
  // written.
  if (object->material > 0) {
    qm_apply_material(picture, model, object->material);
    return;
  }
  // A plain colour is one 1990 node with attribute 50 and the three components as coordinates; the
  // tests see it as "1990/50 (10,20,30)".
  gm_node node = {kColourKind, kPlainColourGloss, static_cast<double>(object->colour[0]),
                  static_cast<double>(object->colour[1]), static_cast<double>(object->colour[2])};
  gm_model_append_node(picture, &node);
}
