// The sketch planes and feature curves of the feature model: the plane
// search that finds or creates the design plane carrying a profile or a
// connection point, and the turning of one profile curve object into a
// CPkrProfileCurve with its points.
#include <cmath>
#include <cstring>
#include <string>

#include "GmOptions.h"
#include "gm_vector.h"
#include "qm_feature_internal.h"
#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_record_array.h"
#include "qm_reference_objects.h"

namespace {

// A normal counts as parallel below kParallel or above kAntiParallel, so a plane facing the
// opposite way matches too.
const double kParallel = 0.2617993877991494;  // 15 degrees
const double kAntiParallel = 2.8797932657906404;  // 165 degrees
const double kPi = 3.14159265358979;
const double kHalfPi = 1.5707963267948966;

// The callers treat the result as an angle between 0 and kPi, with no sign.
double angleBetween(const CGmVector &a, const CGmVector &b) { return gm_vector_angle(&a, &b); }

// 1. A referring plane within 15 degrees of parallel (either way round).
long referringPlane(CPemloxRfa &rfa, CInt32Array &referring, const CGmVector &n) {
  // Ids that name no design plane are skipped. The first match is deleted from the caller's list
  // so it is not handed out again; returning right away keeps the index valid after the deletion.
  for (int i = 0; i < referring.length(); ++i) {
    const long id = referring.valueAt(i);
    const CPkrDsgPlane *plane = rfa.dsgPlanePtr(id);
    if (!plane) continue;
    const double a = angleBetween(plane->wcsNormal(), n);
    if (a <= kParallel || a >= kAntiParallel) {
      referring.deleteAt(i);
      return id;
    }
  }
  return 0;
}

// 2. A free world plane, parallel within the kernel's angle tolerance, that
//    passes within the plane distance tolerance of p.
long freePlane(const CPemloxRfa &rfa, const CGmPoint &p, const CGmVector &n) {
  const double tol = Gm::equFiiTole();
  for (const CPkrDsgPlane *plane = rfa.firstDsgPlane(); plane; plane = plane->next()) {
    // Only planes that report isPinned() are candidates; the planes created by newPlane pass this
    // test.
    if (!plane->isPinned()) continue;
    const double a = angleBetween(plane->wcsNormal(), n);
    // Angles near 0 or near kPi both pass, so opposite normals share one plane.
    if (a > tol && a < kPi - tol) continue;
    const CGmVector unit = plane->wcsNormal().normCopy();
    // This is the distance from p to the plane, measured along the unit normal. For example, with
    // a plane at z = 250 and a tolerance of 0.5, p at z = 250.3 gives 0.3 and reuses the plane,
    // while z = 251 gives 1 and fails.
    if (std::fabs(unit.dotProduct(p - plane->wcsPos())) <= rfa.planeDistTolerance()) {
      return plane->id();
    }
  }
  return 0;
}

// 3. A new world plane through p: an axis plane faces the positive axis and
//    carries the signed coordinate; a free one faces away from the origin.
long newPlane(CPemloxRfa &rfa, const CGmPoint &p, const CGmVector &given) {
  CPkrDsgPlane plane;
  // nextId() advances the counter here, before the add is known to succeed.
  plane.setId(rfa.nextId());
  CGmVector n = given.normCopy();
  // Components under 0.001 count as zero, and two zero components make an axis plane whose normal
  // is replaced by the positive axis. For example, normal (-1,0,0) at x = -40 gives YZ, offset
  // -40, normal (1,0,0).
  const bool ax = std::fabs(n.x) < 0.001, ay = std::fabs(n.y) < 0.001, az = std::fabs(n.z) < 0.001;
  if (ay && az) {
    plane.setDirectionId(CPkrDsgPlane::directionYZ);
    n.set(1, 0, 0);
    plane.setOffsetValue(p.x);
  } else if (ax && az) {
    plane.setDirectionId(CPkrDsgPlane::directionXZ);
    n.set(0, 1, 0);
    plane.setOffsetValue(p.y);
  } else if (ax && ay) {
    plane.setDirectionId(CPkrDsgPlane::directionXY);
    n.set(0, 0, 1);
    plane.setOffsetValue(p.z);
  } else {
    plane.setDirectionId(CPkrDsgPlane::directionByNormal);
    // d is the distance from the origin to the plane through p, and out points from the origin
    // toward p. A normal more than 90 degrees from out is flipped. For example, (50,50,0) with
    // (-1,-1,0) gives offset 70.71 and normal (0.707,0.707,0). When d is 1e-5 or less, the given
    // normal is kept.
    const CGmPoint origin;
    const double d = std::fabs(n.dotProduct(origin - p));
    CGmVector out;
    gm_unitvector_build(&origin, &p, &out);
    if (d > 1e-5 && angleBetween(out, n) > kHalfPi) n.negate();
    plane.setOffsetValue(d);
  }
  plane.initPlaneGeometry(p, n);
  // The result is 0 if the model refuses the plane, and the search passes that 0 on.
  return rfa.addCopyOfDsgPlane(plane) ? plane.id() : 0;
}

const qm_profile_curve *profileOf(const qm_object *o) {
  // Reads the object as a profile record, so callers must pass profile objects only.
  return reinterpret_cast<const qm_profile_curve *>(o);
}

const qm_profile_corner *cornerAt(const qm_profile_curve *p, int i) {
  return static_cast<const qm_profile_corner *>(qm_record_array_at(&p->corners, i));
}

const qm_profile_stored_corner *storedAt(const qm_profile_curve *p, int i) {
  return static_cast<const qm_profile_stored_corner *>(qm_record_array_at(&p->stored_corners, i));
}

CGmPoint point(const gm_point &p) { return CGmPoint(p.x, p.y, p.z); }

// The planes (other than the sketch plane) that pin corner i of the profile.
CInt32Array cornerPlanes(const pemlox_datatype *model, int profileId, int i, long sketch) {
  CInt32Array ids;
  // The sketch plane is dropped from the list so that a parallel plane pinning the profile is not
  // also recorded as a host of its points.
  qm_feature_pinning_planes(model, profileId, i, ids);
  if (sketch > 0) ids.deleteValue(sketch);
  return ids;
}

// Those of a that also pin the other corner, in a's order.
CInt32Array common(const CInt32Array &a, const CInt32Array &b) {
  // Runs in time proportional to the product of the two lengths, and keeps a's order.
  CInt32Array out;
  for (int k = 0; k < a.length(); ++k) {
    if (b.findValue(a.valueAt(k), 0) >= 0) out.append(a.valueAt(k));
  }
  return out;
}

void appendPoint(CPkrProfileCurve &curve, const gm_point &at, CPkrProfilePoint::profilePointTypeId type,
                 double value, const char *variable, const CInt32Array *hosts) {
  CPkrProfilePoint p;
  p.setPos(point(at));
  p.setPtyId(type);
  p.setValue(value);
  // A null or empty name leaves the point without a variable, and null hosts leave it without host
  // planes.
  if (variable && *variable) p.setVariableName(variable);
  if (hosts) p.addHostPlaneIds(*hosts);
  curve.addCopyOfPoint(p);
}

// A variable name of a corner: at most 5 characters, not always terminated.
std::string nameOf(const char (&text)[QM_PROFILE_NAME]) {
  // strnlen stops at QM_PROFILE_NAME, so an unterminated name copies no more than that many
  // characters.
  return std::string(text, strnlen(text, QM_PROFILE_NAME));
}

void outlinePoints(CPkrProfileCurve &curve, const pemlox_datatype *model, const qm_object *o) {
  curve.setTypeId(CPkrProfileCurve::polyline);
  const CGmVector normal(&profileOf(o)->normal.x);
  CGmVector x;
  gm_vector_default_normal(&normal, &x);
  curve.setXDirection(x);
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  // If the corner query fails, the curve keeps no points, yet the caller still adds it and reports
  // 0.
  if (qm_profile_corners(o, &list, QM_CORNERS_COARSE) != 0) {
    qm_record_array_free(&list);
    return;
  }
  const long sketch = curve.sketchPlaneId();
  const int n = list.count;
  for (int i = 0; i < n; ++i) {
    const auto *r = static_cast<const qm_corner_record *>(qm_record_array_at(&list, i));
    const std::string variable = nameOf(r->variable);
    const CInt32Array here = cornerPlanes(model, o->id, i, sketch);
    // A rounded corner yields a tangent start, an arc point carrying the radius, and a tangent
    // end. Each tangent point gets only the planes that also pin the neighbouring corner, wrapping
    // from 0 to n-1. If a plane pins corners 0 and 3, it reaches the start of corner 0 and the end
    // of corner 3.
    if (r->kind == QM_RECORD_ROUNDED) {
      const CInt32Array before = common(here, cornerPlanes(model, o->id, i == 0 ? n - 1 : i - 1, sketch));
      const CInt32Array after = common(here, cornerPlanes(model, o->id, i + 1 == n ? 0 : i + 1, sketch));
      appendPoint(curve, r->a, CPkrProfilePoint::sharpCorner, 0, nullptr, &before);
      appendPoint(curve, r->b, CPkrProfilePoint::arcByRadius, r->value, variable.c_str(), nullptr);
      appendPoint(curve, r->c, CPkrProfilePoint::sharpCorner, 0, nullptr, &after);
    } else if (r->kind == QM_RECORD_BULGE) {
      appendPoint(curve, r->a, CPkrProfilePoint::sharpCorner, 0, nullptr, &here);
      appendPoint(curve, r->b, CPkrProfilePoint::arcByHeight, r->value, variable.c_str(), nullptr);
    } else {
      appendPoint(curve, r->position, CPkrProfilePoint::sharpCorner, 0, nullptr, &here);
    }
  }
  qm_record_array_free(&list);
}

void shapedPoints(CPkrProfileCurve &curve, const pemlox_datatype *model, const qm_object *o) {
  const qm_profile_curve *p = profileOf(o);
  // Any kind other than circle or rectangle is taken as a polygon.
  if (p->kind == QM_PROFILE_CIRCLE) {
    curve.setTypeId(CPkrProfileCurve::circle);
  } else if (p->kind == QM_PROFILE_RECTANGLE) {
    curve.setTypeId(CPkrProfileCurve::rectangle);
  } else {
    curve.setTypeId(CPkrProfileCurve::polygon);
  }
  // The diameter flag is copied for circles and rectangles only.
  if (!curve.isPolygon()) curve.setDimIsDiameter((p->dimension_flags & QM_DIM_DIAMETER) != 0);
  CGmVector x;
  // The x direction is the perpendicular of the normal, turned by the profile angle.
  qm_perpendicular(&p->normal, p->angle, &x);
  curve.setXDirection(x);
  // Without at least one corner and one stored corner the curve gets no points at all.
  if (p->corners.count < 1 || p->stored_corners.count < 1) return;
  const CInt32Array centre = cornerPlanes(model, o->id, 0, curve.sketchPlaneId());
  // The centre carries corner 0's value and stored variable (a diameter for a circle, a length for
  // a rectangle) plus the planes pinning corner 0.
  appendPoint(curve, cornerAt(p, 0)->position, CPkrProfilePoint::centerPoint, cornerAt(p, 0)->value,
              nameOf(storedAt(p, 0)->variable).c_str(), &centre);
  if (curve.isCircle()) return;
  // A rectangle needs a second corner for its width, or it stops after the centre.
  if (curve.isRectangle() && (p->corners.count < 2 || p->stored_corners.count < 2)) return;
  qm_point_list points = {};
  qm_get_refpoints(const_cast<qm_object *>(o), &points);
  // Starts at index 1, so reference point 0 is not added. In a rectangle, the first corner added
  // carries corner 1's width and variable.
  for (int i = 1; i < points.count; ++i) {
    const bool width = curve.isRectangle() && i == 1;
    appendPoint(curve, points.points[i], CPkrProfilePoint::sharpCorner, width ? cornerAt(p, 1)->value : 0,
                width ? nameOf(storedAt(p, 1)->variable).c_str() : nullptr, nullptr);
  }
  qm_point_list_release(&points);
}

}  // namespace

