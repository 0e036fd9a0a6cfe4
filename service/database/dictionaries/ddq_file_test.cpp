// Data dictionary files: layout, round trips, version 11, passwords, modes,
// safe saving and a table of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database_testutil.h"
#include "ddq.h"
#include "ddq_internal.h"
#include "qb_dictionary_internal.h"
#include "qb_frame_internal.h"
#include "win32.h"

namespace {

// One attribute entry as bytes() writes it: a 2-byte id, a 22-byte symbol, then one length byte
// and one format byte, 26 bytes in all.
struct Att {
  int id;
  const char* symbol;
  int length;
  int format;
};
// One class entry: a 4-byte id field followed by a 22-byte symbol, 26 bytes per entry.
struct Cls {
  const char* id;
  const char* symbol;
};
// One charset entry: a 2-byte attribute id and a 4-byte charset, 6 bytes per entry.
struct Charset {
  int attId;
  int charset;
};

// A readable description of a dictionary file, written out byte by byte.
struct DdqSource {
  // bytes() writes only 12 and 11 differently; the tests expect a reader to refuse 13 and 10.
  int version = 12;
  const char* mask = "*.zan";
  // These land at offsets 18, 20 and 22, after the 4-byte version and the 14-byte mask. A 2-byte
  // zero and the page size follow, and the damaged-file table patches offsets 20 and 22 directly.
  int keyLength = 22, classIdLength = 2, objectIdLength = 20, pageSize = 1024;
  int32_t userVersion = 7;
  int keyKind = 1;
  // Written as is into the 10-byte password slot at offset 34 of a version 12 file.
  std::vector<unsigned char> password = std::vector<unsigned char>(10, 0);
  int32_t updateVersion = 42;
  // Ids above 999 are attributes, and each is followed by its structure members: 1650 owns Count,
  // Value and Label (4 + 8 + 20 bytes), while 1700 with length 12 and format 1 is a fixed text.
  // Order matters because member look-ups walk forward from the owning entry.
  std::vector<Att> atts = {
      {1212, "Power", 0, 0},      {1500, "Name", 0, 0},  {1450, "Position", 0, 0},
      {1650, "Dimensions", 0, 0}, {212, "Count", 0, 0},  {216, "Value", 0, 0},
      {201, "Label", 20, 0},      {1700, "Code", 12, 1}, {1310, "Temperature", 0, 3}};
  std::vector<Cls> classes = {{"AB", "Radiator"}, {"CD", "Valve"}};
  std::vector<Charset> charsets = {{1500, 8}, {1501, 1}};
  // When false the file ends after the class table, as in the cut(charsetTable) row, and every
  // attribute then reports charset 0.
  bool withCharsets = true;

