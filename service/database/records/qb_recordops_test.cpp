// Record operations: the five fetch modes, browsing with the current
// position, members of a class, seeking, attachments, deleting and single
// attributes of stored records; in memory and on a data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "memory_testutil.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_filters.h"
#include "qb_frame_internal.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_records_testutil.h"

namespace {

// Runs each test once in memory and once on a data file.
class RecordOps : public ::testing::TestWithParam<bool> {
 protected:
  // An empty path gives the in-memory instance (named "Memory" below); a true parameter puts the
  // database in records.zan inside the scratch directory.
  std::wstring path() { return GetParam() ? dir.path(L"records.zan") : L""; }
  ScratchDir dir;
};

// Fetches class "AA" with the given object key in the given mode and answers its key text, "-" for
// null; key_of frees the record.
std::string find(qbhandle h, const char* obj, short mode) {
  return key_of(h, qbfindrec(h, "AA", obj, mode));
}

TEST_P(RecordOps, EmptyDatabaseAnswersNullToEveryFetch) {
  EngineDb t(path());
  EXPECT_EQ("-", key_of(t.h, qbfirstrec(t.h)));
  EXPECT_EQ("-", key_of(t.h, qblastrec(t.h)));
  EXPECT_EQ("-", key_of(t.h, qbnextrec(t.h, nullptr)));
  EXPECT_EQ("-", key_of(t.h, qbprevrec(t.h, nullptr)));
  // Every mode from 0 to 4 answers null on an empty database, and none of these misses sets a last
  // error.
  for (short mode = 0; mode <= 4; ++mode) EXPECT_EQ("-", find(t.h, "1", mode)) << mode;
  EXPECT_EQ("-", key_of(t.h, qbfirstmember(t.h, "AA")));
  EXPECT_EQ(0, qbgetlasterror(t.h));
}

TEST_P(RecordOps, FetchModes) {
  EngineDb t(path());
  for (const char* k : {"3", "1", "5"}) ASSERT_EQ(0, put_record(t.h, "AA", k));
  // Each row is an object key, a fetch mode and the expected key over the stored keys 1, 3 and 5:
  // mode 0 needs the exact key ("2" gives null), mode 1 takes the key or the next above ("2" gives
  // 3, "6" null), mode 3 takes only keys strictly above ("3" gives 5), and mode 4 takes only keys
  // strictly below ("3" gives 1, "1" null).
  struct Row {
    const char* obj;
    short mode;
    const char* want;
  } rows[] = {
      {"3", 0, "AA/3"}, {"2", 0, "-"},    {"2", 1, "AA/3"}, {"3", 1, "AA/3"}, {"6", 1, "-"},
      {"0", 2, "AA/1"}, {"2", 2, "AA/3"}, {"3", 3, "AA/5"}, {"4", 3, "AA/5"}, {"5", 3, "-"},
      {"3", 4, "AA/1"}, {"1", 4, "-"},    {"9", 4, "AA/5"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.want, find(t.h, r.obj, r.mode)) << r.obj << " mode " << r.mode;
  // A mode outside 0 to 4 answers null.
  EXPECT_EQ("-", key_of(t.h, qbfindrec(t.h, "AA", "1", 7)));
}

TEST_P(RecordOps, BrowsingBothWaysOverManyPages) {
  EngineDb t(path());
  std::vector<std::string> keys;
  // Shuffled insertion of keys with bodies big enough to fill many pages.
  for (int i = 0; i < 400; ++i) {
    // 7919 shares no factor with 400, so i * 7919 % 400 visits each of 0 to 399 exactly once, in
    // scrambled order (i = 1 gives 319).
    int n = (i * 7919) % 400;
    char obj[16];
    // Padding to five digits makes text order agree with numeric order, so the sort below yields
    // the engine's key order.
    std::snprintf(obj, sizeof obj, "%05d", n);
    // Ten longs per record make the bodies large enough to spread the 400 records over many pages.
    ASSERT_EQ(0, put_record(t.h, "AA", obj, std::vector<int32_t>(10, n)));
    keys.push_back(std::string("AA/") + obj);
  }
  std::sort(keys.begin(), keys.end());
  std::string forward, backward;
  for (const std::string& k : keys) forward += (forward.empty() ? "" : " ") + k;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it)
    backward += (backward.empty() ? "" : " ") + *it;
  EXPECT_EQ(forward, walk_forward(t.h));
  EXPECT_EQ(backward, walk_backward(t.h));
  // The same inside a quick read, where the position carries every step.
  if (GetParam()) {
    ASSERT_EQ(0, qbbeginquickread(t.h));
    EXPECT_EQ(forward, walk_forward(t.h));
    EXPECT_EQ(backward, walk_backward(t.h));
    EXPECT_EQ(0, qbendquick(t.h));
  }
  // 400 distinct keys were stored, so the count shows that no save replaced another.
  EXPECT_EQ(400, qbgetnrecs(t.h));
}

TEST_P(RecordOps, NextWithARecordAndAfterASaveSearchesFromTheKey) {
  EngineDb t(path());
  for (const char* k : {"1", "3", "5"}) put_record(t.h, "AA", k);
  EXPECT_EQ("AA/1", key_of(t.h, qbfirstrec(t.h)));
  ASSERT_EQ(0, put_record(t.h, "AA", "2"));  // the position is gone; the key stays
  // After AA/1 was delivered and AA/2 saved, the walk resumes from key 1 and so delivers the new
  // AA/2.
  EXPECT_EQ("AA/2", key_of(t.h, qbnextrec(t.h, nullptr)));
  // A fresh record that was never fetched still serves as the starting key: the next after 3 is 5
  // and the previous is 2.
  char* r = new_rec(t.h, "AA", "3");
  EXPECT_EQ("AA/5", key_of(t.h, qbnextrec(t.h, r)));
  EXPECT_EQ("AA/2", key_of(t.h, qbprevrec(t.h, r)));
  qbreleaserec(r);
  // A key test in between does not move the walk.
  EXPECT_EQ("AA/1", key_of(t.h, qbfirstrec(t.h)));
  EXPECT_EQ(1, qbexistrec(t.h, "AA", "5"));
  EXPECT_EQ("AA/2", key_of(t.h, qbnextrec(t.h, nullptr)));
}

TEST_P(RecordOps, SeekMakesTheKeyCurrent) {
  EngineDb t(path());
  for (const char* k : {"1", "3", "5"}) put_record(t.h, "AA", k);
  // Seeking answers 0 and makes 3 the current key, so the next record is 5.
  EXPECT_EQ(0, qbseek(t.h, "AA", "3"));
  EXPECT_EQ("AA/5", key_of(t.h, qbnextrec(t.h, nullptr)));
  // Seeking an absent key still answers 0 and sets the key, so the previous record is 3.
  EXPECT_EQ(0, qbseek(t.h, "AA", "4"));
  EXPECT_EQ("AA/3", key_of(t.h, qbprevrec(t.h, nullptr)));
  // A negative handle answers QB_BAD_FILE_HANDLE.
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbseek(-1, "AA", "1"));
}

