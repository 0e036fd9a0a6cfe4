/*
 * Tests the sector and segment constructors and the builders that turn their four-node runs into
 * face, mesh, surface and edge pictures. Each test fills the fixture's src with one run, calls a
 * builder from index 0 and compares out, and the shadow model beside it, as rounded text. polar
 * puts the arc's ends on a circle of radius 10 about the origin in z = 0, so at 16 segments the
 * expected points are cosines and sines of 22.5-degree steps. The last tests cover scaling, runs
 * cut short, the dispatch entries and running out of memory.
 */
#include "gm_sector.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_testutil.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_sector_test {

// Radians per degree. polar(90) then gives x near 6e-15, which the rounded text prints as 0.
const double kDeg = 3.14159265358979 / 180;

// The point at `degrees` on the circle of radius r about the origin in z = 0; polar(90) is
// (0,10,0) once rounded.
gm_point polar(double degrees, double r = 10) {
  return gm_point{r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg), 0};
}

const gm_point kOrigin = {0, 0, 0};

class GmSector : public GmFaceTest {
 protected:
  // A sector (or segment) about the origin from the polar angles, through
  // the middle angle when one is given.
  void loadSector(double from, double to, int s, int t, int a, double middle = -1) {
    // Starting from an empty src leaves exactly one run at index 0, so rows that load again
    // replace the previous face instead of adding to it.
    load({});
    // With middle left at -1, mid is still computed but not passed; the constructor then gets the
    // origin as its centre.
    const gm_point start = polar(from), end = polar(to), mid = polar(middle);
    ASSERT_EQ(0, gm_sectorface(&src, middle < 0 ? &kOrigin : nullptr, &start,
                               middle < 0 ? nullptr : &mid, &end, s, t, a));
  }
  void loadSegment(double from, double to, int c, int a) {
    load({});
    const gm_point start = polar(from), end = polar(to);
    ASSERT_EQ(0, gm_segmentface(&src, &kOrigin, &start, nullptr, &end, c, a));
  }
};

TEST_F(GmSector, ConstructorsSolveTheArcOrRefuse) {
  // m sits at 45 degrees on the radius-10 circle about c (1 + 10 / sqrt 2 = 8.071067812), so the
  // arc through s, m and t is the same quarter as the one from the centre.
  const gm_point c = {1, 1, 0}, s = {11, 1, 0}, t = {1, 11, 0}, m = {8.071067812, 8.071067812, 0};
  // far is opposite s across c, below is three quarters on from s, and onLine is the midpoint of
  // the chord s-t ((11 + 1) / 2 = 6).
  const gm_point far = {-9, 1, 0}, below = {1, -9, 0}, onLine = {6, 6, 0};
  // Each row gives an operation, the result it must answer and the rounded text of what it must
  // write; every refusal expects -1 and no text.
  gmExpectWrites({
      {"sector from a centre: 2021 arc type, 2022 type of C-S, 2023 type of C-T",
       [&](gm_model *o) { return gm_sectorface(o, &c, &s, nullptr, &t, 1, 2, 3); }, 0,
       "2021/3 (1,1,0); 2022/1 (0,0,1); 2023/2 (11,1,0); 2024/0 (1,11,0)"},
      {"sector through a middle point: the middle point decides over a centre",
       [&](gm_model *o) { return gm_sectorface(o, &far, &s, &m, &t, 1, 2, 3); }, 0,
       "2021/3 (1,1,0); 2022/1 (0,0,1); 2023/2 (11,1,0); 2024/0 (1,11,0)"},
      {"three points may span more than a half turn",
       [&](gm_model *o) { return gm_sectorface(o, nullptr, &s, &far, &below, 1, 1, 1); }, 0,
       "2021/1 (1,1,0); 2022/1 (0,0,1); 2023/1 (11,1,0); 2024/0 (1,-9,0)"},
      {"segment: 2031 arc type, 2032 chord type",
       [&](gm_model *o) { return gm_segmentface(o, &c, &s, nullptr, &t, 4, 5); }, 0,
       "2031/5 (1,1,0); 2032/4 (0,0,1); 2033/0 (11,1,0); 2034/0 (1,11,0)"},
      {"a centre with a half turn or more: refused",
       [&](gm_model *o) { return gm_sectorface(o, &c, &s, nullptr, &far, 1, 1, 1); }, -1, ""},
      {"start and end on one point: refused",
       [&](gm_model *o) { return gm_segmentface(o, &c, &s, nullptr, &s, 1, 1); }, -1, ""},
      {"start on the centre: refused",
       [&](gm_model *o) { return gm_sectorface(o, &s, &s, nullptr, &t, 1, 1, 1); }, -1, ""},
      {"middle point on the chord: refused",
       [&](gm_model *o) { return gm_segmentface(o, nullptr, &s, &onLine, &t, 1, 1); }, -1, ""},
      {"neither centre nor middle point: refused",
       [&](gm_model *o) { return gm_sectorface(o, nullptr, &s, nullptr, &t, 1, 1, 1); }, -1, ""},
      {"a null point: refused",
       [&](gm_model *o) { return gm_sectorface(o, &c, nullptr, nullptr, &t, 1, 1, 1); }, -1, ""},
  });
}

