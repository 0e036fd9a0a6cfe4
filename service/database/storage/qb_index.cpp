// Key order, search, leaf moves and data-page entries of the index tree.
#include "qb_index_internal.h"

#include <cstdlib>
#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_keys_internal.h"

using namespace qbfile;
using qbbytes::get16;
using qbbytes::get32;

int qb_compare_keys(const QbDatabase& st, const uint8_t* a, const uint8_t* b) {
  if (qb_numeric_key(st)) {
    uint32_t x = static_cast<uint32_t>(get32(a));
    uint32_t y = static_cast<uint32_t>(get32(b));
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return std::memcmp(a, b, st.keyLength);
}

bool qb_is_end_key(const QbDatabase& st, const uint8_t* key) {
  for (int i = 0; i < st.keyLength; ++i)
    if (key[i] != 0xFF) return false;
  return true;
}

namespace qbtree {

uint8_t* area(QbDatabase& st, int slot) { return qb_slot_page(st, slot) + kPageHeaderSize; }
int used(QbDatabase& st, int slot) { return qb_page_used(qb_slot_page(st, slot)); }
int child_at(QbDatabase& st, int slot, int pos) { return get16(area(st, slot) + pos + st.keyLength); }

bool valid_child(const QbDatabase& st, int page) { return page >= 1 && page < qb_page_count(st); }

int damaged(QbDatabase& st) {
  qb_fail(st, -20);
  return -1;
}

// An index page must hold whole entries, at least one, within the page.
static bool index_page_sound(QbDatabase& st, int slot) {
  const uint8_t* pg = qb_slot_page(st, slot);
  int u = qb_page_used(pg);
  return pg[kPageKind] == kIndexPage && u > 0 && u <= st.pageCapacity && u % st.indexEntrySize == 0;
}

bool root_sound(QbDatabase& st) { return index_page_sound(st, 0); }

int index_child(QbDatabase& st, int slot, int pos) {
  int c = child_at(st, slot, pos);
  if (!valid_child(st, c)) return damaged(st);
  return c;
}

}  // namespace qbtree

using namespace qbtree;

int qb_load_index_page(QbDatabase& st, int page, int spare) {
  if (!valid_child(st, page)) return damaged(st);
  int slot = qb_get_index_page(st, page, spare);
  if (slot < 0) return -1;
  if (!index_page_sound(st, slot)) return damaged(st);
  return slot;
}

int qb_load_data_page(QbDatabase& st, int page, int spare) {
  if (!valid_child(st, page)) return damaged(st);
  int slot = qb_get_data_page(st, page, spare);
  if (slot < 0) return -1;
  const uint8_t* pg = qb_slot_page(st, slot);
  if (pg[kPageKind] != kDataPage || qb_page_used(pg) > st.pageCapacity) return damaged(st);
  return slot;
}

int qb_entry_at(QbDatabase& st, int slot, int pos, QbEntry* out) {
  const int h = qb_entry_header_length(st);
  const int u = used(st, slot);
  const uint8_t* e = area(st, slot) + pos;
  if (pos < 0 || pos + 2 > u) return -20;
  int s = get16(e);
  QbEntry en{};
  en.size = std::abs(s);
  en.isLong = s < 0;
  if (en.size < h || en.size > st.pageCapacity || pos + en.size > u) return -20;
  if (!en.isLong) {
    en.bodyLength = en.size - h;
    en.recordLength = en.size;
  } else {
    if (en.size < h + kTrChainedSize) return -20;
    en.bodyPage = get16(e + h + kTrBodyPage);
    en.hasAttachment = en.size >= h + kTrAttachedSize;
    if (en.hasAttachment) {
      en.attachmentPage = get16(e + h + kTrAttPage);
      en.attachmentLength = get32(e + h + kTrAttLength);
    }
    if (en.bodyPage != 0) {
      en.bodyLength = get16(e + h + kTrBodyLength);
    } else {
      // An inline body needs the attachment trailer in front of it.
      if (!en.hasAttachment) return -20;
      en.bodyLength = en.size - h - kTrInlineBody;
    }
    en.recordLength = h + en.bodyLength;
    if (en.bodyLength < 0 || en.recordLength > kMaxRecordLength || en.attachmentLength < 0) return -20;
  }
  *out = en;
  return 0;
}

const uint8_t* qb_entry_key(QbDatabase& st, int slot, int pos) { return area(st, slot) + pos + qb_key_offset(st); }

int qb_last_entry_pos(QbDatabase& st, int slot) {
  int u = used(st, slot);
  int p = 0, last = 0;
  while (p < u) {
    QbEntry e;
    if (qb_entry_at(st, slot, p, &e) != 0) return damaged(st);
    last = p;
    p += e.size;
  }
  return last;
}

int qb_search_index_page(QbDatabase& st, const uint8_t* key, int slot, int* pos, int* child) {
  const int E = st.indexEntrySize;
  const uint8_t* a = area(st, slot);
  int lo = 0, hi = used(st, slot) / E;  // first entry not below key lies in [lo, hi]
  bool found = false;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = qb_compare_keys(st, a + mid * E, key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      if (c == 0) {
        lo = mid;
        found = true;
        break;
      }
    }
  }
  // Every key lies below the last entry's; running off the end is damage.
  if (lo >= used(st, slot) / E) return qb_fail(st, -20);
  *pos = lo * E;
  *child = child_at(st, slot, *pos);
  if (!valid_child(st, *child)) return qb_fail(st, -20);
  return found ? 0 : 1;
}

