// The optional thread check: one process-wide critical section that guards
// the handle tables and the message boxes, and the thread kept with each
// database (the clean-up of ended threads is the storage layer's:
// qb_thread_end.cpp).
#include "qb_frame_internal.h"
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
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &duplicate, 0,
                      FALSE, DUPLICATE_SAME_ACCESS)) {
    db.thread = duplicate;
  }
}
