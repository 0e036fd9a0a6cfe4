#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CPemlox.h"
#include "CPemloxRfa.h"
#include "gm_dxf_testutil.h"
#include "memory_testutil.h"
#include "qm_feature_internal.h"
#include "qm_update.h"
#include "qm_solid_testutil.h"

namespace qm_feature_build_test {

// The fixture of the feature model: parameters and a variable, a coordinate
// system with a plane 30 on it that carries the square profile 1 and a plane
// 32 that pins two of its corners, a plane 33 on plane 30 that carries
// connection point 40, a circle 2 as
// its hole, two extrusions on profile 1 (the second up to the plane of
// profile 3), a solid switched off by "CAT" on profile 5, an unused profile
// 4 and a plane 31 that pins only it, and two connection points of which
// the second (connection id 5) is left out.
QmStream fixtureStream() {
  QmSolidStream f;
  QmStream &s = f.s;
  s.add("AP", "000001").text(1501, "H").f32(1304, 200).i16(1133, 1);
  s.add("AP", "000002").text(1501, "DN").f32(1304, 20).i16(1153, 1);
  s.add("AP", "000003").text(1501, "UNUSED").f32(1304, 1).i16(1153, 2);
  s.add("VR", "001001").text(1501, "ANG").i16(1153, 3).text(1525, "H/4");
  s.add("CS", "000020").point(1451, 0, 0, 0).point(1461, 1, 0, 0).point(1462, 0, 1, 0);
  s.add("CS", "000021").point(1451, 0, 0, 0);
  s.add("DV", "000030").i32(1201, 20).i16(1150, 2).f32(1304, 250).i32(1202, {1, 1}).i16(1102, {0, 1});
  s.add("DV", "000032").i32(1201, 20).i16(1150, 0).f32(1304, 0).i32(1202, {1, 1}).i16(1102, {0, 3});
  s.add("DV", "000033").i32(1201, 30).i16(1150, 2).f32(1304, -250).i32(1202, {40}).i16(1102, {0});
  s.add("DV", "000031").i16(1150, 0).f32(1304, 0).i32(1202, {4}).i16(1102, {0});
  f.profile(1, {{2, 0, 0, 250, 0, 0}, {2, 100, 0, 250, 0, 0}, {2, 100, 100, 250, 0, 0}, {2, 0, 100, 250, 0, 0}},
            0, 1);
  f.circle(2, 50, 50, 250, 25).i16(1133, 1);
  f.profile(3, {{2, 0, 0, 600, 0, 0}, {2, 10, 0, 600, 0, 0}, {2, 10, 10, 600, 0, 0}}, 0, 1);
  f.profile(4, {{2, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 0, 0}}, 0, 0).f32(1302, 2);
  f.circle(5, 0, 0, 900, 10);
  f.solid(10, 0, {1, 2}).text(1513, "H");
  f.solid(11, 0, {1}).i32(1208, 3);
  f.solid(12, 0, {5}).text(1510, "cat");
  s.add("PC", "000040").point(1451, 50, 50, 0).i16(1129, 201).point(1461, 0, 0, -1).text(1512, "DN");
  s.add("PC", "000041").point(1451, 0, 0, 0).i16(1129, 5);
  return s;
}

struct Wrapper {
  explicit Wrapper(const QmStream &stream) {
    const std::vector<unsigned char> bytes = stream.bytes();
    short error = 0;
    read = model.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error);
  }
  CPemlox model;
  bool read = false;
};

std::vector<std::string> listing(const CPemloxRfa &rfa) {
  CWszArray lines;
  rfa.sprintTo(lines);
  std::vector<std::string> out;
  for (int i = 0; i < lines.length(); ++i) {
    const std::wstring w = lines.wszAt(i);
    out.push_back(std::string(w.begin(), w.end()));
  }
  return out;
}

