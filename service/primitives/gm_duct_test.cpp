#include "gm_duct.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_duct_test {

const gm_point kOrigin = {0, 0, 0};
const gm_vector kAlongX = {1, 0, 0}, kAgainstX = {-1, 0, 0};
const short kLine = 1;
const short kSegments = 16;
const double kStep = GM_2PI / 16;

// Exchanges the flags of ends A and B.
int swapEnds(int flags) {
  const int a = GM_CDUCT_A_NOT_OUTLINED | GM_CDUCT_A_COVERED | GM_CDUCT_A_CLOSED;
  return (flags & ~(a | a << 1)) | (flags & a) << 1 | (flags & a << 1) >> 1;
}

class GmDuct : public GmSolidTest {
 protected:
  // A duct of diameter 2 and length 10 about the origin along x: end A at
  // x = -5, end B at x = 5.
  void loadDuct(int flags, const gm_vector &direction = kAlongX) {
    load({});
    ASSERT_EQ(0, gm_cduct(&src, &kOrigin, &direction, 2, 10, kLine, static_cast<short>(flags)));
  }
  int edgepic(const gm_eyeinfo &eye, int builderFlags = 0) {
    clearOutputs();
    int index = 0;
    const int result =
        gm_cduct_edgepic(&src, &index, &eye, &out, &shadow, kSegments, kStep, builderFlags);
    EXPECT_EQ(3, index);
    return result;
  }
};

TEST_F(GmDuct, ConstructorStoresAUnitDirection) {
  const gm_point c = {1, 2, 3};
  const gm_vector d = {0, 0, 4};
  EXPECT_EQ(0, gm_cduct(&out, &c, &d, 2, 10, 5, 0x13));
  EXPECT_EQ("2521/5 (1,2,3); 2522/19 (0,0,1); 2523/0 (2,10,0)", gmModelTextRounded(out));
}

TEST_F(GmDuct, ConstructorRefusesDegenerateInput) {
  const gm_vector zero = {0, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char *what;
    const gm_vector *direction;
    double diameter, length;
  };
  const Row rows[] = {
      {"diameter 1e-6", &kAlongX, 1e-6, 10},   {"zero diameter", &kAlongX, 0, 10},
      {"negative diameter", &kAlongX, -2, 10}, {"zero length", &kAlongX, 2, 0},
      {"negative length", &kAlongX, 2, -10},   {"length not a number", &kAlongX, 2, nan},
      {"zero direction", &zero, 2, 10},        {"no direction", nullptr, 2, 10},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(-1, gm_cduct(&out, &kOrigin, r.direction, r.diameter, r.length, kLine, 0)) << r.what;
    EXPECT_EQ(0, out.count) << r.what;
  }
}

// Reversing the direction and swapping the end flags changes nothing that
// the viewer sees. Seen exactly side-on the duct is not turned (the angle
// pi/2 is not below the kernel's 1.570796326794895), so the reversed duct
// draws the same lines, arcs and face from their other ends: there only
// the kinds are compared.
TEST_F(GmDuct, ReversedDuctWithSwappedFlagsLooksTheSame) {
  const gm_vector eyes[] = {{1, 0, 0},   {-1, 0, 0},   {0, 0, -1},
                            {-1, 0, -1}, {1, 0.3, -1}, {0.2, 1, -0.5}};
  const int flagSets[] = {0, 0x01, 0x04, 0x0C, 0x14, 0x26, 0x80, 0x111, 0x124, 0x13F, 0x209};
  for (const gm_vector &e : eyes)
    for (int flags : flagSets)
      for (int builder : {0, 1}) {
        const gm_eyeinfo eye = gmSolidEye(e.x, e.y, e.z);
        const bool sideOn = e.x == 0;
        auto picture = [&](const gm_model &m) {
          return sideOn ? gmKindCounts(m) : gmModelTextRounded(m);
        };
        loadDuct(flags);
        edgepic(eye, builder);
        const std::string edges = picture(out), occluders = picture(shadow);
        loadDuct(swapEnds(flags), kAgainstX);
        edgepic(eye, builder);
        const std::string what = gmPointText(e) + " flags " + std::to_string(flags) + " builder " +
                                 std::to_string(builder);
        EXPECT_EQ(edges, picture(out)) << what;
        EXPECT_EQ(occluders, picture(shadow)) << what;
      }
}

