// Heap blocks of UTF-16 code units shared by the wide string and the string list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace kzs {

// The longest text a wide string holds, in code units (the buffer adds its terminator).
constexpr int kMaxTextUnits = 0x7FFFFFFE;

// A static empty text for readers of missing buffers and items.
extern const wchar_t kEmptyText[1];

// `units` zeroed code units plus one hidden zero past the end, so that a text written into the
// last cell of the buffer (setChrAt, pBuf) still ends. Null when out of memory or too long.
inline wchar_t* allocUnits(long long units) {
  if (units < 1 || units > kMaxTextUnits + 1LL) return nullptr;
  return static_cast<wchar_t*>(calloc(static_cast<size_t>(units) + 1, sizeof(wchar_t)));
}

// A heap copy of a terminated text (freed with free), or null.
inline wchar_t* dupText(const wchar_t* text) {
  size_t n = wcslen(text);
  if (n > static_cast<size_t>(kMaxTextUnits)) return nullptr;
  wchar_t* copy = static_cast<wchar_t*>(malloc((n + 1) * sizeof(wchar_t)));
  if (copy) wmemcpy(copy, text, n + 1);
  return copy;
}

// Whether p points into the block [begin, begin + units).
inline bool pointsInto(const wchar_t* p, const wchar_t* begin, int units) {
  auto a = reinterpret_cast<uintptr_t>(p);
  auto b = reinterpret_cast<uintptr_t>(begin);
  return begin && a >= b && a < b + static_cast<uintptr_t>(units) * sizeof(wchar_t);
}

struct FreeDeleter {
  void operator()(void* p) const { free(p); }
};

}  // namespace kzs
