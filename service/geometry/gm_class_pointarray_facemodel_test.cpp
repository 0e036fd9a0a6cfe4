/*
 * Checks CGmPointArray::buildConvexPolygonModelXy by comparing the rounded text of the built model
 * with expected dumps. A dump lists each node as kind/attr and then its point, and each face runs
 * from a 2001 node to a 2003 node. A table of named polygons drives the main test. A second test
 * walks the faces of the L shape to check the edge types and the covered area. Two more tests
 * check that the model is emptied first and stays empty when storage fails.
 */
#include "CGmPointArray.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CGmModel.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace {

// The shared model for tests that build only one model each.
class GmConvexPolygonModel : public GmKernelTest {
 protected:
  CGmModel out;
};

CGmPointArray polygon(const std::vector<gm_point> &pts) {
  CGmPointArray a;
  for (const gm_point &p : pts) a.append(CGmPoint(p.x, p.y, p.z));
  return a;
}

// Counter-clockwise, with its reflex corner at (1,1), so no single convex face can cover it. The
// area is the 2 by 2 square less the 1 by 1 notch, which is 3.
const std::vector<gm_point> kLShape = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                       {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

TEST_F(GmConvexPolygonModel, NamedPolygons) {
  // When built is false the dump is empty, because the model is reset before anything is written.
  struct Case {
    const char *what;
    std::vector<gm_point> points;
    bool quads;
    bool built;
    std::string dump;  // borderType 1, innerType 2, z = 5
  } cases[] = {
      {"triangle: the points' own z",
       {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}},
       false,
       true,
       "2001/1 (0,0,1); 2002/1 (1,0,2); 2003/1 (0,1,3)"},
      {"closed triangle",
       {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {0, 0, 1}},
       false,
       true,
       "2001/1 (0,0,1); 2002/1 (1,0,2); 2003/1 (0,1,3)"},
      {"convex square: one face at z",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       false,
       true,
       "2001/1 (0,0,5); 2002/1 (1,0,5); 2002/1 (1,1,5); 2003/1 (0,1,5)"},
      {"clockwise square: turned counter-clockwise",
       {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
       false,
       true,
       "2001/1 (0,0,5); 2002/1 (1,0,5); 2002/1 (1,1,5); 2003/1 (0,1,5)"},
      {"square with a repeated and a collinear point",
       {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       false,
       true,
       "2001/1 (0,0,5); 2002/1 (1,0,5); 2002/1 (1,1,5); 2003/1 (0,1,5)"},
      {"closed square: the repeat dropped",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
       false,
       true,
       "2001/1 (0,0,5); 2002/1 (1,0,5); 2002/1 (1,1,5); 2003/1 (0,1,5)"},
      {"convex hexagon with quads: two faces around the first corner",
       {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 0}},
       true,
       true,
       "2001/1 (0,0,5); 2002/1 (2,0,5); 2002/1 (3,1,5); 2003/99 (2,2,5); "
       "2001/99 (0,0,5); 2002/1 (2,2,5); 2002/1 (0,2,5); 2003/1 (-1,1,5)"},
      {"convex hexagon without quads: one face",
       {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 0}},
       false,
       true,
       "2001/1 (0,0,5); 2002/1 (2,0,5); 2002/1 (3,1,5); 2002/1 (2,2,5); 2002/1 (0,2,5); "
       "2003/1 (-1,1,5)"},
      {"L shape: two pieces, the diagonal drawn on the second", kLShape, false, true,
       "2001/1 (0,0,5); 2002/1 (2,0,5); 2002/1 (2,1,5); 2003/99 (1,1,5); "
       "2001/2 (0,0,5); 2002/1 (1,1,5); 2002/1 (1,2,5); 2003/1 (0,2,5)"},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, false, false, ""},
      {"four collinear points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, false, ""},
      {"five points on one spot",
       {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
       false,
       false,
       ""},
  };
  // Each case gets a fresh model, so its dump shows only the nodes of this one call.
  for (const Case &c : cases) {
    CGmModel model;
    // Triangles keep each point's own z, as the first two cases show. Every other polygon is
    // written at the z given here.
    EXPECT_EQ(polygon(c.points).buildConvexPolygonModelXy(model, 1, 2, c.quads, 5), c.built)
        << c.what;
    EXPECT_EQ(gmModelTextRounded(model), c.dump) << c.what;
  }
}

// Each diagonal of the L shape is written twice, once with innerType and
// once invisible, in opposite directions; every outline edge once with
// borderType; and the pieces cover the L's area of 3.
TEST_F(GmConvexPolygonModel, LShapeDrawsEachDiagonalOnce) {
  ASSERT_TRUE(polygon(kLShape).buildConvexPolygonModelXy(out, 1, 2, false, 0));
  std::map<std::pair<std::string, std::string>, short> edges;
  int faces = 0;
  double area = 0;
  // Each face starts at a 2001 node and ends at the next 2003 node. f then jumps to the node after
  // that end.
  for (int f = 0; f < out.count;) {
    ASSERT_EQ(out.nodes[f].kind, 2001);
    int last = f;
    while (out.nodes[last].kind != 2003) ++last;
    ++faces;
    for (int k = f; k <= last; ++k) {
      // An edge runs from node k to the next node; the last node of a face closes back to the
      // face's first node.
      const gm_node &a = out.nodes[k], &b = out.nodes[k == last ? f : k + 1];
      // The edge is keyed by the rounded text of its two ends, so the same direction written twice
      // keeps only the later attr. The attr of the edge's start node is its type.
      edges[{gmPointText({a.x, a.y, a.z}), gmPointText({b.x, b.y, b.z})}] = a.attr;
      // Shoelace term. Summed over every face, it gives the signed area, which is 3 only when the
      // pieces run counter-clockwise and cover the L without overlapping.
      area += (a.x * b.y - b.x * a.y) / 2;
    }
    f = last + 1;
  }
  EXPECT_GE(faces, 2);
  EXPECT_DOUBLE_EQ(area, 3.0);
  int inner = 0;
  // An edge with no reverse lies on the outline and must carry borderType 1. An edge that has a
  // reverse is a shared diagonal, and its innerType 2 direction must face a 99 reverse.
  for (const auto &e : edges) {
    const auto back = edges.find({e.first.second, e.first.first});
    if (back == edges.end()) {
      EXPECT_EQ(e.second, 1) << e.first.first << " -> " << e.first.second << " is an outline edge";
      continue;
    }
    if (e.second == 2) {
      ++inner;
      EXPECT_EQ(back->second, 99) << "the diagonal " << e.first.first << " -> " << e.first.second;
    }
  }
  // Each diagonal is counted once, through its innerType direction, so a split into faces pieces
  // should give faces - 1 of them.
  EXPECT_EQ(inner, faces - 1);
}

TEST_F(GmConvexPolygonModel, EmptiesTheModelFirst) {
  // A leftover node, so the test can see that it is removed.
  gm_node old = gmNode(2001, 4);
  gm_model_append_node(&out, &old);
  // The two-point outline fails, yet the leftover node is gone, because the reset comes before the
  // length check.
  EXPECT_FALSE(polygon({{0, 0, 0}, {1, 0, 0}}).buildConvexPolygonModelXy(out, 1, 2, false, 0));
  EXPECT_EQ(out.count, 0);

  gm_model_append_node(&out, &old);
  ASSERT_TRUE(
      polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).buildConvexPolygonModelXy(out, 1, 2, false, 0));
  // The triangle's points are written as they are; unrounded text shows that no transformed
  // coordinates leak in.
  EXPECT_EQ(gmModelText(out), "2001/1 (0,0,0); 2002/1 (1,0,0); 2003/1 (1,1,0)");
}

TEST_F(GmConvexPolygonModel, NoStorageLeavesAnEmptyModel) {
  const CGmPointArray square = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const CGmPointArray triangle = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // With failing in place, the convex-piece path and the triangle path both must return false and
  // leave out empty.
  FailingAllocator failing;
  EXPECT_FALSE(square.buildConvexPolygonModelXy(out, 1, 2, false, 0));
  EXPECT_EQ(out.count, 0);
  EXPECT_FALSE(triangle.buildConvexPolygonModelXy(out, 1, 2, false, 0));
  EXPECT_EQ(out.count, 0);
}

}  // namespace
