// A small recursive-descent reader for command texts.
#include "ks_xml.h"

#include <cwchar>
#include <cwctype>

#include "ks_text.h"

namespace {

// The root is depth 0, so up to 65 levels of elements are read.
const int kMaxDepth = 64;  // deeper nesting is refused, not followed

// Reads forward from m_pos and keeps only the first error; it holds a reference to the text, which
// must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::wstring& text) : m_text(text) {}

  // Declarations and comments may come before and after the single root element; anything else
  // after it is an error.
  bool document(KsXmlElement& root) {
    skipMisc();
    if (!element(root, 0)) return false;
    skipMisc();
    if (m_pos != m_text.size()) return fail(L"text after the element");
    return true;
  }
  const std::wstring& error() const { return m_error; }

 private:
  bool fail(const std::wstring& why) {
    // Only the first failure is kept, so the innermost reason survives while failures return up
    // through the callers; the position is where that failure happened.
    if (m_error.empty()) m_error = ksFormat(L"%s at character %u", why.c_str(), unsigned(m_pos));
    return false;
  }
  bool at(const wchar_t* token) const {
    return m_text.compare(m_pos, std::wcslen(token), token) == 0;
  }
  void skipSpace() {
    while (m_pos < m_text.size() && std::iswspace(m_text[m_pos])) ++m_pos;
  }
  // White space, declarations and comments between elements.
  void skipMisc() {
    for (;;) {
      skipSpace();
      // An unclosed declaration or comment skips to the end of the text.
      const wchar_t* close = at(L"<?") ? L"?>" : at(L"<!--") ? L"-->" : nullptr;
      if (!close) return;
      size_t end = m_text.find(close, m_pos);
      m_pos = end == std::wstring::npos ? m_text.size() : end + std::wcslen(close);
    }
  }
  bool name(std::wstring& out) {
    size_t start = m_pos;
    while (m_pos < m_text.size() &&
           (std::iswalnum(m_text[m_pos]) || m_text[m_pos] == L'_' || m_text[m_pos] == L'-' ||
            m_text[m_pos] == L'.' || m_text[m_pos] == L':'))
      ++m_pos;
    out = m_text.substr(start, m_pos - start);
    // An empty name fails, so every element read has a non-empty name.
    return !out.empty() || fail(L"a name is missing");
  }
  bool entity(std::wstring& out) {
    size_t end = m_text.find(L';', m_pos);
    // The ';' must come within ten characters of the '&', as in "&quot;" or "&#x263A;".
    if (end == std::wstring::npos || end - m_pos > 10) return fail(L"an unfinished entity");
    std::wstring e = m_text.substr(m_pos + 1, end - m_pos - 1);
    m_pos = end + 1;
    static const struct {
      const wchar_t* name;
      wchar_t ch;
    } named[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}};
    for (const auto& n : named)
      if (e == n.name) return out += n.ch, true;
    // Numeric references are decimal ("&#65;") or hex with a lowercase x ("&#x41;"); codes outside
    // 1 to 0xFFFF are refused.
    if (e.size() > 1 && e[0] == L'#') {
      bool hex = e[1] == L'x';
      wchar_t* stop = nullptr;
      unsigned long code = std::wcstoul(e.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
      if (*stop == 0 && code > 0 && code < 0x10000) return out += wchar_t(code), true;
    }
    return fail(L"an unknown entity &" + e + L";");
  }
  // Values are skipped, not stored: the scan only checks name = quoted-value pairs and stops at
  // '>' or '/>' without consuming it.
  bool attributes() {
    for (;;) {
      skipSpace();
      if (m_pos >= m_text.size()) return fail(L"an unfinished tag");
      if (m_text[m_pos] == L'>' || at(L"/>")) return true;
      std::wstring attributeName;
      if (!name(attributeName)) return false;
      skipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != L'=') return fail(L"'=' is missing");
      ++m_pos;
      skipSpace();
      wchar_t quote = m_pos < m_text.size() ? m_text[m_pos] : 0;
      if (quote != L'"' && quote != L'\'') return fail(L"a quoted value is missing");
      // The value ends at the next matching quote, so it may hold the other quote character or
      // '>'.
      size_t end = m_text.find(quote, m_pos + 1);
      if (end == std::wstring::npos) return fail(L"an unfinished value");
      m_pos = end + 1;
    }
  }
  bool element(KsXmlElement& e, int depth) {
    if (depth > kMaxDepth) return fail(L"elements nested too deep");
    if (!at(L"<")) return fail(L"'<' is missing");
    ++m_pos;
    if (!name(e.name) || !attributes()) return false;
    // A self-closing tag leaves the element with no text or children.
    if (at(L"/>")) return m_pos += 2, true;
    ++m_pos;  // '>'
    for (;;) {
      if (m_pos >= m_text.size()) return fail(L"</" + e.name + L"> is missing");
      wchar_t c = m_text[m_pos];
      // The closing tag must name this element; blanks are allowed before its '>'.
      if (at(L"</")) {
        m_pos += 2;
        std::wstring closing;
        if (!name(closing)) return false;
        skipSpace();
        if (closing != e.name || !at(L">")) return fail(L"</" + e.name + L"> is missing");
        ++m_pos;
        return true;
      }
      // skipMisc also drops the blanks after the comment or declaration, so they do not reach the
      // element's text.
      if (at(L"<!--") || at(L"<?")) {
        skipMisc();
      } else if (c == L'<') {
        // The child is added before it is read, so a failing child stays in the tree.
        e.children.emplace_back();
        if (!element(e.children.back(), depth + 1)) return false;
      } else if (c == L'&') {
        if (!entity(e.text)) return false;
      } else {
        // Other characters, blanks and line breaks included, go into the text as they are; textAt
        // trims later.
        e.text += c;
        ++m_pos;
      }
    }
  }

  const std::wstring& m_text;
  size_t m_pos = 0;
  std::wstring m_error;
};

}  // namespace

const KsXmlElement* KsXmlElement::child(const std::wstring& childName) const {
  for (const KsXmlElement& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

// Each "/"-separated part selects the first child of that name, e.g. "A/B" takes child A, then its
// child B; an empty part (from "" or a trailing "/") finds nothing, since names are never empty.
const KsXmlElement* KsXmlElement::find(const std::wstring& path) const {
  const KsXmlElement* e = this;
  size_t start = 0;
  while (e && start <= path.size()) {
    size_t slash = path.find(L'/', start);
    if (slash == std::wstring::npos) slash = path.size();
    e = e->child(path.substr(start, slash - start));
    start = slash + 1;
  }
  return e;
}

std::wstring KsXmlElement::textAt(const std::wstring& path) const {
  const KsXmlElement* e = find(path);
  return e ? ksTrim(e->text) : L"";
}

bool ksParseXml(const std::wstring& text, KsXmlElement& root, std::wstring& error) {
  // The root is cleared first; on failure it keeps what was read before the error.
  root = KsXmlElement();
  Reader reader(text);
  if (reader.document(root)) return true;
  error = reader.error();
  return false;
}
