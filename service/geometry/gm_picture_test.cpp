/*
 * Checks the picture constructors and the circle and ellipse run transforms against text dumps of
 * the nodes they append. Each gmExpectWrites case holds a name, a call on a model, the expected
 * answer and the expected dump, written as code/attribute (x,y,z) per node and joined by "; ".
 * Failing cases expect -1 and an empty dump. The transform tests first build a run with a
 * constructor into the fixture's out model, then hand out.nodes to the transform and compare the
 * dump.
 */
#include "gm_picture.h"

#include <cmath>
#include <functional>
#include <string>

#include "gm_cs.h"
#include "gm_curve_constants_internal.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace {

class GmPicture : public GmModelTest {};

// kO is the origin and kD a unit step along x; kZ2 is a normal of length 2, used to show that the
// writers store it at length 1.
const gm_point kO = {0, 0, 0}, kA = {1, 2, 3}, kB = {4, 5, 6}, kC = {7, 8, 9}, kD = {1, 0, 0};
const gm_vector kZ = {0, 0, 1}, kZ2 = {0, 0, 2};

TEST_F(GmPicture, ConstructorsAsNodeDumps) {
  gmExpectWrites({
      {"start point", [](gm_model *m) { return gm_poly_startpoint(m, &kA, 3); }, 0,
       "1001/3 (1,2,3)"},
      {"mid point", [](gm_model *m) { return gm_poly_midpoint(m, &kA, 4); }, 0, "1002/4 (1,2,3)"},
      {"end point", [](gm_model *m) { return gm_poly_endpoint(m, &kA); }, 0, "1003/0 (1,2,3)"},
      {"end point with the fill flag",
       [](gm_model *m) { return gm_poly_endpoint_flags(m, &kA, 0x200); }, 0, "1003/512 (1,2,3)"},
      {"line", [](gm_model *m) { return gm_line(m, 5, &kA, &kB); }, 0,
       "1001/5 (1,2,3); 1003/0 (4,5,6)"},
      {"line of points 1e-6 apart",
       [](gm_model *m) {
         // Points 1e-6 apart lie within the tolerance, so the line is refused; the next case, 2e-5
         // apart, is accepted.
         const gm_point q = {1 + 1e-6, 2, 3};
         return gm_line(m, 5, &kA, &q);
       },
       -1, ""},
      {"line of points 2e-5 apart",
       [](gm_model *m) {
         const gm_point q = {0, 0, 2e-5};
         return gm_line(m, 5, &kO, &q);
       },
       0, "1001/5 (0,0,0); 1003/0 (0,0,2e-05)"},
      {"rectangle", [](gm_model *m) { return gm_rect(m, 2, &kO, &kA, &kB, &kC); }, 0,
       "1001/2 (0,0,0); 1002/2 (1,2,3); 1002/2 (4,5,6); 1002/2 (7,8,9); 1003/0 (0,0,0)"},
      {"polyline of three points",
       [](gm_model *m) {
         // Three points give a start, a middle and an end node; only the first two carry line type
         // 6.
         const gm_point pts[3] = {kA, kB, kC};
         return gm_poly(m, 6, pts, 3);
       },
       0, "1001/6 (1,2,3); 1002/6 (4,5,6); 1003/0 (7,8,9)"},
      {"polyline of one point", [](gm_model *m) { return gm_poly(m, 6, &kA, 1); }, 0,
       "1003/0 (1,2,3)"},
      {"polyline of no point", [](gm_model *m) { return gm_poly(m, 6, &kA, 0); }, 0, ""},
      {"circle: the normal at length 1",
       [](gm_model *m) { return gm_circle(m, 7, &kA, &kZ2, 1.5); }, 0,
       "1021/7 (1,2,3); 1022/0 (0,0,1); 1023/0 (1.5,0,0)"},
      {"circle of radius tol", [](gm_model *m) { return gm_circle(m, 7, &kA, &kZ, 1e-5); }, -1, ""},
      {"ellipse with flags",
       [](gm_model *m) {
         // Flag 1 shows up on the normal node. The length-2 normal is stored as (0,0,1), while the
         // major axis keeps its length of 2.
         const gm_vector major = {2, 0, 0};
         return gm_ellipse_ex(m, 8, &kA, &kZ2, &major, 0.5, 2, 0.25, 1);
       },
       0, "1011/8 (1,2,3); 1012/1 (0,0,1); 1013/0 (2,0,0); 1014/0 (0.5,2,0.25)"},
      {"ellipse without flags",
       [](gm_model *m) {
         const gm_vector major = {0, 3, 0};
         return gm_ellipse(m, 8, &kO, &kZ, &major, -1, 1, 0.5);
       },
       0, "1011/8 (0,0,0); 1012/0 (0,0,1); 1013/0 (0,3,0); 1014/0 (-1,1,0.5)"},
      {"ellipse of 0.001 radians",
       [](gm_model *m) {
         const gm_vector major = {2, 0, 0};
         // 0.001 radians between start and end lies within the angle tolerance, so the ellipse is
         // refused.
         return gm_ellipse_ex(m, 8, &kA, &kZ, &major, 0, 0.001, 1, 0);
       },
       -1, ""},
      {"ellipse with a major axis of tol",
       [](gm_model *m) {
         // A major axis only as long as the tolerance fails the strict greater-than test.
         const gm_vector major = {1e-5, 0, 0};
         return gm_ellipse(m, 8, &kA, &kZ, &major, 0, 1, 1);
       },
       -1, ""},
      {"quarter arc",
       [](gm_model *m) {
         // With a = (2,0,0) and p = (0,2,0), the end (0,5,0) lies pi/2 from a and 0 from p, so the
         // sweep stays pi/2. The end's distance of 5 is ignored and the radius is 2.
         const gm_point s = {2, 0, 0}, e = {0, 5, 0};
         return gm_arc(m, 9, &kO, &kZ, &s, &e);
       },
       0, "1011/9 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,1.570796327,1)"},
      {"arc with flags about a lifted centre",
       [](gm_model *m) {
         // The axis node stores the offset (0,1,0), not the lifted start. p = (-1,0,0) points at
         // the end (-3,0,4), so the sweep is pi/2, and flag 1 lands on the normal node.
         const gm_point c = {0, 0, 4}, s = {0, 1, 4}, e = {-3, 0, 4};
         return gm_arc_ex(m, 9, &c, &kZ, &s, &e, 1);
       },
       0, "1011/9 (0,0,4); 1012/1 (0,0,1); 1013/0 (0,1,0); 1014/0 (0,1.570796327,1)"},
      {"arc from its centre", [](gm_model *m) { return gm_arc(m, 9, &kO, &kZ, &kO, &kD); }, -1, ""},
      {"arc ending in its start direction",
       [](gm_model *m) {
         // The end lies in the start direction, so the sweep is 0 and nothing is written.
         const gm_point e = {3, 0, 0};
         return gm_arc(m, 9, &kO, &kZ, &kD, &e);
       },
       -1, ""},
      {"arc through three points",
       [](gm_model *m) {
         // Three points on the unit circle about the origin; the solved centre and normal give a
         // half turn of pi from (1,0,0).
         const gm_point s = {1, 0, 0}, mid = {0, 1, 0}, e = {-1, 0, 0};
         return gm_arc_3p(m, 2, nullptr, &s, &mid, &e);
       },
       0, "1011/2 (0,0,0); 1012/0 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,3.141592654,1)"},
      {"arc about a given centre, the shorter way",
       [](gm_model *m) {
         // With a centre and no middle point the expected normal is (0,0,-1). For that normal p =
         // (1,0,0), so the quarter from (0,1,0) to (1,0,0) turns forwards and the sweep is pi/2.
         const gm_point c = {0, 0, 0}, s = {0, 1, 0}, e = {1, 0, 0};
         return gm_arc_3p(m, 2, &c, &s, nullptr, &e);
       },
       0, "1011/2 (0,0,0); 1012/0 (0,0,-1); 1013/0 (0,1,0); 1014/0 (0,1.570796327,1)"},
      {"arc through three points in a line",
       [](gm_model *m) {
         // Points in a line have no circle, and the solver's failure gives -1.
         const gm_point s = {1, 0, 0}, mid = {2, 0, 0}, e = {3, 0, 0};
         return gm_arc_3p(m, 2, nullptr, &s, &mid, &e);
       },
       -1, ""},
  });
}

