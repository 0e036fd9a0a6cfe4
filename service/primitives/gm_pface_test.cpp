/*
 * Exercises the polyface operations against text dumps of the models they write, in which each
 * node shows as kind/attr and its point. The GmPface fixture builds a source polyface in src
 * through the node writers, takes results in out, and adds a shadow model for occluders that
 * TearDown releases. Most tests run a table of rows and tag each failed check with the row's
 * description. Together they cover the face, mesh and surface models, the edge picture and its
 * occluders, degenerate and short runs, null arguments, failed allocation, lookup through the
 * primitive catalogue and scaling.
 */
#include "gm_pface.h"

#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_pface_test {

class GmPface : public GmModelTest {
 protected:
  // A polyface of the corners with the line types, as its constructors
  // write it, loaded as the source model.
  void loadFace(const std::vector<gm_point> &corners, const std::vector<int> &types) {
    // Starts from an empty source, so the face written next is its only run.
    load({});
    const int c = static_cast<int>(corners.size());
    // The first corner goes through the start writer (2001), the last through the end writer
    // (2003) and the rest as 2002; types needs an entry for every corner.
    for (int k = 0; k < c; ++k) {
      if (k == 0)
        gm_pface_startpoint(&src, &corners[k], types[k]);
      else if (k == c - 1)
        gm_pface_endpoint(&src, &corners[k], types[k]);
      else
        gm_pface_midpoint(&src, &corners[k], types[k]);
    }
  }
  // Only the view direction is set; every other field stays zero.
  gm_eyeinfo eye(double x, double y, double z) {
    gm_eyeinfo e = {};
    e.dir = gm_vector{x, y, z};
    return e;
  }
  gm_model shadow = {};
  // shadow is released here because rows that reuse it release it themselves, and the last
  // contents must not outlive the test.
  void TearDown() override {
    gm_model_release(&shadow);
    GmModelTest::TearDown();
  }
};

// Corners on a parabola: a convex polygon of any size.
std::vector<gm_point> convex(int c) {
  std::vector<gm_point> p;
  // y = 10k - k² gives 0, 9, 16, 21, 24, 25, 24 for k = 0..6; a strictly concave curve, so any
  // number of corners forms a convex polygon wound so that its right-hand normal is (0,0,-1).
  for (int k = 0; k < c; ++k) p.push_back(gm_point{double(k), double(10 * k - k * k), 0});
  return p;
}
std::vector<int> numbered(int c) {
  std::vector<int> t;
  // Line types 1..c, so each dump shows which corner's type ended up where.
  for (int k = 1; k <= c; ++k) t.push_back(k);
  return t;
}

// Unit square, counter-clockwise in z = 0, with right-hand normal (0,0,1).
const std::vector<gm_point> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// Faces above four corners become a fan of quadrilaterals about P0, with a triangle for any odd
// corner left over; for the pentagon, P3 closes the first piece with 99 on its diagonal, and the
// next piece starts again at P0 with 99 before P3 carries its own type 4.
TEST_F(GmPface, FaceModelSplitsIntoAFanWithInvisibleDiagonals) {
  struct Row {
    const char *what;
    int corners;
    std::string dump;
  };
  const Row rows[] = {
      {"triangle unchanged", 3, "2001/1 (0,0,0); 2002/2 (1,9,0); 2003/3 (2,16,0)"},
      {"quadrilateral unchanged", 4,
       "2001/1 (0,0,0); 2002/2 (1,9,0); 2002/3 (2,16,0); 2003/4 (3,21,0)"},
      {"pentagon: (P0 P1 P2 P3), (P0 P3 P4)", 5,
       "2001/1 (0,0,0); 2002/2 (1,9,0); 2002/3 (2,16,0); 2003/99 (3,21,0); "
       "2001/99 (0,0,0); 2002/4 (3,21,0); 2003/5 (4,24,0)"},
      {"hexagon: (P0 P1 P2 P3), (P0 P3 P4 P5)", 6,
       "2001/1 (0,0,0); 2002/2 (1,9,0); 2002/3 (2,16,0); 2003/99 (3,21,0); "
       "2001/99 (0,0,0); 2002/4 (3,21,0); 2002/5 (4,24,0); 2003/6 (5,25,0)"},
      {"heptagon: (P0 P1 P2 P3), (P0 P3 P4 P5), (P0 P5 P6)", 7,
       "2001/1 (0,0,0); 2002/2 (1,9,0); 2002/3 (2,16,0); 2003/99 (3,21,0); "
       "2001/99 (0,0,0); 2002/4 (3,21,0); 2002/5 (4,24,0); 2003/99 (5,25,0); "
       "2001/99 (0,0,0); 2002/6 (5,25,0); 2003/7 (6,24,0)"},
  };
  // index must end at the corner count, after the whole run.
  for (const Row &r : rows) {
    loadFace(convex(r.corners), numbered(r.corners));
    int index = 0;
    EXPECT_EQ(0, gm_pface_facemodel(&src, &index, &out)) << r.what;
    EXPECT_EQ(r.corners, index) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
  }
}

