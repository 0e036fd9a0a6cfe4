// The value block behind the four number arrays: count, allocated count and block pointer,
// worked on through references to the arrays' own fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "insertion_sort.h"

namespace kzs {

// Values added to a full array when a single value is inserted or appended.
constexpr int kValueArrayStep = 50;

template <typename T>
class ValueBlock {
 public:
  ValueBlock(int& count, int& allocated, T*& values)
      : count_(count), allocated_(allocated), values_(values) {}

  // Releases the block only when the array owns it (allocated above 0).
  void reset() {
    if (allocated_ > 0) free(values_);
    values_ = nullptr;
    count_ = 0;
    allocated_ = 0;
  }

  T valueAt(int i) const { return inRange(i) ? values_[i] : T(0); }

  bool getAt(int i, T& out) const {
    out = valueAt(i);
    return inRange(i);
  }

  bool preAlloc(int n) { return allocated_ >= n || resize(n); }

  bool insertAt(int i, T v) {
    if (count_ >= allocated_ && !resize(static_cast<long long>(count_) + kValueArrayStep))
      return false;
    if (i < 0 || i > count_) i = count_;
    memmove(values_ + i + 1, values_ + i, static_cast<size_t>(count_ - i) * sizeof(T));
    values_[i] = v;
    ++count_;
    return true;
  }

  bool append(T v) { return insertAt(count_, v); }

  // `other` may be this very block: it is read only after the resize.
  bool append(const ValueBlock& other) {
    int n = other.count_;
    if (n <= 0) return true;
    long long needed = static_cast<long long>(count_) + n;
    if (needed > allocated_ && !resize(needed)) return false;
    memcpy(values_ + count_, other.values_, static_cast<size_t>(n) * sizeof(T));
    count_ += n;
    return true;
  }

  bool updateAt(int i, T v) {
    if (!inRange(i)) return false;
    values_[i] = v;
    return true;
  }

  bool deleteAt(int i) {
    if (!inRange(i)) return false;
    --count_;
    memmove(values_ + i, values_ + i + 1, static_cast<size_t>(count_ - i) * sizeof(T));
    return true;
  }

  int findValue(T v, int start) const {
    for (int i = start < 0 ? 0 : start; i < count_; ++i)
      if (values_[i] == v) return i;
    return -1;
  }

  bool deleteValue(T v) { return deleteAt(findValue(v, 0)); }

  void sort() {
    insertionSort(values_, count_, kNeverBisect,
                  [](T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); });
  }

 private:
  bool inRange(int i) const { return i >= 0 && i < count_; }

  // Resizes the block to exactly n values keeping the contents. When that fails the array is
  // left empty. A block the array does not own is copied, never reallocated.
  bool resize(long long n) {
    if (n < 1 || n > INT32_MAX || static_cast<unsigned long long>(n) > SIZE_MAX / sizeof(T)) {
      reset();
      return false;
    }
    size_t bytes = static_cast<size_t>(n) * sizeof(T);
    T* grown;
    if (allocated_ > 0) {
      grown = static_cast<T*>(realloc(values_, bytes));
    } else {
      grown = static_cast<T*>(malloc(bytes));
      if (grown && values_ && count_ > 0)
        memcpy(grown, values_, static_cast<size_t>(count_ < n ? count_ : n) * sizeof(T));
    }
    if (!grown) {
      reset();
      return false;
    }
    values_ = grown;
    allocated_ = static_cast<int>(n);
    if (count_ > allocated_) count_ = allocated_;
    return true;
  }

  int& count_;
  int& allocated_;
  T*& values_;
};

}  // namespace kzs
