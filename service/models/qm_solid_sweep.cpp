// Sweep along a path (solid kind 3): the first profile carried along the
// path profile. At a sharp path corner the section is cut by the mitre
// plane; along a rounded corner it is turned about the arc's axis. A circle
// becomes ducts, plane collars and elbows; any other section skins of ribs
// and skins of arcs. The section must already stand where the path begins:
// it is projected onto the start plane along the first edge.
#include <cmath>

#include "CGmCoordSystem.h"
#include "gm_arcs.h"
#include "gm_circface.h"
#include "gm_collar_plane.h"
#include "gm_cs.h"
#include "gm_duct.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_settings.h"
#include "gm_skin.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_record_array.h"
#include "qm_solid_construction.h"
#include "qm_solid_math.h"

using qm_vec::add;
using qm_vec::dot;
using qm_vec::sub;
using qm_vec::unit;

namespace {

// Pen for members that draw no outline.
const short kInvisible = 99;
const double kTwoPi = 6.28318530717958;
// A rounded path corner that turns less than this makes a round-section sweep fail.
const double kMinBend = 0.017453292519943295;  // 1 degree

// One path corner. a is where the path reaches it and c where it leaves; bend also uses b for a
// rounded corner. Edges run from one corner's c to the next corner's a or position.
struct Corner {
  gm_point position, a, b, c;
  bool rounded;
};

// The sweep state: lives within one call.
struct Sweep {
  pemlox_datatype* model = nullptr;
  qm_object* solid = nullptr;
  // Path corners, loaded as profile index -1.
  qm_record_array path;
  gm_vector pathNormal = {0, 0, 1};
  bool pathClosed = false;
  qm_record_array section;
  // Section points and marks; filled only when the section is not a circle.
  CGmPointArray sectionPoints;
  CInt16Array sectionMarks;
  qm_solid_section shape;
  short pen = 1;
  bool hideStart = false, hideEnd = false;
  int material = -1;
  // Filled only for an open path. For a circle section each ring holds a single point, the centre
  // of that end.
  CGmPointArray startRing, endRing;
  gm_vector startNormal = {0, 0, 1}, endNormal = {0, 0, 1};
  // Overwritten with the model's tolerance in build.
  double tolerance = 0.01;

  Sweep() {
    qm_record_array_init(&path, sizeof(qm_corner_record));
    qm_record_array_init(&section, sizeof(qm_corner_record));
  }
  // Frees both record arrays whenever qm_solid_sweep returns.
  ~Sweep() {  // qm_sweep_state_free
    qm_record_array_free(&path);
    qm_record_array_free(&section);
  }
  // Copying is disabled because a copy's destructor would free the same arrays again.
  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;

