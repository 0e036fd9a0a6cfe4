#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_skin_testutil.h"

namespace gm_skin_edgepic_test {

class GmSkinEdgepic : public GmSkinTest {
 protected:
  int draw(const gm_eyeinfo &eye, gm_model *edges, gm_model *shadow, int hide = 0) {
    int index = 0;
    return gm_skin_edgepic(&src, &index, &eye, edges, shadow, 0, hide, GM_LT_HIDDEN, 16,
                           GM_2PI / 16);
  }
  // A flat grid of `profiles` rows of n points, 1 apart, in the plane z = 0.
  void loadGrid(int profiles, int n, short flags) {
    load({});
    header(profiles, 0, 7, flags);
    for (int j = 0; j < profiles; ++j) polyline(row(n, j, 0), 1);
  }
  // A cylinder of radius 1 from z = 0 to z = 2.
  void loadCylinder(short flags) {
    load({});
    header(2, 0, 7, flags);
    circle({0, 0, 0}, kZ, 1, 1);
    circle({0, 0, 2}, kZ, 1, 1);
  }
  // Lines (1001, 1003 pairs) of the type whose ends differ only along the axis.
  static int lines(const gm_model &m, int type, int axis) {
    int count = 0;
    for (int i = 0; i + 1 < m.count; ++i) {
      const gm_node &a = m.nodes[i], &b = m.nodes[i + 1];
      if (a.kind != GM_POLY_START || b.kind != GM_POLY_END || a.attr != type) continue;
      const double d[3] = {std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z)};
      bool along = d[axis] > 1e-9;
      for (int k = 0; k < 3; ++k)
        if (k != axis && d[k] > 1e-9) along = false;
      if (along) ++count;
    }
    return count;
  }
  // Every occluder face has at least three vertices.
  static bool facesWhole(const gm_model &m) {
    for (int i = 0; i < m.count; ++i) {
      if (m.nodes[i].kind != GM_SHADOW_POINT) continue;
      int v = 0;
      for (int k = i + 1; k < m.count && m.nodes[k].kind != GM_SHADOW_POINT; ++k)
        v += m.nodes[k].kind == GM_SHADOW_VERTEX;
      if (v < 3) return false;
    }
    return true;
  }
  const gm_eyeinfo plan = gmSolidEye(0, 0, -1);
};

TEST_F(GmSkinEdgepic, OneProfileDrawsItsOutlineAndOneOccluder) {
  header(1, 0, 7, 0x01);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 3);
  ASSERT_EQ(0, draw(plan, &out, &shadow));
  // Closed by an invisible fourth segment (flag 0x01).
  EXPECT_EQ("1001/3 (0,0,0); 1002/3 (2,0,0); 1002/3 (2,2,0); 1002/99 (0,2,0); 1003/0 (0,0,0)",
            gmModelTextRounded(out));
  EXPECT_EQ(1, gmCountNodes(shadow, GM_SHADOW_POINT));
  EXPECT_EQ(4, gmCountNodes(shadow, GM_SHADOW_VERTEX));
  ASSERT_GT(shadow.count, 1);
  EXPECT_LE(shadow.nodes[1].z * plan.dir.z, 0.0);  // turned to the viewer

  load({});
  header(1, 0, 7, 0x01);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 3);
  clearOutputs();
  ASSERT_EQ(0, draw(plan, &out, &shadow));
  EXPECT_EQ(4, gmCountNodes(out, GM_POLY_POINT, 3) + gmCountNodes(out, GM_POLY_START, 3));
  EXPECT_EQ(4, gmCountNodes(shadow, GM_SHADOW_VERTEX));  // the repeated point left out
}

TEST_F(GmSkinEdgepic, TriangleOrFaceModeByProfileCountAndFlags) {
  struct Case {
    int profiles;
    short flags;
    int faces, verticesPerFace;
  };
  const Case cases[] = {
      {2, 0, 4, 3},      // two profiles: triangles
      {2, 0x400, 2, 4},  // unless 0x400
      {3, 0, 4, 4},      // three: faces
      {3, 0x80, 8, 3},   // triangles with 0x80
      {3, 0x480, 4, 4},  // but 0x400 wins
  };
  for (const Case &c : cases) {
    loadGrid(c.profiles, 3, c.flags);
    clearOutputs();
    ASSERT_EQ(0, draw(plan, &out, &shadow)) << c.profiles << " " << c.flags;
    EXPECT_EQ(c.faces, gmCountNodes(shadow, GM_SHADOW_POINT)) << c.profiles << " " << c.flags;
    EXPECT_EQ(c.faces * c.verticesPerFace, gmCountNodes(shadow, GM_SHADOW_VERTEX))
        << c.profiles << " " << c.flags;
  }
}

TEST_F(GmSkinEdgepic, LongitudinalEdgesByTheSkinFlags) {
  struct Case {
    short flags;
    int longitudinal, rings;
  };
  // Three rows of four points: 2 rows x 4 columns of longitudinal edges,
  // 3 profiles x 3 ring edges (line type 1).
  const Case cases[] = {
      {0x400, 8, 9},  // all drawn in L
      {0x402, 4, 9},  // 0x02: no inner one
      {0x407, 0, 9},  // none
      {0x607, 8, 9},  // 0x200: edges between corner points (all are) always drawn
  };
  for (const Case &c : cases) {
    loadGrid(3, 4, c.flags);
    clearOutputs();
    ASSERT_EQ(0, draw(plan, &out, nullptr)) << c.flags;
    EXPECT_EQ(c.longitudinal, lines(out, 7, 1)) << c.flags;
    EXPECT_EQ(c.rings, lines(out, 1, 0)) << c.flags;
  }
}

