// User-type attributes read and written as fixed-length texts: each item is
// an 8-bit text of the type's size, zero-padded, in the attribute's charset.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "tilsa_typed.h"
#include "win32.h"

namespace {

// The code page for a fixed-length text: -1 takes the attribute's charset
// from the dictionary; ids outside 0 to 8 give the ANSI code page.
unsigned fixed_code_page(const QbDatabase& db, short id, int charset) {
  int32_t chosen = charset == -1 ? qb_attribute_charset(qb_database_dictionary(db), id) : charset;
  return qb_charset_codepage(chosen);
}

// Spaces and control characters (codes up to 32) count as blanks to trim from the end of each
// item.
bool is_trailing_blank(wchar_t c) { return c <= 32; }

}  // namespace

bool qb_get_fixed_texts(qbhandle h, qbrecbuf rec, short id, CWszArray& out, int charset) {
  out.reset();
  QbDatabase* db = tilsa_database(h);
  if (!db || !rec) return false;
  // Each item takes size bytes, and the engine copy holds count items back to back.
  int size = qb_user_type_size(*db, id);
  if (size <= 0) return false;
  int count = 0;
  QbEngineBlock items(static_cast<char*>(qb_find_att(*db, rec, id, &count, nullptr, 0)));
  if (!items || count < 1) return false;
  unsigned codePage = fixed_code_page(*db, id, charset);
  // The extra slot keeps room for the terminator when an item converts to all size characters.
  std::vector<wchar_t> wide(static_cast<size_t>(size) + 1);
  for (int i = 0; i < count; ++i) {
    const char* item = items.get() + static_cast<size_t>(i) * size;
    // An item may fill its whole size with no zero byte, so strnlen stops at size: an 8-byte item
    // "ABCDEFGH" gives length 8.
    int length = static_cast<int>(strnlen(item, static_cast<size_t>(size)));
    // A failed conversion returns 0, which yields an empty item.
    int n = length > 0 ? MultiByteToWideChar(codePage, 0, item, length, wide.data(), size) : 0;
    if (n < 0) n = 0;
    while (n > 0 && is_trailing_blank(wide[n - 1])) --n;
    wide[n] = 0;
    // A failed append returns false, leaving the items converted so far in out.
    if (!out.append(wide.data())) return false;
  }
  return true;
}

bool qb_set_fixed_texts(qbhandle h, qbrecbuf* rec, short id, const CWszArray& texts, int charset,
                        qbstatus* status) {
  QbDatabase* db = tilsa_database(h);
  // These early checks return false without writing a status.
  if (!db || !rec || !*rec) return false;
  int size = qb_user_type_size(*db, id);
  int count = texts.length();
  if (size <= 0 || count < 1) return false;
  // The product is taken in long long so that size times count cannot overflow before the
  // comparison with the record length limit.
  if (static_cast<long long>(size) * count > QB_MAX_RECORD_LENGTH) {
    if (status) *status = QB_BAD_RECSIZE;
    return false;
  }
  unsigned codePage = fixed_code_page(*db, id, charset);
  // Items start as zero bytes, so each text is zero-padded and an empty text stays all zeros.
  std::vector<char> items(static_cast<size_t>(size) * count, 0);
  std::vector<char> narrow;
  for (int i = 0; i < count; ++i) {
    const wchar_t* text = texts.wszAt(i);
    // need counts the terminator, so a value of 1 means an empty text.
    int need = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (need <= 1) continue;  // an empty item stays all zero bytes
    narrow.assign(static_cast<size_t>(need), 0);
    WideCharToMultiByte(codePage, 0, text, -1, narrow.data(), need, nullptr, nullptr);
    // The terminator is dropped and longer texts are cut: a 10-byte text in an 8-byte type keeps
    // its first 8 bytes, with no zero byte.
    int length = need - 1 < size ? need - 1 : size;
    memcpy(items.data() + static_cast<size_t>(i) * size, narrow.data(),
           static_cast<size_t>(length));
  }
  // All items go to the engine in one insertion of count items.
  short rc = qbinsertatt(h, rec, id, items.data(), static_cast<short>(count));
  if (rc != QB_OK && status) *status = rc;
  return rc == QB_OK;
}
