// Opening databases by paths and on dictionaries, switching files, file
// kinds and the file queries, in narrow and wide forms.
#include <gtest/gtest.h>

#include "ddq.h"
#include "qb_bytes.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame.h"
#include "qb_index.h"
#include "qb_pagestore.h"

namespace {

// Converts with the ANSI code page into 400 bytes, so test paths must fit there with their
// terminator.
std::string narrow(const std::wstring& w) {
  char b[400];
  WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, b, sizeof b, nullptr, nullptr);
  return b;
}

// The open runs once in wide and once in narrow form, each time after deleting the data file. Both
// passes therefore create the file from the dictionary with mode 1 and store one record.
TEST(OpenDatabase, CreatesFindsAndRebuildsTheDictionary) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"prod.ddq");
  std::wstring data = dir.path(L"prod.zan");
  DictLayout layout;
  layout.fixedTextTypes = {{1600, 20}};
  ASSERT_TRUE(write_dictionary(ddq, layout));

  for (int wide = 0; wide < 2; ++wide) {
    DeleteFileW(data.c_str());
    qbhandle h = wide ? qbopendatabasew(ddq.c_str(), data.c_str(), 1)
                      : qbopendatabase(narrow(ddq).c_str(), narrow(data).c_str(), 1);
    ASSERT_GE(h, 0) << wide;
    EXPECT_EQ(101, wide ? qbgetfiletypew(data.c_str()) : qbgetfiletype(narrow(data).c_str()));
    EXPECT_EQ(0, qbgetnrecs(h));
    // The data file is not held open once the open call has returned.
    EXPECT_EQ(0, qbfileisopen(h));
    char name[300];
    ASSERT_EQ(0, qbgetfilename(h, name));
    EXPECT_EQ(narrow(data), name);
    QbDatabase& db = *qb_database_of_quiet(h);
    std::vector<uint8_t> r = make_record(db, "AB", "ONE", {1, 2, 3});
    ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
    ASSERT_EQ(0, qbclosedatabase(h));
  }
  std::vector<uint8_t> f = read_file_bytes(data);
  // Page 0 holds the user-type count at byte 54 and the first type id at byte 56, copied from the
  // dictionary when the file was made.
  EXPECT_EQ(1, le16(f, 54)) << "the dictionary's user type went into page 0";
  EXPECT_EQ(1600, le16(f, 56));

  // Without a dictionary: one made from the header, user types from page 0.
  qbhandle h = qbopendatabasew(L"", data.c_str(), 0);
  ASSERT_GE(h, 0);
  ddqhandle d = qbgetddq(h);
  short keyLength, keyKind, cls, obj;
  ASSERT_EQ(0, ddq_getIDinfo(d, &keyLength, &keyKind, &cls, &obj));
  // 22 is the class id length 2 plus the object id length 20.
  EXPECT_EQ(22, keyLength);
  EXPECT_EQ(1, keyKind);
  EXPECT_EQ(2, cls);
  EXPECT_EQ(20, obj);
  // The fixed-text type 1600 comes back with its size 20, read from page 0 rather than from a
  // dictionary.
  EXPECT_EQ(20, ddq_datatypesize(d, 1600));
  EXPECT_EQ(1, qbgetnrecs(h));
  ASSERT_EQ(0, qbclosedatabase(h));
}

