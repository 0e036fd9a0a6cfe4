// The model wrapper classes: the stream buffer, the tag list, the value
// records and CPemlox over an empty, a foreign and a real model.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGmPoint.h"
#include "CPemlox.h"
#include "CWsz.h"
#include "gm_dxf_testutil.h"
#include "gm_model.h"
#include "qm_export_testutil.h"
#include "qm_testutil.h"

namespace {

// A model with a number parameter B (500), H (300), a text parameter T, a
// list parameter D (15, 20, 25) and a material with an image.
QmStream wrapperStream() {
  QmStream s;
  s.header().point(1466, 0, -1, 1);
  s.add("AP", "000001").text(1501, "B").i16(1127, 0).f32(1304, 500);
  s.add("AP", "000002").text(1501, "H").i16(1127, 0).f32(1304, 300);
  s.add("AP", "000003").text(1501, "T").i16(1127, 1).text(1526, "abc");
  // D has the list 15, 20, 25 and starts at 15, which the stepping test walks through.
  s.add("AP", "000004")
      .text(1501, "D")
      .i16(1127, 0)
      .i16(1128, 1)
      .f32(1329, {15, 20, 25})
      .f32(1304, 15);
  // The id 000007 becomes material number 7, checked in the records test.
  s.add("MA", "000007")
      .text(1501, "Lacquer")
      .i16(1103, {10, 20, 30})
      .i16(1126, 70)
      .attach(qmExportBmp(3));
  return s;
}

// A wrapper holding the model of wrapperStream.
struct WrappedModel {
  WrappedModel() {
    const std::vector<unsigned char> bytes = wrapperStream().bytes();
    // error starts at 99 so the tests can see readStream write 0 on success.
    read = p.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error);
  }
  CPemlox p;
  short error = 99;
  bool read = false;
};

double wrapperParam(const CPemlox &p, const char *name) {
  // getParamValue zeroes v before the lookup, so an unknown name reads as 0 here, not -1.
  double v = -1;
  p.getParamValue(name, v);
  return v;
}

}  // namespace

TEST(QmWrapperStreamBuffer, OwnCopiesOfTheBytes) {
  CPemloxStreamBuffer a;
  // A zero length is refused and leaves no block.
  EXPECT_FALSE(a.copyDataFrom("x", 0));
  EXPECT_EQ(0, a.length());
  EXPECT_EQ(nullptr, a.data());
  ASSERT_TRUE(a.copyDataFrom("abc", 3));
  CPemloxStreamBuffer b(a);
  ASSERT_EQ(3, b.length());
  // The copy owns a separate block.
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(0, std::memcmp(b.data(), "abc", 3));
  b = b;  // keeps its bytes
  ASSERT_EQ(3, b.length());
  EXPECT_EQ(0, std::memcmp(b.data(), "abc", 3));
  CPemloxStreamBuffer empty;
  b = empty;
  EXPECT_EQ(0, b.length());
  EXPECT_EQ(nullptr, b.data());
  ASSERT_TRUE(a.copyDataFrom(a.data() + 1, 2));  // bytes of its own block
  // The result "bc" shows that copying from inside the buffer's own block still works.
  EXPECT_EQ(0, std::memcmp(a.data(), "bc", 2));
  a.reset();
  EXPECT_EQ(0, a.length());
}

TEST(QmWrapperStreamBuffer, ReadsAModelFileForTheWrapper) {
  GmDxfScratch scratch;
  const std::vector<unsigned char> bytes = wrapperStream().bytes();
  const std::wstring path = scratch.path(L"model.pemlox");
  ASSERT_TRUE(gmDxfWriteFile(path, std::string(bytes.begin(), bytes.end())));
  CPemloxStreamBuffer buffer;
  ASSERT_TRUE(buffer.readFile(nullptr, path.c_str()));
  EXPECT_GT(buffer.length(), 0);
  CPemlox p;
  short error = 99;
  ASSERT_TRUE(p.readStream(nullptr, buffer, error));
  EXPECT_EQ(0, error);
  // Four parameters: B, H, T and D.
  EXPECT_EQ(4, p.nmbOfParams());

  // A missing file answers false and, since readFile resets first, empties the buffer too.
  EXPECT_FALSE(buffer.readFile(nullptr, scratch.path(L"missing").c_str()));
  EXPECT_EQ(0, buffer.length());
  EXPECT_FALSE(buffer.readFile(nullptr, static_cast<const char *>(nullptr)));
  EXPECT_FALSE(buffer.readFile(nullptr, ""));
  error = 77;
  EXPECT_FALSE(p.readStream(nullptr, buffer, error));  // an empty buffer
  // error keeps 77 when the buffer is empty.
  EXPECT_EQ(77, error);
  EXPECT_TRUE(p.isEmpty());  // the old model went first
}

