// The elbow's edge picture: the view record, the facing and edge-on views,
// and the rims and caps that every view shares.
#include <cmath>
#include <vector>

#include "gm_elbow.h"
#include "gm_elbow_view.h"
#include "gm_picture.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// An elbow takes four nodes in the source model: the corner with the linetype, the first leg with
// the flags, the second leg, and then the diameter and leg length in x and y.
const int kRunLength = 4;
const double kHalfPi = 1.570796326794895;
// viewInit fails with -2 for any leg angle outside [kMinLegAngle, kMaxLegAngle].
const double kMinLegAngle = 0.0628318530717958;
const double kMaxLegAngle = 3.1328660073298185;
const short kHidden = GM_LT_HIDDEN;
// The linetype of the centre-line arc drawn under GM_ELBOW_CENTRE_LINE.
const short kAxis = 97;

// In each flag pair a single set bit moves to the other member.
int swapFlagPairs(int flags) {
  // viewInit calls this after it exchanges leg1 and leg2. For example, 0x0201 becomes 0x0402,
  // while 0x0003 and 0x0600 stay the same because both members of each pair are set.
  const int pairs[][2] = {{0x0001, 0x0002}, {0x0004, 0x0008}, {0x0200, 0x0400}};
  for (const auto &p : pairs) {
    const bool a = flags & p[0], b = flags & p[1];
    // When exactly one member is set, toggling both bits moves it to the other member. When both
    // or neither are set, nothing changes.
    if (a != b) flags ^= p[0] | p[1];
  }
  return flags;
}

// 0; -2 for a leg angle out of range; -1 for a bend radius below the point
// tolerance.
int viewInit(gm_elbow_view &v, const gm_eyeinfo &eye) {
  // The tolerance t sets the width of the bands used to classify the view here and the angle
  // sectors below.
  const double t = gm_equangle_tolerance_rad();
  v.eye = eye.dir;
  v.normal = unitCross(v.leg2, v.leg1);
  double a = gm_vector_angle(&v.normal, &v.eye);
  bool turn = false;
  // a is the angle between the bend normal and the eye. Within t of pi/2 the view is edge-on,
  // within t of 0 or pi it is facing, and otherwise it is oblique.
  if (std::fabs(a - kHalfPi) < t) {
    v.edgeOn = 1;
  } else if (a < t) {
    v.facing = 1;
    turn = true;
  } else if (a > GM_PI - t) {
    v.facing = 1;
  } else {
    turn = a < kHalfPi;
  }
  // A turned view negates the normal and exchanges the legs, so normal = leg2 x leg1 still holds.
  // normalAngle becomes pi - a, so every view except edge-on keeps it at pi/2 or above.
  if (turn) {
    v.normal = neg(v.normal);
    a = GM_PI - a;
    const gm_vector d = v.leg1;
    v.leg1 = v.leg2;
    v.leg2 = d;
    v.flags = static_cast<short>(swapFlagPairs(static_cast<unsigned short>(v.flags)));
  }
  v.normalAngle = a;
  const int f = static_cast<unsigned short>(v.flags);
  v.startAdjoined = (f & GM_ELBOW_START_ADJOINED) != 0;
  v.endAdjoined = (f & GM_ELBOW_END_ADJOINED) != 0;
  v.startHiddenHalf = (f & GM_ELBOW_START_HIDDEN_HALF) != 0;
  v.endHiddenHalf = (f & GM_ELBOW_END_HIDDEN_HALF) != 0;
  v.startRimDrawn = !(f & GM_ELBOW_START_NOT_DRAWN);
  v.endRimDrawn = !(f & GM_ELBOW_END_NOT_DRAWN);
  // When facing, the eye is parallel to the normal and their cross product degenerates, so the
  // screen's up vector sets frameX. frameX and frameY span the bend plane, and screenY is the
  // screen's vertical.
  v.frameX = v.facing ? unitCross(v.eye, eye.up) : unitCross(v.eye, v.normal);
  v.frameY = unitCross(v.normal, v.frameX);
  v.screenY = unitCross(v.frameX, v.eye);
  v.start = addScaled(v.corner, v.leg1, v.legLength);
  v.end = addScaled(v.corner, v.leg2, v.legLength);
  v.legAngle = acosClamped(dot(v.leg1, v.leg2));
  // The test is written negated so that a NaN angle is refused as well.
  if (!(v.legAngle >= kMinLegAngle && v.legAngle <= kMaxLegAngle)) return -2;
  // The bend radius is the tangent of half the leg angle times the leg length. Legs at 90 degrees
  // with length 10 give tan(45 degrees) * 10 = 10, which puts the centre at (10,10) for legs along
  // x and y from the origin.
  v.bendRadius = std::tan(v.legAngle * 0.5) * v.legLength;
  if (!(v.bendRadius >= gm_equpoint_tolerance())) return -1;
  // W lies in the bend plane at right angles to leg1 and points from start toward the bend centre.
  const gm_vector W = unitCross(v.leg1, v.normal);
  v.centre = addScaled(v.start, W, v.bendRadius);
  // startAngle is start's polar angle about the centre in the frameX/frameY frame. -W points from
  // the centre to start, so the angle is pi minus W's angle, with the sign taken from frameY.
  v.startAngle = GM_PI - acosClamped(dot(W, v.frameX));
  if (dot(W, v.frameY) > 0) v.startAngle = -v.startAngle;
  // The bend sweeps pi - legAngle from the start, so 90-degree legs sweep a quarter turn. The
  // correction below wraps the result back into (-pi, pi].
  v.endAngle = GM_PI - v.legAngle + v.startAngle;
  if (v.endAngle > GM_PI) v.endAngle -= GM_2PI;
  v.startSector = static_cast<short>(gm_elbow_angle_sector(v.startAngle, t));
  v.endSector = static_cast<short>(gm_elbow_angle_sector(v.endAngle, t));
  return 0;
}

