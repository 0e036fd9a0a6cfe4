// The function interface of streams: files written beside their target and
// renamed into place, heap buffers, and reading into an existing or a new
// in-memory database.
#include <cstdint>
#include <string>

#include "qb_file_io_internal.h"
#include "qb_frame_internal.h"
#include "qb_pagestore_internal.h"
#include "qb_replace_file_internal.h"
#include "qb_stream_internal.h"
#include "qb_streams.h"
#include "win32.h"

namespace {

// Wide path buffers in the narrow entry points hold this many characters plus the terminating
// null.
constexpr int kPathChars = 300;

// An open stream file for reading, with its size; false after reporting -1.
bool open_for_reading(const wchar_t* path, QbStream* s) {
  // A null or empty path is reported and refused before any open is tried.
  if (!path || !*path) {
    qb_report_error_w(QB_IO_ERROR, path);
    return false;
  }
  QbOpenResult opened = qb_open_retry(path, QB_OPEN_READ, QB_OTHER_FILE_ATTEMPTS);
  if (opened.file == INVALID_HANDLE_VALUE) {
    qb_report_error_w(QB_IO_ERROR, path);
    return false;
  }
  qbio::File file = opened.file;
  int64_t size = qbio::size(file);
  // QbStream keeps its length as int32_t, so a file whose size is unknown (negative) or above
  // INT32_MAX is refused. The file is closed first, so a refused open leaves no handle behind.
  if (size < 0 || size > INT32_MAX) {
    qbio::close(file);
    qb_report_error_w(QB_IO_ERROR, path);
    return false;
  }
  *s = qb_file_stream(file, path, static_cast<int32_t>(size));
  return true;
}

// Used only on streams that open_for_reading filled. It clears the handle after closing it.
void close_stream(QbStream& s) {
  qbio::File file = s.file;
  qbio::close(file);
  s.file = nullptr;
}

}  // namespace

// The handle is checked before the path, so a bad handle answers QB_BAD_FILE_HANDLE even when the
// path is also unusable.
KZS_CAPI qbstatus qbwritestreamw(qbhandle h, const wchar_t* path) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!path || !*path) return qb_report_error_w(QB_IO_ERROR, path);
  // The stream goes into a new file beside the target first, so that a
  // failure never costs the file that is there.
  QbReplacementFile file(path, L"tls");
  if (!file.isOpen()) return qb_report_error_w(QB_IO_ERROR, path);
  int rc;
  {
    // The inner block ends op before commit() renames the new file into place. A negative status
    // from begin() is returned unchanged; for example, a data file that cannot be opened gives
    // QB_LOCKED_RETRY.
    QbOperation op(*db, 0);
    if (op.begin() < 0) return static_cast<qbstatus>(op.begin());
    QbStream s = qb_file_stream(file.handle(), path, 0);
    rc = qb_write_stream(h, *db, s);
  }
  // Any failure of qb_write_stream becomes QB_IO_ERROR. Returning before commit() leaves the
  // target path with its old bytes.
  if (rc != 0) return QB_IO_ERROR;
  if (!file.commit()) return qb_report_error_w(QB_IO_ERROR, path);
  return 0;
}

// Checks the handle even when the path cannot be widened, so the narrow form gives the same
// statuses as the wide form.
KZS_CAPI qbstatus qbwritestream(qbhandle h, const char* path) {
  wchar_t wide[kPathChars + 1];
  if (!path || !qb_widen_path(path, wide)) {
    if (!qb_database_of(h)) return QB_BAD_FILE_HANDLE;
    return QB_IO_ERROR;
  }
  return qbwritestreamw(h, wide);
}

// *length is zeroed first, so it stays 0 on every failure. On success the caller owns the returned
// buffer and releases it with qbreleasestreambuf.
KZS_CAPI char* qbcreatestreambuf(qbhandle h, long* length) {
  if (length) *length = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  QbStream s = qb_memory_stream(nullptr, 0);
  int rc;
  {
    QbOperation op(*db, 0);
    if (op.begin() < 0) return nullptr;
    rc = qb_write_stream(h, *db, s);
  }
  // A failed write releases whatever buffer the memory stream holds, so the caller never receives
  // part of a stream.
  if (rc != 0) {
    qbreleaserec(s.buffer);
    return nullptr;
  }
  if (length) *length = s.length;
  return reinterpret_cast<char*>(s.buffer);
}

// The file is opened before the operation begins, so a missing file answers QB_IO_ERROR without
// touching the database.
KZS_CAPI qbstatus qbreadstreamtow(qbhandle h, const wchar_t* path) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  QbStream s;
  if (!open_for_reading(path, &s)) return QB_IO_ERROR;
  int rc;
  {
    QbOperation op(*db, 1);
    // Each later step runs only while rc is 0, so the first failure is the answer and no later
    // step runs after it.
    rc = op.begin();
    int32_t updateVersion;
    short layout[QBSTREAM_FIELD_COUNT];
    if (rc == 0) rc = qb_read_stream_header(s, &updateVersion, layout);
    if (rc == 0) {
      // These are in the order of the stream's layout shorts. Only the first five, up to the
      // object id length, must match. For example, a stream with object id length 8 read into a
      // database with 10 gives QB_DIFFERENT_STRUCTURES, which is reported once with the path
      // before anything is read.
      const short mine[] = {qb_page_size(*db), qb_header_key_length(*db), db->keyKind,
                            db->classIdLength, db->objectIdLength};
      for (int i = 0; i <= QBSTREAM_FIELD_OBJECT_ID_LENGTH; ++i)
        if (layout[i] != mine[i]) rc = QB_DIFFERENT_STRUCTURES;
      if (rc != 0) qb_report_error_w(QB_DIFFERENT_STRUCTURES, path);
    }
    // false: the records and charsets are read into the target, but the stream's user types are
    // not registered in its dictionary.
    if (rc == 0) rc = qb_read_stream(*db, s, layout, false);
    if (rc != 0) op.setFailed();
  }
  // Reached on every path after a successful open, including failures, so the file is always
  // closed.
  close_stream(s);
  return static_cast<qbstatus>(rc);
}

KZS_CAPI qbstatus qbreadstreamto(qbhandle h, const char* path) {
  wchar_t wide[kPathChars + 1];
  if (!path || !qb_widen_path(path, wide)) {
    if (!qb_database_of(h)) return QB_BAD_FILE_HANDLE;
    return QB_IO_ERROR;
  }
  return qbreadstreamtow(h, wide);
}

// The handle carries either a new database or a negative status, such as QB_IO_ERROR when the file
// cannot be opened.
KZS_CAPI qbhandle qbreadstreamw(const wchar_t* path) {
  QbStream s;
  if (!open_for_reading(path, &s)) return QB_IO_ERROR;
  // The new in-memory database does not keep the file, so it is closed right after the conversion.
  qbhandle h = qb_stream_to_database(s);
  close_stream(s);
  return h;
}

KZS_CAPI qbhandle qbreadstream(const char* path) {
  wchar_t wide[kPathChars + 1];
  if (!path || !qb_widen_path(path, wide)) return QB_IO_ERROR;
  return qbreadstreamw(wide);
}

// The caller's bytes are read in place. A null buffer of length 0 answers QB_IO_ERROR.
KZS_CAPI qbhandle qbreadstreambuf(const void* buffer, long length) {
  QbStream s = qb_memory_stream(static_cast<const uint8_t*>(buffer), length);
  return qb_stream_to_database(s);
}
