// CGmNode and CGmColor: the node record and an RGB colour.
#include "CGmNode.h"

#include <stddef.h>
#include <string.h>

namespace {

// The 24 data bytes of a node, as raw storage.
unsigned char *dataBytes(gm_node *n) {
  // Offsets from the record start by offsetof(gm_node, x), so the raw view and the x, y, z fields
  // share the same 24 bytes.
  return reinterpret_cast<unsigned char *>(n) + offsetof(gm_node, x);
}

const unsigned char *dataBytes(const gm_node *n) {
  return reinterpret_cast<const unsigned char *>(n) + offsetof(gm_node, x);
}

}  // namespace

// ---- CGmNode

CGmNode::CGmNode() { memset(static_cast<gm_node *>(this), 0, sizeof(gm_node)); }

// Copies the whole record, kind and attr included, from the given node, which must not be null.
CGmNode &CGmNode::operator=(const gm_node *node) {
  memcpy(static_cast<gm_node *>(this), node, sizeof(gm_node));
  return *this;
}

// These conversions let a CGmNode be passed straight to kernel functions that take a gm_node
// pointer.
CGmNode::operator gm_node *() { return this; }

CGmNode::operator const gm_node *() const { return this; }

short CGmNode::nodeType() const { return kind; }

void CGmNode::setNodeType(short k) { kind = k; }

short CGmNode::gmLinetype() const { return attr; }

void CGmNode::setGmLineType(short a) { attr = a; }

bool CGmNode::getData(CGmPoint &out) const {
  out.set(x, y, z);
  return true;
}

bool CGmNode::getData(CGmVector &out) const {
  out.set(x, y, z);
  return true;
}

bool CGmNode::getData(unsigned char *out) const {
  // out must have room for DataBytes bytes.
  memcpy(out, dataBytes(this), DataBytes);
  return true;
}

void CGmNode::set(short k, short a, const CGmPoint &p) {
  kind = k;
  attr = a;
  x = p.x;
  y = p.y;
  z = p.z;
}

void CGmNode::set(short k, short a, const CGmVector &v) { set(k, a, CGmPoint(v.x, v.y, v.z)); }

// The data bytes are zeroed first, so a shorter payload leaves zeros after it. Over DataBytes is
// cut to DataBytes, and a length of zero or less copies nothing, in which case data is not read.
void CGmNode::set(short k, short a, const unsigned char *data, int len) {
  kind = k;
  attr = a;
  memset(dataBytes(this), 0, DataBytes);
  if (len > DataBytes) len = DataBytes;
  if (len > 0) memcpy(dataBytes(this), data, len);
}

// ---- CGmColor

CGmColor::CGmColor() : m_red(0), m_green(0), m_blue(0) {}

CGmColor::CGmColor(unsigned char r, unsigned char g, unsigned char b)
    : m_red(r), m_green(g), m_blue(b) {}

void CGmColor::set(unsigned char r, unsigned char g, unsigned char b) {
  m_red = r;
  m_green = g;
  m_blue = b;
}

unsigned char CGmColor::red() const { return m_red; }

unsigned char CGmColor::green() const { return m_green; }

unsigned char CGmColor::blue() const { return m_blue; }

void CGmColor::get(unsigned char &r, unsigned char &g, unsigned char &b) const {
  r = m_red;
  g = m_green;
  b = m_blue;
}

// Widens each channel without sign, so 200 stays 200 in the short.
void CGmColor::get(short &r, short &g, short &b) const {
  r = m_red;
  g = m_green;
  b = m_blue;
}
