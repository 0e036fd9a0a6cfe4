// CTilsa's records on a data file: fetching, saving, deleting, attachments,
// record copies, whole-database copies, streams and filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "database_testutil.h"
#include "qb_classes.h"
#include "tilsa_testutil.h"

namespace {

class TilsaRecords : public ::testing::Test {
 protected:
  // Each test gets a fresh dictionary and a newly created data file in its own scratch directory.
  void SetUp() override {
    ddqPath = dir.path(L"test.ddq");
    dataPath = dir.path(L"test.zan");
    ASSERT_TRUE(write_dictionary(ddqPath, DbLayout()));
    ASSERT_TRUE(t.openDatabase(ddqPath.c_str(), dataPath.c_str(), true));
  }
  // Stores records "A0"/id with attribute 1212 = value.
  void store(const char* cls, const char* id, long value) {
    ASSERT_TRUE(t.createRec(cls, id));
    ASSERT_TRUE(t.setLong(1212, value));
    ASSERT_TRUE(t.saveRec());
  }
  // A failed read clears the first byte, so it yields "" rather than a stale id.
  std::string currentId() {
    char obj[51] = {};
    t.getObjId(obj);
    return obj;
  }
  ScratchDir dir;
  std::wstring ddqPath;
  std::wstring dataPath;
  CTilsa t;
};

// Records come back in key order, not store order: "a" precedes "b" and class "B0" follows "A0".
TEST_F(TilsaRecords, BrowsingInKeyOrder) {
  EXPECT_FALSE(t.fetchFirstRec());  // an empty database finds nothing
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ(nullptr, t.curRecPtr());

  store("A0", "b", 2);
  store("A0", "a", 1);
  store("B0", "c", 3);
  long n = 0;
  EXPECT_TRUE(t.getNmbOfRecs(n));
  EXPECT_EQ(3, n);
  ASSERT_TRUE(t.fetchFirstRec());
  EXPECT_EQ("a", currentId());
  ASSERT_TRUE(t.fetchNextRec());
  EXPECT_EQ("b", currentId());
  ASSERT_TRUE(t.fetchNextRec());
  EXPECT_EQ("c", currentId());
  EXPECT_FALSE(t.fetchNextRec());  // at the last record it stays current
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ("c", currentId());
  ASSERT_TRUE(t.fetchPrevRec());
  EXPECT_EQ("b", currentId());
  ASSERT_TRUE(t.fetchLastRec());
  EXPECT_EQ("c", currentId());

  // Member browsing stays in class "A0", so it ends at "b" even though "c" follows in the file.
  ASSERT_TRUE(t.fetchFirstMember("A0"));
  EXPECT_EQ("a", currentId());
  ASSERT_TRUE(t.fetchNextMember());
  EXPECT_EQ("b", currentId());
  EXPECT_FALSE(t.fetchNextMember());
  EXPECT_EQ("b", currentId());
  ASSERT_TRUE(t.fetchLastMember("A0"));
  EXPECT_EQ("b", currentId());

  ASSERT_TRUE(t.fetchEqualRec("A0", "b"));
  long v = 0;
  EXPECT_TRUE(t.getLong(1212, v));
  EXPECT_EQ(2, v);
  // A failed exact fetch is a fresh fetch, so the old current record is gone.
  EXPECT_FALSE(t.fetchEqualRec("A0", "zz"));
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ(nullptr, t.curRecPtr());
  // "aa" is not stored; the next key in order is "b".
  ASSERT_TRUE(t.fetchEqualOrNextRec("A0", "aa"));
  EXPECT_EQ("b", currentId());
  ASSERT_TRUE(t.fetchEqualRec("A0", L"a", 0));

  EXPECT_TRUE(t.existRec("B0", "c"));
  EXPECT_TRUE(t.existRec("B0", L"c", 0));
  EXPECT_FALSE(t.existRec("B0", "a"));
  EXPECT_EQ("a", currentId());  // the current record is untouched
  EXPECT_TRUE(t.deleteRec("B0", "c"));
  EXPECT_FALSE(t.existRec("B0", "c"));
  EXPECT_FALSE(t.deleteRec("B0", "c"));  // nothing to delete: status 0
  EXPECT_EQ(0, t.getStatus());
  // A numeric id on this text-keyed database is refused before any search.
  EXPECT_FALSE(t.deleteRec("A0", 5UL));
  EXPECT_EQ(-18, t.getStatus());
  // With "c" and "b" deleted only "a" remains, hence a count of 1.
  EXPECT_TRUE(t.deleteRec("A0", L"b", 0));
  EXPECT_TRUE(t.getNmbOfRecs(n));
  EXPECT_EQ(1, n);
}

// Regression: a fetch that failed on a damaged file answered like "not found".
TEST_F(TilsaRecords, AFetchThatFailsForARealErrorKeepsItsStatus) {
  // Two stored records make the data file 4096 bytes, which the test checks before changing it.
  store("A0", "a", 1);
  store("A0", "b", 2);
  ASSERT_TRUE(t.closeDatabase());
  std::vector<unsigned char> bytes = read_file_bytes(dataPath);
  ASSERT_EQ(4096u, bytes.size());
  // Offset 3072 is the first byte of the last 1024-byte block of the file.
  bytes[3 * 1024] = 9;  // the data page is no data page any more
  ASSERT_TRUE(write_file_bytes(dataPath, bytes));
  // Reopened without create, so the damaged file is used as it is.
  ASSERT_TRUE(t.openDatabase(ddqPath.c_str(), dataPath.c_str(), false));
  EXPECT_FALSE(t.fetchFirstRec());
  EXPECT_EQ(-20, t.getStatus());
  EXPECT_FALSE(t.fetchEqualRec("A0", "a"));
  EXPECT_EQ(-20, t.getStatus());
  EXPECT_FALSE(t.existRec("A0", "a"));  // not "no such key"
  EXPECT_EQ(-20, t.getStatus());
}

TEST_F(TilsaRecords, PendingAttachmentsAreSavedAndDeleted) {
  ASSERT_TRUE(t.createRec("A0", "a"));
  std::vector<unsigned char> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  // Length 0 is refused with status 0, not as an error.
  EXPECT_FALSE(t.setAttachment(bytes.data(), 0));
  EXPECT_EQ(0, t.getStatus());
  ASSERT_TRUE(t.setAttachment(bytes.data(), 1000));
  ASSERT_TRUE(t.saveRec());
  ASSERT_TRUE(t.saveRec());  // the pending attachment stays for a second save
  ASSERT_TRUE(t.fetchEqualRec("A0", "a"));
  unsigned long length = 0;
  EXPECT_TRUE(t.getAttachmentLength(length));
  EXPECT_EQ(1000UL, length);
  CByteBuffer back;
  ASSERT_TRUE(t.getAttachment(back));
  EXPECT_EQ(1000, back.dataLen());
  // The buffer allocates one byte more than the data it holds.
  EXPECT_EQ(1001, back.allocLen());
  EXPECT_EQ(0, memcmp(bytes.data(), back.data(), 1000));
  std::vector<unsigned char> small(999);
  long got = 0;
  // One byte too few for the 1000 stored bytes is refused with a negative status; exactly 1000 is
  // accepted.
  EXPECT_FALSE(t.getAttachment(small.data(), 999, got));
  EXPECT_EQ(-42, t.getStatus());
  std::vector<unsigned char> room(1000);
  EXPECT_TRUE(t.getAttachment(room.data(), 1000, got));
  EXPECT_EQ(1000, got);

  // Removal takes effect on the next save; afterwards reading an absent attachment is false with
  // status 0.
  EXPECT_TRUE(t.removeAttachment());
  ASSERT_TRUE(t.saveRec());
  ASSERT_TRUE(t.fetchEqualRec("A0", "a"));
  EXPECT_TRUE(t.getAttachmentLength(length));
  EXPECT_EQ(0UL, length);
  EXPECT_FALSE(t.getAttachment(back));
  EXPECT_EQ(0, t.getStatus());

  // An empty attachment drops the one pending before it: nothing is stored.
  ASSERT_TRUE(t.setAttachment(bytes.data(), 10));
  EXPECT_FALSE(t.setAttachment(bytes.data(), 0));
  ASSERT_TRUE(t.saveRec());
  ASSERT_TRUE(t.fetchEqualRec("A0", "a"));
  EXPECT_TRUE(t.getAttachmentLength(length));
  EXPECT_EQ(0UL, length);
}

TEST_F(TilsaRecords, RecordCopies) {
  CQbRec copy;
  // Without a current record the copy fails with a negative status.
  EXPECT_FALSE(t.copyRecTo(copy));
  EXPECT_EQ(-24, t.getStatus());
  ASSERT_TRUE(t.createRec("A0", "a"));
  ASSERT_TRUE(t.setShort(1150, 5));
  ASSERT_TRUE(t.copyRecTo(copy));
  EXPECT_TRUE(t.isRecEqualTo(copy));
  ASSERT_TRUE(t.setShort(1150, 6));
  EXPECT_FALSE(t.isRecEqualTo(copy));
  ASSERT_TRUE(t.copyRecFrom(copy));
  short v = 0;
  EXPECT_TRUE(t.getShort(1150, v));
  EXPECT_EQ(5, v);
  CQbRec empty;
  // Copying from an empty record leaves no current record and status 0.
  EXPECT_FALSE(t.copyRecFrom(empty));
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ(nullptr, t.curRecPtr());
}

TEST_F(TilsaRecords, CopyAllDataAndStreams) {
  CTilsa target;
  // The target shares the dictionary but writes a separate data file.
  ASSERT_TRUE(target.openDatabase(ddqPath.c_str(), dir.path(L"copy.zan").c_str(), true));
  EXPECT_TRUE(target.copyAllDataFrom(t));  // an empty source copies nothing
  store("A0", "a", 1);
  ASSERT_TRUE(t.createRec("A0", "b"));
  const char ahm[] = "attached";
  ASSERT_TRUE(t.setAttachment(ahm, sizeof ahm));
  ASSERT_TRUE(t.saveRec());
  // The copy includes the attachment, checked below by its length.
  EXPECT_TRUE(target.copyAllDataFrom(t));
  long n = 0;
  EXPECT_TRUE(target.getNmbOfRecs(n));
  EXPECT_EQ(2, n);
  ASSERT_TRUE(target.fetchEqualRec("A0", "b"));
  unsigned long length = 0;
  EXPECT_TRUE(target.getAttachmentLength(length));
  EXPECT_EQ(sizeof ahm, length);

  CQbStreamBuffer stream;
  ASSERT_TRUE(t.writeStreamBuffer(stream));
  EXPECT_GT(stream.m_length, 32);
  // This object is never opened; reading the stream alone gives it a database.
  CTilsa memory;
  ASSERT_TRUE(memory.readStreamBuffer(stream));
  EXPECT_TRUE(memory.getNmbOfRecs(n));
  EXPECT_EQ(2, n);
  ASSERT_TRUE(memory.fetchEqualRec("A0", "a"));
  long v = 0;
  EXPECT_TRUE(memory.getLong(1212, v));
  EXPECT_EQ(1, v);

  std::wstring file = dir.path(L"db.stream");
  ASSERT_TRUE(t.writeStreamFile(file.c_str()));
  CTilsa fromFile;
  ASSERT_TRUE(fromFile.readStreamFile(file.c_str()));
  EXPECT_TRUE(fromFile.existRec("A0", "b"));

  // A zero-length stream fails and leaves the object uninitialized, releasing the database it read
  // before.
  EXPECT_FALSE(memory.readStreamBuffer(stream.m_data, 0));
  EXPECT_EQ(-29, memory.getStatus());
  EXPECT_FALSE(memory.isInitialized());
}

TEST_F(TilsaRecords, FiltersLimitBrowsing) {
  store("A0", "a", 1);
  store("A0", "b", 2);
  store("A0", "c", 1);
  // Only records with attribute 1212 equal to 1, "a" and "c", pass.
  ASSERT_TRUE(t.setFilter(1212, "=", 1L));
  ASSERT_TRUE(t.fetchFirstRec());
  EXPECT_EQ("a", currentId());
  ASSERT_TRUE(t.fetchNextRec());
  EXPECT_EQ("c", currentId());
  // After the reset "b" is visible again as the second record.
  t.resetFilters();
  ASSERT_TRUE(t.fetchFirstRec());
  ASSERT_TRUE(t.fetchNextRec());
  EXPECT_EQ("b", currentId());
  // An unknown operator is refused.
  EXPECT_FALSE(t.setFilter(1212, "??", 1L));
}

TEST(TilsaAttributeInfo, ListsTheRecordsAttributes) {
  EngineDb db(L"", class_test_layout());
  // t takes a share of the handle, so its destructor, running before db's, lowers the count
  // instead of closing.
  CTilsa t(db.h);
  ASSERT_TRUE(t.createRec("A0", "a"));
  const long longs[3] = {1, 2, 3};
  ASSERT_TRUE(t.setLongArray(kLongAtt, longs, 3));
  ASSERT_TRUE(t.setWsz(kFixedTextAtt, L"abc", -1));
  ASSERT_TRUE(t.setSz(kTextAtt, "hello"));
  CQbAttributeInfo info;
  ASSERT_TRUE(t.getAttributeInfo(info));
  // Three attributes were set, and the test expects them listed in that order.
  ASSERT_EQ(3, info.m_count);
  short id, type, size, count;
  EXPECT_TRUE(info.getAttInfoAt(0, id, type, size, count));
  EXPECT_EQ(kLongAtt, id);
  EXPECT_EQ(212, type);
  EXPECT_EQ(4, size);
  EXPECT_EQ(3, count);
  EXPECT_TRUE(info.getAttInfoAt(1, id, type, size, count));
  EXPECT_EQ(kFixedTextAtt, id);
  EXPECT_EQ(220, type);
  EXPECT_EQ(8, size);
  EXPECT_EQ(1, count);
  EXPECT_TRUE(info.getAttInfoAt(2, id, type, size, count));
  EXPECT_EQ(200, type);
  // The count of the text attribute is 5, the length of "hello".
  EXPECT_EQ(5, count);
}

}  // namespace
