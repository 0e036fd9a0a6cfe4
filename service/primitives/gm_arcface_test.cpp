/*
 * Tests the arc face's operations against text dumps of the nodes they write. The constructor is
 * checked for storing the run or refusing degenerate points. The face, mesh and surface models are
 * checked on a quarter band of radius 10 and height 4, and the mesh header bits for invisible
 * edges. Edge pictures are checked in several views, occluder counts are checked, and the height
 * is checked after scaling and mirroring. The last test covers short runs, the builders' entry
 * lookup, and allocation failure.
 */
#include "gm_arcface.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_testutil.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_arcface_test {

const double kDeg = 3.14159265358979 / 180;
const gm_point kOrigin = {0, 0, 0};

// A point of the xy plane at radius 10 and the given polar angle.
gm_point polar(double degrees) {
  return gm_point{10 * std::cos(degrees * kDeg), 10 * std::sin(degrees * kDeg), 0};
}

class GmArcFace : public GmFaceTest {
 protected:
  // A band of height 4 about the z axis at radius 10 from the polar angles
  // (through the middle angle when one is given); attrs: top 1, bottom 2,
  // edge at E 3, edge at S 4, silhouettes 5 unless given.
  void loadBand(double from, double to, double middle = -1, std::vector<int> a = {1, 2, 3, 4, 5}) {
    // Empties the source model first, so the band is the only run and begins at index 0.
    load({});
    const gm_point s = polar(from), e = polar(to), m = polar(middle);
    // A negative middle passes the origin as the centre. Otherwise it passes the point at the
    // middle angle with no centre, and polar(-1) is computed but never used.
    ASSERT_EQ(0, gm_arcface(&src, middle < 0 ? &kOrigin : nullptr, &s, middle < 0 ? nullptr : &m,
                            &e, 4, a[0], a[1], a[2], a[3], a[4]));
  }
  std::string picture(const gm_vector &dir, int flags = 0) {
    // Both outputs are released first, so the strings and counts belong to this view alone.
    gm_model_release(&out);
    gm_model_release(&shadow);
    const gm_eyeinfo view = eye(dir.x, dir.y, dir.z);
    int index = 0;
    // Uses 16 segments and a step of pi/8. Each call must consume exactly the five-node run.
    EXPECT_EQ(0, gm_arcface_edgepic(&src, &index, &view, &out, &shadow, 16, GM_PI / 8, flags));
    EXPECT_EQ(5, index);
    return gmEdgeDegrees(out);
  }
};

TEST_F(GmArcFace, ConstructorStoresTheRunOrRefuses) {
  // The arc from (10,0,0) to (0,10,0) runs counterclockwise, so the stored normal is (0,0,1)
  // whichever way the plane is given.
  const gm_point s = {10, 0, 0}, e = {0, 10, 0}, back = {-10, 0, 0},
                 m = {7.071067812, 7.071067812, 0};
  const gm_point onChord = {5, 5, 0};
  gmExpectWrites({
      {"from a centre: top, bottom, edge at E, edge at S, silhouettes with h",
       [&](gm_model *o) { return gm_arcface(o, &kOrigin, &s, nullptr, &e, 4, 1, 2, 3, 4, 5); }, 0,
       "2041/1 (0,0,0); 2042/2 (0,0,1); 2043/3 (10,0,0); 2044/4 (0,10,0); 2045/5 (4,0,0)"},
      {"through a point on the arc",
       [&](gm_model *o) { return gm_arcface(o, nullptr, &s, &m, &e, 4, 1, 2, 3, 4, 5); }, 0,
       "2041/1 (0,0,0); 2042/2 (0,0,1); 2043/3 (10,0,0); 2044/4 (0,10,0); 2045/5 (4,0,0)"},
      {"a centre with a half turn: refused",
       [&](gm_model *o) { return gm_arcface(o, &kOrigin, &s, nullptr, &back, 4, 1, 2, 3, 4, 5); },
       -1, ""},
      {"start and end on one point: refused",
       [&](gm_model *o) { return gm_arcface(o, &kOrigin, &s, nullptr, &s, 4, 1, 2, 3, 4, 5); }, -1,
       ""},
      {"a point on the chord: refused",
       [&](gm_model *o) { return gm_arcface(o, nullptr, &s, &onChord, &e, 4, 1, 2, 3, 4, 5); }, -1,
       ""},
  });
}

