// Vinta view engine: the module, view handles and view windows.
//
// Contract
// - Handles: a view handle (`qd_handle_type *`) is opaque. A windowless one is
//   made by qd_create_without_wnd and freed by qd_release; a window's handle is
//   made when a "VINTA_WND" window is created and freed when it is destroyed
//   (never with qd_release).
// - Every function that takes a handle checks it first: a null handle is
//   refused silently, a pointer without the live tag 671961 with the warning
//   "Invalid interface handle"; a refused handle answers -1 (null for the
//   functions that answer a handle or a window).
// - Warnings go to the registered warning callback when there is one; else,
//   while the warning mode is non-zero, to a task-modal information box
//   captioned "Vinta"; else nowhere. After loading: mode 0, no callback.
// - Start-up: loading the library only keeps the module instance
//   (qd_init_module). The window classes "VINTA_WND" and "QDHINT" and GDI+
//   are started on first use (the first handle, window or GDI+ helper) or by
//   qd_module_start, never under the loader lock; a host that creates
//   "VINTA_WND" windows from a dialog template calls qd_module_start (or
//   qd_register_wndclasses) first. GDI+ is shut down by qd_close_module,
//   outside the library's unload; it is started at most once per process.
// - One thread: the module state and the handles belong to the thread that
//   owns the view windows; nothing is locked.
#pragma once

#include <stdint.h>

#include "KelvZanExport.h"
#include "win32_fwd.h"

typedef struct qd_handle_type qd_handle_type;

// The host's function that a handle keeps: (handle, code, wparam, lparam).
typedef int (*qd_host_callback)(qd_handle_type *handle, int code, uintptr_t wparam,
                                intptr_t lparam);
// Receives each engine warning text instead of the message box.
typedef void (*qd_warning_callback)(const char *text);

// ---- Module.
// Once per process (a second call does nothing, also after qd_close_module):
// resets the warning mode and callback and keeps the instance.
KZS_CAPI void qd_init_module(HINSTANCE instance);
// The explicit start: registers the window classes and starts GDI+ once per
// process (nothing before qd_init_module). Answers 0 when GDI+ is running.
KZS_CAPI int qd_module_start(void);
// Shuts GDI+ down when the module started it; the module stays initialised.
KZS_CAPI void qd_close_module(void);
KZS_CAPI void qd_warningmode_set(short mode);
KZS_CAPI void qd_set_warning_callback_fnc(qd_warning_callback callback);
// Registers "VINTA_WND", then "QDHINT" unless this instance has it; failures
// are ignored. Answers 0.
KZS_CAPI int qd_register_wndclasses(HINSTANCE instance);
// Unregisters "VINTA_WND" only; the system's answer.
KZS_CAPI int qd_unregister_wndclasses(HINSTANCE instance);

// ---- Handles and windows.
// A windowless view of the pixel rectangle, grid off; null with the warning
// "Out of memory (3)".
KZS_CAPI qd_handle_type *qd_create_without_wnd(int x, int y, int width, int height);
// 0, or -1 for a refused handle: frees everything the handle owns, then it.
KZS_CAPI int qd_release(qd_handle_type *handle);
// A visible "VINTA_WND" child of parent with both scroll bars (the _ex form:
// flags bit 0 horizontal, bit 1 vertical). *out_window gets the window; null
// (and *out_window null) when the window or its handle could not be made.
KZS_CAPI qd_handle_type *qd_create_wnd(HWND parent, HWND *out_window, int x, int y, int width,
                                       int height, qd_host_callback callback);
// The window procedure of "VINTA_WND", for a host that subclasses a view
// window and passes its messages on.
KZS_CAPI LRESULT __stdcall qd_wndproc_func(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam);
KZS_CAPI qd_handle_type *qd_create_wnd_ex(HWND parent, HWND *out_window, int x, int y, int width,
                                          int height, qd_host_callback callback, short flags);
// Adopt a "VINTA_WND" window made by a dialog template or another caller:
// store the callback and switch rubber-band selection (0x200) off.
KZS_CAPI qd_handle_type *qd_init_ctrl(HWND dialog, int item_id, qd_host_callback callback);
KZS_CAPI qd_handle_type *qd_init_qd_ctrl(HWND window, qd_host_callback callback);
KZS_CAPI qd_handle_type *qd_get_hqd(HWND dialog, int item_id);
// The handle's window; null for a windowless or refused handle.
KZS_CAPI HWND qd_hwnd(qd_handle_type *handle);
// 1 when the window is a view window (its class name contains "VINTA_WND").
KZS_CAPI int qd_is_vinta_window(HWND window);
// 0: invalidates the whole client area of the handle's window.
KZS_CAPI int qd_invapic(qd_handle_type *handle);
// Paints the whole picture into a device context: picture modes 0 and 2 with
// the painter after rebuilding pictures that are not valid; picture mode 1
// through a temporary OpenGL context on the device context (nothing when it
// cannot be made). 0; -1 for a refused handle.
KZS_CAPI int qd_draw_to_hdc(qd_handle_type *handle, HDC dc);
// Ends the armed view mode or the running command, as Escape does in the
// view window (with nothing active the host hears callback 161): 0, or -1
// for a refused handle or while the view's popup menu is open.
KZS_CAPI int qd_cancel(qd_handle_type *handle);
