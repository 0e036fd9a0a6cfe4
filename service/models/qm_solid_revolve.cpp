// Revolution (solid kind 2): the first profile turned about a straight axis
// profile by the solid's angle. A circle becomes a torus or a chain of
// elbows; any other profile a skin of arcs with flat caps. The sweep uses
// the same two building blocks for the bends of its path.
#include <cmath>

#include "CGmCoordSystem.h"
#include "GmOptions.h"
#include "gm_circface.h"
#include "gm_cs.h"
#include "gm_elbow.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_skin.h"
#include "gm_torus.h"
#include "gm_transform.h"
#include "qm_object_types.h"
#include "qm_record_array.h"
#include "qm_solid_construction.h"
#include "qm_solid_math.h"

using qm_vec::add;
using qm_vec::crossUnit;
using qm_vec::sub;

namespace {

// Degrees to radians (pi / 180). kFullAngle and the solid's angle are in degrees; the other angles
// here are in radians.
const double kDegree = 0.017453292519943295;
// A solid angle of 359 degrees or more is built as a closed turn: a torus for a circle, and for a
// polygon hidden outlines and no caps.
const double kFullAngle = 359;                    // degrees: a full turn
// qm_revolve_polygon_skin draws whole circles above this angle. Between this angle and kFullAngle
// the skin closes on itself, yet caps are still built.
const double kSkinFull = 6.157521601035988;       // 352.8 degrees
// The elbow loop stops once the angle left is at most this. Every chosen step leaves either
// nothing or at least 30 degrees, so only a whole turn of 0.1 radian or less builds no elbow.
const double kMinElbowStep = 0.1;                 // radians
// Above this the remaining angle is split. Beyond kQuarterAbove a 90 degree elbow is taken;
// otherwise the elbow leaves exactly kLastPiece for the last one, so 110 degrees becomes 80 and
// 30.
const double kSplitAbove = 1.5716689914208937;    // 90.05 degrees
const double kQuarterAbove = 2.0943951023931953;  // 120 degrees
const double kLastPiece = 0.5235987755982988;     // 30 degrees
const double kHalfPi = 1.5707963267948966;
const double kTwoPi = 6.28318530717958;
// Pen for members that draw no outline.
const short kInvisible = 99;

// A point on the axis and the unit direction from the axis profile's first corner to its second.
struct Axis {
  gm_point point;
  gm_vector direction;  // length 1
};

// The axis profile: open, two stored corners, two current ones far enough
// apart.
bool loadAxis(const qm_object* o, double tolerance, Axis* axis) {
  // Another object kind, a closed outline or a stored corner count other than two fails, and
  // qm_solid_revolve then returns -1.
  if (!o || o->type != QM_TYPE_PROFILE_CURVE) return false;
  const auto* p = reinterpret_cast<const qm_profile_curve*>(o);
  if ((p->outline_flags & QM_OUTLINE_CLOSED) || p->stored_corners.count != 2 ||
      p->corners.count < 2)
    return false;
  const auto* c = static_cast<const qm_profile_corner*>(p->corners.items);
  gm_vector d;
  const double length = gm_unitvector_build(&c[0].position, &c[1].position, &d);
  // Corners closer than the tolerance give no usable direction.
  if (length < tolerance) return false;
  *axis = {c[0].position, d};
  return true;
}

// Frame at origin with x as given, y = axis × x and the axis as z; both callers pass an x that is
// perpendicular to the axis.
CGmCoordSystem frame(const gm_point& origin, const gm_vector& x, const gm_vector& axis) {
  CGmCoordSystem cs;
  const gm_vector y = qm_vec::cross(axis, x);
  gm_cs_init(&cs, &origin, &x, &y, &axis);
  return cs;
}

// State shared by the helpers of one revolution. phi is in radians. material is the index handed
// to qm_solid_switch_material and starts at -1.
struct Revolution {
  pemlox_datatype* model;
  qm_object* solid;
  gm_model* target;
  Axis axis;
  double phi;
  bool full;
  bool hideStart, hideEnd;
  int material;
  unsigned short flags() const { return qm_as_solid(solid)->flags; }
  short pen() const { return solid->effective_pen; }
};

int revolveCircle(Revolution& r, const qm_record_array& list) {
  const qm_corner_record& circle = *qm_corner_at(&list, 0);
  const gm_point c = circle.position;
  // The circle's centre dropped onto the axis: the torus centre and the point the elbows turn
  // about.
  const gm_point f = qm_vec::foot(c, r.axis.point, r.axis.direction);
  const double radius = circle.value;
  // The ring radius is the centre's distance from the axis, and the circle's radius is the tube
  // radius. A centre at (50,0,0) turned about the y axis gives a ring of 50 about (0,0,0).
  if (r.full) {
    return gm_torus(r.target, &f, &r.axis.direction, qm_vec::distance(c, f), radius, r.pen(), 0) ==
                   0
               ? 0
               : -1;
  }
  // A turn of less than one degree builds nothing and fails.
  if (r.phi < kDegree) return -1;
  qm_elbow_chain chain;
  if (qm_revolve_circle_elbows(&f, &r.axis.direction, &c, radius, r.phi, r.pen(), r.hideStart,
                               r.hideEnd, r.target, &chain) != 0)
    return -1;
  const qm_solid* s = qm_as_solid(r.solid);
  // The start cap is a disc on the profile circle itself, facing along the chain's start
  // direction.
  if (s->flags & QM_SOLID_START_CAP) {
    qm_solid_switch_material(r.model, s->start_cap_material, &r.material, r.solid, r.target);
    gm_cface(r.target, &c, &chain.start_direction, 0, radius, kInvisible, kInvisible);
  }
  // Without an elbow the turn has no end to stand a cap on.
  if ((s->flags & QM_SOLID_END_CAP) && chain.elbows > 0) {
    qm_solid_switch_material(r.model, s->end_cap_material, &r.material, r.solid, r.target);
    gm_cface(r.target, &chain.end_point, &chain.end_direction, 0, radius, kInvisible, kInvisible);
  }
  return 0;
}

// Flat caps for a polygon turned by less than a full turn. The start cap's normal nS is the
// turning direction at the first point, perpendicular to the plane through the axis and that
// point.
void revolveCaps(Revolution& r, const CGmPointArray& points) {
  const qm_solid* s = qm_as_solid(r.solid);
  const gm_vector& a = r.axis.direction;
  const CGmPoint p0 = points.pointAt(0);
  const gm_point f0 = qm_vec::foot(p0, r.axis.point, a);
  const gm_vector nS = crossUnit(a, sub(p0, f0));
  gm_model start = {};
  bool started = false;
  // With fewer than three points or a failed cap there is no start cap, and the end cap is then
  // built from the carried profile instead.
  if ((s->flags & QM_SOLID_START_CAP) && points.length() >= 3 &&
      qm_polygon_cap(r.model, &points, &nS, &start) == 0) {
    qm_solid_switch_material(r.model, s->start_cap_material, &r.material, r.solid, r.target);
    gm_model_append_model(r.target, &start);
    started = true;
  }
  if (s->flags & QM_SOLID_END_CAP) {
    qm_solid_switch_material(r.model, s->end_cap_material, &r.material, r.solid, r.target);
    CGmPoint e0;
    // e0 is the first point turned by phi about the axis, and nE is the turning direction there,
    // so the end frame is the start frame turned by phi.
    Gm::calcArcEndPoint(CGmPoint(f0.x, f0.y, f0.z), p0, CGmVector(a.x, a.y, a.z), r.phi, e0);
    const gm_vector nE = crossUnit(a, sub(e0, f0));
    // The carrier takes the start frame onto the end frame, so geometry at the start plane lands
    // on the end plane.
    const CGmCoordSystem carry = qm_solid_carrier(frame(p0, nS, a), frame(e0, nE, a));
    // When a start cap exists, that same cap model is moved and appended again rather than
    // rebuilt.
    if (started) {
      gm_model_trans_to_cs(&start, &carry);
      gm_model_append_model(r.target, &start);
    } else {
      CGmPointArray carried(points);
      carried.transTo(carry);
      gm_model end = {};
      if (carried.length() >= 3 && qm_polygon_cap(r.model, &carried, &nE, &end) == 0)
        gm_model_append_model(r.target, &end);
      gm_model_release(&end);
    }
  }
  // Released on every path, including when no start cap was made.
  gm_model_release(&start);
}

int revolvePolygon(Revolution& r, const qm_record_array& list, const qm_solid_section& section) {
  CGmPointArray points;
  CInt16Array marks;
  // The corners are flattened into points using the model's segment count. For each point, a mark
  // tells whether its arc draws an outline.
  qm_corners_to_polygon(&list, &section.normal, &points, &marks,
                        qm_solid_segment_count(r.model));
  if (qm_revolve_polygon_skin(&points, &marks, section.closed, section.rounded, &r.axis.point,
                              &r.axis.direction, r.phi, r.pen(), r.hideStart, r.hideEnd,
                              r.target, r.model->tolerance, nullptr) != 0)
    return -1;
  // A full turn has no ends, so caps are only asked for below kFullAngle.
  if (!r.full && (r.flags() & (QM_SOLID_START_CAP | QM_SOLID_END_CAP))) revolveCaps(r, points);
  return 0;
}

}  // namespace