  // Writes little-endian, as le16 and le32 read it back: a fixed 64-byte header, then the
  // attribute, class and optional charset tables. For the defaults that is 368 bytes.
  std::vector<unsigned char> bytes() const {
    ByteWriter w;
    // Each text(s, n) takes n bytes, as the 26-byte entry sizes confirm; the 2-byte zero after the
    // object-id length puts the page size at offset 26.
    w.i32(version).text(mask, 14).i16(keyLength).i16(classIdLength).i16(objectIdLength).i16(0);
    w.i16(pageSize).i32(userVersion);
    // Version 12 header tail: key kind at 32, the password at 34, the update version at 44 and 16
    // reserved zero bytes up to 64.
    if (version == 12) {
      w.i16(keyKind).raw(password.data(), 10).i32(updateVersion).zeros(16);
    } else {
      // Version 11 has the same 32 bytes, but here they are distinct nonzero bytes; the version 11
      // test shows none of them reaching the key kind, the update version or the password check.
      for (int i = 0; i < 32; ++i) w.bytes.push_back(static_cast<unsigned char>(0xC0 + i));
    }
    // The count is a 16-bit value, so the 4101 entries built by the oversized-structure test still
    // fit.
    w.i16(static_cast<int>(atts.size()));
    for (const Att& a : atts) {
      w.i16(a.id).text(a.symbol, 22);
      w.bytes.push_back(static_cast<unsigned char>(a.length));
      w.bytes.push_back(static_cast<unsigned char>(a.format));
    }
    // The class count follows the last attribute entry directly, at 66 + 9 * 26 = 300 for the
    // defaults.
    w.i16(static_cast<int>(classes.size()));
    for (const Cls& c : classes) w.text(c.id, 4).text(c.symbol, 22);
    if (withCharsets) {
      w.i16(static_cast<int>(charsets.size()));
      for (const Charset& c : charsets) w.i16(c.attId).i32(c.charset);
    }
    return w.bytes;
  }
};

class Dictionaries : public ::testing::Test {
 protected:
  // Releases every dictionary slot a test left open, highest handle first, so each test starts
  // with an empty table; several tests check qb_dictionary_table_count() for 0.
  void TearDown() override {
    for (int h = qb_dictionary_table_count() - 1; h >= 0; --h)
      qb_free_dictionary_entry(static_cast<ddqhandle>(h));
  }
  // Every call writes the same in.ddq, overwriting the previous input, then opens it. Mode 1 is
  // the full mode with symbols; mode 0 is the binary mode that keeps only user types and charsets.
  ddqhandle open(const std::vector<unsigned char>& bytes, short mode = 1,
                 const char* password = nullptr) {
    std::wstring p = dir.path(L"in.ddq");
    EXPECT_TRUE(write_file_bytes(p, bytes));
    return ddq_opendatabasew(p.c_str(), mode, password);
  }
  ScratchDir dir;
};

// 23 bytes, because a symbol is copied as its 22 stored bytes plus a terminating zero.
std::string symbol_of(ddqhandle h, short id) {
  char out[23];
  return ddq_attIDtosymbol(h, id, out);
}

// Sets a password and saves, then checks each header field at its named offset and the table
// entries at offsets computed from the 64-byte header and the 26-byte entries.
TEST_F(Dictionaries, Version12OffsetsAsWrittenByTheEngine) {
  ddqhandle h = open(DdqSource().bytes());
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, ddq_setpassword(h, "pw"));
  std::wstring out = dir.path(L"out.ddq");
  ASSERT_EQ(0, ddq_savedatabasew(h, out.c_str()));
  std::vector<unsigned char> b = read_file_bytes(out);
  // A 64-byte header, then a count and nine 26-byte attributes, a count and two 26-byte classes,
  // and a count and two 6-byte charsets: 368 bytes.
  ASSERT_EQ(64u + 2 + 9 * 26 + 2 + 2 * 26 + 2 + 2 * 6, b.size());
  EXPECT_EQ(12, le32(b, DDQ_OFFSET_VERSION));
  EXPECT_EQ("*.zan", std::string(reinterpret_cast<const char*>(&b[DDQ_OFFSET_MASK])));
  EXPECT_EQ(22, le16(b, DDQ_OFFSET_KEY_LENGTH));
  EXPECT_EQ(2, le16(b, DDQ_OFFSET_CLASS_ID_LENGTH));
  EXPECT_EQ(20, le16(b, DDQ_OFFSET_OBJECT_ID_LENGTH));
  EXPECT_EQ(1024, le16(b, DDQ_OFFSET_PAGE_SIZE));
  EXPECT_EQ(7, le32(b, DDQ_OFFSET_USER_VERSION));
  EXPECT_EQ(1, le16(b, DDQ_OFFSET_KEY_KIND));
  EXPECT_NE(0, b[DDQ_OFFSET_PASSWORD]);  // scrambled password
  // The stored bytes must equal the scrambled bytes held in memory, so the file never receives the
  // text "pw" itself.
  EXPECT_EQ(0, memcmp(&b[DDQ_OFFSET_PASSWORD],
                      static_cast<QbDictionary*>(ddq_getdbptr(h))->password, DDQ_PASSWORD_SIZE));
  EXPECT_EQ(42, le32(b, DDQ_OFFSET_UPDATE_VERSION));
  // The reserved bytes from the tail offset up to the tables must still be zero after a save.
  for (int i = DDQ_OFFSET_RESERVED_TAIL; i < DDQ_OFFSET_TABLES; ++i) EXPECT_EQ(0, b[i]) << i;
  EXPECT_EQ(9, le16(b, DDQ_OFFSET_TABLES));
  EXPECT_EQ(1212, le16(b, DDQ_OFFSET_TABLES + 2));
  // Offset 68 is the 64-byte header plus the 2-byte count plus the first entry's 2-byte id, so the
  // first symbol starts there.
  EXPECT_EQ("Power", std::string(reinterpret_cast<const char*>(&b[68])));
  size_t code = 66 + 7 * 26;  // the fixed text "Code"
  EXPECT_EQ(1700, le16(b, code));
  // Bytes 24 and 25 of an entry are its length and format, 12 and 1 for "Code".
  EXPECT_EQ(12, b[code + 24]);
  EXPECT_EQ(1, b[code + 25]);
  size_t classes = 66 + 9 * 26;
  EXPECT_EQ(2, le16(b, classes));
  EXPECT_EQ("AB", std::string(reinterpret_cast<const char*>(&b[classes + 2]), 2));
  EXPECT_EQ("Radiator", std::string(reinterpret_cast<const char*>(&b[classes + 6])));
  // 300 + 2 + 2 * 26 = 354.
  size_t charsets = classes + 2 + 2 * 26;
  EXPECT_EQ(2, le16(b, charsets));
  EXPECT_EQ(1500, le16(b, charsets + 2));
  EXPECT_EQ(8, le32(b, charsets + 4));
}

