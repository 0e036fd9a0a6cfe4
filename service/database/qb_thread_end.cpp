// Clean-up of a database whose opening thread has ended, run by
// qbcheckthreads before the entry is freed: nothing the thread changed may
// be lost, and the data file must not stay open (and locked) for ever.
#include "qb_frame.h"
#include "qb_pagestore.h"

void qb_close_for_ended_thread(QbDatabase& db) {
  if (!db.fileOpen) return;
  if (db.openMode == 1) qb_flush(db);  // write back an update in progress
  qb_close_file(db);
}
