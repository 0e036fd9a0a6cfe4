// Commands, acedCommandS with INSERT, selection sets, system variables,
// coordinates, services and the command line.
#include <cmath>

#include "hc_test_fixture.h"

namespace {

// Counts handler runs for the whole test binary; SetUp sets it back to zero, so each test's
// expected total starts from nothing.
int g_runs = 0;
void countRun() { ++g_runs; }
// Adds 100 when the nested COUNT is refused with RTERROR and 1 otherwise. A total of 100 means
// COUNT never ran; a total of 2 would mean the nested run was allowed and counted once itself.
void runNested() { g_runs += hcHostRunCommand(L"COUNT") == RTERROR ? 100 : 1; }

// Finds the command stack in the system registry under its key and casts the stored object to
// AcEdCommandStack.
AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

class CommandTest : public HostTest {
 protected:
  void SetUp() override {
    // The base setup runs first, and the counter is reset after it.
    HostTest::SetUp();
    g_runs = 0;
  }
  // A block "B" with one line.
  static AcDbObjectId addBlock() {
    // Hides HostTest::addBlock with a fixed block "B" holding one line from (0,0,0) to (1,0,0), so
    // every INSERT test has the same geometry to place.
    AcDbObjectId id = HostTest::addBlock(L"B");
    addToBlock(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    return id;
  }
};

TEST_F(CommandTest, ACommandRunsUnderItsNames) {
  // Registers one handler under a global name and a local name in the group VARN_CMDS.
  ASSERT_EQ(Acad::eOk, commandStack()->addCommand(L"VARN_CMDS", L"VarnoTalvo", L"VarnoHeliovant",
                                                  ACRX_CMD::kModal, countRun));
  // The global name differs only in case, yet it is refused as a duplicate, so registered names
  // compare without regard to case.
  EXPECT_EQ(Acad::eDuplicateKey, commandStack()->addCommand(L"VARN_CMDS", L"VARNOTALVO", L"X",
                                                            ACRX_CMD::kModal, countRun));
  // A command without a handler is refused before anything is registered.
  EXPECT_EQ(Acad::eInvalidInput,
            commandStack()->addCommand(L"G", L"NoHandler", L"N", ACRX_CMD::kModal, nullptr));
  EXPECT_TRUE(commandStack()->hasGlobalCommand(L"VarnoTalvo"));
  EXPECT_TRUE(commandStack()->hasLocalCommand(L"VarnoHeliovant"));

  // Each typed name and the result it must give. Either name runs in any case. A leading
  // underscore selects the global name only, so "_VarnoHeliovant" fails. Three rows succeed, which
  // gives the count of 3 below.
  struct {
    const ACHAR* typed;
    int result;
  } rows[] = {
      {L"VarnoTalvo", RTNORM},       {L"varnoheliovant", RTNORM}, {L"_VarnoTalvo", RTNORM},
      {L"_VarnoHeliovant", RTERROR}, {L"Nothing", RTERROR},
  };
  for (const auto& row : rows) EXPECT_EQ(row.result, hcHostRunCommand(row.typed)) << row.typed;
  EXPECT_EQ(3, g_runs);
  EXPECT_TRUE(contains(output, L"Unknown command \"Nothing\"."));

  // Removing the group drops both of its names, so the global name no longer runs and a second
  // removal reports eKeyNotFound.
  EXPECT_EQ(Acad::eOk, commandStack()->removeGroup(L"VARN_CMDS"));
  EXPECT_FALSE(commandStack()->hasGroup(L"VARN_CMDS"));
  EXPECT_EQ(RTERROR, hcHostRunCommand(L"VarnoTalvo"));
  EXPECT_EQ(Acad::eKeyNotFound, commandStack()->removeGroup(L"VARN_CMDS"));
}

TEST_F(CommandTest, AModalCommandDoesNotRunInsideAnother) {
  // Both commands are modal. OUTER's handler tries to run COUNT while OUTER itself is still
  // running.
  commandStack()->addCommand(L"G", L"COUNT", L"COUNT", ACRX_CMD::kModal, countRun);
  commandStack()->addCommand(L"G", L"OUTER", L"OUTER", ACRX_CMD::kModal, runNested);
  // OUTER itself still succeeds even though its nested call fails.
  EXPECT_EQ(RTNORM, hcHostRunCommand(L"OUTER"));
  EXPECT_EQ(100, g_runs);  // the nested run was refused
}

TEST_F(CommandTest, TheCommandLineRunsCommandsFromTheScript) {
  commandStack()->addCommand(L"G", L"COUNT", L"ZAEHLEN", ACRX_CMD::kModal, countRun);
  // The script has a command line, a "#" comment line, an empty line and a CRLF-ended line. Only
  // the two command lines run, and the local name "zaehlen" matches in lower case.
  hcHostSetScriptText(L"COUNT\n# a comment\n\nzaehlen\r\n");
  EXPECT_EQ(2, hcHostRunCommandLine());
  EXPECT_EQ(2, g_runs);
  // Each line that runs is echoed after a "Command: " prompt, as it was typed.
  EXPECT_TRUE(contains(output, L"\nCommand: COUNT\n"));
  EXPECT_TRUE(contains(output, L"\nCommand: zaehlen\n"));
}

TEST_F(CommandTest, InsertPlacesABlockReferenceWithItsAnswers) {
  addBlock();
  ads_point at = {10, 20, 0};
  // The answers follow INSERT's prompts in order: block name, insertion point, X scale, Y scale,
  // then rotation. The rotation is given as a text in degrees and is stored in radians, so 90
  // becomes acos(0), about 1.5707963.
  ASSERT_EQ(RTNORM, acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"B", RTPOINT, at, RTREAL, 2.0, RTREAL,
                                 3.0, RTSTR, L"90.000000", RTNONE));
  ads_name last;
  // "L" selects the last entity placed, which is the single new block reference.
  ASSERT_EQ(RTNORM, acedSSGet(L"L", nullptr, nullptr, nullptr, last));
  Adesk::Int32 length = 0;
  ASSERT_EQ(RTNORM, acedSSLength(last, &length));
  ASSERT_EQ(1, length);
  ads_name entity;
  ASSERT_EQ(RTNORM, acedSSName(last, 0, entity));
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, entity));
  // Once the set is freed its name no longer refers to a set, so asking its length fails.
  EXPECT_EQ(RTNORM, acedSSFree(last));
  EXPECT_EQ(RTERROR, acedSSLength(last, &length));

  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(reference, id, AcDb::kForRead));
  EXPECT_EQ(AcGePoint3d(10, 20, 0), reference->position());
  EXPECT_EQ(2, reference->scaleFactors().sx);
  EXPECT_EQ(3, reference->scaleFactors().sy);
  EXPECT_NEAR(std::acos(0.0), reference->rotation(), 1e-12);
  reference->close();
  // The command and each prompt are echoed together with the answer given.
  EXPECT_TRUE(contains(output, L"Command: _.INSERT\nEnter block name: B\n"));
}

