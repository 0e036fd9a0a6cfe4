// Binding the add-on as the plug-in does: it succeeds while the host runs
// the add-on and fails with the plug-in's messages otherwise.
#include "ks_test_host.h"

using namespace ks_test;

namespace {

// Uses AddonHost unchanged, under its own name for the test names.
class Binding : public AddonHost {};

TEST_F(Binding, FindsBothRunningObjectsAndAllInterfaces) {
  // After start with this project text, each of the four bound interfaces is set and the console
  // names the project.
  start("version 20131100\n");
  EXPECT_NE(nullptr, client.drawing);
  EXPECT_NE(nullptr, client.kelvra);
  EXPECT_NE(nullptr, client.kelvra201011);
  EXPECT_NE(nullptr, client.calculation);
  EXPECT_TRUE(contains(narrow(console), "Kelvra add-on loaded with the project"));
}

TEST_F(Binding, FailsAtTheRunningInstanceWhenTheHostDoesNotRunTheAddon) {
  // Before start nothing is in the running object table, so bind stops at the running instance.
  // After unloading it stops there again, which shows the objects are taken out. The client
  // releases first, as the interface contract asks.
  EXPECT_EQ("Could not get running instance of KelvComSrv.Drawing", client.bind());
  start("");
  client.release();
  ASSERT_EQ(RTNORM, hcHostUnloadModule(L"KelvComSrv.arx"));
  EXPECT_EQ("Could not get running instance of KelvComSrv.Drawing", client.bind());
}

TEST_F(Binding, FailsAtTheProgrammaticIdWhenTheAddonIsNotRegistered) {
  // With the programmatic ids removed from the registry, bind fails one step earlier. They are
  // registered again before start.
  ASSERT_EQ(S_OK, registerAddon(false));
  EXPECT_EQ("Could not find KelvComSrv.Drawing installed", client.bind());
  ASSERT_EQ(S_OK, registerAddon(true));
  start("");
}

struct MissingInterface {
  const char* line;
  const char* message;  // empty: binds, without the calculation interface
};

TEST_F(Binding, AnInterfaceTheProjectTakesAwayFailsItsStep) {
  const MissingInterface rows[] = {
      {"without IDrawing", "Could not find KELVCOMSRVLib::IID_IDrawing"},
      {"without IKelvra201011", "Could not find KELVCOMSRVLib::IID_IKelvra201011"},
      {"without calculation", ""},
  };
  for (const MissingInterface& row : rows) {
    SCOPED_TRACE(row.line);
    // Each row writes a project whose single line withholds one interface, then loads the module
    // anew.
    writeFile(project, std::string(row.line) + "\n");
    SetEnvironmentVariableW(L"KELVRA_PROJECT", project.c_str());
    ASSERT_EQ(RTNORM, hcHostLoadModule(L"KelvComSrv.arx"));
    EXPECT_EQ(row.message, client.bind());
    // Without the calculation interface, binding succeeds with that pointer null, and
    // client.command on it answers -1.
    if (!*row.message) {
      EXPECT_EQ(nullptr, client.calculation);
      EXPECT_NE(nullptr, client.kelvra201011);
      EXPECT_EQ(-1, client.command(client.calculation, &IKelvraCalculation::calculate, "<Calc/>"));
    } else {
      // A failed step leaves neither pointer set.
      EXPECT_EQ(nullptr, client.drawing);
      EXPECT_EQ(nullptr, client.kelvra);
    }
    client.release();
    ASSERT_EQ(RTNORM, hcHostUnloadModule(L"KelvComSrv.arx"));
  }
}

TEST_F(Binding, ABadProjectFileKeepsTheAddonFromLoading) {
  writeFile(project, "version 2009\nnonsense here\n");
  SetEnvironmentVariableW(L"KELVRA_PROJECT", project.c_str());
  EXPECT_EQ(RTERROR, hcHostLoadModule(L"KelvComSrv.arx"));
  EXPECT_TRUE(contains(narrow(console), "line 2: cannot read \"nonsense here\""));
  EXPECT_EQ("Could not get running instance of KelvComSrv.Drawing", client.bind());
}

// The host program itself: an OLE application that loads the add-on at
// start, which enters its objects in the running object table.
TEST_F(Binding, TheHostProgramRunsTheAddon) {
  writeFile(project, "version 20090300\n");
  std::wstring console = project + L".console";
  // The handle is inheritable so that the child's standard output and error can write into the
  // console file.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileW(console.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = start.hStdError = out;
  start.hStdInput = nullptr;
  SetEnvironmentVariableW(L"KELVRA_PROJECT", project.c_str());
  std::wstring line = L"HostCad.exe /load KelvComSrv.arx /script NUL";
  PROCESS_INFORMATION process = {};
  // 9999 stays the code if the process cannot be started, so that case fails the check below. A
  // host still running after 60 seconds reports STILL_ACTIVE, which fails too.
  DWORD code = 9999;
  if (CreateProcessW(L"HostCad.exe", &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                     &process)) {
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(out);
  EXPECT_EQ(0u, code);
  std::string text = readFile(console);
  // The console file is removed before the checks, so a failure leaves no file behind; its text
  // goes into the failure messages.
  DeleteFileW(console.c_str());
  EXPECT_TRUE(contains(text, "Kelvra add-on loaded with the project")) << text;
  EXPECT_FALSE(contains(text, "refused")) << text;
}

}  // namespace
