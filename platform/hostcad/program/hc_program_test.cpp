// The host program with the test module: a command registered by a loaded
// module runs from a script, and the drawing dump shows what it placed.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the file's bytes unchanged, so the expected texts with plain "\n" match what the host
// wrote; a file that cannot be opened gives an empty string.
std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written in binary so each script line ends in a bare line feed, with no carriage return added.
void writeFile(const std::wstring& path, const std::string& text) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out << text;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test gets its own script, dump and console files in the temporary folder.
class HostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id in the names keeps test runs in separate processes from sharing or deleting
    // each other's files.
    const std::wstring prefix =
        std::wstring(folder) + L"hc_program_" + std::to_wstring(GetCurrentProcessId()) + L"_";
    script = prefix + L"script.txt";
    dump = prefix + L"dump.txt";
    console = prefix + L"console.txt";
  }
  // Files a test never made just fail to delete, which is harmless here.
  void TearDown() override {
    DeleteFileW(script.c_str());
    DeleteFileW(dump.c_str());
    DeleteFileW(console.c_str());
  }

  // Runs HostCad.exe with the arguments, standard output into `console`;
  // the exit code.
  DWORD run(const std::wstring& arguments) {
    // The handles must be inheritable, and CreateProcessW below passes TRUE for inheritance, or
    // the child could not write to `console`.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(console.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Standard input is NUL, so a host that reads the console sees end of input at once instead of
    // waiting for a key.
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    // Standard error goes to the same file, so usage and error messages land in `console` too.
    start.hStdError = out;
    start.hStdInput = in;
    PROCESS_INFORMATION process = {};
    std::wstring line = L"HostCad.exe " + arguments;
    // Stays 9999 when HostCad.exe cannot be started, so every expected exit code fails; after the
    // 60 second wait a host still running reports STILL_ACTIVE instead.
    DWORD code = 9999;
    // CreateProcessW may write into the command line, hence the mutable buffer of `line` rather
    // than a constant string.
    if (CreateProcessW(L"HostCad.exe", &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &start, &process)) {
      WaitForSingleObject(process.hProcess, 60000);
      GetExitCodeProcess(process.hProcess, &code);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
    // The parent's copies are closed only after the child has finished writing.
    CloseHandle(out);
    CloseHandle(in);
    return code;
  }
  std::wstring standardArguments() {
    // The paths are quoted because the temporary folder may contain spaces.
    return L"/load HcTestModule.arx /script \"" + script + L"\" /dump \"" + dump + L"\"";
  }

  std::wstring script, dump, console;
};

}  // namespace

TEST_F(HostProgram, ALoadedModulesCommandPlacesACircleFromTheScript) {
  // The two drag lines are answered before "5,6,0", so only that last point places the circle, as
  // the dump expects.
  writeFile(script, "HcTestPlace\ndrag 1,1\ndrag 3,4\n5,6,0\n");
  ASSERT_EQ(0u, run(standardArguments()));
  const std::string out = readFile(console);
  EXPECT_TRUE(contains(out, "HcTestModule loaded."));
  // The prompt text starts with "\n", which gives the empty line after the command echo.
  EXPECT_TRUE(contains(out, "Command: HcTestPlace\n\nCentre of the circle or [Abort]: drag 1,1\n"));
  EXPECT_TRUE(contains(out, "Circle placed at 5,6."));
  EXPECT_TRUE(contains(out, "HcTestModule unloaded."));
  const std::string drawing = readFile(dump);
  EXPECT_TRUE(contains(drawing, "drawing \"Drawing1.dwg\" release 20.0\n"));
  EXPECT_TRUE(contains(drawing,
                       "block \"*Model_Space\"\n"
                       "  circle B layer \"0\" color 256 center (5,6,0) radius 1 normal (0,0,1)\n"
                       "block \"*Paper_Space\"\n"));
}

TEST_F(HostProgram, CancelAndKeywordsLeaveTheDrawingUnchanged) {
  // In order: the local name cancelled, the global name answered with a lower-case "abort" that
  // must still match the keyword "Abort", then an empty line as Enter, which the jig accepts as a
  // null response.
  writeFile(script, "HcTestSetzen\ndrag 2,2\n*cancel*\n_HcTestPlace\nabort\nHcTestPlace\n\n");
  ASSERT_EQ(0u, run(standardArguments()));
  const std::string out = readFile(console);
  EXPECT_TRUE(contains(out, "Nothing placed (-4)."));  // cancel
  EXPECT_TRUE(contains(out, "Nothing placed (1)."));   // the keyword
  EXPECT_TRUE(contains(out, "Nothing placed (-1)."));  // Enter
  // All three transactions abort, so model space stays empty.
  EXPECT_TRUE(contains(readFile(dump), "block \"*Model_Space\"\nblock \"*Paper_Space\"\n"));
}

TEST_F(HostProgram, UnloadingTheModuleTakesItsCommandAway) {
  // After UNLOAD the command is unknown; after LOAD it works again, and the 2D answer "7,8" gets a
  // z of 0.
  writeFile(script,
            "UNLOAD HcTestModule.arx\nHcTestPlace\nLOAD HcTestModule.arx\nHcTestPlace\n7,8\n");
  ASSERT_EQ(0u, run(standardArguments()));
  const std::string out = readFile(console);
  EXPECT_TRUE(contains(out, "Unknown command \"HcTestPlace\"."));
  EXPECT_TRUE(contains(readFile(dump), "center (7,8,0)"));
}

TEST_F(HostProgram, ACommandNamedOnTheCommandLineTakesItsAnswersFromTheScript) {
  writeFile(script, "9,9\n");
  // The /run command runs before the script, so the script's first line is its answer.
  ASSERT_EQ(0u, run(L"/run HcTestSetzen " + standardArguments()));
  EXPECT_TRUE(contains(readFile(dump), "center (9,9,0)"));
}

TEST_F(HostProgram, TheReleaseIsChosenOnTheCommandLine) {
  writeFile(script, "");
  ASSERT_EQ(0u, run(L"/release 18 /script \"" + script + L"\" /dump \"" + dump + L"\""));
  EXPECT_TRUE(contains(readFile(dump), "release 18.0\n"));
  // Release 17 is refused at start; none of these three runs reaches the command line.
  EXPECT_EQ(2u, run(L"/release 17"));
  EXPECT_EQ(2u, run(L"/unknown"));
  EXPECT_EQ(2u, run(L"/script NoSuchScript.txt"));
}