TEST_P(RecordOps, LastRecordLiesBelowTheKeyOfAll0xFE) {
  DbLayout l;
  l.keyKind = 2;
  EngineDb t(path(), l);
  put_record(t.h, "AA", "B");
  put_record(t.h, "AA", "\xFE\xFE");  // below FE FE FE ...: blanks follow
  put_record(t.h, "AA",
             "\xFF"
             "A");  // above it: never delivered by qblastrec
  // The FE FE record is the last one delivered, though the record under FF A sorts above it.
  EXPECT_EQ("AA/\xFE\xFE", key_of(t.h, qblastrec(t.h)));
  // The FF A record is still stored: an exact fetch (mode 0) finds it.
  EXPECT_EQ(
      "AA/\xFF"
      "A",
      key_of(t.h, qbfindrec(t.h, "AA",
                            "\xFF"
                            "A",
                            0)));
}

// Members here are the run of records of the class in key order, so the walk of AB ends with null
// at AB/3 instead of moving on to AC/1.
TEST_P(RecordOps, MembersStopAtTheNextClassWithKeyKind1) {
  EngineDb t(path());
  for (const char* c : {"AA", "AB", "AC"})
    for (const char* o : {"1", "2", "3"}) put_record(t.h, c, o);
  EXPECT_EQ("AB/1", key_of(t.h, qbfirstmember(t.h, "AB")));
  EXPECT_EQ("AB/2", key_of(t.h, qbnextmember(t.h, nullptr)));
  EXPECT_EQ("AB/3", key_of(t.h, qbnextmember(t.h, nullptr)));
  EXPECT_EQ("-", key_of(t.h, qbnextmember(t.h, nullptr)));
  EXPECT_EQ("AB/3", key_of(t.h, qblastmember(t.h, "AB")));
  EXPECT_EQ("AB/2", key_of(t.h, qbprevmember(t.h, nullptr)));
  // A fresh record of AB/2 starts the member steps from its key in either direction.
  char* r = new_rec(t.h, "AB", "2");
  EXPECT_EQ("AB/3", key_of(t.h, qbnextmember(t.h, r)));
  EXPECT_EQ("AB/1", key_of(t.h, qbprevmember(t.h, r)));
  qbreleaserec(r);
  // No record of class AD exists, and A0 sorts before every stored class, so both answer null.
  EXPECT_EQ("-", key_of(t.h, qbfirstmember(t.h, "AD")));
  EXPECT_EQ("-", key_of(t.h, qblastmember(t.h, "A0")));
  // With a filter the members that fail it are passed over.
  put_record(t.h, "AB", "2", {7});
  int32_t seven = 7;
  // The filter asks for attribute 1200 equal to the 4-byte value 7.
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "=", &seven, 4));
  EXPECT_EQ("AB/2", key_of(t.h, qbfirstmember(t.h, "AB")));
  // AB/3 lacks attribute 1200 and fails the filter, so the step after AB/2 answers null.
  EXPECT_EQ("-", key_of(t.h, qbnextmember(t.h, nullptr)));
}

