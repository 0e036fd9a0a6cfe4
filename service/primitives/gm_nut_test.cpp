/*
 * Checks the nut end to end: which constructor arguments are refused, how many face, mesh and
 * surface nodes each model writes, the edge picture and occluders seen end-on, side-on and
 * obliquely, an incomplete run, the dispatch entry and scaling. The fixture's loadNut writes one
 * nut into src, and edgepic draws the run at index 0 into edges and shadow. Eye directions come
 * from eyeAlong, and results are compared as rounded node text or as counts of polylines and
 * occluders.
 */
#include "gm_nut.h"

#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_transform.h"

namespace gm_nut_test {

using namespace gm_round_test;

class GmNut : public RoundTest {
 protected:
  // A nut about the origin: first corner along +x, axis +z, size 20,
  // line type 4.
  void loadNut(short sides, double height, int flags = 0) {
    load({});
    const gm_point c = {0, 0, 0};
    const gm_vector d = {1, 0, 0}, x = {0, 0, 1};
    ASSERT_EQ(0, gm_nut(&src, &c, &d, &x, sides, 20, height, 4, flags));
  }
  int edgepic(const gm_eyeinfo &eye, int flags = 0) {
    int index = 0;
    return gm_nut_edgepic(&src, &index, &eye, &edges, &shadow, flags);
  }
};

TEST_F(GmNut, ConstructorTakesFiveToTwentySides) {
  const gm_point c = {1, 2, 3};
  const gm_vector d = {2, 0, 0}, x = {0, 0, 3}, zero = {0, 0, 0}, slanted = {1, 0, 1};
  // Each case builds a writer for the model under test that captures its arguments by value and
  // the centre by reference; the flags 0x200 reappear as 512 on the axis node.
  const auto nut = [&](short sides, double size, const gm_vector &dir, const gm_vector &axis) {
    return [=, &c](gm_model *m) { return gm_nut(m, &c, &dir, &axis, sides, size, 8, 4, 0x200); };
  };
  // The corner direction (2,0,0) and the axis (0,0,3) come back as unit vectors, and the sizes
  // node keeps size 20 and height 8.
  const std::string five = "2601/4 (1,2,3); 2602/5 (1,0,0); 2603/512 (0,0,1); 2604/0 (20,8,0)";
  const std::string twenty = "2601/4 (1,2,3); 2602/20 (1,0,0); 2603/512 (0,0,1); 2604/0 (20,8,0)";
  std::vector<GmWriteCase> cases = {
      {"4 sides refused", nut(4, 20, d, x), -1, ""},
      {"5 sides accepted", nut(5, 20, d, x), 0, five},
      {"20 sides accepted", nut(20, 20, d, x), 0, twenty},
      {"21 sides refused", nut(21, 20, d, x), -1, ""},
      {"negative sides refused", nut(-1, 20, d, x), -1, ""},
      {"size below the point tolerance", nut(6, 5e-6, d, x), -1, ""},
      {"size not a number", nut(6, std::nan(""), d, x), -1, ""},
      {"zero corner direction", nut(6, 20, zero, x), -1, ""},
      {"zero axis", nut(6, 20, d, zero), -1, ""},
      {"corner direction not across the axis", nut(6, 20, slanted, x), -1, ""},
  };
  gmExpectWrites(cases);
}

TEST_F(GmNut, FaceMeshAndSurfaceModels) {
  struct Row {
    const char *what;
    double height;
    int flags;
    int faces, meshes, endMeshFlags, surfaces;
  };
  // A hexagon writes 6 top, 6 side and 6 bottom faces (18), two end meshes and six side quads (8),
  // and eight surfaces; a flat one writes its top end alone, and the closed-mesh flag changes only
  // the end mesh's flags.
  const Row rows[] = {
      {"hexagon", 8, 0, 18, 8, 0x39, 8},
      {"hexagon, closed meshes", 8, GM_BUILD_CLOSED_MESH, 18, 8, 0x79, 8},
      {"flat hexagon", 0, 0, 6, 1, 0x39, 1},
  };
  for (const Row &r : rows) {
    loadNut(6, r.height);
    int index = 0;
    ASSERT_EQ(0, gm_nut_facemodel(&src, &index, &out, r.flags)) << r.what;
    EXPECT_EQ(4, index) << r.what;
    EXPECT_EQ(r.faces, gmCountNodes(out, GM_PFACE_FIRST)) << r.what;
    gm_model_reset(&out);
    index = 0;
    ASSERT_EQ(0, gm_nut_meshmodel(&src, &index, &out, r.flags)) << r.what;
    EXPECT_EQ(r.meshes, gmCountNodes(out, GM_MESH_FIRST)) << r.what;
    EXPECT_EQ(r.endMeshFlags, out.nodes[3].attr) << r.what;
    gm_model_reset(&out);
    index = 0;
    ASSERT_EQ(0, gm_nut_surfacemodel(&src, &index, &out, r.flags)) << r.what;
    EXPECT_EQ(r.surfaces, gmCountNodes(out, GM_SURFACE)) << r.what;
    gm_model_reset(&out);
  }
  // The top fan: only the outline edge of each triangle shows; the sides'
  // upright edges are facet edges.
  loadNut(6, 8);
  int index = 0;
  ASSERT_EQ(0, gm_nut_facemodel(&src, &index, &out, 0));
  // The first top triangle starts at corner 0, radius 10 along +x, on the top end at z = 4.
  EXPECT_EQ("2001/4 (10,0,4); 2002/99 (5,8.660254038,4); 2003/99 (0,0,4)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  // Six top triangles of three nodes put the first side quad at node 18.
  EXPECT_EQ(
      "2001/99 (10,0,-4); 2002/96 (5,8.660254038,-4); 2002/99 (5,8.660254038,4); 2003/96 (10,0,4)",
      gmModelTextRounded(gm_model{out.nodes + 18, 4, 4}));
}

// For eye direction dz the near end lies at z = -dz*h/2 and its occluder normal points along -dz,
// with or without a body.
TEST_F(GmNut, SeenAlongItsAxisOnlyTheNearOutlineAndOneOccluder) {
  for (double height : {8.0, 0.0})
    for (double dz : {-1.0, 1.0}) {
      gm_model_reset(&edges);
      gm_model_reset(&shadow);
      loadNut(6, height);
      ASSERT_EQ(0, edgepic(eyeAlong(0, 0, dz), GM_BUILD_HIDDEN_EDGES));
      EXPECT_EQ(std::vector<int>{7}, polylineLengths(edges)) << height << " " << dz;
      EXPECT_NEAR(-dz * height / 2, edges.nodes[0].z, 1e-12);
      EXPECT_EQ(std::vector<int>{6}, occluderSizes(shadow));
      EXPECT_EQ(-dz, shadow.nodes[1].z);  // turned towards the viewer
    }
}

TEST_F(GmNut, SideViewWithAFlatFacingTheViewer) {
  loadNut(6, 8);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0), GM_BUILD_HIDDEN_EDGES));
  // Each end an open polyline of three edges, four upright edges, no hidden
  // edges in this view.
  EXPECT_EQ((std::vector<int>{4, 4, 2, 2, 2, 2}), polylineLengths(edges));
  // Node type 98 counts the hidden polylines; the side view draws none even when hidden edges are
  // asked for.
  EXPECT_EQ(0, gmCountNodes(edges, GM_POLY_START, 98));
  // acos(0) lies above the kernel's decimal pi/2: the axis keeps its sense
  // and the near end is the top one.
  EXPECT_EQ(
      "1001/4 (-10,0,4); 1002/4 (-5,-8.660254038,4); 1002/4 (5,-8.660254038,4); 1003/0 (10,0,4)",
      gmModelTextRounded(gm_model{edges.nodes, 4, 4}));
  // Three side occluders, no end face; their normals face the viewer.
  EXPECT_EQ(std::vector<int>(3, 4), occluderSizes(shadow));
  for (int i = 0; i < shadow.count; ++i) {
    if (shadow.nodes[i].kind != GM_SHADOW_NORMAL) continue;
    EXPECT_LT(shadow.nodes[i].y, 0);
  }

  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  // A flat nut seen side-on leaves only the near end's open outline of four points, and no
  // occluders since the side faces need a body.
  loadNut(6, 0);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0)));
  EXPECT_EQ(std::vector<int>{4}, polylineLengths(edges));
  EXPECT_EQ(0, shadow.count);
}

