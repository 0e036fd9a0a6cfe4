#include "gm_snap.h"

#include <math.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_curve_testutil.h"
#include "gm_model.h"
#include "gm_testutil.h"

using namespace gm_curve;

namespace {

// Edge pictures are built from raw nodes, as a picture arrives from a file.
class GmSnap : public GmKernelTest {
 protected:
  void TearDown() override {
    gm_model_release(&m);
    GmKernelTest::TearDown();
  }

  void add(short kind, const gm_point &p, short attr = 0) {
    const gm_node n = gmNode(kind, attr, p.x, p.y, p.z);
    ASSERT_EQ(gm_model_append_node(&m, &n), 0);
  }
  void polyline(std::initializer_list<gm_point> pts) {
    int i = 0;
    for (const gm_point &p : pts) {
      const short kind = i == 0                                  ? GM_POLY_START
                         : i + 1 == static_cast<int>(pts.size()) ? GM_POLY_END
                                                                 : GM_POLY_POINT;
      add(kind, p);
      ++i;
    }
  }
  void circle(const gm_point &c, const gm_vector &n, double r) {
    add(GM_CIRCLE, c);
    add(GM_CIRCLE_NORMAL, n);
    add(GM_CIRCLE_RADIUS, Pt(r, 0, 0));
  }
  void ellipse(const gm_point &c, const gm_vector &n, const gm_vector &major, double start,
               double end, double ratio) {
    add(GM_ELLIPSE, c);
    add(GM_ELLIPSE_NORMAL, n);
    add(GM_ELLIPSE_AXIS, major);
    add(GM_ELLIPSE_ANGLES, Pt(start, end, ratio));
  }

  // The points among `probes` that the quadrant search offers: probing
  // straight down onto an offered point returns that point.
  std::string offeredQuadrants(std::initializer_list<gm_point> probes, const gm_vector &a,
                               const gm_vector &b) {
    std::string s;
    for (const gm_point &p : probes) {
      gm_point out;
      if (gm_edgepic_nearest_quadrantpoint(&m, &p, &kDown, &a, &b, &out) == 0 &&
          PointNear(out, p, 1e-9))
        s += (s.empty() ? "" : " ") + gmPointText(p);
    }
    return s;
  }

  gm_model m = {};
  const gm_vector kDown = {0, 0, -1};
};

TEST_F(GmSnap, EmptyModelFindsNothing) {
  const gm_point q = Pt(1, 2, 3);
  gm_point out = Pt(7, 7, 7);
  gm_vector dir = Pt(7, 7, 7);
  EXPECT_EQ(gm_edgepic_nearest_point(&m, &q, &kZ, &out, &dir), -1);
  EXPECT_EQ(gmPointText(out), "(7,7,7)");  // left as it was
  EXPECT_EQ(gm_edgepic_nearest_endpoint(&m, &q, &kZ, &out, &dir), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  out = Pt(7, 7, 7);
  EXPECT_EQ(gm_edgepic_nearest_centerpoint(&m, &q, &kZ, &out), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  out = Pt(7, 7, 7);
  EXPECT_EQ(gm_edgepic_nearest_quadrantpoint(&m, &q, &kZ, &kX, &kY, &out), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");

  // Only other kinds, or runs cut short by the end of the model.
  add(GM_COLOR, Pt(1, 2, 3));
  add(GM_CIRCLE, Pt(0, 0, 0));
  add(GM_CIRCLE_NORMAL, kZ);
  out = Pt(7, 7, 7);
  EXPECT_EQ(gm_edgepic_nearest_point(&m, &q, nullptr, &out, nullptr), -1);
  EXPECT_EQ(gmPointText(out), "(7,7,7)");
  EXPECT_EQ(gm_edgepic_nearest_quadrantpoint(&m, &q, &kZ, &kX, &kY, &out), -1);

  // Only the nearest edge point goes without a pick direction.
  gm_model_release(&m);
  polyline({Pt(0, 0, 0), Pt(10, 0, 0)});
  circle(Pt(5, 5, 0), kZ, 1);
  EXPECT_EQ(gm_edgepic_nearest_point(&m, &q, nullptr, &out, nullptr), 0);
  out = Pt(7, 7, 7);
  EXPECT_EQ(gm_edgepic_nearest_endpoint(&m, &q, nullptr, &out, nullptr), -1);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  EXPECT_EQ(gm_edgepic_nearest_centerpoint(&m, &q, nullptr, &out), -1);
  EXPECT_EQ(gm_edgepic_nearest_quadrantpoint(&m, &q, nullptr, &kX, &kY, &out), -1);
}

TEST_F(GmSnap, NearestPointOnAPolyline) {
  polyline({Pt(0, 0, 0), Pt(10, 0, 0)});
  const gm_vector tilted = {0, 1, 1};  // made unit length by the search
  struct Case {
    const char *what;
    gm_point q;
    const gm_vector *r;
    gm_point point;
  } cases[] = {
      {"no pick direction: plain nearest point", {4, 3, 0}, nullptr, {4, 0, 0}},
      {"picked from above: the height of q does not matter", {4, 3, 50}, &kZ, {4, 0, 0}},
      {"picked along a slant", {4, 3, 3}, &tilted, {4, 0, 0}},
      {"pick line beyond the end", {15, 3, 0}, &kZ, {10, 0, 0}},
      {"pick line before the start", {-4, 3, 0}, &kZ, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    gm_point out;
    gm_vector dir;
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &c.q, c.r, &out, &dir), 0) << c.what;
    EXPECT_TRUE(PointNear(out, c.point, 1e-12)) << c.what;
    EXPECT_EQ(gmPointText(dir), "(1,0,0)") << c.what;
  }
}

// A vertical edge seen end-on: both ends lie as near to the pick line, and
// the end further along the pick direction is taken.
TEST_F(GmSnap, EdgeSeenEndOn) {
  polyline({Pt(0, 0, 0), Pt(0, 0, 10)});
  const gm_point q = Pt(1, 0, 50);
  gm_point out;
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kDown, &out, nullptr), 0);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kZ, &out, nullptr), 0);
  EXPECT_EQ(gmPointText(out), "(0,0,10)");
}

