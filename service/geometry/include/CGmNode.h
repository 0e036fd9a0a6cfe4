// CGmNode and CGmColor: the kernel's node record and an RGB colour as
// exported value classes.
//
// Contract
// - A CGmNode is exactly a gm_node (28 bytes, 4-byte packing; gm_types.h):
//   kind at 0, attribute at 2 (the line type of drawing nodes), 24 data bytes
//   at 4 read as x, y, z or as raw bytes. It derives from gm_node and converts
//   to a gm_node pointer that is the object itself. A new node is 28 zero
//   bytes.
// - set with raw data zeroes the 24 data bytes, then copies at most 24 of
//   the given ones (nothing for a length of 0 or less).
// - A CGmColor is three bytes: red, green, blue, in this order; the 16-bit
//   get widens them without sign (0 to 255).
// - The getData forms always answer true. Nothing allocates or fails.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)

class KZS_API CGmNode : public gm_node {
 public:
  enum { DataBytes = 24 };

  CGmNode();
  CGmNode(const CGmNode &other) = default;
  CGmNode &operator=(const CGmNode &other) = default;
  CGmNode &operator=(const gm_node *node);

  operator gm_node *();
  operator const gm_node *() const;

  short nodeType() const;
  void setNodeType(short kind);
  short gmLinetype() const;
  void setGmLineType(short attr);

  bool getData(CGmPoint &out) const;
  bool getData(CGmVector &out) const;
  bool getData(unsigned char *out) const;  // 24 bytes
  void set(short kind, short attr, const CGmPoint &p);
  void set(short kind, short attr, const CGmVector &v);
  void set(short kind, short attr, const unsigned char *data, int len);
};

#pragma pack(pop)

#pragma pack(push, 1)

class KZS_API CGmColor {
 public:
  CGmColor();  // black
  CGmColor(unsigned char r, unsigned char g, unsigned char b);
  CGmColor(const CGmColor &other) = default;
  CGmColor &operator=(const CGmColor &other) = default;

  void set(unsigned char r, unsigned char g, unsigned char b);
  unsigned char red() const;
  unsigned char green() const;
  unsigned char blue() const;
  void get(unsigned char &r, unsigned char &g, unsigned char &b) const;
  void get(short &r, short &g, short &b) const;

 private:
  unsigned char m_red;
  unsigned char m_green;
  unsigned char m_blue;
};

#pragma pack(pop)

static_assert(sizeof(CGmNode) == sizeof(gm_node), "CGmNode is a gm_node");
static_assert(offsetof(CGmNode, attr) == 2 && offsetof(CGmNode, x) == 4, "CGmNode fields");
static_assert(sizeof(CGmColor) == 3, "CGmColor is three bytes");