void arc(const gm_elbow_view &v, gm_model *m, short linetype, const gm_point &c,
         const gm_vector &axis, const gm_point &a, const gm_point &b) {
  // Every append result passes through v.note, and gm_elbow_edgepic checks v.outOfMemory once
  // drawing ends.
  v.note(gm_arc_ex(m, linetype, &c, &axis, &a, &b, 0));
}

// The points of the arc about c from a to b at the view's angle step.
std::vector<gm_point> arcPoints(const gm_elbow_view &v, const gm_point &c, const gm_vector &axis,
                                const gm_point &a, const gm_point &b) {
  // Reserves arcRoom(v.step) points, then trims the vector to the count that gm_poly_arc returns.
  std::vector<gm_point> pts(arcRoom(v.step));
  pts.resize(gm_poly_arc(&c, &axis, &a, &b, v.step, pts.data()));
  return pts;
}

// A rim drawn as an arc a -> b and, with the hidden-half flag, b -> a hidden.
struct Rim {
  const gm_elbow_view &v;
  gm_model *edges;
  gm_point centre;
  gm_vector axis;
  bool hiddenHalf;
  void half(const gm_point &a, const gm_point &b, bool hiddenBack = true) const {
    arc(v, edges, v.linetype, centre, axis, a, b);
    // Passing hiddenBack as false (sectors 2 and 6 of either rim) draws only the visible half,
    // even when the hidden-half flag is set.
    if (hiddenBack && hiddenHalf) arc(v, edges, kHidden, centre, axis, b, a);
  }
  void circle() const { v.note(gm_circle(edges, v.linetype, &centre, &axis, v.tubeRadius)); }
  void hiddenCircle() const {
    if (hiddenHalf) v.note(gm_circle(edges, kHidden, &centre, &axis, v.tubeRadius));
  }
};

// Face flag 0x01 of the caps, by sector.
bool startCapExtra(int sector) { return sector == 0 || sector == 1 || sector == 7; }
bool endCapExtra(int sector) { return sector == 3 || sector == 4 || sector == 5; }

short cap(const gm_elbow_view &v, gm_model *shadow, const gm_point &centre, const gm_vector &axis,
          short code, const gm_point &from, const gm_point &to, bool extra) {
  if (code != 0 && shadow)
    v.note(gm_shadow_arc(shadow, &centre, &axis, &from, &to, &v.eye, v.step, extra ? 1 : 0));
  return code;
}

}  // namespace

// Splits the angle range into eight sectors. The even sectors are bands of half-width t about pi
// or -pi (0), -pi/2 (2), 0 (4) and pi/2 (6), and the odd sectors are the open quadrants between
// them. With a small t, -pi/4 gives 3 and 3pi/4 gives 7.
int gm_elbow_angle_sector(double a, double t) {
  if (a > GM_PI - t || a < t - GM_PI) return 0;
  if (a < -kHalfPi - t) return 1;
  if (a < t - kHalfPi) return 2;
  if (a < -t) return 3;
  if (a < t) return 4;
  if (a < kHalfPi - t) return 5;
  if (a < kHalfPi + t) return 6;
  return 7;
}

