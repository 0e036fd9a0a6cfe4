// The add-on's reader of command texts: one XML element with nested
// elements and text. Attributes are read over and dropped, as no command
// text carries data in them.
#pragma once

#include <string>
#include <vector>

struct KsXmlElement {
  std::wstring name;
  std::wstring text;  // the element's own text, entities resolved
  std::vector<KsXmlElement> children;

  const KsXmlElement* child(const std::wstring& childName) const;  // the first of that name
  // The element at a path of child names separated by "/" ("Part/Type/Define").
  const KsXmlElement* find(const std::wstring& path) const;
  // The trimmed text of the element at the path; empty when there is none.
  std::wstring textAt(const std::wstring& path) const;
};

// Reads one element (a declaration and comments around it are skipped);
// false with the reason when the text is not well-formed.
bool ksParseXml(const std::wstring& text, KsXmlElement& root, std::wstring& error);
