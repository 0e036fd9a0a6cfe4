// TILSAOSTREAM streams: the byte movers of file and memory streams, the
// writer, the header reader and the checked block reader.
#include "qb_stream_internal.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_dictionary_internal.h"
#include "qb_file_io_internal.h"
#include "qb_filter_internal.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"
#include "qb_record_internal.h"
#include "qb_recordops_internal.h"
#include "qb_records.h"

using qbbytes::get16;
using qbbytes::get32;
using qbbytes::put16;
using qbbytes::put32;

// A file stream starts at position 0; the name, kept for error reports, is cut to 259 wide
// characters plus the terminator.
QbStream qb_file_stream(void* file, const wchar_t* name, int32_t length) {
  QbStream s{};
  s.kind = 1;
  s.file = file;
  s.length = length;
  if (name) {
    std::wcsncpy(s.name, name, 259);
    s.name[259] = 0;
  }
  return s;
}

QbStream qb_memory_stream(const uint8_t* bytes, int32_t length) {
  QbStream s{};
  s.kind = 0;
  s.buffer = const_cast<uint8_t*>(bytes);  // read only: a read stream never writes
  // A null buffer or a length of 0 or less gives an empty stream; allocated equals length, so the
  // first write past the end grows the buffer.
  s.length = bytes && length > 0 ? length : 0;
  s.allocated = s.length;
  return s;
}

// Writes n bytes at the current position, into the file or a growing memory buffer; n of 0 or less
// does nothing and answers 0.
int qb_stream_write_bytes(QbStream& s, const void* bytes, int32_t n) {
  if (n <= 0) return 0;
  if (s.kind == 1) {
    if (!qbio::write_at(s.file, s.position, bytes, n))
      return qb_report_error_w(QB_IO_ERROR, s.name);
  } else {
    // The end is computed in 64 bits so that position + n cannot overflow before the comparison.
    int64_t end = static_cast<int64_t>(s.position) + n;
    if (end > s.allocated) {
      // Extra room of QB_STREAM_GROWTH is added so that a series of small writes does not
      // reallocate every time; a size above INT32_MAX counts as an allocation failure.
      int64_t size = end + QB_STREAM_GROWTH;
      void* grown =
          size <= INT32_MAX ? qb_realloc_mem(s.buffer, static_cast<unsigned>(size)) : nullptr;
      if (!grown) {
        // On failure the buffer is released and the stream left empty, so the caller must not keep
        // using its old contents.
        qbreleaserec(s.buffer);
        s.buffer = nullptr;
        s.length = s.allocated = s.position = 0;
        return qb_report_error_w(QB_OUT_OF_MEMORY, s.name);
      }
      s.buffer = static_cast<uint8_t*>(grown);
      s.allocated = static_cast<int32_t>(size);
    }
    std::memcpy(s.buffer + s.position, bytes, static_cast<size_t>(n));
  }
  s.position += n;
  // Writing in the middle leaves the length alone; only writing past the end extends it.
  if (s.position > s.length) s.length = s.position;
  return 0;
}

namespace {

int32_t remaining(const QbStream& s) { return s.length - s.position; }

// A stream that ends early, or a block that claims more than is left.
int overrun(const QbStream& s) {
  // A short file stream is reported as an I/O error, a short memory stream as QB_STREAM_OVERFLOW.
  return qb_report_error_w(s.kind == 1 ? QB_IO_ERROR : QB_STREAM_OVERFLOW, s.name);
}

}  // namespace

int qb_stream_read_bytes(QbStream& s, void* bytes, int32_t n) {
  if (n <= 0) return 0;
  // The size is checked before any byte moves, so a failed read leaves the position unchanged.
  if (n > remaining(s)) return overrun(s);
  if (s.kind == 1) {
    if (!qbio::read_at(s.file, s.position, bytes, n)) return qb_report_error_w(QB_IO_ERROR, s.name);
  } else {
    std::memcpy(bytes, s.buffer + s.position, static_cast<size_t>(n));
  }
  s.position += n;
  return 0;
}

// ---- writing ---------------------------------------------------------------

