// CGmPointArray, CGmDoubleArray and CGmPointArrayArray: the kernel's
// growable point list, list of doubles and owning list of point lists.
//
// Contract
// - Layouts (4-byte packing): length, capacity (both 32-bit signed), then
//   the storage pointer; a point list's storage is an array of CGmPoint that
//   any gm_poly_ function takes directly (arrayPtr). Storage is null while
//   nothing is allocated and comes from the kernel's allocator.
// - Growth: one point into a full list: capacity = length + 101; n points
//   that do not fit (append of a list or raw points, preAlloc): length + n +
//   100. CGmDoubleArray grows to exactly the needed count. CGmPointArrayArray
//   grows its table by 100 slots. Nothing shrinks except emptying (reset,
//   destructor).
// - When growing fails the storage is given up: the array is left empty
//   (length and capacity 0, no storage) and the operation answers false.
// - Indices out of range are never an error: reads give (0, 0, 0), 0.0 or the
//   shared empty list, writes and removals answer false. A count passed with
//   raw points must be 0 or more.
// - Copies are deep. CGmPointArrayArray owns its lists; a reference it hands
//   out stays valid until that list array changes.
// - Builders first empty the list and reserve room for the largest result;
//   a failed build leaves the list empty. Steps are radians; a step of 0.1
//   degree or less means pi/8.
// - Orientation (plan, x and y only): polygonOrientation answers -1 for a
//   counter-clockwise polygon (also for fewer than 3 points), +1 otherwise;
//   a turn that doubles back within the equal-angle tolerance is ignored.
//   getPlaneNormal gives the normal about which the points run
//   counter-clockwise; false with (0, 0, 1) when there is no plane.
// - buildConvexPolygonModelXy empties the model, then writes the plan polygon
//   as polyfaces of convex pieces: outline edges borderType, each dividing
//   edge innerType on one piece and 99 (invisible) on the other; every node
//   at the given z, except a triangle (3 points, or 4 closing on the first),
//   which keeps its own z. With quads no face has more than four corners.
//   false with an empty model for fewer than three usable vertices, no
//   storage or a failed split.
// - Nothing throws.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"
#include "gm_types.h"

class CGmModel;

#pragma pack(push, 4)

class KZS_API CGmPointArray {
 public:
  CGmPointArray();
  CGmPointArray(const CGmPointArray &other);
  CGmPointArray(const double (*points)[3], int n);
  ~CGmPointArray();
  CGmPointArray &operator=(const CGmPointArray &other);

  void reset();
  int length() const;
  const CGmPoint *arrayPtr() const;
  CGmPoint *arrayPtr();

  bool preAlloc(int n);
  bool append(const CGmPoint &p);
  bool append(const CGmPointArray &other);
  bool append(const double (*points)[3], int n);
  bool insertAt(int i, const CGmPoint &p);  // i >= length appends; i < 0 false
  bool removeAt(int i);
  bool getAt(int i, CGmPoint &out) const;  // out untouched when out of range
  bool setAt(int i, const CGmPoint &p);
  CGmPoint operator[](int i) const;  // (0, 0, 0) out of range
  CGmPoint pointAt(int i) const;

