// CGmPolyArea and CGmPolyAreaArray: plan areas (a border point list with any
// number of hole point lists) and owning lists of them, with the Boolean
// operations of the polygon-area engine and the triangle face model.
//
// Contract
// - Plan geometry: only x and y take part. Callers may give borders and
//   holes in either orientation; areas that come out of a Boolean operation
//   or a normalisation have counter-clockwise borders and clockwise holes,
//   cleaned of near-duplicate and collinear points, with z = 0 at computed
//   crossings. Two paths pass the first operand through: a difference whose
//   boxes lie apart stores an exact copy of it, and a difference whose
//   borders do not meet stores it as loaded (cleaned, caller's orientation).
// - Every building operation (createFrom, intersectionOf, unionOf,
//   differenceOf) first empties the array it is called on, then fills it; the
//   operands are never changed and may not be the array itself. It answers a
//   retValue: retOk (the array holds the result, possibly nothing),
//   retDegenerate (an operand or a contour needed on the way has fewer than
//   three usable points, or the operands do not resolve into areas),
//   retFailed (memory exhausted or a contour walk did not finish); after a
//   failure the array holds what was stored before it.
// - Flags word of the point-list and area operations: bit 0x100 makes
//   operands whose boxes lie apart give nothing, and a union of operands
//   that lie apart give no area. The int of the other operations is unused.
// - Growth: the area table grows by 100 slots; when it cannot grow the array
//   is emptied and the append answers false. Indices out of range read the
//   shared empty area (never write to it).
// - The triangle model: polyface triangles (nodes 2001, 2002, 2003) with the
//   caller's attribute at height z, counter-clockwise, except a border that
//   is itself a triangle, which keeps the caller's order.
// - Nothing throws.
#pragma once

#include "CGmPointArray.h"
#include "KelvZanExport.h"
#include "gm_types.h"

class CGmModel;

#pragma pack(push, 4)

class KZS_API CGmPolyArea {
 public:
  CGmPolyArea();
  CGmPolyArea(const CGmPolyArea &other);
  ~CGmPolyArea();
  CGmPolyArea &operator=(const CGmPolyArea &other);
  bool copyFrom(const CGmPolyArea &other);  // always true
  void reset();

  CGmPointArray &border();
  const CGmPointArray &border() const;
  CGmPointArrayArray &holes();
  const CGmPointArrayArray &holes() const;

  bool setBorder(const CGmPointArray &points);
  bool setBorder(const double (*points)[3], int n);
  bool addHole(const CGmPointArray &points);
  bool addHole(const double (*points)[3], int n);

  // Plan area of the border less the holes; 0 as soon as the holes exceed it.
  double areaXy() const;
  // Empties the model and writes the area's triangles; false when the
  // triangulation fails (the nodes written so far stay).
  bool createTriangleModel(CGmModel &model, short attribute, double z) const;

 private:
  CGmPointArray m_border;
  CGmPointArrayArray m_holes;
};

class KZS_API CGmPolyAreaArray {
 public:
  enum retValue { retOk = 0, retDegenerate = 1, retFailed = 2 };

  CGmPolyAreaArray();
  CGmPolyAreaArray(const CGmPolyAreaArray &other);
  ~CGmPolyAreaArray();
  CGmPolyAreaArray &operator=(const CGmPolyAreaArray &other);
  bool copyFrom(const CGmPolyAreaArray &other);  // always true
  void reset();

  int length() const;
  // The area at i, or the shared empty area outside 0 to length - 1.
  const CGmPolyArea &operator[](int i) const;
  bool append(const CGmPolyArea &area);
  bool append(const CGmPolyAreaArray &other);  // always true
  bool removeAt(int i);
  double areaXy() const;  // sum over the areas
  bool addBorderArea(const CGmPointArray &points);
  bool addBorderArea(const double (*points)[3], int n);

  // The areas of one outline (an outline that touches itself gives several).
  retValue createFrom(const CGmPointArray &points, int unused);
  retValue intersectionOf(const CGmPointArray &a, const CGmPointArray &b, int flags);
  retValue unionOf(const CGmPointArray &a, const CGmPointArray &b, int flags);
  retValue differenceOf(const CGmPointArray &a, const CGmPointArray &b, int flags);
  retValue intersectionOf(const CGmPolyArea &a, const CGmPolyArea &b, int flags);
  retValue differenceOf(const CGmPolyArea &a, const CGmPolyArea &b, int flags);
  retValue unionOf(const CGmPolyArea &a, const CGmPolyArea &b, int unused);
  retValue intersectionOf(const CGmPolyAreaArray &p, const CGmPolyAreaArray &q, int unused);
  retValue differenceOf(const CGmPolyAreaArray &p, const CGmPolyAreaArray &q, int unused);
  retValue unionOf(const CGmPolyAreaArray &p, int unused);

  // Empties the model, then writes each area's triangles in order; false at
  // the first area that fails (the nodes appended so far stay).
  bool createTriangleModel(CGmModel &model, short attribute, double z) const;

 protected:
  static CGmPolyArea &emptyDummy();

 private:
  struct Layout;
  bool grow();

  int m_length;
  int m_capacity;
  CGmPolyArea **m_areas;
};

struct CGmPolyAreaArray::Layout {
  static_assert(offsetof(CGmPolyAreaArray, m_length) == 0, "CGmPolyAreaArray length");
  static_assert(offsetof(CGmPolyAreaArray, m_capacity) == 4, "CGmPolyAreaArray capacity");
  static_assert(offsetof(CGmPolyAreaArray, m_areas) == 8, "CGmPolyAreaArray storage");
};

#pragma pack(pop)