// The head node carries the first visible corner's line type, or 99 when none is visible; the bits
// value in each row's description shows up as an attr in the dump, 63 when every edge is
// invisible.
TEST_F(GmPface, MeshModelTurnsInvisibleEdgesIntoMeshBits) {
  struct Row {
    const char *what;
    int corners;
    std::vector<int> types;
    std::string dump;
  };
  const Row rows[] = {
      {"pentagon (1,99,99,99,2): 4 rows, 2 columns, line type 1, bits 0x3A",
       5,
       {1, 99, 99, 99, 2},
       "3001/1 (0,0,0); 3002/4 (1,9,0); 3002/2 (0,0,0); 3002/58 (2,16,0); 3002/0 (0,0,0); "
       "3002/0 (3,21,0); 3002/0 (0,0,0); 3003/0 (4,24,0)"},
      {"pentagon all invisible: every bit",
       5,
       {99, 99, 99, 99, 99},
       "3001/99 (0,0,0); 3002/4 (1,9,0); 3002/2 (0,0,0); 3002/63 (2,16,0); 3002/0 (0,0,0); "
       "3002/0 (3,21,0); 3002/0 (0,0,0); 3003/0 (4,24,0)"},
      {"pentagon, first and last edge invisible",
       5,
       {99, 3, 4, 5, 99},
       "3001/3 (0,0,0); 3002/4 (1,9,0); 3002/2 (0,0,0); 3002/31 (2,16,0); 3002/0 (0,0,0); "
       "3002/0 (3,21,0); 3002/0 (0,0,0); 3003/0 (4,24,0)"},
      {"quadrilateral: rows (P0 P1), (P3 P2)",
       4,
       {99, 99, 7, 99},
       "3001/7 (0,0,0); 3002/2 (1,9,0); 3002/2 (3,21,0); 3003/41 (2,16,0)"},
      {"triangle: rows (P0 P1), (P0 P2)",
       3,
       {1, 2, 99},
       "3001/1 (0,0,0); 3002/2 (1,9,0); 3002/2 (0,0,0); 3003/12 (2,16,0)"},
  };
  for (const Row &r : rows) {
    loadFace(convex(r.corners), r.types);
    int index = 0;
    EXPECT_EQ(0, gm_pface_meshmodel(&src, &index, &out)) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
  }
}

// 3012 holds the normal (0,0,-1): (P1 - P0) × (P2 - P0) = (1,9,0) × (2,16,0) has z = 16 - 18 = -2.
// The quadrilateral lists its corners as P0 P3 P1 P2.
TEST_F(GmPface, SurfaceModelCarriesTheRightHandNormal) {
  struct Row {
    const char *what;
    int corners;
    std::string dump;
  };
  const Row rows[] = {
      {"triangle: type 5", 3,
       "3011/5 (2,2,0); 3012/0 (0,0,-1); 3013/0 (0,0,0); 3013/0 (1,9,0); 3013/0 (2,16,0)"},
      {"quadrilateral: type 3, rows (P0 P3), (P1 P2)", 4,
       "3011/3 (2,2,0); 3012/0 (0,0,-1); 3013/0 (0,0,0); 3013/0 (3,21,0); 3013/0 (1,9,0); "
       "3013/0 (2,16,0)"},
      {"pentagon: a type 5 fan about P0", 5,
       "3011/5 (2,4,0); 3012/0 (0,0,-1); 3013/0 (0,0,0); 3013/0 (1,9,0); 3013/0 (2,16,0); "
       "3013/0 (3,21,0); 3013/0 (4,24,0)"},
  };
  for (const Row &r : rows) {
    loadFace(convex(r.corners), numbered(r.corners));
    int index = 0;
    EXPECT_EQ(0, gm_pface_surfacemodel(&src, &index, &out)) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
  }
}

