// Typed attribute access of CTilsa on the current record: every data type
// into single values, buffers and containers, the data type checks, texts
// through charsets and user types as fixed-length texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "CValueArrays.h"
#include "CWsz.h"
#include "qb_record_internal.h"
#include "tilsa_testutil.h"
#include "tilsa_typed.h"
#include "win32.h"

namespace {

// Each test gets a fresh database and a current record created with class "A0" and object id
// "Panel 22". The ASSERT in SetUp stops the test if creation fails.
class TypedAccess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.createRec("A0", "Panel 22")); }
  // db is declared before t, so db.h is already set when t is built from it, since members are
  // initialised in declaration order.
  EngineDb db{L"", class_test_layout()};
  CTilsa t{db.h};
};

TEST_F(TypedAccess, EveryNumberTypeRoundTripsOneValue) {
  EXPECT_TRUE(t.setByte(kByteAtt, 200));
  EXPECT_TRUE(t.setShort(kShortAtt, -1234));
  EXPECT_TRUE(t.setLong(kLongAtt, -123456789L));
  EXPECT_TRUE(t.setFloat(kFloatAtt, 1.5f));
  EXPECT_TRUE(t.setDouble(kDoubleAtt, -2.25));
  const float p[3] = {1, 2, 3};
  EXPECT_TRUE(t.setPoint(kPointAtt, p));
  // The fields are day, month and year in that order, as the checks below read them.
  QbDataType::date d{1, 3, 2012};
  EXPECT_TRUE(t.setDate(kDateAtt, d));

  unsigned char b = 0;
  short s = 0;
  long l = 0;
  float f = 0;
  double x = 0;
  float q[3] = {};
  QbDataType::date e{};
  EXPECT_TRUE(t.getByte(kByteAtt, b));
  EXPECT_TRUE(t.getShort(kShortAtt, s));
  EXPECT_TRUE(t.getLong(kLongAtt, l));
  EXPECT_TRUE(t.getFloat(kFloatAtt, f));
  EXPECT_TRUE(t.getDouble(kDoubleAtt, x));
  EXPECT_TRUE(t.getPoint(kPointAtt, q));
  EXPECT_TRUE(t.getDate(kDateAtt, e));
  // 200 checks that the byte value comes back unsigned.
  EXPECT_EQ(200, b);
  EXPECT_EQ(-1234, s);
  EXPECT_EQ(-123456789L, l);
  EXPECT_EQ(1.5f, f);
  EXPECT_EQ(-2.25, x);
  EXPECT_EQ(std::vector<float>({1, 2, 3}), std::vector<float>(q, q + 3));
  EXPECT_EQ(1, e.day);
  EXPECT_EQ(3, e.month);
  EXPECT_EQ(2012, e.year);
  // After a run of successful calls the status must still be zero.
  EXPECT_EQ(0, t.getStatus());
}

TEST_F(TypedAccess, IdsBelowOneThousandAreTheirOwnDataType) {
  // Id 211 is used as its own data type, and it accepts a short write and returns the same value.
  short v = 0;
  EXPECT_TRUE(t.setShort(211, 7));
  EXPECT_TRUE(t.getShort(211, v));
  EXPECT_EQ(7, v);
}

