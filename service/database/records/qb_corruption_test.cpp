// Damaged data files: truncations and flipped bytes in the header, the
// index pages, the data pages and the chains each give a clean status, never
// a crash or an endless loop; a failed write leaves a readable file.
#include <gtest/gtest.h>

#include "qb_bytes_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_file_io_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"
#include "qb_records.h"

namespace {

constexpr int P = 1024;

class Corruption : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path(L"c.zan");
    EngineDb t(path_);
    QbDatabase& db = t.db();
    ASSERT_EQ(0, qbbeginquickupdate(t.h));
    for (int i = 0; i < 60; ++i) {
      std::vector<uint8_t> r =
          make_record(db, "AB", "K" + std::to_string(100 + i), pattern_bytes(i, 176));
      ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
    }
    std::vector<uint8_t> chained = make_record(db, "AB", "LONG", pattern_bytes(7, 1500));
    std::vector<uint8_t> att = pattern_bytes(8, 2500);
    ASSERT_EQ(0, qb_store(db, chained.data(), att.data(), 2500));
    ASSERT_EQ(0, qbendquick(t.h));
    good_ = read_file_bytes(path_);
    for (int p = 1; p * P < static_cast<int>(good_.size()); ++p) {
      if (good_[p * P] == 2 && dataPage_ == 0) dataPage_ = p;
      if (good_[p * P] == 4 && chainPage_ == 0) chainPage_ = p;
    }
    ASSERT_NE(0, dataPage_);
    ASSERT_NE(0, chainPage_);
    int status;
    ASSERT_EQ(61u, walk_records(t.db(), &status).size());
  }

  // Walks the damaged file and answers the status; also tries a lookup, a
  // store and a delete, which must end cleanly.
  int walk(const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(write_file_bytes(path_, bytes));
    EngineDb t(path_, DbLayout(), EngineDb::kLeaveFile);
    QbDatabase& db = t.db();
    int status;
    walk_records(db, &status);
    std::vector<uint8_t> key = make_key(db, "AB", "K130");
    qb_key_exists_raw(db, key.data());
    std::vector<uint8_t> r = make_record(db, "AB", "NEW", pattern_bytes(1, 700));
    qb_store(db, r.data(), nullptr, 0);
    qb_delete_raw_key(db, key.data());
    EXPECT_LE(-34, db.lastStatus);
    EXPECT_GE(0, db.lastStatus);
    // Stepping back by key from the last record must reach the start; a
    // clean walk answers how that ended (1 when it went round in circles).
    qbbeginquickread(t.h);
    int steps = 0;
    for (char* rec = qblastrec(t.h); rec && steps < 5000; ++steps) {
      char* prev = qbprevrec(t.h, rec);
      qbreleaserec(rec);
      rec = prev;
    }
    if (status == 0) status = steps < 5000 ? qbgetlasterror(t.h) : 1;
    qbendquick(t.h);
    return status;
  }

  ScratchDir dir_;
  std::wstring path_;
  std::vector<uint8_t> good_;
  int dataPage_ = 0;
  int chainPage_ = 0;
};

TEST_F(Corruption, TableOfDamages) {
  struct Row {
    const char* what;
    int page;    // -1: truncate to `offset` bytes instead
    int offset;  // within the page
    int width;   // 1 byte or a 2-byte field
    int value;
    int expect;
  };
  const int d = dataPage_;
  const int c = chainPage_;
  const Row rows[] = {
      {"truncated to nothing", -1, 0, 0, 0, -1},
      {"truncated inside the header image", -1, 20, 0, 0, -1},
      {"truncated inside page 0", -1, 100, 0, 0, -20},
      {"truncated by one byte", -1, static_cast<int>(good_.size()) - 1, 0, 0, -20},
      {"truncated by a page", -1, static_cast<int>(good_.size()) - P, 0, 0, -20},
      {"page size 511", 0, 10, 2, 511, -20},
      {"page size 40000", 0, 10, 2, 40000, -20},
      {"page count beyond the file", 0, 16, 2, 32767, -20},
      {"root page 0", 0, 18, 2, 0, -20},
      {"root of the wrong kind", 1, 0, 1, 2, -20},
      {"root uses more than the page", 1, 1, 2, 2000, -20},
      {"root uses a broken entry", 1, 1, 2, 25, -20},
      {"root uses nothing", 1, 1, 2, 0, -20},
      {"root child outside the file", 1, 3 + 22, 2, 30000, -20},
      {"root child is the root", 1, 3 + 22, 2, 1, -20},
      {"index child outside the file", 2, 3 + 22, 2, -5, -20},
      {"index child is a chain page", 2, 3 + 22, 2, c, -20},
      {"index key lowered: stepping back by key returned the same record", 2, 3 + 2, 2, 0, -20},
      {"data page uses more than the page", d, 1, 2, 1022, -20},
      {"data entry of length 0", d, 3, 2, 0, -20},
      {"data entry shorter than its key", d, 3, 2, 5, -20},
      {"long entry too short", d, 3, 2, -25, -20},
      {"data entry past the used bytes", d, 3, 2, 1000, -20},
      {"chain page of the wrong kind", c, 0, 1, 2, -20},
      {"chain link to itself", c, 3, 2, c, -20},
      {"chain link outside the file", c, 3, 2, 31000, -20},
      {"chain page claims too much", c, 1, 2, 2000, -20},
      {"chain page claims nothing", c, 1, 2, 4, -20},
  };
  for (const Row& r : rows) {
    std::vector<uint8_t> bytes = good_;
    if (r.page < 0) {
      bytes.resize(r.offset);
    } else if (r.width == 1) {
      bytes[r.page * P + r.offset] = static_cast<uint8_t>(r.value);
    } else {
      qbbytes::put16(&bytes[r.page * P + r.offset], r.value);
    }
    EXPECT_EQ(r.expect, walk(bytes)) << r.what;
  }
}

