// writeGmModel: node runs as entities, colour and layer modes, damaged runs,
// and the fixed model against its golden file.
#include <string>
#include <vector>

#include "CGmDxf.h"
#include "gm_dxf_testutil.h"
#include "gm_model.h"
#include "gm_text.h"

namespace gm_dxf_model_test {

// Each test appends nodes to model, passes it to the fixture's open writer and reads the groups
// back through written(), which closes the document; every writeGmModel call a test checks must
// therefore come before written().
class GmDxfModel : public GmDxfTest {
 protected:
  // The model is released here rather than in each test, so its nodes are freed even when an
  // ASSERT ends the test early.
  void TearDown() override {
    gm_model_release(&model);
    GmDxfTest::TearDown();
  }
  // The coordinates default to zero, so add(kind, attr) makes a node at the origin.
  void add(short kind, short attr, double x = 0, double y = 0, double z = 0) {
    const gm_node node = gmNode(kind, attr, x, y, z);
    gm_model_append_node(&model, &node);
  }
  // The entity names written, joined by blanks.
  std::string entities(const std::string &groups) const {
    std::string names;
    size_t at = 0;
    // Only a "0=" at the start of a group counts: "330=1f" holds "0=" at its third character, but
    // the character before it is '3', so it is skipped.
    while ((at = groups.find("0=", at)) != std::string::npos) {
      if (at == 0 || groups[at - 1] == '|') {
        // On the last group find answers npos, and substr then takes the rest of the text.
        const size_t end = groups.find('|', at);
        names += (names.empty() ? "" : " ") + groups.substr(at + 2, end - at - 2);
      }
      at += 2;
    }
    return names;
  }
  // A plain substring count that resumes one character after each hit, so overlapping hits count
  // too; callers put "0=" or a leading '|' in what to tie it to a group.
  int count(const std::string &groups, const std::string &what) const {
    int n = 0;
    for (size_t at = groups.find(what); at != std::string::npos; at = groups.find(what, at + 1))
      ++n;
    return n;
  }
  gm_model model = {};
};

TEST_F(GmDxfModel, ColourNodesSetTheColourInModeThreeOnly) {
  add(GM_COLOR, 0, 255, 255, 0);
  add(GM_POLY_START, 1, 0, 0, 0);
  add(GM_POLY_END, 0, 1, 0, 0);
  // The sixth argument is the colour mode: mode 3 takes the colour node (62=2), mode 2 takes the
  // fifth argument 5 (62=5), mode 0 writes no 62 group and mode 1 writes 62=0.
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 5, 3, 0, &model), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 5, 2, 0, &model), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 5, 0, 0, &model), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 5, 1, 0, &model), 0);
  const std::string groups = written();
  // The colour node makes no entity of its own: four calls give four lines, with the handles 1001
  // to 1004 in call order.
  EXPECT_EQ(entities(groups), "LINE LINE LINE LINE");
  EXPECT_NE(groups.find("5=1001|330=1f|100=AcDbEntity|8=0|62=2|"), std::string::npos);
  EXPECT_NE(groups.find("5=1002|330=1f|100=AcDbEntity|8=0|62=5|"), std::string::npos);
  EXPECT_NE(groups.find("5=1003|330=1f|100=AcDbEntity|8=0|100=AcDbLine"), std::string::npos);
  EXPECT_NE(groups.find("5=1004|330=1f|100=AcDbEntity|8=0|62=0|"), std::string::npos);
}

TEST_F(GmDxfModel, LayerNodesChooseRegisteredLayersInModeOne) {
  // Layer "A" gets id 0 and "Pipes" id 1; the layer node carries the attribute 1.
  dxf.addLayerTableRec("A", "", 7, 0);
  dxf.addLayerTableRec("Pipes", "", 7, 1);
  add(GM_LAYER, 1);
  add(GM_CIRCLE, 0, 0, 0, 0);
  add(GM_CIRCLE_NORMAL, 0, 0, 0, 1);
  add(GM_CIRCLE_RADIUS, 0, 2, 0, 0);
  // With the third argument 1 the layer node's id picks "Pipes"; with 0 the layer passed, "A", is
  // used; both circle runs come out as ELLIPSE.
  ASSERT_EQ(dxf.writeGmModel(0, "A", 1, 0, 0, 0, &model), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "A", 0, 0, 0, 0, &model), 0);
  const std::string groups = written();
  EXPECT_NE(groups.find("0=ELLIPSE|5=1003|330=1f|100=AcDbEntity|8=Pipes|"), std::string::npos);
  EXPECT_NE(groups.find("0=ELLIPSE|5=1004|330=1f|100=AcDbEntity|8=A|"), std::string::npos);
}