// At 16 segments a step is 22.5 degrees, so the quarter arc from 0 to 90 has 5 points and 4 steps.
TEST_F(GmSector, QuarterSectorAtSixteenSegments) {
  loadSector(0, 90, 1, 2, 3);
  int index = 0;
  ASSERT_EQ(0, gm_sectorface_facemodel(&src, &index, &out, 16));
  // The builder moves the index past the whole four-node run.
  EXPECT_EQ(4, index);
  // Five arc points, four triangles (C, Pi, Pi+1): only the outline drawn.
  ASSERT_EQ(12, out.count);
  // A node's attribute is the type of the edge leaving it: C->P0 carries the S radius type 1,
  // P0->P1 the arc type 3, and the inner edge P1->C is 99. find() == 0 checks that the text starts
  // with the first triangle and the head of the second.
  const std::string faces = gmModelTextRounded(out);
  EXPECT_EQ(0u, faces.find("2001/1 (0,0,0); 2002/3 (10,0,0); 2003/99 (9.238795325,3.826834324,0); "
                           "2001/99 (0,0,0); 2002/3 (9.238795325,3.826834324,0);"))
      << faces;
  // The last triangle (nodes 9 to 11): its inner edge C->P3 is 99, its arc edge 3, and T->C the T
  // radius type 2.
  EXPECT_EQ("2001/99 (0,0,0); 2002/3 (3.826834324,9.238795325,0); 2003/2 (0,10,0)",
            gmModelTextRounded(gm_model{out.nodes + 9, 3, 3}));

  // out is released so that the next builder writes into an empty model.
  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_sectorface_meshmodel(&src, &index, &out, 16));
  // The first node carries the line type and the fourth the mesh flags; 22 here is 0x16, the
  // all-visible value in the next test.
  EXPECT_EQ(
      "3001/1 (10,0,0); 3002/2 (9.238795325,3.826834324,0); "
      "3002/5 (7.071067812,7.071067812,0); 3002/22 (3.826834324,9.238795325,0); "
      "3002/0 (0,10,0); 3002/0 (0,0,0); 3002/0 (0,0,0); 3002/0 (0,0,0); 3002/0 (0,0,0); "
      "3003/0 (0,0,0)",
      gmModelTextRounded(out));

  gm_model_release(&out);
  index = 0;
  // The surface lists the centre and then the five arc points.
  ASSERT_EQ(0, gm_sectorface_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ(
      "3011/5 (2,5,0); 3012/0 (0,0,1); 3013/0 (0,0,0); 3013/0 (10,0,0); "
      "3013/0 (9.238795325,3.826834324,0); 3013/0 (7.071067812,7.071067812,0); "
      "3013/0 (3.826834324,9.238795325,0); 3013/0 (0,10,0)",
      gmModelTextRounded(out));
}