TEST_F(GmDuct, EndOnViewShowsTheNearCircle) {
  // Looking along +x: end A at x = -5 is the near end.
  const gm_eyeinfo eye = gmSolidEye(1, 0, 0);
  struct Row {
    const char *what;
    int flags;
    std::string edges, occluders;
  };
  const Row rows[] = {
      {"solid: the near circle, a disc there", 0,
       "1021/1 (-5,0,0); 1022/0 (-1,0,0); 1023/0 (1,0,0)",
       "501:1 502:1 503:1 504:1 505:16 at 501/10 (-5,0,0)"},
      {"axis line first", 0x80,
       "1001/97 (5,0,0); 1003/0 (-5,0,0); 1021/1 (-5,0,0); 1022/0 (-1,0,0); 1023/0 (1,0,0)",
       "501:1 502:1 503:1 504:1 505:16 at 501/10 (-5,0,0)"},
      {"near end not outlined: no edge, the disc stays", 0x01, "",
       "501:1 502:1 503:1 504:1 505:16 at 501/10 (-5,0,0)"},
      {"hollow, open ends: no shadow", 0x100, "1021/1 (-5,0,0); 1022/0 (-1,0,0); 1023/0 (1,0,0)",
       ""},
      {"hollow, far end closed: the disc at the far end", 0x120,
       "1021/1 (-5,0,0); 1022/0 (-1,0,0); 1023/0 (1,0,0)",
       "501:1 502:1 503:1 504:1 505:16 at 501/10 (5,0,0)"},
      {"hollow, near end closed: the disc at the near end", 0x110,
       "1021/1 (-5,0,0); 1022/0 (-1,0,0); 1023/0 (1,0,0)",
       "501:1 502:1 503:1 504:1 505:16 at 501/10 (-5,0,0)"},
  };
  for (const Row &r : rows) {
    loadDuct(r.flags);
    EXPECT_EQ(0, edgepic(eye, GM_BUILD_HIDDEN_EDGES)) << r.what;
    EXPECT_EQ(r.edges, gmModelTextRounded(out)) << r.what;
    const std::string occluders =
        shadow.count ? gmKindCounts(shadow) + " at " + gmFirstNodes(shadow, 1) : "";
    EXPECT_EQ(r.occluders, occluders) << r.what;
  }
}

TEST_F(GmDuct, SideViewGivesTwoLinesAndTwoFrontHalvesNeverHidden) {
  loadDuct(0x0C);
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1), GM_BUILD_HIDDEN_EDGES));
  // Silhouette lines at y = -1 and y = 1; the far end A's front half from
  // P2 (-5,1,0) to P1 (-5,-1,0) and the near end B's from P3 to P4.
  EXPECT_EQ(
      "1001/1 (-5,-1,0); 1003/0 (5,-1,0); 1001/1 (-5,1,0); 1003/0 (5,1,0); "
      "1011/1 (-5,0,0); 1012/0 (1,0,0); 1013/0 (0,1,0); 1014/0 (0,3.141592654,1); "
      "1011/1 (5,0,0); 1012/0 (1,0,0); 1013/0 (0,1,0); 1014/0 (0,3.141592654,1)",
      gmModelTextRounded(out));
  EXPECT_EQ(0, gmCountNodes(out, 1001, 98) + gmCountNodes(out, 1011, 98));
  // One solid occluder in the plane of the axis, turned to the viewer.
  EXPECT_EQ(
      "501/0 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); "
      "505/0 (-5,-1,0); 505/0 (5,-1,0); 505/0 (5,1,0); 505/0 (-5,1,0)",
      gmModelTextRounded(shadow));

  // Hollow: the front halves joined facet by facet (8 of them at 16
  // segments), each turned to the viewer.
  loadDuct(0x100);
  EXPECT_EQ(0, edgepic(gmSolidEye(0, 0, -1)));
  EXPECT_EQ("501:8 502:8 503:8 504:8 505:32", gmKindCounts(shadow));
  for (int i = 1; i < shadow.count; i += 8) EXPECT_LE(shadow.nodes[i].z * -1, 0) << i;
}

