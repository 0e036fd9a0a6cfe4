#include "gm_ballseg.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_solid_testutil.h"
#include "gm_transform.h"

namespace gm_ballseg_test {

const gm_point kBase = {0, 0, 0};
const gm_vector kUp = {0, 0, 1}, kAlongX = {1, 0, 0};
const short kBaseLine = 1, kOutline = 2, kCutLine = 3;
const short kSegments = 16;
const double kStep = GM_2PI / 16;

// The cap of the examples: base radius 1, height 0.5, so the sphere has
// the radius R = 1.25 about Q = (0, 0, -0.75); with a cut of radius 0.5
// the cut plane lies at h' = 0.5 - (1.25 - sqrt(1.25^2 - 0.25)).
const double kR = 1.25, kQz = -0.75;
const double kCutHeight = 0.5 - (1.25 - std::sqrt(1.25 * 1.25 - 0.25));

struct Vec {
  double x, y, z;
};
Vec nodeVec(const gm_node &n) { return Vec{n.x, n.y, n.z}; }
double dotv(const Vec &a, const Vec &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec crossv(const Vec &a, const Vec &b) {
  return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// One arc of the edge picture (an ellipse run of ratio 1): its centre,
// normal, and start and end points.
struct Arc {
  int linetype;
  Vec centre, normal, start, end;
  double radius;
};
std::vector<Arc> arcsOf(const gm_model &m) {
  std::vector<Arc> arcs;
  for (int i = 0; i + 3 < m.count; ++i) {
    if (m.nodes[i].kind != 1011) continue;
    const Vec c = nodeVec(m.nodes[i]), n = nodeVec(m.nodes[i + 1]), a = nodeVec(m.nodes[i + 2]);
    const double sweep = m.nodes[i + 3].y, ratio = m.nodes[i + 3].z;
    const Vec b = crossv(n, a);
    const Vec end = {c.x + std::cos(sweep) * a.x + std::sin(sweep) * b.x * ratio,
                     c.y + std::cos(sweep) * a.y + std::sin(sweep) * b.y * ratio,
                     c.z + std::cos(sweep) * a.z + std::sin(sweep) * b.z * ratio};
    arcs.push_back(Arc{m.nodes[i].attr, c, n, Vec{c.x + a.x, c.y + a.y, c.z + a.z}, end,
                       std::sqrt(dotv(a, a))});
  }
  return arcs;
}

class GmBallseg : public GmSolidTest {
 protected:
  void loadSegment(double cut, int options = 0, double a = 1, double h = 0.5) {
    load({});
    ASSERT_EQ(0, gm_ballsegment_cutted(&src, &kBase, &kUp, &kAlongX, a, h, cut, kBaseLine, kOutline,
                                       kCutLine, options));
  }
  int edgepic(double x, double y, double z) {
    clearOutputs();
    const gm_eyeinfo eye = gmSolidEye(x, y, z);
    int index = 0;
    const int result =
        gm_ballsegment_edgepic(&src, &index, &eye, &out, &shadow, kSegments, kStep, 0);
    EXPECT_EQ(4, index);
    return result;
  }
};

TEST_F(GmBallseg, ConstructorStoresTheRun) {
  const gm_vector axis = {0, 0, 2}, ref = {3, 0, 0};
  // A height above the base radius is stored as the base radius.
  EXPECT_EQ(0, gm_ballsegment_cutted(&out, &kBase, &axis, &ref, 1, 2, 0.5, 1, 2, 3, 0x101));
  EXPECT_EQ("2571/1 (0,0,0); 2572/2 (0,0,1); 2573/257 (1,0,0); 2574/3 (1,1,0.5)",
            gmModelTextRounded(out));
  // Without a cut the cut line attribute is 99; without a reference
  // direction the default normal of the axis.
  gm_model_release(&out);
  EXPECT_EQ(0, gm_ballsegment(&out, &kBase, &axis, nullptr, 1, 0.5, 1, 2, 0));
  EXPECT_EQ("2571/1 (0,0,0); 2572/2 (0,0,1); 2573/0 (-1,0,0); 2574/99 (1,0.5,0)",
            gmModelTextRounded(out));
}

TEST_F(GmBallseg, ConstructorRefusesDegenerateInput) {
  const gm_vector zero = {0, 0, 0}, slanted = {1, 0, 0.01};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char *what;
    const gm_vector *axis, *reference;
    double a, h, c;
  };
  const Row rows[] = {
      {"zero base radius", &kUp, &kAlongX, 0, 0.5, 0},
      {"negative height", &kUp, &kAlongX, 1, -0.5, 0},
      {"height below the tolerance", &kUp, &kAlongX, 1, 9e-6, 0},
      {"base radius not a number", &kUp, &kAlongX, nan, 0.5, 0},
      {"cut radius within 1e-5 of the base radius", &kUp, &kAlongX, 1, 0.5, 0.999995},
      {"cut radius above the base radius", &kUp, &kAlongX, 1, 0.5, 2},
      {"negative cut radius", &kUp, &kAlongX, 1, 0.5, -0.5},
      {"zero axis", &zero, &kAlongX, 1, 0.5, 0},
      {"zero reference direction", &kUp, &zero, 1, 0.5, 0},
      {"reference direction along the axis", &kUp, &kUp, 1, 0.5, 0},
      {"reference 0.57 degrees off perpendicular", &kUp, &slanted, 1, 0.5, 0},
      {"no axis", nullptr, &kAlongX, 1, 0.5, 0},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(-1,
              gm_ballsegment_cutted(&out, &kBase, r.axis, r.reference, r.a, r.h, r.c, 1, 2, 3, 0))
        << r.what;
    EXPECT_EQ(0, out.count) << r.what;
  }
}

TEST_F(GmBallseg, AlongTheAxis) {
  struct Row {
    const char *what;
    int options;
    gm_vector eye;
    std::string edges;
    std::string occluders;
  };
  const std::string base = "1021:1 1022:1 1023:1";
  const std::string bothCircles = "1021:2 1022:2 1023:2";
  const Row rows[] = {
      {"from the base side: only the base circle",
       0,
       {0, 0, 1},
       base,
       "501/10 (0,0,0); 502/0 (0,0,-1)"},
      {"from the base side with 0x100: the cut circle too", 0x100, {0, 0, 1}, bothCircles, "501/0"},
      {"from the top: base and cut circle, the disc may hide in-plane edges",
       0,
       {0, 0, -1},
       bothCircles,
       "501/11 (0,0,0); 502/0 (0,0,1)"},
  };
  for (const Row &r : rows) {
    loadSegment(0.5, r.options);
    EXPECT_EQ(0, edgepic(r.eye.x, r.eye.y, r.eye.z)) << r.what;
    EXPECT_EQ(r.edges, gmKindCounts(out)) << r.what;
    EXPECT_EQ(r.occluders, gmFirstNodes(shadow, 2).substr(0, r.occluders.size())) << r.what;
  }
  // With 0x100 the occluders are the cap's facets: under the cut the
  // profile has rings 0, 1 and the cut ring, two bands of 16.
  loadSegment(0.5, 0x100);
  edgepic(0, 0, 1);
  EXPECT_EQ(2 * 16, gmCountNodes(shadow, 501));
}

// The silhouette arcs lie on the sphere's great circle across the eye
// direction and end exactly on the base or cut circle; base and cut arcs
// end exactly on the silhouette's plane.
TEST_F(GmBallseg, ObliqueSilhouettesAreExact) {
  const gm_vector eyes[] = {
      {0, 1, -0.3}, {0, 1, 0.3}, {1, 2, -1.5}, {-1, 0.5, 0.8}, {0.3, -1, -0.2}};
  for (double cut : {0.0, 0.5})
    for (const gm_vector &e : eyes) {
      loadSegment(cut);
      EXPECT_EQ(0, edgepic(e.x, e.y, e.z));
      const double len = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
      const Vec E = {e.x / len, e.y / len, e.z / len};
      const std::string what = gmPointText(e) + " cut " + std::to_string(cut);
      int silhouettes = 0;
      for (const Arc &arc : arcsOf(out)) {
        const Vec fromQ[2] = {{arc.start.x, arc.start.y, arc.start.z - kQz},
                              {arc.end.x, arc.end.y, arc.end.z - kQz}};
        if (arc.linetype == kOutline) {
          ++silhouettes;
          EXPECT_NEAR(kR, arc.radius, 1e-12) << what;
          EXPECT_NEAR(1, dotv(arc.normal, E), 1e-12) << what;
          for (const Vec &p : {arc.start, arc.end}) {
            const double ring = std::hypot(p.x, p.y);
            const bool onBase = std::fabs(p.z) < 1e-12 && std::fabs(ring - 1) < 1e-9;
            const bool onCut = std::fabs(p.z - kCutHeight) < 1e-12 && std::fabs(ring - 0.5) < 1e-9;
            EXPECT_TRUE(onBase || onCut) << what << " (" << p.x << "," << p.y << "," << p.z << ")";
          }
        } else {
          for (const Vec &p : fromQ)
            EXPECT_NEAR(0, dotv(p, E), 1e-9) << what;  // on the silhouette plane
        }
      }
      EXPECT_GE(silhouettes, 1) << what;
    }
}

TEST_F(GmBallseg, ObliqueViewsWithACut) {
  // Base turned to the viewer, the silhouette crossing the cut: the cut
  // circle shows only as its arc from C1 to C2.
  loadSegment(0.5);
  EXPECT_EQ(0, edgepic(0, 1, 0.3));
  EXPECT_EQ(1, gmCountNodes(out, 1021, kBaseLine));
  EXPECT_EQ(2, gmCountNodes(out, 1011, kOutline));
  EXPECT_EQ(1, gmCountNodes(out, 1011, kCutLine));
  EXPECT_EQ(0, gmCountNodes(out, 1021, kCutLine));
  // Silhouette crossing and a cut: the occluder net of two bands.
  EXPECT_EQ(2 * 16, gmCountNodes(shadow, 501));

  // Top turned to the viewer: the base arc, two silhouette arcs, the whole
  // cut circle.
  EXPECT_EQ(0, edgepic(0, 1, -0.3));
  EXPECT_EQ(1, gmCountNodes(out, 1011, kBaseLine));
  EXPECT_EQ(2, gmCountNodes(out, 1011, kOutline));
  EXPECT_EQ(1, gmCountNodes(out, 1021, kCutLine));

  // The cut arc follows its own attribute, not the outline's.
  load({});
  gm_ballsegment_cutted(&src, &kBase, &kUp, &kAlongX, 1, 0.5, 0.5, kBaseLine, 99, kCutLine, 0);
  EXPECT_EQ(0, edgepic(0, 1, 0.3));
  EXPECT_EQ(0, gmCountNodes(out, 1011, kOutline) + gmCountNodes(out, 1011, 99));
  EXPECT_EQ(1, gmCountNodes(out, 1011, kCutLine));
}

TEST_F(GmBallseg, ObliqueViewsWithoutACut) {
  // A hemisphere (R = a, Q = P): its silhouette always crosses the cap.
  loadSegment(0, 0, 1, 1);
  for (double z : {-2.0, -0.5, 0.5, 2.0}) {
    EXPECT_EQ(0, edgepic(0, 1, z)) << z;
    EXPECT_EQ(1, gmCountNodes(out, 1011, kOutline)) << z;
    // Two faces: the base arc face and the silhouette face.
    EXPECT_EQ(2, gmCountNodes(shadow, 501)) << z;
  }
  // Base turned to the viewer: base arc face with flags 2, silhouette face 2.
  edgepic(0, 1, 0.5);
  EXPECT_EQ(2, shadow.nodes[0].attr);
  EXPECT_EQ(2, gmCountNodes(shadow, 501, 2));
  edgepic(0, 1, -0.5);
  EXPECT_EQ(3, shadow.nodes[0].attr);

  // A flat cap seen steeply from above: the silhouette misses it, the whole
  // base circle and a disc with flags 0x0b.
  loadSegment(0);
  EXPECT_EQ(0, edgepic(0, 0.2, -1));
  EXPECT_EQ("1021:1 1022:1 1023:1", gmKindCounts(out));
  EXPECT_EQ("501/11 (0,0,0)", gmFirstNodes(shadow, 1));
  // ... and from below: the base circle and a disc with flags 0x0a.
  EXPECT_EQ(0, edgepic(0, 0.2, 1));
  EXPECT_EQ("1021:1 1022:1 1023:1", gmKindCounts(out));
  EXPECT_EQ("501/10 (0,0,0)", gmFirstNodes(shadow, 1));
}

TEST_F(GmBallseg, SideOn) {
  loadSegment(0.5);
  EXPECT_EQ(0, edgepic(0, 1, 0));
  // The base and cut half circles and the two silhouette arcs between them.
  const std::vector<Arc> arcs = arcsOf(out);
  ASSERT_EQ(4u, arcs.size());
  EXPECT_EQ(kBaseLine, arcs[0].linetype);
  EXPECT_EQ(kCutLine, arcs[1].linetype);
  // B1 = P + a unit(V x E) = (-1, 0, 0); the base half runs through the
  // point nearest the viewer, (0, -1, 0).
  EXPECT_NEAR(-1, arcs[0].start.x, 1e-12);
  EXPECT_NEAR(1, arcs[0].end.x, 1e-12);
  EXPECT_NEAR(1, arcs[0].normal.z, 1e-12);
  // One face over the silhouette arcs B1-C1 and C2-B2 (3 points each).
  EXPECT_EQ("501:1 502:1 503:1 504:1 505:6", gmKindCounts(shadow));
  EXPECT_EQ("501/0 (0,0,0); 502/0 (0,-1,0)", gmFirstNodes(shadow, 2));
  loadSegment(0);
  EXPECT_EQ(0, edgepic(0, 1, 0));
  EXPECT_EQ(2u, arcsOf(out).size());
  EXPECT_EQ("501/2 (0,0,-0.75); 502/0 (0,-1,0)", gmFirstNodes(shadow, 2));
}

TEST_F(GmBallseg, ProfileRingsAndTheFineOption) {
  struct Row {
    const char *what;
    double cut;
    int options;
    int faces, rings;
  };
  // 16 segments: the meridian arc of 106 degrees in 5 steps, rings 0, 1, 2
  // and the apex; with 0x01, 10 steps, rings 0 to 4 and the apex.
  const Row rows[] = {
      {"16 segments", 0, 0, 3 * 16, 4},
      {"0x01: 32 meridian segments", 0, 0x01, 5 * 16, 6},
      {"cut: rings 0, 1 and the cut ring", 0.5, 0, 2 * 16, 3},
  };
  for (const Row &r : rows) {
    loadSegment(r.cut, r.options);
    int index = 0;
    EXPECT_EQ(0, gm_ballsegment_facemodel(&src, &index, &out, kSegments, 0)) << r.what;
    EXPECT_EQ(4, index);
    EXPECT_EQ(r.faces, gmCountNodes(out, 2001)) << r.what;
    // The base edges carry A1 and nothing else is drawn but the cut edges.
    EXPECT_EQ(16, gmCountNodes(out, 2002, kBaseLine)) << r.what;
    EXPECT_EQ(r.cut > 0 ? 16 : 0, gmCountNodes(out, 2003, kCutLine)) << r.what;
    clearOutputs();
    index = 0;
    EXPECT_EQ(0, gm_ballsegment_meshmodel(&src, &index, &out, kSegments, 0)) << r.what;
    EXPECT_EQ(r.rings, out.nodes[1].attr) << r.what;
    EXPECT_EQ(17, out.nodes[2].attr) << r.what;
    EXPECT_EQ(r.rings * 17, out.count) << r.what;
    clearOutputs();
    index = 0;
    EXPECT_EQ(0, gm_ballsegment_surfacemodel(&src, &index, &out, kSegments, 0)) << r.what;
    EXPECT_EQ(1 + 2 * 16 * r.rings, out.count) << r.what;
    EXPECT_EQ(r.cut > 0 ? 0 : 1, out.nodes[1].attr) << r.what;
  }
  // The faces run counter-clockwise seen from outside, every corner on the
  // sphere.
  loadSegment(0);
  int index = 0;
  gm_ballsegment_facemodel(&src, &index, &out, kSegments, 0);
  for (int i = 0; i < out.count; ++i) {
    const Vec p = nodeVec(out.nodes[i]);
    if (std::hypot(p.x, p.y) > 1e-9) {
      EXPECT_NEAR(kR, std::sqrt(p.x * p.x + p.y * p.y + (p.z - kQz) * (p.z - kQz)), 1e-12);
    }
    if (out.nodes[i].kind != 2001) continue;
    const Vec a = p, b = nodeVec(out.nodes[i + 1]), c = nodeVec(out.nodes[i + 2]);
    const Vec n =
        crossv(Vec{b.x - a.x, b.y - a.y, b.z - a.z}, Vec{c.x - b.x, c.y - b.y, c.z - b.z});
    EXPECT_GT(dotv(n, Vec{a.x, a.y, a.z - kQz}), 0) << "face at node " << i;
  }
}

TEST_F(GmBallseg, MeshAttributeAndClosedMesh) {
  struct Row {
    short a1, a2;
    int attr;
  };
  const Row rows[] = {{3, 5, 3}, {98, 5, 5}, {99, 99, 99}, {0, 98, 98}, {0, 0, 99}, {99, 7, 7}};
  for (const Row &r : rows) {
    load({});
    gm_ballsegment(&src, &kBase, &kUp, &kAlongX, 1, 0.5, r.a1, r.a2, 0);
    int index = 0;
    EXPECT_EQ(0, gm_ballsegment_meshmodel(&src, &index, &out, kSegments, GM_BUILD_CLOSED_MESH));
    EXPECT_EQ(r.attr, out.nodes[0].attr) << r.a1 << " " << r.a2;
    EXPECT_EQ(16, out.nodes[2].attr);
    EXPECT_EQ(97, out.nodes[3].attr);
    EXPECT_EQ(4 * 16, out.count);
  }
}

TEST_F(GmBallseg, ScaleAndAStoredCutTooCloseToTheBase) {
  loadSegment(0.5);
  gm_model_scale(&src, 2, 2, 3);
  EXPECT_EQ("2571/1 (0,0,0); 2572/2 (0,0,1); 2573/0 (1,0,0); 2574/3 (2,1.5,1)",
            gmModelTextRounded(src));
  // Unequal factors across the axis: the smaller one.
  loadSegment(0.5);
  gm_model_scale(&src, 4, 2, 1);
  EXPECT_EQ("2574/3 (2,0.5,1)", gmNodeText(src.nodes[3]));

  // A cut radius within the tolerance of the base radius counts as none:
  // the top is an apex of triangles.
  loadSegment(0.5);
  src.nodes[3].z = 1 - 5e-6;
  int index = 0;
  gm_ballsegment_facemodel(&src, &index, &out, kSegments, 0);
  EXPECT_EQ(3 * 16, gmCountNodes(out, 2001));
  EXPECT_EQ(0, gmCountNodes(out, 2003, kCutLine));
}

TEST_F(GmBallseg, BuildersIncompleteRunsAndShortMemory) {
  const GmPrimitiveOps *ops = gmFindPrimitive(2571);
  ASSERT_NE(nullptr, ops);
  EXPECT_EQ(4, ops->run_length);
  loadSegment(0.5);
  const gm_eyeinfo eye = gmSolidEye(0, 1, 0.3);
  const std::vector<Operation> opsList = {
      [&](int *i) {
        return gm_ballsegment_edgepic(&src, i, &eye, &out, &shadow, kSegments, kStep, 0);
      },
      [&](int *i) { return gm_ballsegment_facemodel(&src, i, &out, kSegments, 0); },
      [&](int *i) { return gm_ballsegment_meshmodel(&src, i, &out, kSegments, 0); },
      [&](int *i) { return gm_ballsegment_surfacemodel(&src, i, &out, kSegments, 0); },
  };
  int index = 0;
  EXPECT_EQ(0, ops->surfacemodel(&src, &index, &out, kSegments, 0));
  EXPECT_EQ(4, index);
  clearOutputs();

  src.count = 3;
  for (const Operation &op : opsList) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
    EXPECT_EQ(4, index);
  }
  // A base radius scaled to nothing.
  src.count = 4;
  src.nodes[3].x = 0;
  for (const Operation &op : opsList) {
    index = 0;
    EXPECT_EQ(-1, op(&index));
  }
  EXPECT_EQ(0, out.count + shadow.count);

  loadSegment(0.5);
  expectOutOfMemory(opsList);
  // The view-dependent occluders of a cap without a cut, and the constructor.
  loadSegment(0);
  expectOutOfMemory({opsList[0], [&](int *) {
                       return gm_ballsegment(&out, &kBase, &kUp, nullptr, 1, 0.5, 1, 2, 0);
                     }});
}

}  // namespace gm_ballseg_test
