// CWsz: buffer policy, copying, appending and formatting.
//
// Copies allocate exactly the needed size; appends write in place when the text fits and
// otherwise resize to exactly the joined length. A source that lies inside the string's own
// buffer is read before the old buffer goes, so copying or appending a string's own text
// behaves like copying a separate copy of it.
#include "CWsz.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "text_units.h"

using kzs::allocUnits;
using kzs::kMaxTextUnits;

namespace kzs {
const wchar_t kEmptyText[1] = {0};
}

namespace {

// Formatted results of cpyFmt and catFmt hold at most this many code units.
constexpr int kMaxFormatUnits = 511;
// The number members format into at most this many code units; longer output is cut.
constexpr int kMaxNumberUnits = 79;

struct NumberText {
  wchar_t units[kMaxNumberUnits + 1];
};

NumberText formatNumber(const wchar_t* format, ...) {
  NumberText out = {};
  va_list args;
  va_start(args, format);
  // Returns -1 when cut; the zeroed last unit then still ends the text.
  _vsnwprintf(out.units, kMaxNumberUnits, format, args);
  va_end(args);
  out.units[kMaxNumberUnits] = 0;
  return out;
}

// Formats into out (kMaxFormatUnits + 1 units); the length, or -1 when the result would be
// too long or the format is bad.
int formatBounded(wchar_t* out, const wchar_t* format, va_list args) {
  if (!format) return -1;
  va_list measure;
  va_copy(measure, args);
  int n = _vscwprintf(format, measure);
  va_end(measure);
  if (n < 0 || n > kMaxFormatUnits) return -1;
  if (_vsnwprintf(out, kMaxFormatUnits + 1, format, args) != n) return -1;
  out[n] = 0;
  return n;
}

}  // namespace

// --- construction and access ---------------------------------------------------------------

CWsz::CWsz() : m_bufLen(0), m_text(nullptr) { makeEmpty(); }

CWsz::CWsz(const CWsz& other) : m_bufLen(0), m_text(nullptr) {
  makeEmpty();
  cpy(other);
}

CWsz::CWsz(const wchar_t* text) : m_bufLen(0), m_text(nullptr) {
  makeEmpty();
  cpy(text);
}

CWsz::CWsz(const char* text, int codePage) : m_bufLen(0), m_text(nullptr) {
  makeEmpty();
  cpy(text, codePage);
}

CWsz::~CWsz() { free(m_text); }

const wchar_t* CWsz::wsz() const { return m_text ? m_text : kzs::kEmptyText; }

CWsz::operator const wchar_t*() const { return wsz(); }

wchar_t* CWsz::pBuf() { return m_text; }

int CWsz::len() const { return m_text ? static_cast<int>(wcslen(m_text)) : 0; }

int CWsz::bufLen() const { return m_bufLen; }

wchar_t CWsz::chrAt(int i) const { return (m_text && i >= 0 && i < m_bufLen) ? m_text[i] : 0; }

wchar_t CWsz::operator[](int i) const { return chrAt(i); }

bool CWsz::setChrAt(int i, wchar_t c) {
  if (!m_text || i < 0 || i >= m_bufLen) return false;
  m_text[i] = c;  // the hidden zero past the allocation keeps the text terminated
  return true;
}

// --- buffer policy -------------------------------------------------------------------------

// The empty text in a new one-unit buffer; no buffer at all only when even that fails.
void CWsz::makeEmpty() {
  free(m_text);
  m_text = allocUnits(1);
  m_bufLen = m_text ? 1 : 0;
}

// Takes over a buffer from allocUnits (or falls back to the empty text when it is null).
void CWsz::adopt(wchar_t* text, int units) {
  if (!text) {
    makeEmpty();
    return;
  }
  free(m_text);
  m_text = text;
  m_bufLen = units;
}

// Resizes to exactly `units` keeping the whole allocation's contents; the added units are
// zero. Does nothing when the buffer is already that large. Out of memory: the empty text.
bool CWsz::growTo(int units) {
  if (units <= m_bufLen) return true;
  wchar_t* grown = allocUnits(units);
  if (!grown) {
    makeEmpty();
    return false;
  }
  if (m_text) wmemcpy(grown, m_text, m_bufLen);
  free(m_text);
  m_text = grown;
  m_bufLen = units;
  return true;
}

void CWsz::appendUnits(const wchar_t* text, int n) {
  if (!text || n <= 0) return;
  int cur = len();
  if (static_cast<long long>(cur) + n > kMaxTextUnits) {
    makeEmpty();  // as if out of memory: the joined text cannot exist
    return;
  }
  // The source may lie in this buffer: keep its offset across the resize.
  bool own = kzs::pointsInto(text, m_text, m_bufLen + 1);
  ptrdiff_t offset = own ? text - m_text : 0;
  if (!growTo(cur + n + 1)) return;
  if (own) text = m_text + offset;
  wmemmove(m_text + cur, text, n);
  m_text[cur + n] = 0;
}

// --- copying ---------------------------------------------------------------------------------

