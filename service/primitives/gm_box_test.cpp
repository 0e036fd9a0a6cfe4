/*
 * Tests the box primitive through its public calls: the constructor's stored run and its refusals,
 * the edge picture in face-on and general views with the end, open, axis and hidden-edge flags,
 * the face, mesh and surface models, scaling, the dispatch entry, and refusal on short runs, null
 * arguments and failed allocation. Most tests load the example box into src through the fixture,
 * run one operation into out (and shadow for the edge picture), and compare node text or kind
 * counts. The example box has lengths 2, 4 and 6, so its corners lie at (±1, ±2, ±3) around the
 * origin.
 */
#include "gm_box.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "gm_model.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_box_test {

const gm_point kOrigin = {0, 0, 0};
const gm_vector kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};

class GmBox : public GmSolidTest {
 protected:
  // The box of the examples: centre 0, X (1,0,0), Z (0,0,1), lengths
  // (2, 4, 6), line attribute 1.
  void loadBox(int flags = 0) {
    load({});
    ASSERT_EQ(0, gm_box(&src, &kOrigin, &kX, &kZ, 2, 4, 6, 1, flags));
  }
  // Clears both outputs first so each call's nodes are compared alone, and checks that the index
  // moved past the four-node run.
  int edgepic(const gm_eyeinfo &eye, int builderFlags = 0) {
    clearOutputs();
    int index = 0;
    const int result = gm_box_edgepic(&src, &index, &eye, &out, &shadow, builderFlags);
    EXPECT_EQ(4, index);
    return result;
  }
};

TEST_F(GmBox, ConstructorStoresUnitDirectionsAndTheLengths) {
  const gm_point c = {1, 2, 3};
  const gm_vector x = {0, 5, 0}, z = {0, 0, -2};
  // x (0,5,0) is stored as (0,1,0) and z (0,0,-2) as (0,0,-1); line attribute 7 goes on the first
  // node, the edge flags 0x8F (143) on the second and the full lengths (2,4,6) on the fourth.
  EXPECT_EQ(0, gm_box(&out, &c, &x, &z, 2, 4, 6, 7, 0x8F));
  EXPECT_EQ("2501/7 (1,2,3); 2502/143 (0,1,0); 2503/0 (0,0,-1); 2504/0 (2,4,6)",
            gmModelTextRounded(out));
}

TEST_F(GmBox, ConstructorRefusesDegenerateInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const gm_vector zero = {0, 0, 0}, slanted = {1, 0, 0.01};
  struct Row {
    const char *what;
    const gm_vector *x, *z;
    double lx, ly, lz;
  };
  // Every row must be refused with -1 and leave out empty; the slanted X is atan(0.01), about 0.57
  // degrees, off perpendicular.
  const Row rows[] = {
      {"zero length", &kX, &kZ, 0, 4, 6},
      {"length below the tolerance", &kX, &kZ, 2, 9e-6, 6},
      {"negative length", &kX, &kZ, 2, 4, -6},
      {"length not a number", &kX, &kZ, nan, 4, 6},
      {"zero X direction", &zero, &kZ, 2, 4, 6},
      {"zero Z direction", &kX, &zero, 2, 4, 6},
      {"X along Z", &kZ, &kZ, 2, 4, 6},
      {"X and Z 0.57 degrees apart from perpendicular", &slanted, &kZ, 2, 4, 6},
      {"no X direction", nullptr, &kZ, 2, 4, 6},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(-1, gm_box(&out, &kOrigin, r.x, r.z, r.lx, r.ly, r.lz, 1, 0)) << r.what;
    EXPECT_EQ(0, out.count) << r.what;
  }
  // Within the equal-angle tolerance (0.1 degree) counts as perpendicular.
  const gm_vector nearly = {1, 0, 0.001};
  EXPECT_EQ(0, gm_box(&out, &kOrigin, &nearly, &kZ, 2, 4, 6, 1, 0));
}

// The example: seen from (0, 0, -1) the +Z face, one rectangle and one
// occluder.
TEST_F(GmBox, FaceOnViewGivesOneRectangleAndOneOccluder) {
  loadBox();
  // With eye (0,0,-1), e.z is -1, so -side·e for +Z is 1 > 0.999 and +Z is face-on. The rectangle
  // follows rect {4,0,1,5}: c4 (-1,2,3), c0, c1, c5. The occluder's centre is P + Z·hz = (0,0,3)
  // and its normal is (0,0,1).
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1)));
  EXPECT_EQ("1001/1 (-1,2,3); 1002/1 (1,2,3); 1002/1 (1,-2,3); 1002/1 (-1,-2,3); 1003/0 (-1,2,3)",
            gmModelTextRounded(out));
  EXPECT_EQ(
      "501/0 (0,0,3); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (-1,2,3); 505/0 (1,2,3); 505/0 (1,-2,3); 505/0 (-1,-2,3)",
      gmModelTextRounded(shadow));
}

