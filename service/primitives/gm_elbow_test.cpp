#include "gm_elbow.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_elbow_test {

const gm_point kOrigin = {0, 0, 0};
const gm_vector kAlongX = {1, 0, 0}, kAlongY = {0, 1, 0};
const short kLine = 1;
const double kDegree = 3.14159265358979 / 180;

class GmElbow : public GmSolidTest {
 protected:
  // An elbow at the origin with its first leg along x and its second leg
  // `degrees` from it in the x-y plane.
  void loadElbow(double degrees, double diameter = 2, double legLength = 10, int flags = 0) {
    load({});
    const gm_vector leg2 = {std::cos(degrees * kDegree), std::sin(degrees * kDegree), 0};
    ASSERT_EQ(0, gm_elbow(&src, &kOrigin, &kAlongX, &leg2, diameter, legLength, kLine, flags));
  }
  // The model operations at 16 segments, each from node index 0.
  std::vector<Operation> modelOps(int meshFlags = 0) {
    return {
        [this](int *i) { return gm_elbow_facemodel(&src, i, &out, 16); },
        [this, meshFlags](int *i) { return gm_elbow_meshmodel(&src, i, &out, 16, meshFlags); },
        [this](int *i) { return gm_elbow_surfacemodel(&src, i, &out, 16); },
    };
  }
};

TEST_F(GmElbow, ConstructorStoresUnitLegs) {
  load({});
  const gm_point p = {1, 2, 3};
  const gm_vector leg1 = {3, 0, 0}, leg2 = {0, 0, -5};
  ASSERT_EQ(0, gm_elbow(&src, &p, &leg1, &leg2, 2, 10, kLine, 0x10081));
  EXPECT_EQ("2541/1 (1,2,3); 2542/129 (1,0,0); 2543/0 (0,0,-1); 2544/0 (2,10,0)",
            gmModelText(src));
}

TEST_F(GmElbow, ConstructorRefusesDegenerateInput) {
  const gm_vector zero = {0, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char *what;
    const gm_vector *leg1, *leg2;
    double diameter, legLength;
  };
  const Row rows[] = {
      {"zero diameter", &kAlongX, &kAlongY, 0, 10},
      {"negative diameter", &kAlongX, &kAlongY, -2, 10},
      {"diameter below the tolerance", &kAlongX, &kAlongY, 1e-6, 10},
      {"zero leg length", &kAlongX, &kAlongY, 2, 0},
      {"negative leg length", &kAlongX, &kAlongY, 2, -10},
      {"not a number", &kAlongX, &kAlongY, nan, 10},
      {"zero first leg", &zero, &kAlongY, 2, 10},
      {"zero second leg", &kAlongX, &zero, 2, 10},
      {"null leg", nullptr, &kAlongY, 2, 10},
  };
  for (const Row &r : rows) {
    load({});
    EXPECT_EQ(-1, gm_elbow(&src, &kOrigin, r.leg1, r.leg2, r.diameter, r.legLength, kLine, 0))
        << r.what;
    EXPECT_EQ(0, src.count) << r.what;
  }
  EXPECT_EQ(-1, gm_elbow(nullptr, &kOrigin, &kAlongX, &kAlongY, 2, 10, kLine, 0));
}

// The leg angle's limits: 3.6 and 179.5 degrees, kept as the radian
// constants, tested just inside and outside them.
TEST_F(GmElbow, LegAngleLimitsInEveryOperation) {
  struct Row {
    double degrees;
    int code;
  };
  const Row rows[] = {{3.61, 0}, {3.5, -1}, {90, 0}, {179.49, 0}, {179.6, -1}, {0, -1}, {180, -1}};
  for (const Row &r : rows) {
    loadElbow(r.degrees);
    for (const Operation &op : modelOps()) {
      clearOutputs();
      int index = 0;
      EXPECT_EQ(r.code, op(&index)) << r.degrees << " degrees";
      EXPECT_EQ(4, index);
      EXPECT_EQ(r.code == 0, out.count > 0) << r.degrees << " degrees";
    }
  }
}

