/*
 * Checks the polyarc face primitive: a run of start, middle, arc and end nodes whose corners carry
 * line types and whose arc points bend a side into a circular arc. The fixture's loadFace writes a
 * node list into src through those writers, and edges() draws it for the plan eye into out and
 * returns the picture as text. The tests follow the run through gm_paface_to_pface into a polyface
 * and check that the face, mesh and surface models come from that polyface. They also check that
 * the edge picture splits at invisible sides, and that short runs and failing allocation leave the
 * outputs empty.
 */
#include "gm_polyarcface.h"

#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_pface.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_testutil.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_polyarcface_test {

// One node of a face: a corner with its line type, or an arc point.
struct Node {
  gm_point p;
  int type;  // -1: an arc point
};

// Fixture on GmFaceTest, whose src, out and shadow models and load and eye helpers every test here
// uses.
class GmPolyarcFace : public GmFaceTest {
 protected:
  // The face as its node writers append it; the last corner ends it unless
  // `open`.
  void loadFace(const std::vector<Node> &nodes, bool open = false) {
    load({});
    for (size_t k = 0; k < nodes.size(); ++k) {
      const Node &n = nodes[k];
      // The writer is chosen by role: an arc point anywhere uses the arc writer, node 0 the start
      // writer, the last node the end writer unless open, and the rest the middle writer; kSegment
      // thus writes start, arc point, end.
      if (n.type < 0)
        gm_paface_arcpoint(&src, &n.p);
      else if (k == 0)
        gm_paface_startpoint(&src, &n.p, n.type);
      else if (k + 1 == nodes.size() && !open)
        gm_paface_endpoint(&src, &n.p, n.type);
      else
        gm_paface_midpoint(&src, &n.p, n.type);
    }
  }
  static gm_eyeinfo plan() { return eye(0, 0, -1); }
  // Releases out first so the text holds only this picture, then draws from index 0 with 16
  // segments and a step of pi / 8.
  std::string edges() {
    gm_model_release(&out);
    const gm_eyeinfo e = plan();
    int index = 0;
    EXPECT_EQ(0, gm_paface_edgepic(&src, &index, &e, &out, nullptr, 16, GM_PI / 8));
    return gmEdgeText(out);
  }
};

// The circle segment: a half circle from (10,0,0) through (0,10,0).
const std::vector<Node> kSegment = {{{10, 0, 0}, 1}, {{0, 10, 0}, -1}, {{-10, 0, 0}, 2}};

// A square with an arc bulging out in place of its second side.
std::vector<Node> square(int first, int second, int third, int closing) {
  // The arc point (15,5) between the second and third corners turns that side into a half circle
  // about (10,5) of radius 5; each argument is the line type of the side leaving that corner, as
  // the rows of EdgePictureWalksStraightsAndArcs show.
  return {{{0, 0, 0}, first},
          {{10, 0, 0}, second},
          {{15, 5, 0}, -1},
          {{10, 10, 0}, third},
          {{0, 10, 0}, closing}};
}

// Each writer appends one node of kind 2051 to 2054 whose attr is the given type, 0 for an arc
// point; a null point is refused with -1 and nothing is written.
TEST_F(GmPolyarcFace, NodeWritersAppendOneNodeEach) {
  const gm_point p = {1, 2, 3};
  gmExpectWrites({
      {"first corner", [&](gm_model *o) { return gm_paface_startpoint(o, &p, 5); }, 0,
       "2051/5 (1,2,3)"},
      {"further corner", [&](gm_model *o) { return gm_paface_midpoint(o, &p, 6); }, 0,
       "2052/6 (1,2,3)"},
      {"arc point: attr 0", [&](gm_model *o) { return gm_paface_arcpoint(o, &p); }, 0,
       "2053/0 (1,2,3)"},
      {"last corner", [&](gm_model *o) { return gm_paface_endpoint(o, &p, 7); }, 0,
       "2054/7 (1,2,3)"},
      {"a null point", [&](gm_model *o) { return gm_paface_endpoint(o, nullptr, 7); }, -1, ""},
  });
}