// Two edges at the same distance from the pick line, one above the other:
// whatever their order, the one further along the pick direction wins.
TEST_F(GmSnap, TiesGoToTheCandidateFurtherAlongThePick) {
  const gm_point q = Pt(4, 3, 100);
  for (bool lowerFirst : {true, false}) {
    gm_model_release(&m);
    for (int k = 0; k < 2; ++k) {
      const double z = (k == 0) == lowerFirst ? 0 : 5;
      polyline({Pt(0, 0, z), Pt(10, 0, z)});
    }
    gm_point out;
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kDown, &out, nullptr), 0);
    EXPECT_EQ(gmPointText(out), "(4,0,0)") << lowerFirst;
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kZ, &out, nullptr), 0);
    EXPECT_EQ(gmPointText(out), "(4,0,5)") << lowerFirst;
    // Without a pick direction the first of equally near points stays.
    const gm_point beside = Pt(4, 3, 2.5);
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &beside, nullptr, &out, nullptr), 0);
    EXPECT_EQ(gmPointText(out), lowerFirst ? "(4,0,0)" : "(4,0,5)");
  }

  // Nearer by less than the tolerance is still a tie; by more it wins.
  gm_model_release(&m);
  polyline({Pt(0, 0, 0), Pt(10, 0, 0)});
  polyline({Pt(0, 0.5e-5, 5), Pt(10, 0.5e-5, 5)});
  polyline({Pt(0, 2e-5, -5), Pt(10, 2e-5, -5)});
  gm_point out;
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kZ, &out, nullptr), 0);
  EXPECT_TRUE(PointNear(out, Pt(4, 2e-5, -5), 1e-12)) << gmPointText(out);
  gm_model_release(&m);
  polyline({Pt(0, 0, 0), Pt(10, 0, 0)});
  polyline({Pt(0, 0.5e-5, 5), Pt(10, 0.5e-5, 5)});
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kZ, &out, nullptr), 0);
  EXPECT_TRUE(PointNear(out, Pt(4, 0.5e-5, 5), 1e-12)) << gmPointText(out);
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, &kDown, &out, nullptr), 0);
  EXPECT_TRUE(PointNear(out, Pt(4, 0, 0), 1e-12)) << gmPointText(out);
}

TEST_F(GmSnap, CirclePointsLieOnTheCircle) {
  circle(Pt(0, 0, 0), kZ, 10);
  struct Case {
    const char *what;
    gm_point q;
    const gm_vector *r;
  } cases[] = {
      {"beside a polygon corner", {20, -1, 0}, nullptr},
      {"beside a polygon side", {20, -2, 0}, nullptr},
      {"picked from above", {-3, 8, 40}, &kDown},
      {"inside the circle", {1, 2, 0}, nullptr},
  };
  for (const Case &c : cases) {
    gm_point out;
    gm_vector dir;
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &c.q, c.r, &out, &dir), 0) << c.what;
    EXPECT_NEAR(hypot(out.x, out.y), 10, 1e-12) << c.what << " " << gmPointText(out);
    EXPECT_EQ(out.z, 0) << c.what;
    // The tangent, counter-clockwise about the normal.
    EXPECT_TRUE(PointNear(dir, Pt(-out.y / 10, out.x / 10, 0), 1e-12)) << c.what;
    // On the side of the circle facing q.
    EXPECT_GT(out.x * c.q.x + out.y * c.q.y, 0) << c.what;
  }
  // The nearest polygon point is a corner, which lies on the circle.
  const gm_point corner = Pt(20, -1, 0);
  gm_point out;
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &corner, nullptr, &out, nullptr), 0);
  EXPECT_EQ(gmPointText(out), "(10,0,0)");
}

