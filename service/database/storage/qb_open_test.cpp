// Opening databases by paths and on dictionaries, switching files, file
// kinds and the file queries, in narrow and wide forms.
#include <gtest/gtest.h>

#include "ddq.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"
#include "win32.h"

namespace {

std::string narrow(const std::wstring& w) {
  char b[400];
  WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, b, sizeof b, nullptr, nullptr);
  return b;
}

// Builds a dictionary with one user type (1600, size 20), then opens it through both the narrow
// and the wide entry points, checking that the user type reaches page 0 of the data file and that
// the file can later be reopened from its header alone.
TEST(OpenDatabase, CreatesFindsAndRebuildsTheDictionary) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"prod.ddq");
  std::wstring data = dir.path(L"prod.zan");
  DbLayout layout;
  layout.userTypes = {{1600, 20}};
  ASSERT_TRUE(write_dictionary(ddq, layout));

  // wide is 0 for the narrow API and 1 for the wide one. Deleting the data file first makes create
  // flag 1 build a fresh file on each pass, so the file checked after the loop holds only the wide
  // pass's one record.
  for (int wide = 0; wide < 2; ++wide) {
    DeleteFileW(data.c_str());
    qbhandle h = wide ? qbopendatabasew(ddq.c_str(), data.c_str(), 1)
                      : qbopendatabase(narrow(ddq).c_str(), narrow(data).c_str(), 1);
    ASSERT_GE(h, 0) << wide;
    EXPECT_EQ(101, wide ? qbgetfiletypew(data.c_str()) : qbgetfiletype(narrow(data).c_str()));
    EXPECT_EQ(0, qbgetnrecs(h));
    // The test expects 0 right after a successful open: the open call does not leave the data file
    // held open.
    EXPECT_EQ(0, qbfileisopen(h));
    char name[300];
    ASSERT_EQ(0, qbgetfilename(h, name));
    EXPECT_EQ(narrow(data), name);
    // The record is stored through the internal database object, so the store runs without any
    // quick mode being begun.
    QbDatabase& db = *qb_database_of_quiet(h);
    std::vector<uint8_t> r = make_record(db, "AB", "ONE", {1, 2, 3});
    ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
    ASSERT_EQ(0, qbclosedatabase(h));
  }
  // Reads the file's raw bytes after the loop to check the header fields that the dictionary's
  // user types were written into.
  std::vector<uint8_t> f = read_file_bytes(data);
  EXPECT_EQ(1, le16(f, QBFILE_HDR_USER_TYPE_COUNT))
      << "the dictionary's user type went into page 0";
  EXPECT_EQ(1600, le16(f, QBFILE_HDR_USER_TYPES));

  // Without a dictionary: one made from the header, user types from page 0.
  qbhandle h = qbopendatabasew(L"", data.c_str(), 0);
  ASSERT_GE(h, 0);
  ddqhandle d = qbgetddq(h);
  short keyLength, keyKind, cls, obj;
  ASSERT_EQ(0, ddq_getIDinfo(d, &keyLength, &keyKind, &cls, &obj));
  EXPECT_EQ(22, keyLength);
  EXPECT_EQ(1, keyKind);
  EXPECT_EQ(2, cls);
  EXPECT_EQ(20, obj);
  // 1600 has size 20 only because page 0 carried it; no dictionary file was read on this open.
  EXPECT_EQ(20, ddq_datatypesize(d, 1600));
  // One record, not two: the wide pass deleted the file that the narrow pass had written.
  EXPECT_EQ(1, qbgetnrecs(h));
  ASSERT_EQ(0, qbclosedatabase(h));
}

