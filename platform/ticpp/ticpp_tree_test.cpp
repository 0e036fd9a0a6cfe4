// Trees: iterators, one wrapper per node, linking, copying and removing
// children, and the lifetime of the caller's own objects.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "ticpp.h"
#include "ticpp_testutil.h"

namespace {

using ticpp::Element;
using ticpp::Iterator;
using ticpp_test::ThrownMessage;

// Streams the node through its operator<< and returns the text, so the tests compare whole printed
// layouts such as "<Varno after=\"1\" />", with no spaces between nodes.
std::string Printed(const ticpp::Node& node) {
  std::ostringstream out;
  out << node;
  return out.str();
}

// Two Part elements with a comment, a text node and a Size element between them, so visiting by
// name, visiting all elements and visiting all nodes each give a different sequence.
const char* const kMixed =
    "<Varno><Part UserCode=\"R1\"/><!-- note -->text<Size Name=\"15\"/><Part "
    "UserCode=\"R2\"/></Varno>";

TEST(TicppTree, IteratorsVisitByNameOrAll) {
  ticpp::Document document;
  document.Parse(kMixed);
  Element* root = document.FirstChildElement();

  std::string parts;
  // An iterator given a name visits only children of that name. Size is skipped here, which gives
  // "R1R2".
  Iterator<Element> part("Part");
  for (part = part.begin(root); part != part.end(); ++part) parts += part->GetAttribute("UserCode");
  EXPECT_EQ("R1R2", parts);

  std::string elements;
  // With no name, every child element is visited in order, and the comment and the text are
  // skipped.
  Iterator<Element> element;
  for (element = element.begin(root); element != element.end(); element++)
    elements += (*element).Value() + " ";
  EXPECT_EQ("Part Size Part ", elements);

  std::string nodes;
  // A node iterator also yields the comment and the text. The expected string shows their type
  // numbers, and the comment's value keeps its surrounding spaces, hence the double space.
  Iterator<ticpp::Node> node;
  for (node = node.begin(root); node != node.end(); node++)
    nodes += std::to_string(node->Type()) + ":" + node->Value() + " ";
  EXPECT_EQ("1:Part 2: note  4:text 1:Size 1:Part ", nodes);

  // Attribute iteration by name finds Name on Size. On the first Part, which carries only
  // UserCode, begin answers null.
  Iterator<ticpp::Attribute> attribute("Name");
  attribute = attribute.begin(root->FirstChildElement("Size"));
  ASSERT_NE(attribute, attribute.end());
  EXPECT_EQ("15", attribute->Value());
  EXPECT_EQ(nullptr, attribute.begin(root->FirstChildElement("Part")));

  // After the loop the iterator is past the end. Starting on null, dereferencing and incrementing
  // it each throw; ThrownMessage answers "no exception" only when nothing is thrown.
  EXPECT_NE("no exception", ThrownMessage([&] { part.begin(nullptr); }));
  EXPECT_NE("no exception", ThrownMessage([&] { part->Value(); }));  // past the end
  EXPECT_NE("no exception", ThrownMessage([&] { ++part; }));
}

TEST(TicppTree, ANodeAlwaysAnswersTheSameWrapper) {
  ticpp::Document document;
  document.Parse(kMixed);
  Element* root = document.FirstChildElement();
  Element* first = root->FirstChildElement("Part");
  // Reaching the same node by name or as the first element gives the same pointer, so each node
  // has one wrapper.
  EXPECT_EQ(first, root->FirstChildElement());
  EXPECT_EQ(root, first->Parent());
  EXPECT_EQ(&document, first->GetDocument());
  EXPECT_EQ(&document, root->Parent()->ToDocument());
  // Part R1 has a single attribute, so its first and last attribute wrappers coincide.
  EXPECT_EQ(first->FirstAttribute(), first->LastAttribute());
  Iterator<Element> part("Part");
  EXPECT_EQ(part.begin(root), first);
}

TEST(TicppTree, LinkedChildIsEditedThroughTheCallersObject) {
  // A document built with a name answers that name as its value.
  ticpp::Document document("input.xml");
  EXPECT_EQ("input.xml", document.Value());
  ticpp::Declaration declaration("1.0", "UTF-8", "");
  // Linking takes the caller's own objects into the tree instead of copies: the attribute set
  // after linking shows up in the tree and in the print.
  document.LinkEndChild(&declaration);
  Element root("Varno");
  ticpp::Node* linked = document.LinkEndChild(&root);
  root.SetAttribute("after", 1);  // the tree sees changes made after linking
  EXPECT_EQ(linked, document.FirstChildElement());
  EXPECT_EQ("1", document.FirstChildElement()->GetAttribute("after"));
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><Varno after=\"1\" />", Printed(document));

  // Round trip: parsing the printed text gives back the declaration as the first child, with an
  // empty standalone part.
  ticpp::Document parsed;
  parsed.Parse(Printed(document));
  ticpp::Declaration* read = parsed.FirstChild()->ToDeclaration();
  EXPECT_EQ("1.0", read->Version());
  EXPECT_EQ("UTF-8", read->Encoding());
  EXPECT_EQ("", read->Standalone());
}

TEST(TicppTree, InsertedCopiesAreIndependent) {
  Element section("valves");
  Element part("Part");
  part.SetAttribute("UserCode", "V1");
  // InsertEndChild stores a copy, so setting V2 on the original afterwards leaves the inserted V1
  // alone.
  ticpp::Node* copy = section.InsertEndChild(part);
  part.SetAttribute("UserCode", "V2");
  EXPECT_EQ("V1", copy->ToElement()->GetAttribute("UserCode"));
  // A second insert copies the element's current state, V2.
  section.InsertEndChild(part);
  EXPECT_EQ("<valves><Part UserCode=\"V1\" /><Part UserCode=\"V2\" /></valves>", Printed(section));
  // A temporary Text can be inserted because it is copied. NextSibling("x") then finds it by its
  // value.
  section.InsertEndChild(ticpp::Text("x"));
  EXPECT_EQ("x", section.FirstChildElement()->NextSibling("x")->Value());
}