TEST_F(GmSnap, EllipsePoints) {
  // A flat ellipse: the point stays on the polygon side, with its direction.
  ellipse(Pt(0, 0, 0), kZ, Pt(10, 0, 0), 0, kTwoPi, 0.5);
  const gm_point q = Pt(2, 6, 0);
  gm_point out;
  gm_vector dir;
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, nullptr, &out, &dir), 0);
  // The side from the polygon point at 3 pi/8 to the one at pi/2.
  const gm_point from = Pt(10 * cos(3 * kPi / 8), 5 * sin(3 * kPi / 8), 0), to = Pt(0, 5, 0);
  const double len = hypot(to.x - from.x, to.y - from.y);
  const gm_vector side = Pt((to.x - from.x) / len, (to.y - from.y) / len, 0);
  const double along = (q.x - from.x) * side.x + (q.y - from.y) * side.y;
  EXPECT_TRUE(PointNear(out, Pt(from.x + along * side.x, from.y + along * side.y, 0), 1e-9))
      << gmPointText(out);
  EXPECT_TRUE(PointNear(dir, side, 1e-9)) << gmPointText(dir);
  EXPECT_LT(out.x * out.x / 100 + out.y * out.y / 25, 1.0);  // inside the curve

  // A nearly round one: moved out onto radius |major|.
  gm_model_release(&m);
  ellipse(Pt(0, 0, 0), kZ, Pt(10, 0, 0), 0, kTwoPi, 1.005);
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &q, nullptr, &out, &dir), 0);
  EXPECT_NEAR(hypot(out.x, out.y), 10, 1e-12);
  EXPECT_TRUE(PointNear(dir, Pt(-out.y / 10, out.x / 10, 0), 1e-12));

  // An arc: the nearest point of the arc, not of the whole ellipse.
  gm_model_release(&m);
  ellipse(Pt(0, 0, 0), kZ, Pt(10, 0, 0), 0, kHalfPi, 0.5);
  const gm_point below = Pt(1, -20, 0);
  ASSERT_EQ(gm_edgepic_nearest_point(&m, &below, nullptr, &out, &dir), 0);
  EXPECT_TRUE(PointNear(out, Pt(10, 0, 0), 1e-9)) << gmPointText(out);
}

// A farther curve whose bounding distance cannot beat the best is skipped,
// and a nearer one after it still wins.
TEST_F(GmSnap, NearestAmongElements) {
  polyline({Pt(0, 0, 0), Pt(10, 0, 0)});
  circle(Pt(100, 0, 0), kZ, 5);
  ellipse(Pt(0, 30, 0), kZ, Pt(4, 0, 0), 0, kTwoPi, 1);
  polyline({Pt(0, 2, 0), Pt(10, 2, 0), Pt(10, 12, 0)});
  struct Case {
    gm_point q, point, dir;
  } cases[] = {
      {{5, -1, 9}, {5, 0, 0}, {1, 0, 0}},   {{5, 1.2, 9}, {5, 2, 0}, {1, 0, 0}},
      {{11, 8, 9}, {10, 8, 0}, {0, 1, 0}},  {{94, 0, 9}, {95, 0, 0}, {0, -1, 0}},
      {{0, 36, 9}, {0, 34, 0}, {-1, 0, 0}},
  };
  for (const Case &c : cases) {
    gm_point out;
    gm_vector dir;
    ASSERT_EQ(gm_edgepic_nearest_point(&m, &c.q, &kDown, &out, &dir), 0);
    EXPECT_TRUE(PointNear(out, c.point, 1e-9)) << gmPointText(c.q) << " " << gmPointText(out);
    EXPECT_TRUE(PointNear(dir, c.dir, 1e-9)) << gmPointText(c.q) << " " << gmPointText(dir);
  }
}

