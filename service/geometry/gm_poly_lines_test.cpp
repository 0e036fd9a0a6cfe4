/*
 * Checks the polyline helpers. These cover offsets on both sides, length, and the point and
 * direction at a distance within and beyond the tolerance. They also cover the nearest point with
 * ties, removal by index, the clean-up of plan polygons, the plane of a point list in two passes,
 * and the side of a plane around its limit.
 */
#include "gm_poly_lines.h"

#include <math.h>

#include <string>
#include <vector>

#include "gm_curve_testutil.h"
#include "gm_testutil.h"

namespace gm_poly_lines_test {

class GmPolyLines : public GmKernelTest {};

using Poly = std::vector<gm_point>;

// Two segments of length 10 with a left turn of 90 degrees at (10,0).
const Poly kCorner = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

TEST_F(GmPolyLines, Offset) {
  struct Case {
    const char *what;
    Poly pts;
    gm_vector side;
    std::string out;
  } cases[] = {
      {"to the left", kCorner, {0, 1, 0}, "(0,1,0) (9,1,0) (9,10,0)"},
      {"to the right", kCorner, {0, -1, 0}, "(0,-1,0) (11,-1,0) (11,10,0)"},
      {"a repeated point adds nothing",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       {0, 1, 0},
       "(0,1,0) (9,1,0) (9,10,0)"},
      {"straight on", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {0, 1, 0}, "(0,1,0) (5,1,0) (10,1,0)"},
      {"all points in one", {{3, 3, 3}, {3, 3, 3}}, {0, 1, 0}, "(3,3,3)"},
  };
  const gm_vector z = Pt(0, 0, 1);
  for (const Case &c : cases) {
    gm_point out[8];
    // Starts at -1 to show that the call sets the count.
    int count = -1;
    EXPECT_EQ(gm_poly_build_offset(out, &count, c.pts.data(), static_cast<int>(c.pts.size()), &z,
                                   &c.side, 1),
              0)
        << c.what;
    EXPECT_EQ(gmPointsText(out, count), c.out) << c.what;
  }
  gm_point out[2];
  int count = -1;
  const gm_vector y = Pt(0, 1, 0);
  // One point is too few: -1, with the count already reset to 0.
  EXPECT_EQ(gm_poly_build_offset(out, &count, kCorner.data(), 1, &z, &y, 1), -1);
  EXPECT_EQ(count, 0);
}

TEST_F(GmPolyLines, LengthAndPointsAtADistance) {
  EXPECT_EQ(gm_poly_distance(kCorner.data(), 3), 20);
  // With one point there is no segment, so the length is 0.
  EXPECT_EQ(gm_poly_distance(kCorner.data(), 1), 0);
  const Poly line = {{0, 0, 0}, {10, 0, 0}};
  struct Case {
    const char *what;
    const Poly *pts;
    double s;
    int code;
    gm_point p;
    gm_vector dir;
  } cases[] = {
      {"within the tolerance past the end", &line, 10 + 5e-6, 0, {10, 0, 0}, {1, 0, 0}},
      {"beyond the end", &line, 10.1, -1, {10, 0, 0}, {1, 0, 0}},
      {"within the tolerance of the start", &line, 0.000005, 0, {0, 0, 0}, {1, 0, 0}},
      {"negative", &line, -3, 0, {0, 0, 0}, {1, 0, 0}},
      {"on a segment", &kCorner, 15, 0, {10, 5, 0}, {0, 1, 0}},
      {"at the corner", &kCorner, 10, 0, {10, 0, 0}, {sqrt(0.5), sqrt(0.5), 0}},
  };
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.pts->size());
    gm_point p, q;
    gm_vector dir;
    EXPECT_EQ(gm_poly_point_at_dist(c.pts->data(), n, c.s, &p), c.code) << c.what;
    EXPECT_TRUE(PointNear(p, c.p, 1e-12)) << c.what;
    EXPECT_EQ(gm_poly_point_and_dir_at_dist(c.pts->data(), n, c.s, &q, &dir), c.code) << c.what;
    EXPECT_TRUE(PointNear(q, c.p, 1e-12)) << c.what;
    EXPECT_TRUE(PointNear(dir, c.dir, 1e-12)) << c.what;
  }
  gm_point p = Pt(9, 9, 9);
  gm_vector dir = Pt(9, 9, 9);
  EXPECT_EQ(gm_poly_point_and_dir_at_dist(line.data(), 1, 0, &p, &dir), -1);
  // The 9s are overwritten: with one point the call gives the origin and (1,0,0) along with -1.
  EXPECT_EQ(gmPointText(p) + gmPointText(dir), "(0,0,0)(1,0,0)");
}