TEST_P(RecordOps, MembersAreFoundAnywhereWithKeyKind2) {
  DbLayout l;
  l.keyKind = 2;
  EngineDb t(path(), l);
  put_record(t.h, "AA", "1");
  put_record(t.h, "BB", "2");
  put_record(t.h, "AA", "3");
  put_record(t.h, "BB", "4");
  // The classes are interleaved, so the step from BB/2 to BB/4 passes over AA/3.
  EXPECT_EQ("BB/2", key_of(t.h, qbfirstmember(t.h, "BB")));
  EXPECT_EQ("BB/4", key_of(t.h, qbnextmember(t.h, nullptr)));
  EXPECT_EQ("-", key_of(t.h, qbnextmember(t.h, nullptr)));
  // Backward the same way: from AA/3 the previous member passes over BB/2 to AA/1.
  EXPECT_EQ("AA/3", key_of(t.h, qblastmember(t.h, "AA")));
  EXPECT_EQ("AA/1", key_of(t.h, qbprevmember(t.h, nullptr)));
}

TEST_P(RecordOps, AttachmentLifecycle) {
  EngineDb t(path());
  char* r = new_rec(t.h, "AA", "1");
  ASSERT_EQ(0, qbsaverec(t.h, r));
  // A record saved without an attachment reports a length of 0.
  EXPECT_EQ(0, qbgetahmlen(t.h, r));
  std::vector<uint8_t> bytes = pattern_bytes(5, 1000);
  ASSERT_EQ(0, qbsaverecwithahm(t.h, r, bytes.data(), 1000));
  EXPECT_EQ(1000, qbgetahmlen(t.h, r));
  long n = 0;
  // The attachment comes back as a copy with its length written to n, and is freed with
  // qbreleaseahm.
  char* got = qbgetahm(t.h, r, &n);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(1000, n);
  EXPECT_EQ(0, std::memcmp(got, bytes.data(), 1000));
  qbreleaseahm(got);
  ASSERT_EQ(0, qbsaverec(t.h, r));  // keeps the attachment
  EXPECT_EQ(1000, qbgetahmlen(t.h, r));
  ASSERT_EQ(0, qbsaverecwithahm(t.h, r, bytes.data(), 0));  // keeps it too
  EXPECT_EQ(1000, qbgetahmlen(t.h, r));
  EXPECT_EQ(0, qbdeleteahm(t.h, r));
  EXPECT_EQ(0, qbgetahmlen(t.h, r));
  // After the delete the fetch answers null and sets the length to 0.
  EXPECT_EQ(nullptr, qbgetahm(t.h, r, &n));
  EXPECT_EQ(0, n);
  // No record of the key: nothing to delete.
  char* other = new_rec(t.h, "AA", "9");
  EXPECT_EQ(0, qbdeleteahm(t.h, other));
  qbreleaserec(other);
  // Attachment operations keep the current key.
  put_record(t.h, "AA", "2");
  EXPECT_EQ("AA/1", key_of(t.h, qbfirstrec(t.h)));
  // Reading the attachment length of AA/1 here must not move the walk, so the next record is still
  // AA/2.
  EXPECT_EQ(0, qbgetahmlen(t.h, r));
  EXPECT_EQ("AA/2", key_of(t.h, qbnextrec(t.h, nullptr)));
  // With a bad handle the length call answers the code itself, and qbgetahm answers null and
  // writes the code into n.
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetahmlen(-1, r));
  EXPECT_EQ(nullptr, qbgetahm(-1, r, &n));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, n);
  qbreleaserec(r);
}

