/*
 * Checks the area sum, the border trace and both face removals on small plan models. The fixture
 * collects nodes in `nodes` through addRun, and loadRuns then loads them into `src`, so each case
 * calls addRun before loadRuns and clears `nodes` before building another model. Expected models
 * and borders are compared as text.
 */
#include "gm_plan_polymodel.h"

#include <string>
#include <vector>

#include "gm_curve_testutil.h"
#include "gm_model.h"
#include "gm_plan_triangles.h"
#include "gm_testutil.h"

namespace gm_plan_polymodel_test {

class GmPlanPolyModel : public GmModelTest {
 protected:
  // Appends one face (2001, 2002 ..., 2003) or polyline run.
  void addRun(const std::vector<gm_point> &pts, short first = 2001) {
    for (size_t i = 0; i < pts.size(); ++i) {
      // The first point gets `first`, the last `first + 2` and the rest `first + 1`; four points
      // with 2001 give 2001, 2002, 2002, 2003, which matches the closing rule `kind == opening +
      // 2`.
      const short kind = i == 0 ? first : i + 1 == pts.size() ? first + 2 : first + 1;
      nodes.push_back(gmNode(kind, 4, pts[i].x, pts[i].y, pts[i].z));
    }
  }
  void loadRuns() { load(nodes); }
  std::vector<gm_node> nodes;
};

// A catchDist of 0 makes gm_polymodel_border_xy use 100 tolerances, and a null result prints as
// "none".
std::string border(const gm_model &m, double catchDist = 0) {
  int n = -1;
  gm_point *pts = gm_polymodel_border_xy(&m, &n, catchDist);
  const std::string s = pts ? gmPointsText(pts, n) : "none";
  gm_poly_release(pts);
  return s;
}

TEST_F(GmPlanPolyModel, AreaSum) {
  addRun({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  addRun({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  loadRuns();
  // Each three-node run takes the triangle shortcut, so each adds 0.5 and the sum is 1.
  EXPECT_EQ(gm_polymodel_area_xy(&src), 1);
  nodes.clear();
  addRun({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  addRun({{5, 5, 0}, {7, 5, 0}, {7, 6, 0}}, 1001);  // polylines count too
  nodes.push_back(gmNode(1021, 0, 9, 9, 9));        // passed over
  loadRuns();
  // The square adds 1 and the polyline triangle, with base 2 and height 1, adds 1.
  EXPECT_EQ(gm_polymodel_area_xy(&src), 2);
  load({});
  EXPECT_EQ(gm_polymodel_area_xy(&src), 0);
}

TEST_F(GmPlanPolyModel, MalformedFaces) {
  std::vector<gm_point> big;
  // 100 points pass the 99-point limit, so runLength finds no closing node in range and every call
  // reports -1 without touching the model.
  for (int i = 0; i < 100; ++i) big.push_back(Pt(i, i * i, 0));
  addRun(big);
  loadRuns();
  const std::string before = gmModelText(src);
  EXPECT_EQ(gm_polymodel_area_xy(&src), -1.0);
  EXPECT_EQ(gm_polymodel_remove_dummy_faces_xy(&src), -1);
  EXPECT_EQ(gmModelText(src), before);
  // Unclosed.
  load(
      {gmNode(2001, 0, 0, 0), gmNode(2002, 0, 1, 0), gmNode(2002, 0, 1, 1), gmNode(2002, 0, 0, 1)});
  EXPECT_EQ(gm_polymodel_area_xy(&src), -1.0);
  const gm_point seg[2] = {{0, 0, 0}, {1, 0, 0}};
  // A two-point border still reads every face, so the unclosed run fails with -1 and all 4 nodes
  // stay.
  EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&src, seg, 2), -1);
  EXPECT_EQ(src.count, 4);
  // 99 points are fine.
  nodes.clear();
  // 99 points end exactly at the limit: the closing node sits 98 places after the first.
  big.pop_back();
  addRun(big);
  loadRuns();
  EXPECT_GT(gm_polymodel_area_xy(&src), 0);
}

TEST_F(GmPlanPolyModel, BorderOfTwoSquares) {
  addRun({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  addRun({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
  loadRuns();
  // The trace starts at the lowest x, then the lowest y, and only the four outer corners are left.
  EXPECT_EQ(border(src), "(0,0,0) (2,0,0) (2,1,0) (0,1,0)");
}

TEST_F(GmPlanPolyModel, BorderOfOneTriangleRunsCounterClockwise) {
  for (bool clockwise : {false, true}) {
    nodes.clear();
    if (clockwise)
      addRun({{0, 0, 3}, {0, 1, 3}, {1, 0, 3}});
    else
      addRun({{0, 0, 3}, {1, 0, 3}, {0, 1, 3}});
    loadRuns();
    // Both windings give the same order, and append sets every z to 0.
    EXPECT_EQ(border(src), "(0,0,0) (1,0,0) (0,1,0)") << clockwise;
  }
}

TEST_F(GmPlanPolyModel, BorderOfATriangulatedLAndOfTouchingTriangles) {
  const gm_point ell[6] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  ASSERT_EQ(gm_pface_triangles_xy(&src, ell, 6, 1, 0), 0);
  EXPECT_EQ(border(src), "(0,0,0) (2,0,0) (2,1,0) (1,1,0) (1,2,0) (0,2,0)");
  // A corner of the second triangle lies in the middle of a side of the
  // first, away from its nodes: no junction.
  addRun({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  // The corner (1,1) lies on the first triangle's long side but near none of its nodes, so no
  // candidate reaches the second triangle.
  addRun({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}});
  loadRuns();
  EXPECT_EQ(border(src), "(0,0,0) (2,0,0) (0,2,0)");
}

TEST_F(GmPlanPolyModel, BorderWithoutResult) {
  // Two nodes are fewer than the 3 that gm_polymodel_border_xy needs.
  load({gmNode(2001, 0, 0, 0), gmNode(2003, 0, 1, 0)});
  EXPECT_EQ(border(src), "none");
  // A face without its closing node.
  load({gmNode(2001, 0, 0, 0), gmNode(2002, 0, 1, 0), gmNode(2002, 0, 0, 1)});
  EXPECT_EQ(border(src), "none");
  int n = 7;
  // With no 2003 node, previousOf fails for the first node and the trace stops, yet the count is
  // still set to 0.
  EXPECT_EQ(gm_polymodel_border_xy(&src, &n, 0), nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(GmPlanPolyModel, RemoveDummyFaces) {
  addRun({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}});             // first two points coincide
  addRun({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});  // all on a line
  addRun({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});             // stays
  nodes.push_back(gmNode(1021, 0, 9, 9, 9));             // dropped
  addRun({{0, 0, 0}, {1, 0, 0}});                        // two points
  loadRuns();
  EXPECT_EQ(gm_polymodel_remove_dummy_faces_xy(&src), 0);
  // Only the triangle with area stays, and the lone 1021 node outside any face is dropped.
  EXPECT_EQ(gmModelText(src), "2001/4 (0,0,0); 2002/4 (1,0,0); 2003/4 (1,1,0)");
}

TEST_F(GmPlanPolyModel, RemoveFacesInABorder) {
  // Two rows of unit squares as triangles, and one dummy face.
  const gm_point rect[4] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}};
  gm_model tri = {};
  ASSERT_EQ(gm_pface_triangles_xy(&tri, rect, 4, 2, 0), 0);
  addRun({{5, 0, 0}, {6, 0, 0}, {7, 0, 0}});
  for (int i = 0; i < tri.count; ++i) nodes.push_back(tri.nodes[i]);
  gm_model_release(&tri);
  loadRuns();
  // The square [-1, 2] x [-1, 2] holds the mean of the lower left triangle
  // only;
  // the dummy face stays because something was removed.
  const gm_point square[4] = {{-1, -1, 0}, {2, -1, 0}, {2, 2, 0}, {-1, 2, 0}};
  EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&src, square, 4), 0);
  EXPECT_EQ(gmModelText(src),
            "2001/4 (5,0,0); 2002/4 (6,0,0); 2003/4 (7,0,0); "
            "2001/2 (4,0,0); 2002/2 (4,1,0); 2003/2 (0,1,0)");
  // A border that holds no face mean: the dummy face goes instead.
  const gm_point distant[4] = {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}};
  // Nothing lies inside, so the fallback drops the collinear dummy face at (5,0) to (7,0).
  EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&src, distant, 4), 0);
  EXPECT_EQ(gmModelText(src), "2001/2 (4,0,0); 2002/2 (4,1,0); 2003/2 (0,1,0)");
  // A segment border takes the faces with an edge along it.
  const gm_point top[2] = {{-1, 1, 0}, {5, 1, 0}};
  // The remaining triangle has both ends of its (4,1) to (0,1) edge on the segment, so it is
  // removed.
  EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&src, top, 2), 0);
  EXPECT_EQ(src.count, 0);
}

TEST_F(GmPlanPolyModel, ShortMemoryLeavesTheModelUnchanged) {
  addRun({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}});
  addRun({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  loadRuns();
  const std::string before = gmModelText(src);
  {
    FailingAllocator failing;
    // Every preallocation fails here, so each call returns before replacing the model, and the
    // trace cannot append its first point.
    EXPECT_EQ(gm_polymodel_remove_dummy_faces_xy(&src), -2);
    const gm_point seg[2] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&src, seg, 2), -2);
    int n = 5;
    EXPECT_EQ(gm_polymodel_border_xy(&src, &n, 0), nullptr);
  }
  EXPECT_EQ(gmModelText(src), before);
  ASSERT_FALSE(warnings().empty());
  EXPECT_EQ(warnings().front(), "Out of memory");
}

}  // namespace gm_plan_polymodel_test