TEST_F(Corruption, EveryFlippedByteEndsCleanly) {
  for (size_t at = 0; at < good_.size(); at += 37) {
    std::vector<uint8_t> bytes = good_;
    bytes[at] ^= 0xA5;
    int status = walk(bytes);
    EXPECT_LE(-34, status) << at;
    EXPECT_GE(0, status) << at;
  }
}

TEST_F(Corruption, FreeListLoopIsNotHandedOutTwice) {
  // Two free pages that point at each other.
  std::vector<uint8_t> bytes = good_;
  int a = static_cast<int>(bytes.size() / P);
  bytes.resize(bytes.size() + 2 * P, 0);
  qbbytes::put16(&bytes[16], a + 2);
  qbbytes::put16(&bytes[20], a);
  bytes[a * P] = 3;
  qbbytes::put16(&bytes[a * P + 1], a + 1);
  bytes[(a + 1) * P] = 3;
  qbbytes::put16(&bytes[(a + 1) * P + 1], a);
  ASSERT_TRUE(write_file_bytes(path_, bytes));
  EngineDb t(path_, DbLayout(), EngineDb::kLeaveFile);
  QbDatabase& db = t.db();
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  EXPECT_EQ(a, qb_alloc_page(db));
  EXPECT_EQ(a + 1, qb_alloc_page(db));
  // Page a is in use now (written as a chain page would be).
  std::vector<uint8_t> chain(P, 0);
  chain[0] = 4;
  ASSERT_TRUE(qbio::write_at(db.file, static_cast<int64_t>(a) * P, chain.data(), P));
  EXPECT_EQ(-20, qb_alloc_page(db));
  qb_close_file(db);
}

TEST_F(Corruption, FailedWriteLeavesAReadableFile) {
  // A store into a page with room: chains written at once, then the flush.
  for (int k = 0; k < 12; ++k) {
    ASSERT_TRUE(write_file_bytes(path_, good_));
    {
      EngineDb t(path_, DbLayout(), EngineDb::kLeaveFile);
      QbDatabase& db = t.db();
      std::vector<uint8_t> r = make_record(db, "AB", "K0", pattern_bytes(3, 600));
      std::vector<uint8_t> att = pattern_bytes(4, 2100);
      qbio::fail_write_after(k);
      int rc = qb_store(db, r.data(), att.data(), 2100);
      qbio::fail_write_after(-1);
      EXPECT_TRUE(rc == 0 || rc == -1) << k;
    }
    EngineDb t(path_, DbLayout(), EngineDb::kLeaveFile);
    int status;
    std::vector<Stored> all = walk_records(t.db(), &status);
    EXPECT_EQ(0, status) << "after failing write " << k;
    EXPECT_GE(all.size(), 61u) << k;
    EXPECT_LE(all.size(), 62u) << k;
    // No page is both in use and on the free list.
    std::vector<uint8_t> f = read_file_bytes(path_);
    for (int p = le16(f, QBFILE_HDR_FREE_LIST), n = 0; p > 0 && n < 100;
         p = le16(f, p * P + QBFILE_PAGE_NEXT_FREE), ++n)
      EXPECT_EQ(3, f[p * P]) << k;
  }
}

}  // namespace