// Returns 0 on success and -1 when the axis, the profile load or the construction fails. After
// initialisation, the list is freed on every path.
int qm_solid_revolve(pemlox_datatype* model, qm_object* solid, gm_model* target) {
  const qm_solid* s = qm_as_solid(solid);
  Revolution r = {model, solid, target, {}, 0, false, false, false, -1};
  // The solid's reference object must be the axis profile.
  if (!loadAxis(s->reference, model->tolerance, &r.axis)) return -1;
  qm_solid_section section;
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  int result = -1;
  if (qm_solid_profile_load(model, solid, 0, &section, &list) == 0) {
    const double angle = s->value;
    r.phi = angle * kDegree;
    // A full turn hides both outlines, whatever the solid's hidden flags say.
    r.full = angle >= kFullAngle;
    r.hideStart = r.full || (s->flags & QM_SOLID_START_HIDDEN);
    r.hideEnd = r.full || (s->flags & QM_SOLID_END_HIDDEN);
    // Material 0 is switched to before any cap switches to its own material.
    qm_solid_switch_material(model, 0, &r.material, solid, target);
    // The first profile (index 0) decides: a circle goes to the torus or elbows, anything else to
    // the skin of arcs.
    result = section.circle ? revolveCircle(r, list) : revolvePolygon(r, list, section);
  }
  qm_record_array_free(&list);
  return result;
}

