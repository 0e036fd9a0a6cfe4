// Clean-up of a database whose opening thread has ended, run by
// qbcheckthreads before the entry is freed: nothing the thread changed may
// be lost, and the data file must not stay open (and locked) for ever.
#include "qb_frame.h"

void qb_close_for_ended_thread(QbDatabase& db) {
  if (!db.fileOpen) return;
  if (db.openMode == 1) {
    // Write-back of an update in progress. The page cache does not exist
    // yet, so no page can be dirty; once it does, call its flush here
    // (qb_flush) before the file is closed.
  }
  if (db.file && db.file != INVALID_HANDLE_VALUE) CloseHandle(db.file);
  db.file = nullptr;
  db.fileOpen = 0;
}
