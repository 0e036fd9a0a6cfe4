/*
 * Builds record streams with QmStream, loads them into a QmShapeModel, then updates single objects
 * and compares reference points, built pictures and the bitmap interface as text. The block
 * reference tests trace a block drawing through scale, roll, position and pen mapping. The bitmap
 * tests check list numbering and images, size formulas and suppression, the picture nodes with the
 * bitmap base, and that a copy owns its own image and formulas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gm_model.h"
#include "qm_interface.h"
#include "qm_object_types.h"
#include "qm_shape_testutil.h"
#include "qm_testutil.h"

namespace qm_object_block_refs_test {

// A block drawing as its record carries it: a count and 28-byte nodes.
std::vector<unsigned char> blockDrawing(const std::vector<gm_node>& nodes) {
  // Each node takes 28 bytes: 2 for kind, 2 for attr and 24 for three doubles, after a 4-byte
  // count, so three nodes give 88 bytes.
  std::vector<unsigned char> b(4 + 28 * nodes.size());
  const int count = static_cast<int>(nodes.size());
  std::memcpy(b.data(), &count, 4);
  for (size_t i = 0; i < nodes.size(); ++i) {
    unsigned char* p = b.data() + 4 + 28 * i;
    // Offsets 0, 2 and 4 within a node: kind, attr, then x, y, z packed back to back.
    std::memcpy(p, &nodes[i].kind, 2);
    std::memcpy(p + 2, &nodes[i].attr, 2);
    const double xyz[3] = {nodes[i].x, nodes[i].y, nodes[i].z};
    std::memcpy(p + 4, xyz, sizeof xyz);
  }
  return b;
}

// Block 7: a line of pen 0 with an invisible middle segment (the end node
// carries no pen).
void addBlock(QmStream& s) {
  // addBlockRef with number 7 finds this drawing, and number 8 finds nothing; the nodes sit at
  // (0,0,0), (10,0,0) and (10,5,0).
  s.add("BD", "000007")
      .attach(blockDrawing({{1001, 0, 0, 0, 0}, {1002, 99, 10, 0, 0}, {1003, 0, 10, 5, 0}}));
}

// Puts the reference at (100,0,0) with x scale 2, y and z scale 1 and roll 90, in the order
// kBlockRefValues lists them; callers chain further fields onto the returned record.
QmRecord& addBlockRef(QmStream& s, const char* id, int block) {
  return s.add("BR", id)
      .i32(1201, block)
      .point(1451, 100, 0, 0)
      .f32(1301, 2)
      .f32(1302, 1)
      .f32(1303, 1)
      .f32(1305, 90);
}

// Node (10,5,0) scales to (20,5,0); block x goes to +y and block y to -x, giving (-5,20,0), and
// the move by (100,0,0) gives (95,20,0).
TEST(QmBlockRefs, ScaledTurnedMovedAndPens) {
  const struct {
    const char* name;
    short pen;
    const char* penFormula;
    const char* picture;
  } cases[] = {
      {"pen 5: pen-0 lines take it", 5, "",
       "0: 1001/5 (100,0,0) 1002/99 (100,20,0) 1003/0 (95,20,0)"},
      {"pen 30 leaves the block's pens", 30, "",
       "0: 1001/0 (100,0,0) 1002/99 (100,20,0) 1003/0 (95,20,0)"},
      {"the pen formula sets the pen", 30, "5",
       "0: 1001/5 (100,0,0) 1002/99 (100,20,0) 1003/0 (95,20,0)"},
  };
  // Each case builds a fresh stream and model, so no pen or formula carries over from the case
  // before it.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    addBlock(s);
    QmRecord& r = addBlockRef(s, "000001", 7).i16(1104, c.pen);
    // Only a non-empty pen formula is written, which leaves the "pen 5" and "pen 30" cases without
    // a formula.
    if (c.penFormula[0]) r.text(1535, c.penFormula);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(0, model.update(1)) << c.name;
    EXPECT_EQ(0, model.object(1)->suppressed) << c.name;
    // A block reference lists one reference point, its position.
    EXPECT_EQ("(100,0,0)", qmRefpointsText(model.object(1))) << c.name;
    // x scaled by 2, the block's x along d = +y and its y along w = -x.
    EXPECT_EQ(c.picture, model.build(1)) << c.name;
  }
}

// Covers a block number that no drawing has, a scale below kMinScale, and scales taken from their
// read defaults.
TEST(QmBlockRefs, MissingBlockAndTinyScale) {
  QmStream s;
  s.header();
  addBlock(s);
  addBlockRef(s, "000001", 8);
  // 0.00005 lies below kMinScale (1e-4), so the object is expected to be suppressed.
  addBlockRef(s, "000002", 7).f32(1302, 0.00005f);
  s.add("BR", "000003").i32(1201, 7);  // scales absent: 100 each
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(0, model.update(1));
  // findBlock returns null for 8, so build returns 0 and appends nothing to the picture.
  EXPECT_EQ("0: ", model.build(1));
  EXPECT_EQ(0, model.update(2));
  EXPECT_EQ(1, model.object(2)->suppressed);
  EXPECT_EQ(0, model.update(3));
  // A scale of 100 with no roll and no position: (10,5,0) becomes (1000,500,0), and the pen-0 node
  // takes pen 1.
  EXPECT_EQ("0: 1001/1 (0,0,0) 1002/99 (1000,0,0) 1003/0 (1000,500,0)", model.build(3));
}

// ---- bitmap references ----

std::vector<unsigned char> imageBytes(size_t n, unsigned char first) {
  std::vector<unsigned char> b(n);
  // The cast wraps values past 255, so the bytes count up from first modulo 256.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(first + i);
  return b;
}

int xrefId(const gm_node& n) {
  int id = 0;
  // The node's x double carries a 4-byte int id in its first bytes; memcpy reads it without a
  // type-punning cast.
  std::memcpy(&id, &n.x, sizeof id);
  return id;
}

TEST(QmBitmapRefs, NumbersImagesAndTheInterface) {
  QmStream s;
  s.header();
  s.add("BM", "000001").attach(imageBytes(11, 1));
  s.add("BM", "000002").attach(imageBytes(10, 2));
  s.add("BM", "000003");
  s.add("PO", "000004");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  // The "PO" record is not a bitmap reference and is not counted.
  ASSERT_EQ(3, qm_2dbmp_count(model.m));
  EXPECT_EQ(0, qm_2dbmp_count(nullptr));
  // The list holds the records newest first: the first record is the third
  // bitmap reference of the list.
  qm_2dbmp_record r;
  ASSERT_EQ(0, qm_2dbmp_at(model.m, 2, &r));
  EXPECT_EQ(3, r.number);
  ASSERT_EQ(11, r.image_length);
  ASSERT_NE(nullptr, r.image);
  EXPECT_EQ(1, r.image[0]);
  EXPECT_EQ(11, r.image[10]);
  // An attachment of 10 bytes or fewer carries no image.
  ASSERT_EQ(0, qm_2dbmp_at(model.m, 1, &r));
  EXPECT_EQ(2, r.number);
  EXPECT_EQ(0, r.image_length);
  EXPECT_EQ(nullptr, r.image);
  // Filling r with 0x55 first shows that a failing call clears number and image and does not just
  // leave them as they were.
  std::memset(&r, 0x55, sizeof r);
  EXPECT_EQ(-1, qm_2dbmp_at(model.m, 3, &r));
  EXPECT_EQ(0, r.number);
  EXPECT_EQ(nullptr, r.image);
  EXPECT_EQ(-1, qm_2dbmp_at(model.m, -1, &r));
  EXPECT_EQ(-1, qm_2dbmp_at(nullptr, 0, &r));
}

TEST(QmBitmapRefs, SizesFormulasAndPicture) {
  // Each case sets the width, height and condition formulas, with the options field given as a
  // short.
  const struct {
    const char* name;
    short options;
    const char* width;
    const char* height;
    const char* condition;
    int result;
    int suppressed;
    const char* points;
  } cases[] = {
      {"stored sizes", 0, "", "", "", 0, 0, "(1,2,3) (101,2,3) (101,42,3) (1,42,3)"},
      {"both formulas", 0, "30", "20", "", 0, 0, "(1,2,3) (31,2,3) (31,22,3) (1,22,3)"},
      {"width only", 1, "30", "20", "", 0, 0, "(1,2,3) (31,2,3) (31,42,3) (1,42,3)"},
      {"failing height", 0, "30", "1/0", "", -1, 0, "(1,2,3) (31,2,3) (31,42,3) (1,42,3)"},
      {"zero width", 0, "0", "", "", 0, 1, nullptr},
      {"condition false", 0, "", "", "0", 0, 1, nullptr},
  };
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& rec = s.add("BM", "000001").point(1451, 1, 2, 3).f32(1302, 40).i16(1133, c.options);
    if (c.width[0]) rec.text(1511, c.width);
    if (c.height[0]) rec.text(1512, c.height);
    if (c.condition[0]) rec.text(1510, c.condition);
    QmShapeModel model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    QmMessages quiet;
    EXPECT_EQ(c.result, model.update(1)) << c.name;
    EXPECT_EQ(c.suppressed, model.object(1)->suppressed) << c.name;
    if (c.points) {
      EXPECT_EQ(c.points, qmRefpointsText(model.object(1))) << c.name;
    }
  }
  QmStream s;
  s.header();
  s.add("BM", "000001")
      .point(1451, 1, 2, 3)
      .f32(1301, 30)
      .f32(1302, 40)
      .i16(1133, 1)
      .i16(1105, static_cast<short>(0x2001));
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* o = model.object(1);
  EXPECT_EQ(0x2000, qm_handler_set_of(o).picture_flags(o));
  // The cross-reference id is bitmap_base plus the object number: 100 + 1 = 101.
  model.m->bitmap_base = 100;
  gm_model picture = {};
  EXPECT_EQ(0, qm_build_object_geometry(o, &picture, model.m));
  ASSERT_EQ(4, picture.count);
  EXPECT_EQ(1970, picture.nodes[0].kind);
  EXPECT_EQ(1, picture.nodes[0].attr);
  EXPECT_EQ(101, xrefId(picture.nodes[0]));
  // Zeroing x drops the raw id bits so that the node text stays readable.
  picture.nodes[0].x = 0;
  EXPECT_EQ("1970/1 (0,0,0) 1971/1 (1,2,3) 1972/0 (30,0,0) 1973/0 (0,40,0)", qmNodesText(picture));
  gm_model_release(&picture);
}

TEST(QmBitmapRefs, CopyDuplicatesImageAndFormulas) {
  QmStream s;
  s.header();
  // Width formula "25" on a 16-byte image holding 7 through 22.
  s.add("BM", "000001").attach(imageBytes(16, 7)).text(1511, "25").point(1451, 5, 5, 0);
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  qm_object* source = model.object(1);
  ASSERT_EQ(source, model.m->objects);
  ASSERT_EQ(nullptr, source->next);
  qm_object* copy = qm_new_object(QM_TYPE_BITMAP_REFERENCE);
  ASSERT_NE(nullptr, copy);
  qm_handler_set_of(copy).copy(copy, source);
  EXPECT_EQ(1, copy->id);
  // The source goes; the copy owns its own image and formulas.
  model.m->objects = copy;
  // After freeing the source, the image and formula still read through the copy show that the copy
  // does not share the source's buffers.
  qm_free_object(source);
  pemlox_datatype* m = model.m;
  ASSERT_EQ(1, qm_2dbmp_count(m));
  qm_2dbmp_record r;
  ASSERT_EQ(0, qm_2dbmp_at(m, 0, &r));
  ASSERT_EQ(16, r.image_length);
  EXPECT_EQ(7, r.image[0]);
  EXPECT_EQ(22, r.image[15]);
  EXPECT_EQ(0, model.update(1));
  // Width 25 from the formula and the default height 100, measured from (5,5,0).
  EXPECT_EQ("(5,5,0) (30,5,0) (30,105,0) (5,105,0)", qmRefpointsText(copy));
}

TEST(QmBitmapRefs, ThroughThePictureWithTheBase) {
  QmStream s;
  s.header();
  s.add("BM", "000001").attach(imageBytes(20, 0));
  s.add("BM", "000002");
  QmShapeModel model(s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, qm_update(model.m));
  gm_model picture = {};
  // The last argument, 40, serves as the base, so the two bitmaps get ids 41 and 42.
  ASSERT_EQ(0, qm_create_pic_ex(model.m, &picture, 0, 40));
  std::vector<int> ids;
  for (int i = 0; i < picture.count; ++i) {
    if (picture.nodes[i].kind == 1970) ids.push_back(xrefId(picture.nodes[i]));
  }
  gm_model_release(&picture);
  ASSERT_EQ(2u, ids.size());
  // Summing the ids checks both of them without depending on the order in which the nodes appear.
  EXPECT_EQ(83, ids[0] + ids[1]);  // 41 and 42
}

}  // namespace qm_object_block_refs_test
