/*
 * Summaries of model contents for assertions, and out-of-memory checks for solid operations.
 * expectOutOfMemory prepares the output and shadow models, runs each operation while allocations
 * fail, and compares model text before and after.
 */
#include "gm_solid_testutil.h"

#include <map>
#include <vector>

#include "gm_eye.h"
#include "gm_model.h"

gm_eyeinfo gmSolidEye(double x, double y, double z) {
  gm_eyeinfo e;
  const gm_vector dir = {x, y, z};
  // The null third argument leaves the up direction to gm_eyeinfo_init's default.
  gm_eyeinfo_init(&e, &dir, nullptr);
  return e;
}

int gmCountNodes(const gm_model &m, int kind, int attr) {
  int count = 0;
  // A negative attr matches any attr.
  for (int i = 0; i < m.count; ++i)
    if (m.nodes[i].kind == kind && (attr < 0 || m.nodes[i].attr == attr)) ++count;
  return count;
}

std::string gmFirstNodes(const gm_model &m, int n) {
  // The copy of the model has its count lowered, so that only the first n nodes are rendered as
  // text.
  gm_model head = m;
  if (n < head.count) head.count = n;
  return gmModelTextRounded(head);
}

std::string gmKindCounts(const gm_model &m) {
  std::vector<int> order;
  std::map<int, int> counts;
  for (int i = 0; i < m.count; ++i) {
    const int kind = m.nodes[i].kind;
    // The first time a kind is seen, it is added to order, which keeps the text in order of first
    // appearance rather than sorted by the map.
    if (counts[kind]++ == 0) order.push_back(kind);
  }
  std::string text;
  for (int kind : order)
    text += (text.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(counts[kind]);
  return text;
}

void GmSolidTest::TearDown() {
  gm_model_release(&shadow);
  GmModelTest::TearDown();
}

void GmSolidTest::clearOutputs() {
  gm_model_release(&out);
  gm_model_release(&shadow);
}

void GmSolidTest::expectOutOfMemory(const std::vector<Operation> &ops) {
  clearOutputs();
  const gm_node owner = gmNode(GM_OWNER_MARKER, 1);
  for (gm_model *m : {&out, &shadow}) {
    // Each model gets room for exactly one node and is then filled by the owner node, so any write
    // by an operation must grow it. The owner node also gives rollback something to keep.
    gm_model_prealloc(m, 1);
    gm_model_append_node(m, &owner);
  }
  const std::string before = gmModelText(out), shadowBefore = gmModelText(shadow);
  // Allocations fail only while this object is in scope, so it must be created after the models
  // are prepared.
  FailingAllocator failing;
  for (size_t k = 0; k < ops.size(); ++k) {
    // Each operation starts at index 0 and must answer -2 and leave both models' text unchanged.
    int index = 0;
    EXPECT_EQ(-2, ops[k](&index)) << "operation " << k;
    EXPECT_EQ(before, gmModelText(out)) << "operation " << k;
    EXPECT_EQ(shadowBefore, gmModelText(shadow)) << "operation " << k;
  }
}
