/*
 * Checks gm_facemodel_collision_cmp on small hand-built face models: one crossing pair with its
 * cut line and centre, a table of cases that yield 0 or -1, and a face that lacks its start node.
 * Models are built by fill from node lists made by flat and upright. The fixture releases a, b and
 * result after each test, and the warnings the kernel gives are read back and compared.
 */
#include "gm_collision.h"

#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_collision_test {

class GmCollision : public GmModelTest {
 protected:
  gm_model a = {}, b = {}, result = {};
  void TearDown() override {
    gm_model_release(&a);
    gm_model_release(&b);
    gm_model_release(&result);
    GmModelTest::TearDown();
  }
  // fill releases first, so a model can be refilled within one test, as the table loop does.
  static void fill(gm_model *m, const std::vector<gm_node> &nodes) {
    gm_model_release(m);
    for (const gm_node &n : nodes) gm_model_append_node(m, &n);
  }
};

// The plate |x|, |y| <= 1 in z = 0, and the plate x = 0, |y| <= 0.5, |z| <= 1
// (moved by dx along x).
std::vector<gm_node> flat() {
  return {gmNode(1191, 0, -1, -1, 0), gmNode(1192, 0, 1, 1, 0),  gmNode(2004, 0, 0, 0, 1),
          gmNode(2001, 1, -1, -1, 0), gmNode(2002, 1, 1, -1, 0), gmNode(2002, 1, 1, 1, 0),
          gmNode(2003, 1, -1, 1, 0)};
}
// corners = 5 inserts one more outline node before the last one, giving a five-node outline that
// the face reader refuses.
std::vector<gm_node> upright(double dx, int corners = 4) {
  std::vector<gm_node> m = {gmNode(1191, 0, dx, -0.5, -1), gmNode(1192, 0, dx + 0.001, 0.5, 1),
                            gmNode(2004, 0, 1, 0, 0),      gmNode(2001, 1, dx, -0.5, -1),
                            gmNode(2002, 1, dx, 0.5, -1),  gmNode(2002, 1, dx, 0.5, 1)};
  if (corners == 5) m.push_back(gmNode(2002, 1, dx, 0, 1.5));
  m.push_back(gmNode(2003, 1, dx, -0.5, 1));
  return m;
}

// The upright plate at x = 0.25 meets z = 0 between y = -0.5 and 0.5, while the flat plate spans y
// from -1 to 1 there; the cut is the shorter, common piece, and centre is its middle.
TEST_F(GmCollision, CrossingPlatesCutAlongOneLine) {
  fill(&a, flat());
  fill(&b, upright(0.25));
  gm_point centre = {9, 9, 9};
  EXPECT_EQ(1, gm_facemodel_collision_cmp(&a, &b, &result, &centre));
  EXPECT_EQ("1001/1 (0.25,-0.5,0); 1003/0 (0.25,0.5,0)", gmModelTextRounded(result));
  EXPECT_EQ("(0.25,0,0)", gmPointText(centre));
}

TEST_F(GmCollision, CasesWithoutACut) {
  struct Row {
    const char *what;
    std::vector<gm_node> a, b;
    int code;
    const char *warning;
  };
  std::vector<gm_node> touching = flat();
  touching[0].x = 1;  // box from x = 1: only touches the flat plate's box
  touching[1].x = 3;
  // parallel is the flat plate again: the boxes overlap, but the normals are equal, so the pair is
  // dropped before any cut is computed.
  std::vector<gm_node> parallel = flat();
  // Each row checks the code, the single expected warning or none, that result is empty and that
  // centre keeps its marker (9,9,9), since it is written only on a cut. The plate at x = 1.5 stops
  // at the box test; the single-node row fails with no warning.
  const std::vector<Row> rows = {
      {"boxes that only touch", flat(), touching, 0, nullptr},
      {"parallel faces in one plane", flat(), parallel, 0, nullptr},
      {"plate beside the other", flat(), upright(1.5), 0, nullptr},
      {"empty model", flat(), {}, 0, nullptr},
      {"single node", flat(), {gmNode(1191, 0)}, -1, nullptr},
      {"no bounding boxes",
       {gmNode(2004, 0), gmNode(2001, 0)},
       flat(),
       -1,
       "Missing bounding boxes"},
      {"pentagon in B", flat(), upright(0.25, 5), -1, "Polyface endpoint excepted(2)"},
  };
  for (const Row &r : rows) {
    fill(&a, r.a);
    fill(&b, r.b);
    // Warnings are cleared per row, so each row sees only its own.
    warnings().clear();
    gm_point centre = {9, 9, 9};
    EXPECT_EQ(r.code, gm_facemodel_collision_cmp(&a, &b, &result, &centre)) << r.what;
    EXPECT_EQ(0, result.count) << r.what;
    EXPECT_EQ("(9,9,9)", gmPointText(centre)) << r.what;
    EXPECT_EQ(r.warning ? std::vector<std::string>{r.warning} : std::vector<std::string>{},
              warnings())
        << r.what;
  }
}

TEST_F(GmCollision, FaceWithoutStartNodeInA) {
  std::vector<gm_node> broken = flat();
  // Changing the kind of node 3 leaves A's first face without its start node, so reading A fails
  // at once with the warning for model 1.
  broken[3].kind = 2002;
  fill(&a, broken);
  fill(&b, upright(0.25));
  gm_point centre;
  EXPECT_EQ(-1, gm_facemodel_collision_cmp(&a, &b, &result, &centre));
  EXPECT_EQ(std::vector<std::string>{"Polyface startpoint excepted(1)"}, warnings());
}

}  // namespace gm_collision_test