// Byte equality with the source shows that saving adds, drops and reorders nothing; reopening the
// saved file and saving again must give the same bytes.
TEST_F(Dictionaries, ADictionaryWrittenByTheEngineReadsBackIdentical) {
  DdqSource src;
  ddqhandle h = open(src.bytes());
  ASSERT_GE(h, 0);
  std::wstring first = dir.path(L"first.ddq"), second = dir.path(L"second.ddq");
  ASSERT_EQ(0, ddq_savedatabasew(h, first.c_str()));
  EXPECT_EQ(src.bytes(), read_file_bytes(first));  // the source holds nothing the reader drops
  ddqhandle again = ddq_opendatabasew(first.c_str(), 1, nullptr);
  ASSERT_GE(again, 0);
  ASSERT_EQ(0, ddq_savedatabasew(again, second.c_str()));
  EXPECT_EQ(read_file_bytes(first), read_file_bytes(second));
  EXPECT_EQ(42, ddq_getupdatevernmb(again));
  short keyLength, keyKind, classLength, objectLength;
  ASSERT_EQ(0, ddq_getIDinfo(again, &keyLength, &keyKind, &classLength, &objectLength));
  EXPECT_EQ(22, keyLength);
  EXPECT_EQ(1, keyKind);
  EXPECT_EQ(2, classLength);
  EXPECT_EQ(20, objectLength);
  EXPECT_EQ(8, ddq_getcharset(again, 1500));
  // 1212 has no charset entry, so it reports 0.
  EXPECT_EQ(0, ddq_getcharset(again, 1212));
  char mask[30];
  ASSERT_EQ(0, ddq_makemask(again, mask));
  // The mask text appears twice, each time followed by a bar.
  EXPECT_STREQ("*.zan|*.zan|", mask);
}

TEST_F(Dictionaries, UserTypesComeFromTheAttributeTable) {
  ddqhandle h = open(DdqSource().bytes());
  ASSERT_GE(h, 0);
  // User types, ids above 999, take their size from the member entries that follow them, or from
  // the length byte for a fixed text.
  EXPECT_EQ(32, ddq_datatypesize(h, 1650));  // long 4 + double 8 + fixed text 20
  EXPECT_EQ(12, ddq_datatypesize(h, 1700));
  EXPECT_EQ(32, ddq_attitemsize(h, 1650));
  EXPECT_EQ(4, ddq_attitemsize(h, 1212));
  EXPECT_EQ(0, ddq_datatypesize(h, 1666));
  // Registering the size already known returns 1, a different size returns the conflict status,
  // and an unknown id returns 0 and is known from then on.
  EXPECT_EQ(1, ddq_registerdatatype(h, 1650, 32));
  EXPECT_EQ(QB_USER_RECSIZE_CONFLICT, ddq_registerdatatype(h, 1650, 30));
  EXPECT_EQ(0, ddq_registerdatatype(h, 1666, 6));
  EXPECT_EQ(6, ddq_datatypesize(h, 1666));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, ddq_registerdatatype(99, 1666, 6));
}

