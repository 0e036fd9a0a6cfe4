// Record filters: operator texts, the comparison of each data type, texts
// as 8-bit and UTF-16 values, absent attributes and the item limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qb_filter_internal.h"
#include "qb_filters.h"
#include "qb_frame_internal.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_records_testutil.h"

namespace {

// One case for qb_parse_filter_op: the operator text, whether the attribute is a point, whether a
// text value was given, the expected return code and, on success only, the expected operator and
// offset into the point.
struct OpRow {
  const char* text;
  bool point;
  bool textValue;
  int rc;
  int op;
  int offset;
};

// The table pins the search order of the operator list: each entry is looked for anywhere in the
// upper-cased, blank-free text, so "=>" holds no ">=" and is taken as ">" before "=" is tried, and
// "about" becomes "ABOUT", which holds no operator and is a syntax error.
TEST(FilterOperators, TextsGiveOperators) {
  const OpRow rows[] = {
      {">=", false, false, 0, QB_FOP_GE, 0},
      {" > = ", false, false, 0, QB_FOP_GE, 0},  // blanks are ignored
      {"=>", false, false, 0, QB_FOP_GT, 0},     // ">" is looked for before "="
      {"<=", false, false, 0, QB_FOP_LE, 0},
      {"<>", false, false, 0, QB_FOP_NE, 0},
      {"!=", false, false, 0, QB_FOP_NE, 0},  // not equal, like "<>"
      {" ! = ", false, false, 0, QB_FOP_NE, 0},
      {">", false, false, 0, QB_FOP_GT, 0},
      {"<", false, false, 0, QB_FOP_LT, 0},
      {"=", false, false, 0, QB_FOP_EQ, 0},
      {"==", false, false, 0, QB_FOP_EQ, 0},
      {"!", false, false, 0, QB_FOP_ABSENT, 0},
      {"", false, true, 0, QB_FOP_CONTAINS, 0},  // empty with a text value
      {"  ", false, false, 0, QB_FOP_NONE, 0},   // empty without one
      {"y<", true, false, 0, QB_FOP_LT, 4},
      {"Z >=", true, false, 0, QB_FOP_GE, 8},
      {"X=", true, false, 0, QB_FOP_EQ, 0},
      {"Y", true, false, 0, QB_FOP_NONE, 4},  // a letter alone compares nothing
      {"Y<", false, false, QB_FILTER_SYNTAX, 0, 0},
      {"about", false, false, QB_FILTER_SYNTAX, 0, 0},
  };
  for (const OpRow& r : rows) {
    // Both outputs start at 99, so a case that fails to reset them shows up as a wrong value.
    unsigned char op = 99;
    short offset = 99;
    EXPECT_EQ(r.rc, qb_parse_filter_op(r.text, r.point, r.textValue, &op, &offset)) << r.text;
    // Operator and offset are checked only on success; after a syntax error their values are not
    // part of the contract.
    if (r.rc == 0) {
      EXPECT_EQ(r.op, op) << r.text;
      EXPECT_EQ(r.offset, offset) << r.text;
    }
  }
  // Only 79 bytes of a text count: an operator after them is never seen.
  std::string longText(79, ' ');
  // The parser reads at most 79 bytes, so the "=" at index 79 is skipped; the 79 blanks leave an
  // empty text and, with no text value, the operator stays none while the call still answers 0.
  unsigned char op;
  short offset;
  EXPECT_EQ(0, qb_parse_filter_op((longText + "=").c_str(), false, false, &op, &offset));
  EXPECT_EQ(QB_FOP_NONE, op);
}

// A database of products: attribute 1200 (long, several items), 1500 (text,
// charset 1251), 1100 short, 1010 byte, 1250 date, 1300 float, 1400 double,
// 1450 point, 1700 a fixed text of 6 bytes.
class Filters : public ::testing::Test {
 protected:
  // Attribute 1700 gets a 6-byte user type, which filters compare as fixed text, and 1500 gets
  // charset 8, which the long-value test expects to map to code page 1251.
  void SetUp() override {
    t.userType(1700, 6);
    t.charset(1500, 8);
  }
  // Every record made here is kept so that TearDown releases each one.
  char* rec(const char* obj) {
    records.push_back(new_rec(t.h, "PR", obj));
    return records.back();
  }
  // Inserting an attribute can move the record to a new buffer, so the old pointer in records is
  // replaced; otherwise TearDown would release a stale buffer and leak the live one.
  void att(char*& r, short id, const void* items, short count = 1) {
    char* before = r;
    ASSERT_EQ(0, qbinsertatt(t.h, &r, id, items, count));
    for (char*& x : records)
      if (x == before) x = r;
  }
  void save(char* r) { ASSERT_EQ(0, qbsaverec(t.h, r)); }
  void TearDown() override {
    for (char* r : records) qbreleaserec(r);
  }
  // Keys the filter lets through, walking forward, as "PR/1 PR/3".
  std::string passing() { return walk_forward(t.h); }

