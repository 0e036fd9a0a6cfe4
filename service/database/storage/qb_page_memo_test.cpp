// The page memo of the quick modes: its own bookkeeping (clean pages in the
// order of use, deferred pages kept), a quick update reading its own writes
// from memory, a reopened file read afresh, the memory budget, and a failed
// write never leaving a copy the file may not have.
#include <gtest/gtest.h>

#include <map>

#include "qb_datafile_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_file_io_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_page_memo.h"
#include "qb_pagestore_internal.h"

namespace {

std::vector<uint8_t> memo_page(int fill) {
  return std::vector<uint8_t>(512, static_cast<uint8_t>(fill));
}

TEST(PageMemo, CleanPagesGoInTheOrderOfUseDeferredOnesStay) {
  QbPageMemo memo(512, 8 * 512);  // eight pages
  for (int p = 1; p <= 8; ++p) ASSERT_TRUE(memo.keepClean(p, memo_page(p).data()));
  // A page taken into a slot leaves the memo; back from the slot it is the
  // most recently used one.
  std::vector<uint8_t> slot(512);
  bool deferred = true;
  ASSERT_TRUE(memo.takeInto(1, slot, &deferred));
  EXPECT_FALSE(deferred);
  EXPECT_EQ(memo_page(1), slot);
  EXPECT_FALSE(memo.holds(1));
  ASSERT_TRUE(memo.keepSlot(1, slot, false, true));
  EXPECT_EQ(512u, slot.size());
  ASSERT_TRUE(memo.keepClean(9, memo_page(9).data()));
  EXPECT_FALSE(memo.holds(2)) << "the least recently used page goes";
  EXPECT_TRUE(memo.holds(1));
  EXPECT_EQ(memo_page(1), std::vector<uint8_t>(memo.bytes(1), memo.bytes(1) + 512));

  // Deferred pages are never evicted: with all eight deferred there is no room.
  for (int p = 11; p <= 18; ++p) {
    slot = memo_page(p);
    ASSERT_TRUE(memo.keepSlot(p, slot, true, true));
  }
  EXPECT_EQ(8u, memo.pageCount());
  slot = memo_page(19);
  EXPECT_FALSE(memo.keepSlot(19, slot, true, true));
  EXPECT_EQ(memo_page(19), slot) << "a refused page stays with the slot";
  EXPECT_FALSE(memo.keepClean(20, memo_page(20).data()));
  EXPECT_EQ((std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}), memo.deferredPages());

  // A deferred page taken back leaves the memo: its changes are the slot's.
  ASSERT_TRUE(memo.takeInto(12, slot, &deferred));
  EXPECT_TRUE(deferred);
  EXPECT_EQ(memo_page(12), slot);
  EXPECT_FALSE(memo.holds(12));
  memo.markClean(13);
  EXPECT_FALSE(memo.isDeferred(13));
  memo.clear();
  EXPECT_EQ(0u, memo.pageCount());
  EXPECT_FALSE(memo.holds(11));
}

TEST(PageMemo, DataPagesBackFromASlotGoBeforePagesReadAhead) {
  QbPageMemo memo(512, 8 * 512);  // eight pages
  std::vector<uint8_t> slot(512);
  bool deferred = false;
  for (int p = 1; p <= 8; ++p) ASSERT_TRUE(memo.keepClean(p, memo_page(p).data()));
  // Pages 3 (a data page) and 4 (an index page) are read through slots.
  for (int p : {3, 4}) {
    ASSERT_TRUE(memo.takeInto(p, slot, &deferred));
    ASSERT_TRUE(memo.keepSlot(p, slot, false, p == 4));
  }
  // Pages read ahead now push out the data page first, then the oldest
  // pages read ahead; the index page stays longest.
  ASSERT_TRUE(memo.keepClean(9, memo_page(9).data()));
  EXPECT_FALSE(memo.holds(3));
  ASSERT_TRUE(memo.keepClean(10, memo_page(10).data()));
  EXPECT_FALSE(memo.holds(1));
  for (int p = 11; p <= 15; ++p) ASSERT_TRUE(memo.keepClean(p, memo_page(p).data()));
  EXPECT_TRUE(memo.holds(4));
  EXPECT_FALSE(memo.holds(8));
  EXPECT_EQ(memo_page(4), std::vector<uint8_t>(memo.bytes(4), memo.bytes(4) + 512));
}

// Records of a small page size and cache, so that a few hundred of them
// spread over many more pages than the slots hold.
struct MemoFixture {
  std::map<std::vector<uint8_t>, std::vector<uint8_t>> want;  // key -> record
  void store(QbDatabase& db, int from, int to, uint32_t seed) {
    for (int i = from; i < to; ++i) {
      std::vector<uint8_t> r =
          make_record(db, "AB", "K" + std::to_string(i * 7919 % 1000), pattern_bytes(seed + i, 60));
      ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0)) << i;
      want[make_key(db, "AB", "K" + std::to_string(i * 7919 % 1000))] = r;
    }
  }
  // Every record found by key with its bytes; answers the file reads it took.
  int64_t findAll(QbDatabase& db) {
    const int64_t before = qbio::reads_done();
    for (const auto& kv : want) {
      QbOperation op(db, 0);
      EXPECT_EQ(0, qb_search_data_page(db, kv.first.data()));
      QbPosition p = qb_get_position(db);
      std::vector<uint8_t> got;
      EXPECT_EQ(0, qb_entry_record(db, p.dataSlot, p.dataPos, got));
      EXPECT_EQ(kv.second, got);
    }
    return qbio::reads_done() - before;
  }
  void checkWalk(QbDatabase& db) {
    int status;
    std::vector<Stored> all = walk_records(db, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(want.size(), all.size());
    size_t i = 0;
    for (const auto& kv : want) EXPECT_EQ(kv.second, all[i++].record);
  }
};

