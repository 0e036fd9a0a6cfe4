// CObjArray through a small record list of our own: virtual slots, ownership, editing,
// sorting, id and name look-ups; CBinArray and CZanObjIdArray.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "CObjArray.h"

namespace {

// Fixed-size plain data, so a clone is a plain copy; name holds at most 15 characters and its
// terminator.
struct Record {
  long id;
  wchar_t name[16];
  int rank;
};

// A derived list as the library's record lists are written: clone, delete, id, name,
// description and comparison. It counts live items, and refuses to clone a record of
// rank -1, to show what a failed clone does.
class RecordList : public CObjArray {
 public:
  RecordList() {}
  // The base copy constructor builds an empty list, because the base cannot reach this class's
  // objClone while it is being built. The items are appended here, once the override is in place.
  RecordList(const RecordList& other) : CObjArray(other) { append(other); }
  // Must free the items here: by the time the base destructor runs, objDelete no longer resolves
  // to this class.
  ~RecordList() { reset(); }
  RecordList& operator=(const RecordList& other) {
    copyFrom(other);
    return *this;
  }

  bool add(long id, const wchar_t* name, int rank = 0) {
    // The empty braces zero-fill name, so copying at most 15 characters always leaves a
    // terminator.
    Record r{id, {}, rank};
    wcsncpy(r.name, name, 15);
    return append(&r);
  }
  const Record* at(int i) const { return static_cast<const Record*>(objAt(i)); }
  // Exposes hardInit: count, sort id and pointer array are cleared, but neither the items nor the
  // array are freed.
  void forget() { hardInit(); }

  // at answers null outside 0..length-1, so an out-of-range index reads as id 0.
  long idAt(int index) const override { return at(index) ? at(index)->id : 0; }
  const wchar_t* nameAt(int index) const override {
    return at(index) ? at(index)->name : emptyWsz();
  }
  const wchar_t* descriptionAt(int index) const override {
    return at(index) ? L"record" : emptyWsz();
  }
  void* objClone(const void* item) const override {
    const Record* r = static_cast<const Record*>(item);
    // A null clone makes insertAt and updateAt return false before anything in the list changes.
    if (r->rank == -1) return nullptr;
    // Counts clones, so each test can check that every item was freed once.
    ++live;
    return new Record(*r);
  }
  void objDelete(void* item) const override {
    --live;
    delete static_cast<Record*>(item);
  }
  // Mode 1: by rank; mode 2: by rank descending; other modes: all equal.
  int sortCmp(int mode, const void* a, const void* b) const override {
    int ra = static_cast<const Record*>(a)->rank, rb = static_cast<const Record*>(b)->rank;
    // The difference is negative, zero or positive, as the insertion sort expects; the small ranks
    // used here keep it in range.
    if (mode == 1) return ra - rb;
    if (mode == 2) return rb - ra;
    return 0;
  }

  // Shared by every RecordList; tests that count set it to 0 first.
  static int live;
};
int RecordList::live = 0;

// Reads through CObjArray's virtual idAt, so the derived list's override answers.
std::vector<long> ids(const CObjArray& list) {
  std::vector<long> v;
  for (int i = 0; i < list.length(); ++i) v.push_back(list.idAt(i));
  return v;
}

// Every record gets the name "x" and rank 0.
RecordList withIds(std::initializer_list<long> list) {
  RecordList r;
  for (long id : list) r.add(id, L"x");
  return r;
}

using Ids = std::vector<long>;

// The slot of a virtual member function in the table, read from its pointer-to-member in
// the Itanium C++ ABI that g++ uses on both architectures (1 + byte offset in the table).
template <typename Pmf>
size_t slotOf(Pmf pmf) {
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } rep;
  // A member function pointer here is two words: the function address or table offset, then the
  // this-adjustment.
  static_assert(sizeof(pmf) == sizeof(rep), "Itanium member pointer");
  memcpy(&rep, &pmf, sizeof rep);
  // The low bit of 1 marks a virtual member, whose first word is then 1 + byte offset in the
  // table.
  EXPECT_EQ(1u, rep.ptr & 1) << "not virtual";
  // With 8-byte pointers, slot 3 is stored as 25, and (25 - 1) / 8 gives 3.
  return (rep.ptr - 1) / sizeof(void*);
}

