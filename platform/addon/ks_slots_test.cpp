// Every slot of the add-on object as the plug-in calls it: what it answers,
// what it does to the drawing and what it records in the log.
#include <cstring>

#include "ks_test_host.h"

using namespace ks_test;

namespace {

// The project script that start() loads. The rows of TheProjectAnswersItsListsByPath read a
// repeated item path as indexed elements in the order written. So the two Heating/System items
// answer as System[0] and System[1], the valve part has exactly one Size, and the pipe series CU
// has sizes 15 and 18 at Size[0] and Size[1].
const char* const kProject =
    "version 20131100\n"
    "/dwg/floor/position/wcs = 0 0 3000\n"
    "item /Project/Heating/System\n"
    "  ID = 1\n  Name = Radiators 70/40\n  Temp/Supply = 70\n  Temp/Return = 40\n"
    "item /Project/Heating/System\n"
    "  ID = 2\n  Name = Floor 35/30\n  Temp/Supply = 35\n  Temp/Return = 30\n"
    "item /Project/ZANClass[hRadiatorValveType]/Part\n"
    "  Name = Valve\n  ProductKey = TV15\n  ProductCode = TV-15\n  UserCode = V1\n"
    "item /Project/ZANClass[hRadiatorValveType]/Part[0]/Size\n"
    "  ProductKey = TV15-1\n  ProductCode = TV-15-1\n"
    "item /Project/Piping/PipeSerie\n  Name = Copper\n  ID = CU\n"
    "item /Project/Piping/PipeSerie[0]/Size\n  Name = 15\n"
    "item /Project/Piping/PipeSerie[0]/Size\n  Name = 18\n";

// The radiator of the plug-in's own example text.
const char* const kRadiator =
    "<CreatePart><ZANClass><Name>hRadiatorType</Name></ZANClass><Usercode>R1</Usercode>"
    "<Productfamilykey></Productfamilykey><Productkey></Productkey><Part><Type><Define>"
    "EWAPART_RADIATOR</Define></Type><System><ID>3</ID></System><Position><WCS>1000.000000 "
    "2000.000000 0.000000</WCS></Position><Direction><WCS>1.000000 0.000000 0.000000</WCS>"
    "</Direction><Normal><WCS>0.000000 0.000000 1.000000</WCS></Normal><Width>600</Width>"
    "<Height>500</Height><P_Heating><W>812.500000</W></P_Heating></Part><ConnectionSize>15"
    "</ConnectionSize><Filled>1</Filled><Inlet><ID>1</ID></Inlet><Outlet><ID>2</ID></Outlet>"
    "</CreatePart>";

// Builds a CreatePart command for a pipe (EWAPART_DUCT) in series CU from two connection bodies
// made with to() and at(). An empty argument leaves its Connection element empty, and the server
// must refuse that.
std::string pipe(const std::string& firstEnd, const std::string& secondEnd) {
  return "<CreatePart><Part><Type><Define>EWAPART_DUCT</Define></Type><Connection>" + firstEnd +
         "</Connection><Connection>" + secondEnd +
         "</Connection><System><ID>3</ID><Type><ID>20</ID></Type></System><Normal><WCS>0.000000 "
         "0.000000 1.000000</WCS></Normal><Serie><ID>CU</ID></Serie><Shape><ID>0</ID></Shape>"
         "<Diameter>15.000000</Diameter><Locked><Size>1</Size></Locked></Part></CreatePart>";
}
// A connection body that names the part the pipe end joins; the server answers result 3 when no
// part has that id.
std::string to(const std::string& id) { return "<ConnectedTo>" + id + "</ConnectedTo>"; }
// A connection body giving the end's world position as three space-separated numbers, the same
// form the WCS attributes are read back in.
std::string at(const char* point) {
  return std::string("<Position><WCS>") + point + "</WCS></Position>";
}

// Fixture helpers over AddonHost, whose client is used to call the server's slots the way the
// plug-in does.
class Slots : public AddonHost {
 protected:
  // The attribute's text; "error <result>" when the read failed.
  std::string read(const std::string& id, const char* path) {
    std::string value;
    int result = client.getPartAtt(id.c_str(), path, value);
    // Any non-zero result shows as "error N", so a row can expect success and failure in one
    // column. This includes -2, which Client::getPartAtt returns for a failed COM call. For
    // example, a path the project lacks gives "error 2".
    return result == 0 ? value : "error " + std::to_string(result);
  }
  std::string create(const std::string& command, bool stub = false) {
    std::string id;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. On failure the id is still returned, possibly empty, so callers that depend on it
    // check it themselves.
    EXPECT_EQ(0, client.createPart(command, id, stub)) << client.lastError();
    return id;
  }
};

TEST_F(Slots, TheProjectAnswersItsListsByPath) {
  start(kProject);
  const std::string projectName = narrow(project);  // outlives the table's pointer
  const struct {
    const char* path;
    const char* value;
  } rows[] = {
      {"Count(/Project/Heating/System)", "2"},
      {"/Project/Heating/System[1]/Name", "Floor 35/30"},
      {"/Project/Heating/System[0]/Temp/Supply", "70"},
      {"Count(/Project/ZANClass[hRadiatorType]/Part)", "0"},
      {"Count(/Project/ZANClass[hRadiatorValveType]/Part[0]/Size)", "1"},
      {"/Project/ZANClass[hRadiatorValveType]/Part[0]/Size[0]/ProductCode", "TV-15-1"},
      {"/Project/Piping/PipeSerie[0]/Size[1]/Name", "18"},
      {"/Project/Piping/PipeSerie[0]/Size[2]/Name", "error 2"},
      {"/dwg/floor/position/wcs", "0 0 3000"},
      {"/DWG/EPJFILENAME", projectName.c_str()},
  };
  // An empty part id addresses the project; streaming the path makes each failing row name itself.
  for (const auto& row : rows) EXPECT_EQ(row.value, read("", row.path)) << row.path;
  // The last row read succeeds, yet the message of the failed Size[2] read is still there, so a
  // successful call does not clear the last error.
  EXPECT_EQ("The project has no attribute /Project/Piping/PipeSerie[0]/Size[2]/Name.",
            client.lastError());
  // A logged call shows its quoted arguments, then "= result" and the quoted answer.
  EXPECT_TRUE(contains(logText(),
                       "getPartAtt(\"\", \"/Project/Heating/System[1]/Name\") = 0 "
                       "\"Floor 35/30\"\n"));
  // For a failed read the log puts the error message where the value would stand; only its
  // beginning is checked.
  EXPECT_TRUE(contains(logText(),
                       "getPartAtt(\"\", \"/Project/Piping/PipeSerie[0]/Size[2]/Name\") "
                       "= 2 \"The project has no attribute"));
}

// Each pass starts the module with just a version line, then releases the client's interfaces
// before unloading it, so no reference into the module remains and the next start begins afresh.
TEST_F(Slots, TheVersionIsAnsweredAsConfigured) {
  for (int version : {20071100, 20090299, 20090300, 20131100}) {
    start("version " + std::to_string(version) + "\n");
    int answer = 0;
    // getVersion answers through its out parameter; the HRESULT only says whether the COM call
    // itself worked.
    ASSERT_EQ(S_OK, client.kelvra->getVersion(&answer));
    EXPECT_EQ(version, answer);
    EXPECT_TRUE(contains(logText(), "getVersion() = " + std::to_string(version) + "\n"));
    client.release();
    ASSERT_EQ(RTNORM, hcHostUnloadModule(L"KelvComSrv.arx"));
  }
}

// The module is loaded without start(), so no project is open. The file name reads as empty text
// with success, while project list reads give result 4.
TEST_F(Slots, WithoutAProjectTheFileNameIsEmptyAndCommandsFail) {
  ASSERT_EQ(RTNORM, hcHostLoadModule(L"KelvComSrv.arx"));
  ASSERT_EQ("", client.bind());
  EXPECT_EQ("", read("", "/dwg/epjfilename"));
  EXPECT_EQ("error 4", read("", "Count(/Project/Heating/System)"));
  std::string id = "unchanged";
  EXPECT_EQ(4, client.createPart(kRadiator, id));
  // A failed createPart still clears the caller's id instead of leaving "unchanged".
  EXPECT_EQ("", id);
  EXPECT_EQ("No Kelvra project is open.", client.lastError());
}

TEST_F(Slots, ACreatedRadiatorIsAPartOfTheDrawingWithItsAttributes) {
  start(kProject);
  const std::string id = create(kRadiator);
  ASSERT_FALSE(id.empty());
  const struct {
    // The connections are derived from the command. Connection[0] lies at the part's position
    // facing against its direction, giving -1 0 0. Connection[1] lies Width along the direction:
    // 1000 + 600 = 1600 at y 2000. ConnectedTo is "0" while an end is free.
    const char* path;
    const char* value;
  } rows[] = {
      {"/Part/Type/Define", "EWAPART_RADIATOR"},
      {"/Part/System/ID", "3"},
      {"/Part/ZANClass/Name", "hRadiatorType"},
      {"/Part/Usercode", "R1"},
      {"/Part/P_Heating/W", "812.500000"},
      {"/Part/Inlet/ID", "1"},
      {"/Part/Position/WCS", "1000.000000 2000.000000 0.000000"},
      {"Count(/Part/Connection)", "2"},
      {"/Part/Connection[0]/Position/WCS", "1000.000000 2000.000000 0.000000"},
      {"/Part/Connection[0]/Direction/WCS", "-1.000000 0.000000 0.000000"},
      {"/Part/Connection[1]/Position/WCS", "1600.000000 2000.000000 0.000000"},
      {"/Part/Connection[1]/Normal/WCS", "0.000000 0.000000 1.000000"},
      {"/Part/Connection[1]/ConnectedTo", "0"},
      {"/Part/NoSuchThing", "error 2"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.value, read(id, row.path)) << row.path;
  // A part id the drawing does not hold gives result 3.
  EXPECT_EQ("error 3", read("FFFF", "/Part/System/ID"));

  double width = 0, x = 0, y = 0, z = 0;
  int result = -1;
  // The typed getters convert the attribute text: "600" comes back as 600.0 and a WCS text as
  // three doubles, each with its own result.
  ASSERT_EQ(S_OK, client.kelvra->getPartAttDouble(Bstr(id), Bstr("/Part/Width"), &width, &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(600.0, width);
  ASSERT_EQ(S_OK, client.kelvra->getPartAttPoint(Bstr(id), Bstr("/Part/Connection[1]/Position/WCS"),
                                                 &x, &y, &z, &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(1600.0, x);
  EXPECT_EQ(2000.0, y);

  const std::string drawing = dump();
  // In the dump a part line shows layer "0", color 256, the type and the vectors with trailing
  // zeros dropped; its properties follow, indented further.
  EXPECT_TRUE(contains(drawing, "  part " + id +
                                    " layer \"0\" color 256 type \"EWAPART_RADIATOR\" "
                                    "at (1000,2000,0) direction (1,0,0) normal (0,0,1)\n"))
      << drawing;
  EXPECT_TRUE(contains(drawing, "    property \"/Part/System/ID\" \"3\"\n"));
  // createPart's log line records the whole command text and the new id.
  EXPECT_TRUE(
      contains(logText(), "createPart(\"" + std::string(kRadiator) + "\") = 0 \"" + id + "\"\n"));
}

TEST_F(Slots, PipesAndStubsJoinTheirPartsConnections) {
  start(kProject);
  const std::string radiator = create(kRadiator);
  // The first end names the radiator and sits at its Connection[0] position, so both parts record
  // each other. The pipe's direction runs from the first end to the second: 975 - 1000 is negative
  // along x, giving -1 0 0.
  const std::string pipe1 = create(pipe(to(radiator) + at("1000 2000 0"), at("975 2000 0")));
  EXPECT_EQ(pipe1, read(radiator, "/Part/Connection[0]/ConnectedTo"));
  EXPECT_EQ(radiator, read(pipe1, "/Part/Connection[0]/ConnectedTo"));
  EXPECT_EQ("-1.000000 0.000000 0.000000", read(pipe1, "/Part/Direction/WCS"));
  // The free end gets an open-end part.
  const std::string end = read(pipe1, "/Part/Connection[1]/ConnectedTo");
  EXPECT_EQ("EWAPART_OPENEND", read(end, "/Part/Type/Define"));
  EXPECT_EQ("975.000000 2000.000000 0.000000", read(end, "/Part/Position/WCS"));

  // Passing true routes the command to createConnectionStub. Its two connections at x 954.5 and
  // 955.5 put the stub's position at their midpoint, 955 1950 0.
  const std::string stub = create(
      "<CreateConnectionStub><Function><Name>NBranch</Name></Function><System><ID>3</ID><Type>"
      "<ID>20</ID></Type></System><CustomPartType>Custom T-branch</CustomPartType><Connections>"
      "<Connection><Position><WCS>954.500000 1950.000000 0.000000</WCS></Position><Direction>"
      "<WCS>-1.000000 0.000000 0.000000</WCS></Direction><Normal><WCS>0.000000 0.000000 "
      "1.000000</WCS></Normal><Shape><ID>0</ID></Shape><Diameter>15</Diameter></Connection>"
      "<Connection><Position><WCS>955.500000 1950.000000 0.000000</WCS></Position><Direction>"
      "<WCS>1.000000 0.000000 0.000000</WCS></Direction><Normal><WCS>0.000000 0.000000 "
      "1.000000</WCS></Normal><Shape><ID>0</ID></Shape><Diameter>15</Diameter></Connection>"
      "</Connections></CreateConnectionStub>",
      true);
  EXPECT_EQ("EWAPART_CONNECTIONSTUB", read(stub, "/Part/Type/Define"));
  EXPECT_EQ("955.000000 1950.000000 0.000000", read(stub, "/Part/Position/WCS"));
  EXPECT_EQ("15", read(stub, "/Part/Connection[1]/Diameter"));
  EXPECT_EQ("Custom T-branch", read(stub, "/Part/CustomPartType"));
  // Two pipes at the stub's centre take its two connections, a third makes
  // a branch there.
  const std::string pipe2 = create(pipe(to(stub) + at("955 1950 0"), at("950 1950 0")));
  const std::string pipe3 = create(pipe(to(stub) + at("955 1950 0"), at("960 1950 0")));
  EXPECT_EQ(pipe2, read(stub, "/Part/Connection[0]/ConnectedTo"));
  EXPECT_EQ(pipe3, read(stub, "/Part/Connection[1]/ConnectedTo"));
  // The second end names pipe3 at 957, a point between pipe3's ends at 955 and 960. This gives
  // pipe3 a third connection, and the open end of pipe1 gains a second one.
  const std::string pipe4 = create(pipe(to(end), to(pipe3) + at("957 1950 0")));
  EXPECT_EQ("3", read(pipe3, "Count(/Part/Connection)"));
  EXPECT_EQ(pipe4, read(pipe3, "/Part/Connection[2]/ConnectedTo"));
  EXPECT_EQ(pipe4, read(end, "/Part/Connection[1]/ConnectedTo"));

  std::string id;
  // The radiator is named without at(), which result 1 rejects. The pipe factory leaves the second
  // Connection empty.
  EXPECT_EQ(1, client.createPart(pipe(to(radiator), ""), id));
  EXPECT_EQ("A pipe end needs a part or a position.", client.lastError());
  EXPECT_EQ(3, client.createPart(pipe(to("ABCDEF"), at("0 0 0")), id));
}

// MovePart maps the From frame onto the To frame. The radiator goes from 1000 2000 0 to the origin
// and turns from x to y, so Connection[1], 600 along the direction, ends at 0 600 0.
TEST_F(Slots, MovedAndErasedPartsChangeInTheDrawing) {
  start(kProject);
  const std::string radiator = create(kRadiator);
  const std::string pipe1 = create(pipe(to(radiator), at("1500 2000 0")));
  EXPECT_EQ(0,
            client.command(client.kelvra, &IKelvra200805::movePart,
                           "<MovePart><PartList>" + radiator +
                               "</PartList><FromPosition>"
                               "<Position><WCS>1000 2000 0</WCS></Position><Direction><WCS>1 0 0"
                               "</WCS></Direction><Normal><WCS>0 0 1</WCS></Normal></FromPosition>"
                               "<ToPosition><Position><WCS>0 0 0</WCS></Position><Direction><WCS>"
                               "0 1 0</WCS></Direction><Normal><WCS>0 0 1</WCS></Normal>"
                               "</ToPosition></MovePart>"));
  EXPECT_EQ("0.000000 0.000000 0.000000", read(radiator, "/Part/Position/WCS"));
  EXPECT_EQ("0.000000 1.000000 0.000000", read(radiator, "/Part/Direction/WCS"));
  EXPECT_EQ("0.000000 600.000000 0.000000", read(radiator, "/Part/Connection[1]/Position/WCS"));

  // Erasing frees the pipe end that was joined to the radiator (ConnectedTo back to "0") and drops
  // the part's line from the dump.
  EXPECT_EQ(0, client.command(client.kelvra, &IKelvra200805::erasePart,
                              "<ErasePart><PartList>" + radiator + "</PartList></ErasePart>"));
  EXPECT_EQ("error 3", read(radiator, "/Part/System/ID"));
  EXPECT_EQ("0", read(pipe1, "/Part/Connection[0]/ConnectedTo"));
  EXPECT_FALSE(contains(dump(), "part " + radiator + " "));
  // A second erase of the same id fails with 3, and the log keeps the message.
  EXPECT_EQ(3, client.command(client.kelvra, &IKelvra200805::erasePart,
                              "<ErasePart><PartList>" + radiator + "</PartList></ErasePart>"));
  EXPECT_TRUE(contains(logText(), "erasePart(\"<ErasePart><PartList>" + radiator +
                                      "</PartList></ErasePart>\") = 3 \"There is no part"));
}

TEST_F(Slots, BinaryVariablesAreFilledInChunksAndRecordedWhenFreed) {
  start(kProject);
  std::string bytes(25000, '\0'), hex;
  // A byte pattern that wraps every 256 values through the char cast, so each chunk carries varied
  // data.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  int result = -1;
  ASSERT_EQ(S_OK, client.kelvra->setBinVariableSize(0, 25000, &result));
  EXPECT_EQ(0, result);
  // Chunks of 10240 bytes sent as hexadecimal text at offsets 0, 10240 and 20480. The last chunk
  // holds 25000 - 20480 = 4520 bytes, the 9040 digits the log line shows.
  for (int offset = 0; offset < 25000; offset += 10240) {
    std::string chunk;
    for (int i = offset; i < std::min(25000, offset + 10240); ++i) {
      char two[3];
      std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
      chunk += two;
    }
    ASSERT_EQ(S_OK, client.kelvra->setBinVariableData(0, offset, Bstr(chunk), &result));
    EXPECT_EQ(0, result) << client.lastError();
  }
  // Two bytes at offset 24999 would pass the 25000-byte size, so the server refuses with 1.
  ASSERT_EQ(S_OK, client.kelvra->setBinVariableData(0, 24999, Bstr("0A0B"), &result));
  EXPECT_EQ(1, result);
  ASSERT_EQ(S_OK, client.kelvra->setBinVariableData(0, 0, Bstr("XY"), &result));
  EXPECT_EQ(1, result);
  EXPECT_EQ("The data is not hexadecimal.", client.lastError());
  // Freeing writes the variable's bytes to a file named after the log, and the test compares it
  // with the bytes that were sent.
  ASSERT_EQ(S_OK, client.kelvra->freeBinVariable(0, &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(bytes, readFile(log + L".binvar0-1.bin"));
  // Variable 0 is already freed, so a second free answers 6.
  ASSERT_EQ(S_OK, client.kelvra->freeBinVariable(0, &result));
  EXPECT_EQ(6, result);
  // Neither a negative size nor 0x7FFFFFFF is accepted.
  for (int size : {-1, 0x7FFFFFFF}) {
    ASSERT_EQ(S_OK, client.kelvra->setBinVariableSize(1, size, &result));
    EXPECT_EQ(1, result) << size;
  }
  const std::string text = logText();
  EXPECT_TRUE(contains(text, "setBinVariableSize(0, 25000) = 0\n"));
  EXPECT_TRUE(contains(text, "setBinVariableData(0, 20480, 9040 hexadecimal digits) = 0\n"));
  EXPECT_TRUE(
      contains(text, "freeBinVariable(0) = 0 25000 bytes in " + narrow(log) + ".binvar0-1.bin\n"));
}

TEST_F(Slots, ProductDataJoinsTheProjectOnce) {
  start(kProject);
  const std::string file = narrow(project);
  const std::string add =
      "<ManageProductData><Function><Name>Add</Name></Function><ZAN><Filename>" + file +
      "</Filename></ZAN><ZANClass><Name>hRadiatorType</Name></ZANClass><Usercode>R1</Usercode>"
      "<Productfamilykey>TALVO-22</Productfamilykey><Productkey>TALVO-22-600</Productkey>"
      "</ManageProductData>";
  auto manage = [&](const std::string& text) {
    return client.command(client.kelvra, &IKelvra200805::manageProductData, text);
  };
  // Adding the same product twice leaves one entry. The read rows show Productfamilykey stored as
  // ProductKey and Productkey as ProductCode.
  EXPECT_EQ(0, manage(add));
  EXPECT_EQ(0, manage(add));
  EXPECT_EQ("1", read("", "Count(/Project/ZANClass[hRadiatorType]/Part)"));
  EXPECT_EQ("TALVO-22", read("", "/Project/ZANClass[hRadiatorType]/Part[0]/ProductKey"));
  EXPECT_EQ("TALVO-22-600", read("", "/Project/ZANClass[hRadiatorType]/Part[0]/ProductCode"));
  // A pipe series is added after CU, so it answers as PipeSerie[1].
  EXPECT_EQ(0, manage("<ManageProductData><Function><Name>Add</Name></Function><ZANClass><Name>"
                      "hPipeSerieType</Name></ZANClass><Serie><ID>PEX</ID></Serie>"
                      "</ManageProductData>"));
  EXPECT_EQ("PEX", read("", "/Project/Piping/PipeSerie[1]/ID"));

  EXPECT_EQ(1, manage("<ManageProductData><Function><Name>Add</Name></Function><ZAN><Filename>"
                      "C:\\no\\such.db</Filename></ZAN><ZANClass><Name>hRadiatorType</Name>"
                      "</ZANClass></ManageProductData>"));
  EXPECT_EQ("The product file C:\\no\\such.db cannot be read.", client.lastError());
  // The product data names binary variable 0, which this test never sized, and gets 6.
  EXPECT_EQ(6, manage("<ManageProductData><Function><Name>Add</Name></Function><ZAN><binvar>0"
                      "</binvar></ZAN><ZANClass><Name>hRadiatorType</Name></ZANClass>"
                      "</ManageProductData>"));
  // A command text cut off mid-tag is refused with 1.
  EXPECT_EQ(1, manage("<ManageProductData><Function><Name>Add</Name></Function"));
  EXPECT_TRUE(contains(logText(), "manageProductData(\"" + add + "\") = 0\n"));
}

TEST_F(Slots, ScriptedFailuresAnswerTheirResultOrFailTheCall) {
  // Each script line is "fail", a slot name, optionally "#n", then either a result and message or
  // "com". The rows below show "#2" hitting only the second call, and "com" making the COM call
  // itself fail.
  start(
      "fail createPart 5 Unknown part type.\n"
      "fail setBinVariableSize#2 7 Out of memory.\n"
      "fail selectProduct com\n");
  std::string id = "unchanged";
  EXPECT_EQ(5, client.createPart(kRadiator, id));
  EXPECT_EQ("", id);
  EXPECT_EQ("Unknown part type.", client.lastError());
  int results[3];
  for (int& result : results) ASSERT_EQ(S_OK, client.kelvra->setBinVariableSize(0, 10, &result));
  EXPECT_EQ(0, results[0]);
  EXPECT_EQ(7, results[1]);
  EXPECT_EQ(0, results[2]);
  // A failed COM call makes Client::command answer -2, and the log marks it "COM failure
  // (scripted)".
  EXPECT_EQ(-2, client.command(client.kelvra201011, &IKelvra201011::selectProduct, "<Select/>"));
  const std::string text = logText();
  EXPECT_TRUE(contains(text, "= 5 \"Unknown part type.\" (scripted)\n"));
  EXPECT_TRUE(contains(text, "setBinVariableSize(0, 10) = 7 \"Out of memory.\" (scripted)\n"));
  EXPECT_TRUE(contains(text, "selectProduct(\"<Select/>\") = COM failure (scripted)\n"));
}

TEST_F(Slots, TextsPassWholeAndEveryCallIsRecorded) {
  start(kProject);
  const std::string radiator = create(kRadiator);
  const std::string longText(300, 'x');
  // A 300-character value is stored and read back whole.
  EXPECT_EQ(0, client.setPartAtt(radiator.c_str(), "/Part/Package/PartList", longText.c_str()));
  EXPECT_EQ(longText, read(radiator, "/Part/Package/PartList"));
  EXPECT_EQ(longText, read(radiator, "/part/package/partlist"));  // paths ignore case
  // A null part id addresses the project.
  EXPECT_EQ(0, client.setPartAtt(nullptr, "/dwg/flag/noPrjFileAccessCheck", "1"));
  EXPECT_EQ("1", read("", "/dwg/flag/noPrjFileAccessCheck"));
  int result = -1;
  ASSERT_EQ(S_OK,
            client.kelvra->setPartAttDouble(Bstr(radiator), Bstr("/Part/Width"), 2.5, &result));
  // A double attribute is written back as text with six decimals.
  EXPECT_EQ("2.500000", read(radiator, "/Part/Width"));
  ASSERT_EQ(S_OK, client.kelvra->setPartAttPoint(Bstr(radiator), Bstr("/Part/Position/WCS"), 1, 2,
                                                 3, &result));
  EXPECT_EQ("1.000000 2.000000 3.000000", read(radiator, "/Part/Position/WCS"));
  BSTR answer = nullptr;
  ASSERT_EQ(S_OK, client.kelvra->selectPart(Bstr("<Select/>"), &answer, &result));
  // Each BSTR answer is freed after the call; its content is not checked here.
  SysFreeString(answer);
  ASSERT_EQ(S_OK, client.kelvra201011->manageCalculationDatabase(Bstr("<Db/>"), &answer, &result));
  SysFreeString(answer);
  // Client::bind does not check the query for the calculation interface, and command answers -1
  // when that interface pointer is null.
  EXPECT_EQ(0, client.command(client.calculation, &IKelvraCalculation::calculate, "<Calc/>"));
  // reserved17 is a slot the server answers with E_NOTIMPL.
  EXPECT_EQ(E_NOTIMPL, client.kelvra->reserved17());

  const std::string text = logText();
  for (const char* line :
       {"setPartAtt(\"\", \"/dwg/flag/noPrjFileAccessCheck\", \"1\") = 0\n", "setPartAttDouble(\"",
        "setPartAttPoint(\"", "selectPart(\"<Select/>\") = 0\n",
        "manageCalculationDatabase(\"<Db/>\") = 0\n", "calculate(\"<Calc/>\") = 0\n"})
    EXPECT_TRUE(contains(text, line)) << line;
}

}  // namespace
