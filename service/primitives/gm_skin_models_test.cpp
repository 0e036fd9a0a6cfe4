#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_skin_testutil.h"

namespace gm_skin_models_test {

class GmSkinModels : public GmSkinTest {
 protected:
  // Profiles of three points along x, one per y, with the given line types.
  void loadRows(const std::vector<short> &types, short flags) {
    load({});
    header(static_cast<double>(types.size()), 0, 7, flags);
    for (size_t j = 0; j < types.size(); ++j) polyline(row(3, static_cast<double>(j), 0), types[j]);
  }
  int mesh() {
    int index = 0;
    const int r = gm_skin_meshmodel(&src, &index, &out, 16);
    EXPECT_EQ(src.count, index);
    return r;
  }
  // The headers of the meshes written: "rows x n bits" each.
  std::string meshes() const {
    std::string text;
    for (int i = 0; i + 3 < out.count; ++i) {
      if (out.nodes[i].kind != GM_MESH_FIRST) continue;
      text += (text.empty() ? "" : "; ") + std::to_string(out.nodes[i + 1].attr) + "x" +
              std::to_string(out.nodes[i + 2].attr) + " " + std::to_string(out.nodes[i + 3].attr);
    }
    return text;
  }
};

TEST_F(GmSkinModels, FaceModelShowsASharedRingEdgeOnce) {
  loadRows({3, 4, 5}, 0);
  GmSkinRecord r;
  ASSERT_EQ(0, read(r));
  ASSERT_EQ(0, gm_skinrec_facemodel(&r.rec, &out));
  // Two rows of two quadrilaterals.
  ASSERT_EQ(16, out.count);
  EXPECT_EQ(4, gmCountNodes(out, GM_PFACE_FIRST));
  // The middle profile (type 4) is R of the first row and Q of the second:
  // its ring edges carry 4 in the first row, 99 in the second.
  EXPECT_EQ(4, out.nodes[2].attr);                // R[0] -> R[1] of the first face
  EXPECT_EQ(GM_LT_INVISIBLE, out.nodes[8].attr);  // Q[1] -> Q[0] of the third face
  EXPECT_EQ("2001/99 (1,1,0)", gmNodeText(out.nodes[8]));
  EXPECT_EQ(5, out.nodes[10].attr);  // the last profile's ring edge
  // Seam, inner and last longitudinal edges in L.
  EXPECT_EQ(7, out.nodes[1].attr);
  EXPECT_EQ(7, out.nodes[3].attr);
}

TEST_F(GmSkinModels, OneProfileFacesAreAFan) {
  load({});
  header(1, 0, 7, 0);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 3);
  GmSkinRecord closed;
  ASSERT_EQ(0, read(closed));
  ASSERT_EQ(0, gm_skinrec_facemodel(&closed.rec, &out));
  EXPECT_EQ(4, gmCountNodes(out, GM_PFACE_FIRST));  // n - 1 triangles
  // About the mean of all five points (the repeated first one too).
  EXPECT_EQ("2001/7 (0.8,0.8,0); 2002/3 (0,0,0); 2003/7 (2,0,0)", gmFirstNodes(out, 3));

  load({});
  header(1, 0, 7, 0x01 | 0x04);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 3);
  GmSkinRecord open;
  ASSERT_EQ(0, read(open));
  ASSERT_EQ(0, gm_skinrec_facemodel(&open.rec, &out));
  EXPECT_EQ(
      "2001/99 (1,1,0); 2002/3 (0,0,0); 2003/7 (2,0,0); "
      "2001/7 (1,1,0); 2002/3 (2,0,0); 2003/99 (2,2,0)",
      gmModelTextRounded(out));
}

TEST_F(GmSkinModels, MeshesAreCutAtVisibleProfiles) {
  struct Case {
    const char *what;
    std::vector<short> types;
    short flags;
    std::string meshes;
  };
  const std::vector<Case> cases = {
      {"only the third visible", {99, 99, 1, 99, 99}, 0, "3x3 3; 3x3 6"},
      {"closed ring, none visible", {99, 99, 99, 99}, 0x100, "5x3 7"},
      {"two profiles: one mesh", {99, 99}, 0, "2x3 7"},
      {"all visible: a mesh per row", {1, 1, 1}, 0, "2x3 0; 2x3 0"},
      {"closed ring cut at its visible profiles", {99, 1, 99, 1}, 0x100, "3x3 2; 3x3 2"},
      {"closed ring with one visible profile", {99, 1, 99}, 0x100, "4x3 2"},
  };
  for (const Case &c : cases) {
    loadRows(c.types, c.flags);  // load() empties the output too
    ASSERT_EQ(0, mesh()) << c.what;
    EXPECT_EQ(c.meshes, meshes()) << c.what;
    EXPECT_EQ(7, out.nodes[0].attr) << c.what;
  }
}

TEST_F(GmSkinModels, ClosedRingMeshRepeatsTheFirstProfile) {
  loadRows({99, 99, 99, 99}, 0x100);
  ASSERT_EQ(0, mesh());
  ASSERT_EQ(15, out.count);
  EXPECT_EQ(GM_MESH_FIRST, out.nodes[0].kind);
  EXPECT_EQ(GM_MESH_LAST, out.nodes[14].kind);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(gmPointText({out.nodes[k].x, out.nodes[k].y, out.nodes[k].z}),
              gmPointText({out.nodes[12 + k].x, out.nodes[12 + k].y, out.nodes[12 + k].z}));
}

