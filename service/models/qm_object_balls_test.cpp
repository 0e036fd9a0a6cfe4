/*
 * Checks balls ("BA") and ball segments ("BS"): their reference points, the limits that suppress a
 * segment, and pictures with and without a cut, including a cut no dome can pass through.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_object_types.h"
#include "qm_shape_testutil.h"

namespace qm_object_balls_test {

TEST(QmBalls, BallPointsAndFlagsIgnored) {
  QmStream s;
  s.header();
  s.add("BA", "000001").point(1451, 1, 2, 3).f32(1306, 10).i16(1104, 3);
  // The same ball with every low flag bit set; both pictures must match, since a ball ignores its
  // flags.
  s.add("BA", "000002").point(1451, 1, 2, 3).f32(1306, 10).i16(1104, 3).i16(1105, 0x0FFF);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  // The centre comes first, then minus and plus radius 10 along n (z here), d (x) and w (y).
  EXPECT_EQ("(1,2,3) (1,2,-7) (1,2,13) (-9,2,3) (11,2,3) (1,-8,3) (1,12,3)",
            qmRefpointsText(model.object(1)));
  const std::string plain = model.build(1);
  EXPECT_EQ("0: 1990/50 (0,0,0) 2581/3 (1,2,3) 2582/0 (10,0,0)", plain);
  EXPECT_EQ(plain, model.build(2));
}

// A segment is suppressed when its height exceeds the base radius, when its cut reaches the base
// radius, or when the base is tiny.
TEST(QmBalls, BallSegmentLimits) {
  const struct {
    const char* name;
    float base, height, cut;
    int suppressed;
  } cases[] = {
      {"hemisphere", 50, 50, 0, 0},
      {"higher than the base radius", 50, 60, 0, 1},
      {"cut as wide as the base", 50, 20, 50, 1},
      {"cut inside the base", 50, 20, 49, 0},
      {"tiny base", 0.00005f, 0, 0, 1},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("BS", "000001").f32(1306, c.base).f32(1303, c.height).f32(1307, c.cut);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.name;
  }
}

// With base 100, height 20 and cut 50, the circle's centre is (0,-177.5) and its radius 203.73, so
// the apex is 26.2308. With cut 99 at height 50, the centre sits at y = 23.01, above the base, so
// nothing beyond 1990 is drawn.
TEST(QmBalls, BallSegmentPointsAndPicture) {
  const struct {
    const char* name;
    float height, cut;
    short flags;
    int points;
    const char* picture;
  } cases[] = {
      // The apex of the circle through (100, 0), (50, 20) and (-100, 0).
      {"cut", 20, 50, 0, 10,
       "0: 1990/50 (0,0,0) 2571/1 (0,0,0) 2572/1 (1,0,0) 2573/0 (0,0,1) "
       "2574/1 (100,26.2308,50)"},
      {"cut edges hidden, options", 20, 50, 0x000F, 10,
       "0: 1990/50 (0,0,0) 2571/99 (0,0,0) 2572/1 (1,0,0) 2573/257 (0,0,1) "
       "2574/99 (100,26.2308,50)"},
      {"no cut: the cut line is invisible", 20, 0, 0, 6,
       "0: 1990/50 (0,0,0) 2571/1 (0,0,0) 2572/1 (1,0,0) 2573/0 (0,0,1) 2574/99 (100,20,0)"},
      // The circle through (100, 0), (99, 50), (-100, 0) has its centre
      // above the base: no dome passes through both circles.
      {"no dome through both circles", 50, 99, 0, 10, "0: 1990/50 (0,0,0)"},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("BS", "000001").f32(1306, 100).f32(1303, c.height).f32(1307, c.cut).i16(1105, c.flags);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    qm_object* o = model.object(1);
    EXPECT_EQ(0, model.update(1)) << c.name;
    // Ten points with a cut, six without.
    EXPECT_EQ(c.points, qm_handler_set_of(o).refpoint_count(o)) << c.name;
    EXPECT_EQ(c.picture, model.build(1)) << c.name;
  }
  QmStream s;
  s.header();
  s.add("BS", "000001").f32(1306, 100).f32(1303, 20).f32(1307, 50);
  QmShapeModel model(s);
  // The base circle lies across n and w; the dome rises along d.
  EXPECT_EQ(
      "(0,0,0) (0,-100,0) (0,100,0) (0,0,-100) (0,0,100) (20,0,0) (20,-50,0) (20,50,0) "
      "(20,0,-50) (20,0,50)",
      qmRefpointsText(model.object(1)));
}

}  // namespace qm_object_balls_test
