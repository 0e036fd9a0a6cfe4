// Helpers of the wrapper's tests (see ticpp_testutil.h).
#include "ticpp_testutil.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <regex>
#include <utility>

namespace ticpp_test {

namespace {

// Appends a copy of a new element with the attributes, in their order, and
// answers the copy.
ticpp::Element* Append(ticpp::Node* parent, const char* name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes) {
  // The element is a local. The copy returned lives in parent's tree, and the local deletes its
  // own unlinked node on return.
  ticpp::Element element(name);
  for (const auto& attribute : attributes) element.SetAttribute(attribute.first, attribute.second);
  // ToElement throws if the inserted copy is not an element.
  return parent->InsertEndChild(element)->ToElement();
}

}  // namespace

// Each section is copied into root whole, so its children must be appended before
// root.InsertEndChild(section) runs.
void BuildInputDocument(ticpp::Document* document) {
  // The sections are built apart and copies of them appended to the root;
  // the root is linked into the document.
  ticpp::Element root("Varno");

  ticpp::Element systems("heating_systems");
  Append(&systems, "System",
         {{"ID", "1"}, {"Name", "Main"}, {"Temp_Supply", "70"}, {"Temp_Return", "40"}});
  Append(&systems, "System",
         {{"ID", "7"}, {"Name", "Floor & wall"}, {"Temp_Supply", "45"}, {"Temp_Return", "35"}});
  root.InsertEndChild(systems);

  ticpp::Element radiators("radiators");
  Append(&radiators, "Part",
         {{"ProductKey", "TALVO-K22"}, {"ProductCode", "K22 600x1200"}, {"UserCode", "R1"}});
  root.InsertEndChild(radiators);

  ticpp::Element valves("valves");
  // valve points at the copy inside the valves section, so the sizes appended to it are part of
  // what is copied into root.
  ticpp::Element* valve = Append(&valves, "Part",
                                 {{"Name", "Thermostatic"},
                                  {"ProductKey", "V-RTD"},
                                  {"ProductCode", "RTD-N"},
                                  {"UserCode", "V1"}});
  for (const char* size : {"15", "20"})
    Append(valve, "Size",
           {{"ProductKey", std::string("V-RTD-") + size},
            {"ProductCode", std::string("RTD-N ") + size}});
  // Attributes print in the order they were set, so this one comes last in the Part's attribute
  // list.
  valve->SetAttribute("ZanValveTypeID", 0);  // after the sizes, as the plug-in sets it
  root.InsertEndChild(valves);

  ticpp::Element fancoils("fancoils");
  Append(&fancoils, "Part",
         {{"ProductKey", "ORLEVO F2C"}, {"ProductCode", "F2C-10"}, {"UserCode", "FC1"}});
  root.InsertEndChild(fancoils);

  ticpp::Element pipes("pipes");
  ticpp::Element* serie = Append(&pipes, "PipeSerie", {{"Name", "Copper"}, {"ID", "12"}});
  for (const char* size : {"15", "20", "25"}) Append(serie, "Size", {{"Name", size}});
  root.InsertEndChild(pipes);

  // The root node itself moves into the document. Having a parent, it is not deleted by root's
  // destructor.
  document->LinkEndChild(&root);
}

// This is exactly what operator<< prints for the document BuildInputDocument makes: one line,
// "&amp;" for &, and " />" closing empty elements.
const char* const kInputDocumentLine =
    "<Varno>"
    "<heating_systems>"
    "<System ID=\"1\" Name=\"Main\" Temp_Supply=\"70\" Temp_Return=\"40\" />"
    "<System ID=\"7\" Name=\"Floor &amp; wall\" Temp_Supply=\"45\" Temp_Return=\"35\" />"
    "</heating_systems>"
    "<radiators><Part ProductKey=\"TALVO-K22\" ProductCode=\"K22 600x1200\" UserCode=\"R1\" />"
    "</radiators>"
    "<valves><Part Name=\"Thermostatic\" ProductKey=\"V-RTD\" ProductCode=\"RTD-N\" UserCode=\"V1\""
    " ZanValveTypeID=\"0\">"
    "<Size ProductKey=\"V-RTD-15\" ProductCode=\"RTD-N 15\" />"
    "<Size ProductKey=\"V-RTD-20\" ProductCode=\"RTD-N 20\" />"
    "</Part></valves>"
    "<fancoils><Part ProductKey=\"ORLEVO F2C\" ProductCode=\"F2C-10\" UserCode=\"FC1\" "
    "/></fancoils>"
    "<pipes><PipeSerie Name=\"Copper\" ID=\"12\">"
    "<Size Name=\"15\" /><Size Name=\"20\" /><Size Name=\"25\" />"
    "</PipeSerie></pipes>"
    "</Varno>";

void AppendRadiator(ticpp::Element* root) {
  ticpp::Element radiator("Radiator");
  radiator.SetAttribute("database_file_name", "C:\\Temp\\Var1A2.tmp");
  radiator.SetAttribute("class_name", "hRadiatorType");
  radiator.SetAttribute("UserCode", "R2");
  radiator.SetAttribute("ProductFamilyKey", "K22+Mirel M38");
  radiator.SetAttribute("ProductKey", "K22-600-1200+Mirel M38");
  radiator.SetAttribute("HeatingSystemID", 1);
  radiator.SetAttribute("CoolingSystemID", -1);
  radiator.SetAttribute("width", "1200");
  radiator.SetAttribute("height", "600");
  radiator.SetAttribute("P_heating_w", "1543");
  radiator.SetAttribute("P_cooling_w", "-1");
  radiator.SetAttribute("connection_size", "15");
  // 150.0 + 600.0 / 2 = 450.0, written by the double overload as "450".
  radiator.SetAttribute("height_level_bottom", 150.0 + 600.0 / 2);
  radiator.SetAttribute("inlet_pos_id", 300);
  radiator.SetAttribute("outlet_pos_id", 301);
  radiator.SetAttribute("filled", "1");
  radiator.SetAttribute("add_only_one_product", "0");

  ticpp::Element valve("Valve");
  valve.SetAttribute("class_name", "hRadiatorValveType");
  valve.SetAttribute("UserCode", "V2");
  valve.SetAttribute("ProductFamilyKey", "V-RTD");
  valve.SetAttribute("ProductKey", "V-RTD-15");
  valve.SetAttribute("Draw", "1");
  // The copies' order follows the calls to InsertEndChild: Valve first, then ConnectionValve.
  radiator.InsertEndChild(valve);

  ticpp::Element connectionValve("ConnectionValve");
  connectionValve.SetAttribute("CustomPartType", "Connection valve");
  connectionValve.SetAttribute("ProductCode", "Mirel M38");
  ticpp::Element connection("Connection_300");
  connection.SetAttribute("Dimension", "15 0 0");
  connection.SetAttribute("Position", "1.500000 -2 0");
  connection.SetAttribute("Direction", "0 0 -1");
  connection.SetAttribute("Normal", "1 0 0");
  connectionValve.InsertEndChild(connection);
  // The second constructor argument becomes the element's text.
  ticpp::Element model("gm_model", "6QMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==");
  model.SetAttribute("gm_model_n_nodes", 1);
  connectionValve.InsertEndChild(model);
  // connectionValve is copied only after its two children were added, so the copy holds them.
  radiator.InsertEndChild(connectionValve);

  root->InsertEndChild(radiator);
}

// The path is relative to the working directory. Any file left behind under that name is removed
// first.
TempFile::TempFile(const std::string& name) : m_path("ticpp_test_" + name) {
  std::remove(m_path.c_str());
}

// A failed remove, for example when nothing was written, is ignored.
TempFile::~TempFile() { std::remove(m_path.c_str()); }

void TempFile::Write(const std::string& bytes) const {
  // Binary mode writes the bytes without newline translation.
  std::ofstream out(m_path, std::ios::binary);
  out << bytes;
}

std::string TempFile::Read() const {
  // Reads the whole file byte for byte; a missing file gives an empty string.
  std::ifstream in(m_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ThrownMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const ticpp::Exception& e) {
    // m_details is the full message, including the source place.
    return e.m_details;
  }
  // Exceptions of other types are not caught and pass to the test.
  return "no exception";
}

bool EndsWithSourcePlace(const std::string& message) {
  // The whole message must match, ending in a blank and "<ticpp_" plus lowercase letters or
  // underscores, ".cpp" or ".h", "@" and digits.
  static const std::regex place(".* <ticpp_[a-z_]+\\.(cpp|h)@[0-9]+>$");
  return std::regex_match(message, place);
}

}  // namespace ticpp_test
