// Self-hidden pictures of polyface boxes through the kernel's builder: the
// builder reaches the polyface through the dispatch table that the
// catalogue fills.
#include <string>
#include <vector>

#include "gm_attribute_nodes.h"
#include "gm_ball.h"
#include "gm_box.h"
#include "gm_builders.h"
#include "gm_eye.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_selfhide_pface_test {

class GmSelfHidePface : public GmModelTest {
 protected:
  // The six faces of the box lo..hi, each turned outwards, line type 1.
  void box(const gm_point &lo, const gm_point &hi) {
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    const gm_point c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto &f : faces)
      gm_pface_4(&src, &c[f[0]], 1, &c[f[1]], 1, &c[f[2]], 1, &c[f[3]], 1);
  }
  // Box A (0..10)^3 above box B, which reaches out beyond A's side.
  void twoBoxes() {
    load({});
    box({0, 0, 0}, {10, 10, 10});
    box({5, 2, -10}, {15, 8, -5});
  }
  gm_eyeinfo eye(double x, double y, double z) {
    gm_eyeinfo e;
    const gm_vector d = {x, y, z};
    gm_eyeinfo_init(&e, &d, nullptr);
    return e;
  }
};

// Seen from above: A's top outline stays; A's bottom face lies under the
// top's outline (invisible, 99); B's top face is partly under A: the part
// under A is hidden (98), the part beyond x = 10 visible. Hidden lines come
// first.
TEST_F(GmSelfHidePface, TwoBoxesInPlan) {
  twoBoxes();
  const gm_eyeinfo plan = eye(0, 0, -1);
  EXPECT_EQ(0, gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 98));
  EXPECT_EQ(
      "1001/98 (10,0,0); 1003/0 (10,0,10); 1001/98 (0,0,10); 1003/0 (0,0,0); "
      "1001/98 (10,10,0); 1003/0 (10,10,10); 1001/98 (10,0,10); 1003/0 (10,0,0); "
      "1001/98 (0,10,0); 1003/0 (0,10,10); 1001/98 (10,10,10); 1003/0 (10,10,0); "
      "1001/98 (0,0,0); 1003/0 (0,0,10); 1001/98 (0,10,10); 1003/0 (0,10,0); "
      "1001/98 (5,2,-10); 1002/98 (5,8,-10); 1003/0 (15,8,-10); 1001/98 (10,2,-10); "
      "1003/0 (5,2,-10); 1001/98 (5,2,-5); 1003/0 (10,2,-5); 1001/98 (10,8,-5); "
      "1002/98 (5,8,-5); 1003/0 (5,2,-5); 1001/98 (15,2,-10); 1003/0 (15,2,-5); "
      "1001/98 (10,2,-5); 1003/0 (5,2,-5); 1001/98 (5,2,-5); 1003/0 (5,2,-10); "
      "1001/98 (15,8,-10); 1003/0 (15,8,-5); 1001/98 (15,2,-5); 1003/0 (15,2,-10); "
      "1001/98 (5,8,-10); 1003/0 (5,8,-5); 1001/98 (5,8,-5); 1003/0 (10,8,-5); "
      "1001/98 (15,8,-5); 1003/0 (15,8,-10); 1001/98 (5,2,-10); 1003/0 (5,2,-5); "
      "1001/98 (5,2,-5); 1003/0 (5,8,-5); 1001/98 (5,8,-5); 1003/0 (5,8,-10); 1001/99 (0,0,0); "
      "1002/99 (0,10,0); 1002/99 (10,10,0); 1002/99 (10,0,0); 1003/0 (0,0,0); 1001/1 (0,0,10); "
      "1002/1 (10,0,10); 1002/1 (10,10,10); 1002/1 (0,10,10); 1003/0 (0,0,10); "
      "1001/1 (10,0,10); 1003/0 (0,0,10); 1001/1 (10,10,10); 1003/0 (10,0,10); "
      "1001/1 (0,10,10); 1003/0 (10,10,10); 1001/1 (0,0,10); 1003/0 (0,10,10); "
      "1001/99 (15,8,-10); 1002/99 (15,2,-10); 1003/0 (10,2,-10); 1001/1 (10,2,-5); "
      "1002/1 (15,2,-5); 1002/1 (15,8,-5); 1003/0 (10,8,-5); 1001/1 (15,2,-5); "
      "1003/0 (10,2,-5); 1001/1 (15,8,-5); 1003/0 (15,2,-5); 1001/1 (10,8,-5); "
      "1003/0 (15,8,-5)",
      gmModelTextRounded(out));
}

