// CGmModel element methods: the building-services solids, skins and
// meshes.
#include <algorithm>

#include "CGmModel.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_primitive_dispatch.h"
#include "gm_vector.h"

namespace {

// The header node of a skin stores at most this many points per profile.
const short kMostSkinPoints = 32000;
// A ball segment without a cut draws its (empty) cut with this line type.
const short kNoCutLinetype = 99;

}  // namespace

bool CGmModel::addBox(const CGmPoint &corner, const CGmVector &x, const CGmVector &y, double sx,
                      double sy, double sz, short attr, int flags) {
  // The box receives flags as int. The duct, cone, reduction, outlet, ball and skin-with-path
  // calls cast flags to short, so values beyond short's range do not reach those constructors
  // intact.
  return gmConstruct(&GmPrimitiveConstructors::box, this, &corner, &x, &y, sx, sy, sz, attr,
                     flags) == 0;
}

bool CGmModel::addDuct(const CGmPoint &centre, const CGmVector &axis, double diameter,
                       double length, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::cduct, this, &centre, &axis, diameter, length,
                     attr, static_cast<short>(flags)) == 0;
}

bool CGmModel::addDuct(const CGmPoint &a, const CGmPoint &b, double diameter, short attr,
                       int flags) {
  // The two-point duct is rebuilt in centred form. The axis is the unit vector from a to b, the
  // length is the value gm_unitvector_build returns, and the centre is the midpoint. Example: a
  // (0,0,0) and b (0,0,4) give axis (0,0,1) and centre (0,0,2).
  CGmVector axis;
  const double length = gm_unitvector_build(&a, &b, &axis);
  CGmPoint centre;
  centre.setMidOf(a, b);
  return addDuct(centre, axis, diameter, length, attr, flags);
}

bool CGmModel::addCone(const CGmPoint &a, double da, const CGmPoint &b, double db, short attr,
                       int flags) {
  // Each end's vector points outward from the cone: at a from b toward a, and at b from a toward
  // b. Example: a (0,0,0) and b (0,0,5) give (0,0,-1) at a and (0,0,1) at b.
  CGmVector away, back;
  gm_unitvector_build(&b, &a, &away);
  gm_unitvector_build(&a, &b, &back);
  return addCone(a, away, da, b, back, db, attr, flags);
}

bool CGmModel::addCone(const CGmPoint &a, const CGmVector &va, double da, const CGmPoint &b,
                       const CGmVector &vb, double db, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::creduction, this, &a, &va, da, &b, &vb, db, attr,
                     static_cast<short>(flags)) == 0;
}

bool CGmModel::addCircularToRectangular(const CGmPoint &a, const CGmVector &v, double d,
                                        const CGmPoint &b, const CGmVector &w, double width,
                                        double height, short attr, int flags) {
  // The circular end takes v reversed as its normal, while v itself, along with w, goes to the
  // rectangular end. For example, v (1,0,0) gives the circle normal (-1,0,0).
  const CGmVector circleNormal = v.negaCopy();
  return gmConstruct(&GmPrimitiveConstructors::rcreduction, this, &a, &circleNormal, d, &b, &v,
                     &w, width, height, attr, static_cast<short>(flags)) == 0;
}

bool CGmModel::addElbow(const CGmPoint &corner, const CGmVector &d1, const CGmVector &d2,
                        double diameter, double length, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::elbow, this, &corner, &d1, &d2, diameter, length,
                     attr, flags) == 0;
}

bool CGmModel::addCircDuctOutlet(const CGmPoint &p, const CGmVector &v, double d,
                                 const CGmPoint &p2, const CGmVector &w, double d2, double len,
                                 short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::ccCollar, this, &p, &v, d, &p2, &w, d2, len, attr,
                     static_cast<short>(flags)) == 0;
}