TEST(OpenDatabase, FailuresLeaveNoHandleBehind) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"d.ddq");
  std::wstring data = dir.path(L"d.zan");
  ASSERT_TRUE(write_dictionary(ddq, DbLayout()));
  // The count of open databases is taken before any open and compared at the end, so a failed open
  // that kept its slot would show up as a higher count.
  const short before = qbgetnqb();
  // Three ways to get -7: no dictionary and no data file even with create 1; a dictionary but a
  // missing data file with create 0; a dictionary path that does not exist.
  EXPECT_EQ(-7, qbopendatabasew(L"", dir.path(L"missing.zan").c_str(), 1));
  EXPECT_EQ(-7, qbopendatabasew(ddq.c_str(), dir.path(L"missing.zan").c_str(), 0));
  EXPECT_EQ(-7, qbopendatabasew(L"nowhere.ddq", data.c_str(), 1));
  qbhandle h = qbopendatabasew(ddq.c_str(), data.c_str(), 1);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, qbclosedatabase(h));
  std::vector<uint8_t> good = read_file_bytes(data);

  // Each row damages one 16-bit header field: offset is the byte offset into the file, value is
  // what is written there, and expect is the status the open must return.
  struct Row {
    const char* what;
    int offset;
    int value;
    short expect;
  } rows[] = {
      {"no id lengths", 50, 0, -31},   {"object id length 0", 52, 0, -31},
      {"version 102", 0, 102, -3},     {"key length 60", 14, 60, -20},
      {"page size 100", 10, 100, -20},
  };
  // Every row starts again from the good copy, so only one field is wrong at a time.
  for (auto& r : rows) {
    std::vector<uint8_t> bytes = good;
    qbbytes::put16(&bytes[r.offset], r.value);
    ASSERT_TRUE(write_file_bytes(data, bytes));
    // Opened without a dictionary, so the damaged header alone decides whether the open succeeds.
    EXPECT_EQ(r.expect, qbopendatabasew(L"", data.c_str(), 0)) << r.what;
  }
  EXPECT_EQ(before, qbgetnqb());
}

TEST(OpenDatabase, InMemoryWithoutDataPath) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"m.ddq");
  ASSERT_TRUE(write_dictionary(ddq, DbLayout()));
  // An empty data path gives an in-memory database, which reports its file name as "VIRTUAL".
  qbhandle h = qbopendatabasew(ddq.c_str(), L"", 1);
  ASSERT_GE(h, 0);
  wchar_t name[260];
  ASSERT_EQ(0, qbgetfilenamew(h, name));
  EXPECT_STREQ(L"VIRTUAL", name);
  QbDatabase& db = *qb_database_of_quiet(h);
  // A 900-byte record is stored with no file behind the database, and the record count and update
  // version still work in memory.
  std::vector<uint8_t> r = make_record(db, "AB", "X", pattern_bytes(1, 900));
  EXPECT_EQ(0, qb_store(db, r.data(), nullptr, 0));
  EXPECT_EQ(1, qbgetnrecs(h));
  EXPECT_EQ(0, qbsetupdatevernmb(h, 42));
  EXPECT_EQ(42, qbgetupdatevernmb(h));
  ASSERT_EQ(0, qbclosedatabase(h));
}