TEST_F(CommandTest, InsertGivesTheReferenceTheBlocksAttributes) {
  // The definition sits at (1,0,0) in the block, with default text "none", tag CODE and prompt
  // "Product code".
  addToBlock(addBlock(),
             new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), L"none", L"CODE", L"Product code"));

  ads_point at = {10, 0, 0};
  // With the insertion point (10,0,0) and scale 2, the definition's (1,0,0) maps to 10 + 2*1 = 12,
  // which gives the attribute's (12,0,0).
  ASSERT_EQ(RTNORM, acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"B", RTPOINT, at, RTREAL, 2.0, RTREAL,
                                 2.0, RTREAL, 0.0, RTNONE));
  const std::wstring space = modelSpace();
  EXPECT_TRUE(contains(space, L"tag \"CODE\" text \"none\" at (12,0,0)\n")) << space;
  // The definition in block "B" keeps its own position (1,0,0); only the new attribute is moved.
  EXPECT_TRUE(
      contains(hcDumpText(db()), L"tag \"CODE\" prompt \"Product code\" text \"none\" at (1,0,0)"));
}

TEST_F(CommandTest, InsertPausesForTheCommandLine) {
  addBlock();
  // Each "\\" answer pauses and reads one script line. "4,5" becomes the point (4,5,0), and "30"
  // becomes the rotation 30 degrees, which is 0.5235987756 radians.
  hcHostSetScriptText(L"4,5\n30\n");
  ASSERT_EQ(RTNORM, acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"B", RTSTR, L"\\", RTREAL, 1.0, RTREAL,
                                 1.0, RTSTR, L"\\", RTNONE));
  EXPECT_TRUE(
      contains(modelSpace(), L"block \"B\" at (4,5,0) scale (1,1,1) rotation 0.5235987756"));
}