// The steps are tried in order, and a 0 result moves on to the next step. newPlane itself can
// still return 0.
long qm_feature_plane_search(CPemloxRfa &rfa, CInt32Array &referring, const CGmPoint &p,
                             const CGmVector &n) {
  if (long id = referringPlane(rfa, referring, n)) return id;
  if (long id = freePlane(rfa, p, n)) return id;
  return newPlane(rfa, p, n);
}

void qm_feature_pinning_planes(const pemlox_datatype *model, int objectId, int index,
                               CInt32Array &ids) {
  // Scans every object. Coordinate planes with id 0 are skipped, an index below 0 matches any
  // corner, and each plane id is added once.
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_COORDINATE_PLANE || o->id == 0) continue;
    const auto *plane = reinterpret_cast<const qm_coordinate_plane *>(o);
    for (int k = 0; k < plane->pinned_count; ++k) {
      const qm_pinned_point &pin = plane->pinned[k];
      if (pin.object_id == objectId && (index < 0 || pin.index == index)) {
        if (ids.findValue(static_cast<long>(o->id), 0) < 0) ids.append(static_cast<long>(o->id));
        break;
      }
    }
  }
}

int qm_feature_curve(CPemloxRfa &rfa, const pemlox_datatype *model, const qm_object *o) {
  const qm_profile_curve *p = profileOf(o);
  // Returns -3 before touching the model when there are no stored corners or the two corner counts
  // differ.
  if (p->stored_corners.count < 1 || p->stored_corners.count != p->corners.count) return -3;
  CPkrProfileCurve curve;
  curve.setId(o->id);
  curve.setTypeId(CPkrProfileCurve::polyline);
  curve.setIsClosed((p->outline_flags & QM_OUTLINE_CLOSED) != 0);
  const CGmVector normal(&p->normal.x);
  curve.setPlaneNormal(normal);
  // Only open outlines carry a width; closed ones get 0.
  curve.setWidth(curve.isClosed() ? 0 : static_cast<double>(p->width));
  CInt32Array referring;
  // Index -1 collects every plane that pins any corner, so a referring plane parallel to the
  // profile can become its sketch plane.
  qm_feature_pinning_planes(model, o->id, -1, referring);
  // The search is anchored at corner 0's position, so that position decides which world plane is
  // reused.
  const long sketch = qm_feature_plane_search(rfa, referring, point(cornerAt(p, 0)->position), normal);
  curve.setSketchPlaneId(sketch > 0 ? sketch : 0);
  // Kinds up to QM_PROFILE_FREE are read as corner outlines; the others are read as circle,
  // rectangle or polygon shapes.
  if (p->kind <= QM_PROFILE_FREE) {
    outlinePoints(curve, model, o);
  } else {
    shapedPoints(curve, model, o);
  }
  // The result of the add is not checked, and 0 is returned either way.
  rfa.addCopyOfCurve(curve);
  return 0;
}
