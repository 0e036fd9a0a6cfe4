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
const double kStep = GM_2PI / 16;
// Views of an elbow in the x-y plane (bend normal along z).
const gm_eyeinfo kOblique = gmSolidEye(0.4, -1, -1);
const gm_eyeinfo kFacing = gmSolidEye(0, 0, -1);
const gm_eyeinfo kEdgeOn = gmSolidEye(0, -1, 0);
// Close to the bend plane: a tube of diameter 8 folds its inner contour.
const gm_eyeinfo kGrazing = gmSolidEye(0, -1, -0.3);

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
        [this](int *i) {
          return gm_elbow_edgepic(&src, i, &kOblique, &out, &shadow, 16, kStep, 0);
        },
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
  EXPECT_EQ("2541/1 (1,2,3); 2542/129 (1,0,0); 2543/0 (0,0,-1); 2544/0 (2,10,0)", gmModelText(src));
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
      if (r.code != 0) {
        EXPECT_EQ(0, shadow.count) << r.degrees << " degrees";
      }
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
    EXPECT_EQ(gmNodeText(out.nodes[row * 17]).substr(6),
              gmNodeText(out.nodes[row * 17 + 16]).substr(6));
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
      {0, 0, kLine, 17, 0x22}, {0x01, 0, kLine, 17, 0x23},   {0x02, 0, kLine, 17, 0x26},
      {0, 0, 99, 17, 0x3A},    {0, 0x1000, kLine, 16, 0x62},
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

TEST_F(GmElbow, EveryViewClassDrawsTheOutline) {
  struct Row {
    const char *what;
    gm_eyeinfo eye;
  };
  const Row rows[] = {{"facing", kFacing},   {"facing from below", gmSolidEye(0, 0, 1)},
                      {"edge-on", kEdgeOn},  {"oblique", kOblique},
                      {"grazing", kGrazing}, {"along the first leg", gmSolidEye(-1, 0, 0.2)}};
  for (const Row &r : rows) {
    loadElbow(90, 8, 10);
    clearOutputs();
    int index = 0;
    EXPECT_EQ(0, gm_elbow_edgepic(&src, &index, &r.eye, &out, &shadow, 16, kStep, 0)) << r.what;
    EXPECT_EQ(4, index);
    EXPECT_LT(0, out.count) << r.what;
    EXPECT_LT(0, gmCountNodes(shadow, 501)) << r.what;
  }
}

// Without folding: the inner and the outer contour, one rim at each end,
// the two caps and one band quadrilateral per pair of samples.
TEST_F(GmElbow, UnfoldedObliqueView) {
  loadElbow(90, 2, 10);
  int index = 0;
  ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kOblique, &out, &shadow, 16, kStep, 0));
  ASSERT_EQ(2, gmCountNodes(out, 1001));
  const int samples = gmCountNodes(out, 1002) / 2 + 2;
  EXPECT_LE(10, samples);
  EXPECT_EQ(2, gmCountNodes(out, 1003));
  EXPECT_EQ(2, gmCountNodes(out, 1011) + gmCountNodes(out, 1021));
  EXPECT_EQ(2 + samples - 1, gmCountNodes(shadow, 501));
  // The eye sees the bend from below its normal: the legs change places,
  // so the first sample sits on the rim about (0,10,0), the last on the
  // rim about (10,0,0).
  auto distance = [](const gm_node &n, double x, double y) {
    return std::hypot(n.x - x, n.y - y, n.z);
  };
  EXPECT_NEAR(1.0, distance(out.nodes[0], 0, 10), 1e-9);
  EXPECT_NEAR(0.0, out.nodes[0].y - 10, 1e-9);
  EXPECT_NEAR(1.0, distance(out.nodes[samples - 1], 10, 0), 1e-9);
  EXPECT_NEAR(0.0, out.nodes[samples - 1].x - 10, 1e-9);
  // The centre line only with its flag.
  EXPECT_EQ(0, gmCountNodes(out, 1011, 97));
  loadElbow(90, 2, 10, GM_ELBOW_CENTRE_LINE);
  clearOutputs();
  index = 0;
  ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kOblique, &out, nullptr, 16, kStep, 0));
  EXPECT_EQ(1, gmCountNodes(out, 1011, 97));
}

// A fat tube seen close to its bend plane folds its inner contour: no
// inner polyline, the inner contour in line pieces, far pieces hidden
// against the near half where it covers them.
TEST_F(GmElbow, FoldedObliqueView) {
  loadElbow(90, 8, 10, 0x0200);
  int index = 0;
  ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kGrazing, &out, &shadow, 16, kStep, 0));
  // The outer contour is the one polyline with inner points.
  int withInner = 0;
  for (int i = 0; i + 1 < out.count; ++i)
    if (out.nodes[i].kind == 1001 && out.nodes[i + 1].kind == 1002) ++withInner;
  EXPECT_EQ(1, withInner);
  EXPECT_LT(2, gmCountNodes(out, 1001));
  EXPECT_LT(2, gmCountNodes(shadow, 501));
  // Without an edge picture the occluders alone.
  clearOutputs();
  index = 0;
  const int faces = [&] {
    gm_model s2 = {};
    int i = 0;
    gm_elbow_edgepic(&src, &i, &kGrazing, nullptr, &s2, 16, kStep, 0);
    const int n = gmCountNodes(s2, 501);
    gm_model_release(&s2);
    return n;
  }();
  ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kGrazing, nullptr, &shadow, 16, kStep, 0));
  EXPECT_EQ(faces, gmCountNodes(shadow, 501));
  EXPECT_EQ(0, out.count);
}

// Views all round a fat elbow: sampling stays in its growable lists
// however many samples a view takes.
TEST_F(GmElbow, ObliqueViewsAllRound) {
  loadElbow(150, 16, 40);
  for (int az = 0; az < 360; az += 15) {
    for (int el = -85; el <= 85; el += 10) {
      const double a = az * kDegree, e = el * kDegree;
      const gm_eyeinfo eye =
          gmSolidEye(std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e));
      clearOutputs();
      int index = 0;
      ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &eye, &out, &shadow, 16, kStep, 1))
          << az << "/" << el;
      EXPECT_LT(0, out.count) << az << "/" << el;
    }
  }
}

TEST_F(GmElbow, FacingViewInnerArcFromHalfAUnit) {
  struct Row {
    double diameter;
    int arcs;
  };
  // R = 10: R - r = 0.5 leaves the inner arc out, 0.51 draws it (with the
  // outer arc and the two rim halves).
  const Row rows[] = {{19, 3}, {18.98, 4}};
  for (const Row &r : rows) {
    loadElbow(90, r.diameter, 10);
    clearOutputs();
    int index = 0;
    ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kFacing, &out, &shadow, 16, kStep, 0));
    EXPECT_EQ(r.arcs, gmCountNodes(out, 1011)) << r.diameter;
  }
  // With all four rim bits only the outline arcs.
  loadElbow(90, 2, 10, 0x000F);
  clearOutputs();
  int index = 0;
  ASSERT_EQ(0, gm_elbow_edgepic(&src, &index, &kFacing, &out, &shadow, 16, kStep, 0));
  EXPECT_EQ(2, gmCountNodes(out, 1011));
  EXPECT_EQ(0, gmCountNodes(out, 1021));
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
  expectOutOfMemory(
      {[&](int *) { return gm_elbow(&out, &kOrigin, &kAlongX, &kAlongY, 2, 10, kLine, 0); }});
}

}  // namespace gm_elbow_test
