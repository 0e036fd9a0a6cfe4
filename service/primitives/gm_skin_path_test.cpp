#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_skin_testutil.h"

namespace gm_skin_path_test {

// A square cross-section in section coordinates (x, y), closed.
const double kSquare[5][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

class GmSkinPath : public GmSkinTest {
 protected:
  // The square at the origin o of a section with axes x and y, in world
  // coordinates.
  static std::vector<gm_point> square(const gm_point &o, const gm_vector &x, const gm_vector &y) {
    std::vector<gm_point> pts;
    for (const auto &s : kSquare)
      pts.push_back({o.x + s[0] * x.x + s[1] * y.x, o.y + s[0] * x.y + s[1] * y.y,
                     o.z + s[0] * x.z + s[1] * y.z});
    return pts;
  }
  // Reads the run at 0 and sweeps it into `swept`: the sweep's result.
  int sweep(GmSkinRecord &read, GmSkinRecord &swept) {
    int index = 0;
    const int r = gm_skinrec_read(&read.rec, &src, &index, 16, GM_2PI / 16, false);
    if (r != 0) return r;
    EXPECT_EQ(src.count, index);
    return gm_skinrec_sweep(&swept.rec, &read.rec);
  }
  // A straight path along z from 0 to `to` through `middle` (when given),
  // a circle of radius 1 at its start and of radius 2 at its end.
  void loadTube(double to, double middle = -1) {
    load({});
    const gm_vector d = {1, 0, 0};
    gm_skin_with_path(&src, &d, 7, 0);
    std::vector<gm_point> path = {{0, 0, 0}, {0, 0, to}};
    if (middle >= 0) path.insert(path.begin() + 1, gm_point{0, 0, middle});
    polyline(path, 0);
    circle({0, 0, 0}, kZ, 1, 3);
    circle({0, 0, to}, kZ, 2, 4);
  }
  static double radius(const gm_point &p) { return std::hypot(p.x, p.y); }
  const gm_eyeinfo planEye = gmSolidEye(0, 0, -1);
};

TEST_F(GmSkinPath, ConstructorWritesHeaderAndDirection) {
  const gm_vector d = {0, 0, 5};
  std::vector<GmWriteCase> cases = {
      {"direction at length 1", [&](gm_model *m) { return gm_skin_with_path(m, &d, 7, 0xBA); }, 0,
       "2615/7 (0,0,0); 2616/186 (0,0,1)"},
  };
  gmExpectWrites(cases);
}

TEST_F(GmSkinPath, StraightPathBetweenTwoCircles) {
  loadTube(10);
  GmSkinRecord read, swept;
  ASSERT_EQ(0, sweep(read, swept));
  ASSERT_EQ(2, swept->profiles);
  EXPECT_TRUE(swept->equalized);
  EXPECT_EQ(17, swept->n);
  const double radii[2] = {1, 2}, heights[2] = {0, 10};
  const short types[2] = {3, 4};
  for (int k = 0; k < 2; ++k) {
    const gm_profile *p = swept.profile(k);
    EXPECT_EQ(0, p->kind);
    EXPECT_EQ(types[k], p->linetype);
    ASSERT_EQ(17, p->count());
    for (const gm_point &q : p->points) {
      EXPECT_NEAR(radii[k], radius(q), 1e-9) << k;
      EXPECT_NEAR(heights[k], q.z, 1e-9) << k;
    }
  }
}

TEST_F(GmSkinPath, SectionsBlendByTheLengthTravelled) {
  loadTube(10, 2.5);
  GmSkinRecord read, swept;
  ASSERT_EQ(0, sweep(read, swept));
  ASSERT_EQ(3, swept->profiles);
  const gm_profile *middle = swept.profile(1);
  EXPECT_EQ(GM_LT_INVISIBLE, middle->linetype);
  for (const gm_point &q : middle->points) {
    EXPECT_NEAR(1.25, radius(q), 1e-9);  // a quarter of the way from 1 to 2
    EXPECT_NEAR(2.5, q.z, 1e-9);
  }
}

TEST_F(GmSkinPath, CornersAreMitredInTheBisectingPlane) {
  const gm_point W[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const gm_vector d = {0, 0, 1};
  gm_skin_with_path(&src, &d, 7, 0);
  polyline({W[0], W[1], W[2]}, 0);
  // Section axes: x = d, y = unit(u x d) with u the path direction.
  polyline(square(W[0], d, {0, -1, 0}), 3);
  polyline(square(W[2], d, {1, 0, 0}), 4);
  GmSkinRecord read, swept;
  ASSERT_EQ(0, sweep(read, swept));
  ASSERT_EQ(3, swept->profiles);
  const std::vector<gm_point> unmitred = square(W[1], d, {1, 0, 0});
  const double h = std::sqrt(0.5);
  const gm_profile *middle = swept.profile(1);
  EXPECT_EQ(GM_LT_INVISIBLE, middle->linetype);
  ASSERT_EQ(5, middle->count());
  for (int k = 0; k < 5; ++k) {
    const gm_point &p = middle->points[k];
    // In the plane through W1 with normal unit(1, 1, 0) ...
    EXPECT_NEAR(0, (p.x - W[1].x) * h + (p.y - W[1].y) * h, 1e-9) << k;
    // ... on the line along (0, 1, 0) through the unmitred point.
    EXPECT_NEAR(unmitred[k].x, p.x, 1e-9) << k;
    EXPECT_NEAR(unmitred[k].z, p.z, 1e-9) << k;
  }
  // The end sections stand where they were given.
  const std::vector<gm_point> first = square(W[0], d, {0, -1, 0}),
                              last = square(W[2], d, {1, 0, 0});
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(0, gm_curve::dist2(first[k], swept.profile(0)->points[k]), 1e-18) << k;
    EXPECT_NEAR(0, gm_curve::dist2(last[k], swept.profile(2)->points[k]), 1e-18) << k;
  }
  EXPECT_EQ(3, swept.profile(0)->linetype);
  EXPECT_EQ(4, swept.profile(2)->linetype);
}

TEST_F(GmSkinPath, PathsThatCannotBeSwept) {
  // An ellipse as the path: no points, the sweep fails, nothing is written.
  const gm_vector d = {1, 0, 0};
  gm_skin_with_path(&src, &d, 7, 0);
  circle({0, 0, 0}, kZ, 5, 0);
  circle({0, 0, 0}, kY, 1, 3);
  circle({0, 0, 0}, kY, 1, 4);
  GmSkinRecord read, swept;
  EXPECT_EQ(-1, sweep(read, swept));
  int index = 0;
  EXPECT_EQ(-1, gm_skin_with_path_meshmodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_EQ(-1, gm_skin_with_path_edgepic(&src, &index, &planEye, &out, nullptr, 0, 0, 0, 16,
                                          GM_2PI / 16));
  EXPECT_EQ(0, out.count);

  // A path of no length keeps the start profile everywhere.
  load({});
  gm_skin_with_path(&src, &kZ, 7, 0);
  polyline({{0, 0, 0}, {0, 0, 0}}, 0);
  circle({0, 0, 0}, {1, 0, 0}, 1, 3);
  circle({0, 0, 0}, {1, 0, 0}, 2, 4);
  GmSkinRecord zeroRead, zeroSwept;
  ASSERT_EQ(0, sweep(zeroRead, zeroSwept));
  for (int k = 0; k < 2; ++k)
    for (const gm_point &q : zeroSwept.profile(k)->points)
      EXPECT_TRUE(std::isfinite(q.x + q.y + q.z));
}

TEST_F(GmSkinPath, BuildersDrawTheSweptSkinInOnePiece) {
  const GmPrimitiveOps *ops = gmFindPrimitive(GM_SKIN_PATH);
  ASSERT_NE(nullptr, ops);
  loadTube(10, 2.5);
  int index = 0;
  ASSERT_EQ(0, ops->meshmodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(src.count, index);
  EXPECT_EQ("3001:1 3002:49 3003:1", gmKindCounts(out));  // 3 rows of 17, one mesh
  EXPECT_EQ(3, out.nodes[1].attr);

  load({});
  loadTube(10);
  index = 0;
  ASSERT_EQ(0, ops->surfacemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ("3011/1 (2,17,0)", gmNodeText(out.nodes[0]));

  loadTube(10);
  index = 0;
  ASSERT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(16, gmCountNodes(out, GM_PFACE_FIRST));

  loadTube(10);
  index = 0;
  ASSERT_EQ(0, ops->edgepic(&src, &index, &planEye, &out, &shadow, 16, GM_2PI / 16, 0));
  EXPECT_GT(gmCountNodes(out, GM_POLY_START), 0);
  EXPECT_GT(gmCountNodes(shadow, GM_SHADOW_POINT), 0);
}

}  // namespace gm_skin_path_test
