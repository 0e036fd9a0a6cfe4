/*
 * Tests CGmModel over the kernel's gm_model record. The fixture builds expected models with the
 * kernel's own append function, and compares results as node text ("kind/attr (x,y,z)") or point
 * text. Most tests check two things: that a class method gives the same nodes as the matching
 * kernel call or hand-built model, and that a failing call clears or keeps its output as stated.
 * The areas covered are copying, index access, raw payloads, derived pictures, view queries,
 * boxes, curves, transforms, the path (cup) methods and plan polygons.
 */
#include "CGmModel.h"

#include <cmath>
#include <string>

#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_testutil.h"

namespace gm_class_model_test {

// Adds only static helpers to the kernel test fixture; each test builds its own models, so no
// state is shared between tests.
class GmClassModel : public GmKernelTest {
 protected:
  // A model of the given nodes.
  static CGmModel modelOf(const std::vector<gm_node> &nodes) {
    CGmModel m;
    // Appends through the kernel function, not CGmModel's own appendNode, so an expected model
    // does not depend on the class methods under test.
    for (const gm_node &n : nodes) gm_model_append_node(&m, &n);
    return m;
  }
  // Turns braced {x, y, z} literals into a CGmPointArray, so a test can write a polyline inline.
  static CGmPointArray pointsOf(const std::vector<gm_point> &points) {
    CGmPointArray a;
    for (const gm_point &p : points) a.append(CGmPoint(p.x, p.y, p.z));
    return a;
  }
  static std::string text(const CGmPointArray &a) {
    // Gives strings such as "(0,0,0) (4,0,0)", which lets two point arrays be compared in one
    // EXPECT_EQ.
    return gmPointsText(a.arrayPtr(), a.length());
  }
};

// Two lines of two nodes each: a 1001 start node (attr 1 or 2) and a 1003 end node (attr 0). They
// run from (0,0,0) to (10,0,0) and from (0,5,0) to (10,5,0), giving four nodes whose box is
// (0,0,0)-(10,5,0).
const std::vector<gm_node> kTwoLines = {gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 10, 0, 0),
                                        gmNode(1001, 2, 0, 5, 0), gmNode(1003, 0, 10, 5, 0)};

TEST_F(GmClassModel, CopiesAreDeepAndSelfAssignmentKeepsTheNodes) {
  const CGmModel empty;
  // Copying an empty model must not allocate: the copy's node pointer stays null.
  const CGmModel emptyCopy(empty);
  EXPECT_EQ(nullptr, emptyCopy.nodes);
  EXPECT_TRUE(emptyCopy.isEmpty());

  CGmModel a = modelOf(kTwoLines);
  CGmModel b(a);
  // Writing through the copy's node array must leave the original at 0, so the copy owns its own
  // nodes.
  b.nodes[0].x = 7;
  EXPECT_EQ(0, a.nodes[0].x);

  CGmModel &self = a;
  // Self-assignment and self-copy must keep the four nodes; the text is compared with a freshly
  // built kTwoLines.
  a = self;
  EXPECT_TRUE(a.copyModeldataFrom(self));
  EXPECT_EQ(gmModelText(modelOf(kTwoLines)), gmModelText(a));
  EXPECT_TRUE(a.appendModeldataFrom(self));  // doubles
  EXPECT_EQ(8, a.count);

  // The raw record starts with one stale node, so equal text after copyModeldataTo shows the copy
  // replaced the target's nodes instead of adding to them.
  gm_model raw = {nullptr, 0, 0};
  const gm_node stale = gmNode(1021, 1);
  gm_model_append_node(&raw, &stale);
  EXPECT_TRUE(b.copyModeldataTo(&raw));
  EXPECT_EQ(gmModelText(b), gmModelText(raw));
  // Appending b's four nodes to the four copied ones gives 8; assigning from the raw pointer then
  // gives b those 8.
  EXPECT_TRUE(b.appendModeldataTo(&raw));
  EXPECT_EQ(8, raw.count);
  b = &raw;
  EXPECT_EQ(8, b.count);
  gm_model_release(&raw);

  // reset drops the storage itself, not just the count: the pointer goes back to null and the
  // capacity to 0.
  b.reset();
  EXPECT_EQ(nullptr, b.nodes);
  EXPECT_EQ(0, b.capacity);
}

