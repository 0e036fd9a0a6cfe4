// CObjArray: the owning list of item pointers behind the library's record lists. Items come
// in through the derived list's objClone and go out through its objDelete; the pointer
// array holds exactly one entry per item.
#include <cstdlib>
#include <cstring>

#include "CObjArray.h"
#include "insertion_sort.h"
#include "text_fold.h"
#include "text_units.h"

CObjArray::CObjArray() : m_count(0), m_sortId(0), m_items(nullptr) {}

// Copies nothing: the derived list's clone is not in place yet while this base is built.
CObjArray::CObjArray(const CObjArray&) : m_count(0), m_sortId(0), m_items(nullptr) {}

// Frees nothing: the derived destructor has already called reset(); here objDelete is gone.
CObjArray::~CObjArray() {}

CObjArray& CObjArray::operator=(const CObjArray& other) {
  copyFrom(other);
  return *this;
}

void CObjArray::copyFrom(const CObjArray& other) {
  if (this == &other) return;
  reset();
  m_sortId = other.m_sortId;
  append(other);
}

void CObjArray::hardInit() {
  m_count = 0;
  m_sortId = 0;
  m_items = nullptr;
}

void CObjArray::reset() {
  for (int i = 0; i < m_count; ++i) objDelete(m_items[i]);
  free(m_items);
  hardInit();
}

int CObjArray::length() const { return m_count; }

const void* CObjArray::objAt(int i) const { return (i >= 0 && i < m_count) ? m_items[i] : nullptr; }

bool CObjArray::insertAt(int i, const void* item) {
  if (!item) return false;
  void* clone = objClone(item);
  if (!clone) return false;
  auto** grown = static_cast<void**>(realloc(m_items, (m_count + 1) * sizeof(void*)));
  if (!grown) {
    objDelete(clone);
    reset();  // the list cannot grow: left empty rather than half-updated
    return false;
  }
  m_items = grown;
  if (i < 0 || i > m_count) i = m_count;
  memmove(m_items + i + 1, m_items + i, (m_count - i) * sizeof(void*));
  m_items[i] = clone;
  ++m_count;
  return true;
}

bool CObjArray::append(const void* item) { return insertAt(m_count, item); }

bool CObjArray::append(const CObjArray& other) {
  // Counted first, so that a list appended to itself gains each earlier item once; the
  // source's pointer array is read afresh each time since it may be this, growing.
  int n = other.m_count;
  for (int i = 0; i < n && i < other.m_count; ++i)
    if (other.m_items[i]) append(other.m_items[i]);
  return true;
}

bool CObjArray::updateAt(int i, const void* item) {
  if (i < 0 || i >= m_count || !item) return false;
  void* clone = objClone(item);
  if (!clone) return false;
  objDelete(m_items[i]);
  m_items[i] = clone;
  return true;
}

bool CObjArray::deleteAt(int i) {
  if (i < 0 || i >= m_count) return false;
  objDelete(m_items[i]);
  --m_count;
  memmove(m_items + i, m_items + i + 1, (m_count - i) * sizeof(void*));
  if (m_count == 0) {
    free(m_items);  // the empty list has no pointer array
    m_items = nullptr;
  }
  return true;
}

bool CObjArray::deleteAt(const CInt32Array& indexes) {
  CInt32Array sorted(indexes);
  sorted.sort();
  int n = sorted.length();
  for (int k = 1; k < n; ++k)
    if (sorted.valueAt(k) == sorted.valueAt(k - 1)) return false;
  // Highest first, so that the lower indexes still name the same items.
  for (int k = n - 1; k >= 0; --k) {
    long index = sorted.valueAt(k);
    if (index >= 0 && index < m_count) deleteAt(static_cast<int>(index));
  }
  return true;
}

bool CObjArray::swapAt(int i, int j) {
  if (i < 0 || i >= m_count || j < 0 || j >= m_count) return false;
  void* item = m_items[i];
  m_items[i] = m_items[j];
  m_items[j] = item;
  return true;
}

void CObjArray::sort(int mode) {
  kzs::insertionSort(m_items, m_count, 10,
                     [this, mode](const void* a, const void* b) { return sortCmp(mode, a, b); });
  m_sortId = mode;
}

int CObjArray::sortId() const { return m_sortId; }

void CObjArray::setSortId(int id) { m_sortId = id; }

long CObjArray::nextId(long from, long to) const {
  if (to < from) return 0;
  if (m_count == 0) return from;
  long long largest = idAt(0);
  for (int i = 1; i < m_count; ++i)
    if (idAt(i) > largest) largest = idAt(i);
  long long next = largest + 1 > from ? largest + 1 : from;
  if (next <= to) return static_cast<long>(next);
  // Past the range: the smallest id in it that no item has. Among count + 1 consecutive ids
  // one is free, so the search ends early.
  for (long long id = from; id <= to; ++id) {
    if (indexOfId(static_cast<long>(id)) < 0) return static_cast<long>(id);
    if (id - from > m_count) break;
  }
  return 0;
}

int CObjArray::indexOfId(long id) const {
  for (int i = 0; i < m_count; ++i)
    if (idAt(i) == id) return i;
  return -1;
}

const void* CObjArray::findId(long id) const { return objAt(indexOfId(id)); }

int CObjArray::indexOfName(const wchar_t* name) const {
  if (!name) return -1;
  for (int i = 0; i < m_count; ++i)
    if (kzs::asciiFoldCmp(nameAt(i), name) == 0) return i;
  return -1;
}

const void* CObjArray::findName(const wchar_t* name) const { return objAt(indexOfName(name)); }

const wchar_t* CObjArray::emptyWsz() { return kzs::kEmptyText; }

long CObjArray::idAt(int) const { return 0; }

const wchar_t* CObjArray::nameAt(int) const { return emptyWsz(); }

const wchar_t* CObjArray::descriptionAt(int) const { return emptyWsz(); }

int CObjArray::sortCmp(int, const void*, const void*) const { return 0; }
