// Helpers of the wrapper's tests (see ticpp_testutil.h).
#include "ticpp_testutil.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

namespace ticpp_test {

namespace {

void AddPart(ticpp::Element* section, const char* productKey, const char* productCode,
             const char* userCode) {
  ticpp::Element part("Part");
  part.SetAttribute("ProductKey", productKey);
  part.SetAttribute("ProductCode", productCode);
  part.SetAttribute("UserCode", userCode);
  section->InsertEndChild(part);
}

}  // namespace

void BuildInputDocument(ticpp::Document* document) {
  // The sections are built apart and copies of them appended to the root;
  // the root is linked into the document.
  ticpp::Element root("Varno");

  ticpp::Element systems("heating_systems");
  const char* const rows[][4] = {{"1", "Main", "70", "40"}, {"7", "Floor & wall", "45", "35"}};
  for (const auto& row : rows) {
    ticpp::Element system("System");
    system.SetAttribute("ID", row[0]);
    system.SetAttribute("Name", row[1]);
    system.SetAttribute("Temp_Supply", row[2]);
    system.SetAttribute("Temp_Return", row[3]);
    systems.InsertEndChild(system);
  }
  root.InsertEndChild(systems);

  ticpp::Element radiators("radiators");
  AddPart(&radiators, "TALVO-K22", "K22 600x1200", "R1");
  root.InsertEndChild(radiators);

  ticpp::Element valves("valves");
  ticpp::Element valve("Part");
  valve.SetAttribute("Name", "Thermostatic");
  valve.SetAttribute("ProductKey", "V-RTD");
  valve.SetAttribute("ProductCode", "RTD-N");
  valve.SetAttribute("UserCode", "V1");
  for (const char* size : {"15", "20"}) {
    ticpp::Element sizeElement("Size");
    sizeElement.SetAttribute("ProductKey", std::string("V-RTD-") + size);
    sizeElement.SetAttribute("ProductCode", std::string("RTD-N ") + size);
    valve.InsertEndChild(sizeElement);
  }
  valve.SetAttribute("ZanValveTypeID", 0);
  valves.InsertEndChild(valve);
  root.InsertEndChild(valves);

  ticpp::Element fancoils("fancoils");
  AddPart(&fancoils, "ORLEVO F2C", "F2C-10", "FC1");
  root.InsertEndChild(fancoils);

  ticpp::Element pipes("pipes");
  ticpp::Element serie("PipeSerie");
  serie.SetAttribute("Name", "Copper");
  serie.SetAttribute("ID", "12");
  for (const char* size : {"15", "20", "25"}) {
    ticpp::Element sizeElement("Size");
    sizeElement.SetAttribute("Name", size);
    serie.InsertEndChild(sizeElement);
  }
  pipes.InsertEndChild(serie);
  root.InsertEndChild(pipes);

  document->LinkEndChild(&root);
}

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
    "<fancoils><Part ProductKey=\"ORLEVO F2C\" ProductCode=\"F2C-10\" UserCode=\"FC1\" /></fancoils>"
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
  ticpp::Element model("gm_model", "6QMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==");
  model.SetAttribute("gm_model_n_nodes", 1);
  connectionValve.InsertEndChild(model);
  radiator.InsertEndChild(connectionValve);

  root->InsertEndChild(radiator);
}

TempFile::TempFile(const std::string& name) : m_path("ticpp_test_" + name) {
  std::remove(m_path.c_str());
}

TempFile::~TempFile() { std::remove(m_path.c_str()); }

void TempFile::Write(const std::string& bytes) const {
  std::ofstream out(m_path, std::ios::binary);
  out << bytes;
}

std::string TempFile::Read() const {
  std::ifstream in(m_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ThrownMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const ticpp::Exception& e) {
    return e.m_details;
  }
  return "no exception";
}

bool EndsWithSourcePlace(const std::string& message) {
  static const std::regex place(".* <ticpp_[a-z_]+\\.(cpp|h)@[0-9]+>$");
  return std::regex_match(message, place);
}

}  // namespace ticpp_test
