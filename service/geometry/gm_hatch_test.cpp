/*
 * Runs gm_model_hatch_faces over small square, diamond and disc models and checks either the
 * rounded dump or the counts of hatch lines and nodes. A failing allocator checks that an
 * out-of-memory run returns -2 and leaves the model unchanged with a single warning.
 */
#include "gm_hatch.h"

#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_hatch_test {

class GmHatch : public GmModelTest {
 protected:
  // Counts hatch lines of one type by their opening node, kind 1001.
  int lines(short type) const {
    int n = 0;
    for (int i = 0; i < src.count; ++i) n += src.nodes[i].kind == 1001 && src.nodes[i].attr == type;
    return n;
  }
};

// A 10 x 10 square face whose first node carries the key 7.
const std::vector<gm_node> kSquare = {gmNode(2001, 7, 0, 0, 0), gmNode(2002, 1, 10, 0, 0),
                                      gmNode(2002, 1, 10, 10, 0), gmNode(2003, 1, 0, 10, 0)};

TEST_F(GmHatch, SquareAlongItsSide) {
  load(kSquare);
  const gm_vector along = {0, 1, 0};
  // Spacing 2, key 7, hatch type 5 and outline type 3: the outline comes first as a closed
  // polyline, then five hatch lines.
  EXPECT_EQ(0, gm_model_hatch_faces(&src, &along, 2, 7, 5, 3));
  // The step runs from the side at x = 10 (the smallest x of the face's own
  // system); the first line lies on that side.
  EXPECT_EQ(
      "1001/3 (0,0,0); 1002/3 (10,0,0); 1002/3 (10,10,0); 1002/3 (0,10,0); 1003/0 (0,0,0); "
      "1001/5 (10,10,0); 1003/0 (10,0,0); 1001/5 (8,10,0); 1003/0 (8,0,0); "
      "1001/5 (6,10,0); 1003/0 (6,0,0); 1001/5 (4,10,0); 1003/0 (4,0,0); "
      "1001/5 (2,10,0); 1003/0 (2,0,0)",
      gmModelTextRounded(src));
}

TEST_F(GmHatch, FacesAndKeys) {
  struct Row {
    const char *what;
    std::vector<gm_node> nodes;
    double spacing;
    short outline;
    int hatchLines, outlines;
    int count;  // nodes afterwards
  };
  // In the diamond, the step at the smallest x touches only a corner, where both crossings
  // coincide and no line is drawn.
  const std::vector<gm_node> diamond = {gmNode(2001, 7, 5, 0, 0), gmNode(2002, 1, 10, 5, 0),
                                        gmNode(2002, 1, 5, 10, 0), gmNode(2003, 1, 0, 5, 0)};
  // A circular face: the centre, then the key 7 with the normal, then the radius 5 in y.
  const std::vector<gm_node> disc = {gmNode(2011, 1, 0, 0, 0), gmNode(2012, 7, 0, 0, 1),
                                     gmNode(2013, 0, 0, 5, 0)};
  std::vector<gm_node> otherKey = kSquare;
  otherKey[0].attr = 8;
  const std::vector<Row> rows = {
      {"a corner at the smallest x gives no line there", diamond, 3, 99, 3, 0, 6},
      {"outline 99: only hatch lines", kSquare, 2, 99, 5, 0, 10},
      {"spacing below the tolerance: the face disappears", kSquare, 1e-6, 3, 0, 0, 0},
      {"another key: copied", otherKey, 2, 3, 0, 0, 4},
      {"disc of radius 5, spacing 2: four chords and the circle", disc, 2, 3, 4, 0, 11},
      {"disc of radius 5, spacing 10: the circle only", disc, 10, 3, 0, 0, 3},
  };
  // Node counts: each hatch line adds two nodes, the square's outline five and a disc's circle
  // three, while a face dropped for too small a spacing leaves nothing.
  for (const Row &r : rows) {
    load(r.nodes);
    // With no direction, each face's hatch follows the default normal of its normal.
    EXPECT_EQ(0, gm_model_hatch_faces(&src, nullptr, r.spacing, 7, 5, r.outline)) << r.what;
    EXPECT_EQ(r.hatchLines, lines(5)) << r.what;
    EXPECT_EQ(r.count, src.count) << r.what << ": " << gmModelTextRounded(src);
  }
}

TEST_F(GmHatch, ChordOffsetsOfADisc) {
  load({gmNode(2011, 1, 0, 0, 0), gmNode(2012, 7, 0, 0, 1), gmNode(2013, 0, 0, 5, 0)});
  const gm_vector along = {1, 0, 0};
  gm_model_hatch_faces(&src, &along, 2, 7, 5, 99);
  // h = -x (the direction flattened and reversed), k = n x h = -y: chords
  // at offsets -3, -1, 1, 3 along k, each from +h to -h.
  EXPECT_EQ(
      "1001/5 (-4,3,0); 1003/0 (4,3,0); 1001/5 (-4.898979486,1,0); "
      "1003/0 (4.898979486,1,0); 1001/5 (-4.898979486,-1,0); 1003/0 (4.898979486,-1,0); "
      "1001/5 (-4,-3,0); 1003/0 (4,-3,0)",
      gmModelTextRounded(src));
}

// Out of memory: -2 and the model as it was (not an empty model and 0).
TEST_F(GmHatch, OutOfMemoryLeavesTheModelUnchanged) {
  load(kSquare);
  const std::string before = gmModelTextRounded(src);
  {
    // Allocations fail only inside this scope.
    FailingAllocator failing;
    EXPECT_EQ(-2, gm_model_hatch_faces(&src, nullptr, 2, 7, 5, 3));
  }
  EXPECT_EQ(before, gmModelTextRounded(src));
  EXPECT_EQ(std::vector<std::string>{"Out of memory"}, warnings());
}

}  // namespace gm_hatch_test