// Viewed along -z, the square's normal (0,0,1) already points against the view, so its single
// quadrilateral occluder keeps it unflipped.
TEST_F(GmPface, EdgePolylineRunsFromFirstToLastVisibleEdge) {
  const gm_eyeinfo plan = eye(0, 0, -1);
  const std::string square =
      "501/0 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0); 505/0 (0,1,0)";
  struct Row {
    const char *what;
    std::vector<int> types;
    bool withShadow;
    std::string edges, occluders;
  };
  const Row rows[] = {
      {"only the third edge visible (99,99,5,99)",
       {99, 99, 5, 99},
       true,
       "1001/5 (1,1,0); 1003/0 (0,1,0)",
       square},
      {"invisible edge between visible ones stays with 99",
       {1, 99, 3, 99},
       false,
       "1001/1 (0,0,0); 1002/99 (1,0,0); 1002/3 (1,1,0); 1003/0 (0,1,0)",
       ""},
      {"closing edge visible: the polyline ends at P0",
       {99, 2, 3, 4},
       false,
       "1001/2 (1,0,0); 1002/3 (1,1,0); 1002/4 (0,1,0); 1003/0 (0,0,0)",
       ""},
      {"all invisible without a shadow model: nothing", {99, 99, 99, 99}, false, "", ""},
      {"all invisible with a shadow model: one invisible segment, last to first",
       {99, 99, 99, 99},
       true,
       "1001/99 (0,1,0); 1003/0 (0,0,0)",
       square},
  };
  // shadow is released on each row, so the occluders checked are only that row's, and rows without
  // a shadow model expect an empty one.
  for (const Row &r : rows) {
    loadFace(kSquare, r.types);
    gm_model_release(&shadow);
    int index = 0;
    EXPECT_EQ(0, gm_pface_edgepic(&src, &index, &plan, &out, r.withShadow ? &shadow : nullptr))
        << r.what;
    EXPECT_EQ(4, index) << r.what;
    EXPECT_EQ(r.edges, gmModelTextRounded(out)) << r.what;
    EXPECT_EQ(r.occluders, gmModelTextRounded(shadow)) << r.what;
  }
}

// View direction (1,0,0) is perpendicular to the normal, so the edge-on path runs; the centroid is
// (0.5,0.5,0) and only edge P1 P2 has an outward direction with a positive dot.
TEST_F(GmPface, EdgeOnViewDrawsTheNearEdgesAndNoOccluder) {
  loadFace(kSquare, {1, 2, 3, 4});
  const gm_eyeinfo side = eye(1, 0, 0);  // looking along +x at the face in z = 0
  int index = 0;
  EXPECT_EQ(0, gm_pface_edgepic(&src, &index, &side, &out, &shadow));
  // The edge x = 1 faces away from the viewer.
  EXPECT_EQ(
      "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/3 (1,1,0); 1003/0 (0,1,0); "
      "1001/4 (0,1,0); 1003/0 (0,0,0)",
      gmModelTextRounded(out));
  // The shadow model was passed in but stays empty in the edge-on case.
  EXPECT_EQ(0, shadow.count);
}

