/*
 * Tests the curve constructors and the curve, ellipse and DXF-polyline handlers by loading node
 * runs, calling a handler, and comparing its return code, the index it leaves and a text dump of
 * the output model. Each dump entry is kind/attr and point: 1001 to 1003 are a polyline's start,
 * points and end (a line is just a start and an end), 1011 to 1014 the four nodes of an arc or
 * ellipse, 2001 to 2003 a face, and 2070 to 2074 the curve header, start, point, arc and end.
 */
#include "gm_curves.h"

#include <string>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace {

class GmCurves : public GmModelTest {
 protected:
  // The builders' call: the index one past the curve's first node.
  int edgepic(int start, bool as_face = false) {
    // The builders pass the index one past the curve's first node, so the index the cases expect
    // is what gm_curve_edgepic leaves after starting from there.
    index = start + 1;
    // With min_length 1e-5 only coincident points count as too short.
    return gm_curve_edgepic(&src, &index, &out, gm_curve::kDefaultStep, as_face, 1e-5, start);
  }
  int index = 0;
};

// Node makers: hdr is the header with its flags; cs, cp and ce take a line type and a point in the
// z = 0 plane; ca is an arc point with line type 0.
gm_node hdr(int flags) { return gmNode(GM_CURVE, static_cast<short>(flags)); }
gm_node cs(short lt, double x, double y) { return gmNode(GM_CURVE_START, lt, x, y, 0); }
gm_node cp(short lt, double x, double y) { return gmNode(GM_CURVE_POINT, lt, x, y, 0); }
gm_node ca(double x, double y) { return gmNode(GM_CURVE_ARC, 0, x, y, 0); }
gm_node ce(short lt, double x, double y) { return gmNode(GM_CURVE_END, lt, x, y, 0); }

TEST_F(GmCurves, ConstructorsAsNodeDumps) {
  const gm_point a = {1, 2, 3}, b = {4, 5, 6};
  EXPECT_EQ(gm_curve_startpoint(&out, 2, &a, 0x01), 0);
  // The reservation happens before the first append, so the capacity is exactly four after the
  // first call.
  EXPECT_EQ(out.capacity, 4) << "room for four nodes reserved first";
  EXPECT_EQ(gm_curve_midpoint(&out, 3, &b), 0);
  EXPECT_EQ(gm_curve_arcpoint(&out, 4, &a), 0);
  EXPECT_EQ(gm_curve_endpoint(&out, 5, &b), 0);
  // The header is written with its flags as attr and a zero point.
  EXPECT_EQ(gmModelText(out),
            "2070/1 (0,0,0); 2071/2 (1,2,3); 2072/3 (4,5,6); 2073/4 (1,2,3); 2074/5 (4,5,6)");
  // A null point is refused before anything is appended.
  EXPECT_EQ(gm_curve_endpoint(&out, 5, nullptr), -1);
}

