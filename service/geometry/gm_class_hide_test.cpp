#include "CGmHide.h"

#include <string>

#include "CGmModel.h"
#include "gm_model.h"
#include "gm_shadow.h"
#include "gm_testutil.h"

namespace gm_class_hide_test {

class GmClassHide : public GmKernelTest {
 protected:
  // A line under the square (0..10)^2 at height 10.
  void scene(gm_model *shadow) {
    line.reset();
    line.appendNode(1001, 1, CGmPoint(-5, 5, 0));
    line.appendNode(1003, 0, CGmPoint(15, 5, 0));
    const gm_point p[4] = {{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    const gm_vector up = {0, 0, 1};
    gm_shadow_face_begin(shadow, &p[0], &up, 0);
    gm_shadow_face_points(shadow, p, 4);
  }
  CGmModel line, out;
};

TEST_F(GmClassHide, RunThroughTheSteps) {
  CGmModel shadow;
  scene(&shadow);
  CGmHide hide;
  EXPECT_EQ(-1, hide.hideWith(shadow));  // no context yet
  EXPECT_EQ(-1, hide.status());
  hide.setOptions(98, 16, 0.0, 1.0);
  ASSERT_TRUE(hide.setEdgepicToHide(line));
  EXPECT_EQ(0, hide.status());
  hide.initShadow(shadow);
  hide.changeHiddenLinetype(5);
  EXPECT_EQ(1, hide.hideWith(shadow));
  out.appendNode(1021, 3, CGmPoint());
  EXPECT_EQ(1, hide.getResult(out));
  EXPECT_EQ("1001/1 (-5,5,0); 1002/5 (0,5,0); 1002/1 (10,5,0); 1003/0 (15,5,0)",
            gmModelTextRounded(out));
  // The context is consumed: a second result is -1 and still empties the model.
  EXPECT_EQ(-1, hide.getResult(out));
  EXPECT_EQ(0, out.count);
  EXPECT_EQ(1, hide.status());
}

TEST_F(GmClassHide, StartingOverAndDestroyingReleaseTheContext) {
  CGmModel text;
  text.appendNode(1031, 0, CGmPoint());
  CGmHide hide;
  EXPECT_FALSE(hide.setEdgepicToHide(text));  // nothing to hide
  EXPECT_EQ(-1, hide.status());
  CGmModel shadow;
  scene(&shadow);
  CGmHide held;
  EXPECT_TRUE(held.setEdgepicToHide(line));
  EXPECT_TRUE(held.setEdgepicToHide(line));  // the first context is released
}  // held still holds a context: its destructor releases it

}  // namespace gm_class_hide_test
