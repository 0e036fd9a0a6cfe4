// ticpp::Element and ticpp::Attribute: elements with typed access to their
// attributes and text.
#pragma once

#include <string>

#include "ticpp_node.h"

class TiXmlAttribute;
class TiXmlElement;

namespace ticpp {

class Attribute : public Base {
 public:
  std::string Name() const;
  std::string Value() const;
  template <class T>
  void GetValue(T* value) const {
    FromString(Value(), value, Describe());
  }
  template <class T>
  void SetValue(const T& value) {
    SetValueText(ToString(value));
  }
  // The attributes after and before this one, in the element's order.
  Attribute* Next(bool throwIfNoAttribute = true) const;
  Attribute* Previous(bool throwIfNoAttribute = true) const;

  TiXmlAttribute* GetTiXmlPointer() const;

 private:
  friend class detail::Registry;
  Attribute(detail::Wrap, TiXmlAttribute* attribute);
  TiXmlAttribute* Pointer() const;
  const TiXmlBase* GetBasePointer() const override;
  std::string Describe() const;
  void SetValueText(const std::string& text);

  TiXmlAttribute* m_attribute;
};

class Element : public Node {
 public:
  Element();
  explicit Element(const std::string& value);
  // An element with a text child.
  template <class T>
  Element(const std::string& value, const T& text) : Element(value) {
    SetText(text);
  }

  Attribute* FirstAttribute(bool throwIfNoAttributes = true) const;
  Attribute* LastAttribute(bool throwIfNoAttributes = true) const;
  bool HasAttribute(const std::string& name) const;

  // The attribute's text; an empty text when it is missing.
  std::string GetAttribute(const std::string& name) const;
  // The attribute converted to T; a missing attribute throws, or leaves the
  // value unchanged when throwIfNotFound is false. A failed conversion
  // always throws.
  template <class T>
  void GetAttribute(const std::string& name, T* value, bool throwIfNotFound = true) const {
    std::string text;
    if (!FindAttribute(name, &text, throwIfNotFound)) return;
    if (!detail::Convert(text, value)) ThrowConversion(text, DescribeAttribute(name));
  }
  std::string GetAttributeOrDefault(const std::string& name, const std::string& defaultValue) const;
  // A missing attribute gives the default; a failed conversion throws.
  template <class T, class D>
  void GetAttributeOrDefault(const std::string& name, T* value, const D& defaultValue) const {
    std::string text;
    if (!FindAttribute(name, &text, false)) {
      *value = T(defaultValue);
      return;
    }
    if (!detail::Convert(text, value)) ThrowConversion(text, DescribeAttribute(name));
  }
  // Adds the attribute at the end, or changes its value in its place.
  template <class T>
  void SetAttribute(const std::string& name, const T& value) {
    SetAttributeText(name, detail::ToText(value));
  }
  void RemoveAttribute(const std::string& name);

  // The text of the element's first child when that is a text node.
  std::string GetText(bool throwIfNotFound = true) const;
  std::string GetTextOrDefault(const std::string& defaultValue) const;
  template <class T>
  void GetText(T* value, bool throwIfNotFound = true) const {
    std::string text;
    if (!FindText(&text, throwIfNotFound)) return;
    if (!detail::Convert(text, value)) ThrowConversion(text, "text of " + Describe());
  }
  template <class T, class D>
  void GetTextOrDefault(T* value, const D& defaultValue) const {
    std::string text;
    if (!FindText(&text, false)) {
      *value = T(defaultValue);
      return;
    }
    if (!detail::Convert(text, value)) ThrowConversion(text, "text of " + Describe());
  }
  // Sets the first text child, or puts a text before the other children.
  template <class T>
  void SetText(const T& value) {
    SetTextValue(detail::ToText(value));
  }

 private:
  friend class detail::Registry;
  Element(detail::Wrap, TiXmlNode* node);
  TiXmlElement* ElementPointer() const;
  bool FindAttribute(const std::string& name, std::string* text, bool throwIfNotFound) const;
  std::string DescribeAttribute(const std::string& name) const;
  void SetAttributeText(const std::string& name, const std::string& text);
  bool FindText(std::string* text, bool throwIfNotFound) const;
  void SetTextValue(const std::string& text);
};

}  // namespace ticpp
