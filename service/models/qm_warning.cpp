/*
 * Keeps the two warning switches and an optional message sink in file-local state, and routes
 * every box through qm_show_message. When a sink is set, it gets the owner, caption and text;
 * otherwise a task-modal MessageBoxA opens.
 */
#include "qm_warning.h"

#include "win32.h"

namespace {

short g_modelWarning = 0;  // boxes titled "Pemlox"
short g_fncWarning = 0;    // boxes of the formula evaluator
qm_message_sink g_sink = nullptr;

}  // namespace

void qm_set_model_warning(short on) { g_modelWarning = on; }
bool qm_model_warnings_on() { return g_modelWarning != 0; }
short qm_model_warning_mode() { return g_modelWarning; }
void qm_set_fnc_warning(short on) { g_fncWarning = on; }
bool qm_fnc_warnings_on() { return g_fncWarning != 0; }

void qm_model_message(const char* text) {
  if (qm_model_warnings_on()) qm_show_message(nullptr, "Pemlox", text);
}

qm_message_sink qm_set_message_sink(qm_message_sink sink) {
  qm_message_sink previous = g_sink;
  g_sink = sink;
  return previous;
}

void qm_show_message(HWND owner, const char* caption, const char* text) {
  if (g_sink) {
    g_sink(owner, caption, text);
    return;
  }
  MessageBoxA(owner, text, caption, MB_OK | MB_TASKMODAL);
}
