// The insertion sort shared by the string list, the integer arrays and the owning arrays.
#pragma once

namespace kzs {

// Sorts items[0..count) ascending under cmp(a, b) (negative, 0 or positive). Walking left to
// right, an item smaller than its left neighbour is taken out and put back into the sorted
// prefix: by bisection when the prefix holds more than `bisectAbove` items, else by stepping
// left past every greater item, which keeps equal items in their order. Only elements move,
// so sorting pointers never copies what they point to.
template <typename T, typename Cmp>
void insertionSort(T* items, int count, int bisectAbove, Cmp cmp) {
  for (int i = 1; i < count; ++i) {
    if (cmp(items[i - 1], items[i]) <= 0) continue;
    T item = items[i];
    int pos;
    if (i > bisectAbove) {
      int lo = 0, hi = i - 1;  // items[i - 1] is known to be greater
      while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (cmp(items[mid], item) > 0)
          hi = mid;
        else
          lo = mid + 1;
      }
      pos = lo;
    } else {
      pos = i - 1;
      while (pos > 0 && cmp(items[pos - 1], item) > 0) --pos;
    }
    for (int k = i; k > pos; --k) items[k] = items[k - 1];
    items[pos] = item;
  }
}

// Never bisect: the plain, stable insertion sort.
constexpr int kNeverBisect = 0x7FFFFFFF;

}  // namespace kzs