TEST_F(GmClassModel, NodeAccessByIndex) {
  CGmModel m = modelOf(kTwoLines);
  CGmNode node;
  ASSERT_TRUE(m.getNodeAt(2, node));
  EXPECT_EQ("1001/2 (0,5,0)", gmNodeText(node));
  // The node is filled with non-zero values first, so the zero text after the failed lookup shows
  // that a miss clears the output node.
  node.set(1002, 9, CGmPoint(1, 1, 1));
  EXPECT_FALSE(m.getNodeAt(4, node));
  EXPECT_EQ("0/0 (0,0,0)", gmNodeText(node));
  ASSERT_TRUE(m.getLastNode(node));
  EXPECT_EQ("1003/0 (10,5,0)", gmNodeText(node));

  node.set(1002, 7, CGmPoint(5, 5, 0));
  EXPECT_TRUE(m.updateNodeAt(1, node));
  EXPECT_FALSE(m.updateNodeAt(-1, node));
  // Inserting at 0 shifts all nodes up one place, giving a count of 5.
  EXPECT_TRUE(m.insertNodeAt(0, node));
  EXPECT_EQ("1002/7 (5,5,0)", gmNodeText(m.nodes[0]));

  // Deleting the last node only lowers the count.
  const int capacity = m.capacity;
  // After the insert the count is 5, so the last index is 4.
  EXPECT_TRUE(m.deleteNodeAt(m.count - 1));
  EXPECT_EQ(4, m.count);
  EXPECT_EQ(capacity, m.capacity);
  // The count is now 4, so index 4 is one past the end and must fail.
  EXPECT_FALSE(m.deleteNodeAt(4));

  CGmModel none;
  // On an empty model, reading or updating the last node fails.
  EXPECT_FALSE(none.getLastNode(node));
  EXPECT_FALSE(none.updateLastNode(node));
  // After one append, updateLastNode works, and with a default node it leaves a single all-zero
  // node.
  EXPECT_TRUE(none.appendNode(node));
  EXPECT_TRUE(none.updateLastNode(CGmNode()));
  EXPECT_EQ("0/0 (0,0,0)", gmModelText(none));
}

