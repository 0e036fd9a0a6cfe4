// ticpp::Exception and TICPPTHROW: the one failure type of the wrapper.
#pragma once

#include <exception>
#include <sstream>
#include <string>

namespace ticpp {

class Exception : public std::exception {
 public:
  explicit Exception(const std::string& details);
  const char* what() const noexcept override;

  // The whole message, ending in "<file@line>" of the throwing source.
  std::string m_details;
};

namespace detail {
// "message <file@line>", the file without its folders.
std::string Located(const std::string& message, const char* file, int line);
}  // namespace detail

}  // namespace ticpp

// Throws ticpp::Exception with the message (stream syntax: "a" << 1) and the
// source file and line of the throw.
#define TICPPTHROW(message)                                                                       \
  do {                                                                                            \
    std::ostringstream ticpp_message_;                                                            \
    ticpp_message_ << message;                                                                    \
    throw ::ticpp::Exception(::ticpp::detail::Located(ticpp_message_.str(), __FILE__, __LINE__)); \
  } while (0)