TEST(QmWrapperTagArray, AppendsCutsAndCopies) {
  CPxdTagArray tags;
  EXPECT_FALSE(tags.appendTag(""));
  EXPECT_FALSE(tags.appendTag(nullptr));
  ASSERT_TRUE(tags.appendTag("ABCDEFGHIJKL"));
  ASSERT_TRUE(tags.appendTag("b"));
  EXPECT_EQ(2, tags.nmbOfTags());
  EXPECT_STREQ("ABCDEFGHI", tags.tagAt(0));  // at most 9 characters
  EXPECT_STREQ("", tags.tagAt(-1));
  // An index equal to the count is out of range and gives an empty text.
  EXPECT_STREQ("", tags.tagAt(2));
  CPxdTagArray copy(tags);
  EXPECT_EQ(2, copy.nmbOfTags());
  // The copy holds its own tag storage.
  EXPECT_NE(copy.m_tags, tags.m_tags);
  EXPECT_STREQ("b", copy.tagAt(1));
  // Self-assignment keeps both tags.
  copy = copy;
  EXPECT_EQ(2, copy.nmbOfTags());
  // An empty tag ends the copy; the tags before it stay.
  tags.m_tags[1][0] = 0;
  CPxdTagArray target;
  target.appendTag("old");
  // copyFrom resets first, so "old" is gone; it stops at the blanked tag and answers false.
  EXPECT_FALSE(target.copyFrom(tags));
  ASSERT_EQ(1, target.nmbOfTags());
  EXPECT_STREQ("ABCDEFGHI", target.tagAt(0));
  target.reset();
  EXPECT_EQ(0, target.nmbOfTags());
}

TEST(QmWrapperRecords, ZeroedAndCopiedFieldByField) {
  CPxdPen pen;
  CPxdLamp lamp;
  CPxd2dBitmap bitmap;
  CPxdMaterial material;
  // The OR is zero only when every field is zero.
  EXPECT_EQ(0, pen.m_name[0] | pen.m_lineCode | pen.m_lineCode2 | pen.m_red | pen.m_blue);
  EXPECT_EQ(0, lamp.m_kind);
  EXPECT_EQ(0.0f, lamp.m_colours[2][2]);
  EXPECT_EQ(nullptr, bitmap.m_image);
  EXPECT_EQ(nullptr, material.m_image);
  EXPECT_EQ(0, material.m_imageLength);

  // A copied material shares the model's image bytes.
  WrappedModel w;
  ASSERT_TRUE(w.read);
  ASSERT_EQ(1, w.p.nmbOfMaterials());
  ASSERT_TRUE(w.p.getMaterialAt(0, material));
  EXPECT_EQ(7, material.m_number);
  EXPECT_STREQ("Lacquer", material.m_name);
  EXPECT_EQ(20, material.m_green);
  EXPECT_EQ(70, material.m_shininess);
  CPxdMaterial copy;
  copy = material;
  // Assignment copies the pointer, so both records point at the same model bytes.
  EXPECT_EQ(material.m_image, copy.m_image);
  EXPECT_EQ(static_cast<int>(qmExportBmp(3).size()), copy.m_imageLength);
  EXPECT_EQ('B', copy.m_image[0]);
  // Index 1 is past the single material.
  EXPECT_FALSE(w.p.getMaterialAt(1, copy));
  EXPECT_EQ(nullptr, copy.m_image);  // zeroed first
}

