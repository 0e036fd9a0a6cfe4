// CTilsa: sharing handles, copying, opening and closing, keys of the current
// record and the data file's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CTilsa.h"
#include "CWsz.h"
#include "database_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "tilsa_testutil.h"
#include "win32.h"

namespace {

// Each test gets a scratch directory holding a dictionary written from the default DbLayout.
// dataPath only names the data file; SetUp does not create it.
class TilsaFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ddqPath = dir.path(L"test.ddq");
    dataPath = dir.path(L"test.zan");
    ASSERT_TRUE(write_dictionary(ddqPath, DbLayout()));
  }
  // Open means a non-negative handle that still names a database.
  bool isOpen(qbhandle h) const { return h >= 0 && qb_database_of_quiet(h) != nullptr; }
  ScratchDir dir;
  std::wstring ddqPath;
  std::wstring dataPath;
};

TEST_F(TilsaFiles, TheLastHolderClosesWhicheverOpened) {
  int before = qbgetnqb();
  CTilsa opener;
  ASSERT_TRUE(opener.openDatabase(ddqPath.c_str(), dataPath.c_str(), true));
  qbhandle h = opener.hQb();
  {
    CTilsa second(h);
    EXPECT_EQ(h, second.hQb());
  }
  EXPECT_TRUE(isOpen(h));  // destroying the sharer leaves it open for the opener

  auto second = std::make_unique<CTilsa>(h);
  EXPECT_TRUE(opener.closeDatabase());  // the opener first: only the count goes down
  EXPECT_FALSE(opener.isInitialized());
  EXPECT_TRUE(isOpen(h));
  EXPECT_TRUE(second->closeDatabase());  // the last holder closes
  EXPECT_FALSE(isOpen(h));
  // The count that qbgetnqb reports is back to its value from before the test.
  EXPECT_EQ(before, qbgetnqb());

  // No double close: a database that reuses the handle number survives the
  // destruction of both former holders.
  CTilsa next;
  ASSERT_TRUE(next.openDatabase(ddqPath.c_str(), dataPath.c_str(), false));
  second.reset();
  EXPECT_TRUE(isOpen(next.hQb()));
}

// Regression: the signed 8-bit sharer count used to wrap at 128 sharers, so
// that a later release closed the database under the other holders.
TEST_F(TilsaFiles, ASharePastTheCountsLimitIsRefused) {
  CTilsa opener;
  ASSERT_TRUE(opener.openDatabase(ddqPath.c_str(), dataPath.c_str(), true));
  qbhandle h = opener.hQb();
  std::vector<std::unique_ptr<CTilsa>> sharers;
  // All 127 sharers are accepted. The next share attempt, by constructor or by setExternQb, is
  // refused with -8 and leaves that object empty.
  for (int i = 0; i < 127; ++i) {
    sharers.push_back(std::make_unique<CTilsa>(h));
    ASSERT_TRUE(sharers.back()->isInitialized()) << i;
  }
  CTilsa refused(h);
  EXPECT_FALSE(refused.isInitialized());
  EXPECT_EQ(-8, refused.getStatus());
  CTilsa external;
  EXPECT_FALSE(external.setExternQb(h));
  EXPECT_EQ(-8, external.getStatus());
  EXPECT_FALSE(external.isInitialized());

  // Dropping every sharer must leave the opener's database usable: it still creates records and
  // closes on the opener's own close.
  sharers.clear();
  EXPECT_TRUE(isOpen(h));  // still held by the opener
  EXPECT_TRUE(opener.createRec("A0", "x"));
  EXPECT_TRUE(opener.closeDatabase());
  EXPECT_FALSE(isOpen(h));
}

TEST_F(TilsaFiles, SetExternQbTakesAHandleAndRefusesAnUnknownOne) {
  // Opened through the function interface, so the test closes it itself at the end.
  qbhandle h = qbopendatabasew(ddqPath.c_str(), dataPath.c_str(), 1);
  ASSERT_GE(h, 0);
  {
    CTilsa t;
    EXPECT_TRUE(t.setExternQb(h));
    EXPECT_EQ(h, t.hQb());
    // A handle 100 above the one just opened names no database here.
    EXPECT_FALSE(t.setExternQb(static_cast<qbhandle>(h + 100)));
    EXPECT_FALSE(t.isInitialized());  // released its claim on h, holds none
    EXPECT_EQ(0, t.getStatus());
  }
  // Giving up the object's claim does not close a database opened from outside.
  EXPECT_TRUE(isOpen(h));
  qbclosedatabase(h);
}

