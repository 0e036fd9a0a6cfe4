/*
 * Checks gm_poly_union_xy, the outline walk over two plan polygons, on overlapping, nested,
 * identical, disjoint and degenerate inputs. It also checks that the walk writes no point past
 * nmax and gives 0 when the outline does not fit. It checks that computed crossings get z 0, that
 * a failing allocation gives no outline, and the picture and area of the common part through the
 * triangulation, with their error codes.
 */
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gm_curve_testutil.h"
#include "gm_model.h"
#include "gm_plan_polygon.h"
#include "gm_testutil.h"

namespace gm_plan_union_test {

class GmPlanUnion : public GmKernelTest {};

using Poly = std::vector<gm_point>;

Poly square(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}
Poly reversed(Poly p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// The common outline of a and b as text, "" for none.
std::string common(const Poly &a, const Poly &b, int nmax = 20) {
  // The buffer holds 64 points, more than the default nmax of 20, so a wrong bound would write
  // into the array and not past it.
  gm_point out[64];
  const int n = gm_poly_union_xy(a.data(), static_cast<int>(a.size()), b.data(),
                                 static_cast<int>(b.size()), out, nmax);
  return gmPointsText(out, n);
}

// Runs along y = 2 from (4,2) out to (6,2) and back to (5,2): an edge that doubles back on itself.
const Poly kSpike = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {6, 2, 0}, {5, 2, 0}, {0, 2, 0}};

TEST_F(GmPlanUnion, CommonOutlineOfTwoPolygons) {
  const Poly a = square(0, 0, 2, 2);
  struct Case {
    const char *what;
    Poly a, b;
    std::string outline;
  } cases[] = {
      {"overlapping squares: from the crossing on a's second edge", a, square(1, 1, 3, 3),
       "(2,1,0) (2,2,0) (1,2,0) (1,1,0)"},
      {"the second square clockwise", a, reversed(square(1, 1, 3, 3)),
       "(2,1,0) (2,2,0) (1,2,0) (1,1,0)"},
      {"b inside a", square(0, 0, 3, 3), square(1, 1, 2, 2), "(1,1,0) (2,1,0) (2,2,0) (1,2,0)"},
      {"a inside b", square(1, 1, 2, 2), square(0, 0, 3, 3), "(1,1,0) (2,1,0) (2,2,0) (1,2,0)"},
      {"identical squares: from a's first vertex", a, a, "(0,0,0) (2,0,0) (2,2,0) (0,2,0)"},
      {"disjoint squares", a, square(3, 3, 4, 4), ""},
      {"sharing only a side", a, square(2, 0, 4, 2), ""},
      {"a spike", a, kSpike, ""},
      {"two points", a, {{0, 0, 0}, {1, 1, 0}}, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(common(c.a, c.b), c.outline) << c.what;
}

// The mend: the walk never writes beyond nmax and answers 0 when the
// outline does not fit.
TEST_F(GmPlanUnion, NeverWritesBeyondTheMaximum) {
  const Poly a = square(0, 0, 2, 2), b = square(1, 1, 3, 3);
  // Four is just enough for the four-point outline.
  EXPECT_EQ(common(a, b, 4), "(2,1,0) (2,2,0) (1,2,0) (1,1,0)");
  // With nmax 0 the call returns at once; with 1 or 3 the walk stops when a point does not fit.
  // The -7 markers from nmax on must stay untouched.
  for (int nmax : {0, 1, 3}) {
    gm_point out[8];
    for (gm_point &p : out) p = Pt(-7, -7, -7);
    EXPECT_EQ(gm_poly_union_xy(a.data(), 4, b.data(), 4, out, nmax), 0) << nmax;
    for (int i = nmax; i < 8; ++i) EXPECT_EQ(out[i].x, -7) << nmax << " point " << i;
  }
  // b wholly inside a is copied only when it fits.
  const Poly big = square(0, 0, 3, 3), inner = square(1, 1, 2, 2);
  gm_point out[8];
  for (gm_point &p : out) p = Pt(-7, -7, -7);
  // The inner square needs four points, so with nmax 3 it is not copied and out[3] keeps its
  // marker.
  EXPECT_EQ(gm_poly_union_xy(big.data(), 4, inner.data(), 4, out, 3), 0);
  EXPECT_EQ(out[3].x, -7);
}

TEST_F(GmPlanUnion, ShortMemoryGivesNoOutline) {
  // The clockwise b makes the union allocate a reversed copy of b, the only allocation here, so
  // the failing allocator turns it into 0 points.
  const Poly a = square(0, 0, 2, 2), b = reversed(square(1, 1, 3, 3));
  gm_point out[8];
  FailingAllocator failing;
  EXPECT_EQ(gm_poly_union_xy(a.data(), 4, b.data(), 4, out, 8), 0);
}

TEST_F(GmPlanUnion, VerticesKeepTheirHeight) {
  const Poly a = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}};
  // (2,1), (1,2) and (1,1) are computed crossings and get z 0. (2,2) is a's own vertex, reached as
  // the target of the edge, and keeps its height 5.
  EXPECT_EQ(common(a, square(1, 1, 3, 3)), "(2,1,0) (2,2,5) (1,2,0) (1,1,0)");
}

TEST_F(GmPlanUnion, PictureAndArea) {
  const Poly a = square(0, 0, 2, 2), b = square(1, 1, 3, 3);
  gm_model m = {};
  // The picture call empties the model first, so this node must not appear in the result.
  const gm_node stale = gmNode(1021, 0);  // emptied first
  gm_model_append_node(&m, &stale);
  EXPECT_EQ(gm_poly_unionpic_xy(a.data(), 4, b.data(), 4, &m, 7), 0);
  // Only open polylines with the attribute, whose areas add up to 1.
  double area = 0;
  // Splits the model into polylines that start with kind 1001 and end with kind 1003. The end node
  // carries attribute 0, the others 7.
  for (int i = 0; i < m.count;) {
    ASSERT_EQ(m.nodes[i].kind, 1001) << gmModelText(m);
    std::vector<gm_point> part;
    for (; i < m.count; ++i) {
      EXPECT_EQ(m.nodes[i].attr, m.nodes[i].kind == 1003 ? 0 : 7);
      part.push_back(Pt(m.nodes[i].x, m.nodes[i].y, m.nodes[i].z));
      if (m.nodes[i].kind == 1003) break;
    }
    // Steps past the 1003 node that the inner loop broke on.
    ++i;
    EXPECT_GE(part.size(), 3u);
    EXPECT_FALSE(PointNear(part.front(), part.back(), 1e-6)) << "the first point is not repeated";
    area += gm_poly_area_xy(part.data(), static_cast<int>(part.size()));
  }
  EXPECT_NEAR(area, 1, 1e-6);
  EXPECT_NEAR(gm_poly_unionarea_xy(a.data(), 4, b.data(), 4), 1, 1e-6);
  // The area must not depend on the order of the two polygons.
  EXPECT_NEAR(gm_poly_unionarea_xy(b.data(), 4, a.data(), 4), 1, 1e-6);
  // A square with itself: each triangle meets its twin; the triangles that
  // share only the diagonal add nothing.
  EXPECT_NEAR(gm_poly_unionarea_xy(a.data(), 4, a.data(), 4), 4, 1e-6);
  EXPECT_EQ(gm_poly_unionarea_xy(a.data(), 4, square(5, 5, 6, 6).data(), 4), 0);
  // Codes of the triangulation, the model left empty.
  const Poly bowTie = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  // The model must be empty after a failing code, since the picture call releases it then.
  EXPECT_EQ(gm_poly_unionpic_xy(a.data(), 4, bowTie.data(), 4, &m, 7), -2);
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(gm_poly_unionarea_xy(a.data(), 4, bowTie.data(), 4), -2.0);
  // The spike, as the first polygon, fails in triangulation with -3.
  EXPECT_EQ(gm_poly_unionarea_xy(kSpike.data(), 6, a.data(), 4), -3.0);
  gm_model_release(&m);
}

}  // namespace gm_plan_union_test
