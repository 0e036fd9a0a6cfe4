/*
 * Tests the design-plane search and the conversion of one profile object into a profile curve.
 * Planes are compared as "direction offset normal" text, and points as "type value position hosts
 * variable" text. ProfileModel builds a stream holding a single profile with id 1. curveOf reads
 * and updates that model before calling qm_feature_curve, and its result of 99 means the read or
 * update failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "qm_feature_internal.h"
#include "qm_profile_curve.h"
#include "qm_record_array.h"
#include "qm_solid_testutil.h"
#include "qm_stream_testutil.h"
#include "qm_update.h"

namespace qm_feature_planes_test {

// A design plane's direction, offset and normal: "2 250 (0,0,1)".
std::string planeText(const CPkrDsgPlane *p) {
  if (!p) return "none";
  char buf[120];
  // Direction ids print as numbers; from newPlane, 0 is YZ, 1 is XZ, 2 is XY and 3 is by normal.
  std::snprintf(buf, sizeof buf, "%d %.2f", static_cast<int>(p->directionId()), p->offsetValue());
  return buf + std::string(" ") + qmPointText(p->wcsNormal());
}

long search(CPemloxRfa &rfa, double x, double y, double z, double nx, double ny, double nz) {
  // An empty referring list leaves only the world-plane steps of the search.
  CInt32Array none;
  return qm_feature_plane_search(rfa, none, CGmPoint(x, y, z), CGmVector(nx, ny, nz));
}

TEST(FeaturePlanes, ProfilesWithinTheToleranceShareOneWorldPlane) {
  CPemloxRfa rfa;
  rfa.initPlaneDistTolerance(0.5);
  rfa.initNextId(501);
  // z = 250.3 lies 0.3 from plane 501, within the 0.5 tolerance. z = 251 lies 1 away and makes
  // plane 502, which then also serves the opposite normal.
  EXPECT_EQ(501, search(rfa, 0, 0, 250, 0, 0, 1));
  EXPECT_EQ("2 250.00 (0,0,1)", planeText(rfa.dsgPlanePtr(501)));
  EXPECT_EQ(501, search(rfa, 10, 20, 250.3, 0, 0, 1));
  EXPECT_EQ(502, search(rfa, 0, 0, 251, 0, 0, 1));
  EXPECT_EQ("2 251.00 (0,0,1)", planeText(rfa.dsgPlanePtr(502)));
  EXPECT_EQ(502, search(rfa, 0, 0, 251, 0, 0, -1));  // opposite normals share it
}

TEST(FeaturePlanes, NewPlanesFaceThePositiveAxisOrAwayFromTheOrigin) {
  // An axis normal of either sign gives the positive axis with a signed offset. A slanted normal
  // is turned to face away from the origin, except when the plane passes through the origin
  // (offset 0), where it is kept as given.
  struct Case {
    double p[3], n[3];
    const char *plane;
  } cases[] = {
      {{0, 0, 100}, {0, 0, -1}, "2 100.00 (0,0,1)"},
      {{-40, 3, 0}, {-1, 0, 0}, "0 -40.00 (1,0,0)"},
      {{0, 12, 0}, {0, 2, 0}, "1 12.00 (0,1,0)"},
      {{50, 50, 0}, {1, 1, 0}, "3 70.71 (0.707107,0.707107,0)"},
      {{50, 50, 0}, {-1, -1, 0}, "3 70.71 (0.707107,0.707107,0)"},
      {{0, 0, 0}, {-1, -1, 0}, "3 0.00 (-0.707107,-0.707107,0)"},
  };
  for (const Case &c : cases) {
    CPemloxRfa rfa;
    const long id = search(rfa, c.p[0], c.p[1], c.p[2], c.n[0], c.n[1], c.n[2]);
    EXPECT_EQ(c.plane, planeText(rfa.dsgPlanePtr(id))) << c.plane;
    // Planes made by the search report isPinned(), which lets later searches reuse them.
    EXPECT_TRUE(rfa.dsgPlanePtr(id)->isPinned());
  }
}

TEST(FeaturePlanes, AReferringPlaneWithin15DegreesIsTakenOutOfTheList) {
  CPemloxRfa rfa;
  rfa.initNextId(100);
  for (long id : {8L, 9L}) {
    CPkrDsgPlane plane;
    plane.setId(id);
    // Plane 8 is tilted 20 degrees from +z and plane 9 170 degrees, that is 10 degrees from
    // antiparallel. Id 5 has no plane and is skipped, so 9 is taken and removed from the list.
    const double a = (id == 8 ? 20 : 170) * 3.14159265358979 / 180;
    plane.initPlaneGeometry(CGmPoint(), CGmVector(0, std::sin(a), std::cos(a)));
    rfa.addCopyOfDsgPlane(plane);
  }
  CInt32Array referring;
  for (long id : {5L, 8L, 9L}) referring.append(id);
  EXPECT_EQ(9, qm_feature_plane_search(rfa, referring, CGmPoint(0, 0, 7), CGmVector(0, 0, 1)));
  ASSERT_EQ(2, referring.length());
  EXPECT_EQ(5, referring.valueAt(0));
  EXPECT_EQ(8, referring.valueAt(1));
  // A plane 20 degrees off is no sketch plane; a free one is made.
  CInt32Array only8;
  only8.append(8L);
  // With only plane 8 listed, nothing qualifies, so a new plane takes id 100 and 8 stays in the
  // list.
  EXPECT_EQ(100, qm_feature_plane_search(rfa, only8, CGmPoint(0, 0, 7), CGmVector(0, 0, 1)));
  EXPECT_EQ(1, only8.length());
}

// A model of one profile (id 1), updated.
struct ProfileModel {
  QmSolidStream f;
  // Binds to the stream inside f, which is built first because it is declared first.
  QmStream &s = f.s;
  QmRecord *r;
  ProfileModel(const std::vector<QmCorner> &corners, short kind, short outline) {
    r = &f.profile(1, corners, kind, outline);
  }
};

// "type value variable (x,y,z) hosts" of each point, joined by " | ".
std::string pointsText(const CPkrProfileCurve *curve) {
  if (!curve) return "no curve";
  std::string out;
  for (const CPkrProfilePoint *p = curve->firstPoint(); p; p = p->next()) {
    char buf[60];
    // %g prints values compactly, as 10 rather than 10.000000.
    std::snprintf(buf, sizeof buf, "%d %g ", static_cast<int>(p->ptyId()), p->value());
    out += (out.empty() ? "" : " | ") + std::string(buf) + qmPointText(p->pos());
    for (int i = 0; i < p->hostPlaneIds().length(); ++i) {
      out += " h" + std::to_string(p->hostPlaneIds().valueAt(i));
    }
    if (p->hasVariable()) out += " v";
  }
  return out;
}

int curveOf(ProfileModel &pm, CPemloxRfa &rfa) {
  QmReadModel model(pm.s);
  // 99 keeps a read or update failure apart from the converter's own results, 0 and -3.
  if (!model.m || qm_update_model(model.m) != 0) return 99;
  return qm_feature_curve(rfa, model.m, model.object(1));
}

// Corner kinds: 0 rounded, 2 sharp.
std::vector<QmCorner> square(unsigned char kind) {
  // A 100 by 100 square at z = 250. The fifth field is the corner value, used below as a radius of
  // 10.
  return {{kind, 0, 0, 250, 10, 0},
          {kind, 100, 0, 250, 10, 0},
          {kind, 100, 100, 250, 10, 0},
          {kind, 0, 100, 250, 10, 0}};
}

TEST(FeatureCurves, RoundedCornersGiveThreePointsEachAndSharpOnesOne) {
  ProfileModel rounded(square(0), 0, QM_OUTLINE_CLOSED);
  CPemloxRfa rfa;
  rfa.initPlaneDistTolerance(0.5);
  rfa.initNextId(501);
  ASSERT_EQ(0, curveOf(rounded, rfa));
  const CPkrProfileCurve *curve = rfa.curvePtr(1);
  ASSERT_NE(nullptr, curve);
  // Four rounded corners give 4 * 3 = 12 points. The arc point of corner 0 lies at 10 - 10/sqrt(2)
  // = 2.92893, and its tangent start (0,10) comes first.
  EXPECT_EQ(12, curve->nPoints());
  EXPECT_EQ("0 0 (0,10,250) | 1 10 (2.92893,2.92893,250) | 0 0 (10,0,250)",
            pointsText(curve).substr(0, 60));
  EXPECT_EQ(501, curve->sketchPlaneId());
  EXPECT_TRUE(curve->isClosed());
  EXPECT_EQ(0, curve->width());

  ProfileModel sharp(square(2), 0, QM_OUTLINE_CLOSED);
  // The second square lies at the same z, so plane 501 is reused and no 502 appears.
  ASSERT_EQ(0, curveOf(sharp, rfa));  // the same plane at z = 250
  const CPkrProfileCurve *second = rfa.curvePtr(1)->next();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("0 0 (0,0,250) | 0 0 (100,0,250) | 0 0 (100,100,250) | 0 0 (0,100,250)",
            pointsText(second));
  EXPECT_EQ(501, second->sketchPlaneId());
  EXPECT_EQ(nullptr, rfa.dsgPlanePtr(502));
}

TEST(FeatureCurves, ACircleCarriesItsDiameterOnTheCentre) {
  ProfileModel circle({{2, 5, 5, 0, 100, 0}}, QM_PROFILE_CIRCLE, 0);
  // Sets QM_DIM_DIAMETER in the profile record.
  circle.r->i16(1133, QM_DIM_DIAMETER);
  CPemloxRfa rfa;
  ASSERT_EQ(0, curveOf(circle, rfa));
  const CPkrProfileCurve *curve = rfa.curvePtr(1);
  ASSERT_NE(nullptr, curve);
  EXPECT_TRUE(curve->isCircle());
  EXPECT_TRUE(curve->dimIsDiameter());
  // A circle has only its centre: type 3, value 100.
  EXPECT_EQ("3 100 (5,5,0)", pointsText(curve));
  EXPECT_EQ(0, curve->nPolygonCorners());
}

TEST(FeatureCurves, ARectangleCarriesLengthOnTheCentreAndWidthOnItsFirstCorner) {
  ProfileModel rect({{2, 10, 0, 0, 40, 0}, {2, 0, 0, 0, 20, 0}}, QM_PROFILE_RECTANGLE, QM_OUTLINE_CLOSED);
  CPemloxRfa rfa;
  ASSERT_EQ(0, curveOf(rect, rfa));
  const CPkrProfileCurve *curve = rfa.curvePtr(1);
  ASSERT_NE(nullptr, curve);
  EXPECT_TRUE(curve->isRectangle());
  // A rectangle has the centre plus four corners. The centre carries the length 40, the first
  // corner the width 20, and the others 0.
  ASSERT_EQ(5, curve->nPoints());
  EXPECT_EQ(3, curve->firstPoint()->ptyId());
  EXPECT_EQ(40, curve->firstPoint()->value());
  EXPECT_EQ(20, curve->firstPoint()->next()->value());
  EXPECT_EQ(0, curve->firstPoint()->next()->next()->value());
}

TEST(FeatureCurves, CornerCountsThatDifferStopWithMinus3) {
  ProfileModel pm(square(2), 0, QM_OUTLINE_CLOSED);
  QmReadModel model(pm.s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, qm_update_model(model.m));
  auto *profile = reinterpret_cast<qm_profile_curve *>(model.object(1));
  // Emptying the corners leaves 4 stored corners against 0 corners, so the conversion stops with
  // -3 and adds nothing.
  qm_record_array_empty(&profile->corners);
  CPemloxRfa rfa;
  EXPECT_EQ(-3, qm_feature_curve(rfa, model.m, model.object(1)));
  EXPECT_EQ(nullptr, rfa.firstProfileCurve());
}

// Plane 5 runs parallel to the profile and becomes its sketch plane; plane
// 6 (x = 0) pins corners 0 and 3 and adjusts the points there.
TEST(FeatureCurves, AParallelPinningPlaneIsTheSketchPlaneNotAHost) {
  ProfileModel pm(square(0), 0, QM_OUTLINE_CLOSED);
  // The two model planes match the ids of the design planes added to rfa below. Plane 5 is
  // parallel and becomes the sketch plane, so it is no host. Plane 6 pins corners 0 and 3, so only
  // the tangent points on the edge between them get h6.
  pm.s.add("DV", "000005").i16(1150, 2).f32(1304, 250).i32(1202, {1, 1}).i16(1102, {0, 1});
  pm.s.add("DV", "000006").i16(1150, 0).f32(1304, 0).i32(1202, {1, 1}).i16(1102, {0, 3});
  CPemloxRfa rfa;
  for (long id : {5L, 6L}) {
    CPkrDsgPlane plane;
    plane.setId(id);
    plane.setNormal(id == 5 ? CGmVector(0, 0, 1) : CGmVector(1, 0, 0));
    rfa.addCopyOfDsgPlane(plane);
  }
  ASSERT_EQ(0, curveOf(pm, rfa));
  const CPkrProfileCurve *curve = rfa.curvePtr(1);
  ASSERT_NE(nullptr, curve);
  EXPECT_EQ(5, curve->sketchPlaneId());
  EXPECT_EQ(
      "0 0 (0,10,250) h6 | 1 10 (2.92893,2.92893,250) | 0 0 (10,0,250) | "
      "0 0 (90,0,250) | 1 10 (97.0711,2.92893,250) | 0 0 (100,10,250) | "
      "0 0 (100,90,250) | 1 10 (97.0711,97.0711,250) | 0 0 (90,100,250) | "
      "0 0 (10,100,250) | 1 10 (2.92893,97.0711,250) | 0 0 (0,90,250) h6",
      pointsText(curve));
}

}  // namespace qm_feature_planes_test