int qb_search_data_page(QbDatabase& st, const uint8_t* key) {
  if (st.lastStatus != 0) return st.lastStatus;
  if (!root_sound(st)) return qb_fail(st, -20);
  QbPosition p{};
  int child;
  int pos;
  if (qb_search_index_page(st, key, 0, &pos, &child) < 0) return st.lastStatus;
  p.rootPos = static_cast<short>(pos);
  int is = qb_load_index_page(st, child, -1);
  if (is < 0) return st.lastStatus;
  if (qb_search_index_page(st, key, is, &pos, &child) < 0) return st.lastStatus;
  p.indexSlot = static_cast<short>(is);
  p.indexPos = static_cast<short>(pos);
  int ds = qb_load_data_page(st, child, -1);
  if (ds < 0) return st.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  const int u = used(st, ds);
  int at = 0;
  int answer = 1;
  while (at < u) {
    QbEntry e;
    if (qb_entry_at(st, ds, at, &e) != 0) return qb_fail(st, -20);
    int c = qb_compare_keys(st, qb_entry_key(st, ds, at), key);
    if (c >= 0) {
      answer = c == 0 ? 0 : 1;
      break;
    }
    at += e.size;
  }
  p.dataPos = static_cast<short>(at);
  qb_set_position(st, p);
  return answer;
}

// Reloads the index page of a position by number (its slot is only a hint).
static int index_slot_of(QbDatabase& st, const QbPosition& p) {
  if (!root_sound(st) || p.rootPos < 0 || p.rootPos >= used(st, 0)) return damaged(st);
  int page = index_child(st, 0, p.rootPos);
  return page < 0 ? -1 : qb_load_index_page(st, page, -1);
}

int qb_next_leaf(QbDatabase& st, QbPosition& p) {
  if (st.lastStatus != 0) return st.lastStatus;
  const int E = st.indexEntrySize;
  int is = index_slot_of(st, p);
  if (is < 0) return st.lastStatus;
  if (p.indexPos + E < used(st, is)) {
    p.indexPos = static_cast<short>(p.indexPos + E);
  } else {
    if (p.rootPos + E >= used(st, 0)) return 0;
    p.rootPos = static_cast<short>(p.rootPos + E);
    int page = index_child(st, 0, p.rootPos);
    if (page < 0 || (is = qb_load_index_page(st, page, is)) < 0) return st.lastStatus;
    p.indexPos = 0;
  }
  p.indexSlot = static_cast<short>(is);
  int page = index_child(st, is, p.indexPos);
  int ds = page < 0 ? -1 : qb_load_data_page(st, page, -1);
  if (ds < 0) return st.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  p.dataPos = 0;
  return 1;
}

