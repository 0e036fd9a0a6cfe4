// The wrapper objects of the XML trees' nodes and attributes (see
// ticpp_registry.h).
#include "ticpp_registry.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <tinyxml.h>

#include "ticpp.h"

namespace ticpp {
namespace detail {

namespace {

struct State {
  std::mutex lock;
  // The wrappers this registry made, by TinyXML object.
  std::unordered_map<const TiXmlBase*, std::unique_ptr<Base>> made;
  // The caller's own objects, by the TinyXML node they wrap.
  std::unordered_multimap<const TiXmlBase*, Node*> own;
};

// Never destroyed, so that documents that outlive the end of main (static
// ones) still find it.
State& state() {
  static State* s = new State;
  return *s;
}

void ForgetOne(State& s, const TiXmlBase* object) {
  s.made.erase(object);
  auto range = s.own.equal_range(object);
  for (auto it = range.first; it != range.second; ++it) Registry::Detach(it->second);
  s.own.erase(range.first, range.second);
}

// The node (when withSelf), its descendants and their attributes; by an
// explicit stack, as trees can be deep.
void ForgetTree(State& s, TiXmlNode* top, bool withSelf) {
  std::vector<TiXmlNode*> pending;
  for (TiXmlNode* c = top->FirstChild(); c != nullptr; c = c->NextSibling()) pending.push_back(c);
  if (withSelf) pending.push_back(top);
  while (!pending.empty()) {
    TiXmlNode* node = pending.back();
    pending.pop_back();
    if (node != top)
      for (TiXmlNode* c = node->FirstChild(); c != nullptr; c = c->NextSibling())
        pending.push_back(c);
    if (TiXmlElement* element = node->ToElement())
      for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
        ForgetOne(s, a);
    ForgetOne(s, node);
  }
}

}  // namespace

Node* Registry::WrapNode(TiXmlNode* node) {
  if (node == nullptr) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (node->Type() == TiXmlNode::TINYXML_DOCUMENT) {
    // Only a caller's Document makes a document node.
    auto it = s.own.find(node);
    return it == s.own.end() ? nullptr : it->second;
  }
  auto it = s.made.find(node);
  if (it != s.made.end()) return static_cast<Node*>(it->second.get());
  Node* wrapper;
  switch (node->Type()) {
    case TiXmlNode::TINYXML_ELEMENT:
      wrapper = new Element(Wrap{}, node);
      break;
    case TiXmlNode::TINYXML_TEXT:
      wrapper = new Text(Wrap{}, node);
      break;
    case TiXmlNode::TINYXML_DECLARATION:
      wrapper = new Declaration(Wrap{}, node);
      break;
    default:
      wrapper = new Node(node, false);
      break;  // comments, unknown tags
  }
  s.made.emplace(node, std::unique_ptr<Base>(wrapper));
  return wrapper;
}

Attribute* Registry::WrapAttribute(TiXmlAttribute* attribute) {
  if (attribute == nullptr) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  auto it = s.made.find(attribute);
  if (it != s.made.end()) return static_cast<Attribute*>(it->second.get());
  Attribute* wrapper = new Attribute(Wrap{}, attribute);
  s.made.emplace(attribute, std::unique_ptr<Base>(wrapper));
  return wrapper;
}

void Registry::Watch(Node* own) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.own.emplace(own->m_node, own);
}

void Registry::Unwatch(Node* own) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  auto range = s.own.equal_range(own->m_node);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == own) {
      s.own.erase(it);
      return;
    }
  }
}

void Registry::Detach(Node* own) { own->m_node = nullptr; }

void Registry::Forget(TiXmlNode* node) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  ForgetTree(s, node, true);
}

void Registry::ForgetChildren(TiXmlNode* node) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  ForgetTree(s, node, false);
}

void Registry::ForgetAttribute(TiXmlAttribute* attribute) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  ForgetOne(s, attribute);
}

}  // namespace detail
}  // namespace ticpp
