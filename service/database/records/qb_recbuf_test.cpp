// Record buffers: key parts, the attribute encodings, the record limit,
// damaged records and texts through charsets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ddq_internal.h"
#include "memory_testutil.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"

namespace {

// A database with class-id length 2 and object-id length 20 (or a numeric
// key) over a dictionary whose text attributes carry charsets.
class Records : public ::testing::Test {
 protected:
  // Ids 1500 to 1502 get charsets, which the text rows use when they pass -1. The fixture's own
  // database is text-keyed, with class 2 and object 20.
  void SetUp() override {
    QbDictionary* d = nullptr;
    ddq = qb_new_dictionary_entry(&d);
    qb_register_user_type(*d, 1700, 12);  // a fixed text of 12 bytes
    qb_add_charset(*d, 1500, 8);          // code page 1251
    qb_add_charset(*d, 1501, 1);          // UTF-8
    qb_add_charset(*d, 1502, 2);          // code page 1253
    h = make_database(2, 20, false);
  }
  void TearDown() override {
    // A value of -1 turns injected allocation failures off before anything is released.
    qb_fail_allocations_after(-1);
    for (char* r : records) qbreleaserec(r);
    // Entries are freed from the last table index down to 0.
    for (int i = qb_database_table_count() - 1; i >= 0; --i)
      qb_free_database_entry(static_cast<qbhandle>(i));
    for (int i = qb_dictionary_table_count() - 1; i >= 0; --i)
      qb_free_dictionary_entry(static_cast<ddqhandle>(i));
  }
  // Sets the key shape by hand. A numeric key forces a 4-byte object id, key kind 2 and a 4-byte
  // key. A text key has kind 1 and a key of class plus object length, which is 22 bytes here.
  qbhandle make_database(short classLength, short objectLength, bool numeric) {
    qbhandle d = qb_new_database_entry(0);
    QbDatabase* db = qb_database_of(d);
    db->classIdLength = classLength;
    db->objectIdLength = numeric ? 4 : objectLength;
    db->keyKind = numeric ? 2 : 1;
    db->keyLength = numeric ? 4 : classLength + objectLength;
    if (numeric) {
      db->header[QBFILE_HDR_KEY_LENGTH] = 0xFC;  // -4
      db->header[QBFILE_HDR_KEY_LENGTH + 1] = 0xFF;
    }
    db->dictionary = ddq;
    return d;
  }
  // Each record goes into records so that TearDown releases it.
  char* make(const char* cls = "AB", const char* obj = "Panel 22") {
    char* r = qbcreaterec(h, cls, obj);
    records.push_back(r);
    return r;
  }
  // Keeps the test's list in step when an insertion moves the block.
  qbstatus insert(char*& rec, short id, const void* items, short count) {
    char* before = rec;
    qbstatus s = qbinsertatt(h, &rec, id, items, count);
    for (char*& r : records)
      if (r == before) r = rec;
    return s;
  }
  // A charset of -1 leaves the choice to the dictionary; the same pointer bookkeeping as in insert
  // applies.
  qbstatus insert_text(char*& rec, short id, const wchar_t* text, int charset = -1) {
    char* before = rec;
    qbstatus s = qbinsertwsz(h, &rec, id, text, charset);
    for (char*& r : records)
      if (r == before) r = rec;
    return s;
  }
  std::wstring text_of(char* rec, short id, int charset = -1) {
    // A null buffer with length 0 asks for a new block; "<null>" stands for no text.
    wchar_t* w = qbcopywsz(h, rec, id, nullptr, 0, charset);
    std::wstring s = w ? w : L"<null>";
    qbreleaserec(w);
    return s;
  }
  // Returns the stored bytes, count of them, as they sit in the record after charset conversion.
  std::string stored_text(char* rec, short id) {
    short count = 0;
    char* v = static_cast<char*>(qbcopyatt(h, rec, id, &count, nullptr, 0));
    std::string s = v ? std::string(v, count) : "<null>";
    qbreleaserec(v);
    return s;
  }
  ddqhandle ddq = -1;
  qbhandle h = -1;
  std::vector<char*> records;
};

int length_of(const char* rec) { return qb_rec_length(rec); }

// The 24 bytes are the 2-byte length, class "AB", and object id "Panel 22" blank-padded to 20. The
// walk over an empty record answers null and clears both the buffer's first byte and count.
TEST_F(Records, ANewRecordHoldsOnlyItsKey) {
  char* rec = make("AB", "Panel 22");
  ASSERT_NE(nullptr, rec);
  EXPECT_EQ(24, length_of(rec));
  EXPECT_EQ(std::string("AB") + "Panel 22" + std::string(12, ' '), std::string(rec + 2, 22));
  char buffer[8] = "xxxxxxx";
  short id = 9, count = 9;
  EXPECT_EQ(nullptr, qbcopyfirstatt(h, rec, &id, &count, buffer, sizeof buffer));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ(0, count);
  char* blank = make(nullptr, nullptr);
  EXPECT_EQ(std::string(22, ' '), std::string(blank + 2, 22));
}

TEST_F(Records, RecordSizesAfterEachInsert) {
  char* rec = make();
  const int32_t one = 7, three[3] = {1, 2, 3};
  struct Step {
    const char* what;
    std::function<qbstatus()> run;
    int length;
  };
  // Sizes traced: 24 + 6 = 30, + 16 = 46, + 7 = 53. Replacing 3 text bytes by 6 gives 56, and a
  // long replacing a long keeps 56. Then + 14 = 70, and removing the 16-byte counted attribute
  // gives 54.
  const Step steps[] = {
      {"long, count 1: 6 bytes", [&] { return insert(rec, 1200, &one, 1); }, 30},
      {"long, count 3: 16 bytes", [&] { return insert(rec, 1201, three, 3); }, 46},
      {"text of 3: 7 bytes", [&] { return insert(rec, 1500, "abc", 3); }, 53},
      {"text replaced by 6: grows by 3", [&] { return insert(rec, 1500, "abcdef", 6); }, 56},
      {"long replaced by a long", [&] { return insert(rec, 1200, three, 1); }, 56},
      {"fixed text of 12: 14 bytes", [&] { return insert(rec, 1700, "ABCDEFGHIJKL", 1); }, 70},
      {"count 0 removes", [&] { return insert(rec, 1201, three, 0); }, 54},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(0, s.run()) << s.what;
    EXPECT_EQ(s.length, length_of(rec)) << s.what;
  }
  // The counted attribute was stored with its id negated.
  char* other = make();
  ASSERT_EQ(0, insert(other, 1201, three, 3));
  // Bytes 24 and 25 hold the id, low byte first, and byte 26 starts the count, so a counted
  // attribute of three longs takes 2 + 2 + 3 * 4 = 16 bytes.
  EXPECT_EQ(-1201, static_cast<short>((other[24] & 0xFF) | (other[25] << 8)));
  EXPECT_EQ(3, other[26]);
}

TEST_F(Records, AttributesWalkInInsertionOrderAndReplacementKeepsThePlace) {
  char* rec = make();
  const int32_t values[3] = {10, 20, 30};
  const short s = 5;
  ASSERT_EQ(0, insert(rec, 1500, "abc", 3));
  ASSERT_EQ(0, insert(rec, 1201, values, 3));
  ASSERT_EQ(0, insert(rec, 1100, &s, 1));
  // Replacing 1500 after the other inserts keeps it first in the walk below.
  ASSERT_EQ(0, insert(rec, 1500, "longer", 6));
  std::string walk;
  short id = 0, count = 0;
  for (void* v = qbcopyfirstatt(h, rec, &id, &count, nullptr, 0); v;
       v = qbcopynextatt(h, rec, &id, &count, nullptr, 0)) {
    walk += std::to_string(id) + "x" + std::to_string(count) + " ";
    if (id == 1201) {
      EXPECT_EQ(30, static_cast<int32_t*>(v)[2]);
    }
    if (id == 1500) {
      EXPECT_STREQ("longer", static_cast<char*>(v));
    }
    qbreleaseatt(v);
  }
  EXPECT_EQ("1500x6 1201x3 1100x1 ", walk);
  // After the last attribute the walk leaves count at 0.
  EXPECT_EQ(0, count);
}

TEST_F(Records, TheRecordLimitIs32000Bytes) {
  std::string big(31972, 'x');  // 24 + 31972 + 4 = 32000
  char* rec = make();
  ASSERT_EQ(0, insert(rec, 1500, big.data(), static_cast<short>(big.size())));
  EXPECT_EQ(32000, length_of(rec));
  char* before = qbcopyrec(rec);
  records.push_back(before);
  const int32_t one = 1;
  // Any growth past 32000 fails: a 6-byte long would make 32006, and the record must stay byte for
  // byte as before.
  EXPECT_EQ(QB_BAD_RECSIZE, insert(rec, 1200, &one, 1));
  EXPECT_EQ(QB_BAD_RECSIZE, qbgetlasterror(h));
  EXPECT_EQ(1, qbequalrecs(before, rec));

  char* other = make();
  big.push_back('y');  // one byte more: 32001
  EXPECT_EQ(QB_BAD_RECSIZE, insert(other, 1500, big.data(), static_cast<short>(big.size())));
  // The refused insertion leaves the record at its header length.
  EXPECT_EQ(24, length_of(other));
}

TEST_F(Records, CopiesAreCutToTheBuffer) {
  char* rec = make();
  ASSERT_EQ(0, insert(rec, 1500, "0123456789", 10));
  const int32_t values[3] = {1, 2, 3};
  ASSERT_EQ(0, insert(rec, 1201, values, 3));
  char small[4];
  short count = 0;
  // A 4-byte buffer takes 3 text bytes and a terminator, and count reports the items copied.
  EXPECT_EQ(small, qbcopyatt(h, rec, 1500, &count, small, sizeof small));
  EXPECT_STREQ("012", small);
  EXPECT_EQ(3, count);
  int32_t two[2] = {};
  // 9 bytes of room hold only two whole 4-byte items, so count is 2.
  EXPECT_EQ(two, qbcopyatt(h, rec, 1201, &count, two, 9));
  EXPECT_EQ(2, count);
  EXPECT_EQ(2, two[1]);
  char absent[4] = "zz";
  EXPECT_EQ(nullptr, qbcopyatt(h, rec, 1999, &count, absent, sizeof absent));
  EXPECT_EQ(0, absent[0]);
  EXPECT_EQ(0, count);
}

TEST_F(Records, EmptyTextsRemoveAndAbsentAttributesRemoveQuietly) {
  char* rec = make();
  ASSERT_EQ(0, insert_text(rec, 1500, L"abc"));
  // 31 = 24 + 7 for "abc" as a text attribute. An empty text removes it, and removing an absent
  // attribute still answers 0.
  EXPECT_EQ(31, length_of(rec));
  EXPECT_EQ(0, insert_text(rec, 1500, L""));
  EXPECT_EQ(24, length_of(rec));
  EXPECT_EQ(0, qbremoveatt(h, &rec, 1500));
  EXPECT_EQ(24, length_of(rec));
}

TEST_F(Records, KeyParts) {
  char* rec = make();
  // The tab ends the object id text, so only "ab" is stored, blank-padded to 20.
  ASSERT_EQ(0, qbsetID(h, rec, "CD", "ab\tcd"));
  char cls[2], obj[20];
  ASSERT_EQ(0, qbgetID(h, rec, cls, obj));
  EXPECT_EQ("CD", std::string(cls, 2));
  EXPECT_EQ(std::string("ab") + std::string(18, ' '), std::string(obj, 20));
  char text[21];
  ASSERT_EQ(0, qbobjIDtosz(h, obj, text));
  EXPECT_STREQ("ab", text);
  // The byte 0xE4 is kept as it is, and qbobjIDtosz trims the trailing blank.
  ASSERT_EQ(0, qbobjIDfromsz(h, obj, "Panel\xE4 "));
  ASSERT_EQ(0, qbobjIDtosz(h, obj, text));
  EXPECT_STREQ("Panel\xE4", text);
  EXPECT_EQ(1, qbismember(h, rec, "CD"));
  EXPECT_EQ(0, qbismember(h, rec, "AB"));
  EXPECT_EQ(0, qbgetIDtype(h));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetID(h, nullptr, cls, obj));
}