TEST_F(Dictionaries, SymbolLookUps) {
  ddqhandle h = open(DdqSource().bytes());
  ASSERT_GE(h, 0);
  // Attribute look-up ignores case, needs the whole symbol and finds only ids above 999.
  EXPECT_EQ(1212, ddq_attsymboltoID(h, "POWER"));
  EXPECT_EQ(1310, ddq_attsymboltoID(h, "temperature"));
  EXPECT_EQ(0, ddq_attsymboltoID(h, "Count"));  // a member, not an attribute
  EXPECT_EQ(0, ddq_attsymboltoID(h, "Pow"));
  EXPECT_EQ("Name", symbol_of(h, 1500));
  EXPECT_EQ("?", symbol_of(h, 1999));
  char out[23];
  EXPECT_STREQ("Radiator", ddq_classIDtosymbol(h, "AB", out));
  // The class id is taken only up to its stored length of 2, so the trailing tab plays no part.
  EXPECT_STREQ("Valve", ddq_classIDtosymbol(h, "CD\t", out));
  EXPECT_STREQ("?", ddq_classIDtosymbol(h, "ZZ", out));
  char id[4] = {};
  // Returns the caller's buffer on success, and null when no class carries that symbol.
  EXPECT_EQ(id, ddq_classsymboltoID(h, "VALVE", id));
  EXPECT_EQ("CD", std::string(id, 2));
  EXPECT_EQ(nullptr, ddq_classsymboltoID(h, "Pump", id));
}

TEST_F(Dictionaries, AttributeAndMemberInformation) {
  ddqhandle h = open(DdqSource().bytes());
  ASSERT_GE(h, 0);
  char symbol[23];
  short type, size, length, format;
  ASSERT_EQ(0, ddq_getattinfo(h, 1700, symbol, &type, &size, &length, &format));
  EXPECT_STREQ("Code", symbol);
  EXPECT_EQ(201, type);
  EXPECT_EQ(12, size);
  EXPECT_EQ(12, length);
  ASSERT_EQ(0, ddq_getattinfo(h, 1650, symbol, &type, &size, &length, &format));
  EXPECT_EQ(220, type);
  EXPECT_EQ(32, size);
  // A negative id finds the same entry as its absolute value; the type reported for it, 215, comes
  // with the format byte 3.
  ASSERT_EQ(0, ddq_getattinfo(h, -1310, symbol, &type, &size, &length, &format));
  EXPECT_EQ(215, type);
  EXPECT_EQ(4, size);
  EXPECT_EQ(3, format);
  EXPECT_EQ(-1, ddq_getattinfo(h, 1999, symbol, &type, &size, &length, &format));

  struct Member {
    short n;
    short result;
    const char* symbol;
    short type;
    short size;
  };
  // Members count from 0 after the structure's entry. n = 3 reaches "Code", the next attribute,
  // and n = -1 is out of range; both give 1.
  const Member members[] = {{0, 0, "Count", 212, 4},
                            {1, 0, "Value", 216, 8},
                            {2, 0, "Label", 201, 20},
                            {3, 1, "", 0, 0},
                            {-1, 1, "", 0, 0}};
  for (const Member& m : members) {
    symbol[0] = 0;
    type = size = 0;
    EXPECT_EQ(m.result, ddq_getrecmemberinfo(h, 1650, m.n, symbol, &type, &size, &length, &format))
        << m.n;
    if (m.result != 0) continue;
    EXPECT_STREQ(m.symbol, symbol);
    EXPECT_EQ(m.type, type);
    EXPECT_EQ(m.size, size);
  }
  EXPECT_EQ(
      -1, ddq_getrecmemberinfo(h, 1700, 0, symbol, &type, &size, &length, &format));  // fixed text
  // The data type of 1212 is not above 998, so it can own no members and the call is refused.
  EXPECT_EQ(-1, ddq_getrecmemberinfo(h, 1212, 0, symbol, &type, &size, &length, &format));
}

