// CWsz: comparing, searching and case changes.
//
// cmp, ncmp and find are ordinal (code units as unsigned 16-bit numbers). icmp, incmp, ifind,
// upr and lwr follow the user's Windows locale, so that texts shown to the user compare and
// change case as the user expects.
#include <cwchar>

#include "CWsz.h"
#include "text_units.h"
#include "win32.h"

namespace {

// Walks both texts in step and stops at the first differing unit or at a terminator they share.
// Units are read as unsigned 16-bit numbers, and the answer is clamped to -1, 0 or 1. For example,
// "ab" against "abc" differs at index 2 (0 against 'c'), which gives -1.
int ordinalCmp(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    unsigned ca = static_cast<unsigned short>(*a), cb = static_cast<unsigned short>(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// Unlike ordinalCmp, this answers the raw difference of the first differing units. It looks at no
// more than n units, so an n of 0 or less answers 0. For example, "abcd" against "abXX" with n 3
// gives 'c' - 'X' = 11.
int ordinalNCmp(const wchar_t* a, const wchar_t* b, int n) {
  for (int i = 0; i < n; ++i) {
    int ca = static_cast<unsigned short>(a[i]), cb = static_cast<unsigned short>(b[i]);
    if (ca != cb) return ca - cb;
    if (ca == 0) break;
  }
  return 0;
}

// Locale comparison with case ignored; a failing comparison counts as equal.
int localeCmp(const wchar_t* a, int aUnits, const wchar_t* b, int bUnits) {
  // A unit count of -1 lets CompareStringW measure a terminated text itself; incmp passes explicit
  // counts instead.
  switch (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, aUnits, b, bUnits)) {
    case CSTR_LESS_THAN:
      return -1;
    case CSTR_GREATER_THAN:
      return 1;
    default:
      return 0;
  }
}

// First position of needle in haystack, or -1; the empty needle is found at 0.
int findText(const wchar_t* haystack, const wchar_t* needle) {
  // Tries each start position in turn. When the needle is longer than the haystack, h - n is
  // negative and the loop never runs, so the answer is -1. An empty needle has n 0, so wmemcmp
  // matches at start 0.
  int h = static_cast<int>(wcslen(haystack)), n = static_cast<int>(wcslen(needle));
  for (int start = 0; start <= h - n; ++start)
    if (wmemcmp(haystack + start, needle, n) == 0) return start;
  return -1;
}

}  // namespace

// --- comparing -------------------------------------------------------------------------------

int CWsz::cmp(const CWsz& other) const {
  // A null text on either side counts as equal here, while the pointer overload below answers 1.
  if (!m_text || !other.m_text) return 0;
  return ordinalCmp(m_text, other.m_text);
}

int CWsz::cmp(const wchar_t* text) const {
  // A null argument or a null own text answers 1 before anything is compared.
  if (!text || !m_text) return 1;
  return ordinalCmp(m_text, text);
}

int CWsz::ncmp(const CWsz& other, int n) const {
  // As with cmp, a null text on either side gives 0.
  if (!m_text || !other.m_text) return 0;
  return ordinalNCmp(m_text, other.m_text, n);
}

int CWsz::ncmp(const wchar_t* text, int n) const {
  if (!text || !m_text) return 1;
  return ordinalNCmp(m_text, text, n);
}

// Forwards the other object's raw pointer, so a null other answers 1 and a null own text -1, not 0
// as in cmp.
int CWsz::icmp(const CWsz& other) const { return icmp(other.m_text); }

int CWsz::icmp(const wchar_t* text) const {
  if (!text) return 1;
  if (!m_text) return -1;
  return localeCmp(m_text, -1, text, -1);
}

int CWsz::incmp(const CWsz& other, int n) const { return incmp(other.m_text, n); }

int CWsz::incmp(const wchar_t* text, int n) const {
  if (!text) return 1;
  if (!m_text) return -1;
  if (n < 0) n = 0;
  // Each side is limited to at most n units, so a shorter text is compared at its own length. For
  // example, "ab" against "abc" with n 3 compares 2 units with 3 and answers -1.
  int a = static_cast<int>(wcsnlen(m_text, static_cast<size_t>(n)));
  int b = static_cast<int>(wcsnlen(text, static_cast<size_t>(n)));
  return localeCmp(m_text, a, text, b);
}

// --- searching -------------------------------------------------------------------------------

bool CWsz::find(wchar_t c) const {
  int pos;
  return find(c, pos);
}

bool CWsz::find(wchar_t c, int& pos) const {
  // pos is reset before any check, so a miss leaves it at 0.
  pos = 0;
  // The zero unit is refused because wcschr would find the terminator.
  if (!m_text || c == 0) return false;
  const wchar_t* hit = wcschr(m_text, c);
  if (!hit) return false;
  pos = static_cast<int>(hit - m_text);
  return true;
}

bool CWsz::find(const wchar_t* text) const {
  int pos;
  return find(text, pos);
}

bool CWsz::find(const wchar_t* text, int& pos) const {
  // A null text returns before pos is written; a miss then sets pos to 0.
  if (!text || !m_text) return false;
  int hit = findText(m_text, text);
  pos = hit < 0 ? 0 : hit;
  return hit >= 0;
}

bool CWsz::find(const CWsz& text) const { return find(text.m_text); }

bool CWsz::find(const CWsz& text, int& pos) const { return find(text.m_text, pos); }

bool CWsz::ifind(wchar_t c) const {
  int pos;
  return ifind(c, pos);
}

bool CWsz::ifind(wchar_t c, int& pos) const {
  wchar_t needle[2] = {c, 0};
  // Same rule as find: the zero unit is never searched for, and pos becomes 0.
  if (c == 0) {
    pos = 0;
    return false;
  }
  return ifind(needle, pos);
}

bool CWsz::ifind(const wchar_t* text) const {
  int pos;
  return ifind(text, pos);
}

bool CWsz::ifind(const wchar_t* text, int& pos) const {
  if (!text || !m_text) return false;
  // Both sides are upper-cased on copies, so this string is not changed. CharUpperBuffW converts
  // one unit for one unit in place, so a position found in the copy is the same position in the
  // original.
  CWsz upperSelf(*this), upperText(text);
  upperSelf.upr();
  upperText.upr();
  return upperSelf.find(upperText.wsz(), pos);
}

bool CWsz::ifind(const CWsz& text) const { return ifind(text.m_text); }

bool CWsz::ifind(const CWsz& text, int& pos) const { return ifind(text.m_text, pos); }

// --- case ------------------------------------------------------------------------------------

void CWsz::upr() {
  // Converts len() units in place; a letter with no single-unit upper case, such as ß, stays as it
  // is.
  if (m_text) CharUpperBuffW(m_text, static_cast<DWORD>(len()));
}

void CWsz::lwr() {
  if (m_text) CharLowerBuffW(m_text, static_cast<DWORD>(len()));
}