TEST_F(Records, NumericKeys) {
  // 8 = a 2-byte length + a 2-byte class + a 4-byte object id.
  qbhandle n = make_database(2, 4, true);
  uint32_t key = 4294967295u;
  char* rec = qbcreaterec(n, "AB", &key);
  records.push_back(rec);
  EXPECT_EQ(8, length_of(rec));
  EXPECT_EQ(QBFILE_NUMERIC_KEY_LENGTH, qbgetIDtype(n));
  char text[21];
  // rec + 4 is the object id, after the length and the 2-byte class.
  ASSERT_EQ(0, qbobjIDtosz(n, rec + 4, text));
  EXPECT_STREQ("-1", text);
  uint32_t parsed = 0;
  EXPECT_EQ(0, qbobjIDfromsz(n, &parsed, "-1"));
  EXPECT_EQ(4294967295u, parsed);
  EXPECT_EQ(0, qbobjIDfromsz(n, &parsed, "123456"));
  EXPECT_EQ(123456u, parsed);
  EXPECT_EQ(QB_DATATYPE_CONFLICT, qbobjIDfromsz(n, &parsed, "abc"));
  // Eleven digits exceed 4294967295.
  EXPECT_EQ(QB_DATATYPE_CONFLICT, qbobjIDfromsz(n, &parsed, "99999999999"));
  unsigned char searchKey[4];
  uint32_t wanted = 77;
  // With this numeric key the search key is the 4-byte id, low byte first, so byte 0 holds 77.
  qb_make_key(*qb_database_of(n), searchKey, "AB", &wanted);
  EXPECT_EQ(77, searchKey[0]);
}

