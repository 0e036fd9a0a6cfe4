// Coordinate systems, boxes, eyes, the hide object and the Gm options.
#include "CGmCoordSystem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <limits>
#include <string>

#include "CGmBox.h"
#include "CGmEye.h"
#include "CGmHide.h"
#include "CGmLine.h"
#include "GmOptions.h"
#include "gm_curve_testutil.h"
#include "gm_settings.h"
#include "gm_settings_state.h"
#include "gm_testutil.h"

namespace {

class GmClassCs : public GmKernelTest {};

// A triple of doubles at a byte offset of an object, as its layout holds it.
std::string tripleAt(const void *object, size_t offset) {
  // The bytes are copied into a gm_point instead of being cast, so the read does not depend on the
  // object's alignment or type.
  gm_point p;
  memcpy(&p, static_cast<const char *>(object) + offset, sizeof p);
  return gmPointText(p);
}

TEST_F(GmClassCs, RotationsInFloatDegrees) {
  CGmCoordSystem cs;
  EXPECT_EQ(gmCsText(cs), "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)");
  // The block for z puts (cos, sin) in column 0: at 90 degrees x becomes (0,1,0) and y becomes
  // (-1,0,0).
  cs.rotateByZ(90.0f);
  EXPECT_TRUE(PointNear(cs.x(), Pt(0, 1, 0), 1e-14));
  EXPECT_TRUE(PointNear(cs.y(), Pt(-1, 0, 0), 1e-14));
  CGmPoint p(1, 0, 0);
  // transFrom maps local coordinates to outer ones, so the local x unit lands on the turned x
  // axis.
  p.transFrom(cs);
  EXPECT_TRUE(PointNear(p, Pt(0, 1, 0), 1e-14));

  struct Case {
    const char *what;
    void (CGmCoordSystem::*rotate)(float);
    gm_vector x, y, z;
  } cases[] = {
      {"about x", &CGmCoordSystem::rotateByX, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"about y", &CGmCoordSystem::rotateByY, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"about z", &CGmCoordSystem::rotateByZ, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  // Each case turns a fresh identity 90 degrees and checks all three columns. About y the signs
  // are swapped, so x goes to (0,0,-1) and z goes to (1,0,0).
  for (const Case &c : cases) {
    CGmCoordSystem r;
    (r.*c.rotate)(90.0f);
    EXPECT_TRUE(PointNear(r.x(), c.x, 1e-14)) << c.what;
    EXPECT_TRUE(PointNear(r.y(), c.y, 1e-14)) << c.what;
    EXPECT_TRUE(PointNear(r.z(), c.z, 1e-14)) << c.what;
  }

  // The system turns about its own axis: a turned system turns again about
  // its own (turned) z.
  CGmCoordSystem tilted;
  // After the first turn about x, z is (0,-1,0). The turn about z is applied in the local frame,
  // so z is kept and the old y (0,0,1) becomes the new x.
  tilted.rotateByX(90.0f);  // z now points to -y
  tilted.rotateByZ(90.0f);
  EXPECT_TRUE(PointNear(tilted.z(), Pt(0, -1, 0), 1e-14));
  EXPECT_TRUE(PointNear(tilted.x(), Pt(0, 0, 1), 1e-14));

  // The degree factor is the kernel's truncated pi / 180.
  CGmCoordSystem small;
  small.rotateByZ(30.0f);
  // m[1][0] is the sine the block writes for z, built with the same factor, so the two values must
  // match bit for bit.
  EXPECT_EQ(small.m[1][0], sin(30.0 * 0.017453292519943278));
}

TEST_F(GmClassCs, BuildingAndReading) {
  CGmCoordSystem cs;
  const CGmPoint o(1, 2, 3);
  const CGmVector x2(2, 0, 0), y2(0, 2, 0), z2(0, 0, 2);
  // set copies the vectors unscaled, so each axis keeps length 2.
  cs.set(&o, &x2, &y2, &z2);  // kept at length 2
  EXPECT_EQ(gmCsText(cs), "x(2,0,0) y(0,2,0) z(0,0,2) o(1,2,3) w(0,0,0,1)");
  cs.init(o, x2, z2);  // normalised
  EXPECT_EQ(gmCsText(cs), "x(1,0,0) y(0,1,0) z(0,0,1) o(1,2,3) w(0,0,0,1)");
  // The null pointers leave the origin, x and z untouched, and only y is replaced.
  cs.set(nullptr, nullptr, &z2, nullptr);  // only y changes
  EXPECT_EQ(gmCsText(cs), "x(1,0,0) y(0,0,2) z(0,0,1) o(1,2,3) w(0,0,0,1)");
  const CGmPoint o2(7, 8, 9);
  gm_cs_set_origo(&cs, &o2);
  // A null origin is ignored, so (7,8,9) stays.
  gm_cs_set_origo(&cs, nullptr);
  EXPECT_EQ(gmPointText(cs.origo()), "(7,8,9)");

  CGmPoint go;
  CGmVector gx, gz;
  cs.get(&go, &gx, nullptr, &gz);
  EXPECT_EQ(gmPointText(go) + gmPointText(gx) + gmPointText(gz), "(7,8,9)(1,0,0)(0,0,1)");
  gm_vector gy;
  gm_cs_get_vectors(&cs, nullptr, nullptr, &gy, nullptr);
  EXPECT_EQ(gmPointText(gy), "(0,0,2)");

  // The conversion hands out the matrix itself.
  double(&m)[4][4] = cs;
  // The matrix is the first thing in the object, so its address is the object's address.
  EXPECT_EQ(static_cast<void *>(m), static_cast<void *>(&cs));
  const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // The array decays to a pointer to rows, and the assignment copies all 16 values.
  cs = identity;
  EXPECT_EQ(gmCsText(cs), "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)");
}

TEST_F(GmClassCs, MovesProductsAndInverses) {
  CGmCoordSystem move;
  move.initForMove(1, 2, 3);
  CGmPoint p;
  // The move's origin is (-1,-2,-3). Seen from inside it, the world origin lies at (1,2,3), and
  // transFrom gives the opposite.
  p.transTo(move);
  EXPECT_EQ(gmPointText(p), "(1,2,3)");
  p.reset();
  p.transFrom(move);
  EXPECT_EQ(gmPointText(p), "(-1,-2,-3)");

  CGmCoordSystem turn;
  turn.rotateByZ(90.0f);
  const CGmCoordSystem both = move.multipliedWith(turn);
  CGmPoint q(1, 0, 0);
  // The product is move times turn: (1,0,0) turns to (0,1,0), then the move's offset (-1,-2,-3) is
  // added, giving (-1,-1,-3).
  q.transFrom(both);  // turned, then moved
  EXPECT_TRUE(PointNear(q, Pt(-1, -1, -3), 1e-14));
  CGmCoordSystem product = move;
  product.multiplyWith(turn);
  EXPECT_EQ(gmCsText(product), gmCsText(both));

  CGmCoordSystem inv;
  // The inverse undoes both, bringing q back to (1,0,0).
  EXPECT_TRUE(inv.setInversedOf(both));
  q.transFrom(inv);
  EXPECT_TRUE(PointNear(q, Pt(1, 0, 0), 1e-14));
  CGmCoordSystem self = both;
  EXPECT_TRUE(self.inverse());
  EXPECT_EQ(gmCsText(self), gmCsText(inv));

  CGmCoordSystem singular = both;
  const CGmVector zero;
  // A zero x column makes the matrix singular.
  singular.setX(&zero);
  const std::string before = gmCsText(singular);
  EXPECT_FALSE(singular.inverse());
  EXPECT_EQ(gmCsText(singular), before);
  // On failure the target keeps its previous contents, which still equal the good inverse.
  EXPECT_FALSE(inv.setInversedOf(singular));
  EXPECT_EQ(gmCsText(inv), gmCsText(self));
}

TEST_F(GmClassCs, MoveAndRotateCarriesOnePlacementToAnother) {
  CGmCoordSystem cs;
  // The second placement is the identity, so the result is the first placement. A point at (1,0,5)
  // there is placed at (10,0,0) + 1*(0,1,0) + 5*(0,0,1) = (10,1,5).
  ASSERT_TRUE(cs.initForMoveAndRotate(CGmPoint(10, 0, 0), CGmVector(0, 1, 0), CGmVector(0, 0, 1),
                                      CGmPoint(0, 0, 0), CGmVector(1, 0, 0), CGmVector(0, 0, 1)));
  CGmPoint p(1, 0, 5);  // one along the x axis of the second placement
  p.transFrom(cs);
  EXPECT_TRUE(PointNear(p, Pt(10, 1, 5), 1e-14));
  const CGmVector zero;
  // Zero axes for the second placement give a matrix with no inverse, so the call reports failure.
  EXPECT_FALSE(cs.initForMoveAndRotate(CGmPoint(), CGmVector(1, 0, 0), CGmVector(0, 0, 1),
                                       CGmPoint(), zero, zero));
}

TEST_F(GmClassCs, Boxes) {
  const CGmBox box(CGmPoint(0, 0, 0), CGmVector(2, 0, 0), CGmVector(0, 0, 5), 3, 4, 5);
  // The offsets 24, 48 and 72 are where this test expects the x edge, the z edge and the y size. A
  // change to the box's layout breaks these reads. The x direction (2,0,0) is normalised and
  // scaled by sx = 3.
  EXPECT_EQ(tripleAt(&box, 24), "(3,0,0)");  // x edge
  EXPECT_EQ(tripleAt(&box, 48), "(0,0,5)");  // z edge
  double ySize;
  memcpy(&ySize, reinterpret_cast<const char *>(&box) + 72, sizeof ySize);
  EXPECT_EQ(ySize, 4);

  struct Case {
    const char *what;
    CGmBox box;
    const char *got;
  } cases[] = {
      {"sizes and unit directions", box, "(0,0,0) (1,0,0) (0,0,1) 3 4 5"},
      {"the unit cube by default", CGmBox(), "(0,0,0) (1,0,0) (0,0,1) 1 1 1"},
      {"a flat box", CGmBox(CGmPoint(1, 1, 1), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 0, 2, 3),
       "(1,1,1) (0,0,0) (0,0,1) 0 2 3"},
      {"a tiny edge counts as none",
       CGmBox(CGmPoint(), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 1e-5, 2, 3),
       "(0,0,0) (1,0,0) (0,0,1) 0 2 3"},
  };
  // A zero-length x edge comes back as direction (0,0,0). An x edge of 1e-5 has a squared length
  // of 1e-10, below 1e-8, so its size reads as 0 while its direction stays (1,0,0).
  for (const Case &c : cases) {
    CGmPoint corner;
    CGmVector xDir, zDir;
    double sx, sy, sz;
    c.box.get(corner, xDir, zDir, sx, sy, sz);
    char sizes[64];
    snprintf(sizes, sizeof sizes, " %g %g %g", sx, sy, sz);
    EXPECT_EQ(gmPointText(corner) + " " + gmPointText(xDir) + " " + gmPointText(zDir) + sizes,
              c.got)
        << c.what;
  }

  // Moved out of a system turned a quarter about z and placed at (5, 0, 0):
  // the corner and the edges turn, the y size stays.
  CGmCoordSystem cs;
  // The system's x axis is (0,1,0) at (5,0,0). Moving out of it sends the corner to (5,0,0) and
  // the x edge (3,0,0) to (0,3,0). The y edge is rebuilt from z cross x before the move, and its
  // length stays 4.
  cs.init(CGmPoint(5, 0, 0), CGmVector(0, 1, 0), CGmVector(0, 0, 1));
  CGmBox moved = box;
  moved.transFrom(cs);
  CGmPoint corner;
  CGmVector xDir, zDir;
  double sx, sy, sz;
  moved.get(corner, xDir, zDir, sx, sy, sz);
  EXPECT_EQ(gmPointText(corner) + gmPointText(xDir) + gmPointText(zDir), "(5,0,0)(0,1,0)(0,0,1)");
  EXPECT_DOUBLE_EQ(sy, 4);
  // transTo undoes transFrom, giving back the original corner, directions and sizes.
  moved.transTo(cs);
  moved.get(corner, xDir, zDir, sx, sy, sz);
  EXPECT_EQ(gmPointText(corner) + gmPointText(xDir) + gmPointText(zDir), "(0,0,0)(1,0,0)(0,0,1)");
  EXPECT_DOUBLE_EQ(sx, 3);
  EXPECT_DOUBLE_EQ(sy, 4);
  EXPECT_DOUBLE_EQ(sz, 5);
}

TEST_F(GmClassCs, LineEntersTheBoxGrownFromItsCorner) {
  // The box grows from (10,0,0) by 2 along each axis, so its centre, which the kernel uses, is
  // (11,1,1).
  const CGmBox cube(CGmPoint(10, 0, 0), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 2, 2, 2);
  struct Case {
    const char *what;
    CGmLine line;
    bool hit;
    int code;
    gm_point at;
  } cases[] = {
      {"along +x through the middle enters at -x",
       CGmLine(CGmPoint(0, 1, 1), CGmVector(1, 0, 0)),
       true,
       2,
       {10, 1, 1}},
      {"down through the middle enters at +z",
       CGmLine(CGmPoint(11, 1, 9), CGmVector(0, 0, -1)),
       true,
       5,
       {11, 1, 2}},
      {"along -y enters at +y",
       CGmLine(CGmPoint(11, 8, 1), CGmVector(0, -1, 0)),
       true,
       3,
       {11, 2, 1}},
      {"passing above misses: the nearest face plane",
       CGmLine(CGmPoint(0, 1, 5), CGmVector(1, 0, 0)),
       false,
       2,
       {10, 1, 5}},
  };
  // On a miss the kernel's negative result is turned into a positive code, and out holds the point
  // on the nearest face plane, (10,1,5). The line's own method must agree in both result and code.
  for (const Case &c : cases) {
    CGmPoint out;
    int code = 0;
    EXPECT_EQ(cube.getIntersectionPoint(c.line, out, code), c.hit) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_TRUE(PointNear(out, c.at, 1e-12)) << c.what;
    CGmPoint same;
    int sameCode = 0;
    EXPECT_EQ(c.line.getIntersectionPoint(cube, same, sameCode), c.hit) << c.what;
    EXPECT_EQ(sameCode, code) << c.what;
  }
}

TEST_F(GmClassCs, Eyes) {
  const CGmEye plan;
  EXPECT_EQ(gmPointText(plan.dir()), "(0,0,-1)");
  EXPECT_EQ(gmPointText(plan.normal()), "(0,1,0)");
  // The conversion returns the object itself, viewed as its gm_eyeinfo part.
  EXPECT_EQ(static_cast<const gm_eyeinfo *>(plan), static_cast<const gm_eyeinfo *>(&plan));

  CGmEye eye;
  // The direction (0,0,-2) is normalised to (0,0,-1). The up vector keeps only its part across the
  // direction, so (1,0,0.5) becomes (1,0,0).
  eye.set(CGmVector(0, 0, -2), CGmVector(1, 0, 0.5));  // only the part across the direction counts
  EXPECT_EQ(gmPointText(eye.dir()), "(0,0,-1)");
  EXPECT_EQ(gmPointText(eye.normal()), "(1,0,0)");
  eye.set(CGmVector(1, 0, 0));  // up = the default normal of the direction
  EXPECT_EQ(gmPointText(eye.normal()), "(0,0,1)");

  CGmCoordSystem cs;
  // The position points back towards the viewer, opposite the direction (1,0,0). After a quarter
  // turn about z, that position is (0,1,0) in the turned system.
  EXPECT_EQ(gmPointText(eye.posInCs(cs)), "(-1,0,0)");  // towards the viewer
  cs.rotateByZ(90.0f);
  EXPECT_TRUE(PointNear(eye.posInCs(cs), Pt(0, 1, 0), 1e-14));

  CGmEye copy;
  // Copies only the gm_eyeinfo bytes, which the memcmp then checks over the same size.
  copy = static_cast<const gm_eyeinfo *>(eye);
  EXPECT_EQ(memcmp(&copy, &eye, sizeof(gm_eyeinfo)), 0);
}

TEST_F(GmClassCs, HideObjectStartsFromTheKernelDefaults) {
  const CGmHide hide;
  // A new run has no context and reports -1.
  EXPECT_EQ(hide.status(), -1);
  EXPECT_EQ(gmPointText(hide.eyeDirection()), "(0,0,-1)");
  const size_t eye = sizeof(void *);
  // eye + 24 is the offset where this test expects the eye's up vector.
  EXPECT_EQ(tripleAt(&hide, eye + 24), "(1,0,0)");  // the up vector: default normal of (0,0,-1)
  short linetype, segments;
  double gap, minLength;
  hide.getOptions(linetype, segments, gap, minLength);
  EXPECT_EQ(linetype, 98);
  EXPECT_EQ(segments, 16);
  EXPECT_EQ(gap, 1.0);
  EXPECT_EQ(minLength, 1.0);

  CGmHide other;
  // setOptions stores the values as they are, so 20 is kept here, unlike in the default options.
  other.setOptions(97, 20, 0.5, 2.0);  // the segment count is not checked
  other.setEyeDirection(CGmVector(0, -1, 0));
  other.getOptions(linetype, segments, gap, minLength);
  EXPECT_EQ(linetype, 97);
  EXPECT_EQ(segments, 20);
  EXPECT_EQ(gap, 0.5);
  EXPECT_EQ(minLength, 2.0);
  EXPECT_EQ(gmPointText(other.eyeDirection()), "(0,-1,0)");

  // A copy does not take a run over: plan eye with up (0, 1, 0), defaults.
  const CGmHide copy(other);
  EXPECT_EQ(gmPointText(copy.eyeDirection()), "(0,0,-1)");
  EXPECT_EQ(tripleAt(&copy, eye + 24), "(0,1,0)");
  copy.getOptions(linetype, segments, gap, minLength);
  EXPECT_EQ(segments, 16);
  EXPECT_EQ(copy.status(), -1);
  // The assignment returns the target unchanged, so other keeps its own eye direction.
  other = hide;  // changes nothing
  EXPECT_EQ(gmPointText(other.eyeDirection()), "(0,-1,0)");
}

TEST_F(GmClassCs, TolerancesAndHideDefaults) {
  EXPECT_EQ(Gm::equPointTole(), 1e-5);
  EXPECT_EQ(Gm::equFiiTole(), 0.0017453292519943279);
  // Setting the point tolerance also updates derived settings: the shadow margin follows it and
  // equPoint2 is its square, 4e-10.
  EXPECT_TRUE(Gm::setEquPointTole(2e-5));
  const gm_settings &k = gmSettings();
  EXPECT_DOUBLE_EQ(k.planeSide, 1e-4);
  EXPECT_EQ(k.shadowMargin, 2e-5);
  EXPECT_DOUBLE_EQ(k.equPoint2, 4e-10);
  EXPECT_EQ(gm_equpoint_tolerance(), 2e-5);

  EXPECT_TRUE(Gm::setEquFiiTole(0.01));
  EXPECT_EQ(gm_equangle_tolerance_rad(), 0.01);
  EXPECT_EQ(k.equAngleCos, cos(0.01));
  // The angle settings are the cosine of the tolerance and the cosine of its complement, which is
  // its sine.
  EXPECT_EQ(k.equAngleSin, cos(GM_HALF_PI - 0.01));
  EXPECT_EQ(k.equPoint, 2e-5);  // kept

  // A tolerance that is not positive would break every equality test: refused.
  const double refused[] = {0.0, -1e-5, std::numeric_limits<double>::quiet_NaN()};
  // Zero, negative and NaN are each refused by both setters, and the values set before stay in
  // place.
  for (double t : refused) {
    EXPECT_FALSE(Gm::setEquPointTole(t)) << t;
    EXPECT_FALSE(Gm::setEquFiiTole(t)) << t;
  }
  EXPECT_EQ(Gm::equPointTole(), 2e-5);
  EXPECT_EQ(k.planeSide2, k.planeSide * k.planeSide);
  EXPECT_EQ(Gm::equFiiTole(), 0.01);

  // An unallowed segment count is ignored while the other three values are taken.
  Gm::setDefaultHideOptions(97, 20, 2.0, 3.0);  // 20 is no allowed count: kept at 16
  short linetype, segments;
  double gap, minLength;
  Gm::getDefaultHideOptions(linetype, segments, gap, minLength);
  EXPECT_EQ(linetype, 97);
  EXPECT_EQ(segments, 16);
  EXPECT_EQ(gap, 2.0);
  EXPECT_EQ(minLength, 3.0);
  EXPECT_EQ(k.circleStep, 0.39269908169872375);
  // An allowed count of 32 also sets circleStep to a full turn divided by 32.
  Gm::setDefaultHideOptions(98, 32, 1.0, 1.0);
  Gm::getDefaultHideOptions(linetype, segments, gap, minLength);
  EXPECT_EQ(segments, 32);
  EXPECT_EQ(k.circleStep, 6.28318530717958 / 32);
  EXPECT_EQ(CGmHide().status(), -1);
  short hiddenSegments;
  CGmHide().getOptions(linetype, hiddenSegments, gap, minLength);
  // A new hide object reads the defaults when it is built, so it gets 32.
  EXPECT_EQ(hiddenSegments, 32);  // a new run takes the current defaults
}

TEST_F(GmClassCs, ArcFunctions) {
  // The angle runs from the first value to the second, wrapped into one turn: 0.5 - 5.5 + 2 pi =
  // 1.283..., while 5.5 - 0.5 = 5.
  EXPECT_DOUBLE_EQ(Gm::arcFii(5.5, 0.5), 1.28318530717958);
  EXPECT_DOUBLE_EQ(Gm::arcFii(0.5, 5.5), 5.0);

  const CGmPoint o(0, 0, 0), x1(1, 0, 0);
  const CGmVector up(0, 0, 1), down(0, 0, -1);
  // Measured about +z, the angle from (1,0,0) to (0,-1,0) is three quarters of a turn. About -z it
  // is a quarter turn, and to (-3,0,0) it is half a turn either way.
  EXPECT_DOUBLE_EQ(Gm::arcFii(o, up, x1, CGmPoint(0, -1, 0)), 6.28318530717958 - acos(0.0));
  EXPECT_DOUBLE_EQ(Gm::arcFii(o, down, x1, CGmPoint(0, -1, 0)), acos(0.0));
  EXPECT_DOUBLE_EQ(Gm::arcFii(o, up, x1, CGmPoint(-3, 0, 0)), acos(-1.0));

  CGmPoint out;
  EXPECT_TRUE(Gm::calcArcEndPoint(o, x1, up, acos(0.0), out));
  EXPECT_TRUE(PointNear(out, Pt(0, 1, 0), 1e-15));
  // A start point 1e-6 from the centre is refused, and out is left holding the start point.
  EXPECT_FALSE(Gm::calcArcEndPoint(o, CGmPoint(1e-6, 0, 0), up, 1.0, out));
  EXPECT_EQ(gmPointText(out), "(1e-06,0,0)");

  CGmPoint centre;
  CGmVector normal;
  // The three points lie on the unit circle about (1,1,0).
  EXPECT_TRUE(Gm::calcArcCenter(CGmPoint(2, 1, 0), CGmPoint(1, 2, 0), CGmPoint(0, 1, 0), centre));
  EXPECT_TRUE(PointNear(centre, Pt(1, 1, 0), 1e-12));
  EXPECT_TRUE(Gm::calcArcCenterAndNormal(CGmPoint(2, 1, 0), CGmPoint(1, 2, 0), CGmPoint(0, 1, 0),
                                         centre, normal));
  EXPECT_EQ(gmPointText(normal), "(0,0,1)");
  // Collinear points have no circle through them, so the call fails.
  EXPECT_FALSE(Gm::calcArcCenterAndNormal(o, x1, CGmPoint(2, 0, 0), centre, normal));
}

}  // namespace
