// The text catalogue over the engine: languages with the fall-back to 1512,
// the missing-text modes, unknown ids and handles, and damaged files.
#include <gtest/gtest.h>

#include <string>

#include "TextAPI.h"
#include "runtime_testutil.h"
#include "selkar_win32.h"

namespace {

constexpr short kFinnish = 1510;
constexpr short kSwedish = 1511;
constexpr short kEnglish = 1512;

// Converts an expected wide text to the ANSI code page as the narrow TextAPI calls do, so the
// umlauts compare equal whatever the system code page; results are cut to 512 bytes.
std::string acp(const std::wstring& text) {
  char out[512] = "";
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out, sizeof out, nullptr, nullptr);
  return out;
}

// Each test gets a new catalogue in its own folder: id 1 in three languages, ids 3 and 10005 only
// in English, id 20 only in Finnish; TearDown closes the handle.
class TextCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ddq = dir.path("Varno_Text.ddq");
    db = dir.path("Varno_Text.db");
    ASSERT_TRUE(write_catalogue(ddq, db,
                                {{1, kFinnish, L"Radiaattorit"},
                                 {1, kSwedish, L"Radiatorer"},
                                 {1, kEnglish, L"Radiators"},
                                 {3, kEnglish, L"Varno.exe"},
                                 {20, kFinnish, L"L\x00E4mp\x00F6teho"},
                                 {10005, kEnglish, L"Talvo"}}));
    handle = TextAPI_OpenCatalogue(db.c_str(), ddq.c_str());
    // Open gives 0 on failure; handles start at 1.
    ASSERT_GT(handle, 0);
  }
  void TearDown() override { TextAPI_CloseCatalogue(handle); }

  ScratchDir dir;
  std::string ddq;
  std::string db;
  int handle = 0;
};

TEST_F(TextCatalogue, CurrentLanguageWithFallbackTo1512) {
  // A new catalogue starts in English with the fall-back mode on.
  EXPECT_STREQ("Radiators", TextAPI_Str(handle, 1));  // English at the start
  ASSERT_EQ(0, TextAPI_SetMode(handle, TEXTAPI_MODE_LANGUAGE, kFinnish));
  EXPECT_STREQ("Radiaattorit", TextAPI_Str(handle, 1));
  // Id 3 has no Finnish text, so the fall-back mode supplies the English one.
  EXPECT_STREQ("Varno.exe", TextAPI_Str(handle, 3));  // no Finnish text: English
  EXPECT_EQ(acp(L"L\x00E4mp\x00F6teho"), TextAPI_Str(handle, 20));
  ASSERT_EQ(0, TextAPI_SetMode(handle, TEXTAPI_MODE_LANGUAGE, kEnglish));
  // The fall-back is tried only when the asked language differs from 1512; id 20 has no English
  // text and the mark mode is off, so the result is empty.
  EXPECT_STREQ("", TextAPI_Str(handle, 20));  // only Finnish, and English has no fall-back
}

TEST_F(TextCatalogue, TextsInAGivenLanguage) {
  // StrInLanguage ignores the catalogue's current language.
  EXPECT_STREQ("Radiatorer", TextAPI_StrInLanguage(handle, kSwedish, 1));
  // Id 10005 has only English, so Swedish falls back to it.
  EXPECT_STREQ("Talvo", TextAPI_StrInLanguage(handle, kSwedish, 10005));
  EXPECT_STREQ(L"L\x00E4mp\x00F6teho", TextAPI_StrInLanguageEx(handle, kFinnish, 20));
  EXPECT_STREQ(L"Talvo", TextAPI_StrInLanguageEx(handle, kFinnish, 10005));
  // 1600 lies outside 1501 to 1599, so the look-up replaces it with 1512 before searching.
  EXPECT_STREQ(L"Radiators", TextAPI_StrInLanguageEx(handle, 1600, 1));  // out of range: 1512
  EXPECT_STREQ("Radiators", TextAPI_StrInLanguage(handle, 0, 1));
}

