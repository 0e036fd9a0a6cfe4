// DXF export of models: the insert's layer, the writer's settings, the
// picture's temporary modes, and the failures.
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "gm_dxf_testutil.h"
#include "qm_export.h"
#include "qm_export_internal.h"
#include "qm_export_testutil.h"
#include "qm_testutil.h"
#include "win32.h"

namespace {

// The value of the first group with the code after the first group
// "0=<entity>" in gmDxfGroups form; "" when there is none.
std::string dxfGroupAfter(const std::string &groups, const std::string &entity,
                          const std::string &code) {
  // Reads text in the form "|code=value|...". The bars around the entity keep "0=INSERT" from
  // matching a longer name. Example: in "|0=INSERT|8=L|" with code "8", start lands just after
  // "|8=" and the value is "L". The code search starts at the entity, so it can reach a later
  // entity if this one lacks the code.
  size_t at = groups.find("|0=" + entity + "|");
  if (at == std::string::npos) return "";
  at = groups.find("|" + code + "=", at + 1);
  if (at == std::string::npos) return "";
  const size_t start = at + code.size() + 2;
  return groups.substr(start, groups.find('|', start) - start);
}

// All 31 wide characters are cleared and at most 30 are copied, so the name stays terminated.
void dxfNameModel(pemlox_datatype *m, const wchar_t *name) {
  std::wmemset(m->name, 0, 31);
  std::wcsncpy(m->name, name, 30);
}

}  // namespace

class QmExportDxf : public ::testing::Test {
 protected:
  std::wstring target() const { return scratch.path(L"model.dxf"); }
  // Each call rewrites the same scratch file and parses it back. A null layer makes the layer name
  // come from the model.
  std::string exported(short resolution = 32, short flags = 0, const char *layer = nullptr) {
    EXPECT_EQ(0, qm_export_dxfw(nullptr, box.m, target().c_str(), layer, resolution, flags));
    return gmDxfGroups(gmDxfReadFile(target()));
  }
  GmDxfScratch scratch;
  QmBoxModel box;
};

TEST(QmExportDxfNames, LayerFromTheModelName) {
  const struct {
    const wchar_t *model;
    const char *layer;
    const char *expected;
  } cases[] = {
      {L"B\x00f6gen 90\x00b0", nullptr, "B_GEN_90_"},  // the small o-umlaut is no letter A-Z
      {L"\x00c4\x00d6", nullptr, "AO"},
      {L"\x00c5ngb\x00e5t", "", "ANGB_T"},
      {L"", nullptr, "PEMLOX"},
      {L"Radiator 22-K", nullptr, "RADIATOR_22_K"},
      {L"Radiator", "Own layer", "Own layer"},  // a given layer is taken as it is
  };
  // One box model is reused, renamed for every case.
  QmBoxModel box;
  ASSERT_NE(nullptr, box.m);
  for (const auto &c : cases) {
    dxfNameModel(box.m, c.model);
    // The buffer is prefilled, so a case that writes nothing would show "untouched" rather than an
    // empty string.
    char layer[100] = "untouched";
    qm_dxf_layer_name(box.m, c.layer, layer);
    EXPECT_STREQ(c.expected, layer) << c.expected;
  }
}

TEST(QmExportDxfNames, SegmentsOfTheResolution) {
  const struct {
    short resolution;
    int flags;
  } cases[] = {{16, 0}, {24, 0x04}, {32, 0x08}, {48, 0x10}, {64, 0x20}, {100, 0x08}, {0, 0x08}};
  // 100 and 0 check that values outside the table fall to the 32-segment bits.
  for (const auto &c : cases)
    EXPECT_EQ(c.flags, qm_dxf_segment_flags(c.resolution)) << c.resolution;
}

TEST_F(QmExportDxf, OneBlockInsertedOnTheModelLayer) {
  ASSERT_NE(nullptr, box.m);
  dxfNameModel(box.m, L"B\x00f6gen 90\x00b0");
  const std::string groups = exported();
  // Checks the version group in the header.
  EXPECT_NE(std::string::npos, groups.find("|1=AC1012|"));
  EXPECT_EQ("B_GEN_90_", dxfGroupAfter(groups, "INSERT", "8"));
  EXPECT_NE(std::string::npos, groups.find("|2=B_GEN_90_|"));  // in the layer table
  // The block's entities lie on layer "0": six faces of the box.
  EXPECT_EQ(6, qmCountOf(groups, "|0=3DFACE|"));
  // Only the first 3DFACE is looked at.
  EXPECT_EQ("0", dxfGroupAfter(groups, "3DFACE", "8"));
  // PEMLOX_ + "_YYYYMMDDhhmmss_" + the running number.
  const std::string block = dxfGroupAfter(groups, "INSERT", "2");
  // Only the length, the prefix and the tail are compared, because the middle part is not fixed
  // from run to run.
  ASSERT_EQ(std::string("PEMLOX__20261212182100_1").size(), block.size()) << block;
  EXPECT_EQ(0u, block.find("PEMLOX__"));
  EXPECT_EQ("_1", block.substr(block.size() - 2));
  // The file must end with the EOF group.
  EXPECT_EQ("EOF", groups.substr(groups.size() - 3));
}

TEST_F(QmExportDxf, ColoursNearestToTheColourNodesOrByLayer) {
  ASSERT_NE(nullptr, box.m);
  // The box is red (255, 0, 0), colour index 1.
  EXPECT_EQ("1", dxfGroupAfter(exported(32, 0), "3DFACE", "62"));
  // BYLAYER writes no colour group in the entities.
  const std::string byLayer = exported(32, 2);
  // The text is cut from the first 3DFACE to the start of the next entity, so only that face's
  // groups are searched for code 62.
  const std::string face = byLayer.substr(byLayer.find("|0=3DFACE|"));
  EXPECT_EQ(std::string::npos, face.substr(0, face.find("|0=", 1)).find("|62="));
}

