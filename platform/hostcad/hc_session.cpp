// The host session: start and stop, modules, the main window and the host
// program's functions.
#include <cstdio>
#include <memory>

#include "hc_session.h"

namespace {

// Created on first use by hcSession, replaced by hcHostStart and cleared by hcHostStop; every host
// entry point reaches the session through it.
std::unique_ptr<HcSession> g_session;

// hcHostStart calls hcHostStop before this, so modules are unloaded and the old objects deleted
// first; hcSession calls it only when no session exists yet.
void createSession(int releaseMajor) {
  g_session.reset(new HcSession);
  HcSession& s = *g_session;
  s.releaseMajor = releaseMajor;
  s.sysRegistry = new AcRxDictionary;
  s.sysRegistry->atPut(L"DynamicLinker", new AcRxDynamicLinker);
  s.sysRegistry->atPut(L"ServiceDictionary", new AcRxDictionary);
  s.commands = new AcEdCommandStack;
  // The command stack is registered in the system registry as well as kept in s.commands;
  // hcHostStop deletes only sysRegistry, which holds it.
  s.sysRegistry->atPut(L"ACAD_REGISTERED_COMMANDS", s.commands);
  s.working = new AcDbDatabase;
  s.document = new AcApDocument(s.working, L"Drawing1.dwg");
  s.docManager = new AcApDocManager;
  // The only short system variables: acedGetVar finds them by their upper-case name, and
  // acedSetVar changes only these, minus CVPORT and TILEMODE.
  s.shortVars = {{L"CMDECHO", 1},           {L"CVPORT", 2},   {L"INSUNITS", 4},
                 {L"INSUNITSDEFSOURCE", 4}, {L"TILEMODE", 1}, {L"UCSFOLLOW", 0}};
}

// Cuts at the last backslash or slash, so "C:\\apps/x.arx" gives "x.arx", a bare name comes back
// whole and a trailing separator gives "".
std::wstring fileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Sends the unload message, then frees the module (its entry may load or
// unload others meanwhile).
void unloadModule(HcSession& s, size_t index) {
  HcModule* module = s.modules[index];
  module->entry(AcRx::kUnloadAppMsg, module);
  // The entry call may have changed the list, so the index can be stale; the module is found again
  // by its pointer before it is removed.
  for (size_t i = 0; i < s.modules.size(); ++i)
    if (s.modules[i] == module) s.modules.erase(s.modules.begin() + i);
  FreeLibrary(module->module);
  delete module;
}

}  // namespace

// Any host call made before hcHostStart gets a session here, so callers never see an empty
// g_session.
HcSession& hcSession() {
  if (!g_session) createSession(20);
  return *g_session;
}

// The app id handed to the entry point is the HcModule pointer itself, so the lookup compares
// pointers; an id of a module already unloaded gives null.
HcModule* hcFindModule(void* appId) {
  for (HcModule* module : hcSession().modules)
    if (module == appId) return module;
  return nullptr;
}

int hcHostStart(int releaseMajor) {
  // Only releases 18 to 20 are taken; on -1 the running session is left as it was.
  if (releaseMajor < 18 || releaseMajor > 20) return -1;
  hcHostStop();
  createSession(releaseMajor);
  return 0;
}

void hcHostStop() {
  if (!g_session) return;
  HcSession& s = *g_session;
  while (!s.modules.empty()) unloadModule(s, s.modules.size() - 1);
  delete s.docManager;
  delete s.document;
  delete s.working;
  delete s.sysRegistry;
  if (s.mainWindow) DestroyWindow(s.mainWindow);
  g_session.reset();
}

void hcHostSetOutput(HcOutputSink sink, void* context) {
  hcSession().commandLine.setSink(sink, context);
}

void hcHostSetScriptText(const ACHAR* text) {
  // A null text gives an empty script.
  hcSession().commandLine.setScript(text ? text : L"");
}

int hcHostSetScriptFile(const ACHAR* path) {
  FILE* file = path ? _wfopen(path, L"rb") : nullptr;
  if (!file) return -1;
  std::string bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
  std::fclose(file);
  // The first three bytes are compared only when the file has them; a UTF-8 byte order mark is
  // dropped before the conversion.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  // The first call only measures the UTF-16 length; the second fills a buffer of that size. An
  // empty file gives count 0 and an empty script.
  int count =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(count, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], count);
  hcSession().commandLine.setScript(text);
  return 0;
}

void hcHostUseConsole(bool useConsole) { hcSession().commandLine.useConsole(useConsole); }

int hcHostRunCommand(const ACHAR* name) { return hcRunCommand(name ? name : L""); }