TEST_F(CommandTest, InsertFailsOrCancelsWithoutPlacingAnything) {
  addBlock();
  ads_point at = {0, 0, 0};
  // An unknown block name fails with RTERROR. A pause with no script line left cancels with RTCAN.
  // An unknown command fails with RTERROR. None of the three leaves an entity, so model space
  // stays empty and there is no last entity to select.
  EXPECT_EQ(RTERROR, acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"NoBlock", RTPOINT, at, RTNONE));
  EXPECT_EQ(RTCAN,
            acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"B", RTSTR, L"\\", RTNONE));  // no input
  EXPECT_EQ(RTERROR, acedCommandS(RTSTR, L"_.NOSUCHCOMMAND", RTNONE));
  EXPECT_EQ(L"", modelSpace());
  ads_name last;
  EXPECT_EQ(RTERROR, acedSSGet(L"L", nullptr, nullptr, nullptr, last));
}

TEST_F(CommandTest, CmdEchoZeroKeepsACommandQuiet) {
  addBlock();
  resbuf value;
  value.restype = RTSHORT;
  value.resval.rint = 0;
  // CMDECHO holds a short, so the value is passed as RTSHORT.
  ASSERT_EQ(RTNORM, acedSetVar(L"CMDECHO", &value));
  ads_point at = {0, 0, 0};
  // Output is cleared after setup, so only the command's own text is checked; with echo off
  // nothing at all is printed.
  output.clear();
  ASSERT_EQ(RTNORM, acedCommandS(RTSTR, L"_.INSERT", RTSTR, L"B", RTPOINT, at, RTREAL, 1.0, RTREAL,
                                 1.0, RTREAL, 0.0, RTNONE));
  EXPECT_EQ(L"", output);
}

TEST_F(CommandTest, SystemVariablesReadAndWrite) {
  resbuf value;
  // CVPORT reads as the short 2.
  ASSERT_EQ(RTNORM, acedGetVar(L"CVPORT", &value));
  EXPECT_EQ(RTSHORT, value.restype);
  EXPECT_EQ(2, value.resval.rint);
  value.resval.rint = 1;
  // The name is written in lower case and read back in upper case, so system variable names ignore
  // case.
  ASSERT_EQ(RTNORM, acedSetVar(L"ucsfollow", &value));
  ASSERT_EQ(RTNORM, acedGetVar(L"UCSFOLLOW", &value));
  EXPECT_EQ(1, value.resval.rint);

  // UCSXDIR is a 3D point; with the default world UCS its X component is 1.
  ASSERT_EQ(RTNORM, acedGetVar(L"UCSXDIR", &value));
  EXPECT_EQ(RT3DPOINT, value.restype);
  EXPECT_EQ(1, value.resval.rpoint[0]);
  EXPECT_EQ(RTERROR, acedSetVar(L"UCSXDIR", &value));  // read only
  EXPECT_EQ(RTERROR, acedGetVar(L"NOSUCHVAR", &value));
  value.restype = RTSTR;
  value.resval.rstring = const_cast<ACHAR*>(L"1");
  // A string is refused where the variable holds a short.
  EXPECT_EQ(RTERROR, acedSetVar(L"CMDECHO", &value));
}

