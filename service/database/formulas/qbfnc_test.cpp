#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CByteBuffer.h"
#include "CQbFnc.h"
#include "qbfnc_testutil.h"

namespace {

struct CalcCase {
  const char* formula;
  int sts;
  double value;
  const char* messages;  // recorded messages, "\r\n" shown as "|"
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.formula; }

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void expectCalc(const CalcCase& c, const CQbVariableSet& vars) {
  FncMessages messages;
  CQbFnc fnc;
  double result = -99;
  EXPECT_EQ(c.sts, fnc.calcSz(nullptr, c.formula, vars, result)) << c.formula;
  EXPECT_NEAR(c.value, result, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.formula;
  EXPECT_EQ(c.messages, messages.joined()) << c.formula;
}

// The language's arithmetic, in the examples product rules are written with.
const CalcCase kArithmetic[] = {
    {"2 + 3 * 4", 0, 14, ""},
    {"(2 + 3) * 4", 0, 20, ""},
    {"2 * 3 + 4", 0, 10, ""},
    {"1 + 2 * 3 - 4", 0, 3, ""},
    {"10 - 4 - 3", 0, 3, ""},
    {"64 / 4 / 2", 0, 8, ""},
    {"2 ^ 3 ^ 2", 0, 64, ""},  // "^" is left-associative too
    {"-2 ^ 2", 0, -4, ""},     // a sign applies to the whole power
    {"-2 * 3", 0, -6, ""},
    {"2 + -3", -1, 0, "Syntax error|2 + -3"},
    {"(-3)", 0, -3, ""},
    {"7 / 2", 0, 3.5, ""},
    {"10 \\ 3", 0, 3, ""},
    {"(0 - 7) \\ 2", 0, -4, ""},  // whole-number division rounds downwards
    {"-7 \\ 2", 0, -3, ""},       // the sign applies to the whole quotient
    {"7 / 0", -1, 0, "Devide by zero / 7 / 0"},
    {"7 \\ 0.000000001", -1, 0, "Devide by zero / 7 \\ 0.000000001"},
    {"7 / 0.0000001", 0, 7e7, ""},
    {"(1 / 0) + 1", -1, 0, "Devide by zero / (1 / 0) + 1"},
    {"1,5 + 1", 0, 2.5, ""},
    {"1.5.7 * 2", 0, 3, ""},  // a second separator ends the number
    {"2 ^ (0 - 1)", 0, 0.5, ""},
    {"0 ^ 2", 0, 0, ""},
    {"0.0000001 ^ 2", 0, 0, ""},
    // A negative base with a whole-number exponent has its power.
    {"(-2) ^ 2", 0, 4, ""},
    {"(-2) ^ 3", 0, -8, ""},
    {"(0 - 3) ^ 0", 0, 1, ""},
    {"(-2) ^ 0.5", 0, 0, ""},
    {"(-0.0000001) ^ 2", 0, 0, ""},
};

// Comparisons and logic with their tolerance of 1e-6.
const CalcCase kComparisons[] = {
    {"1 = 1.0000005", 0, 1, ""},
    {"1 = 1.000002", 0, 0, ""},
    {"1 < 1.0000005", 0, 0, ""},
    {"1 < 1.000002", 0, 1, ""},
    {"1.0000005 <= 1", 0, 1, ""},
    {"1.000002 <= 1", 0, 0, ""},
    {"1.0000005 > 1", 0, 0, ""},
    {"1 >= 1.0000005", 0, 1, ""},
    {"1 <> 1.0000005", 0, 0, ""},
    {"1 <> 1.00001", 0, 1, ""},
    {"1 < 2 & 3 > 2", 0, 1, ""},
    {"1 < 2 AND 3 < 2", 0, 0, ""},
    {"0 | 0.0000001", 0, 0, ""},
    {"0 OR 0.00001", 0, 1, ""},
    {"1 | 0 & 0", 0, 0, ""},  // "&" and "|" share one level, left to right
    {"1 + 1 = 2", 0, 1, ""},
    {"\"ABC\" = \"abc\"", 0, 1, ""},
    {"\"A\" < \"B\"", 0, 1, ""},
    {"\"B\" <= \"A\"", 0, 0, ""},
    {"\"A\" <> \"B\"", 0, 1, ""},
    {"\"A\" & \"\"", 0, 0, ""},
    {"\"A\" | \"\"", 0, 1, ""},
    {"\"A\" + \"B\"", -1, 0,
     "Only comparing operators can|be used with symbol variables / \"A\" + \"B\""},
    {"\"A\" = 1", -1, 0, "Numbers and symbols cannot be mixed / \"A\" = 1"},
    {"\"AB\"", -1, 0, "\"AB\""},  // a text is no number
};

// The functions, with angles in degrees.
const CalcCase kFunctions[] = {
    {"SIN(30)", 0, 0.5, ""},
    {"COS(60)", 0, 0.5, ""},
    {"TAN(45)", 0, 1, ""},
    {"ASN(0.5)", 0, 30, ""},
    {"ASN(2)", 0, 90, ""},
    {"ASN(-2)", 0, 270, ""},
    {"ACS(0.5)", 0, 60, ""},
    {"ACS(2)", 0, 0, ""},
    {"ACS(-2)", 0, 180, ""},
    {"ATN(1)", 0, 45, ""},
    {"SQR(16)", 0, 4, ""},
    {"SQR(-4)", 0, 0, ""},
    {"SQR(0.0000000000001)", 0, 0, ""},
    {"INT(-1.5)", 0, -2, ""},
    {"INT(2.7) + 1", 0, 3, ""},
    {"sin(30) * 2", 0, 1, ""},
    {"2 * SQR(SQR(16))", 0, 4, ""},
    {"SIN(\"A\")", -1, 0, "Argument of trigonometric function|must be a number / SIN(\"A\")"},
    {"INT(\"A\")", -1, 0, "Argument of trigonometric function|must be a number / INT(\"A\")"},
};

// Formulas from product data that are not well formed: each gives its
// message and no value, never more.
const CalcCase kBadInput[] = {
    {"", 1, 0, ""},
    {"_", 1, 0, ""},
    {"   \t", 1, 0, ""},
    {"2 * -3", -1, 0, "Syntax error|2 * -3"},
    {"1 + * 2", -1, 0, "Syntax error|1 + * 2"},
    {"1 2", -1, 0, "Syntax error|1 2"},
    {"a b", -1, 0, "Syntax error|A B"},
    {"()", -1, 0, "Syntax error|()"},
    {"1 + 2)", -1, 0, "Syntax error|1 + 2)"},
    {"2 (3)", -1, 0, "Syntax error|2 (3)"},
    {"(1 + 2", -1, 0, ") expected|(1 + 2"},
    {"((1)", -1, 0, ") expected|((1)"},
    {"1A", -1, 0, "Erroneous symbol|1A"},
    {"2E5", -1, 0, "Erroneous symbol|2E5"},
    {"\"ABCDEFGHIJK\" = A", -1, 0, "Too long constant|\"ABCDEFGHIJK\" = A"},
    {"$X = \"ABCDEFGHIJ\"", 0, 0, ""},
    {"\"ABC", -1, 0, "\"ABC"},  // an unclosed constant runs to the end
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC + 1", -1, 0,
     "Too long symbol|ABCDEFGHIJKLMNOPQRSTUVWXYZABC + 1"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZAB + 1", 0, 1, ""},
    {"\"A\" \"B\"", -1, 0, "Calculation fnc - syntax error 1 / \"A\" \"B\""},
    {"* 2", -1, 0, "Calculation fnc - syntax error 2 / * 2"},
    {"3 +", 0, 3, ""},  // a trailing operator has nothing to apply
    {"-", 0, 0, ""},
};

class FncTable : public testing::TestWithParam<CalcCase> {};

TEST_P(FncTable, CalculatesWithMessages) { expectCalc(GetParam(), CQbVariableSet()); }

INSTANTIATE_TEST_SUITE_P(Arithmetic, FncTable, testing::ValuesIn(kArithmetic));
INSTANTIATE_TEST_SUITE_P(Comparisons, FncTable, testing::ValuesIn(kComparisons));
INSTANTIATE_TEST_SUITE_P(Functions, FncTable, testing::ValuesIn(kFunctions));
INSTANTIATE_TEST_SUITE_P(BadInput, FncTable, testing::ValuesIn(kBadInput));

TEST(FncLimits, BracketDepth) {
  CQbVariableSet none;
  // 99 brackets calculate; 100 parse but exceed the calculation stack; more
  // than 100 do not parse.
  const std::string deep99 = repeat("(", 99) + "7" + repeat(")", 99);
  const std::string deep100 = repeat("(", 100) + "7" + repeat(")", 100);
  const std::string deep101 = repeat("(", 101) + "7" + repeat(")", 101);
  const std::string deep300 = repeat("(", 300);
  expectCalc({deep99.c_str(), 0, 7, ""}, none);
  expectCalc({deep100.c_str(), -1, 0,
              ("Calculation fnc - too many (..) level / " + deep100.substr(0, 90)).c_str()},
             none);
  expectCalc({deep101.c_str(), -1, 0, ("Too many (|" + deep101.substr(0, 90)).c_str()}, none);
  expectCalc({deep300.c_str(), -1, 0, ("Too many (|" + deep300.substr(0, 90)).c_str()}, none);

  // Operators waiting on brackets fill the same stack.
  const std::string chain = repeat("1+(", 50) + "1" + repeat(")", 50);
  expectCalc({chain.c_str(), -1, 0,
              ("Calculation fnc - too many (..) level / " + chain.substr(0, 90)).c_str()},
             none);
  const std::string shorter = repeat("1+(", 49) + "1" + repeat(")", 49);
  expectCalc({shorter.c_str(), 0, 50, ""}, none);
}

TEST(FncLimits, FormulaLength) {
  CQbVariableSet none;
  const std::string longest = "1" + repeat("+1", 199);  // 399 characters
  const std::string fits = longest.substr(0, 397);      // 1+1...+1, 199 ones
  expectCalc({longest.c_str(), -1, 0, "Too long function"}, none);
  expectCalc({fits.c_str(), 0, 199, ""}, none);
}

TEST(FncMessagesTest, CutTo90CharactersPerLine) {
  FncMessages messages;
  CQbFnc fnc;
  const std::string formula = repeat("1 ", 60) + "+";  // "1 1" is a syntax error
  EXPECT_FALSE(fnc.fromSz(nullptr, formula.c_str()));
  ASSERT_EQ(1u, messages.all().size());
  EXPECT_EQ("Syntax error\r\n" + formula.substr(0, 90), messages.all()[0]);
}

TEST(FncMessagesTest, ShownOnlyWhileBothWarningModesAreOn) {
  FncMessages messages;
  CQbFnc fnc;
  double result = 0;
  CQbFnc::setWarningMode(false);
  EXPECT_EQ(-1, fnc.calcSz(nullptr, "7 / 0", CQbVariableSet(), result));
  CQbFnc::setWarningMode(true);
  setEngineWarnings(false);
  EXPECT_EQ(-1, fnc.calcSz(nullptr, "7 / 0", CQbVariableSet(), result));
  EXPECT_EQ("", messages.joined());
  setEngineWarnings(true);
  EXPECT_EQ(-1, fnc.calcSz(nullptr, "7 / 0", CQbVariableSet(), result));
  EXPECT_EQ("Devide by zero / 7 / 0", messages.joined());
}

// In a locale with a decimal comma both separators still read, the written
// form uses the locale's separator, and formulas are upper-cased by the
// locale while variable names fold only a to z.
TEST(FncLocale, DecimalCommaAndLocaleUpperCase) {
  struct Locale {
    Locale() { ok = setlocale(LC_ALL, "German_Germany.1252") != nullptr; }
    ~Locale() { setlocale(LC_ALL, "C"); }
    bool ok;
  } german;
  ASSERT_TRUE(german.ok);
  CQbVariableSet vars;
  vars.setNmb("\xC4", true, 3);  // A with diaeresis, upper case
  vars.setNmb("N", true, 0);
  CQbFnc fnc;
  double result = 0;
  EXPECT_EQ(0, fnc.calcSz(nullptr, "1.5 + 1,25", vars, result));
  EXPECT_EQ(2.75, result);
  EXPECT_EQ(0, fnc.calcSz(nullptr, "\xE4 * 2", vars, result));  // lower case
  EXPECT_EQ(6, result);
  EXPECT_EQ(-1, vars.indexOf("\xE4"));
  ASSERT_TRUE(fnc.fromSz(nullptr, "2.50 * \xE4"));
  char text[100];
  ASSERT_TRUE(fnc.toSz(text, sizeof text));
  EXPECT_STREQ("2,5*\xC4", text);
  vars.updateValue("N", "2.5");
  double x = 0;
  EXPECT_EQ(1, vars.getNmb("N", x));
  EXPECT_EQ(2.5, x);
  vars.updateValue("N", "1234.4");
  EXPECT_EQ(1, vars.getValue("N", text, sizeof text));
  EXPECT_STREQ("1234", text);
}

// Variables: names upper-cased and bound by name on every calculation.
class FncVariables : public testing::Test {
 protected:
  void SetUp() override {
    vars.setNmb("a", true, 1);
    vars.setNmb("b", true, 0);
    vars.setNmb("t_in", true, 70);
    vars.setNmb("t_out", true, 50);
    vars.setSmb("conn", true, "x1");
    vars.setNmb("unset", false, 5);
    vars.setSmb("noText", false, "zz");
    vars.setNmb("ABCDEFGHIJ", true, 42);
  }
  double calc(const char* formula, int expectedSts = 0) {
    CQbFnc fnc;
    double result = -99;
    EXPECT_EQ(expectedSts, fnc.calcSz(nullptr, formula, vars, result)) << formula;
    return result;
  }
  CQbVariableSet vars;
};

TEST_F(FncVariables, BindByNameInAnyCase) {
  EXPECT_EQ(0, calc("a and b"));
  EXPECT_EQ(1, calc("a or b"));
  EXPECT_EQ(1, calc("(T_IN + t_out) / 2 > 55 & Conn = \"X1\""));
  EXPECT_EQ(0, calc("(T_IN + t_out) / 2 > 60 & Conn = \"X1\""));
  EXPECT_EQ(42, calc("abcdefghijKL"));  // a 12-character name keeps its first 10
  EXPECT_EQ(0, calc("UNSET"));
  EXPECT_EQ(1, calc("NOTEXT = \"\""));
}

TEST_F(FncVariables, UnknownSymbols) {
  EXPECT_EQ(5, calc("NOSUCH + 5"));
  EXPECT_EQ(1, calc("$NOSUCH = \"\""));
  EXPECT_EQ(0, calc("$NOSUCH", -1));
}

TEST_F(FncVariables, ParsedOnceCalculatedAgainstManySets) {
  CQbFnc fnc;
  ASSERT_TRUE(fnc.fromSz(nullptr, "x * 2 + y"));
  CQbVariableSet first;
  first.setNmb("X", true, 3);
  first.setNmb("Y", true, 1);
  CQbVariableSet second;  // other order, other values
  second.setNmb("Z", true, 0);
  second.setNmb("Y", true, 10);
  second.setNmb("X", true, 5);
  double result = 0;
  EXPECT_EQ(0, fnc.calc(nullptr, first, result));
  EXPECT_EQ(7, result);
  EXPECT_EQ(0, fnc.calc(nullptr, second, result));
  EXPECT_EQ(20, result);
  EXPECT_EQ(0, fnc.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(0, result);
  float single = 0;
  EXPECT_EQ(0, fnc.calc(nullptr, first, single));
  EXPECT_EQ(7.0f, single);
}

TEST_F(FncVariables, OrAndAmpersandInNames) {
  CQbFnc fnc;
  char text[100];
  // "OR" is taken wherever a token starts with it.
  ASSERT_TRUE(fnc.fromSz(nullptr, "ORDER"));
  ASSERT_TRUE(fnc.toSz(text, sizeof text));
  EXPECT_STREQ(" | DER", text);
  // "&" between letters belongs to the name.
  CQbVariableSet set;
  set.setNmb("A&B", true, 4);
  double result = 0;
  EXPECT_EQ(0, fnc.calcSz(nullptr, "A&B * 2", set, result));
  EXPECT_EQ(8, result);
  // A name may start with a full stop; it is a symbol, not a number.
  set.setNmb(".5", true, 3);
  EXPECT_EQ(0, fnc.calcSz(nullptr, ".5 + 1", set, result));
  EXPECT_EQ(4, result);
}

// Variable 999 binds to kind 1999, the kind of an unbound symbol: it must
// still give its value.
TEST(FncCalc, VariableNumber999IsBound) {
  CQbVariableSet vars;
  for (int i = 0; i < 1001; ++i) vars.setNmb(("V" + std::to_string(i)).c_str(), true, i);
  vars.setSmb("V999", true, "X");  // a text, to show text mode too
  CQbFnc fnc;
  double result = 0;
  EXPECT_EQ(0, fnc.calcSz(nullptr, "V998 + V1000 + NOSUCH", vars, result));
  EXPECT_EQ(1998, result);
  EXPECT_EQ(0, fnc.calcSz(nullptr, "V999 = \"x\"", vars, result));
  EXPECT_EQ(1, result);
  ASSERT_TRUE(fnc.fromSz(nullptr, "V999 + 7 + NOSUCH"));
  CQbVariableSet::valueType value;
  int type = -1;
  EXPECT_EQ(0, fnc.evaluate(nullptr, vars, value, type));
  EXPECT_EQ(1, type);
  EXPECT_STREQ("X70", value.text);
}

TEST(FncCalc, EmptyFormulaHasNoValue) {
  CQbFnc fnc;
  EXPECT_TRUE(fnc.isEmpty());
  double result = 5;
  EXPECT_EQ(1, fnc.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(0, result);
  float single = 5;
  EXPECT_EQ(1, fnc.calcSz(nullptr, "_", CQbVariableSet(), single));
  EXPECT_EQ(0.0f, single);
}

TEST(FncCalc, LeftOverNodesOfAFailedParseFailCleanly) {
  CQbFnc fnc;
  double result = 5;
  EXPECT_FALSE(fnc.fromSz(nullptr, "(1 + 2"));
  EXPECT_FALSE(fnc.isEmpty());  // the nodes read before the failure stay
  EXPECT_EQ(-1, fnc.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(0, result);
  EXPECT_FALSE(fnc.fromSz(nullptr, "2 * -3"));
  EXPECT_EQ(0, fnc.calc(nullptr, CQbVariableSet(), result));  // "2 *"
  EXPECT_EQ(2, result);
}

// Text mode: constants, numbers and variables joined with "+".
struct EvalCase {
  const char* formula;
  int sts;
  int type;
  const char* text;  // type 1
  double number;     // type 0
};

void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.formula; }

class FncEvaluate : public testing::TestWithParam<EvalCase> {};

TEST_P(FncEvaluate, NumberOrText) {
  const EvalCase& c = GetParam();
  CQbVariableSet vars;
  vars.setSmb("SIZE", true, "ABCDE");
  vars.setSmb("EMPTY", false, "");
  vars.setNmb("DN", true, 12.7);
  vars.setNmb("NOVAL", false, 0);
  CQbFnc fnc;
  ASSERT_TRUE(fnc.fromSz(nullptr, c.formula));
  CQbVariableSet::valueType value;
  value.number = -99;
  int type = -1;
  EXPECT_EQ(c.sts, fnc.evaluate(nullptr, vars, value, type));
  EXPECT_EQ(c.type, type);
  if (c.type == 1) {
    EXPECT_STREQ(c.text, value.text);
    if (c.sts < 0) {
      const CQbVariableSet::valueType zero = {};
      EXPECT_EQ(0, memcmp(&zero, &value, sizeof value));
    }
  } else {
    EXPECT_EQ(c.number, value.number);
  }
}

const EvalCase kEvalCases[] = {
    {"\"A\" + 2", 0, 1, "A2", 0},
    {"\"ABCDEFGH\" + SIZE", -1, 1, "", 0},  // 13 characters do not fit
    {"\"ABCDE\" + SIZE", 0, 1, "ABCDEABCDE", 0},
    {"\"R\" - DN", -1, 0, "", 0},  // "-" does not join texts
    {"\"R\" + DN + \"MM\"", 0, 1, "R13MM", 0},
    {"SIZE", 0, 1, "ABCDE", 0},
    {"EMPTY + \"X\" + NOVAL", 0, 1, "X", 0},
    {"NOSUCH + \"X\"", 0, 1, "0X", 0},
    {"$NOSUCH + \"X\"", 0, 1, "X", 0},
    {"\"\"", 0, 1, "", 0},
    {"2 + 3", 0, 0, "", 5},
    {"DN * 2", 0, 0, "", 25.4},
    {"", 1, 0, "", 0},
    {"\"A\" = SIZE", 0, 0, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FncEvaluate, testing::ValuesIn(kEvalCases));

// toSz writes the parsed formula back in its normal form.
TEST(FncText, WritesTheParsedFormula) {
  const struct {
    const char* formula;
    const char* text;
  } cases[] = {
      {"a and b", "A & B"},
      {"a or b", "A | B"},
      {"2.50 + x", "2.5+X"},
      {"1,25*100.0", "1.25*100"},
      {"sin(30) * \"ab\"", "SIN(30)*\"AB\""},
      {"(a <= 1) | (b <> 2) \\ 3 ^ 2", "(A<=1) | (B<>2)\\3^2"},
      {"cos(1)+tan(1)+asn(1)+acs(1)+atn(1)+sqr(1)+int(1)",
       "COS(1)+TAN(1)+ASN(1)+ACS(1)+ATN(1)+SQR(1)+INT(1)"},
      {"x >= 0.000001 & y < 2 & z > 3 & w = 4", "X>=0.000001 & Y<2 & Z>3 & W=4"},
      {"abcdefghijkl - 1", "ABCDEFGHIJ-1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    CQbFnc fnc;
    ASSERT_TRUE(fnc.fromSz(nullptr, c.formula)) << c.formula;
    char text[200];
    EXPECT_TRUE(fnc.toSz(text, sizeof text)) << c.formula;
    EXPECT_STREQ(c.text, text);
    // The written form parses to the same text again.
    CQbFnc again;
    ASSERT_TRUE(again.fromSz(nullptr, text)) << text;
    char text2[200];
    EXPECT_TRUE(again.toSz(text2, sizeof text2));
    EXPECT_STREQ(text, text2);
  }
}

TEST(FncText, TooSmallOutput) {
  CQbFnc fnc;
  ASSERT_TRUE(fnc.fromSz(nullptr, "12 + 34"));
  char text[6];
  EXPECT_FALSE(fnc.toSz(text, 5));  // "12+34" needs 6 with its terminator
  EXPECT_STREQ("12+", text);
  EXPECT_TRUE(fnc.toSz(text, 6));
  EXPECT_STREQ("12+34", text);
  EXPECT_FALSE(fnc.toSz(nullptr, 6));
}

// A formula built node by node, as a derived evaluator may build one.
class NodeBuilder : public CQbFnc {
 public:
  using CQbFnc::addNode;
};

// Node lists that the parser never writes (a derived evaluator's, or the
// nodes left by a failed parse) fail in the calculation with its messages.
TEST(FncCalc, MalformedNodeLists) {
  const int N = CQbFnc::kindNumber, O = CQbFnc::kindOpen, C = CQbFnc::kindClose;
  const int P = CQbFnc::kindPlus, T = CQbFnc::kindTimes;
  const struct {
    std::vector<int> kinds;  // numbers hold 1
    const char* messages;
  } cases[] = {
      {{N, O, N, C}, "Calculation fnc - error before ("},
      {{C}, "Calculation fnc - erroneous )"},
      {{O, C}, "Calculation fnc - erroneous )"},
      {{N, C}, "Calculation fnc - erroneous )"},
      {{P, N, C}, "Calculation fnc - erroneous )"},
      {{N, P, T, N}, "Calculation fnc - syntax error 3"},
      {{O, N}, ""},
      {{77}, ""},
  };
  for (const auto& c : cases) {
    FncMessages messages;
    NodeBuilder built;
    for (int kind : c.kinds) {
      const short precedence = kind == P ? 30 : kind == T ? 40 : 0;
      ASSERT_EQ(0, built.addNode(static_cast<short>(kind), precedence, 1, nullptr, nullptr));
    }
    double result = -99;
    EXPECT_EQ(-1, built.calc(nullptr, CQbVariableSet(), result)) << c.messages;
    EXPECT_EQ(0, result);
    EXPECT_EQ(c.messages, messages.joined());
  }
}

TEST(FncText, IntoATextBuffer) {
  CQbFnc fnc;
  ASSERT_TRUE(fnc.fromSz(nullptr, "a and 2.50"));
  CChBuffer out;
  EXPECT_TRUE(fnc.toSz(out));
  EXPECT_STREQ("A & 2.5", out.text());

  // Longer texts take larger buffers, up to 20000 characters.
  NodeBuilder built;
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(0, built.addNode(CQbFnc::kindNumber, 0, 123456.5, nullptr, nullptr));
  }
  EXPECT_TRUE(built.toSz(out));
  EXPECT_EQ(300 * 8, out.length());
  for (int i = 300; i < 2500; ++i) {
    ASSERT_EQ(0, built.addNode(CQbFnc::kindNumber, 0, 123456.5, nullptr, nullptr));
  }
  EXPECT_FALSE(built.toSz(out));  // 20000 characters and a terminator
  EXPECT_EQ(0, out.length());
}

TEST(FncText, NodesAddedOneByOne) {
  NodeBuilder built;
  EXPECT_EQ(0, built.addNode(CQbFnc::kindSymbol, 0, 0, nullptr, "abcdefghijklm"));
  EXPECT_EQ(0, built.addNode(CQbFnc::kindTimes, 40, 0, nullptr, nullptr));
  EXPECT_EQ(0, built.addNode(CQbFnc::kindText, 0, 0, "0123456789AB", nullptr));
  EXPECT_EQ(0, built.addNode(77, 0, 0, nullptr, nullptr));
  char text[100];
  EXPECT_TRUE(built.toSz(text, sizeof text));
  EXPECT_STREQ("abcdefghij*\"0123456789\"??", text);  // names are not upper-cased here
}

TEST(FncCopy, CopiesAreIndependent) {
  CQbFnc a;
  ASSERT_TRUE(a.fromSz(nullptr, "1 + 2"));
  CQbFnc b(a);
  CQbFnc c;
  ASSERT_TRUE(c.fromSz(nullptr, "9"));
  c = a;
  a.reset();
  EXPECT_TRUE(a.isEmpty());
  double result = 0;
  EXPECT_EQ(0, b.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(3, result);
  EXPECT_EQ(0, c.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(3, result);
  c = a;
  EXPECT_TRUE(c.isEmpty());
  b = b;
  EXPECT_EQ(0, b.calc(nullptr, CQbVariableSet(), result));
  EXPECT_EQ(3, result);
}

TEST(FncNames, ReservedNames) {
  for (const char* name : {"OR", "and", "Sin", "COS", "tan", "ASN", "acs", "ATN", "sqr", "INT"}) {
    EXPECT_TRUE(CQbFnc::isReservedName(name)) << name;
  }
  for (const char* name : {"", "ORDER", "SIN(", "LOG", "X"}) {
    EXPECT_FALSE(CQbFnc::isReservedName(name)) << name;
  }
  EXPECT_FALSE(CQbFnc::isReservedName(nullptr));
}

}  // namespace
