// Variable sets: wide-text forms and reading the text form NAME=VALUE.
#include "CQbVariableSet.h"

#include <cwchar>
#include <string>

#include "variable_set_text.h"
#include "win32.h"

namespace {

// Wide names and texts reach the 8-bit set through the ANSI code page; no
// more than 17 bytes are kept, which covers any 10-character name or text.
const size_t kMaxAnsiBytes = 17;

// More items are not read from one text.
const int kMaxParsedItems = 9999;

std::string toAnsi(const wchar_t* text) {
  if (!text || !*text) return std::string();
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &s[0], n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  if (s.size() > kMaxAnsiBytes) s.resize(kMaxAnsiBytes);
  return s;
}

}  // namespace

void CQbVariableSet::setSmb(const wchar_t* name, bool set, const wchar_t* text) {
  setSmb(toAnsi(name).c_str(), set, toAnsi(text).c_str());
}

void CQbVariableSet::updateValue(const wchar_t* name, const wchar_t* text) {
  updateValue(toAnsi(name).c_str(), toAnsi(text).c_str());
}

std::string qbVariableSetText(const CQbVariableSet& vars, char separator) {
  std::string out;
  for (int i = 0; i < vars.count(); ++i) {
    if (i > 0) out += separator;
    char value[20];
    vars.getValueAt(i, value, sizeof value);  // empty unless a value fits
    out += vars.nameAt(i);
    out += '=';
    out += value;
  }
  return out;
}

// Items run from one separator to the next. A separator at the very end
// closes the text; an empty item, an item without a name or without a value
// after its "=" is malformed. Every item becomes a symbol.
bool CQbVariableSet::parseFrom(const wchar_t* text, wchar_t separator) {
  reset();
  if (!text || !*text) return true;
  const std::wstring all(text);
  size_t start = 0;
  for (int items = 0; items < kMaxParsedItems; ++items) {
    const size_t end = all.find(separator, start);
    const std::wstring entry =
        all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (entry.empty()) return false;
    const size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos || equals == 0 || equals + 1 == entry.size()) return false;
    const size_t valueEnd = entry.find(L'=', equals + 1);
    const std::wstring name = entry.substr(0, equals);
    const std::wstring value = entry.substr(
        equals + 1, valueEnd == std::wstring::npos ? std::wstring::npos : valueEnd - equals - 1);
    setSmb(name.c_str(), !value.empty(), value.c_str());
    if (end == std::wstring::npos || end + 1 == all.size()) return true;
    start = end + 1;
  }
  return true;
}
