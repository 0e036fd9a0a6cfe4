// Engine frame: handle tables, status messages, reports and warnings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database_testutil.h"
#include "memory_testutil.h"
#include "qb_frame_internal.h"

namespace {

// Frees every entry from the highest handle down, so each release trims the table and every test
// starts with both tables empty; dictionaries a database owned are already gone, and freeing them
// again is ignored. The -1 lifts any allocation failure a test set up.
class HandleTables : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int h = qb_database_table_count() - 1; h >= 0; --h)
      qb_free_database_entry(static_cast<qbhandle>(h));
    for (int h = qb_dictionary_table_count() - 1; h >= 0; --h)
      qb_free_dictionary_entry(static_cast<ddqhandle>(h));
    qb_fail_allocations_after(-1);
  }
};

// Handles are table indexes, so the first two entries get 0 and 1. The slot count sizes slots, the
// rest is zero from value-initialisation, and thread stays null because the thread check is off at
// load.
TEST_F(HandleTables, NewEntriesAreZeroFilledAndNumberedFromZero) {
  qbhandle a = qb_new_database_entry(3);
  qbhandle b = qb_new_database_entry(0);
  EXPECT_EQ(0, a);
  EXPECT_EQ(1, b);
  QbDatabase* db = qb_database_of(a);
  ASSERT_NE(nullptr, db);
  EXPECT_EQ(3u, db->slots.size());
  EXPECT_EQ(0, db->lastStatus);
  EXPECT_EQ(0, db->keyLength);
  EXPECT_EQ(nullptr, db->thread);  // thread check is off
  for (unsigned char c : db->header) EXPECT_EQ(0, c);
  EXPECT_EQ(2, qbgetnqb());
}

// Freeing 1 and 3 leaves holes, since neither is the last index. Freeing 4 trims 4 and the empty
// 3, stopping at occupied 2, so the count is 3. reserve then takes the first hole, 1, and grows to
// 3. Four entries are occupied: 0 to 3.
TEST_F(HandleTables, FreeingTheHighestHandleTrimsTrailingHolesAndMiddleHolesAreReused) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(i, qb_new_database_entry(0));
  qb_free_database_entry(1);
  qb_free_database_entry(3);
  EXPECT_EQ(5, qb_database_table_count());  // holes inside stay
  qb_free_database_entry(4);
  EXPECT_EQ(3, qb_database_table_count());  // 4 and the hole at 3 are gone
  EXPECT_EQ(1, qb_new_database_entry(0));   // the first hole is taken
  EXPECT_EQ(3, qb_new_database_entry(0));   // then the table grows again
  EXPECT_EQ(4, qbgetnqb());
}

// With 32000 entries and no hole, reserve answers -8, which is reported silently because warning
// mode is off. A freed middle index is the only hole, so the next new entry takes it.
TEST_F(HandleTables, FullTableGivesTooManyFilesAndAFreedHandleIsTakenAgain) {
  for (int i = 0; i < QB_MAX_HANDLES; ++i) ASSERT_EQ(i, qb_new_database_entry(0));
  EXPECT_EQ(QB_TOO_MANY_FILES, qb_new_database_entry(0));
  qb_free_database_entry(12345);
  EXPECT_EQ(12345, qb_new_database_entry(0));
  EXPECT_EQ(QB_MAX_HANDLES, qbgetnqb());
}

// With an empty table the range check in at() gives null for -1 and 0 alike. qbgetlasterror
// answers -21 for a handle that names nothing, and frees of such handles return at once.
TEST_F(HandleTables, BadHandlesNameNothing) {
  EXPECT_EQ(nullptr, qb_database_of(-1));
  EXPECT_EQ(nullptr, qb_database_of(0));
  EXPECT_EQ(nullptr, qb_dictionary_of(7));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetlasterror(0));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetlasterror(-5));
  qb_free_database_entry(-3);  // ignored
  qb_free_database_entry(99);
  qbhandle h = qb_new_database_entry(0);
  qb_database_of(h)->lastStatus = -16;
  EXPECT_EQ(-16, qbgetlasterror(h));
}

