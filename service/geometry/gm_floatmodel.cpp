// The compact float form of a model: 16-byte nodes of floats.
#include <string.h>

#include "gm_memory.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_settings.h"

namespace {

// This is the invariant every entry point checks: count lies within capacity, and storage is
// present whenever capacity is non-zero.
bool floatModelValid(const gm_floatmodel *m) {
  return m && m->count >= 0 && m->count <= m->capacity && (m->nodes || m->capacity == 0);
}

// Kind and attr are copied as they are, while the coordinates narrow to float and lose precision
// beyond about seven significant digits.
gm_floatnode toFloat(const gm_node &n) {
  gm_floatnode f;
  f.kind = n.kind;
  f.attr = n.attr;
  f.x = static_cast<float>(n.x);
  f.y = static_cast<float>(n.y);
  f.z = static_cast<float>(n.z);
  return f;
}

}  // namespace

int gm_floatmodel_init(gm_floatmodel *model) {
  if (!model) return -1;
  model->nodes = nullptr;
  model->count = 0;
  model->capacity = 0;
  return 0;
}

void gm_floatmodel_release(gm_floatmodel *model) {
  if (!model) return;
  gm_poly_release(model->nodes);
  gm_floatmodel_init(model);
}

// Appends to what the float model already holds; an empty source succeeds and changes nothing.
int gm_floatmodel_from_model(gm_floatmodel *fmodel, const gm_model *model, int flags) {
  if (!floatModelValid(fmodel) || !gmModelValid(model)) return -1;
  if (model->count == 0) return 0;
  // A work copy, so that the caller's model is never reordered.
  gm_model work;
  gm_model_init(&work);
  if (gm_model_append_model(&work, model) != 0) {
    gm_model_release(&work);
    return -2;
  }
  // Bit 0x01 reorders only the work copy.
  if (flags & 0x01) gm_model_optimize_order(&work);
  // The new size is computed in 64 bits and checked against INT_MAX and the byte count, so a huge
  // total fails as out of memory instead of wrapping.
  const long long total = static_cast<long long>(fmodel->count) + work.count;
  size_t bytes;
  void *grown = nullptr;
  if (total <= INT_MAX && gmArrayBytes(total, sizeof(gm_floatnode), &bytes))
    grown = gm_realloc_mem(fmodel->nodes, bytes);
  if (!grown) {
    // The float model keeps what it had.
    gm_warning("Out of memory");
    gm_model_release(&work);
    return -2;
  }
  fmodel->nodes = static_cast<gm_floatnode *>(grown);
  // Capacity grows to exactly the new count, so every call reallocates.
  fmodel->capacity = static_cast<int>(total);
  for (int i = 0; i < work.count; ++i) fmodel->nodes[fmodel->count + i] = toFloat(work.nodes[i]);
  fmodel->count = static_cast<int>(total);
  gm_model_release(&work);
  return 0;
}

int gm_floatmodel_to_model(const gm_floatmodel *fmodel, gm_model *model) {
  if (!floatModelValid(fmodel) || !gmModelValid(model)) return -1;
  const int rc = gm_model_prealloc(model, fmodel->count);
  if (rc != 0) return rc;
  for (int i = 0; i < fmodel->count; ++i) {
    const gm_floatnode &f = fmodel->nodes[i];
    gm_node n;
    // Floats widen back to double exactly; only the precision lost in toFloat stays lost.
    gm_node_init(&n, f.kind, f.attr, f.x, f.y, f.z);
    const int appended = gm_model_append_node(model, &n);
    // A failed append returns its code, and the nodes before it are already in model.
    if (appended != 0) return appended;
  }
  return 0;
}