void gm_elbow_start_rim(const gm_elbow_view &v, gm_model *edges, const gm_point &A,
                        const gm_point &B, double threshold) {
  // The start rim lies about start in the plane normal to leg1. lo and hi are its two points in
  // the bend plane, with hi toward the bend centre; they are used in sectors 0 and 4 outside
  // edge-on views.
  const Rim rim = {v, edges, v.start, v.leg1, v.startHiddenHalf != 0};
  const gm_vector W1 = unitCross(v.leg1, v.normal);
  const gm_point lo = addScaled(v.start, W1, -v.tubeRadius),
                 hi = addScaled(v.start, W1, v.tubeRadius);
  const int s = v.startSector;
  // An undrawn rim still adds its half B->A in sector 0, and every other sector draws nothing.
  if (!v.startRimDrawn) {
    if (s == 0) rim.half(B, A);
    return;
  }
  switch (s) {
    case 0:
      if (!v.edgeOn)
        rim.half(lo, hi);
      else
        rim.half(B, A);
      break;
    case 1:
      rim.half(B, A);
      break;
    case 2:
      rim.half(B, A, false);
      break;
    case 3:
      if (v.startAdjoined)
        rim.half(B, A);
      else
        rim.circle();
      break;
    case 4:
      if (!v.startAdjoined)
        rim.circle();
      else if (!v.edgeOn)
        rim.half(lo, hi);
      break;
    case 5:
      if (v.startAdjoined)
        rim.half(A, B);
      else
        rim.circle();
      break;
    case 6:
      rim.half(A, B, false);
      break;
    default:
      // This is sector 7. The oblique view passes a threshold above any angle, so there it always
      // draws the half A->B; the edge-on view passes its own l1.
      if (threshold > v.startAngle)
        rim.half(A, B);
      else
        rim.hiddenCircle();
  }
}

void gm_elbow_end_rim(const gm_elbow_view &v, gm_model *edges, const gm_point &A, const gm_point &B,
                      double threshold) {
  // W2 = normal x leg2 also points toward the bend centre, so hi sits on the same side at both
  // rims.
  const Rim rim = {v, edges, v.end, v.leg2, v.endHiddenHalf != 0};
  const gm_vector W2 = unitCross(v.normal, v.leg2);
  const gm_point hi = addScaled(v.end, W2, v.tubeRadius), lo = addScaled(v.end, W2, -v.tubeRadius);
  const int s = v.endSector;
  // When the end rim is undrawn, only sector 4 draws anything, its half A->B.
  if (!v.endRimDrawn) {
    if (s == 4) rim.half(A, B);
    return;
  }
  switch (s) {
    case 0:
      if (!v.endAdjoined)
        rim.circle();
      else if (!v.edgeOn)
        rim.half(hi, lo);
      break;
    case 1:
      if (v.endAdjoined)
        rim.half(A, B);
      else
        rim.circle();
      break;
    case 2:
      rim.half(A, B, false);
      break;
    case 3:
      rim.half(A, B);
      break;
    case 4:
      if (v.edgeOn)
        rim.half(A, B);
      else
        rim.half(hi, lo);
      break;
    case 5:
      // The oblique view passes a threshold below any angle, so in this sector it always draws the
      // half B->A.
      if (threshold > v.endAngle)
        rim.hiddenCircle();
      else
        rim.half(B, A);
      break;
    case 6:
      rim.half(B, A, false);
      break;
    default:
      if (v.endAdjoined)
        rim.half(B, A);
      else
        rim.circle();
  }
}

// Returns a code to the caller and, when the code is non-zero and a shadow model is given, adds
// the cap's shadow arc between the two rim points. Sectors 2 and 6 give 0. The start's sector 0
// gives 3 even when adjoined, and the end's sector 4 gives 4 in the same way. edgepicEdgeOn skips
// its extreme face about X after a 3 and about Y after a 4.
short gm_elbow_start_cap(const gm_elbow_view &v, gm_model *shadow, const gm_point &A,
                         const gm_point &B) {
  const bool adj = v.startAdjoined != 0;
  const int s = v.startSector;
  const bool extra = startCapExtra(s);
  switch (s) {
    case 0:
      return cap(v, shadow, v.start, v.leg1, 3, B, A, extra);
    case 1:
    case 5:
      return cap(v, shadow, v.start, v.leg1, adj ? 0 : 1, B, A, extra);
    case 3:
    case 7:
      return cap(v, shadow, v.start, v.leg1, adj ? 0 : -1, A, B, extra);
    case 4:
      return cap(v, shadow, v.start, v.leg1, adj ? 0 : 4, B, A, extra);
    default:
      return 0;
  }
}

