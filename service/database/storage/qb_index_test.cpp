// Index tree: entry forms, chains, attachments, replacement, the shift into
// the left neighbour, splits, deletes with borrow and merge, a full root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"

namespace {

// Fixture and tests for the index tree, run through a fresh EngineDb on a scratch file tree.zan.
// Helpers store and remove records under class id "AB" and read back a key's stored entry. Others
// walk all records, return the raw file bytes, and count entries per data page in tree order. The
// tests check entry forms, the byte layout of chain pages, attachment reuse, the shape of the tree
// after splits and merges, and the full-root error. Stand-alone tests cover numeric keys and
// unsigned byte comparison.
class IndexTree : public ::testing::Test {
 protected:
  void SetUp() override { open(DbLayout()); }
  // The old database is released first, so its file is closed before the same path is opened
  // again.
  void open(const DbLayout& layout) {
    t_.reset();
    t_.reset(new EngineDb(dir_.path(L"tree.zan"), layout));
    ASSERT_GE(t_->h, 0);
  }
  QbDatabase& db() { return t_->db(); }
  // The record is header plus a body of bodyLength bytes. The attachment pointer is passed only
  // when att is non-empty, so attLength alone can be 0 or -1.
  int store(const std::string& id, int bodyLength, const std::vector<uint8_t>& att = {},
            int32_t attLength = 0) {
    std::vector<uint8_t> r =
        make_record(db(), "AB", id, pattern_bytes(bodyLength + id.size(), bodyLength));
    return qb_store(db(), r.data(), att.empty() ? nullptr : att.data(), attLength);
  }
  int remove(const std::string& id) {
    return qb_delete_raw_key(db(), make_key(db(), "AB", id).data());
  }
  // The entry of a key as stored in its data page.
  QbEntry entry(const std::string& id) {
    // The operation brackets the search; a key that is not stored fails the expectation.
    QbOperation op(db(), 0);
    QbEntry e{};
    EXPECT_EQ(0, qb_search_data_page(db(), make_key(db(), "AB", id).data()));
    QbPosition p = qb_get_position(db());
    EXPECT_EQ(0, qb_entry_at(db(), p.dataSlot, p.dataPos, &e));
    return e;
  }
  std::vector<Stored> all() {
    int status;
    std::vector<Stored> v = walk_records(db(), &status);
    EXPECT_EQ(0, status);
    return v;
  }
  std::vector<uint8_t> file() { return read_file_bytes(dir_.path(L"tree.zan")); }
  // Data pages in tree order with their record counts.
  std::vector<int> leaf_sizes() {
    std::vector<int> sizes;
    QbOperation op(db(), 0);
    std::vector<uint8_t> zero(db().keyLength, 0);
    qb_search_data_page(db(), zero.data());
    QbPosition p = qb_get_position(db());
    do {
      int n = 0;
      for (int at = 0; at < qb_page_used(qb_slot_page(db(), p.dataSlot));) {
        QbEntry e;
        qb_entry_at(db(), p.dataSlot, at, &e);
        at += e.size;
        ++n;
      }
      sizes.push_back(n);
    } while (qb_next_leaf(db(), p) == 1);
    return sizes;
  }

