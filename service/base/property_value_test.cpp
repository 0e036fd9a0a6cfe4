// CPropertyValue and CPropertyValueArray: fields, the addItem family and look-ups.
#include <gtest/gtest.h>

#include <string>

#include "CObjArray.h"

namespace {

// One item as a short text: "id/iValue/value/text/desc".
std::string dump(const CPropertyValue* p) {
  // A missing item shows as "null", so a failed look-up is visible in the expected text.
  if (!p) return "null";
  // The wide texts are converted to UTF-8 in 64-byte buffers, which is enough for these short test
  // texts.
  CWsz text(p->text()), desc(p->desc());
  char t[64], d[64];
  return std::to_string(p->id()) + "/" + std::to_string(p->iValue()) + "/" +
         std::to_string(p->value()) + "/" + text.toUtf8(t, sizeof t) + "/" +
         desc.toUtf8(d, sizeof d);
}

TEST(PropertyValue, FieldsCopiesAndReset) {
  CPropertyValue v;
  // std::to_string writes a double with six decimals, so 0 reads as 0.000000.
  EXPECT_EQ("0/0/0.000000//", dump(&v));
  v.setId(4);
  v.setIValue(-2);
  v.setValue(1.5);
  v.setText(L"mm");
  v.setDesc(L"Length");
  EXPECT_EQ("4/-2/1.500000/mm/Length", dump(&v));
  CPropertyValue copy(v);
  EXPECT_EQ(dump(&v), dump(&copy));
  // The copy has its own text buffer rather than sharing the source's.
  EXPECT_NE(v.text(), copy.text());
  CPropertyValue assigned;
  assigned = v;
  EXPECT_EQ(dump(&v), dump(&assigned));
  assigned.reset();
  EXPECT_EQ("0/0/0.000000//", dump(&assigned));
}

TEST(PropertyValueArray, AddItemFormsFillTheRightFields) {
  CPropertyValueArray list;
  list.addItem(1L, 2L, 3.5, L"t");
  list.addItem(2L, 4.5, L"u");
  list.addItem(3L, 5L);
  list.addItem(4L, 6.5);
  list.addItem(5L, L"v");
  list.addItem(6L, 7L, L"w");
  list.addItemWithDesc(7L, L"Length", 8L, 9.5, L"mm");
  list.addItemWithDesc(8L, L"d", 9L);
  list.addItemWithDesc(9L, L"d", 10.5);
  list.addItemWithDesc(10L, L"d", L"x");
  list.addItemWithDesc(11L, L"d", 11L, 12.5);
  list.addItemWithDesc(12L, L"d", 13.5, L"y");
  // Each form leaves its absent fields at 0, 0.000000 or empty, in the order
  // id/iValue/value/text/desc.
  const char* expected[] = {
      "1/2/3.500000/t/",  "2/0/4.500000/u/",   "3/5/0.000000//",         "4/0/6.500000//",
      "5/0/0.000000/v/",  "6/7/0.000000/w/",   "7/8/9.500000/mm/Length", "8/9/0.000000//d",
      "9/0/10.500000//d", "10/0/0.000000/x/d", "11/11/12.500000//d",     "12/0/13.500000/y/d",
  };
  ASSERT_EQ(12, list.length());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(expected[i], dump(list.objAt(i))) << i;
  EXPECT_EQ(nullptr, list.objAt(12));
}

TEST(PropertyValueArray, LookUpsTakeTheFirstMatch) {
  CPropertyValueArray list;
  list.addItem(1L, 10L, L"first");
  list.addItem(1L, 20L, L"second");
  list.addItem(2L, 0L, 2.5, L"two");
  // Two items share id 1; the id alone finds the first, and adding the integer value finds the
  // second.
  EXPECT_EQ(0, list.indexOf(1L));
  EXPECT_EQ(1, list.indexOf(1L, 20L));
  EXPECT_EQ(-1, list.indexOf(1L, 30L));
  EXPECT_EQ(-1, list.indexOf(3L));
  EXPECT_EQ(list.objAt(2), list.findObj(2L));
  EXPECT_EQ(nullptr, list.findObj(3L));
  double d = 9;
  EXPECT_TRUE(list.findValue(2L, d));
  EXPECT_EQ(2.5, d);
  EXPECT_FALSE(list.findValue(3L, d));
  // A miss resets the output to 0.
  EXPECT_EQ(0.0, d);
  CWsz text(L"old");
  EXPECT_TRUE(list.findText(1L, text));
  EXPECT_STREQ(L"first", text.wsz());
  EXPECT_TRUE(list.findText(1L, 20L, text));
  EXPECT_STREQ(L"second", text.wsz());
  EXPECT_FALSE(list.findText(3L, text));
  // The miss also empties the output text, replacing "old".
  EXPECT_STREQ(L"", text.wsz());
  text = L"old";
  EXPECT_FALSE(list.findText(1L, 30L, text));
  EXPECT_STREQ(L"", text.wsz());
  EXPECT_TRUE(list.setText(1L, L"changed"));
  EXPECT_STREQ(L"changed", list.objAt(0)->text());
  // Only the first item with id 1 changes.
  EXPECT_STREQ(L"second", list.objAt(1)->text());
  EXPECT_FALSE(list.setText(3L, L"none"));
}

TEST(PropertyValueArray, ResetValuesKeepsTheIds) {
  CPropertyValueArray list;
  list.addItemWithDesc(7L, L"Length", 8L, 9.5, L"mm");
  list.addItem(3L, 5L);
  list.resetValues();
  EXPECT_EQ("7/0/0.000000//", dump(list.objAt(0)));
  EXPECT_EQ("3/0/0.000000//", dump(list.objAt(1)));
}

TEST(PropertyValueArray, SortLeavesTheOrderAndSetsTheSortId) {
  CPropertyValueArray list;
  for (long id : {5L, 1L, 3L}) list.addItem(id, 0L);
  // The list keeps the base sortCmp, which answers 0 for every pair, so nothing moves; the sort id
  // is still recorded.
  list.sort(4);
  EXPECT_EQ(4, list.sortId());
  EXPECT_EQ(5, list.objAt(0)->id());
  EXPECT_EQ(1, list.objAt(1)->id());
  EXPECT_EQ(3, list.objAt(2)->id());
}

TEST(PropertyValueArray, CopiesAppendAndTheSortId) {
  CPropertyValueArray list;
  list.addItem(1L, L"a");
  list.addItem(2L, L"b");
  list.setSortId(3);
  CPropertyValueArray copy(list);
  // A copy starts with sort id 0; assignment, by contrast, takes the source's.
  EXPECT_EQ(0, copy.sortId());
  ASSERT_EQ(2, copy.length());
  EXPECT_NE(list.objAt(0), copy.objAt(0));
  EXPECT_EQ(dump(list.objAt(1)), dump(copy.objAt(1)));
  CPropertyValueArray assigned;
  assigned = list;
  EXPECT_EQ(3, assigned.sortId());
  EXPECT_TRUE(assigned.append(list));
  // Two items appended to two gives four; the source list itself is left unchanged.
  EXPECT_EQ(4, assigned.length());
  CPropertyValue extra;
  extra.setId(9);
  EXPECT_TRUE(assigned.append(&extra));
  // A null item is refused before any clone is made.
  EXPECT_FALSE(assigned.append(static_cast<const CPropertyValue*>(nullptr)));
  EXPECT_EQ(9, assigned.objAt(4)->id());
}

}  // namespace