TEST_F(CommandTest, TheUcsMovesTypedPointsAndTranslations) {
  // A UCS at (100,0,0) turned by 90 degrees: its X axis is the world Y.
  AcGeMatrix3d ucs;
  // The origin is (100,0,0), the X axis is world Y, the Y axis is world -X and Z stays Z.
  ucs.setCoordSystem(AcGePoint3d(100, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis,
                     AcGeVector3d::kZAxis);
  ASSERT_EQ(Acad::eOk, acedSetCurrentUCS(ucs));
  AcGeMatrix3d bad;
  // Making the X axis length 2 gives a matrix that is refused, and the current UCS stays as set,
  // as the read below shows.
  bad.entry[0][0] = 2;
  EXPECT_EQ(Acad::eInvalidInput, acedSetCurrentUCS(bad));
  AcGeMatrix3d read;
  acedGetCurrentUCS(read);
  EXPECT_EQ(ucs, read);

  resbuf wcs, ucsCode;
  wcs.restype = ucsCode.restype = RTSHORT;
  wcs.resval.rint = 0;
  ucsCode.resval.rint = 1;
  ads_point in = {1, 0, 0}, out;
  // As a point, UCS (1,0,0) maps to the origin plus one X axis, so (100,0,0) + (0,1,0) =
  // (100,1,0).
  ASSERT_EQ(RTNORM, acedTrans(in, &ucsCode, &wcs, 0, out));
  EXPECT_NEAR(100, out[0], 1e-12);
  EXPECT_NEAR(1, out[1], 1e-12);
  // With the displacement flag set the origin is ignored, so (1,0,0) maps to (0,1,0).
  ASSERT_EQ(RTNORM, acedTrans(in, &ucsCode, &wcs, 1, out));  // a vector
  EXPECT_NEAR(0, out[0], 1e-12);
  EXPECT_NEAR(1, out[1], 1e-12);
  ads_point back;
  // The reverse translation of the vector brings world (0,1,0) back to UCS (1,0,0).
  ASSERT_EQ(RTNORM, acedTrans(out, &wcs, &ucsCode, 1, back));
  EXPECT_NEAR(1, back[0], 1e-12);
  // The database's UCSXDIR follows the UCS set through acedSetCurrentUCS.
  EXPECT_EQ(AcGeVector3d::kYAxis, db()->ucsxdir());
}

TEST_F(CommandTest, ServicesAndTheLinkerLiveInTheSystemRegistry) {
  AcRxObject* service = acrxRegisterService(L"VARN");
  ASSERT_NE(nullptr, service);
  // Registering the same name a second time returns the existing service object.
  EXPECT_EQ(service, acrxRegisterService(L"VARN"));
  AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(L"ServiceDictionary"));
  ASSERT_NE(nullptr, services);
  // remove hands the object back to the caller, who deletes it.
  AcRxObject* removed = services->remove(L"VARN");
  EXPECT_EQ(service, removed);
  delete removed;
  EXPECT_FALSE(services->has(L"VARN"));
  EXPECT_NE(nullptr, AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker")));
  // The cast checks the real class, so the service dictionary is not taken for the linker.
  EXPECT_EQ(nullptr, AcRxDynamicLinker::cast(services));
  // Unknown application ids are refused.
  int notAModule = 0;
  EXPECT_FALSE(acrxUnlockApplication(&notAModule));
}

TEST_F(CommandTest, ModulesThatCannotBeLoadedAreReported) {
  // A missing file sets the Windows last error to ERROR_MOD_NOT_FOUND and prints a message naming
  // the file.
  EXPECT_EQ(RTERROR, acedArxLoad(L"NoSuchModule.arx"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  EXPECT_TRUE(contains(output, L"Cannot load \"NoSuchModule.arx\""));
  // kernel32.dll loads, but it exports no acrxEntryPoint, so it is rejected.
  EXPECT_EQ(RTERROR, acedArxLoad(L"kernel32.dll"));  // no entry point
  EXPECT_TRUE(contains(output, L"no acrxEntryPoint"));
}

TEST_F(CommandTest, PrintfPrintsTheFormattedText) {
  // The return value is the number of characters written. "TALVO: 5%" is 9 characters, with "%%"
  // giving one percent sign.
  EXPECT_EQ(9, acutPrintf(L"%s: %d%%", L"TALVO", 5));
  EXPECT_EQ(L"TALVO: 5%", output);
}

TEST_F(CommandTest, TheMainWindowIsAWindow) {
  HWND window = adsw_acadMainWnd();
  ASSERT_NE(nullptr, window);
  // Repeated calls give the same handle.
  EXPECT_EQ(window, adsw_acadMainWnd());
  EnableWindow(window, FALSE);
  EXPECT_FALSE(IsWindowEnabled(window));
  // The window is enabled again so later tests find it as before.
  EnableWindow(window, TRUE);
}

TEST(HostRelease, TheSessionAnswersItsRelease) {
  // Releases 18 to 20 start with result 0. The major version answered is the one given, and the
  // minor version is always 0.
  for (int release : {18, 19, 20}) {
    ASSERT_EQ(0, hcHostStart(release));
    EXPECT_EQ(release, acdbHostApplicationServices()->releaseMajorVersion());
    EXPECT_EQ(0, acdbHostApplicationServices()->releaseMinorVersion());
  }
  // Release 21 is refused with -1.
  EXPECT_EQ(-1, hcHostStart(21));
  hcHostStop();
}

TEST(CommandLine, TypedLinesBecomeAnswers) {
  // A point is two or three comma-separated numbers, with Z defaulting to 0. Spaces around the
  // numbers and exponents are allowed. A "drag " prefix makes a drag answer. Four numbers, an
  // empty field, a bare "drag" or any other word is a word. An empty or blank line is Enter.
  // Answers that are not points carry the default point.
  struct {
    const ACHAR* line;
    HcAnswer::Kind kind;
    AcGePoint3d point;
  } rows[] = {
      {L"1,2", HcAnswer::kPoint, AcGePoint3d(1, 2, 0)},
      {L" 1.5, -2 ,3e1 ", HcAnswer::kPoint, AcGePoint3d(1.5, -2, 30)},
      {L"drag 4,5,6", HcAnswer::kDrag, AcGePoint3d(4, 5, 6)},
      {L"1,2,3,4", HcAnswer::kWord, AcGePoint3d()},
      {L"1,,2", HcAnswer::kWord, AcGePoint3d()},
      {L"drag", HcAnswer::kWord, AcGePoint3d()},
      {L"Direction", HcAnswer::kWord, AcGePoint3d()},
      {L"", HcAnswer::kEnter, AcGePoint3d()},
      {L"  ", HcAnswer::kEnter, AcGePoint3d()},
      {L"*Cancel*", HcAnswer::kCancel, AcGePoint3d()},
      {L"^C", HcAnswer::kCancel, AcGePoint3d()},
  };
  for (const auto& row : rows) {
    HcAnswer answer = HcCommandLine::parse(row.line);
    EXPECT_EQ(row.kind, answer.kind) << row.line;
    EXPECT_EQ(row.point, answer.point) << row.line;
  }
}

TEST(CommandLine, KeywordsMatchWholeOrByAUniquePrefix) {
  // Keywords are separated by spaces and numbered from 1. A typed word matches a whole keyword or
  // a unique prefix, ignoring case.
  const std::wstring keywords = L"Direction Delete Base ";
  EXPECT_EQ(1, hcMatchKeyword(keywords, L"direction"));
  // "DEL" matches only Delete, because Direction does not begin with it.
  EXPECT_EQ(2, hcMatchKeyword(keywords, L"DEL"));
  EXPECT_EQ(3, hcMatchKeyword(keywords, L"b"));
  EXPECT_EQ(0, hcMatchKeyword(keywords, L"D"));  // two keywords begin with D
  EXPECT_EQ(0, hcMatchKeyword(keywords, L"X"));
  // A single keyword still matches by its whole name, with the trailing space ignored.
  EXPECT_EQ(1, hcMatchKeyword(L"D ", L"d"));
  EXPECT_EQ(L"Base", hcKeywordAt(keywords, 3));
}

TEST_F(CommandTest, PrintfGrowsForALongText) {
  // 3000 characters plus the newline are printed whole, and the count returned is 3001.
  std::wstring longText(3000, L'x');
  EXPECT_EQ(3001, acutPrintf(L"%s\n", longText.c_str()));
  EXPECT_EQ(longText + L"\n", output);
}
