// The DXF document frame: sections, tables, handles, the $HANDSEED back-patch,
// block names, and a failed document that leaves the target alone.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "CGmDxf.h"
#include "gm_dxf_testutil.h"

namespace gm_dxf_document_test {

// Compile-time checks that CGmDxf has neither a copy constructor nor a copy assignment, so the
// build fails if either becomes available.
static_assert(!std::is_copy_constructible<CGmDxf>::value, "a writer owns its file");
static_assert(!std::is_copy_assignable<CGmDxf>::value, "a writer owns its file");

using GmDxfDocument = GmDxfTest;

// The "code=value" groups between two markers of a group text.
std::string between(const std::string &groups, const std::string &from, const std::string &to) {
  // The slice starts at the first occurrence of from and includes it. A missing start marker gives
  // a readable placeholder instead of an npos substring, so a failing EXPECT shows which marker
  // was absent.
  const size_t a = groups.find(from);
  if (a == std::string::npos) return "<" + from + " missing>";
  // The end marker is searched only after the start marker. If it never occurs, the rest of the
  // text is kept; the tests pass "<end>", which the groups never contain, to take everything from
  // the start marker onward.
  const size_t b = groups.find(to, a + from.size());
  return groups.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Handles count up by one from 0x1001. The STANDARD style keeps its fixed handle 0x11 and is found
// under a lower-case name, while an empty name finds nothing.
TEST_F(GmDxfDocument, FirstHandleIs1001AndStandardKeeps11) {
  EXPECT_EQ(dxf.nextHandle(), 0x1001);
  EXPECT_EQ(dxf.nextHandle(), 0x1002);
  ASSERT_NE(dxf.getTextStylePointer("standard"), nullptr);
  EXPECT_EQ(dxf.getTextStylePointer("standard")->handle, 0x11);
  EXPECT_EQ(dxf.getTextStylePointer(""), nullptr);
}

// The records take handles 1001 and 1002 in call order, and an empty line type is written as
// CONTINUOUS. endLayerTable appends layer "0" (handle 1003, colour 7) because neither record used
// that name.
TEST_F(GmDxfDocument, LayerTableAddsLayerZeroOnlyWhenMissing) {
  ASSERT_EQ(dxf.beginLayerTable(), 0);
  ASSERT_EQ(dxf.addLayerTableRec("A", "", 3, 1), 0);
  ASSERT_EQ(dxf.addLayerTableRec("B", "DASHED", 4, 2), 0);
  ASSERT_EQ(dxf.endLayerTable(), 0);
  EXPECT_EQ(written(),
            "0=TABLE|2=LAYER|5=2|330=0|100=AcDbSymbolTable|70=1|"
            "0=LAYER|5=1001|330=2|100=AcDbSymbolTableRecord|100=AcDbLayerTableRecord|2=A|70=0|"
            "62=3|6=CONTINUOUS|"
            "0=LAYER|5=1002|330=2|100=AcDbSymbolTableRecord|100=AcDbLayerTableRecord|2=B|70=0|"
            "62=4|6=DASHED|"
            "0=LAYER|5=1003|330=2|100=AcDbSymbolTableRecord|100=AcDbLayerTableRecord|2=0|70=0|"
            "62=7|6=CONTINUOUS|"
            "0=ENDTAB");

  // This second writer registers "0" itself, so endLayerTable must not add a second one.
  GmDxfProbe other;
  ASSERT_EQ(other.createFile(scratch.path(L"other.dxf").c_str()), 0);
  other.addLayerTableRec("0", "", 1, 0);
  other.endLayerTable();
  ASSERT_EQ(other.closeFile(), 0);
  const std::string groups = gmDxfGroups(gmDxfReadFile(scratch.path(L"other.dxf")));
  // find and rfind agree only when "0=LAYER" occurs at most once in the file.
  EXPECT_EQ(groups.find("0=LAYER"), groups.rfind("0=LAYER"));
}

// addLayerTableRec takes handle 1001, so the lines below get 1002 and 1003. checkLayer matches
// names without regard to case and returns the caller's spelling with 1. An unknown name returns 0
// with "0", and an empty name returns 1 with "0". findLayer looks up by the number given as
// addLayerTableRec's fourth argument, and an unknown number gives "0". Owner 0 is written as the
// model space record 1f.
TEST_F(GmDxfDocument, EntitiesStandOnlyOnRegisteredLayers) {
  dxf.addLayerTableRec("WALLS", "", 7, 5);
  char out[100];
  EXPECT_EQ(dxf.checkLayer("walls", out, sizeof out), 1);
  EXPECT_STREQ(out, "walls");
  EXPECT_EQ(dxf.checkLayer("Doors", out, sizeof out), 0);
  EXPECT_STREQ(out, "0");
  EXPECT_EQ(dxf.checkLayer("", out, sizeof out), 1);
  EXPECT_STREQ(out, "0");
  dxf.findLayer(out, sizeof out, 5);
  EXPECT_STREQ(out, "WALLS");
  dxf.findLayer(out, sizeof out, 6);
  EXPECT_STREQ(out, "0");
  const double a[3] = {0, 0, 0};
  dxf.line(0, "walls", a, a, 256);
  dxf.line(0, "Doors", a, a, 256);
  const std::string groups = written();
  EXPECT_NE(groups.find("0=LINE|5=1002|330=1f|100=AcDbEntity|8=walls|"), std::string::npos);
  EXPECT_NE(groups.find("0=LINE|5=1003|330=1f|100=AcDbEntity|8=0|"), std::string::npos);
}

// With an argument of 2 the table's 70 group reads 3, and the table takes handle 1. Only the first
// 70 characters are compared.
TEST_F(GmDxfDocument, BlockRecordTableCountsTheSpaces) {
  ASSERT_EQ(dxf.beginBlocksSection(2), 0);
  EXPECT_EQ(written().substr(0, 70),
            "0=TABLE|2=BLOCK_RECORD|5=1|330=0|100=AcDbSymbolTable|70=3|0=BLOCK_RECO");
}

// An unregistered handle is refused before anything is written. registerBlock hands out 1001, and
// getBlkname clears the buffer and returns -1 for an unknown handle. The unregistered layer
// "Nowhere" falls back to "0", and BLOCK and ENDBLK take 1002 and 1003 with the block's handle as
// owner.
TEST_F(GmDxfDocument, BlockDefinitionNeedsARegisteredBlock) {
  double base[3] = {1, 2, 3};
  EXPECT_EQ(dxf.beginBlockDefinition(0x4711, base, "0"), -1);
  const long block = dxf.registerBlock("Radiator");
  char name[100];
  EXPECT_EQ(dxf.getBlkname(block, name, sizeof name), 0);
  EXPECT_STREQ(name, "Radiator");
  EXPECT_EQ(dxf.getBlkname(0x4711, name, sizeof name), -1);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(dxf.beginBlockDefinition(block, base, "Nowhere"), 0);
  ASSERT_EQ(dxf.endBlockDefinition(block), 0);
  EXPECT_EQ(between(written(), "0=BLOCK|", "<end>"),
            "0=BLOCK|5=1002|330=1001|100=AcDbEntity|8=0|100=AcDbBlockBegin|2=Radiator|70=0|"
            "10=1.000000|20=2.000000|30=3.000000|3=Radiator|1=|"
            "0=ENDBLK|5=1003|330=1001|100=AcDbEntity|8=0|100=AcDbBlockEnd");
}

// gmDxfMaskStamp masks the time stamp, leaving prefix and counter visible. The counter advances on
// every call, failing ones included: the ten-byte buffer is refused with -1 yet holds the third
// counter value.
TEST_F(GmDxfDocument, BlockNamesCarryStampAndCounter) {
  char name[100];
  ASSERT_EQ(dxf.createBlockName("PEMLOX_", name, sizeof name), 0);
  EXPECT_EQ(gmDxfMaskStamp(name), "PEMLOX__YYYYMMDDhhmmss_1");
  ASSERT_EQ(dxf.createBlockName("PEMLOX_", name, sizeof name), 0);
  EXPECT_EQ(gmDxfMaskStamp(name), "PEMLOX__YYYYMMDDhhmmss_2");
  char small[10];
  EXPECT_EQ(dxf.createBlockName("PEMLOX_", small, sizeof small), -1);
  EXPECT_STREQ(small, "3");
}

// Names and font files must be non-empty, and default or dimension styles must name an existing
// style. The loop stops one short of MaxTextStyles because STANDARD already holds a slot;
// afterwards neither a further style nor createStandardTextStyle fits. Lookup of "s7" finds "S7".
// The STYLE table (handle 3) lists STANDARD with handle 11 before the first created style at 1001,
// and DIMSTYLE follows with handle A.
TEST_F(GmDxfDocument, TextStylesAreBoundedAndLookedUp) {
  EXPECT_EQ(dxf.createTextStyle("", "a.ttf", 1, 1), -1);
  EXPECT_EQ(dxf.createTextStyle("A", "", 1, 1), -1);
  EXPECT_EQ(dxf.setDefaultTextStyle("Nothing"), -1);
  EXPECT_EQ(dxf.setDimTextStyle("Nothing", 0.5), -1);
  for (int i = 1; i < CGmDxf::MaxTextStyles; ++i)
    ASSERT_EQ(dxf.createTextStyle(("S" + std::to_string(i)).c_str(), "s.ttf", 0, 0), 0);
  EXPECT_EQ(dxf.createTextStyle("Late", "s.ttf", 1, 1), -1);
  EXPECT_EQ(dxf.createStandardTextStyle(), -1);
  ASSERT_NE(dxf.getTextStylePointer("s7"), nullptr);
  EXPECT_EQ(dxf.getTextStylePointer("s7")->widthFactor, 1.0f);  // 0 becomes 1
  ASSERT_EQ(dxf.endTablesSection(), 0);
  const std::string groups = written();
  EXPECT_NE(groups.find("0=TABLE|2=STYLE|5=3|330=0|100=AcDbSymbolTable|70=20|"
                        "0=STYLE|5=11|330=3|100=AcDbSymbolTableRecord|"
                        "100=AcDbTextStyleTableRecord|2=STANDARD|70=0|40=0.0|41=1.0|50=0.0|"
                        "71=0|42=2.5|3=txt|4=|0=STYLE|5=1001|"),
            std::string::npos);
  EXPECT_NE(groups.find("|0=TABLE|2=DIMSTYLE|5=A|"), std::string::npos);
}

// The single line takes 1001, so after closing the seed is 1002, the next unused handle. It is
// written right-aligned in six characters. The file uses CRLF line ends and finishes with the EOF
// record.
TEST_F(GmDxfDocument, HandseedHoldsTheHandleAfterTheLastOne) {
  ASSERT_EQ(dxf.headerSection(nullptr, nullptr, 1.0), 0);
  const double a[3] = {0, 0, 0};
  dxf.line(0, "0", a, a, 256);
  ASSERT_EQ(dxf.endEntitiesSection(true), 0);
  const std::string text = gmDxfReadFile(target());
  EXPECT_NE(text.find("$HANDSEED\r\n5\r\n  1002\r\n"), std::string::npos);
  const std::string end = "\r\n0\r\nEOF\r\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// Extents are printed with six decimals, LIMMIN and LIMMAX repeat only their x and y, and LTSCALE
// takes the third argument. While the document is still open, $HANDSEED holds a six-character
// value other than the final seed.
TEST_F(GmDxfDocument, HeaderNamesTheVersionExtentsAndDefaultStyle) {
  ASSERT_EQ(dxf.createTextStyle("Arial", "Arial.ttf", 1, 1), 0);
  ASSERT_EQ(dxf.setDefaultTextStyle("Arial"), 0);
  const double lo[3] = {1, 2, 3}, hi[3] = {4, 5, 6};
  ASSERT_EQ(dxf.headerSection(lo, hi, 50), 0);
  const std::string groups = written();
  EXPECT_EQ(between(groups, "0=SECTION", "|9=$ORTHOMODE"),
            "0=SECTION|2=HEADER|9=$ACADVER|1=AC1012|9=$DWGCODEPAGE|3=ANSI_1252|"
            "9=$INSBASE|10=0.0|20=0.0|30=0.0|"
            "9=$EXTMIN|10=1.000000|20=2.000000|30=3.000000|"
            "9=$EXTMAX|10=4.000000|20=5.000000|30=6.000000|"
            "9=$LIMMIN|10=1.000000|20=2.000000|9=$LIMMAX|10=4.000000|20=5.000000|"
            "9=$LTSCALE|40=50.000000");
  EXPECT_NE(groups.find("|9=$TEXTSTYLE|7=Arial|"), std::string::npos);
  EXPECT_NE(groups.find("|9=$HANDSEED|5=  3999|9=$SURFTAB1|"), std::string::npos);
  const std::string end = "|9=$SAVEIMAGES|70=1|0=ENDSEC";
  EXPECT_EQ(groups.substr(groups.size() - end.size()), end);
}

// With no createFile, every writing call and the block lookup return -1, while closeFile still
// returns 0.
TEST(GmDxfNoDocument, WritingOperationsAnswerMinusOne) {
  GmDxfProbe dxf;
  EXPECT_EQ(dxf.headerSection(nullptr, nullptr, 1), -1);
  EXPECT_EQ(dxf.beginTablesSection(), -1);
  EXPECT_EQ(dxf.registerBlock("B"), -1);
  char name[100];
  EXPECT_EQ(dxf.getBlkname(0x1001, name, sizeof name), -1);  // nothing registered
  EXPECT_EQ(dxf.endEntitiesSection(true), -1);
  EXPECT_EQ(dxf.closeFile(), 0);
}

// A write error (here: the stream reopened for reading, as a full disk
// would refuse it) fails the document; the target keeps its old bytes and
// no temporary file stays behind.
TEST_F(GmDxfDocument, FailedWritesLeaveTheTargetAsItWas) {
  // The target already exists with known bytes, and the folder listing is taken before the writer
  // opens anything.
  ASSERT_TRUE(gmDxfWriteFile(scratch.path(L"kept.dxf"), "old"));
  const std::vector<std::wstring> before = scratch.files();
  GmDxfProbe failing;
  ASSERT_EQ(failing.createFile(scratch.path(L"kept.dxf").c_str()), 0);
  std::wstring temp;
  // The file that appears after createFile is the writer's temporary file, and the target itself
  // is not yet touched.
  for (const std::wstring &name : scratch.files())
    if (std::find(before.begin(), before.end(), name) == before.end()) temp = name;
  ASSERT_FALSE(temp.empty());
  // Reopening the writer's stream read-only makes every later write fail.
  ASSERT_NE(_wfreopen(scratch.path(temp.c_str()).c_str(), L"rt", failing.m_file), nullptr);
  // The result of headerSection is ignored: the failure it causes must stick, so the later calls
  // return -1.
  failing.headerSection(nullptr, nullptr, 1);
  EXPECT_EQ(failing.beginTablesSection(), -1);
  EXPECT_EQ(failing.endEntitiesSection(true), -1);
  EXPECT_EQ(gmDxfReadFile(scratch.path(L"kept.dxf")), "old");
  EXPECT_EQ(scratch.files(), before);
}

// A path into a missing folder and an empty path both fail createFile, and the writer then refuses
// to write.
TEST_F(GmDxfDocument, MissingFolderIsReportedAndNothingIsWritten) {
  GmDxfProbe lost;
  EXPECT_NE(lost.createFile(scratch.path(L"no such folder\\x.dxf").c_str()), 0);
  EXPECT_EQ(lost.beginTablesSection(), -1);
  EXPECT_NE(lost.createFile(L""), 0);
}

// $HANDSEED holds six hexadecimal digits: a document that needs more handles
// fails as a full disk would, rather than end with a seed below its handles.
TEST_F(GmDxfDocument, RunningOutOfHandlesFailsTheDocument) {
  // The loop ends once 0xFFFFFE has been handed out. The line would take 0xFFFFFF, leaving a seed
  // of 0x1000000, which has seven digits.
  while (dxf.nextHandle() < 0xFFFFFE) {
  }
  const double a[3] = {0, 0, 0};
  EXPECT_EQ(dxf.line(0, "0", a, a, 256), -1);
  EXPECT_EQ(dxf.endEntitiesSection(true), -1);
  // Neither the target nor a temporary file may remain after the failure.
  EXPECT_TRUE(gmDxfReadFile(target()).empty());
  EXPECT_TRUE(scratch.files().empty());
}

// Records go to the temporary stream, which written() reads, while the target stays empty until
// the document is closed.
TEST_F(GmDxfDocument, NothingReachesTheTargetBeforeTheDocumentCloses) {
  const double a[3] = {0, 0, 0};
  dxf.line(0, "0", a, a, 256);
  EXPECT_TRUE(gmDxfReadFile(target()).empty());
  EXPECT_EQ(written().substr(0, 6), "0=LINE");
}

}  // namespace gm_dxf_document_test
