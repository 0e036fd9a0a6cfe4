// Host CAD stand-in: the host program's side of the interface DLL.
//
// Contract
// - One host session per process: hcHostStart makes the session (system
//   registry, command stack, one document "Drawing1.dwg" with a new drawing)
//   for the emulated release (18, 19 or 20); hcHostStop unloads every module
//   (newest first, each with its unload message) and ends the session.
// - The command line reads its answers line by line from the script (a
//   file or a text) and, when hcHostUseConsole was set, from the console
//   after the script; when all input is used up, every further question is
//   answered with cancel. Lines:
//     x,y or x,y,z          a point (picked)
//     drag x,y,z            a cursor move during a drag (not a pick)
//     *cancel*              cancel (Esc)
//     (an empty line)       Enter
//     # ...                 a comment, skipped
//     anything else         a keyword, a text answer, or at the "Command:"
//                           prompt the name of a command to run
//   The built-in commands LOAD <path> and UNLOAD <name> load and unload a
//   module, DUMP <path> writes the drawing dump.
// - Output goes to standard output as UTF-8 unless a sink is set.
// - The drawing dump is a readable text of the working database: its
//   tables, then each block with its entities, their geometry and extended
//   data (format in hc_dump.cpp).
// - Answers: 0 done, -1 failed, unless a function says otherwise.
#pragma once

#include "hc_types.h"

typedef void (*HcOutputSink)(const ACHAR* text, void* context);

HC_CAPI int hcHostStart(int releaseMajor);
HC_CAPI void hcHostStop();
HC_CAPI void hcHostSetOutput(HcOutputSink sink, void* context);
HC_CAPI void hcHostSetScriptText(const ACHAR* text);
HC_CAPI int hcHostSetScriptFile(const ACHAR* path);
HC_CAPI void hcHostUseConsole(bool useConsole);
// Runs a command by name as if typed at the "Command:" prompt: RTNORM,
// RTCAN or RTERROR (unknown command, or one already running).
HC_CAPI int hcHostRunCommand(const ACHAR* name);
// Runs the command line until its input ends; the number of commands run.
HC_CAPI int hcHostRunCommandLine();
HC_CAPI int hcHostLoadModule(const ACHAR* path);    // RTNORM or RTERROR
HC_CAPI int hcHostUnloadModule(const ACHAR* name);  // RTNORM or RTERROR
HC_CAPI int hcHostWriteDump(const ACHAR* path);
