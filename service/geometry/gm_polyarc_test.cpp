/*
 * Tests for building line-and-arc paths from point routes with the gm_polyarc functions, and for
 * the queries and edits made on them: measuring, cutting, recovering corner points, changing line
 * types and rastering. The GmPolyarc fixture builds into its model src, and some queries write
 * into out. Expectations compare text dumps of node kind/attr pairs and coordinates. A second,
 * nonzero diameter switches the build to duct mode. In that mode the constructor calls are checked
 * through a GmConstructorRecorder.
 */
#include "gm_polyarc.h"

#include <cmath>
#include <string>
#include <vector>

#include "gm_constructor_recorder.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_polyarc_test {

typedef std::vector<gm_point> Route;

// A step route in the x-y plane: two 90 degree bends, one left, one right.
const Route kStep = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}};
// Half of pi, so a quarter arc of radius 2 is 2 * kHalfPi, which is pi long.
const double kHalfPi = 1.570796326794895;
// Vertical direction given to the _hv builds and to raster; the offsets across the path lie in the
// plane normal to it.
const gm_vector kUp = {0, 0, 1};

class GmPolyarc : public GmModelTest {
 protected:
  // Each build passes 3 and 4 as the attrs that appear on line nodes (1001/3) and arc nodes
  // (1011/4) in the dumps. It returns 0 on success and -1 when the route is refused.
  int build(const Route &r, double radius, double diameter = 0) {
    return gm_polyarc_build(&src, r.data(), nullptr, static_cast<int>(r.size()), radius, diameter,
                            3, 4);
  }
  std::string basePoints() {
    const int r = gm_polyarc_get_basepoints(&src, &out);
    return std::to_string(r) + " " + gmModelTextRounded(out);
  }
  // The distance of each base point comes back in the x of one out node. Printing it with %.9f
  // lets the result match expectations written with the same format.
  std::string basePointLengths() {
    const int r = gm_polyarc_get_basepoints_distances(&src, &out);
    std::string s = std::to_string(r);
    char buf[32];
    for (int i = 0; i < out.count; ++i) {
      snprintf(buf, sizeof buf, " %.9f", out.nodes[i].x);
      s += buf;
    }
    return s;
  }
};

TEST_F(GmPolyarc, TwoPointsGiveOneLineOrOneDuct) {
  // Two points with no bend give one element: a start node and an end node.
  ASSERT_EQ(0, build({{0, 0, 0}, {10, 0, 0}}, 2));
  EXPECT_EQ("1001/3 (0,0,0); 1003/0 (10,0,0)", gmModelText(src));

  GmConstructorRecorder primitives;
  ASSERT_EQ(0, build({{0, 0, 0}, {10, 0, 0}}, 2, 1));
  // In duct mode the single leg becomes one duct centred at the leg's midpoint (5,0,0). It has
  // direction (1,0,0), diameter 1 and length 10, with attr 3; the last field is 0.
  EXPECT_EQ("cduct (5,0,0) (1,0,0) 1 10 3 0", primitives.calls());
}

TEST_F(GmPolyarc, RefusedInputLeavesAnEmptyModel) {
  load({gmNode(1021, 1)});
  // Coincident consecutive points are refused, and the refused build still empties the preloaded
  // model.
  EXPECT_EQ(-1, build({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, 1));
  EXPECT_EQ(0, src.count);
  EXPECT_EQ(-1, build({{0, 0, 0}}, 1));
  EXPECT_EQ(-1, gm_polyarc_build_bevelled(&src, kStep.data(), nullptr, 1, 1, 3));
  // The _hv forms refuse a single point before touching the model.
  load({gmNode(1021, 1)});
  // The _hv form refuses too, but the one preloaded node survives, so src.count stays 1.
  EXPECT_EQ(-1, gm_polyarc_build_hv(&src, kStep.data(), 1, 1, 2, &kUp, 0.01, 0, 3, 4));
  EXPECT_EQ(1, src.count);
}

// Each case that cannot take a fillet splits into one line element per leg and does not join them.
TEST_F(GmPolyarc, SharpCornersAndStraightPointsGiveSeparateLines) {
  struct Row {
    const char *what;
    Route route;
    double radius;
    std::string dump;
  };
  // In the last case the legs are 10 and 4, so the radius is cut to 2: half of 4 at a right angle.
  // The arc then starts at (2,0,0), and its 1013 node (0,-2,0) is the offset from the centre
  // (2,2,0) to that start.
  const Row rows[] = {
      {"radius 0",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       0,
       "1001/3 (0,0,0); 1003/0 (10,0,0); 1001/3 (10,0,0); 1003/0 (10,10,0)"},
      {"in line",
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
       2,
       "1001/3 (0,0,0); 1003/0 (5,0,0); 1001/3 (5,0,0); 1003/0 (10,0,0)"},
      {"radius too large: half the shorter leg",
       {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}},
       100,
       "1001/3 (0,0,0); 1003/0 (2,0,0); 1011/4 (2,2,0); 1012/0 (0,0,1); 1013/0 (0,-2,0); "
       "1014/0 (0,1.570796327,1); 1001/3 (4,2,0); 1003/0 (4,10,0)"},
  };
  for (const Row &r : rows) {
    ASSERT_EQ(0, build(r.route, r.radius)) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(src)) << r.what;
  }
}

