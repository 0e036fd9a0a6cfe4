/*
 * Tests the plan polygon functions on small outlines. It covers the inside test (2 inside, 1 on
 * the boundary, 0 outside), the float-rounded shoelace area, the inside length of a segment and
 * overlap. It also covers the band outline, direction angles with the turning test, and the area
 * check built on the triangulation. Each test runs a table of cases through one function and names
 * each case in its failure message.
 */
#include "gm_plan_polygon.h"

#include <math.h>

#include <string>
#include <vector>

#include "gm_curve_testutil.h"
#include "gm_plan_internal.h"
#include "gm_testutil.h"

namespace gm_plan_polygon_test {

class GmPlanPolygon : public GmKernelTest {};

using Poly = std::vector<gm_point>;

// The unit square anticlockwise and the same square clockwise; the inside test runs both to show
// that its answers do not depend on orientation.
const Poly kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const Poly kSquareCw = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

// Wraps the inside test for vectors of points.
int inside(const gm_point &p, const Poly &poly) {
  return gm_poly_point_inside_xy(&p, poly.data(), static_cast<int>(poly.size()));
}

TEST_F(GmPlanPolygon, InsideTest) {
  struct Case {
    const char *what;
    gm_point p;
    int code;
  } cases[] = {
      {"centre", {0.5, 0.5, 0}, 2},
      {"on a vertex", {1, 1, 0}, 1},
      {"on the closing edge", {0, 0.5, 0}, 1},
      {"within 1e-5 of an edge", {0.5, 1 + 0.9e-5, 0}, 1},
      {"just beyond the tolerance", {0.5, 1 + 2e-5, 0}, 0},
      {"outside", {2, 0.5, 0}, 0},
      {"z does not count", {0.5, 0.5, 99}, 2},
  };
  for (const Case &c : cases) {
    // Both orientations give the same code because the inside test compares the absolute angle sum
    // with pi.
    EXPECT_EQ(inside(c.p, kSquare), c.code) << c.what;
    EXPECT_EQ(inside(c.p, kSquareCw), c.code) << c.what << ", clockwise";
  }
  const Poly two = {{0, 0, 0}, {1, 1, 0}};
  // Two vertices are fewer than the three that any polygon needs, so the answer is 0.
  EXPECT_EQ(inside(Pt(0.5, 0.5, 0), two), 0);
  // The notch of an L is outside.
  const Poly ell = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  // The angles seen from the notch sum to zero, so the point counts as outside even though it lies
  // within the bounding box.
  EXPECT_EQ(inside(Pt(1.5, 1.5, 0), ell), 0);
  EXPECT_EQ(inside(Pt(0.5, 1.5, 0), ell), 2);
}

TEST_F(GmPlanPolygon, AreaIsTheShoelaceSum) {
  struct Case {
    const char *what;
    Poly poly;
    double area;
  } cases[] = {
      {"unit square", kSquare, 1},
      {"clockwise square", kSquareCw, 1},
      // The mean of these vertices lies on (2, 2): the area still counts it.
      {"mean on a vertex", {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {2, 2, 0}}, 12},
      {"L-hexagon", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 3},
      {"two points", {{0, 0, 0}, {1, 1, 0}}, 0},
  };
  // Exact equality holds because these whole-number corners give exact shoelace sums. For the case
  // with the mean on a vertex the doubled-area terms are 0, 36, -12 and 0, and half of 24 is 12.
  for (const Case &c : cases)
    EXPECT_EQ(gm_poly_area_xy(c.poly.data(), static_cast<int>(c.poly.size())), c.area) << c.what;
  // Single precision: a third of a unit comes back as the float.
  const Poly third = {{0, 0, 0}, {1, 0, 0}, {1, 1.0 / 3, 0}, {0, 1.0 / 3, 0}};
  // The area is cast to float before it returns as a double, so one third compares equal only to
  // its float value.
  EXPECT_EQ(gm_poly_area_xy(third.data(), 4), static_cast<double>(static_cast<float>(1.0 / 3)));
}

TEST_F(GmPlanPolygon, InsideLengthOfASegment) {
  // A 2 by 2 square.
  const Poly square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  struct Case {
    const char *what;
    gm_point p1, p2;
    int answer;
    double length;
  } cases[] = {
      {"through two opposite sides", {-1, 1, 0}, {3, 1, 0}, 1, 2},
      {"from inside out", {1, 1, 0}, {5, 1, 0}, 1, 1},
      {"along a side", {0, 0, 0}, {2, 0, 0}, 1, 2},
      {"outside", {3, 0, 0}, {3, 2, 0}, 0, 0},
      {"rising: 3D length", {-1, 1, 0}, {3, 1, 4}, 1, sqrt(8.0)},
      {"a point inside, vertical", {1, 1, 0}, {1, 1, 3}, 1, 3},
      {"a point outside", {3, 3, 0}, {3, 3, 1}, 0, 0},
  };
  for (const Case &c : cases) {
    // The length is preset to -1 to show that the function writes 0 on every path where the
    // segment stays outside.
    double length = -1;
    EXPECT_EQ(gm_poly_lineseg_inside_xy(&c.p1, &c.p2, square.data(), 4, &length), c.answer)
        << c.what;
    // The rising case is cut in plan at x = 0 and x = 2, and the piece between runs from z 1 to z
    // 3, so its 3D length is sqrt(4 + 4). A vertical segment has no plan length, so it counts in
    // full when its foot lies inside.
    EXPECT_NEAR(length, c.length, 1e-12) << c.what;
  }
  // A comb of 40 teeth cuts the segment into more than 70 pieces.
  Poly comb;
  // Each tooth adds four vertices, 160 in all, and two more close the comb below the axis.
  for (int i = 0; i < 40; ++i) {
    comb.push_back(Pt(2 * i, 0, 0));
    comb.push_back(Pt(2 * i, 2, 0));
    comb.push_back(Pt(2 * i + 1, 2, 0));
    comb.push_back(Pt(2 * i + 1, 0, 0));
  }
  comb.push_back(Pt(80, -1, 0));
  comb.push_back(Pt(-1, -1, 0));
  // The segment at y = 1 crosses both sides of every tooth, 80 crossings. Counting its two ends as
  // well, the function gives up once the number of cut points would pass 70.
  const gm_point a = Pt(-0.5, 1, 0), b = Pt(81, 1, 0);
  double length = -1;
  EXPECT_EQ(gm_poly_lineseg_inside_xy(&a, &b, comb.data(), static_cast<int>(comb.size()), &length),
            1);
  // Giving up answers 1 with the length still at its reset value of 0.
  EXPECT_EQ(length, 0);
}

TEST_F(GmPlanPolygon, Overlap) {
  // The unit square.
  const Poly a = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    const char *what;
    Poly b;
    int overlap;
  } cases[] = {
      {"sharing only a side", {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, 1},
      {"apart by 0.1", {{1.1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.1, 1, 0}}, 0},
      {"a corner inside", {{0.5, 0.5, 0}, {2, 0.5, 0}, {2, 2, 0}, {0.5, 2, 0}}, 1},
      {"crossing bars, no corner inside",
       {{-1, 0.4, 0}, {2, 0.4, 0}, {2, 0.6, 0}, {-1, 0.6, 0}},
       1},
      {"touching at a corner", {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, 1},
      {"boxes overlap, shapes do not", {{2, 0, 0}, {3, 0, 0}, {1.5, 2, 0}}, 0},
      {"inside", {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}}, 1},
  };
  // Touching counts as overlap, because crossings within the tolerance count: a shared side or a
  // shared corner overlaps. The crossing bars have no corner strictly inside either polygon, so
  // only the edge crossing test finds them.
  for (const Case &c : cases) {
    const int nb = static_cast<int>(c.b.size());
    EXPECT_EQ(gm_poly_overlaps_xy(a.data(), 4, c.b.data(), nb), c.overlap) << c.what;
    // Each case also runs swapped, to show that the answer does not depend on which polygon comes
    // first.
    EXPECT_EQ(gm_poly_overlaps_xy(c.b.data(), nb, a.data(), 4), c.overlap) << c.what << ", swapped";
  }
  // A polygon of two vertices never overlaps.
  EXPECT_EQ(gm_poly_overlaps_xy(a.data(), 2, a.data(), 4), 0);
}

std::string pointsText(const gm_point *pts, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    gm_point p = pts[i];
    // Rounding to 1e-9 hides the mitre's rounding error, and adding 0.0 turns -0 into 0 so the
    // text never prints -0; z is printed as it is.
    p.x = round(p.x * 1e9) / 1e9 + 0.0;
    p.y = round(p.y * 1e9) / 1e9 + 0.0;
    s += (i ? " " : "") + gmPointText(p);
  }
  return s;
}

