// The engine's data types: attribute ids to data types and item sizes.
#include <gtest/gtest.h>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_frame_internal.h"

namespace {

// Each row holds an id, the type ddq_getdatatype must answer, and that type's size without a
// dictionary. 1100 gives 211 of 2 bytes; 201 is below 1000, so it comes back unchanged and has no
// built-in size; 1050 falls in 50-99 and is answered as itself.
TEST(DataTypes, AttributeIdsCarryTheirDataType) {
  struct Row {
    short id;
    short type;
    int size;
  };
  const Row rows[] = {{1000, 210, 1},  {1049, 210, 1},  {1100, 211, 2},  {1199, 211, 2},
                      {1212, 212, 4},  {-1212, 212, 4}, {1250, 214, 4},  {1300, 215, 4},
                      {1400, 216, 8},  {1450, 217, 12}, {1500, 200, 1},  {2599, 200, 1},
                      {212, 212, 4},   {201, 201, 0},   {1650, 1650, 0}, {1050, 1050, 0},
                      {1950, 1950, 0}, {-1650, 1650, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.type, ddq_getdatatype(r.id)) << r.id;
    // With a null dictionary, user types such as 1650 have no size, so these rows expect 0.
    EXPECT_EQ(r.size, qb_datatype_size(nullptr, r.type)) << r.id;
  }
}

TEST(DataTypes, UserTypesAndCharsetsOfADictionary) {
  QbDictionary* dict = nullptr;
  ddqhandle h = qb_new_dictionary_entry(&dict);
  ASSERT_GE(h, 0);
  // The same id is registered three times. The same size answers 1, another size answers the
  // conflict code, and the stored 32 stays, as the size checks below show.
  EXPECT_EQ(0, qb_register_user_type(*dict, 1650, 32));
  EXPECT_EQ(1, qb_register_user_type(*dict, 1650, 32));
  EXPECT_EQ(QB_USER_RECSIZE_CONFLICT, qb_register_user_type(*dict, 1650, 31));
  EXPECT_EQ(32, qb_datatype_size(dict, 1650));
  EXPECT_EQ(32, qb_datatype_size(dict, -1650));
  EXPECT_EQ(0, qb_add_charset(*dict, 1500, 8));
  EXPECT_EQ(0, qb_add_charset(*dict, 1500, 1));  // the first charset stays
  EXPECT_EQ(8, qb_attribute_charset(dict, 1500));
  // An attribute that never got a charset answers 0.
  EXPECT_EQ(0, qb_attribute_charset(dict, 1501));
  qb_free_dictionary_entry(h);
}

TEST(DataTypes, CharsetsSelectCodePages) {
  const unsigned pages[] = {1252, 65001, 1253, 1254, 1255, 1256, 1257, 1250, 1251};
  // Every index of the table maps in order; 9 and -1 fall outside it and answer 0.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pages[i], qb_charset_codepage(i));
  EXPECT_EQ(0u, qb_charset_codepage(9));
  EXPECT_EQ(0u, qb_charset_codepage(-1));
}

// Equal inputs must scramble alike, a one-letter change must change the result, and the result
// must differ from the plain text. The initializers zero-fill each buffer to ten bytes.
TEST(DataTypes, PasswordScrambleIsFixedAndNeverLooksEmpty) {
  unsigned char a[10] = {'s', 'e', 'c', 'r', 'e', 't'};
  unsigned char b[10] = {'s', 'e', 'c', 'r', 'e', 't'};
  unsigned char c[10] = {'s', 'e', 'c', 'r', 'e', 'T'};
  unsigned char empty[10] = {};
  qb_scramble_password(a);
  qb_scramble_password(b);
  qb_scramble_password(c);
  qb_scramble_password(empty);
  EXPECT_EQ(0, memcmp(a, b, 10));
  EXPECT_NE(0, memcmp(a, c, 10));
  EXPECT_NE(0, memcmp(a, "secret\0\0\0\0", 10));
  EXPECT_NE(0, a[0]);
  EXPECT_NE(0, empty[0]);
}

}  // namespace
