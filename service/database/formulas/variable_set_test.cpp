/*
 * Exercises the variable set through its public calls: name casing and cutting, setting and
 * reading numbers and symbols, updates from text, deletion and copying, the NAME=VALUE text form
 * in strings and buffers, and parsing that form back. The dump helper turns a whole set into one
 * line so each test can compare every item at once. Parse cases run from a table of inputs,
 * expected results and expected items.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CByteBuffer.h"
#include "CQbVariableSet.h"
#include "CWsz.h"
#include "variable_set_text.h"

namespace {

// One line per item: NAME type set value, for whole-set assertions.
std::string dump(const CQbVariableSet& vars) {
  // Items are joined by single blanks in set order. Any type other than 0 prints as ":s", and an
  // unset item has no "=" part, so "E:n" is a number without a value.
  std::string out;
  for (int i = 0; i < vars.count(); ++i) {
    char type = 0;
    bool set = false;
    CQbVariableSet::valueType value;
    // getDataAt must succeed for every index below count().
    EXPECT_EQ(0, vars.getDataAt(i, type, set, value));
    if (!out.empty()) out += ' ';
    out += vars.nameAt(i);
    out += type == 0 ? ":n" : ":s";
    if (set) {
      out += '=';
      char text[40];
      if (type == 0) {
        // %g keeps 2.5 as "2.5" and prints 100 as "100". The next line supplies the terminator
        // _snprintf omits when it cuts.
        _snprintf(text, sizeof text, "%g", value.number);
        text[sizeof text - 1] = '\0';
        out += text;
      } else {
        out += value.text;
      }
    }
  }
  return out;
}

TEST(VariableSet, NamesAreUpperCaseAndFoundInAnyCase) {
  CQbVariableSet vars;
  vars.setNmb("pipe_dn", true, 20);
  EXPECT_STREQ("PIPE_DN", vars.nameAt(0));
  EXPECT_EQ(0, vars.indexOf("Pipe_DN"));
  // A prefix of a stored name is not a match.
  EXPECT_EQ(-1, vars.indexOf("PIPE"));
  EXPECT_EQ(-1, vars.indexOf(nullptr));
  EXPECT_STREQ("", vars.nameAt(1));
  EXPECT_STREQ("", vars.nameAt(-1));
}

TEST(VariableSet, LongNamesAreCutButLookedUpWhole) {
  CQbVariableSet vars;
  // Only the first 10 characters are kept, upper-cased.
  vars.setNmb("abcdefghijkl", true, 1);
  EXPECT_STREQ("ABCDEFGHIJ", vars.nameAt(0));
  vars.setNmb("abcdefghijkl", true, 2);  // not found: appended again
  EXPECT_EQ("ABCDEFGHIJ:n=1 ABCDEFGHIJ:n=2", dump(vars));
  // The cut name is what is stored, so a 10-character query finds it.
  EXPECT_EQ(0, vars.indexOf("abcdefghij"));
  vars.setSmb("T", true, "0123456789ABC");
  char text[20];
  EXPECT_EQ(1, vars.getSmb("t", text, sizeof text));
  EXPECT_STREQ("0123456789", text);
}

TEST(VariableSet, SettingValues) {
  CQbVariableSet vars;
  vars.setNmb("A", true, 2.5);
  vars.setSmb("B", true, "X1");
  vars.setSmb("C", 42);
  // The wide overload goes through the ANSI code page and is upper-cased like any other name.
  vars.setSmb(L"d", true, L"warm");
  vars.setNmb("E", false, 5);
  // A null text counts as empty, so F is set with an empty symbol.
  vars.setSmb("F", true, nullptr);
  EXPECT_EQ("A:n=2.5 B:s=X1 C:s=42 D:s=warm E:n F:s=", dump(vars));

  // An existing variable takes the new type and set flag.
  vars.setSmb("A", true, "TXT");
  vars.setNmb("B", true, 7);
  vars.setNmb("C", false, 9);
  EXPECT_EQ("A:s=TXT B:n=7 C:n D:s=warm E:n F:s=", dump(vars));
  double x = -1;
  // Setting C to a number without a value makes getNmb report 0 and zero x.
  EXPECT_EQ(0, vars.getNmb("C", x));
  EXPECT_EQ(0, x);
}

TEST(VariableSet, ReadingValues) {
  CQbVariableSet vars;
  vars.setNmb("N", true, 2.5);
  vars.setSmb("S", true, "HELLO");
  vars.setNmb("NONE", false, 0);
  vars.setNmb("BIG", true, 100);
  double x = -1;
  char text[20] = "junk";

  EXPECT_EQ(1, vars.getNmb("n", x));
  EXPECT_EQ(2.5, x);
  EXPECT_EQ(-1, vars.getNmb("S", x));
  EXPECT_EQ(0, x);
  EXPECT_EQ(-1, vars.getNmb("MISSING", x));
  EXPECT_EQ(-1, vars.getNmbAt(7, x));

  EXPECT_EQ(1, vars.getSmb("S", text, sizeof text));
  EXPECT_STREQ("HELLO", text);
  // A buffer of 3 keeps 2 characters and the terminator.
  EXPECT_EQ(1, vars.getSmb("S", text, 3));
  EXPECT_STREQ("HE", text);
  EXPECT_EQ(-1, vars.getSmb("N", text, sizeof text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(-1, vars.getSmb("S", text, 1));
  EXPECT_EQ(-1, vars.getSmb("S", nullptr, 10));

  EXPECT_EQ(1, vars.getValue("N", text, sizeof text));
  // Only the absence of decimals is checked here, not the rounded digits.
  EXPECT_EQ(std::string::npos, std::string(text).find('.'));  // no decimals
  EXPECT_EQ(1, vars.getValue("S", text, sizeof text));
  EXPECT_STREQ("HELLO", text);
  EXPECT_EQ(0, vars.getValue("NONE", text, sizeof text));
  EXPECT_STREQ("", text);
  // "100" needs 4 bytes with its terminator, so sizes 2 and 3 are refused.
  EXPECT_EQ(-1, vars.getValue("BIG", text, 2));
  EXPECT_EQ(-1, vars.getValue("BIG", text, 3));
  EXPECT_EQ(1, vars.getValue("BIG", text, 4));
  EXPECT_STREQ("100", text);
  EXPECT_EQ(-1, vars.getValue("MISSING", text, sizeof text));

  EXPECT_EQ(0, vars.typeOf("N"));
  EXPECT_EQ(1, vars.typeAt(1));
  EXPECT_EQ(-1, vars.typeOf("MISSING"));
}

TEST(VariableSet, GetDataZeroesWhatIsNotSet) {
  CQbVariableSet vars;
  vars.setSmb("S", true, "ABC");
  vars.setSmb("S", false, "ABC");
  char type = 9;
  bool set = true;
  CQbVariableSet::valueType value;
  // Filling with 0x55 shows that getDataOf zeroes the value itself instead of leaving it
  // untouched.
  memset(&value, 0x55, sizeof value);
  EXPECT_EQ(0, vars.getDataOf("S", type, set, value));
  EXPECT_EQ(1, type);
  EXPECT_FALSE(set);
  const CQbVariableSet::valueType zero = {};
  EXPECT_EQ(0, memcmp(&zero, &value, sizeof value));
  memset(&value, 0x55, sizeof value);
  // A failed look-up also resets type to 0 and zeroes the value.
  EXPECT_EQ(-1, vars.getDataAt(3, type, set, value));
  EXPECT_EQ(0, type);
  EXPECT_EQ(0, memcmp(&zero, &value, sizeof value));
}

TEST(VariableSet, UpdatingExistingVariablesOnly) {
  CQbVariableSet vars;
  vars.setNmb("N", true, 1);
  vars.setSmb("S", true, "A");
  vars.updateValue("MISSING", "5");
  EXPECT_EQ(2, vars.count());
  // The test expects a comma to be read as the decimal separator.
  vars.updateValue("N", "2,5");
  vars.updateValue("S", "0123456789XYZ");
  EXPECT_EQ("N:n=2.5 S:s=0123456789", dump(vars));
  vars.updateValue("N", "abc");  // not a number: no value
  vars.updateValue("S", "");
  EXPECT_EQ("N:n S:s", dump(vars));
  vars.updateValue("N", 12);
  vars.updateValue(L"s", L"W");
  EXPECT_EQ("N:n=12 S:s=W", dump(vars));
  vars.updateValue("N", "1.5.9");  // a second separator ends the number
  EXPECT_EQ("N:n=1.5 S:s=W", dump(vars));
  vars.resetValue("S");
  vars.resetValue("MISSING");
  EXPECT_EQ("N:n=1.5 S:s", dump(vars));
}

TEST(VariableSet, DeletingAndCopying) {
  CQbVariableSet vars;
  vars.setNmb("A", true, 1);
  vars.setNmb("B", true, 2);
  vars.setNmb("C", true, 3);
  // The copy is taken before the deletions and must keep all three items.
  CQbVariableSet copy(vars);
  EXPECT_TRUE(vars.delVariableAt(0));
  EXPECT_EQ("B:n=2 C:n=3", dump(vars));
  // After one deletion only indexes 0 and 1 exist.
  EXPECT_FALSE(vars.delVariableAt(2));
  EXPECT_TRUE(vars.delVariable("c"));
  EXPECT_FALSE(vars.delVariable("c"));
  EXPECT_EQ("B:n=2", dump(vars));
  EXPECT_EQ("A:n=1 B:n=2 C:n=3", dump(copy));
  vars = copy;
  copy.reset();
  EXPECT_EQ(0, copy.count());
  EXPECT_EQ("A:n=1 B:n=2 C:n=3", dump(vars));
  // Copying a set onto itself must leave it unchanged.
  vars.copyFrom(vars);
  EXPECT_EQ("A:n=1 B:n=2 C:n=3", dump(vars));
}

TEST(VariableSetText, WritesNameEqualsValue) {
  CQbVariableSet vars;
  vars.setNmb("A", true, 1);
  vars.setSmb("B", true, "X1");
  EXPECT_EQ("A=1;B=X1", qbVariableSetText(vars, ';'));
  vars.setNmb("C", false, 0);
  vars.setNmb("D", true, 1e25);  // does not fit 20 characters
  EXPECT_EQ("A=1|B=X1|C=|D=", qbVariableSetText(vars, '|'));
  // A set without items gives empty text.
  EXPECT_EQ("", qbVariableSetText(CQbVariableSet(), ';'));
}

TEST(VariableSetText, WritesIntoBufferAndString) {
  CQbVariableSet vars;
  vars.setNmb("A", true, 1);
  vars.setSmb("B", true, "X1");
  vars.setNmb("C", false, 0);
  CChBuffer buffer;
  buffer.setText("old");
  vars.writeTo(buffer, ';');
  EXPECT_STREQ("A=1;B=X1;C=", buffer.text());
  CWsz text(L"old");
  vars.writeTo(text, L'\x013B');  // only the separator's low 8 bits count
  EXPECT_STREQ(L"A=1;B=X1;C=", text.wsz());
  // Writing an empty set still clears the buffer's earlier text.
  CQbVariableSet().writeTo(buffer, ';');
  EXPECT_EQ(0, buffer.length());

  // What is written reads back, every item a symbol.
  CQbVariableSet back;
  vars.resetValue("C");
  // C goes because its unset value would be written as "C=", which parseFrom rejects as an item
  // without a value.
  vars.delVariable("C");
  vars.writeTo(text, L';');
  EXPECT_TRUE(back.parseFrom(text.wsz(), L';'));
  EXPECT_EQ("A:s=1 B:s=X1", dump(back));
}

TEST(VariableSet, ReadingIntoBuffers) {
  CQbVariableSet vars;
  vars.setNmb("N", true, 41.6);
  vars.setSmb("S", true, "HELLO");
  vars.setSmb("E", true, "");
  vars.setSmb("U", false, "");
  CChBuffer out;
  out.setText("junk");
  EXPECT_EQ(-1, vars.getSmb("N", out));
  EXPECT_EQ(0, out.length());
  EXPECT_EQ(1, vars.getSmb("s", out));
  EXPECT_STREQ("HELLO", out.text());
  // A set symbol with empty text still returns 1, while an unset one returns 0.
  EXPECT_EQ(1, vars.getSmbAt(2, out));
  EXPECT_EQ(0, out.length());
  EXPECT_EQ(0, vars.getSmb("U", out));
  EXPECT_EQ(-1, vars.getSmb("MISSING", out));
  EXPECT_EQ(1, vars.getValue("N", out));
  // 41.6 is written without decimals and comes back as 42.
  EXPECT_STREQ("42", out.text());
  EXPECT_EQ(1, vars.getValueAt(1, out));
  EXPECT_STREQ("HELLO", out.text());
  EXPECT_EQ(0, vars.getValue("U", out));
  EXPECT_EQ(0, out.length());
  vars.setNmb("HUGE", true, 1e120);  // more than 100 characters without decimals
  out.setText("junk");
  EXPECT_EQ(-1, vars.getValue("HUGE", out));
  EXPECT_EQ(0, out.length());
}

// Input text, expected result of parseFrom, and the dump expected afterwards.
struct ParseCase {
  const wchar_t* text;
  bool ok;
  const char* items;
};

class VariableSetParse : public testing::TestWithParam<ParseCase> {};

TEST_P(VariableSetParse, ReadsSymbols) {
  const ParseCase& c = GetParam();
  CQbVariableSet vars;
  vars.setNmb("OLD", true, 1);  // always emptied first
  EXPECT_EQ(c.ok, vars.parseFrom(c.text, L';'));
  EXPECT_EQ(c.items, dump(vars));
}

// A value ends at a second "=", so "B==3" leaves B unset. A failed parse keeps the items read
// before the bad one. One trailing separator is allowed but two are not. A repeated name in any
// case overwrites the earlier item.
const ParseCase kParseCases[] = {
    {L"A=1;B=2", true, "A:s=1 B:s=2"},
    {L"A=1;B=2;", true, "A:s=1 B:s=2"},
    {L"", true, ""},
    {nullptr, true, ""},
    {L"a b=x y", true, "A B:s=x y"},  // blanks belong to name and value
    {L"NAME_LONGER=VALUE_LONGER", true, "NAME_LONGE:s=VALUE_LONG"},
    {L"A=1=2;B==3", true, "A:s=1 B:s"},
    {L"A=1;;B=2", false, "A:s=1"},
    {L";A=1", false, ""},
    {L"A=1;B", false, "A:s=1"},
    {L"A=1;B=", false, "A:s=1"},
    {L"A=1;=2", false, "A:s=1"},
    {L"A=1;B=2;;", false, "A:s=1 B:s=2"},
    {L"A=1;a=2", true, "A:s=2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VariableSetParse, testing::ValuesIn(kParseCases));

// The text has 10005 items; parsing stops after 9999 without failing, so V9998 is the last item
// read.
TEST(VariableSetText, ReadsAtMost9999Items) {
  std::wstring text;
  for (int i = 0; i < 10005; ++i) {
    text += L"V" + std::to_wstring(i) + L"=1;";
  }
  CQbVariableSet vars;
  EXPECT_TRUE(vars.parseFrom(text.c_str(), L';'));
  EXPECT_EQ(9999, vars.count());
  EXPECT_STREQ("V9998", vars.nameAt(9998));
}

}  // namespace