TEST(OpenDatabase, InitFileOnAnOpenDictionary) {
  ScratchDir dir;
  // The last argument, 5, is what qbgetuserversID answers for a file made on this dictionary.
  ddqhandle d = ddq_createdatabase("*.zan", 1024, 22, 1, 2, 20, 5);
  ASSERT_GE(d, 0);
  std::wstring data = dir.path(L"i.zan");
  // The third argument of ddq_initfilew decides the slot count in these cases: 50 gives 23 slots
  // here, and -1 gives 5 below.
  qbhandle h = ddq_initfilew(d, data.c_str(), 50);
  ASSERT_GE(h, 0);
  EXPECT_EQ(23, qb_database_of_quiet(h)->slotCount);
  // The expression is 0 while GetFileAttributesW finds no file, so initfile alone creates nothing
  // on disk; qbcreatefile does.
  EXPECT_EQ(0, GetFileAttributesW(data.c_str()) == INVALID_FILE_ATTRIBUTES ? 0 : 1)
      << "the file is not touched";
  ASSERT_EQ(0, qbcreatefile(h));
  EXPECT_EQ(5, qbgetuserversID(h));
  EXPECT_EQ(d, qbgetddq(h));
  ASSERT_EQ(0, qbclosedatabase(h));
  // The dictionary was not owned: it is still there.
  qbhandle narrowHandle = ddq_initfile(d, narrow(data).c_str(), -1);
  ASSERT_GE(narrowHandle, 0);
  EXPECT_EQ(5, qb_database_of_quiet(narrowHandle)->slotCount);
  // A null path gives an in-memory database, as an empty path does for qbopendatabasew.
  qbhandle memoryHandle = ddq_initfile(d, nullptr, 2);
  ASSERT_GE(memoryHandle, 0);
  EXPECT_EQ(1, qb_database_of_quiet(memoryHandle)->inMemory);
  qbclosedatabase(narrowHandle);
  qbclosedatabase(memoryHandle);
  EXPECT_EQ(0, ddq_releasedatabase(d));
  // Once the dictionary is released, its handle is refused with -1.
  EXPECT_EQ(-1, ddq_initfilew(d, data.c_str(), 2));
}

TEST(OpenDatabase, SwitchingFilesAndTheUpdateVersion) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"s.ddq");
  std::wstring a = dir.path(L"a.zan");
  std::wstring b = dir.path(L"b.zan");
  ASSERT_TRUE(write_dictionary(ddq, DbLayout()));
  qbhandle h = qbopendatabasew(ddq.c_str(), a.c_str(), 1);
  // b is opened with create and then closed again at once, so it exists as an empty database file
  // to switch to later.
  qbhandle hb = qbopendatabasew(ddq.c_str(), b.c_str(), 1);
  ASSERT_GE(h, 0);
  ASSERT_GE(hb, 0);
  QbDatabase& db = *qb_database_of_quiet(h);
  std::vector<uint8_t> r = make_record(db, "AB", "IN-A", {9});
  ASSERT_EQ(0, qb_store(db, r.data(), nullptr, 0));
  qbclosedatabase(hb);

  ASSERT_EQ(0, qbbeginquickread(h));
  // During a quick read the update version is refused with -17; the calls after it show that
  // neither memory nor the file changed.
  EXPECT_EQ(-17, qbsetupdatevernmb(h, 7));
  EXPECT_EQ(0, qbgetupdatevernmb(h)) << "a refused update version changes nothing";
  EXPECT_EQ(0, qbendquick(h));
  // Offset 26 of page 0 holds the update version as a 32-bit little-endian value: it goes from 0
  // to 7 with the call below.
  EXPECT_EQ(0, le32(read_file_bytes(a), 26));
  EXPECT_EQ(0, qbsetupdatevernmb(h, 7));
  EXPECT_EQ(7, qbgetupdatevernmb(h));
  EXPECT_EQ(7, le32(read_file_bytes(a), 26));

  ASSERT_EQ(0, qbbeginquickupdate(h));
  // Switching during a quick update closes the held file; the key stored in a is not found in b,
  // and it is found again after switching back.
  EXPECT_EQ(0, qbswitchfile(h, narrow(b).c_str()));
  EXPECT_EQ(0, qbfileisopen(h));
  EXPECT_EQ(0, qb_key_exists_raw(db, make_key(db, "AB", "IN-A").data()));
  EXPECT_EQ(0, qbswitchfilew(h, a.c_str()));
  EXPECT_EQ(1, qb_key_exists_raw(db, make_key(db, "AB", "IN-A").data()));
  // 301 characters is too long for a path: the switch fails with -5, and the file name stays a.
  std::wstring longPath(301, L'x');
  EXPECT_EQ(-5, qbswitchfilew(h, longPath.c_str()));
  wchar_t name[260];
  qbgetfilenamew(h, name);
  EXPECT_EQ(a, name);
  // A missing file: the next operation cannot open it.
  EXPECT_EQ(0, qbswitchfilew(h, dir.path(L"gone.zan").c_str()));
  EXPECT_EQ(-16, qbbeginquickread(h));
  ASSERT_EQ(0, qbclosedatabase(h));
  // A second close, and any later query on the closed handle, answer -21, except qbgetnrecs, which
  // answers -1.
  EXPECT_EQ(-21, qbclosedatabase(h));
  EXPECT_EQ(-21, qbgetupdatevernmb(h));
  EXPECT_EQ(-1, qbgetnrecs(h));
}

