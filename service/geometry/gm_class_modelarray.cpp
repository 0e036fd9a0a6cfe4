// CGmModelArray: an owning list of models.
#include <string.h>

#include <new>

#include "CGmModelArray.h"
#include "gm_memory.h"
#include "gm_model.h"

// Starts with no list storage; the first insert allocates the pointer list.
CGmModelArray::CGmModelArray() : m_count(0), m_models(nullptr) {}

CGmModelArray::CGmModelArray(const CGmModelArray &other) : CGmModelArray() { append(other); }

CGmModelArray::~CGmModelArray() { reset(); }

CGmModelArray &CGmModelArray::operator=(const CGmModelArray &other) {
  // Without this check, reset would delete the models before append could copy them.
  if (&other == this) return *this;
  reset();
  append(other);
  return *this;
}

void CGmModelArray::reset() {
  // The array owns each model, so they are deleted before the pointer list itself is freed.
  for (int i = 0; i < m_count; ++i) delete m_models[i];
  qb_free_mem(m_models);
  m_models = nullptr;
  m_count = 0;
}

int CGmModelArray::length() const { return m_count; }

CGmModel *CGmModelArray::modelAt(int index) const {
  // Out of range gives null; the pointer returned stays owned by the array.
  return index >= 0 && index < m_count ? m_models[index] : nullptr;
}

bool CGmModelArray::getCopyAt(int index, CGmModel &out) const {
  // The output is cleared first, so a failed lookup leaves it empty, not holding its old nodes.
  out.reset();
  const CGmModel *model = modelAt(index);
  if (!model) return false;
  out.appendModeldataFrom(*model);
  return true;
}

CGmModel *CGmModelArray::copyOf(const CGmModel &model) {
  // The heap copy gets its nodes through the kernel append; null on allocation failure.
  CGmModel *copy = new (std::nothrow) CGmModel;
  if (copy) gm_model_append_model(copy, &model);
  return copy;
}

// Grows the list by one slot, with the byte size checked by gmArrayBytes. If that check or the
// reallocation fails, every model is dropped and the array ends up empty.
bool CGmModelArray::growByOne() {
  size_t bytes;
  void *grown = gmArrayBytes(static_cast<long long>(m_count) + 1, sizeof(CGmModel *), &bytes)
                    ? gm_realloc_mem(m_models, bytes)
                    : nullptr;
  if (!grown) {
    reset();
    return false;
  }
  m_models = static_cast<CGmModel **>(grown);
  return true;
}

bool CGmModelArray::append(const CGmModel &model) { return insertAt(m_count, model); }

bool CGmModelArray::append(const CGmModelArray &other) {
  // The other's count is read first: appending an array to itself copies
  // each of its models once (and stops if a failed growth emptied it).
  const int n = other.m_count;
  for (int i = 0; i < n && i < other.m_count; ++i)
    if (other.m_models[i]) append(*other.m_models[i]);
  return true;
}

bool CGmModelArray::insertAt(int index, const CGmModel &model) {
  // The copy is made before the list grows, so a failed growth only has to delete the copy.
  CGmModel *copy = copyOf(model);
  if (!copy) return false;
  if (!growByOne()) {
    delete copy;
    return false;
  }
  // Any index outside 0..count becomes an append; memmove shifts the tail up by one slot.
  if (index < 0 || index > m_count) index = m_count;
  memmove(m_models + index + 1, m_models + index, (m_count - index) * sizeof(CGmModel *));
  m_models[index] = copy;
  ++m_count;
  return true;
}

bool CGmModelArray::updateAt(int index, const CGmModel &model) {
  CGmModel *target = modelAt(index);
  if (!target) return false;
  target->copyModeldataFrom(model);
  return true;
}

bool CGmModelArray::deleteAt(int index) {
  if (!modelAt(index)) return false;
  delete m_models[index];
  // Closes the gap by shifting the tail down; the list storage is not shrunk.
  memmove(m_models + index, m_models + index + 1, (m_count - index - 1) * sizeof(CGmModel *));
  --m_count;
  return true;
}
