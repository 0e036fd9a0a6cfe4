/*
 * Checks the plan triangulation gm_pface_triangles_xy through a small wrapper. Each face is read
 * back as three consecutive nodes of the output model, dumped as kinds 2001 to 2003 with the
 * attribute after the slash. The tests cover face order, dropped repeats and heights, orientation
 * and coverage on a concave hexagon, and the failure codes, each of which must leave the model
 * empty. They also cover a failing allocation and the common part and area of two triangle models.
 */
#include "gm_plan_triangles.h"

#include <string>
#include <vector>

#include "gm_curve_testutil.h"
#include "gm_model.h"
#include "gm_plan_internal.h"
#include "gm_plan_polygon.h"
#include "gm_testutil.h"

namespace gm_plan_triangles_test {

class GmPlanTriangles : public GmModelTest {};

using Poly = std::vector<gm_point>;

// Passes the attribute 3 and the height 0 unless a test gives others; the vector size is narrowed
// to int for the C call.
int triangulate(gm_model *m, const Poly &p, short attr = 3, double height = 0) {
  return gm_pface_triangles_xy(m, p.data(), static_cast<int>(p.size()), attr, height);
}

// The corners of face f (three nodes each) of a triangle model.
Poly face(const gm_model &m, int f) {
  Poly p;
  // Face f occupies nodes 3f to 3f+2; z is set to 0 so only the plan corners are compared.
  for (int i = 0; i < 3; ++i) p.push_back(Pt(m.nodes[3 * f + i].x, m.nodes[3 * f + i].y, 0));
  return p;
}

TEST_F(GmPlanTriangles, SquareInClippingOrder) {
  // The input heights of 9 are not kept: with four points the faces take the height argument, here
  // 0.
  ASSERT_EQ(triangulate(&out, {{0, 0, 9}, {1, 0, 9}, {1, 1, 9}, {0, 1, 9}}), 0);
  EXPECT_EQ(gmModelText(out),
            "2001/3 (1,1,0); 2002/3 (0,1,0); 2003/3 (0,0,0); "
            "2001/3 (0,0,0); 2002/3 (1,0,0); 2003/3 (1,1,0)");
}

// Exactly three points keep their own z even with height 7. Once the input has more than three
// points, even if repeats reduce it to three, every corner gets the height.
TEST_F(GmPlanTriangles, RepeatsAreDroppedAndHeightsSet) {
  struct Case {
    const char *what;
    Poly poly;
    double height;
    std::string dump;
  } cases[] = {
      {"three points keep their z",
       {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}},
       7,
       "2001/3 (0,0,1); 2002/3 (1,0,2); 2003/3 (0,1,3)"},
      {"four points, the last repeating the first",
       {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {0, 0, 1}},
       7,
       "2001/3 (0,0,7); 2002/3 (1,0,7); 2003/3 (0,1,7)"},
      {"consecutive repeats",
       {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       2,
       "2001/3 (0,0,2); 2002/3 (1,0,2); 2003/3 (0,1,2)"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(triangulate(&out, c.poly, 3, c.height), 0) << c.what;
    EXPECT_EQ(gmModelText(out), c.dump) << c.what;
  }
  // The square with a closing repeat gives the same two faces.
  ASSERT_EQ(triangulate(&out, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), 0);
  // Six nodes are two faces, as for the square without the closing repeat.
  EXPECT_EQ(out.count, 6);
}

TEST_F(GmPlanTriangles, LHexagonGivesFourFacesOutsideTheNotch) {
  // The L has area 3, and the notch square [1,2]x[1,2] lies outside it; both the given and the
  // reversed point order are run.
  const Poly ell = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  for (const Poly &poly : {ell, Poly(ell.rbegin(), ell.rend())}) {
    ASSERT_EQ(triangulate(&out, poly), 0);
    ASSERT_EQ(out.count, 12) << gmModelText(out);
    // The signed polygon area; the four face areas must add up to it, signs included, so a face
    // turned the other way would show up here.
    const double sense = gm_poly_area_xy(poly.data(), 6);
    double area = 0;
    for (int f = 0; f < 4; ++f) {
      const Poly t = face(out, f);
      area += gm_poly_area_xy(t.data(), 3);
      const gm_point notch = Pt(1.5, 1.5, 0);
      // The notch centre (1.5,1.5) must lie in no face, so no triangle spans the concave corner at
      // (1,1).
      EXPECT_EQ(gm_poly_point_inside_xy(&notch, t.data(), 3), 0) << gmModelText(out);
      // Faces keep the polygon's orientation.
      gm_vector n = Pt(0, 0, 1), p = Pt(0, 0, 1);
      gm_poly_turning_xy(t.data(), 3, &n);
      gm_poly_turning_xy(poly.data(), 6, &p);
      EXPECT_EQ(n.z, p.z);
    }
    EXPECT_NEAR(area, sense, 1e-6);
  }
}

// The bow-tie is expected to give -2 and the back-running spike -3. Fewer than three distinct
// points give -1, also when repeats and a closing repeat reduce four points to two.
TEST_F(GmPlanTriangles, FailureCodes) {
  struct Case {
    const char *what;
    Poly poly;
    int code;
  } cases[] = {
      {"bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, -2},
      {"spike straight back",
       {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {6, 2, 0}, {5, 2, 0}, {0, 2, 0}},
       -3},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, -1},
      {"two distinct points", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(triangulate(&out, c.poly), c.code) << c.what;
    // A failed triangulation must leave no nodes in the model.
    EXPECT_EQ(out.count, 0) << c.what;
  }
}

TEST_F(GmPlanTriangles, ShortMemoryIsAnErrorWithAnEmptyModel) {
  const Poly square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  {
    // The inner block ends the allocator object's life before the model and the warnings are
    // checked.
    FailingAllocator failing;
    EXPECT_EQ(triangulate(&out, square), -1);
  }
  EXPECT_EQ(out.count, 0);
  ASSERT_FALSE(warnings().empty());
  // The expected warning is the first one recorded.
  EXPECT_EQ(warnings().front(), "gmArray out of memory (1)");
}

TEST_F(GmPlanTriangles, CommonPartsOfTwoFaceModels) {
  gm_model a = {}, b = {};
  const Poly tri = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  ASSERT_EQ(triangulate(&a, tri, 5), 0);
  ASSERT_EQ(triangulate(&b, tri, 6), 0);
  // Identical triangles give back the triangle itself, and the expected dump shows the first
  // model's attribute 5, not 6.
  EXPECT_EQ(gm_triangles_unionpic_xy(&a, &b, &out), 0);
  EXPECT_EQ(gmModelText(out), "2001/5 (0,0,0); 2002/5 (2,0,0); 2003/5 (0,2,0)");
  // The common area of the right triangle with legs 2 is 2 x 2 / 2 = 2.
  EXPECT_EQ(gm_triangles_unionarea_xy(&a, &b), 2);

  // Squares [0,2] and [1,3], triangulated: the common area is 1.
  ASSERT_EQ(triangulate(&a, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 0);
  ASSERT_EQ(triangulate(&b, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}), 0);
  // The squares overlap in [1,2]x[1,2], area 1, made up from the pieces of both triangulations.
  EXPECT_NEAR(gm_triangles_unionarea_xy(&a, &b), 1, 1e-6);

  // Too few nodes, and a face of two points.
  gm_model small = {};
  // Two nodes are too few for a face, so both calls are expected to give -1, whichever argument
  // small is.
  const gm_node n1 = gmNode(2001, 0), n2 = gmNode(2003, 0, 1);
  gm_model_append_node(&small, &n1);
  gm_model_append_node(&small, &n2);
  EXPECT_EQ(gm_triangles_unionpic_xy(&a, &small, &out), -1);
  EXPECT_EQ(gm_triangles_unionarea_xy(&small, &a), -1.0);
  const gm_node n3 = gmNode(2001, 0, 5), n4 = gmNode(2003, 0, 6);
  gm_model_append_node(&small, &n3);
  gm_model_append_node(&small, &n4);
  // With four nodes, small now holds a face of two points, for which the area is expected to be
  // -9.
  EXPECT_EQ(gm_triangles_unionarea_xy(&a, &small), -9.0);
  // The three local models are released here.
  gm_model_release(&small);
  gm_model_release(&a);
  gm_model_release(&b);
}

}  // namespace gm_plan_triangles_test
