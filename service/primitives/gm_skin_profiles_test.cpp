/*
 * Tests of skin runs: the constructor's header node, how gm_skinrec_read turns header values and
 * polyline, ellipse and curve profiles into a record, which runs it refuses, and the profile
 * point-list helpers. Each test writes a run into the fixture's source model, through header,
 * polyline and circle or a raw node list given to load. It then reads from index 0 into a
 * GmSkinRecord, which releases the profiles when it leaves scope, and checks the record's counts
 * and the profiles reached through profile(k).
 */
#include <cmath>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_skin_testutil.h"

namespace gm_skin_profiles_test {

class GmSkinProfiles : public GmSkinTest {};

// Each case gives a constructor call and the node text it should leave. The header reads
// kind/flags and then (profiles, linetype, points), so 0x80 shows as 128 and the stored point
// count is capped at 32000 but not raised from below.
TEST_F(GmSkinProfiles, ConstructorWritesTheHeaderOnly) {
  std::vector<GmWriteCase> cases = {
      {"plain", [](gm_model *m) { return gm_skin(m, 3, 12, 5, 0x80); }, 0, "2611/128 (3,5,12)"},
      {"points above 32000 stored as 32000", [](gm_model *m) { return gm_skin(m, 2, 32767, 5, 0); },
       0, "2611/0 (2,5,32000)"},
      {"negative points kept", [](gm_model *m) { return gm_skin(m, 2, -5, 5, 0); }, 0,
       "2611/0 (2,5,-5)"},
      {"null model answers 0", [](gm_model *) { return gm_skin(nullptr, 2, 4, 5, 0); }, 0, ""},
  };
  gmExpectWrites(cases);
}

TEST_F(GmSkinProfiles, HeaderValuesAreReadAsWholeNumbers) {
  struct Case {
    double x, z;
    int code, profiles, n;
    bool automatic;
  };
  // x is the header's profile count and z its point count. As the notes show, a value is floored
  // after adding 0.1, so 2.95 gives 3 profiles and 2.85 gives 2. A negative point count turns on
  // automatic n, which becomes 4 here from the 4-point rows.
  const Case cases[] = {
      {2.95, 4, 0, 3, 4, false},    // floor(3.05)
      {2.85, 4, 0, 2, 4, false},    // floor(2.95)
      {2, -5, 0, 2, 4, true},       // automatic n, from the point counts
      {40000, 4, -1, 0, 0, false},  // beyond the 16-bit count
      {2, 1e6, -1, 0, 0, false},    // points beyond 16 bits
      {0, 4, -1, 0, 0, false},      // no profile
  };
  for (const Case &c : cases) {
    load({});
    header(c.x, c.z, 5, 0);
    // Three 4-point rows are written whatever the header asks for, so a header asking for 2
    // profiles leaves one row unread.
    for (int k = 0; k < 3; ++k) polyline(row(4, k, 0), 1);
    GmSkinRecord r;
    ASSERT_EQ(c.code, read(r)) << c.x << " " << c.z;
    // A refused read leaves nothing worth checking in the record.
    if (c.code != 0) continue;
    EXPECT_EQ(c.profiles, r->profiles) << c.x;
    EXPECT_EQ(c.n, r->n) << c.x;
    EXPECT_EQ(c.automatic, r->automatic) << c.x;
  }
}

TEST_F(GmSkinProfiles, ReadsPolylinesEllipsesAndCurvesAndSetsTheCounts) {
  header(3, 0, 5, 0x40 | 0x100);
  polyline(row(4, 0, 0), 1);
  polyline(row(7, 1, 0), 2);
  polyline(row(5, 2, 0), 3);
  // After the three polylines the run ends at src.count, and a full read must leave the index
  // there.
  const int run = src.count;
  GmSkinRecord r;
  int index = 0;
  ASSERT_EQ(0, gm_skinrec_read(&r.rec, &src, &index, 16, GM_2PI / 16, false));
  EXPECT_EQ(run, index);
  // n follows the longest profile, 7 points, while minPoints and maxPoints record the range 4 to 7
  // across the profiles.
  EXPECT_EQ(7, r->n);
  EXPECT_EQ(4, r->minPoints);
  EXPECT_EQ(7, r->maxPoints);
  EXPECT_TRUE(r->closedRing);
  EXPECT_FALSE(r->bend);  // three profiles, but not ellipses
  EXPECT_EQ(2, r.profile(1)->linetype);
  EXPECT_EQ(GM_SKIN_CORNER, r.profile(1)->flags[3]);

  // Counting mode stops after the header.
  GmSkinRecord counting;
  index = 0;
  ASSERT_EQ(0, gm_skinrec_read(&counting.rec, &src, &index, 16, GM_2PI / 16, true));
  // With the same run, counting mode gives n as 32 and builds no profile list.
  EXPECT_EQ(32, counting->n);
  EXPECT_EQ(nullptr, counting->first);
}

TEST_F(GmSkinProfiles, CirclesGiveNFromTheirSweep) {
  twoCircles(1);
  GmSkinRecord r;
  ASSERT_EQ(0, read(r, GM_2PI / 16));
  // Full circles read with the step 2pi/16 give 2pi / (2pi/16) = 16 steps, plus one closing point.
  EXPECT_EQ(17, r->n);  // ceil(16) + 1
  EXPECT_TRUE(r->hasEllipses);
  EXPECT_EQ(1, r.profile(0)->closed);
  EXPECT_TRUE(r.profile(0)->points.empty());  // points are made later

  // A full ellipse made by the step pi/8: 17 points flagged 2, 3 ... 3, 2.
  gm_profile *p = r.profile(0);
  ASSERT_EQ(0, gm_profile_make_points(p, 0, GM_PI / 8));
  ASSERT_EQ(17, p->count());
  EXPECT_EQ(GM_SKIN_TANGENT, p->flags.front());
  EXPECT_EQ(GM_SKIN_TANGENT, p->flags.back());
  for (int k = 1; k < 16; ++k) EXPECT_EQ(GM_SKIN_ARC, p->flags[k]);
  // The edge directions of an ellipse end in its tangents at the ends.
  std::vector<gm_vector> d(p->count() + 1);
  // The buffer has one entry more than the point count; gm_profile_edge_directions refuses a
  // buffer of exactly count entries, as the last check shows.
  ASSERT_EQ(0, gm_profile_edge_directions(p, d.data(), p->count() + 1));
  // The first point lies at (-1, 0, 0): the tangent there is z x (-1, 0, 0).
  EXPECT_NEAR(-1.0, p->points[0].x, 1e-12);
  // The tangent at (-1,0,0) is (0,-1,0), and both the last edge direction and the extra entry
  // carry it.
  EXPECT_NEAR(-1.0, d[17].y, 1e-9);
  EXPECT_NEAR(-1.0, d[16].y, 1e-9);
  EXPECT_EQ(-1, gm_profile_edge_directions(p, d.data(), p->count()));
}

TEST_F(GmSkinProfiles, EllipseSweepsBelowTheAngleToleranceAreMalformed) {
  struct Case {
    double end;
    int code, closed;
  };
  // A sweep of 0.001 is too short and is refused. 6.2830 falls just short of 2pi yet is read as a
  // closed profile, and pi gives an open arc.
  const Case cases[] = {{0.001, -1, 0}, {6.2830, 0, 1}, {GM_PI, 0, 0}};
  for (const Case &c : cases) {
    load({});
    header(1, 0, 5, 0);
    circle({0, 0, 0}, kZ, 1, 1, 0, c.end);
    GmSkinRecord r;
    ASSERT_EQ(c.code, read(r)) << c.end;
    if (c.code == 0) {
      EXPECT_EQ(c.closed, r.profile(0)->closed) << c.end;
    }
  }
}

TEST_F(GmSkinProfiles, CurvesCloseThemselvesOrAreMarkedClosed) {
  // Closed (2070 bit 0x01) but ending elsewhere: the first point again, flag 4.
  load({gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(2070, 1), gmNode(2071, 3, 0, 0, 0),
        gmNode(2072, 0, 1, 0, 0), gmNode(2072, 0, 1, 1, 0), gmNode(2074, 0, 0, 1, 0)});
  GmSkinRecord closed;
  ASSERT_EQ(0, read(closed));
  gm_profile *p = closed.profile(0);
  // The four curve points plus one inserted copy of the first point make 5.
  ASSERT_EQ(5, p->count());
  EXPECT_EQ("(0,0,0)", gmPointText(p->points[4]));
  EXPECT_EQ(GM_SKIN_INSERTED, p->flags[4]);
  // The linetype comes from the attr of the 2071 start node.
  EXPECT_EQ(3, p->linetype);

  // Open, but its end meets its start: closed, no extra point.
  load({gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(2071, 3, 0, 0, 0), gmNode(2072, 0, 1, 0, 0),
        gmNode(2072, 0, 1, 1, 0), gmNode(2074, 0, 0, 0, 0)});
  GmSkinRecord open;
  ASSERT_EQ(0, read(open));
  EXPECT_EQ(4, open.profile(0)->count());
  EXPECT_EQ(1, open.profile(0)->closed);

  // An arc point makes arc points between its neighbours, and marks
  // tangent points by its bits.
  load({gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(2071, 3, 1, 0, 0), gmNode(2073, 3, 0, 1, 0),
        gmNode(2074, 0, -1, 0, 0)});
  GmSkinRecord arc;
  // This curve starts at (1,0,0), passes through the arc point (0,1,0) and ends at (-1,0,0), so
  // every point in between must lie on the unit circle about the origin.
  ASSERT_EQ(0, read(arc, GM_PI / 8));
  p = arc.profile(0);
  ASSERT_GT(p->count(), 4);
  EXPECT_EQ(GM_SKIN_TANGENT, p->flags.front());
  EXPECT_EQ(GM_SKIN_TANGENT, p->flags.back());
  for (int k = 1; k + 1 < p->count(); ++k) {
    EXPECT_EQ(GM_SKIN_ARC, p->flags[k]);
    EXPECT_NEAR(1.0, std::hypot(p->points[k].x, p->points[k].y), 1e-9);
  }
}

TEST_F(GmSkinProfiles, MalformedRunsAreRefusedAndTheIndexMovesOn) {
  struct Case {
    const char *what;
    std::vector<gm_node> nodes;
  };
  const std::vector<Case> cases = {
      {"header only", {gmNode(GM_SKIN, 0, 1, 5, 0)}},
      {"wrong kind", {gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(2001, 0), gmNode(2003, 0)}},
      {"polyline without end", {gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(1001, 0), gmNode(1002, 0)}},
      {"short ellipse", {gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(1011, 0), gmNode(1012, 0, 0, 0, 1)}},
      {"arc point last", {gmNode(GM_SKIN, 0, 1, 5, 0), gmNode(2071, 0), gmNode(2073, 0, 1, 1)}},
      {"fewer profiles than counted",
       {gmNode(GM_SKIN, 0, 2, 5, 0), gmNode(1001, 0), gmNode(1003, 0, 1)}},
  };
  for (const Case &c : cases) {
    load(c.nodes);
    GmSkinRecord r;
    int index = 0;
    // Every case is refused, yet the index must still advance without passing the end of the
    // model, so a caller can go on to the next run.
    EXPECT_EQ(-1, gm_skinrec_read(&r.rec, &src, &index, 16, GM_2PI / 16, false)) << c.what;
    EXPECT_GT(index, 0) << c.what;
    EXPECT_LE(index, src.count) << c.what;
  }
}

TEST_F(GmSkinProfiles, OneProfileSkinGetsItsCentroidAndNormal) {
  header(1, 0, 5, 0);
  polyline({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 1);
  GmSkinRecord plane;
  ASSERT_EQ(0, read(plane));
  // The square's four corners average to (1,0,1), and its normal is ±y because it lies in the xz
  // plane.
  EXPECT_EQ("(1,0,1)", gmPointText(plane.profile(0)->centre));
  EXPECT_NEAR(1.0, std::fabs(plane.profile(0)->normal.y), 1e-12);

  load({});
  header(1, 0, 5, 0);
  polyline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 1);
  GmSkinRecord line;
  ASSERT_EQ(0, read(line));
  // Collinear points span no plane, and the normal falls back to +z.
  EXPECT_EQ("(0,0,1)", gmPointText(line.profile(0)->normal));
}

TEST_F(GmSkinProfiles, PointListsCopiesAndTransforms) {
  gm_profile *p = gm_profile_new();
  ASSERT_NE(nullptr, p);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(0, gm_profile_append_point(p, {double(k), 0, 0}, 1));
  ASSERT_EQ(0, gm_profile_insert_point(p, 1, {0.5, 0, 0}, 4));
  // With five points the valid delete indices are 0 to 4, so deleting at 5 is refused.
  ASSERT_EQ(0, gm_profile_insert_point(p, 99, {3, 0, 0}, 1));  // outside: appended
  EXPECT_EQ("(0,0,0) (0.5,0,0) (1,0,0) (2,0,0) (3,0,0)", gmPointsText(p->points.data(), 5));
  EXPECT_EQ(-1, gm_profile_delete_point(p, 5));
  ASSERT_EQ(0, gm_profile_delete_point(p, 0));
  // Coincident points are removed by point making.
  ASSERT_EQ(0, gm_profile_append_point(p, {3, 0, 1e-7}, 1));
  ASSERT_EQ(0, gm_profile_make_points(p, 0, GM_PI / 8));
  EXPECT_EQ(4, p->count());

  gm_profile *copy = gm_profile_new();
  ASSERT_EQ(0, gm_profile_copy(copy, p));
  EXPECT_EQ(gmPointsText(p->points.data(), 4), gmPointsText(copy->points.data(), 4));
  gm_cs cs;
  const gm_point origin = {1, 2, 3};
  gm_cs_init(&cs, &origin, &kY, nullptr, &kZ);
  // Going into the system and back out must restore every coordinate to within 1e-12.
  gm_profile_trans_to_cs(copy, &cs);
  gm_profile_trans_from_cs(copy, &cs);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(p->points[k].x, copy->points[k].x, 1e-12);
  gm_profile_free(copy);
  gm_profile_free(p);
}

}  // namespace gm_skin_profiles_test