short gm_elbow_end_cap(const gm_elbow_view &v, gm_model *shadow, const gm_point &A,
                       const gm_point &B) {
  const bool adj = v.endAdjoined != 0;
  const int s = v.endSector;
  const bool extra = endCapExtra(s);
  switch (s) {
    case 0:
      return cap(v, shadow, v.end, v.leg2, adj ? 0 : 3, A, B, extra);
    case 1:
    case 5:
      return cap(v, shadow, v.end, v.leg2, adj ? 0 : -1, B, A, extra);
    case 3:
    case 7:
      return cap(v, shadow, v.end, v.leg2, adj ? 0 : 1, A, B, extra);
    case 4:
      return cap(v, shadow, v.end, v.leg2, 4, A, B, extra);
    default:
      return 0;
  }
}

namespace {

// The eye looks along the bend normal: the tube is a flat ring sector.
int edgepicFacing(const gm_elbow_view &v, gm_model *edges, gm_model *shadow) {
  const gm_point &C = v.centre;
  const double R = v.bendRadius, r = v.tubeRadius;
  const gm_vector u1 = unit(sub(v.start, C)), u2 = unit(sub(v.end, C));
  // The inner and outer contours are arcs about the bend centre at R - r and R + r. Each rim is
  // seen edge-on as its half from the outer point to the inner one.
  const gm_point Si = addScaled(C, u1, R - r), Ei = addScaled(C, u2, R - r);
  const gm_point So = addScaled(C, u1, R + r), Eo = addScaled(C, u2, R + r);
  if (edges) {
    // When R - r is 0.5 or less, the inner arc is left out: R = 10 with diameter 19 gives exactly
    // 0.5 and no inner arc.
    if (R - r > 0.5) arc(v, edges, v.linetype, C, v.normal, Si, Ei);
    arc(v, edges, v.linetype, C, v.normal, So, Eo);
    if (v.flags & GM_ELBOW_CENTRE_LINE) arc(v, edges, kAxis, C, v.normal, v.start, v.end);
    if (v.startRimDrawn) arc(v, edges, v.linetype, v.start, v.leg1, So, Si);
    if (v.endRimDrawn) arc(v, edges, v.linetype, v.end, v.leg2, Ei, Eo);
  }
  if (shadow) {
    const std::vector<gm_point> inner = arcPoints(v, C, v.normal, Si, Ei);
    // The outer contour gets exactly as many points as the inner one, so the face polygon can pair
    // them point for point.
    std::vector<gm_point> outer(inner.size());
    gm_poly_arc_n(&C, &v.normal, &So, &Eo, static_cast<int>(outer.size()), outer.data());
    v.note(gm_shadow_face_poly(shadow, inner.data(), outer.data(), static_cast<int>(inner.size()),
                               &v.normal, &v.eye));
  }
  return 0;
}

// The eye lies in the bend plane: the tube is seen from its side.
int edgepicEdgeOn(const gm_elbow_view &v, gm_model *edges, gm_model *shadow) {
  const gm_vector &N = v.normal, &V = v.frameX;
  const double R = v.bendRadius, r = v.tubeRadius;
  // The top and bottom silhouettes lie at plus and minus r along the normal. X and Y are the
  // bend-circle points at polar angles pi and 0.
  const gm_point Sp = addScaled(v.start, N, r), Sm = addScaled(v.start, N, -r);
  const gm_point Ep = addScaled(v.end, N, r), Em = addScaled(v.end, N, -r);
  const gm_point Ct = addScaled(v.centre, N, r), Cb = addScaled(v.centre, N, -r);
  const gm_point X = addScaled(v.centre, V, -R), Y = addScaled(v.centre, V, R);
  const gm_point Xt = addScaled(X, N, r), Xb = addScaled(X, N, -r);
  const gm_point Yt = addScaled(Y, N, r), Yb = addScaled(Y, N, -r);
  const double a1 = v.startAngle, a2 = v.endAngle;
  // l1 and l2 are the thresholds for the rims' sectors 7 and 5. l1 is -a2 when the end lies below
  // -pi/2 and pi otherwise; l2 is -a1 when the start lies in (-pi/2, 0) and 0 otherwise.
  const double l1 = a2 < -kHalfPi ? -a2 : GM_PI;
  const double l2 = (a1 > -kHalfPi && a1 < 0) ? -a1 : 0;
  // Going from sector 7 to sector 1 means the bend passes polar angle pi through X, and going from
  // 3 to 5 means it passes 0 through Y. The outline turns there as a half circle about the eye
  // direction.
  const bool aroundX = v.startSector == 7 && v.endSector == 1;
  const bool aroundY = v.startSector == 3 && v.endSector == 5;
  if (edges) {
    gm_elbow_start_rim(v, edges, Sp, Sm, l1);
    gm_elbow_end_rim(v, edges, Ep, Em, l2);
    arc(v, edges, v.linetype, Ct, N, Sp, Ep);
    arc(v, edges, v.linetype, Cb, N, Sm, Em);
    if (v.flags & GM_ELBOW_CENTRE_LINE) arc(v, edges, kAxis, v.centre, N, v.start, v.end);
    if (aroundX)
      arc(v, edges, v.linetype, X, v.eye, Xb, Xt);
    else if (aroundY)
      arc(v, edges, v.linetype, Y, v.eye, Yt, Yb);
  }
  if (shadow) {
    const short cs = gm_elbow_start_cap(v, shadow, Sp, Sm);
    const short ce = gm_elbow_end_cap(v, shadow, Ep, Em);
    gm_point topA = Sp, topB = Ep, botA = Sm, botB = Em;
    // When the start's angle exceeds l1 the band begins at X instead of the start rim. Otherwise,
    // when the end's angle is below l2, the band ends at Y.
    if (v.startSector == 7 && a1 > l1) {
      topA = Xt;
      botA = Xb;
    } else if (v.endSector == 5 && l2 > a2) {
      topB = Yt;
      botB = Yb;
    }
    const std::vector<gm_point> top = arcPoints(v, Ct, N, topA, topB);
    std::vector<gm_point> bottom(top.size());
    gm_poly_arc_n(&Cb, &N, &botA, &botB, static_cast<int>(bottom.size()), bottom.data());
    v.note(gm_shadow_face_poly(shadow, top.data(), bottom.data(), static_cast<int>(top.size()),
                               nullptr, &v.eye));
    // The half disc at the turning point faces back toward the eye, and it needs at least three
    // points to make a face.
    std::vector<gm_point> extreme;
    gm_point at = X;
    if (aroundX && cs != 3 && ce != 3) {
      extreme = arcPoints(v, X, v.eye, Xb, Xt);
    } else if (aroundY && cs != 4 && ce != 4) {
      extreme = arcPoints(v, Y, v.eye, Yt, Yb);
      at = Y;
    }
    if (extreme.size() >= 3) {
      const gm_vector back = neg(v.eye);
      v.note(gm_shadow_face_begin(shadow, &at, &back, 0x02));
      v.note(gm_shadow_face_points(shadow, extreme.data(), static_cast<int>(extreme.size())));
    }
  }
  return 0;
}

}  // namespace

