/*
 * Checks that gm_eyeinfo_init normalises the direction, keeps only the part of up across it and
 * builds a view system whose z axis points back at the viewer. Also checks that
 * gm_eyeinfo_pos_in_cs reports the negated unit direction in another system.
 */
#include "gm_cs.h"
#include "gm_eye.h"
#include "gm_testutil.h"

namespace {

class GmEye : public GmKernelTest {};

gm_vector V(double x, double y, double z) { return gm_vector{x, y, z}; }

TEST_F(GmEye, Init) {
  struct Case {
    gm_vector dir, up;
    bool hasUp;
    const char *eyeDir, *eyeUp, *cs;
  } cases[] = {
      {V(0, 0, -5), V(0, 2, 0), true, "(0,0,-1)", "(0,1,0)",
       "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)"},
      {V(0, -1, 0), V(0, 0, 1), true, "(0,-1,0)", "(0,0,1)",
       "x(-1,0,0) y(0,0,1) z(0,1,0) o(0,0,0) w(0,0,0,1)"},
      // Only the part of up across the direction counts.
      {V(0, 0, -1), V(0, 1, 1), true, "(0,0,-1)", "(0,1,0)",
       "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)"},
      // Without up: the default normal of the direction, upwards.
      {V(1, 0, 0), V(0, 0, 0), false, "(1,0,0)", "(0,0,1)",
       "x(0,-1,0) y(0,0,1) z(-1,0,0) o(0,0,0) w(0,0,0,1)"},
      {V(0, 0, -2), V(0, 0, 0), false, "(0,0,-1)", "(1,0,0)",
       "x(0,-1,0) y(1,0,0) z(0,0,1) o(0,0,0) w(0,0,0,1)"},
  };
  // Worked for the fourth case: with no up the default normal (0,0,1) is used, z is (-1,0,0), and
  // x = up x z gives (0,-1,0).
  for (const Case &c : cases) {
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &c.dir, c.hasUp ? &c.up : nullptr);
    EXPECT_EQ(gmPointText(eye.dir), c.eyeDir) << gmPointText(c.dir);
    EXPECT_EQ(gmPointText(eye.up), c.eyeUp) << gmPointText(c.dir);
    EXPECT_EQ(gmCsText(eye.cs), c.cs) << gmPointText(c.dir);
  }
}

TEST_F(GmEye, PositionInASystem) {
  gm_eyeinfo plan;
  const gm_vector down = V(0, 0, -1), north = V(0, 1, 0);
  gm_eyeinfo_init(&plan, &down, &north);
  gm_cs id;
  gm_cs_identity(&id);
  gm_point out;
  EXPECT_EQ(gm_eyeinfo_pos_in_cs(&plan, &id, &out), 0);
  EXPECT_EQ(gmPointText(out), "(0,0,1)");

  // The viewer seen from a system turned about z.
  gm_eyeinfo side;
  const gm_vector east = V(3, 0, 0), up = V(0, 0, 1);
  gm_eyeinfo_init(&side, &east, &up);
  const gm_point o{5, 5, 5};
  const gm_vector x = V(0, 1, 0), z = V(0, 0, 1);
  gm_cs turned;
  gm_cs_init(&turned, &o, &x, nullptr, &z);
  // The turned system has x = (0,1,0) and y = (-1,0,0), so the direction (1,0,0) reads (0,-1,0)
  // there and its negation reads (0,1,0); the origin plays no part for a vector.
  EXPECT_EQ(gm_eyeinfo_pos_in_cs(&side, &turned, &out), 0);
  EXPECT_EQ(gmPointText(out), "(0,1,0)");

  // A direction without length answers -1 with the negated direction.
  gm_eyeinfo none = plan;
  none.dir = V(1e-12, 0, 0);
  // Setting the length fails for a near-zero direction, so -1 comes back and out holds the
  // unscaled negation.
  EXPECT_EQ(gm_eyeinfo_pos_in_cs(&none, &id, &out), -1);
  EXPECT_EQ(gmPointText(out), "(-1e-12,0,0)");
}

}  // namespace