TEST_F(TilsaFiles, FailedOpenLeavesTheObjectEmpty) {
  CTilsa t;
  // The data file does not exist in the scratch directory, so this open fails with -7.
  EXPECT_FALSE(t.openDatabase(ddqPath.c_str(), dir.path(L"missing.zan").c_str(), false));
  EXPECT_EQ(-7, t.getStatus());
  EXPECT_FALSE(t.isInitialized());
  // hQb on an empty object sets -15 itself, replacing the status of the failed open.
  EXPECT_EQ(-1, t.hQb());
  EXPECT_EQ(-15, t.getStatus());
  // Closing an empty object succeeds and resets the status to 0.
  EXPECT_TRUE(t.closeDatabase());
  EXPECT_EQ(0, t.getStatus());
}

TEST_F(TilsaFiles, NarrowOpenAndTheFileName) {
  char ddq[300];
  char data[300];
  // Paths converted to the ANSI code page exercise the narrow overloads.
  WideCharToMultiByte(CP_ACP, 0, ddqPath.c_str(), -1, ddq, sizeof ddq, nullptr, nullptr);
  WideCharToMultiByte(CP_ACP, 0, dataPath.c_str(), -1, data, sizeof data, nullptr, nullptr);
  CTilsa t;
  ASSERT_TRUE(t.openDatabase(ddq, data, true));
  char name[300];
  EXPECT_TRUE(t.getFileName(name, sizeof name));
  EXPECT_STREQ(data, name);
  int length = static_cast<int>(strlen(data));
  EXPECT_FALSE(t.getFileName(name, length));  // no room for the terminator
  EXPECT_EQ(-41, t.getStatus());
  // A refused copy still leaves an empty string in the output.
  EXPECT_STREQ("", name);
  EXPECT_TRUE(t.getFileName(name, length + 1));

  wchar_t wide[300];
  // The wide overload takes its size in bytes. The path length times sizeof(wchar_t) leaves no
  // room for the terminator, so that call is refused.
  EXPECT_TRUE(t.getFileName(wide, sizeof wide));
  EXPECT_EQ(dataPath, wide);
  EXPECT_FALSE(t.getFileName(wide, static_cast<int>(dataPath.size() * sizeof(wchar_t))));
  EXPECT_EQ(-41, t.getStatus());
  EXPECT_STREQ(L"", wide);

  // The freshly created data file holds no records.
  long n = -1;
  EXPECT_TRUE(t.getNmbOfRecs(n));
  EXPECT_EQ(0, n);
  // The data file's version id is set on its own; the dictionary's version id stays 0.
  EXPECT_TRUE(t.setUpdateVersionId(7));
  long v = 0;
  EXPECT_TRUE(t.getUpdateVersionId(v));
  EXPECT_EQ(7, v);
  EXPECT_TRUE(t.getDdqUpdateVersionId(v));
  EXPECT_EQ(0, v);
  // The file is open only while locked: lockForRead opens it and endLock closes it again.
  EXPECT_FALSE(t.isFileOpen());
  EXPECT_TRUE(t.lockForRead());
  EXPECT_TRUE(t.isFileOpen());
  EXPECT_TRUE(t.endLock());
  EXPECT_FALSE(t.isFileOpen());
}

std::vector<std::wstring> g_messages;
// Presenter for warning boxes: it records each text so the test can check which warnings were
// shown.
void record_message(const wchar_t* text, const wchar_t*) { g_messages.push_back(text); }

TEST(Tilsa, CopyAndAssignmentShareNothing) {
  EngineDb db(L"", class_test_layout());
  CTilsa a(db.h);
  ASSERT_TRUE(a.createRec("A0", "Panel"));
  // With warnings on, each unsupported copy or assignment shows a box, which record_message
  // catches.
  qb_set_box_presenter(record_message);
  qbsetwarningmode(1);
  g_messages.clear();
  CTilsa copy(a);
  CTilsa other;
  other = a;
  // Assigning back to a leaves a as it was, with its handle and current record.
  a = other;
  qbsetwarningmode(0);
  qb_set_box_presenter(nullptr);
  EXPECT_FALSE(copy.isInitialized());
  EXPECT_EQ(nullptr, copy.curRecPtr());
  EXPECT_FALSE(other.isInitialized());
  EXPECT_EQ(db.h, a.hQb());
  EXPECT_NE(nullptr, a.curRecPtr());
  // Three boxes are expected, one each for the copy constructor and the two assignments; only the
  // first two texts are checked.
  ASSERT_EQ(3u, g_messages.size());
  EXPECT_EQ(L"Database copy constructor not supported", g_messages[0]);
  EXPECT_EQ(L"Database assignment operator not supported", g_messages[1]);
}

