/*
 * Exercises the circular face primitive, whose run is three nodes (kind 2011 centre, 2012 normal,
 * 2013 sizes), through its constructor, edge picture, face, mesh and surface models, scaling and
 * its entry in the builders' dispatch table. Model text reads kind/attr followed by the node's
 * three numbers, so "2013/0 (1,2,0)" is a sizes node holding inner radius 1 and outer radius 2.
 * Outputs accumulate across calls, so each row resets the models it checks.
 */
#include "gm_circface.h"

#include <cmath>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_round_testutil.h"
#include "gm_transform.h"

namespace gm_circface_test {

using namespace gm_round_test;

class GmCface : public RoundTest {
 protected:
  // A face about the origin with normal +z, inner line type 1, outer 2.
  void loadFace(double ri, double ro, short a1 = 1, short a2 = 2) {
    load({});
    const gm_point c = {0, 0, 0};
    const gm_vector n = {0, 0, 1};
    ASSERT_EQ(0, gm_cface(&src, &c, &n, ri, ro, a1, a2));
  }
  int edgepic(const gm_eyeinfo &eye) {
    int index = 0;
    // Sixteen segments and a step of 2π/16, so every occluder ring below has 16 points; index
    // starts at 0 to read the first run.
    return gm_cface_edgepic(&src, &index, &eye, &edges, &shadow, 16, GM_2PI / 16, 0);
  }
};

TEST_F(GmCface, ConstructorInnerRadiusThresholds) {
  const gm_point c = {1, 2, 3};
  const gm_vector z = {0, 0, 5}, zero = {0, 0, 0};
  // The constructor scales the normal to unit length, (0,0,5) becoming (0,0,1), and stores (ri,
  // ro, 0). The inner radius is only checked against the outer: 2 = 2 and -1 pass, 2.001 fails.
  // Refused rows expect an empty written text.
  std::vector<GmWriteCase> cases = {
      {"ring", [&](gm_model *m) { return gm_cface(m, &c, &z, 1, 2, 1, 99); }, 0,
       "2011/1 (1,2,3); 2012/99 (0,0,1); 2013/0 (1,2,0)"},
      {"ri = ro accepted", [&](gm_model *m) { return gm_cface(m, &c, &z, 2, 2, 1, 1); }, 0,
       "2011/1 (1,2,3); 2012/1 (0,0,1); 2013/0 (2,2,0)"},
      {"ri = ro + 0.001 refused", [&](gm_model *m) { return gm_cface(m, &c, &z, 2.001, 2, 1, 1); },
       -1, ""},
      {"negative ri passes", [&](gm_model *m) { return gm_cface(m, &c, &z, -1, 2, 1, 1); }, 0,
       "2011/1 (1,2,3); 2012/1 (0,0,1); 2013/0 (-1,2,0)"},
      {"outer radius below the point tolerance",
       [&](gm_model *m) { return gm_cface(m, &c, &z, 0, 5e-6, 1, 1); }, -1, ""},
      {"not a number", [&](gm_model *m) { return gm_cface(m, &c, &z, 0, std::nan(""), 1, 1); }, -1,
       ""},
      {"zero normal", [&](gm_model *m) { return gm_cface(m, &c, &zero, 0, 2, 1, 1); }, -1, ""},
  };
  gmExpectWrites(cases);
}

TEST_F(GmCface, FaceOnEdgesAndOccludersByInnerRadius) {
  struct Row {
    const char *what;
    double ri;
    int circles;
    std::vector<int> occluders;
    std::vector<int> flags;
  };
  // Two thresholds show here: at ri 0.00005 the inner circle is already dropped while the
  // occluders stay 16 four-point rings (flag 0x0c), and only at 0.000005 does the face fall back
  // to one 16-point disc occluder (flag 0x0a).
  const Row rows[] = {
      {"disc: one circle, one disc occluder", 0, 1, {16}, {0x0a}},
      {"ri 0.05: both circles, ring occluders", 0.05, 2, std::vector<int>(16, 4),
       std::vector<int>(16, 0x0c)},
      {"ri 0.00005: no inner circle, ring occluders", 0.00005, 1, std::vector<int>(16, 4),
       std::vector<int>(16, 0x0c)},
      {"ri 0.000005: the disc occluder", 0.000005, 1, {16}, {0x0a}},
  };
  for (const Row &r : rows) {
    // Both outputs are cleared because each edge picture appends to them.
    gm_model_reset(&edges);
    gm_model_reset(&shadow);
    loadFace(r.ri, 2);
    ASSERT_EQ(0, edgepic(eyeAlong(0, 0, -1))) << r.what;
    EXPECT_EQ(r.circles, gmCountNodes(edges, GM_CIRCLE)) << r.what;
    EXPECT_EQ(r.occluders, occluderSizes(shadow)) << r.what;
    EXPECT_EQ(r.flags, occluderFlags(shadow)) << r.what;
  }
  // Occluder normals turn towards the viewer from either side.
  gm_model_reset(&shadow);
  loadFace(0.5, 2);
  // Eye along +z, the opposite side from the rows above; node 1 of the shadow holds the occluder's
  // normal.
  ASSERT_EQ(0, edgepic(eyeAlong(0, 0, 1)));
  EXPECT_EQ(-1, shadow.nodes[1].z);
}

TEST_F(GmCface, EdgeOnShowsTheFrontHalfOfTheRimAndNoOccluder) {
  loadFace(1, 2);
  // Eye along y sees the face edge-on: one ellipse of four nodes with the outer line type 2, whose
  // last node spans a parameter range of π, and no occluder.
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0)));
  EXPECT_EQ(4, edges.count);
  EXPECT_EQ(GM_ELLIPSE, edges.nodes[0].kind);
  EXPECT_EQ(2, edges.nodes[0].attr);
  EXPECT_NEAR(GM_PI, edges.nodes[3].y - edges.nodes[3].x, 1e-9);  // a half circle
  EXPECT_EQ(0, shadow.count);
  // An invisible rim draws nothing.
  gm_model_reset(&edges);
  // Outer line type 99 is taken as invisible, so the edge-on view writes nothing at all.
  loadFace(1, 2, 1, 99);
  ASSERT_EQ(0, edgepic(eyeAlong(0, 1, 0)));
  EXPECT_EQ(0, edges.count);
}

