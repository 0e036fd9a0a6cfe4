// The host's allocator, result buffer chains and the DLL's text helpers.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "hc_store.h"

// A zero size is requested as one byte, so a zero-length request still yields a block that
// acad_free can release.
void* acad_malloc(size_t size) { return std::malloc(size ? size : 1); }
void* acad_realloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }
void acad_free(void* block) { std::free(block); }

// Takes the pointer by reference so the caller's copy is cleared after the free.
void acutDelString(ACHAR*& text) {
  acad_free(text);
  text = nullptr;
}

namespace {

enum class ValueKind { kText, kBytes, kPoint, kReal, kShort, kLong, kName, kNone };

// Which member of the value union a type code uses.
ValueKind kindOf(int type) {
  // Only kText and kBytes own heap memory. acutRelRb frees it and hcCopyChain duplicates it. Every
  // other kind is copied by value with the union.
  if ((type >= 1000 && type <= 1003) || type == 1005 || type == RTSTR) return ValueKind::kText;
  if (type == 1004) return ValueKind::kBytes;
  if ((type >= 1010 && type <= 1013) || type == RTPOINT || type == RT3DPOINT)
    return ValueKind::kPoint;
  if ((type >= 1040 && type <= 1042) || type == RTREAL || type == RTANG) return ValueKind::kReal;
  if (type == 1070 || type == RTSHORT) return ValueKind::kShort;
  if (type == 1071 || type == RTLONG) return ValueKind::kLong;
  if (type == RTENAME) return ValueKind::kName;
  return ValueKind::kNone;
}

}  // namespace

resbuf* acutNewRb(int type) {
  // calloc zeroes the node, so rbnext and any string pointer start null. Returns null when
  // allocation fails.
  resbuf* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = static_cast<short>(type);
  return rb;
}

// Each next link is read before its node is freed. A null chain just returns RTNORM.
int acutRelRb(resbuf* chain) {
  while (chain) {
    resbuf* next = chain->rbnext;
    ValueKind kind = kindOf(chain->restype);
    if (kind == ValueKind::kText) acad_free(chain->resval.rstring);
    if (kind == ValueKind::kBytes) acad_free(chain->resval.rbinary.buf);
    // The node is released with std::free to match calloc in acutNewRb, while its owned text and
    // bytes go through acad_free.
    std::free(chain);
    chain = next;
  }
  return RTNORM;
}

// Builds a deep copy in order, appending through a tail pointer. If an allocation fails it stops
// and returns the links copied so far.
resbuf* hcCopyChain(const resbuf* chain) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (; chain; chain = chain->rbnext) {
    resbuf* rb = acutNewRb(chain->restype);
    if (!rb) break;
    // The whole union is copied first, and then the text or byte pointer is replaced by a private
    // copy.
    rb->resval = chain->resval;
    ValueKind kind = kindOf(chain->restype);
    if (kind == ValueKind::kText) rb->resval.rstring = hcNewString(chain->resval.rstring);
    if (kind == ValueKind::kBytes) {
      short n = chain->resval.rbinary.clen;
      rb->resval.rbinary.buf = nullptr;
      // A zero or negative length, or a null buffer, gives a copy with a null buffer and clen set
      // to 0.
      if (n > 0 && chain->resval.rbinary.buf) {
        rb->resval.rbinary.buf = static_cast<char*>(acad_malloc(n));
        std::memcpy(rb->resval.rbinary.buf, chain->resval.rbinary.buf, n);
      } else {
        rb->resval.rbinary.clen = 0;
      }
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

// ---- texts -----------------------------------------------------------------

std::wstring hcUpper(const std::wstring& text) {
  // Uppercases one wide character at a time, which is what makes names and dictionary keys compare
  // case-insensitively.
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// A null name counts as empty, so null and an empty name are the same name.
bool hcSameName(const ACHAR* a, const ACHAR* b) {
  return hcUpper(a ? a : L"") == hcUpper(b ? b : L"");
}

// Truncates to capacity minus one and terminates the result. For example, capacity 4 with "ABCDEF"
// writes "ABC".
void hcCopyText(ACHAR* buffer, size_t capacity, const ACHAR* text) {
  if (capacity == 0) return;
  size_t n = text ? std::wcslen(text) : 0;
  if (n >= capacity) n = capacity - 1;
  if (n) std::wmemcpy(buffer, text, n);
  buffer[n] = 0;
}

// Null gives null. The copy includes the terminator and comes from acad_malloc, so acutDelString
// can release it.
ACHAR* hcNewString(const ACHAR* text) {
  if (!text) return nullptr;
  size_t n = std::wcslen(text) + 1;
  ACHAR* copy = static_cast<ACHAR*>(acad_malloc(n * sizeof(ACHAR)));
  if (copy) std::wmemcpy(copy, text, n);
  return copy;
}
