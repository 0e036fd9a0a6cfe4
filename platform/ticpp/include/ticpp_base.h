// ticpp::Base: what every wrapped XML object has (its place in the parsed
// text), and the text conversions of the typed reads and writes.
#pragma once

#include <sstream>
#include <string>
#include <type_traits>

#include "ticpp_exception.h"

class TiXmlBase;

namespace ticpp {

namespace detail {

// Reads a value of type T from the start of the text as a stream extraction
// does; false (value unchanged) when none can be read, when it is out of
// range, or when the text is negative and T unsigned.
template <class T>
bool Convert(const std::string& text, T* value) {
  if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>) {
    // A stream would wrap "-1" around to the type's maximum.
    std::string::size_type first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '-') return false;
  }
  std::istringstream in(text);
  T read{};
  in >> read;
  if (in.fail()) return false;
  *value = read;
  return true;
}

// A text is taken whole, blanks included.
inline bool Convert(const std::string& text, std::string* value) {
  *value = text;
  return true;
}

template <class T>
std::string ToText(const T& value) {
  std::ostringstream out;
  out << value;
  if (out.fail()) TICPPTHROW("Could not convert value to text");
  return out.str();
}

inline std::string ToText(const std::string& value) { return value; }

// Marks the constructors by which the wrapper wraps a node of a tree.
struct Wrap {};
class Registry;

}  // namespace detail

class Base {
 public:
  virtual ~Base() = default;
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  // Where the parser found the object: row and column from 1; 0 for an
  // object built in memory.
  int Row() const;
  int Column() const;

  template <class T>
  static std::string ToString(const T& value) {
    return detail::ToText(value);
  }
  // Throws naming the text and, when given, what held it.
  template <class T>
  static void FromString(const std::string& text, T* value,
                         const std::string& holder = std::string()) {
    if (!detail::Convert(text, value)) ThrowConversion(text, holder);
  }

 protected:
  Base() = default;
  // The TinyXML object; throws when it has been deleted.
  virtual const TiXmlBase* GetBasePointer() const = 0;
  // "Could not convert ..." naming the text and, when given, what held it.
  [[noreturn]] static void ThrowConversion(const std::string& text, const std::string& holder);
};

}  // namespace ticpp