// The raw payload takes up to all 24 data bytes, as CGmNode::set does.
TEST_F(GmClassModel, RawPayloadOfUpTo24Bytes) {
  // The input bytes are 1..25, so each stored byte shows how many input bytes were kept.
  unsigned char bytes[25];
  for (int i = 0; i < 25; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
  CGmModel m;
  EXPECT_TRUE(m.appendNode(1034, 3, bytes, 23));
  EXPECT_TRUE(m.appendNode(1034, 3, bytes, 24));
  // A model-level append rejects 25 bytes, while CGmNode::set alone would cut them to 24.
  EXPECT_FALSE(m.appendNode(1034, 3, bytes, 25));
  EXPECT_TRUE(m.appendNode(1034, 3, nullptr, 0));
  ASSERT_EQ(3, m.count);
  // The 23-byte node ends in a zero where the 24-byte node holds 0x18, input value 24; the null/0
  // node stays zero.
  EXPECT_EQ("15 16 17 00", gmNodeBytes(m.nodes[0], 24, 4));
  EXPECT_EQ("15 16 17 18", gmNodeBytes(m.nodes[1], 24, 4));
  EXPECT_EQ("00 00 00 00", gmNodeBytes(m.nodes[2], 4, 4));

  // The vector overload stores the vector's components as the node's x, y, z.
  EXPECT_TRUE(m.appendNode(1022, 1, CGmVector(0, 0, 1)));
  EXPECT_EQ("1022/1 (0,0,1)", gmNodeText(m.nodes[3]));
}

TEST_F(GmClassModel, DerivedModelsReplaceTheNodes) {
  CGmModel m = modelOf({gmNode(1021, 3, 0, 0, 0), gmNode(1022, 0, 0, 0, 1),
                        gmNode(1023, 0, 2, 0, 0)});
  CGmModel direct(m);
  // The kernel call gets 5.729577951308233, which is 0.1 × 180/π, so the class must pass its 0.1
  // argument to the kernel in degrees to give the same nodes.
  gm_edgepic_to_polypic(&direct, 5.729577951308233);
  EXPECT_TRUE(m.edgePicToPolyPic(0.1));
  EXPECT_EQ(gmModelText(direct), gmModelText(m));
  EXPECT_GT(m.count, 40);

  // The first node carried attr 3 and now carries 8; removing every line of type 8 then leaves
  // nothing.
  m.changeLinetypes(3, 8);
  EXPECT_EQ(8, m.nodes[0].attr);
  m.removeLinesOfType(8);
  EXPECT_TRUE(m.isEmpty());

  // A plain line keeps its form in the edge picture; the shadow of it is
  // empty.
  CGmModel line = modelOf({gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 10, 0, 0)});
  // The shadow model is preloaded with a node, so a count of 0 afterwards shows it was replaced,
  // not appended to.
  CGmModel shadow = modelOf({gmNode(1021, 1)});
  CGmEye plan;
  EXPECT_TRUE(line.generateEdgePicAndShadow(plan, shadow, 0, false, 0));
  EXPECT_EQ("1001/1 (0,0,0); 1003/0 (10,0,0)", gmModelText(line));
  EXPECT_EQ(0, shadow.count);
  // generateShadow writes into the model itself, so the line model's own nodes are replaced by its
  // empty shadow.
  EXPECT_TRUE(line.generateShadow(plan, 0));
  EXPECT_EQ(0, line.count);
}

// The view vector goes to the kernel negated: looking down (0, 0, -1) picks
// the uppermost of two lines straight under the cursor.
TEST_F(GmClassModel, QueriesNegateTheViewVector) {
  // Two parallel unit-length lines along x, one at z = 0 and one at z = 5, both straight below the
  // cursor at z = 100.
  const CGmModel m = modelOf({gmNode(1001, 1, -1, 0, 0), gmNode(1003, 0, 1, 0, 0),
                              gmNode(1001, 1, -1, 0, 5), gmNode(1003, 0, 1, 0, 5)});
  const CGmPoint cursor(0, 0, 100);
  CGmPoint p;
  CGmVector dir;
  ASSERT_TRUE(m.getNearestEdgePoint(cursor, CGmVector(0, 0, -1), p));
  EXPECT_EQ("(0,0,5)", gmPointText(p));
  // With the view vector reversed to (0, 0, 1), the lower line at z = 0 is picked, and its
  // direction (1,0,0) is returned.
  ASSERT_TRUE(m.getNearestEdgePointAndDir(cursor, CGmVector(0, 0, 1), p, dir));
  EXPECT_EQ("(0,0,0)", gmPointText(p));
  EXPECT_EQ("(1,0,0)", gmPointText(dir));
  // From x = 0.9 the nearer end of the upper line is (1,0,5).
  ASSERT_TRUE(m.getNearestEndPoint(CGmPoint(0.9, 0, 100), CGmVector(0, 0, -1), p));
  EXPECT_EQ("(1,0,5)", gmPointText(p));
  // The overload without a view vector picks by plain distance: from (0.5,0,4) the upper line is 1
  // away and the lower one 4.
  ASSERT_TRUE(m.getNearestEdgePoint(CGmPoint(0.5, 0, 4), p));
  EXPECT_EQ("(0.5,0,5)", gmPointText(p));
  // The model holds only lines, so there is no centre point to find.
  EXPECT_FALSE(m.getNearestCenterPoint(cursor, CGmVector(0, 0, -1), p));
}