// A narrow path that does not fit its 300-character buffer is refused; it is
// never taken as empty (which would make an in-memory database).
TEST(OpenDatabase, NarrowPathsThatDoNotFitAreRefused) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"n.ddq");
  ASSERT_TRUE(write_dictionary(ddq, DbLayout()));
  // The directory plus a 300-character name plus ".zan" is far past the 300-character buffer,
  // whatever the scratch directory is.
  const std::string tooLong = narrow(dir.dir()) + "\\" + std::string(300, 'x') + ".zan";
  const short before = qbgetnqb();
  struct Row {
    const char* what;
    std::string ddq;
    std::string data;
    short create;
  } rows[] = {
      {"data path, create", narrow(ddq), tooLong, 1},
      {"data path", narrow(ddq), tooLong, 0},
      {"dictionary path", tooLong, "", 1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(-5, qbopendatabase(r.ddq.c_str(), r.data.c_str(), r.create)) << r.what;
  // A dictionary is made directly, so that ddq_initfile is checked with the same overlong path.
  ddqhandle d = ddq_createdatabase("*.zan", 1024, 22, 1, 2, 20, 0);
  ASSERT_GE(d, 0);
  EXPECT_EQ(-5, ddq_initfile(d, tooLong.c_str(), 2));
  EXPECT_EQ(before, qbgetnqb());

  // The longest path a database takes is given back cut to 299 characters.
  std::wstring longest = dir.dir() + L"\\" + std::wstring(300 - dir.dir().size() - 1, L'y');
  ASSERT_EQ(300u, longest.size());
  qbhandle h = ddq_initfilew(d, longest.c_str(), 2);
  ASSERT_GE(h, 0);
  char name[300];
  ASSERT_EQ(0, qbgetfilename(h, name));
  // The 300-character narrow buffer keeps 299 characters and the terminator.
  EXPECT_EQ(narrow(longest).substr(0, 299), name);
  qbclosedatabase(h);
  ddq_releasedatabase(d);
}

// Page 0's user types as (id, size) pairs.
std::vector<std::pair<short, short>> user_types_of(const std::wstring& path) {
  // Entry i sits at QBFILE_HDR_USER_TYPES plus i times QBFILE_USER_TYPE_ENTRY_SIZE, with the id at
  // +0 and the size at +2. The count is read from the header, so a header count of 0 gives an
  // empty list.
  std::vector<uint8_t> f = read_file_bytes(path);
  std::vector<std::pair<short, short>> types;
  for (int i = 0; i < le16(f, QBFILE_HDR_USER_TYPE_COUNT); ++i) {
    const size_t at = QBFILE_HDR_USER_TYPES + QBFILE_USER_TYPE_ENTRY_SIZE * i;
    types.push_back({le16(f, at), le16(f, at + 2)});
  }
  return types;
}

typedef std::vector<std::pair<short, short>> Types;

// A dictionary with more user types than the file hands them to the file
// with the next writing operation; a conflicting one leaves page 0 alone.
TEST(OpenDatabase, UserTypesTheFileLacksAreWrittenByTheNextUpdate) {
  ScratchDir dir;
  std::wstring data = dir.path(L"t.zan");
  struct Row {
    const char* what;
    Types dictionary;
    Types afterStore;
  } rows[] = {
      {"one more type", {{1600, 20}, {1601, 32}}, {{1600, 20}, {1601, 32}}},
      {"same types", {{1600, 20}}, {{1600, 20}}},
      {"conflicting size", {{1600, 24}, {1601, 32}}, {{1600, 20}}},
  };
  // Every row rebuilds the data file from the first dictionary, so each case starts with exactly
  // (1600, 20) on page 0.
  for (const Row& r : rows) {
    DbLayout first;
    first.userTypes = {{1600, 20}};
    ASSERT_TRUE(write_dictionary(dir.path(L"first.ddq"), first));
    DeleteFileW(data.c_str());
    qbhandle h = qbopendatabasew(dir.path(L"first.ddq").c_str(), data.c_str(), 1);
    ASSERT_GE(h, 0) << r.what;
    ASSERT_EQ(0, qbclosedatabase(h));

    DbLayout second;
    second.userTypes = r.dictionary;
    ASSERT_TRUE(write_dictionary(dir.path(L"second.ddq"), second));
    // Create flag 0 opens the existing file with a dictionary that may differ from page 0.
    h = qbopendatabasew(dir.path(L"second.ddq").c_str(), data.c_str(), 0);
    ASSERT_GE(h, 0) << r.what;
    EXPECT_EQ(Types({{1600, 20}}), user_types_of(data)) << r.what << ": opening writes nothing";
    QbDatabase& db = *qb_database_of_quiet(h);
    std::vector<uint8_t> rec = make_record(db, "AB", "X", {1});
    ASSERT_EQ(0, qb_store(db, rec.data(), nullptr, 0)) << r.what;
    // In the conflicting row even the new type 1601 is not written; in the merge test below, a
    // conflict does not block a new type.
    EXPECT_EQ(r.afterStore, user_types_of(data)) << r.what;
    ASSERT_EQ(0, qbclosedatabase(h));
  }
}

TEST(OpenDatabase, MergingUserTypesFromAnotherDatabase) {
  ScratchDir dir;
  DbLayout targetLayout;
  targetLayout.userTypes = {{1600, 20}};
  DbLayout sourceLayout;
  sourceLayout.userTypes = {{1600, 20}, {1601, 32}, {1602, 8}};
  DbLayout conflictLayout;
  conflictLayout.userTypes = {{1601, 40}, {1603, 4}};
  ASSERT_TRUE(write_dictionary(dir.path(L"target.ddq"), targetLayout));
  ASSERT_TRUE(write_dictionary(dir.path(L"source.ddq"), sourceLayout));
  ASSERT_TRUE(write_dictionary(dir.path(L"conflict.ddq"), conflictLayout));
  std::wstring data = dir.path(L"target.zan");
  qbhandle target = qbopendatabasew(dir.path(L"target.ddq").c_str(), data.c_str(), 1);
  // source and conflict are in-memory databases; only their dictionaries take part in the merges.
  qbhandle source = qbopendatabasew(dir.path(L"source.ddq").c_str(), L"", 1);
  qbhandle conflict = qbopendatabasew(dir.path(L"conflict.ddq").c_str(), L"", 1);
  ASSERT_GE(target, 0);
  ASSERT_GE(source, 0);
  ASSERT_GE(conflict, 0);

  // The merge writes the target's missing types to page 0 in the source's order and also registers
  // them in the target's dictionary, so 1602 has size 8 there.
  EXPECT_EQ(0, qbmergeuserdatainfo(target, source));
  const Types merged = {{1600, 20}, {1601, 32}, {1602, 8}};
  EXPECT_EQ(merged, user_types_of(data));
  EXPECT_EQ(8, ddq_datatypesize(qbgetddq(target), 1602));
  // A second merge with nothing new still returns 0 and leaves page 0 as it was.
  EXPECT_EQ(0, qbmergeuserdatainfo(target, source)) << "nothing new";
  EXPECT_EQ(merged, user_types_of(data));

  // A type the target knows with another size stays as it is; the new one
  // beside it is still added.
  EXPECT_EQ(0, qbmergeuserdatainfo(target, conflict));
  EXPECT_EQ(32, ddq_datatypesize(qbgetddq(target), 1601));
  EXPECT_EQ(Types({{1600, 20}, {1601, 32}, {1602, 8}, {1603, 4}}), user_types_of(data));

  // During a quick read the file cannot take them: -1, and the types reach
  // page 0 once it can.
  DbLayout laterLayout;
  laterLayout.userTypes = {{1604, 2}};
  ASSERT_TRUE(write_dictionary(dir.path(L"later.ddq"), laterLayout));
  qbhandle later = qbopendatabasew(dir.path(L"later.ddq").c_str(), L"", 1);
  ASSERT_GE(later, 0);
  const Types four = {{1600, 20}, {1601, 32}, {1602, 8}, {1603, 4}};
  ASSERT_EQ(0, qbbeginquickread(target));
  // The merge is refused with -1 and page 0 is unchanged, but the type still reaches the target:
  // qbupdateuserrecsizes alone later writes 1604.
  EXPECT_EQ(-1, qbmergeuserdatainfo(target, later));
  EXPECT_EQ(0, qbendquick(target));
  EXPECT_EQ(four, user_types_of(data));
  EXPECT_EQ(0, qbupdateuserrecsizes(target));
  Types five = four;
  five.push_back({1604, 2});
  EXPECT_EQ(five, user_types_of(data));

  // An in-memory target registers the types and writes nothing.
  EXPECT_EQ(0, qbmergeuserdatainfo(source, target));
  EXPECT_EQ(4, ddq_datatypesize(qbgetddq(source), 1603));
  // A handle of -1 on either side gives -21.
  EXPECT_EQ(-21, qbmergeuserdatainfo(target, -1));
  EXPECT_EQ(-21, qbmergeuserdatainfo(-1, source));
  qbclosedatabase(later);
  qbclosedatabase(conflict);
  qbclosedatabase(source);
  qbclosedatabase(target);
}

TEST(OpenDatabase, HandlesThatNameNoDatabase) {
  // Neither -1 nor 31999 names an open database.
  const qbhandle none[] = {-1, 31999};
  for (qbhandle h : none) {
    struct Row {
      const char* what;
      long got;
      long expect;
    } rows[] = {
        {"qbcreatefile", qbcreatefile(h), -21},
        {"qbopenfile", qbopenfile(h, 0), -21},
        {"qbbeginquickread", qbbeginquickread(h), -21},
        {"qbbeginquickupdate", qbbeginquickupdate(h), -21},
        {"qbendquick", qbendquick(h), -21},
        {"qbclosefile", qbclosefile(h), -21},
        {"qbflush", qbflush(h), -21},
        {"qbreleasefile", qbreleasefile(h), -21},
        {"qbupdateuserrecsizes", qbupdateuserrecsizes(h), -21},
        {"qbswitchfile", qbswitchfile(h, "x.zan"), -21},
        {"qbswitchfilew", qbswitchfilew(h, L"x.zan"), -21},
        {"qbgetddq", qbgetddq(h), -21},
        {"qbsetupdatevernmb", qbsetupdatevernmb(h, 1), -21},
        {"qbfileisopen", qbfileisopen(h), 0},
        {"qbgetuserversID", qbgetuserversID(h), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(r.expect, r.got) << r.what << " " << h;
    // The buffers are filled in advance, so the test can show that a refused call leaves them
    // untouched; only the narrow one is compared.
    char name[300] = "unchanged";
    wchar_t wideName[260] = L"unchanged";
    EXPECT_EQ(-21, qbgetfilename(h, name));
    EXPECT_EQ(-21, qbgetfilenamew(h, wideName));
    EXPECT_STREQ("unchanged", name);
  }
}

// The type is decided by the first bytes of the file; a ten-byte file, an unknown first value and
// a missing file all give 0.
TEST(OpenDatabase, FileTypeFromTheFirstBytes) {
  ScratchDir dir;
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    short expect;
  } rows[] = {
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