TEST(QmWrapperModel, EmptyWrapperAnswers) {
  CPemlox p;
  EXPECT_TRUE(p.isEmpty());
  // An empty wrapper answers -1 for every count, not 0.
  EXPECT_EQ(-1, p.nmbOfParams());
  EXPECT_EQ(-1, p.nmbOfMaterials());
  EXPECT_EQ(-1, p.nmbOfLightSources());
  EXPECT_EQ(-1, p.nmbOfPenDefinitions());
  EXPECT_EQ(-1, p.nmbOf2dBitmaps());
  EXPECT_EQ(0, p.viewModes());
  CGmPoint view(5, 5, 5);
  EXPECT_FALSE(p.getDefaultViewPoint(view));
  // Though the call fails, the point is overwritten with a default, x 0 and z 1, unlike the
  // wrong-identity case below.
  EXPECT_EQ(1, view.z);
  EXPECT_EQ(0, view.x);
  EXPECT_FALSE(p.setDefaultViewPoint(view));
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  EXPECT_FALSE(p.getPlanLimits(xmin, ymin, xmax, ymax));
  // Failed calls still fill defaults: plan limits of -1000 and 1000, hidden-line mode 2, dimension
  // text height 1.
  EXPECT_EQ(-1000, xmin);
  EXPECT_EQ(1000, ymax);
  int mode = 0;
  EXPECT_FALSE(p.getHiddenlineMode(mode));
  EXPECT_EQ(2, mode);
  double h = 0;
  EXPECT_FALSE(p.getDimtextHeight(h));
  EXPECT_EQ(1, h);
  char name[80] = "x";
  EXPECT_FALSE(p.getName(name));
  // The name buffer is emptied even on failure.
  EXPECT_STREQ("", name);
  // With no model the char list overload answers false before reading the text.
  EXPECT_FALSE(p.setParameterValues("B=1", ';'));
  EXPECT_FALSE(p.update());
  EXPECT_FALSE(p.setSolidResolution(32));
  EXPECT_FALSE(p.writeX3d(L"", L"x", false, 0, 0));
  p.reset();
  EXPECT_TRUE(p.isEmpty());
}

// A handle whose identity is wrong counts as no model; it is never freed.
TEST(QmWrapperModel, WrongIdentityIsNoModel) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  pemlox_datatype *h = w.p.qmHandle();
  // Zeroing the identity field makes the handle fail the model check.
  h->identity = 0;
  // Lights, pens and bitmaps answer 0 for such a handle while the parameter count answers -1, so
  // the two kinds of count differ here.
  EXPECT_EQ(0, w.p.nmbOfLightSources());
  EXPECT_EQ(0, w.p.nmbOfPenDefinitions());
  EXPECT_EQ(0, w.p.nmbOf2dBitmaps());
  EXPECT_EQ(-1, w.p.nmbOfParams());
  CGmPoint view(5, 6, 7);
  EXPECT_FALSE(w.p.getDefaultViewPoint(view));
  EXPECT_EQ(5, view.x);  // untouched
  EXPECT_FALSE(w.p.setDefaultViewPoint(view));
  EXPECT_FALSE(w.p.setDimtextNominalHeight(9));
  EXPECT_FALSE(w.p.setMaterialMode(CPemlox::materialModePlainColours));
  // The identity is restored before the viewpoint is checked and before w goes out of scope.
  h->identity = QM_IDENTITY;
  EXPECT_EQ(-1, h->viewpoint[1]);  // nothing written
  EXPECT_EQ(1, h->viewpoint[2]);
}

TEST(QmWrapperModel, NeverShared) {
  // Collects the wrapper's messages so the two refusals can be checked at the end.
  QmMessages messages;
  WrappedModel w;
  ASSERT_TRUE(w.read);
  pemlox_datatype *own = w.p.qmHandle();
  // Copy construction makes an empty wrapper and reports a message.
  CPemlox copy(w.p);
  EXPECT_TRUE(copy.isEmpty());
  WrappedModel other;
  ASSERT_TRUE(other.read);
  other.p = w.p;  // refused: the target keeps its own model
  EXPECT_NE(nullptr, other.p.qmHandle());
  // other keeps its own model, not w's.
  EXPECT_NE(own, other.p.qmHandle());
  EXPECT_EQ(4, other.p.nmbOfParams());
  // Self-assignment keeps the handle and adds no message: only two messages are joined below.
  w.p = w.p;
  EXPECT_EQ(own, w.p.qmHandle());
  EXPECT_EQ("CPemlox copy construction is not supported / CPemlox assignment is not supported",
            messages.joined());
  EXPECT_EQ("Pemlox / Pemlox", messages.captions());
}

TEST(QmWrapperModel, FailedReadLeavesTheWrapperEmpty) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  EXPECT_EQ(0, w.error);
  const unsigned char junk[] = "no stream";
  short error = 0;
  // Junk bytes give error -3 and drop the model read before.
  EXPECT_FALSE(w.p.readStream(nullptr, junk, sizeof junk, error));
  EXPECT_EQ(-3, error);
  EXPECT_TRUE(w.p.isEmpty());
  // A missing file leaves the wrapper empty as well.
  EXPECT_FALSE(w.p.readFile(nullptr, L"Z:\\no\\such\\model", error));
  EXPECT_TRUE(w.p.isEmpty());
}