TEST_F(GmNut, ObliqueViewWithAndWithoutHiddenEdges) {
  struct Row {
    const char *what;
    int nutFlags, builderFlags;
    std::vector<int> polylines;
    int hidden;
  };
  // Oblique: the closed outline (7), the silhouette (6) and the two uprights between the
  // silhouette corners; hidden edges add the far corners 0 to 3 (4) and two more uprights, three
  // hidden polylines.
  const Row rows[] = {
      {"visible edges", 0, 0, {7, 6, 2, 2}, 0},
      {"builder flag 0x01", 0, GM_BUILD_HIDDEN_EDGES, {7, 6, 2, 2, 4, 2, 2}, 3},
      {"nut flag 0x200", GM_NUT_HIDDEN_EDGES, 0, {7, 6, 2, 2, 4, 2, 2}, 3},
  };
  for (const Row &r : rows) {
    gm_model_reset(&edges);
    gm_model_reset(&shadow);
    loadNut(6, 8, r.nutFlags);
    ASSERT_EQ(0, edgepic(eyeAlong(0, 1, -1), r.builderFlags)) << r.what;
    EXPECT_EQ(r.polylines, polylineLengths(edges)) << r.what;
    EXPECT_EQ(r.hidden, gmCountNodes(edges, GM_POLY_START, 98)) << r.what;
    // The near end face and three side faces.
    EXPECT_EQ((std::vector<int>{6, 4, 4, 4}), occluderSizes(shadow)) << r.what;
  }
  // The silhouette polyline runs from the near corner 3 down its edge, along
  // the far corners 3, 4, 5, 0 and up to the near corner 0.
  EXPECT_EQ(
      "1001/4 (-10,0,4); 1002/4 (-10,0,-4); 1002/4 (-5,-8.660254038,-4); 1002/4 "
      "(5,-8.660254038,-4); "
      "1002/4 (10,0,-4); 1003/0 (10,0,4)",
      gmModelTextRounded(gm_model{edges.nodes + 7, 6, 6}));
  // A flat nut: the outline alone.
  gm_model_reset(&edges);
  gm_model_reset(&shadow);
  loadNut(6, 0);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, -1), GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ(std::vector<int>{7}, polylineLengths(edges));
  EXPECT_EQ(std::vector<int>{6}, occluderSizes(shadow));
}

