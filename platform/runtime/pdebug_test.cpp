// The debug log: option words and their masking, the report line, quiet
// mode, suppression, the log file's limit and callbacks.
#include <gtest/gtest.h>

#include <string>

#include "PDebug.h"
#include "runtime_testutil.h"

namespace {

// Keeps the process-wide words and quiet mode as they were.
class DebugLog : public ::testing::Test {
 protected:
  // Saves the four process-wide words so that TearDown can put them back after each test changes
  // them.
  void SetUp() override { PDebug::GetLogMode(&fatal, &error, &warning, &info); }
  // Puts the saved words back and returns to quiet mode, which the test program keeps throughout.
  // The callbacks are removed so that no later report can call a lambda whose data pointer names a
  // finished test's local.
  void TearDown() override {
    PDebug::SetLogMode(fatal, error, warning, info);
    PDebug::SetQuietMode(true);
    PDebug::SetCallbacks(nullptr, nullptr, nullptr, nullptr);
  }
  unsigned fatal = 0, error = 0, warning = 0, info = 0;
  // Points the debug log at a file in a scratch directory for the test's lifetime, so log.text()
  // reads only this test's output.
  TestLog log;
};

// The mask seen here is 0x37C7. 0xFFFF comes back as exactly 0x37C7, and 4225 (0x1081) lies wholly
// inside it. A word that masks to zero (0, or 0x8000 & 0x37C7 == 0) leaves the stored word as it
// was.
TEST_F(DebugLog, SetLogModeMasksAndKeepsZeroWords) {
  PDebug::SetLogMode(0x3386, 0x3182, 0x3182, 0x3181);
  PDebug::SetLogMode(0, 0x8000, 0xFFFF, 4225);
  unsigned f, e, w, i;
  PDebug::GetLogMode(&f, &e, &w, &i);
  EXPECT_EQ(0x3386u, f);  // 0 keeps the word
  EXPECT_EQ(0x3182u, e);  // 0x8000 alone has no bit of the mask
  EXPECT_EQ(0x37C7u, w);
  EXPECT_EQ(0x1081u, i);
}

// Read together, the rows show how a line is built. Parts are joined by two spaces, a dash and two
// spaces, and the function gets "(...)". File and line are joined by '#', an empty message drops
// its quoted part, and Info lines carry no kind prefix.
TEST_F(DebugLog, ReportLines) {
  struct Row {
    unsigned word;
    unsigned (*report)(const char*, const char*, int, const char*);
    const char* message;
    const char* expected;
  };
  const Row rows[] = {
      {0x1081, PDebug::Error, "Wrong parameter ComboListData == NULL",
       "Error  -  \"Wrong parameter ComboListData == NULL\"  -  Bl\\ComboListData#12\n"},
      {0x3080, PDebug::Warning, "strange",
       "Warning  -  C_BLDll2::Init(...)  -  \"strange\"  -  Bl\\ComboListData#12\n"},
      {0x1081, PDebug::FatalError, "", "Fatal Error  -  Bl\\ComboListData#12\n"},
      {0x2080, PDebug::Info, "100% done", "C_BLDll2::Init(...)  -  \"100% done\"\n"},
      {0x0080, PDebug::Info, "plain", "\"plain\"\n"},
  };
  // The first report opens the file, which begins with the start line. The loop then compares only
  // the text each report adds after it.
  PDebug::SetLogMode(0x80, 0x80, 0x80, 0x80);
  PDebug::Info("opens the file", "", 0, "");
  EXPECT_EQ(0u, log.text().find("Start log "));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    PDebug::SetLogMode(row.word, row.word, row.word, row.word);
    std::string before = log.text();
    // Each report returns the word in force for its kind. All four words are set alike, so that is
    // row.word.
    EXPECT_EQ(row.word, row.report(row.message, "Bl\\ComboListData", 12, "C_BLDll2::Init"));
    EXPECT_EQ(row.expected, log.text().substr(before.size()));
  }
}