int qb_prev_leaf(QbDatabase& st, QbPosition& p) {
  if (st.lastStatus != 0) return st.lastStatus;
  const int E = st.indexEntrySize;
  int is = index_slot_of(st, p);
  if (is < 0) return st.lastStatus;
  if (p.indexPos > 0) {
    p.indexPos = static_cast<short>(p.indexPos - E);
  } else {
    if (p.rootPos <= 0) return 0;
    p.rootPos = static_cast<short>(p.rootPos - E);
    int page = index_child(st, 0, p.rootPos);
    if (page < 0 || (is = qb_load_index_page(st, page, is)) < 0) return st.lastStatus;
    p.indexPos = static_cast<short>(used(st, is) - E);
  }
  p.indexSlot = static_cast<short>(is);
  int page = index_child(st, is, p.indexPos);
  int ds = page < 0 ? -1 : qb_load_data_page(st, page, -1);
  if (ds < 0) return st.lastStatus;
  p.dataSlot = static_cast<short>(ds);
  int last = qb_last_entry_pos(st, ds);
  if (last < 0) return st.lastStatus;
  p.dataPos = static_cast<short>(last);
  return 1;
}

int qb_entry_record(QbDatabase& st, int slot, int pos, std::vector<uint8_t>& record) {
  QbEntry e;
  if (qb_entry_at(st, slot, pos, &e) != 0) return qb_fail(st, -20);
  const int h = qb_entry_header_length(st);
  const uint8_t* src = area(st, slot) + pos;
  record.assign(e.recordLength, 0);
  std::memcpy(record.data(), src, h);
  qbbytes::put16(record.data(), e.recordLength);
  if (!e.isLong) {
    std::memcpy(record.data(), src, e.size);
  } else if (e.bodyPage == 0) {
    std::memcpy(record.data() + h, src + h + kTrInlineBody, e.bodyLength);
  } else if (qb_read_chain(st, e.bodyPage, record.data() + h, e.bodyLength, slot) != 0) {
    return st.lastStatus;
  }
  return 0;
}

int qb_entry_attachment(QbDatabase& st, int slot, int pos, std::vector<uint8_t>& attachment) {
  QbEntry e;
  attachment.clear();
  if (qb_entry_at(st, slot, pos, &e) != 0) return qb_fail(st, -20);
  if (!e.hasAttachment || e.attachmentLength == 0) return 0;
  // A chain cannot carry more than the file's pages hold.
  if (static_cast<int64_t>(e.attachmentLength) > static_cast<int64_t>(qb_page_count(st)) * (qb_buffer_size(st) - kChainData))
    return qb_fail(st, -20);
  attachment.assign(e.attachmentLength, 0);
  return qb_read_chain(st, e.attachmentPage, attachment.data(), e.attachmentLength, slot);
}

int qb_key_exists_raw(QbDatabase& st, const uint8_t* key) {
  // The end marker's key is never a stored record.
  if (qb_is_end_key(st, key)) {
    st.lastStatus = 0;
    return 0;
  }
  QbOperation op(st, 0);
  if (op.begin() < 0) return 0;
  int found = qb_search_data_page(st, key);
  op.finish();
  return found == 0 ? 1 : 0;
}

int qb_key_exists(QbDatabase& db, const char* classId, const void* objectId) {
  unsigned char key[kMaxKeyLength];
  qb_make_key(db, key, classId, objectId);
  return qb_key_exists_raw(db, key);
}
