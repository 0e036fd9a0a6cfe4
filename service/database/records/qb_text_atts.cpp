// Text attributes as UTF-16: stored 8-bit in the attribute's charset (or a
// charset the caller names) and converted on the way in and out.
#include <cstring>

#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "win32.h"

namespace {

unsigned code_page_of(const QbDatabase& db, int id, int charset) {
  // A negative charset means the attribute's own charset from the database's dictionary; any other
  // value is used as given, and either one is then turned into a Windows code page.
  int32_t chosen = charset < 0 ? qb_attribute_charset(qb_database_dictionary(db), id) : charset;
  return qb_charset_codepage(chosen);
}

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Converts count 8-bit characters; a new block with the zero, or null.
wchar_t* widen(const char* text, int count, unsigned codePage, int* length) {
  // The first call only measures the result, and a count of zero or less skips conversion, so the
  // block then holds just the terminating zero.
  int need = count > 0 ? MultiByteToWideChar(codePage, 0, text, count, nullptr, 0) : 0;
  if (need < 0) need = 0;
  wchar_t* wide =
      static_cast<wchar_t*>(qb_alloc_mem(static_cast<unsigned>(need + 1) * sizeof(wchar_t)));
  if (!wide) return nullptr;
  int got = need > 0 ? MultiByteToWideChar(codePage, 0, text, count, wide, need) : 0;
  // If the second conversion fails (got is zero), the block still ends up as an empty, terminated
  // string of length 0.
  wide[got > 0 ? got : 0] = 0;
  *length = got > 0 ? got : 0;
  return wide;
}

}  // namespace

wchar_t* qbcopywsz(qbhandle h, qbrecbuf rec, short id, wchar_t* buffer, int bufferBytes,
                   int charset) {
  bool intoBuffer = buffer && bufferBytes > 1;
  // The buffer is emptied first, so every later null return leaves the caller's buffer holding an
  // empty string.
  if (intoBuffer) buffer[0] = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) return nullptr;
  if (qb_att_datatype(id) != QB_TYPE_TEXT) {
    qb_report_error(QB_ONLY_FOR_TEXT, "qbcopywsz()");
    return nullptr;
  }
  int count = 0;
  char* text = static_cast<char*>(qb_find_att(*db, rec, id, &count, nullptr, 0));
  if (!text) return nullptr;
  int length = 0;
  wchar_t* wide = widen(text, count, code_page_of(*db, id, charset), &length);
  // The 8-bit copy is released as soon as it has been widened, before the out-of-memory check, so
  // no return path keeps it.
  qbreleaserec(text);
  if (!wide) {
    qb_report_error_w(QB_OUT_OF_MEMORY, db->path);
    return nullptr;
  }
  if (!intoBuffer) return wide;
  // Room is counted in characters, with one kept for the terminator: with a 2-byte wchar_t,
  // bufferBytes 11 gives 11 / 2 - 1 = 4 characters.
  int room = bufferBytes / static_cast<int>(sizeof(wchar_t)) - 1;
  int n = length < room ? length : room;
  if (n < length && n > 0 && is_high_surrogate(wide[n - 1])) --n;  // never half a pair
  memcpy(buffer, wide, static_cast<size_t>(n) * sizeof(wchar_t));
  buffer[n] = 0;
  qbreleaserec(wide);
  return buffer;
}

qbstatus qbinsertwsz(qbhandle h, qbrecbuf* rec, short id, const wchar_t* text, int charset) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (qb_att_datatype(id) != QB_TYPE_TEXT)
    return qb_report_error(QB_ONLY_FOR_TEXT, "qbinsertwsz()");
  if (!rec || !*rec) return QB_NULL_RECORD;
  if (!text) return QB_NULL_ATTRIBUTE;
  unsigned codePage = code_page_of(*db, id, charset);
  // A length of -1 makes the count include the terminator: L"abc" in a single-byte code page gives
  // size 4, and size - 1 = 3 bytes are stored.
  int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return QB_IO_ERROR;
  char* narrow = static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(size)));
  if (!narrow) return qb_report_error_w(QB_OUT_OF_MEMORY, db->path);
  WideCharToMultiByte(codePage, 0, text, -1, narrow, size, nullptr, nullptr);
  qbstatus status = qb_insert_att(*db, rec, id, narrow, size - 1);  // an empty text removes it
  qbreleaserec(narrow);
  return status;
}
