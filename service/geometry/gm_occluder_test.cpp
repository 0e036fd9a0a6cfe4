/*
 * Checks the occluder writers by the node dumps they leave, and the plan test of a point against a
 * face's vertex polygon. The fixture comes from GmModelTest, whose out and src models, load and
 * gmExpectWrites run each case. The helpers pass a writer, its expected return value and the
 * expected dump. The last tests cover null arguments and allocation failure, which must leave no
 * face half written.
 */
#include "gm_shadow.h"

#include <string>
#include <vector>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_occluder_test {

class GmOccluder : public GmModelTest {};

// The unit square counter-clockwise seen from +z. kDown looks from above, so the writers turn a
// face normal toward +z.
const gm_point kO = {0, 0, 0}, kA = {1, 0, 0}, kB = {1, 1, 0}, kC = {0, 1, 0};
const gm_vector kDown = {0, 0, -1}, kUp = {0, 0, 1}, kSide = {1, 0, 0};
// The two box nodes of every face header with their trailing separator. The begin case removes the
// separator because the box nodes end its dump.
const std::string kHead = "503/0 (0,0,0); 504/0 (0,0,0); ";

TEST_F(GmOccluder, FacesAsNodeDumps) {
  gmExpectWrites({
      {"begin: point, normal, empty box",
       [](gm_model *m) {
         const gm_point p = {1, 2, 3};
         return gm_shadow_face_begin(m, &p, &kUp, 3);
       },
       0, "501/3 (1,2,3); 502/0 (0,0,1); " + kHead.substr(0, kHead.size() - 2)},
      {"corners without p4: a triangle",
       [](gm_model *m) { return gm_shadow_face_corners(m, &kO, &kA, &kB, nullptr); }, 0,
       "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0)"},
      {"corners with p4", [](gm_model *m) { return gm_shadow_face_corners(m, &kO, &kA, &kB, &kC); },
       0, "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0); 505/0 (0,1,0)"},
      {"points in list order",
       [](gm_model *m) {
         const gm_point pts[3] = {kB, kA, kO};
         return gm_shadow_face_points(m, pts, 3);
       },
       0, "505/0 (1,1,0); 505/0 (1,0,0); 505/0 (0,0,0)"},
      {"triangle seen from above keeps its normal",
       [](gm_model *m) { return gm_shadow_face_3p(m, &kO, &kA, &kB, nullptr, &kDown); }, 0,
       "501/0 (0,0,0); 502/0 (0,0,1); " + kHead + "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0)"},
      {"quadrilateral seen from below: normal reversed",
       [](gm_model *m) { return gm_shadow_face_3p(m, &kO, &kA, &kB, &kC, &kUp); }, 0,
       "501/0 (0,0,0); 502/0 (0,0,-1); " + kHead +
           "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0); 505/0 (0,1,0)"},
      {"triangle seen edge-on: a zero product keeps the normal",
       [](gm_model *m) { return gm_shadow_face_3p(m, &kO, &kA, &kB, nullptr, &kSide); }, 0,
       "501/0 (0,0,0); 502/0 (0,0,1); " + kHead + "505/0 (0,0,0); 505/0 (1,0,0); 505/0 (1,1,0)"},
      {"p1 on p2: both sides run to p3, the normal stays zero",
       [](gm_model *m) { return gm_shadow_face_3p(m, &kO, &kO, &kC, &kA, &kUp); }, 0,
       "501/0 (0,0,0); 502/0 (0,0,0); " + kHead +
           "505/0 (0,0,0); 505/0 (0,0,0); 505/0 (0,1,0); 505/0 (1,0,0)"},
      {"band of two quadrilaterals, normals turned to the viewer",
       [](gm_model *m) {
         const gm_point a[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                        b[3] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
         // Each band's normal comes out as -z and is turned against kDown to +z. The faces are
         // written in the order a[i], b[i], b[i+1], a[i+1].
         return gm_shadow_face_poly(m, a, b, 3, nullptr, &kDown);
       },
       0,
       "501/0 (0,0,0); 502/0 (0,0,1); " + kHead +
           "505/0 (0,0,0); 505/0 (0,1,0); 505/0 (1,1,0); 505/0 (1,0,0); "
           "501/0 (1,0,0); 502/0 (0,0,1); " +
           kHead + "505/0 (1,0,0); 505/0 (1,1,0); 505/0 (2,1,0); 505/0 (2,0,0)"},
      {"band with a given normal: used unturned",
       [](gm_model *m) {
         const gm_point a[2] = {{0, 0, 0}, {1, 0, 0}}, b[2] = {{0, 1, 0}, {1, 1, 0}};
         return gm_shadow_face_poly(m, a, b, 2, &kUp, &kUp);
       },
       0,
       "501/0 (0,0,0); 502/0 (0,0,1); " + kHead +
           "505/0 (0,0,0); 505/0 (0,1,0); 505/0 (1,1,0); 505/0 (1,0,0)"},
      {"band of one point pair: nothing",
       [](gm_model *m) { return gm_shadow_face_poly(m, &kO, &kA, 1, nullptr, &kDown); }, 0, ""},
      {"disc with its normal along the reference: reversed",
       [](gm_model *m) { return gm_shadow_circle(m, &kO, &kUp, 1, &kUp, 4, 1); }, 0,
       "501/11 (0,0,0); 502/0 (0,0,-1); " + kHead +
           "505/0 (-1,0,0); 505/0 (0,-1,0); 505/0 (1,0,0); 505/0 (0,1,0)"},
      {"disc seen edge-on: reversed too",
       [](gm_model *m) { return gm_shadow_circle(m, &kO, &kUp, 1, &kSide, 4, 0); }, 0,
       "501/10 (0,0,0); 502/0 (0,0,-1); " + kHead +
           "505/0 (-1,0,0); 505/0 (0,-1,0); 505/0 (1,0,0); 505/0 (0,1,0)"},
      {"quarter arc: the chord closes it",
       [](gm_model *m) { return gm_shadow_arc(m, &kO, &kUp, &kA, &kC, &kDown, GM_PI / 4, 0); }, 0,
       "501/2 (0,0,0); 502/0 (0,0,1); " + kHead +
           "505/0 (1,0,0); 505/0 (0.707106781,0.707106781,0); 505/0 (0,1,0)"},
      {"arc starting on its centre: fewer than 3 points, nothing",
       [](gm_model *m) { return gm_shadow_arc(m, &kO, &kUp, &kO, &kC, &kDown, GM_PI / 8, 0); }, 0,
       ""},
  });
}

// Steps of pi/8 over half a turn give 9 vertices. With the 4 header nodes that makes 13 nodes.
// With flags 0 the attribute is the arc bit alone.
TEST_F(GmOccluder, HalfCircleArcHasNineVertices) {
  const gm_point back = {-1, 0, 0};
  EXPECT_EQ(0, gm_shadow_arc(&out, &kO, &kUp, &kA, &back, &kDown, GM_PI / 8, 0));
  ASSERT_EQ(13, out.count);
  EXPECT_EQ(GM_SHADOW_ARC, out.nodes[0].attr);
  EXPECT_EQ("505/0 (-1,0,0)", gmNodeText(out.nodes[12]));
}

// With origin (10,0,0), x axis (0,1,0) and y axis (-1,0,0), point (1,0,0) becomes (10,1,0) and box
// corner (1,1,0) becomes (9,1,0). The normal (1,0,0) becomes (0,1,0) without translation. Kinds 98
// and 1001 are dropped. A null system copies the five shadow nodes as they are.
TEST_F(GmOccluder, CopyOutOfASystemDropsOwnerNodes) {
  load({gmNode(98, 1), gmNode(501, 2, 1, 0, 0), gmNode(502, 0, 1, 0, 0), gmNode(503, 0, 1, 0, 0),
        gmNode(504, 0, 1, 1, 0), gmNode(505, 0, 0, 0, 1), gmNode(98, 2), gmNode(1001, 0, 5, 5, 5)});
  const gm_point origin = {10, 0, 0};
  const gm_vector x = {0, 1, 0}, y = {-1, 0, 0};
  gm_cs cs;
  gm_cs_init(&cs, &origin, &x, &y, nullptr);
  EXPECT_EQ(0, gm_shadow_trans_from_cs(&out, &src, &cs));
  EXPECT_EQ("501/2 (10,1,0); 502/0 (0,1,0); 503/0 (10,1,0); 504/0 (9,1,0); 505/0 (10,0,1)",
            gmModelTextRounded(out));
  gm_model copy = {};
  EXPECT_EQ(0, gm_shadow_trans_from_cs(&copy, &src, nullptr));
  EXPECT_EQ("501/2 (1,0,0); 502/0 (1,0,0); 503/0 (1,0,0); 504/0 (1,1,0); 505/0 (0,0,1)",
            gmModelTextRounded(copy));
  gm_model_release(&copy);
}

// Position 2 means inside, 1 means on a corner or edge within the margin, and 0 means outside.
// next and vertex keep -5 where they are not set.
TEST_F(GmOccluder, PlanPositionInTheUnitSquare) {
  const std::vector<gm_node> square = {gmNode(505, 0, 0, 0), gmNode(505, 0, 1, 0),
                                       gmNode(505, 0, 1, 1), gmNode(505, 0, 0, 1)};
  struct Row {
    const char *what;
    gm_point p;
    int position, next, vertex, inArea;
  };
  const Row rows[] = {
      {"centre: inside", {0.5, 0.5, 7}, 2, -5, -5, 1},
      {"within the margin of the first corner: vertex n", {1e-6, -1e-6, 0}, 1, 1, 4, 1},
      {"on the third corner", {1, 1, 0}, 1, 3, 2, 1},
      {"middle of the first edge", {0.5, 0, 0}, 1, 2, -5, 1},
      {"middle of the last edge", {0, 0.5, 0}, 1, 5, -5, 1},
      {"outside, found early", {2, 0.5, 0}, 0, -5, -5, 0},
      {"outside beyond a corner", {-1, -1, 0}, 0, -5, -5, 0},
  };
  for (const Row &r : rows) {
    int next = -5, vertex = -5;
    EXPECT_EQ(r.position, gm_nodepoly_point_position_xy(&r.p, square.data(), 4, &next, &vertex))
        << r.what;
    EXPECT_EQ(r.next, next) << r.what;
    EXPECT_EQ(r.vertex, vertex) << r.what;
    EXPECT_EQ(r.inArea, gm_nodepoly_point_in_area_xy(&r.p, square.data(), 4)) << r.what;
  }
  const gm_point centre = {0.5, 0.5, 0};
  // Fewer than three vertices are never an area.
  EXPECT_EQ(0, gm_nodepoly_point_in_area_xy(&centre, square.data(), 2));
}

// Each null argument answers -1 and appends nothing.
TEST_F(GmOccluder, NullArgumentsAppendNothing) {
  EXPECT_EQ(-1, gm_shadow_face_begin(&out, nullptr, &kUp, 0));
  EXPECT_EQ(-1, gm_shadow_face_corners(&out, &kO, nullptr, &kB, nullptr));
  EXPECT_EQ(-1, gm_shadow_face_points(&out, nullptr, 3));
  EXPECT_EQ(-1, gm_shadow_face_3p(&out, &kO, &kA, &kB, nullptr, nullptr));
  EXPECT_EQ(-1, gm_shadow_face_poly(&out, &kO, nullptr, 2, nullptr, &kDown));
  EXPECT_EQ(-1, gm_shadow_circle(&out, &kO, nullptr, 1, &kDown, 16, 0));
  EXPECT_EQ(-1, gm_shadow_arc(&out, &kO, &kUp, &kA, nullptr, &kDown, GM_PI / 8, 0));
  EXPECT_EQ(0, out.count);
  // A null shadow model takes nothing.
  EXPECT_EQ(0, gm_shadow_face_3p(nullptr, &kO, &kA, &kB, nullptr, &kDown));
}

// Prealloc of 4 leaves room for exactly the header, so begin succeeds without growing. The corners
// then need growth, which fails under the hook. The open header is removed and the count returns
// to 0. Into an empty model every writer fails with -2 and leaves nothing.
TEST_F(GmOccluder, OutOfMemoryLeavesNoHalfWrittenFace) {
  // A full shadow model with one face begun: its vertices cannot be added.
  gm_model_prealloc(&out, 4);
  gm_shadow_face_begin(&out, &kO, &kUp, 0);
  const gm_point pts[3] = {kO, kA, kB};
  const gm_point a[2] = {kO, kA}, b[2] = {kC, kB};
  FailingAllocator failing;
  EXPECT_EQ(-2, gm_shadow_face_corners(&out, &kO, &kA, &kB, nullptr));
  EXPECT_EQ(0, out.count);  // the open face went too
  gm_model full = {};
  EXPECT_EQ(-2, gm_shadow_face_begin(&full, &kO, &kUp, 0));
  EXPECT_EQ(-2, gm_shadow_face_points(&full, pts, 3));
  EXPECT_EQ(-2, gm_shadow_face_3p(&full, &kO, &kA, &kB, nullptr, &kDown));
  EXPECT_EQ(-2, gm_shadow_face_poly(&full, a, b, 2, nullptr, &kDown));
  EXPECT_EQ(-2, gm_shadow_circle(&full, &kO, &kUp, 1, &kDown, 16, 0));
  EXPECT_EQ(-2, gm_shadow_arc(&full, &kO, &kUp, &kA, &kC, &kDown, GM_PI / 8, 0));
  EXPECT_EQ(0, full.count);
  EXPECT_FALSE(warnings().empty());
}

}  // namespace gm_occluder_test