// Pentagon in mode 0 viewed down: the normal (0,0,-1) has a positive dot with (0,0,-1) and is
// flipped to (0,0,1); the fan is (0,1,2,3) and then (0,3,4). The first four corners in mode 1
// viewed up keep (0,0,-1) and give (0,1,2) and (0,2,3).
TEST_F(GmPface, OccludersSplitIntoQuadrilateralsOrTriangles) {
  loadFace(convex(5), numbered(5));
  const gm_vector down = {0, 0, -1};
  EXPECT_EQ(0, gm_pface_shadow(src.nodes, 5, &down, &shadow, 0));
  EXPECT_EQ(
      "501/0 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (0,0,0); "
      "505/0 (1,9,0); 505/0 (2,16,0); 505/0 (3,21,0); "
      "501/0 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (0,0,0); "
      "505/0 (3,21,0); 505/0 (4,24,0)",
      gmModelTextRounded(shadow));
  gm_model_release(&shadow);
  const gm_vector up = {0, 0, 1};
  EXPECT_EQ(0, gm_pface_shadow(src.nodes, 4, &up, &shadow, 1));
  EXPECT_EQ(
      "501/0 (0,0,0); 502/0 (0,0,-1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (0,0,0); "
      "505/0 (1,9,0); 505/0 (2,16,0); "
      "501/0 (0,0,0); 502/0 (0,0,-1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (0,0,0); "
      "505/0 (2,16,0); 505/0 (3,21,0)",
      gmModelTextRounded(shadow));
  // Two corners make no face.
  EXPECT_EQ(-1, gm_pface_shadow(src.nodes, 2, &up, &shadow, 0));
}

TEST_F(GmPface, CollinearCorners) {
  // P0, P1, P2 on a line: the normal comes from P3.
  const std::vector<gm_point> bent = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
  loadFace(bent, {1, 1, 1, 1});
  gm_vector n = {7, 7, 7};
  EXPECT_EQ(0, gm_pface_normal(src.nodes, 4, &n));
  EXPECT_EQ("(0,0,-1)", gmPointText(n));

  // All corners on one line: no edges, occluders or surface, but a face
  // model and a mesh.
  const std::vector<gm_point> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // With every corner on one line there is no normal, so every operation that needs one fails.
  loadFace(line, {1, 1, 1, 1});
  const gm_eyeinfo plan = eye(0, 0, -1);
  int index = 0;
  EXPECT_EQ(-1, gm_pface_normal(src.nodes, 4, &n));
  EXPECT_EQ(-1, gm_pface_edgepic(&src, &index, &plan, &out, &shadow));
  // The run is consumed even though the edge picture fails.
  EXPECT_EQ(4, index);
  index = 0;
  EXPECT_EQ(-1, gm_pface_surfacemodel(&src, &index, &out));
  // Neither failure wrote any node.
  EXPECT_EQ(0, out.count + shadow.count);
  index = 0;
  EXPECT_EQ(0, gm_pface_facemodel(&src, &index, &out));
  index = 0;
  EXPECT_EQ(0, gm_pface_meshmodel(&src, &index, &out));
  // Face and mesh models need no normal and still succeed.
  EXPECT_EQ(8, out.count);
}

TEST_F(GmPface, RunBoundsAndShortRuns) {
  // No 2003 node: the run ends at the model's last node.
  load({gmNode(2001, 1, 0, 0, 0), gmNode(2002, 2, 1, 0, 0), gmNode(2002, 3, 1, 1, 0)});
  int index = 0;
  EXPECT_EQ(0, gm_pface_facemodel(&src, &index, &out));
  EXPECT_EQ(3, index);
  EXPECT_EQ("2001/1 (0,0,0); 2002/2 (1,0,0); 2002/3 (1,1,0)", gmModelTextRounded(out));

  // Two nodes: -1 from every operation, the index past them, nothing written.
  load({gmNode(2001, 1, 0, 0, 0), gmNode(2003, 2, 1, 0, 0), gmNode(1001, 0)});
  const gm_eyeinfo plan = eye(0, 0, -1);
  using Op = std::function<int(int *)>;
  const Op ops[] = {
      [&](int *i) { return gm_pface_edgepic(&src, i, &plan, &out, &shadow); },
      [&](int *i) { return gm_pface_facemodel(&src, i, &out); },
      [&](int *i) { return gm_pface_meshmodel(&src, i, &out); },
      [&](int *i) { return gm_pface_surfacemodel(&src, i, &out); },
  };
  for (const Op &op : ops) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(2, index);
  }
  EXPECT_EQ(0, out.count + shadow.count);
}