TEST_F(GmArcFace, FacesMeshAndSurfaceOfAQuarterBand) {
  loadBand(0, 90);
  int index = 0;
  // With 16 segments the step is 22.5°, so 90° gives 5 points per arc.
  ASSERT_EQ(0, gm_arcface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(5, index);
  ASSERT_EQ(16, out.count);  // four quadrilaterals between the arcs
  // The first quadrilateral starts at the top point at 22.5°, where cos 22.5° ≈ 0.9239. Its S-side
  // corner carries the edge at S (4), and its E-side join is a facet edge (96).
  EXPECT_EQ(
      "2001/1 (9.238795325,3.826834324,2); 2002/4 (10,0,2); 2002/2 (10,0,-2); "
      "2003/96 (9.238795325,3.826834324,-2)",
      gmModelTextRounded(gm_model{out.nodes, 4, 4}));
  // The last quadrilateral, at nodes 12 to 15, closes with the edge at E (3).
  EXPECT_EQ(
      "2001/1 (0,10,2); 2002/96 (3.826834324,9.238795325,2); "
      "2002/2 (3.826834324,9.238795325,-2); 2003/3 (0,10,-2)",
      gmModelTextRounded(gm_model{out.nodes + 12, 4, 4}));

  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_arcface_meshmodel(&src, &index, &out, 16));
  ASSERT_EQ(10, out.count);  // 5 rows (bottom, top) from E back to S
  // The first four attrs are the header: linetype 1, 5 rows, 2 columns, flags 0.
  EXPECT_EQ(
      "3001/1 (0,10,-2); 3002/5 (0,10,2); 3002/2 (3.826834324,9.238795325,-2); "
      "3002/0 (3.826834324,9.238795325,2)",
      gmModelTextRounded(gm_model{out.nodes, 4, 4}));
  // The last node is the top point at S, marked as the mesh's last.
  EXPECT_EQ("3003/0 (10,0,2)", gmModelTextRounded(gm_model{out.nodes + 9, 1, 1}));

  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_arcface_surfacemodel(&src, &index, &out, 16));
  // 1 header node plus 2 rows × 5 points × 2 nodes gives 21.
  ASSERT_EQ(21, out.count);
  // The header holds 2, 5 and 0. The radial normal at S is (1,0,0).
  EXPECT_EQ("3011/1 (2,5,0); 3012/0 (1,0,0); 3013/0 (10,0,2)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  // Node 11 is past the header and the 10 top-row nodes, so the bottom row starts here.
  EXPECT_EQ("3012/0 (1,0,0); 3013/0 (10,0,-2)", gmModelTextRounded(gm_model{out.nodes + 11, 2, 2}));
}

TEST_F(GmArcFace, MeshBitsFollowTheInvisibleEdges) {
  struct Row {
    const char *what;
    std::vector<int> attrs;
    int linetype, flags;
  };
  // 99 is the invisible type in these rows. The last row sets 0x01, 0x04, 0x08 and 0x20, which
  // make 0x2D.
  const Row rows[] = {
      {"all visible: the top attr, no bits", {1, 2, 3, 4, 5}, 1, 0},
      {"top invisible: the bottom attr", {99, 2, 3, 4, 5}, 2, 0x20},
      {"edge at E invisible", {1, 2, 99, 4, 5}, 1, 0x01},
      {"arcs and both edges invisible: the silhouette attr, bits 0x2D",
       {99, 99, 99, 99, 7},
       7,
       0x2D},
  };
  for (const Row &r : rows) {
    loadBand(0, 90, -1, r.attrs);
    int index = 0;
    ASSERT_EQ(0, gm_arcface_meshmodel(&src, &index, &out, 16)) << r.what;
    EXPECT_EQ(r.linetype, out.nodes[0].attr) << r.what;
    EXPECT_EQ(r.flags, out.nodes[3].attr) << r.what;
  }
}

TEST_F(GmArcFace, EdgePictureInSeveralViews) {
  struct Row {
    const char *what;
    double from, to, middle;
    gm_vector eye;
    int flags;
    std::string edges;
  };
  // An eye of (0,0,-1) looks down from above. For the 90..260 band seen along (0,1,-1), the eye is
  // at 135° to the normal. The window half-angle is asin(4·sin 45° / (2·10·sin 45°)) = asin(0.2) ≈
  // 11.5°, so the far bottom arc is cut at 180 − 11.5 ≈ 168°. With hidden edges on, the covered
  // part 168..180 is drawn with 98.
  const Row rows[] = {
      {"along the normal from above: the top arc only", 0, 90, -1, {0, 0, -1}, 0, "arc/1 0..90"},
      {"along the normal from below: the bottom arc only", 0, 90, -1, {0, 0, 1}, 0, "arc/2 0..90"},
      {"a quarter on the far side, from above at 45 degrees: both edges and arcs whole",
       45,
       135,
       -1,
       {0, 1, -1},
       0,
       "line/4 (7.071,7.071,-2)-(7.071,7.071,2); line/3 (-7.071,7.071,-2)-(-7.071,7.071,2); "
       "arc/1 45..135; arc/2 45..135"},
      {"a half band from 90 to 260: the pi silhouette, the near bottom arc and the window",
       90,
       260,
       180,
       {0, 1, -1},
       0,
       "line/5 (-10,0,-2)-(-10,0,2); line/4 (0,10,-2)-(0,10,2); "
       "line/3 (-1.736,-9.848,-2)-(-1.736,-9.848,2); arc/1 90..260; arc/2 180..260; "
       "arc/2 90..168"},
      {"the same with hidden edges: the covered bottom arc with 98",
       90,
       260,
       180,
       {0, 1, -1},
       1,
       "line/5 (-10,0,-2)-(-10,0,2); line/4 (0,10,-2)-(0,10,2); "
       "line/3 (-1.736,-9.848,-2)-(-1.736,-9.848,2); arc/1 90..260; arc/2 180..260; "
       "arc/2 90..168; arc/98 168..180"},
      {"seen from below the band turns: the same picture mirrored",
       90,
       260,
       180,
       {0, 1, 1},
       0,
       "line/5 (-10,0,2)-(-10,0,-2); line/3 (-1.736,-9.848,2)-(-1.736,-9.848,-2); "
       "line/4 (0,10,2)-(0,10,-2); arc/2 90..260; arc/1 180..260; arc/1 90..168"},
  };
  for (const Row &r : rows) {
    loadBand(r.from, r.to, r.middle);
    EXPECT_EQ(r.edges, picture(r.eye, r.flags)) << r.what;
  }
  // Along the normal no occluder; otherwise one per step.
  loadBand(0, 90);
  picture({0, 0, -1});
  // Seen along the normal, no occluder is written at all.
  EXPECT_EQ(0, shadow.count);
  picture({0, 1, -1});
  // The four pi/8 steps over the quarter give 32 shadow nodes, eight per step.
  EXPECT_EQ(4 * 8, shadow.count);
  EXPECT_EQ(0, shadow.nodes[0].attr);
  // All five attributes invisible: occluders only.
  loadBand(0, 90, -1, {99, 99, 99, 99, 99});
  // With all five attrs invisible, no edges are drawn but the occluders are still written.
  EXPECT_EQ("", picture({0, 1, -1}));
  EXPECT_EQ(4 * 8, shadow.count);
}