TEST(QmWrapperParams, ValuesByIndexAndByName) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  CPemlox &p = w.p;
  char text[40] = {};
  // Indexes follow the stream order: 0 B, 1 H, 2 T, 3 D.
  ASSERT_TRUE(p.getParamNameAt(1, text));
  EXPECT_STREQ("H", text);
  CWsz wide;
  ASSERT_TRUE(p.getParamNameAt(2, wide));
  EXPECT_STREQ(L"T", wide.wsz());
  // Index 4 is past the four parameters; the CWsz is reset to empty.
  EXPECT_FALSE(p.getParamNameAt(4, wide));
  EXPECT_STREQ(L"", wide.wsz());

  double v = 5;
  EXPECT_FALSE(p.getParamValueAt(2, v));  // a text parameter
  EXPECT_EQ(0, v);
  EXPECT_FALSE(p.getParamValueAt(4, v));  // beyond the definitions ("$D")
  // 12.7 is stored; its value text below reads "13".
  ASSERT_TRUE(p.setParamValue("B", 12.7));
  char value[11] = {};
  ASSERT_TRUE(p.getParamValueAt(0, value));
  EXPECT_STREQ("13", value);
  ASSERT_TRUE(p.setParamValue("H", ""));  // an undefined number
  EXPECT_TRUE(p.getParamValueAt(1, v));
  // The number of an undefined value reads 0 and its text is empty.
  EXPECT_EQ(0, v);
  // The name "h" finds H, so the lookup ignores case.
  ASSERT_TRUE(p.getParamValue(L"h", wide));
  EXPECT_STREQ(L"", wide.wsz());
  ASSERT_TRUE(p.getParamValue(L"T", wide));
  EXPECT_STREQ(L"abc", wide.wsz());
  // An unknown name answers false.
  EXPECT_FALSE(p.getParamValue(L"nope", wide));
  ASSERT_TRUE(p.setParamValue(L"B", L"640"));
  EXPECT_EQ(640, wrapperParam(p, "B"));
  double b = 0;
  EXPECT_TRUE(p.getParamValue(L"b", b));
  EXPECT_EQ(640, b);
  EXPECT_FALSE(p.setParamValue("nope", 1.0));
}

TEST(QmWrapperParams, ParameterListsInOneText) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  CPemlox &p = w.p;
  const struct {
    const char *text;
    double b, h;
  } cases[] = {
      {"B=510;H=310", 510, 310},
      {"B=520;;H=320", 520, 300},           // an empty item ends the list
      {"H=330;B;=5;B=;B=530=9", 530, 330},  // items without name or value are skipped
      {"", 500, 300},
  };
  // For "H=330;B;=5;B=;B=530=9", H gets 330, the items "B", "=5" and "B=" are skipped and
  // "B=530=9" sets B to 530.
  for (const auto &c : cases) {
    // Defaults first, so each case starts from B 500 and H 300 and no case leaks into the next.
    ASSERT_TRUE(p.setParamDefaults());
    ASSERT_TRUE(p.setParameterValues(c.text, ';'));
    EXPECT_EQ(c.b, wrapperParam(p, "B")) << c.text;
    EXPECT_EQ(c.h, wrapperParam(p, "H")) << c.text;
  }
  // At most 200 items: the 201st is not read.
  std::string many;
  // Two hundred items of "T=x" fill the 200-item cap, so "B=777" is never read and B stays 500.
  for (int i = 0; i < 200; ++i) many += "T=x;";
  ASSERT_TRUE(p.setParameterValues((many + "B=777").c_str(), ';'));
  EXPECT_EQ(500, wrapperParam(p, "B"));
  // The wide overload with ',' as separator.
  EXPECT_TRUE(p.setParameterValues(L"B=42,H=43", ','));
  EXPECT_EQ(42, wrapperParam(p, "B"));
  EXPECT_EQ(43, wrapperParam(p, "H"));
  // An empty wide text answers false.
  EXPECT_FALSE(p.setParameterValues(L"", ','));
}

