// Typed reads and writes of attributes, texts and values, and their failures.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "ticpp.h"
#include "ticpp_testutil.h"

namespace {

using ticpp::Element;
using ticpp_test::ThrownMessage;

// The attribute "v" of <e v="text"/> read as T.
template <class T>
T ReadAs(const std::string& text) {
  Element element("e");
  element.SetAttribute("v", text);
  // Value-initialized, so a type the read never writes starts at zero or empty; a successful read
  // overwrites it.
  T value{};
  // The attribute was just set, so the default throwing on a missing attribute cannot fire here;
  // only a failed conversion can throw, and that fails the calling test.
  element.GetAttribute("v", &value);
  return value;
}

TEST(TicppConvert, NumbersReadAsAStreamExtractionReadsThem) {
  EXPECT_EQ(70, ReadAs<int>("70"));
  EXPECT_EQ(-1, ReadAs<int>("-1"));
  EXPECT_EQ(42, ReadAs<int>("  42"));
  EXPECT_EQ(12, ReadAs<int>("12 mm"));  // the start of the text counts
  EXPECT_EQ(INT_MAX, ReadAs<int>("2147483647"));
  EXPECT_EQ(4000000000u, ReadAs<unsigned>("4000000000"));
  EXPECT_EQ(25000ull, ReadAs<unsigned long long>("25000"));
  // The write test below prints 1234.5678 as 1234.57, so a double written with SetAttribute can
  // read back rounded to six significant digits.
  EXPECT_DOUBLE_EQ(1234.57, ReadAs<double>("1234.57"));
  EXPECT_DOUBLE_EQ(1e6, ReadAs<double>("1e+06"));
  EXPECT_FLOAT_EQ(7.0f, ReadAs<float>("7"));
  // Only "1" and "0" read as bool; the rows bool_word and bool_two show that "true" and "2" throw.
  EXPECT_TRUE(ReadAs<bool>("1"));
  EXPECT_FALSE(ReadAs<bool>("0"));
  // A string is taken whole, keeping the inner and trailing blanks and the ampersand, where a
  // number's read stops at the first blank.
  EXPECT_EQ("Floor & wall ", ReadAs<std::string>("Floor & wall "));
  EXPECT_EQ("", ReadAs<std::string>(""));
}

struct BadNumber {
  const char* name;
  const char* text;
  const char* type;  // "int", "unsigned", "double", "bool"
};

class TicppConvertFailure : public ::testing::TestWithParam<BadNumber> {};

// Reads the text as the row's type; the value must stay 5 after the failure.
std::string FailedRead(const BadNumber& row) {
  Element element("System");
  element.SetAttribute("ID", row.text);
  std::string type = row.type;
  return ThrownMessage([&] {
    if (type == "int") {
      // 5 is a value no failing row would produce, so seeing it after the throw shows that the
      // read wrote nothing.
      int v = 5;
      try {
        element.GetAttribute("ID", &v);
      } catch (...) {
        EXPECT_EQ(5, v);
        // Rethrown so that the exception still leaves the lambda; catching it for good would make
        // the row look as if it had converted.
        throw;
      }
    } else if (type == "unsigned") {
      unsigned v = 5;
      try {
        element.GetAttribute("ID", &v);
      } catch (...) {
        EXPECT_EQ(5u, v);
        throw;
      }
    } else if (type == "double") {
      double v = 5;
      try {
        element.GetAttribute("ID", &v);
      } catch (...) {
        EXPECT_EQ(5.0, v);
        throw;
      }
    } else {
      bool v = true;
      try {
        element.GetAttribute("ID", &v);
      } catch (...) {
        EXPECT_TRUE(v);
        throw;
      }
    }
  });
}

TEST_P(TicppConvertFailure, ThrowsNamingTheTextTheAttributeAndTheSource) {
  const BadNumber& row = GetParam();
  std::string message = FailedRead(row);
  // A prefix match with find() == 0, because the message goes on past the holder's name and ends
  // in the throw's source place.
  EXPECT_EQ(0u, message.find(std::string("Could not convert \"") + row.text +
                             "\" to target type: attribute \"ID\" of element \"System\""))
      << message;
  EXPECT_TRUE(ticpp_test::EndsWithSourcePlace(message)) << message;
}

// int_overflow and int_underflow are INT_MAX + 1 and INT_MIN - 1 for the 32-bit int that the
// INT_MAX read assumes, and unsigned_overflow is 2 to the 32nd; the negative_unsigned rows show
// that a minus sign is refused, with or without a leading blank.
INSTANTIATE_TEST_SUITE_P(
    Rows, TicppConvertFailure,
    ::testing::Values(BadNumber{"letters", "abc", "int"}, BadNumber{"empty", "", "int"},
                      BadNumber{"blank", "   ", "double"},
                      BadNumber{"int_overflow", "2147483648", "int"},
                      BadNumber{"int_underflow", "-2147483649", "int"},
                      BadNumber{"negative_unsigned", "-1", "unsigned"},
                      BadNumber{"negative_unsigned_blank", " -7", "unsigned"},
                      BadNumber{"unsigned_overflow", "4294967296", "unsigned"},
                      BadNumber{"double_overflow", "1e999", "double"},
                      BadNumber{"double_letters", "x1.5", "double"},
                      BadNumber{"bool_word", "true", "bool"}, BadNumber{"bool_two", "2", "bool"}),
    [](const ::testing::TestParamInfo<BadNumber>& info) { return std::string(info.param.name); });

TEST(TicppConvert, MissingAttributeThrowsOrLeavesTheValue) {
  ticpp::Document document;
  document.Parse("<Varno>\n  <System Name=\"Main\"/>\n</Varno>");
  Element* system = document.FirstChildElement()->FirstChildElement();

  int id = -1;
  system->GetAttribute("ID", &id, false);
  EXPECT_EQ(-1, id);
  // The string form never throws for a missing attribute and answers an empty text, the same as an
  // attribute set to empty; only HasAttribute tells the two apart.
  EXPECT_EQ("", system->GetAttribute("ID"));
  EXPECT_FALSE(system->HasAttribute("ID"));
  EXPECT_TRUE(system->HasAttribute("Name"));

  std::string message = ThrownMessage([&] { system->GetAttribute("ID", &id); });
  EXPECT_EQ(0u, message.find("No attribute \"ID\" in element \"System\" (line 2, column 3)"))
      << message;
  EXPECT_TRUE(ticpp_test::EndsWithSourcePlace(message)) << message;

  system->GetAttributeOrDefault("ID", &id, 9);
  EXPECT_EQ(9, id);
  EXPECT_EQ("none", system->GetAttributeOrDefault("ID", "none"));
  EXPECT_EQ("Main", system->GetAttributeOrDefault("Name", "none"));
  // A present attribute that does not convert is an error, not the default.
  EXPECT_NE("no exception", ThrownMessage([&] { system->GetAttributeOrDefault("Name", &id, 9); }));
}

TEST(TicppConvert, WritesUseTheStreamsDefaultFormatting) {
  Element element("node");
  // Set first, so it keeps the first place in the printed element when its value is changed later.
  element.SetAttribute("int", -42);
  element.SetAttribute("H", 600.0);
  // The stream's default precision keeps six significant digits, so 1234.5678 prints as 1234.57.
  element.SetAttribute("L", 1234.5678);
  element.SetAttribute("small", 0.1);
  // 1e6 needs seven digits, one more than the precision, so it prints in exponent form as 1e+06.
  element.SetAttribute("big", 1e6);
  element.SetAttribute("flag", true);
  element.SetAttribute("text", "a b");
  element.SetAttribute("string", std::string("c d"));
  element.SetAttribute("int", 7);  // changes the value in its place
  std::ostringstream printed;
  printed << element;
  EXPECT_EQ(
      "<node int=\"7\" H=\"600\" L=\"1234.57\" small=\"0.1\" big=\"1e+06\" flag=\"1\" "
      "text=\"a b\" string=\"c d\" />",
      printed.str());
  EXPECT_NE("no exception", ThrownMessage([&] { element.SetAttribute("", 1); }));
  element.RemoveAttribute("H");
  element.RemoveAttribute("no such");
  EXPECT_FALSE(element.HasAttribute("H"));
}

TEST(TicppConvert, TextReadsAndWritesTyped) {
  Element model("gm_model", 28);
  int bytes = 0;
  model.GetText(&bytes);
  EXPECT_EQ(28, bytes);
  model.SetText("QMA6");
  EXPECT_EQ("QMA6", model.GetText());
  EXPECT_NE("no exception", ThrownMessage([&] { model.GetText(&bytes); }));
  EXPECT_EQ(28, bytes);

  // A text set on an element with child elements goes before them.
  Element parent("p");
  parent.InsertEndChild(Element("child"));
  // The first child is an element, so the text is inserted before it rather than set on a text
  // child.
  parent.SetText(1.5);
  std::ostringstream printed;
  printed << parent;
  EXPECT_EQ("<p>1.5<child /></p>", printed.str());

  Element empty("gm_model");
  EXPECT_EQ("", empty.GetText(false));
  EXPECT_EQ("-", empty.GetTextOrDefault("-"));
  double value = 3;
  empty.GetText(&value, false);
  EXPECT_EQ(3.0, value);
  empty.GetTextOrDefault(&value, 4);
  EXPECT_EQ(4.0, value);
  std::string message = ThrownMessage([&] { empty.GetText(); });
  EXPECT_EQ(0u, message.find("No text in element \"gm_model\"")) << message;
}

TEST(TicppConvert, AttributeAndNodeValuesConvert) {
  ticpp::Document document;
  document.Parse("<Size Name=\"20\">15</Size>");
  ticpp::Attribute* name = document.FirstChildElement()->FirstAttribute();
  int size = 0;
  name->GetValue(&size);
  EXPECT_EQ(20, size);
  name->SetValue(25.5);
  EXPECT_EQ("25.5", document.FirstChildElement()->GetAttribute("Name"));
  document.FirstChildElement()->FirstChild()->GetValue(&size);
  EXPECT_EQ(15, size);
  // An element's value is its name, "Size", which does not read as int.
  std::string message = ThrownMessage([&] { document.FirstChildElement()->GetValue(&size); });
  EXPECT_EQ(0u, message.find("Could not convert \"Size\" to target type: element \"Size\""))
      << message;
}

}  // namespace
