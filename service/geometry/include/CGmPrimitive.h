// Drawing element classes: single drawing elements with their parameters,
// offered as values to programs that load the library.
//
// Contract
// - Byte layouts (1-byte packing, no padding anywhere; programs that load the
//   library rely on them): every class begins with the 16-bit line type of
//   CGmPrimitive and appends its fields in the order declared below. P is the
//   size of a pointer (4 or 8):
//     CGmPrimitive        2   line type
//     CGmPolyline         2 + 8 + P   CGmPointArray
//     CGmCircle           58   centre, normal, radius
//     CGmRing             66   the circle's fields, width
//     CGmArc              90   centre, x direction, normal, radius, angle
//     CGmRingArc          98   the arc's fields, width
//     CGmEllipse          106  centre, x direction, normal, x radius,
//                              y radius, start angle, end angle
//     CGmText             87 + 2P  base point, text direction, height
//                              direction, colour (3 bytes), height, alignment
//                              flags (16-bit), font family, text
//     CGmAttribute        105 + 3P the text's fields, tag (9 UTF-16 units in
//                              place), prompt
//     CGmConnectionPoint  102  point, direction, normal, id, type id, three
//                              dimensions
// - Defaults: line type 1; normals (0, 0, 1); x and text directions (1, 0, 0);
//   height direction (0, 1, 0); radii, widths and heights 1.0 except the
//   ellipse's y radius 0.5; arc angle 3.141592653589793; ellipse angles 0 to
//   6.283185307179586; everything else zero, empty or absent.
// - reset restores the defaults and line type 1, except CGmText and
//   CGmAttribute, whose reset keeps the line type.
// - Getters return copies; setters store values as given (nothing is
//   normalised). Angles are radians. area and perimeter use the full-precision
//   constants 3.141592653589793 and 6.283185307179586.
// - Ownership: CGmPolyline owns its point list; CGmText owns its font family
//   and text, CGmAttribute also its prompt. Each string is its own heap
//   buffer, absent (null) when empty; the string getters answer an empty
//   string then, never null. Copies get their own buffers. setTag keeps at
//   most 8 characters. A string that cannot be allocated is left absent.
// - No virtual operations; nothing throws.
#pragma once

#include <wchar.h>

#include "CGmNode.h"
#include "CGmPoint.h"
#include "CGmPointArray.h"
#include "KelvZanExport.h"

#pragma pack(push, 1)

class KZS_API CGmPrimitive {
 public:
  CGmPrimitive();
  CGmPrimitive(const CGmPrimitive &other) = default;
  CGmPrimitive &operator=(const CGmPrimitive &other) = default;  // the line type

  void reset();
  short gmLinetype() const;
  void setGmLinetype(short lineType);

 private:
  short m_lineType;
};

class KZS_API CGmPolyline : public CGmPrimitive {
 public:
  CGmPolyline();
  CGmPolyline(const CGmPolyline &other) = default;
  CGmPolyline &operator=(const CGmPolyline &other) = default;
  ~CGmPolyline();

  void reset();
  // out is emptied, then receives the points.
  bool getPoints(CGmPointArray &out) const;
  // The own points are emptied, then the given ones appended.
  bool setPoints(const CGmPointArray &points);
  CGmPointArray *pts();

 private:
  CGmPointArray m_points;
};

class KZS_API CGmCircle : public CGmPrimitive {
 public:
  CGmCircle();
  CGmCircle(const CGmCircle &other) = default;
  CGmCircle &operator=(const CGmCircle &other) = default;

  void reset();
  CGmPoint centerPt() const;
  void setCenterPt(const CGmPoint &p);
  CGmVector normal() const;
  void setNormal(const CGmVector &n);
  double radius() const;
  void setRadius(double r);
  double area() const;
  double perimeter() const;

 private:
  CGmPoint m_centre;
  CGmVector m_normal;
  double m_radius;
};

class KZS_API CGmRing : public CGmCircle {
 public:
  CGmRing();
  CGmRing(const CGmRing &other) = default;
  CGmRing &operator=(const CGmRing &other) = default;

  void reset();
  double width() const;
  void setWidth(double w);

 private:
  double m_width;
};

class KZS_API CGmArc : public CGmPrimitive {
 public:
  CGmArc();
  CGmArc(const CGmArc &other) = default;
  CGmArc &operator=(const CGmArc &other) = default;

  void reset();
  CGmPoint centerPt() const;
  void setCenterPt(const CGmPoint &p);
  CGmVector xDirection() const;
  void setXDirection(const CGmVector &v);
  CGmVector normal() const;
  void setNormal(const CGmVector &n);
  CGmVector yDirection() const;  // normalised normal x x direction
  double radius() const;
  void setRadius(double r);
  double angle() const;
  void setAngle(double a);

 private:
  CGmPoint m_centre;
  CGmVector m_xDirection;
  CGmVector m_normal;
  double m_radius;
  double m_angle;
};

