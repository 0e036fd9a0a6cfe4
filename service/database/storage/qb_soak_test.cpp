// Soak: thousands of random records (some larger than half a page, some
// with attachments) stored, half deleted, the file reopened with and
// without its dictionary; order, counts and contents checked; freed pages
// are used up before the file grows.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "qb_bytes_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"

namespace {

// Holds the record bytes and attachment bytes one key should come back with; the attachment stays
// empty when none was ever stored.
struct Expected {
  std::vector<uint8_t> record;
  std::vector<uint8_t> attachment;
};

// Walks every record and compares them in order against want. This relies on the walk's order
// matching std::map's byte-wise key order. It also checks that the record count matches.
void check_contents(qbhandle h, const std::map<std::vector<uint8_t>, Expected>& want,
                    const char* what) {
  QbDatabase& db = *qb_database_of_quiet(h);
  int status;
  std::vector<Stored> got = walk_records(db, &status);
  ASSERT_EQ(0, status) << what;
  ASSERT_EQ(want.size(), got.size()) << what;
  EXPECT_EQ(static_cast<long>(want.size()), qbgetnrecs(h)) << what;
  size_t i = 0;
  for (const auto& kv : want) {
    ASSERT_EQ(kv.first, got[i].key) << what << " #" << i;
    ASSERT_EQ(kv.second.record, got[i].record) << what << " #" << i;
    ASSERT_EQ(kv.second.attachment, got[i].attachment) << what << " #" << i;
    ++i;
  }
}

// Follows the header's free-list head through each page's next-free field and stops at the first
// value of zero or below; the 100000 cap ends the loop if the chain ever cycles.
int free_list_length(const std::vector<uint8_t>& file, int pageSize) {
  int n = 0;
  for (int p = le16(file, QBFILE_HDR_FREE_LIST); p > 0 && n < 100000;
       p = le16(file, p * pageSize + QBFILE_PAGE_NEXT_FREE))
    ++n;
  return n;
}

TEST(Soak, RandomRecordsSurviveDeletesAndReopening) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"soak.ddq");
  std::wstring data = dir.path(L"soak.zan");
  DbLayout layout;
  ASSERT_TRUE(write_dictionary(ddq, layout));
  qbhandle h = qbopendatabasew(L"soak.ddq", data.c_str(), 1);  // found beside the data file
  ASSERT_GE(h, 0);
  QbDatabase& db = *qb_database_of_quiet(h);

  // A fixed seed makes every run store, delete and reuse the same sequence, so a failure repeats.
  std::mt19937 rng(20260415);
  std::map<std::vector<uint8_t>, Expected> want;
  std::vector<std::vector<uint8_t>> keys;
  ASSERT_EQ(0, qbbeginquickupdate(h));
  for (int i = 0; i < 6000; ++i) {
    char id[24];
    _snprintf(id, sizeof id, "R%08u", static_cast<unsigned>(rng()));
    // One body in ten is 520 to 2019 bytes, more than half a 1024-byte page, so it goes into a
    // chain; the rest stay inline.
    int bodyLength = rng() % 10 == 0 ? 520 + rng() % 1500 : rng() % 200;
    std::vector<uint8_t> record = make_record(db, "PR", id, pattern_bytes(rng(), bodyLength));
    std::vector<uint8_t> att;
    // One record in eight gets an attachment of 1 to 2500 bytes.
    if (rng() % 8 == 0) att = pattern_bytes(rng(), 1 + rng() % 2500);
    ASSERT_EQ(0, qb_store(db, record.data(), att.empty() ? nullptr : att.data(),
                          static_cast<int32_t>(att.size())))
        << i;
    std::vector<uint8_t> key = make_key(db, "PR", id);
    // Random ids can repeat, so keys holds each key once and no key is deleted twice.
    if (!want.count(key)) keys.push_back(key);
    Expected& e = want[key];
    e.record = record;
    if (!att.empty()) e.attachment = att;  // no attachment keeps a stored one
  }
  ASSERT_EQ(0, qbendquick(h));
  check_contents(h, want, "after storing");

  std::shuffle(keys.begin(), keys.end(), rng);
  ASSERT_EQ(0, qbbeginquickupdate(h));
  for (size_t i = 0; i < keys.size() / 2; ++i) {
    ASSERT_EQ(0, qb_delete_raw_key(db, keys[i].data())) << i;
    want.erase(keys[i]);
  }
  // keys[0] was deleted above, so deleting it again answers 1 rather than 0 or an error.
  ASSERT_EQ(1, qb_delete_raw_key(db, keys[0].data()));
  ASSERT_EQ(0, qbendquick(h));
  check_contents(h, want, "after deleting");

  // Freed pages go first: the file does not grow while the free list lasts.
  std::vector<uint8_t> file = read_file_bytes(data);
  // Read after qbendquick, so the header on disk holds the flushed page count.
  const int pagesBefore = le16(file, QBFILE_HDR_PAGE_COUNT);
  int freePages = free_list_length(file, 1024);
  ASSERT_GT(freePages, 10);
  ASSERT_EQ(0, qbbeginquickupdate(h));
  // Each 900-byte body is chained and takes freed pages, so the page count must stay at
  // pagesBefore until the free head reaches -1.
  for (int i = 0; qb_free_head(db) != -1; ++i) {
    ASSERT_EQ(pagesBefore, qb_page_count(db));
    std::vector<uint8_t> record = make_record(db, "PS", std::to_string(i), pattern_bytes(i, 900));
    ASSERT_EQ(0, qb_store(db, record.data(), nullptr, 0));
    want[make_key(db, "PS", std::to_string(i))].record = record;
  }
  ASSERT_EQ(0, qbendquick(h));
  ASSERT_EQ(0, qbclosedatabase(h));

  h = qbopendatabasew(ddq.c_str(), data.c_str(), 0);
  ASSERT_GE(h, 0);
  check_contents(h, want, "reopened with the dictionary");
  ASSERT_EQ(0, qbclosedatabase(h));
  // An empty dictionary name forces the layout to come from the data file itself.
  h = qbopendatabasew(L"", data.c_str(), 0);
  ASSERT_GE(h, 0);
  check_contents(h, want, "reopened without the dictionary");
  ASSERT_EQ(0, qbclosedatabase(h));
}

}  // namespace