// Reads until the input ends and returns the number of lines that named a command, whatever each
// command returned; empty and cancelled lines are not counted.
int hcHostRunCommandLine() {
  HcSession& s = hcSession();
  int commands = 0;
  for (;;) {
    s.commandLine.print(L"\nCommand: ");
    std::wstring line;
    if (!s.commandLine.readLine(line)) {
      s.commandLine.print(L"\n");
      return commands;
    }
    HcAnswer answer = HcCommandLine::parse(line);
    // Echoes the typed text, so script input appears in the output the way a console session
    // would.
    s.commandLine.print(answer.text + L"\n");
    if (answer.kind == HcAnswer::kEnter || answer.kind == HcAnswer::kCancel) continue;
    // A command with its first answer on the same line ("LOAD path").
    std::wstring name = answer.text, rest;
    // Only the first blank splits: for "LOAD c:\\a b.arx" the name is "LOAD" and the rest is
    // "c:\\a b.arx".
    size_t blank = name.find(L' ');
    if (blank != std::wstring::npos) {
      rest = name.substr(blank + 1);
      name.erase(blank);
    }
    if (!rest.empty()) {
      // The rest becomes one queued, non-pause answer, so the command's first prompt takes it
      // without reading a line. Later prompts read from the command line, and popQueue drops the
      // token if it was never used.
      std::deque<HcToken> tokens(1);
      tokens[0].answer = HcCommandLine::parse(rest);
      s.commandLine.pushQueue(tokens, false);
      hcRunCommand(name);
      s.commandLine.popQueue();
    } else {
      hcRunCommand(name);
    }
    ++commands;
  }
}

// ---- modules -----------------------------------------------------------------------

int acedArxLoad(const ACHAR* modulePath) {
  HcSession& s = hcSession();
  // A null or empty path fails without a message.
  if (!modulePath || !*modulePath) return RTERROR;
  std::wstring name = fileNameOf(modulePath);
  // Only file names are compared, without regard to case, so "C:\\a\\X.arx" is refused while
  // "D:\\b\\x.ARX" is loaded.
  for (HcModule* module : s.modules) {
    if (hcSameName(module->name.c_str(), name.c_str())) {
      s.commandLine.print(hcFormat(L"\nApplication \"%s\" is already loaded.\n", name.c_str()));
      return RTERROR;
    }
  }
  HMODULE handle = LoadLibraryW(modulePath);
  if (!handle) {
    // The caller may report the system's error code: it survives the print.
    DWORD error = GetLastError();
    s.commandLine.print(hcFormat(L"\nCannot load \"%s\" (error %lu).\n", modulePath,
                                 static_cast<unsigned long>(error)));
    SetLastError(error);
    return RTERROR;
  }
  auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
      reinterpret_cast<void*>(GetProcAddress(handle, "acrxEntryPoint")));
  if (!entry) {
    FreeLibrary(handle);
    s.commandLine.print(
        hcFormat(L"\n\"%s\" is not an application: no acrxEntryPoint.\n", modulePath));
    // Set after FreeLibrary so that this code is the one the caller reads.
    SetLastError(ERROR_PROC_NOT_FOUND);
    return RTERROR;
  }
  HcModule* module = new HcModule;
  module->path = modulePath;
  module->name = name;
  // locked starts true, so hcHostUnloadModule refuses the module unless something clears it;
  // hcHostStop unloads it regardless.
  module->module = handle;
  module->entry = entry;
  // Listed before kInitAppMsg, so calls the entry point makes during init can find the module
  // through hcFindModule.
  s.modules.push_back(module);
  if (entry(AcRx::kInitAppMsg, module) != AcRx::kRetOK) {
    // On refusal the module is sent kUnloadAppMsg and freed too. It is looked up by pointer
    // because the init may have changed the list.
    for (size_t i = 0; i < s.modules.size(); ++i)
      if (s.modules[i] == module) unloadModule(s, i);
    s.commandLine.print(hcFormat(L"\n\"%s\" refused to load.\n", name.c_str()));
    return RTERROR;
  }
  return RTNORM;
}

int hcHostLoadModule(const ACHAR* path) { return acedArxLoad(path); }

int hcHostUnloadModule(const ACHAR* name) {
  HcSession& s = hcSession();
  // A full path is reduced to its file name. A null name becomes "", matches nothing and is
  // reported as not loaded.
  std::wstring wanted = fileNameOf(name ? name : L"");
  for (size_t i = 0; i < s.modules.size(); ++i) {
    if (!hcSameName(s.modules[i]->name.c_str(), wanted.c_str())) continue;
    if (s.modules[i]->locked) {
      s.commandLine.print(hcFormat(L"\nApplication \"%s\" is locked.\n", wanted.c_str()));
      return RTERROR;
    }
    unloadModule(s, i);
    return RTNORM;
  }
  s.commandLine.print(hcFormat(L"\nApplication \"%s\" is not loaded.\n", wanted.c_str()));
  return RTERROR;
}

// Writes the dump of the working database as UTF-8 without a byte order mark. It returns -1 for an
// empty path, a file that cannot be opened, a short write or a failing close.
int hcHostWriteDump(const ACHAR* path) {
  if (!path || !*path) return -1;
  std::wstring text = hcDumpText(hcSession().working);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], bytes,
                      nullptr, nullptr);
  FILE* file = _wfopen(path, L"wb");
  if (!file) return -1;
  bool ok = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
  // fclose runs first, so the file is closed even when the write fell short.
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : -1;
}

// ---- main window -------------------------------------------------------------------

HWND adsw_acadMainWnd() {
  HcSession& s = hcSession();
  // Created on the first call and kept until hcHostStop destroys it. It is never shown, because
  // WS_VISIBLE is not given.
  if (!s.mainWindow) {
    // A hidden top-level window of a system class: it can be disabled,
    // enabled and own message boxes like the host's frame.
    s.mainWindow = CreateWindowExW(0, L"STATIC", L"Host CAD", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    // Without a display: a message-only window still takes the calls.
    if (!s.mainWindow)
      s.mainWindow = CreateWindowExW(0, L"STATIC", L"Host CAD", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  return s.mainWindow;
}
