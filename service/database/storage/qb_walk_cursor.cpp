// The walk's cursor in a quick read.
//
// A walk by key (qbnextrec with the record last delivered) searches for that
// record's key from the root. Inside a quick read the file cannot change, so
// once a page has been found sound with its keys in strictly rising order,
// the search's outcome in it follows from the neighbours of one position:
// the binary search of an ordered index page ends at the first key not
// below the searched one, and the scan of an ordered data page stops at the
// entry with that key. Any page that is not ordered (a damaged one among
// them) leaves the answer to the full search, which reports it as today.
//
// Once one search has been shown to end at an entry of a data page, the
// same holds for every following entry of that page up to the last whose
// key is not above the keys that led there (the root's and the index
// page's entries on the way): their searches take the same way down. The
// page memo keeps that run of entries (QbPageMemo::WalkRun), so the steps
// along it cost neither key comparisons nor page look-ups.
#include <cstdlib>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_page_memo.h"

using qbbytes::get16;
using namespace qbtree;

namespace {

bool g_cursorOn = true;

bool in_quick_read(const QbDatabase& db) {
  return g_cursorOn && !db.inMemory && db.fileOpen && db.openMode == 0 && db.memo &&
         db.memo->active();
}

bool index_keys_rise(QbDatabase& db, int slot) {
  const int E = db.indexEntrySize;
  const uint8_t* a = area(db, slot);
  const int n = used(db, slot) / E;
  for (int i = 1; i < n; ++i)
    if (qb_compare_keys(db, a + (i - 1) * E, a + i * E) >= 0) return false;
  return true;
}

// The entries are found one after the other, each from the size of the one
// before it, so on a page that is not in the processor's cache yet every
// entry would wait for its own memory read: asking for all of the page's
// lines at once lets those reads overlap.
void fetch_into_cache(const uint8_t* bytes, int n) {
  for (int at = 0; at < n; at += 64) __builtin_prefetch(bytes + at);
}

bool data_keys_rise(QbDatabase& db, int slot) {
  const int u = used(db, slot);
  fetch_into_cache(area(db, slot), u);
  const uint8_t* previous = nullptr;
  for (int at = 0; at < u;) {
    QbEntry e;
    if (qb_entry_at(db, slot, at, &e) != 0) return false;
    const uint8_t* k = qb_entry_key(db, slot, at);
    if (previous && qb_compare_keys(db, previous, k) >= 0) return false;
    previous = k;
    at += e.size;
  }
  return true;
}

// Checks a page once per quick read; the memo remembers the finding.
bool page_ordered(QbDatabase& db, int slot, bool index) {
  const int page = db.slots[static_cast<size_t>(slot)].page;
  if (db.memo->ordered(page)) return true;
  if (!(index ? index_keys_rise(db, slot) : data_keys_rise(db, slot))) return false;
  db.memo->setOrdered(page);
  return true;
}

// True when the binary search of the ordered index page for key ends at
// pos with a valid child, which it answers.
bool search_ends_at(QbDatabase& db, int slot, int pos, const uint8_t* key, int* child) {
  const int E = db.indexEntrySize;
  if (pos < 0 || pos % E != 0 || pos >= used(db, slot) || !page_ordered(db, slot, true))
    return false;
  const uint8_t* a = area(db, slot);
  if (qb_compare_keys(db, a + pos, key) < 0) return false;
  if (pos > 0 && qb_compare_keys(db, a + pos - E, key) >= 0) return false;
  *child = child_at(db, slot, pos);
  return valid_child(db, *child);
}

// True when pos starts an entry of the ordered data page holding key.
bool scan_ends_at(QbDatabase& db, int slot, int pos, const uint8_t* key) {
  if (!page_ordered(db, slot, false)) return false;
  const int u = used(db, slot);
  int at = 0;
  while (at < pos && at < u) at += std::abs(get16(area(db, slot) + at));
  return at == pos && at < u && qb_compare_keys(db, qb_entry_key(db, slot, at), key) == 0;
}

// Remembers the run of entries from p (where a search was just shown to
// end) whose searches end where they lie: those with keys up to the smaller
// of the two index keys on the way. Entries after p have greater keys (the
// page is ordered), so they stay above the keys below the way. The walk
// delivers the entry after p next.
void remember_run(QbDatabase& db, const QbPosition& p) {
  QbPageMemo::WalkRun& run = db.memo->walkRun;
  const uint8_t* upper = area(db, 0) + p.rootPos;
  const uint8_t* indexKey = area(db, p.indexSlot) + p.indexPos;
  if (qb_compare_keys(db, indexKey, upper) < 0) upper = indexKey;
  const int u = used(db, p.dataSlot);
  int limit = p.dataPos;
  while (limit < u && qb_compare_keys(db, qb_entry_key(db, p.dataSlot, limit), upper) <= 0)
    limit += std::abs(get16(area(db, p.dataSlot) + limit));
  run.rootPos = p.rootPos;
  run.indexPage = db.slots[static_cast<size_t>(p.indexSlot)].page;
  run.indexPos = p.indexPos;
  run.dataPage = db.slots[static_cast<size_t>(p.dataSlot)].page;
  run.at = p.dataPos + std::abs(get16(area(db, p.dataSlot) + p.dataPos));
  run.limit = limit;
}

bool slot_holds(const QbDatabase& db, int slot, int first, int last, int page) {
  return slot >= first && slot <= last && db.slots[static_cast<size_t>(slot)].page == page;
}

}  // namespace

