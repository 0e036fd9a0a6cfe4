#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "qb_number_text_internal.h"

namespace {

struct ReadCase {
  const char* text;
  bool ok;
  double x;  // 0 when not ok
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Number texts of product data and formulas: either decimal separator, a
// valid beginning read and the rest ignored, nothing but decimal numbers.
const ReadCase kReadCases[] = {
    {"2.5", true, 2.5},
    {"2,5", true, 2.5},
    {".5", true, 0.5},
    {"-3.25", true, -3.25},
    {" 7", true, 7},
    {"1.5.9", true, 1.5},  // a second separator ends the number
    {"12MM", true, 12},
    {"1E3", true, 1000},
    {"0X10", true, 0},  // no hexadecimal numbers: 0, then ignored text
    {"0x1p3", true, 0},
    {"INF", false, 0},
    {"nan", false, 0},
    {"INFINITY", false, 0},
    {"1E999", false, 0},  // out of range
    {"ABC", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"", false, 0},
    {"000000000000000000000000000000000000001", true, 1},    // 39 characters
    {"0000000000000000000000000000000000000001", false, 0},  // 40 characters
};

class ReadNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, DecimalNumbersOnly) {
  const ReadCase& c = GetParam();
  double x = -99;
  EXPECT_EQ(c.ok, fncReadNumber(c.text, x));
  EXPECT_EQ(c.x, x);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadNumber, testing::ValuesIn(kReadCases));

TEST(ReadNumberNull, IsNoNumber) {
  double x = -99;
  EXPECT_FALSE(fncReadNumber(nullptr, x));
  EXPECT_EQ(0, x);
}

}  // namespace