// A test database on file with the fixture's records to come.
class PageMemoFile : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::wstring path = dir.path(L"memo.zan");
  EngineDb t{path};
  QbDatabase& db = t.db();
  MemoFixture f;
};

TEST_F(PageMemoFile, AQuickUpdateReadsItsOwnWritesFromMemory) {
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  f.store(db, 0, 400, 1);
  ASSERT_GT(qb_page_count(db), 3 * db.slotCount) << "the records must outgrow the slots";
  EXPECT_EQ(0, f.findAll(db)) << "every page comes from memory";
  // Changed again, and read again, before anything reached the file.
  f.store(db, 0, 400, 2);
  EXPECT_EQ(0, f.findAll(db));
  ASSERT_EQ(0, qbendquick(t.h));
  EXPECT_FALSE(db.memo && db.memo->active()) << "no memo outside the quick modes";
  EXPECT_GT(f.findAll(db), 0) << "outside the quick modes every page comes from the file";
  f.checkWalk(db);

  // A quick read after the update reads the file once, then memory.
  ASSERT_EQ(0, qbbeginquickread(t.h));
  EXPECT_GT(f.findAll(db), 0);
  EXPECT_EQ(0, f.findAll(db));
  ASSERT_EQ(0, qbendquick(t.h));
}

TEST(PageMemo, AReopenedFileIsReadAfresh) {
  ScratchDir dir;
  std::wstring path = dir.path(L"fresh.zan");
  EngineDb a(path);
  MemoFixture f;
  f.store(a.db(), 0, 200, 1);
  ASSERT_EQ(0, qbbeginquickread(a.h));
  f.findAll(a.db());
  EXPECT_EQ(0, f.findAll(a.db()));
  // Opening the file again (here for a quick read again) drops the memory.
  ASSERT_EQ(0, qbbeginquickread(a.h));
  EXPECT_GT(f.findAll(a.db()), 0);
  ASSERT_EQ(0, qbendquick(a.h));

  // Another database on the same file changes it between two quick reads.
  {
    EngineDb b(path, DbLayout(), EngineDb::kLeaveFile);
    MemoFixture changed;
    changed.store(b.db(), 0, 200, 9);
    f.want = changed.want;
  }
  ASSERT_EQ(0, qbbeginquickread(a.h));
  f.findAll(a.db());
  ASSERT_EQ(0, qbendquick(a.h));
}

TEST(PageMemo, TheBudgetWritesDeferredPagesOutAndEvictsCleanOnes) {
  const size_t old = qb_set_page_memo_budget_for_test(8 * 1024);  // eight pages of 1024
  ScratchDir dir;
  std::wstring path = dir.path(L"budget.zan");
  {
    EngineDb t(path);
    QbDatabase& db = t.db();
    MemoFixture f;
    ASSERT_EQ(0, qbbeginquickupdate(t.h));
    f.store(db, 0, 400, 3);
    EXPECT_LE(db.memo->pageCount(), 8u);
    // Pages written out when the memo was full are counted in the header
    // on disk before anything points to them.
    // (The file is held exclusively: read through the database's handle.)
    std::vector<uint8_t> header(QBFILE_HDR_IMAGE_SIZE);
    ASSERT_TRUE(qbio::read_at(db.file, 0, header.data(), QBFILE_HDR_IMAGE_SIZE));
    EXPECT_GT(le16(header, QBFILE_HDR_PAGE_COUNT), 4);
    EXPECT_GE(qbio::size(db.file), le16(header, QBFILE_HDR_PAGE_COUNT) * int64_t{1024});
    f.findAll(db);
    ASSERT_EQ(0, qbendquick(t.h));
    f.checkWalk(db);
  }
  qb_set_page_memo_budget_for_test(old);
}

TEST_F(PageMemoFile, AfterAFailedWriteThePageIsReadFromTheFile) {
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  f.store(db, 0, 200, 1);
  ASSERT_EQ(0, qbflush(t.h));
  f.findAll(db);  // the memo holds every page, as on disk

  // A change whose write fails: the memo keeps no copy of that page.
  f.store(db, 0, 1, 5);  // the record "K0"
  const std::vector<uint8_t> key = make_key(db, "AB", "K0");
  ASSERT_EQ(0, qb_search_data_page(db, key.data()));
  const int page = db.slots[qb_get_position(db).dataSlot].page;
  qbio::fail_write_after(0);
  EXPECT_EQ(QB_IO_ERROR, qbflush(t.h));
  EXPECT_FALSE(db.memo->holds(page));
  EXPECT_EQ(QB_IO_ERROR, qbendquick(t.h));
  qbio::fail_write_after(-1);

  // What the file holds now is read from it: the next quick read takes the
  // page from the file, and it agrees with the file's bytes.
  ASSERT_EQ(0, qbbeginquickread(t.h));
  const int64_t before = qbio::reads_done();
  int slot = qb_get_data_page(db, page, -1);
  ASSERT_GE(slot, 0);
  EXPECT_GT(qbio::reads_done(), before);
  std::vector<uint8_t> file = read_file_bytes(path);
  const int size = qb_buffer_size(db);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + page * size, file.begin() + (page + 1) * size),
            std::vector<uint8_t>(qb_slot_page(db, slot), qb_slot_page(db, slot) + size));
  ASSERT_EQ(0, qbendquick(t.h));
}

}  // namespace