TEST_F(TypedAccess, ArraysIntoBuffersAndContainers) {
  const double five[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(t.setDoubleArray(kDoubleAtt, five, 5));
  double two[2] = {};
  int count = -1;
  // A two-slot buffer takes only the first two of the five stored items, and count says 2.
  EXPECT_TRUE(t.getDoubleArray(kDoubleAtt, two, 2, count));
  EXPECT_EQ(2, count);
  EXPECT_EQ(1.0, two[0]);
  EXPECT_EQ(2.0, two[1]);
  CDoubleArray all;
  // The container variant returns all five items, regardless of how many fit in a buffer before.
  EXPECT_TRUE(t.getDoubleArray(kDoubleAtt, all));
  EXPECT_EQ(5, all.length());
  EXPECT_EQ(5.0, all.valueAt(4));

  const short shorts[3] = {-1, 0, 32767};
  ASSERT_TRUE(t.setShortArray(kShortAtt, shorts, 3));
  CInt16Array s;
  EXPECT_TRUE(t.getShortArray(kShortAtt, s));
  EXPECT_EQ(3, s.length());
  EXPECT_EQ(32767, s.valueAt(2));

  const long longs[2] = {-5, 70000};
  ASSERT_TRUE(t.setLongArray(kLongAtt, longs, 2));
  CInt32Array l;
  EXPECT_TRUE(t.getLongArray(kLongAtt, l));
  EXPECT_EQ(2, l.length());
  EXPECT_EQ(70000, l.valueAt(1));

  const float floats[3] = {0.5f, 1.5f, 2.5f};
  ASSERT_TRUE(t.setFloatArray(kFloatAtt, floats, 3));
  float first = 0;
  EXPECT_TRUE(t.getFloat(kFloatAtt, first));  // one value of a counted attribute: the first item
  EXPECT_EQ(0.5f, first);
  CFloatArray fa;
  EXPECT_TRUE(t.getFloatArray(kFloatAtt, fa));
  EXPECT_EQ(3, fa.length());

  const unsigned char bytes[4] = {9, 8, 7, 6};
  ASSERT_TRUE(t.setByteArray(kByteAtt, bytes, 4));
  CByteBuffer bb;
  EXPECT_TRUE(t.getByteArray(kByteAtt, bb));
  // ASSERT_EQ stops the test before memcmp could read past a shorter buffer.
  ASSERT_EQ(4, bb.dataLen());
  EXPECT_EQ(0, memcmp(bytes, bb.data(), 4));

  const float pts[2][3] = {{1, 2, 3}, {4, 5, 6}};
  ASSERT_TRUE(t.setPointArray(kPointAtt, pts, 2));
  // The buffer has room for four points, but count reports the two actually stored.
  float back[4][3] = {};
  EXPECT_TRUE(t.getPointArray(kPointAtt, back, 4, count));
  EXPECT_EQ(2, count);
  EXPECT_EQ(6.0f, back[1][2]);

  const QbDataType::date dates[2] = {{31, 12, 2011}, {1, 3, 2012}};
  ASSERT_TRUE(t.setDateArray(kDateAtt, dates, 2));
  QbDataType::date dback[2] = {};
  EXPECT_TRUE(t.getDateArray(kDateAtt, dback, 2, count));
  EXPECT_EQ(2, count);
  EXPECT_EQ(2011, dback[0].year);
}

TEST_F(TypedAccess, AbsentAttributesAnswerFalseWithStatusZeroAndEmptyOutputs) {
  // The container is filled first, so the emptying done by a failed read is visible.
  CInt16Array s;
  s.append(static_cast<short>(5));
  EXPECT_FALSE(t.getShortArray(kShortAtt, s));
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ(0, s.length());

  // 99 shows that a failed single read zeroes the value.
  long l = 99;
  EXPECT_FALSE(t.getLong(kLongAtt, l));
  EXPECT_EQ(0, t.getStatus());
  EXPECT_EQ(0, l);

  double buf[3] = {1, 1, 1};
  // count starts at 5 to show it is reset to 0 for an absent attribute.
  int count = 5;
  EXPECT_FALSE(t.getDoubleArray(kDoubleAtt, buf, 3, count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, t.getStatus());
}

// Each row reads an attribute of one data type with the value type of another.
TEST_F(TypedAccess, DataTypeConflictsAnswerMinus18AndZeroOutputs) {
  ASSERT_TRUE(t.setLong(kLongAtt, 42));
  ASSERT_TRUE(t.setShort(kShortAtt, 42));
  ASSERT_TRUE(t.setSz(kTextAtt, "abc"));
  // read returns true when a call misbehaved: it either succeeded or left a nonzero output.
  struct Case {
    const char* what;
    bool (*read)(CTilsa&);
  };
  // Captureless lambdas convert to the plain function pointer in Case. Outputs are prefilled with
  // nonzero values so that zeroing shows.
  const Case cases[] = {
      {"getShort of a long",
       [](CTilsa& c) {
         short v = 9;
         bool r = c.getShort(kLongAtt, v);
         return r || v != 0;
       }},
      {"getLong of a short",
       [](CTilsa& c) {
         long v = 9;
         bool r = c.getLong(kShortAtt, v);
         return r || v != 0;
       }},
      {"getFloat of a long",
       [](CTilsa& c) {
         float v = 9;
         bool r = c.getFloat(kLongAtt, v);
         return r || v != 0;
       }},
      {"getDouble of a long",
       [](CTilsa& c) {
         double v = 9;
         bool r = c.getDouble(kLongAtt, v);
         return r || v != 0;
       }},
      {"getByte of a short",
       [](CTilsa& c) {
         unsigned char v = 9;
         bool r = c.getByte(kShortAtt, v);
         return r || v != 0;
       }},
      {"getPoint of a long",
       [](CTilsa& c) {
         float v[3] = {9, 9, 9};
         bool r = c.getPoint(kLongAtt, v);
         return r || v[2] != 0;
       }},
      {"getDate of a long",
       [](CTilsa& c) {
         QbDataType::date v{9, 9, 9};
         bool r = c.getDate(kLongAtt, v);
         return r || v.year != 0;
       }},
      {"getShortArray of a long",
       [](CTilsa& c) {
         short v[2];
         int n = 9;
         bool r = c.getShortArray(kLongAtt, v, 2, n);
         return r || n != 0;
       }},
      {"getLongArray into a container of a short",
       [](CTilsa& c) {
         CInt32Array a;
         return c.getLongArray(kShortAtt, a) || a.length() != 0;
       }},
      {"getSz of a long",
       [](CTilsa& c) {
         char s[8] = "x";
         bool r = c.getSz(kLongAtt, s, 8);
         return r || s[0] != 0;
       }},
      {"getWsz of a short",
       [](CTilsa& c) {
         // getWsz on a short finds neither a text nor a user type, so it sets
         // QB_DATATYPE_CONFLICT.
         CWsz w(L"x");
         return c.getWsz(kShortAtt, w, -1) || w.len() != 0;
       }},
      {"getBinary of a long",
       [](CTilsa& c) {
         char b[4] = {1, 1, 1, 1};
         return c.getBinary(kLongAtt, b, 4) || b[0] != 0;
       }},
      {"setShort on a long", [](CTilsa& c) { return c.setShort(kLongAtt, 1); }},
      {"setLong on a text", [](CTilsa& c) { return c.setLong(kTextAtt, 1); }},
      {"setSz on a long", [](CTilsa& c) { return c.setSz(kLongAtt, "a"); }},
      {"setDoubleArray on a float",
       [](CTilsa& c) {
         double d[1] = {1};
         return c.setDoubleArray(kFloatAtt, d, 1);
       }},
      {"setBinary on a long",
       [](CTilsa& c) {
         long v = 1;
         return c.setBinary(kLongAtt, &v);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.read(t)) << c.what;
    // Each case must set the status itself, since the status is checked after every single call.
    EXPECT_EQ(-18, t.getStatus()) << c.what;
  }
  // After all the failed writes, the long attribute still holds 42.
  long stillThere = 0;
  EXPECT_TRUE(t.getLong(kLongAtt, stillThere));
  EXPECT_EQ(42, stillThere);  // a failed write leaves the record as it was
}

TEST(TypedAccessChecks, NoDatabaseIsMinus15AndNoRecordMinus24) {
  // A default CTilsa has neither a database nor a record.
  CTilsa empty;
  short v = 3;
  EXPECT_FALSE(empty.getShort(kShortAtt, v));
  // The output is zeroed even though the read fails.
  EXPECT_EQ(0, v);
  EXPECT_EQ(-24, empty.getStatus());  // reads test the record first
  EXPECT_FALSE(empty.setShort(kShortAtt, 1));
  EXPECT_EQ(-24, empty.getStatus());
  char b[8];
  EXPECT_FALSE(empty.getBinary(kFixedTextAtt, b, 8));
  // getBinary reports the missing handle, while the typed reads and writes above report the
  // missing record.
  EXPECT_EQ(-15, empty.getStatus());  // user types test the handle first

  // With a database but no record created, reads and writes both report the missing record.
  EngineDb db(L"", class_test_layout());
  CTilsa t(db.h);
  EXPECT_FALSE(t.getShort(kShortAtt, v));
  EXPECT_EQ(-24, t.getStatus());
  EXPECT_FALSE(t.setWsz(kTextAtt, L"a", -1));
  EXPECT_EQ(-24, t.getStatus());
}

TEST_F(TypedAccess, RecordLimitRefusesAndKeepsTheRecord) {
  ASSERT_TRUE(t.setShort(kShortAtt, 5));
  // The record size before the refused writes is the reference for the size checks after them.
  long before = t.curRecSize();
  std::vector<unsigned char> big(32000, 1);
  EXPECT_FALSE(t.setByteArray(kByteAtt, big.data(), 32000));
  EXPECT_EQ(-4, t.getStatus());
  EXPECT_EQ(before, t.curRecSize());
  // A larger count is refused with the same status, and the record size is unchanged.
  EXPECT_FALSE(t.setByteArray(kByteAtt, big.data(), 40000));
  EXPECT_EQ(-4, t.getStatus());
  EXPECT_EQ(before, t.curRecSize());
}

TEST_F(TypedAccess, TextsThroughCharsets) {
  ASSERT_TRUE(t.setWsz(kCyrillicTextAtt, L"\x0416\x0430\x0440", -1));  // stored in code page 1251
  char raw[8] = {};
  // getSz returns the stored 8-bit bytes without conversion.
  EXPECT_TRUE(t.getSz(kCyrillicTextAtt, raw, sizeof raw));
  EXPECT_EQ(std::string("\xC6\xE0\xF0"), raw);
  CWsz back;
  // getWsz with -1 converts the stored bytes back through the attribute's charset.
  EXPECT_TRUE(t.getWsz(kCyrillicTextAtt, back, -1));
  EXPECT_STREQ(L"\x0416\x0430\x0440", back.wsz());
  wchar_t small[3];
  // The size is given in bytes, sizeof small, which leaves room for two characters and the
  // terminator.
  EXPECT_TRUE(t.getWsz(kCyrillicTextAtt, small, sizeof small, -1));
  EXPECT_STREQ(L"\x0416\x0430", small);  // cut to fit with the terminator
  CChBuffer whole;
  EXPECT_TRUE(t.getSz(kCyrillicTextAtt, whole));
  EXPECT_STREQ("\xC6\xE0\xF0", whole.text());
  char two[3];
  // A three-byte buffer holds two bytes and the terminator.
  EXPECT_TRUE(t.getSz(kCyrillicTextAtt, two, sizeof two));
  EXPECT_STREQ("\xC6\xE0", two);
}

// The charset argument: for a text attribute every negative id takes the
// attribute's charset (here 8, code page 1251); for the fixed-length texts of
// a user type only -1 does, and another id outside 0 to 8 is the ANSI page.
TEST_F(TypedAccess, NegativeCharsetIdsFollowTheDataType) {
  const wchar_t zhe[] = L"\x0416";
  char ansi = 0;
  // The expected byte for the ANSI page is computed at run time with CP_ACP, so it follows the
  // machine's code page.
  WideCharToMultiByte(CP_ACP, 0, zhe, 1, &ansi, 1, nullptr, nullptr);
  struct Case {
    short att;
    int charset;
    unsigned char stored;
  };
  // stored is the first raw byte expected after writing with that charset.
  const Case cases[] = {
      {kCyrillicTextAtt, -1, 0xC6},
      {kCyrillicTextAtt, -5, 0xC6},
      {kCyrillicTextAtt, 8, 0xC6},
      {kCyrillicTextAtt, 0, '?'},  // code page 1252 has no such letter
      {kFixedTextAtt, -1, 0xC6},
      {kFixedTextAtt, -5, static_cast<unsigned char>(ansi)},
      {kFixedTextAtt, 9, static_cast<unsigned char>(ansi)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t.setWsz(c.att, zhe, c.charset)) << c.att << " " << c.charset;
    unsigned char raw[8] = {};
    // Fixed texts are a user type, which getSz would refuse as a data type conflict, so they are
    // read raw with getBinary.
    if (c.att == kFixedTextAtt) {
      ASSERT_TRUE(t.getBinary(c.att, raw, sizeof raw));
    } else {
      ASSERT_TRUE(t.getSz(c.att, reinterpret_cast<char*>(raw), sizeof raw));
    }
    EXPECT_EQ(c.stored, raw[0]) << c.att << " " << c.charset;
    // The text is read back only where the byte is the one expected for the attribute's charset,
    // since the other cases may have lost the letter.
    if (c.stored == 0xC6) {
      CWsz back;
      EXPECT_TRUE(t.getWsz(c.att, back, c.charset));
      EXPECT_STREQ(zhe, back.wsz()) << c.att << " " << c.charset;
    }
  }
}

// The typed routines the data-model code calls on records it holds itself.
TEST_F(TypedAccess, RoutinesOnARecordTheCallerHolds) {
  qbhandle h = db.h;
  // The routines work on a copy of the current record, released at the end with qbreleaserec.
  qbrecbuf rec = qb_dup_rec(t.curRecPtr());
  // status starts at 1, so a successful call resetting it to 0 is visible.
  qbstatus status = 1;
  const short values[3] = {4, 5, 6};
  EXPECT_TRUE(qb_insert_typed_att(h, &rec, &status, kShortAtt, 211, values, 3));
  EXPECT_EQ(0, status);
  short one = 0;
  EXPECT_TRUE(qb_get_att_value(h, rec, &status, kShortAtt, 211, sizeof one, &one));
  EXPECT_EQ(4, one);
  short two[2] = {};
  int count = -1;
  EXPECT_TRUE(qb_get_att_array(h, rec, &status, kShortAtt, 211, sizeof(short), 2, &count, two));
  EXPECT_EQ(2, count);
  EXPECT_EQ(5, two[1]);
  EXPECT_TRUE(qb_get_att_array(h, rec, &status, kShortAtt, 211, sizeof(short), 0, &count, two));
  EXPECT_EQ(0, count);  // no room: nothing copied, but the attribute exists
  long wrong = 7;
  // Asking for type 212 on a short attribute fails with -18 and zeroes the output.
  EXPECT_FALSE(qb_get_att_value(h, rec, &status, kShortAtt, 212, sizeof wrong, &wrong));
  EXPECT_EQ(-18, status);
  EXPECT_EQ(0, wrong);

  CWszArray texts;
  texts.append(L"ab");
  texts.append(L"cd");
  EXPECT_TRUE(qb_set_fixed_texts(h, &rec, kFixedTextAtt, texts, -1));
  // The binary check accepts the user-type attribute and refuses the short one with -18.
  EXPECT_TRUE(qb_check_binary_att(h, rec, kFixedTextAtt, &status));
  EXPECT_EQ(0, status);
  EXPECT_FALSE(qb_check_binary_att(h, rec, kShortAtt, &status));
  EXPECT_EQ(-18, status);
  CWszArray back;
  EXPECT_TRUE(qb_get_fixed_texts(h, rec, kFixedTextAtt, back, -1));
  ASSERT_EQ(2, back.length());
  EXPECT_STREQ(L"cd", back.wszAt(1));
  qbreleaserec(rec);
}

TEST_F(TypedAccess, EmptyTextsRemoveTheAttribute) {
  int n = 0;
  ASSERT_TRUE(t.setSz(kTextAtt, "abc"));
  // Three text bytes count as three items.
  EXPECT_TRUE(t.getNmbOfAttItems(kTextAtt, n));
  EXPECT_EQ(3, n);
  // An empty wide text removes the attribute, so the item count then fails and gives 0.
  EXPECT_TRUE(t.setWsz(kTextAtt, L"", -1));
  EXPECT_FALSE(t.getNmbOfAttItems(kTextAtt, n));
  EXPECT_EQ(0, n);
  ASSERT_TRUE(t.setSz(kTextAtt, "abc"));
  EXPECT_TRUE(t.setSz(kTextAtt, ""));
  EXPECT_FALSE(t.getNmbOfAttItems(kTextAtt, n));
  EXPECT_TRUE(t.setWsz(kTextAtt, nullptr, -1));  // removing an absent one is fine too
  // A null 8-bit text sets QB_NULL_ATTRIBUTE once the type check passes, which reads as -19 here.
  EXPECT_FALSE(t.setSz(kTextAtt, nullptr));
  EXPECT_EQ(-19, t.getStatus());
}

TEST_F(TypedAccess, LinesOfATextAttribute) {
  CWszArray two;
  two.append(L"a");
  two.append(L"b");
  ASSERT_TRUE(t.setWszArray(kTextAtt, two, -1));
  char raw[16];
  ASSERT_TRUE(t.getSz(kTextAtt, raw, sizeof raw));
  // Lines are stored joined by CR LF.
  EXPECT_STREQ("a\r\nb", raw);
  CWszArray back;
  EXPECT_TRUE(t.getWszArray(kTextAtt, back, -1));
  ASSERT_EQ(2, back.length());
  EXPECT_STREQ(L"a", back.wszAt(0));
  EXPECT_STREQ(L"b", back.wszAt(1));
  CWszArray none;
  // An empty list removes the attribute, and the later read fails with an emptied array.
  EXPECT_TRUE(t.setWszArray(kTextAtt, none, -1));
  EXPECT_FALSE(t.getWszArray(kTextAtt, back, -1));
  EXPECT_EQ(0, back.length());
}

TEST_F(TypedAccess, UserTypeFixedTexts) {
  ASSERT_TRUE(t.setWsz(kFixedTextAtt, L"abc", -1));
  unsigned char raw[8];
  ASSERT_TRUE(t.getBinary(kFixedTextAtt, raw, 8));
  // The text is padded with zero bytes to the user type's 8 bytes.
  const unsigned char expected[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
  EXPECT_EQ(0, memcmp(expected, raw, 8));
  CWsz text;
  EXPECT_TRUE(t.getWsz(kFixedTextAtt, text, -1));
  EXPECT_STREQ(L"abc", text.wsz());

  ASSERT_TRUE(t.setWsz(kFixedTextAtt, L"abcdefghijk", -1));
  EXPECT_TRUE(t.getWsz(kFixedTextAtt, text, -1));
  EXPECT_STREQ(L"abcdefgh", text.wsz());  // cut to the type's 8 bytes

  // The attribute's charset (code page 1251) by -1; charset 0 (code page 1252) when named.
  ASSERT_TRUE(t.setWsz(kFixedTextAtt, L"\x0416", -1));
  ASSERT_TRUE(t.getBinary(kFixedTextAtt, raw));
  EXPECT_EQ(0xC6, raw[0]);
  // Charset 0 decodes the stored byte through another code page, so a different character comes
  // back.
  EXPECT_TRUE(t.getWsz(kFixedTextAtt, text, 0));
  EXPECT_STREQ(L"\x00C6", text.wsz());

  CWszArray items;
  items.append(L"one  ");
  items.append(L"two");
  ASSERT_TRUE(t.setWszArray(kFixedTextAtt, items, -1));
  CWszArray back;
  EXPECT_TRUE(t.getWszArray(kFixedTextAtt, back, -1));
  ASSERT_EQ(2, back.length());
  EXPECT_STREQ(L"one", back.wszAt(0));  // trailing blanks go
  EXPECT_STREQ(L"two", back.wszAt(1));
  int count = 0;
  CByteBuffer bytes;
  EXPECT_TRUE(t.getBinaryArray(kFixedTextAtt, bytes, count));
  EXPECT_EQ(2, count);
  // Two items of 8 bytes each give 16 bytes.
  EXPECT_EQ(16, bytes.dataLen());
}

TEST_F(TypedAccess, UserTypeItemSizesAreChecked) {
  const unsigned char item[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(t.setBinary(kStructAtt, item));
  unsigned char out[6] = {9, 9};
  // An item size of 2 does not match the 6-byte type, so the read fails with -18 and zeroes the
  // output.
  EXPECT_FALSE(t.getBinary(kStructAtt, out, 2));
  EXPECT_EQ(-18, t.getStatus());
  EXPECT_EQ(0, out[0]);
  int count = 9;
  EXPECT_FALSE(t.getBinaryArray(kStructAtt, out, 4, 1, count));
  EXPECT_EQ(-18, t.getStatus());
  EXPECT_EQ(0, count);
  // Item size 0 is accepted, and the whole six-byte item is copied.
  EXPECT_TRUE(t.getBinary(kStructAtt, out, 0));
  EXPECT_EQ(0, memcmp(item, out, 6));
  EXPECT_TRUE(t.getBinary(kStructAtt, out, 6));
  unsigned char three[3][6] = {};
  const unsigned char items[2][6] = {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}};
  ASSERT_TRUE(t.setBinaryArray(kStructAtt, items, 2));
  // Room for three items, but count reports the two stored.
  EXPECT_TRUE(t.getBinaryArray(kStructAtt, three, 6, 3, count));
  EXPECT_EQ(2, count);
  EXPECT_EQ(2, three[1][5]);
  CByteBuffer one;
  EXPECT_TRUE(t.getBinary(kStructAtt, one));
  EXPECT_EQ(6, one.dataLen());  // the first item, item size bytes
  EXPECT_EQ(0, memcmp(items[0], one.data(), 6));
}

TEST_F(TypedAccess, RemovingAttributes) {
  ASSERT_TRUE(t.setShort(kShortAtt, 1));
  ASSERT_TRUE(t.setLong(kLongAtt, 2));
  long header = 24;  // length short, class id 2, object id 20
  EXPECT_TRUE(t.removeAttribute(kShortAtt));
  // Removing an absent attribute still succeeds.
  EXPECT_TRUE(t.removeAttribute(kShortAtt));  // absent: still true
  short s = 0;
  EXPECT_FALSE(t.getShort(kShortAtt, s));
  EXPECT_TRUE(t.removeAllAttributes());
  // After removing everything, only the header is left.
  EXPECT_EQ(header, t.curRecSize());
  char obj[51];
  EXPECT_TRUE(t.getObjId(obj));
  EXPECT_STREQ("Panel 22", obj);  // the key stays
}

}  // namespace