TEST(Tilsa, EmptyObjectAnswersMinus15) {
  CTilsa t;
  // Each query on an object with no database sets -15 and returns an empty value: handle -1, size
  // 0, charset 0.
  short h = 0;
  EXPECT_FALSE(t.getQb(h));
  EXPECT_EQ(-1, h);
  EXPECT_EQ(-15, t.getStatus());
  EXPECT_EQ(-1, t.hDdq());
  EXPECT_EQ(-15, t.getStatus());
  EXPECT_FALSE(t.createRec("A0", "x"));
  EXPECT_EQ(-15, t.getStatus());
  EXPECT_EQ(0, t.curRecSize());
  EXPECT_EQ(0, t.charsetId(1500));
}

// A handle whose database was closed under the object (with the function
// interface) names no database: each operation that needs it answers -21.
TEST(Tilsa, AHandleThatNamesNoDatabaseAnswersMinus21) {
  // Each case returns true when its operation seemed to succeed, so the loop expects false. The
  // getDdq and getNmbOfRecs cases also count an unexpected output value as success.
  struct Case {
    const char* what;
    bool (*run)(CTilsa&);
  };
  const Case cases[] = {
      {"getDdq",
       [](CTilsa& c) {
         short d = 0;
         return c.getDdq(d) || d != -1;
       }},
      {"isFileOpen", [](CTilsa& c) { return c.isFileOpen(); }},
      {"getFileName",
       [](CTilsa& c) {
         wchar_t n[300];
         return c.getFileName(n, sizeof n);
       }},
      {"getNmbOfRecs",
       [](CTilsa& c) {
         long n = 1;
         return c.getNmbOfRecs(n) || n != 0;
       }},
      {"lockForRead", [](CTilsa& c) { return c.lockForRead(); }},
      {"fetchFirstRec", [](CTilsa& c) { return c.fetchFirstRec(); }},
      {"fetchNextRec", [](CTilsa& c) { return c.fetchNextRec(); }},
      {"fetchEqualRec", [](CTilsa& c) { return c.fetchEqualRec("A0", "a"); }},
      {"existRec", [](CTilsa& c) { return c.existRec("A0", "a"); }},
      {"createRec", [](CTilsa& c) { return c.createRec("A0", "b"); }},
      {"deleteRec", [](CTilsa& c) { return c.deleteRec("A0", "a"); }},
      {"saveRec", [](CTilsa& c) { return c.saveRec(); }},
      {"getClassId",
       [](CTilsa& c) {
         char cls[5] = {};
         return c.getClassId(cls);
       }},
      {"setObjId", [](CTilsa& c) { return c.setObjId("b"); }},
      {"setShort", [](CTilsa& c) { return c.setShort(kShortAtt, 1); }},
      {"removeAllAttributes", [](CTilsa& c) { return c.removeAllAttributes(); }},
  };
  // Each case gets a fresh database with a current record. The database is then closed through the
  // function interface while t keeps the handle.
  for (const Case& c : cases) {
    EngineDb db(L"", class_test_layout());
    CTilsa t(db.h);
    ASSERT_TRUE(t.createRec("A0", "a"));
    qbclosedatabase(db.h);
    EXPECT_FALSE(c.run(t)) << c.what;
    EXPECT_EQ(-21, t.getStatus()) << c.what;
  }
}

