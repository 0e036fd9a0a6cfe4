// Clean-up of a database whose opening thread has ended, run by
// qbcheckthreads before the entry is freed. A database open for update is
// written back first, so that what the thread stored is not lost, and the
// data file is closed so that it does not stay open (and locked) for ever.
#include "qb_frame.h"
#include "qb_pagestore.h"

void qb_close_for_ended_thread(QbDatabase& db) {
  if (!db.fileOpen) return;
  if (db.openMode == 1) qb_flush(db);  // write back an update in progress
  qb_close_file(db);
}