// Every failing open must leave the number of open databases unchanged, which is checked at the
// end.
TEST(OpenDatabase, FailuresLeaveNoHandleBehind) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"d.ddq");
  std::wstring data = dir.path(L"d.zan");
  ASSERT_TRUE(write_dictionary(ddq, DictLayout()));
  const short before = qbgetnqb();
  // -7 is returned in three cases: a missing data file without a dictionary, a missing data file
  // with mode 0 (not created), and a missing dictionary.
  EXPECT_EQ(-7, qbopendatabasew(L"", dir.path(L"missing.zan").c_str(), 1));
  EXPECT_EQ(-7, qbopendatabasew(ddq.c_str(), dir.path(L"missing.zan").c_str(), 0));
  EXPECT_EQ(-7, qbopendatabasew(L"nowhere.ddq", data.c_str(), 1));
  qbhandle h = qbopendatabasew(ddq.c_str(), data.c_str(), 1);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, qbclosedatabase(h));
  std::vector<uint8_t> good = read_file_bytes(data);

  // Each row patches one 16-bit field of a good file and opens it without a dictionary. Missing id
  // lengths give -31 ("Fileversion requires dictionary"), the version gives -3, and a bad key
  // length or page size is refused as a damaged file (-20).
  struct Row { const char* what; int offset; int value; short expect; } rows[] = {
      {"no id lengths", 50, 0, -31},
      {"object id length 0", 52, 0, -31},
      {"version 102", 0, 102, -3},
      {"key length 60", 14, 60, -20},
      {"page size 100", 10, 100, -20},
  };
  for (auto& r : rows) {
    std::vector<uint8_t> bytes = good;
    qbbytes::put16(&bytes[r.offset], r.value);
    // The file is rewritten from the good copy for each row, so only one field differs at a time.
    ASSERT_TRUE(write_file_bytes(data, bytes));
    EXPECT_EQ(r.expect, qbopendatabasew(L"", data.c_str(), 0)) << r.what;
  }
  EXPECT_EQ(before, qbgetnqb());
}

TEST(OpenDatabase, InMemoryWithoutDataPath) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"m.ddq");
  ASSERT_TRUE(write_dictionary(ddq, DictLayout()));
  // An empty data path opens a database kept only in memory, which reports the name VIRTUAL.
  qbhandle h = qbopendatabasew(ddq.c_str(), L"", 1);
  ASSERT_GE(h, 0);
  wchar_t name[260];
  ASSERT_EQ(0, qbgetfilenamew(h, name));
  EXPECT_STREQ(L"VIRTUAL", name);
  QbDatabase& db = *qb_database_of_quiet(h);
  std::vector<uint8_t> r = make_record(db, "AB", "X", pattern_bytes(1, 900));
  EXPECT_EQ(0, qb_store(db, r.data(), nullptr, 0));
  EXPECT_EQ(1, qbgetnrecs(h));
  // The update version can be set and read back without any file.
  EXPECT_EQ(0, qbsetupdatevernmb(h, 42));
  EXPECT_EQ(42, qbgetupdatevernmb(h));
  ASSERT_EQ(0, qbclosedatabase(h));
}

TEST(OpenDatabase, InitFileOnAnOpenDictionary) {
  ScratchDir dir;
  // The last argument is the user version 5, read back later through qbgetuserversID.
  ddqhandle d = ddq_createdatabase("*.zan", 1024, 22, 1, 2, 20, 5);
  ASSERT_GE(d, 0);
  std::wstring data = dir.path(L"i.zan");
  // Cache setting 50 gives 23 slots: min(50 + 2, 20) + 3.
  qbhandle h = ddq_initfilew(d, data.c_str(), 50);
  ASSERT_GE(h, 0);
  EXPECT_EQ(23, qb_database_of_quiet(h)->slotCount);
  // Initializing only sets the database up; the file first appears with qbcreatefile.
  EXPECT_EQ(0, GetFileAttributesW(data.c_str()) == INVALID_FILE_ATTRIBUTES ? 0 : 1) << "the file is not touched";
  ASSERT_EQ(0, qbcreatefile(h));
  EXPECT_EQ(5, qbgetuserversID(h));
  EXPECT_EQ(d, qbgetddq(h));
  ASSERT_EQ(0, qbclosedatabase(h));
  // The dictionary was not owned: it is still there.
  qbhandle narrowHandle = ddq_initfile(d, narrow(data).c_str(), -1);
  ASSERT_GE(narrowHandle, 0);
  EXPECT_EQ(5, qb_database_of_quiet(narrowHandle)->slotCount);
  // A null path gives an in-memory database.
  qbhandle memoryHandle = ddq_initfile(d, nullptr, 2);
  ASSERT_GE(memoryHandle, 0);
  EXPECT_EQ(1, qb_database_of_quiet(memoryHandle)->inMemory);
  qbclosedatabase(narrowHandle);
  qbclosedatabase(memoryHandle);
  EXPECT_EQ(0, ddq_releasedatabase(d));
  // Once the dictionary is released, initializing a file on it fails with -1.
  EXPECT_EQ(-1, ddq_initfilew(d, data.c_str(), 2));
}