TEST_F(TextCatalogue, MissingTextModes) {
  struct Row {
    int mode;
    int language;
    long id;
    const char* expected;
  };
  // The fall-back is tried before the mark: id 3 in Finnish finds English under the fall-back, is
  // empty under mode 0 and marked "#3" under the mark alone; id 999 exists nowhere, so only the
  // mark gives a text, and a negative id is marked with its sign.
  const Row rows[] = {
      {TEXTAPI_FALLBACK, kFinnish, 3, "Varno.exe"},
      {TEXTAPI_FALLBACK, kFinnish, 999, ""},
      {0, kFinnish, 3, ""},
      {TEXTAPI_MARK, kFinnish, 3, "#3"},
      {TEXTAPI_MARK | TEXTAPI_FALLBACK, kFinnish, 3, "Varno.exe"},
      {TEXTAPI_MARK | TEXTAPI_FALLBACK, kFinnish, 999, "#999"},
      {TEXTAPI_MARK, kEnglish, -5, "#-5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // Each SetMode replaces the whole flag set, so no row inherits the previous row's flags.
    ASSERT_EQ(0, TextAPI_SetMode(handle, TEXTAPI_MODE_MISSING, row.mode));
    EXPECT_STREQ(row.expected, TextAPI_StrInLanguage(handle, row.language, row.id));
  }
}

TEST_F(TextCatalogue, ModesThatDoNotExistAreRefused) {
  // Option 2 is neither mode; 4 sets a bit outside MARK and FALLBACK; 1500 is below 1501; handle +
  // 100 was never issued.
  EXPECT_EQ(-1, TextAPI_SetMode(handle, 2, 0));
  EXPECT_EQ(-1, TextAPI_SetMode(handle, TEXTAPI_MODE_MISSING, 4));
  EXPECT_EQ(-1, TextAPI_SetMode(handle, TEXTAPI_MODE_LANGUAGE, 1500));
  EXPECT_EQ(-1, TextAPI_SetMode(handle + 100, TEXTAPI_MODE_LANGUAGE, kFinnish));
  // The refused calls leave the language English.
  EXPECT_STREQ("Radiators", TextAPI_Str(handle, 1));  // unchanged
}

// Finnish and Swedish user interfaces map to their own languages, any other to English.
TEST_F(TextCatalogue, UserLanguageFollowsWindows) {
  ASSERT_EQ(0, TextAPI_SetMode(handle, TEXTAPI_MODE_LANGUAGE, TEXTAPI_USER_LANGUAGE));
  LANGID user = PRIMARYLANGID(GetUserDefaultUILanguage());
  const char* expected = user == LANG_FINNISH   ? "Radiaattorit"
                         : user == LANG_SWEDISH ? "Radiatorer"
                                                : "Radiators";
  EXPECT_STREQ(expected, TextAPI_Str(handle, 1));
}

TEST_F(TextCatalogue, HandedOutTextsStayValidForSevenMoreLookUps) {
  // Narrow texts come from a ring of 8 strings per catalogue: this uses one slot, the 7 look-ups
  // below fill the other seven, and only an eighth further look-up would overwrite it.
  const char* first = TextAPI_Str(handle, 1);
  for (int i = 0; i < 7; ++i) TextAPI_Str(handle, 3);
  EXPECT_STREQ("Radiators", first);
}

TEST_F(TextCatalogue, ClosedAndUnknownHandlesGiveEmptyTexts) {
  // A second open of the same files takes a new slot, so it gets a different handle.
  int second = TextAPI_OpenCatalogue(db.c_str(), ddq.c_str());
  ASSERT_GT(second, 0);
  EXPECT_NE(handle, second);
  EXPECT_EQ(0, TextAPI_CloseCatalogue(second));
  // The closed slot is empty, so a second close finds no catalogue and fails.
  EXPECT_EQ(-1, TextAPI_CloseCatalogue(second));
  // Closed or never-issued handles give an empty text, never null.
  EXPECT_STREQ("", TextAPI_Str(second, 1));
  EXPECT_STREQ(L"", TextAPI_StrInLanguageEx(second, kEnglish, 1));
  EXPECT_STREQ("", TextAPI_Str(0, 1));
  EXPECT_STREQ("", TextAPI_StrInLanguage(-3, kEnglish, 1));
  EXPECT_EQ(-1, TextAPI_CloseCatalogue(0));
}

TEST(TextCatalogueFiles, MissingFilesOpenNothing) {
  ScratchDir dir;
  std::string ddq = dir.path("Varno_Text.ddq");
  std::string db = dir.path("Varno_Text.db");
  ASSERT_TRUE(write_catalogue(ddq, db, {{1, 1512, L"Radiators"}}));
  std::string missing = dir.path("missing.db");
  EXPECT_EQ(0, TextAPI_OpenCatalogue(missing.c_str(), ddq.c_str()));
  // The open checks that both files exist before the engine sees them, so a missing data file is
  // not created.
  EXPECT_FALSE(file_exists(missing));  // a catalogue is never created
  EXPECT_EQ(0, TextAPI_OpenCatalogue(db.c_str(), dir.path("missing.ddq").c_str()));
  // A null path becomes an empty path and is refused.
  EXPECT_EQ(0, TextAPI_OpenCatalogue(nullptr, ddq.c_str()));
  EXPECT_EQ(0, TextAPI_OpenCatalogue(db.c_str(), nullptr));
}

// Damaged files are refused at the open.
TEST(TextCatalogueFiles, DamagedFiles) {
  struct Row {
    const char* name;
    bool dictionary;  // damage the dictionary, else the data file
    size_t cutTo;     // keep this many bytes (npos: all)
    size_t patchAt;   // write patchValue as a short here (npos: none)
    short patchValue;
  };
  const size_t all = std::string::npos;
  const Row rows[] = {
      {"empty data file", false, 0, all, 0},
      {"data file cut in its header", false, 10, all, 0},
      {"data file of a newer format", false, all, 0, 104},
      {"data file cut after its first page", false, 1024, all, 0},
      {"empty dictionary", true, 0, all, 0},
      {"dictionary cut in its header", true, 20, all, 0},
      {"dictionary of another version", true, all, 0, 13},
      {"data file with a text key", false, all, 14, 6},
  };
  // Each row damages one file of a freshly written pair, either cutting it or patching two bytes.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    std::string ddq = dir.path("Varno_Text.ddq");
    std::string db = dir.path("Varno_Text.db");
    ASSERT_TRUE(write_catalogue(ddq, db, {{1, 1512, L"Radiators"}}));
    const std::string& target = row.dictionary ? ddq : db;
    std::string bytes = read_file(target);
    if (row.cutTo != all) bytes.resize(row.cutTo);
    if (row.patchAt != all) {
      // The patch is written low byte first.
      bytes[row.patchAt] = static_cast<char>(row.patchValue & 0xFF);
      bytes[row.patchAt + 1] = static_cast<char>((row.patchValue >> 8) & 0xFF);
    }
    ASSERT_TRUE(write_file(target, bytes));
    // Every damaged pair must be refused at the open with 0.
    EXPECT_EQ(0, TextAPI_OpenCatalogue(db.c_str(), ddq.c_str()));
  }
}