bool qb_set_walk_cursor_for_test(bool on) {
  const bool old = g_cursorOn;
  g_cursorOn = on;
  return old;
}

int qb_search_at_cursor(QbDatabase& db, const uint8_t* key, const QbPosition& last) {
  if (!in_quick_read(db) || db.lastStatus != 0 || !root_sound(db)) return QB_SEARCH_CANNOT_TELL;
  int child;
  if (!search_ends_at(db, 0, last.rootPos, key, &child)) return QB_SEARCH_CANNOT_TELL;
  // The same page loads as the full search's, in the same order.
  int is = qb_load_index_page(db, child, -1);
  if (is < 0) return db.lastStatus;
  if (!search_ends_at(db, is, last.indexPos, key, &child)) return QB_SEARCH_CANNOT_TELL;
  int ds = qb_load_data_page(db, child, -1);
  if (ds < 0) return db.lastStatus;
  if (!scan_ends_at(db, ds, last.dataPos, key)) return QB_SEARCH_CANNOT_TELL;
  const QbPosition p{last.rootPos, static_cast<short>(is), last.indexPos, static_cast<short>(ds),
                     last.dataPos};
  qb_set_position(db, p);
  remember_run(db, p);
  return 0;
}

int qb_walk_step(QbDatabase& db, const QbPosition& last, QbPosition& next) {
  if (!in_quick_read(db) || db.lastStatus != 0) return QB_SEARCH_CANNOT_TELL;
  QbPageMemo::WalkRun& run = db.memo->walkRun;
  // The record last delivered must be the one the run expects (the entry
  // after the one last shown or stepped to), its pages still in the slots
  // where the full search would find them.
  if (run.dataPage == 0 || last.dataPos != run.at || last.dataPos >= run.limit ||
      last.rootPos != run.rootPos || last.indexPos != run.indexPos ||
      !slot_holds(db, last.indexSlot, 1, 2, run.indexPage) ||
      !slot_holds(db, last.dataSlot, db.firstDataSlot, db.slotCount - 1, run.dataPage))
    return QB_SEARCH_CANNOT_TELL;
  // The search ends at the record; the step goes to the entry after it,
  // when that lies on this page and is not the end marker.
  next = last;
  const uint8_t* entries = area(db, last.dataSlot);
  const int to = last.dataPos + std::abs(get16(entries + last.dataPos));
  if (to >= used(db, last.dataSlot) || qb_is_end_key(db, entries + to + qb_key_offset(db)))
    return QB_WALK_AT_LAST;
  next.dataPos = static_cast<short>(to);
  run.at = to;
  return QB_WALK_STEPPED;
}
