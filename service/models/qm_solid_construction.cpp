// The operations every solid construction shares: loading a profile's corner
// list, sampling it into a polygon with corner marks, switching materials,
// flat caps and outlines as skin members.
#include <cmath>
#include <vector>

#include "CGmCoordSystem.h"
#include "CGmModel.h"
#include "gm_arcs.h"
#include "gm_cs.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_sector.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_record_array.h"
#include "qm_solid_construction.h"
#include "qm_solid_math.h"

namespace {

const double kTwoPi = 6.28318530717958;
const double kRoundedValue = 0.01;  // a rounded corner's radius must pass it
// A normal with |z| of at least 0.999 counts as facing z, so a cap lying near z = 0 is built in xy
// without a plane system.
const double kFlatZ = 0.999;        // a normal this close to z needs no system
const short kInvisible = 99;

const qm_profile_curve* asProfile(const qm_object* o) {
  return reinterpret_cast<const qm_profile_curve*>(o);
}

// Rounded means any bulge corner, or a rounded corner with a radius above 0.01; rounded corners of
// 0.01 or less count as sharp.
bool isRounded(const qm_profile_curve* p) {
  for (int i = 0; i < p->corners.count; ++i) {
    const auto* c = static_cast<const qm_profile_corner*>(qm_record_array_at(&p->corners, i));
    if (c->kind == QM_CORNER_BULGE || (c->kind == QM_CORNER_ROUNDED && c->value > kRoundedValue))
      return true;
  }
  return false;
}

// The arc of a record (kinds 1 and 11) sampled from A to C.
std::vector<gm_point> arcPoints(const qm_corner_record& r, double step) {
  gm_point centre;
  gm_vector normal;
  // When no arc can be solved through the three points, the arc falls back to its chord from A to
  // C.
  if (gm_arc_solve_3p(nullptr, &r.a, &r.b, &r.c, &centre, &normal) != 0) return {r.a, r.c};
  // The buffer has room for a full turn of steps plus four, and a negative count from the sampler
  // is clamped to an empty result.
  std::vector<gm_point> out(static_cast<size_t>(kTwoPi / step) + 4);
  const int n = gm_poly_arc(&centre, &normal, &r.a, &r.c, step, out.data());
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
  return out;
}

void appendPoint(CGmPointArray* points, CInt16Array* marks, const gm_point& p, short mark) {
  points->append(CGmPoint(p.x, p.y, p.z));
  marks->append(mark);
}

}  // namespace

const qm_corner_record* qm_corner_at(const qm_record_array* list, int i) {
  return static_cast<const qm_corner_record*>(qm_record_array_at(list, i));
}

int qm_solid_profile_load(const pemlox_datatype*, const qm_object* solid, int index,
                          qm_solid_section* section, qm_record_array* list) {
  // The list is emptied before any check, so a failed load never leaves an earlier profile's
  // corners in it.
  qm_record_array_empty(list);
  const qm_solid* s = qm_as_solid(solid);
  const qm_object* o = nullptr;
  if (index >= 0) {
    // An index past the profile count returns before the section is touched, so it keeps its old
    // values. A missing or non-profile object below resets it to defaults (pen 1).
    if (index >= s->profiles.count) return -1;
    o = qm_solid_profile_at(s, index);
  } else {
    o = s->reference;
  }
  if (!o || o->type != QM_TYPE_PROFILE_CURVE) {
    *section = qm_solid_section();
    return -1;
  }
  const qm_profile_curve* p = asProfile(o);
  section->closed = (p->outline_flags & QM_OUTLINE_CLOSED) != 0;
  section->circle = p->kind == QM_PROFILE_CIRCLE;
  section->rounded = isRounded(p);
  section->pen = o->effective_pen;
  section->normal = p->normal;
  // The section is filled before the corners are computed, so a failing corner computation still
  // leaves it filled.
  return qm_profile_corners(o, list, QM_CORNERS_FINE);
}

int qm_solid_segment_count(const pemlox_datatype* model) {
  const int n = model->solid_resolution;
  // Example: resolution 8 gives 32, 11 gives 11, and 64 gives 64.
  return n >= 11 && n <= 64 ? n : 32;
}

void qm_corners_to_polygon(const qm_record_array* list, const gm_vector* normal,
                           CGmPointArray* points, CInt16Array* marks, int n) {
  points->reset();
  marks->reset();
  // Arcs accept a narrower range than the segment count: n = 12 steps as 32 per turn, so arcs are
  // sampled every 11.25 degrees while circles get 12 points.
  const double step = kTwoPi / (n >= 16 && n <= 64 ? n : 32);
  for (int i = 0; i < list->count; ++i) {
    const qm_corner_record& r = *qm_corner_at(list, i);
    // A circle record discards everything sampled so far and ends the list. The polygon is then
    // the circle alone, n points all marked 0, or empty for n below 1.
    if (r.kind == QM_RECORD_CIRCLE) {
      points->reset();
      marks->reset();
      if (n < 1) return;
      std::vector<gm_point> circle(static_cast<size_t>(n));
      gm_poly_circle(&r.position, r.value, normal, nullptr, circle.data(), n);
      for (const gm_point& p : circle) appendPoint(points, marks, p, 0);
      return;
    }
    if (r.kind == QM_RECORD_BULGE || r.kind == QM_RECORD_ROUNDED) {
      const std::vector<gm_point> arc = arcPoints(r, step);
      const bool bulge = r.kind == QM_RECORD_BULGE;
      // A bulge arc drops its last point and marks its first as a corner; a rounded arc keeps
      // every point with mark 0. Example: a half circle at 16 steps samples 9 points and keeps 8,
      // and the next corner adds a ninth, marked 1.
      const size_t used = bulge && !arc.empty() ? arc.size() - 1 : arc.size();
      for (size_t k = 0; k < used; ++k) appendPoint(points, marks, arc[k], bulge && k == 0 ? 1 : 0);
      continue;
    }
    appendPoint(points, marks, r.position, 1);
  }
}