TEST(QmWrapperParams, SteppingAndDefaults) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  CPemlox &p = w.p;
  EXPECT_TRUE(p.stepNextParamValue("d"));  // the name without regard to case
  // One step from 15 reaches 20, the next list value.
  EXPECT_EQ(20, wrapperParam(p, "D"));
  EXPECT_TRUE(p.stepNextParamValue(L"D"));
  EXPECT_EQ(25, wrapperParam(p, "D"));
  // A step back from 25 returns to 20.
  EXPECT_TRUE(p.stepPrevParamValue(L"D"));
  EXPECT_EQ(20, wrapperParam(p, "D"));
  // An unknown name cannot be stepped.
  EXPECT_FALSE(p.stepNextParamValue("nope"));
  ASSERT_TRUE(p.setParamDefaults());
  // Defaults put D back to its first value, 15.
  EXPECT_EQ(15, wrapperParam(p, "D"));
}

TEST(QmWrapperSettings, ModelSettingsPensAndLamps) {
  WrappedModel w;
  ASSERT_TRUE(w.read);
  CPemlox &p = w.p;
  CGmPoint view;
  ASSERT_TRUE(p.getDefaultViewPoint(view));
  // The default view point read from the stream has y -1.
  EXPECT_EQ(-1, view.y);
  ASSERT_TRUE(p.setDefaultViewPoint(CGmPoint(0, 0, -1)));
  ASSERT_TRUE(p.getDefaultViewPoint(view));
  EXPECT_EQ(-1, view.z);
  const short resolution = p.qmHandle()->solid_resolution;
  EXPECT_TRUE(p.setSolidResolution(24));  // not taken
  EXPECT_EQ(resolution, p.qmHandle()->solid_resolution);
  // 64 is taken and stored on the handle.
  EXPECT_TRUE(p.setSolidResolution(64));
  EXPECT_EQ(64, p.qmHandle()->solid_resolution);
  ASSERT_TRUE(p.setDimtextNominalHeight(7.5));
  double h = 0;
  ASSERT_TRUE(p.getDimtextNominalHeight(h));
  EXPECT_EQ(7.5, h);
  ASSERT_TRUE(p.setMaterialMode(CPemlox::materialModePlainColours));
  EXPECT_EQ(1, p.qmHandle()->material_mode);
  ASSERT_TRUE(p.setDimtextColor(1, 2, 3));
  EXPECT_EQ(3, p.qmHandle()->dimtext_colour[2]);

  // The model offers 15 pen definitions.
  EXPECT_EQ(15, p.nmbOfPenDefinitions());
  CPxdPen pen;
  ASSERT_TRUE(p.getPenDefinitionAt(0, pen));
  // The pen record copies the line code and display colour of the handle's first pen.
  EXPECT_EQ(p.qmHandle()->pens[0].line_code, pen.m_lineCode);
  EXPECT_EQ(p.qmHandle()->pens[0].display_colour[1], pen.m_green);
  // Index 50 is past the 15 pens.
  EXPECT_FALSE(p.getPenDefinitionAt(50, pen));
  // The stream has no bitmap objects.
  EXPECT_EQ(0, p.nmbOf2dBitmaps());
  EXPECT_EQ(p.qmHandle()->lamp_count, p.nmbOfLightSources());
  CPxdLamp lamp;
  // Lamp 0 can be read exactly when the model has at least one lamp.
  EXPECT_EQ(p.nmbOfLightSources() > 0, p.getLightSourceAt(0, lamp));
  EXPECT_FALSE(p.getLightSourceAt(-1, lamp));
}

// createPic takes a CGmModel, which is laid out as a gm_model.
TEST(QmWrapperExport, PictureAndExports) {
  QmBoxType boxes;
  const std::vector<unsigned char> bytes = wrapperStream().bytes();
  CPemlox p;
  short error = 0;
  ASSERT_TRUE(p.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error));
  // Adds geometry so the picture made after update is not empty.
  qmAddBox(p.qmHandle(), 5);
  ASSERT_TRUE(p.update());
  gm_model picture = {};
  ASSERT_TRUE(p.createPic(*reinterpret_cast<CGmModel *>(&picture)));
  EXPECT_LT(0, picture.count);
  gm_model_release(&picture);

  GmDxfScratch scratch;
  EXPECT_TRUE(p.exportDxf(nullptr, scratch.path(L"w.dxf").c_str(), nullptr, 32, 0));
  // An empty or null path answers false.
  EXPECT_FALSE(p.exportDxf(nullptr, L"", nullptr, 32, 0));
  EXPECT_FALSE(p.exportDxf(nullptr, static_cast<const char *>(nullptr), nullptr, 32, 0));
  // Drops the last two characters, the separator and "x", leaving the scratch folder.
  const std::wstring folder = scratch.path(L"x").substr(0, scratch.path(L"x").size() - 2);
  EXPECT_TRUE(p.writeX3d(folder.c_str(), L"w", true, 0, 0));
  // An empty base name answers false and writes nothing, as the file count below shows.
  EXPECT_FALSE(p.writeX3d(folder.c_str(), L"", false, 0, 0));
  EXPECT_EQ(2u, scratch.files().size());  // w.dxf and w.html, no texture file
}