// The step route with fillets of radius 2: legs 8, 6 and 8, two quarter
// arcs of length pi.
TEST_F(GmPolyarc, FilletedPathIsMeasuredAlongItsLegsAndArcs) {
  // The 1012 nodes are (0,0,1) for the left bend and (0,0,-1) for the right one.
  ASSERT_EQ(0, build(kStep, 2));
  EXPECT_EQ(
      "1001/3 (0,0,0); 1003/0 (8,0,0); "
      "1011/4 (8,2,0); 1012/0 (0,0,1); 1013/0 (0,-2,0); 1014/0 (0,1.570796327,1); "
      "1001/3 (10,2,0); 1003/0 (10,8,0); "
      "1011/4 (12,8,0); 1012/0 (0,0,-1); 1013/0 (-2,0,0); 1014/0 (0,1.570796327,1); "
      "1001/3 (12,10,0); 1003/0 (20,10,0)",
      gmModelTextRounded(src));
  const double arc = 2 * kHalfPi;
  EXPECT_NEAR(22 + 2 * arc, gm_polyarc_length(&src), 1e-9);

  struct Row {
    gm_point p;
    double length;
  };
  // The fourth point lies at 45 degrees on the first arc: centre (8,2) plus 2*(sin45, -cos45),
  // which is half the arc, 8 + arc/2. The original corner (10,0,0) is cut off by the fillet, so it
  // is not on the path and gives -1.
  const Row onPath[] = {{{0, 0, 0}, 0},
                        {{5, 0, 0}, 5},
                        {{10, 2, 0}, 8 + arc},
                        {{8 + std::sqrt(2.0), 2 - std::sqrt(2.0), 0}, 8 + arc / 2},
                        {{20, 10, 0}, 22 + 2 * arc},
                        {{5, 1, 0}, -1},
                        {{10, 0, 0}, -1}};
  for (const Row &r : onPath)
    EXPECT_NEAR(r.length, gm_polyarc_length_to_point(&src, &r.p), 1e-9) << gmPointText(r.p);

  gm_point p;
  EXPECT_EQ(0, gm_polyarc_point_at_len(&src, &p, 0));
  EXPECT_EQ("(0,0,0)", gmPointText(p));
  // 8 + arc reaches the second leg's start (10,2,0); 3 more gives (10,5,0).
  EXPECT_EQ(0, gm_polyarc_point_at_len(&src, &p, 8 + arc + 3));
  EXPECT_EQ("(10,5,0)", gmPointText(p));
  // A length beyond the path, or a negative one, fails and also resets p to the origin. That is
  // why p is preset to {1,1,1} before the negative case.
  EXPECT_EQ(-1, gm_polyarc_point_at_len(&src, &p, 23 + 2 * arc));
  EXPECT_EQ("(0,0,0)", gmPointText(p));
  p = {1, 1, 1};
  EXPECT_EQ(-1, gm_polyarc_point_at_len(&src, &p, -1));
  EXPECT_EQ("(0,0,0)", gmPointText(p));
}

