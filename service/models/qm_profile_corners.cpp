// The corner list of a profile curve (sharp, rounded and bulging corners,
// smooth joins between arcs and their neighbours) and its curve nodes.
#include <cmath>
#include <vector>

#include "gm_arcs.h"
#include "gm_curves.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_record_array.h"
#include "qm_solid_math.h"

namespace {

// The coarse flag picks which tolerance applies; legs, radii and bulges below it count as zero.
const double kFineTolerance = 0.01;
const double kCoarseTolerance = 1.0;
const double kMaxOpening = 3.124139361069847;     // 179 degrees: nearly straight
// Smoothness accepts both near-parallel and near-opposite tangents, so the sign of each direction
// does not matter.
const double kSmoothBelow = 0.03490658503988659;  // 2 degrees
const double kSmoothAbove = 3.1066860685499034;   // 178 degrees
const double kTwoPi = 6.28318530717958;
const short kRoundedArcAttr = 3;  // an arc smooth at both ends

const qm_profile_curve* curve(const qm_object* o) {
  return reinterpret_cast<const qm_profile_curve*>(o);
}

qm_profile_corner cornerAt(const qm_profile_curve* p, int i) {
  qm_profile_corner c;
  qm_record_array_get(&p->corners, i, &c);
  return c;
}

using qm_vec::add;
using qm_vec::cross;
using qm_vec::dot;
using qm_vec::sub;
using qm_vec::unit;

// A unit copy of the stored normal, so callers need not assume the record's normal has length 1.
gm_vector unitNormal(const qm_profile_curve* p) { return unit(p->normal); }

// The in-plane x direction: the perpendicular of the normal at the angle.
gm_vector inPlaneX(const qm_profile_curve* p) {
  const gm_vector n = p->normal;
  gm_vector x;
  qm_perpendicular(&n, p->angle, &x);
  return x;
}

// The radius of a circle or polygon: corner 0's value, halved for a diameter.
double circleRadius(const qm_profile_curve* p) {
  const double v = cornerAt(p, 0).value;
  return (p->dimension_flags & QM_DIM_DIAMETER) ? v / 2 : v;
}

// The outline of a rectangle, circle or polygon, without the centre.
std::vector<gm_point> shapeOutline(const qm_profile_curve* p) {
  std::vector<gm_point> out;
  if (p->corners.count < 1) return out;
  const gm_point c = cornerAt(p, 0).position;
  const gm_vector n = unitNormal(p);
  const gm_vector x = inPlaneX(p);
  if (p->kind == QM_PROFILE_RECTANGLE) {
    if (p->corners.count < 2) return out;
    const gm_vector y = unit(cross(n, x));
    const double a = cornerAt(p, 0).value / 2, b = cornerAt(p, 1).value / 2;
    out = {add(add(c, x, a), y, b), add(add(c, x, -a), y, b), add(add(c, x, -a), y, -b),
           add(add(c, x, a), y, -b)};
    return out;
  }
  const int n_points = p->kind == QM_PROFILE_CIRCLE ? 4 : p->kind;
  out.resize(static_cast<size_t>(n_points));
  gm_poly_circle(&c, circleRadius(p), &n, &x, out.data(), n_points);
  return out;
}

// All four points equal the position, so later stages may read a, b or c of any record.
qm_corner_record straightRecord(const gm_point& p, short material) {
  qm_corner_record r = {};
  r.position = r.a = r.b = r.c = p;
  r.kind = QM_RECORD_STRAIGHT;
  r.material = material;
  return r;
}

// A rounded corner at r.position with radius w between the incoming
// direction u (towards the previous corner) and the outgoing v: false when
// the corner is (nearly) straight.
bool roundCorner(qm_corner_record* r, double w, const gm_vector& u, const gm_vector& v, double a,
                 double b, const gm_vector& normal) {
  // The tangent distance may not exceed the shorter of the two legs available.
  const double room = std::fmin(a, b);
  const double c = dot(u, v);
  double opening = 0;
  // A dot product above 1 leaves the opening at 0, so the tangent is 0 and the distance is the
  // whole room, with radius 0.
  if (c < -1) return false;
  if (c <= 1) opening = std::acos(c);
  if (opening > kMaxOpening) return false;
  const double h = opening / 2;
  const double t = std::tan(h);
  // d runs from the corner to each tangent point. With a 90 degree opening, tan(45 degrees) = 1,
  // so d = w and the radius is w. If the room is only 4 and w is 10, then d = 4 and the radius
  // shrinks to 4.
  double d = t > 0 ? w / t : room;
  if (d > room) d = room;
  const double radius = t * d;
  const gm_point& p = r->position;
  r->a = add(p, u, d);
  r->c = add(p, v, d);
  gm_vector m;
  gm_vector_normalized_midway(&u, &v, &m);
  // The arc's middle point lies on the bisector at d / cos(h) - radius from the corner: for 90
  // degrees and w = 10, 14.14 - 10 = 4.14.
  r->b = add(p, m, d / std::cos(h) - radius);
  r->value = static_cast<float>(radius);
  r->kind = QM_RECORD_ROUNDED;
  // The winding relative to the curve normal decides the clockwise flag.
  if (dot(cross(v, u), normal) < 0) r->flags |= QM_ARC_CLOCKWISE;
  return true;
}

// The smooth-join marks of the bulge arcs of a complete list.
void markSmoothJoins(std::vector<qm_corner_record>& list, bool closed) {
  const int n = static_cast<int>(list.size());
  std::vector<gm_vector> back(list.size(), gm_vector{1, 0, 0});
  std::vector<gm_vector> ahead(list.size(), gm_vector{1, 0, 0});
  for (int i = 0; i < n; ++i) {
    const qm_corner_record& r = list[static_cast<size_t>(i)];
    gm_point centre;
    gm_vector axis;
    if (r.kind != QM_RECORD_BULGE || gm_arc_circlecenter(&r.a, &r.b, &r.c, &centre, &axis) != 0)
      continue;
    back[static_cast<size_t>(i)] = unit(cross(unit(sub(r.a, centre)), axis));
    ahead[static_cast<size_t>(i)] = unit(cross(axis, unit(sub(r.c, centre))));
  }
  auto smooth = [](const gm_vector& a, const gm_vector& b) {
    const double angle = gm_vector_angle(&a, &b);
    return angle <= kSmoothBelow || angle >= kSmoothAbove;
  };
  for (int i = 0; i < n; ++i) {
    qm_corner_record& r = list[static_cast<size_t>(i)];
    if (r.kind != QM_RECORD_BULGE) continue;
    if (i > 0 || closed) {
      // Index 0 of a closed list wraps to the last record as its predecessor.
      const int k = i > 0 ? i - 1 : n - 1;
      qm_corner_record& prev = list[static_cast<size_t>(k)];
      const gm_vector dir = prev.kind == QM_RECORD_BULGE ? ahead[static_cast<size_t>(k)]
                                                         : unit(sub(prev.position, r.a));
      if (smooth(dir, back[static_cast<size_t>(i)])) {
        r.flags |= QM_SMOOTH_START;
        prev.flags |= QM_SMOOTH_END;
      }
    }
    if (i < n - 1 || closed) {
      const int j = (i + 1) % n;
      qm_corner_record& next = list[static_cast<size_t>(j)];
      bool isSmooth = true;  // no direction past the open end counts as smooth
      if (next.kind == QM_RECORD_BULGE) {
        isSmooth = smooth(back[static_cast<size_t>(j)], ahead[static_cast<size_t>(i)]);
      } else if (j < n - 1 || closed) {
        const gm_point after = list[static_cast<size_t>((j + 1) % n)].position;
        isSmooth = smooth(unit(sub(after, r.c)), ahead[static_cast<size_t>(i)]);
      }
      if (isSmooth) {
        r.flags |= QM_SMOOTH_END;
        next.flags |= QM_SMOOTH_START;
      }
    }
  }
}

// The value of a neighbour that shares a leg with a rounded corner: above
// the tolerance when it is rounded itself.
double roundedValue(const qm_profile_corner& c, double t) {
  return c.kind == QM_CORNER_ROUNDED && c.value > t ? c.value : 0;
}

// Missing stored data leaves the record as it is. Material is always taken over, but the variable
// name only for rounded and bulge records, and it is forced to end in a terminator.
void takeStored(const qm_profile_curve* p, int i, qm_corner_record* r) {
  const auto* s =
      static_cast<const qm_profile_stored_corner*>(qm_record_array_at(&p->stored_corners, i));
  if (!s) return;
  r->material = s->material;
  if (r->kind == QM_RECORD_ROUNDED || r->kind == QM_RECORD_BULGE) {
    for (int k = 0; k < QM_PROFILE_NAME; ++k) r->variable[k] = s->variable[k];
    r->variable[QM_PROFILE_NAME - 1] = '\0';
  }
}

// The corner list of a free outline; false when a leg is too short.
bool freeOutline(const qm_profile_curve* p, double t, std::vector<qm_corner_record>* out) {
  // Walks the corners with P the current corner, u and lp the direction and length towards the
  // previous corner, and v and ln towards the next one. For the first corner the previous corner
  // wraps to the last, and for the last corner the next one wraps to the first.
  const int n = p->corners.count;
  const bool closed = (p->outline_flags & QM_OUTLINE_CLOSED) != 0;
  const gm_vector normal = unitNormal(p);
  gm_point P = cornerAt(p, 0).position;
  const gm_point Q = cornerAt(p, n - 1).position;  // the previous corner
  gm_vector u;
  double lp = gm_unitvector_build(&P, &Q, &u);
  bool bulges = false;
  for (int i = 0; i < n; ++i) {
    const qm_profile_corner here = cornerAt(p, i);
    const gm_point R = cornerAt(p, i + 1 < n ? i + 1 : 0).position;
    gm_vector v;
    const double ln = gm_unitvector_build(&P, &R, &v);
    qm_corner_record r = straightRecord(P, 0);
    r.kind = static_cast<unsigned char>(here.kind & 0xff);
    r.value = here.value;
    bool shaped = false;
    // The last corner of an open outline is never shaped, and a leg shorter than the tolerance
    // fails the whole list; on an open outline the first corner's incoming leg is not checked.
    if (closed || i < n - 1) {
      if (ln < t || (lp < t && (closed || i > 0))) return false;
      const double w = here.value;
      // The end corners of an open outline are never rounded.
      const bool inner = closed || (i > 0 && i < n - 1);
      if (r.kind == QM_CORNER_ROUNDED && w > t && inner) {
        // Neighbouring rounded corners share a leg in proportion to their radii.
        double a = lp - t, b = ln - t;
        const double before = roundedValue(cornerAt(p, i > 0 ? i - 1 : n - 1), t);
        const double after = roundedValue(cornerAt(p, i + 1 < n ? i + 1 : 0), t);
        if (before > 0) a *= w / (before + w);
        if (after > 0) b *= w / (after + w);
        if (a >= t && b >= t) shaped = roundCorner(&r, w, u, v, a, b, normal);
      } else if (r.kind == QM_CORNER_BULGE && std::fabs(w) >= t && ln >= t) {
        // The bulge arc runs from P to R through a point offset by w from the chord's midpoint,
        // perpendicular to the chord in the plane; a negative w bulges to the other side and is
        // marked clockwise.
        const gm_vector s = unit(cross(v, normal));
        r.a = P;
        r.c = R;
        r.b = add({(P.x + R.x) / 2, (P.y + R.y) / 2, (P.z + R.z) / 2}, s, w);
        if (w < 0) r.flags |= QM_ARC_CLOCKWISE;
        shaped = bulges = true;
      }
    }
    // A corner that is not shaped becomes a straight record, losing the kind and value copied
    // above.
    if (!shaped) r = straightRecord(P, 0);
    takeStored(p, i, &r);
    out->push_back(r);
    // The reversed outgoing direction becomes the next corner's direction towards its previous
    // corner.
    u = {-v.x, -v.y, -v.z};
    lp = ln;
    P = R;
  }
  if (bulges) markSmoothJoins(*out, closed);
  return true;
}

// A circle is stored as a centre record carrying the radius plus one rim record along the in-plane
// x direction. The tolerance check uses corner 0's value before it is halved for a diameter.
bool buildList(const qm_profile_curve* p, double t, std::vector<qm_corner_record>* out) {
  if (p->corners.count < 1) return false;
  if (p->kind <= QM_PROFILE_FREE) return freeOutline(p, t, out);
  if (p->kind == QM_PROFILE_CIRCLE) {
    if (cornerAt(p, 0).value < t) return false;
    qm_corner_record centre = straightRecord(cornerAt(p, 0).position, 0);
    centre.kind = QM_RECORD_CIRCLE;
    const double r = circleRadius(p);
    centre.value = static_cast<float>(r);
    qm_corner_record rim = straightRecord(add(centre.position, inPlaneX(p), r), 0);
    rim.kind = QM_RECORD_BULGE;
    takeStored(p, 0, &centre);
    takeStored(p, 0, &rim);
    out->push_back(centre);
    out->push_back(rim);
    return true;
  }
  for (const gm_point& q : shapeOutline(p)) out->push_back(straightRecord(q, 0));
  return !out->empty();
}

const qm_corner_record* recordAt(const qm_record_array* list, int i) {
  return static_cast<const qm_corner_record*>(qm_record_array_at(list, i));
}

short smoothAttr(const qm_corner_record& r) {
  return static_cast<short>(((r.flags & QM_SMOOTH_START) ? 1 : 0) +
                            ((r.flags & QM_SMOOTH_END) ? 2 : 0));
}

}  // namespace

