/*
 * Tests the coordinate-system functions by comparing the text of systems and points against
 * expected strings. Outputs are prefilled with filled(7) or another marker, so a text or memcmp
 * check shows whether a call wrote every element or, when it refuses, none. The cases cover init
 * from two or three axes, identity, copy, get and set, point, vector and list transforms, the
 * inverse and the product. Most expected values carry small numbers that can be traced by hand
 * through the axis and origin columns.
 */
#include <string.h>

#include "gm_cs.h"
#include "gm_testutil.h"
#include "gm_vector.h"

namespace {

class GmCs : public GmKernelTest {};

const char *kIdentity = "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)";

// Every element becomes v, so an element that a call fails to write, or writes when it should not,
// shows in the comparison.
gm_cs filled(double v) {
  gm_cs cs;
  for (auto &row : cs.m)
    for (double &e : row) e = v;
  return cs;
}

TEST_F(GmCs, InitFromAxes) {
  const gm_point o{1, 2, 3};
  const gm_vector x{2, 0, 0}, y{0, 4, 0}, z{0, 0, 5}, diag{1, 1, 0}, zero{0, 0, 0};
  // In the skewed case x = (2,0,0) and y = (1,1,0) give z = x × y = (0,0,2), normalised to
  // (0,0,1), while y is only scaled to unit length.
  struct Case {
    const char *name;
    const gm_vector *x, *y, *z;
    const char *cs;
  } cases[] = {
      {"x and z", &x, nullptr, &z, "x(1,0,0) y(0,1,0) z(0,0,1) o(1,2,3) w(0,0,0,1)"},
      {"x and y", &x, &y, nullptr, "x(1,0,0) y(0,1,0) z(0,0,1) o(1,2,3) w(0,0,0,1)"},
      {"y and z", nullptr, &y, &z, "x(1,0,0) y(0,1,0) z(0,0,1) o(1,2,3) w(0,0,0,1)"},
      // Given axes are only normalised, never made perpendicular.
      {"skewed", &x, &diag, nullptr,
       "x(1,0,0) y(0.707106781186547,0.707106781186547,0) z(0,0,1) o(1,2,3) w(0,0,0,1)"},
      // A given zero axis stays zero.
      {"zero axis", &x, &zero, &z, "x(1,0,0) y(0,0,0) z(0,0,1) o(1,2,3) w(0,0,0,1)"},
  };
  // Starting each case from sevens shows that init writes all sixteen elements, row 3 included.
  for (const Case &c : cases) {
    gm_cs cs = filled(7);
    EXPECT_EQ(gm_cs_init(&cs, &o, c.x, c.y, c.z), 0) << c.name;
    EXPECT_EQ(gmCsText(cs), c.cs) << c.name;
  }
}

// Fewer than two axes used to dereference the missing one; now refused.
TEST_F(GmCs, InitWithFewerThanTwoAxesIsRefused) {
  const gm_point o{1, 2, 3};
  const gm_vector x{1, 0, 0};
  const gm_cs before = filled(7);
  gm_cs cs = before;
  EXPECT_EQ(gm_cs_init(&cs, &o, &x, nullptr, nullptr), -1);
  EXPECT_EQ(gm_cs_init(&cs, &o, nullptr, &x, nullptr), -1);
  EXPECT_EQ(gm_cs_init(&cs, &o, nullptr, nullptr, &x), -1);
  EXPECT_EQ(gm_cs_init(&cs, &o, nullptr, nullptr, nullptr), -1);
  // Each refused call leaves cs byte for byte as it was.
  EXPECT_EQ(memcmp(&cs, &before, sizeof cs), 0);
}

TEST_F(GmCs, IdentityCopyGetSet) {
  gm_cs cs = filled(7);
  EXPECT_EQ(gm_cs_identity(&cs), 0);
  EXPECT_EQ(gmCsText(cs), kIdentity);
  gm_cs copy = filled(3);
  gm_cs_copy(&copy, &cs);
  EXPECT_EQ(gmCsText(copy), kIdentity);

  // set_x keeps (2,0,0) at length 2, since the setters do not normalise.
  const gm_vector sx{2, 0, 0}, sy{0, 0, 3}, sz{1, 1, 1};
  gm_cs_set_x(&cs, &sx);
  gm_cs_set_y(&cs, &sy);
  gm_cs_set_z(&cs, &sz);
  gm_cs_set_x(&cs, nullptr);  // nothing
  EXPECT_EQ(gmCsText(cs), "x(2,0,0) y(0,0,3) z(1,1,1) o(0,0,0) w(0,0,0,1)");

  gm_cs g = filled(0);
  g.m[0][3] = 4;
  g.m[1][3] = 5;
  g.m[2][3] = 6;
  // Only m[0][1] is set in column 1, so get_y reads (9,0,0), and get_z reads an all-zero column.
  g.m[0][1] = 9;
  gm_point out{1, 1, 1};
  gm_cs_get_origo(&g, &out);
  EXPECT_EQ(gmPointText(out), "(4,5,6)");
  gm_cs_get_y(&g, &out);
  EXPECT_EQ(gmPointText(out), "(9,0,0)");
  gm_cs_get_x(&g, nullptr);  // no out: nothing to do
  gm_cs_get_z(&g, &out);
  EXPECT_EQ(gmPointText(out), "(0,0,0)");
}

TEST_F(GmCs, TransformPointsAndVectors) {
  // A system turned 90 degrees about z and moved to (10, 0, 0).
  const gm_point o{10, 0, 0};
  const gm_vector x{0, 1, 0}, z{0, 0, 1};
  gm_cs cs;
  // The missing y becomes z × x = (0,0,1) × (0,1,0) = (-1,0,0).
  ASSERT_EQ(gm_cs_init(&cs, &o, &x, nullptr, &z), 0);
  EXPECT_EQ(gmCsText(cs), "x(0,1,0) y(-1,0,0) z(0,0,1) o(10,0,0) w(0,0,0,1)");

  gm_point p{1, 2, 3}, out;
  EXPECT_EQ(gm_point_trans_from_cs(&p, &cs, &out), 0);
  // (10,0,0) + 1·(0,1,0) + 2·(-1,0,0) + 3·(0,0,1) = (8,1,3); the vector transform below drops the
  // origin and gives (-2,1,3).
  EXPECT_EQ(gmPointText(out), "(8,1,3)");
  EXPECT_EQ(gm_point_trans_to_cs(&out, &cs, &out), 0);  // out may be the input
  EXPECT_EQ(gmPointText(out), "(1,2,3)");
  EXPECT_EQ(gm_vector_trans_from_cs(&p, &cs, &out), 0);
  EXPECT_EQ(gmPointText(out), "(-2,1,3)");
  EXPECT_EQ(gm_vector_trans_to_cs(&out, &cs, &out), 0);
  EXPECT_EQ(gmPointText(out), "(1,2,3)");

  gm_point list[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(gm_poly_trans_from_cs(list, 3, &cs), 0);
  // (1,0,0) maps to the origin plus x, (10,1,0), and (0,1,0) to the origin plus y, (9,0,0).
  EXPECT_EQ(gmPointText(list[0]) + gmPointText(list[1]) + gmPointText(list[2]),
            "(10,0,0)(10,1,0)(9,0,0)");
  EXPECT_EQ(gm_poly_trans_to_cs(list, 3, &cs), 0);
  EXPECT_EQ(gmPointText(list[1]) + gmPointText(list[2]), "(1,0,0)(0,1,0)");
  // A count of 0 or -1 leaves the list untouched.
  EXPECT_EQ(gm_poly_trans_from_cs(list, 0, &cs), 0);  // count 0: unchanged
  EXPECT_EQ(gm_poly_trans_to_cs(list, -1, &cs), 0);
  EXPECT_EQ(gmPointText(list[1]), "(1,0,0)");
}

TEST_F(GmCs, ScaledSystemNeedsTheInverse) {
  gm_cs cs;
  gm_cs_identity(&cs);
  const gm_vector sx{2, 0, 0};
  gm_cs_set_x(&cs, &sx);
  cs.m[0][3] = 1;
  const gm_point p{3, 4, 5};
  gm_point there, back;
  // With x = (2,0,0) and the origin's x at 1, "to" gives (4,4,5) and "from" then gives (9,4,5),
  // not p.
  gm_point_trans_to_cs(&p, &cs, &there);
  gm_point_trans_from_cs(&there, &cs, &back);
  EXPECT_NE(gmPointText(back), "(3,4,5)");  // "to" is only the transpose

  gm_cs inv;
  ASSERT_EQ(gm_cs_inverse(&cs, &inv), 0);
  gm_point_trans_from_cs(&p, &inv, &there);
  // The inverse has an x axis of 0.5 and an origin x of -0.5, so p's x becomes -0.5 + 0.5 · 3 = 1.
  EXPECT_EQ(gmPointText(there), "(1,4,5)");
  gm_point_trans_from_cs(&there, &cs, &back);
  EXPECT_EQ(gmPointText(back), "(3,4,5)");
}

TEST_F(GmCs, Inverse) {
  // "first column zero" has no usable pivot in column 0; in "pivot 1e-11" the pivot is below
  // kPivotMin and the rows below hold 0, so both give -1; the exchange case needs one row swap.
  struct Case {
    const char *name;
    double m[4][4];
    int rc;
  } cases[] = {
      {"first column zero", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}}, -1},
      {"all zero", {{0}}, -1},
      {"w00 zero, w10 one: rows exchanged",
       {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
       0},
      {"moved and turned", {{0, -1, 0, 10}, {1, 0, 0, 2}, {0, 0, 1, -3}, {0, 0, 0, 1}}, 0},
      {"scaled", {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0.5, 0}, {0, 0, 0, 1}}, 0},
      {"pivot 1e-11 and no row to swap",
       {{1e-11, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
       -1},
  };
  // A refused inverse must leave out as prefilled; a returned one must give the identity when
  // multiplied with the input.
  for (const Case &c : cases) {
    gm_cs in;
    memcpy(in.m, c.m, sizeof in.m);
    const gm_cs before = filled(7);
    gm_cs out = before;
    EXPECT_EQ(gm_cs_inverse(&in, &out), c.rc) << c.name;
    if (c.rc != 0) {
      EXPECT_EQ(memcmp(&out, &before, sizeof out), 0) << c.name;
      continue;
    }
    gm_cs product;
    gm_cs_multiply(&in, &out, &product);
    EXPECT_EQ(gmCsText(product), kIdentity) << c.name;
  }
  // out may be the input itself.
  gm_cs m = {{{2, 0, 0, 1}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}};
  // Inverting in place works because the elimination runs on a copy: each diagonal 2 becomes 0.5
  // and the origin x of 1 becomes -0.5.
  ASSERT_EQ(gm_cs_inverse(&m, &m), 0);
  EXPECT_EQ(gmCsText(m), "x(0.5,0,0) y(0,0.5,0) z(0,0,0.5) o(-0.5,0,0) w(0,0,0,1)");
}

TEST_F(GmCs, MultiplyNestsSystems) {
  gm_cs id, a, b, ab;
  gm_cs_identity(&id);
  const gm_point oa{10, 0, 0}, ob{0, 5, 0};
  const gm_vector ya{-1, 0, 0}, za{0, 0, 1}, xb{1, 0, 0}, zb{0, -1, 0};
  gm_cs_init(&a, &oa, nullptr, &ya, &za);
  // a gets x = y × z = (0,1,0) at origin (10,0,0); b gets y = z × x = (0,0,1) at origin (0,5,0).
  gm_cs_init(&b, &ob, &xb, nullptr, &zb);

  // The identity on either side leaves a unchanged.
  gm_cs_multiply(&a, &id, &ab);
  EXPECT_EQ(gmCsText(ab), gmCsText(a));
  gm_cs_multiply(&id, &a, &ab);
  EXPECT_EQ(gmCsText(ab), gmCsText(a));

  // A point in b's coordinates, carried through b then a, or through a b.
  gm_cs_multiply(&a, &b, &ab);
  const gm_point p{1, 2, 3};
  gm_point inA, viaBoth, direct;
  // p = (1,2,3) through b gives (1,2,2), then through a (8,1,2); the product a·b must reach the
  // same point in one step.
  gm_point_trans_from_cs(&p, &b, &inA);
  gm_point_trans_from_cs(&inA, &a, &viaBoth);
  gm_point_trans_from_cs(&p, &ab, &direct);
  EXPECT_EQ(gmPointText(direct), gmPointText(viaBoth));
  EXPECT_EQ(gmPointText(direct), "(8,1,2)");
}

}  // namespace