TEST_F(GmDuct, ObliqueViewEndFlags) {
  // From unit(-1, 0, -1): the duct is not turned, end A far, end B near.
  const gm_eyeinfo eye = gmSolidEye(-1, 0, -1);
  struct Row {
    const char *what;
    int flags, builder;
    std::string edges;  // kinds with their counts
    int typeT, type98;  // curve runs (ellipses and circles) of each type
  };
  const Row rows[] = {
      {"flags 0: far front half, near full circle", 0, 0,
       "1001:2 1003:2 1011:1 1012:1 1013:1 1014:1 "
       "1021:1 1022:1 1023:1",
       2, 0},
      {"builder 0x01, flags 0: the far end's back half in 98 too", 0, 1,
       "1001:2 1003:2 1011:2 1012:2 1013:2 1014:2 1021:1 1022:1 1023:1", 2, 1},
      {"builder 0x01, flags 0x0C: front halves T, back halves 98", 0x0C, 1,
       "1001:2 1003:2 1011:4 1012:4 1013:4 1014:4", 2, 2},
      {"flags 0x0C without hidden edges: only front halves", 0x0C, 0,
       "1001:2 1003:2 1011:2 1012:2 1013:2 1014:2", 2, 0},
      {"flags 15: only the silhouette lines", 15, 1, "1001:2 1003:2", 0, 0},
      {"flags 15 and the axis", 15 | 0x80, 0, "1001:3 1003:3", 0, 0},
  };
  for (const Row &r : rows) {
    loadDuct(r.flags);
    EXPECT_EQ(0, edgepic(eye, r.builder)) << r.what;
    EXPECT_EQ(r.edges, gmKindCounts(out)) << r.what;
    EXPECT_EQ(r.typeT, gmCountNodes(out, 1011, kLine) + gmCountNodes(out, 1021, kLine)) << r.what;
    EXPECT_EQ(r.type98, gmCountNodes(out, 1011, 98)) << r.what;
  }
  // Flags 15: the shadow is just the silhouette quadrilateral.
  loadDuct(15);
  edgepic(eye);
  EXPECT_EQ("501:1 502:1 503:1 504:1 505:4", gmKindCounts(shadow));
}

TEST_F(GmDuct, ObliqueShadowsSolidAndHollow) {
  const gm_eyeinfo eye = gmSolidEye(-1, 0, -1);
  // Solid: the silhouette quadrilateral and two half discs of 9 points
  // (flags 3 at the far end, 2 at the near end).
  loadDuct(0);
  edgepic(eye);
  EXPECT_EQ("501:3 502:3 503:3 504:3 505:22", gmKindCounts(shadow));
  // The quadrilateral's normal: across the axis and the silhouette lines.
  EXPECT_EQ("501/0 (-5,0,0); 502/0 (0,0,1)", gmFirstNodes(shadow, 2));
  EXPECT_EQ(3, shadow.nodes[8].attr);
  EXPECT_EQ(2, shadow.nodes[21].attr);
  // A covered end adds no half disc.
  loadDuct(GM_CDUCT_B_COVERED);
  edgepic(eye);
  EXPECT_EQ(2, gmCountNodes(shadow, 501));

  // Hollow: every side facet, plus the near end when it is closed.
  loadDuct(0x100);
  edgepic(eye);
  EXPECT_EQ("501:16 502:16 503:16 504:16 505:64", gmKindCounts(shadow));
  for (int i = 1; i < shadow.count; i += 8)
    EXPECT_LE(shadow.nodes[i].x * eye.dir.x + shadow.nodes[i].y * eye.dir.y +
                  shadow.nodes[i].z * eye.dir.z,
              0);
  loadDuct(0x100 | GM_CDUCT_B_CLOSED);
  edgepic(eye);
  EXPECT_EQ("501:17 502:17 503:17 504:17 505:80", gmKindCounts(shadow));
  loadDuct(0x100 | GM_CDUCT_A_CLOSED);  // the far end occludes nothing here
  edgepic(eye);
  EXPECT_EQ(16, gmCountNodes(shadow, 501));
}

