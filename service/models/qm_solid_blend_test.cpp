#include <gtest/gtest.h>

#include <string>

#include "gm_model.h"
#include "qm_solid.h"
#include "qm_solid_testutil.h"

namespace qm_solid_blend_test {

// A circle (id 1) at the origin and a 40 x 20 rectangle (id 2) 100 above
// it, both closed, both facing up.
void circleAndRectangle(QmSolidStream* s) {
  s->circle(1, 0, 0, 0, 10);
  s->profile(2, {{2, 0, 0, 100, 40, 0}, {2, 0, 0, 0, 20, 0}}, 2, 1);
}

TEST(QmSolidBlend, CircleToRectangle) {
  QmSolidStream s;
  circleAndRectangle(&s);
  s.solid(3, QM_SOLID_BLEND, {1, 2});
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2611/0x2af 1011 1012 1013 1014 2070 2071 2072 2072 2074", model.kinds(3));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(3, &nodes));
  EXPECT_EQ("(2,1,0)", qmPointText({nodes.nodes[1].x, nodes.nodes[1].y, nodes.nodes[1].z}));
  EXPECT_EQ(1, nodes.nodes[2].attr);  // the start outline's pen
  gm_model_release(&nodes);
}

TEST(QmSolidBlend, OpenPolylinesWithoutRoundingAndHiddenOutlines) {
  QmSolidStream s;
  s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}});
  s.profile(2, {{2, 0, 0, 50, 0, 0}, {2, 100, 0, 50, 0, 0}});
  s.solid(3, QM_SOLID_BLEND, {1, 2}).i16(1105, QM_SOLID_START_HIDDEN);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("0: 1990 2611/0x28a 2070 2071 2074 2070 2071 2074", model.kinds(3));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(3, &nodes));
  EXPECT_EQ(99, nodes.nodes[3].attr);  // the start outline is hidden
  EXPECT_EQ(1, nodes.nodes[6].attr);
  gm_model_release(&nodes);
}

// The start cap stays in the solid's own material, already current; the
// end cap follows a material node of its own.
TEST(QmSolidBlend, CapsAndTheirMaterials) {
  QmSolidStream s;
  circleAndRectangle(&s);
  s.s.add("MA", "000005").i16(1103, {10, 20, 30});
  s.solid(3, QM_SOLID_BLEND, {1, 2})
      .i16(1105, QM_SOLID_START_CAP | QM_SOLID_END_CAP)
      .i16(1152, 0)
      .i16(1151, 5);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  const std::string kinds = model.kinds(3);
  const size_t endCap = kinds.rfind(" 1990 ");
  ASSERT_NE(std::string::npos, endCap) << kinds;
  EXPECT_EQ(" 1990 2001 2002 2002 2003", kinds.substr(endCap));  // the rectangle
  // Between the outlines and the end cap: only faces of the circle's cap.
  const size_t outlines = kinds.find("2074") + 4;
  const std::string startCap = kinds.substr(outlines, endCap - outlines);
  EXPECT_EQ(std::string::npos, startCap.find("1990")) << kinds;
  EXPECT_LE(2u, startCap.size() / 20) << kinds;
  gm_model nodes = {};
  model.built(3, &nodes);
  const gm_node& colour = nodes.nodes[nodes.count - 5];
  EXPECT_EQ("(10,20,30)", qmPointText({colour.x, colour.y, colour.z}));
  gm_model_release(&nodes);
}

struct SweptBlend {
  QmSolidStream s;
  // An L-shaped path (id 1, closed when asked), a circle across its first
  // edge and a rectangle across its last one (or lying in its plane).
  explicit SweptBlend(short pathOutline = 0, gm_vector endNormal = {0, 1, 0}) {
    s.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 100, 0, 0, 0, 0}, {2, 100, 100, 0, 0, 0}}, 0,
              pathOutline);
    s.circle(2, 0, 0, 0, 10, {1, 0, 0});
    s.profile(3, {{2, 100, 100, 0, 40, 0}, {2, 0, 0, 0, 20, 0}}, 2, 1, endNormal);
    s.solid(9, QM_SOLID_SWEPT_BLEND, {2, 3}).i32(1207, 1);
  }
};

TEST(QmSolidBlend, SweptBlendAlongAPath) {
  SweptBlend b;
  QmSolidModel model(b.s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(
      "0: 1990 2615 2616/0xbf 2070 2071 2072 2074 1011 1012 1013 1014 2070 2071 2072 2072 2074",
      model.kinds(9));
  gm_model nodes = {};
  ASSERT_EQ(0, model.built(9, &nodes));
  EXPECT_EQ("(0,0,1)", qmPointText({nodes.nodes[2].x, nodes.nodes[2].y, nodes.nodes[2].z}));
  EXPECT_EQ(99, nodes.nodes[4].attr);  // the path draws invisibly
  gm_model_release(&nodes);
}

TEST(QmSolidBlend, SweptBlendsThatBuildNothing) {
  SweptBlend closedPath(1);
  QmSolidModel closed(closedPath.s.s);
  ASSERT_NE(nullptr, closed.m);
  EXPECT_EQ("0:", closed.kinds(9));
  SweptBlend flat(0, {0, 0, 1});
  QmSolidModel inPlane(flat.s.s);
  ASSERT_NE(nullptr, inPlane.m);
  EXPECT_EQ("0:", inPlane.kinds(9));
}

}  // namespace qm_solid_blend_test
