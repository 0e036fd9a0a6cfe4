/*
 * Checks gm_model, a growable array of nodes: append grows it by 100 and insert by 10, appending a
 * whole model trims the capacity to the content, and failed growth keeps the nodes and answers -2.
 * The GmModel fixture fills its model m with polyline points and releases it in TearDown.
 * MovingAllocator swaps the heap's realloc for one that always moves the array and overwrites the
 * old block, so a node read from the array after it has grown shows up as wrong. Point lists, the
 * 100-slot point ring and the node-kind roles are tested here too.
 */
#include <limits.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "gm_memory.h"
#include "gm_model.h"
#include "gm_nodekind.h"
#include "gm_settings.h"
#include "gm_testutil.h"
#include "qb_memory.h"
#include "qb_memory_internal.h"
#include "win32.h"

namespace {

// A model of n polyline points whose x is their position 0..n-1.
class GmModel : public GmKernelTest {
 protected:
  // Release zeroes the record (see ReleaseLeavesAReusableModel), so a test that has already
  // released m is released again without harm.
  void TearDown() override {
    gm_model_release(&m);
    GmKernelTest::TearDown();
  }
  // Each call numbers its points from x = 0 again, so fill(100) then fill(1) ends with x = 99 and
  // then x = 0. ASSERT_EQ in a void helper leaves only fill, not the test.
  void fill(int n) {
    for (int i = 0; i < n; ++i) {
      const gm_node node = gmNode(GM_POLY_POINT, 0, i);
      ASSERT_EQ(gm_model_append_node(&m, &node), 0);
    }
  }
  // The zero-filled record is what the model functions take as an empty model.
  gm_model m = {};
};

// Every growth moves the array and scribbles over the old one, which stays
// allocated (and unread by correct code) until this object goes.
struct MovingAllocator {
  // This is static because move is a plain function pointer with no instance to reach. The old
  // blocks stay allocated so that a stale pointer reads the 0xEE filler and not memory the heap
  // has reused.
  static std::vector<void *> &oldBlocks() {
    static std::vector<void *> blocks;
    return blocks;
  }
  // The heap's own function, behind this one.
  static QbReallocFn &next() {
    // This holds the realloc that was in effect when the hook was installed; move allocates
    // through it.
    static QbReallocFn fn = nullptr;
    return fn;
  }
  // Every call allocates a fresh block and never resizes in place. It copies min(old, new) bytes
  // and poisons and keeps the old block. If the allocation fails, the old block is left as it was
  // and null is returned. A null block is a plain allocation.
  static void *move(void *block, size_t bytes) {
    void *fresh = next()(nullptr, bytes);
    if (fresh && block) {
      const size_t oldBytes = HeapSize(GetProcessHeap(), 0, block);
      memcpy(fresh, block, std::min(oldBytes, bytes));
      memset(block, 0xEE, oldBytes);
      oldBlocks().push_back(block);
    }
    return fresh;
  }
  // The member initialiser installs move and saves the previous hook before the body points next()
  // at it.
  MovingAllocator() : old(qb_set_realloc_for_test(move)) { next() = old; }
  // The saved hook is restored first, and then every kept block is released. Clearing the list
  // lets a later MovingAllocator start empty.
  ~MovingAllocator() {
    qb_set_realloc_for_test(old);
    for (void *b : oldBlocks()) qbreleaserec(b);
    oldBlocks().clear();
  }
  QbReallocFn old;
};

// The text is kind/attr (x,y,z). Negative zero prints as 0 and 1e-20 keeps its exponent.
TEST_F(GmModel, NodeTextReadsLikeTheRecord) {
  gm_node n;
  gm_node_init(&n, 2501, 0, 1, 2, 3);
  EXPECT_EQ(gmNodeText(n), "2501/0 (1,2,3)");
  gm_node_init(&n, GM_CIRCLE_RADIUS, -1, 0.25, -0.0, 1e-20);
  EXPECT_EQ(gmNodeText(n), "1023/-1 (0.25,0,1e-20)");
}

// The first append into an empty model allocates 100 slots. The 101st append grows to 200, and
// because fill restarts at x = 0, nodes[100] holds 0 while nodes[99] holds 99.
TEST_F(GmModel, AppendGrowsByAHundred) {
  gm_model z;
  memset(&z, 0, sizeof z);  // a zero-filled record is an empty model
  const gm_node n = gmNode(GM_POLY_START, 7, 1, 2, 3);
  ASSERT_EQ(gm_model_append_node(&z, &n), 0);
  EXPECT_EQ(z.count, 1);
  EXPECT_EQ(z.capacity, 100);
  gm_model_release(&z);

  fill(100);
  EXPECT_EQ(m.capacity, 100);
  fill(1);
  EXPECT_EQ(m.count, 101);
  EXPECT_EQ(m.capacity, 200);
  EXPECT_EQ(gmNodeText(m.nodes[100]), "1002/0 (0,0,0)");
  EXPECT_EQ(gmNodeText(m.nodes[99]), "1002/0 (99,0,0)");
}

// An index equal to count or beyond it appends. Index 1 shifts the later nodes up by one. A
// negative index answers -1 and leaves the count at 6.
TEST_F(GmModel, InsertPlacesOrAppends) {
  fill(3);
  const gm_node a = gmNode(GM_POLY_START, 1, 10), b = gmNode(GM_POLY_END, 2, 20),
                c = gmNode(GM_COLOR, 3, 30);
  ASSERT_EQ(gm_model_insert_node(&m, 3, &a), 0);   // at count: appends
  ASSERT_EQ(gm_model_insert_node(&m, 99, &b), 0);  // beyond: appends
  ASSERT_EQ(gm_model_insert_node(&m, 1, &c), 0);
  EXPECT_EQ(gmModelText(m),
            "1002/0 (0,0,0); 1990/3 (30,0,0); 1002/0 (1,0,0); 1002/0 (2,0,0); "
            "1001/1 (10,0,0); 1003/2 (20,0,0)");
  EXPECT_EQ(gm_model_insert_node(&m, -1, &c), -1);
  EXPECT_EQ(m.count, 6);
}

// Insert into a full model grows by 10 (100 to 110), unlike append's 100, and shifts all 100
// points up by one.
TEST_F(GmModel, InsertIntoAFullModelGrowsByTen) {
  fill(100);
  ASSERT_EQ(m.capacity, 100);
  const gm_node first = gmNode(GM_POLY_START, 5, -1);
  ASSERT_EQ(gm_model_insert_node(&m, 0, &first), 0);
  EXPECT_EQ(m.capacity, 110);
  EXPECT_EQ(m.count, 101);
  EXPECT_EQ(gmNodeText(m.nodes[0]), "1001/5 (-1,0,0)");
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(m.nodes[i].x, i - 1);

  // A node taken from the model itself is copied before anything moves.
  ASSERT_EQ(gm_model_insert_node(&m, 0, &m.nodes[100]), 0);
  // After the first insert, nodes[100] is the old last point, x = 99, so the copy at 0 must read
  // 99.
  EXPECT_EQ(gmNodeText(m.nodes[0]), "1002/0 (99,0,0)");
}

// Appending a node of the full model itself (closing a polyline with its
// first point) used to read it from the array the growth had just freed.
TEST_F(GmModel, OwnNodeSurvivesTheGrowth) {
  // Each case rebuilds exactly 100 nodes, so the add must grow the array. The moving hook lives
  // only for one iteration. The pointer &m.nodes[7] points into the block that is about to be
  // poisoned, so reading x = 7 at the landing place proves the node was copied before the move.
  // Append lands at index 100 and insert at index 0.
  struct Case {
    const char *what;
    int (*add)(gm_model *, const gm_node *);
    int at;  // where the copy lands
  } cases[] = {
      {"append", [](gm_model *m, const gm_node *n) { return gm_model_append_node(m, n); }, 100},
      {"insert", [](gm_model *m, const gm_node *n) { return gm_model_insert_node(m, 0, n); }, 0},
  };
  for (const Case &c : cases) {
    gm_model_release(&m);
    fill(100);
    ASSERT_EQ(m.capacity, 100) << c.what;
    MovingAllocator moving;
    ASSERT_EQ(c.add(&m, &m.nodes[7]), 0) << c.what;
    EXPECT_GT(m.capacity, 100) << c.what;
    EXPECT_EQ(gmNodeText(m.nodes[c.at]), "1002/0 (7,0,0)") << c.what;
  }
}

// An empty source leaves the capacity alone. Appending two nodes to three trims the capacity to
// exactly 5. Appending m to itself doubles it to 10, and nodes[7] is the copy of nodes[2], so x =
// 2.
TEST_F(GmModel, AppendModel) {
  gm_model empty = {}, src = {};
  fill(3);
  const int capacity = m.capacity;
  EXPECT_EQ(gm_model_append_model(&m, &empty), 0);
  EXPECT_EQ(m.capacity, capacity);  // untouched by an empty source

  const gm_node s = gmNode(GM_FILTER, 1);
  gm_model_append_node(&src, &s);
  gm_model_append_node(&src, &s);
  EXPECT_EQ(gm_model_append_model(&m, &src), 0);
  EXPECT_EQ(m.count, 5);
  EXPECT_EQ(m.capacity, 5);  // exactly the content, spare room given back
  EXPECT_EQ(gmNodeText(m.nodes[4]), "1995/1 (0,0,0)");

  EXPECT_EQ(gm_model_append_model(&m, &m), 0);  // the model itself
  EXPECT_EQ(m.count, 10);
  EXPECT_EQ(m.capacity, 10);
  EXPECT_EQ(gmNodeText(m.nodes[7]), "1002/0 (2,0,0)");
  gm_model_release(&src);
}

// Prealloc makes room for n nodes beyond the count and never shrinks. With count 3: 0 and -5 keep
// 100, 97 needs 100 and fits, 98 needs 101, 1 needs 4 and keeps 101, and 200 needs 203.
TEST_F(GmModel, Prealloc) {
  fill(3);
  struct Case {
    int n, capacity;
  } cases[] = {{0, 100}, {-5, 100}, {97, 100}, {98, 101}, {1, 101}, {200, 203}};
  for (const Case &c : cases) {
    EXPECT_EQ(gm_model_prealloc(&m, c.n), 0) << c.n;
    EXPECT_EQ(m.capacity, c.capacity) << c.n;
  }
  EXPECT_EQ(m.count, 3);
}

// Indices -1, count (3) and INT_MAX answer -1. A failed get zero-fills out, which is why out
// starts non-zero. Updates at 0 and 2 succeed and write GM_LAYER nodes with x equal to the index,
// which the final dump shows. No index error raises a warning.
TEST_F(GmModel, IndexErrors) {
  fill(3);
  gm_node out = gmNode(1, 1, 1, 1, 1);
  const gm_node zero = {};
  struct Case {
    int index, rc;
  } cases[] = {{-1, -1}, {3, -1}, {INT_MAX, -1}, {0, 0}, {2, 0}};
  for (const Case &c : cases) {
    const gm_node n = gmNode(GM_LAYER, 4, c.index);
    EXPECT_EQ(gm_model_get_node(&m, c.index, &out), c.rc) << c.index;
    if (c.rc) {
      EXPECT_EQ(memcmp(&out, &zero, sizeof out), 0) << "zero-filled";
    }
    EXPECT_EQ(gm_model_update_node(&m, c.index, &n), c.rc) << c.index;
  }
  EXPECT_EQ(gm_model_delete_node(&m, -1), -1);
  EXPECT_EQ(gm_model_delete_node(&m, 3), -1);
  EXPECT_EQ(gmModelText(m), "1996/4 (0,0,0); 1002/0 (1,0,0); 1996/4 (2,0,0)");
  EXPECT_TRUE(warnings().empty());  // index errors say nothing
}

// Deleting index 1 of x = 0,1,2,3 leaves 0,2,3. Index 2 is then the last node, which leaves 0,2.
// The capacity stays at 100.
TEST_F(GmModel, DeleteMovesTheRestDown) {
  fill(4);
  ASSERT_EQ(gm_model_delete_node(&m, 1), 0);
  ASSERT_EQ(gm_model_delete_node(&m, 2), 0);  // the last one
  EXPECT_EQ(gmModelText(m), "1002/0 (0,0,0); 1002/0 (2,0,0)");
  EXPECT_EQ(m.capacity, 100);
  gm_node out;
  EXPECT_EQ(gm_model_get_node(&m, 1, &out), 0);
  EXPECT_EQ(gmNodeText(out), "1002/0 (2,0,0)");
}

// Release nulls the array and zeroes both counts, and the model takes appends again. Init turns a
// record full of 0x5a filler into an empty model.
TEST_F(GmModel, ReleaseLeavesAReusableModel) {
  fill(5);
  gm_model_release(&m);
  EXPECT_EQ(m.nodes, nullptr);
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(m.capacity, 0);
  fill(1);
  EXPECT_EQ(m.count, 1);
  gm_model_reset(&m);
  EXPECT_EQ(m.capacity, 0);
  gm_model junk;
  memset(&junk, 0x5a, sizeof junk);
  EXPECT_EQ(gm_model_init(&junk), 0);
  EXPECT_EQ(junk.nodes, nullptr);
  EXPECT_EQ(junk.capacity, 0);
}

// A failed growth used to empty the model while callers carried on; now
// every growing operation keeps the nodes it had and answers -2.
TEST_F(GmModel, FailedGrowthKeepsTheNodes) {
  fill(100);
  gm_model src = {};
  const gm_node s = gmNode(GM_FILTER, 1);
  gm_model_append_node(&src, &s);
  const std::string before = gmModelText(m);
  {
    FailingAllocator failing;
    const gm_node n = gmNode(GM_POLY_END, 0, 7);
    EXPECT_EQ(gm_model_append_node(&m, &n), -2);
    EXPECT_EQ(gm_model_insert_node(&m, 0, &n), -2);
    EXPECT_EQ(gm_model_prealloc(&m, 1), -2);
    EXPECT_EQ(gm_model_append_model(&m, &src), -2);
  }
  EXPECT_EQ(m.count, 100);
  EXPECT_EQ(m.capacity, 100);
  EXPECT_EQ(gmModelText(m), before);
  EXPECT_EQ(warnings(), std::vector<std::string>(4, "Out of memory"));

  // A size beyond what a model can count fails the same way without the hook.
  EXPECT_EQ(gm_model_prealloc(&m, INT_MAX), -2);
  EXPECT_EQ(gmModelText(m), before);
  EXPECT_EQ(warnings().size(), 5u);
  gm_model_release(&src);
}

// A record that claims nodes without an array is refused with -1 as a target, as a source and for
// reads. A null model is refused the same way.
TEST_F(GmModel, MalformedRecordsAreRefused) {
  gm_model bad = {nullptr, 5, 10};  // room claimed, no array
  const gm_node n = gmNode(GM_POLY_START, 0);
  gm_node out;
  EXPECT_EQ(gm_model_append_node(&bad, &n), -1);
  EXPECT_EQ(gm_model_get_node(&bad, 0, &out), -1);
  EXPECT_EQ(gm_model_append_model(&m, &bad), -1);
  EXPECT_EQ(gm_model_append_node(nullptr, &n), -1);
  EXPECT_EQ(gm_model_prealloc(nullptr, 3), -1);
}

// Alloc refuses zero and negative sizes. Realloc keeps the contents, frees when the size is 0 and
// allocates when the pointer is null. Releasing null is allowed. gm_realloc_mem also keeps the
// bytes across a resize.
TEST_F(GmModel, PointLists) {
  EXPECT_EQ(gm_poly_alloc(0), nullptr);
  EXPECT_EQ(gm_poly_alloc(-3), nullptr);
  gm_point *p = gm_poly_alloc(2);
  ASSERT_NE(p, nullptr);
  p[0] = gm_point{1, 2, 3};
  p[1] = gm_point{4, 5, 6};
  p = gm_poly_realloc(p, 1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gmPointText(p[1]), "(4,5,6)");    // kept across the resize
  EXPECT_EQ(gm_poly_realloc(p, 0), nullptr);  // frees
  gm_point *q = gm_poly_realloc(nullptr, 3);  // allocates
  ASSERT_NE(q, nullptr);
  gm_poly_release(q);
  gm_poly_release(nullptr);

  void *bytes = gm_realloc_mem(nullptr, 10);
  ASSERT_NE(bytes, nullptr);
  memset(bytes, 1, 10);
  bytes = gm_realloc_mem(bytes, 20);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(static_cast<unsigned char *>(bytes)[9], 1);
  qb_free_mem(bytes);
  qm_release_streambuf(gm_poly_alloc(1));
  gm_debug_show_allocation_info();
}

// gm_point_t and gm_vector_t hand out slots of one shared ring of 100. A returned pointer stays
// valid through the next 99 calls of either function, and the 101st call reuses and overwrites the
// first slot.
TEST_F(GmModel, PointRingHasAHundredSlots) {
  gm_point *first = gm_point_t(1, 2, 3);
  EXPECT_EQ(gmPointText(*first), "(1,2,3)");
  std::vector<gm_point *> slots{first};
  for (int i = 2; i <= 100; ++i) slots.push_back(gm_vector_t(i, 0, 0));
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_NE(slots[i], first);
  EXPECT_EQ(gmPointText(*first), "(1,2,3)");  // valid for 100 calls
  EXPECT_EQ(gm_point_t(7, 8, 9), first);      // the 101st call
  EXPECT_EQ(gmPointText(*first), "(7,8,9)");
}

// Kinds 0, 2100 and -7 fall through to the value role. 2620 has a role of its own but lies outside
// every primitive run, and so does 2070.
TEST_F(GmModel, NodeKindCatalogue) {
  const GmNodeRole P = GM_ROLE_POINT, D = GM_ROLE_DIRECTION, V = GM_ROLE_VALUE, S = GM_ROLE_SPECIAL;
  struct Case {
    int kind;
    GmNodeRole role;
  } cases[] = {
      {98, V},   {99, P},   {501, P},  {502, D},  {505, P},  {1001, P}, {1003, P}, {1011, S},
      {1014, S}, {1021, S}, {1023, S}, {1031, P}, {1032, D}, {1033, V}, {1034, V}, {1041, P},
      {1043, D}, {1046, V}, {1048, D}, {1101, P}, {1191, P}, {1929, P}, {1930, D}, {1949, D},
      {1970, V}, {1971, P}, {1973, D}, {1980, P}, {1982, D}, {1983, V}, {1990, V}, {1995, V},
      {1996, V}, {2001, P}, {2003, P}, {2004, D}, {2011, P}, {2012, D}, {2013, V}, {2070, V},
      {2071, P}, {2074, P}, {2501, P}, {2503, D}, {2504, V}, {2581, P}, {2582, V}, {2611, V},
      {2615, V}, {2616, D}, {2620, D}, {3001, P}, {3004, V}, {3011, V}, {3012, D}, {3013, P},
      {0, V},    {2100, V}, {-7, V},
  };
  for (const Case &c : cases) EXPECT_EQ(gmNodeRole(c.kind), c.role) << c.kind;
  EXPECT_TRUE(gmNodeIsPrimitive(2541));
  EXPECT_FALSE(gmNodeIsPrimitive(2070));
  EXPECT_FALSE(gmNodeIsPrimitive(2620));
}

}  // namespace