TEST_F(GmClassModel, BoxesAndFacePoints) {
  CGmPoint lo(1, 1, 1), hi(1, 1, 1);
  // The corners start at (1,1,1), so the zero text shows that a failed box on an empty model
  // resets both outputs.
  EXPECT_FALSE(CGmModel().getBoundingBox(lo, hi, false));
  EXPECT_EQ("(0,0,0) (0,0,0)", gmPointText(lo) + " " + gmPointText(hi));
  const CGmModel m = modelOf(kTwoLines);
  ASSERT_TRUE(m.getBoundingBox(lo, hi, false));
  EXPECT_EQ("(0,0,0) (10,5,0)", gmPointText(lo) + " " + gmPointText(hi));

  // Three face nodes (kinds 2001 to 2003) whose points come back in node order.
  const CGmModel face = modelOf({gmNode(2001, 1, 0, 0, 0), gmNode(2002, 1, 4, 0, 0),
                                 gmNode(2003, 1, 4, 3, 0)});
  CGmPointArray points;
  ASSERT_TRUE(face.getFacePoints(points, false));
  EXPECT_EQ("(0,0,0) (4,0,0) (4,3,0)", text(points));
  // An empty model gives no face points and also clears the array filled by the previous call.
  EXPECT_FALSE(CGmModel().getFacePoints(points, false));
  EXPECT_EQ(0, points.length());
}

TEST_F(GmClassModel, CurveAsPoints) {
  CGmModel arc;
  // A quarter arc about the origin from (2,0,0) to (0,2,0) with normal +z; the polyline must start
  // at x = 2 and end at y = 2.
  ASSERT_TRUE(arc.addArc(CGmPoint(0, 0, 0), CGmVector(0, 0, 1), CGmPoint(2, 0, 0),
                         CGmPoint(0, 2, 0), 6, 0));
  CGmPointArray points;
  short attr = -1;
  ASSERT_TRUE(arc.getCurveAsPoly(points, attr, 0.1));
  EXPECT_EQ(0, attr);
  ASSERT_GT(points.length(), 10);
  EXPECT_NEAR(2, points[0].x, 1e-9);
  EXPECT_NEAR(2, points[points.length() - 1].y, 1e-9);

  CGmModel curve;
  // The curve's attr 2 is given on the start point and is reported back through the attr output.
  ASSERT_TRUE(curve.addCurveStartPoint(CGmPoint(0, 0, 0), 4, 2));
  ASSERT_TRUE(curve.addCurveMidPoint(CGmPoint(5, 0, 0), 4));
  ASSERT_TRUE(curve.addCurveEndPoint(CGmPoint(5, 5, 0), 4));
  ASSERT_TRUE(curve.getCurveAsPoly(points, attr, 0.1));
  EXPECT_EQ(2, attr);
  // A three-point curve comes back as its own three points.
  EXPECT_EQ("(0,0,0) (5,0,0) (5,5,0)", text(points));

  // A model of plain lines is not a curve: the call fails and empties the output array.
  EXPECT_FALSE(modelOf(kTwoLines).getCurveAsPoly(points, attr, 0.1));
  EXPECT_EQ(0, points.length());
}

TEST_F(GmClassModel, TransformsMoveEveryNode) {
  CGmModel m = modelOf(kTwoLines);
  // Node 0 moves from (0,0,0) to (1,2,3), and node 3 from (10,5,0) to (11,7,3), which scaling by 2
  // makes (22,14,6).
  EXPECT_TRUE(m.move(CGmVector(1, 2, 3)));
  EXPECT_EQ("1001/1 (1,2,3)", gmNodeText(m.nodes[0]));
  EXPECT_TRUE(m.scale(2, 2, 2));
  EXPECT_EQ("1003/0 (22,14,6)", gmNodeText(m.nodes[3]));
  // Mirroring in the plane x = 0 turns node 0, now (2,4,6), into (-2,4,6).
  EXPECT_TRUE(m.mirror(CGmPoint(0, 0, 0), CGmVector(1, 0, 0)));
  EXPECT_EQ("1001/1 (-2,4,6)", gmNodeText(m.nodes[0]));
  CGmCoordSystem shifted;
  // A system at (0,0,6) with unchanged axes: transTo takes 6 off z, and transFrom adds it back.
  shifted.init(CGmPoint(0, 0, 6), CGmVector(1, 0, 0), CGmVector(0, 0, 1));
  EXPECT_TRUE(m.transTo(shifted));
  EXPECT_EQ("1001/1 (-2,4,0)", gmNodeText(m.nodes[0]));
  EXPECT_TRUE(m.transFrom(shifted));
  EXPECT_EQ("1001/1 (-2,4,6)", gmNodeText(m.nodes[0]));
}

