// Warning mode, status report boxes and numbered warnings.
//
// Boxes are task-modal, captioned "Tilsa", and appear only while warning
// mode is on. A repeated warning is shown at most once in five seconds.
#include <cstdio>
#include <cwchar>
#include <vector>

#include "qb_frame_internal.h"
#include "win32.h"

const char QB_TEXT_UNKNOWN_TYPE[] = "Unknown attributetype (id=%hd)";
const char QB_TEXT_UNKNOWN_SIZE[] = "Unknown attributesize (id=%hd)";
const char QB_TEXT_ATT_OVERFLOW[] = "WARNING:Attribute overflow!";
const char QB_TEXT_MAX_RECORD[] = "Maximum record len!";
const char QB_TEXT_DDQ_IO[] = "IO-error !?!";
const char QB_TEXT_DDQ_VERSION[] = "Dictionary version not compatible!";
const char QB_TEXT_DDQ_BINARY[] = "Cannot save DDQ in binary mode!!";
const char QB_TEXT_FILTER_TOO_LONG[] = "Too long attribute for filter!\r\nAttID=%hd";

namespace {
constexpr wchar_t kCaption[] = L"Tilsa";
constexpr DWORD kQuietMs = 5000;
constexpr int kReportChars = 400;
constexpr int kExtraChars = 298;
constexpr int kWarningBytes = 128;

volatile short g_warningMode = 0;
short g_lastWarning = 0;
DWORD g_lastWarningTime = 0;

void show_message_box(const wchar_t* text, const wchar_t* caption) {
  MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}
DWORD system_ticks() { return GetTickCount(); }

QbBoxPresenter g_presenter = show_message_box;
QbTickSource g_ticks = system_ticks;

void present(const wchar_t* text) {
  QbEngineLock lock;
  g_presenter(text, kCaption);
}
}  // namespace

void qbsetwarningmode(short mode) { g_warningMode = mode != 0 ? 1 : 0; }
bool qb_warning_mode_on() { return g_warningMode != 0; }

void qb_set_box_presenter(QbBoxPresenter presenter) {
  g_presenter = presenter ? presenter : show_message_box;
}
void qb_set_tick_source(QbTickSource source) { g_ticks = source ? source : system_ticks; }
void qb_reset_warning_state() {
  g_lastWarning = 0;
  g_lastWarningTime = 0;
}

short qb_report_error_w(short code, const wchar_t* extra) {
  if (!qb_warning_mode_on()) return code;
  wchar_t text[kReportChars];
  qb_report_text(code, extra, text, kReportChars);
  present(text);
  return code;
}

short qb_report_error(short code, const char* extra) {
  if (!qb_warning_mode_on()) return code;
  wchar_t wide[kExtraChars + 1] = {};
  if (extra && *extra) {
    // A text too long for the buffer is cut rather than dropped.
    int n = MultiByteToWideChar(CP_ACP, 0, extra, -1, wide, kExtraChars + 1);
    if (n <= 0) {
      int need = MultiByteToWideChar(CP_ACP, 0, extra, -1, nullptr, 0);
      if (need > 0) {
        std::vector<wchar_t> all(need);
        MultiByteToWideChar(CP_ACP, 0, extra, -1, all.data(), need);
        wcsncpy(wide, all.data(), kExtraChars);
      }
    }
    wide[kExtraChars] = 0;
  }
  return qb_report_error_w(code, wide);
}

void qb_warn(short number, const char* text) {
  QbEngineLock lock;
  bool show = number != g_lastWarning;
  DWORD now = 0;
  if (!show) {
    now = g_ticks();
    show = now - g_lastWarningTime >= kQuietMs;
  }
  if (show) {
    wchar_t wide[kWarningBytes] = {};
    if (text) MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kWarningBytes);
    wide[kWarningBytes - 1] = 0;
    g_presenter(wide, kCaption);
    now = g_ticks();
    g_lastWarning = number;
  }
  // A suppressed warning restarts the quiet time of its number too.
  g_lastWarningTime = now;
}

void qb_warn_id(short number, const char* format, short id) {
  if (!qb_warning_mode_on()) return;
  char text[kWarningBytes];
  snprintf(text, sizeof text, format, id);
  qb_warn(number, text);
}

// A plain message of the engine's classes: the same box as the reports, with
// the text alone, only in warning mode.
void qb_show_message_w(const wchar_t* text) {
  if (!qb_warning_mode_on()) return;
  present(text ? text : L"");
}
