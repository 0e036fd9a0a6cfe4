// The engine namespace and the holder classes: file kinds, warning mode,
// stream buffers, record copies and attribute lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ddq.h"
#include "memory_testutil.h"
#include "qb_classes.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_recbuf.h"
#include "qb_records_testutil.h"
#include "qb_streams.h"
#include "win32.h"

namespace {

// Each file kind is written, then checked through both the wide and the narrow form. A null path
// answers filetypeUnknown.
TEST(QbEngineNamespace, FileKindsFromTheFirstBytes) {
  ScratchDir dir;
  EngineDb data(dir.path(L"d.zan"));
  put_record(data.h, "AB", "1");
  ASSERT_EQ(0, qbwritestreamw(data.h, dir.path(L"s.tls").c_str()));
  // The smallest dictionary file: version 12, a header and empty tables.
  ByteWriter w;
  // That makes 70 bytes in all: a 4-byte version, 60 zero bytes and three 2-byte zeros.
  w.i32(12).zeros(60).i16(0).i16(0).i16(0);
  ASSERT_TRUE(write_file_bytes(dir.path(L"x.ddq"), w.bytes));
  // Ten bytes are fewer than the 12 that getFiletypeId reads, so the file counts as unknown.
  ASSERT_TRUE(write_file_bytes(dir.path(L"short.bin"), std::vector<unsigned char>(10, 'T')));
  struct Row {
    const wchar_t* name;
    QbEngine::filetypeId kind;
  } rows[] = {{L"d.zan", QbEngine::filetypeDatafile},
              {L"s.tls", QbEngine::filetypeStream},
              {L"x.ddq", QbEngine::filetypeDictionary},
              {L"short.bin", QbEngine::filetypeUnknown},
              {L"missing", QbEngine::filetypeUnknown}};
  for (const Row& r : rows) {
    std::wstring path = dir.path(r.name);
    EXPECT_EQ(r.kind, QbEngine::getFiletypeId(path.c_str()));
    char narrow[400];
    // The narrow form expects a path in the ANSI code page, so the wide path is converted with
    // CP_ACP.
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    EXPECT_EQ(r.kind, QbEngine::getFiletypeId(narrow));
  }
  EXPECT_EQ(QbEngine::filetypeUnknown,
            QbEngine::getFiletypeId(static_cast<const wchar_t*>(nullptr)));
}

// The database count rises by one while the EngineDb lives and falls back when it goes out of
// scope.
TEST(QbEngineNamespace, SwitchesAndCounts) {
  long before = QbEngine::countOfDatabases();
  {
    EngineDb t;
    EXPECT_EQ(before + 1, QbEngine::countOfDatabases());
  }
  EXPECT_EQ(before, QbEngine::countOfDatabases());
  QbEngine::enableWarningMessages();
  EXPECT_TRUE(qb_warning_mode_on());
  QbEngine::disableWarningMessages();
  EXPECT_FALSE(qb_warning_mode_on());
  QbEngine::checkThreads();  // the check is off: nothing to do
  EXPECT_EQ(before, QbEngine::countOfDatabases());
}

TEST(StreamBuffer, AllocCopyAndAssign) {
  CQbStreamBuffer b;
  // allocBuf(0) answers null and leaves the holder empty.
  EXPECT_EQ(nullptr, b.allocBuf(0));
  EXPECT_EQ(0, b.m_length);
  EXPECT_EQ(nullptr, b.m_data);
  ASSERT_NE(nullptr, b.allocBuf(10));
  EXPECT_EQ(10, b.m_length);
  // A null source empties the 10-byte holder and answers false.
  EXPECT_FALSE(b.copyDataFrom(nullptr, 5));
  EXPECT_EQ(0, b.m_length);
  EXPECT_TRUE(b.copyDataFrom("stream", 6));
  CQbStreamBuffer copy(b);
  ASSERT_EQ(6, copy.m_length);
  EXPECT_EQ(0, std::memcmp(copy.m_data, "stream", 6));
  // The copy holds its own block, not the source's pointer.
  EXPECT_NE(b.m_data, copy.m_data);
  CQbStreamBuffer empty;
  CQbStreamBuffer fromEmpty(empty);
  EXPECT_EQ(0, fromEmpty.m_length);
  EXPECT_EQ(nullptr, fromEmpty.m_data);
  copy = empty;  // empties the full one
  EXPECT_EQ(0, copy.m_length);
  EXPECT_EQ(nullptr, copy.m_data);
  copy = b;
  EXPECT_EQ(6, copy.m_length);
  // Self-assignment keeps the six bytes.
  copy = copy;
  EXPECT_EQ(6, copy.m_length);
  b.reset();
  EXPECT_EQ(0, b.m_length);
  EXPECT_EQ(nullptr, b.m_data);
}

// Regression: a source inside the held bytes was read after their release.
TEST(StreamBuffer, CopiesFromItsOwnBytesAndEmptiesWithoutMemory) {
  CQbStreamBuffer b;
  ASSERT_TRUE(b.copyDataFrom("TILSAOSTREAM", 12));
  // The source is bytes 4 to 9 of the held "TILSAOSTREAM", which gives "AOSTRE". This works only
  // because copyDataFrom copies before it releases.
  ASSERT_TRUE(b.copyDataFrom(b.m_data + 4, 6));
  ASSERT_EQ(6, b.m_length);
  EXPECT_EQ(0, std::memcmp(b.m_data, "AOSTRE", 6));
  ASSERT_TRUE(b.copyDataFrom(b.m_data, 3));
  EXPECT_EQ(0, std::memcmp(b.m_data, "AOS", 3));
  // With allocations made to fail, both calls answer failure and leave the holder empty. Passing
  // -1 restores normal allocation.
  qb_fail_allocations_after(0);
  EXPECT_FALSE(b.copyDataFrom("xy", 2));
  EXPECT_EQ(nullptr, b.allocBuf(8));
  qb_fail_allocations_after(-1);
  EXPECT_EQ(0, b.m_length);
  EXPECT_EQ(nullptr, b.m_data);
}

TEST(StreamBuffer, ReadsAStreamFileForADatabase) {
  ScratchDir dir;
  EngineDb t;
  put_record(t.h, "AB", "1", {4});
  put_record(t.h, "AB", "2", {5});
  std::wstring path = dir.path(L"s.tls");
  ASSERT_EQ(0, qbwritestreamw(t.h, path.c_str()));
  CQbStreamBuffer b;
  ASSERT_TRUE(b.readFile(path.c_str()));
  EXPECT_EQ(static_cast<long>(read_file_bytes(path).size()), b.m_length);
  // The public fields go straight to qbreadstreambuf, which opens a database holding both records.
  qbhandle h = qbreadstreambuf(b.m_data, b.m_length);
  ASSERT_GE(h, 0);
  EXPECT_EQ("AB/1 AB/2", walk_forward(h));
  qbclosedatabase(h);
  ASSERT_TRUE(write_file_bytes(dir.path(L"empty"), {}));
  // An empty file is refused, just like a missing one.
  EXPECT_FALSE(b.readFile(dir.path(L"empty").c_str()));
  EXPECT_EQ(0, b.m_length);
  EXPECT_FALSE(b.readFile(dir.path(L"missing").c_str()));
}

TEST(QbRecHolder, CopiesAndCompares) {
  EngineDb t;
  CQbRec a, b;
  // Empty holders never compare equal, and copying from an empty one answers false.
  EXPECT_FALSE(a.isEqualTo(b));  // both empty
  EXPECT_FALSE(b.copyFrom(a));
  a.m_rec = qbcreaterec(t.h, "AB", "1");
  EXPECT_FALSE(a.isEqualTo(b));
  EXPECT_TRUE(b.copyFrom(a));
  EXPECT_NE(a.m_rec, b.m_rec);
  EXPECT_TRUE(a.isEqualTo(b));
  int32_t v = 3;
  // Inserting an attribute lengthens b, so the lengths no longer match.
  qbinsertatt(t.h, &b.m_rec, 1200, &v, 1);
  EXPECT_FALSE(a.isEqualTo(b));  // another length
  CQbRec c(b);
  EXPECT_TRUE(c.isEqualTo(b));
  c = a;
  EXPECT_TRUE(c.isEqualTo(a));
  c.reset();
  EXPECT_EQ(nullptr, c.m_rec);
  // Setting b's byte 3 to 'X' makes it byte-equal to a record built as class "AX" with the same
  // attribute. This shows that isEqualTo compares raw bytes.
  b.m_rec[3] = 'X';
  qbreleaserec(a.m_rec);
  a.m_rec = qbcreaterec(t.h, "AX", "1");
  qbinsertatt(t.h, &a.m_rec, 1200, &v, 1);
  EXPECT_TRUE(a.isEqualTo(b));
  // Here the lengths are the same but one byte differs.
  b.m_rec[5] = 'Z';
  EXPECT_FALSE(a.isEqualTo(b));  // same length, other bytes
}

// CTilsa fills the list; a test stands in for it.
class FilledInfo : public CQbAttributeInfo {
 public:
  using CQbAttributeInfo::addItem;
};

TEST(AttributeInfo, ItemsByIndex) {
  // FilledInfo exposes addItem so the test can fill the list.
  FilledInfo info;
  short id = 9, type = 9, size = 9, count = 9;
  EXPECT_FALSE(info.getAttInfoAt(0, id, type, size, count));
  EXPECT_TRUE(info.addItem(1200, 212, 4, 3));
  EXPECT_TRUE(info.addItem(1700, 220, 32, 1));
  EXPECT_EQ(2, info.m_count);
  ASSERT_TRUE(info.getAttInfoAt(1, id, type, size, count));
  EXPECT_EQ(1700, id);
  EXPECT_EQ(220, type);
  EXPECT_EQ(32, size);
  EXPECT_EQ(1, count);
  EXPECT_FALSE(info.getAttInfoAt(2, id, type, size, count));
  // An index past the end zeroes all four outputs; they were 1700, 220, 32 and 1 before.
  EXPECT_EQ(0, id + type + size + count);
  EXPECT_FALSE(info.getAttInfoAt(-1, id, type, size, count));
  EXPECT_TRUE(info.getAttIdAt(0, id));
  EXPECT_EQ(1200, id);
  EXPECT_FALSE(info.getAttIdAt(5, id));
  EXPECT_EQ(0, id);
  CQbAttributeInfo copy(info);
  EXPECT_EQ(2, copy.m_count);
  // The copy holds its own items.
  EXPECT_NE(info.m_items, copy.m_items);
  // A list that cannot grow becomes empty.
  qb_fail_allocations_after(0);
  EXPECT_FALSE(info.addItem(1, 210, 1, 1));
  qb_fail_allocations_after(-1);
  // After the failed growth, the two earlier items are gone too.
  EXPECT_EQ(0, info.m_count);
  EXPECT_EQ(nullptr, info.m_items);
  copy.reset();
  EXPECT_EQ(0, copy.m_count);
}

}  // namespace
