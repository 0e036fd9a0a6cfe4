// Page store: the new file's bytes, the cache setting, opening checks, page
// allocation with the free list, and the header on disk agreeing with the
// pages written.
#include <gtest/gtest.h>

#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_file_io_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"

namespace {

std::vector<uint8_t> page_of(const std::vector<uint8_t>& file, int n, int size) {
  return std::vector<uint8_t>(file.begin() + n * size, file.begin() + (n + 1) * size);
}

TEST(PageStore, NewFileIsFourPagesByteExact) {
  ScratchDir dir;
  std::wstring path = dir.path(L"new.zan");
  EngineDb t(path, DbLayout(), EngineDb::kLeaveFile);
  ASSERT_GE(t.h, 0);
  ASSERT_EQ(0, qbcreatefile(t.h));
  std::vector<uint8_t> f = read_file_bytes(path);
  ASSERT_EQ(4096u, f.size());

  // Page 0: version 103, page size, key offset 2, key length 22, 4 pages,
  // root 1, no free page, no records; class-id and object-id lengths.
  std::vector<uint8_t> want0(1024, 0);
  qbbytes::put16(&want0[0], 103);
  qbbytes::put16(&want0[10], 1024);
  qbbytes::put16(&want0[12], 2);
  qbbytes::put16(&want0[14], 22);
  qbbytes::put16(&want0[16], 4);
  qbbytes::put16(&want0[18], 1);
  qbbytes::put16(&want0[20], -1);
  qbbytes::put16(&want0[50], 2);
  qbbytes::put16(&want0[52], 20);
  EXPECT_EQ(want0, page_of(f, 0, 1024));

  // Pages 1 and 2: one index entry of 24 bytes, key all 0xFF, child 2 then 3.
  for (int level = 1; level <= 2; ++level) {
    std::vector<uint8_t> want(1024, 0);
    want[0] = 1;
    qbbytes::put16(&want[1], 24);
    for (int i = 0; i < 22; ++i) want[3 + i] = 0xFF;
    qbbytes::put16(&want[25], level + 1);
    EXPECT_EQ(want, page_of(f, level, 1024)) << "page " << level;
  }
  // Page 3: the 24-byte end-marker record.
  std::vector<uint8_t> want3(1024, 0);
  want3[0] = 2;
  qbbytes::put16(&want3[1], 24);
  qbbytes::put16(&want3[3], 24);
  for (int i = 0; i < 22; ++i) want3[5 + i] = 0xFF;
  EXPECT_EQ(want3, page_of(f, 3, 1024));
}

TEST(PageStore, KeyKindTwoLeavesTheClassIdOfTheEndMarkerZero) {
  ScratchDir dir;
  std::wstring path = dir.path(L"k2.zan");
  DbLayout layout;
  layout.keyKind = 2;
  layout.classIdLength = 4;
  layout.objectIdLength = 10;
  EngineDb t(path, layout);
  std::vector<uint8_t> f = read_file_bytes(path);
  EXPECT_EQ(6, le16(f, QBFILE_HDR_KEY_OFFSET));  // key offset 2 + class-id length
  EXPECT_EQ(10, le16(f, QBFILE_HDR_KEY_LENGTH));
  const size_t p3 = 3 * 1024;
  EXPECT_EQ(16, le16(f, p3 + 1));
  EXPECT_EQ(16, le16(f, p3 + 3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, f[p3 + 5 + i]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0xFF, f[p3 + 9 + i]);
}

TEST(PageStore, SlotCountFollowsTheCacheSetting) {
  struct Row {
    short setting;
    int slots;
  } rows[] = {{2, 7}, {50, 23}, {-1, 5}, {18, 23}, {32766, 5}, {0, 5}};
  for (auto& r : rows) EXPECT_EQ(r.slots, qb_slot_count_for(r.setting)) << r.setting;
}

TEST(PageStore, OpenChecksVersionUserVersionAndHeader) {
  ScratchDir dir;
  std::wstring path = dir.path(L"v.zan");
  DbLayout layout;
  layout.userVersion = 7;
  { EngineDb t(path, layout); }
  std::vector<uint8_t> good = read_file_bytes(path);
  struct Row {
    const char* what;
    int offset;
    int value;
    short expect;
  } rows[] = {
      {"version 104 refused", 0, 104, -3}, {"version 102 opens", 0, 102, 0},
      {"user version differs", 4, 8, -12}, {"page size 256", 10, 256, -20},
      {"page size -1", 10, -1, -20},       {"page count past the file", 16, 9, -20},
      {"page count 2", 16, 2, -20},        {"root not 1", 18, 2, -20},
      {"key length 0", 14, 0, -20},        {"key length 51", 14, 51, -20},
  };
  for (auto& r : rows) {
    std::vector<uint8_t> bytes = good;
    qbbytes::put16(&bytes[r.offset], r.value);
    ASSERT_TRUE(write_file_bytes(path, bytes));
    EngineDb t(path, layout, EngineDb::kLeaveFile);
    EXPECT_EQ(r.expect, qbbeginquickread(t.h)) << r.what;
    EXPECT_EQ(r.expect, qbgetlasterror(t.h)) << r.what;
    EXPECT_EQ(r.expect == 0 ? 1 : 0, qbfileisopen(t.h)) << r.what;
    qbendquick(t.h);
  }
  // A dictionary with user version 0 accepts any file.
  ASSERT_TRUE(write_file_bytes(path, good));
  DbLayout any = layout;
  any.userVersion = 0;
  EngineDb t(path, any, EngineDb::kLeaveFile);
  EXPECT_EQ(0, qbbeginquickread(t.h));
  EXPECT_EQ(0, qbendquick(t.h));
}

TEST(PageStore, PageSizeComesFromTheFile) {
  ScratchDir dir;
  std::wstring path = dir.path(L"p.zan");
  DbLayout large;
  large.pageSize = 2048;
  std::vector<std::vector<uint8_t>> records;
  {
    EngineDb t(path, large);
    for (int i = 0; i < 20; ++i) {
      records.push_back(
          make_record(t.db(), "AB", "R" + std::to_string(10 + i), pattern_bytes(i, 300)));
      ASSERT_EQ(0, qb_store(t.db(), records.back().data(), nullptr, 0)) << i;
    }
  }
  EngineDb t(path, DbLayout(), EngineDb::kLeaveFile);  // the dictionary says 1024
  int status;
  std::vector<Stored> all = walk_records(t.db(), &status);
  EXPECT_EQ(0, status);
  ASSERT_EQ(records.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(records[i], all[i].record) << i;
  EXPECT_EQ(2048, qb_buffer_size(t.db()));
  EXPECT_EQ(2045, t.db().pageCapacity);
}

TEST(PageStore, QuickReadRefusesWrites) {
  ScratchDir dir;
  std::wstring path = dir.path(L"q.zan");
  EngineDb t(path);
  ASSERT_EQ(0, qbbeginquickread(t.h));
  EXPECT_EQ(-17, qbflush(t.h));
  std::vector<uint8_t> r = make_record(t.db(), "AB", "X", {1, 2, 3});
  EXPECT_EQ(-17, qb_store(t.db(), r.data(), nullptr, 0));
  EXPECT_EQ(0, qbendquick(t.h));
  EXPECT_EQ(0, qbendquick(t.h));  // nothing open any more
  EXPECT_EQ(-10, qbflush(t.h));
}

TEST(PageStore, FreedPagesAreReusedBeforeTheFileGrows) {
  ScratchDir dir;
  std::wstring path = dir.path(L"free.zan");
  EngineDb t(path);
  QbDatabase& db = t.db();
  std::vector<uint8_t> r = make_record(db, "AB", "BIG", pattern_bytes(1, 3000));
  ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));  // body in a chain of 3 pages
  EXPECT_EQ(7, qb_page_count(db));
  std::vector<uint8_t> key = make_key(db, "AB", "BIG");
  ASSERT_EQ(0, qb_delete_raw_key(db, key.data()));
  EXPECT_EQ(7, qb_page_count(db));
  std::vector<uint8_t> f = read_file_bytes(path);
  int head = le16(f, QBFILE_HDR_FREE_LIST);
  ASSERT_GE(head, 4);
  EXPECT_EQ(3, f[head * 1024]);  // a free page heads the list
  ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
  EXPECT_EQ(7, qb_page_count(db));
  EXPECT_EQ(7168u, read_file_bytes(path).size());
  EXPECT_EQ(-1, le16(read_file_bytes(path), 20));
}

TEST(PageStore, PageCountStopsAtItsLimit) {
  ScratchDir dir;
  std::wstring path = dir.path(L"full.zan");
  EngineDb t(path);
  QbDatabase& db = t.db();
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  // Pretend the file already holds the most pages a short can count.
  qb_set_page_count(db, QBFILE_MAX_PAGES);
  EXPECT_EQ(-9, qb_alloc_page(db));
  EXPECT_EQ(QBFILE_MAX_PAGES, qb_page_count(db));
  db.lastStatus = 0;
  qb_set_page_count(db, 4);
  qbendquick(t.h);
  // Through a store: a record whose chain would need a page past the limit.
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  qb_set_page_count(db, QBFILE_MAX_PAGES - 1);
  std::vector<uint8_t> r = make_record(db, "AB", "X", pattern_bytes(2, 3000));
  EXPECT_EQ(-9, qb_store(db, r.data(), nullptr, 0));
  EXPECT_EQ(QBFILE_MAX_PAGES, qb_page_count(db));
  qb_close_file(db);
}

// The header on disk must never let a page be handed out twice, whatever
// happens after the page was written.
TEST(PageStore, CloseWithoutFlushNeverHandsAPageOutTwice) {
  ScratchDir dir;
  std::wstring path = dir.path(L"c.zan");
  EngineDb t(path);
  QbDatabase& db = t.db();
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  std::vector<uint8_t> r = make_record(db, "AB", "A", pattern_bytes(3, 2000));
  ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));  // chain pages 4 and 5 written at once
  // Evict everything (as a long quick update would), then lose the rest.
  for (int i = 0; i < db.slotCount; ++i) qb_write_page(db, i);
  qb_close_file(db);
  std::vector<uint8_t> f = read_file_bytes(path);
  EXPECT_EQ(6, le16(f, QBFILE_HDR_PAGE_COUNT)) << "page count on disk counts the chain";
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  int page = qb_alloc_page(db);
  EXPECT_EQ(6, page);
  qbendquick(t.h);

  // Freed pages: a delete that is never flushed leaves the free list alone,
  // so the chain it freed cannot be handed out while the record still
  // points to it on disk.
  ASSERT_EQ(0, qbbeginquickupdate(t.h));
  std::vector<uint8_t> key = make_key(db, "AB", "A");
  ASSERT_EQ(0, qb_delete_raw_key(db, key.data()));
  qb_close_file(db);
  f = read_file_bytes(path);
  EXPECT_EQ(-1, le16(f, QBFILE_HDR_FREE_LIST));
  int status;
  std::vector<Stored> all = walk_records(db, &status);
  EXPECT_EQ(0, status);
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(r, all[0].record);
}

