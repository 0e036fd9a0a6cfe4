/*
 * Checks gmConvexPieces on named plan shapes, on every rotation of several non-convex rings, and
 * on too few vertices. Where a case gives an expected split, the pieces are compared as text.
 * Every result is also checked geometrically by IsConvexCover, which needs no expected split and
 * so applies from any start vertex. All rings are counter-clockwise.
 */
#include "gm_class_pointarray_convex.h"

#include <math.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gm_testutil.h"

namespace {

class GmConvexPieces : public GmKernelTest {};

const double kT = 5e-5;  // 5 times the default equal-point tolerance

// Joins the pieces with spaces, each as bracketed comma-separated vertex numbers:
// {{0,1,2},{2,3,0}} gives "[0,1,2] [2,3,0]".
std::string piecesText(const std::vector<std::vector<int>> &pieces) {
  std::string s;
  for (const std::vector<int> &piece : pieces) {
    if (!s.empty()) s += " ";
    s += "[";
    for (size_t i = 0; i < piece.size(); ++i) s += (i ? "," : "") + std::to_string(piece[i]);
    s += "]";
  }
  return s;
}

// Shoelace sum over the listed vertices in order, halved; it is positive for counter-clockwise
// order, so the unit square gives 1.
double signedArea(const std::vector<GmPlanVertex> &ring, const std::vector<int> &ids) {
  double a = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    const GmPlanVertex &p = ring[ids[i]], &q = ring[ids[(i + 1) % ids.size()]];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Every piece is convex and counter-clockwise, the pieces cover the ring's
// area, and every diagonal joins exactly two pieces.
::testing::AssertionResult IsConvexCover(const std::vector<GmPlanVertex> &ring,
                                         const std::vector<std::vector<int>> &pieces) {
  const int n = static_cast<int>(ring.size());
  std::vector<int> whole(n);
  for (int i = 0; i < n; ++i) whole[i] = i;
  double sum = 0;
  std::map<std::pair<int, int>, int> diagonals;
  for (const std::vector<int> &piece : pieces) {
    const size_t m = piece.size();
    for (size_t i = 0; i < m; ++i) {
      const GmPlanVertex &a = ring[piece[i]], &b = ring[piece[(i + 1) % m]],
                         &c = ring[piece[(i + 2) % m]];
      // Cross product of edges a->b and b->c; a value below -1e-12 is a clockwise turn, which is a
      // reflex corner in a counter-clockwise piece.
      const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      if (turn < -1e-12)
        return ::testing::AssertionFailure() << "reflex corner in " << piecesText({piece});
      const int u = piece[i], v = piece[(i + 1) % m];
      // An edge between ring neighbours, including the last vertex and 0, is outline; any other
      // edge is a diagonal, counted once for each piece that uses it.
      const bool outline = (v == (u + 1) % n) || (u == (v + 1) % n);
      if (!outline) ++diagonals[std::make_pair(std::min(u, v), std::max(u, v))];
    }
    sum += signedArea(ring, piece);
  }
  for (const auto &d : diagonals)
    if (d.second != 2)
      return ::testing::AssertionFailure() << "diagonal " << d.first.first << "-" << d.first.second
                                           << " in " << d.second << " pieces";
  // A gap, or an overlap that is not cancelled, makes the summed piece areas differ from the
  // ring's area.
  if (fabs(sum - signedArea(ring, whole)) > 1e-9)
    return ::testing::AssertionFailure() << "area " << sum << " of " << signedArea(ring, whole);
  return ::testing::AssertionSuccess();
}

// The ring turned so that it starts at vertex `start`.
std::vector<GmPlanVertex> rotated(const std::vector<GmPlanVertex> &ring, int start) {
  std::vector<GmPlanVertex> out;
  // Vertex i of the result is input vertex (start + i) mod n.
  for (size_t i = 0; i < ring.size(); ++i) out.push_back(ring[(start + i) % ring.size()]);
  return out;
}

TEST_F(GmConvexPieces, NamedShapes) {
  // The two L cases are the same shape from different start vertices. In the second, vertex 0 sees
  // every other vertex, yet the reflex corner at 3 still forces a split along 0-3.
  struct Case {
    const char *what;
    std::vector<GmPlanVertex> ring;
    const char *pieces;  // null: only the cover is checked
  } cases[] = {
      {"triangle", {{0, 0}, {2, 0}, {0, 2}}, "[0,1,2]"},
      {"convex square is one piece", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "[0,1,2,3]"},
      {"L starting at a corner that does not see every vertex",
       {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}},
       "[0,1,2,5] [2,3,4,5]"},
      {"L starting at the corner that sees every vertex is still split",
       {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
       "[0,1,2,3] [0,3,4,5]"},
      {"dart with the reflex corner first", {{1, 1}, {0, 3}, {0, 0}, {3, 0}}, "[0,1,2] [0,2,3]"},
      {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, nullptr},
      {"comb",
       {{0, 0},
        {5, 0},
        {5, 2},
        {4, 2},
        {4, 1},
        {3, 1},
        {3, 2},
        {2, 2},
        {2, 1},
        {1, 1},
        {1, 2},
        {0, 2}},
       nullptr},
  };
  for (const Case &c : cases) {
    std::vector<std::vector<int>> pieces;
    ASSERT_TRUE(gmConvexPieces(c.ring, kT, &pieces)) << c.what;
    if (c.pieces) {
      EXPECT_EQ(piecesText(pieces), c.pieces) << c.what;
    }
    EXPECT_TRUE(IsConvexCover(c.ring, pieces)) << c.what << ": " << piecesText(pieces);
  }
}

TEST_F(GmConvexPieces, EveryStartVertexGivesAConvexCover) {
  // The star-like octagon has reflex corners at vertices 3, 5 and 7; every start is tried so that
  // the diagonal tests run from each corner.
  const std::vector<GmPlanVertex> shapes[] = {
      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
      {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
      {{0, 0}, {4, 0}, {4, 4}, {3, 1}, {1, 1}, {0, 4}},
      {{0, 0}, {2, -1}, {4, 0}, {3, 2}, {4, 4}, {2, 3}, {0, 4}, {1, 2}},  // star-like octagon
  };
  for (const std::vector<GmPlanVertex> &shape : shapes) {
    for (size_t start = 0; start < shape.size(); ++start) {
      const std::vector<GmPlanVertex> ring = rotated(shape, static_cast<int>(start));
      std::vector<std::vector<int>> pieces;
      ASSERT_TRUE(gmConvexPieces(ring, kT, &pieces)) << "start " << start;
      EXPECT_TRUE(IsConvexCover(ring, pieces)) << "start " << start << ": " << piecesText(pieces);
    }
  }
}

TEST_F(GmConvexPieces, TooFewVerticesFail) {
  // pieces starts non-empty, so the next check shows that a failure clears it.
  std::vector<std::vector<int>> pieces{{7}};
  EXPECT_FALSE(gmConvexPieces({{0, 0}, {1, 0}}, kT, &pieces));
  EXPECT_TRUE(pieces.empty());
  // An empty ring fails as well.
  EXPECT_FALSE(gmConvexPieces({}, kT, &pieces));
}

}  // namespace