namespace {

// A block header is a 16-bit tag followed by a 32-bit length of the content that follows it.
int write_block_header(QbStream& s, short tag, int32_t length) {
  uint8_t b[QBSTREAM_BLOCK_HEADER_SIZE];
  put16(b, tag);
  put32(b + 2, length);
  return qb_stream_write_bytes(s, b, QBSTREAM_BLOCK_HEADER_SIZE);
}

int write_header(QbDatabase& db, QbStream& s) {
  uint8_t b[QBSTREAM_HEADER_SIZE] = {};
  std::memcpy(b, QBSTREAM_IDENTITY, QBSTREAM_IDENTITY_LENGTH);
  put16(b + QBSTREAM_OFFSET_VERSION, QBSTREAM_VERSION);
  put32(b + QBSTREAM_OFFSET_UPDATE_VERSION, qb_update_version(db));
  // The order of these fields must match the QBSTREAM_FIELD_* indices that qb_stream_to_database
  // reads; the level tells the reader whether blocks follow the end of records.
  const short layout[QBSTREAM_FIELD_COUNT] = {
      qb_page_size(db),  qb_header_key_length(db), db.keyKind, db.classIdLength,
      db.objectIdLength, QBSTREAM_LEVEL_CURRENT,   0};
  for (int i = 0; i < QBSTREAM_FIELD_COUNT; ++i)
    put16(b + QBSTREAM_OFFSET_PAGE_SIZE + 2 * i, layout[i]);
  return qb_stream_write_bytes(s, b, QBSTREAM_HEADER_SIZE);
}

int write_user_types(QbDatabase& db, QbStream& s) {
  std::vector<QbUserType> types = qb_dictionary_user_types(db);
  // No user types means no block at all; the reader treats the block as optional.
  if (types.empty()) return 0;
  if (write_block_header(s, QBSTREAM_TAG_USER_TYPES,
                         static_cast<int32_t>(types.size()) * QBSTREAM_USER_TYPE_SIZE) != 0)
    return -1;
  for (const QbUserType& t : types) {
    uint8_t b[QBSTREAM_USER_TYPE_SIZE];
    put16(b, t.typeId);
    put16(b + 2, t.itemSize);
    if (qb_stream_write_bytes(s, b, QBSTREAM_USER_TYPE_SIZE) != 0) return -1;
  }
  return 0;
}

// Writes one block of charset entries, each a 16-bit attribute id and one charset byte; nothing at
// all when the database has no dictionary or no charsets.
int write_charsets(QbDatabase& db, QbStream& s) {
  const QbDictionary* dict = qb_database_dictionary(db);
  if (!dict || dict->charsets.empty()) return 0;
  if (write_block_header(s, QBSTREAM_TAG_CHARSETS,
                         static_cast<int32_t>(dict->charsets.size()) * QBSTREAM_CHARSET_SIZE) != 0)
    return -1;
  for (const QbCharsetEntry& c : dict->charsets) {
    uint8_t b[QBSTREAM_CHARSET_SIZE];
    put16(b, c.attId);
    b[2] = static_cast<uint8_t>(c.charset);
    if (qb_stream_write_bytes(s, b, QBSTREAM_CHARSET_SIZE) != 0) return -1;
  }
  return 0;
}

// The attachment of the record just delivered, read without losing the
// position that the walk goes on from. Null when it has none.
char* attachment_of(QbDatabase& db, const char* rec, int32_t* length) {
  // The position and its valid flag are saved because the exact fetch below moves them, and the
  // record walk in qb_write_stream goes on from them with qbnextrec(h, nullptr).
  short position[5];
  std::memcpy(position, db.position, sizeof position);
  unsigned char valid = db.positionValid;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // The key is copied out of the delivered record, keyLength bytes from qb_key_offset, to serve as
  // the fetch key.
  std::memcpy(key, rec + qb_key_offset(db), static_cast<size_t>(db.keyLength));
  char* att = qb_fetch(db, QB_FETCH_EXACT, key, true, QB_FETCH_ATTACHMENT, length);
  std::memcpy(db.position, position, sizeof position);
  db.positionValid = valid;
  return att;
}

int write_record(QbDatabase& db, QbStream& s, const char* rec) {
  int32_t length = qb_rec_length(rec);
  if (write_block_header(s, QBSTREAM_TAG_RECORD, length) != 0 ||
      qb_stream_write_bytes(s, rec, length) != 0)
    return -1;
  int32_t attLength = 0;
  char* att = attachment_of(db, rec, &attLength);
  // A failed attachment fetch stops the stream instead of writing the record without its
  // attachment.
  if (db.lastStatus != 0) return -1;
  int rc = 0;
  // An empty attachment gets no block, so the reader never sees an attachment block of length 0
  // from this writer.
  if (att && attLength > 0)
    rc = write_block_header(s, QBSTREAM_TAG_ATTACHMENT, attLength) != 0 ||
         qb_stream_write_bytes(s, att, attLength) != 0;
  qbreleaserec(att);
  return rc != 0 ? -1 : 0;
}

}  // namespace

