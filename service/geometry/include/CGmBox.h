// CGmBox: an oriented box as an exported value class.
//
// Contract
// - Ten doubles (4-byte packing): the corner, the x edge (unit x direction
//   times the x size), the z edge (unit z direction times the z size) and the
//   y size. The y direction is not stored: it is the normalised z edge x x
//   edge. The box is corner + a x edge + b (unit y) y size + c z edge for a,
//   b, c in 0 to 1. A new box is the unit cube at the origin.
// - get answers the edges normalised and their lengths; an edge of squared
//   length below 1e-8 answers length 0 (a zero edge the direction (0, 0, 0)).
// - transTo / transFrom move the corner as a point and the edges as vectors;
//   the y size follows the transformed y edge.
// - Nothing allocates.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"

class CGmLine;

#pragma pack(push, 4)

class KZS_API CGmBox {
 public:
  CGmBox();
  CGmBox(const CGmPoint &corner, const CGmVector &xDir, const CGmVector &zDir, double sx, double sy,
         double sz);
  CGmBox(const CGmBox &other) = default;
  CGmBox &operator=(const CGmBox &other) = default;

  void set(const CGmPoint &corner, const CGmVector &xDir, const CGmVector &zDir, double sx,
           double sy, double sz);
  void get(CGmPoint &corner, CGmVector &xDir, CGmVector &zDir, double &sx, double &sy,
           double &sz) const;
  void transTo(const CGmCoordSystem &cs);
  void transFrom(const CGmCoordSystem &cs);
  // Where the line enters the box: true with code = the face (1 +x, 2 -x,
  // 3 +y, 4 -y, 5 +z, 6 -z); when it misses, false with code = the face whose
  // plane crossing lies nearest to the line's point and out = that crossing.
  // The box is the one this object describes: it grows from the corner (the
  // kernel's gm_line_box_intersection is given the box's centre).
  bool getIntersectionPoint(const CGmLine &line, CGmPoint &out, int &code) const;

 private:
  struct Layout;
  void trans(const CGmCoordSystem &cs, bool into);

  CGmPoint m_corner;
  CGmVector m_xEdge;
  CGmVector m_zEdge;
  double m_ySize;
};

struct CGmBox::Layout {
  static_assert(offsetof(CGmBox, m_xEdge) == 24, "CGmBox x edge");
  static_assert(offsetof(CGmBox, m_zEdge) == 48, "CGmBox z edge");
  static_assert(offsetof(CGmBox, m_ySize) == 72, "CGmBox y size");
  static_assert(sizeof(CGmBox) == 80, "CGmBox is ten doubles");
};

#pragma pack(pop)