TEST_P(RecordOps, DeleteAndExist) {
  EngineDb t(path());
  put_record(t.h, "AA", "1");
  EXPECT_EQ(1, qbexistrec(t.h, "AA", "1"));
  // Deleting an absent key answers 1, and a present one 0.
  EXPECT_EQ(1, qbdeleterec(t.h, "AA", "2"));
  EXPECT_EQ(0, qbdeleterec(t.h, "AA", "1"));
  EXPECT_EQ(0, qbexistrec(t.h, "AA", "1"));
  EXPECT_EQ(0, qbgetnrecs(t.h));
  // qbexistrec answers 0 for a bad handle rather than an error code, unlike qbdeleterec below.
  EXPECT_EQ(0, qbexistrec(-1, "AA", "1"));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbdeleterec(-1, "AA", "1"));
}

TEST_P(RecordOps, SingleAttributesOfStoredRecords) {
  EngineDb t(path());
  // The record holds the two longs 10 and 20 under attribute 1200.
  put_record(t.h, "AA", "1", {10, 20});
  short count = 0;
  int32_t values[4] = {};
  // The lookup writes the item count and copies the values into the 16-byte buffer; null would
  // mean the attribute is absent.
  ASSERT_NE(nullptr, qbfindatt(t.h, "AA", "1", 1200, &count, values, sizeof values));
  EXPECT_EQ(2, count);
  EXPECT_EQ(20, values[1]);
  int16_t s = 5;
  // Adds attribute 1100 with one short item.
  EXPECT_EQ(0, qbsaveatt(t.h, "AA", "1", 1100, &s, 1));
  int16_t got = 0;
  // Two bytes of buffer are enough for the single short.
  ASSERT_NE(nullptr, qbfindatt(t.h, "AA", "1", 1100, &count, &got, 2));
  EXPECT_EQ(5, got);
  EXPECT_EQ(0, qbdeleteatt(t.h, "AA", "1", 1200));
  // The deleted attribute answers null.
  EXPECT_EQ(nullptr, qbfindatt(t.h, "AA", "1", 1200, &count, nullptr, 0));
  EXPECT_EQ(0, qbdeleteatt(t.h, "AA", "1", 1200));  // absent
  // Missing records: 0 and null.
  EXPECT_EQ(0, qbsaveatt(t.h, "AA", "2", 1100, &s, 1));
  EXPECT_EQ(0, qbdeleteatt(t.h, "AA", "2", 1100));
  EXPECT_EQ(nullptr, qbfindatt(t.h, "AA", "2", 1100, &count, nullptr, 0));
  EXPECT_EQ(0, qbexistrec(t.h, "AA", "2"));
  // A record that would pass 32000 bytes stays as stored.
  std::vector<int32_t> many(7997, 1);  // 31988 + 4 bytes: 32008 with the rest
  // The save fails with -4, and the record keeps its old contents: 1201 stays absent and 1100 is
  // still there.
  EXPECT_EQ(-4, qbsaveatt(t.h, "AA", "1", 1201, many.data(), static_cast<short>(many.size())));
  EXPECT_EQ(nullptr, qbfindatt(t.h, "AA", "1", 1201, &count, nullptr, 0));
  ASSERT_NE(nullptr, qbfindatt(t.h, "AA", "1", 1100, &count, &got, 2));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, RecordOps, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           // Names the two instances after their storage.
                           return i.param ? "File" : "Memory";
                         });