// Returns -1 when a point lies within tolerance of the axis. If end_points is given, it receives
// the turned points in order; for a full turn these are the unturned points.
int qm_revolve_polygon_skin(const CGmPointArray* points, const CInt16Array* marks, bool closed,
                            bool rounded, const gm_point* axis_point, const gm_vector* axis,
                            double angle, short pen, bool hide_start, bool hide_end,
                            gm_model* target, double tolerance, CGmPointArray* end_points) {
  if (end_points) end_points->reset();
  const bool full = angle > kSkinFull;
  if (full) hide_start = hide_end = true;
  const int n = points->length();
  // Example: a closed profile with both ends hidden gives 0x2A | 0x100 | 0x01 | 0x04 = 0x12F, and
  // a rounded open profile gives 0x2A | 0x10 = 0x3A.
  short flags = 0x2A;
  if (rounded) flags |= 0x10;
  if (closed) flags |= 0x100;
  if (hide_start) flags |= 0x01;
  if (hide_end) flags |= 0x04;
  // The member count is announced first, and then one arc or circle is written per point.
  gm_skin(target, static_cast<short>(n), 0, pen, flags);
  const gm_vector& a = *axis;
  for (int i = 0; i < n; ++i) {
    const CGmPoint p = points->pointAt(i);
    const gm_point f = qm_vec::foot(p, *axis_point, a);
    const gm_vector radial = sub(p, f);
    const double rho = std::sqrt(qm_vec::lengthSq(radial));
    if (rho <= tolerance) return -1;  // a point on the axis
    // A point whose mark is zero draws its arc with the invisible pen.
    const short memberPen = marks->valueAt(i) != 0 ? pen : kInvisible;
    gm_point e = p;
    if (full) {
      // A full turn draws the whole circle through the point, so e stays the start point.
      gm_ellipse_ex(target, memberPen, &f, &a, &radial, 0, kTwoPi, 1.0, 0);
    } else {
      const gm_vector v = qm_vec::scaled(radial, 1 / rho);
      const gm_vector w = crossUnit(a, v);
      // e = f + v·ρcosθ + w·ρsinθ with w = axis × v. For p = (50,0,0), the y axis and θ = 90
      // degrees: v = (1,0,0), w = (0,0,-1), so e = (0,0,-50).
      e = add(add(f, v, rho * std::cos(angle)), w, rho * std::sin(angle));
      gm_arc_ex(target, memberPen, &f, &a, &p, &e, 0);
    }
    if (end_points) end_points->append(CGmPoint(e.x, e.y, e.z));
  }
  return 0;
}

