/*
 * Backs the DXF tests with a scratch folder per fixture, whole-file reads and writes, a flattener
 * that turns a DXF text into searchable "code=value" groups, a time-stamp mask, and the writer of
 * the fixed golden document. GmDxfTest opens out.dxf in SetUp, and written() closes it before
 * reading, so every write a test checks must come before written(). gmDxfWriteFixedDocument builds
 * the model first and then drives one writer through the header, tables, blocks and entities
 * sections in that order, OR-ing each call's answer into its result.
 */
#include "gm_dxf_testutil.h"

#include <stdio.h>

#include <regex>

#include "gm_emitters.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_text.h"
#include "win32.h"

GmDxfScratch::GmDxfScratch() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // The static serial separates the folders of several fixtures in one process; the process id
  // separates concurrent runs.
  static int serial = 0;
  wchar_t name[64];
  _snwprintf(name, 64, L"gmdxf_%lu_%d", GetCurrentProcessId(), ++serial);
  m_dir = std::wstring(base) + name;
  CreateDirectoryW(m_dir.c_str(), nullptr);
}

GmDxfScratch::~GmDxfScratch() {
  // Only the files directly in the folder are deleted before the folder itself is removed.
  for (const std::wstring &name : files()) DeleteFileW(path(name.c_str()).c_str());
  RemoveDirectoryW(m_dir.c_str());
}

std::vector<std::wstring> GmDxfScratch::files() const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((m_dir + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    // The . and .. entries the search reports are left out.
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

std::string gmDxfReadFile(const std::wstring &path) {
  std::string bytes;
  FILE *f = _wfopen(path.c_str(), L"rb");
  if (!f) return bytes;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  fclose(f);
  return bytes;
}

bool gmDxfWriteFile(const std::wstring &path, const std::string &bytes) {
  FILE *f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close result counts too, so a failed flush on close also answers false.
  return fclose(f) == 0 && ok;
}

std::string gmDxfGroups(const std::string &text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = end + 1;
  }
  std::string out;
  // Lines pair as code then value; a trailing unpaired line is dropped, and only the code loses
  // its leading blanks, e.g. "  0", "LINE", "  5", "1001" gives "0=LINE|5=1001".
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    std::string code = lines[i];
    code.erase(0, code.find_first_not_of(' '));
    out += (out.empty() ? "" : "|") + code + "=" + lines[i + 1];
  }
  return out;
}

