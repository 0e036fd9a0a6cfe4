// Clean-up of a database whose opening thread has ended, run by
// qbcheckthreads before the entry is freed. The data file must not stay open
// (and locked) for ever. Nothing is written: the ended thread may have left
// an update half done, and writing its pages from here could store a
// damaged file.
#include "qb_frame.h"

void qb_close_for_ended_thread(QbDatabase& db) {
  if (!db.fileOpen) return;
  if (db.file && db.file != INVALID_HANDLE_VALUE) CloseHandle(db.file);
  db.file = nullptr;
  db.fileOpen = 0;
}
