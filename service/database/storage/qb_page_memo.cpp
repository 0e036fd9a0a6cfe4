// The page memo of the quick modes (see qb_page_memo.h): pages by number,
// clean pages in the order of their use for eviction.
#include "qb_page_memo.h"

#include <algorithm>
#include <cstring>

#include "qb_datafile_format.h"

namespace {
// The budget holds the memo's own tables too: the page index, the staging
// buffer of runs and, per page, its entry and the heap's bookkeeping of its
// buffer.
size_t pages_within(size_t budget, int pageSize) {
  // fixed covers where_ (one int for each possible page number) and the staging buffer for a run
  // of pages. With a budget of 8 × 1024 and 1024-byte pages, fixed is larger than the budget, so
  // the result falls back to 8 pages.
  const size_t fixed = (QBFILE_MAX_PAGES + 1) * sizeof(int) +
                       size_t{kQbPageMemoRunPages} * static_cast<size_t>(pageSize);
  // The 96 bytes account for each page's Entry and the heap's bookkeeping of its buffer.
  const size_t perPage = static_cast<size_t>(pageSize) + 96;
  return std::max<size_t>(8, budget > fixed ? (budget - fixed) / perPage : 0);
}
}  // namespace

QbPageMemo::QbPageMemo(int pageSize, size_t budget)
    : pageSize_(pageSize),
      budget_(budget),
      capacity_(pages_within(budget, pageSize)),
      where_(QBFILE_MAX_PAGES + 1, -1) {
  // place adds entries only while size is below capacity_, so this reservation is never exceeded.
  entries_.reserve(capacity_);  // no copies of the table as it grows
}

int QbPageMemo::entryOf(int page) const {
  // Page numbers out of range answer -1, so callers treat them as not held.
  return page >= 0 && page < static_cast<int>(where_.size()) ? where_[page] : -1;
}

bool QbPageMemo::isDeferred(int page) const {
  int e = entryOf(page);
  return e >= 0 && entries_[e].deferred;
}

const uint8_t* QbPageMemo::bytes(int page) const {
  int e = entryOf(page);
  return e >= 0 ? entries_[e].bytes.data() : nullptr;
}

// Only clean entries are on the newest/oldest list; callers check deferred before unlinking.
void QbPageMemo::unlink(int e) {
  Entry& x = entries_[e];
  if (x.newer >= 0) entries_[x.newer].older = x.older;
  if (x.older >= 0) entries_[x.older].newer = x.newer;
  if (newest_ == e) newest_ = x.older;
  if (oldest_ == e) oldest_ = x.newer;
  x.newer = x.older = -1;
}

void QbPageMemo::linkNewest(int e) {
  Entry& x = entries_[e];
  x.older = newest_;
  x.newer = -1;
  if (newest_ >= 0) entries_[newest_].newer = e;
  newest_ = e;
  if (oldest_ < 0) oldest_ = e;
}

// Puts the entry first in line for eviction; an empty list gets it at both ends.
void QbPageMemo::linkOldest(int e) {
  Entry& x = entries_[e];
  x.newer = oldest_;
  x.older = -1;
  if (oldest_ >= 0) entries_[oldest_].older = e;
  oldest_ = e;
  if (newest_ < 0) newest_ = e;
}

void QbPageMemo::dropFindings(int page) {
  if (ordered(page)) ordered_[page] = 0;
  if (page == walkRun.indexPage || page == walkRun.dataPage) walkRun = WalkRun{};
}

// The entry goes to spare_ with its buffer kept; a deferred entry is skipped because it was never
// on the list.
void QbPageMemo::release(int e) {
  Entry& x = entries_[e];
  if (!x.deferred) unlink(e);
  where_[x.page] = -1;
  x.deferred = false;
  spare_.push_back(e);
}