std::wstring gmDxfProgramFolder() {
  wchar_t program[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder(program, n);
  // With no separator find_last_of answers npos, and npos + 1 wraps to 0, giving the empty folder.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

void GmDxfTest::SetUp() {
  GmKernelTest::SetUp();
  ASSERT_EQ(dxf.createFile(target().c_str()), 0);
}

std::string GmDxfTest::written() {
  EXPECT_EQ(dxf.closeFile(), 0);
  return gmDxfGroups(gmDxfReadFile(target()));
}

std::string gmDxfMaskStamp(const std::string &text) {
  std::string lf;
  // Every CR is removed, not just those before an LF.
  for (char c : text)
    if (c != '\r') lf += c;
  // The pattern matches the "_", 14 digits and "_" that createBlockName writes as its stamp.
  return std::regex_replace(lf, std::regex("_[0-9]{14}_"), "_YYYYMMDDhhmmss_");
}

namespace {

// The fixed model: a colour, a line, a circle, an arc, a triangle and a
// quadrilateral face, a 2 x 3 mesh, a two-line text and a dimension.
void gmDxfFixedModel(gm_model *model) {
  auto append = [model](short kind, short attr, double x, double y, double z) {
    gm_node node;
    gm_node_init(&node, kind, attr, x, y, z);
    gm_model_append_node(model, &node);
  };
  append(GM_COLOR, 0, 255, 0, 0);
  const gm_point a = {0, 0, 0}, b = {100, 0, 0};
  gm_line(model, 1, &a, &b);
  const gm_point centre = {50, 50, 0};
  const gm_vector up = {0, 0, 1};
  gm_circle(model, 1, &centre, &up, 20);
  const gm_point arcCentre = {0, 100, 0}, arcStart = {30, 100, 0}, arcEnd = {0, 130, 0};
  gm_arc(model, 1, &arcCentre, &up, &arcStart, &arcEnd);
  append(GM_COLOR, 0, 0, 0, 255);
  append(GM_PFACE_FIRST, 1, 0, 0, 0);
  append(GM_PFACE_MIDDLE, 99, 100, 0, 0);
  append(GM_PFACE_LAST, 1, 100, 100, 0);
  append(GM_PFACE_FIRST, 1, 0, 0, 10);
  append(GM_PFACE_MIDDLE, 1, 100, 0, 10);
  append(GM_PFACE_MIDDLE, 1, 100, 100, 10);
  append(GM_PFACE_LAST, 1, 0, 100, 10);
  const gm_point rim1[3] = {{0, 0, 20}, {50, 0, 20}, {100, 0, 20}};
  const gm_point rim2[3] = {{0, 50, 30}, {50, 50, 30}, {100, 50, 30}};
  gm_mesh_polygon(model, rim1, rim2, 3, 1, 1, 1, 1, 0);
  const gm_point textAt = {10, 10, 0};
  const gm_vector along = {1, 0, 0};
  gm_textline(model, &textAt, &along, &up, 5, 5, "Fixed\nmodel", 0, 0, 0, "Arial", 0, 0, 0);
  // The dimension's attribute sets 0x4000, as in the dimension test, plus 1, and its z is 1.
  append(GM_DIMENSION, 1 | 0x4000, 0, 0, 1);
  append(GM_POLY_START, 95, 0, -20, 0);
  append(GM_POLY_END, 0, 100, -20, 0);
  gm_wtext_buf(model, L" mm");
}

}  // namespace

int gmDxfWriteFixedDocument(const std::wstring &path) {
  gm_model model = {};
  gmDxfFixedModel(&model);
  CGmDxf dxf;
  int result = dxf.createFile(path.c_str());
  // The answers of the style and dimension settings are not added to result.
  dxf.createTextStyle("Arial", "Arial.ttf", 1, 1);
  dxf.setDefaultTextStyle("Arial");
  dxf.setDimTextStyle("Arial", 0.7);
  dxf.setDimTextHeight(5);
  dxf.setDimTextArrowLength(3);
  const double view[3] = {0, 0, 1}, upward[3] = {0, 1, 0};
  dxf.setViewDirections(view, upward);
  const double extMin[3] = {0, -20, 0}, extMax[3] = {100, 130, 30};
  // Results are OR-ed, so result is 0 only if every call answers 0, and its value does not tell
  // which call failed.
  result |= dxf.headerSection(extMin, extMax, 50.0);
  result |= dxf.beginTablesSection();
  result |= dxf.beginLayerTable();
  result |= dxf.addLayerTableRec("0", "CONTINUOUS", 7, 0);
  result |= dxf.addLayerTableRec("MODEL", "CONTINUOUS", 7, 1);
  result |= dxf.endLayerTable();
  result |= dxf.endTablesSection();
  result |= dxf.beginBlocksSection(1);
  char name[100];
  result |= dxf.createBlockName("PEMLOX_", name, sizeof name);
  // The handle from registerBlock ties the definition, the model written into it and the insertion
  // to the same block.
  const long block = dxf.registerBlock(name);
  result |= dxf.endBlockRegistration();
  double base[3] = {0, 0, 0};
  result |= dxf.beginBlockDefinition(block, base, "MODEL");
  result |= dxf.writeGmModel(block, "MODEL", 0, 0, 3, 0, &model);
  // An arc on a tilted plane: its centre goes into the plane's system.
  const double arcCentre[3] = {50, 0, 50}, tilted[3] = {0, -1, 0};
  result |= dxf.arc(block, "MODEL", arcCentre, tilted, 25, 0, GM_HALF_PI, 256);
  result |= dxf.endBlockDefinition(block);
  result |= dxf.endBlocksSection();
  result |= dxf.beginEntitiesSection();
  const double at[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  result |= dxf.insert(0, "0", block, at, normal, 0, 256);
  result |= dxf.endEntitiesSection(true);
  gm_model_release(&model);
  return result;
}