// Bitmap references in list order (newest first): ids from the objects,
// images borrowed from the model.
TEST(QmWrapperBitmaps, IdsAndImagesInListOrder) {
  QmStream s;
  s.header();
  // Object 000011 carries an image, 000012 has none.
  s.add("BM", "000011").attach(qmExportBmp(4));
  s.add("BM", "000012");
  const std::vector<unsigned char> bytes = s.bytes();
  CPemlox p;
  short error = 0;
  ASSERT_TRUE(p.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error));
  ASSERT_EQ(2, p.nmbOf2dBitmaps());
  CPxd2dBitmap bitmap;
  ASSERT_TRUE(p.get2dBitmapAt(0, bitmap));
  // The list is newest first, so index 0 is object 000012, without an image.
  EXPECT_EQ(12, bitmap.m_id);
  EXPECT_EQ(nullptr, bitmap.m_image);
  ASSERT_TRUE(p.get2dBitmapAt(1, bitmap));
  EXPECT_EQ(11, bitmap.m_id);
  ASSERT_NE(nullptr, bitmap.m_image);
  EXPECT_EQ(static_cast<int>(qmExportBmp(4).size()), bitmap.m_imageLength);
  EXPECT_EQ(0, std::memcmp(bitmap.m_image, qmExportBmp(4).data(), 54));
  // Index 2 is past both bitmaps.
  EXPECT_FALSE(p.get2dBitmapAt(2, bitmap));
  EXPECT_EQ(0, bitmap.m_id);  // zeroed first
  EXPECT_EQ(nullptr, bitmap.m_image);
  CPemlox empty;
  // A wrapper with no model has no bitmaps.
  EXPECT_FALSE(empty.get2dBitmapAt(0, bitmap));
}

TEST(QmWrapperTags, TagsOfTheTextLinesAndTheirTexts) {
  QmStream s;
  s.header();
  const struct {
    const char *id;
    short kind;  // 2: a tag text line
    const char *tag;
  } lines[] = {
      {"000001", 2, "NAME"}, {"000002", 2, "name"}, {"000003", 2, "ROOM"}, {"000004", 0, "FIX"}};
  // NAME and name differ only in case, and FIX has kind 0, so it is not a tag text line.
  for (const auto &l : lines) {
    s.add("TE", l.id).f32(1303, 10).i16(1127, l.kind).text(1501, l.tag).utf8(1534, L"fixed");
  }
  const std::vector<unsigned char> bytes = s.bytes();
  CPemlox p;
  short error = 0;
  ASSERT_TRUE(p.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error));
  ASSERT_TRUE(p.update());
  CPxdTagArray tags;
  // A tag added before must be cleared by getTextTags.
  tags.appendTag("old");
  ASSERT_TRUE(p.getTextTags(tags));
  ASSERT_EQ(2, tags.nmbOfTags());  // each tag once, newest object first
  EXPECT_STREQ("ROOM", tags.tagAt(0));
  // NAME and name count as one tag, kept as "name" from the newer object; FIX is left out.
  EXPECT_STREQ("name", tags.tagAt(1));
  // The tag "Name" matches both NAME and name, ignoring case.
  EXPECT_TRUE(p.updateText("Name", L"Room 12"));
  gm_model picture = {};
  ASSERT_TRUE(p.createPic(*reinterpret_cast<CGmModel *>(&picture)));
  const std::string nodes(reinterpret_cast<const char *>(picture.nodes),
                          sizeof(gm_node) * static_cast<size_t>(picture.count));
  EXPECT_EQ(2, qmCountOf(nodes, "Room 12"));  // both lines of the tag "name"
  gm_model_release(&picture);
  // A null tag answers false.
  EXPECT_FALSE(p.updateText(nullptr, L"x"));
  CPemlox empty;
  // A wrapper with no model answers false.
  EXPECT_FALSE(empty.getTextTags(tags));
  EXPECT_EQ(0, tags.nmbOfTags());  // emptied first
  EXPECT_FALSE(empty.updateText("NAME", L"x"));
}
