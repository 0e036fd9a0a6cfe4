// The engine text table and lengths written as inches.
#include <gtest/gtest.h>

#include <string>

#include "qd_text_table.h"
#include "qd_texts.h"

namespace {

// Checks every built-in key and two keys that are not in the table (13 and 99); both read back as
// the empty text.
TEST(EngineTexts, TableHoldsTheEnglishTexts) {
  const struct {
    int key;
    const char *text;
  } table[] = {{11, "Ok"},
               {12, "Cancel"},
               {21, "Move"},
               {22, "Rotate"},
               {23, "Copy"},
               {24, "Delete"},
               {25, "Properties"},
               {51, "Show first point|of the polyline"},
               {61, "End poly"},
               {62, "Close poly"},
               {63, "Undo point"},
               {64, "Cancel poly"},
               {71, "End move"},
               {72, "End rotate"},
               {73, "End copy"},
               {13, ""},
               {99, ""}};
  // The key is streamed into any failure message to show which row failed.
  for (const auto &row : table) EXPECT_STREQ(row.text, qd_txt_get(row.key)) << row.key;
}

// Replacements stay in the process-wide table, so this test puts key 61 back at the end.
TEST(EngineTexts, ReplacementsAreCutToSixtyCharacters) {
  qd_txt_init(61, "Finish");
  EXPECT_STREQ("Finish", qd_txt_get(61));
  const std::string longText(80, 'z');
  qd_txt_init(61, longText.c_str());
  EXPECT_EQ(std::string(60, 'z'), qd_txt_get(61));
  // An unknown key and a null text are both ignored, so key 61 keeps its 60 characters.
  qd_txt_init(99, "nothing");
  EXPECT_STREQ("", qd_txt_get(99));
  qd_txt_init(61, nullptr);
  EXPECT_EQ(std::string(60, 'z'), qd_txt_get(61));
  qd_txt_init(61, "End poly");  // as loaded, for the other tests
}

// Example row: 0.3 in has 2/7 (0.2857) as its nearest fraction, nearer than 1/3 or 1/4. 0.97 and
// 1.99 in round to whole numbers.
TEST(EngineTexts, LengthsAsInches) {
  const struct {
    double millimetres;
    const char *text;
  } table[] = {{0.001, "0"},
               {25.4, "1"},
               {76.2 + 12.7, "3 1/2"},
               {-25.4 - 6.35, "-1 1/4"},
               {6.35, "1/4"},
               {-6.35, "-1/4"},
               {25.4 * 0.3, "2/7"},
               {25.4 * 0.97, "1"},
               {25.4 * 1.99, "2"},
               {25.4 * 0.03, "0"},
               {254.0 + 25.4 * 0.875, "10 7/8"}};
  for (const auto &row : table) {
    char out[32];
    EXPECT_EQ(0, qd_format_inches(row.millimetres, out, sizeof out));
    EXPECT_STREQ(row.text, out) << row.millimetres;
  }
  // A null buffer returns -1.
  EXPECT_EQ(-1, qd_format_inches(1.0, nullptr, 10));
  char small[4];
  // With capacity 4, "10" is written first; then only the space of " 7/8" fits before the
  // terminator.
  EXPECT_EQ(0, qd_format_inches(254.0 + 25.4 * 0.875, small, sizeof small));
  EXPECT_STREQ("10 ", small);  // cut to the capacity
}

}  // namespace