void qm_solid_switch_material(pemlox_datatype* model, int m, int* current, qm_object* solid,
                              gm_model* target) {
  // m of 0 or less selects the solid's own colour. It is written when nothing is current yet or
  // when the current number differs from the solid's material, and current then becomes that
  // material.
  if (m <= 0) {
    if (*current < 0 || *current != solid->material) {
      qm_apply_colour(solid, target, model);
      *current = solid->material;
    }
    return;
  }
  // A positive m is written only when it differs from current, so the calls 0, -2, 5, 5, 0 write
  // three nodes.
  if (m != *current) {
    qm_apply_material(target, model, m);
    *current = m;
  }
}

int qm_polygon_cap(const pemlox_datatype* model, const CGmPointArray* points,
                   const gm_vector* normal, gm_model* out) {
  CGmPointArray copy(*points);
  const CGmPoint first = copy.pointAt(0);
  // A plane system is needed when the normal leans away from z, or when the first point lies off z
  // = 0 by more than the model tolerance. Example: a square in x = 0 with normal (1,0,0) has |z| =
  // 0, so it is placed.
  const bool placed = std::fabs(normal->z) < kFlatZ || std::fabs(first.z) > model->tolerance;
  CGmCoordSystem cs;
  if (placed) {
    gm_vector x;
    gm_vector_default_normal(normal, &x);
    // The system starts at the first point, with the normal as z and an x direction derived from
    // the normal.
    gm_cs_init(&cs, &first, &x, nullptr, normal);
    copy.transTo(cs);
  }
  CGmModel face;
  // The polygon is built in the xy plane of whatever system the points are now in.
  if (!copy.buildConvexPolygonModelXy(face, kInvisible, kInvisible, false, 0.0)) return -1;
  // The face is carried back from the plane system, so its nodes lie where the original points
  // were.
  if (placed) gm_model_trans_from_cs(&face, &cs);
  // out is emptied only once a face exists, so a polygon that fails to build leaves out as it was.
  gm_model_reset(out);
  return gm_model_append_model(out, &face) == 0 ? 0 : -1;
}

int qm_profile_cap(const pemlox_datatype* model, const qm_record_array* list,
                   const gm_vector* normal, gm_model* out) {
  if (list->count < 2) return -1;
  const qm_corner_record& first = *qm_corner_at(list, 0);
  // Two records starting with a bulge form a half circle or a lens, and each bulge becomes one
  // segment face from its three arc points instead of being sampled.
  if (list->count == 2 && first.kind == QM_RECORD_BULGE) {
    gm_segmentface(out, nullptr, &first.a, &first.b, &first.c, kInvisible, kInvisible);
    const qm_corner_record& second = *qm_corner_at(list, 1);
    if (second.kind == QM_RECORD_BULGE)
      gm_segmentface(out, nullptr, &second.a, &second.b, &second.c, kInvisible, kInvisible);
    return 0;
  }
  CGmPointArray points;
  CInt16Array marks;
  qm_corners_to_polygon(list, normal, &points, &marks, qm_solid_segment_count(model));
  // Fewer than three sampled points cannot span a face.
  if (points.length() <= 2) return -1;
  return qm_polygon_cap(model, &points, normal, out);
}

CGmCoordSystem qm_solid_carrier(const gm_cs& start, const gm_cs& end) {
  CGmCoordSystem inverse, out;
  gm_cs_inverse(&end, &inverse);
  gm_cs_multiply(&start, &inverse, &out);
  return out;
}

int qm_profile_outline(const qm_record_array* list, const gm_vector* normal, short pen,
                       bool circle, bool closed, gm_model* target) {
  // Non-circles follow their corner run, with the closed flag passed as 1 or 0.
  if (!circle) return qm_profile_curve_nodes(list, normal, closed ? 1 : 0, pen, target);
  if (list->count < 2) return -1;
  // For a circle, the first record gives the centre and the second a point on the rim, so the
  // major vector's length is the radius; the ellipse runs a full turn with ratio 1.
  const gm_point centre = qm_corner_at(list, 0)->position;
  const gm_vector major = qm_vec::sub(qm_corner_at(list, 1)->position, centre);
  return gm_ellipse_ex(target, pen, &centre, normal, &major, 0, kTwoPi, 1.0, 0) == 0 ? 0 : -1;
}
