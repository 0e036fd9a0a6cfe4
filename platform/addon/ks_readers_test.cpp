// The readers of the add-on's outside input: the scripted project file and
// the command texts. Bad input gets a clear answer, never a crash.
#include <gtest/gtest.h>

#include "ks_project.h"
#include "ks_xml.h"

namespace {

// One script uses every keyword; "\tName = A = B" checks a tab indent and the split at the first
// '='.
TEST(ProjectReader, ReadsVersionInterfacesFailuresAttributesAndItems) {
  KsProject p;
  std::wstring error;
  ASSERT_TRUE(
      ksReadProject(L"# a comment\n\nversion 20090300\nwithout calculation\n"
                    L"fail setBinVariableData#2 7 Out of memory.\nfail selectProduct com\n"
                    L"/dwg/epjfilename = C:\\P\\House.epj\n"
                    L"item /Project/Heating/System\n  ID = 1\n\tName = A = B\n"
                    L"item /Project/Heating/System\n  ID = 2\n",
                    L"C:\\p.txt", p, error))
      << error;
  EXPECT_EQ(20090300, p.version);
  EXPECT_FALSE(p.offersCalculation);
  EXPECT_TRUE(p.offers201011);
  ASSERT_EQ(2u, p.failures.size());
  EXPECT_EQ(L"setBinVariableData", p.failures[0].operation);
  EXPECT_EQ(2, p.failures[0].call);
  EXPECT_EQ(7, p.failures[0].result);
  EXPECT_EQ(L"Out of memory.", p.failures[0].text);
  EXPECT_TRUE(p.failures[1].com);
  EXPECT_EQ(L"C:\\P\\House.epj", *p.attributes.find(L"/dwg/epjfilename"));
  EXPECT_EQ(L"A = B", *p.attributes.find(L"/Project/Heating/System[0]/Name"));
  // The lowercase path checks case-insensitive lookup and that the second item line got index 1.
  EXPECT_EQ(L"2", *p.attributes.find(L"/project/heating/system[1]/id"));
  EXPECT_EQ(2, p.attributes.count(L"/Project/Heating/System"));
  // Its prefix "/Project/Heating[" matches no stored path, so the count is 0.
  EXPECT_EQ(0, p.attributes.count(L"/Project/Heating"));
}

TEST(ProjectReader, TheFileNameAndFloorHaveDefaults) {
  KsProject p;
  std::wstring error;
  ASSERT_TRUE(ksReadProject(L"", L"C:\\p.txt", p, error));
  EXPECT_EQ(20131100, p.version);
  EXPECT_EQ(L"C:\\p.txt", *p.attributes.find(L"/dwg/epjfilename"));
  // The floor default is the zero triple as ksTriple writes it, six decimals per component.
  EXPECT_EQ(L"0.000000 0.000000 0.000000", *p.attributes.find(L"/dwg/floor/position/wcs"));
}

TEST(ProjectReader, ABadLineIsNamed) {
  const struct {
    const wchar_t* text;
    const wchar_t* error;
  } rows[] = {
      {L"version x\n", L"line 1: cannot read \"version x\""},
      {L"\n  ID = 1\n", L"line 2: cannot read \"ID = 1\""},  // no item
      {L"without IFoo\n", L"line 1: cannot read \"without IFoo\""},
      {L"fail createPart\n", L"line 1: cannot read \"fail createPart\""},
      {L"fail createPart#0 5\n", L"line 1: cannot read \"fail createPart#0 5\""},
      {L"item Project\n", L"line 1: cannot read \"item Project\""},
      {L"/dwg/epjfilename\n", L"line 1: cannot read \"/dwg/epjfilename\""},
      {L"open house\n", L"line 1: cannot read \"open house\""},
  };
  // A fresh project and error for each row, so nothing carries over between rows.
  for (const auto& row : rows) {
    KsProject p;
    std::wstring error;
    EXPECT_FALSE(ksReadProject(row.text, L"p", p, error)) << row.text;
    EXPECT_EQ(row.error, error);
  }
  KsProject p;
  std::wstring error;
  // A file that cannot be opened is named in the error.
  EXPECT_FALSE(ksLoadProject(L"C:\\no\\such\\project.txt", p, error));
  EXPECT_EQ(L"cannot open the project C:\\no\\such\\project.txt", error);
}

// Covers a declaration, a comment, both attribute quotes, named and numeric entities, and a
// self-closing element.
TEST(CommandReader, ReadsNestedElementsTextsAndEntities) {
  KsXmlElement e;
  std::wstring error;
  ASSERT_TRUE(
      ksParseXml(L"<?xml version=\"1.0\"?><A><!-- c --><B x='1'>a&amp;b&lt;&#65;&#x42;</B>"
                 L"<C><D> 5 </D></C><E/><B>second</B></A>",
                 e, error))
      << error;
  EXPECT_EQ(L"A", e.name);
  // The five entities decode to "&", "<", "A" and "B", and textAt takes the first of the two B
  // elements.
  EXPECT_EQ(L"a&b<AB", e.textAt(L"B"));
  EXPECT_EQ(L"5", e.textAt(L"C/D"));
  EXPECT_NE(nullptr, e.find(L"E"));
  EXPECT_EQ(nullptr, e.find(L"C/X"));
  // The four children are B, C, E and the second B; the comment is not a child.
  EXPECT_EQ(4u, e.children.size());
}

// The rows cover empty input, no element, unclosed and mismatched tags, an unknown or unterminated
// entity, an unquoted or unterminated attribute, two roots and an empty name.
TEST(CommandReader, MalformedTextsAreRefusedWithAReason) {
  const wchar_t* rows[] = {
      L"",
      L"plain text",
      L"<A>",
      L"<A></B>",
      L"<A><B></A>",
      L"<A>&unknown;</A>",
      L"<A>&amp</A>",
      L"<A x=1></A>",
      L"<A x=\"1></A>",
      L"<A></A><B/>",
      L"<>",
  };
  for (const wchar_t* text : rows) {
    KsXmlElement e;
    std::wstring error;
    EXPECT_FALSE(ksParseXml(text, e, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Nesting far beyond any command text is refused, not followed.
  std::wstring deep;
  // 10000 open tags, all unclosed.
  for (int i = 0; i < 10000; ++i) deep += L"<a>";
  KsXmlElement e;
  std::wstring error;
  EXPECT_FALSE(ksParseXml(deep, e, error));
  EXPECT_NE(std::wstring::npos, error.find(L"nested too deep"));
}

}  // namespace
