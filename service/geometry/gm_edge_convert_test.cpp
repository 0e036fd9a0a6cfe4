/*
 * Checks the edge-picture conversions, the plan projection and both bounding-box functions. Each
 * test loads node lists into the fixture's src model and compares text dumps made of kind/attr
 * (x,y,z) entries joined by "; ". The small builders make polyline nodes (the end always of type
 * 0), face nodes of type 1, and whole circle and ellipse runs, and operator+ joins lists so runs
 * can be placed in order. Most tests are tables of cases run in a loop, each failure labelled with
 * its case text. The last two tests make every allocation fail, to check what a failed conversion
 * leaves behind.
 */
#include "gm_edge_convert.h"

#include <cmath>
#include <string>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_memory.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace {

using gm_curve::kHalfPi;
using gm_curve::kPi;

class GmEdgeConvert : public GmModelTest {};

// This is sin 60 degrees. A normal (0, -kSin60, 0.5) is tilted 60 degrees from vertical, so its
// circle projects with ratio cos 60 = 0.5.
const double kSin60 = std::sqrt(0.75);

gm_node p1(short lt, double x, double y, double z = 0) {
  return gmNode(GM_POLY_START, lt, x, y, z);
}
gm_node p2(short lt, double x, double y, double z = 0) {
  return gmNode(GM_POLY_POINT, lt, x, y, z);
}
gm_node p3(double x, double y, double z = 0) { return gmNode(GM_POLY_END, 0, x, y, z); }
gm_node f1(double x, double y, double z) { return gmNode(GM_PFACE_FIRST, 1, x, y, z); }
gm_node f2(double x, double y, double z) { return gmNode(GM_PFACE_MIDDLE, 1, x, y, z); }
gm_node f3(double x, double y, double z) { return gmNode(GM_PFACE_LAST, 1, x, y, z); }

// A three-node circle run: the centre with the line type, the normal, and the radius in x.
std::vector<gm_node> circle(short lt, gm_point c, gm_vector n, double r) {
  return {gmNode(GM_CIRCLE, lt, c.x, c.y, c.z), gmNode(GM_CIRCLE_NORMAL, 0, n.x, n.y, n.z),
          gmNode(GM_CIRCLE_RADIUS, 0, r)};
}

// A four-node ellipse run; the angles node holds start s, end e and axis ratio q in x, y and z.
std::vector<gm_node> ellipse(short lt, gm_point c, gm_vector n, gm_vector a, double s, double e,
                             double q) {
  return {gmNode(GM_ELLIPSE, lt, c.x, c.y, c.z), gmNode(GM_ELLIPSE_NORMAL, 0, n.x, n.y, n.z),
          gmNode(GM_ELLIPSE_AXIS, 0, a.x, a.y, a.z), gmNode(GM_ELLIPSE_ANGLES, 0, s, e, q)};
}

