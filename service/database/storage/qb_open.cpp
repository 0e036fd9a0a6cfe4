// Opening databases: by dictionary and data paths (the dictionary found
// beside the data file, or built from the data file's header), on an open
// dictionary, switching files; file kinds and the small file queries.
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_file_io_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_pagestore_internal.h"
#include "win32.h"

using qbbytes::get16;
using qbbytes::get32;

namespace {

// Opens databases and answers small questions about their files. qbopendatabasew finds the
// dictionary, either at the given path, beside the data file, or built from the data file's
// header. It then initialises a database handle and either takes the file's user types or creates
// the file's first pages. The narrow-character entry points widen their paths into buffers of 301
// wide characters and refuse paths that do not fit. The remaining functions switch a handle's
// file, report its name, counts and versions, write the update version into the header, and
// classify a file by its first bytes.
constexpr int kPathChars = 300;
// Upper bound on the user types read from page 0 in one open.
constexpr int kMaxUserTypesRead = 2000;
constexpr int kDefaultCache = 2;

// Null, empty, missing and directory paths all count as absent.
bool present(const wchar_t* path) { return path && *path && qbio::file_exists(path); }

// Everything before the last backslash of path.
std::wstring qb_folder_of(const wchar_t* path) {
  const wchar_t* slash = std::wcsrchr(path, L'\\');
  return slash ? std::wstring(path, slash - path) : std::wstring();
}

// The dictionary path as given when that file exists, else the same name in
// the data file's folder. Answers 0 when found.
int qb_resolve_dictionary_path(std::wstring& out, const wchar_t* ddqPath, const wchar_t* dataPath) {
  if (present(ddqPath)) {
    out = ddqPath;
    return 0;
  }
  if (!dataPath || !*dataPath) return QB_FILE_NOT_FOUND;
  // For a data path C:\x\d.zan and a dictionary a.ddq, the candidate is C:\x\a.ddq.
  std::wstring candidate = qb_folder_of(dataPath) + L"\\" + ddqPath;
  // A candidate longer than 300 characters is refused as not found.
  if (candidate.size() > kPathChars || !present(candidate.c_str())) return QB_FILE_NOT_FOUND;
  out = candidate;
  return 0;
}

// A dictionary made from the header of a data file: a new handle or a
// negative status (reported).
ddqhandle qb_dictionary_from_file(const wchar_t* path) {
  QbOpenResult opened = qb_open_retry(path, QB_OPEN_READ, QB_OTHER_FILE_ATTEMPTS);
  if (opened.file == INVALID_HANDLE_VALUE) return QB_IO_ERROR;
  qbio::File file = opened.file;
  // The header is read up to the field where the user types begin; all the layout fields sit
  // before it.
  uint8_t head[QBFILE_HDR_USER_TYPE_COUNT];
  bool ok = qbio::read_at(file, 0, head, sizeof head);
  qbio::close(file);
  if (!ok) {
    qb_report_error_w(QB_NOT_TILSA_FILE, path);
    return QB_IO_ERROR;
  }
  if (get16(head + QBFILE_HDR_VERSION) != QBFILE_VERSION_CURRENT)
    return qb_report_error_w(QB_NOT_TILSA_FILE, path);
  short pageSize = get16(head + QBFILE_HDR_PAGE_SIZE);
  short keyOffset = get16(head + QBFILE_HDR_KEY_OFFSET);
  short keyLength = get16(head + QBFILE_HDR_KEY_LENGTH);
  short classIdLength = get16(head + QBFILE_HDR_CLASS_ID_LENGTH);
  short objectIdLength = get16(head + QBFILE_HDR_OBJECT_ID_LENGTH);
  // Zero or negative id lengths mean the header alone cannot describe the keys.
  if (classIdLength <= 0 || objectIdLength <= 0)
    return qb_report_error_w(QB_NEEDS_DICTIONARY, path);
  // The numeric key length is accepted alongside the ordinary range of 1 to QBFILE_MAX_KEY_LENGTH.
  bool keySound = keyLength == QBFILE_NUMERIC_KEY_LENGTH ||
                  (keyLength >= 1 && keyLength <= QBFILE_MAX_KEY_LENGTH);
  if (!keySound || pageSize < QBFILE_MIN_PAGE_SIZE) return qb_report_error_w(QB_BAD_DATAFILE, path);
  // A key offset of 2 maps to key kind 1, and any other offset to kind 2.
  return ddq_createdatabase("*.*", pageSize, keyLength, keyOffset == 2 ? 1 : 2, classIdLength,
                            objectIdLength, 0);
}

// The user types of page 0 join the dictionary; when the file lacks some of
// the dictionary's, the next flush in update mode writes them.
int take_user_types(QbDatabase& db, QbDictionary& dict) {
  // The file is opened only to read the types and is closed on every path after it.
  int rc = qb_open_file(db, 0);
  if (rc != 0) return rc;
  std::vector<QbUserType> types;
  try {
    types.resize(kMaxUserTypesRead);
  } catch (const std::bad_alloc&) {
    qb_close_file(db);
    return QB_OUT_OF_MEMORY;
  }
  int n = qb_read_user_types(db, types.data(), kMaxUserTypesRead);
  qb_close_file(db);
  bool conflict = false;
  // A conflicting type does not stop the loop or fail the open; it only keeps the flag below
  // unset.
  for (int i = 0; i < n; ++i)
    if (qb_register_user_type(dict, types[i].typeId, types[i].itemSize) < 0) conflict = true;
  // Set only when the dictionary knows more types than the file holds, so the next flush in update
  // mode writes the missing ones.
  if (!conflict && n < static_cast<int>(dict.userTypes.size())) db.userTypesChanged = 1;
  return 0;
}

const wchar_t* widen_or_null(const char* path, wchar_t* buffer) {
  if (!path) return nullptr;
  qb_widen_path(path, buffer);
  return buffer;
}

}  // namespace