// With the defaults, a fatal error would show a box and ask for a break. Quiet mode has to turn
// both into log output.
TEST_F(DebugLog, QuietModeNeverBreaksAndLogsMessageBoxes) {
  PDebug::SetLogMode(0x3386, 0x3182, 0x3182, 0x3181);  // the defaults: box and break
  PDebug::SetQuietMode(true);
  unsigned word = PDebug::FatalError("disk full", "Bl\\Export", 7, "C_BLDll2::ExportToACAD");
  // Quiet mode clears only the Break bit of the returned word; every other default bit stays.
  EXPECT_EQ(0x3386u & ~PDebug::Break, word);
  EXPECT_NE(std::string::npos,
            log.text().find(
                "Fatal Error  -  C_BLDll2::ExportToACAD(...)  -  \"disk full\"  -  Bl\\Export#7"));

  // Out of quiet mode, the returned word keeps its Break bit, so the break is left to the caller,
  // as report in registry.cpp does.
  PDebug::SetQuietMode(false);
  PDebug::SetLogMode(0x1083, 0x1083, 0x1083, 0x1083);  // log file and break, no box
  EXPECT_EQ(0x1083u, PDebug::Error("asks for a break", "f", 1, "g"));
}

// A word without the log-file bits writes nothing. The file is not even created in the fresh
// scratch directory.
TEST_F(DebugLog, SuppressedReportsWriteNothing) {
  PDebug::SetLogMode(0x00C0, 0x00C0, 0x00C0, 0x00C0);
  PDebug::Error("dropped", "f", 1, "g");
  EXPECT_FALSE(file_exists(log.path()));
}

TEST_F(DebugLog, ALongLogFileIsBegunAfresh) {
  // The 20000 bytes are past the 16384-byte limit, so the next open must begin the file anew.
  ASSERT_TRUE(write_file(log.path(), std::string(20000, 'x')));
  PDebug::SetLogMode(0x0080, 0x0080, 0x0080, 0x0080);
  PDebug::Warning("fresh", "f", 1, "g");
  std::string text = log.text();
  EXPECT_EQ(0u, text.find("Start log "));
  EXPECT_EQ(std::string::npos, text.find('x'));
  EXPECT_NE(std::string::npos, text.find("Warning  -  \"fresh\"\n"));

  ScratchDir other;
  // Switching the log file closes the open one, which writes its stop line within the last 30
  // characters.
  PDebug::SetLogFile(other.path("next.txt").c_str());  // closes the first file
  std::string closed = log.text();
  EXPECT_NE(std::string::npos, closed.find("Stop log ", closed.size() - 30)) << closed;
  // Points the log back at the test's own file before the scratch directory `other` is removed at
  // the end of the body.
  PDebug::SetLogFile(log.path().c_str());
}

// FatalError, Error and Warning add 100, 10 and 1 through their callbacks. A total of 111 means
// each of the three callbacks ran exactly once over the four reports.
TEST_F(DebugLog, CallbacksFollowFatalErrorAndWarningReports) {
  int calls = 0;
  PDebug::SetLogMode(0x0080, 0x0080, 0x0080, 0x0080);
  PDebug::SetCallbacks(
      &calls, [](void* d) { *static_cast<int*>(d) += 100; },
      [](void* d) { *static_cast<int*>(d) += 10; }, [](void* d) { *static_cast<int*>(d) += 1; });
  PDebug::FatalError("a", "f", 1, "g");
  PDebug::Error("b", "f", 1, "g");
  PDebug::Warning("c", "f", 1, "g");
  PDebug::Info("d", "f", 1, "g");
  EXPECT_EQ(111, calls);
}

// Formatted text is cut at 8191 characters, and a null format gives an empty text. LastErrorText
// puts the error number into its text.
TEST(DebugText, FormatsAndCuts) {
  EXPECT_STREQ(
      "Can't find AID_RECTANGLERANGE for HHR-22",
      PDebug::FormatOutputString("Can't find %s for %s-%d", "AID_RECTANGLERANGE", "HHR", 22));
  std::string longText(10000, 'a');
  EXPECT_EQ(8191u, std::string(PDebug::FormatOutputString("%s", longText.c_str())).size());
  EXPECT_STREQ("", PDebug::FormatOutputString(nullptr));
  EXPECT_FALSE(PDebug::DoInDefine());
  std::string error(PDebug::LastErrorText(2));
  EXPECT_NE(std::string::npos, error.find("WinAPI last error = 2 ")) << error;
}

}  // namespace