TEST_F(Records, CopyCompareAndReset) {
  char* rec = make();
  ASSERT_EQ(0, insert(rec, 1500, "abc", 3));
  char* copy = qbcopyrec(rec);
  records.push_back(copy);
  EXPECT_EQ(1, qbequalrecs(rec, copy));
  // Byte 10 lies in the object id, so changing it makes the records differ.
  copy[10] = 'z';
  EXPECT_EQ(0, qbequalrecs(rec, copy));
  EXPECT_EQ(0, qbequalrecs(rec, nullptr));
  EXPECT_EQ(0, qbresetrec(h, rec));
  EXPECT_EQ(24, length_of(rec));
  EXPECT_EQ(nullptr, qbcopyrec(nullptr));
  unsigned char key[22];
  // "A" is padded to "A ", and the control byte ends "x", which is then blank-padded to 20.
  qb_make_key(*qb_database_of(h), key, "A", "x\x01");
  EXPECT_EQ(std::string("A ") + "x" + std::string(19, ' '),
            std::string(reinterpret_cast<char*>(key), 22));
}

TEST_F(Records, BadHandlesAndMissingRecords) {
  char* rec = make();
  const int32_t one = 1;
  // Handle 99 names no database entry in these tests.
  EXPECT_EQ(nullptr, qbcreaterec(99, "AB", "x"));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbinsertatt(99, &rec, 1200, &one, 1));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbremoveatt(99, &rec, 1200));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbresetrec(99, rec));
  EXPECT_EQ(0, qbgetIDtype(99));
  char text[4] = "x";
  EXPECT_EQ(0, qbobjIDtosz(99, rec + 4, text));
  char* none = nullptr;
  EXPECT_EQ(QB_NULL_RECORD, qbinsertatt(h, &none, 1200, &one, 1));
  EXPECT_EQ(QB_NULL_RECORD, qbinsertatt(h, nullptr, 1200, &one, 1));
  EXPECT_EQ(QB_NULL_RECORD, qbremoveatt(h, &none, 1200));
  EXPECT_EQ(QB_NULL_ATTRIBUTE, qbinsertatt(h, &rec, 1200, nullptr, 1));
  EXPECT_EQ(QB_IO_ERROR, qbinsertatt(h, &rec, 1050, &one, 1));  // no data type
  EXPECT_EQ(QB_IO_ERROR, qbinsertatt(h, &rec, 1666, &one, 1));  // unknown user type
  EXPECT_EQ(nullptr, qbcopyatt(h, nullptr, 1200, nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, qbcopyfirstatt(99, rec, nullptr, nullptr, nullptr, 0));
}