  ScratchDir dir_;
  std::unique_ptr<EngineDb> t_;
};

// 42 becomes "K000042", so every id is 7 characters and ids sort in numeric order.
std::string id_of(int i) {
  char b[16];
  _snprintf(b, sizeof b, "K%06d", i);
  return b;
}

TEST_F(IndexTree, HalfAPageDecidesWhereTheBodyGoes) {
  // Capacity 1021: a record of 510 bytes stays whole, one of 511 chains its body.
  ASSERT_EQ(0, store("WHOLE", 510 - 24));
  ASSERT_EQ(0, store("CHAIN", 511 - 24));
  QbEntry whole = entry("WHOLE");
  EXPECT_FALSE(whole.isLong);
  EXPECT_EQ(510, whole.size);
  QbEntry chained = entry("CHAIN");
  EXPECT_TRUE(chained.isLong);
  // A chained entry keeps only the 24-byte header and a 4-byte trailer with the body page and the
  // body length.
  EXPECT_EQ(24 + 4, chained.size);
  EXPECT_EQ(511 - 24, chained.bodyLength);
  std::vector<Stored> v = all();
  ASSERT_EQ(2u, v.size());
  // "CHAIN" sorts before "WHOLE", so it is the first record walked, rebuilt to its full 511 bytes.
  EXPECT_EQ(511u, v[0].record.size());
  EXPECT_EQ(make_record(db(), "AB", "CHAIN", pattern_bytes(487 + 5, 487)), v[0].record);
}

TEST_F(IndexTree, AttachmentChainIsReusedAndFreed) {
  // 3000 bytes need three chain pages of 1024: 1019 + 1019 + 962.
  std::vector<uint8_t> big = pattern_bytes(9, 3000);
  ASSERT_EQ(0, store("A", 10, big, 3000));
  QbEntry e = entry("A");
  EXPECT_EQ(24 + 10 + 10, e.size);  // inline body behind the attachment trailer
  // Header, root, index and data pages plus three chain pages give 7.
  EXPECT_EQ(7, qb_page_count(db()));
  std::vector<uint8_t> f = file();
  int first = e.attachmentPage;
  int second = le16(f, first * 1024 + 3);
  int third = le16(f, second * 1024 + 3);
  // The length field at offset 1 of a chain page counts 5 more than the data it carries; offset 3
  // links to the next page, and -1 ends the chain.
  EXPECT_EQ(1019 + 5, le16(f, first * 1024 + 1));
  EXPECT_EQ(1019 + 5, le16(f, second * 1024 + 1));
  EXPECT_EQ(962 + 5, le16(f, third * 1024 + 1));
  EXPECT_EQ(-1, le16(f, third * 1024 + 3));

  std::vector<uint8_t> small = pattern_bytes(10, 500);
  // 500 bytes fit on the first chain page, which is reused. The second and third pages go to the
  // free list, so the page count stays at 7.
  ASSERT_EQ(0, store("A", 10, small, 500));
  EXPECT_EQ(first, entry("A").attachmentPage);
  f = file();
  EXPECT_EQ(7, le16(f, QBFILE_HDR_PAGE_COUNT));
  int head = le16(f, QBFILE_HDR_FREE_LIST);
  int next = le16(f, head * 1024 + 1);
  // Freed pages carry kind byte 3, and their free-list link sits at offset 1.
  EXPECT_EQ(3, f[head * 1024]);
  EXPECT_EQ(3, f[next * 1024]);
  std::vector<int> freed = {head, next};
  std::sort(freed.begin(), freed.end());
  EXPECT_EQ((std::vector<int>{std::min(second, third), std::max(second, third)}), freed);
  EXPECT_EQ(small, all()[0].attachment);
}

TEST_F(IndexTree, SavingWithoutAttachmentKeepsItAndMinusOneRemovesIt) {
  std::vector<uint8_t> att = pattern_bytes(4, 100);
  ASSERT_EQ(0, store("A", 20, att, 100));
  // Storing with no attachment and length 0 keeps the existing attachment.
  ASSERT_EQ(0, store("A", 30));
  EXPECT_EQ(att, all()[0].attachment);
  EXPECT_EQ(24 + 30, static_cast<int>(all()[0].record.size()));
  // A length of -1 drops the attachment, and the entry returns to the short form.
  ASSERT_EQ(0, store("A", 30, {}, -1));
  EXPECT_TRUE(all()[0].attachment.empty());
  EXPECT_FALSE(entry("A").isLong);
  EXPECT_EQ(1, qbgetnrecs(t_->h));
}

TEST_F(IndexTree, ReplacingKeepsTheCountAndEndMarkerKeyIsRefused) {
  ASSERT_EQ(0, store("A", 5));
  ASSERT_EQ(0, store("A", 50));
  EXPECT_EQ(1, qbgetnrecs(t_->h));
  std::vector<uint8_t> r = make_record(db(), "AB", "", {});
  std::fill(r.begin() + 2, r.end(), 0xFF);
  // An all-0xFF key is the end marker, so storing it is refused with -14.
  EXPECT_EQ(-14, qb_store(db(), r.data(), nullptr, 0));
  EXPECT_EQ(1, qb_key_exists_raw(db(), make_key(db(), "AB", "A").data()));
  EXPECT_EQ(0, qb_key_exists_raw(db(), make_key(db(), "AB", "B").data()));
  // Removing a key that is not stored answers 1, not an error.
  EXPECT_EQ(1, remove("B"));
  EXPECT_EQ(1, qb_key_exists(db(), "AB", "A"));
  EXPECT_EQ(0, qb_key_exists(db(), "AB", "B"));
  EXPECT_EQ(1, qb_delete_key(db(), "AB", "B"));
  std::vector<uint8_t> end(22, 0xFF);
  EXPECT_EQ(1, qb_delete_raw_key(db(), end.data()));
  EXPECT_EQ(0, qb_key_exists_raw(db(), end.data())) << "the end marker is no record";
  EXPECT_EQ(1u, all().size());
}

TEST_F(IndexTree, AscendingKeysFillTheLeftNeighbourBeforeSplitting) {
  // Records of 200 bytes: five fit a page. Ascending keys always land in the
  // last data page, which first hands its leading records to the left.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(0, store(id_of(i), 176)) << i;
  std::vector<int> sizes = leaf_sizes();
  int total = 0;
  // A split leaves the new left page half full; every page before it was
  // filled up by the shifts before that split was allowed.
  ASSERT_GE(sizes.size(), 3u);
  // The last two pages are left out: the split's new left page and the page after it can hold
  // fewer than five.
  for (size_t i = 0; i + 2 < sizes.size(); ++i) EXPECT_EQ(5, sizes[i]) << "page " << i;
  for (int s : sizes) total += s;
  // 40 stored records plus the end marker's entry make 41.
  EXPECT_EQ(41, total);  // with the end marker
  std::vector<Stored> v = all();
  ASSERT_EQ(40u, v.size());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(make_key(db(), "AB", id_of(i)), v[i].key);
}

TEST_F(IndexTree, DeletingAMiddlePageFreesItAndFixesSeparators) {
  for (int i = 0; i < 30; ++i) ASSERT_EQ(0, store(id_of(i), 176));
  std::vector<int> before = leaf_sizes();
  ASSERT_GE(before.size(), 5u);
  // Empty the second page: its records go, the page is merged away.
  for (int i = 5; i < 10; ++i) ASSERT_EQ(0, remove(id_of(i)));
  // Ascending fill puts five records on each page, so ids 5 to 9 were the whole second page.
  std::vector<Stored> v = all();
  ASSERT_EQ(25u, v.size());
  for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1].key, v[i].key);
  EXPECT_LT(leaf_sizes().size(), before.size());
  // Header offset 20 holds the free-list head, which is -1 while no page is free.
  EXPECT_NE(-1, le16(file(), 20)) << "the merged page is on the free list";
  // Every remaining key is still found through the index.
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(i >= 5 && i < 10 ? 0 : 1,
              qb_key_exists_raw(db(), make_key(db(), "AB", id_of(i)).data()))
        << i;
  // Deleting the last record of a page moves the separator down.
  ASSERT_EQ(0, remove(id_of(29)));
  ASSERT_EQ(0, store(id_of(29), 176));
  // The re-stored record brings the count back to 25.
  EXPECT_EQ(25, qbgetnrecs(t_->h));
}

