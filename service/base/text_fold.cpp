/*
 * Folds only A to Z, reads each code unit as unsigned 16 bits, and lets the first differing unit
 * decide; equal texts end together.
 */
#include "text_fold.h"

namespace kzs {
namespace {

unsigned foldUnit(wchar_t c) {
  unsigned u = static_cast<unsigned short>(c);
  return (u >= L'A' && u <= L'Z') ? u + (L'a' - L'A') : u;
}

}  // namespace

int asciiFoldCmp(const wchar_t* a, const wchar_t* b) {
  if (!a) a = L"";
  if (!b) b = L"";
  for (;; ++a, ++b) {
    unsigned ca = foldUnit(*a), cb = foldUnit(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace kzs