TEST_F(GmSelfHidePface, TwoBoxesSeenObliquely) {
  twoBoxes();
  const gm_eyeinfo oblique = eye(1, 2, -3);
  EXPECT_EQ(0, gm_model_create_selfhided_edgepic(&src, &oblique, &out, 0, 98));
  EXPECT_EQ(
      "1001/98 (0,10,0); 1002/98 (10,10,0); 1003/0 (10,0,0); 1001/98 (10,0,0); "
      "1002/98 (10,10,0); 1003/0 (10,10,10); 1001/98 (10,10,0); 1003/0 (0,10,0); "
      "1001/98 (10,10,10); 1003/0 (10,10,0); 1001/98 (5,6.666666667,-10); 1002/98 (5,8,-10); "
      "1002/98 (15,8,-10); 1003/0 (15,2,-10); 1001/98 (14,8,-5); 1002/98 (5,8,-5); "
      "1003/0 (5,3.333333333,-5); 1001/98 (15,2,-10); 1002/98 (15,8,-10); 1003/0 (15,8,-5); "
      "1001/98 (15,8,-10); 1002/98 (5,8,-10); 1002/98 (5,8,-5); 1003/0 (14,8,-5); "
      "1001/98 (15,8,-5); 1003/0 (15,8,-10); 1001/98 (5,8,-10); 1003/0 (5,6.666666667,-10); "
      "1001/98 (5,3.333333333,-5); 1002/98 (5,8,-5); 1003/0 (5,8,-10); 1001/1 (0,0,0); "
      "1003/0 (0,10,0); 1001/1 (10,0,0); 1003/0 (0,0,0); 1001/1 (0,0,10); 1002/1 (10,0,10); "
      "1002/1 (10,10,10); 1002/1 (0,10,10); 1003/0 (0,0,10); 1001/1 (0,0,0); 1002/1 (10,0,0); "
      "1002/1 (10,0,10); 1002/1 (0,0,10); 1003/0 (0,0,0); 1001/1 (10,10,10); 1002/1 (10,0,10); "
      "1003/0 (10,0,0); 1001/1 (0,10,0); 1002/1 (0,10,10); 1003/0 (10,10,10); 1001/1 (0,10,0); "
      "1002/1 (0,0,0); 1002/1 (0,0,10); 1002/1 (0,10,10); 1003/0 (0,10,0); 1001/1 (5,2,-10); "
      "1003/0 (5,6.666666667,-10); 1001/1 (15,2,-10); 1003/0 (5,2,-10); 1001/1 (5,2,-5); "
      "1002/1 (15,2,-5); 1002/1 (15,8,-5); 1003/0 (14,8,-5); 1001/1 (5,3.333333333,-5); "
      "1003/0 (5,2,-5); 1001/1 (5,2,-10); 1002/1 (15,2,-10); 1002/1 (15,2,-5); "
      "1002/1 (5,2,-5); 1003/0 (5,2,-10); 1001/1 (15,8,-5); 1002/1 (15,2,-5); "
      "1003/0 (15,2,-10); 1001/1 (14,8,-5); 1003/0 (15,8,-5); 1001/1 (5,6.666666667,-10); "
      "1002/1 (5,2,-10); 1002/1 (5,2,-5); 1003/0 (5,3.333333333,-5)",
      gmModelTextRounded(out));
}

// The scene carried into an oblique eye's world gives, moved back into that
// eye's system, the plan picture of the scene.
TEST_F(GmSelfHidePface, ObliqueEyeGivesThePlanPictureMovedBack) {
  twoBoxes();
  const gm_eyeinfo plan = eye(0, 0, -1);
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 98);
  const std::string planDump = gmModelTextRounded(out);
  const gm_vector dirs[] = {{1, 2, -3}, {-1, 0.5, -0.2}, {0, -1, 1}};
  for (const gm_vector &d : dirs) {
    const gm_eyeinfo e = eye(d.x, d.y, d.z);
    twoBoxes();
    gm_model_trans_from_cs(&src, &e.cs);
    gm_model_create_selfhided_edgepic(&src, &e, &out, 0, 98);
    gm_model_trans_to_cs(&out, &e.cs);
    EXPECT_EQ(planDump, gmModelTextRounded(out)) << gmPointText(d);
  }
}