// Writes the header, the optional user types, each record followed by its attachment block when it
// has one, the end-of-records marker, the charsets and the end marker; the reader expects exactly
// this order.
int qb_write_stream(qbhandle h, QbDatabase& db, QbStream& s) {
  if (write_header(db, s) != 0 || write_user_types(db, s) != 0) return -1;
  for (qbrecbuf rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr)) {
    int rc = write_record(db, s, rec);
    // Each record is freed before the status check, so an early return does not leak it.
    qbreleaserec(rec);
    if (rc != 0) return -1;
  }
  // A walk that ended on damage must not pass for the whole database.
  if (db.lastStatus != 0) return -1;
  if (write_block_header(s, QBSTREAM_TAG_END_RECORDS, 0) != 0 || write_charsets(db, s) != 0)
    return -1;
  return write_block_header(s, QBSTREAM_TAG_END, 0) != 0 ? -1 : 0;
}

// ---- reading ---------------------------------------------------------------

int qb_read_stream_header(QbStream& s, int32_t* updateVersion, short layout[QBSTREAM_FIELD_COUNT]) {
  uint8_t b[QBSTREAM_HEADER_SIZE];
  // The identity is checked before the version is read, so a file that is not a stream is reported
  // as QB_NOT_TILSA_FILE rather than as incompatible.
  if (qb_stream_read_bytes(s, b, QBSTREAM_IDENTITY_LENGTH) != 0) return QB_IO_ERROR;
  if (std::memcmp(b, QBSTREAM_IDENTITY, QBSTREAM_IDENTITY_LENGTH) != 0)
    return qb_report_error_w(QB_NOT_TILSA_FILE, s.name);
  if (qb_stream_read_bytes(s, b + QBSTREAM_IDENTITY_LENGTH, 2) != 0) return QB_IO_ERROR;
  if (get16(b + QBSTREAM_OFFSET_VERSION) != QBSTREAM_VERSION)
    return qb_report_error_w(QB_INCOMPATIBLE_FORMAT, s.name);
  // A short read answers QB_IO_ERROR; the read itself has already reported the overrun.
  if (qb_stream_read_bytes(s, b + QBSTREAM_OFFSET_UPDATE_VERSION,
                           QBSTREAM_HEADER_SIZE - QBSTREAM_OFFSET_UPDATE_VERSION) != 0)
    return QB_IO_ERROR;
  *updateVersion = get32(b + QBSTREAM_OFFSET_UPDATE_VERSION);
  for (int i = 0; i < QBSTREAM_FIELD_COUNT; ++i)
    layout[i] = get16(b + QBSTREAM_OFFSET_PAGE_SIZE + 2 * i);
  return 0;
}

namespace {

// One walk over the blocks after the header. The checking walk reads every
// block and stores nothing; the storing walk repeats it and stores.
class BlockWalk {
 public:
  BlockWalk(QbDatabase& db, QbStream& s, short level, bool store, bool registerTypes)
      : db_(db), s_(s), level_(level), store_(store), registerTypes_(registerTypes) {}

  // Vector growth for large record or attachment blocks can throw; that is turned into
  // QB_OUT_OF_MEMORY.
  int run() {
    try {
      return walk();
    } catch (const std::bad_alloc&) {
      return qb_report_error_w(QB_OUT_OF_MEMORY, s_.name);
    }
  }

 private:
  // A block whose content cannot be what its tag says.
  int damaged(short report) {
    qb_report_error_w(report, s_.name);
    return QB_IO_ERROR;
  }

  int next_block() {
    uint8_t b[QBSTREAM_BLOCK_HEADER_SIZE];
    if (qb_stream_read_bytes(s_, b, QBSTREAM_BLOCK_HEADER_SIZE) != 0) return QB_IO_ERROR;
    tag_ = get16(b);
    length_ = get32(b + 2);
    // Checking the length against what remains here lets skip and the direct buffer pointer in
    // record trust length_ without checking again.
    if (length_ < 0 || length_ > remaining(s_)) {
      overrun(s_);
      return QB_IO_ERROR;
    }
    return 0;
  }