TEST_F(GmSector, MeshBitsAndLineTypeFollowTheInvisibleElements) {
  struct Row {
    const char *what;
    bool segment;
    int s, t, a;  // segment: s is the chord
    int linetype, flags;
  };
  // Above 0x16, a hidden S radius adds 0x08, a hidden T radius 0x20 and a hidden arc 0x01: 0x16 +
  // 0x08 + 0x20 + 0x01 = 0x3F. A segment's hidden chord sets both radius bits (0x28). The line
  // type is the first visible type, or 0 when none is.
  const Row rows[] = {
      {"sector, all visible", false, 1, 2, 3, 1, 0x16},
      {"sector, radius to S invisible: the first visible type", false, 99, 2, 3, 2, 0x1E},
      {"sector, radius to T and arc invisible", false, 0, 99, 99, 0, 0x37},
      {"sector, all invisible", false, 99, 99, 99, 0, 0x3F},
      {"segment, all visible: the chord's type", true, 4, 0, 5, 4, 0x16},
      {"segment, chord invisible: the arc's type, both chord halves", true, 99, 0, 5, 5, 0x3E},
      {"segment, arc invisible", true, 4, 0, 99, 4, 0x17},
  };
  for (const Row &r : rows) {
    if (r.segment)
      loadSegment(0, 90, r.s, r.a);
    else
      loadSector(0, 90, r.s, r.t, r.a);
    int index = 0;
    const int result = r.segment ? gm_segmentface_meshmodel(&src, &index, &out, 16)
                                 : gm_sectorface_meshmodel(&src, &index, &out, 16);
    ASSERT_EQ(0, result) << r.what;
    // The first mesh node holds the line type.
    EXPECT_EQ(r.linetype, out.nodes[0].attr) << r.what;
    // The fourth mesh node holds the flags.
    EXPECT_EQ(r.flags, out.nodes[3].attr) << r.what;
  }
}

// (5,5,0) is the midpoint of the chord from (10,0,0) to (0,10,0). It replaces the centre in both
// the fan and the surface list, and the half-chord edges carry the chord type 4.
TEST_F(GmSector, SegmentFansFromTheChordsMidpoint) {
  loadSegment(0, 90, 4, 5);
  int index = 0;
  ASSERT_EQ(0, gm_segmentface_facemodel(&src, &index, &out, 16));
  ASSERT_EQ(12, out.count);
  EXPECT_EQ("2001/4 (5,5,0); 2002/5 (10,0,0); 2003/99 (9.238795325,3.826834324,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
  EXPECT_EQ("2001/99 (5,5,0); 2002/5 (3.826834324,9.238795325,0); 2003/4 (0,10,0)",
            gmModelTextRounded(gm_model{out.nodes + 9, 3, 3}));
  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_segmentface_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ("3011/5 (2,5,0); 3012/0 (0,0,1); 3013/0 (5,5,0)",
            gmModelTextRounded(gm_model{out.nodes, 3, 3}));
}

TEST_F(GmSector, ArcNoLongerThanAStepIsOneTriangleWithoutOccluder) {
  // 10 degrees is less than one 22.5-degree step, so the whole face is the single triangle C, S,
  // T.
  loadSector(0, 10, 1, 2, 3);
  int index = 0;
  ASSERT_EQ(0, gm_sectorface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ("2001/1 (0,0,0); 2002/3 (10,0,0); 2003/2 (9.84807753,1.736481777,0)",
            gmModelTextRounded(out));
  gm_model_release(&out);
  const gm_eyeinfo plan = eye(0, 0, -1);
  index = 0;
  ASSERT_EQ(0, gm_sectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, GM_2PI / 16));
  // No occluder is written for an arc this short, though edges still are.
  EXPECT_EQ(0, shadow.count);
  EXPECT_NE(0, out.count);
}

TEST_F(GmSector, PlanViewDrawsRadiiArcAndOneOccluder) {
  struct Row {
    const char *what;
    int s, t, a;
    std::string edges;
  };
  const Row rows[] = {
      {"equal visible radii: one polyline S, C, T", 1, 1, 3,
       "line/1 (10,0,0)-(0,0,0)-(0,10,0); arc/3 (10,0,0)->(0,10,0)"},
      {"different radii: two lines", 1, 2, 3,
       "line/1 (0,0,0)-(10,0,0); line/2 (0,0,0)-(0,10,0); arc/3 (10,0,0)->(0,10,0)"},
      {"radius to S invisible", 99, 2, 99, "line/2 (0,0,0)-(0,10,0)"},
      {"all invisible", 99, 99, 99, ""},
  };
  // Looking straight down -z sees the whole face, so radii and arc are drawn at full length.
  const gm_eyeinfo plan = eye(0, 0, -1);
  for (const Row &r : rows) {
    loadSector(0, 90, r.s, r.t, r.a);
    // shadow is emptied on each row so that the expected text covers only this row's occluder.
    gm_model_release(&shadow);
    int index = 0;
    ASSERT_EQ(0, gm_sectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, GM_2PI / 16))
        << r.what;
    EXPECT_EQ(r.edges, gmEdgeText(out)) << r.what;
    // The arc's five points and the centre, about C, turned to the viewer.
    EXPECT_EQ(
        "501/2 (0,0,0); 502/0 (0,0,1); 503/0 (0,0,0); 504/0 (0,0,0); 505/0 (10,0,0); "
        "505/0 (9.238795325,3.826834324,0); 505/0 (7.071067812,7.071067812,0); "
        "505/0 (3.826834324,9.238795325,0); 505/0 (0,10,0); 505/0 (0,0,0)",
        gmModelTextRounded(shadow))
        << r.what;
  }
  // Seen from below the occluder's normal turns; the segment closes along
  // its chord.
  loadSegment(0, 90, 4, 5);
  gm_model_release(&shadow);
  // From +z the occluder's normal turns to (0,0,-1). With no centre point the segment's occluder
  // has 9 nodes, against the sector's 10.
  const gm_eyeinfo below = eye(0, 0, 1);
  int index = 0;
  ASSERT_EQ(0, gm_segmentface_edgepic(&src, &index, &below, &out, &shadow, 16, GM_2PI / 16));
  EXPECT_EQ("line/4 (10,0,0)-(0,10,0); arc/5 (10,0,0)->(0,10,0)", gmEdgeText(out));
  EXPECT_EQ(9, shadow.count);
  EXPECT_EQ("502/0 (0,0,-1)", gmNodeText(shadow.nodes[1]));
}

