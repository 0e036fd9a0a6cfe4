/*
 * Tests that CGmNode is the kernel's gm_node record itself. A default node is all zero bytes, kind
 * and attr are read and written through the class, and the object goes straight into kernel calls
 * and back. A table of payload lengths checks that set cuts the data at 24 bytes and zero-fills
 * the rest. CGmColor is checked for unsigned widening and for storing red, green and blue as its
 * first three bytes.
 */
#include "CGmNode.h"

#include <string.h>

#include "gm_model.h"
#include "gm_testutil.h"

namespace {

class GmClassNode : public GmKernelTest {};

TEST_F(GmClassNode, IsTheKernelNodeRecord) {
  CGmNode node;
  unsigned char zero[sizeof(gm_node)] = {};
  // Compares the raw record with all zero bytes, so every field, kind and attr included, starts at
  // zero.
  EXPECT_EQ(memcmp(static_cast<gm_node *>(node), zero, sizeof zero), 0);

  node.set(1021, 5, CGmPoint(1, 2, 3));
  EXPECT_EQ(node.nodeType(), 1021);
  EXPECT_EQ(node.gmLinetype(), 5);
  node.setNodeType(1023);
  node.setGmLineType(7);
  EXPECT_EQ(gmNodeText(*static_cast<const gm_node *>(node)), "1023/7 (1,2,3)");

  // A kernel function takes the object itself.
  gm_model model;
  gm_model_init(&model);
  // The node goes in through its gm_node pointer conversion; the kernel returns 0 when the append
  // succeeds.
  ASSERT_EQ(gm_model_append_node(&model, node), 0);
  CGmNode back;
  // Assigning from a record pointer copies the stored node back into a class object.
  back = &model.nodes[0];
  EXPECT_EQ(gmNodeText(back), "1023/7 (1,2,3)");
  gm_model_release(&model);

  CGmPoint p;
  CGmVector v;
  EXPECT_TRUE(back.getData(p));
  EXPECT_TRUE(back.getData(v));
  EXPECT_EQ(gmPointText(p) + gmPointText(v), "(1,2,3)(1,2,3)");
  back.set(1022, 0, CGmVector(0, 0, 1));
  EXPECT_EQ(gmNodeText(back), "1022/0 (0,0,1)");
}

TEST_F(GmClassNode, RawDataIsCutAt24BytesAndZeroFilled) {
  unsigned char data[30];
  for (int i = 0; i < 30; ++i) data[i] = static_cast<unsigned char>(i + 1);
  struct Case {
    const char *what;
    int len;
    int copied;
  } cases[] = {
      {"30 bytes keep the first 24", 30, 24},
      {"8 bytes, the other 16 zero", 8, 8},
      {"no bytes", 0, 0},
      {"a negative length copies nothing", -5, 0},
  };
  for (const Case &c : cases) {
    CGmNode node;
    // The point is set first, so any non-zero byte left over would show that the payload call
    // failed to clear it.
    node.set(1033, 0, CGmPoint(9, 9, 9));  // data that must be cleared
    node.set(1033, 3, data, c.len);
    unsigned char out[CGmNode::DataBytes];
    EXPECT_TRUE(node.getData(out));
    for (int i = 0; i < CGmNode::DataBytes; ++i)
      EXPECT_EQ(out[i], i < c.copied ? data[i] : 0) << c.what << " byte " << i;
    EXPECT_EQ(node.gmLinetype(), 3) << c.what;
  }
}

TEST_F(GmClassNode, Colour) {
  const CGmColor black;
  EXPECT_EQ(black.red() + black.green() + black.blue(), 0);
  const CGmColor c(200, 100, 50);
  short r, g, b;
  c.get(r, g, b);  // widened without sign
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 50);
  CGmColor d;
  d = c;
  unsigned char ur, ug, ub;
  d.get(ur, ug, ub);
  EXPECT_EQ(ur, 200);
  EXPECT_EQ(ug, 100);
  EXPECT_EQ(ub, 50);
  d.set(1, 2, 255);
  // Reads the object as bytes to check that red, green and blue lie in this order at its start.
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&d);
  EXPECT_EQ(bytes[0], 1);  // red, green, blue in this order
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 255);
}

}  // namespace
