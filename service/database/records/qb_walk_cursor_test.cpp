// The walk's cursor in a quick read: qbnextrec(h, rec) going on from the
// position of the record last delivered answers exactly what the search from
// the root answers, whatever comes between the steps and however damaged the
// file is. Each script runs twice, with the cursor and without, and the two
// logs of keys and statuses must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_filters.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_page_memo.h"
#include "qb_records.h"

namespace {

constexpr int kCursorPage = 1024;
constexpr int kCursorRecords = 300;

std::string cursor_object_id(int i) { return "W" + std::to_string(1000 + i); }

// One entry of a log: the key delivered (or "-") and the status after it.
std::string cursor_entry(qbhandle h, const char* rec) {
  const QbDatabase& db = *qb_database_of(h);
  std::string key = rec ? std::string(rec + 2, static_cast<size_t>(db.keyLength)) : "-";
  return key + " " + std::to_string(qbgetlasterror(h)) + "\n";
}

class WalkCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path(L"w.zan");
    good_ = make_file(0, 0);
    ASSERT_FALSE(HasFailure());
  }
  void TearDown() override {
    qb_set_walk_cursor_for_test(true);
    qb_set_page_memo_budget_for_test(0);
  }

  // The records of the walk, every longEvery-th with a body too long for
  // its data page (kept in a chain of pages) and every attachEvery-th with
  // an attachment (0: none); answers the file's bytes.
  std::vector<uint8_t> make_file(int longEvery, int attachEvery) {
    EngineDb t(path_, layout_);
    QbDatabase& db = t.db();
    EXPECT_EQ(0, qbbeginquickupdate(t.h));
    for (int i = 0; i < kCursorRecords; ++i) {
      const bool isLong = longEvery > 0 && i % longEvery == 0;
      std::vector<uint8_t> r =
          make_record(db, "AB", cursor_object_id(i), pattern_bytes(i, isLong ? 1500 : 150));
      std::vector<uint8_t> attachment = pattern_bytes(i + 7, 40);
      const bool attached = attachEvery > 0 && i % attachEvery == 0;
      EXPECT_EQ(0, qb_store(db, r.data(), attached ? attachment.data() : nullptr,
                            attached ? static_cast<int32_t>(attachment.size()) : 0));
    }
    EXPECT_EQ(0, qbendquick(t.h));
    return read_file_bytes(path_);
  }

  // Walks by key in a quick read, with finds, refused updates and deletes
  // and steps from an older record in between; every `split` steps the
  // quick read ends, a record is deleted and one stored, and a new quick
  // read goes on from the record in hand.
  std::string script(const std::vector<uint8_t>& bytes, bool cursor, int split) {
    EXPECT_TRUE(write_file_bytes(path_, bytes));
    qb_set_walk_cursor_for_test(cursor);
    EngineDb t(path_, layout_, EngineDb::kLeaveFile);
    for (const std::string& id : filtered_out_)
      EXPECT_EQ(0, qbsetfilter(t.h, 0, "<>", id.c_str(), static_cast<int>(id.size())));
    std::string log;
    log += "begin " + std::to_string(qbbeginquickread(t.h)) + "\n";
    char* older = nullptr;
    char* rec = qbfirstrec(t.h);
    log += cursor_entry(t.h, rec);
    for (int step = 1; rec && step < 2 * kCursorRecords; ++step) {
      if (step % 7 == 0) {
        std::string id = cursor_object_id((step * 37) % kCursorRecords);
        char* found = qbfindrec(t.h, "AB", id.c_str(), 0);  // exact
        log += "find " + cursor_entry(t.h, found);
        qbreleaserec(found);
      }
      if (step % 11 == 0) {
        log += "save " + std::to_string(qbsaverec(t.h, rec)) + "\n";
        std::string id = cursor_object_id(step % kCursorRecords);
        log += "delete " + std::to_string(qbdeleterec(t.h, "AB", id.c_str())) + "\n";
      }
      if (step % 13 == 0 && older) {
        char* again = qbnextrec(t.h, older);
        log += "older " + cursor_entry(t.h, again);
        qbreleaserec(again);
      }
      if (split > 0 && step % split == 0) {
        log += "end " + std::to_string(qbendquick(t.h)) + "\n";
        std::string gone = cursor_object_id((step * 3) % kCursorRecords);
        log += "delete " + std::to_string(qbdeleterec(t.h, "AB", gone.c_str())) + "\n";
        log += "save " + std::to_string(qbsaverec(t.h, rec)) + "\n";
        log += "begin " + std::to_string(qbbeginquickread(t.h)) + "\n";
      }
      char* next = qbnextrec(t.h, rec);
      log += cursor_entry(t.h, next);
      qbreleaserec(older);
      older = rec;
      rec = next;
    }
    qbreleaserec(older);
    qbreleaserec(rec);
    qbendquick(t.h);
    return log;
  }

  // The script with the cursor and with the search from the root.
  void expect_same(const std::vector<uint8_t>& bytes, int split, const std::string& what) {
    std::string root = script(bytes, false, split);
    std::string cursor = script(bytes, true, split);
    EXPECT_EQ(root, cursor) << what;
  }

  ScratchDir dir_;
  std::wstring path_;
  DbLayout layout_;
  std::vector<std::string> filtered_out_;  // object ids the walk's filter passes over
  std::vector<uint8_t> good_;
};

