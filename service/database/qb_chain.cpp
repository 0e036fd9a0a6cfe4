// Page chains: record bodies too large for half a page, and attachments.
// Chunks of P - 5 bytes, one per kind-4 page, linked first to last.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qb_bytes.h"
#include "qb_index.h"
#include "qb_index_internal.h"

using namespace qbfile;
using qbbytes::get16;
using qbbytes::put16;

namespace {

// Frees the chain from first, stopping at a page in keep (a damaged chain
// that loops back into pages already reused).
int free_chain_except(QbPageStore& st, int first, int spare, const std::vector<int>& keep) {
  int p = first;
  int steps = 0;
  // The walk ends at a link below 1 (end of chain) or at one past the page count. It stops quietly
  // when a page cannot be cached. A walk longer than the page count is a loop and fails with -20.
  while (st.status == 0 && p >= 1 && p < st.pageCount()) {
    if (std::find(keep.begin(), keep.end(), p) != keep.end()) break;
    if (++steps > st.pageCount()) return st.fail(-20);
    int slot = qb_get_data_page(st, p, spare);
    if (slot < 0) break;
    if (st.page(slot)[kPageKind] != kChainPage) return st.fail(-20);
    int next = get16(st.page(slot) + kChainNext);
    // The link must be read before qb_free_page clears the slot's buffer.
    qb_free_page(st, slot);
    p = next;
  }
  return st.status;
}

}  // namespace

// An empty keep list spares no page, so the whole chain is freed.
int qb_free_chain(QbPageStore& st, int first, int spare) { return free_chain_except(st, first, spare, {}); }

int qb_write_chain(QbPageStore& st, int oldFirst, const uint8_t* bytes, int length, int spare) {
  if (st.status != 0) return st.status;
  const int C = st.bufferSize - kChainData;
  // Chunks are written last to first so that each page can store the number of the page after it.
  // Example with C = 1000: length 2500 gives lastStart 2000 and chunks of 500, 1000 and 1000 bytes
  // at 2000, 1000 and 0. A length up to C, including 0, gives one page.
  const int lastStart = length <= C ? 0 : ((length - 1) / C) * C;
  int reuse = oldFirst;
  int next = -1;
  std::vector<int> written;
  for (int start = lastStart; start >= 0; start -= C) {
    const int n = std::min(C, length - start);
    int page;
    int slot;
    if (reuse > 0) {
      // Reuse the old chain page by page; its link leads to the next one.
      if (reuse >= st.pageCount() || std::find(written.begin(), written.end(), reuse) != written.end())
        return st.fail(-20);
      slot = qb_get_data_page(st, reuse, spare);
      if (slot < 0) return st.status;
      if (st.page(slot)[kPageKind] != kChainPage) return st.fail(-20);
      page = reuse;
      // Old pages are taken in their own link order. Each new page links to the page written just
      // before it, which holds the following chunk.
      reuse = get16(st.page(slot) + kChainNext);
    } else {
      page = qb_alloc_page(st);
      if (page < 0) return st.status;
      slot = qb_pick_data_slot(st, spare);
      if (slot < 0) return st.status;
    }
    uint8_t* pg = st.page(slot);
    // Clearing the whole page leaves no old bytes past a shorter chunk.
    std::memset(pg, 0, st.bufferSize);
    pg[kPageKind] = kChainPage;
    put16(pg + kPageUsed, n + kChainData);
    put16(pg + kChainNext, next);
    std::memcpy(pg + kChainData, bytes + start, n);
    st.slots[slot].page = static_cast<short>(page);
    st.slots[slot].dirty = 1;
    qb_write_page(st, slot);
    if (st.status != 0) return st.status;
    written.push_back(page);
    next = page;
  }
  // When the new body needs fewer pages, the rest of the old chain is freed. The written pages are
  // kept out of that in case old links lead back into them.
  if (reuse > 0 && free_chain_except(st, reuse, spare, written) != 0) return st.status;
  // After the loop, next is the page holding the bytes from offset 0, that is, the chain's first
  // page.
  return next;
}

int qb_read_chain(QbPageStore& st, int first, uint8_t* buffer, int length, int spare) {
  if (st.status != 0) return st.status;
  int total = 0;
  int p = first;
  int steps = 0;
  while (p >= 1) {
    // A link past the page count, or more hops than there are pages, means a damaged or looping
    // chain.
    if (p >= st.pageCount() || ++steps > st.pageCount()) return st.fail(-20);
    int slot = qb_get_data_page(st, p, spare);
    if (slot < 0) return st.status;
    const uint8_t* pg = st.page(slot);
    int u = qb_page_used(pg);
    // Each page must be a chain page whose used count covers its header and stays within the page.
    // Its data must not overrun buffer. The sum must then equal length exactly.
    if (pg[kPageKind] != kChainPage || u < kChainData || u > st.bufferSize || total + (u - kChainData) > length)
      return st.fail(-20);
    std::memcpy(buffer + total, pg + kChainData, u - kChainData);
    total += u - kChainData;
    p = get16(pg + kChainNext);
  }
  if (total != length) return st.fail(-20);
  return 0;
}