TEST_F(GmDxfModel, PolyfacesBecomeFacesWithInvisibleEdgesOrSolids) {
  add(GM_PFACE_FIRST, 1, 0, 0, 0);
  add(GM_PFACE_MIDDLE, 99, 1, 0, 0);
  add(GM_PFACE_LAST, 1, 1, 1, 0);
  add(GM_PFACE_FIRST, 99, 0, 0, 0);
  add(GM_PFACE_MIDDLE, 1, 1, 0, 0);
  add(GM_PFACE_MIDDLE, 1, 1, 1, 0);
  add(GM_PFACE_LAST, 99, 0, 1, 0);
  // The last argument 0 writes each face run as a 3DFACE and 1 as a SOLID, so the two calls give
  // 3DFACE 3DFACE SOLID SOLID.
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 0, &model), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 1, &model), 0);
  const std::string groups = written();
  EXPECT_EQ(entities(groups), "3DFACE 3DFACE SOLID SOLID");
  // The triangle's fourth corner (13, 23, 33) repeats its third, (1, 1, 0); in the standard's
  // 3DFACE flags 1, 2, 4 and 8 hide edges one to four, so 70=6 hides the edge leaving its 99
  // corner and the third edge, to the repeated corner, while the quad's 70=9 hides the edges
  // leaving its two 99 corners.
  EXPECT_NE(groups.find("|12=1.000000|22=1.000000|32=0.000000|"
                        "13=1.000000|23=1.000000|33=0.000000|70=6|"),
            std::string::npos);
  EXPECT_NE(groups.find("|13=0.000000|23=1.000000|33=0.000000|70=9|"), std::string::npos);
}

TEST_F(GmDxfModel, MeshRunBecomesAPolygonMesh) {
  // Twelve nodes on the x axis at x = k; only the second, third and fourth carry attributes, 3, 4
  // and 0x40.
  for (int k = 0; k < 12; ++k)
    add(k == 0    ? GM_MESH_FIRST
        : k == 11 ? GM_MESH_LAST
                  : GM_MESH_MIDDLE,
        k == 1   ? 3
        : k == 2 ? 4
        : k == 3 ? 0x40
                 : 0,
        k, 0, 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 0, &model), 0);
  const std::string groups = written();
  // 71=3 and 72=4 match the attributes 3 and 4, and 3 x 4 = 12 vertices; 70=48 is the polygon-mesh
  // flag 16 plus the closed-in-N flag 32, expected with the 0x40 attribute.
  EXPECT_NE(groups.find("|100=AcDbPolygonMesh|66=1|10=0.0|20=0.0|30=0.0|70=48|71=3|72=4|"),
            std::string::npos);
  EXPECT_EQ(count(groups, "0=VERTEX"), 12);
  EXPECT_EQ(count(groups, "0=SEQEND"), 1);
}

TEST_F(GmDxfModel, SurfacesOfEveryTypeBecomeMeshes) {
  struct Case {
    short type;
    int nodes;  // nodes of the run
    const char *head;
    int vertices;
  };
  // The GM_SURFACE node's x and y, 2 and 3, match the 71=2 and 72=3 grid of six vertices; odd
  // types come out with 70=16, even ones with 70=48; runs hold 13 nodes for types 1 and 2, 8 for 3
  // and 4 and 6 for 5 and 6.
  const std::vector<Case> cases = {
      {1, 2 * 6 + 1, "70=16|71=2|72=3", 6}, {2, 2 * 6 + 1, "70=48|71=2|72=3", 6},
      {3, 6 + 2, "70=16|71=2|72=3", 6},     {4, 6 + 2, "70=48|71=2|72=3", 6},
      {5, 3 + 3, "70=16|71=2|72=3", 6},     {6, 3 + 3, "70=48|71=2|72=3", 6}};
  for (const Case &c : cases) {
    // Each case writes with its own writer and file, since the fixture's dxf holds one document;
    // closeFile must come before the file is read back.
    GmDxfProbe one;
    const std::wstring path = scratch.path(L"surface.dxf");
    ASSERT_EQ(one.createFile(path.c_str()), 0);
    gm_model run = {};
    for (int k = 0; k < c.nodes; ++k) {
      const gm_node node =
          k == 0 ? gmNode(GM_SURFACE, c.type, 2, 3, 0) : gmNode(GM_SURFACE_POINT, 0, k, 0, 0);
      gm_model_append_node(&run, &node);
    }
    // A line after the run shows where the walk went on.
    const gm_node after[2] = {gmNode(GM_POLY_START, 0), gmNode(GM_POLY_END, 0, 1)};
    gm_model_append_node(&run, &after[0]);
    gm_model_append_node(&run, &after[1]);
    ASSERT_EQ(one.writeGmModel(0, "", 0, 0, 0, 0, &run), 0);
    gm_model_release(&run);
    ASSERT_EQ(one.closeFile(), 0);
    const std::string groups = gmDxfGroups(gmDxfReadFile(path));
    EXPECT_NE(groups.find(c.head), std::string::npos) << c.type;
    EXPECT_EQ(count(groups, "0=VERTEX"), c.vertices) << c.type;
    EXPECT_EQ(count(groups, "0=LINE"), 1) << c.type;
  }
}

