// Debug log of the runtime library: four report levels (fatal error, error,
// warning, information), each with a word of option bits that says where a
// report goes and what it shows.
//
// Option bits (only the bits of PDebug::OptionMask are ever stored):
//   0x0002 Break       the caller should break into the debugger
//   0x0040 Suppress    the report is dropped
//   0x0080 LogFile     the report line goes to the log file
//   0x0200 MsgBox      a message box shows the report
//   0x0400 StdOut      the report line goes to standard output
//   0x1000 FileLine    the line names the source file and line
//   0x2000 Function    the line names the function
//   (0x0001, 0x0004 and 0x0100 are kept in the word without effect.)
//
// Contract
// - A report answers its level's word; the caller breaks into the debugger
//   when bit 0x0002 is set. Defaults: fatal 0x3386, error and warning
//   0x3182, information 0x3181.
// - SetLogMode replaces each level's word, masked with 0x37C7, only when the
//   new word has at least one bit of the mask (0 keeps the old word).
// - Report line: those of these parts that are there, joined by "  -  ":
//   the kind ("Fatal Error", "Error", "Warning"; none for information), with
//   0x2000 the function and "(...)", the message in double quotes (none when
//   empty), with 0x1000 "file#line". A per cent sign in a message is written
//   as it is.
// - Log file: "pdbg_log.txt" beside the process's program (the temporary
//   folder when that cannot be opened), or the file SetLogFile names. It
//   opens at the first report that needs it, starts with "Start log <date>
//   <time>", is begun afresh when it has grown past 16384 bytes, and is
//   closed with "Stop log ..." when the library unloads or SetLogFile
//   switches files.
// - Quiet mode, for tests and unattended runs: no message box and no
//   debugger break ever happen; a report that would show a message box goes
//   to the log file instead, and the answered word never has bit 0x0002.
//   It is on from the start when the environment variable
//   SELKAR_DEBUG_QUIET is set to anything but "" or "0".
// - DoInDefine answers false: a report written as a repeated block runs once.
// - No function throws; the log works without any set-up.
#pragma once

#include <stdarg.h>
#include <stdio.h>

#include "selkar_export.h"

// A formatted text of at most 8191 characters, handed out by value so that
// no memory crosses the library's boundary.
class PDebugText {
 public:
  enum { Size = 8192 };
  PDebugText() { m_text[0] = 0; }
  const char* c_str() const { return m_text; }
  operator const char*() const { return m_text; }
  char* buffer() { return m_text; }

 private:
  char m_text[Size];
};

class SELKAR_API PDebug {
 public:
  enum : unsigned {
    Break = 0x0002,
    Suppress = 0x0040,
    LogFile = 0x0080,
    MsgBox = 0x0200,
    StdOut = 0x0400,
    FileLine = 0x1000,
    Function = 0x2000,
    OptionMask = 0x37C7
  };
  typedef void (*Callback)(void* userData);

  static void SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned info);
  static void GetLogMode(unsigned* fatal, unsigned* error, unsigned* warning, unsigned* info);
  // Called after each fatal, error and warning report with the user data.
  static void SetCallbacks(void* userData, Callback fatal, Callback error, Callback warning);

  static unsigned FatalError(const char* message, const char* file, int line, const char* function);
  static unsigned Error(const char* message, const char* file, int line, const char* function);
  static unsigned Warning(const char* message, const char* file, int line, const char* function);
  static unsigned Info(const char* message, const char* file, int line, const char* function);

  static PDebugText FormatOutputString(const char* format, ...);
  static bool DoInDefine();
  // The system's message for a Windows error code, then "WinAPI last error
  // = <code> ".
  static PDebugText LastErrorText(unsigned long code);

  static void SetQuietMode(bool quiet);
  static bool QuietMode();
  // The log file from now on; NULL or "" goes back to "pdbg_log.txt"
  // beside the program. An open log file is closed first.
  static void SetLogFile(const char* path);
};
