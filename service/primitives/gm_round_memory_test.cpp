// Short memory in the operations of the torus, circular face, cone
// reduction and nut: -2 and every output as it was before the call.
#include "gm_circface.h"
#include "gm_cone.h"
#include "gm_model.h"
#include "gm_nut.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_torus.h"

namespace gm_round_memory_test {

using namespace gm_round_test;

class GmRoundMemory : public RoundTest {};

TEST_F(GmRoundMemory, OperationsLeaveTheirOutputsAsTheyWere) {
  const gm_point c = {0, 0, 0}, c2 = {0, 0, 10};
  const gm_vector z = {0, 0, 1}, x = {1, 0, 0};
  load({});
  ASSERT_EQ(0, gm_torus(&src, &c, &z, 10, 2, 1, 0));
  ASSERT_EQ(0, gm_cface(&src, &c, &z, 1, 2, 1, 1));
  ASSERT_EQ(0, gm_creduction(&src, &c, &z, 20, &c2, &z, 10, 1, 0x80));
  ASSERT_EQ(0, gm_nut(&src, &c, &x, &z, 6, 20, 8, 1, 0));
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  // One node already in each output: it must stay the only one.
  const gm_node marker = gmNode(1001, 0);
  for (int first : {0, 3, 6, 11}) {
    const GmPrimitiveOps *ops = gmFindPrimitive(src.nodes[first].kind);
    ASSERT_NE(nullptr, ops);
    gm_model_reset(&edges);
    gm_model_reset(&shadow);
    gm_model_reset(&out);
    gm_model_append_node(&edges, &marker);
    gm_model_append_node(&shadow, &marker);
    gm_model_append_node(&out, &marker);
    // Full models: the next append has to grow them (the block is larger,
    // so claiming less room is safe).
    edges.capacity = shadow.capacity = out.capacity = 1;
    FailingAllocator failing;
    int index = first;
    EXPECT_EQ(-2, ops->edgepic(&src, &index, &eye, &edges, &shadow, 16, GM_2PI / 16, 0)) << first;
    EXPECT_EQ(first + ops->run_length, index);
    EXPECT_EQ(1, edges.count) << first;
    EXPECT_EQ(1, shadow.count) << first;
    for (GmModelOp op : {ops->facemodel, ops->meshmodel, ops->surfacemodel}) {
      index = first;
      EXPECT_EQ(-2, op(&src, &index, &out, 16, 0)) << first;
      EXPECT_EQ(1, out.count) << first;
    }
  }
  EXPECT_FALSE(warnings().empty());
}

}  // namespace gm_round_memory_test
