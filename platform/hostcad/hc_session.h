// The one host session of the process: registries, the document, the
// command line, modules, system variables and selection sets. Internal to
// the interface DLL.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "hc_document.h"
#include "hc_editor.h"
#include "hc_host.h"
#include "hc_store.h"

// One answer of the command line.
struct HcAnswer {
  enum Kind { kPoint, kDrag, kWord, kEnter, kCancel } kind = kCancel;
  AcGePoint3d point;  // kPoint, kDrag: as typed (UCS)
  std::wstring text;  // kWord: the word; every kind: the text as typed
};

// An answer that acedCommandS hands to the command it runs.
struct HcToken {
  bool pause = false;  // "\\": take the answer from the command line
  HcAnswer answer;
};

// The command line: output, the script and console input, and the answers
// queued by acedCommandS.
class HcCommandLine {
 public:
  void print(const std::wstring& text);
  void setSink(HcOutputSink sink, void* context) {
    m_sink = sink;
    m_context = context;
  }
  void setScript(const std::wstring& text);
  void useConsole(bool use) { m_console = use; }
  // The next line typed; false when the input has ended.
  bool readLine(std::wstring& line);
  // Prints the prompt, takes the next answer (queued, typed, or cancel at
  // the end of input) and echoes it.
  HcAnswer ask(const std::wstring& prompt);
  void pushQueue(std::deque<HcToken> tokens, bool quiet);
  void popQueue();
  bool quiet() const { return !m_queues.empty() && m_queues.back().quiet; }
  static HcAnswer parse(const std::wstring& line);

 private:
  struct Queue {
    std::deque<HcToken> tokens;
    bool quiet = false;
  };
  HcOutputSink m_sink = nullptr;
  void* m_context = nullptr;
  std::deque<std::wstring> m_script;
  bool m_console = false;
  std::vector<Queue> m_queues;
};

struct HcModule {
  std::wstring path;
  std::wstring name;  // the file name
  HMODULE module = nullptr;
  AcRx::AppRetCode (*entry)(AcRx::AppMsgCode, void*) = nullptr;
  bool locked = true;
  bool mdiAware = false;
};

struct HcSession {
  int releaseMajor = 20;
  int releaseMinor = 0;
  AcRxDictionary* sysRegistry = nullptr;
  AcEdCommandStack* commands = nullptr;  // held by sysRegistry
  AcApDocManager* docManager = nullptr;
  AcApDocument* document = nullptr;
  AcDbDatabase* working = nullptr;
  HcCommandLine commandLine;
  std::vector<HcModule*> modules;
  std::map<std::wstring, short> shortVars;
  std::map<Adesk::LongPtr, std::vector<AcDbObjectId>> selectionSets;
  Adesk::LongPtr nextSelectionSet = 1;
  int commandDepth = 0;
  // acedInitGet for the next input, and the last keyword answered.
  int initFlags = 0;
  std::wstring initKeywords;
  std::wstring lastKeyword;
  HWND mainWindow = nullptr;
};

// The session, started with release 20 when nobody started one.
HcSession& hcSession();
HcModule* hcFindModule(void* appId);
// Runs a command by name (see hc_editor.h for the name rules).
int hcRunCommand(const std::wstring& name);
// The built-in command of that name, or null.
typedef int (*HcBuiltin)(HcSession& session);
HcBuiltin hcFindBuiltin(const std::wstring& name);
// Keyword lists: the position (1..9) of the word in the blank-separated
// list, matched whole or as a unique prefix without regard to case; 0 none.
int hcMatchKeyword(const std::wstring& keywords, const std::wstring& word);
std::wstring hcKeywordAt(const std::wstring& keywords, int position);  // 1-based
std::wstring hcDumpText(AcDbDatabase* database);
std::wstring hcFormat(const ACHAR* format, ...);
AcGePoint3d hcUcsToWcs(const AcGePoint3d& point);
