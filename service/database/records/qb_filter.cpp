// Record filters: adding items (operator texts, values trimmed and
// upper-cased as their operator needs) and testing records against them,
// with the comparison of each data type.
#include "qb_filter_internal.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_filters.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "win32.h"

namespace {

using qbbytes::get16;
using qbbytes::get32;

// Operator texts take at most this many bytes.
constexpr int kMaxOpText = 79;
// Values take at most this many bytes; the last byte of the field stays a terminator.
constexpr int kMaxValue = QB_FILTER_VALUE_BYTES - 1;
// A user type longer than this is worth a warning: its comparison is slow and rarely meant.
constexpr int kLongUserType = 250;
// A fixed text converted to UTF-16 for comparison holds at most this many characters.
constexpr int kMaxConvertedChars = 398;

bool is_text_type(int type) { return type == QB_TYPE_TEXT || type == QB_TYPE_FIXED_TEXT; }

// The operators in the order they are looked for inside an operator text.
// "!=" comes first: it means "not equal", although "=" alone would match
// inside it.
struct OpText {
  const char* text;
  unsigned char op;
};
const OpText kOpTexts[] = {{"!=", QB_FOP_NE}, {">=", QB_FOP_GE},   {"<=", QB_FOP_LE},
                           {"<>", QB_FOP_NE}, {">", QB_FOP_GT},    {"<", QB_FOP_LT},
                           {"=", QB_FOP_EQ},  {"!", QB_FOP_ABSENT}};

// Length of an 8-bit text within n bytes: up to its first zero byte, without
// trailing blanks and control bytes.
int trimmed_length(const unsigned char* s, int n) {
  int len = 0;
  while (len < n && s[len] != 0) ++len;
  while (len > 0 && s[len - 1] <= 32) --len;
  return len;
}

int trimmed_wide_length(const wchar_t* s, int n) {
  int len = 0;
  while (len < n && s[len] != 0) ++len;
  while (len > 0 && s[len - 1] <= 32) --len;
  return len;
}

// Data type and item size the item compares with.
void item_type(const QbDatabase& db, QbFilterItem& item) {
  if (item.attId == 0) {
    bool numeric = qb_numeric_key(db);
    item.dataType = static_cast<short>(numeric ? QB_TYPE_LONG : QB_TYPE_TEXT);
    item.itemSize = static_cast<short>(numeric ? 4 : db.objectIdLength);
    return;
  }
  int type = qb_att_datatype(item.attId);
  int size = qb_datatype_size(qb_database_dictionary(db), type);
  if (type > 999) {
    // A user type compares as a fixed text of its whole size.
    if (size > kLongUserType && qb_warning_mode_on())
      qb_warn_id(QB_WARN_FILTER_TOO_LONG, QB_TEXT_FILTER_TOO_LONG, item.attId);
    type = QB_TYPE_FIXED_TEXT;
  }
  item.dataType = static_cast<short>(type);
  item.itemSize = static_cast<short>(size);
}

// Stores the value of the item; texts are trimmed, terminated and, for
// "contains", upper-cased.
void item_value(const QbDatabase& db, QbFilterItem& item, const void* value, int length, bool wide,
                int charset) {
  std::memcpy(item.value, value, static_cast<size_t>(length));
  if (!is_text_type(item.dataType)) return;
  if (wide) {
    item.wide = 1;
    if (charset < 0) charset = qb_attribute_charset(qb_database_dictionary(db), item.attId);
    item.codePage = static_cast<int32_t>(qb_charset_codepage(charset));
    wchar_t text[QB_FILTER_VALUE_BYTES / 2];
    std::memcpy(text, item.value, sizeof text);
    int n = trimmed_wide_length(text, length / 2);
    text[n] = 0;
    if (item.op == QB_FOP_CONTAINS && n > 0) CharUpperBuffW(text, static_cast<DWORD>(n));
    std::memset(item.value, 0, sizeof item.value);
    std::memcpy(item.value, text, static_cast<size_t>(n + 1) * sizeof(wchar_t));
    return;
  }
  int n = trimmed_length(item.value, length);
  std::memset(item.value + n, 0, sizeof item.value - static_cast<size_t>(n));
  if (item.op == QB_FOP_CONTAINS && n > 0)
    CharUpperBuffA(reinterpret_cast<char*>(item.value), static_cast<DWORD>(n));
}

}  // namespace

