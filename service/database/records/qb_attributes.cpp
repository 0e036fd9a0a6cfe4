// Attributes of record buffers: the walk, typed copies, texts through
// charsets, and insertion, replacement and removal under the 32000-byte
// record limit. Nothing here touches a data file.
#include <cstdlib>
#include <cstring>

#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"

namespace {

int read16(const char* rec, int at) {
  return qbbytes::get16(reinterpret_cast<const uint8_t*>(rec) + at);
}

void write16(char* rec, int at, int value) {
  qbbytes::put16(reinterpret_cast<uint8_t*>(rec) + at, value);
}

// Position of the first attribute: 0 when there is none, -2 when the record
// is shorter than its header.
int first_position(const QbDatabase& db, const char* rec) {
  int header = qb_record_header_length(db);
  int length = qb_rec_length(rec);
  if (length < header) return -2;
  return length == header ? 0 : header;
}

void clear_buffer(void* buffer, int bufferLength) {
  if (buffer && bufferLength > 0) static_cast<char*>(buffer)[0] = 0;
}

// The attribute at pos delivered as id, count and value, and kept as the
// database's attribute cursor; null (and a cleared buffer) at the end.
void* deliver_at(QbDatabase& db, const char* rec, int pos, short* id, short* count, void* buffer,
                 int bufferLength) {
  // The cursor is stored as a short, which holds any position up to the 32000-byte limit. An end
  // or failed position stores 0, which is below every header length, so a later qbcopynextatt also
  // reports the end instead of restarting.
  db.attributeCursor = static_cast<short>(pos > 0 ? pos : 0);
  QbAttView att;
  if (pos <= 0 || qb_att_at(db, rec, pos, att) != QB_ATT_OK) {
    clear_buffer(buffer, bufferLength);
    return nullptr;
  }
  int n = att.count;
  void* value =
      qb_copy_value(rec + att.items, &n, att.itemSize, att.dataType, buffer, bufferLength);
  // Counted attributes store their id negated, so only the magnitude is delivered. The count is
  // written only when a value was copied.
  if (id) *id = static_cast<short>(std::abs(att.id));
  if (count && value) *count = static_cast<short>(n);
  return value;
}

}  // namespace

const QbDictionary* qb_database_dictionary(const QbDatabase& db) {
  return qb_dictionary_of_quiet(db.dictionary);
}

// An example: a single attribute with a 4-byte type at position 10 has its items at 12 and ends at
// 16. A counted one stored as id -5 with count 3 has its items at 14 and ends at 14 + 3 x 4 = 26.
QbAttParse qb_att_at(const QbDatabase& db, const char* rec, int position, QbAttView& att) {
  int length = qb_rec_length(rec);
  att = QbAttView{position, 0, 0, 0, 0, 0, 0};
  if (position >= length) return QB_ATT_END;
  if (position + 2 > length) {
    qb_warn_id(QB_WARN_ATT_OVERFLOW, QB_TEXT_ATT_OVERFLOW, 0);
    return QB_ATT_OVERFLOW;
  }
  att.id = static_cast<short>(read16(rec, position));
  if (att.id == 0) return QB_ATT_END;
  // -32768 has no positive magnitude as a short, so this id is treated as damage rather than
  // passed to abs.
  if (att.id == -32768) return QB_ATT_DAMAGED;
  att.dataType = qb_att_datatype(att.id);
  // Texts keep a positive id but still carry a count short, so the sign alone does not decide
  // whether a count follows.
  bool counted = att.id < 0 || att.dataType == QB_TYPE_TEXT;
  if (counted && position + 4 > length) {
    att.end = length;
    qb_warn_id(QB_WARN_ATT_OVERFLOW, QB_TEXT_ATT_OVERFLOW, 0);
    return QB_ATT_OVERFLOW;
  }
  att.count = counted ? read16(rec, position + 2) : 1;
  att.items = position + (counted ? 4 : 2);
  att.itemSize = qb_datatype_size(qb_database_dictionary(db), att.dataType);
  // A data type the dictionary gives no size, or a negative stored count, would make the end
  // position meaningless.
  if (att.itemSize <= 0 || att.count < 0) return QB_ATT_DAMAGED;
  att.end = att.items + att.count * att.itemSize;
  if (att.end > length) {
    qb_warn_id(QB_WARN_ATT_OVERFLOW, QB_TEXT_ATT_OVERFLOW, 0);
    return QB_ATT_OVERFLOW;
  }
  return QB_ATT_OK;
}

