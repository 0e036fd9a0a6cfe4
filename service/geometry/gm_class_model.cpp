// CGmModel: the object, its copying and node access.
#include <string.h>

#include "CGmModel.h"
#include "gm_model.h"

// Starts with null node storage and zero counts, so the copy constructor can append into it right
// away.
CGmModel::CGmModel() : gm_model{nullptr, 0, 0} {}

// Delegates to the default constructor first, so the append starts from an empty model before
// other's nodes are copied in.
CGmModel::CGmModel(const CGmModel &other) : CGmModel() { gm_model_append_model(this, &other); }

CGmModel::~CGmModel() { gm_model_release(this); }

// Goes through the pointer overload, which handles self-assignment.
CGmModel &CGmModel::operator=(const CGmModel &other) { return *this = &other; }

CGmModel &CGmModel::operator=(const gm_model *other) {
  // The self check matters: releasing this first would empty the source before its nodes were
  // appended.
  if (other != this) {
    gm_model_release(this);
    gm_model_append_model(this, other);
  }
  return *this;
}

CGmModel::operator gm_model *() { return this; }

CGmModel::operator const gm_model *() const { return this; }

void CGmModel::reset() { gm_model_release(this); }

// Runs through copyModeldataTo, so both directions share its null and self checks.
bool CGmModel::copyModeldataFrom(const CGmModel &other) { return other.copyModeldataTo(this); }

bool CGmModel::appendModeldataFrom(const CGmModel &other) {
  return gm_model_append_model(this, &other) == 0;
}

bool CGmModel::copyModeldataTo(gm_model *target) const {
  if (!target) return false;
  // Copying onto itself succeeds and leaves the nodes untouched; releasing first would lose them.
  if (target == this) return true;
  gm_model_release(target);
  return gm_model_append_model(target, this) == 0;
}

bool CGmModel::appendModeldataTo(gm_model *target) const {
  // A null target gives false. The target's existing nodes are kept, and this model's nodes are
  // added after them.
  return target && gm_model_append_model(target, this) == 0;
}

bool CGmModel::isEmpty() const { return count <= 0; }

bool CGmModel::getNodeAt(int index, CGmNode &out) const {
  return gm_model_get_node(this, index, out) == 0;
}

bool CGmModel::getLastNode(CGmNode &out) const { return getNodeAt(count - 1, out); }

bool CGmModel::updateNodeAt(int index, const CGmNode &node) {
  return gm_model_update_node(this, index, node) == 0;
}

bool CGmModel::updateLastNode(const CGmNode &node) { return updateNodeAt(count - 1, node); }

bool CGmModel::appendNode(const CGmNode &node) { return gm_model_append_node(this, node) == 0; }

bool CGmModel::appendNode(short kind, short attr, const CGmPoint &p) {
  CGmNode node;
  node.set(kind, attr, p);
  return appendNode(node);
}

bool CGmModel::appendNode(short kind, short attr, const CGmVector &v) {
  return appendNode(kind, attr, CGmPoint(v.x, v.y, v.z));
}

bool CGmModel::appendNode(short kind, short attr, const unsigned char *data, int len) {
  // Data longer than DataBytes, or a positive length with null data, is refused before a node is
  // built. A len of 0 with null data is allowed.
  if (len > CGmNode::DataBytes || (len > 0 && !data)) return false;
  CGmNode node;
  node.set(kind, attr, data, len);
  return appendNode(node);
}

bool CGmModel::insertNodeAt(int index, const CGmNode &node) {
  return gm_model_insert_node(this, index, node) == 0;
}

bool CGmModel::deleteNodeAt(int index) { return gm_model_delete_node(this, index) == 0; }

// Replaces this model's nodes with derived's, then releases derived, so the caller is left with an
// empty derived model.
void CGmModel::takeDerived(gm_model &derived) {
  gm_model_release(this);
  gm_model_append_model(this, &derived);
  gm_model_release(&derived);
}
