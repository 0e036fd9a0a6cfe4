#include "gm_collar_duct.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_collar_duct_test {

const gm_point kOrigin = {0, 0, 0};
const gm_vector kAlongZ = {0, 0, 1}, kAlongX = {1, 0, 0};
const gm_point kRim = {30, 0, 0};
const short kLine = 1;
const double kStep = GM_2PI / 16;

// A duct of diameter 40 along z through the origin with a collar of
// diameter 10 along x whose rim lies at x = 30.
class GmCcCollar : public GmSolidTest {
 protected:
  void loadCollar(int flags, double fillet = 0) {
    load({});
    ASSERT_EQ(0, gm_cc_collar(&src, &kOrigin, &kAlongZ, 40, &kRim, &kAlongX, 10, fillet, kLine,
                              static_cast<short>(flags)));
  }
  int edgepic(const gm_eyeinfo &eye, int builderFlags = 0) {
    clearOutputs();
    int index = 0;
    const int result =
        gm_cc_collar_edgepic(&src, &index, &eye, &out, &shadow, 16, kStep, builderFlags);
    EXPECT_EQ(5, index);
    return result;
  }
};

TEST_F(GmCcCollar, ConstructorStoresUnitAxesPointingToTheRim) {
  load({});
  const gm_vector ud = {0, 0, 5}, uc = {-2, 0, 0};
  ASSERT_EQ(0, gm_cc_collar(&src, &kOrigin, &ud, 40, &kRim, &uc, 10, 3, kLine, 0x400));
  EXPECT_EQ("2531/1 (0,0,0); 2532/1024 (0,0,1); 2533/0 (30,0,0); 2534/0 (1,0,0); 2535/0 (40,10,3)",
            gmModelText(src));
}

TEST_F(GmCcCollar, ConstructorRefusesDegenerateInput) {
  const gm_vector zero = {0, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char *what;
    const gm_point *rim;
    const gm_vector *ud, *uc;
    double d1, d2;
  };
  const Row rows[] = {
      {"zero duct diameter", &kRim, &kAlongZ, &kAlongX, 0, 10},
      {"negative collar diameter", &kRim, &kAlongZ, &kAlongX, 40, -10},
      {"not a number", &kRim, &kAlongZ, &kAlongX, nan, 10},
      {"rim centre on the axis point", &kOrigin, &kAlongZ, &kAlongX, 40, 10},
      {"zero duct axis", &kRim, &zero, &kAlongX, 40, 10},
      {"zero collar axis", &kRim, &kAlongZ, &zero, 40, 10},
  };
  for (const Row &r : rows) {
    load({});
    EXPECT_EQ(-1, gm_cc_collar(&src, &kOrigin, r.ud, r.d1, r.rim, r.uc, r.d2, 0, kLine, 0))
        << r.what;
    EXPECT_EQ(0, src.count) << r.what;
  }
}

// Along the collar axis from the duct side and at the rim face-on: one
// circle or none, never an occluder.
TEST_F(GmCcCollar, AlongAxisAndFaceOnGiveSingleCircles) {
  struct Row {
    const char *what;
    gm_eyeinfo eye;
    int flags;
    int circles;
    int hiddenCircles;
  };
  const gm_eyeinfo fromDuct = gmSolidEye(1, 0, 0), faceOn = gmSolidEye(-1, 0, 0);
  const Row rows[] = {
      {"along, plain", fromDuct, 0, 1, 0},
      {"along, inside hidden and hidden base", fromDuct, 0x0408, 1, 1},
      {"along, inside hidden alone", fromDuct, 0x0008, 0, 0},
      {"along, no base", fromDuct, 0x0002, 0, 0},
      {"face-on, plain", faceOn, 0, 1, 0},
      {"face-on, no rim", faceOn, 0x0001, 0, 0},
  };
  for (const Row &r : rows) {
    loadCollar(r.flags);
    ASSERT_EQ(0, edgepic(r.eye)) << r.what;
    EXPECT_EQ(r.circles * 3, out.count) << r.what;
    EXPECT_EQ(r.circles, gmCountNodes(out, 1021)) << r.what;
    EXPECT_EQ(r.hiddenCircles, gmCountNodes(out, 1021, 98)) << r.what;
    EXPECT_EQ(0, shadow.count) << r.what;
  }
}