TEST_F(GmPlanPolygon, BandOutline) {
  gm_point out[8];
  const Poly line = {{0, 0, 0}, {10, 0, 0}};
  // Right-hand offsets fill the output from the front and left-hand ones from the back, so the
  // four points run along the right side and back along the left.
  EXPECT_EQ(gm_poly_edgepoints_xy(line.data(), 2, 2, out), 4);
  EXPECT_EQ(pointsText(out, 4), "(0,-1,0) (10,-1,0) (10,1,0) (0,1,0)");

  // A right-angled corner: the mitre point lies sqrt(2) * half away on the
  // bisector; every point keeps its vertex's z.
  const Poly corner = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}};
  // At (10,0) the unit directions to the neighbours are (-1,0) and (0,1). The bisector is
  // (-1,1)/sqrt(2) and reach = 1 / cos(pi/4), so the offsets are (9,1) and (11,-1).
  EXPECT_EQ(gm_poly_edgepoints_xy(corner.data(), 3, 2, out), 6);
  EXPECT_EQ(pointsText(out, 6), "(0,-1,5) (11,-1,5) (11,10,5) (9,10,5) (9,1,5) (0,1,5)");

  // Straight on at a middle point: square to the edge.
  const Poly straight = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  // The angle at (5,0) is pi, above the 179.9 degree limit, so the offsets there go square to the
  // incoming edge.
  EXPECT_EQ(gm_poly_edgepoints_xy(straight.data(), 3, 2, out), 6);
  EXPECT_EQ(pointsText(out, 6), "(0,-1,0) (5,-1,0) (10,-1,0) (10,1,0) (5,1,0) (0,1,0)");

  // No width: the vertices themselves.
  EXPECT_EQ(gm_poly_edgepoints_xy(line.data(), 2, 0, out), 4);
  // A width under the tolerance leaves every vertex in place, and each vertex appears twice.
  EXPECT_EQ(pointsText(out, 4), "(0,0,0) (10,0,0) (10,0,0) (0,0,0)");
  // A single point has no direction, so nothing is written and the answer is 0.
  EXPECT_EQ(gm_poly_edgepoints_xy(line.data(), 1, 2, out), 0);
}