TEST_F(GmNut, IncompleteRunsAndTheBuilders) {
  loadNut(6, 8);
  // Cutting the model to three nodes leaves the run incomplete: the edge picture is refused, the
  // index still moves on by four, and nothing is drawn.
  src.count = 3;
  int index = 0;
  const gm_eyeinfo eye = eyeAlong(0, 1, -1);
  EXPECT_EQ(-1, gm_nut_edgepic(&src, &index, &eye, &edges, &shadow, 0));
  EXPECT_EQ(4, index);
  EXPECT_EQ(0, edges.count + shadow.count);
  const GmPrimitiveOps *ops = gmFindPrimitive(2601);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(4, ops->run_length);
  loadNut(6, 8);
  index = 0;
  // The table's facemodel ignores the segment count 64 and gives the same 18 faces.
  EXPECT_EQ(0, ops->facemodel(&src, &index, &out, 64, 0));
  EXPECT_EQ(18, gmCountNodes(out, GM_PFACE_FIRST));
}

// Scaling x and y by 2 doubles the size and keeps the height; scaling z by 3 triples the height
// and leaves the directions unit; unequal factors 3 and 2 take the smaller one.
TEST_F(GmNut, ScaleFollowsTheSmallerCrossSectionFactor) {
  loadNut(6, 8);
  gm_model_scale(&src, 2, 2, 1);
  EXPECT_EQ("2604/0 (40,8,0)", gmNodeText(src.nodes[3]));
  loadNut(6, 8);
  gm_model_scale(&src, 1, 1, 3);
  EXPECT_EQ("2601/4 (0,0,0); 2602/6 (1,0,0); 2603/0 (0,0,1); 2604/0 (20,24,0)",
            gmModelTextRounded(src));
  loadNut(6, 8);
  gm_model_scale(&src, 3, 2, 1);
  EXPECT_EQ("2604/0 (40,8,0)", gmNodeText(src.nodes[3]));
}

}  // namespace gm_nut_test