TEST(ObjArray, VirtualOperationsInTheirSlotOrder) {
  EXPECT_EQ(0u, slotOf(&CObjArray::idAt));
  EXPECT_EQ(1u, slotOf(&CObjArray::nameAt));
  EXPECT_EQ(2u, slotOf(&CObjArray::descriptionAt));
  EXPECT_EQ(3u, slotOf(&CObjArray::objClone));
  EXPECT_EQ(4u, slotOf(&CObjArray::objDelete));
  EXPECT_EQ(5u, slotOf(&CObjArray::sortCmp));
  // A derived list keeps them where they are.
  EXPECT_EQ(3u, slotOf(&CBinArray::objClone));
  // CPropertyValueArray overrides objDelete, and the override stays in slot 4.
  EXPECT_EQ(4u, slotOf(&CPropertyValueArray::objDelete));
}

// CPropertyValueArray does not override idAt, nameAt, descriptionAt or sortCmp, so calls through
// the base answer the base defaults.
TEST(ObjArray, DefaultsOfTheVirtualOperations) {
  CPropertyValueArray list;
  list.addItem(5L, 1L);
  const CObjArray& base = list;
  EXPECT_EQ(0, base.idAt(0));
  EXPECT_EQ(CObjArray::emptyWsz(), base.nameAt(0));
  EXPECT_EQ(CObjArray::emptyWsz(), base.descriptionAt(0));
  EXPECT_EQ(0, base.sortCmp(1, base.objAt(0), base.objAt(0)));
  EXPECT_STREQ(L"", CObjArray::emptyWsz());
}

TEST(ObjArray, OwnsClonesOfItsItems) {
  RecordList::live = 0;
  {
    RecordList list;
    Record r{1, L"one", 0};
    ASSERT_TRUE(list.append(&r));
    EXPECT_NE(static_cast<const void*>(&r), list.objAt(0));
    r.id = 99;
    EXPECT_EQ(1, list.idAt(0));
    // updateAt clones the new record and deletes the old one, so live stays at 1.
    ASSERT_TRUE(list.updateAt(0, &r));
    EXPECT_EQ(99, list.idAt(0));
    EXPECT_EQ(1, RecordList::live);
    // The copy clones the one item, so two records are live until the copy is reset.
    RecordList copy(list);
    EXPECT_EQ(2, RecordList::live);
    copy.reset();
    EXPECT_EQ(1, RecordList::live);
  }
  EXPECT_EQ(0, RecordList::live);  // the derived destructor's reset freed the rest
}

TEST(ObjArray, InsertDeleteSwap) {
  RecordList list = withIds({1, 2, 3});
  // Clones the list's own third item, so id 3 ends up both first and last, as separate records.
  ASSERT_TRUE(list.insertAt(0, list.objAt(2)));  // its own item, cloned
  Record r{7, L"seven", 0};
  // An index past the end or below 0 appends, so both ids 7 go to the end.
  ASSERT_TRUE(list.insertAt(99, &r));
  ASSERT_TRUE(list.insertAt(-1, &r));
  EXPECT_EQ((Ids{3, 1, 2, 3, 7, 7}), ids(list));
  EXPECT_FALSE(list.insertAt(0, nullptr));
  EXPECT_FALSE(list.append(static_cast<const void*>(nullptr)));
  // The last of six items; afterwards length is 5, so index 5 is refused.
  EXPECT_TRUE(list.deleteAt(5));
  EXPECT_FALSE(list.deleteAt(5));
  EXPECT_FALSE(list.deleteAt(-1));
  // Swaps the 3 at the front with the 7 at index 4, giving 7, 1, 2, 3, 3.
  EXPECT_TRUE(list.swapAt(0, 4));
  EXPECT_FALSE(list.swapAt(0, 5));
  EXPECT_EQ((Ids{7, 1, 2, 3, 3}), ids(list));
  EXPECT_EQ(nullptr, list.objAt(5));
  EXPECT_FALSE(list.updateAt(5, &r));
}

