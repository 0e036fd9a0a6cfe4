// qbcheckthreads: the clean-up of databases whose opening thread has ended.
// A database open for update is written back first, so that what the thread
// stored is not lost, and the data file is closed so that it does not stay
// open (and locked) for ever; then its entry is freed.
#include "qb_frame_internal.h"
#include "qb_pagestore_internal.h"
#include "win32.h"

namespace {

void close_for_ended_thread(QbDatabase& db) {
  if (!db.fileOpen) return;
  if (db.openMode == 1) qb_flush(db);  // write back an update in progress
  qb_close_file(db);
}

}  // namespace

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
      close_for_ended_thread(*db);
      qb_free_database_entry(h);
    }
  }
}
