// The view engine's module state (one per process) and its start, kept
// apart from the library's load: window classes and GDI+ are started on first
// use, outside the loader lock (qd_module.cpp, qd_window.cpp).
#pragma once

#include "win32_fwd.h"

// The instance given to qd_init_module (null before it).
HINSTANCE qd_module_instance();
// Starts the module on first use (qd_module_start); true while GDI+ runs.
bool qd_module_ensure_started();
// The classes-registered flag of window creation: set by the first window
// creation after it registered the classes.
bool qd_classes_registered();
void qd_set_classes_registered();
// The library's unload: GDI+ may not be shut down under the loader lock, so
// a session the host did not close with qd_close_module is left to the
// process (gdiplus.dll is pinned when it starts); the flag goes off.
void qd_module_detach();
// How often GDI+ was shut down in this process (for the tests).
int qd_gdiplus_shutdown_count();

// The hint window class "QDHINT" (qd_hint_window.cpp): registered unless
// this instance has it already.
void qd_hint_register_class(HINSTANCE instance);