TEST(ObjArray, AFailedCloneLeavesTheListUnchanged) {
  RecordList list = withIds({1, 2});
  Record refused{3, L"no", -1};
  // insertAt returns before growing the array, and updateAt before deleting the old item, so ids
  // stay 1 and 2.
  EXPECT_FALSE(list.append(&refused));
  EXPECT_FALSE(list.insertAt(0, &refused));
  EXPECT_FALSE(list.updateAt(0, &refused));
  EXPECT_EQ((Ids{1, 2}), ids(list));
}

TEST(ObjArray, AppendingAListSkipsItemsThatCannotBeCloned) {
  RecordList source = withIds({1, 2, 3});
  const_cast<Record*>(source.at(1))->rank = -1;  // item 2 now refuses to be cloned
  RecordList target = withIds({9});
  // Appending a list ignores each item's failure and still answers true.
  EXPECT_TRUE(target.append(source));
  EXPECT_EQ((Ids{9, 1, 3}), ids(target));
}

// hardInit empties a list without freeing anything, for lists set up over memory they do not
// own; here the test frees what the list forgot.
TEST(ObjArray, HardInitForgetsWithoutFreeing) {
  RecordList::live = 0;
  RecordList list = withIds({1, 2});
  list.setSortId(5);
  std::vector<void*> items = {const_cast<void*>(list.objAt(0)), const_cast<void*>(list.objAt(1))};
  void* pointers;  // the pointer array, at its fixed place after the count and sort id
  // The object starts with its virtual table pointer, since its operations are virtual, so the
  // offset skips that pointer and then the count and sort id.
  memcpy(&pointers, reinterpret_cast<const char*>(&list) + sizeof(void*) + 8, sizeof pointers);
  // Must precede the list's destructor: its reset then sees count 0, so nothing is freed twice.
  list.forget();
  EXPECT_EQ(0, list.length());
  EXPECT_EQ(0, list.sortId());
  EXPECT_EQ(nullptr, list.objAt(0));
  EXPECT_EQ(2, RecordList::live);  // nothing was freed
  for (void* item : items) list.objDelete(item);
  // The pointer array came from realloc in insertAt, so free releases it.
  free(pointers);
  EXPECT_EQ(0, RecordList::live);

  struct SizedBinArray : CBinArray {
    // CBinArray's hardInit takes an item size; after it, appending and reading items of that size
    // work.
    void init(int itemSize) { hardInit(itemSize); }
  } bin;
  bin.init(static_cast<int>(sizeof(int)));
  int value = 7, back = 0;
  ASSERT_TRUE(bin.append(&value));
  ASSERT_TRUE(bin.getAt(0, &back));
  EXPECT_EQ(7, back);
}

TEST(ObjArray, AppendingAListToItself) {
  RecordList list = withIds({1, 2});
  // The count of 2 is taken before appending, so each earlier item is added once: 1, 2, 1, 2.
  EXPECT_TRUE(list.append(list));
  EXPECT_EQ((Ids{1, 2, 1, 2}), ids(list));
}