// A filleted path through the class: built, measured, cut and taken back to
// its corner points.
TEST_F(GmClassModel, PathMethods) {
  // A step of three legs (10, 10 and 10 long) with two right-angle corners.
  const CGmPointArray step = pointsOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}});
  CGmModel path;
  // A single point cannot make a path; the call fails and leaves the model empty.
  EXPECT_FALSE(path.cupBuild(pointsOf({{1, 1, 1}}), nullptr, 2, 0, 1, 1));
  EXPECT_TRUE(path.isEmpty());
  ASSERT_TRUE(path.cupBuild(step, nullptr, 2, 0, 1, 1));
  const double total = path.cupLength();
  // Consistent with fillets of radius 2: each corner trims 2 + 2 from the 30-unit polyline and
  // adds a quarter circle of length π, giving 30 − 8 + 2π.
  EXPECT_NEAR(22 + 2 * 3.14159265358979, total, 1e-9);
  EXPECT_NEAR(5, path.cupLengthToPoint(CGmPoint(5, 0, 0)), 1e-9);
  CGmPoint p;
  ASSERT_TRUE(path.cupGetPointAtLength(total - 1, p));
  // The path ends at (20,10,0), so 1 back along the last leg is (19,10,0).
  EXPECT_EQ("(19,10,0)", gmPointText(p));

  CGmPointArray corners;
  ASSERT_TRUE(path.cupGetBasePoints(corners));
  // The corner points come back as the original step, and the last cumulative distance equals the
  // whole length.
  EXPECT_EQ(text(step), text(corners));
  CGmDoubleArray lengths;
  ASSERT_TRUE(path.cupGetBasePointDistances(lengths));
  ASSERT_EQ(4, lengths.length());
  EXPECT_NEAR(total, lengths[3], 1e-9);

  const std::string before = gmModelText(path);
  // (5,3,0) is off the path, so the cut fails and leaves the nodes unchanged.
  EXPECT_FALSE(path.cupCutAtPoint(CGmPoint(5, 3, 0), false));
  EXPECT_EQ(before, gmModelText(path));
  // With false the part before (17,10,0) is kept; with true the part after length 3 is kept. The
  // base points then run from (3,0,0) to (17,10,0).
  ASSERT_TRUE(path.cupCutAtPoint(CGmPoint(17, 10, 0), false));
  ASSERT_TRUE(path.cupCutAtLength(3, true));
  ASSERT_TRUE(path.cupGetBasePoints(corners));
  EXPECT_EQ("(3,0,0) (10,0,0) (10,10,0) (17,10,0)", text(corners));

  // Invisible from the first point, own types again from (10, 5, 0).
  const short types[] = {0, 1};
  ASSERT_TRUE(path.cupAdjustLinetypes(pointsOf({{3, 0, 0}, {10, 5, 0}}), types));
  EXPECT_EQ("1001/99 (3,0,0)", gmNodeText(path.nodes[0]));
  EXPECT_EQ(1, path.nodes[path.count - 2].attr);
  const int wide[] = {0x10005};
  // A point off the path fails the point-based overload.
  EXPECT_FALSE(path.cupAdjustLinetypes(pointsOf({{3, 3, 3}}), wide));
  // The length-based overloads take parallel arrays and a count; with a count of 0 nothing is
  // asserted. With one entry at length 0, node 0's attr becomes 5, the low 16 bits of 0x10005.
  path.cupAdjustLinetypes(&total, wide, 0);
  const double first = 0;
  path.cupAdjustLinetypes(&first, wide, 1);
  EXPECT_EQ(5, path.nodes[0].attr);

  CGmModel band;
  path.cupCreateRaster(2, 2, CGmVector(0, 0, 1), band);
  EXPECT_FALSE(band.isEmpty());

  // One corner bevelled gives 4 nodes; with the overloads taking a normal, the two-corner step
  // gives 6.
  ASSERT_TRUE(path.cupBuildBevelled(pointsOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), nullptr, 2, 6));
  EXPECT_EQ(4, path.count);
  ASSERT_TRUE(path.cupBuild(step, 1, 3, CGmVector(0, 0, 1), 0.01, 0, 1, 1));
  ASSERT_TRUE(path.cupBuildBevelled(step, 1, 2, CGmVector(0, 0, 1), 0.01, 6));
  EXPECT_EQ(6, path.count);
}

