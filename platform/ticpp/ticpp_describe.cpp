// How messages name a node (see ticpp_describe.h).
#include "ticpp_describe.h"

#include <tinyxml.h>

namespace ticpp {
namespace detail {

namespace {

const char* KindName(int type) {
  switch (type) {
    case TiXmlNode::TINYXML_DOCUMENT:
      return "document";
    case TiXmlNode::TINYXML_ELEMENT:
      return "element";
    case TiXmlNode::TINYXML_COMMENT:
      return "comment";
    case TiXmlNode::TINYXML_TEXT:
      return "text";
    case TiXmlNode::TINYXML_DECLARATION:
      return "declaration";
    default:
      return "node";
  }
}

}  // namespace

std::string DescribePlace(const TiXmlBase* object) {
  if (object == nullptr || object->Row() <= 0) return std::string();
  return " (line " + std::to_string(object->Row()) + ", column " +
         std::to_string(object->Column()) + ")";
}

std::string DescribeNode(const TiXmlNode* node) {
  if (node == nullptr) return "deleted node";
  std::string value = node->ValueStr();
  // Long texts are cut so that a message stays one readable line.
  if (value.size() > 40) value = value.substr(0, 37) + "...";
  return std::string(KindName(node->Type())) + " \"" + value + "\"" + DescribePlace(node);
}

}  // namespace detail
}  // namespace ticpp