TEST(ObjArray, DeleteSeveralIndexes) {
  const struct {
    std::vector<long> indexes;
    bool ok;
    Ids left;
  } cases[] = {
      {{4, 1, 4}, false, {10, 11, 12, 13, 14}},
      {{4, 1, 9}, true, {10, 12, 13}},
      {{}, true, {10, 11, 12, 13, 14}},
      {{-1, 0}, true, {11, 12, 13, 14}},
      {{0, 1, 2, 3, 4}, true, {}},
  };
  for (const auto& c : cases) {
    RecordList list = withIds({10, 11, 12, 13, 14});
    CInt32Array indexes;
    for (long i : c.indexes) indexes.append(i);
    EXPECT_EQ(c.ok, list.deleteAt(indexes));
    EXPECT_EQ(c.left, ids(list));
  }
}

TEST(ObjArray, NextId) {
  const struct {
    Ids taken;
    long from, to, expected;
  } cases[] = {
      {{3, 7}, 1, 100, 8}, {{3, 100}, 1, 100, 1}, {{1, 2, 100}, 1, 100, 3},
      {{}, 1, 100, 1},     {{}, 5, 4, 0},         {{1, 2, 3}, 1, 3, 0},
      {{50}, 60, 70, 60},  {{3, 1}, 3, 3, 0},     {{0x7FFFFFFF}, 1, 0x7FFFFFFF, 1},
  };
  for (const auto& c : cases) {
    RecordList list;
    for (long id : c.taken) list.add(id, L"x");
    EXPECT_EQ(c.expected, list.nextId(c.from, c.to)) << c.from << ".." << c.to;
  }
}

TEST(ObjArray, FindByIdAndByName) {
  RecordList list;
  list.add(1, L"Pïpe");
  list.add(2, L"PIPE");
  list.add(3, L"pipe");
  // Item 0 is "Pïpe", and ï does not fold to i, so the first match is item 1.
  EXPECT_EQ(1, list.indexOfName(L"pipe"));  // ASCII letters folded, ï is not i
  EXPECT_EQ(0, list.indexOfName(L"PïPE"));
  // Ï is not folded to ï, so no name matches.
  EXPECT_EQ(-1, list.indexOfName(L"PÏPE"));
  EXPECT_EQ(-1, list.indexOfName(nullptr));
  EXPECT_EQ(list.objAt(1), list.findName(L"Pipe"));
  EXPECT_EQ(nullptr, list.findName(L"tube"));
  EXPECT_EQ(2, list.indexOfId(3));
  EXPECT_EQ(-1, list.indexOfId(4));
  EXPECT_EQ(list.objAt(0), list.findId(1));
  // No record has id 0, so even the default id answers null.
  EXPECT_EQ(nullptr, list.findId(0));
  EXPECT_STREQ(L"record", list.descriptionAt(0));
}

TEST(ObjArraySort, ByModeRecordingTheSortId) {
  // Bisection applies only at positions above 10, so only the lists of 12 and 30 items use it.
  for (int n : {4, 10, 11, 12, 30}) {  // the long lists place items by bisection
    RecordList list;
    for (int i = 0; i < n; ++i) list.add(i, L"x", (i * 7) % n);
    list.sort(1);
    EXPECT_EQ(1, list.sortId());
    for (int i = 1; i < n; ++i)
      EXPECT_LE(list.at(i - 1)->rank, list.at(i)->rank) << n << " at " << i;
    list.sort(2);
    EXPECT_EQ(2, list.sortId());
    for (int i = 1; i < n; ++i) EXPECT_GE(list.at(i - 1)->rank, list.at(i)->rank) << n;
  }
}

TEST(ObjArraySort, ShortListsKeepEqualItemsInOrder) {
  RecordList list;
  // Ranks alternate 0, 1; eight items never reach bisection, so the stepping insertion keeps ids
  // in order within each rank.
  for (long i = 0; i < 8; ++i) list.add(i, L"x", static_cast<int>(i % 2));
  list.sort(1);
  EXPECT_EQ((Ids{0, 2, 4, 6, 1, 3, 5, 7}), ids(list));
  // Every comparison answers 0, so no item is taken out, but the sort id still becomes 0.
  list.sort(0);  // all equal: nothing moves
  EXPECT_EQ((Ids{0, 2, 4, 6, 1, 3, 5, 7}), ids(list));
  EXPECT_EQ(0, list.sortId());
}

