// Small helpers of the runtime library: list items, fixed fields, the
// program folder and version, the application's window globals, and the
// "no value" constants.
//
// Contract
// - gwgetsubstring(out, list, separators, index, length): copies item
//   `index` (from 0) of `list`, items being cut at any character of
//   `separators`, into out (at most length - 1 characters, terminated) and
//   answers non-zero; answers 0 with out "" when there is no such item. The
//   empty piece after a closing separator is no item; empty pieces between
//   separators are items.
// - gwmakesz(out, field, length): a text from a fixed field of `length`
//   bytes (it ends at the first NUL); out holds length + 1 bytes. Answers
//   out.
// - GetProgramDirectory(module, buffer, length): the folder of the module's
//   file (NULL: the process's program), without a final backslash; 0, or -1
//   with buffer "" when it does not fit or cannot be found.
// - GetVersionStr(module, buffer, length): the file version of the module's
//   version resource (NULL: the program's) as "a.b.c.d"; 0, or -1 with
//   buffer "" when the module has no version resource or it does not fit.
// - gwinit(module) keeps the application's module instance (gw_hinstance);
//   gw_hwnd is the application's main window (NULL until set);
//   gw_szAppname is the application's name (NULL, or a text the caller
//   keeps alive). gwgetcmdctlID answers the control id of a WM_COMMAND
//   wparam (its low word).
// - NULLFLOAT and NULLDOUBLE mark "no value"; compare with ==.
#pragma once

#include "selkar_export.h"
#include "selkar_win32.h"

SELKAR_CAPI int gwgetsubstring(char* out, const char* list, const char* separators, int index,
                               int length);
SELKAR_CAPI char* gwmakesz(char* out, const char* field, int length);
SELKAR_CAPI int GetProgramDirectory(HMODULE module, char* buffer, int length);
SELKAR_CAPI int GetVersionStr(HMODULE module, char* buffer, int length);
SELKAR_CAPI int gwinit(HINSTANCE module);
SELKAR_CAPI int gwgetcmdctlID(WPARAM wparam);

SELKAR_CAPI HINSTANCE gw_hinstance;
SELKAR_CAPI HWND gw_hwnd;
SELKAR_CAPI const char* gw_szAppname;

SELKAR_CAPI const float NULLFLOAT;
SELKAR_CAPI const double NULLDOUBLE;