TEST_F(GmSkinEdgepic, SilhouettesOfACylinderSeenFromTheSide) {
  // No longitudinal outline, longitudinal silhouettes on: the two outlines.
  loadCylinder(0x400 | 0x07 | 0x20);
  ASSERT_EQ(0, draw(gmSolidEye(0, 1, 0), &out, nullptr));
  EXPECT_EQ(2, lines(out, 7, 2));
  double xs = 0;
  for (int i = 0; i < out.count; ++i)
    if (out.nodes[i].kind == GM_POLY_START && out.nodes[i].attr == 7)
      xs += std::fabs(out.nodes[i].x);
  EXPECT_NEAR(2.0, xs, 1e-9);  // at x = -1 and x = +1

  // Without 0x20 none.
  loadCylinder(0x400 | 0x07);
  gm_model_release(&out);
  ASSERT_EQ(0, draw(gmSolidEye(0, 1, 0), &out, nullptr));
  EXPECT_EQ(0, lines(out, 7, 2));
}

TEST_F(GmSkinEdgepic, SelfHidingNeedsFlag08) {
  const gm_eyeinfo eye = gmSolidEye(0, 1, -0.4);
  loadCylinder(0x400 | 0x07 | 0x20 | 0x08);
  ASSERT_EQ(0, draw(eye, &out, nullptr, 1));
  // Seen from above, the back half of the lower circle (8 of its 16
  // segments) lies behind the tube; the two silhouettes stay visible.
  EXPECT_EQ(8, gmCountNodes(out, GM_POLY_START, GM_LT_HIDDEN));
  EXPECT_EQ(24, gmCountNodes(out, GM_POLY_START, 1));
  EXPECT_EQ(2, gmCountNodes(out, GM_POLY_START, 7));
  const std::string hidden = gmModelTextRounded(out);

  // Without 0x08 hide 1 draws what hide 0 draws.
  loadCylinder(0x400 | 0x07 | 0x20);
  gm_model plain = {};
  ASSERT_EQ(0, draw(eye, &out, nullptr, 1));
  ASSERT_EQ(0, draw(eye, &plain, nullptr, 0));
  EXPECT_EQ(gmModelTextRounded(plain), gmModelTextRounded(out));
  EXPECT_NE(hidden, gmModelTextRounded(out));
  EXPECT_EQ(0, gmCountNodes(out, GM_POLY_START, GM_LT_HIDDEN));
  gm_model_release(&plain);
}

TEST_F(GmSkinEdgepic, NullModelsLeaveTheirPartOut) {
  loadCylinder(0x400);
  ASSERT_EQ(0, draw(gmSolidEye(0, 1, -0.4), nullptr, &shadow));
  EXPECT_EQ(16, gmCountNodes(shadow, GM_SHADOW_POINT));
  EXPECT_EQ(0, gmCountNodes(shadow, GM_OWNER_MARKER));
  EXPECT_EQ(0, out.count);
  clearOutputs();
  ASSERT_EQ(0, draw(gmSolidEye(0, 1, -0.4), &out, nullptr));
  EXPECT_GT(gmCountNodes(out, GM_POLY_START), 0);
  EXPECT_EQ(0, gmCountNodes(out, GM_OWNER_MARKER));
}

TEST_F(GmSkinEdgepic, CellsWithFewerThanThreeCornersWriteNoOccluder) {
  // The first cell's two longitudinal edges have no length.
  header(2, 0, 7, 0x400);
  polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1);
  polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 1);
  ASSERT_EQ(0, draw(plan, &out, &shadow));
  EXPECT_EQ(1, gmCountNodes(shadow, GM_SHADOW_POINT));
  EXPECT_TRUE(facesWhole(shadow));
}

TEST_F(GmSkinEdgepic, OwnerNumbersBeyond16BitsStopSelfHiding) {
  // 2 x 16399 triangles would need owner numbers past 32767.
  const int n = 16400;
  load({});
  header(2, 0, 7, 0x08);
  polyline(row(n, 0, 0), 1);
  polyline(row(n, 1, 0), 1);
  gm_model plain = {};
  ASSERT_EQ(0, draw(plan, &out, nullptr, 1));
  ASSERT_EQ(0, draw(plan, &plain, nullptr, 0));
  EXPECT_EQ(0, gmCountNodes(out, GM_OWNER_MARKER));
  EXPECT_EQ(plain.count, out.count);
  EXPECT_EQ(gmFirstNodes(plain, 40), gmFirstNodes(out, 40));
  gm_model_release(&plain);
}

TEST_F(GmSkinEdgepic, BuildersReachTheSkinByItsKind) {
  const GmPrimitiveOps *ops = gmFindPrimitive(GM_SKIN);
  ASSERT_NE(nullptr, ops);
  loadGrid(2, 3, 0);
  int index = 0;
  ASSERT_EQ(0, ops->edgepic(&src, &index, &plan, &out, &shadow, 16, GM_2PI / 16, 0));
  EXPECT_EQ(src.count, index);
  EXPECT_GT(out.count, 0);
  // A malformed run: -1, nothing drawn, the index moved on.
  load({gmNode(GM_SKIN, 0, 2, 7, 0), gmNode(1001, 0), gmNode(1003, 0, 1)});
  clearOutputs();
  index = 0;
  EXPECT_EQ(-1, ops->edgepic(&src, &index, &plan, &out, &shadow, 16, GM_2PI / 16, 0));
  EXPECT_GT(index, 0);
  EXPECT_EQ(0, out.count + shadow.count);
}

}  // namespace gm_skin_edgepic_test