TEST(RecordOpsFile, UpdatesDuringAQuickReadAnswer17) {
  ScratchDir dir;
  EngineDb t(dir.path(L"q.zan"));
  put_record(t.h, "AA", "1");
  char* r = new_rec(t.h, "AA", "1");
  ASSERT_EQ(0, qbbeginquickread(t.h));
  // During a quick read on a data file every update answers QB_READ_ONLY.
  EXPECT_EQ(QB_READ_ONLY, qbsaverec(t.h, r));
  EXPECT_EQ(QB_READ_ONLY, qbdeleteahm(t.h, r));
  // The refused attachment delete also leaves QB_READ_ONLY as the last error.
  EXPECT_EQ(QB_READ_ONLY, qbgetlasterror(t.h));
  EXPECT_EQ(QB_READ_ONLY, qbdeleterec(t.h, "AA", "1"));
  EXPECT_EQ(QB_READ_ONLY, qbsaverecwithahm(t.h, r, "att", 3));
  int16_t s = 1;
  EXPECT_EQ(QB_READ_ONLY, qbsaveatt(t.h, "AA", "1", 1100, &s, 1));
  EXPECT_EQ(QB_READ_ONLY, qbdeleteatt(t.h, "AA", "1", 1100));
  // Reads still work inside the quick read.
  EXPECT_EQ("AA/1", key_of(t.h, qbfirstrec(t.h)));
  EXPECT_EQ(0, qbendquick(t.h));
  qbreleaserec(r);
}

TEST(RecordOpsFile, MissingDataFileAnswersNullWithTheOpenStatus) {
  ScratchDir dir;
  EngineDb t(dir.path(L"gone.zan"));
  put_record(t.h, "AA", "1");
  // Switching to a path with no file answers 0; the failure appears only at the first fetch, as
  // null with QB_LOCKED_RETRY.
  ASSERT_EQ(0, qbswitchfilew(t.h, dir.path(L"missing.zan").c_str()));
  EXPECT_EQ(nullptr, qbfirstrec(t.h));
  EXPECT_EQ(QB_LOCKED_RETRY, qbgetlasterror(t.h));
}

// Damage inside a data page ends every walk of the record functions with
// null and status -20, with the file opened per call or held by a quick read
// (where the walk goes on from the kept position).
TEST(RecordOpsFile, ADamagedDataPageEndsEveryWalkWith20) {
  ScratchDir dir;
  const std::wstring path = dir.path(L"damaged.zan");
  EngineDb t(path);
  for (int i = 0; i < 200; ++i) {
    char obj[16];
    std::snprintf(obj, sizeof obj, "%05d", i);
    ASSERT_EQ(0, put_record(t.h, "AA", obj, std::vector<int32_t>(10, i)));
  }
  std::vector<uint8_t> bytes = read_file_bytes(path);
  // The page search below assumes pages of 1024 bytes.
  const size_t P = 1024;
  size_t page = 0;  // a data page in the middle of the file
  // Takes the first page from index 4 on whose first byte is 2 and which starts in the second half
  // of the file.
  for (size_t p = 4; (p + 1) * P <= bytes.size() && page == 0; ++p)
    if (bytes[p * P] == 2 && p * P * 2 >= bytes.size()) page = p;
  // Page stays 0 when no page matched, and the test stops.
  ASSERT_NE(0u, page);
  bytes[page * P + 3] = 0;  // its first entry claims a length of 0
  bytes[page * P + 4] = 0;
  ASSERT_TRUE(write_file_bytes(path, bytes));
  // Walks all members of AA forward or backward, freeing each record, until a step answers null.
  auto members = [&](bool last) {
    char* r = last ? qblastmember(t.h, "AA") : qbfirstmember(t.h, "AA");
    while (r) {
      qbreleaserec(r);
      r = last ? qbprevmember(t.h, nullptr) : qbnextmember(t.h, nullptr);
    }
  };
  const struct {
    const char* name;
    std::function<void()> walk;
  } rows[] = {
      {"records forward", [&] { walk_forward(t.h); }},
      {"records backward", [&] { walk_backward(t.h); }},
      {"members forward", [&] { members(false); }},
      {"members backward", [&] { members(true); }},
  };
  // Each walk runs twice: once with the file opened for every call, once inside a quick read.
  for (bool quick : {false, true}) {
    for (const auto& r : rows) {
      if (quick) {
        ASSERT_EQ(0, qbbeginquickread(t.h));
      }
      r.walk();
      // Whatever the direction, the walk must stop with QB_BAD_DATAFILE as the last error.
      EXPECT_EQ(QB_BAD_DATAFILE, qbgetlasterror(t.h))
          << r.name << (quick ? " in a quick read" : "");
      if (quick) qbendquick(t.h);
    }
  }
}