TEST_F(GmDxfModel, TextLineSplitsAtLineFeeds) {
  const gm_point at = {0, 0, 0};
  const gm_vector along = {1, 0, 0}, up = {0, 0, 1};
  // The CR of the CR LF is dropped: the text gives the lines "A" and "B", the second at y = -2.
  ASSERT_EQ(gm_textline(&model, &at, &along, &up, 2, 2, "A\r\nB", 0, 0, 0, "Arial", 0, 0, 0), 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 3, 2, 0, &model), 0);
  const std::string groups = written();
  EXPECT_EQ(entities(groups), "TEXT TEXT");
  EXPECT_NE(groups.find("|10=0.000000|20=0.000000|30=0.000000|40=2.000000|1=A|"),
            std::string::npos);
  EXPECT_NE(groups.find("|10=0.000000|20=-2.000000|30=0.000000|40=2.000000|1=B|"),
            std::string::npos);
  EXPECT_EQ(groups.find("62="), std::string::npos);  // texts take no colour
}

TEST_F(GmDxfModel, Utf8TextLinesAreWrittenInTheDrawingCodePage) {
  const gm_point at = {0, 0, 0};
  const gm_vector along = {1, 0, 0}, up = {0, 0, 1};
  ASSERT_EQ(
      gm_wtextline(&model, &at, &along, &up, 2, 2, L"\x00c4rm\x00e9", 0, 0, 0, L"Arial", 0, 0, 0),
      0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 0, &model), 0);
  EXPECT_NE(written().find("|1=\xc4rm\xe9|"), std::string::npos);
}

TEST_F(GmDxfModel, DimensionWritesLinesArrowsAndText) {
  // Text height 2 and arrow length 1 are set before the dimension is written.
  ASSERT_EQ(dxf.setDimTextHeight(2), 0);
  ASSERT_EQ(dxf.setDimTextArrowLength(1), 0);
  // The dimension node, the measured line of length 100 from (0, 0, 0) to (100, 0, 0), then the "
  // mm" text buffer; the written text 1=100 mm joins the length and the buffer.
  add(GM_DIMENSION, 0x4000, 0, 0, -1);
  add(GM_POLY_START, 95, 0, 0, 0);
  add(GM_POLY_END, 0, 100, 0, 0);
  ASSERT_EQ(gm_wtext_buf(&model, L" mm"), 0);
  add(GM_POLY_START, 0, 0, 0, 0);
  add(GM_POLY_END, 0, 0, 1, 0);
  ASSERT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 0, &model), 0);
  const std::string groups = written();
  EXPECT_NE(groups.find("|1=100 mm|"), std::string::npos) << groups;
  // The two arrows are written as 3DFACE entities.
  EXPECT_EQ(count(groups, "0=3DFACE"), 2);
  EXPECT_EQ(count(groups, "|70=4"), 2);
  EXPECT_EQ(count(groups, "0=TEXT"), 1);
  // The normal faces the viewer, and the line after the texts is written.
  EXPECT_NE(groups.find("|210=0.000000|220=0.000000|230=1.000000|"), std::string::npos);
  EXPECT_NE(groups.find("|10=0.000000|20=0.000000|30=0.000000|11=0.000000|21=1.000000|"),
            std::string::npos);
}

