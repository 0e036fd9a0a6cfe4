// The host program: starts a host session of the chosen release, loads
// modules, runs the command line from a script or the console, and writes
// the drawing dump.
//
//   HostCad.exe [/release 18|19|20] [/load <module>]... [/run <command>]...
//               [/script <file>] [/console] [/dump <file>]
//
// The modules load in order, then each /run command runs (its answers come
// from the script or the console), then the rest of the script runs as the
// command line. Without /script and /console the command line reads the
// console. The
// exit code is 0, or 2 for a bad command line, a missing script or a dump
// that could not be written.
#include <fcntl.h>
#include <io.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "hc_host.h"

namespace {

// The host is an OLE application: its add-ons enter automation objects in
// the running object table from the main thread, and modules call them.
struct OleSession {
  OleSession() { OleInitialize(nullptr); }
  ~OleSession() { OleUninitialize(); }
};

int usage() {
  std::fputs(
      "usage: HostCad.exe [/release 18|19|20] [/load <module>]... [/run <command>]..."
      " [/script <file>] [/console] [/dump <file>]\n",
      stderr);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The command line is UTF-8 with plain line feeds, also when redirected.
  _setmode(_fileno(stdout), _O_BINARY);
  int release = 20;
  std::vector<std::wstring> modules, commands;
  std::wstring script, dump;
  bool console = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring option = argv[i];
    bool hasValue = i + 1 < argc;
    if (option == L"/release" && hasValue)
      release = _wtoi(argv[++i]);
    else if (option == L"/load" && hasValue)
      modules.push_back(argv[++i]);
    else if (option == L"/run" && hasValue)
      commands.push_back(argv[++i]);
    else if (option == L"/script" && hasValue)
      script = argv[++i];
    else if (option == L"/dump" && hasValue)
      dump = argv[++i];
    else if (option == L"/console")
      console = true;
    else
      return usage();
  }
  OleSession ole;
  if (hcHostStart(release) != 0) return usage();
  if (!script.empty() && hcHostSetScriptFile(script.c_str()) != 0) {
    std::fprintf(stderr, "cannot read the script %ls\n", script.c_str());
    hcHostStop();
    return 2;
  }
  hcHostUseConsole(console || script.empty());

  for (const std::wstring& module : modules) hcHostLoadModule(module.c_str());
  for (const std::wstring& command : commands) hcHostRunCommand(command.c_str());
  hcHostRunCommandLine();
  int result = 0;
  if (!dump.empty() && hcHostWriteDump(dump.c_str()) != 0) {
    std::fprintf(stderr, "cannot write the dump %ls\n", dump.c_str());
    result = 2;
  }
  hcHostStop();
  return result;
}
