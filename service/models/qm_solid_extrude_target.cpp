// Extrusion up to a target: a circle becomes a collar where its whole rim
// reaches the target; otherwise the side surface runs between the profile
// (bottom) and its image on the target (top), as skins where the profile is
// smooth and flat faces where it is straight. Edges are cut where the top
// passes between the target and the depth, and on a cylinder where they
// cross its facet lines.
#include <cmath>
#include <vector>

#include "gm_collar_duct.h"
#include "gm_collar_plane.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_picture.h"
#include "gm_skin.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_record_array.h"
#include "qm_solid.h"
#include "qm_solid_construction.h"
#include "qm_solid_extrude_target.h"
#include "qm_solid_math.h"

using qm_vec::add;
using qm_vec::dot;
using qm_vec::sub;

namespace {

// setupCylinder rejects an axis less than 20 or more than 160 degrees from D, since such an axis
// runs too nearly along the extrusion; gm_vector_angle is compared in radians here.
const double kCylinderAngleMin = 0.34906585039886556;  // 20 degrees
const double kCylinderAngleMax = 2.7925268031909245;   // 160 degrees
// setupPlane rejects the normal only strictly inside this band, e.g. at 85 degrees, where the rays
// would run almost along the plane; 70 and 110 themselves are accepted.
const double kPlaneAngleMax = 70;                      // degrees; or at least 110
const double kPlaneAngleMin = 110;
// Outside these bounds the plane normal lies so near D or -D that the cross product circleCollar
// builds its rim direction from nearly vanishes, so the skin is used instead.
const double kCollarAngleMin = 0.5;  // degrees, strictly between these
const double kCollarAngleMax = 179.5;
const double kRadToDeg = 57.29577951308232;
const double kPi = 3.14159265358979;
// The loop writes while n <= 60, so n ends at most at 61, and the final -r point makes 62, which
// is QM_TARGET_FACET_POINTS.
const int kMaxFacetLoop = 60;
const int kMaxRuns = 1000;
const int kMaxRunPoints = 1000;
// Hidden-edge pen; the tests count an edge as drawn when its attribute is not 99.
const short kInvisible = 99;

const qm_profile_curve* asProfile(const qm_object* o) {
  return reinterpret_cast<const qm_profile_curve*>(o);
}

const qm_profile_corner* firstCorner(const qm_profile_curve* p) {
  return static_cast<const qm_profile_corner*>(qm_record_array_at(&p->corners, 0));
}

// Accepts only an extrusion of a circle profile. Its centre, its normal (flipped with
// QM_SOLID_REVERSED) and its radius (halved under QM_DIM_DIAMETER) become the cylinder.
bool setupCylinder(qm_extrusion_target* t, const pemlox_datatype* model, const qm_object* ref,
                   const gm_point& p0) {
  if (ref->type != QM_TYPE_SOLID) return false;
  const qm_solid* other = qm_as_solid(ref);
  const qm_object* o = qm_solid_profile_at(other, 0);
  if (other->kind != QM_SOLID_EXTRUSION || !o || o->type != QM_TYPE_PROFILE_CURVE) return false;
  const qm_profile_curve* p = asProfile(o);
  const qm_profile_corner* c = firstCorner(p);
  if (p->kind != QM_PROFILE_CIRCLE || !c) return false;
  gm_vector a = qm_vec::unit(p->normal);
  if (other->flags & QM_SOLID_REVERSED) a = qm_vec::negated(a);
  const double r = (p->dimension_flags & QM_DIM_DIAMETER) ? c->value / 2.0 : c->value;
  const double angle = gm_vector_angle(&t->direction, &a);
  if (angle < kCylinderAngleMin || angle > kCylinderAngleMax) return false;
  // f is the foot of p0 on the axis; p0 lying on the axis, or the axis lying behind p0 along D,
  // rejects the target.
  const gm_point f = qm_vec::foot(p0, c->position, a);
  if (std::sqrt(qm_vec::lengthSq(sub(p0, f))) < t->tolerance || dot(sub(f, p0), t->direction) < 0)
    return false;
  // Resolutions outside 11 to 64 fall back to 32 facets, a step of about 0.196 radians.
  const int n = model->solid_resolution;
  const double step = 2 * kPi / (n >= 11 && n <= 64 ? n : 32);
  t->point = c->position;
  t->axis = a;
  t->radius = r;
  // kind is set last, so a rejected setup leaves it unchanged.
  qm_target_cylinder_points(t, &c->position, &a, r, step);
  t->kind = QM_TARGET_CYLINDER;
  return true;
}

// The plane runs through the curve's first corner with its unit normal. The line from p0 along D
// must meet it ahead of p0 and farther away than the tolerance.
bool setupPlane(qm_extrusion_target* t, const qm_object* ref, const gm_point& p0) {
  if (ref->type != QM_TYPE_PROFILE_CURVE) return false;
  const qm_profile_curve* p = asProfile(ref);
  const qm_profile_corner* c = firstCorner(p);
  if (!c) return false;
  const gm_vector n = qm_vec::unit(p->normal);
  const double degrees = gm_vector_angle(&t->direction, &n) * kRadToDeg;
  if (degrees > kPlaneAngleMax && degrees < kPlaneAngleMin) return false;
  gm_point x;
  if (gm_line_plane_intersection(&p0, &t->direction, &c->position, &n, &x) != 0) return false;
  if (std::sqrt(qm_vec::lengthSq(sub(x, p0))) < t->tolerance || dot(sub(x, p0), t->direction) < 0)
    return false;
  t->point = c->position;
  t->normal = n;
  t->kind = QM_TARGET_PLANE;
  return true;
}

// Keeps the three arrays in step, so one index names one boundary point in all of them.
void addPoint(qm_target_boundary* b, const gm_point& bottom, const gm_point& top, short kind) {
  b->bottom.append(CGmPoint(bottom.x, bottom.y, bottom.z));
  b->top.append(CGmPoint(top.x, top.y, top.z));
  b->kinds.append(kind);
}

// Adds p and the end of its ray: whether the ray hit.
bool addRay(const qm_extrusion_target* t, const gm_point& p, short kind, qm_target_boundary* b) {
  gm_point e;
  const bool hit = qm_target_ray_end(t, &p, &e);
  addPoint(b, p, e, kind);
  return hit;
}

// A skin of two polylines over the boundary points of the run.
void writeSkin(const qm_target_boundary& b, const std::vector<int>& run, short pen,
               short bottomPen, short topPen, short flags, gm_model* out) {
  std::vector<gm_point> bottom, top;
  for (int i : run) {
    bottom.push_back(b.bottom.pointAt(i));
    top.push_back(b.top.pointAt(i));
  }
  gm_skin(out, 2, 0, pen, flags);
  if (bottom.size() < 2) return;
  gm_poly(out, bottomPen, bottom.data(), static_cast<int>(bottom.size()));
  gm_poly(out, topPen, top.data(), static_cast<int>(top.size()));
}

struct SideStyle {
  short pen, bottomPen, topPen;
};

// Four-sided faces along a straight run: only the vertical edge at the run's
// start is drawn, and at the far end of an open profile also the last one.
void writeFaces(const qm_target_boundary& b, const std::vector<int>& run, bool farEnd,
                const SideStyle& s, gm_model* out) {
  // m points give m - 1 faces, each ordered b0, b1, t1, t0 with the pen of the edge that follows
  // each point. A run's interior points are not corners, so in a run of three points only the
  // verticals at run[0] and, at an open far end, at run[2] are drawn.
  const int m = static_cast<int>(run.size());
  for (int q = 0; q + 1 < m; ++q) {
    const CGmPoint b0 = b.bottom.pointAt(run[q]), b1 = b.bottom.pointAt(run[q + 1]);
    const CGmPoint t0 = b.top.pointAt(run[q]), t1 = b.top.pointAt(run[q + 1]);
    gm_pface_4(out, &b0, s.bottomPen, &b1, (q == m - 2 && farEnd) ? s.pen : kInvisible, &t1,
               s.topPen, &t0, q == 0 ? s.pen : kInvisible);
  }
}

// Cuts the boundary into runs between its corners. A closed profile's
// boundary ends on its first point again; the runs take it as a ring of its
// distinct points, so the closing edge is built once.
void writeRuns(const qm_target_boundary& b, bool closed, const SideStyle& s, gm_model* out) {
  int c = b.kinds.length();
  // A closed square sampled as five points, with the last equal to the first, gives c = 4, so the
  // walk wraps from 3 to 0 without building a zero-length edge.
  if (closed && c > 1 && qm_vec::distance(b.bottom.pointAt(0), b.bottom.pointAt(c - 1)) == 0) --c;
  int start = -1;
  for (int i = 0; i < c && start < 0; ++i) {
    if (b.kinds.valueAt(i) == QM_BOUNDARY_CORNER) start = i;
  }
  // With no corner at all, one skin covers every point, including a repeated closing one.
  if (start < 0) {
    std::vector<int> all;
    for (int i = 0; i < b.kinds.length(); ++i) all.push_back(i);
    writeSkin(b, all, s.pen, s.bottomPen, s.topPen, closed ? 0x42F : 0x42A, out);
    return;
  }
  int from = start;
  // Each run goes from a corner to the next corner, or back to the start corner, wrapping past the
  // end only when closed; meeting an arc point on the way makes the run smooth. E.g. six points
  // with corners at 0 and 3 give the runs 0-3 and 3, 4, 5, 0.
  for (int runs = 0; runs < kMaxRuns; ++runs) {
    std::vector<int> run = {from};
    bool smooth = false, wrapped = false, back = false;
    int i = from;
    for (int taken = 0; taken < kMaxRunPoints; ++taken) {
      if (i + 1 < c) {
        ++i;
      } else if (closed) {
        i = 0;
        wrapped = true;
      } else {
        break;
      }
      run.push_back(i);
      back = i == start;
      if (back || b.kinds.valueAt(i) == QM_BOUNDARY_CORNER) break;
      if (b.kinds.valueAt(i) == QM_BOUNDARY_ARC) smooth = true;
    }
    // A single point, as when an open profile starts its walk at its last point, builds nothing.
    if (run.size() < 2) return;
    // A run ending before the last point leaves its last edge to the next;
    // on a closed profile every run but the one that wraps does.
    const bool endsInside = closed ? !wrapped : i < c - 1;
    if (smooth) {
      writeSkin(b, run, s.pen, s.bottomPen, s.topPen, endsInside ? 0x42E : 0x42A, out);
    } else {
      writeFaces(b, run, !closed && i == c - 1, s, out);
    }
    if (back) return;
    // The next run starts at the corner that ended this one, so neighbouring runs share it.
    from = i;
  }
}

}  // namespace