TEST_F(IndexTree, RandomOrderWithSmallCacheStaysOrdered) {
  DbLayout layout;
  layout.pageSize = 512;
  // The layout uses 512-byte pages with the smallest cache setting, which forces frequent page
  // reloads.
  layout.cacheSetting = -1;
  t_.reset();
  t_.reset(new EngineDb(dir_.path(L"tree.zan"), layout));
  std::vector<int> ids;
  // 7919 and 400 have no common factor, so i * 7919 % 400 visits every id from 0 to 399 exactly
  // once, in scrambled order.
  for (int i = 0; i < 400; ++i) ids.push_back((i * 7919) % 400);
  ASSERT_EQ(0, qbbeginquickupdate(t_->h));
  for (int i : ids) ASSERT_EQ(0, store(id_of(i), (i * 37) % 300)) << i;
  ASSERT_EQ(0, qbendquick(t_->h));
  std::vector<Stored> v = all();
  ASSERT_EQ(400u, v.size());
  for (int i = 0; i < 400; ++i) {
    // The body length plus the 7 bytes of the id, as make_record is called in store().
    EXPECT_EQ(make_record(db(), "AB", id_of(i), pattern_bytes((i * 37) % 300 + 7, (i * 37) % 300)),
              v[i].record);
  }
}