int qb_next_att(const QbDatabase& db, const char* rec, int position) {
  QbAttView att;
  QbAttParse parsed = qb_att_at(db, rec, position, att);
  if (parsed == QB_ATT_END) return 0;
  if (parsed != QB_ATT_OK) return -1;
  // An attribute that ends exactly at the record length is the last one, so 0 is answered rather
  // than a position equal to the length.
  return att.end == qb_rec_length(rec) ? 0 : att.end;
}

void* qb_copy_value(const char* source, int* count, int itemSize, int dataType, void* buffer,
                    int bufferLength) {
  // A negative count copies nothing. With a caller buffer, a text keeps one byte for its zero: 15
  // characters into 10 bytes gives 9. Other data is cut to whole items: 10 bytes of 4-byte items
  // gives 2, with no terminator.
  int n = *count > 0 ? *count : 0;
  bool text = dataType == QB_TYPE_TEXT;
  char* out = static_cast<char*>(buffer);
  if (buffer) {
    int room = bufferLength > 0 ? bufferLength : 0;
    int fits = text ? (room > 0 ? room - 1 : 0) : room / itemSize;
    if (n > fits) n = fits;
  } else {
    // The new block has one spare byte, so a zero always follows the items, whatever the type.
    out = static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(n * itemSize + 1)));
    if (!out) {
      qb_report_error(QB_OUT_OF_MEMORY, nullptr);
      return nullptr;
    }
    out[n * itemSize] = 0;
  }
  memcpy(out, source, static_cast<size_t>(n) * itemSize);
  if (text && (!buffer || bufferLength > 0)) out[n] = 0;
  *count = n;
  return out;
}

void* qb_find_att(const QbDatabase& db, const char* rec, int id, int* count, void* buffer,
                  int bufferLength) {
  if (count) *count = 0;
  // The id's magnitude is matched against the magnitude stored, so callers need not know whether
  // the attribute is counted.
  int wanted = std::abs(id);
  for (int pos = first_position(db, rec); pos > 0;) {
    QbAttView att;
    if (qb_att_at(db, rec, pos, att) != QB_ATT_OK) break;
    if (std::abs(att.id) == wanted) {
      int n = att.count;
      void* value =
          qb_copy_value(rec + att.items, &n, att.itemSize, att.dataType, buffer, bufferLength);
      if (count && value) *count = n;
      return value;
    }
    pos = att.end == qb_rec_length(rec) ? 0 : att.end;
  }
  // This is reached when the id is absent and also when the walk stops on damage. Either way a
  // given buffer starts with a zero byte.
  clear_buffer(buffer, bufferLength);
  return nullptr;
}

short qb_remove_att(const QbDatabase& db, char* rec, int id) {
  if (id == -32768) return QB_IO_ERROR;
  int wanted = std::abs(id);
  int length = qb_rec_length(rec);
  for (int pos = first_position(db, rec); pos > 0;) {
    QbAttView att;
    QbAttParse parsed = qb_att_at(db, rec, pos, att);
    if (parsed == QB_ATT_END) break;
    // The length is cut to this attribute's position, so every byte from it to the old end leaves
    // the record.
    if (parsed == QB_ATT_OVERFLOW && std::abs(att.id) == wanted) {
      qb_set_rec_length(rec, pos);  // an overflowing attribute goes all the same
      return 1;
    }
    if (parsed != QB_ATT_OK) return QB_IO_ERROR;
    if (std::abs(att.id) == wanted) {
      // The tail is moved down over the attribute and the length shrinks by its extent. The heap
      // block keeps its size.
      memmove(rec + att.position, rec + att.end, length - att.end);
      qb_set_rec_length(rec, length - (att.end - att.position));
      return 1;
    }
    pos = att.end;
  }
  // When no attribute matched, a record shorter than its header counts as damaged and any other
  // record answers 0 (absent).
  return first_position(db, rec) == -2 ? QB_IO_ERROR : 0;
}

