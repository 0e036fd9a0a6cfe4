// The gm_model container: initialising, growing, appending, inserting,
// updating, deleting and reading nodes.
#include "gm_model.h"

#include <string.h>

#include "gm_memory.h"
#include "gm_model_internal.h"
#include "gm_settings.h"

namespace {

// Growth steps when the array is full: appending adds 100 nodes of room, inserting adds 10.
const int kAppendGrowth = 100;
const int kInsertGrowth = 10;

}  // namespace

bool gmModelValid(const gm_model *m) {
  // An array may be absent only when there is no room at all.
  return m && m->count >= 0 && m->count <= m->capacity && (m->nodes || m->capacity == 0);
}

// Never shrinks; a capacity above INT_MAX or beyond the byte range fails without touching the
// heap.
bool gmModelGrowTo(gm_model *m, long long capacity) {
  if (capacity <= m->capacity) return true;
  size_t bytes;
  void *grown = nullptr;
  if (capacity <= INT_MAX && gmArrayBytes(capacity, sizeof(gm_node), &bytes))
    grown = gm_realloc_mem(m->nodes, bytes);
  if (!grown) {
    // The model keeps what it had; only the caller's addition is lost.
    gm_warning("Out of memory");
    return false;
  }
  m->nodes = static_cast<gm_node *>(grown);
  m->capacity = static_cast<int>(capacity);
  return true;
}

// Drops the array without freeing it; a model that holds nodes needs gm_model_release instead.
int gm_model_init(gm_model *model) {
  if (!model) return -1;
  model->nodes = nullptr;
  model->count = 0;
  model->capacity = 0;
  return 0;
}

void gm_model_release(gm_model *model) {
  if (!model) return;
  gm_poly_release(model->nodes);
  // Re-initialised after freeing, so releasing a model twice frees nothing the second time.
  gm_model_init(model);
}

void gm_model_reset(gm_model *model) { gm_model_release(model); }

void gm_node_init(gm_node *node, short kind, short attr, double x, double y, double z) {
  node->kind = kind;
  node->attr = attr;
  node->x = x;
  node->y = y;
  node->z = z;
}

// Makes room for n nodes beyond the current count: count 5, capacity 8, n 4 grows to 9. Answers -1
// for an invalid model, 0 when n < 1, -2 when growth fails.
int gm_model_prealloc(gm_model *model, int n) {
  if (!gmModelValid(model)) return -1;
  if (n < 1) return 0;
  return gmModelGrowTo(model, static_cast<long long>(model->count) + n) ? 0 : -2;
}

int gm_model_append_node(gm_model *model, const gm_node *node) {
  if (!gmModelValid(model) || !node) return -1;
  const gm_node copy = *node;  // the node may live inside the model's own array
  if (model->count == model->capacity &&
      !gmModelGrowTo(model, static_cast<long long>(model->capacity) + kAppendGrowth))
    return -2;
  model->nodes[model->count++] = copy;
  return 0;
}

int gm_model_append_model(gm_model *model, const gm_model *src) {
  if (!gmModelValid(model) || !gmModelValid(src)) return -1;
  // An empty source answers 0 and leaves the array, even an oversized one, as it was.
  const int n = src->count;
  if (n == 0) return 0;
  const long long total = static_cast<long long>(model->count) + n;
  // The array ends exactly as large as its content, shrinking spare room.
  size_t bytes;
  void *resized = nullptr;
  if (total <= INT_MAX && gmArrayBytes(total, sizeof(gm_node), &bytes))
    resized = gm_realloc_mem(model->nodes, bytes);
  if (!resized) {
    gm_warning("Out of memory");
    return -2;
  }
  model->nodes = static_cast<gm_node *>(resized);
  model->capacity = static_cast<int>(total);
  // Appending a model to itself reads from the (possibly moved) own array.
  const gm_node *from = src == model ? model->nodes : src->nodes;
  // memmove copies n source nodes; on self-append from 3 nodes, total is 6 and the first three are
  // copied after them.
  memmove(model->nodes + model->count, from, static_cast<size_t>(n) * sizeof(gm_node));
  model->count = static_cast<int>(total);
  return 0;
}

int gm_model_insert_node(gm_model *model, int index, const gm_node *node) {
  if (!gmModelValid(model) || !node || index < 0) return -1;
  const gm_node copy = *node;  // the node may live inside the model
  if (model->count == model->capacity &&
      !gmModelGrowTo(model, static_cast<long long>(model->capacity) + kInsertGrowth))
    return -2;
  // An index past the end appends; the clamp comes after growth so a full model grows either way.
  if (index > model->count) index = model->count;
  memmove(model->nodes + index + 1, model->nodes + index,
          static_cast<size_t>(model->count - index) * sizeof(gm_node));
  model->nodes[index] = copy;
  ++model->count;
  return 0;
}

int gm_model_update_node(gm_model *model, int index, const gm_node *node) {
  if (!gmModelValid(model) || !node || index < 0 || index >= model->count) return -1;
  model->nodes[index] = *node;
  return 0;
}

int gm_model_delete_node(gm_model *model, int index) {
  if (!gmModelValid(model) || index < 0 || index >= model->count) return -1;
  // The tail moves down one node; capacity stays the same.
  memmove(model->nodes + index, model->nodes + index + 1,
          static_cast<size_t>(model->count - index - 1) * sizeof(gm_node));
  --model->count;
  return 0;
}

int gm_model_get_node(const gm_model *model, int index, gm_node *out) {
  if (!out) return -1;
  if (!gmModelValid(model) || index < 0 || index >= model->count) {
    // A failed read hands back a zeroed node rather than stale contents.
    memset(out, 0, sizeof *out);
    return -1;
  }
  *out = model->nodes[index];
  return 0;
}