TEST_F(GmArcFace, ScaleKeepsTheBandCircularAndStretchesItsHeight) {
  loadBand(0, 90);
  // The radius doubles to 20, and the height follows the scale along the normal, from 4 to 12.
  gm_model_scale(&src, 2, 2, 3);
  EXPECT_EQ("2041/1 (0,0,0); 2042/2 (0,0,1); 2043/3 (20,0,0); 2044/4 (0,20,0); 2045/5 (12,0,0)",
            gmModelTextRounded(src));
  // Mirrored, the top arc lies on the other side: the attrs change places.
  const gm_vector x = {1, 0, 0};
  gm_model_mirror(&src, &kOrigin, &x);
  // Mirroring in the yz plane flips the normal to -z and moves S to -20. The top and bottom attrs
  // trade places, while the edge attrs stay with their points.
  EXPECT_EQ("2041/2 (0,0,0); 2042/1 (0,0,-1); 2043/3 (-20,0,0); 2044/4 (0,20,0); 2045/5 (12,0,0)",
            gmModelTextRounded(src));
}

TEST_F(GmArcFace, ShortRunsBuildersEntryAndOutOfMemory) {
  // Only four of the five nodes are present, so every operation must refuse the run.
  load({gmNode(2041, 1, 0, 0, 0), gmNode(2042, 2, 0, 0, 1), gmNode(2043, 3, 10, 0, 0),
        gmNode(2044, 4, 0, 10, 0)});
  const gm_eyeinfo plan = eye(0, 0, -1);
  gmExpectIncompleteRun(
      {
          [&](int *i) { return gm_arcface_edgepic(&src, i, &plan, &out, &shadow, 16, 0.3, 0); },
          [&](int *i) { return gm_arcface_facemodel(&src, i, &out, 16); },
          [&](int *i) { return gm_arcface_meshmodel(&src, i, &out, 16); },
          [&](int *i) { return gm_arcface_surfacemodel(&src, i, &out, 16); },
      },
      5);
  // A refused run writes nothing to either output.
  EXPECT_EQ(0, out.count + shadow.count);
  // Looking up kind 2041 must find the entry with run length 5 and this scale function.
  const GmPrimitiveOps *entry = gmFindPrimitive(2041);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(5, entry->run_length);
  EXPECT_EQ(&gm_arcface_scale, entry->scale);

  // The band is loaded before the failing allocator exists, so only the calls below meet failing
  // allocations.
  loadBand(0, 90);
  const gm_point s = {10, 0, 0}, e = {0, 10, 0};
  FailingAllocator failing;
  int index = 0;
  // The constructor, the mesh model and the edge picture each return -2 and leave both outputs
  // empty.
  EXPECT_EQ(-2, gm_arcface(&out, &kOrigin, &s, nullptr, &e, 4, 1, 2, 3, 4, 5));
  EXPECT_EQ(-2, gm_arcface_meshmodel(&src, &index, &out, 16));
  index = 0;
  const gm_eyeinfo side = eye(0, 1, 0);
  EXPECT_EQ(-2, gm_arcface_edgepic(&src, &index, &side, &out, &shadow, 16, 0.3, 0));
  EXPECT_EQ(0, out.count + shadow.count);
}

}  // namespace gm_arcface_test
