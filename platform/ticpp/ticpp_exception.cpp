// ticpp::Exception and the place of a throw in its message.
#include "ticpp_exception.h"

#include <cstring>

namespace ticpp {

Exception::Exception(const std::string& details) : m_details(details) {}

const char* Exception::what() const noexcept { return m_details.c_str(); }

namespace detail {

std::string Located(const std::string& message, const char* file, int line) {
  const char* name = file;
  for (const char* p = file; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return message + " <" + name + "@" + std::to_string(line) + ">";
}

}  // namespace detail
}  // namespace ticpp