TEST_F(GmSector, EdgeOnViewDrawsWhatLiesBehindTheFace) {
  // Looking along +y at faces in z = 0: polar angles from +x, the viewer's
  // side is y < 0 (above 180 degrees).
  struct Row {
    const char *what;
    // A middle below 0 means the row gives a centre and no middle point.
    double from, to, middle;
    std::string edges;
  };
  const Row rows[] = {
      {"200 to 300: the whole arc", 200, 300, -1, "arc/3 200..300"},
      {"30 to 150: none of the arc, both radii", 30, 150, -1,
       "line/1 (0,0,0)-(8.66,5,0); line/2 (0,0,0)-(-8.66,5,0)"},
      {"300 to 240 the long way: S to Q+ and Q- to T", 300, 240, 90,
       "line/1 (0,0,0)-(5,-8.66,0); line/2 (0,0,0)-(-5,-8.66,0); arc/3 300..360; "
       "arc/3 180..240"},
  };
  // With e = (0,1,0) and n = (0,0,1), unit(e x n) = (1,0,0), so polar angles run from +x as the
  // rows assume.
  const gm_eyeinfo side = eye(0, 1, 0);
  for (const Row &r : rows) {
    // Row three's middle at 90 makes the arc from 300 to 240 run through 0, 90 and 180. It crosses
    // the near side's limits at 360 and 180, leaving the drawn pieces 300..360 and 180..240.
    loadSector(r.from, r.to, 1, 2, 3, r.middle);
    gm_model_release(&shadow);
    int index = 0;
    ASSERT_EQ(0, gm_sectorface_edgepic(&src, &index, &side, &out, &shadow, 16, GM_2PI / 16))
        << r.what;
    EXPECT_EQ(r.edges, gmEdgeDegrees(out)) << r.what;
    // No occluder comes from an edge-on face.
    EXPECT_EQ(0, shadow.count) << r.what;
  }
  // The segment's chord lies behind the face when the arc is on the near side.
  loadSegment(200, 300, 4, 5);
  int index = 0;
  // A null shadow model is accepted.
  ASSERT_EQ(0, gm_segmentface_edgepic(&src, &index, &side, &out, nullptr, 16, GM_2PI / 16));
  // The chord joins the 200-degree point (-9.397,-3.42,0) to the 300-degree point.
  EXPECT_EQ("line/4 (-9.397,-3.42,0)-(5,-8.66,0); arc/5 200..300", gmEdgeDegrees(out));

  // A start point on the centre cannot be placed in the view.
  load({gmNode(2021, 1, 0, 0, 0), gmNode(2022, 1, 0, 0, 1), gmNode(2023, 1, 0, 0, 0),
        gmNode(2024, 0, 0, 10, 0)});
  index = 0;
  // A start on the centre has no polar angle, so the run is refused while the index still moves
  // past all four nodes.
  EXPECT_EQ(-1, gm_sectorface_edgepic(&src, &index, &side, &out, nullptr, 16, GM_2PI / 16));
  EXPECT_EQ(4, index);
}

