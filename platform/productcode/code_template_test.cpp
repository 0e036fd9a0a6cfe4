// Product codes from code templates: the size letters, ports and formats,
// and the templates that are refused.
#include <gtest/gtest.h>

#include <string>

#include "ZAN131x32.h"

namespace {

// The first value is the kind, 1 rectangular or 0 circular; for the round record only the second
// value, the diameter, is read.
const short kPanel[3] = {1, 500, 300};    // rectangular 500 x 300
const short kRound[3] = {0, 1250, 1250};  // circular 1250

struct Row {
  const char* name;
  const char* codeTemplate;
  const short* size;
  int result;
  const char* code;
};

// On -1 the output is expected empty, since the function clears it before refusing. For example,
// "{D:3cm}" gives 1250 / 10 = 125 at precision 3, and "{D:dm}" gives 1250 / 100 = 12, truncated.
const Row kRows[] = {
    {"plain letters", "VK{B}x{H}", kPanel, 0, "VK500x300"},
    {"no placeholder", "KV-22", kPanel, 0, "KV-22"},
    {"count with mm", "{B:4mm}", kPanel, 0, "0500"},
    {"count with cm", "{D:3cm}", kRound, 0, "125"},
    {"dm of a small value", "T{D:dm}", kRound, 0, "T12"},
    {"colons are skipped", "{B::3mm}", kPanel, 0, "500"},
    {"colon without format", "{H:}", kPanel, 0, "300"},
    {"port 1", "{B1}x{H1}", kPanel, 0, "500x300"},
    {"ports 4 to 9 read the size", "{B9}", kPanel, 0, "500"},
    {"port 2 is circular 0", "R{B}x{H}-{D2}", kPanel, 0, "R500x300-0"},
    {"angle", "{A}", kPanel, 0, "0"},
    {"diameter of a panel", "{D}", kPanel, -1, ""},
    {"width of a round size", "{B}", kRound, -1, ""},
    {"height at port 3", "{H3}", kPanel, -1, ""},
    {"count without unit", "{B:3}", kPanel, -1, ""},
    {"unknown unit", "{B:3in}", kPanel, -1, ""},
    {"text after the unit", "{B:3mmx}", kPanel, -1, ""},
    {"unknown letter", "{X}", kPanel, -1, ""},
    {"letter then junk", "{Bx}", kPanel, -1, ""},
    {"open brace at the end", "VK{", kPanel, -1, ""},
    {"unclosed placeholder", "VK{B", kPanel, -1, ""},
};

TEST(CodeTemplates, Cases) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Starting from "junk" shows that the function overwrote the buffer even when it refused.
    char out[ZAN_CODE_SIZE] = "junk";
    EXPECT_EQ(row.result, zan_build_code_ds(out, row.codeTemplate, row.size, 0));
    EXPECT_STREQ(row.code, out);
  }
}

TEST(CodeTemplates, SmallValuesAndZeroCounts) {
  // The width 5 in cm is 0, which a precision of 0 prints as no digits and a precision of 2 prints
  // as "00"; the height -40 in cm truncates to -4.
  const short small[3] = {1, 5, -40};
  char out[ZAN_CODE_SIZE];
  EXPECT_EQ(0, zan_build_code_ds(out, "[{B:0cm}]", small, 0));
  EXPECT_STREQ("[]", out);  // 0 printed with no digits
  EXPECT_EQ(0, zan_build_code_ds(out, "{B:2cm}", small, 0));
  EXPECT_STREQ("00", out);
  EXPECT_EQ(0, zan_build_code_ds(out, "{H}/{H:cm}", small, 0));
  EXPECT_STREQ("-40/-4", out);
}

TEST(CodeTemplates, CodesPastTheBufferAndMissingArguments) {
  const short wide[3] = {1, 10000, 10000};
  std::string many;
  // Each 10000 prints as five characters, 130 in all, and is refused; the 127 characters below
  // fit, which bounds ZAN_CODE_SIZE.
  for (int i = 0; i < 26; ++i) many += "{B}";  // 26 x 5 = 130 characters
  char out[ZAN_CODE_SIZE] = "junk";
  EXPECT_EQ(-1, zan_build_code_ds(out, many.c_str(), wide, 0));
  EXPECT_STREQ("", out);
  many.resize(25 * 3);  // 125 characters fit
  EXPECT_EQ(0, zan_build_code_ds(out, (many + "xy").c_str(), wide, 0));
  EXPECT_EQ(127u, std::string(out).size());

  // A null output buffer is refused before anything is written; a null template or size still
  // leaves an empty output.
  EXPECT_EQ(-1, zan_build_code_ds(nullptr, "{B}", wide, 0));
  EXPECT_EQ(-1, zan_build_code_ds(out, nullptr, wide, 0));
  EXPECT_STREQ("", out);
  EXPECT_EQ(-1, zan_build_code_ds(out, "{B}", nullptr, 0));
}

}  // namespace