std::vector<std::string> goldenLines(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

std::string names(const CPemloxRfa &rfa) {
  std::string out;
  for (const CPkrVariable *v = rfa.firstVariable(); v; v = v->next()) {
    const std::wstring w = v->name();
    out += std::string(w.begin(), w.end()) + " ";
  }
  return out;
}

// The fixture's listing equals the reviewed golden listing line by line. To
// renew it after a reviewed change, write the listing to
// testdata/qm_feature_fixture.txt.
TEST(FeatureBuild, FixtureListingEqualsTheGoldenListing) {
  Wrapper w(fixtureStream());
  ASSERT_TRUE(w.read);
  CPemloxRfa rfa;
  wchar_t message[40] = L"old";
  ASSERT_TRUE(rfa.buildFrom(w.model, message, 40, false)) << std::wstring(message).size();
  EXPECT_STREQ(L"", message);
  const std::string golden = gmDxfReadFile(gmDxfProgramFolder() + L"qm_feature_fixture.golden.txt");
  ASSERT_FALSE(golden.empty()) << "the golden listing is copied beside the program by the build";
  const std::vector<std::string> expected = goldenLines(golden);
  const std::vector<std::string> lines = listing(rfa);
  for (size_t i = 0; i < expected.size() || i < lines.size(); ++i) {
    ASSERT_EQ(i < expected.size() ? expected[i] : "<none>", i < lines.size() ? lines[i] : "<none>")
        << "line " << i + 1;
  }
}

TEST(FeatureBuild, KeepsWhatTheFamilyEditorNeeds) {
  Wrapper w(fixtureStream());
  CPemloxRfa rfa;
  ASSERT_TRUE(rfa.buildFrom(w.model, nullptr, 0, false));
  EXPECT_EQ("H DN UNUSED ANG ", names(rfa));
  ASSERT_NE(nullptr, rfa.csPtr(20));
  EXPECT_EQ(nullptr, rfa.csPtr(21));  // no kept plane reaches it
  EXPECT_TRUE(rfa.csPtr(20)->hasXYplanes());
  EXPECT_NE(nullptr, rfa.dsgPlanePtr(30));
  EXPECT_EQ(nullptr, rfa.dsgPlanePtr(31));  // pins only the unused profile 4
  EXPECT_EQ(nullptr, rfa.curvePtr(4));
  EXPECT_NE(nullptr, rfa.curvePtr(5));  // its solid is switched off by "CAT"
  EXPECT_EQ(nullptr, rfa.solidPtr(12));
  EXPECT_EQ(nullptr, rfa.connPtPtr(5));
  ASSERT_NE(nullptr, rfa.connPtPtr(201));
  EXPECT_STREQ(L"DN", rfa.connPtPtr(201)->diameterVariableName());
  EXPECT_EQ(30, rfa.curvePtr(1)->sketchPlaneId());
  EXPECT_EQ(33, rfa.connPtPtr(201)->sketchPlaneId());
  ASSERT_NE(nullptr, rfa.dsgPlanePtr(33));
  EXPECT_EQ(30, rfa.dsgPlanePtr(33)->hostPlaneId());
  EXPECT_EQ(20, rfa.dsgPlanePtr(33)->hostCsId());
  EXPECT_EQ(0, rfa.dsgPlanePtr(30)->hostPlaneId());
  EXPECT_EQ(20, rfa.dsgPlanePtr(30)->hostCsId());

  // Two solids on profile 1: the first in the object list (the newest, 11)
  // has the curve itself, the second a copy with an id above the largest
  // object id (41) + 500.
  ASSERT_NE(nullptr, rfa.solidPtr(10));
  ASSERT_NE(nullptr, rfa.solidPtr(11));
  EXPECT_EQ(1, rfa.solidPtr(11)->profileIds().valueAt(0));
  const long copy = rfa.solidPtr(10)->profileIds().valueAt(0);
  EXPECT_GE(copy, 541);
  ASSERT_NE(nullptr, rfa.curvePtr(copy));
  EXPECT_EQ(4, rfa.curvePtr(copy)->nPoints());
  ASSERT_EQ(1, rfa.solidPtr(11)->voidCutterIds().length());
  const CPkrSolid *cutter = rfa.solidPtr(rfa.solidPtr(11)->voidCutterIds().valueAt(0));
  ASSERT_NE(nullptr, cutter);
  EXPECT_TRUE(cutter->isVoidCutter());
  EXPECT_EQ(3, cutter->profileIds().valueAt(0));
  EXPECT_EQ(32, rfa.curvePtr(1)->firstPoint()->hostPlaneIds().valueAt(0));
}

TEST(FeatureBuild, PurgeDropsTheVariablesNoFeatureUses) {
  Wrapper w(fixtureStream());
  CPemloxRfa rfa;
  ASSERT_TRUE(rfa.buildFrom(w.model, nullptr, 0, true));
  EXPECT_EQ("H DN ", names(rfa));
}

TEST(FeatureBuild, NullModelAndErrorsAreReportedInTheCallersBuffer) {
  CPemlox empty;
  CPemloxRfa rfa;
  wchar_t message[25];
  EXPECT_FALSE(rfa.buildFrom(empty, message, 25, false));
  EXPECT_STREQ(L"Null model", message);
  wchar_t small[7] = L"xxxxxx";
  EXPECT_FALSE(rfa.buildFrom(empty, small, 5, false));
  EXPECT_STREQ(L"Null", small);  // cut to the buffer, terminated
  EXPECT_EQ(L'x', small[5]);

  QmStream s = fixtureStream();
  s.add("PC", "000042").point(1451, 0, 0, 0).i16(1129, 202).text(1512, "NOPE");
  Wrapper w(s);
  ASSERT_TRUE(w.read);
  EXPECT_FALSE(rfa.buildFrom(w.model, message, 25, false));
  EXPECT_STREQ(L"Model building error -1", message);
}

// A solid that the feature model cannot express stops the build with its
// code; the features before it stay.
TEST(FeatureBuild, SolidsThatCannotBeExpressedStopTheBuild) {
  struct Case {
    short kind;
    std::vector<int> profiles;
    int reference;
    const wchar_t *message;
  } cases[] = {
      {1, {1}, 0, L"Model building error -86"},
      {2, {1}, 0, L"Model building error -84"},
      {3, {1}, 0, L"Model building error -85"},
      {4, {1}, 2, L"Model building error -88"},
      {7, {1}, 0, L"Model building error -91"},
  };
  for (const Case &c : cases) {
    QmSolidStream f;
    f.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 0, 0}, {2, 10, 10, 0, 0, 0}}, 0, 1);
    f.profile(2, {{2, 0, 0, 0, 0, 0}, {2, 0, 0, 50, 0, 0}}, 0, 0, {1, 0, 0});
    QmRecord &solid = f.solid(10, c.kind, c.profiles);
    if (c.reference) solid.i32(1207, c.reference);
    Wrapper w(f.s);
    ASSERT_TRUE(w.read);
    CPemloxRfa rfa;
    wchar_t message[25];
    EXPECT_FALSE(rfa.buildFrom(w.model, message, 25, false)) << c.kind;
    EXPECT_STREQ(c.message, message) << c.kind;
    EXPECT_NE(nullptr, rfa.curvePtr(1)) << c.kind;
  }
}