TEST_F(GmSkinModels, MeshBitsFollowTheFlags) {
  struct Case {
    short flags;
    int bits;
  };
  // Flat rows: the skin is planar.
  const Case cases[] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x207, 0x38}};
  for (const Case &c : cases) {
    loadRows({1, 1}, c.flags);
    ASSERT_EQ(0, mesh()) << c.flags;
    EXPECT_EQ(c.bits, out.nodes[3].attr) << c.flags;
  }
  // Not planar: 0x02 gives nothing, 0x01 under 0x200 nothing; invisible
  // profiles (one mesh, not cut) give the row bits.
  load({});
  header(3, 0, 7, 0x203);
  polyline(row(3, 0, 0), 99);
  polyline(row(3, 1, 1), 99);
  polyline(row(3, 2, 0), 99);
  ASSERT_EQ(0, mesh());
  EXPECT_EQ(0x07, out.nodes[3].attr);
}

TEST_F(GmSkinModels, OneProfileMeshGoesThroughThePolyfaceOrSegmentFace) {
  load({});
  header(1, 0, 7, 0);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 3);
  ASSERT_EQ(0, mesh());
  EXPECT_EQ("3001:1 3002:2 3003:1", gmKindCounts(out));  // a quadrilateral's 2 x 2 mesh

  load({});
  header(1, 0, 7, 0);
  circle({0, 0, 0}, kZ, 1, 3, 0, GM_PI);
  ASSERT_EQ(0, mesh());
  EXPECT_GT(gmCountNodes(out, GM_MESH_MIDDLE), 2);
  EXPECT_EQ(3, out.nodes[0].attr);
}

TEST_F(GmSkinModels, SurfaceNormalsStandOnACylinder) {
  load({});
  header(2, 0, 7, 0);
  circle({0, 0, 0}, kZ, 1, 1);
  circle({0, 0, 2}, kZ, 1, 1);
  int index = 0;
  ASSERT_EQ(0, gm_skin_surfacemodel(&src, &index, &out, 16));
  ASSERT_EQ(1 + 2 * 2 * 17, out.count);
  EXPECT_EQ("3011/1 (2,17,0)", gmNodeText(out.nodes[0]));
  for (int i = 1; i + 1 < out.count; i += 2) {
    const gm_node &nrm = out.nodes[i], &p = out.nodes[i + 1];
    ASSERT_EQ(GM_SURFACE_NORMAL, nrm.kind);
    ASSERT_EQ(GM_SURFACE_POINT, p.kind);
    // Radial, of length 1: parallel to the point's own offset from the axis.
    EXPECT_NEAR(0, nrm.z, 1e-9) << i;
    EXPECT_NEAR(1, std::fabs(nrm.x * p.x + nrm.y * p.y), 1e-9) << i;
  }

  // One profile: type 5 with its centre first.
  load({});
  header(1, 0, 7, 0);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 3);
  index = 0;
  ASSERT_EQ(0, gm_skin_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ("3011/5 (2,5,0)", gmNodeText(out.nodes[0]));
  EXPECT_EQ("3013/0 (0.8,0.8,0)", gmNodeText(out.nodes[2]));
}

TEST_F(GmSkinModels, ExtractionStopsAtVisibleProfiles) {
  loadRows({99, 99, 1, 99, 99}, 0x100);
  GmSkinRecord r;
  ASSERT_EQ(0, read(r));
  ASSERT_EQ(0, gm_skinrec_equalize(&r.rec));
  GmSkinRecord piece;
  const gm_profile *last = nullptr;
  // From the visible profile round the ring back to it.
  EXPECT_EQ(1, gm_skinrec_extract(&r.rec, &piece.rec, r.profile(2), r.profile(2), &last));
  EXPECT_EQ(6, piece->profiles);
  EXPECT_EQ(0, piece.rec.flag(GM_SKIN_CLOSED_RING));
  EXPECT_EQ(r.profile(2), last);
  // From the first to the last: stops at the visible third.
  EXPECT_EQ(0, gm_skinrec_extract(&r.rec, &piece.rec, r.profile(0), r.profile(4), &last));
  EXPECT_EQ(3, piece->profiles);
  EXPECT_EQ(r.profile(2), last);
}

TEST_F(GmSkinModels, FailuresWriteNothing) {
  load({gmNode(GM_SKIN, 0, 3, 7, 0), gmNode(1001, 0), gmNode(1003, 0, 1)});
  int index = 0;
  EXPECT_EQ(-1, gm_skin_meshmodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_EQ(-1, gm_skin_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ(0, out.count);
  // The builders' face-model entry.
  const GmPrimitiveOps *ops = gmFindPrimitive(GM_SKIN);
  ASSERT_NE(nullptr, ops);
  loadRows({1, 1}, 0);  // the output emptied
  index = 0;
  ASSERT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(src.count, index);
  EXPECT_EQ(2, gmCountNodes(out, GM_PFACE_FIRST));
}

TEST_F(GmSkinModels, OutputsThatCannotGrowAreLeftAsTheyWere) {
  loadRows({1, 99, 1, 99}, 0x100);
  const gm_eyeinfo eye = gmSolidEye(0, 1, -0.4);
  FailingAllocator failing;
  int index = 0;
  EXPECT_NE(0, gm_skin_meshmodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_NE(0, gm_skin_surfacemodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_EQ(
      0, gm_skin_edgepic(&src, &index, &eye, &out, &shadow, 0, 1, GM_LT_HIDDEN, 16, GM_2PI / 16));
  EXPECT_EQ(0, out.count);
  EXPECT_EQ(0, shadow.count);
}

}  // namespace gm_skin_models_test