TEST_F(GmCface, FaceModelRingQuadrilateralsOrDiscTriangles) {
  loadFace(1, 2);
  int index = 0;
  ASSERT_EQ(0, gm_cface_facemodel(&src, &index, &out, 16, 0));
  // A ring of 16 segments gives 16 quadrilaterals of 4 nodes, 64 in all.
  ASSERT_EQ(64, out.count);
  // (inner j, inner j + 1, outer j + 1, outer j), from the default normal
  // of +z, (-1, 0, 0)
  EXPECT_EQ(
      "2001/1 (-1,0,0); 2002/99 (-0.923879533,-0.382683432,0); 2002/2 "
      "(-1.847759065,-0.765366865,0); "
      "2003/99 (-2,0,0)",
      gmModelTextRounded(gm_model{out.nodes, 4, 4}));
  gm_model_reset(&out);
  // At ri 0.05 the face model already uses disc triangles, 16 × 3 = 48 nodes, although the edge
  // picture still draws both circles at that radius.
  loadFace(0.05, 2);
  index = 0;
  ASSERT_EQ(0, gm_cface_facemodel(&src, &index, &out, 16, 0));
  ASSERT_EQ(48, out.count);
  // (outer j, outer j + 1, C)
  EXPECT_EQ("2001/2 (-2,0,0); 2002/99 (-1.847759065,-0.765366865,0); 2003/99 (0,0,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
}

TEST_F(GmCface, MeshAndSurfaceModels) {
  struct Row {
    const char *what;
    double ri;
    short a1;
    int flags;
    std::string header;  // the first four nodes' attrs
    int count;
  };
  // Open meshes write 2 × 17 = 34 nodes for 16 segments, closed ones 2 × 16 = 32; a hidden inner
  // line and the disc case give the same header.
  const Row rows[] = {
      {"ring", 1, 1, 0, "1 2 17 56", 34},
      {"ring, closed", 1, 1, GM_BUILD_CLOSED_MESH, "1 2 16 120", 32},
      {"ring, inner hidden", 1, 99, 0, "2 2 17 57", 34},
      {"disc: n copies of C", 0.05, 1, 0, "2 2 17 57", 34},
  };
  for (const Row &r : rows) {
    gm_model_reset(&out);
    loadFace(r.ri, 2, r.a1, 2);
    int index = 0;
    ASSERT_EQ(0, gm_cface_meshmodel(&src, &index, &out, 16, r.flags)) << r.what;
    ASSERT_EQ(r.count, out.count) << r.what;
    const std::string header =
        std::to_string(out.nodes[0].attr) + " " + std::to_string(out.nodes[1].attr) + " " +
        std::to_string(out.nodes[2].attr) + " " + std::to_string(out.nodes[3].attr);
    EXPECT_EQ(r.header, header) << r.what;
  }
  gm_model_reset(&out);
  loadFace(0.05, 2);
  int index = 0;
  // The disc surface is header, normal, centre and 16 outer points, 1 + 1 + 1 + 16 = 19 nodes,
  // with header attr 6.
  ASSERT_EQ(0, gm_cface_surfacemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ("3011/6 (2,16,0); 3012/0 (0,0,1); 3013/0 (0,0,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  EXPECT_EQ(19, out.count);
  gm_model_reset(&out);
  loadFace(1, 2);
  index = 0;
  ASSERT_EQ(0, gm_cface_surfacemodel(&src, &index, &out, 16, 0));
  // The ring surface has header attr 4 and is header, normal, 16 inner and 16 outer points, 34
  // nodes; node 18 = 2 + 16 is the first outer point, checked below.
  EXPECT_EQ("3011/4 (2,16,0); 3012/0 (0,0,1); 3013/0 (-1,0,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  EXPECT_EQ(34, out.count);
  EXPECT_EQ("3013/0 (-2,0,0)", gmModelTextRounded(gm_model{out.nodes + 18, 1, 1}));
}

TEST_F(GmCface, IncompleteRunAndScale) {
  loadFace(1, 2);
  // Truncating the run to two of its three nodes makes the edge picture refuse with -1, yet index
  // still moves past the whole run to 3 and nothing is written.
  src.count = 2;
  int index = 0;
  const gm_eyeinfo eye = eyeAlong(0, 0, -1);
  EXPECT_EQ(-1, gm_cface_edgepic(&src, &index, &eye, &edges, &shadow, 16, GM_2PI / 16, 0));
  EXPECT_EQ(3, index);
  EXPECT_EQ(0, edges.count + shadow.count);
  loadFace(1, 2);
  // Scaling by (2, 3, 5) leaves the centre at the origin and multiplies both radii by 2, the
  // smaller of the in-plane factors 2 and 3: (1,2) becomes (2,4).
  gm_model_scale(&src, 2, 3, 5);  // the smaller in-plane factor
  EXPECT_EQ("2011/1 (0,0,0); 2012/2 (0,0,1); 2013/0 (2,4,0)", gmModelTextRounded(src));
}

TEST_F(GmCface, BuildersReachTheCircularFaceByItsKind) {
  // Lookup by the header kind 2011 must give run length 3; a facemodel call through the table with
  // 24 segments yields 24 faces and advances index to 3.
  const GmPrimitiveOps *ops = gmFindPrimitive(2011);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(3, ops->run_length);
  loadFace(1, 2);
  int index = 0;
  EXPECT_EQ(0, ops->facemodel(&src, &index, &out, 24, GM_BUILD_SEGMENTS_24));
  EXPECT_EQ(3, index);
  EXPECT_EQ(24, gmCountNodes(out, GM_PFACE_FIRST));
}

}  // namespace gm_circface_test
