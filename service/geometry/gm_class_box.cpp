// CGmBox: an oriented box grown from a corner.
#include "CGmBox.h"

#include "CGmCoordSystem.h"
#include "CGmLine.h"
#include "gm_lines.h"

namespace {

// An edge's length, 0 below a squared length of 1e-8.
double edgeLength(const CGmVector &edge) {
  return edge.dotProduct(edge) < 1e-8 ? 0.0 : edge.length();
}

}  // namespace

CGmBox::CGmBox()
    : m_corner(0.0, 0.0, 0.0), m_xEdge(1.0, 0.0, 0.0), m_zEdge(0.0, 0.0, 1.0), m_ySize(1.0) {}

CGmBox::CGmBox(const CGmPoint &corner, const CGmVector &xDir, const CGmVector &zDir, double sx,
               double sy, double sz) {
  set(corner, xDir, zDir, sx, sy, sz);
}

void CGmBox::set(const CGmPoint &corner, const CGmVector &xDir, const CGmVector &zDir, double sx,
                 double sy, double sz) {
  m_corner = corner;
  m_xEdge = xDir.normCopy() * sx;
  m_zEdge = zDir.normCopy() * sz;
  m_ySize = sy;
}

void CGmBox::get(CGmPoint &corner, CGmVector &xDir, CGmVector &zDir, double &sx, double &sy,
                 double &sz) const {
  corner = m_corner;
  xDir = m_xEdge.normCopy();
  zDir = m_zEdge.normCopy();
  sx = edgeLength(m_xEdge);
  sy = m_ySize;
  sz = edgeLength(m_zEdge);
}

void CGmBox::trans(const CGmCoordSystem &cs, bool into) {
  // The y edge is not stored: build it before anything moves.
  CGmVector yEdge = m_zEdge.normCrossProduct(m_xEdge) * m_ySize;
  if (into) {
    m_corner.transTo(cs);
    m_xEdge.transTo(cs);
    m_zEdge.transTo(cs);
    yEdge.transTo(cs);
  } else {
    m_corner.transFrom(cs);
    m_xEdge.transFrom(cs);
    m_zEdge.transFrom(cs);
    yEdge.transFrom(cs);
  }
  m_ySize = edgeLength(yEdge);
}

void CGmBox::transTo(const CGmCoordSystem &cs) { trans(cs, true); }

void CGmBox::transFrom(const CGmCoordSystem &cs) { trans(cs, false); }

bool CGmBox::getIntersectionPoint(const CGmLine &line, CGmPoint &out, int &code) const {
  const CGmVector ux = m_xEdge.normCopy(), uz = m_zEdge.normCopy();
  const double sx = edgeLength(m_xEdge), sy = m_ySize, sz = edgeLength(m_zEdge);
  const CGmVector uy = uz.normCrossProduct(ux);
  // The kernel measures the box from its centre; this box grows from its corner.
  const CGmPoint centre = m_corner + ux * (sx / 2) + uy * (sy / 2) + uz * (sz / 2);
  CGmPoint p;
  CGmVector d;
  line.get(p, d);
  const int r = gm_line_box_intersection(&p, &d, &centre, &ux, &uz, sx, sy, sz, &out);
  code = r < 0 ? -r : r;
  return r >= 0;
}