int qb_parse_filter_op(const char* text, bool isPoint, bool hasTextValue, unsigned char* op,
                       short* offset) {
  *op = QB_FOP_NONE;
  *offset = 0;
  char t[kMaxOpText + 1];
  int n = 0;
  for (int i = 0; i < kMaxOpText && text[i] != 0; ++i) {
    char c = text[i];
    if (c == ' ') continue;
    t[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  t[n] = 0;
  if (n == 0) {
    if (hasTextValue) *op = QB_FOP_CONTAINS;
    return 0;
  }
  const char* rest = t;
  if (t[0] == 'X' || t[0] == 'Y' || t[0] == 'Z') {
    if (!isPoint) return QB_FILTER_SYNTAX;
    *offset = static_cast<short>(t[0] == 'Y' ? 4 : (t[0] == 'Z' ? 8 : 0));
    rest = t + 1;
    if (*rest == 0) return 0;
  }
  for (const OpText& o : kOpTexts) {
    if (std::strstr(rest, o.text)) {
      *op = o.op;
      return 0;
    }
  }
  return QB_FILTER_SYNTAX;
}

int qb_add_filter_item(QbDatabase& db, short attId, const char* opText, const void* value,
                       int valueLength, bool wide, int charset) {
  if (static_cast<int>(db.filterItems.size()) >= QB_MAX_FILTER_ITEMS)
    return QB_TOO_MANY_FILTER_ITEMS;
  QbFilterItem item;
  std::memset(&item, 0, sizeof item);
  item.attId = attId;
  item_type(db, item);
  if (!value) valueLength = 0;
  if (valueLength > kMaxValue) valueLength = kMaxValue;
  if (opText) {
    bool textValue = valueLength >= 1 && is_text_type(item.dataType);
    int rc = qb_parse_filter_op(opText, item.dataType == QB_TYPE_POINT, textValue, &item.op,
                                &item.offset);
    if (rc != 0) return qb_report_error_w(static_cast<short>(rc), db.path);
  }
  if (item.dataType == QB_TYPE_POINT) item.dataType = QB_TYPE_FLOAT;
  if (valueLength >= 1 && item.op != QB_FOP_NONE && item.op != QB_FOP_ABSENT)
    item_value(db, item, value, valueLength, wide, charset);
  try {
    db.filterItems.push_back(item);
  } catch (const std::bad_alloc&) {
    return qb_report_error_w(QB_OUT_OF_MEMORY, db.path);
  }
  return 0;
}

// ---- testing records ------------------------------------------------------

namespace {

bool satisfies(unsigned char op, int g) {
  switch (op) {
    case QB_FOP_GE:
      return g >= 0;
    case QB_FOP_LE:
      return g <= 0;
    case QB_FOP_NE:
      return g != 0;
    case QB_FOP_GT:
      return g > 0;
    case QB_FOP_LT:
      return g < 0;
    case QB_FOP_EQ:
      return g == 0;
    default:
      return false;
  }
}

template <typename T>
int order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compare_bytes(const unsigned char* a, const unsigned char* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

int compare_wide(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    unsigned x = static_cast<unsigned short>(*a), y = static_cast<unsigned short>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// A text value of the record against a text item: n bytes at s (no
// terminator needed), compared as the item was given. maxChars limits a
// converted text (0: no limit).
bool text_passes(const QbFilterItem& item, const unsigned char* s, int n, int maxChars) {
  int len = 0;
  while (len < n && s[len] != 0) ++len;
  try {
    if (item.wide) {
      std::wstring text;
      const char* src = reinterpret_cast<const char*>(s);
      int chars = len > 0 ? MultiByteToWideChar(item.codePage, 0, src, len, nullptr, 0) : 0;
      if (chars > 0) {
        text.resize(static_cast<size_t>(chars));
        MultiByteToWideChar(item.codePage, 0, src, len, &text[0], chars);
      }
      if (maxChars > 0 && static_cast<int>(text.size()) > maxChars)
        text.resize(static_cast<size_t>(maxChars));
      const wchar_t* value = reinterpret_cast<const wchar_t*>(item.value);
      if (item.op == QB_FOP_CONTAINS) {
        if (!text.empty()) CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
        return std::wcsstr(text.c_str(), value) != nullptr;
      }
      return satisfies(item.op, compare_wide(text.c_str(), value));
    }
    std::string text(reinterpret_cast<const char*>(s), static_cast<size_t>(len));
    if (item.op == QB_FOP_CONTAINS) {
      if (len > 0) CharUpperBuffA(&text[0], static_cast<DWORD>(len));
      return std::strstr(text.c_str(), reinterpret_cast<const char*>(item.value)) != nullptr;
    }
    return satisfies(
        item.op, compare_bytes(reinterpret_cast<const unsigned char*>(text.c_str()), item.value));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// One value of the record (width bytes at v) against an item.
bool value_passes(const QbFilterItem& item, const unsigned char* v, int width) {
  const unsigned char* w = item.value;
  switch (item.dataType) {
    case QB_TYPE_TEXT:
      return text_passes(item, v, width, 0);
    case QB_TYPE_FIXED_TEXT:
      return text_passes(item, v, trimmed_length(v, width), kMaxConvertedChars);
    case QB_TYPE_BYTE:
      return satisfies(item.op, order(v[0], w[0]));
    case QB_TYPE_SHORT:
      return satisfies(item.op, order(get16(v), get16(w)));
    case QB_TYPE_LONG:
      return satisfies(item.op, order(get32(v), get32(w)));
    case QB_TYPE_DATE: {
      // byte day, byte month, short year
      int g = order(get16(v + 2), get16(w + 2));
      if (g == 0) g = order(v[1], w[1]);
      if (g == 0) g = order(v[0], w[0]);
      return satisfies(item.op, g);
    }
    case QB_TYPE_FLOAT: {
      float a, b;
      std::memcpy(&a, v, 4);
      std::memcpy(&b, w, 4);
      return satisfies(item.op, order(a, b));
    }
    case QB_TYPE_DOUBLE: {
      double a, b;
      std::memcpy(&a, v, 8);
      std::memcpy(&b, w, 8);
      return satisfies(item.op, order(a, b));
    }
    default:
      return satisfies(item.op, 0);
  }
}

// Bytes one value of the data type takes.
int value_width(const QbFilterItem& item) {
  switch (item.dataType) {
    case QB_TYPE_BYTE:
      return 1;
    case QB_TYPE_SHORT:
      return 2;
    case QB_TYPE_LONG:
    case QB_TYPE_DATE:
    case QB_TYPE_FLOAT:
      return 4;
    case QB_TYPE_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// The attribute with the id's magnitude in the record; false when absent or
// when the record is damaged before it.
bool find_attribute(const QbDatabase& db, const char* rec, int id, QbAttView& att) {
  int header = qb_record_header_length(db);
  if (qb_rec_length(rec) <= header) return false;
  for (int pos = header; pos > 0;) {
    if (qb_att_at(db, rec, pos, att) != QB_ATT_OK) return false;
    if (std::abs(att.id) == std::abs(id)) return true;
    pos = att.end;
  }
  return false;
}

bool item_passes(const QbDatabase& db, const QbFilterItem& item, const char* rec) {
  const unsigned char* r = reinterpret_cast<const unsigned char*>(rec);
  if (item.op == QB_FOP_NONE) return true;
  if (item.attId == 0) {
    if (item.op == QB_FOP_ABSENT) return false;
    const unsigned char* id = r + db.objectIdOffset;
    if (qb_numeric_key(db)) return value_passes(item, id, 4);
    return text_passes(item, id, trimmed_length(id, db.objectIdLength), 0);
  }
  QbAttView att;
  if (!find_attribute(db, rec, item.attId, att)) return item.op == QB_FOP_ABSENT;
  if (item.op == QB_FOP_ABSENT) return false;
  if (att.dataType == QB_TYPE_TEXT) return text_passes(item, r + att.items, att.count, 0);
  int width = item.dataType == QB_TYPE_FIXED_TEXT ? att.itemSize : value_width(item);
  for (int i = 0; i < att.count; ++i) {
    int at = item.offset + att.itemSize * i;
    // A value that does not lie inside its item (a damaged dictionary) never passes.
    if (width > 0 && item.offset + width > att.itemSize) return false;
    if (value_passes(item, r + att.items + at, width)) return true;
  }
  return false;
}

}  // namespace

int qb_filter_accepts(const QbDatabase& db, const char* rec) {
  for (const QbFilterItem& item : db.filterItems)
    if (!item_passes(db, item, rec)) return 0;
  return 1;
}

// ---- function interface ----------------------------------------------------

KZS_CAPI qbstatus qbsetfilter(qbhandle h, short attId, const char* op, const void* value,
                              int valueLength) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return static_cast<qbstatus>(qb_add_filter_item(*db, attId, op, value, valueLength, false, 0));
}

KZS_CAPI qbstatus qbsetfilterw(qbhandle h, short attId, const char* op, const wchar_t* value,
                               int charset) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  int length = value ? static_cast<int>(std::wcslen(value) * sizeof(wchar_t)) : 0;
  return static_cast<qbstatus>(qb_add_filter_item(*db, attId, op, value, length, true, charset));
}

KZS_CAPI qbstatus qbresetfilter(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  db->filterItems.clear();
  db->filterItems.shrink_to_fit();
  return 0;
}