  void move(const CGmVector &v, double d);  // every point by d along unit v
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);
  void swapOrder();

  // n points of the circle, the first along xAxis (or the default normal of
  // the normal), counter-clockwise about the normal.
  bool buildCircle(const CGmPoint &centre, double r, const CGmVector &normal,
                   const CGmVector &xAxis, int n);
  bool buildCircle(const CGmPoint &centre, double r, const CGmVector &normal, int n);
  bool buildCircleXy(const CGmPoint &centre, double r, int n);  // z = 0
  // The arc from start counter-clockwise about the normal to end; true when
  // more than one point results.
  bool buildArc(const CGmPoint &centre, const CGmVector &normal, const CGmPoint &start,
                const CGmPoint &end, double step);
  // The arc from a through b to c; only a and c when they give no circle.
  bool buildArc3p(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c, double step);
  bool buildArcNp(const CGmPoint &centre, const CGmVector &normal, const CGmPoint &start,
                  const CGmPoint &end, int n);
  bool buildEllipseArc(const CGmPoint &centre, const CGmVector &normal, const CGmVector &xAxis,
                       double start, double end, double ratio, double step);
  bool buildEllipseArcNp(const CGmPoint &centre, const CGmVector &normal, const CGmVector &xAxis,
                         double start, double end, double ratio, int n);

  // The polyline src moved by d within the plane of the normal, to the side
  // that `side` points to; false when src has fewer than 2 points.
  bool buildOffset(const CGmPointArray &src, const CGmVector &normal, const CGmVector &side,
                   double d);
  // The plan outline of a band of width d along src (two points per point);
  // false when src has at most 1 point.
  bool buildEdgesXy(const CGmPointArray &src, double d);
  // The outline of the region inside BOTH plan polygons (the kernel's
  // "union"), z 0; false (and empty) when there is none.
  bool buildUnionXy(const CGmPointArray &a, const CGmPointArray &b);

  // Measures along the polyline (an empty list answers 0 or false with the
  // outputs at (0, 0, 0) and direction (1, 0, 0)).
  double distance() const;
  bool getPointAtDistance(CGmPoint &out, double d) const;
  bool getPointAndDirAtDistance(CGmPoint &out, CGmVector &dir, double d) const;
  bool getNearestPointTo(const CGmPoint &p, CGmPoint &out) const;
  bool getNearestPointToAndDir(const CGmPoint &p, CGmPoint &out, CGmVector &dir) const;

  // Plan tests of the list as a closed polygon.
  double areaXy() const;
  int pointInsideXy(const CGmPoint &p) const;  // 0 outside, 1 on the outline, 2 inside
  // true when part of the segment lies on or inside; out = that length.
  bool lineSegInsideXy(const CGmLineSegment &segment, double &out) const;
  bool isOverlapping(const CGmPointArray &other) const;
  // The area inside both polygons: true when above 1e-7; code = the
  // triangulation's failure code (area 0, false), -1 for an empty list.
  bool getUnionAreaXy(const CGmPointArray &other, double &area, int &code) const;
  bool isAreaSensibleXy(int &code) const;  // code 0: true

  double distanceTo(const CGmPoint &p) const;               // -1 for an empty list
  bool getBoundingBox(CGmPoint &min, CGmPoint &max) const;  // false, both 0 when empty
  int polygonOrientation() const;
  bool getPlaneNormal(CGmVector &out) const;

  bool buildConvexPolygonModelXy(CGmModel &model, short borderType, short innerType, bool quads,
                                 double z) const;

 private:
  struct Layout;
  bool grow(int capacity);
  bool reserveEmpty(int room);  // emptied, with exactly room points of storage

  int m_length;
  int m_capacity;
  CGmPoint *m_points;
};

class KZS_API CGmDoubleArray {
 public:
  CGmDoubleArray();
  CGmDoubleArray(const CGmDoubleArray &other);
  ~CGmDoubleArray();
  CGmDoubleArray &operator=(const CGmDoubleArray &other);

  void reset();
  int length() const;
  const double *arrayPtr() const;
  double *arrayPtr();

  bool preAlloc(int n);
  bool append(double v);
  bool append(const CGmDoubleArray &other);
  bool insertAt(int i, double v);  // i >= length appends; i < 0 false
  bool removeAt(int i);
  double operator[](int i) const;        // 0.0 out of range
  bool getAt(int i, double &out) const;  // false and out = 0 out of range

 private:
  struct Layout;
  bool grow(int capacity);

  int m_length;
  int m_capacity;
  double *m_values;
};

class KZS_API CGmPointArrayArray {
 public:
  CGmPointArrayArray();
  CGmPointArrayArray(const CGmPointArrayArray &other);
  ~CGmPointArrayArray();
  CGmPointArrayArray &operator=(const CGmPointArrayArray &other);
  bool copyFrom(const CGmPointArrayArray &other);  // always true

  void reset();
  int length() const;
  // List i, or the shared empty list when i is out of range (never write to it).
  CGmPointArray &operator[](int i);
  const CGmPointArray &operator[](int i) const;

  bool append(const CGmPointArray &points);
  bool append(const CGmPointArrayArray &other);  // always true
  bool append(const double (*points)[3], int n);
  bool removeAt(int i);

 protected:
  static CGmPointArray &emptyDummy();

 private:
  struct Layout;

  int m_length;
  int m_capacity;
  CGmPointArray **m_lists;
};

// Length, capacity, then the storage pointer, on both architectures.
#define KZS_GM_ARRAY_LAYOUT(Array, storage)                              \
  struct Array::Layout {                                                 \
    static_assert(offsetof(Array, m_length) == 0, #Array " length");     \
    static_assert(offsetof(Array, m_capacity) == 4, #Array " capacity"); \
    static_assert(offsetof(Array, storage) == 8, #Array " storage");     \
    static_assert(sizeof(Array) == 8 + sizeof(void *), #Array " size");  \
  }
KZS_GM_ARRAY_LAYOUT(CGmPointArray, m_points);
KZS_GM_ARRAY_LAYOUT(CGmDoubleArray, m_values);
KZS_GM_ARRAY_LAYOUT(CGmPointArrayArray, m_lists);
#undef KZS_GM_ARRAY_LAYOUT

#pragma pack(pop)
