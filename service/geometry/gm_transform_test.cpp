/*
 * Drives the whole-model transforms (move, mirror, scale, and into and out of a coordinate system)
 * through node dumps. The fixture registers a probe primitive for kind 2041 whose scale routine
 * marks the end of its five-node run, which shows that scale hands the whole run to the routine.
 * TearDown unregisters the probe and restores whatever registration it replaced. Case tables pair
 * a node list with a transform and the expected rounded dump. Further tests check a round trip
 * through a system, a rotated system, and null or empty models.
 */
#include "gm_transform.h"

#include <functional>
#include <string>
#include <vector>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_testutil.h"

namespace gm_transform_test {

// A stand-in primitive of kind 2041 (the arc face's header) with a run of
// five nodes: its scale routine scales the header point and marks the run's
// last node, so that a dump shows that the whole run went to it.
int probeScale(const gm_cs *s, gm_node *header) {
  // Scales only the header by the diagonal of s. It marks the fifth node, header[4], with 77,
  // which is safe only because scale calls it after runFits has found five nodes.
  header->x *= s->m[0][0];
  header->y *= s->m[1][1];
  header->z *= s->m[2][2];
  header[4].attr = 77;
  return 0;
}
// Kind 2041, a run length of 5, and the scale routine as the only routine given.
const GmPrimitiveOps kProbe = {2041, 5, nullptr, nullptr, nullptr, nullptr, probeScale};

class GmTransform : public GmModelTest {
 protected:
  void SetUp() override {
    GmModelTest::SetUp();
    // The previous registration for 2041, if any, is kept so that TearDown can put it back.
    replaced = gmRegisterPrimitive(&kProbe);
  }
  void TearDown() override {
    // Unregistering before re-registering the replaced ops leaves later tests with the original
    // 2041 routine.
    gmUnregisterPrimitive(kProbe.kind);
    if (replaced) gmRegisterPrimitive(replaced);
    GmModelTest::TearDown();
  }
  const GmPrimitiveOps *replaced = nullptr;
};

const std::vector<gm_node> kCircle = {gmNode(1021, 1, 2, 0, 0), gmNode(1022, 0, 0, 0, 1),
                                      gmNode(1023, 0, 2, 0, 0)};
const std::vector<gm_node> kEllipse = {gmNode(1011, 1, 2, 0, 0), gmNode(1012, 0, 0, 0, 1),
                                       gmNode(1013, 0, 1, 0, 0), gmNode(1014, 0, 0, 3, 0.5)};
const std::vector<gm_node> kArcFace = {gmNode(2041, 5, 1, 2, 3), gmNode(2042, 7, 0, 0, 1),
                                       gmNode(2043, 0, 1, 0, 0), gmNode(2044, 0, 0, 1, 0),
                                       gmNode(2045, 0, 4, 5, 6)};
const std::vector<gm_node> kOccluder = {gmNode(501, 2, 1, 2, 3), gmNode(502, 0, 0, 0, 1),
                                        gmNode(503, 0, 1, 1, 1), gmNode(504, 0, 2, 2, 2),
                                        gmNode(505, 0, 3, 4, 5)};

using Transform = std::function<void(gm_model *)>;
struct Row {
  const char *what;
  std::vector<gm_node> nodes;
  Transform transform;
  std::string dump;
};

const gm_point kOrigin = {0, 0, 0};
// Its length is 3; gm_model_mirror normalises it to (1,0,0).
const gm_vector kXNormal = {3, 0, 0};  // the plane x = 0; made unit by the mirror

Transform move(double dx, double dy, double dz) {
  // The factors are captured by value, so the returned transform stays valid after this call
  // returns.
  return [=](gm_model *m) { gm_model_move(m, dx, dy, dz); };
}
Transform mirrorX() {
  return [](gm_model *m) { gm_model_mirror(m, &kOrigin, &kXNormal); };
}
Transform scale(double sx, double sy, double sz) {
  return [=](gm_model *m) { gm_model_scale(m, sx, sy, sz); };
}

TEST_F(GmTransform, TransformsAsNodeDumps) {
  const Row rows[] = {
      {"move a circle: the centre only", kCircle, move(1, 0, 0),
       "1021/1 (3,0,0); 1022/0 (0,0,1); 1023/0 (2,0,0)"},
      {"move an ellipse: the centre only", kEllipse, move(0, 1, 0),
       "1011/1 (2,1,0); 1012/0 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,3,0.5)"},
      {"move an occluder: every point, not the normal", kOccluder, move(1, 0, 0),
       "501/2 (2,2,3); 502/0 (0,0,1); 503/0 (2,1,1); 504/0 (3,2,2); 505/0 (4,4,5)"},
      {"move an arc face: its point nodes", kArcFace, move(1, 1, 1),
       "2041/5 (2,3,4); 2042/7 (0,0,1); 2043/0 (2,1,1); 2044/0 (1,2,1); 2045/0 (4,5,6)"},
      {"mirror a circle in x = 0: the normal (0,0,1) stays", kCircle, mirrorX(),
       "1021/1 (-2,0,0); 1022/0 (0,0,1); 1023/0 (2,0,0)"},
      {"mirror an ellipse in x = 0: normal reversed, axis mirrored", kEllipse, mirrorX(),
       "1011/1 (-2,0,0); 1012/0 (0,0,-1); 1013/0 (-1,0,0); 1014/0 (0,3,0.5)"},
      {"mirror an arc face: the attributes of 2041 and 2042 change places", kArcFace, mirrorX(),
       "2041/7 (-1,2,3); 2042/5 (0,0,-1); 2043/0 (-1,0,0); 2044/0 (0,1,0); 2045/0 (4,5,6)"},
      {"mirror an occluder: unchanged", kOccluder, mirrorX(),
       "501/2 (1,2,3); 502/0 (0,0,1); 503/0 (1,1,1); 504/0 (2,2,2); 505/0 (3,4,5)"},
      {"scale a circle by 2", kCircle, scale(2, 2, 2),
       "1021/1 (4,0,0); 1022/0 (0,0,1); 1023/0 (4,0,0)"},
      {"scale a circle unequally: it stays a circle of the smaller factor", kCircle, scale(3, 2, 1),
       "1021/1 (6,0,0); 1022/0 (0,0,1); 1023/0 (4,0,0)"},
      {"scale an ellipse along its major axis: the ratio follows", kEllipse, scale(2, 1, 1),
       "1011/1 (4,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,3,0.25)"},
      {"scale an arc face: the whole run to its routine", kArcFace, scale(2, 3, 4),
       "2041/5 (2,6,12); 2042/7 (0,0,1); 2043/0 (1,0,0); 2044/0 (0,1,0); 2045/77 (4,5,6)"},
      {"scale a cut arc face: no routine, nothing changed",
       {kArcFace[0], kArcFace[1], kArcFace[2]},
       scale(2, 2, 2),
       "2041/5 (1,2,3); 2042/7 (0,0,1); 2043/0 (1,0,0)"},
      {"scale an occluder: unchanged", kOccluder, scale(2, 2, 2),
       "501/2 (1,2,3); 502/0 (0,0,1); 503/0 (1,1,1); 504/0 (2,2,2); 505/0 (3,4,5)"},
      {"scale a polyline and a text line's vectors",
       {gmNode(1001, 1, 1, 1, 1), gmNode(1003, 0, 2, 2, 2), gmNode(1041, 0, 1, 0, 0),
        gmNode(1042, 0, 1, 0, 0), gmNode(1043, 0, 0, 1, 0), gmNode(1045, 3, 5, 5, 5)},
       scale(2, 2, 2),
       "1001/1 (2,2,2); 1003/0 (4,4,4); 1041/0 (2,0,0); 1042/0 (2,0,0); 1043/0 (0,2,0); "
       "1045/3 (5,5,5)"},
      {"scale a skin: its header stays, its polyline profile is scaled",
       {gmNode(2611, 2, 1, 1, 1), gmNode(1001, 0, 1, 0, 0), gmNode(1003, 0, 0, 1, 0)},
       scale(2, 2, 2),
       "2611/2 (1,1,1); 1001/0 (2,0,0); 1003/0 (0,2,0)"},
      {"into and out of a system: an occluder stays", kOccluder,
       [](gm_model *m) {
         // The system has origin (5,5,5) and axes (0,1,0) and (-1,0,0). Going in and back out must
         // leave the occluder nodes as they were.
         const gm_point o = {5, 5, 5};
         const gm_vector x = {0, 1, 0}, y = {-1, 0, 0};
         gm_cs cs;
         gm_cs_init(&cs, &o, &x, &y, nullptr);
         gm_model_trans_to_cs(m, &cs);
         gm_model_trans_from_cs(m, &cs);
       },
       "501/2 (1,2,3); 502/0 (0,0,1); 503/0 (1,1,1); 504/0 (2,2,2); 505/0 (3,4,5)"},
      {"to a system: an ellipse header without its run stays and the walk ends",
       {gmNode(1001, 0, 1, 1, 1), gmNode(1011, 1, 1, 1, 1), gmNode(1012, 0, 0, 0, 1),
        gmNode(1013, 0, 1, 0, 0)},
       [](gm_model *m) {
         // With origin (1,0,0), the point (1,1,1) becomes (0,1,1) relative to it. Its components
         // along (0,1,0), (-1,0,0) and the third axis are (1,0,1). The ellipse header lacks its
         // fourth node, so its run is skipped and the step past it ends the walk.
         const gm_point o = {1, 0, 0};
         const gm_vector x = {0, 1, 0}, y = {-1, 0, 0};
         gm_cs cs;
         gm_cs_init(&cs, &o, &x, &y, nullptr);
         gm_model_trans_to_cs(m, &cs);
       },
       "1001/0 (1,0,1); 1011/1 (1,1,1); 1012/0 (0,0,1); 1013/0 (1,0,0)"},
  };
  for (const Row &r : rows) {
    // load replaces the fixture's model src with this row's nodes.
    load(r.nodes);
    r.transform(&src);
    EXPECT_EQ(r.dump, gmModelTextRounded(src)) << r.what;
  }
}

TEST_F(GmTransform, RoundTripThroughACoordinateSystem) {
  const std::vector<gm_node> model = {gmNode(1001, 1, 1, 2, 3),
                                      gmNode(1002, 1, -4, 5, 6),
                                      gmNode(1003, 0, 7, -8, 9),
                                      kCircle[0],
                                      kCircle[1],
                                      kCircle[2],
                                      kEllipse[0],
                                      kEllipse[1],
                                      kEllipse[2],
                                      kEllipse[3],
                                      gmNode(2004, 0, 0, 0, 1),
                                      gmNode(2001, 1, 0, 0, 0),
                                      gmNode(2002, 1, 1, 0, 0),
                                      gmNode(2003, 1, 1, 1, 0),
                                      gmNode(1031, 0, 3, 3, 3),
                                      gmNode(1032, 0, 1, 0, 0),
                                      gmNode(1033, 0, 9, 9, 9),
                                      gmNode(2501, 0, 1, 1, 1),
                                      gmNode(2502, 0, 0, 0, 1),
                                      gmNode(2503, 0, 1, 0, 0),
                                      gmNode(2504, 0, 2, 3, 4)};
  load(model);
  const std::string before = gmModelTextRounded(src);
  const gm_point o = {10, -20, 30};
  // The two axes are at right angles since (1,1,0)·(-1,1,1) = 0.
  const gm_vector x = {1, 1, 0}, y = {-1, 1, 1};  // at right angles, made unit
  gm_cs cs;
  gm_cs_init(&cs, &o, &x, &y, nullptr);
  gm_model_trans_to_cs(&src, &cs);
  // Checks that the transform changed something, so that the round-trip equality below cannot pass
  // on an untouched model.
  EXPECT_NE(before, gmModelTextRounded(src));
  gm_model_trans_from_cs(&src, &cs);
  EXPECT_EQ(before, gmModelTextRounded(src));
}

TEST_F(GmTransform, IntoARotatedSystem) {
  // Origin (1,1,0) and x axis (0,1,0): the point (2,1,0) is (1,0,0) from the origin and becomes
  // (0,-1,0). The direction 1042 (1,0,0) maps the same way without the origin shift.
  load({gmNode(1001, 1, 2, 1, 0), gmNode(1003, 0, 2, 2, 0), gmNode(1042, 0, 1, 0, 0),
        gmNode(2620, 0, 0, 1, 0)});
  const gm_point o = {1, 1, 0};
  const gm_vector x = {0, 1, 0}, y = {-1, 0, 0};
  gm_cs cs;
  gm_cs_init(&cs, &o, &x, &y, nullptr);
  gm_model_trans_to_cs(&src, &cs);
  EXPECT_EQ("1001/1 (0,-1,0); 1003/0 (1,-1,0); 1042/0 (0,-1,0); 2620/0 (1,0,0)",
            gmModelTextRounded(src));
}

TEST_F(GmTransform, EmptyAndNullModelsStayAsTheyAre) {
  gm_cs cs;
  gm_cs_identity(&cs);
  // src is still empty here. Every transform returns 0 for an empty or a null model and appends
  // nothing.
  EXPECT_EQ(0, gm_model_trans_to_cs(&src, &cs));
  EXPECT_EQ(0, gm_model_trans_from_cs(nullptr, &cs));
  EXPECT_EQ(0, gm_model_move(nullptr, 1, 1, 1));
  EXPECT_EQ(0, gm_model_mirror(&src, &kOrigin, &kXNormal));
  EXPECT_EQ(0, gm_model_scale(nullptr, 2, 2, 2));
  EXPECT_EQ(0, src.count);
}

}  // namespace gm_transform_test