  int skip() {
    s_.position += length_;  // within the stream: next_block checked it
    return next_block();
  }

  // The block length must be a whole number of entries; types are registered only in the storing
  // walk, and only when registerTypes is set and a dictionary exists.
  int user_types() {
    if (length_ % QBSTREAM_USER_TYPE_SIZE != 0) return damaged(QB_BAD_FILE_HEADER);
    QbDictionary* dict = qb_dictionary_of_quiet(db_.dictionary);
    for (int32_t i = 0; i < length_ / QBSTREAM_USER_TYPE_SIZE; ++i) {
      uint8_t b[QBSTREAM_USER_TYPE_SIZE];
      if (qb_stream_read_bytes(s_, b, QBSTREAM_USER_TYPE_SIZE) != 0) return QB_IO_ERROR;
      if (store_ && registerTypes_ && dict) {
        short rc = qb_register_user_type(*dict, get16(b), get16(b + 2));
        if (rc < 0) return rc;
      }
    }
    // Reads the next header so that walk sees the tag that follows.
    return next_block();
  }

  // Unlike user_types this reads no further header; the loop in walk reads it.
  int charsets() {
    if (length_ % QBSTREAM_CHARSET_SIZE != 0) return damaged(QB_BAD_FILE_HEADER);
    QbDictionary* dict = qb_dictionary_of_quiet(db_.dictionary);
    for (int32_t i = 0; i < length_ / QBSTREAM_CHARSET_SIZE; ++i) {
      uint8_t b[QBSTREAM_CHARSET_SIZE];
      if (qb_stream_read_bytes(s_, b, QBSTREAM_CHARSET_SIZE) != 0) return QB_IO_ERROR;
      if (store_ && dict) {
        short rc = qb_add_charset(*dict, get16(b), b[2]);
        if (rc < 0) return rc;
      }
    }
    return 0;
  }

  // A record block, and the attachment block that may follow it.
  int record() {
    const int32_t n = length_;
    // The checks refuse a block longer than a record can be, a length field that disagrees with
    // the block length, a record shorter than its header, and the end key.
    if (n > QBFILE_MAX_RECORD_LENGTH) return damaged(QB_BAD_RECSIZE);
    record_.resize(static_cast<size_t>(n));
    if (qb_stream_read_bytes(s_, record_.data(), n) != 0) return QB_IO_ERROR;
    if (get16(record_.data()) != n || n < qb_record_header_length(db_) ||
        qb_is_end_key(db_, record_.data() + qb_key_offset(db_)))
      return damaged(QB_BAD_RECSIZE);
    if (next_block() != 0) return QB_IO_ERROR;
    const uint8_t* att = nullptr;
    int32_t attLength = 0;
    // An attachment block of length 0 is not taken here; walk then meets it as a stray attachment
    // and rejects it.
    if (tag_ == QBSTREAM_TAG_ATTACHMENT && length_ > 0) {
      // No chain of the file's pages could hold more.
      if (length_ >
          static_cast<int64_t>(QBFILE_MAX_PAGES) * (qb_page_size(db_) - QBFILE_CHAIN_DATA))
        return damaged(QB_BAD_RECSIZE);
      attLength = length_;
      // In the storing walk a memory stream lends its bytes directly, so no copy is made; a file
      // stream reads them into attachment_.
      if (store_ && s_.kind == 0) {
        att = s_.buffer + s_.position;
        s_.position += attLength;
      } else if (store_) {
        attachment_.resize(static_cast<size_t>(attLength));
        if (qb_stream_read_bytes(s_, attachment_.data(), attLength) != 0) return QB_IO_ERROR;
        att = attachment_.data();
      } else {
        // The checking walk only steps over the attachment.
        s_.position += attLength;
      }
      if (next_block() != 0) return QB_IO_ERROR;
    }
    if (store_) {
      // att stays null when no attachment followed the record.
      int rc = qb_store(db_, record_.data(), att, attLength);
      if (rc != 0) return qb_report_error_w(static_cast<short>(rc), s_.name);
    }
    return 0;
  }

