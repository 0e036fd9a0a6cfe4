// Malformed XML, unreadable files and missing nodes: each gives a
// ticpp::Exception that says what and where, and loses nothing.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ticpp.h"
#include "ticpp_testutil.h"

namespace {

using ticpp::Element;
using ticpp_test::EndsWithSourcePlace;
using ticpp_test::TempFile;
using ticpp_test::ThrownMessage;

struct Malformed {
  const char* name;
  const char* xml;
  const char* error;  // TinyXML's description and place, as the message carries it
};

class TicppMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(TicppMalformed, ParseRefusesAndKeepsTheDocument) {
  const Malformed& row = GetParam();
  ticpp::Document document;
  // A valid tree is parsed first, so the test can show that the failed Parse leaves it untouched.
  document.Parse("<Varno><radiators/></Varno>");
  // Parse builds the new tree apart and replaces the old one only after the error check, so a
  // throw keeps the old tree.
  std::string message = ThrownMessage([&] { document.Parse(row.xml); });
  // A prefix match: the message continues after TinyXML's text with the throw's source place.
  EXPECT_EQ(0u, message.find(std::string("Could not parse the XML text: ") + row.error)) << message;
  EXPECT_TRUE(EndsWithSourcePlace(message)) << message;
  EXPECT_NE(nullptr, document.FirstChildElement("Varno")->FirstChildElement("radiators"));
}

// Places follow from the text. In cut_in_tag the name after "<Varno><" starts at column 9. In
// wrong_end_tag "</valves>" begins after the 11 characters of "<radiators>", at column 12. In
// cut_in_value "ID" follows the 8 characters of "<System ". Rows without a place have no error row
// above zero, and the first three rows hold no element at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, TicppMalformed,
    ::testing::Values(
        Malformed{"empty", "", "Error document empty."},
        Malformed{"blanks", " \r\n\t", "Error document empty."},
        Malformed{"text_only", "heating systems", "Error document empty."},
        Malformed{"cut_in_tag", "<Varno><heating_sys",
                  "Failed to read Element name (line 1, column 9)"},
        Malformed{"cut_before_end", "<Varno><heating_systems>", "Error reading Element value."},
        Malformed{"cut_in_end_tag", "<Varno></Var", "Error reading end tag."},
        Malformed{"wrong_end_tag", "<Varno>\n<radiators></valves>\n</Varno>",
                  "Error reading end tag. (line 2, column 12)"},
        Malformed{"case_of_end_tag", "<Varno></varno>", "Error reading end tag."},
        Malformed{"attribute_without_value", "<Varno><System ID></System></Varno>",
                  "Error reading Attributes."},
        Malformed{"attribute_twice", "<System ID=\"1\" ID=\"2\"/>", "Error parsing Element."},
        Malformed{"cut_in_value", "<System ID=\"1/>", "Error parsing Element. (line 1, column 9)"},
        Malformed{"open_comment", "<Varno><!-- a </Varno>", "Error reading Element value."},
        Malformed{"end_tag_of_no_element", "<Varno></radiators></Varno>",
                  "Error reading end tag."}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// The input document cut at every length: each cut is refused, none
// crashes. (TinyXML reads a lone "<" as an unknown tag without an error; the
// document then holds no element, and the reader's first look-up throws.)
TEST(TicppErrors, EveryCutOfTheInputDocumentIsRefused) {
  const std::string whole = ticpp_test::kInputDocumentLine;
  // Lengths run from 0, the empty text, to one short of the whole line, which is parsed on its own
  // afterwards.
  for (size_t length = 0; length < whole.size(); ++length) {
    ticpp::Document document;
    // Parse and look-up share one lambda, so whichever throws first gives the message, and the
    // check accepts either prefix.
    std::string message = ThrownMessage([&] {
      document.Parse(whole.substr(0, length));
      document.FirstChildElement("Varno");
    });
    EXPECT_TRUE(message.find("Could not parse the XML text: ") == 0 ||
                message.find("No child element \"Varno\" in document") == 0)
        << length << ": " << message;
  }
  ticpp::Document document;
  // The whole line must parse without a throw, so the cuts above fail only because they are cut.
  document.Parse(whole);
}

TEST(TicppErrors, ParseWithoutThrowingKeepsWhatWasRead) {
  ticpp::Document document;
  // radiators is complete before the cut, so it survives in the kept tree.
  document.Parse("<Varno><radiators/><valves>", false);
  EXPECT_NE(nullptr, document.FirstChildElement()->FirstChildElement("radiators"));
}

TEST(TicppErrors, UnreadableFilesThrowAndKeepTheDocument) {
  TempFile cut("cut.xml");
  cut.Write("<Varno>\r\n  <heating_systems>\r\n    <System ID=\"1\" Name=\"Main\"\r\n");
  // Never written, so loading it fails to open.
  TempFile missing("missing.xml");
  TempFile empty("empty.xml");
  empty.Write("");

  ticpp::Document document;
  // Every load below fails, so this tree must still be there at the end.
  document.Parse("<Varno/>");
  std::string message = ThrownMessage([&] { document.LoadFile(cut.path()); });
  EXPECT_EQ(0u, message.find("Could not load the XML file \"" + cut.path() +
                             "\": Error reading Attributes. (line 3, column 31)"))
      << message;
  EXPECT_TRUE(EndsWithSourcePlace(message)) << message;

  message = ThrownMessage([&] { document.LoadFile(missing.path()); });
  EXPECT_EQ(0u, message.find("Could not load the XML file \"" + missing.path() +
                             "\": Failed to open file"))
      << message;
  message = ThrownMessage([&] { document.LoadFile(empty.path()); });
  EXPECT_EQ(0u, message.find("Could not load the XML file \"" + empty.path() +
                             "\": Error document empty."))
      << message;

  EXPECT_EQ("Varno", document.FirstChildElement()->Value());
  EXPECT_EQ("", document.Value());  // the name changes only with a load that succeeds
}

TEST(TicppErrors, SaveIntoAMissingFolderThrows) {
  ticpp::Document document;
  document.Parse("<Varno/>");
  // The test counts on there being no such folder, so TinyXML cannot open the file and SaveFile
  // throws.
  std::string message = ThrownMessage([&] { document.SaveFile("no_such_folder\\output.xml"); });
  EXPECT_EQ(0u, message.find("Could not save the XML file \"no_such_folder\\output.xml\""))
      << message;
  EXPECT_TRUE(EndsWithSourcePlace(message)) << message;
}

// Lookups that throw name the wanted node and where the search stood; with
// the throwing off they answer NULL.
TEST(TicppErrors, MissingNodesThrowWithFileAndLine) {
  ticpp::Document document;
  document.Parse("<Varno>\n  <heating_systems/>\n  <radiators/>\n</Varno>");
  Element* root = document.FirstChildElement();
  Element* systems = root->FirstChildElement("heating_systems");
  Element* radiators = root->FirstChildElement("radiators");

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"child by name", [&] { root->FirstChildElement("valves"); },
       "No child element \"valves\" in element \"Varno\" (line 1, column 1)"},
      {"any child", [&] { systems->FirstChildElement(); },
       "No child element in element \"heating_systems\" (line 2, column 3)"},
      {"sibling by name", [&] { systems->NextSiblingElement("pipes"); },
       "No sibling element \"pipes\" after element \"heating_systems\" (line 2, column 3)"},
      {"any sibling", [&] { radiators->NextSiblingElement(); },
       "No sibling element after element \"radiators\" (line 3, column 3)"},
      {"child node", [&] { systems->FirstChild(); },
       "No child node in element \"heating_systems\" (line 2, column 3)"},
      {"parent", [&] { document.Parent(); }, "document \"\" (line 1, column 1) has no parent"},
      {"attributes", [&] { systems->FirstAttribute(); },
       "element \"heating_systems\" (line 2, column 3) has no attributes"},
      {"not an element", [&] { document.ToElement(); },
       "document \"\" (line 1, column 1) is not an element"},
  };
  // Every message must start with the case's text and end with the source place of its throw.
  for (const Case& c : cases) {
    std::string message = ThrownMessage(c.call);
    EXPECT_EQ(0u, message.find(c.message)) << c.name << ": " << message;
    EXPECT_TRUE(EndsWithSourcePlace(message)) << c.name << ": " << message;
  }

  EXPECT_EQ(nullptr, root->FirstChildElement("valves", false));
  // The std::string overload answers NULL just as the const char* one does.
  EXPECT_EQ(nullptr, root->FirstChildElement(std::string("valves"), false));
  EXPECT_EQ(nullptr, systems->FirstChildElement(false));
  EXPECT_EQ(nullptr, systems->NextSiblingElement("pipes", false));
  EXPECT_EQ(nullptr, radiators->NextSiblingElement(false));
  // A document has no parent, so asking without throwing gives NULL.
  EXPECT_EQ(nullptr, document.Parent(false));
  EXPECT_EQ(nullptr, systems->FirstAttribute(false));
}

// The exception is a standard exception too, carrying the same text.
TEST(TicppErrors, ExceptionIsAStandardException) {
  ticpp::Document document;
  try {
    // Varno has no end tag, so Parse throws.
    document.Parse("<Varno>");
    // Reached only when Parse did not throw.
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // A reference dynamic_cast throws std::bad_cast when the object is not a ticpp::Exception,
    // which would fail the test; the equality shows that what() answers m_details.
    EXPECT_EQ(dynamic_cast<const ticpp::Exception&>(e).m_details, e.what());
  }
}

}  // namespace
