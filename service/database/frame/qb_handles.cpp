// The two process-wide handle tables: open databases and open dictionaries.
// A handle is the index of its entry; an empty entry is a null pointer; a
// table holds at most 32000 entries and never keeps trailing empty ones.
#include <memory>
#include <new>
#include <vector>

#include "qb_frame_internal.h"
#include "win32.h"

namespace {
template <typename Entry>
class HandleTable {
 public:
  // Takes the first empty index, or grows the table by one; -8 when full.
  int reserve() {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i]) return static_cast<int>(i);
    }
    if (entries_.size() >= static_cast<size_t>(QB_MAX_HANDLES)) return QB_TOO_MANY_FILES;
    try {
      entries_.push_back(nullptr);
    } catch (const std::bad_alloc&) {
      return QB_OUT_OF_MEMORY;
    }
    return static_cast<int>(entries_.size() - 1);
  }
  void set(int index, Entry* entry) { entries_[index] = entry; }
  Entry* at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return entries_[index];
  }
  // Empties a slot and drops trailing empty slots; answers the entry.
  Entry* release(int index) {
    Entry* entry = at(index);
    if (!entry) return nullptr;
    entries_[index] = nullptr;
    if (static_cast<size_t>(index) + 1 == entries_.size()) {
      trim();
      entries_.shrink_to_fit();  // frees the array when none remain
    }
    return entry;
  }
  // Drops trailing empty slots left by a failed allocation.
  void trim() {
    while (!entries_.empty() && !entries_.back()) entries_.pop_back();
  }
  int count() const { return static_cast<int>(entries_.size()); }
  int occupied() const {
    int n = 0;
    for (Entry* e : entries_) n += e ? 1 : 0;
    return n;
  }

 private:
  std::vector<Entry*> entries_;
};

HandleTable<QbDatabase> g_databases;
HandleTable<QbDictionary> g_dictionaries;

// The entry's own storage; a failure here is "Out of memory".
template <typename Entry>
Entry* new_zeroed_entry() {
  void* probe = qb_alloc_mem(1);  // lets tests simulate a full heap
  if (!probe) return nullptr;
  qbreleaserec(probe);
  return new (std::nothrow) Entry();  // value-initialised: zero-filled
}
}  // namespace

qbhandle qb_new_database_entry(short slotCount) {
  QbEngineLock lock;
  int index = g_databases.reserve();
  if (index < 0) return qb_report_error(static_cast<short>(index), nullptr);
  QbDatabase* db = new_zeroed_entry<QbDatabase>();
  if (db && slotCount > 0) {
    try {
      db->slots.resize(static_cast<size_t>(slotCount));
    } catch (const std::bad_alloc&) {
      delete db;
      db = nullptr;
    }
  }
  if (!db) {
    g_databases.trim();
    return qb_report_error(QB_OUT_OF_MEMORY, nullptr);
  }
  db->slotCount = slotCount > 0 ? slotCount : 0;
  qb_keep_thread(*db);
  g_databases.set(index, db);
  return static_cast<qbhandle>(index);
}

QbDatabase* qb_database_of_quiet(qbhandle h) {
  QbEngineLock lock;
  return g_databases.at(h);
}

QbDatabase* qb_database_of(qbhandle h) {
  QbDatabase* db = qb_database_of_quiet(h);
  if (!db) qb_report_error(QB_BAD_FILE_HANDLE, nullptr);
  return db;
}

void qb_free_database_entry(qbhandle h) {
  QbDatabase* db = g_databases.at(h);
  if (!db) return;
  if (db->thread) CloseHandle(db->thread);
  ddqhandle owned = db->ownsDictionary ? db->dictionary : static_cast<ddqhandle>(-1);
  g_databases.release(h);
  delete db;  // its filter items and page buffers go with it
  if (owned >= 0) qb_free_dictionary_entry(owned);
}

void qb_free_database_entry_locked(qbhandle h) {
  QbEngineLock lock;
  qb_free_database_entry(h);
}

ddqhandle qb_new_dictionary_entry(QbDictionary** out) {
  if (out) *out = nullptr;
  QbEngineLock lock;
  int index = g_dictionaries.reserve();
  if (index < 0) return qb_report_error(static_cast<short>(index), nullptr);
  QbDictionary* dict = new_zeroed_entry<QbDictionary>();
  if (!dict) {
    g_dictionaries.trim();
    return qb_report_error(QB_OUT_OF_MEMORY, nullptr);
  }
  g_dictionaries.set(index, dict);
  if (out) *out = dict;
  return static_cast<ddqhandle>(index);
}

QbDictionary* qb_dictionary_of_quiet(ddqhandle h) {
  QbEngineLock lock;
  return g_dictionaries.at(h);
}

QbDictionary* qb_dictionary_of(ddqhandle h) {
  QbDictionary* dict = qb_dictionary_of_quiet(h);
  if (!dict) qb_report_error(QB_BAD_DATABASE_HANDLE, nullptr);
  return dict;
}

void qb_free_dictionary_entry(ddqhandle h) {
  delete g_dictionaries.release(h);  // its tables go with it
}

void qb_free_dictionary_entry_locked(ddqhandle h) {
  QbEngineLock lock;
  qb_free_dictionary_entry(h);
}

int qb_database_table_count() {
  QbEngineLock lock;
  return g_databases.count();
}
int qb_dictionary_table_count() {
  QbEngineLock lock;
  return g_dictionaries.count();
}

short qbgetnqb(void) {
  QbEngineLock lock;
  return static_cast<short>(g_databases.occupied());
}

qbstatus qbgetlasterror(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  return db ? db->lastStatus : static_cast<qbstatus>(QB_BAD_FILE_HANDLE);
}
