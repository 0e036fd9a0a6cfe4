// Polygon-area engine and classes: contours, Boolean operations of point
// lists and of areas with holes, merging, and the triangle face model.
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGmPolyArea.h"
#include "CGmModel.h"
#include "gm_model.h"
#include "gm_polyarea.h"
#include "gm_testutil.h"

namespace gm_polyarea_test {

// A point list of {x, y} pairs.
typedef std::vector<std::vector<double>> Pts;

CGmPointArray pointsOf(const Pts &pts) {
  CGmPointArray a;
  // Each point needs at least two numbers, and z is set to 0.
  for (const std::vector<double> &p : pts) a.append(CGmPoint(p[0], p[1], 0));
  return a;
}

// Reversing the order flips the orientation. pts is taken by value, so the caller's list is
// untouched.
Pts reversed(Pts pts) {
  std::reverse(pts.begin(), pts.end());
  return pts;
}

// The corners run counter-clockwise from (x0, y0).
Pts rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Pts shifted(const Pts &pts, double dx, double dy) {
  Pts out = pts;
  for (std::vector<double> &p : out) {
    p[0] += dx;
    p[1] += dy;
  }
  return out;
}

// Signed plan area of a point list (positive counter-clockwise).
double signedArea(const CGmPointArray &a) {
  // This is the shoelace sum: the unit square gives 2, halved to 1.
  double s = 0;
  for (int i = 0; i < a.length(); ++i) {
    const CGmPoint p = a[i], q = a[(i + 1) % a.length()];
    s += p.x * q.y - q.x * p.y;
  }
  return s / 2;
}

// "area/vertices" of each result area, holes as "+h<vertices>", the areas in
// the text order of their plan areas; borders must run counter-clockwise and
// holes clockwise.
std::string summary(const CGmPolyAreaArray &r) {
  std::vector<std::string> parts;
  for (int i = 0; i < r.length(); ++i) {
    char text[64];
    // %.4g prints 1.75 as "1.75" and 142 as "142". "cw" is added for a border whose signed area is
    // zero or negative.
    snprintf(text, sizeof text, "%.4g/%d", r[i].areaXy(), r[i].border().length());
    std::string s = text;
    if (signedArea(r[i].border()) <= 0) s += "cw";
    for (int h = 0; h < r[i].holes().length(); ++h) {
      s += "+h" + std::to_string(r[i].holes()[h].length());
      if (signedArea(r[i].holes()[h]) >= 0) s += "ccw";
    }
    parts.push_back(s);
  }
  // Sorting the text makes the summary independent of the order of the areas, so "15/4" sorts
  // before "4/4".
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (const std::string &p : parts) out += (out.empty() ? "" : " ") + p;
  // "-" stands for an empty result, as the cases that expect no areas use it.
  return out.empty() ? "-" : out;
}

class GmPolyArea : public GmKernelTest {};

// ---- Boolean operations of two point lists

struct BooleanCase {
  const char *name;
  Pts a, b;
  int type;  // 1 intersection, 2 union, 3 difference
  // The case named apart-empty passes 0x100 and expects no areas where the plain union gives two
  // squares.
  int flags;
  // The expected return code of the call.
  int rc;
  const char *expected;
};

CGmPolyAreaArray::retValue run(CGmPolyAreaArray &r, const Pts &a, const Pts &b, int type,
                               int flags) {
  const CGmPointArray pa = pointsOf(a), pb = pointsOf(b);
  // Any type other than 1 or 2 falls through to difference.
  if (type == 1) return r.intersectionOf(pa, pb, flags);
  if (type == 2) return r.unionOf(pa, pb, flags);
  return r.differenceOf(pa, pb, flags);
}

const Pts kUnit = rect(0, 0, 1, 1);

// Offset squares overlap in 0.5 by 0.5, giving 0.25 with 4 vertices. Their union is 1 + 1 - 0.25 =
// 1.75 with 8 vertices, and the difference is the L of 0.75 with 6 vertices. The cross gives 3 + 3
// - 1 = 5 with 12 vertices.
const BooleanCase kBooleanCases[] = {
    {"offset squares intersect", kUnit, shifted(kUnit, 0.5, 0.5), 1, 0, 0, "0.25/4"},
    {"offset squares unite", kUnit, shifted(kUnit, 0.5, 0.5), 2, 0, 0, "1.75/8"},
    {"offset squares subtract", kUnit, shifted(kUnit, 0.5, 0.5), 3, 0, 0, "0.75/6"},
    {"shared side unites", kUnit, shifted(kUnit, 1, 0), 2, 0, 0, "2/4"},
    {"shared side intersects", kUnit, shifted(kUnit, 1, 0), 1, 0, 0, "-"},
    {"covered square subtracts", kUnit, rect(-1, -1, 2, 2), 3, 0, 0, "-"},
    {"far squares unite", kUnit, shifted(kUnit, 5, 0), 2, 0, 0, "1/4 1/4"},
    {"far squares unite apart-empty", kUnit, shifted(kUnit, 5, 0), 2, 0x100, 0, "-"},
    {"far squares intersect", kUnit, shifted(kUnit, 5, 0), 1, 0, 0, "-"},
    {"far squares subtract", kUnit, shifted(kUnit, 5, 0), 3, 0, 0, "1/4"},
    {"inner square unites", rect(0, 0, 4, 4), rect(1, 1, 2, 2), 2, 0, 0, "16/4"},
    {"inner square subtracts", rect(0, 0, 4, 4), rect(1, 1, 2, 2), 3, 0, 0, "15/4+h4"},
    {"inner square intersects", rect(0, 0, 4, 4), rect(1, 1, 2, 2), 1, 0, 0, "1/4"},
    {"cross unites", rect(0, 1, 3, 2), rect(1, 0, 2, 3), 2, 0, 0, "5/12"},
    {"cross intersects", rect(0, 1, 3, 2), rect(1, 0, 2, 3), 1, 0, 0, "1/4"},
    {"cross subtracts", rect(0, 1, 3, 2), rect(1, 0, 2, 3), 3, 0, 0, "1/4 1/4"},
    {"two-point operand", {{0, 0}, {1, 0}}, kUnit, 2, 0, 1, "-"},
};

class GmPolyAreaBoolean : public GmKernelTest, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(GmPolyAreaBoolean, GivesTheExpectedAreas) {
  const BooleanCase &c = GetParam();
  CGmPolyAreaArray r;
  // r is reused across calls, so each call must leave only its own result for summary to match.
  EXPECT_EQ(c.rc, run(r, c.a, c.b, c.type, c.flags));
  EXPECT_EQ(c.expected, summary(r));
  // The orientation in which the operands are given does not matter.
  EXPECT_EQ(c.rc, run(r, reversed(c.a), reversed(c.b), c.type, c.flags));
  EXPECT_EQ(c.expected, summary(r)) << "operands reversed";
  EXPECT_EQ(c.rc, run(r, c.a, reversed(c.b), c.type, c.flags));
  EXPECT_EQ(c.expected, summary(r)) << "second operand reversed";
  // Difference is not symmetric, so swapping the operands is skipped for it.
  if (c.type != 3) {  // intersection and union are symmetric
    EXPECT_EQ(c.rc, run(r, c.b, c.a, c.type, c.flags));
    EXPECT_EQ(c.expected, summary(r)) << "operands swapped";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GmPolyAreaBoolean, ::testing::ValuesIn(kBooleanCases),
                         [](const ::testing::TestParamInfo<BooleanCase> &info) {
                           std::string name = info.param.name;
                           // Characters other than letters and digits become '_', as in
                           // "offset_squares_intersect", to form valid test names.
                           for (char &ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// n points alternating between radius 10 and radius r, turned by `turn`.
Pts star(int n, double r, double turn) {
  Pts pts;
  for (int i = 0; i < n; ++i) {
    // 6.283185307179586 is 2 pi, so the n points are evenly spaced. Even i lie at radius 10 and
    // odd i at radius r.
    const double t = turn + 6.283185307179586 * i / n;
    pts.push_back({(i % 2 ? r : 10.0) * cos(t), (i % 2 ? r : 10.0) * sin(t)});
  }
  return pts;
}

// Stars whose spikes cross each other many times: the union, intersection
// and differences must account for the plan area exactly (up to rounding):
// |A u B| + |A n B| = |A| + |B| and |A - B| = |A| - |A n B|.
TEST_F(GmPolyArea, StarOperationsAddUp) {
  struct {
    int n;
    double r, turn;
  } cases[] = {{40, 6, 0.05}, {200, 7, 3.14159265358979 / 200}, {1000, 9.9, 0.001}};
  for (const auto &c : cases) {
    const Pts a = star(c.n, c.r, 0), b = star(c.n, c.r, c.turn);
    CGmPolyAreaArray u, x, d1, d2, single;
    ASSERT_EQ(0, run(u, a, b, 2, 0));
    ASSERT_EQ(0, run(x, a, b, 1, 0));
    ASSERT_EQ(0, run(d1, a, b, 3, 0));
    ASSERT_EQ(0, run(d2, b, a, 3, 0));
    // b is a turned copy of a, so |B| = |A| and the sum check uses 2 * areaA.
    ASSERT_EQ(0, single.createFrom(pointsOf(a), 0));
    const double areaA = single.areaXy();
    // The stars share their core, so the union is one area.
    EXPECT_EQ(1, u.length()) << c.n;
    EXPECT_NEAR(2 * areaA, u.areaXy() + x.areaXy(), 1e-6) << c.n;
    EXPECT_NEAR(areaA - x.areaXy(), d1.areaXy(), 1e-6) << c.n;
    EXPECT_NEAR(areaA - x.areaXy(), d2.areaXy(), 1e-6) << c.n;
    // The intersection must be more than half of a star but less than all of it.
    EXPECT_GT(x.areaXy(), 0.5 * areaA) << c.n;
    EXPECT_LT(x.areaXy(), areaA - 1e-3) << c.n;
  }
}

TEST_F(GmPolyArea, OffsetSquaresDifferenceSwappedGivesTheOtherL) {
  CGmPolyAreaArray r;
  // The shifted square minus the unit square is the L spanning (0.5,0.5) to (1.5,1.5), with an
  // area of 1 - 0.25.
  ASSERT_EQ(0, run(r, shifted(kUnit, 0.5, 0.5), kUnit, 3, 0));
  EXPECT_EQ("0.75/6", summary(r));
  // The L keeps the far corner of the shifted square.
  bool farCorner = false;
  for (int i = 0; i < r[0].border().length(); ++i)
    farCorner |= r[0].border()[i].x == 1.5 && r[0].border()[i].y == 1.5;
  EXPECT_TRUE(farCorner);
}

TEST_F(GmPolyArea, SharedSideUnionIsTheRectangle) {
  CGmPolyAreaArray r;
  ASSERT_EQ(0, run(r, kUnit, shifted(kUnit, 1, 0), 2, 0));
  ASSERT_EQ(1, r.length());
  CGmPoint lo, hi;
  // A box from (0,0) to (2,1) shows the shared side at x = 1 is gone.
  r[0].border().getBoundingBox(lo, hi);
  EXPECT_EQ("(0,0,0)", gmPointText(lo));
  EXPECT_EQ("(2,1,0)", gmPointText(hi));
}

// ---- contours

TEST_F(GmPolyArea, LoadDropsNearDuplicatesAndTheClosingPoint) {
  // (1, 0.000001) nearly repeats (1, 0), and the last (0, 0) repeats the first, so 4 vertices are
  // expected.
  const CGmPointArray pts = pointsOf({{0, 0}, {1, 0}, {1, 0.000001}, {1, 1}, {0, 1}, {0, 0}});
  int counter = 1;
  gm_polyarea_contour c;
  ASSERT_EQ(0, gm_polyarea_contour_load(&c, pts, &counter));
  ASSERT_EQ(4, c.count());
  // The expected ids 1, 2, 4, 5 and the counter of 7 say load uses one id per input point (six
  // points, from 1 to 7) and the dropped points' ids 3 and 6 go unused.
  EXPECT_EQ(1, c.v[0].id);
  EXPECT_EQ(2, c.v[1].id);
  EXPECT_EQ(4, c.v[2].id);
  EXPECT_EQ(5, c.v[3].id);
  EXPECT_EQ(7, counter);
  // The expected orientation is -1 for this counter-clockwise list and 1 after reversing it.
  EXPECT_EQ(-1, gm_polyarea_contour_orientation(&c));
  gm_polyarea_contour_reverse(&c);
  EXPECT_EQ(1, c.orientation);
}

TEST_F(GmPolyArea, DegenerateLoadsAnswerOne) {
  int counter = 1;
  gm_polyarea_contour c;
  // Three collinear points and two points both fail with 1.
  EXPECT_EQ(1, gm_polyarea_contour_load(&c, pointsOf({{0, 0}, {1, 1}, {2, 2}}), &counter));
  EXPECT_EQ(1, gm_polyarea_contour_load(&c, pointsOf({{0, 0}, {1, 1}}), &counter));
}

// (1,1) appears twice, at indices 1 and 4, where the ring touches itself.
const Pts kBowTie = {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}};

TEST_F(GmPolyArea, SelfTouchingRingSharesTheTouchingId) {
  int counter = 1;
  gm_polyarea_contour c;
  ASSERT_EQ(0, gm_polyarea_contour_load(&c, pointsOf(kBowTie), &counter));
  ASSERT_EQ(6, c.count());
  EXPECT_TRUE(c.selfTouching);
  EXPECT_EQ(5, c.v[1].id);
  EXPECT_EQ(5, c.v[4].id);
}

TEST_F(GmPolyArea, ClassifyAgainstTheUnitSquare) {
  int counter = 1;
  gm_polyarea_contour c;
  ASSERT_EQ(0, gm_polyarea_contour_load(&c, pointsOf(kUnit), &counter));
  // Expected classes are 1 on a corner or edge, 2 inside and 0 outside.
  EXPECT_EQ(1, gm_polyarea_contour_classify(c, gm_point{1, 1, 0}, false));
  EXPECT_EQ(1, gm_polyarea_contour_classify(c, gm_point{0.5, 0, 0}, false));
  EXPECT_EQ(2, gm_polyarea_contour_classify(c, gm_point{0.5, 0.5, 0}, false));
  EXPECT_EQ(0, gm_polyarea_contour_classify(c, gm_point{1.5, 0.5, 0}, false));
}

TEST_F(GmPolyArea, CuttingOffsetSquaresSharesTwoFreshIds) {
  int counter = 1;
  gm_polyarea_contour a, b;
  ASSERT_EQ(0, gm_polyarea_contour_load(&a, pointsOf(kUnit), &counter));
  ASSERT_EQ(0, gm_polyarea_contour_load(&b, pointsOf(shifted(kUnit, 0.5, 0.5)), &counter));
  // The squares cross at (1, 0.5) and (0.5, 1), so each gains two vertices and goes from 4 to 6.
  ASSERT_TRUE(gm_polyarea_contours_intersect(&a, &b, &counter));
  ASSERT_EQ(6, a.count());
  ASSERT_EQ(6, b.count());
  std::vector<int> newA, newB;
  for (const gm_polyarea_contour *c : {&a, &b})
    for (const gm_polyarea_vertex &v : c->v) {
      // The eight loaded points used ids 1 to 8, so higher ids are cut points. Both contours must
      // hold 9 and 10 with class 1, on the boundary.
      if (v.id <= 8) continue;
      (c == &a ? newA : newB).push_back(v.id);
      EXPECT_EQ(1, v.cls);
    }
  std::sort(newA.begin(), newA.end());
  std::sort(newB.begin(), newB.end());
  EXPECT_EQ((std::vector<int>{9, 10}), newA);
  EXPECT_EQ(newA, newB);
}

TEST_F(GmPolyArea, BoxesThatTouchOverlapOnlyWithTheTouchingFlag) {
  int counter = 1;
  gm_polyarea_contour a, b;
  gm_polyarea_contour_load(&a, pointsOf(kUnit), &counter);
  gm_polyarea_contour_load(&b, pointsOf(shifted(kUnit, 1, 0)), &counter);
  // The squares share the side x = 1, so they overlap only when touching counts.
  EXPECT_TRUE(gm_polyarea_contours_overlap(&a, &b, true));
  EXPECT_FALSE(gm_polyarea_contours_overlap(&a, &b, false));
}

// ---- the classes

TEST_F(GmPolyArea, CreateFromSplitsABowTieIntoTwoTriangles) {
  CGmPolyAreaArray r;
  EXPECT_EQ(CGmPolyAreaArray::retOk, r.createFrom(pointsOf(kBowTie), 0));
  // The bow tie splits into the triangles (0,0),(1,1),(0,2) and (2,0),(2,2),(1,1), each with base
  // 2 and height 1, for an area of 1.
  EXPECT_EQ("1/3 1/3", summary(r));
  EXPECT_EQ(CGmPolyAreaArray::retOk, r.createFrom(pointsOf(reversed(kBowTie)), 0));
  EXPECT_EQ("1/3 1/3", summary(r));
}

TEST_F(GmPolyArea, CreateFromOrientsAndRejectsTwoPoints) {
  CGmPolyAreaArray r;
  // Clockwise input comes out counter-clockwise, since "cw" is absent.
  EXPECT_EQ(CGmPolyAreaArray::retOk, r.createFrom(pointsOf(reversed(kUnit)), 0));
  EXPECT_EQ("1/4", summary(r));
  EXPECT_EQ(CGmPolyAreaArray::retDegenerate, r.createFrom(pointsOf({{0, 0}, {1, 0}}), 0));
  // A failed createFrom leaves the array empty.
  EXPECT_EQ(0, r.length());
}

CGmPolyArea areaOf(const Pts &border, const std::vector<Pts> &holes = {}) {
  CGmPolyArea a;
  a.setBorder(pointsOf(border));
  for (const Pts &h : holes) a.addHole(pointsOf(h));
  return a;
}

TEST_F(GmPolyArea, AreaXySubtractsHoles) {
  EXPECT_DOUBLE_EQ(96.0, areaOf(rect(0, 0, 10, 10), {rect(4, 4, 6, 6)}).areaXy());
  // A hole larger than the border gives 0, not the 1 - 4 = -3 a plain subtraction would.
  EXPECT_EQ(0.0, areaOf(rect(0, 0, 1, 1), {rect(0, 0, 2, 2)}).areaXy());
}

TEST_F(GmPolyArea, ArrayReadsAndRemovalsOutOfRange) {
  CGmPolyAreaArray r;
  r.addBorderArea(pointsOf(kUnit));
  // An out-of-range index reads as an empty area, and removeAt reports false without changing the
  // array.
  EXPECT_EQ(0, r[-1].border().length());
  EXPECT_EQ(0, r[1].border().length());
  EXPECT_FALSE(r.removeAt(1));
  EXPECT_EQ(1, r.length());
  EXPECT_TRUE(r.removeAt(0));
  EXPECT_EQ(0, r.length());
}

TEST_F(GmPolyArea, AppendThatCannotGrowEmptiesTheArray) {
  CGmPolyAreaArray r;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(r.addBorderArea(pointsOf(kUnit)));
  FailingAllocator failing;
  CGmPolyArea empty;
  // After the failed growth the array is expected to be empty, not to keep its 100 areas.
  EXPECT_FALSE(r.append(empty));  // the 101st area needs a larger table
  EXPECT_EQ(0, r.length());
}

// ---- areas with holes

struct AreaCase {
  const char *name;
  CGmPolyArea a, b;
  int type;  // 1 intersection, 3 difference, 2 union
  const char *expected;
};

std::vector<AreaCase> areaCases() {
  // The overlaps work out as follows. Holes apart gives x from 5 to 10, so 50, with both holes
  // outside it. Holes overlap gives 8x8 = 64 less the shared 1x1 hole, so 63. Keeps the hole gives
  // 50 less 1. Unite gives 15x10 = 150 less two 2x2 holes, so 142.
  return {
      {"holes apart intersect", areaOf(rect(0, 0, 10, 10), {rect(1, 1, 2, 2)}),
       areaOf(rect(5, 0, 15, 10), {rect(12, 1, 13, 2)}), 1, "50/4"},
      {"holes overlap intersect", areaOf(rect(0, 0, 10, 10), {rect(5, 5, 7, 7)}),
       areaOf(rect(2, 2, 12, 12), {rect(6, 6, 8, 8)}), 1, "63/4+h4"},
      {"hole under solid intersect", areaOf(rect(0, 0, 10, 10), {rect(4, 4, 6, 6)}),
       areaOf(rect(-5, -5, 15, 15)), 1, "100/4"},
      {"keeps the hole subtract", areaOf(rect(0, 0, 10, 10), {rect(1, 1, 2, 2)}),
       areaOf(rect(5, -1, 15, 11)), 3, "49/4+h4"},
      {"hole of b stays filled subtract", areaOf(rect(0, 0, 10, 10)),
       areaOf(rect(5, -1, 15, 11), {rect(6, 4, 8, 6)}), 3, "4/4 50/4"},
      {"overlap with holes unite", areaOf(rect(0, 0, 10, 10), {rect(1, 1, 3, 3)}),
       areaOf(rect(5, 0, 15, 10), {rect(12, 1, 14, 3)}), 2, "142/4+h4+h4"},
  };
}

TEST_F(GmPolyArea, AreaOperationsWithHoles) {
  for (const AreaCase &c : areaCases()) {
    CGmPolyAreaArray r;
    CGmPolyAreaArray::retValue rc;
    if (c.type == 1)
      rc = r.intersectionOf(c.a, c.b, 0);
    else if (c.type == 2)
      rc = r.unionOf(c.a, c.b, 0);
    else
      rc = r.differenceOf(c.a, c.b, 0);
    EXPECT_EQ(CGmPolyAreaArray::retOk, rc) << c.name;
    EXPECT_EQ(c.expected, summary(r)) << c.name;
    // Difference is not symmetric, so the swapped run is skipped.
    if (c.type == 3) continue;
    if (c.type == 1)
      r.intersectionOf(c.b, c.a, 0);
    else
      r.unionOf(c.b, c.a, 0);
    EXPECT_EQ(c.expected, summary(r)) << c.name << " swapped";
  }
}

TEST_F(GmPolyArea, MergeOfArrays) {
  struct {
    const char *name;
    std::vector<CGmPolyArea> areas;
    const char *expected;
  } cases[] = {
      {"row with the middle last",
       {areaOf(rect(0, 0, 2, 1)), areaOf(rect(3, 0, 5, 1)), areaOf(rect(1.5, 0, 3.5, 1))},
       "5/4"},
      {"island in a hole",
       {areaOf(rect(0, 0, 10, 10), {rect(2, 2, 8, 8)}), areaOf(rect(4, 4, 6, 6))},
       "4/4 64/4+h4"},
      {"disjoint", {areaOf(rect(0, 0, 1, 1)), areaOf(rect(3, 0, 4, 1))}, "1/4 1/4"},
  };
  for (const auto &c : cases) {
    CGmPolyAreaArray in, r;
    for (const CGmPolyArea &a : c.areas) in.append(a);
    EXPECT_EQ(CGmPolyAreaArray::retOk, r.unionOf(in, 0)) << c.name;
    EXPECT_EQ(c.expected, summary(r)) << c.name;
  }
}

// ---- triangles

double modelArea(const gm_model &m, std::string *problem) {
  double sum = 0;
  // Nodes form triples of kinds 2001, 2002 and 2003. Each triangle adds its signed cross-product
  // area, so clockwise triangles subtract.
  if (m.count % 3 != 0) *problem = "node count not a multiple of 3";
  for (int i = 0; i + 2 < m.count; i += 3) {
    const gm_node &a = m.nodes[i], &b = m.nodes[i + 1], &c = m.nodes[i + 2];
    if (a.kind != 2001 || b.kind != 2002 || c.kind != 2003) *problem = "kinds";
    sum += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

TEST_F(GmPolyArea, QuadrilateralGivesTwoTriangles) {
  CGmModel m;
  // Each node is expected to carry 7 after the slash and z = 2.5. The 4x3 rectangle splits into
  // two triangles of 6 each.
  ASSERT_TRUE(areaOf(rect(0, 0, 4, 3)).createTriangleModel(m, 7, 2.5));
  EXPECT_EQ(
      "2001/7 (4,3,2.5); 2002/7 (0,3,2.5); 2003/7 (0,0,2.5); "
      "2001/7 (0,0,2.5); 2002/7 (4,0,2.5); 2003/7 (4,3,2.5)",
      gmModelText(m));
}

TEST_F(GmPolyArea, TrianglesOfSquaresWithHolesSumTo96) {
  // Each hole is 2x2, so every area is 100 - 4 = 96. The border and hole are always given in
  // opposite orientations.
  const Pts holes[] = {rect(6, 1, 8, 3), rect(4, 3, 6, 5), rect(4, 4, 6, 6)};
  for (const Pts &hole : holes) {
    for (bool cw : {false, true}) {
      CGmModel m;
      const CGmPolyArea area = areaOf(cw ? reversed(rect(0, 0, 10, 10)) : rect(0, 0, 10, 10),
                                      {cw ? hole : reversed(hole)});
      EXPECT_DOUBLE_EQ(96.0, area.areaXy());
      ASSERT_TRUE(area.createTriangleModel(m, 1, 0)) << gmPointText({hole[0][0], hole[0][1], 0});
      std::string problem;
      EXPECT_NEAR(96.0, modelArea(m, &problem), 1e-9) << gmPointText({hole[0][0], hole[0][1], 0});
      EXPECT_EQ("", problem);
      // No triangle covers the centre of the hole.
      for (int i = 0; i + 2 < m.count; i += 3) {
        // The hole's centre is the midpoint of its opposite corners hole[0] and hole[2].
        const double cx = (hole[0][0] + hole[2][0]) / 2, cy = (hole[0][1] + hole[2][1]) / 2;
        int inside = 0;
        for (int k = 0; k < 3; ++k) {
          const gm_node &p = m.nodes[i + k], &q = m.nodes[i + (k + 1) % 3];
          // A count of 3 means the centre lies strictly left of all three edges, that is, inside a
          // counter-clockwise triangle.
          inside += (q.x - p.x) * (cy - p.y) - (q.y - p.y) * (cx - p.x) > 0;
        }
        EXPECT_NE(3, inside) << "triangle " << i / 3 << " covers the hole";
      }
    }
  }
}

TEST_F(GmPolyArea, PolyfaceWriterClosesQuads) {
  gm_polyarea_contour hex;
  for (int i = 0; i < 6; ++i) {
    const double t = i * 3.14159265358979 / 3;
    // Six points on the unit circle, 60 degrees apart, with ids 0 to 5.
    hex.v.push_back(gm_polyarea_vertex{i, cos(t), sin(t), 0, 0});
  }
  gm_model m = {nullptr, 0, 0};
  ASSERT_TRUE(gm_polyarea_write_polyfaces({hex}, &m, 6, 5, 6, true, 0));
  std::string kinds;
  for (int i = 0; i < m.count; ++i)
    kinds += std::to_string(m.nodes[i].kind) + "/" + std::to_string(m.nodes[i].attr) + " ";
  // Eight nodes are expected, two of them carrying 99 as their attribute.
  EXPECT_EQ("2001/5 2002/5 2002/5 2003/99 2001/99 2002/5 2002/5 2003/5 ", kinds);
  // The model's nodes are released after the check.
  gm_model_release(&m);
}

}  // namespace gm_polyarea_test
