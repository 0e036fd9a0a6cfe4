// CGmModel element methods: lines, polylines, curves, circles, arcs and
// ellipses.
#include "CGmModel.h"
#include "gm_curves.h"
#include "gm_node_io.h"
#include "gm_picture.h"

namespace {

// A full turn as the ellipse of addEllipse runs.
const double kFullTurn = 6.283185307179586;

}  // namespace

bool CGmModel::addLine(const CGmPoint &a, const CGmPoint &b, short attr) {
  // Each add method here forwards to the kernel and reports true only when the result is 0.
  return gm_line(this, attr, &a, &b) == 0;
}

bool CGmModel::addPolyLineRectangle(const CGmPoint &p1, const CGmPoint &p2, const CGmPoint &p3,
                                    const CGmPoint &p4, short attr) {
  return gm_rect(this, attr, &p1, &p2, &p3, &p4) == 0;
}

bool CGmModel::addPolyLineStartPoint(const CGmPoint &p, short attr) {
  // Start, middle and end points build a polyline node by node. The end point has a plain form and
  // one that carries flags.
  return gm_poly_startpoint(this, &p, attr) == 0;
}

bool CGmModel::addPolyLineMidPoint(const CGmPoint &p, short attr) {
  return gm_poly_midpoint(this, &p, attr) == 0;
}

bool CGmModel::addPolyLineEndPoint(const CGmPoint &p) { return gm_poly_endpoint(this, &p) == 0; }

bool CGmModel::addPolyLineEndPointWithFlags(const CGmPoint &p, short flags) {
  return gm_poly_endpoint_flags(this, &p, flags) == 0;
}

bool CGmModel::addPolyLine(const CGmPointArray &pts, short attr, short endFlags) {
  const int n = pts.length();
  // Fewer than two points fail before the model is touched, so a one-point array returns false.
  // With no end flags, the plain gm_poly path is used; any nonzero flags go through
  // gmAppendPolyline instead.
  if (n < 2) return false;
  if (endFlags == 0) return gm_poly(this, attr, pts.arrayPtr(), n) == 0;
  return gmAppendPolyline(this, pts.arrayPtr(), n, attr, endFlags) == 0;
}

bool CGmModel::addCurveStartPoint(const CGmPoint &p, short attr, short flags) {
  // Only the curve's start point carries flags; the middle, arc and end points take only an
  // attribute.
  return gm_curve_startpoint(this, attr, &p, flags) == 0;
}

bool CGmModel::addCurveMidPoint(const CGmPoint &p, short attr) {
  return gm_curve_midpoint(this, attr, &p) == 0;
}

bool CGmModel::addCurveArcPoint(const CGmPoint &p, short attr) {
  return gm_curve_arcpoint(this, attr, &p) == 0;
}

bool CGmModel::addCurveEndPoint(const CGmPoint &p, short attr) {
  return gm_curve_endpoint(this, attr, &p) == 0;
}

bool CGmModel::addCircle(const CGmPoint &c, const CGmVector &n, double r, short attr) {
  return gm_circle(this, attr, &c, &n, r) == 0;
}

bool CGmModel::addArc(const CGmPoint &c, const CGmVector &n, const CGmPoint &start,
                      const CGmPoint &end, short attr, short flags) {
  return gm_arc_ex(this, attr, &c, &n, &start, &end, flags) == 0;
}

bool CGmModel::addArc3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                        short attr) {
  // The centre goes as nullptr, so only the three points are passed.
  return gm_arc_3p(this, attr, nullptr, &start, &mid, &end) == 0;
}

bool CGmModel::addEllipse(const CGmPoint &c, const CGmVector &n, const CGmVector &axis,
                          double ratio, short attr, short flags) {
  // A full ellipse runs its parameter from 0 to kFullTurn, and the caller's flags are passed on.
  return gm_ellipse_ex(this, attr, &c, &n, &axis, 0, kFullTurn, ratio, flags) == 0;
}

bool CGmModel::addEllipseArc(const CGmPoint &c, const CGmVector &n, const CGmVector &axis,
                             double start, double end, double ratio, short attr) {
  // An ellipse arc takes the caller's start and end parameters and always passes flags 0.
  return gm_ellipse_ex(this, attr, &c, &n, &axis, start, end, ratio, 0) == 0;
}