TEST_F(GmPolyarc, FilletedPathGivesBackItsCornerPoints) {
  ASSERT_EQ(0, build(kStep, 2));
  EXPECT_EQ("0 0/0 (0,0,0); 0/0 (10,0,0); 0/0 (10,10,0); 0/0 (20,10,0)", basePoints());
  const double arc = 2 * kHalfPi;
  char expected[128];
  // Each corner is measured at the middle of its arc. The second corner lies at 8 + arc + 6 +
  // arc/2 = 14 + 1.5*arc.
  snprintf(expected, sizeof expected, "0 %.9f %.9f %.9f %.9f", 0.0, 8 + arc / 2,
           14 + 1.5 * arc, 22 + 2 * arc);
  EXPECT_EQ(expected, basePointLengths());

  // Cut within the last leg: the corners stay, the end moves to the cut.
  ASSERT_EQ(0, gm_polyarc_cut_at_dist(&src, 19 + 2 * arc, 0));
  EXPECT_EQ("0 0/0 (0,0,0); 0/0 (10,0,0); 0/0 (10,10,0); 0/0 (17,10,0)", basePoints());
  // Keep the tail from within the first leg.
  ASSERT_EQ(0, gm_polyarc_cut_at_dist(&src, 3, 1));
  EXPECT_EQ("0 0/0 (3,0,0); 0/0 (10,0,0); 0/0 (10,10,0); 0/0 (17,10,0)", basePoints());
  // Cut inside the first arc, keeping the head: it ends on the arc.
  ASSERT_EQ(0, gm_polyarc_cut_at_dist(&src, 5 + arc / 2, 0));
  EXPECT_NEAR(5 + arc / 2, gm_polyarc_length(&src), 1e-9);
  gm_point end;
  ASSERT_EQ(0, gm_polyarc_point_at_len(&src, &end, 5 + arc / 2));
  EXPECT_EQ("(9.414213562,0.585786438,0)", gmPointText({std::round(end.x * 1e9) / 1e9,
                                                       std::round(end.y * 1e9) / 1e9, 0}));
}

TEST_F(GmPolyarc, CuttingNearEitherEndOrOffThePathChangesNothing) {
  ASSERT_EQ(0, build(kStep, 2));
  const std::string before = gmModelText(src);
  const double total = gm_polyarc_length(&src);
  const gm_point off = {5, 3, 0};
  // Cuts that would leave a near-empty piece, or that fall at or beyond the end, or at a point off
  // the path, fail and leave the dump unchanged.
  EXPECT_EQ(-1, gm_polyarc_cut_at_dist(&src, 0.000001, 0));
  EXPECT_EQ(-1, gm_polyarc_cut_at_dist(&src, total, 1));
  EXPECT_EQ(-1, gm_polyarc_cut_at_dist(&src, total + 1, 1));
  EXPECT_EQ(-1, gm_polyarc_cut_at_point(&src, &off, 0));
  EXPECT_EQ(before, gmModelText(src));
  // At an element boundary the cut falls between elements.
  const gm_point corner = {10, 2, 0};
  // (10,2,0) is where the first arc meets the second leg. Keeping the tail drops everything before
  // it.
  ASSERT_EQ(0, gm_polyarc_cut_at_point(&src, &corner, 1));
  EXPECT_EQ("1001/3 (10,2,0)", gmNodeText(src.nodes[0]));
}

TEST_F(GmPolyarc, CuttingTheSecondSegmentOfALineMakesItAnElementOfItsOwn) {
  load({gmNode(1001, 3, 0, 0, 0), gmNode(1002, 5, 10, 0, 0), gmNode(1003, 0, 10, 10, 0)});
  // Length 15 lies 5 along the second segment. The first segment becomes a closed element ending
  // at (10,0,0), and the cut piece starts with 1001 and takes attr 5 from the former 1002 node.
  ASSERT_EQ(0, gm_polyarc_cut_at_dist(&src, 15, 0));
  EXPECT_EQ("1001/3 (0,0,0); 1003/0 (10,0,0); 1001/5 (10,0,0); 1003/0 (10,5,0)",
            gmModelText(src));
}

