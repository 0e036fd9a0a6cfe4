// ticpp::Element: attributes and text of an element.
#include <tinyxml.h>

#include "ticpp.h"
#include "ticpp_describe.h"
#include "ticpp_registry.h"

namespace ticpp {

using detail::Registry;

Element::Element() : Node(new TiXmlElement(""), true) {}

Element::Element(const std::string& value) : Node(new TiXmlElement(value), true) {}

Element::Element(detail::Wrap, TiXmlNode* node) : Node(node, false) {}

// Pointer() throws when the node has been deleted, so every method here checks that before
// touching the element.
TiXmlElement* Element::ElementPointer() const { return Pointer()->ToElement(); }

namespace {

// A linear walk from the first attribute; names compare exactly, case included, and the first
// match is the answer.
TiXmlAttribute* FindTiXmlAttribute(TiXmlElement* element, const std::string& name) {
  for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
    if (a->NameTStr() == name) return a;
  return nullptr;
}

}  // namespace

// ---- attributes ----

Attribute* Element::FirstAttribute(bool throwIfNoAttributes) const {
  // The wrapper is tested for NULL, which is the case of an element without attributes.
  Attribute* first = Registry::WrapAttribute(ElementPointer()->FirstAttribute());
  if (first == nullptr && throwIfNoAttributes) TICPPTHROW(Describe() << " has no attributes");
  return first;
}

Attribute* Element::LastAttribute(bool throwIfNoAttributes) const {
  Attribute* last = Registry::WrapAttribute(ElementPointer()->LastAttribute());
  if (last == nullptr && throwIfNoAttributes) TICPPTHROW(Describe() << " has no attributes");
  return last;
}

bool Element::HasAttribute(const std::string& name) const {
  return FindTiXmlAttribute(ElementPointer(), name) != nullptr;
}

bool Element::FindAttribute(const std::string& name, std::string* text,
                            bool throwIfNotFound) const {
  const TiXmlAttribute* attribute = FindTiXmlAttribute(ElementPointer(), name);
  if (attribute == nullptr) {
    if (throwIfNotFound) TICPPTHROW("No attribute \"" << name << "\" in " << Describe());
    return false;
  }
  *text = attribute->ValueStr();
  return true;
}

// Such as: attribute "ID" of element "System", followed by the element's place when it has one.
std::string Element::DescribeAttribute(const std::string& name) const {
  return "attribute \"" + name + "\" of " + Describe();
}

std::string Element::GetAttribute(const std::string& name) const {
  std::string text;
  // A missing attribute leaves the text empty.
  FindAttribute(name, &text, false);
  return text;
}

std::string Element::GetAttributeOrDefault(const std::string& name,
                                           const std::string& defaultValue) const {
  std::string text;
  return FindAttribute(name, &text, false) ? text : defaultValue;
}

void Element::SetAttributeText(const std::string& name, const std::string& text) {
  // Checked here, before TinyXML is asked to store a nameless attribute.
  if (name.empty()) TICPPTHROW("An attribute of " << Describe() << " needs a name");
  ElementPointer()->SetAttribute(name, text);
}

void Element::RemoveAttribute(const std::string& name) {
  TiXmlElement* element = ElementPointer();
  TiXmlAttribute* attribute = FindTiXmlAttribute(element, name);
  // A missing name is a quiet no-op.
  if (attribute == nullptr) return;
  // The registry drops the wrapper while the attribute still exists; TinyXML's RemoveAttribute
  // deletes the attribute, after which the pointer would name freed memory.
  Registry::ForgetAttribute(attribute);
  element->RemoveAttribute(name);
}

// ---- text ----

bool Element::FindText(std::string* text, bool throwIfNotFound) const {
  // TinyXML answers the first child's text only when that child is a text node; it answers NULL
  // otherwise, including when there are no children.
  const char* found = ElementPointer()->GetText();
  if (found == nullptr) {
    if (throwIfNotFound) TICPPTHROW("No text in " << Describe());
    return false;
  }
  *text = found;
  return true;
}

std::string Element::GetText(bool throwIfNotFound) const {
  std::string text;
  FindText(&text, throwIfNotFound);
  return text;
}

std::string Element::GetTextOrDefault(const std::string& defaultValue) const {
  std::string text;
  return FindText(&text, false) ? text : defaultValue;
}

void Element::SetTextValue(const std::string& text) {
  TiXmlElement* element = ElementPointer();
  // Three cases: a text first child is reused, an element with no child gets a new text, and any
  // other first child gets a text inserted before it.
  TiXmlNode* first = element->FirstChild();
  if (first != nullptr && first->ToText() != nullptr) {
    // Changed in place, keeping the text node and its position.
    first->SetValue(text);
  } else if (first == nullptr) {
    // LinkEndChild takes ownership of the heap text node.
    element->LinkEndChild(new TiXmlText(text));
  } else {
    // InsertBeforeChild inserts a copy, so a temporary is enough here.
    element->InsertBeforeChild(first, TiXmlText(text));
  }
}

// ---- ticpp::Attribute ----

Attribute::Attribute(detail::Wrap, TiXmlAttribute* attribute) : m_attribute(attribute) {}

// An attribute's wrapper goes with its attribute, so it always has one.
TiXmlAttribute* Attribute::Pointer() const { return m_attribute; }

TiXmlAttribute* Attribute::GetTiXmlPointer() const { return m_attribute; }

const TiXmlBase* Attribute::GetBasePointer() const { return m_attribute; }

std::string Attribute::Describe() const {
  // The place part is empty for an attribute with no parsed position.
  return "attribute \"" + m_attribute->NameTStr() + "\"" + detail::DescribePlace(m_attribute);
}

std::string Attribute::Name() const { return m_attribute->NameTStr(); }

std::string Attribute::Value() const { return m_attribute->ValueStr(); }

void Attribute::SetValueText(const std::string& text) { m_attribute->SetValue(text); }

Attribute* Attribute::Next(bool throwIfNoAttribute) const {
  // After the last attribute TinyXML answers NULL, which the check below treats as no attribute.
  Attribute* next = Registry::WrapAttribute(m_attribute->Next());
  if (next == nullptr && throwIfNoAttribute) TICPPTHROW("No attribute after " << Describe());
  return next;
}

Attribute* Attribute::Previous(bool throwIfNoAttribute) const {
  Attribute* previous = Registry::WrapAttribute(m_attribute->Previous());
  if (previous == nullptr && throwIfNoAttribute) TICPPTHROW("No attribute before " << Describe());
  return previous;
}

}  // namespace ticpp