// Returns a database handle or a negative status. A missing data file is accepted only with
// create. Without a dictionary path the data file must exist so its header can be read. If
// initialisation fails the dictionary entry is freed; if a later step fails the whole database is
// released.
KZS_CAPI qbhandle qbopendatabasew(const wchar_t* ddqPath, const wchar_t* dataPath, short create) {
  const bool dataPresent = present(dataPath);
  if (!dataPresent && !create) return qb_report_error_w(QB_FILE_NOT_FOUND, dataPath);
  ddqhandle d;
  if (ddqPath && *ddqPath) {
    std::wstring resolved;
    if (qb_resolve_dictionary_path(resolved, ddqPath, dataPath) != 0)
      return qb_report_error_w(QB_FILE_NOT_FOUND, ddqPath);
    d = qb_open_dictionary_file(resolved.c_str(), 0, "");
  } else {
    if (!dataPresent) return qb_report_error_w(QB_FILE_NOT_FOUND, dataPath);
    d = qb_dictionary_from_file(dataPath);
  }
  if (d < 0) return d;
  QbDictionary* dict = qb_dictionary_of_quiet(d);
  // An empty data path reaches qb_init_database as null.
  const wchar_t* path = dataPath && *dataPath ? dataPath : nullptr;
  qbhandle h =
      qb_init_database(d, path, dict->pageSize, dict->keyLength, dict->keyKind, dict->classIdLength,
                       dict->objectIdLength, kDefaultCache, dict->userVersion, true);
  if (h < 0) {
    qb_free_dictionary_entry_locked(d);
    return h;
  }
  QbDatabase* db = qb_database_of_quiet(h);
  // An existing file supplies its user types; a new one gets its pages created.
  int rc = dataPresent ? take_user_types(*db, *dict) : qb_create_file_pages(*db);
  if (rc != 0) {
    qb_release_database(h);
    return static_cast<qbhandle>(rc);
  }
  return h;
}

KZS_CAPI qbhandle qbopendatabase(const char* ddqPath, const char* dataPath, short create) {
  wchar_t ddq[kPathChars + 1];
  wchar_t data[kPathChars + 1];
  // A path that does not fit its buffer is refused: taken as empty it would
  // turn into an in-memory database or a dictionary built from the header.
  if (ddqPath && !qb_widen_path(ddqPath, ddq))
    return qb_report_error(QB_FILENAME_TOO_LONG, ddqPath);
  if (dataPath && !qb_widen_path(dataPath, data))
    return qb_report_error(QB_FILENAME_TOO_LONG, dataPath);
  if (!ddqPath) ddq[0] = 0;
  if (!dataPath) data[0] = 0;
  return qbopendatabasew(ddq, data, create);
}

// Builds a handle on an open dictionary without touching the file, passing the caller's cache
// setting through.
KZS_CAPI qbhandle ddq_initfilew(ddqhandle d, const wchar_t* path, short cacheSetting) {
  QbDictionary* dict = qb_dictionary_of(d);
  if (!dict) return QB_IO_ERROR;
  return qb_init_database(d, path, dict->pageSize, dict->keyLength, dict->keyKind,
                          dict->classIdLength, dict->objectIdLength, cacheSetting,
                          dict->userVersion, false);
}

KZS_CAPI qbhandle ddq_initfile(ddqhandle d, const char* path, short cacheSetting) {
  wchar_t wide[kPathChars + 1];
  if (path && !qb_widen_path(path, wide)) return qb_report_error(QB_FILENAME_TOO_LONG, path);
  return ddq_initfilew(d, path ? wide : nullptr, cacheSetting);
}