TEST_F(GmElbow, CircleCountFollowsTheLegLength) {
  struct Row {
    double legLength;
    int circles;
  };
  const Row rows[] = {{5, 5}, {10, 5}, {20, 6}, {60, 8}, {100, 10}, {200, 10}};
  for (const Row &r : rows) {
    loadElbow(90, 10, r.legLength);
    clearOutputs();
    int index = 0;
    ASSERT_EQ(0, gm_elbow_meshmodel(&src, &index, &out, 16, 0));
    EXPECT_EQ(r.circles, out.nodes[1].attr) << "b = " << r.legLength;
    EXPECT_EQ(r.circles * 17, out.count) << "b = " << r.legLength;
  }
}

// Legs at right angles: bend radius b about P + b D1 + b D2; the circles
// sit on the quarter circle at equal angles, at the tube radius from it.
// Diameter 2 and leg length 10 give floor(2.5 + 5.0001) = 7 circles.
TEST_F(GmElbow, RightAngleMeshLiesOnTheTorus) {
  loadElbow(90, 2, 10);
  int index = 0;
  ASSERT_EQ(0, gm_elbow_meshmodel(&src, &index, &out, 16, 0));
  ASSERT_EQ(7 * 17, out.count);
  EXPECT_EQ("3001/1", gmNodeText(out.nodes[0]).substr(0, 6));
  EXPECT_EQ(7, out.nodes[1].attr);
  EXPECT_EQ(17, out.nodes[2].attr);
  EXPECT_EQ(0x22, out.nodes[3].attr);
  EXPECT_EQ(3003, out.nodes[out.count - 1].kind);
  for (int row = 0; row < 7; ++row) {
    const double phi = (-90 - row * 15.0) * kDegree;  // about the centre (10,10), from S
    const gm_point axis = {10 + 10 * std::cos(phi), 10 + 10 * std::sin(phi), 0};
    for (int k = 0; k < 17; ++k) {
      const gm_node &n = out.nodes[row * 17 + k];
      const double dx = n.x - axis.x, dy = n.y - axis.y, dz = n.z - axis.z;
      EXPECT_NEAR(1.0, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-9) << row << "/" << k;
      // The circle stands at right angles to the centre line.
      EXPECT_NEAR(0.0, dx * -std::sin(phi) + dy * std::cos(phi), 1e-9) << row << "/" << k;
    }
    // Each row ends with its first point; the first point lies along K = z.
    EXPECT_EQ(gmNodeText(out.nodes[row * 17]).substr(6), gmNodeText(out.nodes[row * 17 + 16]).substr(6));
    EXPECT_NEAR(1.0, out.nodes[row * 17].z, 1e-9);
  }
}

TEST_F(GmElbow, MeshFlags) {
  struct Row {
    int edgeFlags, builderFlags;
    short linetype;
    int perRow, meshFlags;
  };
  const Row rows[] = {
      {0, 0, kLine, 17, 0x22},          {0x01, 0, kLine, 17, 0x23},
      {0x02, 0, kLine, 17, 0x26},       {0, 0, 99, 17, 0x3A},
      {0, 0x1000, kLine, 16, 0x62},
  };
  for (const Row &r : rows) {
    load({});
    gm_elbow(&src, &kOrigin, &kAlongX, &kAlongY, 2, 10, r.linetype, r.edgeFlags);
    clearOutputs();
    int index = 0;
    ASSERT_EQ(0, gm_elbow_meshmodel(&src, &index, &out, 16, r.builderFlags));
    EXPECT_EQ(r.perRow, out.nodes[2].attr);
    EXPECT_EQ(r.meshFlags, out.nodes[3].attr);
    EXPECT_EQ(7 * r.perRow, out.count);
  }
}

