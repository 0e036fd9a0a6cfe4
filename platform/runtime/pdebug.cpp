// PDebug: the four report levels, their option words, the report line and
// where it goes, and quiet mode.
#include "PDebug.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "pdebug_log.h"
#include "selkar_win32.h"

namespace {

// Indexes the option words, kind texts and callbacks.
enum Level { kFatal, kError, kWarning, kInfo, kLevels };

// Information has no kind, so its report line starts with the next part present.
const char* const kKindText[kLevels] = {"Fatal Error", "Error", "Warning", ""};

struct Settings {
  unsigned words[kLevels] = {0x3386, 0x3182, 0x3182, 0x3181};
  void* userData = nullptr;
  // Only fatal, error and warning have a callback; report never looks one up for kInfo.
  PDebug::Callback callbacks[kInfo] = {nullptr, nullptr, nullptr};
  bool quiet = false;
};

// Quiet from the start when the environment asks for it.
bool quiet_from_environment() {
  const char* value = getenv("SELKAR_DEBUG_QUIET");
  // Unset, "" and "0" all leave quiet mode off.
  return value && *value && strcmp(value, "0") != 0;
}

Settings& settings() {
  // The environment is read once, at the first use of the settings.
  static Settings s = [] {
    Settings init;
    init.quiet = quiet_from_environment();
    return init;
  }();
  return s;
}

const char* text_or_empty(const char* text) { return text ? text : ""; }

// The parts that are there, joined by "  -  ".
std::string report_line(Level level, unsigned word, const char* message, const char* file, int line,
                        const char* function) {
  std::string parts[4];
  int n = 0;
  if (*kKindText[level]) parts[n++] = kKindText[level];
  if (word & PDebug::Function) parts[n++] = std::string(text_or_empty(function)) + "(...)";
  // An empty or NULL message adds no part, not a pair of empty quotes.
  if (*text_or_empty(message)) parts[n++] = std::string("\"") + message + "\"";
  if (word & PDebug::FileLine)
    parts[n++] = std::string(text_or_empty(file)) + "#" + std::to_string(line);
  std::string out;
  // With the error default 0x3182 (Function and FileLine set) the line reads: Error  -  Load(...)
  // -  "bad"  -  a.cpp#12.
  for (int i = 0; i < n; ++i) out += (i ? "  -  " : "") + parts[i];
  return out + "\n";
}

std::string box_text(unsigned word, const char* message, const char* file, int line,
                     const char* function) {
  std::string out = "Details\t:  ";
  out += text_or_empty(message);
  if (word & PDebug::Function)
    out += std::string("\nFunction\t:  ") + text_or_empty(function) + "(...)";
  if (word & PDebug::FileLine) {
    out += std::string("\nFile\t:  ") + text_or_empty(file) + "\nLine\t:  " + std::to_string(line);
  }
  return out;
}

unsigned report(Level level, const char* message, const char* file, int line,
                const char* function) {
  Settings& s = settings();
  unsigned word = s.words[level];
  // A suppressed report writes nothing and calls no callback, yet its word still comes back,
  // without Break in quiet mode.
  if (word & PDebug::Suppress) return s.quiet ? word & ~PDebug::Break : word;
  std::string text = report_line(level, word, message, file, line, function);
  // In quiet mode a message box becomes a line of the log file.
  bool toBox = (word & PDebug::MsgBox) && !s.quiet;
  // The fatal default 0x3386 sets both LogFile and MsgBox, so in quiet mode its line still goes to
  // the file only once.
  bool toFile = (word & PDebug::LogFile) || ((word & PDebug::MsgBox) && s.quiet);
  if (toFile) selkar::log_write_line(text.c_str());
  if (word & PDebug::StdOut) {
    fputs(text.c_str(), stdout);
    fflush(stdout);
  }
  if (toBox) {
    // The call returns only after the box is closed, with the kind text as its caption.
    MessageBoxA(nullptr, box_text(word, message, file, line, function).c_str(), kKindText[level],
                MB_OK);
  }
  // Callbacks run after the report has gone out; information reports have none.
  if (level != kInfo && s.callbacks[level]) s.callbacks[level](s.userData);
  return s.quiet ? word & ~PDebug::Break : word;
}

}  // namespace

void PDebug::SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned info) {
  // A word with no bit of 0x37C7 keeps the old one: 0x0008 changes nothing, while 0x0001 replaces
  // the word with 0x0001.
  const unsigned words[kLevels] = {fatal, error, warning, info};
  for (int i = 0; i < kLevels; ++i) {
    if (words[i] & OptionMask) settings().words[i] = words[i] & OptionMask;
  }
}

void PDebug::GetLogMode(unsigned* fatal, unsigned* error, unsigned* warning, unsigned* info) {
  unsigned* outs[kLevels] = {fatal, error, warning, info};
  for (int i = 0; i < kLevels; ++i) {
    // NULL pointers are skipped, so a caller can ask for some levels only.
    if (outs[i]) *outs[i] = settings().words[i];
  }
}

void PDebug::SetCallbacks(void* userData, Callback fatal, Callback error, Callback warning) {
  Settings& s = settings();
  s.userData = userData;
  s.callbacks[kFatal] = fatal;
  s.callbacks[kError] = error;
  s.callbacks[kWarning] = warning;
}

unsigned PDebug::FatalError(const char* message, const char* file, int line, const char* function) {
  return report(kFatal, message, file, line, function);
}

unsigned PDebug::Error(const char* message, const char* file, int line, const char* function) {
  return report(kError, message, file, line, function);
}

unsigned PDebug::Warning(const char* message, const char* file, int line, const char* function) {
  return report(kWarning, message, file, line, function);
}

unsigned PDebug::Info(const char* message, const char* file, int line, const char* function) {
  return report(kInfo, message, file, line, function);
}

PDebugText PDebug::FormatOutputString(const char* format, ...) {
  PDebugText text;
  if (!format) return text;
  va_list args;
  va_start(args, format);
  _vsnprintf(text.buffer(), PDebugText::Size - 1, format, args);
  va_end(args);
  // _vsnprintf leaves no terminator when it cuts a text, so the last byte is set here.
  text.buffer()[PDebugText::Size - 1] = 0;
  return text;
}

bool PDebug::DoInDefine() { return false; }

PDebugText PDebug::LastErrorText(unsigned long code) {
  PDebugText text;
  char system[PDebugText::Size] = "";
  // The system text is held to 64 bytes below the buffer's size so that the suffix written after
  // it still fits.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system - 64, nullptr);
  size_t n = strlen(system);
  while (n > 0 && (system[n - 1] == '\r' || system[n - 1] == '\n')) system[--n] = 0;
  _snprintf(text.buffer(), PDebugText::Size - 1, "%sWinAPI last error = %lu ", system, code);
  text.buffer()[PDebugText::Size - 1] = 0;
  return text;
}

void PDebug::SetQuietMode(bool quiet) { settings().quiet = quiet; }

bool PDebug::QuietMode() { return settings().quiet; }

// An open log file is closed with its stop line before the new path is kept.
void PDebug::SetLogFile(const char* path) { selkar::log_set_path(path); }