TEST_F(GmPolyarc, BevelsCutCornersAndGiveThemBack) {
  const Route corner = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  // With no bevel array, the bevel of 2 replaces the corner by the chord (8,0,0)-(10,2,0), and
  // every node takes attr 6.
  ASSERT_EQ(0, gm_polyarc_build_bevelled(&src, corner.data(), nullptr, 3, 2, 6));
  EXPECT_EQ("1001/6 (0,0,0); 1002/6 (8,0,0); 1002/6 (10,2,0); 1003/0 (10,10,0)",
            gmModelText(src));
  EXPECT_EQ("0 0/0 (0,0,0); 0/0 (10,0,0); 0/0 (10,10,0)", basePoints());
  char expected[64];
  // The corner is measured at the chord's midpoint: 8 plus half of 2*sqrt2. The total is 8 +
  // 2*sqrt2 + 8.
  snprintf(expected, sizeof expected, "0 %.9f %.9f %.9f", 0.0, 8 + std::sqrt(2.0),
           16 + 2 * std::sqrt(2.0));
  EXPECT_EQ(expected, basePointLengths());

  const double bevels[] = {0, 0, 0};
  // Zero bevels behave like radius 0: one separate element per leg.
  ASSERT_EQ(0, gm_polyarc_build_bevelled(&src, corner.data(), bevels, 3, 2, 6));
  EXPECT_EQ("1001/6 (0,0,0); 1003/0 (10,0,0); 1001/6 (10,0,0); 1003/0 (10,10,0)",
            gmModelText(src));
  // A line with a point that is no bevel has no base points.
  load({gmNode(1001, 1, 0, 0, 0), gmNode(1002, 1, 5, 0, 0), gmNode(1003, 0, 9, 9, 0)});
  EXPECT_EQ(-1, gm_polyarc_get_basepoints(&src, &out));
}

// Vertical direction: the plan bend takes the first radius, the bend that
// rises the second.
TEST_F(GmPolyarc, RadiusByDirectionOfTheBend) {
  const Route rising = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 10}};
  // The plan bend at (10,0,0) gets radius 1, and the rising bend at (10,10,0) gets radius 3.
  ASSERT_EQ(0, gm_polyarc_build_hv(&src, rising.data(), 4, 1, 3, &kUp, 0.01, 0, 3, 4));
  std::vector<double> radii;
  for (int i = 0; i < src.count; ++i)
    if (src.nodes[i].kind == 1013)
      radii.push_back(std::sqrt(src.nodes[i].x * src.nodes[i].x + src.nodes[i].y * src.nodes[i].y +
                                src.nodes[i].z * src.nodes[i].z));
  ASSERT_EQ(2u, radii.size());
  EXPECT_NEAR(1, radii[0], 1e-9);
  EXPECT_NEAR(3, radii[1], 1e-9);

  // The bevels follow the same split: 1 in plan, giving (9,0,0)-(10,1,0), and 2 on the rise,
  // giving (10,8,0)-(10,10,2).
  ASSERT_EQ(0, gm_polyarc_build_bevelled_hv(&src, rising.data(), 4, 1, 2, &kUp, 0.01, 6));
  EXPECT_EQ(
      "1001/6 (0,0,0); 1002/6 (9,0,0); 1002/6 (10,1,0); 1002/6 (10,8,0); 1002/6 (10,10,2); "
      "1003/0 (10,10,10)",
      gmModelText(src));
}

// A pipe run: ducts flagged by which ends meet a neighbour, elbows whose
// radius is raised to 0.6 of the diameter.
TEST_F(GmPolyarc, DuctModeBuildsDuctsAndElbows) {
  GmConstructorRecorder primitives;
  // Radius 0 with diameter 1 gives an elbow radius of 0.6. Each duct is then shortened by 0.6 at
  // the corner: length 9.4, centres at 4.7 and 10.6 + 4.7 = 15.3, shown as y 5.3.
  ASSERT_EQ(0, build({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0, 1));
  EXPECT_EQ(
      "cduct (4.7,0,0) (1,0,0) 1 9.4 3 10; "
      "elbow (10,0,0) (-1,0,0) (0,1,0) 1 0.6 4 15; "
      "cduct (10,5.3,0) (0,1,0) 1 9.4 3 5",
      primitives.calls());
}

TEST_F(GmPolyarc, LineTypesFollowTheBreakpoints) {
  load({gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 10, 0, 0)});
  const double none[] = {0};
  const short noneTypes[] = {0};
  // No breakpoints leave the line type unchanged.
  gm_polyarc_adjust_linetype(&src, none, noneTypes, 0);
  EXPECT_EQ("1001/1 (0,0,0); 1003/0 (10,0,0)", gmModelText(src));
  gm_polyarc_adjust_linetype(&src, none, noneTypes, 1);
  EXPECT_EQ("1001/99 (0,0,0); 1003/0 (10,0,0)", gmModelText(src));

  // Nodes outside the path stay where they are.
  load({gmNode(1990, 0, 1, 2, 3), gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 10, 0, 0),
        gmNode(1995, 2)});
  const double at[] = {4, 7};
  const short types[] = {7, 1};
  // Breakpoints at lengths 4 and 7 insert 1002 nodes there, carrying the given types 7 and 1. The
  // nodes before and after the line element keep their places.
  gm_polyarc_adjust_linetype(&src, at, types, 2);
  EXPECT_EQ(
      "1990/0 (1,2,3); 1001/1 (0,0,0); 1002/7 (4,0,0); 1002/1 (7,0,0); 1003/0 (10,0,0); "
      "1995/2 (0,0,0)",
      gmModelText(src));

  // An arc is split where a breakpoint falls on it.
  ASSERT_EQ(0, build(kStep, 2));
  // 8 + kHalfPi is the midpoint of the first quarter arc of radius 2. The arc splits there, and
  // the type 5 runs on through the later arc and the last line, while the total length is
  // unchanged.
  const double onArc[] = {8 + kHalfPi};
  const short dashed[] = {5};
  gm_polyarc_adjust_linetype(&src, onArc, dashed, 1);
  std::vector<std::string> arcs;
  for (int i = 0; i < src.count; ++i)
    if (src.nodes[i].kind == 1011) arcs.push_back(std::to_string(src.nodes[i].attr));
  EXPECT_EQ((std::vector<std::string>{"4", "5", "5"}), arcs);
  EXPECT_NEAR(22 + 4 * kHalfPi, gm_polyarc_length(&src), 1e-9);
  EXPECT_EQ(1001, src.nodes[src.count - 2].kind);
  EXPECT_EQ(5, src.nodes[src.count - 2].attr);
}