// Builds a version 11 file with a negative key length; the password given is not checked.
TEST_F(Dictionaries, AHandBuiltVersion11FileReads) {
  DdqSource src;
  src.version = 11;
  src.keyLength = -4;
  src.objectIdLength = 4;
  // In a version 11 file the length and format bytes of user types count as
  // zero: "Code" is then a structure without members.
  ddqhandle h = open(src.bytes(), 1, "anything");
  ASSERT_GE(h, 0);
  short keyLength, keyKind;
  ASSERT_EQ(0, ddq_getIDinfo(h, &keyLength, &keyKind, nullptr, nullptr));
  EXPECT_EQ(-4, keyLength);
  // The key kind is 2 here but 1 once the key and object-id lengths are 22 and 20 again below, so
  // it follows those lengths.
  EXPECT_EQ(2, keyKind);
  // A version 11 file holds no update version, so it reads as 0.
  EXPECT_EQ(0, ddq_getupdatevernmb(h));
  EXPECT_EQ(32, ddq_datatypesize(h, 1650));
  EXPECT_EQ(0, ddq_datatypesize(h, 1700));
  EXPECT_EQ("Position", symbol_of(h, 1450));
  EXPECT_EQ(8, ddq_getcharset(h, 1500));
  char symbol[23];
  short type;
  ASSERT_EQ(0, ddq_getattinfo(h, 1700, symbol, &type, nullptr, nullptr, nullptr));
  EXPECT_EQ(220, type);

  src.keyLength = 22;
  src.objectIdLength = 20;
  // Reopens the rebuilt bytes without a password; the first handle stays open until TearDown.
  h = open(src.bytes());
  ASSERT_EQ(0, ddq_getIDinfo(h, &keyLength, &keyKind, nullptr, nullptr));
  EXPECT_EQ(1, keyKind);
}

TEST_F(Dictionaries, BinaryModeKeepsUserTypesAndCharsetsOnlyAndCannotBeSaved) {
  ddqhandle h = open(DdqSource().bytes(), 0);
  ASSERT_GE(h, 0);
  // Binary mode drops attribute symbols, so look-ups answer "?".
  EXPECT_EQ("?", symbol_of(h, 1212));
  EXPECT_EQ(32, ddq_datatypesize(h, 1650));
  EXPECT_EQ(8, ddq_getcharset(h, 1500));
  std::wstring out = dir.path(L"binary.ddq");
  // The save is refused before any file appears at the target.
  EXPECT_EQ(-1, ddq_savedatabasew(h, out.c_str()));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.c_str()));

  // A dictionary created in memory can't be saved either; releasing it frees its slot, and a
  // second release of the same handle returns -1.
  ddqhandle made = ddq_createdatabase("*.ylt", 2048, 24, 1, 4, 20, 3);
  ASSERT_GE(made, 0);
  short keyLength, keyKind, classLength, objectLength;
  ASSERT_EQ(0, ddq_getIDinfo(made, &keyLength, &keyKind, &classLength, &objectLength));
  EXPECT_EQ(24, keyLength);
  EXPECT_EQ(4, classLength);
  EXPECT_EQ(-1, ddq_savedatabasew(made, out.c_str()));
  EXPECT_EQ(0, ddq_releasedatabase(made));
  EXPECT_EQ(-1, ddq_releasedatabase(made));
}

TEST_F(Dictionaries, PasswordsGuardOnlyTheFullMode) {
  ddqhandle h = open(DdqSource().bytes());
  // Trailing blank and tab are not part of the password: "secret" opens, while another case,
  // empty, null or a longer text each fail with QB_OUT_OF_MEMORY, and mode 0 opens without a
  // password.
  ASSERT_EQ(0, ddq_setpassword(h, "secret \t"));
  std::wstring locked = dir.path(L"locked.ddq");
  ASSERT_EQ(0, ddq_savedatabasew(h, locked.c_str()));
  struct Row {
    short mode;
    const char* password;
    bool opens;
  };
  const Row rows[] = {{1, "secret", true}, {1, "Secret", false},  {1, "", false},
                      {1, nullptr, false}, {1, "secret1", false}, {0, nullptr, true}};
  for (const Row& r : rows) {
    ddqhandle o = ddq_opendatabasew(locked.c_str(), r.mode, r.password);
    if (r.opens) {
      EXPECT_GE(o, 0) << r.password;
      ddq_releasedatabase(o);
    } else {
      EXPECT_EQ(QB_OUT_OF_MEMORY, o) << r.password;
    }
  }
  // An empty password clears the guard, so any given password opens.
  ASSERT_EQ(0, ddq_setpassword(h, ""));
  ASSERT_EQ(0, ddq_savedatabasew(h, locked.c_str()));
  EXPECT_GE(ddq_opendatabasew(locked.c_str(), 1, "whatever"), 0);
}

