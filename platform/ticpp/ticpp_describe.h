// How messages name a node: its kind, its value and where the parser found
// it, such as: element "Varno" (line 1, column 1).
#pragma once

#include <string>

class TiXmlBase;
class TiXmlNode;

namespace ticpp {
namespace detail {

std::string DescribeNode(const TiXmlNode* node);
// " (line R, column C)" for a parsed object, empty for a built one.
std::string DescribePlace(const TiXmlBase* object);

}  // namespace detail
}  // namespace ticpp