TEST_F(GmClassModel, PlanPolygons) {
  const CGmPointArray square = pointsOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  const CGmPointArray triangle = pointsOf({{2, 2, 0}, {8, 2, 0}, {2, 8, 0}});
  CGmModel m;
  int code = -9;
  // A 4×4 square at z = 3 with attr 5; code 0 and a total face area of 16 mean the square was
  // covered without loss.
  ASSERT_TRUE(m.buildTriangleModelXy(square, 3, 5, code));
  EXPECT_EQ(0, code);
  EXPECT_NEAR(16, m.polyModelAreaSumXy(), 1e-9);
  CGmPointArray border;
  // The border of the triangulated square comes back as 4 points.
  ASSERT_TRUE(m.polyModelBorderXy(border, 0));
  EXPECT_EQ(4, border.length());

  ASSERT_TRUE(m.buildUnionXy(triangle, square, 7, 2, code));
  ASSERT_GT(m.count, 0);
  // Only face nodes (2001 to 2003) are checked, and each must carry the z (7) and attr (2) that
  // were passed in.
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind < 2001 || m.nodes[i].kind > 2003) continue;
    EXPECT_EQ(7, m.nodes[i].z);
    EXPECT_EQ(2, m.nodes[i].attr);
  }
  // A two-point outline is no polygon: the call fails with code -1 and also empties the model.
  EXPECT_FALSE(m.buildUnionXy(pointsOf({{0, 0, 0}, {1, 1, 0}}), square, 7, 2, code));
  EXPECT_EQ(-1, code);
  EXPECT_TRUE(m.isEmpty());

  CGmModel a, b;
  ASSERT_TRUE(a.buildTriangleModelXy(square, 0, 1, code));
  ASSERT_TRUE(b.buildTriangleModelXy(triangle, 0, 1, code));
  ASSERT_TRUE(m.buildUnionXy(a, b, 9, 4, code));
  EXPECT_NEAR(4, m.polyModelAreaSumXy(), 1e-9);  // the corner (2..4)^2
  // A union with an empty model fails with code -1.
  EXPECT_FALSE(m.buildUnionXy(a, CGmModel(), 9, 4, code));
  EXPECT_EQ(-1, code);

  // An empty border gives nothing to remove and fails.
  EXPECT_FALSE(m.polyModelRemoveFacesInBorderXy(CGmPointArray()));
  ASSERT_TRUE(m.buildTriangleModelXy(square, 0, 1, code));
  EXPECT_TRUE(m.polyModelRemoveDummyFacesXy());
  // Every face of the square lies inside the square's own border, so removing them empties the
  // model.
  EXPECT_TRUE(m.polyModelRemoveFacesInBorderXy(square));
  EXPECT_TRUE(m.isEmpty());
}

}  // namespace gm_class_model_test