// Without the system's hash every password would scramble alike: none is
// set and none is accepted then.
TEST_F(Dictionaries, APasswordThatCannotBeHashedIsNeitherSetNorAccepted) {
  ddqhandle h = open(DdqSource().bytes());
  ASSERT_EQ(0, ddq_setpassword(h, "secret"));
  std::wstring locked = dir.path(L"locked.ddq");
  ASSERT_EQ(0, ddq_savedatabasew(h, locked.c_str()));

  // While the hash fails no new password is stored, and every open in mode 1 is refused, even with
  // the right password.
  qb_fail_password_hash_for_test(true);
  EXPECT_EQ(QB_IO_ERROR, ddq_setpassword(h, "other"));
  for (const char* given : {"secret", "other", "anything"})
    EXPECT_EQ(QB_OUT_OF_MEMORY, ddq_opendatabasew(locked.c_str(), 1, given)) << given;
  qb_fail_password_hash_for_test(false);

  // The refused password left the old one in place.
  ASSERT_EQ(0, ddq_savedatabasew(h, locked.c_str()));
  ddqhandle o = ddq_opendatabasew(locked.c_str(), 1, "secret");
  EXPECT_GE(o, 0);
  ddq_releasedatabase(o);
  EXPECT_EQ(QB_OUT_OF_MEMORY, ddq_opendatabasew(locked.c_str(), 1, "other"));

  // A file holding the bytes a failed hash gives (all 0xFF) opens for no
  // password while the hash fails.
  std::memset(qb_dictionary_of(h)->password, 0xFF, DDQ_PASSWORD_SIZE);
  // Stores 0xFF bytes as the password, the same bytes a failed hash yields for any input.
  ASSERT_EQ(0, ddq_savedatabasew(h, locked.c_str()));
  qb_fail_password_hash_for_test(true);
  EXPECT_EQ(QB_OUT_OF_MEMORY, ddq_opendatabasew(locked.c_str(), 1, "anything"));
  qb_fail_password_hash_for_test(false);
}

TEST_F(Dictionaries, MissingUnreadableAndForeignFiles) {
  std::wstring missing = dir.path(L"missing.ddq");
  // A missing file or folder gives QB_FILE_NOT_FOUND; a folder in place of a file and an unknown
  // version give QB_IO_ERROR, and none of them leaves a slot in the table.
  EXPECT_EQ(QB_FILE_NOT_FOUND, ddq_opendatabasew(missing.c_str(), 1, nullptr));
  EXPECT_EQ(QB_FILE_NOT_FOUND, ddq_opendatabase("Z:\\no\\such\\folder\\x.ddq", 1, nullptr));
  std::wstring folder = dir.path(L"folder.ddq");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_EQ(QB_IO_ERROR, ddq_opendatabasew(folder.c_str(), 1, nullptr));
  DdqSource other;
  other.version = 13;
  EXPECT_EQ(QB_IO_ERROR, open(other.bytes()));
  EXPECT_EQ(0, qb_dictionary_table_count());
}