int gm_elbow_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                     gm_model *shadow, short segments, double step, int flags) {
  int first;
  // The call is refused when index or eye is null or the four-node run cannot be taken.
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || !eye) return kRefused;
  const gm_node *run = src->nodes + first;
  gm_elbow_view v = {};
  v.corner = nodePoint(run[0]);
  v.linetype = run[0].attr;
  v.leg1 = nodePoint(run[1]);
  v.flags = run[1].attr;
  v.leg2 = nodePoint(run[2]);
  v.diameter = run[3].x;
  v.legLength = run[3].y;
  v.tubeRadius = v.diameter * 0.5;
  v.segments = segments;
  v.step = step;
  // This sets both bits of the third pair in swapFlagPairs, so a leg exchange in viewInit leaves
  // them set.
  if (flags & GM_BUILD_HIDDEN_EDGES) v.flags |= 0x0600;
  const double tol = gm_equpoint_tolerance();
  // The negated comparisons refuse NaN as well. step must be positive because the arcs are sampled
  // at it.
  if (!(v.diameter >= tol && v.legLength >= tol) || !(step > 0)) return kRefused;
  if (viewInit(v, *eye) != 0) return kRefused;
  // After a failed append every output goes back to what it was.
  Outputs o(edges, shadow);
  // viewInit sets at most one of facing and edgeOn on the zeroed view, and neither being set means
  // the view is oblique.
  const int drawn = v.facing   ? edgepicFacing(v, edges, shadow)
                    : v.edgeOn ? edgepicEdgeOn(v, edges, shadow)
                               : gm_elbow_edgepic_oblique(v, edges, shadow, *eye);
  // A failure arrives either as kOutOfMemory returned when the oblique view's sampling runs short,
  // or through v.outOfMemory.
  if (drawn == kOutOfMemory || v.outOfMemory) o.fail();
  return o.finish();
}