// Turning anticlockwise about (0,0,1) from (1,0,0) to (0,-1,0) takes three quarters: the sweep is
// 2 pi minus pi/2, and acos(0) serves as pi/2 in an exact comparison.
TEST_F(GmPicture, ArcClockwiseQuarterGoesThreeQuartersRound) {
  const gm_point s = {1, 0, 0}, e = {0, -1, 0};
  ASSERT_EQ(gm_arc(&out, 0, &kO, &kZ, &s, &e), 0);
  // Four nodes are written: centre, normal, axis and angles. nodes[3] is the angles node, with the
  // start in x and the sweep in y.
  ASSERT_EQ(out.count, 4);
  EXPECT_EQ(out.nodes[3].x, 0);
  EXPECT_EQ(out.nodes[3].y, gm_curve::kTwoPi - std::acos(0.0));
}

TEST_F(GmPicture, NullArgumentsAppendNothing) {
  // Every call fails its null checks before any append, so the model stays empty. gm_arc_3p fails
  // on its null end before the solver runs.
  EXPECT_EQ(gm_line(nullptr, 0, &kA, &kB), -1);
  EXPECT_EQ(gm_line(&out, 0, &kA, nullptr), -1);
  EXPECT_EQ(gm_poly(&out, 0, nullptr, 3), -1);
  EXPECT_EQ(gm_circle(&out, 0, &kA, nullptr, 1), -1);
  EXPECT_EQ(gm_arc_3p(&out, 0, nullptr, &kA, &kB, nullptr), -1);
  EXPECT_EQ(out.count, 0);
}

