// The kernel's builders reach the torus, circular face, cone reduction and
// nut by their header kinds.
#include "gm_builders.h"
#include "gm_circface.h"
#include "gm_cone.h"
#include "gm_model.h"
#include "gm_nut.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_torus.h"

namespace gm_round_builders_test {

using namespace gm_round_test;

class GmRoundBuilders : public RoundTest {
 protected:
  // A torus, a ring, a cone reduction and a hexagon nut, in this order.
  void SetUp() override {
    RoundTest::SetUp();
    const gm_point c = {0, 0, 0}, far = {0, 0, 10}, aside = {50, 0, 0};
    const gm_vector z = {0, 0, 1}, x = {1, 0, 0};
    ASSERT_EQ(0, gm_torus(&src, &c, &z, 10, 2, 1, 0));
    ASSERT_EQ(0, gm_cface(&src, &aside, &z, 1, 2, 2, 2));
    ASSERT_EQ(0, gm_creduction(&src, &c, &z, 20, &far, &z, 10, 3, 0));
    ASSERT_EQ(0, gm_nut(&src, &aside, &x, &z, 6, 20, 8, 4, 0));
  }
};

TEST_F(GmRoundBuilders, FaceMeshSurfaceAndDxfModels) {
  gm_model_create_facemodel(&src, &out, 0);
  EXPECT_EQ(256 + 16 + 16 + 18, gmCountNodes(out, GM_PFACE_FIRST));
  gm_model_reset(&out);
  gm_model_create_meshmodel(&src, &out, GM_BUILD_CLOSED_MESH);
  // Torus, ring and cone: one mesh each; the nut: two ends and six sides.
  EXPECT_EQ(3 + 8, gmCountNodes(out, GM_MESH_FIRST));
  EXPECT_EQ(127, out.nodes[3].attr);
  gm_model_reset(&out);
  gm_model_create_surfacemodel(&src, &out, 0);
  EXPECT_EQ(3 + 8, gmCountNodes(out, GM_SURFACE));
  gm_model_reset(&out);
  // DXF: the ring and the nut as faces, the torus and the cone as meshes.
  gm_model_create_dxfmodel(&src, &out, 0);
  EXPECT_EQ(16 + 18, gmCountNodes(out, GM_PFACE_FIRST));
  EXPECT_EQ(2, gmCountNodes(out, GM_MESH_FIRST));
}

TEST_F(GmRoundBuilders, EdgePicturesAndSelfHiding) {
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  gm_model_create_edgepic_and_shadow(&src, &eye, &edges, &shadow, 0);
  const std::vector<int> lengths = polylineLengths(edges);
  ASSERT_GE(lengths.size(), 3u);
  EXPECT_EQ((std::vector<int>{37, 37, 73}), std::vector<int>(lengths.begin(), lengths.begin() + 3));
  EXPECT_GT(shadow.count, 0);
  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  gm_model_create_selfhided_edgepic_and_shadow(&src, &eye, &edges, &shadow, 0, 98);
  EXPECT_GT(edges.count, 0);
  EXPECT_GT(shadow.count, 0);
}

}  // namespace gm_round_builders_test
