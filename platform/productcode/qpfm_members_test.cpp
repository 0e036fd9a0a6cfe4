// Member lists of product families in a small in-memory product database:
// id patterns (sizing mode 1), size lists (mode 2) and families that are
// their own product.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ZAN131x32.h"
#include "ddq.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"

namespace {

constexpr short kSizingMode = 1150;
constexpr short kSizeList = 1604;

// A product database in memory: class ids of 3 and object ids of 30 bytes.
class ProductDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ddq = ddq_createdatabase("*.*", 1024, 33, 1, 3, 30, 0);
    ASSERT_GE(ddq, 0);
    ASSERT_EQ(0, ddq_registerdatatype(ddq, kSizeList, 30));
    db = ddq_initfile(ddq, nullptr, 2);
    ASSERT_GE(db, 0);
    ASSERT_EQ(0, qbcreatefile(db));
    family("HHR", "DIF-*-*", 1);
    for (const char* id :
         {"DIF-250-100", "DIF-250", "DIF-300-100", "DIF-300-100-5", "DIF/1-1", "DIG-100-1"}) {
      record("HHR", id);
    }
    record("CFC", "DIF-999-1");
    family("HHR", "V22*", 1);
    for (const char* id : {"V22-500", "V22.600", "V23-1"}) record("HHR", id);
    family("HHR", "PAN", 2, {"PAN-2", "MISSING", "PAN-1"});
    for (const char* id : {"PAN-1", "PAN-2"}) record("HHR", id);
    family("HHR", "SOLO", -1);
    family("HHR", "FAM0", 0);
    family("HHR", "EMPTY", 2, {});
  }
  void TearDown() override {
    qpfm_release(&state);
    qbclosedatabase(db);
    ddq_releasedatabase(ddq);
  }

  void record(const char* classId, const char* id) { save(qbcreaterec(db, classId, id)); }
  // A family record; mode -1 leaves the sizing mode out.
  void family(const char* classId, const char* id, short mode,
              const std::vector<const char*>& sizes = {}) {
    qbrecbuf rec = qbcreaterec(db, classId, id);
    if (mode >= 0) {
      ASSERT_EQ(0, qbinsertatt(db, &rec, kSizingMode, &mode, 1));
    }
    if (!sizes.empty()) {
      std::vector<char> list(sizes.size() * 30, ' ');
      for (size_t i = 0; i < sizes.size(); ++i) memcpy(&list[i * 30], sizes[i], strlen(sizes[i]));
      ASSERT_EQ(0, qbinsertatt(db, &rec, kSizeList, list.data(), static_cast<short>(sizes.size())));
    }
    save(rec);
  }
  void save(qbrecbuf rec) {
    ASSERT_NE(nullptr, rec);
    ASSERT_EQ(0, qbsaverec(db, rec));
    qbreleaserec(rec);
  }

  // The member ids qpfm_read and qpfm_get give, joined with ",".
  std::string members(const char* classId, const char* familyId) {
    qpfm_init(&state);
    int n = qpfm_read(&state, db, classId, familyId);
    std::string out = std::to_string(n) + ":";
    for (int k = 0; k < n; ++k) {
      qpfm_member item;
      EXPECT_EQ(0, qpfm_get(&state, k, &item));
      char id[QPFM_OBJECT_ID_SIZE + 1] = {};
      memcpy(id, item.objectId, QPFM_OBJECT_ID_SIZE);
      out += (k ? "," : "") + std::string(id);
    }
    return out;
  }

  ddqhandle ddq = -1;
  qbhandle db = -1;
  qpfm_state state = {};
};

TEST_F(ProductDatabase, MembersBySizingMode) {
  struct Row {
    const char* family;
    const char* expected;
  };
  const Row rows[] = {
      {"DIF-*-*", "3:DIF-250-100,DIF-300-100,DIF-300-100-5"},
      {"V22*", "2:V22-500,V22.600"},  // the separator after the prefix is skipped
      {"PAN", "2:PAN-2,PAN-1"},       // size-list order; a missing size is left out
      {"SOLO", "1:SOLO"},             // no sizing mode: the family is the product
      {"FAM0", "1:FAM0"},
      {"EMPTY", "0:"},
      {"NOPE", "0:"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.expected, members("HHR", row.family)) << row.family;
  }
  EXPECT_EQ("0:", members("CFC", "DIF-*-*"));  // no such family in that class
}

TEST_F(ProductDatabase, ItemsAreTheObjectIdZeroPadded) {
  qpfm_init(&state);
  ASSERT_EQ(2, qpfm_read(&state, db, "HHR", "V22*"));
  qpfm_member item;
  memset(&item, 'x', sizeof item);
  ASSERT_EQ(0, qpfm_get(&state, 1, &item));
  char expected[QPFM_OBJECT_ID_SIZE] = "V22.600";
  EXPECT_EQ(0, memcmp(expected, item.objectId, QPFM_OBJECT_ID_SIZE));
  EXPECT_EQ(-1, qpfm_get(&state, 2, &item));
  EXPECT_EQ(0, item.objectId[0]);  // zero-filled when there is no member
  EXPECT_EQ(-1, qpfm_get(&state, -1, &item));
  EXPECT_EQ(-1, qpfm_get(&state, 0, nullptr));
}

TEST_F(ProductDatabase, ReadingAgainReplacesAndReleaseEmpties) {
  qpfm_init(&state);
  ASSERT_EQ(3, qpfm_read(&state, db, "HHR", "DIF-*-*"));
  ASSERT_EQ(1, qpfm_read(&state, db, "HHR", "SOLO"));
  EXPECT_EQ(1, state.count);
  qpfm_release(&state);
  EXPECT_EQ(nullptr, state.members);
  EXPECT_EQ(0, state.count);
  qpfm_release(&state);  // a second release does nothing
  qpfm_member item;
  EXPECT_EQ(-1, qpfm_get(&state, 0, &item));
}

TEST_F(ProductDatabase, BadArgumentsAndHandles) {
  qpfm_init(&state);
  EXPECT_EQ(-1, qpfm_read(nullptr, db, "HHR", "SOLO"));
  EXPECT_EQ(-1, qpfm_read(&state, db, nullptr, "SOLO"));
  EXPECT_EQ(-1, qpfm_read(&state, db, "HHR", ""));
  EXPECT_EQ(-1, qpfm_read(&state, static_cast<qbhandle>(-1), "HHR", "SOLO"));
  EXPECT_EQ(-1, qpfm_read(&state, static_cast<qbhandle>(db + 100), "HHR", "SOLO"));
  EXPECT_EQ(0, state.count);
}

}  // namespace
