// Reading and writing data dictionary files (.ddq); layout in ddq_format.h.
//
// The reader takes nothing on trust: every count and every byte is checked
// against the file's length, and a damaged file is refused with a status.
// The writer never loses the old file: it writes a temporary file beside it
// and puts it in place only when the whole write succeeded.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_frame_internal.h"
#include "qb_replace_file_internal.h"

namespace {

// The largest meaningful dictionary: the header and three full tables.
constexpr size_t kMaxFileSize = DDQ_OFFSET_TABLES + 2 + 32767u * DDQ_ATT_ENTRY_SIZE + 2 +
                                32767u * DDQ_CLASS_ENTRY_SIZE + 2 + 32767u * DDQ_CHARSET_ENTRY_SIZE;

// A bounded little-endian reader over the file's bytes.
class ByteReader {
 public:
  // Keeps a reference to the vector, so the vector must outlive the reader. Reading starts at
  // offset at.
  ByteReader(const std::vector<unsigned char>& bytes, size_t at) : bytes_(bytes), at_(at) {}
  // Gives zero when the position lies past the end, so a start beyond the file makes every read
  // fail.
  size_t remaining() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  // Each read either takes all its bytes and advances, or fails and leaves the position as it was.
  // A chain of && therefore stops at the first short read.
  bool i16(short& v) {
    if (remaining() < 2) return false;
    v = qbbytes::get16(bytes_.data() + at_);
    at_ += 2;
    return true;
  }
  bool i32(int32_t& v) {
    if (remaining() < 4) return false;
    v = qbbytes::get32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool raw(void* out, size_t n) {
    if (remaining() < n) return false;
    memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool u8(unsigned char& v) { return raw(&v, 1); }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t at_;
};

// Writes only at the end, in the byte order ByteReader reads, through qbbytes::put16 and put32.
class ByteSink {
 public:
  void i16(short v) {
    uint8_t b[2];
    qbbytes::put16(b, v);
    raw(b, sizeof b);
  }
  void i32(int32_t v) {
    uint8_t b[4];
    qbbytes::put32(b, v);
    raw(b, sizeof b);
  }
  void raw(const void* p, size_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  }
  void u8(unsigned char v) { bytes.push_back(v); }
  void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  std::vector<unsigned char> bytes;
};

// no_memory is kept apart from damaged so that callers can report QB_OUT_OF_MEMORY instead of
// QB_IO_ERROR.
enum class Read { ok, damaged, no_memory };

Read read_whole_file(HANDLE file, std::vector<unsigned char>& bytes) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return Read::damaged;
  // A file longer than the largest meaningful dictionary is read only up to that size, and parsing
  // then sees just those bytes.
  size_t n = size.QuadPart > static_cast<LONGLONG>(kMaxFileSize)
                 ? kMaxFileSize
                 : static_cast<size_t>(size.QuadPart);
  try {
    bytes.resize(n);
  } catch (const std::bad_alloc&) {
    return Read::no_memory;
  }
  DWORD got = 0;
  // A short read counts as damage. An empty file skips ReadFile and is refused later for being
  // under 4 bytes.
  if (n && (!ReadFile(file, bytes.data(), static_cast<DWORD>(n), &got, nullptr) || got != n)) {
    return Read::damaged;
  }
  return Read::ok;
}

// Reads the header fields in file order. Version 12 carries the key kind, password and update
// version; other versions skip those bytes and derive the values.
bool read_header(ByteReader& in, int version, QbDictionary& d) {
  int32_t versionField = 0;
  bool ok = in.i32(versionField) && in.raw(d.mask, DDQ_MASK_SIZE) && in.i16(d.keyLength) &&
            in.i16(d.classIdLength) && in.i16(d.objectIdLength) && in.i16(d.reserved) &&
            in.i16(d.pageSize) && in.i32(d.userVersion);
  if (!ok) return false;
  if (version == DDQ_VERSION_12) {
    unsigned char tail[DDQ_RESERVED_TAIL_SIZE];
    ok = in.i16(d.keyKind) && in.raw(d.password, DDQ_PASSWORD_SIZE) && in.i32(d.updateVersion) &&
         in.raw(tail, sizeof tail);
  } else {
    unsigned char skipped[DDQ_OFFSET_TABLES - DDQ_OFFSET_KEY_KIND];
    ok = in.raw(skipped, sizeof skipped);
    // Without a stored key kind, the numeric key length gives kind 2 and any other length gives
    // kind 1. The password is cleared, so an older file opens with no password check.
    d.keyKind = d.keyLength == QBFILE_NUMERIC_KEY_LENGTH ? 2 : 1;
    memset(d.password, 0, sizeof d.password);
    d.updateVersion = 0;
  }
  return ok;
}

// A key layout the engine cannot hold is damage, whatever else the file says.
bool key_layout_fits(const QbDictionary& d) {
  // Both lengths are checked for being negative, which the sum alone would not catch.
  return d.classIdLength >= 0 && d.classIdLength <= QB_MAX_CLASS_ID_LENGTH &&
         d.objectIdLength >= 0 && d.classIdLength + d.objectIdLength <= QBFILE_MAX_KEY_LENGTH;
}

// Reads a short count and checks that its entries lie inside the file.
bool read_count(ByteReader& in, size_t entrySize, short& count) {
  // count * entrySize is checked against the bytes left before any resize, so a forged count
  // cannot make resize reserve more than the file could fill. For example, 100 entries of size 10
  // need 1000 bytes left.
  return in.i16(count) && count >= 0 && static_cast<size_t>(count) * entrySize <= in.remaining();
}

Read read_tables(ByteReader& in, QbDictionary& d) {
  short n = 0;
  if (!read_count(in, DDQ_ATT_ENTRY_SIZE, n)) return Read::damaged;
  try {
    // resize may throw bad_alloc, which the catch below turns into no_memory.
    d.attributes.resize(n);
    for (QbAttEntry& a : d.attributes) {
      if (!(in.i16(a.id) && in.raw(a.symbol, DDQ_SYMBOL_SIZE) && in.u8(a.length) &&
            in.u8(a.format))) {
        return Read::damaged;
      }
    }
    if (!read_count(in, DDQ_CLASS_ENTRY_SIZE, n)) return Read::damaged;
    d.classes.resize(n);
    for (QbClassEntry& c : d.classes) {
      if (!(in.raw(c.id, DDQ_CLASS_ID_SIZE) && in.raw(c.symbol, DDQ_SYMBOL_SIZE)))
        return Read::damaged;
    }
    if (in.remaining() == 0) return Read::ok;  // an older file without charsets
    // When bytes remain, the charset count must hold like the others.
    if (!read_count(in, DDQ_CHARSET_ENTRY_SIZE, n)) return Read::damaged;
    d.charsets.resize(n);
    for (QbCharsetEntry& c : d.charsets) {
      if (!(in.i16(c.attId) && in.i32(c.charset))) return Read::damaged;
    }
  } catch (const std::bad_alloc&) {
    return Read::no_memory;
  }
  return Read::ok;
}

// Registers the user types the attribute table declares: fixed texts with
// their length byte, structures with the summed sizes of their members.
Read derive_user_types(QbDictionary& d, int version) {
  std::vector<QbAttEntry>& atts = d.attributes;
  for (size_t i = 0; i < atts.size(); ++i) {
    // Only entries whose data type is above 999 declare user types; all others are skipped here.
    int type = qb_att_datatype(atts[i].id);
    if (type <= 999) continue;
    // For version 11 the length and format bytes are ignored, so such an entry is always taken as
    // a structure.
    if (version == DDQ_VERSION_11) atts[i].length = atts[i].format = 0;
    if (atts[i].format == DDQ_FORMAT_FIXED_TEXT) {
      short registered = qb_register_user_type(d, atts[i].id, atts[i].length);
      if (registered == QB_OUT_OF_MEMORY) return Read::no_memory;
      if (registered < 0) return Read::damaged;
      continue;
    }
    atts[i].length = atts[i].format = 0;
    long sum = 0;
    size_t m = i + 1;
    // The members are the entries right after the structure whose ids are at most 998, and the
    // first higher id ends the run. For example, a 4-byte member and a fixed text of length 10 sum
    // to 14.
    for (; m < atts.size() && atts[m].id <= 998; ++m) {
      int memberType = qb_att_datatype(atts[m].id);
      // A fixed-text member counts its own length byte; any other member counts its type's size in
      // this dictionary.
      sum += memberType == QB_TYPE_FIXED_TEXT ? atts[m].length : qb_datatype_size(&d, memberType);
      if (sum > 32767) return Read::damaged;  // no record could hold it
    }
    short registered = qb_register_user_type(d, atts[i].id, static_cast<short>(sum));
    if (registered == QB_OUT_OF_MEMORY) return Read::no_memory;
    i = m - 1;  // a conflict was reported; reading goes on after the members
  }
  return Read::ok;
}

bool password_matches(const QbDictionary& d, const char* password) {
  // The given password is cut to the stored size, zero-padded and scrambled, then compared byte by
  // byte with the stored bytes.
  unsigned char given[DDQ_PASSWORD_SIZE] = {};
  if (password) {
    size_t n = strnlen(password, DDQ_PASSWORD_SIZE);
    memcpy(given, password, n);
  }
  return qb_scramble_password(given) && memcmp(given, d.password, DDQ_PASSWORD_SIZE) == 0;
}

// Frees the half-built entry before reporting, so a refused file leaves no handle behind.
ddqhandle refuse(ddqhandle h, short code, const wchar_t* path) {
  qb_free_dictionary_entry_locked(h);
  return qb_report_error_w(code, path);
}

}  // namespace

ddqhandle qb_open_dictionary_file(const wchar_t* path, short mode, const char* password) {
  if (!path || !*path) return qb_report_error_w(QB_FILE_NOT_FOUND, path);
  // Only a missing file or path becomes not found here. Any other attribute error goes on to the
  // open, which gives its own status.
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return qb_report_error_w(QB_FILE_NOT_FOUND, path);
    }
  }
  QbOpenResult open = qb_open_retry(path, QB_OPEN_READ, QB_OTHER_FILE_ATTEMPTS);
  if (open.status == QB_FILE_NOT_FOUND) return qb_report_error_w(QB_FILE_NOT_FOUND, path);
  if (open.status != QB_OK) return QB_IO_ERROR;

  std::vector<unsigned char> bytes;
  Read read = read_whole_file(open.file, bytes);
  // The whole file is in memory by now, so the handle is closed before any parsing.
  CloseHandle(open.file);
  if (read == Read::no_memory) return qb_report_error_w(QB_OUT_OF_MEMORY, path);
  if (read != Read::ok || bytes.size() < 4) return qb_report_error_w(QB_IO_ERROR, path);

  int32_t version = 0;
  // The version is read ahead at DDQ_OFFSET_VERSION to choose the header layout. The header is
  // read again from offset 0 below.
  ByteReader(bytes, DDQ_OFFSET_VERSION).i32(version);
  if (version != DDQ_VERSION_11 && version != DDQ_VERSION_12) {
    if (qb_warning_mode_on()) qb_warn(QB_WARN_DDQ_VERSION, QB_TEXT_DDQ_VERSION);
    return QB_IO_ERROR;
  }

  QbDictionary* dict = nullptr;
  ddqhandle h = qb_new_dictionary_entry(&dict);
  // A failure to get an entry returns QB_BAD_DATABASE_HANDLE without a report.
  if (h < 0) return QB_BAD_DATABASE_HANDLE;
  // wcsncpy does not terminate a path of 300 or more characters, so the terminator is set by hand.
  wcsncpy(dict->path, path, 300);
  dict->path[300] = 0;

  ByteReader in(bytes, 0);
  if (!read_header(in, version, *dict) || !key_layout_fits(*dict))
    return refuse(h, QB_IO_ERROR, path);
  // The password is checked only in mode 1, only when one is stored, and before the tables are
  // read.
  if (mode == 1 && dict->password[0] != 0 && !password_matches(*dict, password)) {
    qb_free_dictionary_entry_locked(h);
    return QB_OUT_OF_MEMORY;  // a wrong password answers -2, without a report
  }
  Read tables = read_tables(in, *dict);
  // User types are derived only from tables that were read completely.
  if (tables == Read::ok) tables = derive_user_types(*dict, version);
  if (tables == Read::no_memory) return refuse(h, QB_OUT_OF_MEMORY, path);
  if (tables != Read::ok) return refuse(h, QB_IO_ERROR, path);

  // Mode 0 keeps the header and charsets only. Swapping with empty vectors releases the tables'
  // memory, not just their contents.
  if (mode == 0) {
    std::vector<QbAttEntry>().swap(dict->attributes);
    std::vector<QbClassEntry>().swap(dict->classes);
  }
  // Any mode other than 0 is stored as 1.
  dict->mode = mode == 0 ? 0 : 1;
  return h;
}