// Failure injection at 0 makes the one-byte probe in new_zeroed_entry fail. The slot reserve
// pushed is trimmed, so both tables stay at length 0, and out was nulled before the lock was
// taken.
TEST_F(HandleTables, OutOfMemoryLeavesTheTableAsItWas) {
  qb_fail_allocations_after(0);
  EXPECT_EQ(QB_OUT_OF_MEMORY, qb_new_database_entry(0));
  QbDictionary* dict = nullptr;
  EXPECT_EQ(QB_OUT_OF_MEMORY, qb_new_dictionary_entry(&dict));
  EXPECT_EQ(nullptr, dict);
  qb_fail_allocations_after(-1);
  EXPECT_EQ(0, qb_database_table_count());
  EXPECT_EQ(0, qb_dictionary_table_count());
}

// Only a database whose ownsDictionary flag is set frees its dictionary. b's flag stays zero from
// the zero fill, so the shared dictionary outlives it.
TEST_F(HandleTables, ADatabaseFreesTheDictionaryItOwns) {
  QbDictionary* dict = nullptr;
  ddqhandle owned = qb_new_dictionary_entry(&dict);
  ddqhandle shared = qb_new_dictionary_entry(&dict);
  qbhandle a = qb_new_database_entry(0);
  qbhandle b = qb_new_database_entry(0);
  qb_database_of(a)->dictionary = owned;
  qb_database_of(a)->ownsDictionary = 1;
  qb_database_of(b)->dictionary = shared;
  qb_free_database_entry(a);
  qb_free_database_entry(b);
  EXPECT_EQ(nullptr, qb_dictionary_of_quiet(owned));
  EXPECT_NE(nullptr, qb_dictionary_of_quiet(shared));
}

// Success, codes past the table and the two codes the engine never uses have
// no text; every other failure code has one that fits the report's 40 bytes.
TEST(StatusMessages, OnlyTheEnginesFailureCodesHaveAText) {
  // Covers success, positive counts, the two unused codes, the first code past -34 and the most
  // negative short.
  for (int code : {0, 1, 5, -22, -23, -35, -32768})
    EXPECT_STREQ("", qb_status_message(code)) << code;
  for (int code = -1; code >= -34; --code) {
    if (code == -22 || code == -23) continue;
    EXPECT_GT(strlen(qb_status_message(code)), 0u) << code;
    EXPECT_LT(strlen(qb_status_message(code)), 40u) << code;
  }
}

TEST(StatusMessages, NamedCodesReadAsTheirFixedTexts) {
  const std::vector<std::pair<int, std::string>> rows = {
      {QB_IO_ERROR, "I/O error"},
      {QB_OUT_OF_MEMORY, "Out of memory"},
      {QB_BAD_FILE_HANDLE, "Erroneous filehandle"},
      {QB_NULL_RECORD, "Record not initialized"},
      {QB_ONLY_FOR_TEXT, "Operation allowed only for stringV"},  // the last of the table
  };
  // -34 is the last code of the table.
  for (const auto& row : rows) EXPECT_EQ(row.second, qb_status_message(row.first)) << row.first;
}

// -22 has no message, so its text starts with the line break. A null or empty extra adds no line
// break. A 1000-character extra is cut to capacity minus one, 399 characters, leaving room for the
// terminator.
TEST(StatusMessages, ReportTextIsMessageThenExtraLine) {
  wchar_t text[400];
  qb_report_text(-7, L"C:\\data\\a.zan", text, 400);
  EXPECT_STREQ(L"File not found\r\nC:\\data\\a.zan", text);
  qb_report_text(-22, L"extra", text, 400);
  EXPECT_STREQ(L"\r\nextra", text);
  qb_report_text(0, nullptr, text, 400);
  EXPECT_STREQ(L"", text);
  qb_report_text(-21, L"", text, 400);
  EXPECT_STREQ(L"Erroneous filehandle", text);
  std::wstring longExtra(1000, L'x');
  qb_report_text(-1, longExtra.c_str(), text, 400);
  EXPECT_EQ(399u, wcslen(text));  // cut to the box's buffer
}

// Records the boxes the engine would show, without showing any.
struct BoxRecorder {
  static std::vector<std::wstring> boxes;
  static std::vector<std::wstring> captions;
  static DWORD now;
  static void present(const wchar_t* text, const wchar_t* caption) {
    boxes.push_back(text);
    captions.push_back(caption);
  }
  static DWORD ticks() { return now; }
};
std::vector<std::wstring> BoxRecorder::boxes;
std::vector<std::wstring> BoxRecorder::captions;
DWORD BoxRecorder::now = 0;