// a is taken by value, so each + builds a new list.
std::vector<gm_node> operator+(std::vector<gm_node> a, const std::vector<gm_node> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tilted circles trace as follows. A normal z of 0.5 gives acos 0.5 = 60 degrees and ratio
// sin(90 - 60) = 0.5. The horizontal axis is up × normal = (0.866,0,0), normalised and scaled by
// radius 2 to (2,0,0). Turned the other way up, z -0.5 gives 120 degrees, which folds back to 60,
// and the axis flips to (-2,0,0).
TEST_F(GmEdgeConvert, PlanProjection) {
  // For a nonzero code, the loop drops the last node of model and the last entry of dump. Each
  // case can therefore state its full picture while the failing run is seen cut short.
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    // The value gm_edgepic_to_planpic must answer: 0, or -1 for a cut-off run.
    int code;
    // In the vertical circle case, up × (1,0,0) = (0,1,0). The centre is put on z 0 first, so the
    // line runs from (1,4,0) to (1,0,0), the centre ± 2 along y.
    std::string dump;
  } cases[] = {
      {"a vertical circle becomes a line of length 2r through its centre",
       circle(3, {1, 2, 3}, {1, 0, 0}, 2), 0, "1001/3 (1,4,0); 1003/0 (1,0,0)"},
      {"a circle tilted by 60 degrees becomes an ellipse of ratio 0.5",
       circle(3, {0, 0, 5}, {0, -kSin60, 0.5}, 2), 0,
       "1011/3 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,6.283185307,0.5)"},
      {"tilted the other way up: the same ratio", circle(3, {0, 0, 5}, {0, kSin60, -0.5}, 2), 0,
       "1011/3 (0,0,0); 1012/0 (0,0,1); 1013/0 (-2,0,0); 1014/0 (0,6.283185307,0.5)"},
      {"a circle in plan stays", circle(3, {1, 2, 3}, {0, 0, -1}, 2), 0,
       "1021/3 (1,2,0); 1022/0 (0,0,-1); 1023/0 (2,0,0)"},
      {"a polyline whose two points coincide in plan vanishes",
       {p1(1, 0, 0, 0), p3(0, 0, 5), gmNode(GM_COLOR, 0, 1, 2, 3)},
       0,
       "1990/0 (1,2,3)"},
      {"an inner point on the previous one is removed",
       {p1(1, 0, 0, 1), p2(2, 0, 0, 2), p3(1, 0, 3)},
       0,
       "1001/1 (0,0,0); 1003/0 (1,0,0)"},
      {"an end on the previous point removes that point",
       {p1(1, 0, 0, 1), p2(2, 1, 0, 2), p3(1, 0, 7)},
       0,
       "1001/1 (0,0,0); 1003/0 (1,0,0)"},
      {"a face of two plan vertices becomes a line",
       {f1(0, 0, 0), f2(0, 0, 1), f3(1, 0, 0)},
       0,
       "1001/1 (0,0,0); 1003/1 (1,0,0)"},
      {"a face whose last vertex falls on the one before becomes a line",
       {f1(0, 0, 0), f2(1, 0, 0), f3(1, 0, 4)},
       0,
       "1001/1 (0,0,0); 1003/1 (1,0,0)"},
      {"a face of one plan point vanishes", {f1(0, 0, 0), f2(0, 0, 1), f3(0, 0, 2)}, 0, ""},
      {"a face keeps its vertices in plan",
       {f1(0, 0, 1), f2(1, 0, 2), f3(0, 1, 3)},
       0,
       "2001/1 (0,0,0); 2002/1 (1,0,0); 2003/1 (0,1,0)"},
      {"texts and split points go to z 0, directions keep theirs",
       {gmNode(GM_TEXT_POS, 0, 1, 1, 1), gmNode(GM_TEXT_DIR, 0, 0, 1, 1),
        gmNode(GM_SPLIT_POINT, 5, 1, 1, 1)},
       0,
       "1031/0 (1,1,0); 1032/0 (0,1,1); 99/5 (1,1,0)"},
      {"an edge-on ellipse becomes the line between its plan extremes",
       ellipse(4, {0, 0, 3}, {1, 0, 0}, {0, 2, 0}, 0, 2 * kPi, 0.5), 0,
       "1001/4 (0,2,0); 1003/0 (0,-2,0)"},
      {"a tilted arc: normal up, axis horizontal, angles kept",
       ellipse(4, {0, 0, 3}, {0, -kSin60, 0.5}, {2, 0, 0}, 0, kHalfPi, 1), 0,
       "1011/4 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,1.570796327,0.5)"},
      {"a tilted arc from its rising side: the angles turn by a quarter",
       ellipse(4, {0, 0, 3}, {0, -kSin60, 0.5}, {0, 1, 2 * kSin60}, 0, kHalfPi, 1), 0,
       "1011/4 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (1.570796327,3.141592654,0.5)"},
      {"an edge-on half circle becomes its diameter",
       ellipse(4, {0, 0, 2}, {0, -1, 0}, {1, 0, 0}, 0, kPi, 1), 0,
       "1001/4 (-1,0,0); 1003/0 (1,0,0)"},
      {"an edge-on quarter arc becomes its radius",
       ellipse(4, {0, 0, 2}, {0, -1, 0}, {1, 0, 0}, 0, kHalfPi, 1), 0,
       "1001/4 (0,0,0); 1003/0 (1,0,0)"},
      {"a circle cut off by the end of the model",
       std::vector<gm_node>{p1(1, 0, 0, 5), p3(1, 0, 5)} + circle(1, {0, 0, 1}, {1, 0, 0}, 1), -1,
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1021/1 (0,0,1); 1022/0 (1,0,0); 1023/0 (1,0,0)"},
  };
  // For the edge-on half circle, the ends 0 and pi sit on both angles, so both gaps are 0 and the
  // line spans the full diameter. The quarter arc lies pi/2 from pi, and cos(pi/2) = 0, so its
  // line starts at the centre. The rising-side arc's axis lies 90 degrees from the horizontal
  // axis, so its angles move from 0..pi/2 to pi/2..pi.
  for (Case &c : cases) {
    if (c.code != 0) c.model.pop_back();  // cut the last run off
    load(c.model);
    EXPECT_EQ(gm_edgepic_to_planpic(&src), c.code) << c.what;
    std::string expected = c.dump;
    // The dropped entry is the radius node. The polyline before the circle has already been
    // projected by the time the walk stops, while the circle keeps its loaded z.
    if (c.code != 0) expected = expected.substr(0, expected.rfind(';'));
    EXPECT_EQ(gmModelTextRounded(src), expected) << c.what;
  }
}

// A full ellipse of ratio 0.5 is at or below the true-ellipse limit, so it is sampled at pi/16
// rather than kept as an ellipse.
TEST_F(GmEdgeConvert, TiltedEllipseBecomesAPlanPolyline) {
  load(ellipse(6, {0, 0, 3}, {0, -0.6, 0.8}, {2, 0, 0}, 0, 2 * kPi, 0.5));
  ASSERT_EQ(gm_edgepic_to_planpic(&src), 0);
  ASSERT_EQ(src.count, 33) << "32 steps of pi/16";
  for (int i = 0; i < src.count; ++i) {
    const short kind = i == 0 ? GM_POLY_START : i == src.count - 1 ? GM_POLY_END : GM_POLY_POINT;
    EXPECT_EQ(src.nodes[i].kind, kind);
    EXPECT_EQ(src.nodes[i].attr, kind == GM_POLY_END ? 0 : 6);
    EXPECT_EQ(src.nodes[i].z, 0);
  }
  // Node 8 sits at angle 8 · pi/16 = pi/2, the end of the minor semi-axis of length 2 · 0.5 = 1.
  // The in-plane direction at right angles to the axis (2,0,0) is (0,0.8,0.6), so in plan that end
  // reaches y 0.8.
  EXPECT_EQ(gmModelTextRounded({src.nodes + 8, 1, 1}), "1002/6 (0,0.8,0)")
      << "the minor semi-axis 1 seen at 0.8";
}

// Type 98 is removed in every case. A node's type covers the stretch leading from it, so in the
// middle-piece case the point (1,0) of type 98 becomes an end and the point (2,0) becomes a start.
TEST_F(GmEdgeConvert, RemovingALineType) {
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    std::string dump;
  } cases[] = {
      {"a middle piece: two polylines",
       {p1(1, 0, 0), p2(98, 1, 0), p2(1, 2, 0), p3(3, 0)},
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/1 (2,0,0); 1003/0 (3,0,0)"},
      {"the first piece", {p1(98, 0, 0), p2(1, 1, 0), p3(2, 0)}, "1001/1 (1,0,0); 1003/0 (2,0,0)"},
      {"the last piece", {p1(1, 0, 0), p2(98, 1, 0), p3(2, 0)}, "1001/1 (0,0,0); 1003/0 (1,0,0)"},
      {"two pieces in a row",
       {p1(1, 0, 0), p2(98, 1, 0), p2(98, 2, 0), p2(2, 3, 0), p3(4, 0)},
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/2 (3,0,0); 1003/0 (4,0,0)"},
      {"every piece", {p1(98, 0, 0), p2(98, 1, 0), p3(2, 0)}, ""},
      {"circles and ellipses of the type go whole",
       circle(98, {0, 0, 0}, {0, 0, 1}, 1) + circle(1, {0, 0, 0}, {0, 0, 1}, 2) +
           ellipse(98, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 1, 1) +
           std::vector<gm_node>{gmNode(GM_COLOR, 98, 1, 2, 3)},
       "1021/1 (0,0,0); 1022/0 (0,0,1); 1023/0 (2,0,0); 1990/98 (1,2,3)"},
  };
  for (const Case &c : cases) {
    load(c.model);
    // Only polylines, circles and ellipses are checked for the type, so the colour node of type 98
    // survives.
    gm_edgepic_remove_lines(&src, 98);
    EXPECT_EQ(gmModelText(src), c.dump) << c.what;
  }
}

// step is the degree argument, clamped to 2..45. A circle gives 360/step points plus a closing
// end, which makes 181, 9 or 37 nodes. Arcs shorter than five steps are cut into five pieces (six
// nodes), and a quarter turn at 10 degrees into nine (ten nodes).
TEST_F(GmEdgeConvert, CurvesIntoPolylines) {
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    double step;
    int nodes;
  } cases[] = {
      {"a circle at step 1 uses 2 degrees", circle(5, {0, 0, 0}, {0, 0, 1}, 1), 1, 181},
      {"a circle at step 90 uses 45 degrees", circle(5, {0, 0, 0}, {0, 0, 1}, 1), 90, 9},
      {"a circle at 10 degrees", circle(5, {0, 0, 0}, {0, 0, 1}, 1), 10, 37},
      {"a short arc is cut in five whatever the step",
       ellipse(5, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 0.1, 1), 5, 6},
      {"a short arc at 45 degrees", ellipse(5, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 0.1, 1), 45, 6},
      {"a quarter ellipse at 10 degrees",
       ellipse(5, {0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0, kHalfPi, 0.5), 10, 10},
  };
  for (const Case &c : cases) {
    load(c.model);
    ASSERT_EQ(gm_edgepic_to_polypic(&src, c.step), 0) << c.what;
    ASSERT_EQ(src.count, c.nodes) << c.what;
    for (int i = 0; i < src.count; ++i) {
      const short kind = i == 0 ? GM_POLY_START : i == src.count - 1 ? GM_POLY_END : GM_POLY_POINT;
      // Every node, including the end, must carry the curve's type 5; the first seven characters
      // cover the kind, the slash, the type and the space.
      EXPECT_EQ(gmNodeText(src.nodes[i]).substr(0, 7), std::to_string(kind) + "/5 ") << c.what;
    }
  }
}

// At step 90, clamped to 45, the circle of radius 1 around (1,1) gives eight points starting at
// (0,1), then an end back at (0,1). The colour node and the polyline keep their places around it.
TEST_F(GmEdgeConvert, PolylinesReplaceCurvesInPlace) {
  load(std::vector<gm_node>{gmNode(GM_COLOR, 0, 1, 2, 3)} + circle(7, {1, 1, 0}, {0, 0, 1}, 1) +
       std::vector<gm_node>{p1(2, 0, 0), p3(1, 0)} + circle(7, {1, 1, 0}, {0, 0, 1}, 1));
  // The radius node stays in storage but past count, so this run is copied as two bare nodes.
  src.count -= 1;  // the last circle cut off: stepped over
  ASSERT_EQ(gm_edgepic_to_polypic(&src, 90), 0);
  EXPECT_EQ(
      gmModelTextRounded(src),
      "1990/0 (1,2,3); 1001/7 (0,1,0); 1002/7 (0.292893219,0.292893219,0); 1002/7 (1,0,0); "
      "1002/7 (1.707106781,0.292893219,0); 1002/7 (2,1,0); 1002/7 (1.707106781,1.707106781,0); "
      "1002/7 (1,2,0); 1002/7 (0.292893219,1.707106781,0); 1003/7 (0,1,0); "
      "1001/2 (0,0,0); 1003/0 (1,0,0); 1021/7 (1,1,0); 1022/0 (0,0,1)");
}

// In every expected dump the type-98 pieces come first. A point where the type changes appears in
// both halves, as the end of one stretch and the start of the next.
TEST_F(GmEdgeConvert, HiddenLinesFirst) {
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    std::string dump;
  } cases[] = {
      {"a polyline with a hidden middle piece",
       {p1(1, 0, 0), p2(98, 1, 0), p2(1, 2, 0), p3(3, 0)},
       "1001/98 (1,0,0); 1003/0 (2,0,0); 1001/1 (0,0,0); 1003/0 (1,0,0); 1001/1 (2,0,0); "
       "1003/0 (3,0,0)"},
      {"a polyline starting hidden",
       {p1(98, 0, 0), p2(2, 1, 0), p3(2, 0)},
       "1001/98 (0,0,0); 1003/0 (1,0,0); 1001/2 (1,0,0); 1003/0 (2,0,0)"},
      {"circles go whole; other nodes keep their order",
       std::vector<gm_node>{gmNode(GM_COLOR, 0, 1, 2, 3), p1(1, 0, 0), p3(1, 0)} +
           circle(98, {0, 0, 0}, {0, 0, 1}, 1) + circle(4, {0, 0, 0}, {0, 0, 1}, 2),
       "1021/98 (0,0,0); 1022/0 (0,0,1); 1023/0 (1,0,0); 1990/0 (1,2,3); 1001/1 (0,0,0); "
       "1003/0 (1,0,0); 1021/4 (0,0,0); 1022/0 (0,0,1); 1023/0 (2,0,0)"},
  };
  for (const Case &c : cases) {
    load(c.model);
    gm_edgepic_order_by_hidden(&src);
    EXPECT_EQ(gmModelText(src), c.dump) << c.what;
  }
}

// A polyline broken by a colour node, a polyline without an end, and a circle run of one node each
// make the split fail, so the text must stay the same.
TEST_F(GmEdgeConvert, MalformedPicturesAreNotReordered) {
  const std::vector<std::vector<gm_node>> models = {
      {p1(98, 0, 0), gmNode(GM_COLOR, 0), p3(1, 0)},
      {p1(98, 0, 0), p2(1, 1, 0)},
      std::vector<gm_node>{p1(98, 0, 0), p3(1, 0)} +
          std::vector<gm_node>{circle(1, {0, 0, 0}, {0, 0, 1}, 1)[0]},
  };
  for (const auto &model : models) {
    load(model);
    const std::string before = gmModelText(src);
    gm_edgepic_order_by_hidden(&src);
    EXPECT_EQ(gmModelText(src), before);
  }
}

// lo and hi start at 9, so the last case shows that when nothing counts the corners are left
// untouched.
TEST_F(GmEdgeConvert, BoundingBoxes) {
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    std::string box;
  } cases[] = {
      {"polyline points; the face-model box is not counted",
       {gmNode(GM_BBOX_MIN, 0, -9, -9, -9), p1(1, 1, 2, 3), p3(-1, 5, 0),
        gmNode(GM_BBOX_MAX, 0, 9, 9, 9)},
       "(-1,2,0) (1,5,3)"},
      {"points of faces, meshes, surfaces, curves, connections",
       {f1(1, 0, 0), gmNode(GM_MESH_FIRST, 0, 0, 2, 0), gmNode(GM_SURFACE_POINT, 0, 0, 0, 3),
        gmNode(GM_CURVE_START, 0, -1, 0, 0), gmNode(GM_CONNPOINT, 0, 0, -2, 0),
        gmNode(1500, 0, 0, 0, -3), gmNode(GM_CONNPOINT_DIR, 0, 50, 50, 50)},
       "(-1,-2,-3) (1,2,3)"},
      {"circle in plan", circle(1, {1, 1, 1}, {0, 0, 1}, 1), "(0,0,1) (2,2,1)"},
      {"circle across y", circle(1, {1, 1, 1}, {0, -1, 0}, 1), "(0,1,0) (2,1,2)"},
      {"circle across x", circle(1, {1, 1, 1}, {1, 0, 0}, 1), "(1,0,0) (1,2,2)"},
      {"tilted circle: its 24 points", circle(1, {0, 0, 0}, {0, -0.6, 0.8}, 1),
       "(-1,-0.8,-0.6) (1,0.8,0.6)"},
      {"ellipse", ellipse(1, {0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0, 2 * kPi, 0.5),
       "(-2,-1,0) (2,1,0)"},
      {"centred text line",
       {gmNode(GM_TEXTLINE_POS, 0, 0, 0, 0), gmNode(GM_TEXTLINE_DIR, 0, 10, 0, 0),
        gmNode(GM_TEXTLINE_UP, 0, 0, 2, 0), gmNode(GM_TEXTLINE_RGB, 0),
        gmNode(GM_TEXTLINE_FONT, 0x01)},
       "(-5,-0.5,0) (5,1.5,0)"},
      {"right and top aligned text line",
       {gmNode(GM_TEXTLINE_POS, 0, 0, 0, 0), gmNode(GM_TEXTLINE_DIR, 0, 10, 0, 0),
        gmNode(GM_TEXTLINE_UP, 0, 0, 2, 0), gmNode(GM_TEXTLINE_RGB, 0),
        gmNode(GM_TEXTLINE_FONT, 0x12)},
       "(-10,-2,0) (0,0,0)"},
      {"external reference",
       {gmNode(GM_XREF, 0, 100, 100, 100), gmNode(GM_XREF_POINT, 0, 1, 1, 1),
        gmNode(GM_XREF_XDIR, 0, 2, 0, 0), gmNode(GM_XREF_YDIR, 0, 0, 3, 0)},
       "(1,1,1) (3,4,1)"},
      {"runs cut off count nothing",
       {p1(1, 0, 0), p3(1, 1), gmNode(GM_CIRCLE, 0, 50, 50, 50),
        gmNode(GM_CIRCLE_NORMAL, 0, 0, 0, 1)},
       "(0,0,0) (1,1,0)"},
      {"nothing that counts", {gmNode(GM_COLOR, 0, 5, 5, 5)}, "(9,9,9) (9,9,9)"},
  };
  for (const Case &c : cases) {
    load(c.model);
    gm_point lo = {9, 9, 9}, hi = {9, 9, 9};
    EXPECT_EQ(gm_model_get_bounding_box(&src, &lo, &hi), 0) << c.what;
    gm_model box = {};
    // Two kind-0 nodes only carry the corners so the rounded dump can format them. The substrings
    // take the first entry's point and the last token.
    gm_node corners[2] = {gmNode(0, 0, lo.x, lo.y, lo.z), gmNode(0, 0, hi.x, hi.y, hi.z)};
    box.nodes = corners;
    box.count = box.capacity = 2;
    const std::string text = gmModelTextRounded(box);  // "0/0 (..); 0/0 (..)"
    EXPECT_EQ(text.substr(4, text.find(';') - 4) + " " + text.substr(text.rfind(' ') + 1), c.box)
        << c.what;
    gm_point lo2 = {9, 9, 9}, hi2 = {9, 9, 9};
    // The edge-picture box must agree with the model box in every case.
    gm_edgepic_get_bounding_box(&src, &lo2, &hi2);
    EXPECT_EQ(gmPointText(lo2) + gmPointText(hi2), gmPointText(lo) + gmPointText(hi)) << c.what;
  }
  // After release the model is empty; the call still answers 0 and leaves the corners alone.
  gm_model_release(&src);
  gm_point lo = {9, 9, 9}, hi = {9, 9, 9};
  EXPECT_EQ(gm_model_get_bounding_box(&src, &lo, &hi), 0) << "empty model";
  EXPECT_EQ(gmPointText(lo) + gmPointText(hi), "(9,9,9)(9,9,9)");
}

}  // namespace