TEST_F(GmSelfHidePface, HideModesAndModeNodes) {
  const gm_eyeinfo plan = eye(0, 0, -1);
  auto count = [](const gm_model &m, short type) {
    int n = 0;
    for (int i = 0; i < m.count; ++i) n += m.nodes[i].kind == 1001 && m.nodes[i].attr == type;
    return n;
  };
  twoBoxes();
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 99);
  EXPECT_EQ(0, count(out, 98));
  EXPECT_EQ(0, count(out, 99));  // removed
  const int visible = count(out, 1);
  gm_model_release(&out);
  // A mode node with attribute 1 makes them 98 whatever the argument said.
  twoBoxes();
  gm_selfhide_mode(&src, 1, nullptr);
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 99);
  EXPECT_LT(0, count(out, 98));
  EXPECT_EQ(visible, count(out, 1));
  gm_model_release(&out);
  // Mode 2 with a direction along the eye: 98; across it: 99 (removed).
  const gm_vector down = {0, 0, -1}, side = {1, 0, 0};
  twoBoxes();
  gm_selfhide_mode(&src, 2, &down);
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 99);
  EXPECT_LT(0, count(out, 98));
  gm_model_release(&out);
  twoBoxes();
  gm_selfhide_mode(&src, 2, &side);
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 98);
  EXPECT_EQ(0, count(out, 98));
  gm_model_release(&out);
  // -6: the hidden edges of box A's six faces go, those of box B stay as 98.
  twoBoxes();
  gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, -6);
  EXPECT_LT(0, count(out, 98));
  for (int i = 0; i < out.count; ++i) {
    if (out.nodes[i].kind == 1001 && out.nodes[i].attr == 98) {
      EXPECT_GT(0, out.nodes[i].z) << i;
    }
  }
}

TEST_F(GmSelfHidePface, ShadowModelComesBackInWorldCoordinatesWithoutMarkers) {
  load({});
  box({0, 0, 0}, {1, 1, 1});
  const gm_eyeinfo oblique = eye(1, 2, -3);
  gm_model shadow = {}, direct = {};
  gm_model_create_selfhided_edgepic_and_shadow(&src, &oblique, &out, &shadow, 0, 98);
  gm_model_create_shadow(&src, &oblique, &direct, 0);
  ASSERT_LT(0, shadow.count);
  for (int i = 0; i < shadow.count; ++i) EXPECT_NE(98, shadow.nodes[i].kind);
  // The faces of the direct shadow builder, but for the box nodes 503/504.
  ASSERT_EQ(direct.count, shadow.count);
  for (int i = 0; i < shadow.count; ++i) {
    if (shadow.nodes[i].kind == 503 || shadow.nodes[i].kind == 504) continue;
    EXPECT_EQ(gmModelTextRounded({direct.nodes + i, 1, 1}),
              gmModelTextRounded({shadow.nodes + i, 1, 1}))
        << i;
  }
  gm_model_release(&shadow);
  gm_model_release(&direct);
}

// A ball standing in front of a box primitive: the builder reaches both
// (the ball through its own outline and disc occluder); the box's edges
// behind the ball are hidden, the ball's outline stays whole. Seen from
// above the box is its top rectangle; the ball (radius 6) covers the middle
// of each of its four sides (half-width 5), not its corners.
TEST_F(GmSelfHidePface, BallInFrontOfABoxPrimitive) {
  load({});
  const gm_point centre = {0, 0, 0}, ballCentre = {0, 0, 20};
  const gm_vector x = {1, 0, 0}, z = {0, 0, 1};
  gm_box(&src, &centre, &x, &z, 10, 10, 10, 1, 0);
  gm_ball(&src, &ballCentre, 6, 1, 0);
  const gm_eyeinfo plan = eye(0, 0, -1);
  EXPECT_EQ(0, gm_model_create_selfhided_edgepic(&src, &plan, &out, 0, 98));
  int circles = 0, hidden = 0;
  for (int i = 0; i < out.count; ++i) {
    circles += out.nodes[i].kind == 1021 && out.nodes[i].attr == 1;
    hidden += out.nodes[i].kind == 1001 && out.nodes[i].attr == 98;
  }
  EXPECT_EQ(1, circles) << gmModelTextRounded(out);
  EXPECT_EQ(4, hidden) << gmModelTextRounded(out);
  // The disc occluder is the ball's 16-gon: the sides are hidden where they
  // pass under it, |x| < 3.109 (the circle itself would give 3.317).
  EXPECT_EQ(
      "1001/98 (-3.109172375,5,5); 1003/0 (3.109172375,5,5); 1001/98 (5,3.109172375,5); "
      "1003/0 (5,-3.109172375,5); 1001/98 (3.109172375,-5,5); 1003/0 (-3.109172375,-5,5); "
      "1001/98 (-5,-3.109172375,5); 1003/0 (-5,3.109172375,5); 1001/1 (-5,5,5); "
      "1003/0 (-3.109172375,5,5); 1001/1 (3.109172375,5,5); 1002/1 (5,5,5); "
      "1003/0 (5,3.109172375,5); 1001/1 (5,-3.109172375,5); 1002/1 (5,-5,5); "
      "1003/0 (3.109172375,-5,5); 1001/1 (-3.109172375,-5,5); 1002/1 (-5,-5,5); "
      "1003/0 (-5,-3.109172375,5); 1001/1 (-5,3.109172375,5); 1003/0 (-5,5,5); "
      "1021/1 (0,0,20); 1022/0 (0,0,-1); 1023/0 (6,0,0)",
      gmModelTextRounded(out));
}

}  // namespace gm_selfhide_pface_test