// Needs a reference and a first corner, whose position is used to test that the target lies ahead;
// minimum is ten tolerances, e.g. 0.0001 for a tolerance of 0.00001.
bool qm_target_setup(qm_extrusion_target* t, const pemlox_datatype* model,
                     const qm_object* solid, const gm_vector* direction,
                     const qm_record_array* corners) {
  const qm_solid* s = qm_as_solid(solid);
  const qm_corner_record* first = qm_corner_at(corners, 0);
  if (!s->reference || !first) return false;
  t->direction = qm_vec::unit(*direction);
  t->depth = s->value;
  t->tolerance = model->tolerance;
  t->minimum = 10 * model->tolerance;
  if (s->target_kind == QM_TARGET_CYLINDER)
    return setupCylinder(t, model, s->reference, first->position);
  if (s->target_kind == QM_TARGET_PLANE) return setupPlane(t, s->reference, first->position);
  return false;
}

// u, normal to both D and the axis, is the facet-plane normal; facets are c + u * r * cos(k *
// step), running from +r to -r. With step pi/8 and r 50, k runs 1 to 7, giving 9 points, the two
// beside the centre at about 19.13.
void qm_target_cylinder_points(qm_extrusion_target* t, const gm_point* c, const gm_vector* a,
                               double r, double step) {
  const gm_vector u = qm_vec::crossUnit(t->direction, *a);
  t->normal = u;
  int n = 0;
  t->facets[n++] = add(*c, u, r);
  for (int k = 1; k * step < kPi - step / 2 && n <= kMaxFacetLoop; ++k)
    t->facets[n++] = add(*c, u, r * std::cos(k * step));
  t->facets[n++] = add(*c, u, -r);
  t->facet_count = static_cast<short>(n);
}