// Chains elbows of diameter 2r along the circle turned about the axis through centre. chain
// reports the elbow count and the last end point and direction; for an empty chain it reports the
// start.
int qm_revolve_circle_elbows(const gm_point* centre, const gm_vector* axis, const gm_point* start,
                             double r, double angle, short pen, bool hide_start, bool hide_end,
                             gm_model* target, qm_elbow_chain* chain) {
  const gm_vector& a = *axis;
  // The start tangent is radial × axis, which points against the turning sense, so a start cap
  // faces away from the turn.
  chain->start_direction = crossUnit(sub(*start, *centre), a);
  chain->end_point = *start;
  // With no elbow the end is the start point, facing the opposite way.
  chain->end_direction = qm_vec::negated(chain->start_direction);
  chain->elbows = 0;
  const double diameter = 2 * r;
  double e = angle;
  gm_point current = *start;
  gm_vector leg = chain->start_direction;
  while (e > kMinElbowStep) {
    double step = e;
    // Worked example: 200 degrees gives 90 (more than 120 is left), then 110 left gives 80 leaving
    // 30, then 30. 180 degrees gives 90 and 90, because 90 is not above kSplitAbove.
    if (e > kSplitAbove) step = e > kQuarterAbove ? kHalfPi : e - kLastPiece;
    e -= step;
    CGmPoint p;
    if (!Gm::calcArcEndPoint(CGmPoint(centre->x, centre->y, centre->z),
                             CGmPoint(current.x, current.y, current.z), CGmVector(a.x, a.y, a.z),
                             step, p))
      return -1;
    const gm_vector d = crossUnit(a, sub(p, *centre));
    gm_point corner;
    // The corner is found from the tangent line at current and the tangent line at p; the elbow's
    // legs run from the corner to both points.
    gm_line_p_at_dist_from_line(&current, &leg, &p, &d, 0, &corner);
    // The first elbow carries 0x01 only when the start is hidden, and later elbows carry 0x05.
    // Elbows with more turn to follow add 0x0A; the last adds 0x02 only when the end is hidden.
    int flags = chain->elbows == 0 ? (hide_start ? 0x01 : 0) : 0x05;
    flags |= e > kMinElbowStep ? 0x0A : (hide_end ? 0x02 : 0);
    if (gm_elbow(target, &corner, &leg, &d, diameter, qm_vec::distance(p, corner), pen, flags) != 0)
      return -1;
    chain->end_point = p;
    chain->end_direction = d;
    ++chain->elbows;
    current = p;
    // The next elbow's incoming leg points back from p, matching the sense start_direction has at
    // the start.
    leg = qm_vec::negated(d);
  }
  return 0;
}