TEST(ObjArray, CopiesAndTheSortId) {
  RecordList list = withIds({2, 1});
  list.setSortId(7);
  RecordList copied(list);
  // The copy constructor starts from an empty base, so the sort id is 0.
  EXPECT_EQ(0, copied.sortId());
  EXPECT_EQ((Ids{2, 1}), ids(copied));
  RecordList assigned;
  assigned.add(9, L"gone");
  assigned = list;
  // Assignment goes through copyFrom, which resets the items and copies the sort id.
  EXPECT_EQ(7, assigned.sortId());
  EXPECT_EQ((Ids{2, 1}), ids(assigned));
  // copyFrom returns at once for the same object, so the items survive.
  assigned = assigned;
  EXPECT_EQ((Ids{2, 1}), ids(assigned));
  assigned.reset();
  // reset ends in hardInit, which also clears the sort id.
  EXPECT_EQ(0, assigned.sortId());
  EXPECT_EQ(0, assigned.length());
}

TEST(BinArray, FixedSizeItemsCopiedByteByByte) {
  struct Pair {
    int a, b;
  };
  CBinArray list(sizeof(Pair));
  Pair p{1, 2};
  ASSERT_TRUE(list.append(&p));
  p = {3, 4};
  ASSERT_TRUE(list.insertAt(0, &p));
  Pair out{};
  ASSERT_TRUE(list.getAt(1, &out));
  EXPECT_EQ(1, out.a);
  EXPECT_EQ(2, out.b);
  EXPECT_FALSE(list.getAt(2, &out));
  list.setSortId(3);
  CBinArray copy(list);
  EXPECT_EQ(0, copy.sortId());
  ASSERT_TRUE(copy.getAt(0, &out));
  EXPECT_EQ(3, out.a);
  CBinArray assigned;
  assigned = list;
  EXPECT_EQ(3, assigned.sortId());
  EXPECT_EQ(2, assigned.length());
  ASSERT_TRUE(assigned.getAt(1, &out));
  EXPECT_EQ(2, out.b);
  CBinArray unsized;  // no item size yet: nothing can be cloned
  // Without an item size, a clone cannot be made, so append fails.
  EXPECT_FALSE(unsized.append(&p));
  unsized.initObjSize(sizeof(Pair));
  EXPECT_TRUE(unsized.append(&p));
}

TEST(ZanObjIdArray, IdsWithoutTrailingBlanks) {
  CZanObjIdArray list;
  ASSERT_TRUE(list.append("ABC   "));
  EXPECT_STREQ("ABC", list.objIdAt(0));
  EXPECT_EQ(0, list.indexOf("ABC"));
  EXPECT_EQ(-1, list.indexOf("ABC   "));
  std::string forty(40, 'x');
  forty.replace(0, 3, "123");
  ASSERT_TRUE(list.append(forty.c_str()));
  // An id is kept to its first 30 characters, so only that prefix finds it.
  EXPECT_EQ(forty.substr(0, 30), list.objIdAt(1));
  EXPECT_EQ(-1, list.indexOf(forty.c_str()));
  EXPECT_EQ(1, list.indexOf(forty.substr(0, 30).c_str()));
  EXPECT_STREQ("", list.objIdAt(2));
  EXPECT_FALSE(list.append(static_cast<const char*>(nullptr)));
  EXPECT_EQ(-1, list.indexOf(nullptr));
  // Padded with zero bytes to 31.
  char raw[31];
  ASSERT_TRUE(list.getAt(0, raw));
  for (int i = 3; i < 31; ++i) EXPECT_EQ(0, raw[i]) << i;
  CZanObjIdArray copy(list);
  EXPECT_EQ(1, copy.indexOf(forty.substr(0, 30).c_str()));
}

}  // namespace