TEST_F(GmPolyarc, RasterDrawsEvenlySpacedLinesAcrossTheDirection) {
  load({gmNode(1001, 2, 0, 0, 0), gmNode(1003, 0, 10, 0, 0)});
  // A width of 2 with interval 1 gives offset copies at -1, 0 and +1 across the direction.
  gm_polyarc_raster(&src, &out, 2, 1, &kUp);
  EXPECT_EQ(
      "1001/2 (0,-1,0); 1003/0 (10,-1,0); 1001/2 (0,0,0); 1003/0 (10,0,0); "
      "1001/2 (0,1,0); 1003/0 (10,1,0)",
      gmModelText(out));
  // One interval: the centre line only.
  gm_polyarc_raster(&src, &out, 2, 2, &kUp);
  EXPECT_EQ("1001/2 (0,0,0); 1003/0 (10,0,0)", gmModelText(out));
}

// Two joined segments: the outer line runs on to the outer corner, the inner
// one stops at the inner corner, both on the bisector of the joint.
TEST_F(GmPolyarc, RasterMitresJoints) {
  load({gmNode(1001, 2, 0, 0, 0), gmNode(1002, 2, 10, 0, 0), gmNode(1003, 0, 10, 10, 0)});
  gm_polyarc_raster(&src, &out, 2, 1, &kUp);
  // The outer line at y = -1 reaches the outer corner (11,-1); the inner one at y = +1 stops at
  // (9,1).
  const std::string dump = gmModelTextRounded(out);
  EXPECT_NE(std::string::npos, dump.find("1001/2 (0,-1,0); 1003/0 (9,-1,0); "
                                         "1001/2 (9,-1,0); 1003/0 (11,-1,0)"))
      << dump;
  EXPECT_NE(std::string::npos, dump.find("1001/2 (0,1,0); 1003/0 (9,1,0)")) << dump;
  EXPECT_NE(std::string::npos, dump.find("1001/2 (11,1,0); 1003/0 (11,-1,0)")) << dump;
}

TEST_F(GmPolyarc, RasterOfAnArcInPlanGivesConcentricArcs) {
  // A radius-4 fillet rastered with width 2 is checked for arc radii 4 - 1 and 4 + 1.
  ASSERT_EQ(0, build({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 4));
  gm_polyarc_raster(&src, &out, 2, 2, &kUp);
  std::vector<double> radii;
  for (int i = 0; i < out.count; ++i)
    if (out.nodes[i].kind == 1013) radii.push_back(std::hypot(out.nodes[i].x, out.nodes[i].y));
  ASSERT_EQ(2u, radii.size());
  EXPECT_NEAR(3, radii[0], 1e-9);
  EXPECT_NEAR(5, radii[1], 1e-9);
}

}  // namespace gm_polyarc_test
