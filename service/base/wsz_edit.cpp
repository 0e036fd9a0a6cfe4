// CWsz: reshaping in place, substrings and separator-delimited columns.
#include <cwchar>

#include "CWsz.h"

namespace {

bool isSpace(wchar_t c) { return c == L' '; }
bool isBlankOrControl(wchar_t c) { return static_cast<unsigned short>(c) <= 0x20; }

// Removes the units that `strip` accepts from either end of text, in place. The units freed
// at the end are zeroed, as after an allocation.
template <typename Strip>
void stripEnds(wchar_t* text, bool leading, bool trailing, Strip strip) {
  if (!text) return;
  int n = static_cast<int>(wcslen(text));
  int end = n;
  if (trailing)
    while (end > 0 && strip(text[end - 1])) --end;
  int start = 0;
  if (leading)
    while (start < end && strip(text[start])) ++start;
  if (start > 0) wmemmove(text, text + start, end - start);
  for (int i = end - start; i < n; ++i) text[i] = 0;
}

// Position after `index` separators from the start, or -1 when the text has fewer.
int columnStart(const wchar_t* text, int n, wchar_t separator, int index) {
  int pos = 0;
  for (int passed = 0; passed < index; ++pos) {
    if (pos >= n) return -1;
    if (text[pos] == separator) ++passed;
  }
  return pos;
}

int columnEnd(const wchar_t* text, int n, wchar_t separator, int start) {
  while (start < n && text[start] != separator) ++start;
  return start;
}

}  // namespace

void CWsz::killSpaces(bool leading, bool trailing) {
  stripEnds(m_text, leading, trailing, isSpace);
}

void CWsz::trim(bool leading, bool trailing) {
  stripEnds(m_text, leading, trailing, isBlankOrControl);
}

void CWsz::replaceCharacters(wchar_t from, wchar_t to) {
  if (!m_text || from == 0) return;
  for (wchar_t* p = m_text; *p; ++p)
    if (*p == from) *p = to;
}

CWsz CWsz::subStr(int start, int count) const {
  CWsz part;
  if (start >= 0 && start < len() && count > 0) part.ncpy(m_text + start, count);
  return part;
}

CWsz CWsz::subStr(int start) const {
  CWsz part;
  if (start >= 0 && start < len()) part.cpy(m_text + start);
  return part;
}

bool CWsz::getColumn(CWsz& out, wchar_t separator, int index) const {
  int n = len();
  int start = (n > 0 && index >= 0) ? columnStart(m_text, n, separator, index) : -1;
  // Past the end, or right after the last separator, there is no column.
  if (start < 0 || start >= n) {
    out.reset();
    return false;
  }
  int end = columnEnd(m_text, n, separator, start);
  out.ncpy(m_text + start, end - start);  // safe even when out is this string
  return true;
}

void CWsz::updateColumn(const wchar_t* text, wchar_t separator, int index) {
  if (index < 0) return;
  if (!text) text = L"";
  int n = len();
  CWsz result;
  int start = n > 0 ? columnStart(m_text, n, separator, index) : -1;
  if (start < 0) {
    // Too few separators (or none at all): add the missing ones, then the column.
    int present = 0;
    for (int i = 0; i < n; ++i)
      if (m_text[i] == separator) ++present;
    result.cpy(*this);
    for (int i = present; i < index; ++i) result.cat(separator);
    result.cat(text);
  } else {
    // Replace the column's characters; whatever follows its separator stays.
    int end = columnEnd(m_text, n, separator, start);
    result.ncpy(m_text, start);
    result.cat(text);
    result.cat(m_text + end);
  }
  cpy(result);
}