TEST_F(GmSector, ScaleKeepsTheFaceCircular) {
  const gm_point c = {1, 2, 3}, s = {11, 2, 3}, t = {1, 12, 3};
  // The two runs are built on C = (1,2,3) with radius 10, so the scale acts on one centre and one
  // radius.
  gm_sectorface(&src, &c, &s, nullptr, &t, 1, 2, 3);
  gm_segmentface(&src, &c, &s, nullptr, &t, 4, 5);
  // Along the start direction by 2: the smallest stretch across the face is 1.
  gm_model_scale(&src, 2, 1, 1);
  EXPECT_EQ(
      "2021/3 (2,2,3); 2022/1 (0,0,1); 2023/2 (12,2,3); 2024/0 (2,12,3); "
      "2031/5 (2,2,3); 2032/4 (0,0,1); 2033/0 (12,2,3); 2034/0 (2,12,3)",
      gmModelTextRounded(src));
  // A uniform 3 gives f = 3: C' = (6,6,9), radius 30, S' = (36,6,9).
  gm_model_scale(&src, 3, 3, 3);
  EXPECT_EQ("2021/3 (6,6,9); 2022/1 (0,0,1); 2023/2 (36,6,9); 2024/0 (6,36,9)",
            gmModelTextRounded(gm_model{src.nodes, 4, 4}));
}

TEST_F(GmSector, ShortRunsAndTheBuildersEntries) {
  // Three of the four nodes a run needs, so every builder meets the model's end inside the run.
  load({gmNode(2021, 1, 0, 0, 0), gmNode(2022, 1, 0, 0, 1), gmNode(2023, 1, 10, 0, 0)});
  const gm_eyeinfo plan = eye(0, 0, -1);
  gmExpectIncompleteRun(
      {
          [&](int *i) { return gm_sectorface_edgepic(&src, i, &plan, &out, &shadow, 16, 0.3); },
          [&](int *i) { return gm_segmentface_edgepic(&src, i, &plan, &out, &shadow, 16, 0.3); },
          [&](int *i) { return gm_sectorface_facemodel(&src, i, &out, 16); },
          [&](int *i) { return gm_segmentface_meshmodel(&src, i, &out, 16); },
          [&](int *i) { return gm_sectorface_surfacemodel(&src, i, &out, 16); },
      },
      4);
  // The refused calls wrote nothing to either model.
  EXPECT_EQ(0, out.count + shadow.count);

  for (short kind : {2021, 2031}) {
    const GmPrimitiveOps *entry = gmFindPrimitive(kind);
    ASSERT_NE(nullptr, entry) << kind;
    EXPECT_EQ(4, entry->run_length) << kind;
    EXPECT_EQ(&gm_sectorface_scale, entry->scale) << kind;
  }
  loadSector(0, 90, 1, 2, 3);
  int index = 0;
  gm_model direct = {};
  // The entry takes a trailing flags argument (0x1000 here), and its output must match the direct
  // call's node for node.
  ASSERT_EQ(0, gmFindPrimitive(2021)->meshmodel(&src, &index, &out, 32, 0x1000));
  index = 0;
  gm_sectorface_meshmodel(&src, &index, &direct, 32);
  EXPECT_EQ(gmModelText(direct), gmModelText(out));
  gm_model_release(&direct);
}

TEST_F(GmSector, OutOfMemoryLeavesTheModelsAsTheyWere) {
  loadSector(0, 90, 1, 2, 3);
  const gm_node marker = gmNode(1001, 0);
  // Room for exactly the marker is made before failing exists, so anything written afterwards
  // needs new memory.
  gm_model_prealloc(&out, 1);
  gm_model_append_node(&out, &marker);
  const gm_eyeinfo plan = eye(0, 0, -1);
  const gm_point s = {10, 0, 0}, t = {0, 10, 0};
  FailingAllocator failing;
  int index = 0;
  // While failing is alive every call must answer -2, and out must keep only its marker while
  // shadow stays empty: half-written pictures are taken back.
  EXPECT_EQ(-2, gm_sectorface(&out, &kOrigin, &s, nullptr, &t, 1, 1, 1));
  EXPECT_EQ(-2, gm_sectorface_facemodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_EQ(-2, gm_sectorface_meshmodel(&src, &index, &out, 16));
  index = 0;
  EXPECT_EQ(-2, gm_sectorface_edgepic(&src, &index, &plan, &out, &shadow, 16, 0.3));
  EXPECT_EQ(1, out.count);
  EXPECT_EQ(0, shadow.count);
  EXPECT_FALSE(warnings().empty());
}

}  // namespace gm_sector_test
