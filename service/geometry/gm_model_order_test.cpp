/*
 * Checks gm_model_optimize_order by building a model from a list of nodes, reordering it and
 * comparing its short text with the expected order, and checks the float model conversion with and
 * without reordering. A failing reallocator installed through qb_set_realloc_for_test shows that a
 * conversion that cannot grow leaves both models as they were and records one warning per failure.
 * The fixture releases its model on teardown.
 */
#include <initializer_list>

#include "qb_memory_internal.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace {

// Nodes written short: "1002/11" for a node, "1990/1@255" for a colour
// (its attribute and red value).
std::string shortText(const gm_model &m) {
  std::string s;
  for (int i = 0; i < m.count; ++i) {
    const gm_node &n = m.nodes[i];
    if (i) s += " ";
    s += std::to_string(n.kind) + "/" + std::to_string(n.attr);
    // A colour's red value is truncated to an int, so 255.0005 prints as 255.
    if (n.kind == GM_COLOR) s += "@" + std::to_string(static_cast<int>(n.x));
  }
  return s;
}

gm_node P(short label) { return gmNode(GM_POLY_POINT, label, label); }
gm_node F(short bits) { return gmNode(GM_FILTER, bits); }
gm_node C(short attr, double r) { return gmNode(GM_COLOR, attr, r, 0, 0); }
const gm_node Tex = gmNode(GM_TEXTURE_REF, 0);
const gm_node Mat = gmNode(GM_MATERIAL, 0);
const gm_node Skin = gmNode(GM_SKIN, 0);

class GmModelOrder : public GmKernelTest {
 protected:
  void TearDown() override {
    gm_model_release(&m);
    GmKernelTest::TearDown();
  }
  std::string optimize(std::initializer_list<gm_node> nodes) {
    // Each call starts from an empty model; append results are not checked.
    gm_model_release(&m);
    for (const gm_node &n : nodes) gm_model_append_node(&m, &n);
    gm_model_optimize_order(&m);
    return shortText(m);
  }
  gm_model m = {};
};

TEST_F(GmModelOrder, GroupsByFilterValue) {
  struct Case {
    const char *name;
    std::initializer_list<gm_node> in;
    const char *out;
  } cases[] = {
      {"no filters", {P(1), P(2)}, "1002/1 1002/2"},
      {"same value twice, another between",
       {P(1), F(1), P(2), F(2), P(3), F(1), P(4)},
       "1002/1 1995/1 1002/2 1002/4 1995/2 1002/3"},
      {"a later 0 filter joins the first group",
       {P(1), F(4), P(2), F(0), P(3)},
       "1002/1 1002/3 1995/4 1002/2"},
      {"starts with a filter",
       {F(2), P(1), F(8), P(2), F(2), P(3)},
       "1995/2 1002/1 1002/3 1995/8 1002/2"},
      {"a lone filter node", {F(1)}, "1995/1"},
  };
  for (const Case &c : cases) EXPECT_EQ(optimize(c.in), c.out) << c.name;
}

TEST_F(GmModelOrder, TidiesColoursWithinAGroup) {
  // A2 lies 0.0005 from A and counts as equal; Other lies 0.002 away and stays a different colour.
  const gm_node A = C(0, 255), B = C(0, 128), A2 = C(0, 255.0005), Other = C(0, 255.002);
  const gm_node A7 = C(7, 255);  // same red, other attribute: another colour
  struct Case {
    const char *name;
    std::initializer_list<gm_node> in;
    const char *out;
  } cases[] = {
      {"A B A: the runs of A together, then B",
       {P(9), A, P(1), B, P(2), A, P(3)},
       "1002/9 1990/0@255 1002/1 1002/3 1990/0@128 1002/2"},
      {"equal within 0.001",
       {A, P(1), B, P(2), A2, P(3)},
       "1990/0@255 1002/1 1002/3 1990/0@128 1002/2"},
      {"0.002 apart stays apart",
       {A, P(1), Other, P(2), A, P(3)},
       "1990/0@255 1002/1 1002/3 1990/0@255 1002/2"},
      {"attribute counts",
       {A, P(1), A7, P(2), A, P(3)},
       "1990/0@255 1002/1 1002/3 1990/7@255 1002/2"},
      {"with a texture: order kept, only a repeat of the current colour dropped",
       {A, P(1), B, P(2), A, P(3), A, P(4), Tex},
       "1990/0@255 1002/1 1990/0@128 1002/2 1990/0@255 1002/3 1002/4 1993/0"},
      {"a material forgets the current colour",
       {A, P(1), Mat, A, P(2), A, Tex, P(3)},
       "1990/0@255 1002/1 1992/0 1990/0@255 1002/2 1993/0 1002/3"},
      {"each group tidied apart",
       {A, P(1), F(1), B, P(2), A, P(3), B, P(4), F(0), A, P(5)},
       "1990/0@255 1002/1 1002/5 1995/1 1990/0@128 1002/2 1002/4 1990/0@255 1002/3"},
  };
  for (const Case &c : cases) EXPECT_EQ(optimize(c.in), c.out) << c.name;
}