  EngineDb t;
  std::vector<char*> records;
};

// Record 1 holds three items and passes "= 3" because one matching item is enough; record 4 has no
// 1200 at all and fails every operator except "!".
TEST_F(Filters, LongEqualsPassesAnyItemAndRejectsRecordsWithoutIt) {
  int32_t a[] = {1, 2, 3}, b[] = {7}, c[] = {3};
  char* r1 = rec("1");
  att(r1, 1200, a, 3);
  save(r1);
  char* r2 = rec("2");
  att(r2, 1200, b);
  save(r2);
  char* r3 = rec("3");
  att(r3, 1200, c);
  save(r3);
  save(rec("4"));
  int32_t three = 3;
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "=", &three, 4));
  EXPECT_EQ("PR/1 PR/3", passing());
  EXPECT_EQ("PR/3 PR/1", walk_backward(t.h));
  EXPECT_EQ("PR/3", key_of(t.h, qbfindrec(t.h, "PR", "2", 1)));
  EXPECT_EQ("PR/1", key_of(t.h, qbfindrec(t.h, "PR", "2", 4)));  // passes over backwards
  EXPECT_EQ("PR/2", key_of(t.h, qbfindrec(t.h, "PR", "2", 0)));  // exact ignores the filter
  ASSERT_EQ(0, qbresetfilter(t.h));
  // Record 1 passes here too, since its item 1 already differs from 3.
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "!=", &three, 4));  // not equal
  EXPECT_EQ("PR/1 PR/2", passing());
  ASSERT_EQ(0, qbresetfilter(t.h));
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "!", nullptr, 0));
  EXPECT_EQ("PR/4", passing());
  ASSERT_EQ(0, qbresetfilter(t.h));
  // With attribute id 0 the "!" test returns false before the record is looked at, so no record
  // passes.
  ASSERT_EQ(0, qbsetfilter(t.h, 0, "!", nullptr, 0));  // an object id is never absent
  EXPECT_EQ("", passing());
  ASSERT_EQ(0, qbresetfilter(t.h));
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, nullptr, &three, 4));  // no operator: everything passes
  EXPECT_EQ("PR/1 PR/2 PR/3 PR/4", passing());
}

// Several items on one attribute must all pass: "> 2" and "<= 5" leave 3, 4 and 5.
TEST_F(Filters, ItemsMustAllPass) {
  for (int i = 1; i <= 6; ++i) {
    char obj[2] = {static_cast<char>('0' + i), 0};
    char* r = rec(obj);
    int32_t v = i;
    att(r, 1200, &v);
    save(r);
  }
  int32_t lo = 2, hi = 5;
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, ">", &lo, 4));
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "<=", &hi, 4));
  EXPECT_EQ("PR/3 PR/4 PR/5", passing());
  // The key is not numeric, so attribute 0 compares the trimmed object id as bytes: "4" and "5"
  // are >= "4".
  ASSERT_EQ(0, qbsetfilter(t.h, 0, ">=", "4", 1));  // the object id as text
  EXPECT_EQ("PR/4 PR/5", passing());
}

// An empty operator with a text value means contains: "pAnEl" is stored upper-cased as "PANEL" and
// each record text is upper-cased before the search, so record 5, which lacks the attribute, is
// the only one that cannot match by case.
TEST_F(Filters, TextsCompareOrdinallyAndContainsIgnoresCase) {
  const char* texts[] = {"Radiator Panel", "VALVE", "panel 22", "Zeta"};
  for (int i = 0; i < 4; ++i) {
    char obj[2] = {static_cast<char>('1' + i), 0};
    char* r = rec(obj);
    att(r, 1500, texts[i], static_cast<short>(std::strlen(texts[i])));
    save(r);
  }
  save(rec("5"));
  ASSERT_EQ(0, qbsetfilter(t.h, 1500, "", "pAnEl", 5));
  EXPECT_EQ("PR/1 PR/3", passing());
  qbresetfilter(t.h);
  ASSERT_EQ(0, qbsetfilter(t.h, 1500, "<", "Zeta   ", 7));  // trailing blanks are trimmed
  // Plain comparison is by unsigned bytes, and lower-case 'p' has a higher code than 'Z'.
  EXPECT_EQ("PR/1 PR/2", passing());  // "panel 22" sorts after "Zeta" as bytes
  qbresetfilter(t.h);
  ASSERT_EQ(0, qbsetfilter(t.h, 1500, "=", "VALVE", 5));
  EXPECT_EQ("PR/2", passing());
}