namespace {

// Answers null for every request, so every growth fails.
void *failingRealloc(void *, size_t) { return nullptr; }

// Both conversions that rebuild the picture apart leave it as it was when
// memory runs out.
TEST_F(GmEdgeConvert, OutOfMemoryLeavesThePictureAsItWas) {
  load(std::vector<gm_node>{p1(98, 0, 0), p2(1, 1, 0), p3(2, 0)} +
       circle(5, {0, 0, 0}, {0, 0, 1}, 1));
  const std::string before = gmModelText(src);
  qb_set_realloc_for_test(failingRealloc);
  // The result is built apart, so -2 must come with the loaded text unchanged.
  EXPECT_EQ(gm_edgepic_to_polypic(&src, 10), -2);
  EXPECT_EQ(gmModelText(src), before);
  // The split into two models fails as well, and the picture keeps its order.
  gm_edgepic_order_by_hidden(&src);
  EXPECT_EQ(gmModelText(src), before);
  // Reset before ASSERT_FALSE, so that an early return cannot leave the failing allocator
  // installed.
  qb_set_realloc_for_test(nullptr);
  ASSERT_FALSE(warnings().empty());
  EXPECT_EQ(warnings()[0], "Out of memory");
}

// The projection works in place, so nodes before the failing run are already projected. The
// polyline keeps z 0, while the circle, whose conversion needs one more node, stays exactly as
// loaded.
TEST_F(GmEdgeConvert, OutOfMemoryLeavesNoCircleHalfConverted) {
  load(std::vector<gm_node>{p1(1, 0, 0, 5), p3(1, 0, 5)} +
       circle(3, {0, 0, 5}, {0, -kSin60, 0.5}, 2));
  gm_model exact = {};
  // Because of this, reserving one more node for the circle's angles has to grow the model, and
  // that growth fails.
  gm_model_append_model(&exact, &src);  // no spare room
  qb_set_realloc_for_test(failingRealloc);
  EXPECT_EQ(gm_edgepic_to_planpic(&exact), -2);
  qb_set_realloc_for_test(nullptr);
  EXPECT_EQ(gmModelTextRounded(exact),
            "1001/1 (0,0,0); 1003/0 (1,0,0); 1021/3 (0,0,5); 1022/0 (0,-0.866025404,0.5); "
            "1023/0 (2,0,0)");
  gm_model_release(&exact);
}

}  // namespace