const CWsz& CWsz::cpy(const wchar_t* text) {
  if (!text || !*text) {
    makeEmpty();
    return *this;
  }
  size_t n = wcslen(text);
  wchar_t* copy = n <= static_cast<size_t>(kMaxTextUnits) ? allocUnits(n + 1) : nullptr;
  if (copy) wmemcpy(copy, text, n);
  adopt(copy, static_cast<int>(n) + 1);
  return *this;
}

const CWsz& CWsz::cpy(const CWsz& other) { return cpy(other.m_text); }

const CWsz& CWsz::ncpy(const wchar_t* text, int n) {
  if (!text || n <= 0) {
    makeEmpty();
    return *this;
  }
  int count = static_cast<int>(wcsnlen(text, static_cast<size_t>(n)));
  wchar_t* copy = allocUnits(count + 1LL);
  if (copy) wmemcpy(copy, text, count);
  adopt(copy, count + 1);
  return *this;
}

const CWsz& CWsz::ncpy(const CWsz& other, int n) { return ncpy(other.m_text, n); }

const CWsz& CWsz::operator=(const wchar_t* text) { return cpy(text); }

const CWsz& CWsz::operator=(const CWsz& other) { return cpy(other); }

const CWsz& CWsz::operator=(wchar_t c) {
  if (c == 0) {
    makeEmpty();
    return *this;
  }
  wchar_t* text = allocUnits(2);
  if (text) text[0] = c;
  adopt(text, 2);
  return *this;
}

const CWsz& CWsz::operator=(int value) { return cpy(formatNumber(L"%d", value).units); }

const CWsz& CWsz::operator=(float value) {
  return cpy(formatNumber(L"%0.0f", static_cast<double>(value)).units);
}

const CWsz& CWsz::operator=(double value) { return cpy(formatNumber(L"%0.0lf", value).units); }

const CWsz& CWsz::cpyFmt(const wchar_t* format, ...) {
  wchar_t out[kMaxFormatUnits + 1];
  va_list args;
  va_start(args, format);
  int n = formatBounded(out, format, args);
  va_end(args);
  if (n < 0) {
    makeEmpty();
    return *this;
  }
  return cpy(out);
}

// --- appending -------------------------------------------------------------------------------

const CWsz& CWsz::cat(const wchar_t* text) {
  if (text && *text) {
    size_t n = wcslen(text);
    if (n > static_cast<size_t>(kMaxTextUnits))
      makeEmpty();
    else
      appendUnits(text, static_cast<int>(n));
  }
  return *this;
}

const CWsz& CWsz::cat(const CWsz& other) { return cat(other.m_text); }

const CWsz& CWsz::cat(wchar_t c) {
  if (c != 0) appendUnits(&c, 1);
  return *this;
}

const CWsz& CWsz::cat(int value, int width) {
  return cat(formatNumber(L"%*d", width, value).units);
}

const CWsz& CWsz::cat(float value, int width, int decimals) {
  return cat(formatNumber(L"%*.*f", width, decimals, static_cast<double>(value)).units);
}

const CWsz& CWsz::cat(double value, int width, int decimals) {
  return cat(formatNumber(L"%*.*lf", width, decimals, value).units);
}

const CWsz& CWsz::operator+=(const wchar_t* text) { return cat(text); }

const CWsz& CWsz::operator+=(const CWsz& other) { return cat(other); }

const CWsz& CWsz::operator+=(const char* text) { return cat(text); }

const CWsz& CWsz::operator+=(wchar_t c) { return cat(c); }

const CWsz& CWsz::operator+=(int value) { return cat(formatNumber(L"%d", value).units); }

const CWsz& CWsz::operator+=(float value) {
  return cat(formatNumber(L"%0.0f", static_cast<double>(value)).units);
}

const CWsz& CWsz::operator+=(double value) { return cat(formatNumber(L"%0.0lf", value).units); }

const CWsz& CWsz::catFmt(const wchar_t* format, ...) {
  wchar_t out[kMaxFormatUnits + 1];
  va_list args;
  va_start(args, format);
  int n = formatBounded(out, format, args);
  va_end(args);
  if (n > 0) appendUnits(out, n);
  return *this;
}

// --- sizing ----------------------------------------------------------------------------------

const CWsz& CWsz::reset() {
  makeEmpty();
  return *this;
}

bool CWsz::setLen(int n) {
  if (n < 0 || n > kMaxTextUnits) {
    makeEmpty();
    return false;
  }
  int cur = len();
  wchar_t* text = allocUnits(n + 1LL);
  if (!text) {
    makeEmpty();
    return false;
  }
  int keep = cur < n ? cur : n;
  if (keep > 0) wmemcpy(text, m_text, keep);
  for (int i = keep; i < n; ++i) text[i] = L' ';
  adopt(text, n + 1);
  return true;
}

bool CWsz::setBufLen(int n) {
  int units = n > 1 ? n : 1;
  wchar_t* text = allocUnits(units);
  if (!text) {
    makeEmpty();
    return false;
  }
  adopt(text, units);
  return true;
}
