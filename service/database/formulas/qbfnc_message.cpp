#include "qbfnc_message.h"

#include "CQbFnc.h"
#include "qb_frame_internal.h"
#include "win32.h"

namespace {

// The evaluator's own warning mode, off at load.
short g_fncWarningMode = 0;

FncMessageSink g_sink = nullptr;

const char kCaption[] = "Pemlox Function Evaluator";
const size_t kMaxLine = 90;

// The engine's warning mode decides, besides our own, whether boxes appear:
// the library starts with it off so that services never stop on a box.
bool engineWarningModeOn() { return qb_warning_mode_on(); }

std::string cut(const char* text) {
  std::string s(text);
  if (s.size() > kMaxLine) s.resize(kMaxLine);
  return s;
}

}  // namespace

void CQbFnc::setWarningMode(bool on) { g_fncWarningMode = on ? 1 : 0; }

bool fncWarningsOn() { return g_fncWarningMode != 0 && engineWarningModeOn(); }

std::string fncMessageText(const char* first, const char* second) {
  std::string text = cut(first ? first : "");
  if (second && *second) {
    text += "\r\n";
    text += cut(second);
  }
  return text;
}

void fncMessage(HWND owner, const char* first, const char* second) {
  if (!fncWarningsOn()) return;
  std::string text = fncMessageText(first, second);
  if (g_sink) {
    g_sink(owner, text.c_str());
    return;
  }
  MessageBoxA(owner, text.c_str(), kCaption, MB_OK | MB_TASKMODAL);
}

FncMessageSink fncSetMessageSink(FncMessageSink sink) {
  FncMessageSink previous = g_sink;
  g_sink = sink;
  return previous;
}
