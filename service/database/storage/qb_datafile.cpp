// The function interface of data files: making and releasing databases,
// new files, quick read and quick update, flushing, and the user types kept
// in page 0.
#include "qb_datafile_internal.h"

#include "ddq_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_pagestore_internal.h"

qbhandle qb_init_database(ddqhandle dictionary, const wchar_t* path, short pageSize,
                          short keyLength, short keyKind, short classIdLength, short objectIdLength,
                          short cacheSetting, int32_t userVersion, bool ownsDictionary) {
  // The entry's slot count comes from the cache setting before the store is made.
  qbhandle h = qb_new_database_entry(static_cast<short>(qb_slot_count_for(cacheSetting)));
  if (h < 0) return h;
  QbDatabase* db = qb_database_of_quiet(h);
  db->dictionary = dictionary;
  int rc = qb_store_init(*db, path, pageSize, keyLength, keyKind, classIdLength, objectIdLength,
                         userVersion);
  if (rc != 0) {
    db->ownsDictionary = 0;  // the caller still holds its dictionary
    qb_free_database_entry_locked(h);
    // The store's failure code is answered in place of a handle, negative as every failure here.
    return static_cast<qbhandle>(rc);
  }
  db->ownsDictionary = ownsDictionary ? 1 : 0;
  return h;
}

short qb_release_database(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  // Releasing flushes an open file whatever its mode, before closing; the statuses of both are not
  // answered, only 0.
  if (db->fileOpen) {
    qb_flush(*db);
    qb_close_file(*db);
  }
  qb_free_database_entry_locked(h);
  return 0;
}

KZS_CAPI qbstatus qbcreatefile(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return static_cast<qbstatus>(qb_create_file_pages(*db));
}

KZS_CAPI qbstatus qbopenfile(qbhandle h, short mode) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  // Every nonzero mode opens for update.
  int rc = qb_open_file(*db, mode == 0 ? 0 : 1);
  // Page memo starts only after a successful open and lasts until the file is closed.
  if (rc == 0) qb_begin_page_memo(*db);
  return static_cast<qbstatus>(rc);
}

KZS_CAPI qbstatus qbbeginquickread(qbhandle h) { return qbopenfile(h, 0); }
KZS_CAPI qbstatus qbbeginquickupdate(qbhandle h) { return qbopenfile(h, 1); }

KZS_CAPI qbstatus qbendquick(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!db->fileOpen) return 0;
  db->lastStatus = 0;  // ending is an operation of its own
  // Only a file opened for update is flushed; a read-only one is just closed.
  if (db->openMode == 1) qb_flush(*db);
  qb_close_file(*db);
  // Answers the status of the flush and close, or 0 when the file was not open.
  return db->lastStatus;
}

KZS_CAPI qbstatus qbclosefile(qbhandle h) { return qbendquick(h); }

KZS_CAPI qbstatus qbflush(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return qb_flush(*db);
}

KZS_CAPI qbstatus qbclosedatabase(qbhandle h) { return qb_release_database(h); }
KZS_CAPI qbstatus qbreleasefile(qbhandle h) { return qb_release_database(h); }

KZS_CAPI qbstatus qbupdateuserrecsizes(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  // Page 0 is rewritten from the dictionary's user types, none when there is no dictionary.
  return static_cast<qbstatus>(qb_write_user_types(*db, qb_dictionary_user_types(*db)));
}

KZS_CAPI qbstatus qbmergeuserdatainfo(qbhandle target, qbhandle source) {
  QbDatabase* to = qb_database_of(target);
  QbDatabase* from = qb_database_of(source);
  if (!to || !from) return QB_BAD_FILE_HANDLE;
  QbDictionary* toDict = qb_dictionary_of(to->dictionary);
  if (!toDict) return QB_IO_ERROR;
  for (const QbUserType& t : qb_dictionary_user_types(*from)) {
    // A type whose registration answers 0 marks the target changed.
    if (qb_register_user_type(*toDict, t.typeId, t.itemSize) == 0) to->userTypesChanged = 1;
  }
  // The flag is not cleared here, so a change from earlier also leads to page 0 being written.
  if (!to->userTypesChanged) return 0;
  return static_cast<qbstatus>(qb_write_user_types(*to, toDict->userTypes));
}
