#include <cmath>

#include "gm_curve_math_internal.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_skin_testutil.h"

namespace gm_skin_equalize_test {

class GmSkinEqualize : public GmSkinTest {
 protected:
  // Three half circles of tube radius 1 on a bend of radius 5 about +z, at
  // 0, 45 and 90 degrees: a bent tube's open cross-sections.
  void loadBend(double sweep = GM_PI) {
    header(3, 0, 5, 0x40);
    for (int k = 0; k < 3; ++k) {
      const double a = k * GM_PI / 4;
      const gm_point c = {5 * std::cos(a), 5 * std::sin(a), 0};
      const gm_vector n = {-std::sin(a), std::cos(a), 0};
      circle(c, n, 1, 1, 0, sweep);
    }
  }
  // Every profile's points as text.
  static std::string points(const GmSkinRecord &r, int k) {
    const gm_profile *p = r.profile(k);
    return gmPointsText(p->points.data(), p->count());
  }
};

TEST_F(GmSkinEqualize, PoorerProfilesGetPointsOnTheirOwnSegments) {
  header(3, 0, 5, 0);
  polyline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, 1);
  polyline({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {3, 1.5, 1}, {3, 3, 1}, {0, 3, 1}}, 1);
  polyline({{0, 0, 2}, {3, 0, 2}, {3, 2, 2}, {3, 3, 2}, {0, 3, 2}}, 1);
  GmSkinRecord r;
  ASSERT_EQ(0, read(r));
  const std::vector<gm_point> before[3] = {r.profile(0)->points, r.profile(1)->points,
                                           r.profile(2)->points};
  ASSERT_EQ(0, gm_skinrec_equalize(&r.rec));
  EXPECT_TRUE(r->equalized);
  EXPECT_EQ(7, r->n);
  const int inserted[3] = {3, 0, 2};
  for (int k = 0; k < 3; ++k) {
    const gm_profile *p = r.profile(k);
    ASSERT_EQ(7, p->count()) << k;
    int count = 0;
    for (int i = 0; i < 7; ++i) {
      if (p->flags[i] != GM_SKIN_INSERTED) continue;
      ++count;
      // On a segment the profile had before.
      double nearest = 1e9;
      for (size_t s = 1; s < before[k].size(); ++s)
        nearest =
            std::fmin(nearest, gmSegmentDistance(p->points[i], before[k][s - 1], before[k][s]));
      EXPECT_LT(nearest, 1e-12) << k << " " << i;
    }
    EXPECT_EQ(inserted[k], count) << k;
  }
  // Matched to its richer neighbour: two points evenly along the first
  // edge, one halfway up the second.
  EXPECT_EQ("(0,0,0) (1,0,0) (2,0,0) (3,0,0) (3,1.5,0) (3,3,0) (0,3,0)", points(r, 0));
  EXPECT_EQ("(0,0,2) (1,0,2) (2,0,2) (3,0,2) (3,2,2) (3,3,2) (0,3,2)", points(r, 2));
}

TEST_F(GmSkinEqualize, CirclesAndTwoPointProfiles) {
  twoCircles(2);
  GmSkinRecord circles;
  ASSERT_EQ(0, read(circles, GM_2PI / 16));
  ASSERT_EQ(0, gm_skinrec_equalize(&circles.rec));
  EXPECT_EQ(17, circles.profile(0)->count());
  EXPECT_EQ(17, circles.profile(1)->count());

  // Two-point profiles with n = 2 are equal at once: nothing is made.
  load({});
  header(2, 2, 5, 0);
  polyline({{0, 0, 0}, {0, 0, 0}}, 1);  // coincident: point making would drop one
  polyline({{0, 1, 0}, {1, 1, 0}}, 1);
  GmSkinRecord lines;
  ASSERT_EQ(0, read(lines));
  ASSERT_EQ(0, gm_skinrec_equalize(&lines.rec));
  EXPECT_TRUE(lines->equalized);
  EXPECT_EQ(2, lines.profile(0)->count());
}

TEST_F(GmSkinEqualize, DensifyHalvesTheLongestSegment) {
  gm_profile *p = gm_profile_new();
  for (const gm_point &q : {gm_point{0, 0, 0}, gm_point{1, 0, 0}, gm_point{3, 0, 0}})
    gm_profile_append_point(p, q, GM_SKIN_CORNER);
  ASSERT_EQ(0, gm_profile_densify(p, 4));
  EXPECT_EQ("(0,0,0) (1,0,0) (2,0,0) (3,0,0)", gmPointsText(p->points.data(), 4));
  EXPECT_EQ(GM_SKIN_INSERTED, p->flags[2]);
  gm_profile *single = gm_profile_new();
  gm_profile_append_point(single, {0, 0, 0}, 1);
  EXPECT_EQ(-1, gm_profile_densify(single, 4));
  // Matching refuses what its 16-bit map cannot hold.
  EXPECT_EQ(-1, gm_profile_match_points(nullptr, p, single));
  gm_profile_free(single);
  gm_profile_free(p);
}