TEST(PageStore, UserTypesLiveInPageZero) {
  ScratchDir dir;
  std::wstring path = dir.path(L"u.zan");
  EngineDb t(path);
  QbDatabase& db = t.db();
  std::vector<QbUserType> types = {{1600, 20}, {1601, 32}};
  ASSERT_EQ(0, qb_write_user_types(db, types));
  QbUserType back[4];
  ASSERT_EQ(2, qb_read_user_types(db, back, 4));
  EXPECT_EQ(1601, back[1].typeId);
  EXPECT_EQ(32, back[1].itemSize);
  EXPECT_EQ(1, qb_read_user_types(db, back, 1));
  // A count that cannot fit page 0 is refused.
  std::vector<uint8_t> f = read_file_bytes(path);
  qbbytes::put16(&f[54], 300);
  ASSERT_TRUE(write_file_bytes(path, f));
  EXPECT_EQ(0, qb_read_user_types(db, back, 4));
}

TEST(PageStore, InMemoryDatabaseKeepsItsPages) {
  qbhandle h = qb_init_database(-1, nullptr, 1024, 22, 1, 2, 20, 2, 0, false);
  ASSERT_GE(h, 0);
  QbDatabase& db = *qb_database_of_quiet(h);
  wchar_t name[260];
  qbgetfilenamew(h, name);
  EXPECT_STREQ(L"VIRTUAL", name);
  ASSERT_EQ(0, qbcreatefile(h));
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> r =
        make_record(db, "AB", "K" + std::to_string(i), pattern_bytes(i, i % 700));
    ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0)) << i;
  }
  EXPECT_EQ(300, qbgetnrecs(h));
  EXPECT_EQ(0, qbflush(h));
  int status;
  EXPECT_EQ(300u, walk_records(db, &status).size());
  EXPECT_EQ(0, status);
  EXPECT_EQ(static_cast<size_t>(qb_page_count(db)), db.memoryPages.size());
  EXPECT_EQ(0, qbclosedatabase(h));
}

}  // namespace