TEST_F(GmSnap, EndPoints) {
  polyline({Pt(0, 0, 0), Pt(5, 0, 0), Pt(10, 0, 0)});
  polyline({Pt(20, 0, 0), Pt(20, 7, 0)});
  struct Case {
    gm_point q, point, dir;
  } cases[] = {
      {{10.2, 0.3, 4}, {10, 0, 0}, {-1, 0, 0}},  // a 1003 end: towards the previous point
      {{5.2, -0.3, 4}, {5, 0, 0}, {1, 0, 0}},    // inner points and starts: towards the next
      {{-1, 0, 4}, {0, 0, 0}, {1, 0, 0}},       {{19, 1, 4}, {20, 0, 0}, {0, 1, 0}},
      {{22, 9, 4}, {20, 7, 0}, {0, -1, 0}},
  };
  for (const Case &c : cases) {
    gm_point out;
    gm_vector dir;
    ASSERT_EQ(gm_edgepic_nearest_endpoint(&m, &c.q, &kDown, &out, &dir), 0);
    EXPECT_EQ(gmPointText(out), gmPointText(c.point)) << gmPointText(c.q);
    EXPECT_EQ(gmPointText(dir), gmPointText(c.dir)) << gmPointText(c.q);
    ASSERT_EQ(gm_edgepic_nearest_endpoint(&m, &c.q, &kDown, &out, nullptr), 0);
  }
}

TEST_F(GmSnap, CentrePoints) {
  polyline({Pt(0, 0, 0), Pt(50, 50, 0)});
  circle(Pt(10, 0, 0), kZ, 3);
  ellipse(Pt(20, 0, 0), kZ, Pt(5, 0, 0), 0, kHalfPi, 0.5);
  // A circle straight below another: from above, the lower one is further
  // along the pick direction and wins the tie.
  circle(Pt(10, 0, -8), kZ, 1);
  struct Case {
    gm_point q, point;
  } cases[] = {
      {{11, 1, 5}, {10, 0, -8}},
      {{19, -1, 5}, {20, 0, 0}},
  };
  for (const Case &c : cases) {
    gm_point out;
    ASSERT_EQ(gm_edgepic_nearest_centerpoint(&m, &c.q, &kDown, &out), 0);
    EXPECT_EQ(gmPointText(out), gmPointText(c.point)) << gmPointText(c.q);
  }
}

TEST_F(GmSnap, QuadrantPoints) {
  const double deg = kPi / 180;
  const gm_vector nearZ = {0.1, 0, 1};  // 5.7 degrees off the z axis
  struct Case {
    const char *what;
    bool isCircle;
    gm_vector normal;
    double radius, start, end, ratio;
    gm_vector a;
    const char *offered;
  } cases[] = {
      {"circle in the plan", true, kZ, 2, 0, 0, 0, kX, "(2,0,0) (-2,0,0) (0,2,0) (0,-2,0)"},
      {"circle about x", true, kX, 2, 0, 0, 0, kX, "(0,2,0) (0,-2,0)"},
      {"reference within 10 degrees of the normal", true, kZ, 2, 0, 0, 0, nearZ,
       "(0,2,0) (0,-2,0)"},
      {"full flat ellipse", false, kZ, 2, 0, kTwoPi, 0.5, kX, "(2,0,0) (-2,0,0) (0,1,0) (0,-1,0)"},
      {"round elliptic arc 0 to pi/2: the axis direction counts as 2 pi", false, kZ, 2, 0, kHalfPi,
       1, kX, "(0,2,0)"},
      {"flat elliptic arc 0 to pi/2: the axis angle comes back to 0", false, kZ, 2, 0, kHalfPi, 0.5,
       kX, "(2,0,0) (0,1,0)"},
      {"round arc through angle 0", false, kZ, 2, 3 * kHalfPi, kHalfPi, 1, kX,
       "(2,0,0) (0,2,0) (0,-2,0)"},
      {"arc ending half a degree short of pi", false, kZ, 2, 0, kPi - 0.4 * deg, 1, kX,
       "(-2,0,0) (0,2,0)"},
      {"arc ending a degree short of pi", false, kZ, 2, 0, kPi - deg, 1, kX, "(0,2,0)"},
      {"arc of no length", false, kZ, 2, 1, 1, 1, kX, ""},
  };
  for (const Case &c : cases) {
    gm_model_release(&m);
    if (c.isCircle)
      circle(Pt(0, 0, 0), c.normal, c.radius);
    else
      ellipse(Pt(0, 0, 0), c.normal, Pt(c.radius, 0, 0), c.start, c.end, c.ratio);
    const double r = c.radius, k = c.isCircle ? 1 : c.ratio;
    EXPECT_EQ(offeredQuadrants({Pt(r, 0, 0), Pt(-r, 0, 0), Pt(0, r * k, 0), Pt(0, -r * k, 0),
                                Pt(0, 0, r), Pt(0, 0, -r)},
                               c.a, kY),
              c.offered)
        << c.what;
  }
}

}  // namespace