// With charset -1 the item takes the attribute's charset; record bytes are converted from its code
// page to UTF-16 and compared by code unit, while the item value has its trailing blanks trimmed
// first.
TEST_F(Filters, WideValuesCompareThroughTheAttributesCharset) {
  // "Радиатор" and "радиатор" stored in code page 1251 from UTF-16.
  char* r1 = rec("1");
  ASSERT_EQ(0,
            qbinsertwsz(t.h, &r1, 1500, L"\x0420\x0430\x0434\x0438\x0430\x0442\x043E\x0440", -1));
  // qbinsertwsz can move the record too, so the kept pointer is refreshed as att does.
  records[0] = r1;
  save(r1);
  char* r2 = rec("2");
  ASSERT_EQ(0, qbinsertwsz(t.h, &r2, 1500, L"\x043A\x043B\x0430\x043F\x0430\x043D", -1));
  records[1] = r2;
  save(r2);
  ASSERT_EQ(
      0, qbsetfilterw(t.h, 1500, "=", L"\x0420\x0430\x0434\x0438\x0430\x0442\x043E\x0440  ", -1));
  EXPECT_EQ("PR/1", passing());
  qbresetfilter(t.h);
  ASSERT_EQ(0, qbsetfilterw(t.h, 1500, "", L"\x0434\x0418\x0430", -1));  // contains "диа", any case
  EXPECT_EQ("PR/1", passing());
  qbresetfilter(t.h);
  ASSERT_EQ(0, qbsetfilterw(t.h, 1500, ">", L"\x0430", -1));  // U+043A > U+0430 > U+0420
  EXPECT_EQ("PR/2", passing());
}

// One row per data type: the record's value, the item's value, the operator
// and whether the record passes.
TEST_F(Filters, EachDataTypeComparesByItsValue) {
  // One case: the attribute, the bytes stored in the record, the item value, the operator and
  // whether record 1 should pass.
  struct Row {
    short id;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> value;
    const char* op;
    bool pass;
  };
  auto bytes = [](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
  };
  uint8_t b200 = 200, b100 = 100;
  int16_t sm = -5, s3 = 3;
  int32_t lm = -70000, l1 = 1;
  uint8_t march2012[] = {1, 3, 0xDC, 0x07}, dec2011[] = {31, 12, 0xDB, 0x07};
  float f1 = 1.5f, f2 = 2.25f;
  double d1 = -0.125, d2 = 1e10;
  // A point stores x, y, z at offsets 0, 4 and 8 and compares as a float; y = 2 < 2.5 passes, x =
  // 1 < 2.5 passes, and z = 3 is not different from 3, so "z<>" fails.
  float point[] = {1, 2, 3}, y = 2.5f, z = 3;
  const Row rows[] = {
      {1010, bytes(&b200, 1), bytes(&b100, 1), ">", true},  // bytes are unsigned
      {1100, bytes(&sm, 2), bytes(&s3, 2), "<", true},      // shorts are signed
      {1200, bytes(&lm, 4), bytes(&l1, 4), "<", true},
      {1250, bytes(march2012, 4), bytes(dec2011, 4), ">", true},  // year first
      {1250, bytes(dec2011, 4), bytes(march2012, 4), ">=", false},
      {1300, bytes(&f1, 4), bytes(&f2, 4), "<", true},
      {1400, bytes(&d1, 8), bytes(&d2, 8), ">", false},
      {1450, bytes(point, 12), bytes(&y, 4), "Y<", true},
      {1450, bytes(point, 12), bytes(&y, 4), "<", true},  // x by default
      {1450, bytes(point, 12), bytes(&z, 4), "z<>", false},
      {1700, bytes("AB \0\0\0", 6), bytes("AB", 2), "=",
       true},                                                // fixed text, trailing blanks dropped
      {1700, bytes("ABC   ", 6), bytes("ab", 2), "", true},  // contains, any case
  };
  // Each row starts from no filter and a fresh record "1", so only that row's value decides what
  // passes.
  for (const Row& r : rows) {
    qbresetfilter(t.h);
    qbdeleterec(t.h, "PR", "1");
    char* x = rec("1");
    att(x, r.id, r.stored.data());
    save(x);
    ASSERT_EQ(0, qbsetfilter(t.h, r.id, r.op, r.value.data(), static_cast<int>(r.value.size())))
        << r.id;
    EXPECT_EQ(r.pass ? "PR/1" : "", passing()) << r.id << " " << r.op;
  }
}

