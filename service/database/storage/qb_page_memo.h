// The page memo: every page read or written while a quick read or quick
// update holds the data file open, kept in memory beneath the cache slots.
//
// While the file is held open no other process can change it (readers share,
// a writer is exclusive), so a page read once can be read again from memory.
// The memo holds pages from qbbeginquickread / qbbeginquickupdate to the
// file's close (qbendquick, a reopen, closing the database); outside the
// quick modes it holds none and nothing changes. Its buffers stay with the
// database until the database is closed.
//
// Each page the memo holds is either
// - clean: its bytes are those of the page on disk (read from the file, or
//   written to it successfully); a failed write forgets the page, so that
//   its next read comes from the file; or
// - deferred: a changed page that left the cache slots during a quick
//   update and waits for the next flush (written there in the flush order,
//   see qb_pagestore.cpp). Its bytes exist nowhere else.
// Pages move between the slots and the memo by exchanging buffers, never by
// copying: a page in a slot is not in the memo.
// The memo holds at most kQbPageMemoBudget bytes of pages: past it the least
// recently used clean page goes; when every page is deferred the page store
// writes them out first.
//
// The page store makes the memo (qb_begin_page_memo); tests can give the
// next one a smaller budget (qb_set_page_memo_budget_for_test; 0 restores
// the constant) and answer the previous.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr size_t kQbPageMemoBudget = size_t{64} << 20;  // bytes per database
// The longest run of pages the page store reads or writes at once, through
// the memo's staging buffer.
constexpr int kQbPageMemoRunPages = 64;
size_t qb_set_page_memo_budget_for_test(size_t bytes);

class QbPageMemo {
 public:
  // pageSize bytes per page, at most budget bytes in all (at least 8 pages).
  QbPageMemo(int pageSize, size_t budget);
  QbPageMemo(const QbPageMemo&) = delete;
  QbPageMemo& operator=(const QbPageMemo&) = delete;

  // Hands the page over to a cache slot by exchanging buffers (no copy):
  // false when the memo does not hold it. The page leaves the memo (a page
  // is in a slot or here, not both); *deferred tells that it carries
  // changes the file lacks.
  bool takeInto(int page, std::vector<unsigned char>& slot, bool* deferred);
  // A page leaving a cache slot comes here by exchanging buffers: clean, or
  // deferred (changed). False when there is no room (every page held is
  // deferred): the caller writes them out and asks again. A clean page
  // wanted again soon (an index page) counts as the most recently used; any
  // other (a data page, just read through) as the least, so that a walk over
  // more pages than the memo holds drops the pages behind it, not the pages
  // read ahead that it has yet to reach.
  bool keepSlot(int page, std::vector<unsigned char>& slot, bool deferred, bool wantedSoon);
  // A copy of the page as it is on disk (pages read ahead, freed pages);
  // false when there is no room.
  bool keepClean(int page, const uint8_t* bytes);
  void forget(int page);
  void markClean(int page);  // a deferred page reached the disk

  // Pages that a quick read found sound with their entries in strictly
  // rising key order (the walk's cursor, qb_walk_cursor.cpp, leans on it). The
  // file cannot change while the memo is active, so the finding holds until
  // clear(), or until the page is forgotten or comes back changed.
  bool ordered(int page) const {
    return page >= 0 && page < static_cast<int>(ordered_.size()) && ordered_[page];
  }
  void setOrdered(int page);

  // The walk's run of entries on one data page (qb_walk_cursor.cpp): the
  // search from the root for the key of any entry from the one before `at`
  // up to `limit` (exclusive) ends where it lies, by the root's entry at
  // rootPos and the index page's at indexPos; `at` is the entry the walk
  // delivers next. None while dataPage is 0; forgotten with the pages.
  struct WalkRun {
    int rootPos = 0;
    int indexPage = 0;
    int indexPos = 0;
    int dataPage = 0;
    int at = 0;
    int limit = 0;
  };
  WalkRun walkRun;

  // Forgets every page; the buffers stay for the next quick mode, since
  // memory that is new to the process costs far more than reusing it.
  void clear();
  void setActive(bool on) { active_ = on; }
  bool active() const { return active_; }

  // Pages were handed out since the header's allocation fields were last
  // written: the next write-out extends the file and writes them first.
  bool allocationPending = false;
  // A buffer for writing runs of pages at once, kept like the pages.
  std::vector<uint8_t>& staging() { return staging_; }

  bool holds(int page) const { return entryOf(page) >= 0; }
  bool isDeferred(int page) const;
  const uint8_t* bytes(int page) const;
  // Deferred pages in page order.
  std::vector<int> deferredPages() const;
  size_t pageCount() const { return entries_.size() - spare_.size(); }
  int pageSize() const { return pageSize_; }
  size_t budget() const { return budget_; }

 private:
  struct Entry {
    int page = 0;
    bool deferred = false;
    int newer = -1;  // clean pages: neighbours in the order of use
    int older = -1;
    std::vector<unsigned char> bytes;  // pageSize bytes
  };
  int entryOf(int page) const;
  int place(int page);  // an entry for the page, -1 when full of deferred pages
  void unlink(int e);
  void linkNewest(int e);
  void linkOldest(int e);
  void release(int e);
  // What was found about the page (its order, the walk's run on it) no
  // longer holds once it leaves the memo or comes back changed.
  void dropFindings(int page);

  int pageSize_;
  size_t budget_;
  size_t capacity_;         // pages
  std::vector<int> where_;  // page number -> entry, -1 for none
  std::vector<Entry> entries_;
  std::vector<uint8_t> staging_;
  std::vector<int> spare_;        // entries not in use (their bytes kept)
  std::vector<uint8_t> ordered_;  // page number -> 1 when found ordered
  int newest_ = -1;               // clean pages, most recently used first
  int oldest_ = -1;
  bool active_ = false;
};