TEST_F(GmPolyLines, NearestPoint) {
  gm_point x;
  gm_vector dir;
  // Equally near both segments of the corner: the earlier one wins.
  const gm_point p = Pt(11, -1, 0);
  EXPECT_EQ(gm_poly_p_nearest_to_p(kCorner.data(), 3, &p, &x, &dir), 0);
  EXPECT_EQ(gmPointText(x) + gmPointText(dir), "(10,0,0)(1,0,0)");
  // The first segment is at squared distance 20 from q, the second at 4 at (10,4), so the second
  // wins and gives its direction.
  const gm_point q = Pt(12, 4, 0);
  EXPECT_EQ(gm_poly_p_nearest_to_p(kCorner.data(), 3, &q, &x, &dir), 0);
  EXPECT_EQ(gmPointText(x) + gmPointText(dir), "(10,4,0)(0,1,0)");
  // With one point, that point is the answer and the direction stays (1,0,0).
  EXPECT_EQ(gm_poly_p_nearest_to_p(kCorner.data(), 1, &q, &x, &dir), 0);
  EXPECT_EQ(gmPointText(x) + gmPointText(dir), "(0,0,0)(1,0,0)");
  EXPECT_EQ(gm_poly_p_nearest_to_p(kCorner.data(), 0, &q, &x, &dir), -1);
}

TEST_F(GmPolyLines, RemovePoint) {
  Poly pts = kCorner;
  int count = 3;
  // Index 3 equals the count, so it is out of range, like -1.
  EXPECT_EQ(gm_poly_remove_point_at(3, pts.data(), &count), -1);
  EXPECT_EQ(gm_poly_remove_point_at(-1, pts.data(), &count), -1);
  EXPECT_EQ(gm_poly_remove_point_at(1, pts.data(), &count), 0);
  EXPECT_EQ(gmPointsText(pts.data(), count), "(0,0,0) (10,10,0)");
}

TEST_F(GmPolyLines, DummyPointsOfAPlanPolygon) {
  struct Case {
    const char *what;
    Poly pts;
    int code;
    std::string out;
  } cases[] = {
      {"collinear middle point and closing repeat",
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
       0,
       "(0,0,0) (10,0,0) (10,10,0) (0,10,0)"},
      {"an edge that runs out and back",
       {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       0,
       "(0,0,0) (10,0,0) (10,10,0) (0,10,0)"},
      {"a slight bend stays",
       {{0, 0, 0}, {5, 0.01, 0}, {10, 0, 0}, {5, 5, 0}},
       0,
       "(0,0,0) (5,0.01,0) (10,0,0) (5,5,0)"},
      {"all on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1, ""},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, -1, ""},
  };
  for (const Case &c : cases) {
    Poly pts = c.pts;
    int count = static_cast<int>(pts.size());
    EXPECT_EQ(gm_poly_area_remove_dummy_points_xy(pts.data(), &count), c.code) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(gmPointsText(pts.data(), count), c.out) << c.what;
    }
  }
}

TEST_F(GmPolyLines, PlaneOfPointsAndSideOfAPlane) {
  gm_point o;
  gm_vector n;
  // d0 = (1,0,0) to (0,0,0) = (-1,0,0) and the third direction is (0,0,1), so the plane is through
  // (1,0,0) with normal (-1,0,0) x (0,0,1) = (0,1,0).
  const Poly tilted = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  EXPECT_EQ(gm_poly_get_plane(tilted.data(), 3, &o, &n), 0);
  EXPECT_EQ(gmPointText(o) + gmPointText(n), "(1,0,0)(0,1,0)");
  // Almost in line with the first two: only the second pass takes it.
  const Poly flat = {{0, 0, 0}, {10, 0, 0}, {20, 1, 0}};
  EXPECT_EQ(gm_poly_get_plane(flat.data(), 3, &o, &n), 0);
  EXPECT_TRUE(PointNear(n, Pt(0, 0, -1), 1e-12));
  const Poly line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // Collinear points fail both passes and leave the defaults (0,0,0) and (0,0,1).
  EXPECT_EQ(gm_poly_get_plane(line.data(), 3, &o, &n), -1);
  EXPECT_EQ(gmPointText(o) + gmPointText(n), "(0,0,0)(0,0,1)");

  const gm_point base = Pt(0, 0, 0), up = Pt(0, 0, 1);
  struct Case {
    double h;
    int side;
  } cases[] = {{4e-5, 0}, {-4e-5, 0}, {6e-5, -1}, {-6e-5, 1}};
  for (const Case &c : cases) {
    const gm_point p = Pt(3, 3, c.h);
    EXPECT_EQ(gm_plane_side_of_p(&base, &p, &up), c.side) << c.h;
  }
}

}  // namespace gm_poly_lines_test