// A hit counts only when it is closer than the depth. A hit closer than minimum is pushed out to
// minimum, e.g. 0.00005 becomes 0.0001, so no side face collapses. A miss ends at the full depth.
bool qm_target_ray_end(const qm_extrusion_target* t, const gm_point* s, gm_point* e) {
  const gm_vector& d = t->direction;
  bool met = false;
  if (t->kind == QM_TARGET_PLANE) {
    met = gm_line_plane_intersection(s, &d, &t->point, &t->normal, e) == 0;
  } else if (t->kind == QM_TARGET_CYLINDER) {
    met = gm_line_p_at_dist_from_line(s, &d, &t->point, &t->axis, t->radius, e) == 0;
  }
  if (met) {
    const double length = qm_vec::distance(*e, *s);
    if (length < t->depth) {
      if (length < t->minimum) gm_point_move_v(e, s, &d, t->minimum);
      return true;
    }
  }
  *e = add(*s, d, t->depth);
  return false;
}

bool qm_target_edge_step(const qm_extrusion_target* t, const gm_point* a, bool a_hit,
                         const gm_point* b, short b_kind, qm_target_boundary* boundary) {
  const gm_vector& d = t->direction;
  if (t->kind == QM_TARGET_PLANE) {
    gm_point eb;
    const bool hit = qm_target_ray_end(t, b, &eb);
    // E.g. plane z = 50 - x, depth 60, and an edge from x = -20 (ray 70, a miss) to x = 20 (ray
    // 30, a hit): the line from a raised by 60 meets the plane at x = -10, so the bottom point is
    // a moved 10 along the edge.
    if (hit != a_hit) {
      // Where the top passes from the depth onto the plane or back.
      const gm_point q = add(*a, d, t->depth);
      gm_vector dir;
      gm_unitvector_build(a, b, &dir);
      gm_point x;
      if (gm_line_plane_intersection(&q, &dir, &t->point, &t->normal, &x) == 0)
        addPoint(boundary, add(*a, dir, qm_vec::distance(x, q)), x, QM_BOUNDARY_INSERTED);
    }
    addPoint(boundary, *b, eb, b_kind);
    return hit;
  }
  if (t->kind == QM_TARGET_CYLINDER) {
    // Collects the facet planes the edge crosses with both ends beyond the tolerance, keyed by a's
    // distance from each.
    std::vector<int> crossed;
    std::vector<double> distances;
    for (int i = 0; i < t->facet_count; ++i) {
      const double da = dot(sub(*a, t->facets[i]), t->normal);
      const double db = dot(sub(*b, t->facets[i]), t->normal);
      if (da * db < 0 && std::fabs(da) > t->tolerance && std::fabs(db) > t->tolerance) {
        crossed.push_back(i);
        distances.push_back(std::fabs(da));
      }
    }
    gm_vector dir;
    gm_unitvector_build(a, b, &dir);
    // Takes the nearest crossing first, so inserted points run from a to b, each with its own ray:
    // an edge from y = 20 to -20 gives 19.13, 0, -19.13, then b.
    while (!crossed.empty()) {
      const int k = qm_min_index(distances.data(), static_cast<int>(distances.size()));
      gm_point x;
      if (gm_line_plane_intersection(a, &dir, &t->facets[crossed[k]], &t->normal, &x) == 0)
        addRay(t, x, QM_BOUNDARY_INSERTED, boundary);
      crossed.erase(crossed.begin() + k);
      distances.erase(distances.begin() + k);
    }
    return addRay(t, *b, b_kind, boundary);
  }
  addPoint(boundary, *b, add(*b, d, t->depth), b_kind);
  return false;
}

