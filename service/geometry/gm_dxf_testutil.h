// Test helpers of the DXF writer: a scratch folder, the groups of a written
// file as "code=value" texts, and the fixed model of the golden file.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGmDxf.h"
#include "gm_testutil.h"
#include "gm_types.h"

// A fresh folder under the temporary folder, removed with its files.
class GmDxfScratch {
 public:
  GmDxfScratch();
  ~GmDxfScratch();
  GmDxfScratch(const GmDxfScratch &) = delete;
  GmDxfScratch &operator=(const GmDxfScratch &) = delete;
  std::wstring path(const wchar_t *name) const { return m_dir + L"\\" + name; }
  // Names of the files in the folder.
  std::vector<std::wstring> files() const;

 private:
  std::wstring m_dir;
};

// The bytes of a file; empty when it cannot be read.
std::string gmDxfReadFile(const std::wstring &path);
bool gmDxfWriteFile(const std::wstring &path, const std::string &bytes);
// The groups of a DXF text (CR LF or LF lines) as "code=value" with the
// code's blanks trimmed, joined by "|".
std::string gmDxfGroups(const std::string &text);
// The folder of the running test program, with a trailing backslash.
std::wstring gmDxfProgramFolder();

// Writes the fixed model of the golden file as the parametric models' export
// does: frame, one block holding the model, one insertion. 0 on success.
int gmDxfWriteFixedDocument(const std::wstring &path);
// The text with every block-name time stamp "_YYYYMMDDhhmmss_" masked and
// CR LF turned into LF.
std::string gmDxfMaskStamp(const std::string &text);

// The writer with its protected look-ups opened for tests.
class GmDxfProbe : public CGmDxf {
 public:
  using CGmDxf::checkLayer;
  using CGmDxf::createStandardTextStyle;
  using CGmDxf::findLayer;
  using CGmDxf::getBlkname;
  using CGmDxf::getTextStylePointer;
  using CGmDxf::hasLayer;
  using CGmDxf::m_file;
  using CGmDxf::nextHandle;
};

// A writer with an open document "out.dxf" in a scratch folder.
class GmDxfTest : public GmKernelTest {
 protected:
  void SetUp() override;
  std::wstring target() const { return scratch.path(L"out.dxf"); }
  // Closes the document and answers its groups (gmDxfGroups).
  std::string written();
  GmDxfScratch scratch;
  GmDxfProbe dxf;
};