short qb_insert_att(QbDatabase& db, char** recp, int id, const void* items, int count) {
  if (!recp || !*recp) return QB_NULL_RECORD;
  // A count of 0 removes the attribute: the removal's 1 (removed) and 0 (absent) both become
  // QB_OK.
  if (count == 0) {
    short removed = qb_remove_att(db, *recp, id);
    return removed < 0 ? removed : static_cast<short>(QB_OK);
  }
  if (!items) return QB_NULL_ATTRIBUTE;
  if (count < 0 || id == -32768) return QB_IO_ERROR;
  char* rec = *recp;
  int wanted = std::abs(id);
  int length = qb_rec_length(rec);
  int pos = first_position(db, rec);
  if (pos == -2) return QB_IO_ERROR;

  // Walk to the attribute or to the end (a zero id ends the walk too).
  int at = length, oldExtent = 0;
  while (pos > 0 && pos < length) {
    QbAttView att;
    QbAttParse parsed = qb_att_at(db, rec, pos, att);
    if (parsed == QB_ATT_END) break;
    if (parsed != QB_ATT_OK) return QB_IO_ERROR;
    if (std::abs(att.id) == wanted) {
      at = att.position;
      oldExtent = att.end - att.position;
      break;
    }
    pos = att.end;
  }

  int dataType = qb_att_datatype(wanted);
  int itemSize = qb_datatype_size(qb_database_dictionary(db), dataType);
  if (itemSize <= 0) return QB_IO_ERROR;
  bool counted = dataType == QB_TYPE_TEXT || count > 1;
  // 64-bit arithmetic keeps count x item size from overflowing before the limit test. For example,
  // 3 items of 8 bytes need 3 x 8 + 4 = 28 bytes, and a single 8-byte item needs 10.
  long long newExtent = counted ? static_cast<long long>(count) * itemSize + 4 : itemSize + 2;
  long long newLength = length + newExtent - oldExtent;
  if (newLength > QB_MAX_RECORD_LENGTH) {
    if (qb_warning_mode_on()) qb_warn(QB_WARN_MAX_RECORD, QB_TEXT_MAX_RECORD);
    db.lastStatus = QB_BAD_RECSIZE;
    return QB_BAD_RECSIZE;
  }

  int extent = static_cast<int>(newExtent);
  int tail = length - (at + oldExtent);
  // Growing reallocates before moving the tail right, into the new room. Shrinking moves the tail
  // left before the block is cut, so no bytes beyond the new length are lost.
  if (extent > oldExtent) {
    // Grow first; on failure the caller keeps the record as it was.
    char* grown = static_cast<char*>(qb_realloc_mem(rec, static_cast<unsigned>(newLength)));
    if (!grown) return qb_report_error_w(QB_OUT_OF_MEMORY, db.path);
    rec = *recp = grown;
    memmove(rec + at + extent, rec + at + oldExtent, tail);
  } else if (extent < oldExtent) {
    memmove(rec + at + extent, rec + at + oldExtent, tail);
    char* shrunk = static_cast<char*>(qb_realloc_mem(rec, static_cast<unsigned>(newLength)));
    if (shrunk) rec = *recp = shrunk;  // a block that cannot shrink still holds the record
  }
  // Only counted non-text attributes get a negative id, which matches how qb_att_at tells the
  // forms apart.
  write16(rec, at, counted && dataType != QB_TYPE_TEXT ? -wanted : wanted);
  int itemsAt = at + 2;
  if (counted) {
    write16(rec, at + 2, count);
    itemsAt = at + 4;
  }
  memcpy(rec + itemsAt, items, static_cast<size_t>(count) * itemSize);
  // The length short is written last, after the id, count and items are in place.
  qb_set_rec_length(rec, static_cast<int>(newLength));
  return QB_OK;
}

void* qbcopyfirstatt(qbhandle h, qbrecbuf rec, short* id, short* count, void* buffer,
                     int bufferLength) {
  if (count) *count = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) return nullptr;
  return deliver_at(*db, rec, first_position(*db, rec), id, count, buffer, bufferLength);
}

void* qbcopynextatt(qbhandle h, qbrecbuf rec, short* id, short* count, void* buffer,
                    int bufferLength) {
  if (count) *count = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) return nullptr;
  int cursor = db->attributeCursor;
  // The cursor is kept per database, not per record, so it continues from the position last
  // delivered by qbcopyfirstatt or qbcopynextatt on any record.
  int pos = cursor >= qb_record_header_length(*db) ? qb_next_att(*db, rec, cursor) : 0;
  return deliver_at(*db, rec, pos, id, count, buffer, bufferLength);
}

void* qbcopyatt(qbhandle h, qbrecbuf rec, short id, short* count, void* buffer, int bufferLength) {
  if (count) *count = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db || !rec) {
    clear_buffer(buffer, bufferLength);
    return nullptr;
  }
  int n = 0;
  void* value = qb_find_att(*db, rec, id, &n, buffer, bufferLength);
  if (count) *count = static_cast<short>(n);
  return value;
}

qbstatus qbinsertatt(qbhandle h, qbrecbuf* rec, short id, const void* items, short count) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return qb_insert_att(*db, rec, id, items, count);
}

qbstatus qbremoveatt(qbhandle h, qbrecbuf* rec, short id) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  if (!rec || !*rec) return QB_NULL_RECORD;
  // qb_remove_att's 1 for a removed attribute becomes QB_OK, and its negative damage status passes
  // through.
  short removed = qb_remove_att(*db, *rec, id);
  return removed < 0 ? removed : static_cast<short>(QB_OK);
}