// The narrow forms take ANSI paths and behave as the wide ones.
TEST_F(Dictionaries, NarrowPathFormsOpenAndSave) {
  // Converts a wide path to the ANSI code page, so paths in the scratch folder must be
  // representable there.
  auto ansi = [](const std::wstring& wide) {
    char out[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return std::string(out);
  };
  std::wstring in = dir.path(L"narrow.ddq"), out = dir.path(L"narrow_out.ddq");
  ASSERT_TRUE(write_file_bytes(in, DdqSource().bytes()));
  ddqhandle h = ddq_opendatabase(ansi(in).c_str(), 1, nullptr);
  ASSERT_GE(h, 0);
  EXPECT_EQ(0, ddq_savedatabase(h, ansi(out).c_str()));
  EXPECT_EQ(DdqSource().bytes(), read_file_bytes(out));
  EXPECT_EQ(QB_FILE_NOT_FOUND, ddq_opendatabase(ansi(dir.path(L"none.ddq")).c_str(), 1, nullptr));
  // 3 + 320 + 4 = 327 characters, beyond MAX_PATH: opening reports not found and saving reports an
  // I/O error.
  const std::string tooLong = "C:\\" + std::string(320, 'a') + ".ddq";
  EXPECT_EQ(QB_FILE_NOT_FOUND, ddq_opendatabase(tooLong.c_str(), 1, nullptr));
  EXPECT_EQ(QB_IO_ERROR, ddq_savedatabase(h, tooLong.c_str()));
  EXPECT_EQ(QB_IO_ERROR, ddq_savedatabase(h, nullptr));
}

TEST_F(Dictionaries, BadHandlesGiveTheDocumentedEmptyAnswers) {
  char out[30];
  // No dictionary is open in this test, so 5 and -1 are handles with no entry.
  EXPECT_EQ(-1, ddq_getupdatevernmb(5));
  EXPECT_EQ(-1, ddq_setpassword(5, "x"));
  EXPECT_EQ(0, ddq_attsymboltoID(5, "x"));
  EXPECT_STREQ("?", ddq_attIDtosymbol(5, 1212, out));
  EXPECT_STREQ("?", ddq_classIDtosymbol(-1, "AB", out));
  EXPECT_EQ(nullptr, ddq_classsymboltoID(5, "x", out));
  EXPECT_EQ(-1, ddq_makemask(5, out));
  EXPECT_EQ(-1, ddq_getIDinfo(5, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(nullptr, ddq_getdbptr(5));
  EXPECT_EQ(-1, ddq_savedatabasew(5, L"x.ddq"));
}

// Saving writes a temporary file beside the target and renames it over the
// target only when the whole write succeeded.
TEST_F(Dictionaries, AFailedSaveKeepsTheOldFile) {
  ddqhandle h = open(DdqSource().bytes());
  std::wstring target = dir.path(L"kept.ddq");
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  ASSERT_TRUE(write_file_bytes(target, old));
  // Another process reads the old file and does not share it for deletion.
  HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, reader);
  // The target can't be replaced while the reader holds it, so the save returns -1.
  EXPECT_EQ(-1, ddq_savedatabasew(h, target.c_str()));
  CloseHandle(reader);
  EXPECT_EQ(old, read_file_bytes(target));
  EXPECT_EQ(2u, dir.files().size());  // in.ddq and kept.ddq: no temporary left

  std::wstring nowhere = dir.path(L"missing\\x.ddq");
  // The missing subfolder leaves no place even for the temporary file.
  EXPECT_EQ(-1, ddq_savedatabasew(h, nowhere.c_str()));

  // With the reader closed the same save succeeds and replaces the old bytes, and still no
  // temporary file remains.
  ASSERT_EQ(0, ddq_savedatabasew(h, target.c_str()));
  EXPECT_EQ(DdqSource().bytes(), read_file_bytes(target));
  EXPECT_EQ(2u, dir.files().size());
}

// Damaged files: each is refused with a status, never read out of bounds.
TEST_F(Dictionaries, DamagedFilesAreRefused) {
  const std::vector<unsigned char> good = DdqSource().bytes();
  // Offsets in the default file: the attribute count at 64, the class count at 66 + 9 * 26 = 300
  // and the charset count at 300 + 2 + 52 = 354.
  const size_t attTable = 64, classTable = 66 + 9 * 26, charsetTable = classTable + 2 + 2 * 26;
  // cut(n) keeps the first n bytes; put16 rewrites one little-endian 16-bit value in a copy of the
  // good file.
  auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
  auto put16 = [&](size_t at, int v) {
    std::vector<unsigned char> b = good;
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    return b;
  };
  // 64 + 2 + 26 * 8 is the ninth attribute, "Temperature". Giving it id 1700 and format 1, with
  // its length byte still 0, defines "Code" a second time with another length.
  std::vector<unsigned char> fixedTextTwice = put16(attTable + 2 + 26 * 8, 1700);
  fixedTextTwice[attTable + 2 + 26 * 8 + 25] = 1;  // a second "Code" of length 0
  struct Row {
    const char* name;
    std::vector<unsigned char> bytes;
    short status;
  };
  // Cut points: 3 falls inside the 4-byte version, 10 inside the mask, 40 inside the password at
  // 34..43, and 63 is one byte short of the header. The other cuts fall inside the fourth
  // attribute's symbol, 4 bytes into the second class and just after the second charset's
  // attribute id.
  const Row rows[] = {
      {"empty file", {}, QB_IO_ERROR},
      {"cut inside the version", cut(3), QB_IO_ERROR},
      {"cut inside the mask", cut(10), QB_IO_ERROR},
      {"cut inside the password", cut(40), QB_IO_ERROR},
      {"cut before the tables", cut(63), QB_IO_ERROR},
      {"cut inside the attribute count", cut(attTable + 1), QB_IO_ERROR},
      {"cut inside an attribute entry", cut(attTable + 2 + 26 * 3 + 11), QB_IO_ERROR},
      {"cut before the class count", cut(classTable), QB_IO_ERROR},
      {"cut inside a class entry", cut(classTable + 2 + 30), QB_IO_ERROR},
      {"cut inside the charset count", cut(charsetTable + 1), QB_IO_ERROR},
      {"cut inside a charset entry", cut(charsetTable + 2 + 8), QB_IO_ERROR},
      {"attribute count huge", put16(attTable, 0x7FFF), QB_IO_ERROR},
      {"attribute count negative", put16(attTable, -1), QB_IO_ERROR},
      {"attribute count -32768", put16(attTable, -32768), QB_IO_ERROR},
      {"class count huge", put16(classTable, 30000), QB_IO_ERROR},
      {"class count negative", put16(classTable, -2), QB_IO_ERROR},
      {"charset count huge", put16(charsetTable, 0x7FFF), QB_IO_ERROR},
      {"charset count negative", put16(charsetTable, -5), QB_IO_ERROR},
      {"class-id length too long", put16(20, 9), QB_IO_ERROR},
      {"class-id length negative", put16(20, -1), QB_IO_ERROR},
      {"key longer than 50 bytes", put16(22, 60), QB_IO_ERROR},
      {"fixed text redefined with another length", fixedTextTwice, QB_IO_ERROR},
      {"version unknown", put16(0, 10), QB_IO_ERROR},
      {"ends right before the charsets: none", cut(charsetTable), 0},
  };
  // A status of 0 means the file must open; every other row must fail with exactly its status, and
  // no row may leave a slot behind.
  for (const Row& r : rows) {
    ddqhandle h = open(r.bytes);
    if (r.status == 0) {
      EXPECT_GE(h, 0) << r.name;
      EXPECT_EQ(0, ddq_getcharset(h, 1500)) << r.name;
      ddq_releasedatabase(h);
    } else {
      EXPECT_EQ(r.status, h) << r.name;
    }
    EXPECT_EQ(0, qb_dictionary_table_count()) << r.name;
  }
}

TEST_F(Dictionaries, StructuresTooLargeForAnyRecordAreRefused) {
  DdqSource src;
  src.atts = {{1650, "Huge", 0, 0}};
  // 4100 doubles of 8 bytes make 32800 bytes, more than 32767.
  for (int i = 0; i < 4100; ++i)
    src.atts.push_back({216, "d", 0, 0});  // 4100 doubles > 32767 bytes
  EXPECT_EQ(QB_IO_ERROR, open(src.bytes()));
}

TEST_F(Dictionaries, SymbolListsFillListAndComboBoxes) {
  ddqhandle h = open(DdqSource().bytes());
  // The windows are hidden popups; without a display the test is skipped.
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
  if (!list || !combo) {
    if (list) DestroyWindow(list);
    if (combo) DestroyWindow(combo);
    GTEST_SKIP() << "no display for windows";
  }
  // The stale entry checks that filling empties the box first.
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
  EXPECT_EQ(6, ddq_fillattlist(h, list, 0));  // attributes 1000 and above only
  EXPECT_EQ(6, SendMessageA(list, LB_GETCOUNT, 0, 0));
  // Both classes are listed.
  EXPECT_EQ(2, ddq_fillclasslist(h, combo, 1));
  EXPECT_EQ(2, SendMessageA(combo, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(-1, ddq_fillattlist(77, list, 0));
  DestroyWindow(list);
  DestroyWindow(combo);
}

}  // namespace
