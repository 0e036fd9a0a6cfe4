// ticpp::Iterator<T>: walks the child elements or child nodes of a node, or
// the attributes of an element, optionally only those of one name:
//
//   ticpp::Iterator<ticpp::Element> child("System");
//   for (child = child.begin(parent); child != child.end(); child++) ...
#pragma once

#include <string>

#include "ticpp_element.h"

namespace ticpp {

namespace detail {

inline Element* IterateFirst(const Node* parent, const std::string& value, Element*) {
  return value.empty() ? parent->FirstChildElement(false) : parent->FirstChildElement(value, false);
}
inline Element* IterateNext(const Element* at, const std::string& value) {
  return value.empty() ? at->NextSiblingElement(false) : at->NextSiblingElement(value, false);
}
inline Node* IterateFirst(const Node* parent, const std::string& value, Node*) {
  return value.empty() ? parent->FirstChild(false) : parent->FirstChild(value, false);
}
inline Node* IterateNext(const Node* at, const std::string& value) {
  return value.empty() ? at->NextSibling(false) : at->NextSibling(value, false);
}
inline Attribute* SkipToName(Attribute* at, const std::string& name) {
  while (at != nullptr && !name.empty() && at->Name() != name) at = at->Next(false);
  return at;
}
inline Attribute* IterateFirst(const Node* parent, const std::string& value, Attribute*) {
  return SkipToName(parent->ToElement()->FirstAttribute(false), value);
}
inline Attribute* IterateNext(const Attribute* at, const std::string& value) {
  return SkipToName(at->Next(false), value);
}

}  // namespace detail

template <class T>
class Iterator {
 public:
  // value: the element name, node value or attribute name to visit; empty
  // for all.
  explicit Iterator(const std::string& value = std::string()) : m_p(nullptr), m_value(value) {}
  Iterator(T* at, const std::string& value = std::string()) : m_p(at), m_value(value) {}

  // The first child (attribute) of the parent that the iterator visits;
  // NULL when there is none.
  T* begin(const Node* parent) const {
    if (parent == nullptr) TICPPTHROW("Iterator: no parent node to walk");
    return detail::IterateFirst(parent, m_value, static_cast<T*>(nullptr));
  }
  T* end() const { return nullptr; }

  Iterator& operator=(T* at) {
    m_p = at;
    return *this;
  }
  Iterator& operator++() {
    if (m_p == nullptr) TICPPTHROW("Iterator: stepped past the end");
    m_p = detail::IterateNext(m_p, m_value);
    return *this;
  }
  Iterator operator++(int) {
    Iterator before(*this);
    ++*this;
    return before;
  }

  T* Get() const { return m_p; }
  T* operator->() const {
    if (m_p == nullptr) TICPPTHROW("Iterator: used past the end");
    return m_p;
  }
  T& operator*() const { return *operator->(); }

  bool operator==(const Iterator& other) const { return m_p == other.m_p; }
  bool operator!=(const Iterator& other) const { return m_p != other.m_p; }
  bool operator==(const T* at) const { return m_p == at; }
  bool operator!=(const T* at) const { return m_p != at; }

 private:
  T* m_p;
  std::string m_value;
};

}  // namespace ticpp