// Each refused call must throw a message that begins with the case's text and ends with the
// wrapper's source place, and must leave the document unchanged.
TEST(TicppTree, LinkingThatWouldBreakTheTreeIsRefused) {
  ticpp::Document document;
  document.Parse("<Varno><pipes/></Varno>");
  Element* root = document.FirstChildElement();
  Element* pipes = root->FirstChildElement();
  Element free("free");

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"has a parent", [&] { free.LinkEndChild(pipes); },
       "element \"pipes\" (line 1, column 8) already has a parent"},
      {"below itself",
       [&] {
         free.FirstChildElement(false);
         free.LinkEndChild(&free);
       },
       "element \"free\" cannot be linked below itself"},
      {"a document", [&] { root->LinkEndChild(&document); }, "A document cannot be linked"},
      {"copy of a document", [&] { root->InsertEndChild(document); }, "A document cannot be added"},
      {"nothing", [&] { root->LinkEndChild(nullptr); }, "No node given to link"},
      {"not a child", [&] { document.RemoveChild(pipes); },
       "element \"pipes\" (line 1, column 8) is not a child of document"},
  };
  // find returning 0 means the message starts with the expected text. Longer messages, such as
  // those carrying the line and column, still pass.
  for (const Case& c : cases) {
    std::string message = ThrownMessage(c.call);
    EXPECT_EQ(0u, message.find(c.message)) << c.name << ": " << message;
    EXPECT_TRUE(ticpp_test::EndsWithSourcePlace(message)) << c.name << ": " << message;
  }
  // None of the refused calls altered the tree.
  EXPECT_EQ("<Varno><pipes /></Varno>", Printed(document));
}

TEST(TicppTree, RemovedAndClearedChildrenGo) {
  ticpp::Document document;
  document.Parse(ticpp_test::kInputDocumentLine);
  Element* root = document.FirstChildElement();
  // A "pipes" child already present is removed before a new one is added.
  root->RemoveChild(root->FirstChildElement("pipes"));
  // With false, a missing child answers null, which confirms the removal.
  EXPECT_EQ(nullptr, root->FirstChildElement("pipes", false));
  // A temporary element is inserted as a copy, so the new pipes is empty.
  root->InsertEndChild(Element("pipes"));
  EXPECT_TRUE(root->FirstChildElement("pipes")->NoChildren());

  // Clear on valves drops only its children. Clear on the root then leaves just the empty root.
  root->FirstChildElement("valves")->Clear();
  EXPECT_TRUE(root->FirstChildElement("valves")->NoChildren());
  root->Clear();
  EXPECT_EQ("<Varno />", Printed(document));
}

// A caller's element whose node goes with its tree throws on use, and its
// end does not touch the deleted node.
TEST(TicppTree, CallersElementOutlivingItsTreeIsDetached) {
  // Held on the heap so that they can be destroyed after the document has gone, at the resets
  // below.
  auto radiator = std::make_unique<Element>("Radiator");
  auto valve = std::make_unique<Element>("Valve");
  {
    // The document's scope ends before the checks, taking with it the nodes that the radiator and
    // the valve were linked to.
    ticpp::Document document;
    document.LinkEndChild(radiator.get());
    radiator->LinkEndChild(valve.get());
    valve->SetAttribute("Draw", 1);
    EXPECT_EQ("<Radiator><Valve Draw=\"1\" /></Radiator>", Printed(document));
  }
  // Using either wrapper now throws, and the message begins with the deletion text.
  std::string message = ThrownMessage([&] { radiator->Value(); });
  EXPECT_EQ(0u, message.find("The XML node of this object has been deleted")) << message;
  EXPECT_NE("no exception", ThrownMessage([&] { valve->SetAttribute("Draw", 0); }));
  // These deletes run after the tree has gone. They must not touch the freed nodes, so the test
  // relies on them finishing quietly.
  radiator.reset();
  valve.reset();

  // The same when the child is removed from a tree that goes on.
  ticpp::Document document;
  document.Parse("<Varno/>");
  // Removing the caller's linked element from a tree that lives on detaches it the same way: its
  // value throws, and the root prints empty again.
  Element pipes("pipes");
  document.FirstChildElement()->LinkEndChild(&pipes);
  document.FirstChildElement()->RemoveChild(&pipes);
  EXPECT_NE("no exception", ThrownMessage([&] { pipes.Value(); }));
  EXPECT_EQ("<Varno />", Printed(document));
}

// A loaded or parsed document replaces its content; the wrappers of the old
// content are gone, those asked for anew are of the new content.
TEST(TicppTree, ReplacedContentAnswersNewWrappers) {
  ticpp::Document document;
  document.Parse("<a><b/></a>");
  // This wrapper belongs to the content that the next Parse replaces, so it is not used
  // afterwards.
  Element* b = document.FirstChildElement()->FirstChildElement();
  EXPECT_EQ("b", b->Value());
  document.Parse("<c><d/></c>");
  // Wrappers asked for after the second Parse are of the new content and still report this
  // document.
  EXPECT_EQ("d", document.FirstChildElement()->FirstChildElement()->Value());
  EXPECT_EQ(&document, document.FirstChildElement()->GetDocument());
  EXPECT_EQ(TiXmlNode::TINYXML_DOCUMENT, document.Type());
}

}  // namespace
