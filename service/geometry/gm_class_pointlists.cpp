// CGmDoubleArray and CGmPointArrayArray: a growable list of doubles and an
// owning list of point lists.
#include <limits.h>
#include <string.h>

#include <new>

#include "CGmPointArray.h"
#include "gm_class_storage.h"
#include "gm_memory.h"

// ---- CGmDoubleArray: grows to exactly the needed count

CGmDoubleArray::CGmDoubleArray() : m_length(0), m_capacity(0), m_values(nullptr) {}

// The copy starts empty; if the values cannot be copied, it stays empty.
CGmDoubleArray::CGmDoubleArray(const CGmDoubleArray &other) : CGmDoubleArray() { append(other); }

CGmDoubleArray::~CGmDoubleArray() { reset(); }

// Without the self check, reset would free the values that are about to be copied.
CGmDoubleArray &CGmDoubleArray::operator=(const CGmDoubleArray &other) {
  if (&other != this) {
    reset();
    append(other);
  }
  return *this;
}

// The storage is released and both the length and the capacity go back to 0.
void CGmDoubleArray::reset() { gmListFree(m_values, m_length, m_capacity); }

// Resizes to exactly capacity; the tests show that a failed resize leaves the list empty.
bool CGmDoubleArray::grow(int capacity) {
  return gmListResize(m_values, m_length, m_capacity, capacity);
}

int CGmDoubleArray::length() const { return m_length; }

const double *CGmDoubleArray::arrayPtr() const { return m_values; }

double *CGmDoubleArray::arrayPtr() { return m_values; }

bool CGmDoubleArray::preAlloc(int n) {
  // A count of zero or less asks for nothing. Otherwise the capacity becomes exactly length + n,
  // with no slack, so 1000 single appends make 1000 resizes.
  if (n <= 0 || m_capacity - m_length >= n) return true;
  // A count beyond 32 bits asks for a capacity of -1, which no block can have.
  return grow(n > INT_MAX - m_length ? -1 : m_length + n);
}

bool CGmDoubleArray::append(double v) {
  if (!preAlloc(1)) return false;
  m_values[m_length++] = v;
  return true;
}

bool CGmDoubleArray::append(const CGmDoubleArray &other) {
  const int n = other.m_length;
  if (n <= 0) return true;
  if (!preAlloc(n)) return false;
  // n and other.m_values are read after preAlloc, so appending the list to itself copies from the
  // possibly moved block.
  memcpy(m_values + m_length, other.m_values, n * sizeof(double));
  m_length += n;
  return true;
}

bool CGmDoubleArray::insertAt(int i, double v) {
  if (i < 0) return false;
  // Any index at or past the length appends, for example 5000 on a length of 1001.
  if (i >= m_length) return append(v);
  // Room is made before the gap opens, so the shifted last value has a slot.
  if (!preAlloc(1)) return false;
  gmListOpenGap(m_values, m_length, i);
  m_values[i] = v;
  return true;
}

bool CGmDoubleArray::removeAt(int i) { return gmListRemoveAt(m_values, m_length, i); }

// An out-of-range index gives 0.0, through getAt.
double CGmDoubleArray::operator[](int i) const {
  double v;
  getAt(i, v);
  return v;
}

bool CGmDoubleArray::getAt(int i, double &out) const {
  if (i < 0 || i >= m_length) {
    out = 0.0;
    return false;
  }
  out = m_values[i];
  return true;
}

// ---- CGmPointArrayArray: a table of heap lists, grown by 100 slots

CGmPointArrayArray::CGmPointArrayArray() : m_length(0), m_capacity(0), m_lists(nullptr) {}

CGmPointArrayArray::CGmPointArrayArray(const CGmPointArrayArray &other) : CGmPointArrayArray() {
  append(other);
}

CGmPointArrayArray::~CGmPointArrayArray() { reset(); }

// copyFrom always reports true, so a copy cut short by storage failure is not signalled.
CGmPointArrayArray &CGmPointArrayArray::operator=(const CGmPointArrayArray &other) {
  copyFrom(other);
  return *this;
}

bool CGmPointArrayArray::copyFrom(const CGmPointArrayArray &other) {
  if (&other != this) {
    reset();
    append(other);
  }
  return true;
}

void CGmPointArrayArray::reset() {
  // Each owned list is deleted before the table that points to it is freed.
  for (int i = 0; i < m_length; ++i) delete m_lists[i];
  gmListFree(m_lists, m_length, m_capacity);
}

int CGmPointArrayArray::length() const { return m_length; }

// The shared result for every index outside 0 to length - 1.
CGmPointArray &CGmPointArrayArray::emptyDummy() {
  static CGmPointArray empty;  // destroyed when the library unloads
  return empty;
}

CGmPointArray &CGmPointArrayArray::operator[](int i) {
  return i < 0 || i >= m_length ? emptyDummy() : *m_lists[i];
}

const CGmPointArray &CGmPointArrayArray::operator[](int i) const {
  return i < 0 || i >= m_length ? emptyDummy() : *m_lists[i];
}

bool CGmPointArrayArray::append(const CGmPointArray &points) {
  // nothrow new gives null instead of throwing when the list object cannot be allocated.
  CGmPointArray *copy = new (std::nothrow) CGmPointArray(points);
  // A copy shorter than its source means the point storage failed.
  if (copy && copy->length() != points.length()) {  // its points could not be copied
    delete copy;
    copy = nullptr;
  }
  if (!copy) return false;
  if (m_length >= m_capacity) {
    // Grown by hand: the lists in the old table must be deleted before the
    // table is given up.
    size_t bytes;
    const int capacity = m_capacity + 100;
    // When gmArrayBytes gives no size, the growth counts as a failure and nothing is reallocated.
    void *table = gmArrayBytes(capacity, sizeof(CGmPointArray *), &bytes)
                      ? gm_realloc_mem(m_lists, bytes)
                      : nullptr;
    if (!table) {
      delete copy;
      // Both the new copy and every list already held are dropped, so the array ends empty.
      reset();
      return false;
    }
    m_lists = static_cast<CGmPointArray **>(table);
    m_capacity = capacity;
  }
  m_lists[m_length++] = copy;
  return true;
}

bool CGmPointArrayArray::append(const CGmPointArrayArray &other) {
  // other may be this array: count its lists before appending.
  const int n = other.m_length;
  // The result of each append is ignored, so this always returns true.
  for (int i = 0; i < n; ++i) append(*other.m_lists[i]);
  return true;
}

bool CGmPointArrayArray::append(const double (*points)[3], int n) {
  // The raw points go into a temporary, which append then copies into a list of its own.
  return append(CGmPointArray(points, n));
}

bool CGmPointArrayArray::removeAt(int i) {
  if (i < 0 || i >= m_length) return false;
  // The owned list is freed before its slot is closed up.
  delete m_lists[i];
  return gmListRemoveAt(m_lists, m_length, i);
}