int qm_min_index(const double* values, int count) {
  if (count < 2) return count - 1;
  int best = 0;
  for (int i = 1; i < count; ++i) {
    if (values[i] < values[best]) best = i;
  }
  return best;
}

namespace {

// A collar where the whole rim of a circle reaches the target: true when
// one was written (or the circle cannot be built at all).
bool circleCollar(const qm_extrusion_target* t, const qm_corner_record& circle,
                  const qm_solid* s, short pen, bool hideStart, gm_model* out) {
  const gm_point& c = circle.position;
  const double r = circle.value;
  const gm_vector& d = t->direction;
  // A cylinder target gets a collar without any rim check.
  if (t->kind == QM_TARGET_CYLINDER) {
    gm_cc_collar(out, &t->point, &t->axis, 2 * t->radius, &c, &d, 2 * r, 0, pen,
                 static_cast<short>(0x400 | (hideStart ? 0x01 : 0)));
    return true;
  }
  const double degrees = gm_vector_angle(&t->normal, &d) * kRadToDeg;
  if (degrees <= kCollarAngleMin || degrees >= kCollarAngleMax) return false;
  // v lies across D in the plane of the normal and D, so its two rim points have the shortest and
  // the longest rays; if both hit within the depth, the whole rim does. E.g. with normal (0, 1, 1)
  // and radius 10, the rays meet z = 100 - y at 90 and 110, so a depth of 105 refuses the collar.
  const gm_vector v = qm_vec::crossUnit(qm_vec::cross(t->normal, d), d);
  const gm_point rim[2] = {add(c, v, r), add(c, v, -r)};
  gm_point e;
  if (!qm_target_ray_end(t, &rim[0], &e) || !qm_target_ray_end(t, &rim[1], &e)) return false;
  short flags = (s->flags & QM_SOLID_NOT_HOLLOW) ? 0 : 0x100;
  if (hideStart) flags |= 0x01;
  gm_cp_collar(out, &t->point, &t->normal, &c, &d, 2 * r, 0, pen, flags);
  return true;
}

}  // namespace