TEST(OpenDatabase, SwitchingFilesAndTheUpdateVersion) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"s.ddq");
  std::wstring a = dir.path(L"a.zan");
  std::wstring b = dir.path(L"b.zan");
  ASSERT_TRUE(write_dictionary(ddq, DictLayout()));
  qbhandle h = qbopendatabasew(ddq.c_str(), a.c_str(), 1);
  qbhandle hb = qbopendatabasew(ddq.c_str(), b.c_str(), 1);
  ASSERT_GE(h, 0);
  ASSERT_GE(hb, 0);
  QbDatabase& db = *qb_database_of_quiet(h);
  std::vector<uint8_t> r = make_record(db, "AB", "IN-A", {9});
  ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
  qbclosedatabase(hb);

  ASSERT_EQ(0, qbbeginquickread(h));
  // Changing the update version during a quick read is refused with -17 ("File is opened for read
  // only").
  EXPECT_EQ(-17, qbsetupdatevernmb(h, 7));
  EXPECT_EQ(0, qbendquick(h));
  EXPECT_EQ(0, qbsetupdatevernmb(h, 7));
  EXPECT_EQ(7, qbgetupdatevernmb(h));
  // The new version reaches the file at once, as a 32-bit value at byte 26 of a.
  EXPECT_EQ(7, le32(read_file_bytes(a), 26));

  ASSERT_EQ(0, qbbeginquickupdate(h));
  // b never received the record, so after the switch the key is absent, and the file is not held
  // open.
  EXPECT_EQ(0, qbswitchfile(h, narrow(b).c_str()));
  EXPECT_EQ(0, qbfileisopen(h));
  EXPECT_EQ(0, qb_key_exists_raw(db, make_key(db, "AB", "IN-A").data()));
  EXPECT_EQ(0, qbswitchfilew(h, a.c_str()));
  EXPECT_EQ(1, qb_key_exists_raw(db, make_key(db, "AB", "IN-A").data()));
  std::wstring longPath(301, L'x');
  // 301 characters exceed the 300 a path may hold, giving -5. The handle stays on a, as the name
  // read next shows.
  EXPECT_EQ(-5, qbswitchfilew(h, longPath.c_str()));
  wchar_t name[260];
  qbgetfilenamew(h, name);
  EXPECT_EQ(a, name);
  // A missing file: the next operation cannot open it.
  EXPECT_EQ(0, qbswitchfilew(h, dir.path(L"gone.zan").c_str()));
  // The switch itself succeeds. The failed open of the missing file surfaces here as -16.
  EXPECT_EQ(-16, qbbeginquickread(h));
  ASSERT_EQ(0, qbclosedatabase(h));
  // A closed handle answers -21 ("Erroneous filehandle"), except qbgetnrecs, which answers -1.
  EXPECT_EQ(-21, qbclosedatabase(h));
  EXPECT_EQ(-21, qbgetupdatevernmb(h));
  EXPECT_EQ(-1, qbgetnrecs(h));
}

TEST(OpenDatabase, FileTypeFromTheFirstBytes) {
  ScratchDir dir;
  // The file type is decided by the first bytes: 101 for a data file, 201 for a stream, 302 for
  // either dictionary version, and 0 for other content, a ten-byte file or a missing file.
  struct Row { const char* what; std::vector<uint8_t> bytes; short expect; } rows[] = {
      {"ten bytes", std::vector<uint8_t>(10, 0), 0},
      {"stream", {'T', 'I', 'L', 'S', 'A', 'O', 'S', 'T', 'R', 'E', 'A', 'M'}, 201},
      {"dictionary 12", {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 302},
      {"dictionary 11", {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 302},
      {"data file", {103, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 101},
      {"other", {104, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (auto& r : rows) {
    std::wstring p = dir.path(L"f.bin");
    ASSERT_TRUE(write_file_bytes(p, r.bytes));
    EXPECT_EQ(r.expect, qbgetfiletypew(p.c_str())) << r.what;
    EXPECT_EQ(r.expect, qbgetfiletype(narrow(p).c_str())) << r.what;
  }
  EXPECT_EQ(0, qbgetfiletypew(dir.path(L"none").c_str()));
}

}  // namespace
