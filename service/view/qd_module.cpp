// The view engine's module: its instance, warnings, handle check, window
// classes and GDI+ session. qd_init_module runs under the loader lock and
// only keeps state; what may not run there (RegisterClass, GdiplusStartup)
// waits for the first use or the explicit qd_module_start.
#include "qd_module.h"

#include "qd_handle.h"
#include "qd_view.h"
#include "qd_window.h"
#include "win32.h"

#include <objidl.h>
#include <gdiplus.h>

namespace {

struct ModuleState {
  HINSTANCE instance = nullptr;
  short warning_mode = 0;
  qd_warning_callback warning_callback = nullptr;
  bool initialised = false;
  bool start_done = false;  // the lazy start ran (once per process)
  bool classes_registered = false;
  ULONG_PTR gdiplus_token = 0;
  bool gdiplus_started = false;
  int gdiplus_shutdowns = 0;
};

ModuleState g_module;

const wchar_t kViewClass[] = L"VINTA_WND";

}  // namespace

HINSTANCE qd_module_instance() { return g_module.instance; }
bool qd_classes_registered() { return g_module.classes_registered; }
void qd_set_classes_registered() { g_module.classes_registered = true; }
int qd_gdiplus_shutdown_count() { return g_module.gdiplus_shutdowns; }

void qd_warning(const char *text) {
  if (g_module.warning_callback) {
    g_module.warning_callback(text);
  } else if (g_module.warning_mode != 0) {
    MessageBoxA(nullptr, text, "Vinta", MB_TASKMODAL | MB_ICONINFORMATION);
  }
}

qd_handle_type *qd_check_handle(qd_handle_type *handle) {
  if (!handle) return nullptr;
  if (handle->tag == QD_HANDLE_TAG) return handle;
  qd_warning("Invalid interface handle");
  return nullptr;
}

void qd_warningmode_set(short mode) { g_module.warning_mode = mode; }

void qd_set_warning_callback_fnc(qd_warning_callback callback) {
  g_module.warning_callback = callback;
}

void qd_init_module(HINSTANCE instance) {
  if (g_module.initialised) return;
  g_module.instance = nullptr;
  g_module.warning_mode = 0;
  g_module.warning_callback = nullptr;
  g_module.instance = instance;
  g_module.initialised = true;
}

int qd_module_start(void) {
  if (!g_module.initialised) return -1;
  if (!g_module.start_done) {
    g_module.start_done = true;
    qd_register_wndclasses(g_module.instance);
    // The session may outlive the library (see qd_module_detach): keep
    // gdiplus.dll loaded for the rest of the process.
    HMODULE gdiplus = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"gdiplus.dll", &gdiplus);
    Gdiplus::GdiplusStartupInput input;  // version 1, own thread, codecs on
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) {
      g_module.gdiplus_token = token;
      g_module.gdiplus_started = true;
    }
  }
  return g_module.gdiplus_started ? 0 : -1;
}

bool qd_module_ensure_started() { return qd_module_start() == 0; }

void qd_close_module(void) {
  if (!g_module.gdiplus_started) return;
  Gdiplus::GdiplusShutdown(g_module.gdiplus_token);
  g_module.gdiplus_token = 0;
  g_module.gdiplus_started = false;
  ++g_module.gdiplus_shutdowns;
}

void qd_module_detach() {
  g_module.gdiplus_token = 0;
  g_module.gdiplus_started = false;
}

int qd_register_wndclasses(HINSTANCE instance) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = qd_view_wndproc;
  wc.cbWndExtra = 8;  // the view handle at index 0
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = kViewClass;
  RegisterClassExW(&wc);  // a class that exists already stays as it is
  qd_hint_register_class(instance);
  return 0;
}

int qd_unregister_wndclasses(HINSTANCE instance) {
  return UnregisterClassW(kViewClass, instance) ? 1 : 0;
}
