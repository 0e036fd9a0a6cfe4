// The service library's entry point. Loading brings every subsystem into its
// start state in a fixed order; nothing has to be called first. Only what is
// allowed under the loader lock runs here: the view engine's window classes
// and GDI+ session start on first use (qd_view.h).
#include "kzs_library_entry.h"

#include "gm_settings.h"
#include "qb_engine.h"
#include "qd_module.h"
#include "qd_view.h"
#include "qm_interface.h"
#include "win32.h"

void kzs_folder_of_path(wchar_t *path) {
  int i = static_cast<int>(wcslen(path)) - 1;
  while (i > 0 && path[i] != L'\\') --i;
  if (i >= 0) path[i] = 0;
}

void initializeServiceModule(HINSTANCE instance) {
  qbsetwarningmode(0);
  Gm::initRuvekModule();
  qd_init_module(instance);
  qm_set_warningmode(0);  // the models' flag and the formula evaluator's
  wchar_t folder[KZS_MODULE_PATH_CHARS] = {};
  if (GetModuleFileNameW(instance, folder, KZS_MODULE_PATH_CHARS) != 0) {
    kzs_folder_of_path(folder);
  } else {
    folder[0] = 0;
  }
  kzs_service_start(instance, folder);
}

void finalizeServiceModule() {
  qb_release_thread_lock();
  qd_module_detach();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    initializeServiceModule(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    finalizeServiceModule();
  }
  return TRUE;
}