TEST_F(GmModelOrder, ModelsWithSkinsOnlyLoseRepeatedColours) {
  const gm_node A = C(0, 255);
  // Any skin node switches regrouping off: filters stay in place and only colours equal to the
  // current one are dropped. The empty model returns early.
  EXPECT_EQ(optimize({F(1), A, Skin, F(2), A, P(1), A, F(1), P(2)}),
            "1995/1 1990/0@255 2611/0 1995/2 1002/1 1995/1 1002/2");
  EXPECT_EQ(optimize({}), "");
}

TEST_F(GmModelOrder, FloatModelFromACopy) {
  // The source regroups to P1, END, F1, P2, which the float copy must show when flag 0x01 is
  // passed.
  const gm_node nodes[] = {P(1), F(1), P(2), F(0), gmNode(GM_POLY_END, 0, 1.0 / 3, -2, 1e40)};
  for (const gm_node &n : nodes) gm_model_append_node(&m, &n);
  const std::string source = gmModelText(m);

  gm_floatmodel f = {};
  ASSERT_EQ(gm_floatmodel_from_model(&f, &m, 0x01), 0);
  EXPECT_EQ(gmModelText(m), source);  // the source keeps its order
  ASSERT_EQ(f.count, 4);              // the reordered copy, one filter dropped
  EXPECT_EQ(f.capacity, 4);
  EXPECT_EQ(f.nodes[1].kind, GM_POLY_END);
  // x is narrowed to float, and converted back 1.0 / 3 reads 0.333333343267441 while 1e40, beyond
  // float range, becomes inf.
  EXPECT_EQ(f.nodes[1].x, 1.0f / 3);
  EXPECT_EQ(f.nodes[3].kind, GM_POLY_POINT);

  ASSERT_EQ(gm_floatmodel_from_model(&f, &m, 0), 0);  // appends, order kept
  EXPECT_EQ(f.count, 9);
  // Flag 0 appends the five source nodes unreordered after the first four, so index 7 holds the
  // source's F0 node.
  EXPECT_EQ(f.nodes[4 + 3].kind, GM_FILTER);

  gm_model back = {};
  ASSERT_EQ(gm_floatmodel_to_model(&f, &back), 0);
  ASSERT_EQ(back.count, 9);
  EXPECT_EQ(gmNodeText(back.nodes[1]), "1003/0 (0.333333343267441,-2,inf)");
  gm_model_release(&back);

  gm_model empty = {};
  // An empty source appends nothing and still answers 0.
  EXPECT_EQ(gm_floatmodel_from_model(&f, &empty, 1), 0);
  EXPECT_EQ(f.count, 9);
  gm_floatmodel_release(&f);
  EXPECT_EQ(f.nodes, nullptr);
  EXPECT_EQ(f.capacity, 0);
}

TEST_F(GmModelOrder, FloatConversionFailureKeepsBothModels) {
  gm_model_append_node(&m, &Skin);
  gm_floatmodel f = {};
  ASSERT_EQ(gm_floatmodel_from_model(&f, &m, 0), 0);
  // A target without spare room: appending one model sizes it exactly.
  gm_model target = {}, texture = {};
  gm_model_append_node(&texture, &Tex);
  gm_model_append_model(&target, &texture);
  gm_model_release(&texture);
  // A capacity of exactly one forces the conversion into target to grow, which the failing
  // reallocator then refuses.
  ASSERT_EQ(target.capacity, 1);
  {
    struct Failing {
      static void *fail(void *, size_t) { return nullptr; }
    };
    const QbReallocFn old = qb_set_realloc_for_test(Failing::fail);
    EXPECT_EQ(gm_floatmodel_from_model(&f, &m, 1), -2);
    EXPECT_EQ(gm_floatmodel_to_model(&f, &target), -2);
    // The reallocator is restored before the checks, so a failed expectation cannot leave it
    // installed.
    qb_set_realloc_for_test(old);
  }
  EXPECT_EQ(f.count, 1);
  EXPECT_EQ(f.nodes[0].kind, GM_SKIN);
  EXPECT_EQ(shortText(target), "1993/0");
  // One "Out of memory" warning for each failed conversion.
  EXPECT_EQ(warnings(), std::vector<std::string>(2, "Out of memory"));
  gm_floatmodel_release(&f);
  gm_model_release(&target);
}

}  // namespace
