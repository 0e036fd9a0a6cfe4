// The collision test of primitive models: the kernel derives the face models
// of polyfaces through the dispatch table first.
#include <string>

#include "gm_collision.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_testutil.h"

namespace gm_collision_pface_test {

// The fixture adds a second model b and a result model. TearDown releases both before the base
// fixture's own teardown.
class GmCollisionPface : public GmModelTest {
 protected:
  gm_model b = {}, result = {};
  void TearDown() override {
    gm_model_release(&b);
    gm_model_release(&result);
    GmModelTest::TearDown();
  }
  static void plate(gm_model *m, const gm_point &p0, const gm_point &p1, const gm_point &p2,
                    const gm_point &p3) {
    // plate makes a single four-point polyface with every edge of type 1.
    gm_pface_4(m, &p0, 1, &p1, 1, &p2, 1, &p3, 1);
  }
};

TEST_F(GmCollisionPface, CrossingPlatesAndPlatesApart) {
  load({});
  plate(&src, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0});
  // The second plate stands upright at x = 0.25 and crosses the first along y from -0.5 to 0.5.
  // centre starts off the models so the call must overwrite it with the midpoint.
  plate(&b, {0.25, -0.5, -1}, {0.25, 0.5, -1}, {0.25, 0.5, 1}, {0.25, -0.5, 1});
  gm_point centre = {9, 9, 9};
  EXPECT_EQ(1, gm_model_collision_cmp(&src, &b, &result, &centre));
  EXPECT_EQ("1001/1 (0.25,-0.5,0); 1003/0 (0.25,0.5,0)", gmModelTextRounded(result));
  EXPECT_EQ("(0.25,0,0)", gmPointText(centre));

  gm_model_release(&b);
  // The second plate is rebuilt at x = 3, clear of the first, so the result is 0 and an empty
  // model.
  plate(&b, {3, -0.5, -1}, {3, 0.5, -1}, {3, 0.5, 1}, {3, -0.5, 1});
  EXPECT_EQ(0, gm_model_collision_cmp(&src, &b, &result, &centre));
  EXPECT_EQ(0, result.count);
}

}  // namespace gm_collision_pface_test