TEST_F(GmPolyarcFace, CircleSegment) {
  loadFace(kSegment);
  // The arc takes the start corner's type 1, and the closing line from the end corner back to the
  // start takes type 2.
  EXPECT_EQ("arc/1 (10,0,0)->(-10,0,0); line/2 (-10,0,0)-(10,0,0)", edges());

  // At 16 segments the half circle has 9 points, each written once.
  gm_model pface = {};
  // A step of 2 pi / 16 over the half circle's pi gives 8 chords, so 9 points: node 0 is 2001, the
  // middle ones 2002 and the last 2003; point 4 is the arc point itself and point 8 carries the
  // end corner's type 2.
  ASSERT_EQ(0, gm_paface_to_pface(src.nodes, 3, 1, &pface, GM_2PI / 16));
  ASSERT_EQ(9, pface.count);
  EXPECT_EQ("2001/1 (10,0,0); 2002/1 (9.238795325,3.826834324,0)",
            gmModelTextRounded(gm_model{pface.nodes, 2, 2}));
  EXPECT_EQ("2002/1 (0,10,0)", gmModelTextRounded(gm_model{pface.nodes + 4, 1, 1}));
  EXPECT_EQ("2003/2 (-10,0,0)", gmModelTextRounded(gm_model{pface.nodes + 8, 1, 1}));
  // A step of 0.1 degree or less is the default pi / 8 of the arc lists.
  gm_model tiny = {};
  ASSERT_EQ(0, gm_paface_to_pface(src.nodes, 3, 1, &tiny, 1e-12));
  // pi / 8 equals 2 pi / 16, so the default and the explicit step give the same polyface.
  EXPECT_EQ(gmModelText(pface), gmModelText(tiny));
  gm_model_release(&tiny);

  // The face model is the polyface split into a fan: three quadrilaterals
  // and a triangle.
  gm_model_release(&out);
  int index = 0;
  ASSERT_EQ(0, gm_paface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(3, index);
  gm_model direct = {};
  int at = 0;
  gm_pface_facemodel(&pface, &at, &direct);
  // Three quadrilaterals of 4 nodes and one triangle of 3 make 15 nodes, the same text
  // gm_pface_facemodel writes for the polyface.
  EXPECT_EQ(15, out.count);
  EXPECT_EQ(gmModelText(direct), gmModelText(out));

  // Occluders in triangles from the first corner: seven of them.
  index = 0;
  const gm_eyeinfo e = plan();
  // No edge model is passed, so only occluders are written: a fan of 9 points from the first
  // corner gives 7 triangles, 7 nodes each.
  ASSERT_EQ(0, gm_paface_edgepic(&src, &index, &e, nullptr, &shadow, 16, GM_2PI / 16));
  EXPECT_EQ(7 * 7, shadow.count);
  gm_model_release(&pface);
  gm_model_release(&direct);
}

TEST_F(GmPolyarcFace, EdgePictureWalksStraightsAndArcs) {
  struct Row {
    const char *what;
    std::vector<Node> nodes;
    bool open;
    std::string edges;
  };
  const Row rows[] = {
      {"square with an arc, all type 1", square(1, 1, 1, 1), false,
       "line/1 (0,0,0)-(10,0,0); arc/1 (10,0,0)->(10,10,0); line/1 (10,10,0)-(0,10,0)-(0,0,0)"},
      {"closing edge invisible: the second polyline ends at C3", square(1, 1, 1, 99), false,
       "line/1 (0,0,0)-(10,0,0); arc/1 (10,0,0)->(10,10,0); line/1 (10,10,0)-(0,10,0)"},
      {"the arc's start corner invisible: no arc", square(1, 99, 1, 1), false,
       "line/1 (0,0,0)-(10,0,0); line/1 (10,10,0)-(0,10,0)-(0,0,0)"},
      {"an invisible side inside a polyline splits it", square(99, 1, 3, 4), false,
       "arc/1 (10,0,0)->(10,10,0); line/3 (10,10,0)-(0,10,0)-(0,0,0)"},
      {"an arc point on the chord: drawn as the chord",
       {{{0, 0, 0}, 1}, {{10, 0, 0}, 2}, {{10, 5, 0}, -1}, {{10, 10, 0}, 3}},
       false,
       "line/1 (0,0,0)-(10,0,0); line/2 (10,0,0)-(10,10,0); line/3 (10,10,0)-(0,0,0)"},
      {"a run that ends in an arc point: the arc closes at the first corner",
       {{{10, 0, 0}, 1}, {{-10, 0, 0}, 2}, {{0, -10, 0}, -1}},
       true,
       "line/1 (10,0,0)-(-10,0,0); arc/2 (-10,0,0)->(10,0,0)"},
      {"every corner invisible: nothing", square(99, 99, 99, 99), false, ""},
  };
  for (const Row &r : rows) {
    loadFace(r.nodes, r.open);
    EXPECT_EQ(r.edges, edges()) << r.what;
  }
}

TEST_F(GmPolyarcFace, ChordsCarryTheArcsLineType) {
  loadFace(square(1, 99, 3, 4));
  gm_model pface = {};
  ASSERT_EQ(0, gm_paface_to_pface(src.nodes, 5, 1, &pface, GM_2PI / 16));
  // The half circle about (10,5,0) of radius 5: 9 points, 8 chords of 99.
  ASSERT_EQ(11, pface.count);
  std::string types;
  for (int k = 0; k < pface.count; ++k) types += std::to_string(pface.nodes[k].attr) + " ";
  // The chords from the second corner up to the arc's end take its type 99; the arc's last point
  // is the third corner with type 3.
  EXPECT_EQ("1 99 99 99 99 99 99 99 99 3 4 ", types);
  EXPECT_EQ(2001, pface.nodes[0].kind);
  EXPECT_EQ(2003, pface.nodes[10].kind);
  gm_model_release(&pface);

  // An arc whose points give no circle: its chord.
  loadFace({{{0, 0, 0}, 1}, {{10, 0, 0}, 2}, {{10, 5, 0}, -1}, {{10, 10, 0}, 3}});
  ASSERT_EQ(0, gm_paface_to_pface(src.nodes, 4, 1, &pface, GM_2PI / 16));
  EXPECT_EQ("2001/1 (0,0,0); 2002/2 (10,0,0); 2003/3 (10,10,0)", gmModelText(pface));
  gm_model_release(&pface);
}

TEST_F(GmPolyarcFace, MeshAndSurfaceGoThroughThePolyface) {
  loadFace(kSegment);
  int index = 0;
  ASSERT_EQ(0, gm_paface_meshmodel(&src, &index, &out, 16));
  EXPECT_EQ(16, out.count);  // a fan mesh of 8 rows of 2
  EXPECT_EQ(8, out.nodes[1].attr);
  gm_model_release(&out);
  index = 0;
  ASSERT_EQ(0, gm_paface_surfacemodel(&src, &index, &out, 16));
  EXPECT_EQ("3011/5 (2,8,0)", gmNodeText(out.nodes[0]));
  EXPECT_EQ(11, out.count);
}

// The run of 2051, 2052 and 2054 stops at 2054 even though 1001 and 1003 follow, so the index ends
// at 3 and the face is the triangle of the three corners.
TEST_F(GmPolyarcFace, RunBoundsShortRunsAndScale) {
  // The run ends at its 2054: the polyline after it is not part of it.
  load({gmNode(2051, 1, 0, 0, 0), gmNode(2052, 1, 1, 0, 0), gmNode(2054, 1, 1, 1, 0),
        gmNode(1001, 0, 5, 5, 5), gmNode(1003, 0, 6, 6, 6)});
  int index = 0;
  ASSERT_EQ(0, gm_paface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(3, index);
  EXPECT_EQ("2001/1 (0,0,0); 2002/1 (1,0,0); 2003/1 (1,1,0)", gmModelText(out));

  // A start node followed directly by an end node: each of the four operations must report this
  // two-node run as incomplete, and out and shadow stay empty.
  load({gmNode(2051, 1, 0, 0, 0), gmNode(2054, 1, 1, 0, 0)});
  const gm_eyeinfo e = plan();
  gmExpectIncompleteRun(
      {
          [&](int *i) { return gm_paface_edgepic(&src, i, &e, &out, &shadow, 16, 0.3); },
          [&](int *i) { return gm_paface_facemodel(&src, i, &out, 16); },
          [&](int *i) { return gm_paface_meshmodel(&src, i, &out, 16); },
          [&](int *i) { return gm_paface_surfacemodel(&src, i, &out, 16); },
      },
      2);
  EXPECT_EQ(0, out.count + shadow.count);

  // The 2051 entry has no scale function, yet gm_model_scale still stretches each point by
  // (2,3,1): (0,10,0) becomes (0,30,0).
  const GmPrimitiveOps *entry = gmFindPrimitive(2051);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(nullptr, entry->scale);
  loadFace(kSegment);
  gm_model_scale(&src, 2, 3, 1);
  EXPECT_EQ("2051/1 (20,0,0); 2053/0 (0,30,0); 2054/2 (-20,0,0)", gmModelText(src));
}

TEST_F(GmPolyarcFace, OutOfMemoryLeavesTheModelsAsTheyWere) {
  loadFace(square(1, 1, 1, 1));
  const gm_eyeinfo e = plan();
  // While failing is in scope, allocations fail; both operations return -2 and neither out nor
  // shadow keeps any node.
  FailingAllocator failing;
  int index = 0;
  EXPECT_EQ(-2, gm_paface_edgepic(&src, &index, &e, &out, &shadow, 16, 0.3));
  index = 0;
  EXPECT_EQ(-2, gm_paface_facemodel(&src, &index, &out, 16));
  EXPECT_EQ(0, out.count + shadow.count);
}

}  // namespace gm_polyarcface_test
