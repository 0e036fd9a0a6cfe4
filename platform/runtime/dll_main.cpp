// The library's load entry: at unload, the unfreed-block report that
// MT_SetMode asked for, then the debug log's stop line.
#include "mt_memory_internal.h"
#include "pdebug_log.h"
#include "selkar_win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) {
    selkar::mt_report_at_unload();
    selkar::log_close();
  }
  return TRUE;
}