// Memory that runs out while the solids are built gives its own code, -2,
// and leaves the lists as they were.
TEST(FeatureBuild, OutOfMemoryForASolidGivesItsOwnCode) {
  QmSolidStream f;
  f.profile(1, {{2, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 0, 0}, {2, 10, 10, 0, 0, 0}}, 0, 1);
  f.solid(10, 0, {1});
  f.solid(11, 0, {1});
  QmReadModel model(f.s);
  ASSERT_NE(nullptr, model.m);
  ASSERT_EQ(0, qm_update_model(model.m));
  CPemloxRfa rfa;
  ASSERT_EQ(0, qm_feature_curve(rfa, model.m, model.object(1)));
  qb_fail_allocations_after(0);
  const int first = qm_feature_solids(rfa, model.m, CInt32Array());
  qb_fail_allocations_after(-1);
  EXPECT_EQ(-2, first);
  EXPECT_EQ(nullptr, rfa.firstSolid());

  // The second solid needs a copy of curve 1, which cannot be made.
  rfa.resetSolids();
  rfa.curvePtr(1)->setRefCounter(1);
  qb_fail_allocations_after(0);
  const CGmVector up(0, 0, 1);
  const long copy = rfa.addReferenceToCurve(1, &up);
  qb_fail_allocations_after(-1);
  EXPECT_EQ(0, copy);
  EXPECT_EQ(nullptr, rfa.firstProfileCurve()->next());
}

TEST(FeatureBuild, VariableTableFromParameterValues) {
  Wrapper w(fixtureStream());
  CPemloxRfa rfa;
  ASSERT_TRUE(rfa.buildVariableTable(w.model, L"H=300;DN=25"));
  EXPECT_EQ("H DN UNUSED ANG ", names(rfa));
  const CPkrVariable *h = rfa.firstVariable();
  EXPECT_EQ(300, h->value());
  EXPECT_TRUE(h->isInstanceParameter());
  EXPECT_EQ(1, h->next()->typeId());
  EXPECT_EQ(75, h->next()->next()->next()->value());
  EXPECT_EQ(3, h->next()->next()->next()->typeId());
  EXPECT_EQ(nullptr, rfa.firstProfileCurve());
  CPemlox empty;
  EXPECT_FALSE(rfa.buildVariableTable(empty, L"H=1"));
}

}  // namespace qm_feature_build_test
