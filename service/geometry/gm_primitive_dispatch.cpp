// The builders' table of primitive operations by header kind, the segment
// count of the builder flags, and the all-or-nothing run writer.
#include "gm_primitive_dispatch.h"

#include <map>

#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_settings_state.h"

namespace {

// Function-local, so that registrations made while other objects are
// constructed at load time find it ready.
std::map<int, const GmPrimitiveOps *> &table() {
  static std::map<int, const GmPrimitiveOps *> entries;
  return entries;
}

}  // namespace

short gmBuilderSegments(int flags) {
  if (flags & GM_BUILD_SEGMENTS_64) return 64;
  if (flags & GM_BUILD_SEGMENTS_48) return 48;
  if (flags & GM_BUILD_SEGMENTS_32) return 32;
  if (flags & GM_BUILD_SEGMENTS_24) return 24;
  return 16;
}

double gmBuilderStep(short segments) { return GM_2PI / segments; }

const GmPrimitiveOps *gmRegisterPrimitive(const GmPrimitiveOps *ops) {
  if (!ops) return nullptr;
  const GmPrimitiveOps *&slot = table()[ops->kind];
  const GmPrimitiveOps *old = slot;
  slot = ops;
  return old;
}

const GmPrimitiveOps *gmUnregisterPrimitive(short kind) {
  auto it = table().find(kind);
  if (it == table().end()) return nullptr;
  const GmPrimitiveOps *old = it->second;
  table().erase(it);
  return old;
}

const GmPrimitiveOps *gmFindPrimitive(int kind) {
  auto it = table().find(kind);
  return it == table().end() ? nullptr : it->second;
}

bool gmTakeRun(const gm_model *src, int *index, int length, int *first) {
  *first = *index;
  *index += length;
  return src && *first >= 0 && static_cast<long long>(*first) + length <= src->count;
}

GmContractTolerances gmContractTolerances() {
  const gm_settings &k = gmSettings();
  return GmContractTolerances{k.equPoint, k.equPoint2, k.equAngleCos, k.equAngleSin};
}

bool GmRunWriter::reserve(int n) {
  if (failed_ || !model_) return !failed_;
  if (gm_model_prealloc(model_, n) != 0) failed_ = true;
  return !failed_;
}

bool GmRunWriter::node(int kind, int attr, double x, double y, double z) {
  if (failed_ || !model_) return !failed_;
  if (gmAppend(model_, kind, attr, x, y, z) != 0) failed_ = true;
  return !failed_;
}

bool GmRunWriter::node(int kind, int attr, const gm_point &p) {
  return node(kind, attr, p.x, p.y, p.z);
}

int GmRunWriter::finish() {
  if (!failed_) return 0;
  rollback();
  return -2;
}

void GmRunWriter::rollback() {
  if (model_ && model_->count > start_) model_->count = start_;
}

namespace {

// Constant-initialised, so that a registration made while other objects are
// constructed at load time finds it ready.
const GmPrimitiveConstructors *g_constructors = nullptr;

}  // namespace

const GmPrimitiveConstructors *gmRegisterPrimitiveConstructors(const GmPrimitiveConstructors *table) {
  const GmPrimitiveConstructors *old = g_constructors;
  g_constructors = table;
  return old;
}

const GmPrimitiveConstructors *gmPrimitiveConstructorTable() { return g_constructors; }