TEST_F(IndexTree, FullRootAnswersFileIsLogicallyFull) {
  // Page size 512 with 50-byte keys: the root holds 9 index entries.
  DbLayout layout;
  layout.pageSize = 512;
  layout.classIdLength = 4;
  layout.objectIdLength = 46;
  t_.reset();
  t_.reset(new EngineDb(dir_.path(L"tree.zan"), layout));
  ASSERT_EQ(0, qbbeginquickupdate(t_->h));
  int rc = 0;
  int stored = 0;
  for (int i = 0; i < 5000 && rc == 0; ++i) {
    std::vector<uint8_t> r = make_record(db(), "ABCD", id_of(i), pattern_bytes(i, 150));
    rc = qb_store(db(), r.data(), nullptr, 0);
    if (rc == 0) ++stored;
  }
  EXPECT_EQ(-9, rc);
  EXPECT_EQ(-9, qbgetlasterror(t_->h));
  // Each root entry is the 50-byte key plus a 2-byte child, so 9 entries use 468 bytes.
  EXPECT_EQ(9 * 52, qb_page_used(qb_slot_page(db(), 0)));
  qbendquick(t_->h);
  int status;
  std::vector<Stored> v = walk_records(db(), &status);
  EXPECT_EQ(0, status);
  // Every record stored before the -9 stays readable and counted.
  EXPECT_EQ(static_cast<size_t>(stored), v.size());
  EXPECT_EQ(stored, qbgetnrecs(t_->h));
}

TEST(IndexTreeNumeric, NumericKeysCompareAsUnsignedNumbers) {
  ScratchDir dir;
  // These arguments give a 4-byte numeric key, checked just below.
  qbhandle h = qb_init_database(-1, dir.path(L"n.zan").c_str(), 1024, -4, 1, 2, 20, 2, 0, false);
  ASSERT_GE(h, 0);
  QbDatabase& db = *qb_database_of_quiet(h);
  EXPECT_EQ(2, db.keyKind);
  EXPECT_EQ(4, db.keyLength);
  ASSERT_EQ(0, qbcreatefile(h));
  const uint32_t ids[] = {0x80000000u, 1u, 0xFFFFFFFEu, 2u, 256u};
  for (uint32_t id : ids) {
    // 8 bytes: the length 8, two filler bytes, then the 4-byte object id.
    std::vector<uint8_t> r(2 + 2 + 4, 'C');
    qbbytes::put16(r.data(), 8);
    qbbytes::put32(r.data() + 4, static_cast<int32_t>(id));
    ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0)) << id;
  }
  int status;
  std::vector<Stored> v = walk_records(db, &status);
  ASSERT_EQ(0, status);
  // As unsigned numbers, 0x80000000 and 0xFFFFFFFE come after 256.
  const uint32_t order[] = {1u, 2u, 256u, 0x80000000u, 0xFFFFFFFEu};
  ASSERT_EQ(5u, v.size());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(order[i], static_cast<uint32_t>(qbbytes::get32(v[i].key.data()))) << i;
  uint32_t two = 2;
  EXPECT_EQ(1, qb_key_exists(db, nullptr, &two));
  // Deleting a stored key answers 0, where a missing key answers 1.
  EXPECT_EQ(0, qb_delete_key(db, nullptr, &two));
  EXPECT_EQ(4, qbgetnrecs(h));
  qbclosedatabase(h);
}

// Key bytes compare in unsigned byte order at every length a key can have,
// whichever byte differs first (the runtime's memcmp is the reference).
TEST(IndexTreeKeys, ByteKeysCompareAsUnsignedBytesAtEveryLengthAndPosition) {
  // Reduces memcmp's result to -1, 0 or 1, the form qb_compare_bytes returns.
  auto sign = [](int c) { return (c > 0) - (c < 0); };
  for (int n = 1; n <= QBFILE_MAX_KEY_LENGTH; ++n) {
    std::vector<uint8_t> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) a[static_cast<size_t>(i)] = static_cast<uint8_t>(0x30 + i);
    EXPECT_EQ(0, qb_compare_bytes(a.data(), a.data(), n)) << n;
    for (int at = 0; at < n; ++at) {
      // 0x2F is one below the original first byte, and 0x80 and 0xFF set the high bit, which only
      // an unsigned comparison orders correctly.
      for (uint8_t to : {uint8_t{0x00}, uint8_t{0x2F}, uint8_t{0x80}, uint8_t{0xFF}}) {
        std::vector<uint8_t> b = a;
        b[static_cast<size_t>(at)] = to;
        if (at + 1 < n) b[static_cast<size_t>(n - 1)] ^= 0x55;  // later bytes must not count
        EXPECT_EQ(sign(std::memcmp(a.data(), b.data(), static_cast<size_t>(n))),
                  qb_compare_bytes(a.data(), b.data(), n))
            << "length " << n << ", byte " << at << " set to " << int{to};
        EXPECT_EQ(sign(std::memcmp(b.data(), a.data(), static_cast<size_t>(n))),
                  qb_compare_bytes(b.data(), a.data(), n));
      }
    }
  }
}

}  // namespace