// Damaged records: each answers a status or null, never reads past the end.
TEST_F(Records, DamagedRecords) {
  // with_two lays out 24 header bytes, then "abc" at bytes 24 to 30, then the counted 1201 at 31.
  // Its id is in bytes 31 and 32, its count in 33 and 34, and its three longs run to byte 46.
  const int32_t values[3] = {1, 2, 3};
  auto with_two = [&] {
    char* r = make();
    insert(r, 1500, "abc", 3);
    insert(r, 1201, values, 3);
    return r;
  };
  {  // the last attribute runs past the record's length
    char* r = with_two();
    qb_set_rec_length(r, length_of(r) - 1);
    EXPECT_EQ(nullptr, qbcopyatt(h, r, 1201, nullptr, nullptr, 0));
    EXPECT_EQ("abc", stored_text(r, 1500));
    EXPECT_EQ(QB_IO_ERROR, insert(r, 1200, values, 1));
    // The record then ends where 1201 began, at 31 bytes.
    EXPECT_EQ(0, qbremoveatt(h, &r, 1201));  // removed all the same
    EXPECT_EQ(31, length_of(r));
  }
  {  // an id of -32768
    char* r = with_two();
    // 0x8000, read low byte first.
    r[31] = 0x00;
    r[32] = static_cast<char>(0x80);
    EXPECT_EQ(QB_IO_ERROR, qbremoveatt(h, &r, 1201));
    EXPECT_EQ(nullptr, qbcopyatt(h, r, 1201, nullptr, nullptr, 0));
  }
  {  // a negative count
    char* r = with_two();
    // A count of 0xFFFF, which reads as -1.
    r[33] = static_cast<char>(0xFF);
    r[34] = static_cast<char>(0xFF);
    EXPECT_EQ(nullptr, qbcopyatt(h, r, 1201, nullptr, nullptr, 0));
    EXPECT_EQ(QB_IO_ERROR, qbremoveatt(h, &r, 1201));
  }
  {  // shorter than its header
    char* r = make();
    qb_set_rec_length(r, 10);
    EXPECT_EQ(nullptr, qbcopyfirstatt(h, r, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(QB_IO_ERROR, insert(r, 1200, values, 1));
    EXPECT_EQ(QB_IO_ERROR, qbremoveatt(h, &r, 1200));
  }
  {  // a zero id ends the walk: a search finds nothing, an insertion appends
    char* r = with_two();
    r[31] = 0;
    r[32] = 0;
    EXPECT_EQ(nullptr, qbcopyatt(h, r, 1201, nullptr, nullptr, 0));
    int before = length_of(r);
    // The length grows by the 6 bytes of one long, whatever lies after the zero id.
    EXPECT_EQ(0, insert(r, 1200, values, 1));
    EXPECT_EQ(before + 6, length_of(r));
  }
  {  // an id without item size in the middle
    char* r = with_two();
    r[31] = static_cast<char>(1050 & 0xFF);
    r[32] = static_cast<char>(1050 >> 8);
    // qbcopynextatt before any qbcopyfirstatt answers null. After the first call returns, the next
    // step reaches the 1050 id and stops.
    EXPECT_EQ(nullptr, qbcopynextatt(h, r, nullptr, nullptr, nullptr, 0));
    short id = 0;
    void* first = qbcopyfirstatt(h, r, &id, nullptr, nullptr, 0);
    EXPECT_NE(nullptr, first);
    qbreleaseatt(first);
    EXPECT_EQ(nullptr, qbcopynextatt(h, r, &id, nullptr, nullptr, 0));
  }
}

TEST_F(Records, OutOfMemoryLeavesTheRecordAsItWas) {
  char* rec = make();
  ASSERT_EQ(0, insert(rec, 1500, "abc", 3));
  char* before = qbcopyrec(rec);
  records.push_back(before);
  char* block = rec;
  // A value of 0 makes the next allocation fail. Growing "abc" to 8 bytes needs a bigger block,
  // and neither the pointer nor any byte of the record may change.
  qb_fail_allocations_after(0);
  EXPECT_EQ(QB_OUT_OF_MEMORY, insert(rec, 1500, "abcdefgh", 8));
  qb_fail_allocations_after(-1);
  EXPECT_EQ(block, rec);
  EXPECT_EQ(1, qbequalrecs(before, rec));
}

TEST_F(Records, TextsRoundTripThroughTheirCharsets) {
  struct Row {
    const char* name;
    short id;
    int charset;
    const wchar_t* text;
    std::string bytes;  // as stored
  };
  const Row rows[] = {
      {"Cyrillic in 1251 (dictionary)", 1500, -1, L"\x041F\x0440\x0438\x0432\x0435\x0442",
       "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {"UTF-8 (dictionary)", 1501, -1, L"Gr\x00FC\x00DF\x0065 \x20AC",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},
      {"Greek in 1253 (dictionary)", 1502, -1, L"\x03A9\x03BC\x03AD\x03B3\x03B1",
       "\xD9\xEC\xDD\xE3\xE1"},
      {"Latin in 1252 (no charset)", 1503, -1, L"caf\x00E9", "caf\xE9"},
      {"Cyrillic named by the caller", 1503, 8, L"\x0414\x0430", "\xC4\xE0"},
      {"Central European 1250", 1503, 7,
       L"\x0141\x00F3"
       L"d\x017A",
       "\xA3\xF3"
       "d\x9F"},
      {"emoji through UTF-8", 1501, 1, L"a\xD83D\xDE00", "a\xF0\x9F\x98\x80"},
  };
  // Rows with -1 use the charset the dictionary gives the id; 1503 has none. Rows with a number
  // name the charset themselves. Reading back with the same choice must return the original text.
  for (const Row& r : rows) {
    char* rec = make();
    ASSERT_EQ(0, insert_text(rec, r.id, r.text, r.charset)) << r.name;
    EXPECT_EQ(r.bytes, stored_text(rec, r.id)) << r.name;
    EXPECT_EQ(std::wstring(r.text), text_of(rec, r.id, r.charset)) << r.name;
  }
}

TEST_F(Records, WideCopiesAreCutToTheBufferAndOnlyForTexts) {
  char* rec = make();
  ASSERT_EQ(0, insert_text(rec, 1501, L"abcdef"));
  wchar_t buffer[4];
  // The length is given in bytes (sizeof buffer), and 4 wide characters hold 3 and a terminator.
  EXPECT_EQ(buffer, qbcopywsz(h, rec, 1501, buffer, sizeof buffer, -1));
  EXPECT_STREQ(L"abc", buffer);
  ASSERT_EQ(0, insert_text(rec, 1501, L"ab\xD83D\xDE00"));
  EXPECT_EQ(buffer, qbcopywsz(h, rec, 1501, buffer, sizeof buffer, -1));
  EXPECT_STREQ(L"ab", buffer);  // never half a surrogate pair
  EXPECT_EQ(nullptr, qbcopywsz(h, rec, 1500, buffer, sizeof buffer, -1));  // absent
  EXPECT_STREQ(L"", buffer);
  const int32_t one = 1;
  ASSERT_EQ(0, insert(rec, 1200, &one, 1));
  wcscpy(buffer, L"old");
  // A non-text attribute answers null and still clears the buffer, as does a bad handle below.
  EXPECT_EQ(nullptr, qbcopywsz(h, rec, 1200, buffer, sizeof buffer, -1));
  EXPECT_STREQ(L"", buffer);
  EXPECT_EQ(QB_ONLY_FOR_TEXT, insert_text(rec, 1200, L"x"));
  wcscpy(buffer, L"old");
  EXPECT_EQ(nullptr, qbcopywsz(99, rec, 1501, buffer, sizeof buffer, -1));
  EXPECT_STREQ(L"", buffer);
}

}  // namespace
