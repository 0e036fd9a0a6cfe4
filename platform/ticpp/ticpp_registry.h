// The wrapper objects of the XML trees' nodes and attributes.
//
// The wrapper answers pointers to wrapper objects (Element*, Attribute*) for
// nodes that TinyXML keeps. The registry makes one such wrapper per TinyXML
// object on first use and keeps it until the object is about to be deleted;
// every operation of the wrapper that makes TinyXML delete nodes or
// attributes calls Forget first. It also knows the caller's own objects
// (documents, and elements or texts the caller made), so that a caller's
// object whose node was deleted by its tree is detached and throws on use
// instead of touching freed memory.
#pragma once

class TiXmlAttribute;
class TiXmlNode;

namespace ticpp {
class Attribute;
class Node;

namespace detail {

class Registry {
 public:
  // The one wrapper of the node (a caller's Document for a document node);
  // NULL for NULL.
  static Node* WrapNode(TiXmlNode* node);
  static Attribute* WrapAttribute(TiXmlAttribute* attribute);

  // A caller's own object that wraps its node.
  static void Watch(Node* own);
  static void Unwatch(Node* own);

  // The node with its subtree, its children only, or one attribute is about
  // to be deleted: their wrappers go, caller's objects are detached.
  static void Forget(TiXmlNode* node);
  static void ForgetChildren(TiXmlNode* node);
  static void ForgetAttribute(TiXmlAttribute* attribute);

  // Cuts a caller's object loose from its deleted node.
  static void Detach(Node* own);
};

}  // namespace detail
}  // namespace ticpp