// The record stores the text after its attribute id (short) and length
// (short); a damaged attribute id leaves the record without that text.
TEST(TextCatalogueFiles, ADamagedTextReadsEmpty) {
  ScratchDir dir;
  std::string ddq = dir.path("Varno_Text.ddq");
  std::string db = dir.path("Varno_Text.db");
  ASSERT_TRUE(write_catalogue(ddq, db, {{1, 1512, L"Radiators"}, {2, 1512, L"Valves"}}));
  std::string bytes = read_file(db);
  size_t text = bytes.find("Radiators");
  ASSERT_NE(std::string::npos, text);
  // By the layout above, four bytes before the text is the first byte of its attribute id;
  // flipping its bits leaves record 1 without its English text while record 2 stays whole.
  bytes[text - 4] = static_cast<char>(~bytes[text - 4]);
  ASSERT_TRUE(write_file(db, bytes));
  int handle = TextAPI_OpenCatalogue(db.c_str(), ddq.c_str());
  ASSERT_GT(handle, 0);
  // Fall-back cannot help since English is the fall-back language, and the mark is off, so the
  // text is empty.
  EXPECT_STREQ("", TextAPI_Str(handle, 1));
  EXPECT_STREQ("Valves", TextAPI_Str(handle, 2));
  TextAPI_CloseCatalogue(handle);
}

TEST(TextCatalogueCharsets, ProductTextsOfALanguage) {
  struct Row {
    int language;
    int charset;
  };
  // Languages with a table row give its charset id; any other, including 9999 outside the valid
  // range, gives 0.
  const Row rows[] = {{1510, 0}, {1511, 0}, {1512, 0}, {1513, 0}, {1518, 7}, {1525, 6},
                      {1528, 8}, {1531, 8}, {1536, 5}, {1537, 1}, {1538, 3}, {9999, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(row.charset, TextAPI_GetQBCharset(row.language)) << row.language;
  }
}

}  // namespace