TEST_F(GmBox, FaceOnViewsWithEndFlags) {
  struct Row {
    const char *what;
    int flags;
    gm_vector eye;
    std::string edges, occluder;
  };
  // As the row names show, 0x01 drops the -X end edges, 0x02 the +X ones and 0x03 both. A side
  // face with either flag gets single lines from drawSideFaceOn, while an end face loses its
  // rectangle only under 0x03.
  const Row rows[] = {
      {"+Z with 0x03: only the two lengthwise top lines",
       0x03,
       {0, 0, -1},
       "1001/1 (1,2,3); 1003/0 (-1,2,3); 1001/1 (1,-2,3); 1003/0 (-1,-2,3)",
       "501/0 (0,0,3)"},
      {"+Z with 0x01: the +X end line remains",
       0x01,
       {0, 0, -1},
       "1001/1 (1,2,3); 1003/0 (-1,2,3); 1001/1 (1,-2,3); 1003/0 (-1,-2,3); "
       "1001/1 (1,2,3); 1003/0 (1,-2,3)",
       "501/0 (0,0,3)"},
      {"-Y with 0x02: the -X end line remains",
       0x02,
       {0, 1, 0},
       "1001/1 (1,-2,3); 1003/0 (-1,-2,3); 1001/1 (1,-2,-3); 1003/0 (-1,-2,-3); "
       "1001/1 (-1,-2,-3); 1003/0 (-1,-2,3)",
       "501/0 (0,-2,0)"},
      {"along -X with 0x03: no edges, the +X occluder stays",
       0x03,
       {-1, 0, 0},
       "",
       "501/0 (1,0,0)"},
      {"along +X with 0x01: the -X end outline",
       0x01,
       {1, 0, 0},
       "1001/1 (-1,2,3); 1002/1 (-1,-2,3); 1002/1 (-1,-2,-3); 1002/1 (-1,2,-3); 1003/0 (-1,2,3)",
       "501/0 (-1,0,0)"},
  };
  for (const Row &r : rows) {
    loadBox(r.flags);
    EXPECT_EQ(0, edgepic(gmSolidEye(r.eye.x, r.eye.y, r.eye.z))) << r.what;
    EXPECT_EQ(r.edges, gmModelTextRounded(out)) << r.what;
    // Every row keeps one occluder of eight shadow nodes (four opening nodes, then four corners,
    // as in the previous test), and only its first node, the centre, is compared.
    EXPECT_EQ(8, shadow.count) << r.what;
    EXPECT_EQ(r.occluder, gmFirstNodes(shadow, 1)) << r.what;
  }
}