class KZS_API CGmRingArc : public CGmArc {
 public:
  CGmRingArc();
  CGmRingArc(const CGmRingArc &other) = default;
  CGmRingArc &operator=(const CGmRingArc &other) = default;

  void reset();
  double width() const;
  void setWidth(double w);

 private:
  double m_width;
};

class KZS_API CGmEllipse : public CGmPrimitive {
 public:
  CGmEllipse();
  CGmEllipse(const CGmEllipse &other) = default;
  CGmEllipse &operator=(const CGmEllipse &other) = default;

  void reset();
  CGmPoint centerPt() const;
  void setCenterPt(const CGmPoint &p);
  CGmVector xDirection() const;
  void setXDirection(const CGmVector &v);
  CGmVector normal() const;
  void setNormal(const CGmVector &n);
  CGmVector yDirection() const;  // normalised normal x x direction
  double xRadius() const;
  void setXRadius(double r);
  double yRadius() const;
  void setYRadius(double r);
  double startAngle() const;
  void setStartAngle(double a);
  double endAngle() const;
  void setEndAngle(double a);

 private:
  CGmPoint m_centre;
  CGmVector m_xDirection;
  CGmVector m_normal;
  double m_xRadius;
  double m_yRadius;
  double m_startAngle;
  double m_endAngle;
};

class KZS_API CGmText : public CGmPrimitive {
 public:
  CGmText();
  CGmText(const CGmText &other);
  CGmText &operator=(const CGmText &other);
  ~CGmText();

  void reset();  // keeps the line type
  CGmPoint basePt() const;
  void setBasePt(const CGmPoint &p);
  CGmVector textDirection() const;
  void setTextDirection(const CGmVector &v);
  CGmVector heightDirection() const;
  void setHeightDirection(const CGmVector &v);
  CGmVector normal() const;  // normalised text direction x height direction
  double textHeight() const;
  void setTextHeight(double h);
  short alignFlags() const;
  void setAlignFlags(short flags);
  CGmColor textColor() const;
  void setTextColor(const CGmColor &c);
  const wchar_t *fontFamily() const;
  void setFontFamily(const wchar_t *family);
  const wchar_t *text() const;
  void setText(const wchar_t *text);

 private:
  CGmPoint m_base;
  CGmVector m_textDirection;
  CGmVector m_heightDirection;
  CGmColor m_colour;
  double m_height;
  short m_alignFlags;
  wchar_t *m_fontFamily;
  wchar_t *m_text;
};

class KZS_API CGmAttribute : public CGmText {
 public:
  enum { TagChars = 8 };

  CGmAttribute();
  CGmAttribute(const CGmAttribute &other);
  CGmAttribute &operator=(const CGmAttribute &other);
  ~CGmAttribute();

  void reset();  // keeps the line type
  // The tag in place. It lies at an odd byte offset in the packed layout: read
  // it with code that does not assume 2-byte alignment.
  const wchar_t *tag() const;
  void setTag(const wchar_t *tag);
  const wchar_t *prompt() const;
  void setPrompt(const wchar_t *prompt);

 private:
  // (TagChars + 1) UTF-16 units, kept as bytes: the packed layout does not
  // align them.
  unsigned char m_tag[(TagChars + 1) * 2];
  wchar_t *m_prompt;
};

class KZS_API CGmConnectionPoint : public CGmPrimitive {
 public:
  CGmConnectionPoint();
  CGmConnectionPoint(const CGmConnectionPoint &other) = default;
  CGmConnectionPoint &operator=(const CGmConnectionPoint &other) = default;

  void reset();
  CGmPoint pt() const;
  void setPt(const CGmPoint &p);
  CGmVector direction() const;
  void setDirection(const CGmVector &v);
  CGmVector normal() const;
  void setNormal(const CGmVector &n);
  short id() const;
  void setId(short id);
  short typeId() const;
  void setTypeId(short typeId);
  void getDimensions(double &a, double &b, double &c) const;
  void setDimensions(double a, double b, double c);

 private:
  CGmPoint m_point;
  CGmVector m_direction;
  CGmVector m_normal;
  short m_id;
  short m_typeId;
  double m_dimensions[3];
};

#pragma pack(pop)

static_assert(sizeof(CGmPrimitive) == 2, "CGmPrimitive: the line type");
static_assert(sizeof(CGmPolyline) == 2 + 8 + sizeof(void *), "CGmPolyline layout");
static_assert(sizeof(CGmCircle) == 58, "CGmCircle layout");
static_assert(sizeof(CGmRing) == 66, "CGmRing layout");
static_assert(sizeof(CGmArc) == 90, "CGmArc layout");
static_assert(sizeof(CGmRingArc) == 98, "CGmRingArc layout");
static_assert(sizeof(CGmEllipse) == 106, "CGmEllipse layout");
static_assert(sizeof(CGmText) == 87 + 2 * sizeof(void *), "CGmText layout");
static_assert(sizeof(CGmAttribute) == 105 + 3 * sizeof(void *), "CGmAttribute layout");
static_assert(sizeof(CGmConnectionPoint) == 102, "CGmConnectionPoint layout");
