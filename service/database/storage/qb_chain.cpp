// Page chains: record bodies too large for half a page, and attachments.
// Chunks of P - 5 bytes, one per kind-4 page, linked first to last.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"

using namespace qbfile;
using qbbytes::get16;
using qbbytes::put16;

namespace {

// Frees the chain from first, stopping at a page in keep (a damaged chain
// that loops back into pages already reused).
int free_chain_except(QbDatabase& st, int first, int spare, const std::vector<int>& keep) {
  int p = first;
  int steps = 0;
  while (st.lastStatus == 0 && p >= 1 && p < qb_page_count(st)) {
    if (std::find(keep.begin(), keep.end(), p) != keep.end()) break;
    if (++steps > qb_page_count(st)) return qb_fail(st, -20);
    int slot = qb_get_data_page(st, p, spare);
    if (slot < 0) break;
    if (qb_slot_page(st, slot)[kPageKind] != kChainPage) return qb_fail(st, -20);
    int next = get16(qb_slot_page(st, slot) + kChainNext);
    qb_free_page(st, slot);
    p = next;
  }
  return st.lastStatus;
}

}  // namespace

int qb_free_chain(QbDatabase& st, int first, int spare) { return free_chain_except(st, first, spare, {}); }

int qb_write_chain(QbDatabase& st, int oldFirst, const uint8_t* bytes, int length, int spare) {
  if (st.lastStatus != 0) return st.lastStatus;
  const int C = qb_buffer_size(st) - kChainData;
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
      if (reuse >= qb_page_count(st) || std::find(written.begin(), written.end(), reuse) != written.end())
        return qb_fail(st, -20);
      slot = qb_get_data_page(st, reuse, spare);
      if (slot < 0) return st.lastStatus;
      if (qb_slot_page(st, slot)[kPageKind] != kChainPage) return qb_fail(st, -20);
      page = reuse;
      reuse = get16(qb_slot_page(st, slot) + kChainNext);
    } else {
      page = qb_alloc_page(st);
      if (page < 0) return st.lastStatus;
      slot = qb_pick_data_slot(st, spare);
      if (slot < 0) return st.lastStatus;
    }
    uint8_t* pg = qb_slot_page(st, slot);
    std::memset(pg, 0, qb_buffer_size(st));
    pg[kPageKind] = kChainPage;
    put16(pg + kPageUsed, n + kChainData);
    put16(pg + kChainNext, next);
    std::memcpy(pg + kChainData, bytes + start, n);
    st.slots[slot].page = static_cast<short>(page);
    st.slots[slot].dirty = 1;
    qb_write_page(st, slot);
    if (st.lastStatus != 0) return st.lastStatus;
    written.push_back(page);
    next = page;
  }
  if (reuse > 0 && free_chain_except(st, reuse, spare, written) != 0) return st.lastStatus;
  return next;
}

int qb_read_chain(QbDatabase& st, int first, uint8_t* buffer, int length, int spare) {
  if (st.lastStatus != 0) return st.lastStatus;
  int total = 0;
  int p = first;
  int steps = 0;
  while (p >= 1) {
    if (p >= qb_page_count(st) || ++steps > qb_page_count(st)) return qb_fail(st, -20);
    int slot = qb_get_data_page(st, p, spare);
    if (slot < 0) return st.lastStatus;
    const uint8_t* pg = qb_slot_page(st, slot);
    int u = qb_page_used(pg);
    if (pg[kPageKind] != kChainPage || u < kChainData || u > qb_buffer_size(st) || total + (u - kChainData) > length)
      return qb_fail(st, -20);
    std::memcpy(buffer + total, pg + kChainData, u - kChainData);
    total += u - kChainData;
    p = get16(pg + kChainNext);
  }
  if (total != length) return qb_fail(st, -20);
  return 0;
}