bool CGmModel::addCircPlaneOutlet(const CGmPoint &p, const CGmVector &n, const CGmPoint &p2,
                                  const CGmVector &w, double d, double len, short attr,
                                  int flags) {
  return gmConstruct(&GmPrimitiveConstructors::cpCollar, this, &p, &n, &p2, &w, d, len, attr,
                     static_cast<short>(flags)) == 0;
}

bool CGmModel::addBall(const CGmPoint &centre, double r, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::ball, this, &centre, r, attr,
                     static_cast<short>(flags)) == 0;
}

bool CGmModel::addBallSegment(const CGmPoint &c, const CGmVector &v, const CGmVector &w, double r,
                              double h, short attr, short flags, int s) {
  // A plain ball segment is a cut one with cut 0, and kNoCutLinetype fills the cut form's s1. The
  // caller's s becomes s2.
  return addCuttedBallSegment(c, v, w, r, h, 0, attr, flags, kNoCutLinetype, s);
}

bool CGmModel::addCuttedBallSegment(const CGmPoint &c, const CGmVector &v, const CGmVector &w,
                                    double r, double h, double cut, short attr, short flags,
                                    short s1, int s2) {
  return gmConstruct(&GmPrimitiveConstructors::ballsegmentCutted, this, &c, &v, &w, r, h, cut,
                     attr, flags, s1, s2) == 0;
}

bool CGmModel::addNut(const CGmPoint &c, const CGmVector &v, const CGmVector &w, short sides,
                      double a, double b, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::nut, this, &c, &v, &w, sides, a, b, attr, flags) ==
         0;
}

bool CGmModel::addTorus(const CGmPoint &c, const CGmVector &axis, double a, double b, short attr,
                        int flags) {
  return gmConstruct(&GmPrimitiveConstructors::torus, this, &c, &axis, a, b, attr, flags) == 0;
}

// The skin header as the skin constructor writes it: profile count a,
// line type c and points per profile b (capped) as doubles.
bool CGmModel::addSkin(short a, short b, short c, int attr) {
  // The append result is not checked, so this always returns true. Example of the cap: a b of
  // 40000 is stored as 32000.
  gmAppend(this, GM_SKIN, attr, a, c, std::min(b, kMostSkinPoints));
  return true;
}

bool CGmModel::addSkinWithPath(const CGmVector &v, short attr, int flags) {
  return gmConstruct(&GmPrimitiveConstructors::skinWithPath, this, &v, attr,
                     static_cast<short>(flags)) == 0;
}

bool CGmModel::addMesh(short rows, short cols, short attr, int flags) {
  const int n = rows * cols;
  // A mesh needs at least four points: 2 × 2 passes, while 1 × 3 is refused, and so is a failed
  // preallocation. The four placeholder nodes that follow carry attr, rows, cols and flags as
  // their attribute, in that order.
  if (n < 4 || gm_model_prealloc(this, n) != 0) return false;
  const int header[] = {attr, rows, cols, flags};
  for (int value : header) gmAppend(this, GM_MESH_HEADER, value, 0, 0, 0);
  return true;
}

// The oldest placeholder among the last four nodes takes the point: the
// first of the mesh as 3001, the others as 3002.
bool CGmModel::addMeshPoint(const CGmPoint &p) {
  // Only the last four nodes are searched, with a floor at index 0. For a 2 × 2 mesh, the first
  // call turns the placeholder at count - 4 into the first point, and the next three calls fill
  // the remaining placeholders as middle points. On a 3 × 3 mesh, calls five to nine find no
  // placeholder and append a middle node with attribute 0.
  for (int i = std::max(0, count - 4); i < count; ++i) {
    gm_node &n = nodes[i];
    if (n.kind != GM_MESH_HEADER) continue;
    n.kind = i == count - 4 ? GM_MESH_FIRST : GM_MESH_MIDDLE;
    gmSetNodePoint(n, p);
    return true;
  }
  gmAppend(this, GM_MESH_MIDDLE, 0, p);
  return true;
}