TEST_F(GmDuct, FaceModelSidesAndCaps) {
  loadDuct(0x30);
  int index = 0;
  EXPECT_EQ(0, gm_cduct_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(3, index);
  // 16 side quadrilaterals and 2 x 16 cap triangles.
  EXPECT_EQ("2001:48 2002:64 2003:48", gmKindCounts(out));
  // The rings start at the default normal of x, (0,0,1).
  EXPECT_EQ(
      "2001/1 (-5,0,1); 2002/96 (-5,-0.382683432,0.923879533); "
      "2002/1 (5,-0.382683432,0.923879533); 2003/96 (5,0,1)",
      gmFirstNodes(out, 4));
  // The cap at A runs backwards, so that it faces -x.
  EXPECT_EQ(
      "2001/1 (-5,0.382683432,0.923879533); 2002/99 (-5,0.707106781,0.707106781); "
      "2003/99 (-5,0,0)",
      gmModelTextRounded(gm_model{out.nodes + 64, 3, 3}));

  // End A not outlined: its ring edges are invisible.
  loadDuct(0x01);
  index = 0;
  gm_cduct_facemodel(&src, &index, &out, 16);
  EXPECT_EQ("2001:16 2002:32 2003:16", gmKindCounts(out));
  EXPECT_EQ(16, gmCountNodes(out, 2001, 99));
  EXPECT_EQ(16, gmCountNodes(out, 2002, 1));
}

TEST_F(GmDuct, MeshModelSideAndCaps) {
  struct Row {
    int flags, builder;
    std::string counts;
    std::vector<int> headers;  // the flag word of each mesh
  };
  const Row rows[] = {
      {0, 0, "3001:1 3002:32 3003:1", {0x20}},
      {0x01, 0, "3001:1 3002:32 3003:1", {0x21}},
      // Caps: the centre row and the seams hidden.
      {0x30, 0, "3001:3 3002:96 3003:3", {0x20, 0x39, 0x39}},
      {0x32, 0x1000, "3001:3 3002:90 3003:3", {0x64, 0x79, 0x7D}},
  };
  for (const Row &r : rows) {
    loadDuct(r.flags);
    int index = 0;
    EXPECT_EQ(0, gm_cduct_meshmodel(&src, &index, &out, 16, r.builder)) << r.flags;
    EXPECT_EQ(r.counts, gmKindCounts(out)) << r.flags;
    std::vector<int> headers;
    for (int i = 0; i < out.count; ++i)
      if (out.nodes[i].kind == 3001) headers.push_back(out.nodes[i + 3].attr);
    EXPECT_EQ(r.headers, headers) << r.flags;
  }
}

TEST_F(GmDuct, SurfaceModelSideAndCaps) {
  loadDuct(0x30);
  int index = 0;
  EXPECT_EQ(0, gm_cduct_surfacemodel(&src, &index, &out, 16));
  // The side (2 x 16 points with radial normals, ring B first), then a fan
  // at A facing -x and one at B facing +x.
  EXPECT_EQ("3011/2 (2,16,0); 3012/0 (0,0,1); 3013/0 (5,0,1)", gmFirstNodes(out, 3));
  EXPECT_EQ("3011:3 3012:34 3013:66", gmKindCounts(out));
  EXPECT_EQ("3011/6 (2,16,0); 3012/0 (-1,0,0); 3013/0 (-5,0,0)",
            gmModelTextRounded(gm_model{out.nodes + 65, 3, 3}));
}

TEST_F(GmDuct, ScaleKeepsTheDuctCircular) {
  struct Row {
    const char *what;
    gm_vector direction;
    std::string sizes;
  };
  const Row rows[] = {
      {"along x by (2, 1, 1): twice as long, same diameter", {1, 0, 0}, "2523/0 (2,20,0)"},
      {"along z by (2, 1, 1): both kept", {0, 0, 1}, "2523/0 (2,10,0)"},
  };
  for (const Row &r : rows) {
    loadDuct(0x30, r.direction);
    gm_model_scale(&src, 2, 1, 1);
    EXPECT_EQ(r.sizes, gmNodeText(src.nodes[2])) << r.what;
    EXPECT_EQ(gmPointText(r.direction), gmNodeText(src.nodes[1]).substr(8)) << r.what;
  }
  // The centre moves with the scaling.
  load({});
  const gm_point c = {1, 1, 1};
  gm_cduct(&src, &c, &kAlongX, 2, 10, kLine, 0);
  gm_model_scale(&src, 3, 0.5, 2);
  EXPECT_EQ("2521/1 (3,0.5,2); 2522/0 (1,0,0); 2523/0 (1,30,0)", gmModelTextRounded(src));
}

TEST_F(GmDuct, BuildersIncompleteRunsAndShortMemory) {
  const GmPrimitiveOps *ops = gmFindPrimitive(2521);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(3, ops->run_length);
  loadDuct(0x30);
  int index = 0;
  EXPECT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(48, gmCountNodes(out, 2001));

  src.count = 2;
  const gm_eyeinfo eye = gmSolidEye(-1, 0, -1);
  const std::vector<Operation> ops4 = {
      [&](int *i) { return gm_cduct_edgepic(&src, i, &eye, &out, &shadow, 16, kStep, 0); },
      [&](int *i) { return gm_cduct_facemodel(&src, i, &out, 16); },
      [&](int *i) { return gm_cduct_meshmodel(&src, i, &out, 16, 0); },
      [&](int *i) { return gm_cduct_surfacemodel(&src, i, &out, 16); },
  };
  clearOutputs();
  for (const Operation &op : ops4) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(3, index);
  }
  EXPECT_EQ(0, out.count + shadow.count);
  src.count = 3;
  index = 0;
  EXPECT_EQ(-1, gm_cduct_facemodel(&src, &index, &out, 2));  // too few segments

  loadDuct(0x30);
  expectOutOfMemory(ops4);
  // The hollow shadows and the constructor.
  loadDuct(0x130);
  expectOutOfMemory(
      {ops4[0], [&](int *) { return gm_cduct(&out, &kOrigin, &kAlongX, 2, 10, kLine, 0); }});
}

}  // namespace gm_duct_test