class Warnings : public ::testing::Test {
 protected:
  // Resetting the warning state keeps a warning shown by an earlier test from being suppressed by
  // the five-second rule. The clock starts at 100000 ms.
  void SetUp() override {
    BoxRecorder::boxes.clear();
    BoxRecorder::captions.clear();
    BoxRecorder::now = 100000;
    qb_set_box_presenter(BoxRecorder::present);
    qb_set_tick_source(BoxRecorder::ticks);
    qb_reset_warning_state();
  }
  void TearDown() override {
    // Restores the engine's load state: warning mode off, the real box and the real tick count.
    qbsetwarningmode(0);
    qb_set_box_presenter(nullptr);
    qb_set_tick_source(nullptr);
    qb_reset_warning_state();
  }
};

// While warning mode is off, reports still answer their code, but no box is recorded.
TEST_F(Warnings, ReportsAreSilentWhileWarningModeIsOff) {
  EXPECT_EQ(-7, qb_report_error(-7, "a.zan"));
  EXPECT_EQ(-27, qb_report_error_w(-27, nullptr));
  qb_warn_id(QB_WARN_UNKNOWN_TYPE, QB_TEXT_UNKNOWN_TYPE, 1050);
  EXPECT_TRUE(BoxRecorder::boxes.empty());
}

// Any non-zero mode, here 7, turns boxes on. -22 has no message and no extra, so its box is empty.
TEST_F(Warnings, ReportsShowTheMessageCaptionedTilsaWhileOn) {
  qbsetwarningmode(7);
  EXPECT_EQ(-7, qb_report_error(-7, "a.zan"));
  EXPECT_EQ(-22, qb_report_error(-22, nullptr));
  ASSERT_EQ(2u, BoxRecorder::boxes.size());
  EXPECT_EQ(L"File not found\r\na.zan", BoxRecorder::boxes[0]);
  EXPECT_EQ(L"", BoxRecorder::boxes[1]);
  EXPECT_EQ(L"Tilsa", BoxRecorder::captions[0]);
  qbsetwarningmode(0);
  qb_report_error(-1, nullptr);
  EXPECT_EQ(2u, BoxRecorder::boxes.size());
}

TEST_F(Warnings, ARepeatedWarningIsQuietForFiveSecondsAndSuppressionRestartsTheQuietTime) {
  qbsetwarningmode(1);
  struct Step {
    DWORD at;
    short number;
    bool shown;
  };
  // The step at 105000 comes 5000 ms after 100000 but only 4000 ms after the suppressed 101000, so
  // it stays quiet. 110000 is exactly 5000 ms after 105000 and is shown. A different number also
  // replaces the last number, so 103 at 111000 is shown again.
  const Step steps[] = {
      {100000, 103, true},   // first
      {101000, 103, false},  // same number within 5 s
      {105000, 103, false},  // 4 s after the suppressed one: quiet time restarted
      {110000, 103, true},   // 5 s after the last
      {110500, 102, true},   // another number is always shown
      {111000, 103, true},   // and so is the first number again after it
  };
  size_t shown = 0;
  for (const Step& s : steps) {
    BoxRecorder::now = s.at;
    qb_warn(s.number, s.number == 103 ? QB_TEXT_MAX_RECORD : QB_TEXT_ATT_OVERFLOW);
    if (s.shown) ++shown;
    EXPECT_EQ(shown, BoxRecorder::boxes.size()) << "at " << s.at;
  }
  EXPECT_EQ(L"Maximum record len!", BoxRecorder::boxes[0]);
  // The third box shown is the 102 warning at 110500.
  EXPECT_EQ(L"WARNING:Attribute overflow!", BoxRecorder::boxes[2]);
}

TEST_F(Warnings, WarningTextsAreFormattedWithTheId) {
  qbsetwarningmode(1);
  qb_warn_id(QB_WARN_UNKNOWN_TYPE, QB_TEXT_UNKNOWN_TYPE, 1050);
  // The id goes through "%hd", so the negative id keeps its sign.
  qb_warn_id(QB_WARN_FILTER_TOO_LONG, QB_TEXT_FILTER_TOO_LONG, -1700);
  ASSERT_EQ(2u, BoxRecorder::boxes.size());
  EXPECT_EQ(L"Unknown attributetype (id=1050)", BoxRecorder::boxes[0]);
  EXPECT_EQ(L"Too long attribute for filter!\r\nAttID=-1700", BoxRecorder::boxes[1]);
}

}  // namespace