TEST(RecordOpsHandles, BadHandlesAnswerNullOr21) {
  char rec[40] = {};
  EXPECT_EQ(nullptr, qbfirstrec(-1));
  // Handle 5000 is refused like -1.
  EXPECT_EQ(nullptr, qbnextrec(5000, rec));
  EXPECT_EQ(nullptr, qbprevrec(-1, nullptr));
  EXPECT_EQ(nullptr, qblastrec(-1));
  EXPECT_EQ(nullptr, qbfindrec(-1, "AA", "1", 0));
  EXPECT_EQ(nullptr, qbfirstmember(-1, "AA"));
  EXPECT_EQ(nullptr, qbnextmember(-1, nullptr));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbsaverec(-1, rec));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbsaverecwithahm(-1, rec, rec, 4));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbdeleteahm(-1, rec));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbsaveatt(-1, "AA", "1", 1200, rec, 1));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbdeleteatt(-1, "AA", "1", 1200));
}

TEST(RecordOpsNumeric, NumericKeysOrderAsNumbers) {
  DbLayout l;
  l.numeric = true;
  EngineDb t(L"", l);
  // 4000000000 does not fit an int32_t, so the keys are compared as unsigned numbers for it to
  // sort last.
  for (uint32_t n : {300u, 2u, 70000u, 4000000000u})
    ASSERT_EQ(0, put_number(t.h, n, static_cast<int32_t>(n)));
  // Numeric keys order by value (300 before 70000), where text order would put "300" after "2" but
  // "4000000000" before "70000".
  EXPECT_EQ("#2 #300 #70000 #4000000000", walk_forward(t.h));
  uint32_t k = 301;
  // Key 301 is absent: mode 1 takes the next key above (70000), mode 4 the next below (300).
  EXPECT_EQ("#70000", key_of(t.h, qbfindrec(t.h, nullptr, &k, 1)));
  EXPECT_EQ("#300", key_of(t.h, qbfindrec(t.h, nullptr, &k, 4)));
  // k is set to 2 inside the call, and that key exists.
  EXPECT_EQ(1, qbexistrec(t.h, nullptr, &(k = 2)));
}

TEST(RecordOpsMemory, ExhaustedMemoryAnswersNullWithStatus2) {
  EngineDb t;
  put_record(t.h, "AA", "1");
  // From here every allocation fails, so the fetch cannot build its record.
  qb_fail_allocations_after(0);
  EXPECT_EQ(nullptr, qbfirstrec(t.h));
  // -1 restores normal allocation before the status is checked.
  qb_fail_allocations_after(-1);
  EXPECT_EQ(QB_OUT_OF_MEMORY, qbgetlasterror(t.h));
  EXPECT_EQ("AA/1", key_of(t.h, qbfirstrec(t.h)));
  // A fetch that succeeds resets the last error to 0.
  EXPECT_EQ(0, qbgetlasterror(t.h));
}

}  // namespace