// An entry is found in this order: the page's own entry, taken off the list for the caller to
// relink; a spare entry; a new entry while below capacity_; and finally the oldest clean page,
// evicted.
int QbPageMemo::place(int page) {
  int e = entryOf(page);
  if (e >= 0) {
    if (!entries_[e].deferred) unlink(e);
    return e;
  }
  if (!spare_.empty()) {
    e = spare_.back();
    spare_.pop_back();
  } else if (entries_.size() < capacity_) {
    entries_.emplace_back();
    e = static_cast<int>(entries_.size()) - 1;
    entries_[e].bytes.assign(static_cast<size_t>(pageSize_), 0);
  } else if (oldest_ >= 0) {
    // oldest_ reaches only clean entries, so deferred pages are never evicted.
    e = oldest_;
    dropFindings(entries_[e].page);  // read afresh next time
    release(e);
    // release has just pushed e onto spare_; popping it takes e back for this page.
    spare_.pop_back();
  } else {
    // Every held page is deferred; the caller must write pages out first.
    return -1;
  }
  entries_[e].page = page;
  entries_[e].deferred = false;
  where_[page] = e;
  return e;
}

bool QbPageMemo::takeInto(int page, std::vector<unsigned char>& slot, bool* deferred) {
  int e = entryOf(page);
  // The size check stops the swap from handing the slot a buffer of the wrong length.
  if (e < 0 || slot.size() != entries_[e].bytes.size()) return false;
  *deferred = entries_[e].deferred;
  // The entry now holds the slot's old buffer, which release puts on spare_ for reuse.
  entries_[e].bytes.swap(slot);
  release(e);
  return true;
}

bool QbPageMemo::keepSlot(int page, std::vector<unsigned char>& slot, bool deferred,
                          bool wantedSoon) {
  if (page < 0 || page >= static_cast<int>(where_.size()) ||
      slot.size() != static_cast<size_t>(pageSize_))
    return false;
  int e = place(page);
  if (e < 0) return false;
  // Deferred bytes are changed bytes, so what was found about the old contents no longer holds.
  if (deferred) dropFindings(page);
  // The slot receives the entry's previous buffer (spare, new or evicted), so it still has
  // pageSize bytes afterwards.
  entries_[e].bytes.swap(slot);
  entries_[e].deferred = deferred;
  if (!deferred) wantedSoon ? linkNewest(e) : linkOldest(e);
  return true;
}

// bytes must point to at least pageSize_ bytes; only the page number is checked.
bool QbPageMemo::keepClean(int page, const uint8_t* bytes) {
  if (page < 0 || page >= static_cast<int>(where_.size())) return false;
  int e = place(page);
  if (e < 0) return false;
  std::memcpy(entries_[e].bytes.data(), bytes, static_cast<size_t>(pageSize_));
  entries_[e].deferred = false;
  linkNewest(e);
  return true;
}

void QbPageMemo::forget(int page) {
  // Findings are dropped even when the page is not held.
  dropFindings(page);
  int e = entryOf(page);
  if (e >= 0) release(e);
}

void QbPageMemo::setOrdered(int page) {
  if (page < 0) return;
  // ordered_ grows only as far as the largest page number marked.
  if (page >= static_cast<int>(ordered_.size())) ordered_.resize(static_cast<size_t>(page) + 1, 0);
  ordered_[page] = 1;
}

void QbPageMemo::markClean(int page) {
  int e = entryOf(page);
  // A page that is clean already, or not held, is left where it is in the order.
  if (e < 0 || !entries_[e].deferred) return;
  entries_[e].deferred = false;
  linkNewest(e);
}

void QbPageMemo::clear() {
  for (size_t e = 0; e < entries_.size(); ++e) {
    Entry& x = entries_[e];
    // Spare entries may still name a page that another entry now holds; where_ pointing elsewhere
    // keeps them from going onto spare_ a second time.
    if (where_[x.page] != static_cast<int>(e)) continue;  // a spare entry
    where_[x.page] = -1;
    x.deferred = false;
    x.newer = x.older = -1;
    spare_.push_back(static_cast<int>(e));
  }
  newest_ = oldest_ = -1;
  allocationPending = false;
  ordered_.clear();
  walkRun = WalkRun{};
}

std::vector<int> QbPageMemo::deferredPages() const {
  std::vector<int> pages;
  // Spare entries never count, because release clears deferred.
  for (const Entry& x : entries_)
    if (x.deferred) pages.push_back(x.page);
  std::sort(pages.begin(), pages.end());
  return pages;
}