TEST_F(GmElbow, FaceModelDrawsOnlyTheOpenEnds) {
  struct Row {
    int flags;
    int startEdges, endEdges;
  };
  const Row rows[] = {{0, 16, 16}, {0x01, 0, 16}, {0x02, 16, 0}, {0x03, 0, 0}};
  for (const Row &r : rows) {
    loadElbow(90, 2, 10, r.flags);
    clearOutputs();
    int index = 0;
    ASSERT_EQ(0, gm_elbow_facemodel(&src, &index, &out, 16));
    // Six tube pieces of 16 quadrilaterals.
    EXPECT_EQ(96, gmCountNodes(out, 2001));
    int start = 0, end = 0, lengthwise = 0;
    for (int i = 0; i < out.count; ++i) {
      const gm_node &n = out.nodes[i];
      if (n.attr == kLine && std::fabs(n.x - 10) < 1e-9) ++start;  // S = (10,0,0)
      if (n.attr == kLine && std::fabs(n.y - 10) < 1e-9) ++end;    // E = (0,10,0)
      if (n.attr == 96) ++lengthwise;
    }
    EXPECT_EQ(r.startEdges, start) << r.flags;
    EXPECT_EQ(r.endEdges, end) << r.flags;
    EXPECT_EQ(6 * 16 * 2, lengthwise) << r.flags;
  }
}

TEST_F(GmElbow, SurfaceModelFromTheFarEnd) {
  loadElbow(90, 2, 10);
  int index = 0;
  ASSERT_EQ(0, gm_elbow_surfacemodel(&src, &index, &out, 16));
  ASSERT_EQ(1 + 7 * 16 * 2, out.count);
  EXPECT_EQ("3011/2 (7,16,0)", gmNodeText(out.nodes[0]));
  // The first row is the far end's circle about E = (0,10,0): normals from
  // the centre, points at the tube radius.
  for (int k = 0; k < 16; ++k) {
    const gm_node &nrm = out.nodes[1 + 2 * k], &p = out.nodes[2 + 2 * k];
    EXPECT_EQ(3012, nrm.kind);
    EXPECT_EQ(3013, p.kind);
    EXPECT_NEAR(10.0, p.y, 1e-9);
    EXPECT_NEAR(p.x, nrm.x, 1e-9);
    EXPECT_NEAR(p.z, nrm.z, 1e-9);
  }
}

TEST_F(GmElbow, ScaleKeepsTheTubeRound) {
  loadElbow(90, 2, 10);
  gm_model_scale(&src, 2, 1, 1);
  EXPECT_EQ("2541/1 (0,0,0); 2542/0 (1,0,0); 2543/0 (0,1,0); 2544/0 (2,10,0)",
            gmModelTextRounded(src));
  load({});
  const gm_point p = {1, 1, 1};
  gm_elbow(&src, &p, &kAlongX, &kAlongY, 2, 10, kLine, 0);
  gm_model_scale(&src, 3, 3, 3);
  EXPECT_EQ("2541/1 (3,3,3); 2542/0 (1,0,0); 2543/0 (0,1,0); 2544/0 (6,30,0)",
            gmModelTextRounded(src));
}

TEST_F(GmElbow, BuildersIncompleteRunsAndShortMemory) {
  const GmPrimitiveOps *ops = gmFindPrimitive(2541);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(4, ops->run_length);
  loadElbow(90);
  int index = 0;
  EXPECT_EQ(0, ops->facemodel(&src, &index, &out, 16, 0));
  EXPECT_EQ(96, gmCountNodes(out, 2001));

  src.count = 3;
  clearOutputs();
  for (const Operation &op : modelOps()) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(4, index);
  }
  EXPECT_EQ(0, out.count);
  src.count = 4;
  index = 0;
  EXPECT_EQ(-1, gm_elbow_facemodel(&src, &index, &out, 2));  // too few segments
  EXPECT_EQ(-1, gm_elbow_facemodel(&src, nullptr, &out, 16));

  loadElbow(90);
  expectOutOfMemory(modelOps());
  expectOutOfMemory(modelOps(0x1000));
  expectOutOfMemory({[&](int *) { return gm_elbow(&out, &kOrigin, &kAlongX, &kAlongY, 2, 10, kLine, 0); }});
}

}  // namespace gm_elbow_test
