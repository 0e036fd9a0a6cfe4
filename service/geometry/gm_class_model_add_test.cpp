/*
 * Tests the CGmModel methods that add elements. Most cases call one add method on an empty model
 * and compare two things: the returned flag, and a text dump of the appended nodes in the form
 * kind/attr (x,y,z). Other tests read points back through the getters. The primitive solids are
 * checked through the constructor arguments that GmConstructorRecorder captures. The skin and mesh
 * tests check their header and placeholder nodes. The AddCase table, run by expectAdds, drives
 * most of the checks.
 */
#include <functional>
#include <string>
#include <vector>

#include "CGmModel.h"
#include "gm_constructor_recorder.h"
#include "gm_testutil.h"

namespace gm_class_model_add_test {

// The three points have distinct coordinates, so each dump shows which argument ended up in which
// node.
const CGmPoint kA(1, 2, 3), kB(4, 5, 6), kC(7, 8, 9);
const CGmVector kUpward(0, 0, 1), kAlongX(1, 0, 0);

// One element method on an empty model: what it shows, the call, its result
// and the dump (gmModelTextRounded) of what it appended.
struct AddCase {
  const char *what;
  // The lambda may chain several add calls with &&; the chain stops at the first call that returns
  // false.
  std::function<bool(CGmModel &)> add;
  bool result;
  std::string dump;
};

// Each case gets a fresh model, so nodes left by an earlier case never show in a later dump;
// `what` is streamed into both failure messages to name the failing case.
void expectAdds(const std::vector<AddCase> &cases) {
  for (const AddCase &c : cases) {
    CGmModel m;
    EXPECT_EQ(c.result, c.add(m)) << c.what;
    EXPECT_EQ(c.dump, gmModelTextRounded(m)) << c.what;
  }
}

class GmClassModelAdd : public GmKernelTest {};

TEST_F(GmClassModelAdd, PointsReferencesAndProperties) {
  // The dumps show stored values, not raw arguments: the self-hide vector (0,0,4) is kept as
  // (0,0,1), the material's three numbers sit in x, y, z, and a connection point takes four nodes,
  // 1980 to 1983, with its type 2 as the last node's attribute.
  expectAdds({
      {"snap point", [](CGmModel &m) { return m.addSnapPoint(CGmModel::spCentrePoint, kA); },
       true, "1103/0 (1,2,3)"},
      {"filter", [](CGmModel &m) { return m.addFilter(0x10002); }, true, "1995/2 (0,0,0)"},
      {"self-hide", [](CGmModel &m) { return m.addSelfhideProperties(2, CGmVector(0, 0, 4)); },
       true, "2620/2 (0,0,1)"},
      {"surface colour", [](CGmModel &m) { return m.addSurfaceColor(CGmColor(10, 20, 30), 5); },
       true, "1990/5 (10,20,30)"},
      {"material", [](CGmModel &m) { return m.addMaterialProperty(3, 0.5, 0.25, 1); }, true,
       "1992/3 (0.5,0.25,1)"},
      {"layer", [](CGmModel &m) { return m.addLayerNmb(12); }, true, "1996/12 (0,0,0)"},
      {"connection point",
       [](CGmModel &m) { return m.addConnectionPoint(4, kA, kAlongX, kUpward, 2, 10, 20, 30); },
       true, "1980/4 (1,2,3); 1981/0 (1,0,0); 1982/0 (0,0,1); 1983/2 (10,20,30)"},
  });
  CGmModel m;
  ASSERT_TRUE(m.addTextureRef(123456, CGmColor(1, 2, 3), 7));
  // The first texture node is checked as raw bytes, not as text; the second node carries the
  // colour.
  EXPECT_EQ("40 E2 01 00", gmNodeBytes(m.nodes[0], 4, 4));
  EXPECT_EQ("1991/1792 (1,2,3)", gmNodeText(m.nodes[1]));
  ASSERT_TRUE(m.addXref(1, 99, 2, 3, kA, kAlongX, kUpward, 1, 1));
  // The texture reference filled nodes 0 and 1, so the xref's first node sits at index 2; a count
  // of 6 means the xref added four nodes (6 - 2).
  EXPECT_EQ(1970, m.nodes[2].kind);
  EXPECT_EQ(6, m.count);
}

TEST_F(GmClassModelAdd, SnapAndConnectionPointsAreReadBack) {
  CGmModel m;
  CGmPoint p(9, 9, 9);
  // A missing snap point returns false and leaves p as it was, here (9,9,9).
  EXPECT_FALSE(m.getSnapPoint(CGmModel::spEndPoint, p));
  EXPECT_EQ("(9,9,9)", gmPointText(p));
  ASSERT_TRUE(m.addSnapPoint(CGmModel::spEndPoint, kB));
  ASSERT_TRUE(m.getSnapPoint(CGmModel::spEndPoint, p));
  EXPECT_EQ("(4,5,6)", gmPointText(p));

  ASSERT_TRUE(m.addConnectionPoint(4, kA, kAlongX, kUpward, 2, 10, 20, 30));
  CGmVector dir, w;
  // The getConnectionPoint overloads read the four nodes in turn: the point alone, then the two
  // vectors, then the type and the three numbers (c is 30, the last of 10, 20, 30).
  ASSERT_TRUE(m.getConnectionPoint(4, p));
  EXPECT_EQ("(1,2,3)", gmPointText(p));
  ASSERT_TRUE(m.getConnectionPoint(4, p, dir, w));
  EXPECT_EQ("(1,0,0) (0,0,1)", gmPointText(dir) + " " + gmPointText(w));
  short type = 0;
  double a = 0, b = 0, c = 0;
  ASSERT_TRUE(m.getConnectionPoint(4, p, dir, w, type, a, b, c));
  EXPECT_EQ(2, type);
  EXPECT_EQ(30, c);
  // Id 5 was never added, so the lookup fails.
  EXPECT_FALSE(m.getConnectionPoint(5, p));

  // A connection point cut short: the point is written, the rest is missing.
  CGmModel cut;
  // appendNode writes raw nodes, giving only the point and direction of id 6.
  cut.appendNode(1980, 6, kC);
  cut.appendNode(1981, 0, kAlongX);
  CGmPoint q;
  // The full read fails, but it has already written the point into q, as the next check shows.
  EXPECT_FALSE(cut.getConnectionPoint(6, q, dir, w));
  EXPECT_EQ("(7,8,9)", gmPointText(q));
}

TEST_F(GmClassModelAdd, Texts) {
  CGmModel m;
  // addText writes a 1031 node at the position with the first number as attribute, then a 1032
  // node along the direction with the second.
  ASSERT_TRUE(m.addText(kA, kAlongX, 1, 2, "Talvo"));
  EXPECT_EQ("1031/1 (1,2,3); 1032/2 (1,0,0)", gmNodeText(m.nodes[0]) + "; " +
                                                 gmNodeText(m.nodes[1]));
  // The width of a text line is 0.7 * height per character.
  ASSERT_TRUE(m.addTextLine(kA, kAlongX, kUpward, 2, "abcd", "Arial", CGmColor(), false, false,
                            false));
  ASSERT_TRUE(m.addWtextLineAf(kA, kAlongX, kUpward, 2, L"abcd", L"Arial", CGmColor(), false,
                               false, false, 1));
  ASSERT_TRUE(m.addWtextBuf(L"Heliovant"));
  // Several text lines come before the buffer, so its 1034 node is found by scanning rather than
  // by a fixed index.
  int index = -1;
  for (int i = 0; i < m.count && index < 0; ++i)
    if (m.nodes[i].kind == 1034) index = i;
  wchar_t buf[32];
  ASSERT_TRUE(m.getWtextBuf(index, buf, 32));
  EXPECT_STREQ(L"Heliovant", buf);
  CGmModel textLine;
  ASSERT_TRUE(textLine.addWtextLine(kA, kAlongX, kUpward, 2, L"abcd", L"Arial", CGmColor(), false,
                                    false, false));
  // A model holding only one wide text line starts with a 1041 node after the swap.
  textLine.swapTextLinesIfRequired();
  EXPECT_EQ(1041, textLine.nodes[0].kind);
}

TEST_F(GmClassModelAdd, LinesPolylinesCurvesAndArcs) {
  // The arrays are captured by reference in the lambdas below; this is sound because expectAdds
  // runs them before the test returns.
  CGmPointArray three;
  three.append(kA);
  three.append(kB);
  three.append(kC);
  CGmPointArray one;
  one.append(kA);
  // A failing add appends nothing, so a rejected line or a one-point polyline has an empty dump.
  expectAdds({
      {"line", [](CGmModel &m) { return m.addLine(kA, kB, 3); }, true,
       "1001/3 (1,2,3); 1003/0 (4,5,6)"},
      {"line of one point", [](CGmModel &m) { return m.addLine(kA, kA, 3); }, false, ""},
      {"polyline without end flags", [&](CGmModel &m) { return m.addPolyLine(three, 2, 0); },
       true, "1001/2 (1,2,3); 1002/2 (4,5,6); 1003/0 (7,8,9)"},
      {"polyline with end flags", [&](CGmModel &m) { return m.addPolyLine(three, 2, 5); }, true,
       "1001/2 (1,2,3); 1002/2 (4,5,6); 1003/5 (7,8,9)"},
      {"polyline of one point", [&](CGmModel &m) { return m.addPolyLine(one, 2, 0); }, false,
       ""},
      {"polyline node by node",
       [](CGmModel &m) {
         // Only the end node takes the flags: addPolyLineEndPoint gives attribute 0, and the 0x200
         // flags appear as 512.
         return m.addPolyLineStartPoint(kA, 1) && m.addPolyLineMidPoint(kB, 2) &&
                m.addPolyLineEndPoint(kC) && m.addPolyLineEndPointWithFlags(kA, 0x200);
       },
       true, "1001/1 (1,2,3); 1002/2 (4,5,6); 1003/0 (7,8,9); 1003/512 (1,2,3)"},
      {"rectangle",
       [](CGmModel &m) {
         // The rectangle closes itself: the four corners are followed by a 1003 end node back at
         // the first corner.
         return m.addPolyLineRectangle(CGmPoint(0, 0, 0), CGmPoint(1, 0, 0), CGmPoint(1, 1, 0),
                                       CGmPoint(0, 1, 0), 4);
       },
       true, "1001/4 (0,0,0); 1002/4 (1,0,0); 1002/4 (1,1,0); 1002/4 (0,1,0); 1003/0 (0,0,0)"},
      {"curve",
       [](CGmModel &m) {
         // The curve opens with a 2070 header node whose attribute is the start call's second
         // number (2) and whose point is (0,0,0).
         return m.addCurveStartPoint(kA, 1, 2) && m.addCurveMidPoint(kB, 1) &&
                m.addCurveArcPoint(kC, 1) && m.addCurveEndPoint(kA, 1);
       },
       true,
       "2070/2 (0,0,0); 2071/1 (1,2,3); 2072/1 (4,5,6); 2073/1 (7,8,9); 2074/1 (1,2,3)"},
      {"circle", [](CGmModel &m) { return m.addCircle(kA, CGmVector(0, 0, 3), 2, 5); }, true,
       "1021/5 (1,2,3); 1022/0 (0,0,1); 1023/0 (2,0,0)"},
      {"arc",
       [](CGmModel &m) {
         // A quarter turn about (0,0,1) from (1,0,0) to (0,1,0) gives 1.570796327 (pi/2) in the
         // fourth node; the circle above likewise stores normal (0,0,3) as (0,0,1) and radius 2 as
         // (2,0,0).
         return m.addArc(CGmPoint(0, 0, 0), kUpward, CGmPoint(1, 0, 0), CGmPoint(0, 1, 0), 5, 1);
       },
       true, "1011/5 (0,0,0); 1012/1 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,1.570796327,1)"},
      {"arc through three points",
       [](CGmModel &m) {
         // Through (1,0,0), (0,1,0) and (-1,0,0) the centre is found at the origin and the value
         // is pi, a half turn.
         return m.addArc3p(CGmPoint(1, 0, 0), CGmPoint(0, 1, 0), CGmPoint(-1, 0, 0), 5);
       },
       true, "1011/5 (0,0,0); 1012/0 (0,0,1); 1013/0 (1,0,0); 1014/0 (0,3.141592654,1)"},
      {"ellipse",
       [](CGmModel &m) {
         // A full ellipse stores 2 pi; the ratio 0.5 goes in z.
         return m.addEllipse(CGmPoint(0, 0, 0), kUpward, CGmVector(2, 0, 0), 0.5, 5, 1);
       },
       true, "1011/5 (0,0,0); 1012/1 (0,0,1); 1013/0 (2,0,0); 1014/0 (0,6.283185307,0.5)"},
      {"elliptic arc",
       [](CGmModel &m) {
         // The elliptic arc keeps its two given values, 1 and 2, in x and y.
         return m.addEllipseArc(CGmPoint(0, 0, 0), kUpward, CGmVector(2, 0, 0), 1, 2, 0.5, 5);
       },
       true, "1011/5 (0,0,0); 1012/0 (0,0,1); 1013/0 (2,0,0); 1014/0 (1,2,0.5)"},
  });
}

TEST_F(GmClassModelAdd, PolyfacesAndPolyarcFaces) {
  // Faces use start 2001, middle 2002 and end 2003 nodes, each with its own vertex attribute.
  expectAdds({
      {"triangle", [](CGmModel &m) { return m.addPolyFace3(kA, 1, kB, 2, kC, 3); }, true,
       "2001/1 (1,2,3); 2002/2 (4,5,6); 2003/3 (7,8,9)"},
      {"quadrilateral", [](CGmModel &m) { return m.addPolyFace4(kA, 1, kB, 2, kC, 3, kA, 4); },
       true, "2001/1 (1,2,3); 2002/2 (4,5,6); 2002/3 (7,8,9); 2003/4 (1,2,3)"},
      {"polyface by nodes",
       [](CGmModel &m) {
         return m.addPolyFaceStartPoint(kA, 1) && m.addPolyFaceMidPoint(kB, 2) &&
                m.addPolyFaceEndPoint(kC, 3);
       },
       true, "2001/1 (1,2,3); 2002/2 (4,5,6); 2003/3 (7,8,9)"},
      {"polyarc face by nodes",
       [](CGmModel &m) {
         // Polyarc faces use kinds 2051 to 2054; the arc point takes no attribute and dumps as 0.
         return m.addPolyArcFaceStartPoint(kA, 1) && m.addPolyArcFaceMidPoint(kB, 2) &&
                m.addPolyArcFaceArcPoint(kC) && m.addPolyArcFaceEndPoint(kA, 4);
       },
       true, "2051/1 (1,2,3); 2052/2 (4,5,6); 2053/0 (7,8,9); 2054/4 (1,2,3)"},
  });
}

// The primitives' constructors get the arguments the way each method passes
// them on (directions derived, arguments swapped or filled in).
TEST_F(GmClassModelAdd, PrimitivesGetTheirArguments) {
  // Row holds the recorder's text for the constructor call instead of a node dump.
  struct Row {
    const char *what;
    std::function<bool(CGmModel &)> add;
    std::string call;
  };
  // e is 10 above o, so the derived directions and lengths come out as (0,0,1) and 10.
  const CGmPoint o(0, 0, 0), e(0, 0, 10);
  // For example, a duct from o to e is recorded at the midpoint (0,0,5) with length 10, and flags
  // 0x10005 reach the constructor as 5. A cone between two points gets (0,0,-1) at its start, and
  // an uncut ball segment gets 0 and 99 filled in.
  const Row rows[] = {
      {"duct between two points", [&](CGmModel &m) { return m.addDuct(o, e, 2, 3, 5); },
       "cduct (0,0,5) (0,0,1) 2 10 3 5"},
      {"duct", [&](CGmModel &m) { return m.addDuct(o, kUpward, 2, 10, 3, 0x10005); },
       "cduct (0,0,0) (0,0,1) 2 10 3 5"},
      {"cone between two points", [&](CGmModel &m) { return m.addCone(o, 2, e, 1, 3, 0); },
       "creduction (0,0,0) (0,0,-1) 2 (0,0,10) (0,0,1) 1 3 0"},
      {"cone", [&](CGmModel &m) { return m.addCone(o, kAlongX, 2, e, kUpward, 1, 3, 1); },
       "creduction (0,0,0) (1,0,0) 2 (0,0,10) (0,0,1) 1 3 1"},
      {"circular to rectangular",
       [&](CGmModel &m) {
         return m.addCircularToRectangular(o, kUpward, 2, e, kAlongX, 4, 3, 1, 0);
       },
       "rcreduction (0,0,0) (0,0,-1) 2 (0,0,10) (0,0,1) (1,0,0) 4 3 1 0"},
      {"box", [&](CGmModel &m) { return m.addBox(kA, kAlongX, kUpward, 1, 2, 3, 4, 5); },
       "box (1,2,3) (1,0,0) (0,0,1) 1 2 3 4 5"},
      {"elbow", [&](CGmModel &m) { return m.addElbow(o, kAlongX, kUpward, 1, 2, 3, 15); },
       "elbow (0,0,0) (1,0,0) (0,0,1) 1 2 3 15"},
      {"duct outlet",
       [&](CGmModel &m) { return m.addCircDuctOutlet(o, kAlongX, 4, e, kUpward, 2, 1, 3, 0); },
       "ccCollar (0,0,0) (1,0,0) 4 (0,0,10) (0,0,1) 2 1 3 0"},
      {"plane outlet",
       [&](CGmModel &m) { return m.addCircPlaneOutlet(o, kUpward, e, kUpward, 2, 1, 3, 0); },
       "cpCollar (0,0,0) (0,0,1) (0,0,10) (0,0,1) 2 1 3 0"},
      {"ball", [&](CGmModel &m) { return m.addBall(kA, 2, 3, 1); }, "ball (1,2,3) 2 3 1"},
      {"ball segment without a cut",
       [&](CGmModel &m) { return m.addBallSegment(o, kUpward, kAlongX, 2, 1, 3, 4, 5); },
       "ballsegmentCutted (0,0,0) (0,0,1) (1,0,0) 2 1 0 3 4 99 5"},
      {"cut ball segment",
       [&](CGmModel &m) {
         return m.addCuttedBallSegment(o, kUpward, kAlongX, 2, 1, 0.5, 3, 4, 6, 5);
       },
       "ballsegmentCutted (0,0,0) (0,0,1) (1,0,0) 2 1 0.5 3 4 6 5"},
      {"nut", [&](CGmModel &m) { return m.addNut(o, kAlongX, kUpward, 6, 10, 5, 1, 0); },
       "nut (0,0,0) (1,0,0) (0,0,1) 6 10 5 1 0"},
      {"torus", [&](CGmModel &m) { return m.addTorus(o, kUpward, 10, 2, 1, 0); },
       "torus (0,0,0) (0,0,1) 10 2 1 0"},
      {"circular face",
       [&](CGmModel &m) { return m.addCircularFace(o, kUpward, 1, 2, 3, 4); },
       "cface (0,0,0) (0,0,1) 1 2 3 4"},
      {"sector face", [&](CGmModel &m) { return m.addSectorFace(o, kA, kB, 1, 2, 3); },
       "sectorface (0,0,0) (1,2,3) - (4,5,6) 1 2 3"},
      {"sector face through three points",
       [&](CGmModel &m) { return m.addSectorFace3p(kA, kB, kC, 1, 2, 3); },
       "sectorface - (1,2,3) (4,5,6) (7,8,9) 1 2 3"},
      {"ring sector face",
       [&](CGmModel &m) { return m.addRingSectorFace(o, kA, kB, 0.5, 1, 2, 3, 4, 5); },
       "ringsectorface (0,0,0) (1,2,3) - (4,5,6) 0.5 1 2 3 4 5"},
      {"ring sector face through three points",
       [&](CGmModel &m) { return m.addRingSectorFace3p(kA, kB, kC, 0.5, 1, 2, 3, 4, 5); },
       "ringsectorface - (1,2,3) (4,5,6) (7,8,9) 0.5 1 2 3 4 5"},
      {"segment face", [&](CGmModel &m) { return m.addSegmentFace(o, kA, kB, 1, 2); },
       "segmentface (0,0,0) (1,2,3) - (4,5,6) 1 2"},
      {"segment face through three points",
       [&](CGmModel &m) { return m.addSegmentFace3p(kA, kB, kC, 1, 2); },
       "segmentface - (1,2,3) (4,5,6) (7,8,9) 1 2"},
      {"arc face: third and fourth types swap places",
       [&](CGmModel &m) { return m.addArcFace(o, kA, kB, 0.5, 1, 2, 3, 4, 5); },
       "arcface (0,0,0) (1,2,3) - (4,5,6) 0.5 1 2 4 3 5"},
      {"arc face through three points",
       [&](CGmModel &m) { return m.addArcFace3p(kA, kB, kC, 0.5, 1, 2, 3, 4, 5); },
       "arcface - (1,2,3) (4,5,6) (7,8,9) 0.5 1 2 4 3 5"},
      {"skin along a path",
       [&](CGmModel &m) { return m.addSkinWithPath(CGmVector(0, 3, 0), 2, 0xBA); },
       "skinWithPath (0,3,0) 2 186"},
  };
  // Each row gets its own recorder and model, and every primitive, whatever its kind, adds exactly
  // one node.
  for (const Row &r : rows) {
    GmConstructorRecorder primitives;
    CGmModel m;
    EXPECT_TRUE(r.add(m)) << r.what;
    EXPECT_EQ(r.call, primitives.calls()) << r.what;
    EXPECT_EQ(1, m.count) << r.what;
  }
  // Without the primitives the library refuses them.
  const GmPrimitiveConstructors *registered = gmRegisterPrimitiveConstructors(nullptr);
  CGmModel m;
  EXPECT_FALSE(m.addTorus(o, kUpward, 10, 2, 1, 0));
  // A refused primitive leaves no node behind.
  EXPECT_TRUE(m.isEmpty());
  gmRegisterPrimitiveConstructors(registered);
}

TEST_F(GmClassModelAdd, SkinsAndMeshes) {
  expectAdds({
      {"skin header caps the points per profile",
       [](CGmModel &m) { return m.addSkin(3, 32500, 5, 1); }, true, "2611/1 (3,5,32000)"},
      {"mesh of too few points", [](CGmModel &m) { return m.addMesh(2, 1, 7, 1); }, false, ""},
  });
  CGmModel mesh;
  // addMesh(2, 2, ...) reserves 2 * 2 placeholder 3004 nodes: the first takes attribute 7, then 2,
  // 2 and 1.
  ASSERT_TRUE(mesh.addMesh(2, 2, 7, 1));
  EXPECT_EQ("3004/7 (0,0,0); 3004/2 (0,0,0); 3004/2 (0,0,0); 3004/1 (0,0,0)",
            gmModelText(mesh));
  EXPECT_GE(mesh.capacity, 4);
  // Mesh points fill the placeholders in order: the first becomes a 3001 node keeping attribute 7,
  // and later ones become 3002. The fifth point goes beyond the four placeholders and is appended
  // with attribute 0.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(mesh.addMeshPoint(CGmPoint(i, 0, 0)));
  EXPECT_EQ(
      "3001/7 (0,0,0); 3002/2 (1,0,0); 3002/2 (2,0,0); 3002/1 (3,0,0); 3002/0 (4,0,0)",
      gmModelText(mesh));
}

}  // namespace gm_class_model_add_test