TEST_F(QmExportDxf, PictureBuiltWithPlainColoursAndFlatDimensions) {
  ASSERT_NE(nullptr, box.m);
  const struct {
    short dimtext;
    short seen;
  } cases[] = {{4, 2}, {3, 1}, {2, 2}, {0, 0}};
  // Each case sets material mode 0 and a dimension-text mode before exporting. The builds must see
  // 4 as 2, 3 as 1, 2 and 0 unchanged, and material mode 1; afterwards the model must hold its own
  // values again.
  for (const auto &c : cases) {
    box.m->dimtext_mode = c.dimtext;
    box.m->material_mode = 0;
    exported();
    EXPECT_EQ(c.seen, QmBoxType::seenDimtextMode) << c.dimtext;
    EXPECT_EQ(1, QmBoxType::seenMaterialMode);
    EXPECT_EQ(c.dimtext, box.m->dimtext_mode) << "put back";
    EXPECT_EQ(0, box.m->material_mode) << "put back";
  }
}

TEST_F(QmExportDxf, TwoExportsInOneSecondBothEndInOne) {
  ASSERT_NE(nullptr, box.m);
  // Two exports in quick succession must each end in "_1".
  const std::string first = dxfGroupAfter(exported(), "INSERT", "2");
  const std::string second = dxfGroupAfter(exported(), "INSERT", "2");
  EXPECT_EQ("_1", first.substr(first.size() - 2));
  EXPECT_EQ("_1", second.substr(second.size() - 2));
}

TEST_F(QmExportDxf, NarrowPathAndAnExistingFileOverwritten) {
  ASSERT_NE(nullptr, box.m);
  // The old contents make the export replace an existing file.
  ASSERT_TRUE(gmDxfWriteFile(target(), "old"));
  char path[400] = {};
  // The narrow path is made from the wide one in the ANSI code page, the code page
  // qm_export_dxf_file_a converts back from.
  WideCharToMultiByte(CP_ACP, 0, target().c_str(), -1, path, sizeof path - 1, nullptr, nullptr);
  // The given layer "L" must reach the insert unchanged.
  EXPECT_EQ(0, qm_export_dxf(nullptr, box.m, path, "L", 16, 1));
  EXPECT_EQ("L", dxfGroupAfter(gmDxfGroups(gmDxfReadFile(target())), "INSERT", "8"));
}

TEST_F(QmExportDxf, FailuresAnswerMinusOne) {
  ASSERT_NE(nullptr, box.m);
  QmMessages messages;
  EXPECT_EQ(-1, qm_export_dxfw(nullptr, nullptr, target().c_str(), nullptr, 32, 0));
  EXPECT_EQ(-1, qm_export_dxf(nullptr, nullptr, "x.dxf", nullptr, 32, 0));
  const unsigned identity = box.m->identity;
  // With identity zeroed the export must fail without a message; identity is restored for the
  // cases that follow.
  box.m->identity = 0;
  EXPECT_EQ(-1, qm_export_dxfw(nullptr, box.m, target().c_str(), nullptr, 32, 0));
  box.m->identity = identity;
  EXPECT_EQ(-1, qm_export_dxfw(nullptr, box.m, nullptr, nullptr, 32, 0));
  // None of the four failures so far may show a message.
  EXPECT_EQ("", messages.joined());
  // A missing folder makes createFile fail, the only case here that warns.
  EXPECT_EQ(-1, qm_export_dxfw(nullptr, box.m, scratch.path(L"no such folder\\m.dxf").c_str(),
                               nullptr, 32, 0));
  EXPECT_EQ("Cannot create file", messages.joined());
  EXPECT_EQ("Pemlox", messages.captions());
  // Not even a partial file may remain in the scratch folder.
  EXPECT_TRUE(scratch.files().empty());
}

// A write error (the stream reopened for reading, as a full disk would
// refuse it) answers -1 and leaves no file behind.
TEST_F(QmExportDxf, WriteFailureLeavesNoFile) {
  ASSERT_NE(nullptr, box.m);
  GmDxfProbe failing;
  ASSERT_EQ(0, failing.createFile(target().c_str()));
  const std::vector<std::wstring> written = scratch.files();
  ASSERT_EQ(1u, written.size());
  // The writer's own m_file is reopened in place for reading, so the writer keeps its handle but
  // its writes fail.
  ASSERT_NE(nullptr, _wfreopen(scratch.path(written[0].c_str()).c_str(), L"rt", failing.m_file));
  gm_model empty = {};
  // Even an empty model runs through the whole call order, so only the write error causes the -1.
  EXPECT_EQ(-1, qm_dxf_write_document(failing, box.m, "L", &empty, 0));
  EXPECT_TRUE(scratch.files().empty());
}

// The file that the distribution's DXF reader audits after this program.
TEST_F(QmExportDxf, AuditedFileBesideTheProgram) {
  ASSERT_NE(nullptr, box.m);
  dxfNameModel(box.m, L"B\x00f6gen 90\x00b0");
  // The file is written beside the program rather than in the scratch folder, so it is still there
  // after the test ends.
  const std::wstring path = gmDxfProgramFolder() + L"qm_export_box.dxf";
  ASSERT_EQ(0, qm_export_dxfw(nullptr, box.m, path.c_str(), nullptr, 32, 0));
  EXPECT_EQ("B_GEN_90_", dxfGroupAfter(gmDxfGroups(gmDxfReadFile(path)), "INSERT", "8"));
}