// The list is emptied first, so a failure never leaves stale records from an earlier call.
int qm_profile_corners(const qm_object* profile, qm_record_array* list, int coarse) {
  qm_record_array_empty(list);
  std::vector<qm_corner_record> records;
  const double t = coarse ? kCoarseTolerance : kFineTolerance;
  if (!buildList(curve(profile), t, &records)) return -1;
  for (const qm_corner_record& r : records) {
    if (qm_record_array_append(list, &r) != 0) return -1;  // the list is empty again
  }
  return 0;
}

int qm_profile_curve_nodes(const qm_record_array* list, const gm_vector* normal,
                           unsigned short outline_flags, short pen, gm_model* model) {
  const int n = list->count;
  // At least two records are needed, even for a circle, which uses the rim record as its major
  // axis.
  if (n < 2) return -1;
  const qm_corner_record& first = *recordAt(list, 0);
  if (first.kind == QM_RECORD_CIRCLE) {
    const gm_vector major = sub(recordAt(list, 1)->position, first.position);
    // A full turn with axis ratio 1.0 draws the circle; the filled outline flag selects a filled
    // curve.
    return gm_ellipse_ex(model, pen, &first.position, normal, &major, 0, kTwoPi, 1.0,
                         (outline_flags & QM_OUTLINE_FILLED) ? 1 : 0);
  }
  const short flags = static_cast<short>(outline_flags);
  // A rounded first record starts at its first tangent point. A bulge's end c is the next corner's
  // position, so the next record's point closes that arc.
  if (first.kind == QM_RECORD_ROUNDED) {
    gm_curve_startpoint(model, pen, &first.a, flags);
    gm_curve_arcpoint(model, kRoundedArcAttr, &first.b);
    gm_curve_midpoint(model, pen, &first.c);
  } else if (first.kind == QM_RECORD_BULGE) {
    gm_curve_startpoint(model, pen, &first.a, flags);
    gm_curve_arcpoint(model, smoothAttr(first), &first.b);
  } else {
    gm_curve_startpoint(model, pen, &first.position, flags);
  }
  for (int i = 1; i < n; ++i) {
    const qm_corner_record& r = *recordAt(list, i);
    // Only the final record emits an end point; a final bulge ends at its own c.
    const bool last = i == n - 1;
    if (r.kind == QM_RECORD_BULGE) {
      gm_curve_midpoint(model, pen, &r.a);
      gm_curve_arcpoint(model, smoothAttr(r), &r.b);
      if (last) gm_curve_endpoint(model, pen, &r.c);
    } else if (r.kind == QM_RECORD_ROUNDED) {
      gm_curve_midpoint(model, pen, &r.a);
      gm_curve_arcpoint(model, kRoundedArcAttr, &r.b);
      (last ? gm_curve_endpoint : gm_curve_midpoint)(model, pen, &r.c);
    } else {
      (last ? gm_curve_endpoint : gm_curve_midpoint)(model, pen, &r.position);
    }
  }
  return 0;
}

// Free outlines report every corner; other shapes report corner 0 as the centre and then the
// outline points. Both stop at the first append that fails.
void qm_profile_refpoints(const qm_object* o, qm_point_list* points) {
  const qm_profile_curve* p = curve(o);
  if (p->kind <= QM_PROFILE_FREE) {
    for (int i = 0; i < p->corners.count; ++i) {
      if (!qm_point_list_append(points, cornerAt(p, i).position)) return;
    }
    return;
  }
  const std::vector<gm_point> outline = shapeOutline(p);
  if (outline.empty()) return;
  if (!qm_point_list_append(points, cornerAt(p, 0).position)) return;
  for (const gm_point& q : outline) {
    if (!qm_point_list_append(points, q)) return;
  }
}

// With no corners both ends are the origin; with one corner they are the same point.
void qm_profile_ends(const qm_object* o, gm_point* start, gm_point* end) {
  const qm_profile_curve* p = curve(o);
  *start = *end = {0, 0, 0};
  if (p->corners.count < 1) return;
  *start = cornerAt(p, 0).position;
  *end = cornerAt(p, p->corners.count - 1).position;
}