  // User types may only come first; record blocks, their attachments and any unknown tags follow
  // up to the end-of-records marker.
  int walk() {
    if (next_block() != 0) return QB_IO_ERROR;
    if (tag_ == QBSTREAM_TAG_USER_TYPES) {
      int rc = user_types();
      if (rc != 0) return rc;
    }
    while (tag_ != QBSTREAM_TAG_END_RECORDS) {
      // An attachment belongs to the record block before it.
      if (tag_ == QBSTREAM_TAG_ATTACHMENT) return damaged(QB_BAD_FILE_HEADER);
      // A record block of length 0 and unknown tags are skipped rather than refused.
      int rc = tag_ == QBSTREAM_TAG_RECORD && length_ >= 1 ? record() : skip();
      if (rc != 0) return rc;
    }
    if (length_ != 0) return damaged(QB_BAD_FILE_HEADER);
    // Streams of a lower level end at the end-of-records marker, so nothing after it is read.
    if (level_ < QBSTREAM_LEVEL_CURRENT) return 0;
    for (;;) {
      if (next_block() != 0) return QB_IO_ERROR;
      if (tag_ == QBSTREAM_TAG_END) return length_ == 0 ? 0 : damaged(QB_BAD_FILE_HEADER);
      // Unknown blocks after the records are stepped over; next_block has already kept their
      // length inside the stream.
      int rc = tag_ == QBSTREAM_TAG_CHARSETS ? charsets() : (s_.position += length_, 0);
      if (rc != 0) return rc;
    }
  }

  QbDatabase& db_;
  QbStream& s_;
  short level_;
  bool store_;
  bool registerTypes_;
  // tag_ and length_ hold the most recent block header; each step leaves them at the block after
  // the one it handled.
  short tag_ = 0;
  int32_t length_ = 0;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> attachment_;
};

}  // namespace

int qb_read_stream(QbDatabase& db, QbStream& s, const short layout[QBSTREAM_FIELD_COUNT],
                   bool registerTypes) {
  const int32_t start = s.position;
  // The first walk checks every block and stores nothing, so a stream that fails any check leaves
  // the database unchanged.
  int rc = BlockWalk(db, s, layout[QBSTREAM_FIELD_LEVEL], false, registerTypes).run();
  if (rc != 0) return rc;
  // Rewinds to the first block so the storing walk reads the same blocks again.
  s.position = start;
  return BlockWalk(db, s, layout[QBSTREAM_FIELD_LEVEL], true, registerTypes).run();
}

qbhandle qb_stream_to_database(QbStream& s) {
  int32_t updateVersion = 0;
  short layout[QBSTREAM_FIELD_COUNT];
  int rc = qb_read_stream_header(s, &updateVersion, layout);
  // A failed header read returns its negative code as the handle.
  if (rc != 0) return static_cast<qbhandle>(rc);
  const short kind = layout[QBSTREAM_FIELD_KEY_KIND];
  // Only key kinds 1 and 2 are accepted; anything else is a bad header.
  if (kind != 1 && kind != 2) {
    qb_report_error_w(QB_BAD_FILE_HEADER, s.name);
    return QB_IO_ERROR;
  }
  ddqhandle d = ddq_createdatabase(
      "*.*", layout[QBSTREAM_FIELD_PAGE_SIZE], layout[QBSTREAM_FIELD_KEY_LENGTH], kind,
      layout[QBSTREAM_FIELD_CLASS_ID_LENGTH], layout[QBSTREAM_FIELD_OBJECT_ID_LENGTH], 0);
  // A failed ddq creation is answered as QB_OUT_OF_MEMORY.
  if (d < 0) return QB_OUT_OF_MEMORY;
  qbhandle h = qb_init_database(
      d, nullptr, layout[QBSTREAM_FIELD_PAGE_SIZE], layout[QBSTREAM_FIELD_KEY_LENGTH], kind,
      layout[QBSTREAM_FIELD_CLASS_ID_LENGTH], layout[QBSTREAM_FIELD_OBJECT_ID_LENGTH], 2, 0, true);
  if (h < 0) {
    // The engine database was not set up, so the ddq database made above is released here.
    ddq_releasedatabase(d);
    return h;
  }
  QbDatabase* db = qb_database_of_quiet(h);
  rc = qb_create_file_pages(*db);
  if (rc == 0) {
    // The update version from the header is set before the records are read in.
    qb_set_update_version(*db, updateVersion);
    rc = qb_read_stream(*db, s, layout, true);
  }
  if (rc != 0) {
    // Any later failure releases the new database, so the caller gets only a negative code.
    qb_release_database(h);
    return static_cast<qbhandle>(rc);
  }
  return h;
}