// From the side with fillet 0: no fillet arcs, and the occluder FB, B, A,
// FA, FA - 0.05 d1 uc, FB - 0.05 d1 uc, FB.
TEST_F(GmCcCollar, SideViewWithoutFillet) {
  loadCollar(0);
  ASSERT_EQ(0, edgepic(gmSolidEye(0, 1, 0)));
  ASSERT_EQ(501, shadow.nodes[0].kind);
  std::vector<std::string> vertices;
  for (int i = 0; i < shadow.count; ++i)
    if (shadow.nodes[i].kind == 505)
      vertices.push_back(gmPointText({shadow.nodes[i].x, shadow.nodes[i].y, shadow.nodes[i].z}));
  // Seen along y the collar's outline lines z = +-5 meet the duct (radius
  // 20 about z) at x = 20.
  const double fx = 20.0;
  char fa[64], fb[64], fa2[64], fb2[64];
  std::snprintf(fa, sizeof fa, "(%.15g,0,5)", fx);
  std::snprintf(fb, sizeof fb, "(%.15g,0,-5)", fx);
  std::snprintf(fa2, sizeof fa2, "(%.15g,0,5)", fx - 2);
  std::snprintf(fb2, sizeof fb2, "(%.15g,0,-5)", fx - 2);
  ASSERT_EQ(7u, vertices.size());
  // Which rim side is A follows the eye; the polygon is FB B A FA FA' FB' FB.
  const bool aUp = vertices[2] == "(30,0,5)";
  EXPECT_EQ(aUp ? fb : fa, vertices[0]);
  EXPECT_EQ(aUp ? "(30,0,-5)" : "(30,0,5)", vertices[1]);
  EXPECT_EQ(aUp ? fa : fb, vertices[3]);
  EXPECT_EQ(aUp ? fa2 : fb2, vertices[4]);
  EXPECT_EQ(aUp ? fb2 : fa2, vertices[5]);
  EXPECT_EQ(aUp ? fb : fa, vertices[6]);
  // Lines from the base points to the rim, the base curve's near half, the
  // rim's near half; no fillet arc.
  EXPECT_EQ(1, gmCountNodes(out, 1011));
  EXPECT_EQ(3, gmCountNodes(out, 1001));
}

TEST_F(GmCcCollar, GeneralViewHidesTheBaseBehindTheDuct) {
  // Seen from the rim side the near base half is visible; from behind the
  // duct (the collar pointing away) it lies behind the duct's silhouette.
  struct Row {
    const char *what;
    gm_eyeinfo eye;
    int visibleBase, hiddenBase;
  };
  const Row rows[] = {
      {"collar towards the viewer", gmSolidEye(-1, 0.5, 0.4), 1, 1},
      {"collar away from the viewer", gmSolidEye(1, 0.3, 0.2), 0, 1},
  };
  for (const Row &r : rows) {
    loadCollar(0x0400);
    ASSERT_EQ(0, edgepic(r.eye)) << r.what;
    int visible = 0, hidden = 0;
    for (int i = 0; i + 1 < out.count; ++i) {
      if (out.nodes[i].kind != 1001 || out.nodes[i + 1].kind != 1002) continue;
      (out.nodes[i].attr == 98 ? hidden : visible)++;
    }
    EXPECT_EQ(r.visibleBase, visible) << r.what;
    EXPECT_EQ(r.hiddenBase, hidden) << r.what;
    EXPECT_LT(0, gmCountNodes(shadow, 501)) << r.what;
  }
}

TEST_F(GmCcCollar, ModelsAndScale) {
  loadCollar(0);
  const GmPrimitiveOps *ops = gmFindPrimitive(2531);
  ASSERT_NE(nullptr, ops);
  int index = 0;
  ASSERT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(16, gmCountNodes(out, 2001));
  // Base points lie on the duct, rim points on the rim plane.
  for (int i = 0; i < out.count; ++i) {
    const gm_node &n = out.nodes[i];
    if (n.x > 29.999) continue;
    EXPECT_NEAR(20.0, std::hypot(n.x, n.y), 1e-9);
  }
  clearOutputs();
  index = 0;
  ASSERT_EQ(0, ops->meshmodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(2 * 17, out.count);
  clearOutputs();
  index = 0;
  ASSERT_EQ(0, ops->surfacemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ("3011/2 (2,16,0)", gmNodeText(out.nodes[0]));
  EXPECT_EQ(1 + 4 * 16, out.count);
  // Scaling across the duct by 2 doubles d1 and keeps the collar round.
  gm_model_scale(&src, 2, 2, 1);
  EXPECT_EQ("2535/0 (80,10,0)", gmNodeText(src.nodes[4]));

  src.count = 4;
  clearOutputs();
  const gm_eyeinfo eye = gmSolidEye(-1, 0.5, 0.4);
  const std::vector<Operation> all = {
      [&](int *i) { return gm_cc_collar_edgepic(&src, i, &eye, &out, &shadow, 16, kStep, 0); },
      [&](int *i) { return ops->facemodel(&src, i, &out, 16, 0); },
      [&](int *i) { return ops->meshmodel(&src, i, &out, 16, 0); },
      [&](int *i) { return ops->surfacemodel(&src, i, &out, 16, 0); },
  };
  for (const Operation &op : all) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(5, index);
  }
  EXPECT_EQ(0, out.count + shadow.count);
  loadCollar(0);
  expectOutOfMemory(all);
}

}  // namespace gm_collar_duct_test