TEST(Tilsa, KeysOfTheCurrentRecord) {
  EngineDb db(L"", class_test_layout());
  CTilsa t(db.h);
  EXPECT_EQ(db.d, t.hDdq());
  EXPECT_FALSE(t.createRec("A0", 5UL));  // the numeric form on a text key
  EXPECT_EQ(-18, t.getStatus());
  // A refused create leaves no current record.
  EXPECT_EQ(nullptr, t.curRecPtr());

  ASSERT_TRUE(t.createRec("A0", "AB"));
  EXPECT_EQ(24, t.curRecSize());
  char cls[5] = {};
  char obj[51];
  EXPECT_TRUE(t.getId(cls, obj));
  EXPECT_STREQ("A0", cls);
  EXPECT_STREQ("AB", obj);  // the blanks of the padding are cut
  unsigned long number = 9;
  EXPECT_FALSE(t.getObjId(number));
  EXPECT_EQ(-18, t.getStatus());
  EXPECT_TRUE(t.isRecMember("A0"));
  EXPECT_FALSE(t.isRecMember("A1"));

  // The wide object id is stored as 8-bit text in charset 8, and reading it back through the same
  // charset returns the wide text unchanged.
  EXPECT_TRUE(t.setId("B1", L"\x0416x", 8));
  CWsz wide;
  EXPECT_TRUE(t.getId(cls, wide, 8));
  EXPECT_STREQ("B1", cls);
  EXPECT_STREQ(L"\x0416x", wide.wsz());
  EXPECT_TRUE(t.getObjId(obj));
  EXPECT_STREQ("\xC6x", obj);
  EXPECT_TRUE(t.setId("C2", static_cast<const char*>(nullptr)));  // the class id alone
  EXPECT_TRUE(t.getObjId(obj));
  EXPECT_STREQ("\xC6x", obj);
  // The numeric setter is refused on a text key with -18.
  EXPECT_FALSE(t.setObjId(3UL));
  EXPECT_EQ(-18, t.getStatus());
  // createRec replaces the current record, so the object id read next is the new one.
  EXPECT_TRUE(t.createRec("A0", L"Panel", 0));
  EXPECT_TRUE(t.getObjId(obj));
  EXPECT_STREQ("Panel", obj);
  // Charset ids come from the layout: 8 for the Cyrillic text attribute, and 0 for an attribute
  // without an entry.
  EXPECT_EQ(8, t.charsetId(kCyrillicTextAtt));
  EXPECT_EQ(0, t.charsetId(kTextAtt));
}

TEST(Tilsa, NumericKeys) {
  // class_test_layout(true) makes the object id numeric, so every text form below is refused with
  // -18.
  EngineDb db(L"", class_test_layout(true));
  CTilsa t(db.h);
  EXPECT_FALSE(t.createRec("A0", "12"));
  EXPECT_EQ(-18, t.getStatus());
  EXPECT_FALSE(t.createRec("A0", L"12", 0));
  EXPECT_EQ(-18, t.getStatus());
  // 4000000000 lies above the signed 32-bit range, so the read-back checks that all unsigned bits
  // are kept.
  ASSERT_TRUE(t.createRec("A0", 4000000000UL));
  unsigned long n = 0;
  EXPECT_TRUE(t.getObjId(n));
  EXPECT_EQ(4000000000UL, n);
  char obj[51];
  EXPECT_FALSE(t.getObjId(obj));
  EXPECT_EQ(-18, t.getStatus());
  EXPECT_TRUE(t.setObjId(17UL));
  EXPECT_TRUE(t.getObjId(n));
  EXPECT_EQ(17UL, n);
  EXPECT_FALSE(t.setObjId("5"));
  EXPECT_EQ(-18, t.getStatus());
}

TEST(Tilsa, ClassIdWords) {
  // The characters are packed with the first one lowest: 'A' (0x41) in the low byte and '0' (0x30)
  // in the next. The length limits how many are taken.
  EXPECT_EQ(0x00003041UL, CTilsa::classIdAsDw("A0", 2));
  EXPECT_EQ(0x00003041UL, CTilsa::classIdAsDw("A0BC", 2));
  EXPECT_EQ(0x43423041UL, CTilsa::classIdAsDw("A0BC", 4));
  EXPECT_EQ(0x00003041UL, CTilsa::classIdAsDw("A0", 4));  // never read past the text
  char out[5];
  CTilsa::dwClassIdToSz(0x43423041UL, out);
  EXPECT_STREQ("A0BC", out);
  EngineDb db(L"", class_test_layout());
  CTilsa t(db.h);
  unsigned long w = 1;
  // On a database, only 2 characters are packed, the class id length of the test layout, even for
  // a 4-character text.
  EXPECT_TRUE(t.sClassIdToDw("A0BC", w));
  EXPECT_EQ(0x00003041UL, w);
  CTilsa empty;
  // An empty object fails and clears the output word.
  EXPECT_FALSE(empty.sClassIdToDw("A0", w));
  EXPECT_EQ(0UL, w);
}

}  // namespace