TEST_F(WalkCursor, ASoundFileWalksAsTheSearchFromTheRoot) {
  std::string log = script(good_, true, 0);
  // Every record once, then the end.
  size_t delivered = 0;
  for (size_t at = log.find("\nAB"); at != std::string::npos; at = log.find("\nAB", at + 1))
    ++delivered;
  EXPECT_EQ(static_cast<size_t>(kCursorRecords), delivered);
  EXPECT_NE(std::string::npos, log.find("save -17"));
  expect_same(good_, 0, "sound file");
}

TEST_F(WalkCursor, UpdatesBetweenQuickReadsWalkAsTheSearchFromTheRoot) {
  for (int split : {5, 23, 64}) expect_same(good_, split, "split " + std::to_string(split));
}

TEST_F(WalkCursor, ADamagedFileAnswersAsTheSearchFromTheRoot) {
  const int P = kCursorPage;
  int indexPage = 0;
  int dataPage = 0;
  for (int p = 2; p * P < static_cast<int>(good_.size()); ++p) {
    if (good_[p * P] == 1 && indexPage == 0) indexPage = p;
    if (good_[p * P] == 2 && dataPage == 0) dataPage = p;
  }
  ASSERT_NE(0, indexPage);
  ASSERT_NE(0, dataPage);
  int damaged = 0;
  // Byte flips over the root, the index pages and the data pages.
  for (size_t at = P; at < good_.size(); at += 29) {
    std::vector<uint8_t> bytes = good_;
    bytes[at] ^= 0x5A;
    std::string root = script(bytes, false, 0);
    EXPECT_EQ(root, script(bytes, true, 0)) << "flip at " << at;
    if (root.find(" -20\n") != std::string::npos) ++damaged;
  }
  // A lowered index key and a data entry's key raised past its neighbour.
  std::vector<uint8_t> lowered = good_;
  lowered[indexPage * P + 3 + 2] = 0;
  expect_same(lowered, 0, "index key lowered");
  std::vector<uint8_t> raised = good_;
  raised[dataPage * P + 3 + 2] = 0xFE;
  expect_same(raised, 0, "data key raised");
  // The sweep reaches damage that the walk reports.
  EXPECT_LT(0, damaged);
}

// Keys on the way down lowered into the middle of a data page, every page
// still in order: the searches for the later entries of that page go past
// it, so a walk may take the page's entries one after the other only as
// far as the keys on the way allow.
TEST_F(WalkCursor, KeysOnTheWayLoweredIntoADataPageAnswerAsTheSearchFromTheRoot) {
  const int P = kCursorPage;
  const int keyLength = 22;  // class id 2 + object id 20
  auto child = [&](int page, int pos) {
    return good_[page * P + 3 + pos + keyLength] | (good_[page * P + 3 + pos + keyLength + 1] << 8);
  };
  // Root entry 0 leads to an index page, its entry 0 to a data page; the
  // key of that data page's second entry goes into each of them in turn.
  const int indexPage = child(1, 0);
  const int dataPage = child(indexPage, 0);
  ASSERT_EQ(1, good_[indexPage * P]);
  ASSERT_EQ(2, good_[dataPage * P]);
  const int firstSize = good_[dataPage * P + 3] | (good_[dataPage * P + 4] << 8);
  const int secondKey = dataPage * P + 3 + firstSize + 2;
  ASSERT_LT(3 * firstSize, P) << "the data page holds more than two entries";
  for (int page : {indexPage, 1}) {
    std::vector<uint8_t> bytes = good_;
    std::copy(good_.begin() + secondKey, good_.begin() + secondKey + keyLength,
              bytes.begin() + page * P + 3);
    ASSERT_NE(good_, bytes);
    for (int split : {0, 5})
      expect_same(bytes, split, (page == 1 ? "root" : "index") + std::string(" key lowered, split ") +
                                    std::to_string(split));
  }
}

// Records whose bodies lie in chains of pages and records with attachments
// (reading them takes pages through the data slots), a filter passing
// records over, and a page memo of eight pages that drops pages while the
// walk goes on, under both kinds of key.
TEST_F(WalkCursor, ChainsAttachmentsFiltersAndASmallMemoAnswerAsTheSearchFromTheRoot) {
  qb_set_page_memo_budget_for_test(8 * kCursorPage);
  for (short keyKind : {1, 2}) {
    layout_.keyKind = keyKind;
    const std::vector<uint8_t> bytes = make_file(4, 5);
    ASSERT_FALSE(HasFailure());
    const std::string kind = "key kind " + std::to_string(keyKind);
    filtered_out_.clear();
    expect_same(bytes, 0, kind + ", no filter");
    for (int i = 3; i < kCursorRecords; i += 9) filtered_out_.push_back(cursor_object_id(i));
    for (int split : {0, 23})
      expect_same(bytes, split, kind + ", filter, split " + std::to_string(split));
  }
}

}  // namespace