// With numeric keys attribute 0 compares the 4-byte id as a long, so 5 and 9 pass ">= 5".
TEST_F(Filters, NumericKeyIdIsANumber) {
  DbLayout l;
  l.numeric = true;
  EngineDb n(L"", l);
  for (uint32_t k : {1u, 5u, 9u}) put_number(n.h, k, 0);
  int32_t five = 5;
  ASSERT_EQ(0, qbsetfilter(n.h, 0, ">=", &five, 4));
  EXPECT_EQ("#5 #9", walk_forward(n.h));
}

// A rejected operator adds no item; the limit is 100 items, a reset allows 100 more, and handle -1
// is refused by all three calls.
TEST_F(Filters, SyntaxErrorsAndTheItemLimit) {
  int32_t v = 1;
  EXPECT_EQ(QB_FILTER_SYNTAX, qbsetfilter(t.h, 1200, "Y<", &v, 4));  // no point
  EXPECT_EQ(QB_FILTER_SYNTAX, qbsetfilter(t.h, 1200, "like", &v, 4));
  EXPECT_EQ(0u, t.db().filterItems.size());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(0, qbsetfilter(t.h, 1200, ">=", &v, 4)) << i;
  EXPECT_EQ(QB_TOO_MANY_FILTER_ITEMS, qbsetfilter(t.h, 1200, ">=", &v, 4));
  EXPECT_EQ(100u, t.db().filterItems.size());
  EXPECT_EQ(0, qbresetfilter(t.h));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(0, qbsetfilter(t.h, 1200, ">=", &v, 4)) << i;
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbsetfilter(-1, 1200, "=", &v, 4));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbsetfilterw(-1, 1500, "=", L"x", -1));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbresetfilter(-1));
}

// Values keep at most 199 bytes, one less than the value field, so the last byte stays a
// terminator; 150 wide characters are 300 bytes, cut to 199, and halved to 99 characters.
TEST_F(Filters, LongValuesAreCutTo199Bytes) {
  std::string value(300, 'A');
  ASSERT_EQ(0, qbsetfilter(t.h, 1500, "=", value.data(), 300));
  const QbFilterItem& item = t.db().filterItems.back();
  EXPECT_EQ(199u, std::strlen(reinterpret_cast<const char*>(item.value)));
  std::wstring wide(150, L'B');
  ASSERT_EQ(0, qbsetfilterw(t.h, 1500, "=", wide.c_str(), -1));
  EXPECT_EQ(99u, std::wcslen(reinterpret_cast<const wchar_t*>(t.db().filterItems.back().value)));
  EXPECT_EQ(1251, t.db().filterItems.back().codePage);
}

// Reports and warnings go to a recorder, never to a box on the screen.
std::vector<std::wstring> g_boxes;
// Stands in as the box presenter, keeping each report's text for the assertions.
void record_box(const wchar_t* text, const wchar_t*) { g_boxes.push_back(text); }

// In warning mode the syntax error and the 300-byte user type (over 250) each produce a box,
// though the user-type item is still added; the item limit answers its code without a report.
TEST_F(Filters, WarningModeReportsSyntaxErrorsAndLongUserTypes) {
  t.userType(1701, 300);
  g_boxes.clear();
  qb_set_box_presenter(record_box);
  qb_reset_warning_state();
  qbsetwarningmode(1);
  int32_t v = 1;
  EXPECT_EQ(QB_FILTER_SYNTAX, qbsetfilter(t.h, 1200, "like", &v, 4));
  EXPECT_EQ(0, qbsetfilter(t.h, 1701, "=", "A", 1));  // added all the same
  qbresetfilter(t.h);
  for (int i = 0; i < 100; ++i) qbsetfilter(t.h, 1200, "=", &v, 4);
  EXPECT_EQ(QB_TOO_MANY_FILTER_ITEMS, qbsetfilter(t.h, 1200, "=", &v, 4));
  qbsetwarningmode(0);
  qb_set_box_presenter(nullptr);
  ASSERT_EQ(2u, g_boxes.size());  // -26 is not reported
  EXPECT_EQ(0u, g_boxes[0].find(L"Filter syntax - error"));
  EXPECT_EQ(L"Too long attribute for filter!\r\nAttID=1701", g_boxes[1]);
}

}  // namespace