// Runs whose counts promise more nodes than the model holds are skipped node
// by node; the walk never reads past the last node.
TEST_F(GmDxfModel, ShortRunsAreSkipped) {
  struct Case {
    const char *what;
    std::vector<gm_node> nodes;
  };
  const std::vector<Case> cases = {
      {"circle", {gmNode(GM_CIRCLE, 0), gmNode(GM_CIRCLE_NORMAL, 0, 0, 0, 1)}},
      {"ellipse",
       {gmNode(GM_ELLIPSE, 0), gmNode(GM_ELLIPSE_NORMAL, 0), gmNode(GM_ELLIPSE_AXIS, 0)}},
      {"face", {gmNode(GM_PFACE_FIRST, 0), gmNode(GM_PFACE_LAST, 0)}},
      {"mesh",
       {gmNode(GM_MESH_FIRST, 0), gmNode(GM_MESH_MIDDLE, 30), gmNode(GM_MESH_MIDDLE, 30),
        gmNode(GM_MESH_LAST, 0)}},
      {"surface",
       {gmNode(GM_SURFACE, 1, 40, 40), gmNode(GM_SURFACE_NORMAL, 0), gmNode(GM_SURFACE_POINT, 0)}},
      {"huge surface", {gmNode(GM_SURFACE, 3, 1e300, 1e300), gmNode(GM_SURFACE_NORMAL, 0)}},
      {"text line",
       {gmNode(GM_TEXTLINE_POS, 0), gmNode(GM_TEXTLINE_DIR, 0, 1), gmNode(GM_TEXTLINE_UP, 0, 0, 1),
        gmNode(GM_TEXTLINE_RGB, 0), gmNode(GM_TEXTLINE_FONT, 0), gmNode(GM_TEXTLINE_TEXT, 500)}},
      {"dimension", {gmNode(GM_DIMENSION, 0x4000, 0, 0, 1), gmNode(GM_POLY_START, 95)}},
  };
  for (const Case &c : cases) {
    GmDxfProbe one;
    const std::wstring path = scratch.path(L"short.dxf");
    ASSERT_EQ(one.createFile(path.c_str()), 0);
    gm_model run = {};
    for (const gm_node &node : c.nodes) gm_model_append_node(&run, &node);
    // A damaged run does not fail the call: writeGmModel still answers 0.
    EXPECT_EQ(one.writeGmModel(0, "", 0, 0, 0, 0, &run), 0) << c.what;
    gm_model_release(&run);
    ASSERT_EQ(one.closeFile(), 0);
    const std::string groups = gmDxfGroups(gmDxfReadFile(path));
    // None of the entity kinds these runs would make appears in the file.
    EXPECT_EQ(groups.find("0=TEXT"), std::string::npos) << c.what;
    EXPECT_EQ(groups.find("0=VERTEX"), std::string::npos) << c.what;
    EXPECT_EQ(groups.find("0=ELLIPSE"), std::string::npos) << c.what;
    EXPECT_EQ(groups.find("0=3DFACE"), std::string::npos) << c.what;
  }
}

TEST(GmDxfModelNoFile, AnswersMinusOne) {
  // No createFile was called, so there is no open document and the call answers -1.
  CGmDxf dxf;
  gm_model empty = {};
  EXPECT_EQ(dxf.writeGmModel(0, "", 0, 0, 0, 0, &empty), -1);
}

// The fixed model written as the parametric models' export writes it equals
// the reviewed golden file once the block name's time stamp is masked. The
// written file stays beside the test program for the independent reader's
// audit (gm_dxf_audit.py). To renew the golden file after a reviewed change:
// mask the stamp of that file and copy it to testdata/.
TEST(GmDxfGolden, FixedModelEqualsTheGoldenFile) {
  const std::wstring folder = gmDxfProgramFolder();
  const std::wstring written = folder + L"gm_dxf_fixed_model.dxf";
  ASSERT_EQ(gmDxfWriteFixedDocument(written), 0);
  const std::string text = gmDxfReadFile(written);
  ASSERT_FALSE(text.empty());
  // This compares only the first line end: it passes when the first LF directly follows a CR.
  EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);  // lines end in CR LF
  const std::string golden = gmDxfReadFile(folder + L"gm_dxf_fixed_model.golden.dxf");
  ASSERT_FALSE(golden.empty()) << "the golden file is copied beside the program by the build";
  // Masking both sides also turns CR LF into LF, so the golden file may be stored with either line
  // end.
  EXPECT_EQ(gmDxfMaskStamp(text), gmDxfMaskStamp(golden));
}

}  // namespace gm_dxf_model_test