TEST_F(GmCurves, EdgePictures) {
  struct Case {
    const char *what;
    std::vector<gm_node> run;
    // index is where the handler leaves *index: one past the end node on success, otherwise the
    // node where the run broke.
    int code, index;
    std::string dump;
  } cases[] = {
      {"closed in piece mode: line types follow the points",
       {hdr(0x01), cs(1, 0, 0), cp(2, 1, 0), ce(3, 1, 1)},
       0,
       4,
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/2 (1,0,0); 1003/0 (1,1,0); 1001/3 (1,1,0); "
       "1003/0 (0,0,0)"},
      {"open, without header",
       {cs(1, 0, 0), cp(2, 1, 0), ce(3, 1, 1)},
       0,
       3,
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/2 (1,0,0); 1003/0 (1,1,0)"},
      {"closed polyline mode: one polyline, no closing piece",
       {hdr(0x03), cs(1, 0, 0), cp(2, 1, 0), ce(3, 1, 1)},
       0,
       4,
       "1001/1 (0,0,0); 1002/1 (1,0,0); 1003/768 (1,1,0)"},
      {"an end on the point before still ends and closes the curve",
       {hdr(0x01), cs(1, 0, 0), cp(2, 1, 0), cp(3, 1, 1), ce(4, 1, 1)},
       0,
       5,
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/2 (1,0,0); 1003/0 (1,1,0); 1001/3 (1,1,0); "
       "1003/0 (0,0,0)"},
      {"a closed curve ending at its start gets no closing line",
       {hdr(0x01), cs(1, 0, 0), cp(2, 1, 0), ce(3, 0, 0)},
       0,
       4,
       "1001/1 (0,0,0); 1003/0 (1,0,0); 1001/2 (1,0,0); 1003/0 (0,0,0)"},
      {"arc point: an arc with the line type before it",
       {cs(4, 1, 0), ca(0, 1), ce(7, -1, 0)},
       0,
       3,
       "1011/4 (0,0,0); 1012/0 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,3.141592654,1)"},
      {"the piece after an arc keeps the line type",
       {cs(4, 1, 0), ca(0, 1), cp(7, -1, 0), ce(8, -1, -1)},
       0,
       4,
       "1011/4 (0,0,0); 1012/0 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,3.141592654,1); "
       "1001/4 (-1,0,0); 1003/0 (-1,-1,0)"},
      {"an arc whose solver fails draws nothing",
       {cs(4, 0, 0), ca(1, 0), cp(5, 2, 0), ce(6, 2, 1)},
       0,
       4,
       "1001/4 (2,0,0); 1003/0 (2,1,0)"},
      {"an arc point on the point after it gives a line",
       {cs(4, 0, 0), ca(1, 0), ce(6, 1, 0)},
       0,
       3,
       "1001/4 (0,0,0); 1003/0 (1,0,0)"},
      {"a start that is no 2071", {hdr(0), cp(1, 0, 0), ce(1, 1, 0)}, -1, 1, ""},
      {"an arc point as the last node",
       {cs(1, 0, 0), cp(1, 1, 0), ca(2, 1)},
       -1,
       3,
       "1001/1 (0,0,0); 1003/0 (1,0,0)"},
      {"an arc point followed by another kind",
       {cs(1, 0, 0), ca(1, 1), gmNode(GM_POLY_START, 0, 5, 5, 0)},
       -1,
       2,
       ""},
      {"no end before another kind",
       {cs(1, 0, 0), cp(1, 1, 0), gmNode(GM_COLOR, 0), ce(1, 2, 0)},
       -1,
       2,
       "1001/1 (0,0,0); 1003/0 (1,0,0)"},
      {"polyline mode of two points", {hdr(0x02), cs(1, 0, 0), ce(1, 1, 0)}, -1, 3, ""},
  };
  // In the closed piece-mode case the pieces are (0,0)-(1,0) with type 1, (1,0)-(1,1) with type 2
  // and the closing (1,1)-(0,0) with type 3, the end node's type; index 4 is one past the end.
  for (const Case &c : cases) {
    load(c.run);
    // In the failing-solver case (0,0), (1,0) and (2,0) lie on one line, so the arc is dropped, p
    // moves to (2,0) and only the last piece is drawn, still with type 4.
    EXPECT_EQ(edgepic(0), c.code) << c.what;
    // A missing start node is refused before any scan, so index keeps the 1 set by edgepic;
    // polyline mode with two points returns -1 with index 3, because collectCurve had already
    // passed the end.
    EXPECT_EQ(index, c.index) << c.what;
    // The rounded dump lets the arc entries, such as π, be compared as text.
    EXPECT_EQ(gmModelTextRounded(out), c.dump) << c.what;
  }
}

TEST_F(GmCurves, PolylineModeAsFaces) {
  // Three points give a single face, which takes line type 6 from the start node rather than the 1
  // of the later points.
  load({hdr(0x02), cs(6, 0, 0), cp(1, 1, 0), ce(1, 0, 1)});
  EXPECT_EQ(edgepic(0, true), 0);
  EXPECT_EQ(gmModelText(out), "2001/6 (0,0,0); 2002/6 (1,0,0); 2003/6 (0,1,0)");
}

TEST_F(GmCurves, CurveStartsLaterInTheModel) {
  // The curve begins at node 1, after a color node; the layer node after the end is left to the
  // caller, so index stops at 3.
  load({gmNode(GM_COLOR, 0, 1, 2, 3), cs(1, 0, 0), ce(2, 1, 0), gmNode(GM_LAYER, 3)});
  EXPECT_EQ(edgepic(1), 0);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(gmModelText(out), "1001/1 (0,0,0); 1003/0 (1,0,0)");
  index = 0;
  // Start 4 equals the node count and is refused before the step is used.
  EXPECT_EQ(gm_curve_edgepic(&src, &index, &out, 0, 0, 1e-5, 4), -1) << "start beyond the end";
}

TEST_F(GmCurves, PointsOfACurve) {
  // A half circle at the default step: the 9 points of the 22.5-degree table.
  load({hdr(0x02), cs(1, 1, 0), ca(0, 1), ce(1, -1, 0), gmNode(GM_LAYER, 1)});
  // pts starts as a live two-point block, so gm_curve_points must release it before handing back
  // the new list.
  gm_point *pts = gm_poly_alloc(2);
  int count = -1;
  short flags = -1;
  int i = 0;
  ASSERT_EQ(gm_curve_points(&src, &i, gm_curve::kDefaultStep, &pts, &count, &flags), 1);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(flags, 2);
  ASSERT_EQ(count, 9);
  EXPECT_EQ(gmPointText(pts[0]), "(1,0,0)");
  EXPECT_EQ(gmPointText(pts[4]), "(0,1,0)") << "the arc point itself is not repeated";
  EXPECT_EQ(gmPointText(pts[8]), "(-1,0,0)");

  // Failures free the list.
  load({cs(1, 0, 0), cp(1, 1, 0)});
  i = 0;
  EXPECT_EQ(gm_curve_points(&src, &i, 0, &pts, &count, &flags), 0) << "fewer than 3 nodes";
  // Only two nodes remain, so the index moves just one past the start.
  EXPECT_EQ(i, 1);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(count, 0);
  load({cs(1, 0, 0), cp(1, 1, 0), cp(1, 2, 0)});
  i = 0;
  EXPECT_EQ(gm_curve_points(&src, &i, 0, &pts, &count, &flags), 0) << "no end";
  // With no end node the index stops at 3, the model's end.
  EXPECT_EQ(i, 3);
  load({cp(1, 0, 0), cp(1, 1, 0), ce(1, 2, 0)});
  i = 0;
  EXPECT_EQ(gm_curve_points(&src, &i, 0, &pts, &count, &flags), 0) << "no start";
  // Node 0 is no start node, so the index moves one past it.
  EXPECT_EQ(i, 1);
  gm_poly_release(pts);
}

// The normal is +z; bit 0 of its attr selects conversion to points.
gm_node ellipseNormal(int flags) {
  return gmNode(GM_ELLIPSE_NORMAL, static_cast<short>(flags), 0, 0, 1);
}

TEST_F(GmCurves, EllipseHandler) {
  // The centre is at the origin with line type 5, the axis ends at (2,0,0), and the fourth node
  // carries 0, π/2 and 0.5.
  const gm_node centre = gmNode(GM_ELLIPSE, 5, 0, 0, 0), axis = gmNode(GM_ELLIPSE_AXIS, 0, 2, 0, 0),
                quarter = gmNode(GM_ELLIPSE_ANGLES, 0, 0, gm_curve::kHalfPi, 0.5);
  struct Case {
    const char *what;
    int flags;
    bool as_face;
    std::string dump;
  } cases[] = {
      {"copied unchanged", 0, false,
       "1011/5 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,1.570796327,0.5)"},
      {"as a polyline", 1, false,
       "1001/5 (2,0,0); 1002/5 (1.847759065,0.382683432,0); 1002/5 (1.414213562,0.707106781,0); "
       "1002/5 (0.765366865,0.923879533,0); 1003/768 (0,1,0)"},
      {"as a fan", 1, true,
       "2001/5 (2,0,0); 2002/99 (1.847759065,0.382683432,0); 2003/99 (0,0,0); "
       "2001/5 (1.847759065,0.382683432,0); 2002/99 (1.414213562,0.707106781,0); 2003/99 (0,0,0); "
       "2001/5 (1.414213562,0.707106781,0); 2002/99 (0.765366865,0.923879533,0); 2003/99 (0,0,0); "
       "2001/5 (0.765366865,0.923879533,0); 2002/99 (0,1,0); 2003/99 (0,0,0); "
       "2001/5 (0,1,0); 2002/99 (2,0,0); 2003/99 (0,0,0)"},
  };
  // With flags 1 the quarter runs from (2,0,0) to (0,1,0) in five points; the fan gives one face
  // per pair of neighbouring points plus one from the last point back to the first, each with the
  // centre as third corner.
  for (const Case &c : cases) {
    load({gmNode(GM_COLOR, 0), centre, ellipseNormal(c.flags), axis, quarter});
    // Here the index starts at the ellipse's first node, not one past it, and the handler adds 4.
    index = 1;
    EXPECT_EQ(gm_ellipse_edgepic(&src, &index, &out, gm_curve::kDefaultStep, c.as_face, 1), 0)
        << c.what;
    EXPECT_EQ(index, 5) << c.what;
    EXPECT_EQ(gmModelTextRounded(out), c.dump) << c.what;
  }
  index = 1;
  // With a null output the handler returns 0 after moving the index.
  EXPECT_EQ(gm_ellipse_edgepic(&src, &index, nullptr, 0, 0, 1), 0) << "no output: only the index";
  EXPECT_EQ(index, 5);
}

TEST_F(GmCurves, PolylinesOfTheDxfModel) {
  // A triangle whose end node repeats the start point; the layer node after it is not part of the
  // run.
  const std::vector<gm_node> triangle = {
      gmNode(GM_POLY_START, 3, 0, 0, 0), gmNode(GM_POLY_POINT, 3, 1, 0, 0),
      gmNode(GM_POLY_POINT, 3, 0, 1, 0), gmNode(GM_POLY_END, 0x200, 0, 0, 0), gmNode(GM_LAYER, 1)};
  struct Case {
    const char *what;
    short endFlags;
    bool as_face;
    std::string dump;
  } cases[] = {
      {"copied", 0x200, false, "1001/3 (0,0,0); 1002/3 (1,0,0); 1002/3 (0,1,0); 1003/512 (0,0,0)"},
      {"unfilled stays a polyline as faces", 0, true,
       "1001/3 (0,0,0); 1002/3 (1,0,0); 1002/3 (0,1,0); 1003/0 (0,0,0)"},
      {"filled becomes faces", 0x200, true, "2001/3 (0,0,0); 2002/3 (1,0,0); 2003/3 (0,1,0)"},
  };
  for (const Case &c : cases) {
    load(triangle);
    // Only the end node's attr changes between cases; bit 0x200 is what allows faces.
    src.nodes[3].attr = c.endFlags;
    index = 0;
    EXPECT_EQ(gm_poly_dxfmodel(&src, &index, &out, c.as_face), 0) << c.what;
    // Index 4 is one past the end node, leaving the layer node for the caller.
    EXPECT_EQ(index, 4) << c.what;
    EXPECT_EQ(gmModelText(out), c.dump) << c.what;
  }
  load({gmNode(GM_POLY_START, 3, 0, 0, 0), gmNode(GM_POLY_POINT, 3, 1, 0, 0), gmNode(GM_LAYER, 1)});
  index = 0;
  // Without an end node nothing is written and the index jumps to the node count, 3.
  EXPECT_EQ(gm_poly_dxfmodel(&src, &index, &out, 1), -1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(out.count, 0);
}

}  // namespace
