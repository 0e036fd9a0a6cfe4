/*
 * Checks the formula evaluator end to end through qmCalcText: each Case gives a formula, the
 * status and value or the failing step it must yield, and the messages recorded while it runs.
 * Tables of cases cover arithmetic and precedence, powers, degree functions, malformed texts and
 * name binding, and expectCases runs each one against a value table. Further tests call
 * qm_fnc_compile, qm_fnc_precompile and qm_fnc_calc directly, to show that a slot must be bound
 * before it is calculated and bound again when its table changes. The rest check printing,
 * copying, parameter look-up and the reporter's cut to 90 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "qm_fnc_internal.h"
#include "qm_testutil.h"
#include "qm_warning.h"

namespace qm_fnc_test {

struct Case {
  const char* formula;
  const char* result;    // qmCalcText: "sts value", "compile -1", "bind -1"
  const char* messages;  // recorded messages, "\r\n" shown as "|"
};

// Lets GoogleTest print a Case as its formula.
void PrintTo(const Case& c, std::ostream* os) { *os << c.formula; }

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs every case against the same value table; each case makes its own message recorder before
// calculating and compares its joined text.
void expectCases(const Case* cases, size_t n, QmValues& values) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    QmMessages messages;
    // Both checks name the formula, so a failure shows which case it was.
    EXPECT_EQ(c.result, qmCalcText(c.formula, values)) << c.formula;
    EXPECT_EQ(c.messages, messages.joined()) << c.formula;
  }
}

// Arithmetic as models write it; every binary operator is left-associative.
const Case kArithmetic[] = {
    {"2*(3+4)", "0 14", ""},
    {"2+3*4", "0 14", ""},
    {"-2^2", "0 -4", ""},  // a sign binds looser than "^"
    {"2^3^2", "0 64", ""},
    {"1-2-3", "0 -4", ""},
    {"10\\4", "0 2", ""},
    {"-7\\2", "0 -4", ""},  // (-7)\2: the sign binds like "*" and "\"
    {"0-7\\2", "0 -3", ""},
    {"-1+2", "0 1", ""},
    {"-2*3+1", "0 -5", ""},
    {"2*(-3)", "0 -6", ""},
    {"+5", "0 5", ""},
    {"1+2*3^2-4/2", "0 17", ""},
    {"8/2/2", "0 2", ""},
    {"2*3=6", "0 1", ""},
    {"1<2 & 3>2", "0 1", ""},
    {"1>2 | 0", "0 0", ""},
    {"1 = 1.0000005", "0 1", ""},
    {"1 <> 1.000002", "0 1", ""},
    {"1 >= 1.0000005", "0 1", ""},
    {"1 < 1.0000005", "0 0", ""},
    {"0.1", "0 0.10000000149011612", ""},  // read as a float, widened
    {"1.2.3", "0 1.2000000476837158", ""},
    {"", "1 0", ""},
    {"   ", "1 0", ""},
    {"((((1))))", "0 1", ""},
};

// The power's base: below 1e-6 gives 0, except that a negative base with a
// whole-number exponent has its power.
const Case kPower[] = {
    {"(-2)^2", "0 4", ""},    {"(-2)^3", "0 -8", ""},        {"(0-3)^0", "0 1", ""},
    {"(-2)^0.5", "0 0", ""},  {"(-0.0000001)^2", "0 0", ""}, {"0^2", "0 0", ""},
    {"2^(0-1)", "0 0.5", ""}, {"4^0.5", "0 2", ""},
};

// Functions take and give degrees.
const Case kFunctions[] = {
    {"sin(30)", "0 0.49999999999999994", ""},
    {"SIN(30)", "0 0.49999999999999994", ""},
    {"Sin(30)", "0 0.49999999999999994", ""},
    {"COS(60)", "0 0.50000000000000011", ""},
    {"TAN(45)", "0 0.99999999999999989", ""},
    {"ASN(2)", "0 90", ""},
    {"ASN(-2)", "0 270", ""},
    {"ASN(1)", "0 90", ""},
    {"ACS(2)", "0 0", ""},
    {"ACS(-2)", "0 180", ""},
    {"ATN(1)", "0 45", ""},
    {"SQR(-4)", "0 0", ""},
    {"SQR(16)", "0 4", ""},
    {"INT(-1.5)", "0 -2", ""},
    {"INT(2.7)+1", "0 3", ""},
    {"SIN(\"A\")", "-1 0", "Argument of trigonometric function|must be a number"},
};

TEST(QmFormulaCalc, ArithmeticOfTheLanguage) {
  QmValues none;
  expectCases(kArithmetic, sizeof kArithmetic / sizeof *kArithmetic, none);
}

TEST(QmFormulaCalc, PowerOfNegativeBases) {
  QmValues none;
  expectCases(kPower, sizeof kPower / sizeof *kPower, none);
}

TEST(QmFormulaCalc, FunctionsInDegrees) {
  QmValues none;
  expectCases(kFunctions, sizeof kFunctions / sizeof *kFunctions, none);
}

// Malformed formulas, as damaged stored models hand them over: each gives
// its message and code, none crashes.
TEST(QmFormulaCalc, MalformedFormulas) {
  // 101 brackets fail at compile, 100 compile but the calculation rejects them, and 99 calculate
  // to 1.
  const std::string tooDeep = repeat("(", 101) + "1" + repeat(")", 101);
  const std::string deep99 = repeat("(", 99) + "1" + repeat(")", 99);
  const std::string deep100 = repeat("(", 100) + "1" + repeat(")", 100);
  // 29 characters, one over the symbol limit of 28; the text constant below has 11 characters, one
  // over 10.
  const std::string longName = "A" + repeat("B", 28);
  const std::string longText = std::string("\"") + repeat("X", 11) + "\"";
  // 1201 characters, of which only 399 are read: "1+" 199 times and a final "1", so 200 ones add
  // up to 200.
  const std::string longFormula = repeat("1+", 600) + "1";
  const std::string longNameMessage = "Too long symbol|" + longName;
  // The detail is the caller's text, cut by the reporter to its first 90 characters.
  const std::string tooDeepMessage = "Too many (|" + tooDeep.substr(0, 90);
  const std::string manyTokens = repeat("+1", 199);  // 398 characters, 398 tokens
  // 2*-3 is reported at compile but kept, and the calculation then rejects it; a lone name such as
  // "." compiles and fails only at binding; a text result gives -1 0.
  const Case cases[] = {
      {"1+", "compile -1", "Syntax error|1+"},  // no silent left operand
      {"1*", "compile -1", "Syntax error|1*"},
      {"-", "compile -1", "Syntax error|-"},
      {"2*-3", "-1 0", "Syntax error|2*-3 / Calculation fnc - syntax error 3"},
      {"(*2)", "compile -1", "Syntax error|(*2)"},
      {"()", "compile -1", "Syntax error|()"},
      {")", "compile -1", "Syntax error|)"},
      {"((1)", "compile -1", ") expected|((1)"},
      {"1 2", "compile -1", "Syntax error|1 2"},
      {"A B", "compile -1", "Syntax error|A B"},
      {"2(3)", "compile -1", "Syntax error|2(3)"},
      {"SIN (30)", "compile -1", "Syntax error|SIN (30)"},
      {"2E3", "compile -1", "Erroneous symbol|2E3"},
      {"1,5", "compile -1", "Erroneous symbol|1,5"},
      {".", "bind -1", "Unknown parameter|."},  // not a digit first: a name
      {tooDeep.c_str(), "compile -1", tooDeepMessage.c_str()},
      {deep99.c_str(), "0 1", ""},
      {deep100.c_str(), "-1 0", "Calculation fnc - too many (..) level"},
      {longName.c_str(), "compile -1", longNameMessage.c_str()},
      {longText.c_str(), "compile -1", "Too long constant|\"XXXXXXXXXXX\""},
      {"\"OPEN", "-1 0", ""},  // a constant may lack its closing quote; a text result is -1
      {longFormula.c_str(), "0 200", ""},  // only 399 characters are read
      {manyTokens.c_str(), "0 199", ""},
      {"2 *\t3\r\n", "0 6", ""},                            // control characters separate tokens
      {"2\xA0*3", "compile -1", "Erroneous symbol|2\xA0"},  // but only a blank ends a symbol
      {"1/0", "-1 0", "Devide by zero"},
      {"(1/0+2)", "-1 0", "Devide by zero"},
      {"(2+1/0)", "-1 0", "Devide by zero"},
      {"7\\0.000000001", "-1 0", "Devide by zero"},
      {"\"A\"+1", "-1 0", "Numbers and symbols cannot be mixed"},
      {"\"A\"+\"B\"", "-1 0", "Only comparing operators can|be used with symbol variables"},
  };
  QmValues none;
  expectCases(cases, sizeof cases / sizeof *cases, none);
}

// Names: bound by their first 10 characters, case ignored, texts compared
// without regard to case.
TEST(QmFormulaCalc, NamesAndTexts) {
  // P is undefined and U is an empty text; A&B is a single name here, since & does not end a
  // symbol.
  QmValues values;
  values.number("L", 500).number("ABCDEFGHIJ", 7).text("T", "AB").undefined("P").text("U", "");
  values.number("DER", 2).number("A&B", 9).number("A", 1).number("B", 0);
  // ORDER reads as OR then the name DER, so B ORDER is 0 OR 2, which is 1, while a leading OR
  // fails in the calculation.
  const Case cases[] = {
      {"L*2", "0 1000", ""},
      {"l+1", "0 501", ""},
      {"ABCDEFGHIJKL", "0 7", ""},  // 12 characters bind by the first 10
      {"T=\"ab\"", "0 1", ""},
      {"\"AB\"=\"ab\"", "0 1", ""},
      {"T<\"AC\"", "0 1", ""},
      {"T", "-1 0", ""},  // a text result
      {"T & U", "0 0", ""},
      {"T | U", "0 1", ""},
      {"P+1", "1 0", ""},      // undefined: no value
      {"P=0", "0 1", ""},      // undefined numbers compare as 0
      {"P/0", "1 0", ""},      // undefined before the divisor test
      {"B ORDER", "0 1", ""},  // OR, then the name DER
      {"ORDER+1", "-1 0", "Calculation fnc - syntax error 2"},
      {"A&B", "0 9", ""},  // one symbol
      {"A & B", "0 0", ""},
      {"A AND 1", "0 1", ""},
      {"Q+1", "bind -1", "Unknown parameter|Q"},
  };
  expectCases(cases, sizeof cases / sizeof *cases, values);
}

// A compiled slot is unbound until qm_fnc_precompile: calculating it before then gives -2, sets
// out to 0 and reports, and a failed rebinding leaves it unbound again.
TEST(QmFormulaCalc, UnboundAndRebinding) {
  QmMessages messages;
  QmValues values;
  values.number("X", 3);
  qm_formula_slot slot = {};
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &slot, "X+1"));
  double out = 9;
  EXPECT_EQ(-2, qm_fnc_calc(nullptr, &slot, values.table(), &out));
  EXPECT_EQ(0, out);
  EXPECT_EQ("Calculation function is not precompiled", messages.joined());
  ASSERT_EQ(0, qm_fnc_precompile(nullptr, &slot, values.table()));
  EXPECT_EQ(0, qm_fnc_calc(nullptr, &slot, values.table(), &out));
  EXPECT_EQ(4, out);

  // Bound against a longer table, calculated against a shorter one.
  QmValues shorter;
  EXPECT_EQ(-2, qm_fnc_calc(nullptr, &slot, shorter.table(), &out));
  // A name that disappeared from the table is unbound again.
  EXPECT_EQ(-1, qm_fnc_precompile(nullptr, &slot, shorter.table()));
  EXPECT_EQ(-2, qm_fnc_calc(nullptr, &slot, values.table(), &out));
  qm_fnc_free(&slot);
}

TEST(QmFormulaPrint, PrintsAsTheReaderWroteIt) {
  struct PrintCase {
    const char* formula;
    const char* text;
  };
  // Numbers print with two decimals below 10, one below 100 and none from 100 on, so 2.5 prints as
  // 2.50, 10 as 10.0 and 150 as 150; AND and OR print as & and | with blanks.
  const PrintCase cases[] = {
      {"2.5*(L+10)", "2.50*(L+10.0)"},
      {"150", "150"},
      {"0.1", "0.10"},
      {"A and B or C", "A & B | C"},
      {"sin(x)<=\"ab\"", "SIN(X)<=\"AB\""},
      {"-3\\2^4<>ACS(1)", "-3.00\\2.00^4.00<>ACS(1.00)"},
      {"INT(A)>=0", "INT(A)>=0.00"},
  };
  for (const PrintCase& c : cases) {
    qm_formula_slot slot = {};
    ASSERT_EQ(0, qm_fnc_compile(nullptr, &slot, c.formula)) << c.formula;
    char text[100];
    EXPECT_EQ(0, qm_fnc_to_text(&slot, text));
    EXPECT_STREQ(c.text, text) << c.formula;
    qm_fnc_free(&slot);
  }
}

TEST(QmFormulaPrint, StopsBeforeOneHundredCharacters) {
  qm_formula_slot slot = {};
  // Thirty "150+" pieces and a 1 make 121 characters, which compile fine; printing stops where the
  // next piece would reach 100.
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &slot, (repeat("150+", 30) + "1").c_str()));
  char text[100];
  EXPECT_EQ(-1, qm_fnc_to_text(&slot, text));
  EXPECT_EQ(99u, std::string(text).size());  // "150+" 24 times and "150"; "+" would reach 100
  qm_fnc_free(&slot);
}

TEST(QmFormulaCopy, CopyIsIndependent) {
  QmValues values;
  values.number("W", 2);
  qm_formula_slot a = {};
  qm_formula_slot b = {};
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &a, "W*3"));
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &b, "1"));
  // Copying replaces b's single node with the three of W*3, and freeing a afterwards must leave b
  // whole.
  qm_fnc_copy(&b, &a);
  qm_fnc_free(&a);
  // The copy is bound and calculated on its own: 2*3 is 6.
  ASSERT_EQ(0, qm_fnc_precompile(nullptr, &b, values.table()));
  double out = 0;
  EXPECT_EQ(0, qm_fnc_calc(nullptr, &b, values.table(), &out));
  EXPECT_EQ(6, out);
  qm_fnc_copy(&b, &a);  // an empty source leaves the destination empty
  EXPECT_EQ(0, b.count);
  EXPECT_EQ(nullptr, b.nodes);
}

TEST(QmParamLookup, FindAndValueText) {
  QmValues values;
  // H and h differ only in case, so h finds the first of them, index 0; the 599.6 in H prints
  // rounded as 600.
  values.number("H", 599.6).text("KIND", "ABC").undefined("P").number("h", 1);
  const qm_value_table* t = values.table();
  EXPECT_EQ(0, qm_param_find(t, "h"));
  EXPECT_EQ(1, qm_param_find(t, "Kind"));
  EXPECT_EQ(-1, qm_param_find(t, "X"));
  char text[11];
  EXPECT_EQ(1, qm_param_value_text(t, 0, text));
  EXPECT_STREQ("600", text);
  EXPECT_EQ(1, qm_param_value_text(t, 1, text));
  EXPECT_STREQ("ABC", text);
  // The undefined P gives 0 and an empty text; indexes 4 and -1 lie outside the four entries.
  EXPECT_EQ(0, qm_param_value_text(t, 2, text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(-1, qm_param_value_text(t, 4, text));
  EXPECT_EQ(-1, qm_param_value_text(t, -1, text));
}

TEST(QmFormulaReport, ShownOnlyWhileTheSwitchIsOn) {
  {
    QmMessages messages;
    // 95 characters of message and of detail are each cut to 90 and joined by the line break,
    // which the recorder shows as |.
    qm_fnc_report(nullptr, repeat("m", 95).c_str(), repeat("d", 95).c_str());
    EXPECT_EQ(repeat("m", 90) + "|" + repeat("d", 90), messages.joined());
    EXPECT_EQ("Pemlox Function Evaluator", messages.captions());
  }
  QmMessages messages;
  // With the switch set to 0, no message is recorded.
  qm_set_fnc_warning(0);
  qm_fnc_report(nullptr, "hidden", "");
  EXPECT_EQ("", messages.joined());
}

}  // namespace qm_fnc_test
