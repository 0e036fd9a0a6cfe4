// ticpp::Node: a node of an XML tree (document, element, text, declaration,
// comment), its navigation, and the linking and removal of children.
#pragma once

#include <iosfwd>
#include <string>

#include "ticpp_base.h"

class TiXmlNode;

namespace ticpp {

class Document;
class Element;
class Text;
class Declaration;

class Node : public Base {
 public:
  ~Node() override;

  // The node's value: an element's name, a text's text, a document's name.
  std::string Value() const;
  template <class T>
  void GetValue(T* value) const {
    FromString(Value(), value, Describe());
  }
  template <class T>
  void SetValue(const T& value) {
    SetValueText(ToString(value));
  }

  // TiXmlNode::NodeType of the node.
  int Type() const;
  bool NoChildren() const;
  // Deletes every child.
  void Clear();

  // Look-ups answer NULL instead of throwing when the bool is false. The
  // forms by value take a const char* too: a string literal would otherwise
  // choose the bool form.
  Node* Parent(bool throwIfNoParent = true) const;
  Node* FirstChild(bool throwIfNoChildren = true) const;
  Node* FirstChild(const std::string& value, bool throwIfNoChildren = true) const;
  Node* FirstChild(const char* value, bool throwIfNoChildren = true) const;
  Node* NextSibling(bool throwIfNoSiblings = true) const;
  Node* NextSibling(const std::string& value, bool throwIfNoSiblings = true) const;
  Node* NextSibling(const char* value, bool throwIfNoSiblings = true) const;
  Element* FirstChildElement(bool throwIfNoChildren = true) const;
  Element* FirstChildElement(const std::string& value, bool throwIfNoChildren = true) const;
  Element* FirstChildElement(const char* value, bool throwIfNoChildren = true) const;
  Element* NextSiblingElement(bool throwIfNoSiblings = true) const;
  Element* NextSiblingElement(const std::string& value, bool throwIfNoSiblings = true) const;
  Element* NextSiblingElement(const char* value, bool throwIfNoSiblings = true) const;

  // Appends a copy of the node (and its subtree) as the last child; answers
  // the copy. A document cannot be added.
  Node* InsertEndChild(const Node& addThis);
  // Appends the node itself as the last child; the tree takes its TinyXML
  // node over. The node must not have a parent, must not be a document and
  // must not hold this node. Answers the tree's wrapper of it.
  Node* LinkEndChild(Node* childNode);
  // Deletes a child of this node with its subtree.
  void RemoveChild(Node* removeThis);

  Document* GetDocument(bool throwIfNoDocument = true) const;
  // This node as its kind; throws when it is of another kind.
  Element* ToElement() const;
  Text* ToText() const;
  Declaration* ToDeclaration() const;
  Document* ToDocument() const;

  TiXmlNode* GetTiXmlPointer() const;

 protected:
  // A wrapper of a node of a tree (owned by the wrapper's registry), or, with
  // callerOwned, the caller's own object that owns a node of its own.
  Node(TiXmlNode* node, bool callerOwned);
  // Throws when the node has been deleted.
  TiXmlNode* Pointer() const;
  const TiXmlBase* GetBasePointer() const override;
  // The node's kind, value and place, for messages.
  std::string Describe() const;
  // A caller's own object: its node replaced by another one that it owns.
  void Replace(TiXmlNode* node);

 private:
  friend class detail::Registry;

  void SetValueText(const std::string& text);
  // The wrapper of the node found, or NULL; a missing node throws, when
  // asked, "<what> "<value>" <relation> <this node>".
  Node* Found(TiXmlNode* found, bool throwIfMissing, const char* what, const char* value,
              const char* relation) const;
  Element* ChildElement(const char* value, bool throwIfNoChildren) const;
  Element* SiblingElement(const char* value, bool throwIfNoSiblings) const;
  Node* Child(const char* value, bool throwIfNoChildren) const;
  Node* Sibling(const char* value, bool throwIfNoSiblings) const;

  TiXmlNode* m_node;
  bool m_callerOwned;
};

// The node as one line: no indentation, no line breaks.
std::ostream& operator<<(std::ostream& out, const Node& node);

}  // namespace ticpp