  int corners() const { return path.count; }
  // Corner k of the path, taken cyclically.
  Corner corner(int k) const {
    const int n = corners();
    // Cyclic index: with 4 corners, k = -1 gives 3 and k = 4 gives 0. build requires at least two
    // corners, so n is never zero here.
    const qm_corner_record& r = *qm_corner_at(&path, ((k % n) + n) % n);
    return {r.position, r.a, r.b, r.c, r.kind == QM_RECORD_ROUNDED};
  }
};

gm_vector sum(const gm_vector& a, const gm_vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The plane that halves the corner between the incoming and the outgoing
// direction.
gm_vector mitre(const gm_vector& in, const gm_vector& out) { return unit(sum(unit(in), unit(out))); }

// Projects each point along direction onto the plane. If any point's line misses the plane, the
// whole call fails and out is left unchanged.
int project(const gm_point& planePoint, const gm_vector& normal, const gm_vector& direction,
            const CGmPointArray& points, CGmPointArray* out) {
  CGmPointArray result;
  const gm_vector d = unit(direction);
  for (int i = 0; i < points.length(); ++i) {
    const CGmPoint p = points.pointAt(i);
    gm_point x;
    if (gm_line_plane_intersection(&p, &d, &planePoint, &normal, &x) != 0) return -1;
    result.append(CGmPoint(x.x, x.y, x.z));
  }
  *out = result;
  return 0;
}

// The start plane: its point, normal and the direction of the first edge.
struct Plane {
  gm_point point;
  gm_vector normal;
  gm_vector along;  // the direction onto the plane (d_in or d_out)
};

// Closed path starting on a rounded corner: the plane stands where the arc ends, perpendicular to
// the edge leaving it. Open path: perpendicular to the first edge. Closed path with a sharp start:
// the mitre between the first edge and the edge coming from the last corner.
Plane startPlane(const Sweep& s) {
  const Corner c0 = s.corner(0), c1 = s.corner(1);
  if (s.pathClosed && c0.rounded) {
    const gm_vector d = unit(sub(c1.a, c0.c));
    return {c0.c, d, d};
  }
  const gm_vector out = unit(sub(c1.a, c0.position));
  if (!s.pathClosed) return {c0.position, out, out};
  const gm_vector in = unit(sub(c0.position, s.corner(s.corners() - 1).c));
  return {c0.position, mitre(out, in), out};
}

// The plane where the piece that reaches corner k ends.
Plane endPlane(const Sweep& s, int k) {
  // previous is corner k-1 taken cyclically, so on a closed path corner n reaches back to corner
  // n-1.
  const Corner c = s.corner(k), previous = s.corner(k - 1);
  // At a rounded corner the straight piece ends where the arc begins, perpendicular to the
  // incoming edge.
  if (c.rounded) {
    const gm_vector in = unit(sub(c.a, previous.c));
    return {c.a, in, in};
  }
  const gm_vector in = unit(sub(c.position, previous.c));
  // Only the last corner of an open path has no outgoing edge, so it gets a square end.
  const bool next = s.pathClosed || k < s.corners() - 1;
  if (!next) return {c.position, in, in};
  const gm_vector out = unit(sub(s.corner(k + 1).position, c.position));
  // Example: in = (1,0,0) and out = (0,1,0) give the normal (0.707,0.707,0).
  return {c.position, mitre(in, out), in};
}

// The centre, unit axis and angle of a rounded corner's arc: false for
// collinear points.
bool bend(const Corner& c, gm_point* centre, gm_vector* axis, double* angle) {
  // Fails when a, b and c are collinear.
  if (gm_arc_circlecenter(&c.a, &c.b, &c.c, centre, axis) != 0) return false;
  *axis = unit(*axis);
  const gm_vector u1 = unit(sub(c.a, *centre)), u2 = unit(sub(c.c, *centre));
  const gm_vector w = qm_vec::crossUnit(*axis, u1);
  double cosine = dot(u1, u2);
  cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
  *angle = std::acos(cosine);
  // acos yields at most 180 degrees, so the angle is flipped when c lies on the far side. With u1
  // = (1,0,0), axis z and u2 = (0,-1,0), acos gives 90 and the result is 270 degrees.
  if (dot(w, u2) < 0) *angle = kTwoPi - *angle;
  return true;
}

// A skin of ribs between two rings. A rib whose ends coincide is still
// written (invisible), so the skin holds as many members as it announces.
void ribSkin(const Sweep& s, const CGmPointArray& from, const CGmPointArray& to, short flags,
             gm_model* target) {
  // n comes from the section, so from and to must each hold at least n points.
  const int n = s.sectionPoints.length();
  gm_skin(target, static_cast<short>(n), 0, s.pen, flags);
  const double t = gm_equpoint_tolerance();
  for (int i = 0; i < n; ++i) {
    const gm_point rib[2] = {from.pointAt(i), to.pointAt(i)};
    // Ends closer than the equal-point tolerance make an invisible rib.
    const bool apart = qm_vec::lengthSq(sub(rib[1], rib[0])) >= t * t;
    const short pen = !apart ? kInvisible : (s.sectionMarks.valueAt(i) != 0 ? s.pen : kInvisible);
    gm_poly(target, pen, rib, 2);
  }
}

// The first ring is the section projected onto the start plane. Each later ring is the previous
// one projected along the edge onto the next end plane, and at a rounded corner it is then turned
// along the arc.
int sweepPolygon(Sweep& s, gm_model* target) {
  const int n = s.corners();
  const Plane start = startPlane(s);
  CGmPointArray first, current, next;
  if (project(start.point, start.normal, start.along, s.sectionPoints, &first) != 0) return -1;
  if (!s.pathClosed) {
    s.startRing = first;
    s.startNormal = start.normal;
  }
  current = first;
  // A closed path adds a final piece back to corner 0, which is corner n taken cyclically.
  const int last = s.pathClosed ? n : n - 1;
  const bool rounded0 = s.corner(0).rounded;
  for (int k = 1; k <= last; ++k) {
    const Corner c = s.corner(k);
    const Plane plane = endPlane(s, k);
    // At a sharp start corner, reusing the first ring makes the last skin meet the first one
    // exactly. A rounded corner 0 is reached by projection, followed by its arc.
    if (s.pathClosed && k == n && !rounded0) {
      next = first;  // the loop closes on the first ring
    } else if (project(plane.point, plane.normal, plane.along, current, &next) != 0) {
      return -1;
    }
    const bool lastOpen = !s.pathClosed && k == last;
    if (lastOpen) {
      s.endRing = next;
      s.endNormal = plane.normal;
    }
    // 0x01 is set on every piece except the first piece of an open path whose start is shown. 0x04
    // is set on the last open piece when its end is hidden, and before every arc. Example: a
    // closed round section on an open path's first piece, nothing hidden: 0x41A | 0x100 = 0x51A.
    short flags = s.shape.rounded ? 0x41A : 0x40A;
    if (s.hideStart || s.pathClosed || k > 1) flags |= 0x01;
    if (s.shape.closed) flags |= 0x100;
    if ((lastOpen && s.hideEnd) || c.rounded) flags |= 0x04;
    ribSkin(s, current, next, flags, target);
    current = next;
    if (!c.rounded) continue;
    gm_point centre;
    gm_vector axis;
    double angle = 0;
    if (!bend(c, &centre, &axis, &angle)) return -1;
    // The arc skin is hidden at both ends, and its turned points become the ring for the next
    // piece.
    if (qm_revolve_polygon_skin(&current, &s.sectionMarks, s.shape.closed, s.shape.rounded,
                                &centre, &axis, angle, s.pen, true, true, target, s.tolerance,
                                &next) != 0)
      return -1;
    current = next;
  }
  return 0;
}

// One straight piece of a round section: a duct, or plane collars where it
// ends on a mitre plane.
int ductPiece(const Sweep& s, gm_model* target, const gm_point& a, const gm_vector& aNormal,
              const gm_point& b, const gm_vector& bNormal, double diameter, bool first, bool last,
              bool mitredStart, bool mitredEnd) {
  // Ends inside the path get 0x05 and 0x0A; the path's own ends carry only the hide bits.
  const short startPart = first ? (s.hideStart ? 0x01 : 0) : 0x05;
  const short endPart = last ? (s.hideEnd ? 0x02 : 0) : 0x0A;
  const short pen = s.pen;
  // Square at both ends: a single duct centred on the midpoint along a→b, with length |b − a|.
  if (!mitredStart && !mitredEnd) {
    const gm_point m = qm_vec::midpoint(a, b);
    const gm_vector d = sub(b, a);
    return gm_cduct(target, &m, &d, diameter, std::sqrt(qm_vec::lengthSq(d)), pen,
                    static_cast<short>(startPart | endPart)) == 0
               ? 0
               : -1;
  }
  // Only the end at b lies on a mitre plane: one collar from b's plane to a's plane.
  if (!mitredStart)
    return gm_cp_collar(target, &b, &bNormal, &a, &aNormal, diameter, 0, pen, startPart) == 0 ? 0
                                                                                             : -1;
  // Only a lies on a mitre: one collar from a's plane to b's plane, with its bits set by whether
  // the piece is the last.
  if (!mitredEnd) {
    const short x = last ? (s.hideEnd ? 0x01 : 0) : 0x05;
    return gm_cp_collar(target, &a, &aNormal, &b, &bNormal, diameter, 0, pen,
                        static_cast<short>(x | 0x02)) == 0
               ? 0
               : -1;
  }
  // Both ends mitred: two collars meet on the plane through the midpoint, perpendicular to the
  // piece.
  const gm_point m = qm_vec::midpoint(a, b);
  const gm_vector u = unit(sub(b, a));
  if (gm_cp_collar(target, &a, &aNormal, &m, &u, diameter, 0, pen, 0x07) != 0) return -1;
  return gm_cp_collar(target, &b, &bNormal, &m, &u, diameter, 0, pen, 0x05) == 0 ? 0 : -1;
}

// Straight pieces run between consecutive end planes. After each rounded corner comes a chain of
// elbows about the arc's axis, and the next piece starts where the arc ends.
int sweepCircle(Sweep& s, gm_model* target, double radius) {
  const int n = s.corners();
  const double diameter = 2 * radius;
  const Plane start = startPlane(s);
  if (!s.pathClosed) {
    // Round-section caps need only a centre, so each ring holds one point. A closed path leaves
    // both rings empty and gets no caps.
    s.startRing.reset();
    s.startRing.append(CGmPoint(start.point.x, start.point.y, start.point.z));
    s.startNormal = start.along;
  }
  gm_point from = start.point;
  gm_vector fromNormal = start.normal;
  const int last = s.pathClosed ? n : n - 1;
  for (int k = 1; k <= last; ++k) {
    const Corner c = s.corner(k);
    const Plane plane = endPlane(s, k);
    const bool firstPiece = !s.pathClosed && k == 1;
    const bool lastPiece = !s.pathClosed && k == last;
    // A piece starts on a mitre plane unless it is the first piece of an open path or follows a
    // rounded corner.
    const bool mitredStart = !firstPiece && !s.corner(k - 1).rounded;
    const bool mitredEnd = !lastPiece && !c.rounded;
    if (ductPiece(s, target, from, fromNormal, plane.point, plane.normal, diameter, firstPiece,
                  lastPiece, mitredStart, mitredEnd) != 0)
      return -1;
    if (lastPiece) {
      s.endRing.reset();
      s.endRing.append(CGmPoint(plane.point.x, plane.point.y, plane.point.z));
      s.endNormal = plane.along;
    }
    from = plane.point;
    fromNormal = plane.normal;
    if (!c.rounded) continue;
    gm_point centre;
    gm_vector axis;
    double angle = 0;
    // Collinear arc points, or a bend of less than one degree, make the sweep fail.
    if (!bend(c, &centre, &axis, &angle) || angle < kMinBend) return -1;
    qm_elbow_chain chain;
    if (qm_revolve_circle_elbows(&centre, &axis, &c.a, radius, angle, s.pen, true, true, target,
                                 &chain) != 0)
      return -1;
    from = c.c;  // the next piece leaves the bend along its edge
    // The next piece starts square to the edge from c to the next corner's a.
    fromNormal = unit(sub(s.corner(k + 1).a, c.c));
  }
  return 0;
}

// Discs at the saved centres, facing along the first and last edges.
void circleCaps(Sweep& s, gm_model* target, double radius) {
  const qm_solid* solid = qm_as_solid(s.solid);
  if ((solid->flags & QM_SOLID_START_CAP) && s.startRing.length() > 0) {
    qm_solid_switch_material(s.model, solid->start_cap_material, &s.material, s.solid, target);
    const CGmPoint p = s.startRing.pointAt(0);
    gm_cface(target, &p, &s.startNormal, 0, radius, kInvisible, kInvisible);
  }
  if ((solid->flags & QM_SOLID_END_CAP) && s.endRing.length() > 0) {
    qm_solid_switch_material(s.model, solid->end_cap_material, &s.material, s.solid, target);
    const CGmPoint p = s.endRing.pointAt(0);
    gm_cface(target, &p, &s.endNormal, 0, radius, kInvisible, kInvisible);
  }
}

// Frame at the ring's first point, with the plane normal as x and the path normal as z.
CGmCoordSystem ringFrame(const CGmPointArray& ring, const gm_vector& normal,
                         const gm_vector& pathNormal) {
  CGmCoordSystem cs;
  const CGmPoint origin = ring.pointAt(0);
  gm_cs_init(&cs, &origin, &normal, nullptr, &pathNormal);
  return cs;
}

// If a start cap was built, it is carried from the start ring's frame to the end ring's frame and
// reused as the end cap. Otherwise the end ring is capped on its own. Closed paths have empty
// rings, so they get no caps.
void polygonCaps(Sweep& s, gm_model* target) {
  const qm_solid* solid = qm_as_solid(s.solid);
  gm_model start = {};
  bool started = false;
  if ((solid->flags & QM_SOLID_START_CAP) && s.startRing.length() >= 3 &&
      qm_polygon_cap(s.model, &s.startRing, &s.startNormal, &start) == 0) {
    qm_solid_switch_material(s.model, solid->start_cap_material, &s.material, s.solid, target);
    gm_model_append_model(target, &start);
    started = true;
  }
  if ((solid->flags & QM_SOLID_END_CAP) && s.endRing.length() >= 3) {
    qm_solid_switch_material(s.model, solid->end_cap_material, &s.material, s.solid, target);
    if (started) {
      const CGmCoordSystem carry =
          qm_solid_carrier(ringFrame(s.startRing, s.startNormal, s.pathNormal),
                           ringFrame(s.endRing, s.endNormal, s.pathNormal));
      gm_model_trans_to_cs(&start, &carry);
      gm_model_append_model(target, &start);
    } else {
      gm_model end = {};
      if (qm_polygon_cap(s.model, &s.endRing, &s.endNormal, &end) == 0)
        gm_model_append_model(target, &end);
      gm_model_release(&end);
    }
  }
  gm_model_release(&start);
}

// The path (profile index -1) is loaded before the section (index 0). Fewer than two path corners
// fail before the section is read.
int build(Sweep& s, pemlox_datatype* model, qm_object* solid, gm_model* target) {
  s.model = model;
  s.solid = solid;
  s.tolerance = model->tolerance;
  qm_solid_section path;
  if (qm_solid_profile_load(model, solid, -1, &path, &s.path) != 0) return -1;
  s.pathNormal = path.normal;
  s.pathClosed = path.closed;
  if (s.corners() < 2) return -1;
  if (qm_solid_profile_load(model, solid, 0, &s.shape, &s.section) != 0) return -1;
  const unsigned short flags = qm_as_solid(solid)->flags;
  s.pen = solid->effective_pen;
  // A closed path has no ends, so both ends are hidden.
  s.hideStart = s.pathClosed || (flags & QM_SOLID_START_HIDDEN);
  s.hideEnd = s.pathClosed || (flags & QM_SOLID_END_HIDDEN);
  qm_solid_switch_material(model, 0, &s.material, solid, target);
  if (s.shape.circle) {
    const double radius = qm_corner_at(&s.section, 0)->value;
    if (sweepCircle(s, target, radius) != 0) return -1;
    circleCaps(s, target, radius);
    return 0;
  }
  // The polygon section is flattened with a fixed up normal (0,0,1), not with the section's own
  // normal.
  const gm_vector up = {0, 0, 1};
  qm_corners_to_polygon(&s.section, &up, &s.sectionPoints, &s.sectionMarks,
                        qm_solid_segment_count(model));
  if (sweepPolygon(s, target) != 0) return -1;
  polygonCaps(s, target);
  return 0;
}

}  // namespace

int qm_solid_sweep(pemlox_datatype* model, qm_object* solid, gm_model* target) {
  // The reference path is checked before any sweep state is set up.
  if (!qm_solid_path_usable(qm_as_solid(solid)->reference)) return -1;
  Sweep s;
  return build(s, model, solid, target);
}

// Gives where a section should stand for the path. Defaults are written first, so on failure
// origin is 0, normal is x and up is z.
int qm_sweep_section_location(const pemlox_datatype*, const qm_object* solid, gm_point* origin,
                              gm_vector* normal, gm_vector* up) {
  *origin = {0, 0, 0};
  *normal = {1, 0, 0};
  *up = {0, 0, 1};
  const qm_solid* s = qm_as_solid(solid);
  const qm_object* section = qm_solid_profile_at(s, 0);
  const qm_object* path = s->reference;
  if (!section || section->type != QM_TYPE_PROFILE_CURVE || !path ||
      path->type != QM_TYPE_PROFILE_CURVE)
    return -1;
  const auto* sp = reinterpret_cast<const qm_profile_curve*>(section);
  const auto* pp = reinterpret_cast<const qm_profile_curve*>(path);
  if (pp->corners.count < 2 || sp->corners.count < 1) return -1;
  const auto* pc = static_cast<const qm_profile_corner*>(pp->corners.items);
  const auto* sc = static_cast<const qm_profile_corner*>(sp->corners.items);
  gm_vector z = unit(sp->normal);
  const gm_vector p = unit(pp->normal);
  const gm_vector t = unit(sub(pc[1].position, pc[0].position));
  // The section normal is flipped, if needed, to face along the first path edge.
  if (dot(z, t) < 0) z = qm_vec::negated(z);
  *normal = z;
  *up = qm_vec::crossUnit(z, qm_vec::cross(p, z));
  // origin is the first path corner projected along the first edge onto the section's plane
  // through its first corner. The intersection call's result is returned.
  return gm_line_plane_intersection(&pc[0].position, &t, &sc[0].position, &z, origin);
}