TEST_F(GmPface, NullArgumentsAppendNothing) {
  const gm_point p = {0, 0, 0};
  EXPECT_EQ(-1, gm_pface_3(&out, &p, 1, nullptr, 1, &p, 1));
  EXPECT_EQ(-1, gm_pface_startpoint(&out, nullptr, 1));
  loadFace(kSquare, {1, 1, 1, 1});
  int index = 0;
  EXPECT_EQ(-1, gm_pface_edgepic(&src, &index, nullptr, &out, &shadow));
  EXPECT_EQ(-1, gm_pface_facemodel(&src, nullptr, &out));
  EXPECT_EQ(-1, gm_pface_normal(src.nodes, 4, nullptr));
  EXPECT_EQ(-1, gm_pface_shadow(src.nodes, 4, nullptr, &shadow, 0));
  EXPECT_EQ(0, out.count + shadow.count);
}

// Both models are filled to capacity, so the next node needs a new array, which the failing
// allocator refuses.
TEST_F(GmPface, OutOfMemoryLeavesNoHalfWrittenFace) {
  const gm_point p = {0, 0, 0};
  loadFace(convex(5), numbered(5));
  // Models that are full, so that the next node needs a new array.
  gm_model_prealloc(&out, 2);
  gm_pface_startpoint(&out, &p, 1);
  gm_pface_endpoint(&out, &p, 1);
  const gm_node owner = gmNode(GM_OWNER_MARKER, 1);
  gm_model_prealloc(&shadow, 1);
  gm_model_append_node(&shadow, &owner);
  const gm_eyeinfo plan = eye(0, 0, -1);
  const std::string before = gmModelTextRounded(out);
  FailingAllocator failing;
  int index = 0;
  EXPECT_EQ(-2, gm_pface_3(&out, &p, 1, &p, 1, &p, 1));
  EXPECT_EQ(-2, gm_pface_4(&out, &p, 1, &p, 1, &p, 1, &p, 1));
  EXPECT_EQ(-2, gm_pface_facemodel(&src, &index, &out));
  index = 0;
  EXPECT_EQ(-2, gm_pface_meshmodel(&src, &index, &out));
  index = 0;
  EXPECT_EQ(-2, gm_pface_surfacemodel(&src, &index, &out));
  index = 0;
  // Even on failure the edge picture moves index past all five corners.
  EXPECT_EQ(-2, gm_pface_edgepic(&src, &index, &plan, &out, &shadow));
  EXPECT_EQ(5, index);
  EXPECT_EQ(-2, gm_pface_shadow(src.nodes, 5, &plan.dir, &shadow, 0));
  // Every operation returned -2, yet out is unchanged and shadow keeps only its owner node, and
  // warnings were recorded.
  EXPECT_EQ(before, gmModelTextRounded(out));
  EXPECT_EQ(1, shadow.count);
  EXPECT_FALSE(warnings().empty());
}

TEST_F(GmPface, BuildersReachThePolyfaceByItsKind) {
  // The polyface's operations are found under its first-node kind.
  const GmPrimitiveOps *ops = gmFindPrimitive(GM_PFACE_FIRST);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(nullptr, ops->scale);  // corners are scaled as points
  loadFace(convex(5), numbered(5));
  int index = 0;
  gm_model direct = {};
  // The extra arguments leave the result the same as a direct facemodel call.
  EXPECT_EQ(0, ops->facemodel(&src, &index, &out, 64, 0x24));
  EXPECT_EQ(5, index);
  index = 0;
  gm_pface_facemodel(&src, &index, &direct);
  EXPECT_EQ(gmModelTextRounded(direct), gmModelTextRounded(out));
  gm_model_release(&direct);
}

TEST_F(GmPface, ScaleBuilderScalesCornersAsPointsAndTheNormalAsADirection) {
  load({gmNode(2004, 0, 0, 0, 1), gmNode(2001, 1, 1, 2, 3), gmNode(2002, 2, 4, 5, 6),
        gmNode(2003, 3, 7, 8, 9)});
  // Corners are multiplied by (2,3,4) per axis; the 2004 normal (0,0,1) is scaled as a direction
  // and becomes (0,0,4).
  gm_model_scale(&src, 2, 3, 4);
  EXPECT_EQ("2004/0 (0,0,4); 2001/1 (2,6,12); 2002/2 (8,15,24); 2003/3 (14,24,36)",
            gmModelTextRounded(src));
}

}  // namespace gm_pface_test