TEST_F(GmPlanPolygon, DirectionAngleAndTurningTest) {
  const gm_point o = Pt(0, 0, 0);
  struct Case {
    gm_point b;
    double angle;
  } cases[] = {
      {{1, 0, 0}, 0},
      {{1, 1, 0}, 0.7853981633974483},
      {{-1, 0, 0}, 3.14159265358979},
      {{0, -1, 0}, -1.570796326794895},
      {{0, 0, 0}, 1.570796326794895},
      {{1, -1, 0}, 6.28318530717958 - 0.7853981633974483},
  };
  // Angles run 0 .. 2 pi, so (1,-1) gives 2 pi - pi/4 rather than -pi/4. A step straight down is
  // the only negative answer, and a zero step reads as +pi/2.
  for (const Case &c : cases)
    EXPECT_NEAR(gm_direction_angle_xy(&o, &c.b), c.angle, 1e-14) << gmPointText(c.b);

  gm_vector normal = Pt(0, 0, 1);
  // The anticlockwise square sums to +2 pi, so the preset normal stays (0,0,1). The clockwise
  // square sums to -2 pi and turns the normal to (0,0,-1).
  EXPECT_EQ(gm_poly_turning_xy(kSquare.data(), 4, &normal), 0);
  EXPECT_EQ(normal.z, 1);
  EXPECT_EQ(gm_poly_turning_xy(kSquareCw.data(), 4, &normal), 0);
  EXPECT_EQ(normal.z, -1);
  const Poly spike = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {6, 2, 0}, {5, 2, 0}, {0, 2, 0}};
  // The normal is reset because the clockwise case left it at -1.
  normal = Pt(0, 0, 1);
  // The spike runs from (4,2) out to (6,2) and back to (5,2), a half turn, so the answer is -1 and
  // the normal is left alone.
  EXPECT_EQ(gm_poly_turning_xy(spike.data(), 6, &normal), -1);
  EXPECT_EQ(normal.z, 1);
}

TEST_F(GmPlanPolygon, AreaCheck) {
  struct Case {
    const char *what;
    Poly poly;
    int code;
  } cases[] = {
      {"square", kSquare, 0},
      {"bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, -2},
      {"spike", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {6, 2, 0}, {5, 2, 0}, {0, 2, 0}}, -3},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, -1},
      {"three equal points and one", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, -1},
  };
  // Fewer than three points fail before triangulating. The other codes come from
  // gm_pface_triangles_xy, which also refuses three coincident points among four.
  for (const Case &c : cases)
    EXPECT_EQ(gm_poly_check_area_xy(c.poly.data(), static_cast<int>(c.poly.size())), c.code)
        << c.what;
}

}  // namespace gm_plan_polygon_test
