// Round trips of the exchange documents and the product tree text: built as
// their writers build them, saved or printed, read back as their readers read
// them.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ticpp.h"
#include "ticpp_testutil.h"

namespace {

using ticpp::Element;
using ticpp::Iterator;
using ticpp_test::TempFile;

// "name=value" of every attribute of the element, in the element's order.
std::string AttributeList(const Element* element) {
  // Each pair is appended with a blank in front except the first, so two attributes come out as
  // "a=1 b=2" with no leading or trailing blank.
  std::string list;
  Iterator<ticpp::Attribute> attribute;
  // begin(element) stands on the element's first attribute and end() is the value past the last
  // one. The loop therefore visits the attributes in the order the element keeps them, which is
  // the order they were set.
  for (attribute = attribute.begin(element); attribute != attribute.end(); attribute++)
    list += (list.empty() ? "" : " ") + attribute->Name() + "=" + attribute->Value();
  return list;
}

TEST(TicppExchange, InputDocumentSavesWithoutDeclarationAndLoadsBackTheSame) {
  TempFile file("input.xml");
  {
    // The document lives in its own block so that it is destroyed, and the file is complete,
    // before the saved text is read back.
    ticpp::Document document;
    ticpp_test::BuildInputDocument(&document);
    document.SaveFile(file.path());
  }
  std::string saved = file.Read();
  // Offset 0 means the root tag is the very first thing in the file. No declaration was linked
  // into the document, so SaveFile writes none.
  EXPECT_EQ(0u, saved.find("<Varno>")) << saved;  // no declaration in front
  // SaveFile indents each child level by four blanks on a new line. Streaming with operator<<
  // instead gives the one-line form compared below.
  EXPECT_NE(std::string::npos, saved.find("\n    <heating_systems>")) << saved;

  ticpp::Document loaded;
  loaded.LoadFile(file.path());
  std::ostringstream line;
  // operator<< prints with TinyXML's stream printing: no indentation and no line breaks. That is
  // why the text equals the one-line constant even though the file on disk was indented.
  line << loaded;
  EXPECT_EQ(ticpp_test::kInputDocumentLine, line.str());
}

// The systems as the heating-system combo reads them: an id as a number, the
// temperatures as whole numbers, the name as text.
TEST(TicppExchange, HeatingSystemsReadTyped) {
  ticpp::Document document;
  document.Parse(ticpp_test::kInputDocumentLine);
  // FirstChildElement with no flag throws when the child is missing, as the Radiator test further
  // down relies on.
  Element* systems = document.FirstChildElement()->FirstChildElement("heating_systems");

  std::vector<std::string> labels;
  // An iterator built with a value visits only the child elements of that name, here the two
  // System elements.
  Iterator<Element> system("System");
  for (system = system.begin(systems); system != system.end(); system++) {
    // Each GetAttribute passes false, so a missing attribute leaves the start value in place
    // instead of throwing. The ID is read as a float and cast to int, so "7" becomes 7.0 and then
    // "7" in the label.
    float id = -1;
    int supply = 0;
    int ret = 0;
    std::string name;
    system->GetAttribute("ID", &id, false);
    system->GetAttribute("Temp_Supply", &supply, false);
    system->GetAttribute("Temp_Return", &ret, false);
    // The file holds "Floor &amp; wall", and the string read back is unescaped to "Floor & wall".
    system->GetAttribute("Name", &name, false);
    labels.push_back(std::to_string(static_cast<int>(id)) + " " + name + " " +
                     std::to_string(supply) + "/" + std::to_string(ret));
  }
  EXPECT_EQ((std::vector<std::string>{"1 Main 70/40", "7 Floor & wall 45/35"}), labels);
}

// Every section the export update and the valve lists walk, as one dump.
TEST(TicppExchange, SectionsWalkInDocumentOrder) {
  ticpp::Document document;
  document.Parse(ticpp_test::kInputDocumentLine);
  Element* root = document.FirstChildElement();

  std::string dump;
  // An iterator with no value visits every child element, so all five sections are dumped in
  // document order.
  Iterator<Element> section;
  for (section = section.begin(root); section != section.end(); section++) {
    dump += section->Value() + ":";
    Iterator<Element> item;
    for (item = item.begin(section.Get()); item != item.end(); item++) {
      // The one-argument GetAttribute yields an empty string for a missing attribute. Systems have
      // no UserCode and Parts R1 and FC1 have no Name, so only the present one shows; the valve
      // Part has both, giving "V1Thermostatic".
      dump +=
          " " + item->Value() + "(" + item->GetAttribute("UserCode") + item->GetAttribute("Name");
      Iterator<Element> size("Size");
      for (size = size.begin(item.Get()); size != size.end(); size++)
        dump += " " + size->GetAttributeOrDefault("ProductKey", size->GetAttribute("Name"));
      dump += ")";
    }
    dump += "\n";
  }
  EXPECT_EQ(
      "heating_systems: System(Main) System(Floor & wall)\n"
      "radiators: Part(R1)\n"
      "valves: Part(V1Thermostatic V-RTD-15 V-RTD-20)\n"
      "fancoils: Part(FC1)\n"
      "pipes: PipeSerie(Copper 15 20 25)\n",
      dump);
}

// The output file is made by loading the saved input file, appending the radiator and saving
// again, so both the file round trip and the append are checked.
TEST(TicppExchange, OutputDocumentKeepsTheInputAndAppendsTheRadiatorLast) {
  TempFile input("input.xml");
  TempFile output("output.xml");
  {
    ticpp::Document document;
    ticpp_test::BuildInputDocument(&document);
    document.SaveFile(input.path());
  }
  {
    ticpp::Document document;
    document.LoadFile(input.path());
    ticpp_test::AppendRadiator(document.FirstChildElement("Varno"));
    document.SaveFile(output.path());
  }

  // The value given at construction does not survive LoadFile: the document's value becomes the
  // file path, which is what the next check expects.
  ticpp::Document document("Varno");
  document.LoadFile(output.path());
  EXPECT_EQ(output.path(), document.Value());
  Element* root = document.FirstChildElement();
  std::string sections;
  // Passing false makes NextSiblingElement return null after the last element instead of throwing,
  // and that null ends the loop.
  for (Element* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement(false))
    sections += e->Value() + " ";
  // AppendRadiator inserts with InsertEndChild, so Radiator comes after the five input sections.
  EXPECT_EQ("heating_systems radiators valves fancoils pipes Radiator ", sections);

  Element* radiator = root->FirstChildElement("Radiator");
  // height_level_bottom was set as the double 150 + 600 / 2 = 450.0 and prints as "450".
  // HeatingSystemID and inlet_pos_id were set as ints, and the rest as strings.
  EXPECT_EQ(
      "database_file_name=C:\\Temp\\Var1A2.tmp class_name=hRadiatorType UserCode=R2 "
      "ProductFamilyKey=K22+Mirel M38 ProductKey=K22-600-1200+Mirel M38 HeatingSystemID=1 "
      "CoolingSystemID=-1 width=1200 height=600 P_heating_w=1543 P_cooling_w=-1 "
      "connection_size=15 height_level_bottom=450 inlet_pos_id=300 outlet_pos_id=301 filled=1 "
      "add_only_one_product=0",
      AttributeList(radiator));

  // Read back as the installation reads it.
  int width = 0, heatingSystem = 0, coolingSystem = 0, inlet = 0, filled = 0;
  double levelBottom = 0, heatingPower = 0;
  radiator->GetAttribute("width", &width);
  radiator->GetAttribute("HeatingSystemID", &heatingSystem);
  // A negative value written as text ("-1") reads back as the int -1.
  radiator->GetAttribute("CoolingSystemID", &coolingSystem);
  radiator->GetAttribute("inlet_pos_id", &inlet);
  radiator->GetAttribute("filled", &filled);
  // The same "450" text can also be read into a double.
  radiator->GetAttribute("height_level_bottom", &levelBottom);
  radiator->GetAttribute("P_heating_w", &heatingPower);
  EXPECT_EQ(1200, width);
  EXPECT_EQ(1, heatingSystem);
  EXPECT_EQ(-1, coolingSystem);
  EXPECT_EQ(300, inlet);
  EXPECT_EQ(1, filled);
  EXPECT_DOUBLE_EQ(450.0, levelBottom);
  EXPECT_DOUBLE_EQ(1543.0, heatingPower);
  std::string pipeSerie = "none";
  // The radiator has no pipe_serie_id. With false the read does not throw, and the string keeps
  // "none".
  radiator->GetAttribute("pipe_serie_id", &pipeSerie, false);
  EXPECT_EQ("none", pipeSerie);

  Element* valve = radiator->FirstChildElement("Valve");
  EXPECT_EQ(
      "class_name=hRadiatorValveType UserCode=V2 ProductFamilyKey=V-RTD "
      "ProductKey=V-RTD-15 Draw=1",
      AttributeList(valve));

  // ConnectionValve was inserted after Valve, so it is Valve's next sibling of that name.
  Element* connectionValve = valve->NextSiblingElement("ConnectionValve");
  Element* connection = connectionValve->FirstChildElement("Connection_300");
  EXPECT_EQ("Dimension=15 0 0 Position=1.500000 -2 0 Direction=0 0 -1 Normal=1 0 0",
            AttributeList(connection));
  // gm_model was inserted after Connection_300 inside ConnectionValve. Its text is the second
  // argument of the Element constructor and comes back through GetText.
  Element* model = connection->NextSiblingElement("gm_model");
  int nodes = 0;
  model->GetAttribute("gm_model_n_nodes", &nodes);
  EXPECT_EQ(1, nodes);
  EXPECT_EQ("6QMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", model->GetText());
  // gm_model is the last child, so with false the next sibling element is null.
  EXPECT_EQ(nullptr, model->NextSiblingElement(false));
}

TEST(TicppExchange, OutputDocumentWithoutRadiatorThrowsNamingIt) {
  ticpp::Document document;
  document.Parse(ticpp_test::kInputDocumentLine);
  // The message joins the kind and quoted name of what is missing, the relation word, and the
  // described parent; a source place in angle brackets follows it.
  std::string message = ticpp_test::ThrownMessage(
      [&] { document.FirstChildElement()->FirstChildElement("Radiator"); });
  EXPECT_NE(std::string::npos, message.find("No child element \"Radiator\" in element \"Varno\""))
      << message;
  // The source place has the form Located builds, with folders stripped from the file name and
  // ending in "@" plus the line.
  EXPECT_TRUE(ticpp_test::EndsWithSourcePlace(message)) << message;
}

// The add-on's texts travel byte for byte: 8-bit text of any code page,
// folders, blanks at the ends, and characters that need escaping.
TEST(TicppExchange, AttributeTextsRoundTripByteForByte) {
  const std::string texts[] = {
      "L\xC3\xA4mmitys 70/40",  // UTF-8
      "L\xE4mmitys \xD6\xF6",   // code page 1252
      "C:\\Temp\\Var1A2.tmp",  "  two blanks around  ", "tab\there & <less> \"quoted\" 'single'",
  };
  TempFile file("bytes.xml");
  {
    ticpp::Document document;
    // root is the caller's own element. Once LinkEndChild gives its node a parent, root's
    // destructor no longer deletes that node; the document does.
    Element root("Varno");
    for (const std::string& text : texts) {
      // Each System is copied by InsertEndChild, and the local one deletes its own unlinked node
      // at the end of each pass.
      Element system("System");
      system.SetAttribute("Name", text);
      root.InsertEndChild(system);
    }
    document.LinkEndChild(&root);
    document.SaveFile(file.path());
  }
  ticpp::Document loaded;
  loaded.LoadFile(file.path());
  Iterator<Element> system("System");
  system = system.begin(loaded.FirstChildElement());
  for (const std::string& text : texts) {
    // ASSERT stops here if fewer System elements came back than texts were written, so the
    // iterator is never dereferenced past its end.
    ASSERT_NE(system, system.end());
    EXPECT_EQ(text, system->GetAttribute("Name"));
    system++;
  }
}

// The product tree text: one line, no declaration, TinyXML's escaping (a
// value holding a double quote goes in single quotes), and doubles written
// with six significant digits.
TEST(TicppExchange, ProductTreePrintsAsOneLineAndParsesBack) {
  ticpp::Document tree;
  Element root("node");
  Element brand("node");
  // The int overload writes "0"; the doubles 0.0, 600.0 and 1234.5678 print with six significant
  // digits as "0", "600" and "1234.57".
  brand.SetAttribute("node_type", 0);
  brand.SetAttribute("id", "1");
  // Ids are set as strings, so leading zeros such as "000" and "00102000" survive.
  brand.SetAttribute("class_id", "000");
  // This value holds a double quote, so TinyXML writes it in single quotes and turns < " & > '
  // into entities, as the expected line shows.
  brand.SetAttribute("text", "Talvo <\"R&D\"> 'K'");
  brand.SetAttribute("H", 0.0);
  brand.SetAttribute("L", 0.0);
  Element family("node");
  family.SetAttribute("node_type", 3);
  family.SetAttribute("id", "00102000");
  family.SetAttribute("H", 600.0);
  family.SetAttribute("L", 1234.5678);
  // family is copied into brand, and brand is copied into root below; both must be complete before
  // they are copied.
  brand.InsertEndChild(family);
  root.InsertEndChild(brand);
  tree.LinkEndChild(&root);

  std::ostringstream printed;
  printed << tree;
  const std::string expected =
      "<node><node node_type=\"0\" id=\"1\" class_id=\"000\" "
      "text='Talvo &lt;&quot;R&amp;D&quot;&gt; &apos;K&apos;' H=\"0\" L=\"0\">"
      "<node node_type=\"3\" id=\"00102000\" H=\"600\" L=\"1234.57\" /></node></node>";
  EXPECT_EQ(expected, printed.str());

  ticpp::Document parsed;
  parsed.Parse(printed.str());
  Element* parsedBrand = parsed.FirstChildElement("node")->FirstChildElement("node");
  // Parsing turns the entities back into the original characters.
  EXPECT_EQ("Talvo <\"R&D\"> 'K'", parsedBrand->GetAttribute("text"));
  double length = 0;
  parsedBrand->FirstChildElement()->GetAttribute("L", &length);
  // Only the printed 1234.57 was kept, not 1234.5678, because printing rounded the value.
  EXPECT_DOUBLE_EQ(1234.57, length);
}

}  // namespace