void qm_solid_extrude_to_target(pemlox_datatype* model, const qm_extrusion_target* t,
                                const qm_record_array* corners, bool closed, bool circle,
                                qm_object* solid, short pen, bool hide_start, bool hide_end,
                                gm_model* out, int* material) {
  const qm_solid* s = qm_as_solid(solid);
  // The side surface takes the start cap's material.
  qm_solid_switch_material(model, s->start_cap_material, material, solid, out);
  if (circle) {
    const qm_corner_record* first = qm_corner_at(corners, 0);
    if (!first || first->kind != QM_RECORD_CIRCLE) return;
    if (circleCollar(t, *first, s, pen, hide_start, out)) return;
  }
  CGmPointArray points;
  CInt16Array marks;
  qm_corners_to_polygon(corners, &t->direction, &points, &marks, qm_solid_segment_count(model));
  const int n = points.length();
  qm_target_boundary boundary;
  int from = 0;
  bool hit = false;
  for (int i = 0; i < n; ++i) {
    // Edges are walked in order; the closing edge back to point 0 is built only when the profile
    // is closed.
    const int to = i + 1 < n ? i + 1 : 0;
    if (i + 1 >= n && !closed) break;
    const CGmPoint a = points.pointAt(from), b = points.pointAt(to);
    if (std::sqrt(qm_vec::lengthSq(sub(b, a))) <= t->tolerance) continue;  // the start stays
    // The first point's ray goes in once, before the first edge longer than the tolerance, and its
    // hit flag feeds the first step.
    if (boundary.kinds.length() == 0) hit = addRay(t, a, marks.valueAt(from), &boundary);
    hit = qm_target_edge_step(t, &a, hit, &b, marks.valueAt(to), &boundary);
    from = to;
  }
  const SideStyle style = {pen, hide_start ? kInvisible : pen, hide_end ? kInvisible : pen};
  // A circle that got no collar becomes one skin over every point.
  if (circle) {
    std::vector<int> all;
    for (int i = 0; i < boundary.kinds.length(); ++i) all.push_back(i);
    writeSkin(boundary, all, pen, style.bottomPen, style.topPen, 0x42F, out);
    return;
  }
  writeRuns(boundary, closed, style, out);
}