// Any open file is flushed in update mode and closed before the new path is checked, so a rejected
// path still leaves the file closed.
KZS_CAPI qbstatus qbswitchfilew(qbhandle h, const wchar_t* path) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  db->lastStatus = 0;
  if (db->fileOpen) {
    if (db->openMode == 1) qb_flush(*db);
    qb_close_file(*db);
  }
  if (!path || std::wcslen(path) > kPathChars) return db->lastStatus = QB_FILENAME_TOO_LONG;
  std::wcscpy(db->path, path);
  // The saved position belonged to the old file, so it is marked invalid.
  db->positionValid = 0;
  return 0;
}

KZS_CAPI qbstatus qbswitchfile(qbhandle h, const char* path) {
  wchar_t wide[kPathChars + 1];
  if (path && !qb_widen_path(path, wide)) {
    QbDatabase* db = qb_database_of(h);
    if (!db) return QB_BAD_FILE_HANDLE;
    return db->lastStatus = QB_FILENAME_TOO_LONG;
  }
  return qbswitchfilew(h, widen_or_null(path, wide));
}

KZS_CAPI short qbfileisopen(qbhandle h) {
  QbDatabase* db = qb_database_of_quiet(h);
  return db && db->fileOpen ? 1 : 0;
}

KZS_CAPI qbstatus qbgetfilename(qbhandle h, char* out) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!out) return 0;
  // Converted in full first, then cut: a path that needs more than 299
  // bytes in the ANSI code page still yields its first 299.
  char whole[4 * QB_PATH_CHARS];
  int n = WideCharToMultiByte(CP_ACP, 0, db->path, -1, whole, sizeof whole, nullptr, nullptr);
  whole[n > 0 ? n - 1 : 0] = 0;
  // out must hold 300 bytes: at most 299 characters are copied, followed by a terminator.
  std::strncpy(out, whole, kPathChars - 1);
  out[kPathChars - 1] = 0;
  return 0;
}

KZS_CAPI qbstatus qbgetfilenamew(qbhandle h, wchar_t* out) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!out) return 0;
  // out must hold 260 wide characters: at most 259 are copied, followed by a terminator.
  std::wcsncpy(out, db->path, 259);
  out[259] = 0;
  return 0;
}

KZS_CAPI ddqhandle qbgetddq(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db ? db->dictionary : static_cast<ddqhandle>(QB_BAD_FILE_HANDLE);
}

KZS_CAPI long qbgetuserversID(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db ? qb_user_version(*db) : 0;
}

KZS_CAPI long qbgetnrecs(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db ? qb_record_count(*db) : -1;
}

KZS_CAPI long qbgetupdatevernmb(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db ? qb_update_version(*db) : QB_BAD_FILE_HANDLE;
}

// An in-memory database only updates the stored value. Otherwise the 4 bytes are written at the
// header field.
KZS_CAPI qbstatus qbsetupdatevernmb(qbhandle h, long value) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  db->lastStatus = 0;
  if (db->inMemory) {
    qb_set_update_version(*db, value);
    return 0;
  }
  // When qb_ensure_open answers 0, the file is closed again afterwards; a negative answer becomes
  // the status.
  int opened = qb_ensure_open(*db, 1);
  if (opened < 0) return db->lastStatus = static_cast<qbstatus>(opened);
  uint8_t bytes[4];
  qbbytes::put32(bytes, value);
  bool ok = qbio::write_at(db->file, QBFILE_HDR_UPDATE_VERSION, bytes, 4);
  // The in-memory value changes only after the header write succeeds.
  if (ok) qb_set_update_version(*db, value);
  if (opened == 0) qb_close_file(*db);
  if (!ok) return db->lastStatus = QB_IO_ERROR;
  return 0;
}

// Answers 0 when the file cannot be opened or read, or matches none of the checks. Otherwise it
// answers the code of the first check that matches, in the order below.
KZS_CAPI short qbgetfiletypew(const wchar_t* path) {
  QbOpenResult opened = qb_open_retry(path, QB_OPEN_READ, QB_OTHER_FILE_ATTEMPTS);
  if (opened.file == INVALID_HANDLE_VALUE) return 0;
  qbio::File file = opened.file;
  uint8_t head[12];
  bool ok = qbio::read_at(file, 0, head, sizeof head);
  qbio::close(file);
  if (!ok) return 0;
  // The 12-byte text signature is tested before the numeric fields, so a match here wins.
  if (std::memcmp(head, "TILSAOSTREAM", 12) == 0) return 201;
  int32_t first = get32(head);
  if (first == 11 || first == 12) return 302;
  if (get16(head) == QBFILE_VERSION_CURRENT) return 101;
  return 0;
}

KZS_CAPI short qbgetfiletype(const char* path) {
  wchar_t wide[kPathChars + 1];
  // A null or too-long path answers 0, the same as an unknown file.
  if (!path || !qb_widen_path(path, wide)) return 0;
  return qbgetfiletypew(wide);
}
