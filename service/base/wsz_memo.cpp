// CWszArray: multi-line texts ("memos") split into one item per line and joined back.
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "CWsz.h"
#include "text_units.h"

namespace {

constexpr int kMaxMemoLines = 10000;

bool isLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Where an over-long line may be wrapped: at whitespace or a control character (which is
// dropped) or after a comma or semicolon (which stays on the line).
bool isWrapPoint(wchar_t c) {
  return static_cast<unsigned short>(c) <= 0x20 || c == L',' || c == L';';
}

}  // namespace

bool CWszArray::parseMemo(const wchar_t* text, int lineSize) {
  reset();
  if (!text || lineSize < 2) return false;  // a line must be able to hold one unit
  std::unique_ptr<wchar_t, kzs::FreeDeleter> buffer(
      static_cast<wchar_t*>(malloc((static_cast<size_t>(lineSize) + 10) * sizeof(wchar_t))));
  if (!buffer) return false;
  wchar_t* line = buffer.get();
  const int maxUnits = lineSize - 1;
  const wchar_t* p = text;
  for (;;) {
    int n = 0;
    while (*p && !isLineBreak(*p) && n < maxUnits) line[n++] = *p++;
    if (*p && !isLineBreak(*p)) {
      // The line goes on past maxUnits: wrap at its last wrap point, or cut it hard.
      int k = n - 1;
      while (k >= 0 && !isWrapPoint(line[k])) --k;
      if (k >= 0) {
        p -= n - k - 1;  // the next line starts right after the wrap point
        n = (line[k] == L',' || line[k] == L';') ? k + 1 : k;
      }
    } else if (*p == L'\r') {
      ++p;
      if (*p == L'\n') ++p;  // CR LF is one break; LF CR is two
    } else if (*p == L'\n') {
      ++p;
    }
    line[n] = 0;
    if (m_count == kMaxMemoLines) {
      reset();
      return false;
    }
    if (!append(line)) return false;
    if (!*p) return true;  // a final line break adds no empty item
  }
}

bool CWszArray::writeMemo(wchar_t* out, int outBytes) const {
  if (!out || outBytes < 2) return false;
  const int limit = outBytes / 2 - 1;  // code units available besides the terminator
  out[0] = 0;
  int written = 0;
  for (int i = 0; i < m_count; ++i) {
    int n = static_cast<int>(wcslen(m_items[i]));
    if (static_cast<long long>(written) + n + 2 > limit) return false;
    if (i > 0) {
      out[written++] = L'\r';
      out[written++] = L'\n';
    }
    wmemcpy(out + written, m_items[i], n);
    written += n;
    out[written] = 0;
  }
  return true;
}
