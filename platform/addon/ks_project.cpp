// The scripted project: its reader and the attribute store.
#include "ks_project.h"

#include <cstdio>
#include <sstream>

#include "ks_text.h"

// Linear, case-insensitive, first match wins. The returned pointer points into m_items, so a later
// set that appends can invalidate it.
const std::wstring* KsAttributes::find(const std::wstring& path) const {
  for (const auto& item : m_items)
    if (ksSameText(item.first, path)) return &item.second;
  return nullptr;
}

// An existing path keeps its original spelling and position and gets the new value; an unknown
// path is appended, so insertion order is kept.
void KsAttributes::set(const std::wstring& path, const std::wstring& value) {
  for (auto& item : m_items)
    if (ksSameText(item.first, path)) {
      item.second = value;
      return;
    }
  m_items.emplace_back(path, value);
}

// Collects the names so that the same rule as for part connections applies.
int KsAttributes::count(const std::wstring& listPath) const {
  std::vector<std::wstring> names;
  for (const auto& item : m_items) names.push_back(item.first);
  return ksCountIndexed(names, listPath);
}

// For listPath "/A" the prefix is "/A[". For example, "/A[0]/ID" gives index 0, and "/A[2]" ends
// at ']' and gives 3. "/A[1]x" is skipped because ']' is followed by neither the end nor '/', and
// "/A[b]/C" is skipped as not an integer. The count is 3.
int ksCountIndexed(const std::vector<std::wstring>& names, const std::wstring& listPath) {
  int count = 0;
  const std::wstring prefix = listPath + L"[";
  for (const std::wstring& name : names) {
    if (!ksStartsWith(name, prefix)) continue;
    size_t close = name.find(L']', prefix.size());
    int index = 0;
    if (close == std::wstring::npos ||
        !ksParseInt(name.substr(prefix.size(), close - prefix.size()), index) || index < 0)
      continue;
    if (close + 1 < name.size() && name[close + 1] != L'/') continue;
    if (index + 1 > count) count = index + 1;
  }
  return count;
}

namespace {

// For example, "setBinVariableData#2 7 Out of memory." gives operation "setBinVariableData", call
// 2, result 7 and text "Out of memory.". "#0" is refused. "com" in place of a number sets com and
// leaves result 0.
bool parseFailure(const std::wstring& rest, KsFailure& failure) {
  std::wistringstream in(rest);
  std::wstring operation, result;
  if (!(in >> operation >> result)) return false;
  size_t hash = operation.find(L'#');
  if (hash != std::wstring::npos) {
    if (!ksParseInt(operation.substr(hash + 1), failure.call) || failure.call < 1) return false;
    operation.erase(hash);
  }
  failure.operation = operation;
  failure.com = result == L"com";
  if (!failure.com && !ksParseInt(result, failure.result)) return false;
  std::wstring text;
  std::getline(in, text);
  failure.text = ksTrim(text);
  return true;
}

// Splits at the first '=', so "Name = A = B" gives the value "A = B"; an empty name is refused.
bool splitAssignment(const std::wstring& line, std::wstring& name, std::wstring& value) {
  size_t equals = line.find(L'=');
  if (equals == std::wstring::npos) return false;
  name = ksTrim(line.substr(0, equals));
  value = ksTrim(line.substr(equals + 1));
  return !name.empty();
}

}  // namespace

bool ksReadProject(const std::wstring& text, const std::wstring& path, KsProject& project,
                   std::wstring& error) {
  // The defaults are set before any line is read, so a file line for either path overwrites them
  // through set.
  project = KsProject();
  project.path = path;
  project.attributes.set(L"/dwg/epjfilename", path);
  project.attributes.set(L"/dwg/floor/position/wcs", ksTriple(0, 0, 0));
  std::wistringstream lines(text);
  std::wstring raw, item;  // item: the current list item's path with its index
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::wstring line = ksTrim(raw);
    if (line.empty() || line[0] == L'#') continue;
    // Indentation is taken from the untrimmed line, because the trimmed one has lost it.
    const bool indented = raw[0] == L' ' || raw[0] == L'\t';
    // Only a space ends the keyword.
    std::wstring word = line.substr(0, line.find(L' '));
    std::wstring rest = ksTrim(line.substr(word.size()));
    std::wstring name, value;
    bool ok = true;
    if (indented) {
      ok = !item.empty() && splitAssignment(line, name, value);
      if (ok) project.attributes.set(item + L"/" + name, value);
    } else if (word == L"version") {
      ok = ksParseInt(rest, project.version);
    } else if (word == L"without") {
      if (rest == L"IDrawing")
        project.offersDrawing = false;
      else if (rest == L"IKelvra201011")
        project.offers201011 = false;
      else if (rest == L"calculation")
        project.offersCalculation = false;
      else
        ok = false;
    } else if (word == L"fail") {
      KsFailure failure;
      ok = parseFailure(rest, failure);
      if (ok) project.failures.push_back(failure);
    } else if (word == L"item") {
      ok = !rest.empty() && rest[0] == L'/';
      // The new index is the current count of the list. An item line with no indented attributes
      // adds no path, so the next item line of the same list gets the same index.
      if (ok) item = rest + ksFormat(L"[%d]", project.attributes.count(rest));
    } else if (line[0] == L'/') {
      ok = splitAssignment(line, name, value);
      if (ok) project.attributes.set(name, value);
      // A top-level assignment ends the current item, so indented lines after it are errors. The
      // keyword lines do not end it.
      item.clear();
    } else {
      ok = false;
    }
    if (!ok) {
      error = ksFormat(L"line %d: cannot read \"%s\"", number, line.c_str());
      return false;
    }
  }
  return true;
}

bool ksLoadProject(const std::wstring& path, KsProject& project, std::wstring& error) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) {
    error = L"cannot open the project " + path;
    return false;
  }
  std::string bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
  std::fclose(file);
  // A UTF-8 byte order mark is dropped before decoding.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return ksReadProject(ksFromUtf8(bytes), path, project, error);
}