// The example: from unit(-1, -1, -1) nine visible edges and three
// occluders; with builder flag 0x01 the three hidden edges join with 98.
TEST_F(GmBox, GeneralViewDrawsVisibleEdgesAndHiddenOnesOnRequest) {
  loadBox();
  // Each component of unit(-1,-1,-1) is about -0.577, far from face-on, and seen() holds for +X,
  // +Y and +Z. The nine edges bordering a seen face are drawn. The three bordering only -X, -Y and
  // -Z are hidden. Occluders follow the pairs order Z, X, Y.
  const gm_eyeinfo eye = gmSolidEye(-1, -1, -1);
  EXPECT_EQ(0, edgepic(eye));
  EXPECT_EQ("1001:9 1003:9", gmKindCounts(out));
  EXPECT_EQ(0, gmCountNodes(out, 1001, 98));
  EXPECT_EQ("501:3 502:3 503:3 504:3 505:12", gmKindCounts(shadow));
  // +Z, +X, +Y faces, in that order, with their outward normals.
  EXPECT_EQ(
      "501/0 (0,0,3); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (1,2,3); 505/0 (1,-2,3); 505/0 (-1,-2,3); 505/0 (-1,2,3); "
      "501/0 (1,0,0); 502/0 (1,0,0); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (1,2,3); 505/0 (1,-2,3); 505/0 (1,-2,-3); 505/0 (1,2,-3); "
      "501/0 (0,2,0); 502/0 (0,1,0); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (1,2,3); 505/0 (-1,2,3); 505/0 (-1,2,-3); 505/0 (1,2,-3)",
      gmModelTextRounded(shadow));

  // The builder flag turns on GM_BOX_HIDDEN_EDGES in the run, so the three hidden edges are added
  // with attribute 98.
  EXPECT_EQ(0, edgepic(eye, GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ("1001:12 1003:12", gmKindCounts(out));
  EXPECT_EQ(3, gmCountNodes(out, 1001, 98));
  // The hidden edges all meet at c6 (-1,-2,-3), the corner turned away.
  const std::string c6 = "(-1,-2,-3)";
  // Takes the nodes two at a time, one line's ends per step, and requires each line with attribute
  // 98 to have c6 at one end.
  for (int i = 0; i + 1 < out.count; i += 2) {
    if (out.nodes[i].attr != 98) continue;
    EXPECT_TRUE(gmNodeText(out.nodes[i]).find(c6) != std::string::npos ||
                gmNodeText(out.nodes[i + 1]).find(c6) != std::string::npos);
  }
  // The edge flag 0x200 asks for the same.
  loadBox(GM_BOX_HIDDEN_EDGES);
  EXPECT_EQ(0, edgepic(eye));
  EXPECT_EQ(3, gmCountNodes(out, 1001, 98));
}

TEST_F(GmBox, GeneralViewEndFlags) {
  struct Row {
    const char *what;
    int flags;
    int visible, hidden;
  };
  // From unit(-1,-1,-1), builder flag 0x01: +X, +Y and +Z faces seen.
  const Row rows[] = {
      {"no flags", 0, 9, 3},
      {"0x08: +X open, its edges c2-c3 and c1-c2 border no seen side face", 0x08, 7, 5},
      {"0x02: no +X end edges at all", 0x02, 5, 3},
      {"0x04: -X open changes nothing, its face is not seen", 0x04, 9, 3},
      {"0x03: only the lengthwise edges", 0x03, 3, 1},
      {"0x80: the axis as a line of type 97", 0x80, 10, 3},
  };
  for (const Row &r : rows) {
    loadBox(r.flags);
    EXPECT_EQ(0, edgepic(gmSolidEye(-1, -1, -1), GM_BUILD_HIDDEN_EDGES)) << r.what;
    EXPECT_EQ(r.visible, gmCountNodes(out, 1001) - gmCountNodes(out, 1001, 98)) << r.what;
    EXPECT_EQ(r.hidden, gmCountNodes(out, 1001, 98)) << r.what;
    EXPECT_EQ(3, gmCountNodes(shadow, 501)) << r.what;
  }
  // The axis line runs from P - X·hx = (-1,0,0) to (1,0,0) and is drawn before any face, so it is
  // the first two nodes.
  loadBox(0x80);
  EXPECT_EQ(0, edgepic(gmSolidEye(-1, -1, -1)));
  EXPECT_EQ("1001/97 (-1,0,0); 1003/0 (1,0,0)", gmFirstNodes(out, 2));
}

TEST_F(GmBox, AComponentOfZeroGivesNoFaceOnItsAxis) {
  loadBox();
  // e.z is exactly 0, so seen() fails for both +Z and -Z. The other components are about 0.707,
  // below the face-on limit.
  EXPECT_EQ(0, edgepic(gmSolidEye(-1, -1, 0)));
  EXPECT_EQ(2, gmCountNodes(shadow, 501));  // +X and +Y only
  // Lengthwise c4-c0 and c7-c3 (+Y), the four +X end edges (the +X face),
  // and of the -X end only c4-c7 (+Y).
  EXPECT_EQ(7, gmCountNodes(out, 1001));
}

// Each face is four nodes. The edge from node k to node k+1 takes node k's attribute, with 99 for
// an undrawn edge. A failed set insertion means an edge drawn on two faces.
TEST_F(GmBox, FaceModelDrawsEveryEdgeOnExactlyOneFace) {
  loadBox();
  int index = 0;
  EXPECT_EQ(0, gm_box_facemodel(&src, &index, &out, 0));
  EXPECT_EQ(4, index);
  EXPECT_EQ("2001:6 2002:12 2003:6", gmKindCounts(out));
  // The drawn edges (attr != 99) as unordered corner pairs: all twelve.
  std::set<std::pair<std::string, std::string>> drawn;
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      const gm_node &a = out.nodes[4 * f + k], &b = out.nodes[4 * f + (k + 1) % 4];
      if (a.attr == 99) continue;
      EXPECT_EQ(1, a.attr);
      std::string p = gmNodeText(a).substr(7), q = gmNodeText(b).substr(7);
      if (q < p) std::swap(p, q);
      EXPECT_TRUE(drawn.insert({p, q}).second) << p << " " << q;
    }
  EXPECT_EQ(12u, drawn.size());
  EXPECT_EQ("2001/1 (1,2,3); 2002/99 (-1,2,3); 2002/1 (-1,-2,3); 2003/99 (1,-2,3)",
            gmFirstNodes(out, 4));

  // 0x03: the eight end edges invisible, the four lengthwise ones stay.
  loadBox(0x03);
  index = 0;
  EXPECT_EQ(0, gm_box_facemodel(&src, &index, &out, 0));
  EXPECT_EQ(4,
            gmCountNodes(out, 2001, 1) + gmCountNodes(out, 2002, 1) + gmCountNodes(out, 2003, 1));
}

TEST_F(GmBox, MeshModelHasAnEndMeshForEachClosedEnd) {
  struct Row {
    int flags;
    std::string counts;
    int sideBits;
  };
  // Each row pairs a flag set with its node kind counts and the first mesh's fourth-node
  // attribute. Flags 0x0C leave out two of the six meshes and 0x02 | 0x08 one.
  const Row rows[] = {
      {0, "3001:6 3002:12 3003:6", 32},
      {0x0C, "3001:4 3002:8 3003:4", 32},
      {0x01, "3001:6 3002:12 3003:6", 36},
      {0x02 | 0x08, "3001:5 3002:10 3003:5", 33},
  };
  for (const Row &r : rows) {
    loadBox(r.flags);
    int index = 0;
    EXPECT_EQ(0, gm_box_meshmodel(&src, &index, &out)) << r.flags;
    EXPECT_EQ(r.counts, gmKindCounts(out)) << r.flags;
    EXPECT_EQ(r.sideBits, out.nodes[3].attr) << r.flags;
  }
  loadBox();
  int index = 0;
  gm_box_meshmodel(&src, &index, &out);
  // The first side mesh: rows (c0, c1) at +X and (c4, c5) at -X; the -X end
  // mesh with every edge hidden.
  EXPECT_EQ("3001/1 (1,2,3); 3002/2 (1,-2,3); 3002/2 (-1,2,3); 3003/32 (-1,-2,3)",
            gmFirstNodes(out, 4));
  // Node 19 is the last node of the fifth four-node mesh.
  EXPECT_EQ(63, out.nodes[19].attr);
}

TEST_F(GmBox, SurfaceModelHasSixQuadsWithOutwardNormals) {
  loadBox();
  int index = 0;
  EXPECT_EQ(0, gm_box_surfacemodel(&src, &index, &out, 0));
  EXPECT_EQ("3011:6 3012:6 3013:24", gmKindCounts(out));
  const char *normals[6] = {"(0,0,1)", "(0,0,-1)", "(0,1,0)", "(0,-1,0)", "(1,0,0)", "(-1,0,0)"};
  for (int s = 0; s < 6; ++s)
    EXPECT_EQ(std::string("3012/0 ") + normals[s], gmNodeText(out.nodes[6 * s + 1]));
  EXPECT_EQ(
      "3011/3 (2,2,0); 3012/0 (0,0,1); 3013/0 (1,-2,3); 3013/0 (-1,-2,3); 3013/0 (1,2,3); "
      "3013/0 (-1,2,3)",
      gmFirstNodes(out, 6));
}

TEST_F(GmBox, ScaleKeepsDirectionsUnitAndScalesTheLengths) {
  loadBox(0x80);
  // Scaling x by 2 turns the X length 2 into 4 while the direction stays (1,0,0); the second
  // node's 128 is flag 0x80.
  gm_model_scale(&src, 2, 1, 1);
  EXPECT_EQ("2501/1 (0,0,0); 2502/128 (1,0,0); 2503/0 (0,0,1); 2504/0 (4,4,6)",
            gmModelTextRounded(src));
  // A box turned about z: each length follows its own direction.
  load({});
  const gm_point c = {1, 1, 1};
  const gm_vector diagonal = {1, 1, 0};
  gm_box(&src, &c, &diagonal, &kZ, 2, 2, 2, 1, 0);
  // X is unit(1,1,0) and Y = unit(Z x X) is (-0.707,0.707,0), so each scales by 3: lengths 2·3 =
  // 6, 2·3 = 6 and 2·0.5 = 1, and the centre (1,1,1) goes to (3,3,0.5).
  gm_model_scale(&src, 3, 3, 0.5);
  EXPECT_EQ("2501/1 (3,3,0.5); 2502/0 (0.707106781,0.707106781,0); 2503/0 (0,0,1); 2504/0 (6,6,1)",
            gmModelTextRounded(src));
}

TEST_F(GmBox, BuildersReachTheBoxByItsKind) {
  const GmPrimitiveOps *ops = gmFindPrimitive(2501);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(4, ops->run_length);
  loadBox();
  const gm_eyeinfo eye = gmSolidEye(-1, -1, -1);
  gm_model direct = {}, directShadow = {};
  int index = 0;
  EXPECT_EQ(
      0, ops->edgepic(&src, &index, &eye, &out, &shadow, 16, GM_2PI / 16, GM_BUILD_HIDDEN_EDGES));
  EXPECT_EQ(4, index);
  index = 0;
  gm_box_edgepic(&src, &index, &eye, &direct, &directShadow, GM_BUILD_HIDDEN_EDGES);
  EXPECT_EQ(gmModelText(direct), gmModelText(out));
  EXPECT_EQ(gmModelText(directShadow), gmModelText(shadow));
  using Op = std::function<int(gm_model *)>;
  const std::pair<GmModelOp, Op> pairs[] = {
      {ops->facemodel,
       [&](gm_model *m) {
         int i = 0;
         return gm_box_facemodel(&src, &i, m, 0);
       }},
      {ops->meshmodel,
       [&](gm_model *m) {
         int i = 0;
         return gm_box_meshmodel(&src, &i, m);
       }},
      {ops->surfacemodel,
       [&](gm_model *m) {
         int i = 0;
         return gm_box_surfacemodel(&src, &i, m, 0);
       }},
  };
  for (const auto &p : pairs) {
    // Both models are released before each pair so the text compares only this operation's nodes.
    gm_model_release(&out);
    gm_model_release(&direct);
    index = 0;
    EXPECT_EQ(0, p.first(&src, &index, &out, 16, 0x1000));
    EXPECT_EQ(4, index);
    p.second(&direct);
    EXPECT_EQ(gmModelText(direct), gmModelText(out));
  }
  gm_model_release(&direct);
  gm_model_release(&directShadow);
}

TEST_F(GmBox, IncompleteRunsAndNullArguments) {
  loadBox();
  // With the fourth node cut off, every operation refuses with -1, yet the index still moves past
  // all four nodes.
  src.count = 3;  // the lengths node is cut off
  const gm_eyeinfo eye = gmSolidEye(0, 0, -1);
  using Op = std::function<int(int *)>;
  const Op ops[] = {
      [&](int *i) { return gm_box_edgepic(&src, i, &eye, &out, &shadow, 0); },
      [&](int *i) { return gm_box_facemodel(&src, i, &out, 0); },
      [&](int *i) { return gm_box_meshmodel(&src, i, &out); },
      [&](int *i) { return gm_box_surfacemodel(&src, i, &out, 0); },
  };
  for (const Op &op : ops) {
    int index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(4, index);
  }
  src.count = 4;
  int index = 0;
  EXPECT_EQ(-1, gm_box_edgepic(&src, &index, nullptr, &out, &shadow, 0));
  EXPECT_EQ(-1, gm_box_facemodel(&src, nullptr, &out, 0));
  EXPECT_EQ(-1, gm_box_scale(nullptr, src.nodes));
  EXPECT_EQ(0, out.count + shadow.count);
  // Without output models nothing is written and nothing fails.
  index = 0;
  // With both output models null, the edge picture writes nothing and still returns 0.
  EXPECT_EQ(0, gm_box_edgepic(&src, &index, &eye, nullptr, nullptr, 0));
}

TEST_F(GmBox, OutOfMemoryLeavesTheOutputsAsTheyWere) {
  loadBox(0x80);
  const gm_eyeinfo eye = gmSolidEye(-1, -1, -1);
  // Builder flag 1 is GM_BUILD_HIDDEN_EDGES, as in the general view test, so hidden edges are
  // written too, and flag 0x80 adds the axis line.
  expectOutOfMemory({
      [&](int *i) { return gm_box_edgepic(&src, i, &eye, &out, &shadow, 1); },
      [&](int *i) { return gm_box_facemodel(&src, i, &out, 0); },
      [&](int *i) { return gm_box_meshmodel(&src, i, &out); },
      [&](int *i) { return gm_box_surfacemodel(&src, i, &out, 0); },
      [&](int *) { return gm_box(&out, &kOrigin, &kX, &kZ, 1, 1, 1, 1, 0); },
  });
}

}  // namespace gm_box_test