// A scaling system: x axis (2, 0, 0), y axis (0, 3, 0), z axis (0, 0, 1),
// origin (10, 0, 0).
gm_cs scaling() {
  gm_cs cs;
  // The identity is set first, so the entries not changed below keep their identity values.
  gm_cs_identity(&cs);
  cs.m[0][0] = 2;
  cs.m[1][1] = 3;
  cs.m[0][3] = 10;
  return cs;
}

TEST_F(GmPicture, CircleStaysACircleUnderUnequalScaling) {
  gm_circle(&out, 4, &kO, &kZ, 1);
  const gm_cs cs = scaling();
  // Out of the system (direction 1), the centre moves to the system's origin (10,0,0), and the
  // radius of 1 becomes 2, the lesser of the scales 2 and 3.
  gm_circle_trans_cs(&cs, 1, out.nodes);
  EXPECT_EQ(gmModelTextRounded(out), "1021/4 (10,0,0); 1022/0 (0,0,1); 1023/0 (2,0,0)");
  gm_circle_trans_cs(&cs, 0, out.nodes);  // into the system: axes taken as they are
  // The centre goes back to the world origin, while the radius of 2 is doubled again to 4.
  EXPECT_EQ(gmModelTextRounded(out), "1021/4 (0,0,0); 1022/0 (0,0,1); 1023/0 (4,0,0)");
}

TEST_F(GmPicture, CircleMovedIntoARotatedSystemAndBack) {
  const gm_point c = {1, 2, 3};
  const gm_vector n = {1, 0, 0};
  gm_circle(&out, 4, &c, &n, 2.5);
  gm_cs cs;
  const gm_point o = {5, 5, 5};
  const gm_vector x = {0, 1, 0}, z = {1, 0, 0};
  // A system at (5,5,5) whose x axis is world y and whose z axis is world x; the y axis is passed
  // as null.
  gm_cs_init(&cs, &o, &x, nullptr, &z);
  gm_circle_trans_cs(&cs, 0, out.nodes);
  // (1,2,3) less (5,5,5) is (-4,-3,-2). Measured along x = world y and z = world x this gives x -3
  // and z -4, and the dump shows y as -2. The normal (1,0,0) becomes (0,0,1), and a pure rotation
  // keeps the radius at 2.5.
  EXPECT_EQ(gmModelTextRounded(out), "1021/4 (-3,-2,-4); 1022/0 (0,0,1); 1023/0 (2.5,0,0)");
  gm_circle_trans_cs(&cs, 1, out.nodes);
  // Mapping back out restores the original centre and normal.
  EXPECT_EQ(gmModelTextRounded(out), "1021/4 (1,2,3); 1022/0 (1,0,0); 1023/0 (2.5,0,0)");
}

TEST_F(GmPicture, EllipseFollowsScalingAndRotation) {
  const gm_vector major = {2, 0, 0};
  gm_ellipse(&out, 4, &kO, &kZ, &major, 0.5, 1.5, 0.5);
  const gm_cs cs = scaling();
  // Out of the scaling system the major axis (2,0,0) becomes (4,0,0) and the minor axis (0,1,0)
  // becomes (0,3,0), so the ratio becomes 3 / 4 = 0.75. The angles 0.5 and 1.5 are kept.
  gm_ellipse_trans_cs(&cs, 1, out.nodes);
  EXPECT_EQ(gmModelTextRounded(out),
            "1011/4 (10,0,0); 1012/0 (0,0,1); 1013/0 (4,0,0); 1014/0 (0.5,1.5,0.75)");

  // The first ellipse is released, so the freshly written one is the run that out.nodes hands to
  // the transform.
  gm_model_release(&out);
  gm_ellipse(&out, 4, &kO, &kZ, &major, 0.5, 1.5, 0.5);
  gm_cs turn;
  const gm_vector x = {0, 1, 0};
  // A quarter-turn system about z whose x axis is world y.
  gm_cs_init(&turn, &kO, &x, nullptr, &kZ);
  gm_ellipse_trans_cs(&turn, 0, out.nodes);
  // In the turned system the major axis (2,0,0) reads (0,-2,0). A rotation keeps lengths in
  // proportion, so the ratio stays 0.5.
  EXPECT_EQ(gmModelTextRounded(out),
            "1011/4 (0,0,0); 1012/0 (0,0,1); 1013/0 (0,-2,0); 1014/0 (0.5,1.5,0.5)");
}

}  // namespace