TEST_F(GmSkinEqualize, FailuresLeaveTheSkinNotEqualised) {
  // A profile whose points all coincide cannot be made.
  header(2, 3, 5, 0);
  polyline(row(3, 0, 0), 1);
  polyline({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 1);
  GmSkinRecord coincident;
  ASSERT_EQ(0, read(coincident));
  EXPECT_EQ(-1, gm_skinrec_equalize(&coincident.rec));
  EXPECT_FALSE(coincident->equalized);

  // A matching that cannot reach the richer count (a richer profile beyond
  // the 16-bit map): -1, and the skin is not marked equalised.
  GmSkinRecord unmatched;
  for (int count : {40000, 3}) {
    gm_profile *p = gm_profile_new();
    p->kind = 1;
    for (int k = 0; k < count; ++k) gm_profile_append_point(p, {double(k), 0, 0}, GM_SKIN_ARC);
    p->previous = gm_skinrec_last_profile(&unmatched.rec);
    (p->previous ? p->previous->next : unmatched->first) = p;
    ++unmatched->profiles;
  }
  unmatched->hasEllipses = true;
  unmatched->n = 3;
  EXPECT_EQ(-1, gm_skinrec_equalize(&unmatched.rec));
  EXPECT_FALSE(unmatched->equalized);
  EXPECT_EQ(3, unmatched.profile(1)->count());

  // Ellipses made by a step so fine that n passes the 16-bit limit.
  load({});
  header(2, 0, 5, 0);
  circle({0, 0, 0}, kZ, 1, 1);
  circle({0, 0, 1}, kZ, 1, 1);
  GmSkinRecord fine;
  EXPECT_EQ(-1, read(fine, GM_2PI / 40000));

  // A polyline profile of more points than the map can index.
  load({});
  header(2, 0, 5, 0);
  polyline(row(32768, 0, 0), 1);
  polyline(row(3, 1, 0), 1);
  GmSkinRecord rich;
  EXPECT_EQ(-1, read(rich));
}

TEST_F(GmSkinEqualize, BendReplacesTheMiddleProfileByCirclesAlongTheArcs) {
  loadBend();
  GmSkinRecord r;
  ASSERT_EQ(0, read(r, GM_PI / 8));
  ASSERT_TRUE(r->bend);
  ASSERT_EQ(0, gm_skinrec_equalize(&r.rec));
  const int n = r->n;
  ASSERT_EQ(0, gm_skinrec_bend(&r.rec));
  EXPECT_FALSE(r->bend);
  // 90 degrees by 22.5: five points per arc, five profiles.
  ASSERT_EQ(5, r->profiles);
  for (int k = 0; k < 5; ++k) {
    const gm_profile *p = r.profile(k);
    ASSERT_EQ(n, p->count()) << k;
    const double a = k * GM_PI / 8;
    const gm_point centre = {5 * std::cos(a), 5 * std::sin(a), 0};
    for (const gm_point &q : p->points)
      EXPECT_NEAR(1.0, std::sqrt(gm_curve::dist2(q, centre)), 1e-9) << k;
  }
  EXPECT_EQ(-1, gm_skinrec_bend(&r.rec));  // applied once
}

TEST_F(GmSkinEqualize, BendsThatCannotApply) {
  // Arcs of three points or fewer: unchanged, 0.
  loadBend();
  GmSkinRecord coarse;
  ASSERT_EQ(0, read(coarse, GM_PI / 2));
  ASSERT_EQ(0, gm_skinrec_equalize(&coarse.rec));
  const std::string middle = gmPointsText(coarse.profile(1)->points.data(), coarse->n);
  EXPECT_EQ(0, gm_skinrec_bend(&coarse.rec));
  EXPECT_EQ(3, coarse->profiles);
  EXPECT_EQ(middle, gmPointsText(coarse.profile(1)->points.data(), coarse->n));

  // Closed circles: their first and last points meet, no circle passes
  // through the arcs' points: -1 and the record as it was.
  load({});
  loadBend(GM_2PI);
  GmSkinRecord closed;
  ASSERT_EQ(0, read(closed, GM_PI / 8));
  ASSERT_EQ(0, gm_skinrec_equalize(&closed.rec));
  const std::string before = gmPointsText(closed.profile(1)->points.data(), closed->n);
  EXPECT_EQ(-1, gm_skinrec_bend(&closed.rec));
  EXPECT_EQ(3, closed->profiles);
  EXPECT_EQ(before, gmPointsText(closed.profile(1)->points.data(), closed->n));

  // Not three ellipses: the bend flag is not honoured.
  load({});
  header(3, 0, 5, 0x40);
  for (int k = 0; k < 3; ++k) polyline(row(3, k, 0), 1);
  GmSkinRecord lines;
  ASSERT_EQ(0, read(lines));
  EXPECT_FALSE(lines->bend);
  EXPECT_EQ(-1, gm_skinrec_bend(&lines.rec));
}

TEST_F(GmSkinEqualize, PlaneTest) {
  struct Case {
    const char *what;
    gm_point c2;
    double r2;
    bool planar;
  };
  const Case cases[] = {{"parallel circles 1 apart", {0, 0, 1}, 1, false},
                        {"concentric in one plane", {0, 0, 0}, 2, true}};
  for (const Case &c : cases) {
    load({});
    header(2, 0, 5, 0);
    circle({0, 0, 0}, kZ, 1, 1);
    circle(c.c2, kZ, c.r2, 1);
    GmSkinRecord r;
    ASSERT_EQ(0, read(r));
    ASSERT_EQ(0, gm_skinrec_equalize(&r.rec));
    EXPECT_EQ(c.planar, gm_skinrec_is_planar(&r.rec)) << c.what;
    EXPECT_EQ(c.planar ? 1 : 2, r->planar) << c.what;
  }
  // Point profiles: all their points together.
  load({});
  header(2, 0, 5, 0);
  polyline(row(3, 0, 0), 1);
  polyline(row(3, 1, 0), 1);
  GmSkinRecord flat;
  ASSERT_EQ(0, read(flat));
  ASSERT_EQ(0, gm_skinrec_equalize(&flat.rec));
  EXPECT_TRUE(gm_skinrec_is_planar(&flat.rec));
}

}  // namespace gm_skin_equalize_test
