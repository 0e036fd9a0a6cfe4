// The optional thread check: one process-wide critical section that guards
// the handle tables and the message boxes, and the clean-up of databases
// whose opening thread has ended.
#include "qb_frame.h"
#include "win32.h"

namespace {
volatile short g_threadCheck = 0;
CRITICAL_SECTION g_lock;
}  // namespace

bool qb_thread_check_on() { return g_threadCheck != 0; }

QbEngineLock::QbEngineLock() : held_(qb_thread_check_on()) {
  if (held_) EnterCriticalSection(&g_lock);
}
QbEngineLock::~QbEngineLock() {
  if (held_) LeaveCriticalSection(&g_lock);
}

void qbenablethreadcheck(void) {
  if (g_threadCheck) return;
  InitializeCriticalSection(&g_lock);
  g_threadCheck = 1;
}

namespace QbEngine {
void enableThreadCheck() { qbenablethreadcheck(); }
}  // namespace QbEngine

void qb_release_thread_lock(void) {
  if (!g_threadCheck) return;
  g_threadCheck = 0;
  DeleteCriticalSection(&g_lock);
}

void qb_keep_thread(QbDatabase& db) {
  db.thread = nullptr;
  if (!qb_thread_check_on()) return;
  HANDLE duplicate = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                      &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    db.thread = duplicate;
  }
}

void qbcheckthreads(void) {
  if (!qb_thread_check_on()) return;
  QbEngineLock lock;
  int count = qb_database_table_count();
  // Walk from the end: freeing the last entry trims the table.
  for (qbhandle h = static_cast<qbhandle>(count - 1); h >= 0; --h) {
    QbDatabase* db = qb_database_of_quiet(h);
    if (!db || !db->thread) continue;
    DWORD exitCode = 0;
    if (GetExitCodeThread(db->thread, &exitCode) && exitCode != STILL_ACTIVE) {
      qb_close_for_ended_thread(*db);
      qb_free_database_entry(h);
    }
  }
}
