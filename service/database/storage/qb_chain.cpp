// Page chains: record bodies too large for half a page, and attachments.
// Chunks of P - 5 bytes, one per kind-4 page, linked first to last.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"

using qbbytes::get16;
using qbbytes::put16;

namespace {

// Frees the chain from first, stopping at a page in keep (a damaged chain
// that loops back into pages already reused).
int free_chain_except(QbDatabase& db, int first, int spare, const std::vector<int>& keep) {
  // Walks the links while each page number lies in 1 to page count minus 1, so a link below 1 ends
  // the chain; a page listed in keep stops the walk before it is freed.
  int p = first;
  int steps = 0;
  while (db.lastStatus == 0 && p >= 1 && p < qb_page_count(db)) {
    if (std::find(keep.begin(), keep.end(), p) != keep.end()) break;
    // A chain cannot hold more pages than the file, so one more step than the page count means the
    // links loop.
    if (++steps > qb_page_count(db)) return qb_fail(db, QB_BAD_DATAFILE);
    int slot = qb_get_data_page(db, p, spare);
    if (slot < 0) break;
    if (qb_slot_page(db, slot)[QBFILE_PAGE_KIND] != QBFILE_CHAIN_PAGE)
      return qb_fail(db, QB_BAD_DATAFILE);
    // The link is read before qb_free_page, so the next step depends only on the page as it was.
    int next = get16(qb_slot_page(db, slot) + QBFILE_CHAIN_NEXT);
    qb_free_page(db, slot);
    p = next;
  }
  // Answers 0, or the status left by a failed read, a wrong page kind or the loop guard.
  return db.lastStatus;
}

}  // namespace

// Frees the whole chain; a first below 1 frees nothing and answers the current status.
int qb_free_chain(QbDatabase& db, int first, int spare) {
  return free_chain_except(db, first, spare, {});
}

// Writes chunks from last to first, so each page's link is the page written just before it;
// answers the first page of the new chain or a negative status. The old chain's pages are taken
// again in link order before new ones are allocated.
int qb_write_chain(QbDatabase& db, int oldFirst, const uint8_t* bytes, int length, int spare) {
  if (db.lastStatus != 0) return db.lastStatus;
  const int C = qb_buffer_size(db) - QBFILE_CHAIN_DATA;
  // Start of the last chunk. With C = 1000: length 2500 gives 2000, so chunks start at 2000 (500
  // bytes), 1000 and 0; length 2000 gives 1000 (two full chunks); length 0 gives one page with no
  // data.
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
      if (reuse >= qb_page_count(db) ||
          std::find(written.begin(), written.end(), reuse) != written.end())
        return qb_fail(db, QB_BAD_DATAFILE);
      slot = qb_get_data_page(db, reuse, spare);
      if (slot < 0) return db.lastStatus;
      if (qb_slot_page(db, slot)[QBFILE_PAGE_KIND] != QBFILE_CHAIN_PAGE)
        return qb_fail(db, QB_BAD_DATAFILE);
      page = reuse;
      reuse = get16(qb_slot_page(db, slot) + QBFILE_CHAIN_NEXT);
    } else {
      page = qb_alloc_page(db);
      if (page < 0) return db.lastStatus;
      slot = qb_pick_data_slot(db, spare);
      if (slot < 0) return db.lastStatus;
    }
    uint8_t* pg = qb_slot_page(db, slot);
    // The whole page is cleared so nothing of its old bytes remains after the chunk.
    std::memset(pg, 0, qb_buffer_size(db));
    pg[QBFILE_PAGE_KIND] = QBFILE_CHAIN_PAGE;
    put16(pg + QBFILE_PAGE_USED, n + QBFILE_CHAIN_DATA);
    put16(pg + QBFILE_CHAIN_NEXT, next);
    std::memcpy(pg + QBFILE_CHAIN_DATA, bytes + start, n);
    db.slots[slot].page = static_cast<short>(page);
    db.slots[slot].dirty = 1;
    // Each page goes to the file before the next chunk takes a slot.
    qb_write_page(db, slot);
    if (db.lastStatus != 0) return db.lastStatus;
    written.push_back(page);
    next = page;
  }
  // Old pages beyond the new chain's length are freed, stopping at any page just written.
  if (reuse > 0 && free_chain_except(db, reuse, spare, written) != 0) return db.lastStatus;
  return next;
}

// Copies exactly length bytes into buffer; answers 0 or a negative status, with buffer partly
// filled on failure.
int qb_read_chain(QbDatabase& db, int first, uint8_t* buffer, int length, int spare) {
  if (db.lastStatus != 0) return db.lastStatus;
  int total = 0;
  int p = first;
  int steps = 0;
  while (p >= 1) {
    if (p >= qb_page_count(db) || ++steps > qb_page_count(db)) return qb_fail(db, QB_BAD_DATAFILE);
    int slot = qb_get_data_page(db, p, spare);
    if (slot < 0) return db.lastStatus;
    const uint8_t* pg = qb_slot_page(db, slot);
    int u = qb_page_used(pg);
    // Kind, used bytes within the buffer size, and room left in the caller's length are all
    // checked before copying.
    if (pg[QBFILE_PAGE_KIND] != QBFILE_CHAIN_PAGE || u < QBFILE_CHAIN_DATA ||
        u > qb_buffer_size(db) || total + (u - QBFILE_CHAIN_DATA) > length)
      return qb_fail(db, QB_BAD_DATAFILE);
    std::memcpy(buffer + total, pg + QBFILE_CHAIN_DATA, u - QBFILE_CHAIN_DATA);
    total += u - QBFILE_CHAIN_DATA;
    p = get16(pg + QBFILE_CHAIN_NEXT);
  }
  // A chain shorter than length is as damaged as a longer one.
  if (total != length) return qb_fail(db, QB_BAD_DATAFILE);
  return 0;
}