namespace {

// Always writes version 12, whatever version was read, with the reserved tail zeroed and each
// count written as a short.
std::vector<unsigned char> serialize_version12(const QbDictionary& d) {
  ByteSink out;
  out.i32(DDQ_VERSION_12);
  out.raw(d.mask, DDQ_MASK_SIZE);
  out.i16(d.keyLength);
  out.i16(d.classIdLength);
  out.i16(d.objectIdLength);
  out.i16(d.reserved);
  out.i16(d.pageSize);
  out.i32(d.userVersion);
  out.i16(d.keyKind);
  out.raw(d.password, DDQ_PASSWORD_SIZE);
  out.i32(d.updateVersion);
  out.zeros(DDQ_RESERVED_TAIL_SIZE);
  out.i16(static_cast<short>(d.attributes.size()));
  for (const QbAttEntry& a : d.attributes) {
    out.i16(a.id);
    out.raw(a.symbol, DDQ_SYMBOL_SIZE);
    out.u8(a.length);
    out.u8(a.format);
  }
  out.i16(static_cast<short>(d.classes.size()));
  for (const QbClassEntry& c : d.classes) {
    out.raw(c.id, DDQ_CLASS_ID_SIZE);
    out.raw(c.symbol, DDQ_SYMBOL_SIZE);
  }
  out.i16(static_cast<short>(d.charsets.size()));
  for (const QbCharsetEntry& c : d.charsets) {
    out.i16(c.attId);
    out.i32(c.charset);
  }
  return std::move(out.bytes);
}

bool write_all(HANDLE file, const std::vector<unsigned char>& bytes) {
  DWORD put = 0;
  // A partial write counts as a failure.
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
         put == bytes.size();
}

short cannot_create() {
  if (qb_warning_mode_on()) qb_warn(QB_WARN_DDQ_IO, QB_TEXT_DDQ_IO);
  return QB_IO_ERROR;
}

}  // namespace

short qb_save_dictionary_file(const QbDictionary& dict, const wchar_t* path) {
  // A dictionary opened in mode 0 has lost its attribute and class tables, so saving it is
  // refused.
  if (dict.mode == 0) {
    if (qb_warning_mode_on()) qb_warn(QB_WARN_DDQ_BINARY, QB_TEXT_DDQ_BINARY);
    return QB_IO_ERROR;
  }
  if (!path || !*path) return cannot_create();
  std::vector<unsigned char> bytes;
  try {
    // Serialising happens before the replacement file is created, so running out of memory leaves
    // nothing on disk.
    bytes = serialize_version12(dict);
  } catch (const std::bad_alloc&) {
    return qb_report_error_w(QB_OUT_OF_MEMORY, path);
  }

  QbReplacementFile file(path, L"ddq");
  if (!file.isOpen()) return cannot_create();
  // commit is called only after the whole buffer has been written.
  if (!write_all(file.handle(), bytes) || !file.commit())
    return qb_report_error_w(QB_IO_ERROR, path);
  return QB_OK;
}
