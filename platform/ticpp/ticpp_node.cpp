// ticpp::Node: navigation, linking and removal of children.
#include <ostream>

#include <tinyxml.h>

#include "ticpp.h"
#include "ticpp_describe.h"
#include "ticpp_registry.h"

namespace ticpp {

using detail::Registry;

// A caller-owned node is registered, so the registry can cut it loose (set its node to null) when
// its tree deletes that node.
Node::Node(TiXmlNode* node, bool callerOwned) : m_node(node), m_callerOwned(callerOwned) {
  if (m_callerOwned) Registry::Watch(this);
}

// Wrappers the registry made are owned by the registry and never delete their TinyXML node.
Node::~Node() {
  if (!m_callerOwned) return;
  // Unwatch comes first, so the Forget below does not try to detach this object while it is being
  // destroyed.
  Registry::Unwatch(this);
  // A node that was linked into a tree belongs to that tree.
  if (m_node != nullptr && m_node->Parent() == nullptr) {
    // Forget runs before delete, so the wrappers of the subtree and its attributes go, and other
    // caller objects on those nodes are detached.
    Registry::Forget(m_node);
    delete m_node;
  }
}

void Node::Replace(TiXmlNode* node) {
  // The registry keys caller objects by their node, so the old entry is removed before m_node
  // changes and a new one is added afterwards.
  Registry::Unwatch(this);
  if (m_node != nullptr) {
    Registry::Forget(m_node);
    delete m_node;
  }
  m_node = node;
  Registry::Watch(this);
}

TiXmlNode* Node::Pointer() const {
  // m_node is null once the registry has detached this object. Every accessor goes through here,
  // so use after the tree deleted the node throws.
  if (m_node == nullptr) TICPPTHROW("The XML node of this object has been deleted with its tree");
  return m_node;
}

const TiXmlBase* Node::GetBasePointer() const { return Pointer(); }

TiXmlNode* Node::GetTiXmlPointer() const { return Pointer(); }

std::string Node::Describe() const { return detail::DescribeNode(m_node); }

std::string Node::Value() const { return Pointer()->ValueStr(); }

void Node::SetValueText(const std::string& text) { Pointer()->SetValue(text); }

int Node::Type() const { return Pointer()->Type(); }

bool Node::NoChildren() const { return Pointer()->NoChildren(); }

void Node::Clear() {
  TiXmlNode* node = Pointer();
  // The children's wrappers are dropped before TinyXML deletes the children, so no wrapper
  // outlives its node.
  Registry::ForgetChildren(node);
  node->Clear();
}

Node* Node::Parent(bool throwIfNoParent) const {
  // For a document parent, WrapNode yields the caller's Document only if one is watched; otherwise
  // the result is null as if there were no parent.
  Node* parent = Registry::WrapNode(Pointer()->Parent());
  if (parent == nullptr && throwIfNoParent) TICPPTHROW(Describe() << " has no parent");
  return parent;
}

// ---- children and siblings; a NULL value means any ----

Node* Node::Found(TiXmlNode* found, bool throwIfMissing, const char* what, const char* value,
                  const char* relation) const {
  // With a value the message reads, for example, No child element "Radiator" in element "Varno".
  // Without one, the quoted part is left out.
  if (found == nullptr && throwIfMissing) {
    if (value) TICPPTHROW(what << " \"" << value << "\" " << relation << " " << Describe());
    TICPPTHROW(what << " " << relation << " " << Describe());
  }
  return Registry::WrapNode(found);
}

// A null value asks for the first child of any value; otherwise TinyXML's lookup by value is used.
Node* Node::Child(const char* value, bool throwIfNoChildren) const {
  TiXmlNode* node = Pointer();
  return Found(value ? node->FirstChild(value) : node->FirstChild(), throwIfNoChildren,
               "No child node", value, "in");
}

Node* Node::Sibling(const char* value, bool throwIfNoSiblings) const {
  TiXmlNode* node = Pointer();
  return Found(value ? node->NextSibling(value) : node->NextSibling(), throwIfNoSiblings,
               "No sibling node", value, "after");
}

Element* Node::ChildElement(const char* value, bool throwIfNoChildren) const {
  TiXmlNode* node = Pointer();
  return static_cast<Element*>(
      Found(value ? node->FirstChildElement(value) : node->FirstChildElement(), throwIfNoChildren,
            "No child element", value, "in"));
}

Element* Node::SiblingElement(const char* value, bool throwIfNoSiblings) const {
  TiXmlNode* node = Pointer();
  return static_cast<Element*>(
      Found(value ? node->NextSiblingElement(value) : node->NextSiblingElement(), throwIfNoSiblings,
            "No sibling element", value, "after"));
}

Node* Node::FirstChild(bool throwIfNoChildren) const { return Child(nullptr, throwIfNoChildren); }
Node* Node::FirstChild(const std::string& value, bool throwIfNoChildren) const {
  return Child(value.c_str(), throwIfNoChildren);
}
// A null pointer becomes an empty value here, not "any"; only the overloads without a value ask
// for any child.
Node* Node::FirstChild(const char* value, bool throwIfNoChildren) const {
  return Child(value ? value : "", throwIfNoChildren);
}
Node* Node::NextSibling(bool throwIfNoSiblings) const {
  return Sibling(nullptr, throwIfNoSiblings);
}
Node* Node::NextSibling(const std::string& value, bool throwIfNoSiblings) const {
  return Sibling(value.c_str(), throwIfNoSiblings);
}
Node* Node::NextSibling(const char* value, bool throwIfNoSiblings) const {
  return Sibling(value ? value : "", throwIfNoSiblings);
}
Element* Node::FirstChildElement(bool throwIfNoChildren) const {
  return ChildElement(nullptr, throwIfNoChildren);
}
Element* Node::FirstChildElement(const std::string& value, bool throwIfNoChildren) const {
  return ChildElement(value.c_str(), throwIfNoChildren);
}
Element* Node::FirstChildElement(const char* value, bool throwIfNoChildren) const {
  return ChildElement(value ? value : "", throwIfNoChildren);
}
Element* Node::NextSiblingElement(bool throwIfNoSiblings) const {
  return SiblingElement(nullptr, throwIfNoSiblings);
}
Element* Node::NextSiblingElement(const std::string& value, bool throwIfNoSiblings) const {
  return SiblingElement(value.c_str(), throwIfNoSiblings);
}
Element* Node::NextSiblingElement(const char* value, bool throwIfNoSiblings) const {
  return SiblingElement(value ? value : "", throwIfNoSiblings);
}

// ---- adding and removing children ----

Node* Node::InsertEndChild(const Node& addThis) {
  // TinyXML inserts a copy of addThis. The returned wrapper is that copy's, and addThis keeps its
  // own node.
  TiXmlNode* node = Pointer();
  const TiXmlNode* add = addThis.Pointer();
  if (add->Type() == TiXmlNode::TINYXML_DOCUMENT)
    TICPPTHROW("A document cannot be added to " << Describe());
  TiXmlNode* copy = node->InsertEndChild(*add);
  // A null copy means TinyXML refused the insert.
  if (copy == nullptr) TICPPTHROW("Could not add " << addThis.Describe() << " to " << Describe());
  return Registry::WrapNode(copy);
}

// Unlike InsertEndChild, this moves the child's own node into the tree. The child must be no
// document, have no parent, and not be this node or one of its ancestors.
Node* Node::LinkEndChild(Node* childNode) {
  TiXmlNode* node = Pointer();
  if (childNode == nullptr) TICPPTHROW("No node given to link to " << Describe());
  TiXmlNode* child = childNode->Pointer();
  if (child->Type() == TiXmlNode::TINYXML_DOCUMENT)
    TICPPTHROW("A document cannot be linked to " << Describe());
  if (child->Parent() != nullptr)
    TICPPTHROW(childNode->Describe()
               << " already has a parent and cannot be linked to " << Describe());
  // Linking a node below itself would make a loop.
  for (const TiXmlNode* up = node; up != nullptr; up = up->Parent())
    if (up == child) TICPPTHROW(childNode->Describe() << " cannot be linked below itself");
  // After linking, the child's node has a parent, so a caller-owned childNode's destructor leaves
  // it to the tree.
  node->LinkEndChild(child);
  return Registry::WrapNode(child);
}

void Node::RemoveChild(Node* removeThis) {
  TiXmlNode* node = Pointer();
  if (removeThis == nullptr) TICPPTHROW("No node given to remove from " << Describe());
  TiXmlNode* child = removeThis->Pointer();
  if (child->Parent() != node)
    TICPPTHROW(removeThis->Describe() << " is not a child of " << Describe());
  // removeThis may be one of the wrappers that go here.
  Registry::Forget(child);
  // TinyXML deletes the child here, which is why Forget runs before this call.
  node->RemoveChild(child);
}

// ---- kinds ----

Document* Node::GetDocument(bool throwIfNoDocument) const {
  // This is null both when the node is in no document and when its document node has no watched
  // caller Document.
  Node* document = Registry::WrapNode(Pointer()->GetDocument());
  if (document == nullptr && throwIfNoDocument) TICPPTHROW(Describe() << " is in no document");
  return static_cast<Document*>(document);
}

Element* Node::ToElement() const {
  // Both the wrapper's C++ type and the TinyXML kind must agree. The registry wraps comments and
  // unknown tags as plain Node, so those fail here.
  Element* element = dynamic_cast<Element*>(const_cast<Node*>(this));
  if (element == nullptr || Pointer()->ToElement() == nullptr)
    TICPPTHROW(Describe() << " is not an element");
  return element;
}

Text* Node::ToText() const {
  Text* text = dynamic_cast<Text*>(const_cast<Node*>(this));
  if (text == nullptr || Pointer()->ToText() == nullptr) TICPPTHROW(Describe() << " is not a text");
  return text;
}

Declaration* Node::ToDeclaration() const {
  Declaration* declaration = dynamic_cast<Declaration*>(const_cast<Node*>(this));
  if (declaration == nullptr || Pointer()->ToDeclaration() == nullptr)
    TICPPTHROW(Describe() << " is not a declaration");
  return declaration;
}

Document* Node::ToDocument() const {
  Document* document = dynamic_cast<Document*>(const_cast<Node*>(this));
  if (document == nullptr || Pointer()->ToDocument() == nullptr)
    TICPPTHROW(Describe() << " is not a document");
  return document;
}

// ---- printing ----

std::ostream& operator<<(std::ostream& out, const Node& node) {
  TiXmlPrinter printer;
  // Stream printing gives one line with no indentation, unlike SaveFile.
  printer.SetStreamPrinting();
  node.GetTiXmlPointer()->Accept(&printer);
  return out << printer.Str();
}

}  // namespace ticpp
