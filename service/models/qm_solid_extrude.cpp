// Extrusion (solid kind 0): the first profile pushed along its normal by the
// solid's depth, or up to a target. Polygon profiles give flat faces and arc
// faces, a circle a round duct; further profiles are holes with side faces
// of their own, cut out of the caps.
#include <cmath>

#include "CGmCoordSystem.h"
#include "CGmModel.h"
#include "CGmPolyArea.h"
#include "gm_arcface.h"
#include "gm_circface.h"
#include "gm_cs.h"
#include "gm_duct.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_record_array.h"
#include "qm_solid_construction.h"
#include "qm_solid_extrude_target.h"
#include "qm_solid_math.h"

namespace {

const short kInvisible = 99;

struct Extrusion {
  pemlox_datatype* model;
  qm_object* solid;
  gm_model* target;
  gm_vector direction;  // D, length 1
  double depth;
  int material;
  const qm_solid* record() const { return qm_as_solid(solid); }
  short pen() const { return solid->effective_pen; }
  // p raised by x along D (in place for a zero D).
  gm_point raised(const gm_point& p, double x) const {
    gm_point out;
    gm_point_move_v(&out, &p, &direction, x);
    return out;
  }
};

struct SidePens {
  short pen, bottom, top;
};

SidePens sidePens(short pen, bool hideStart, bool hideEnd) {
  return {pen, hideStart ? kInvisible : pen, hideEnd ? kInvisible : pen};
}

void arcFace(const Extrusion& e, const qm_corner_record& r, const SidePens& p, short startEdge) {
  const double half = e.depth / 2;
  const gm_point a = e.raised(r.a, half), b = e.raised(r.b, half), c = e.raised(r.c, half);
  const bool clockwise = (r.flags & QM_ARC_CLOCKWISE) != 0;
  gm_arcface(e.target, nullptr, &a, &b, &c, e.depth, clockwise ? p.bottom : p.top,
             clockwise ? p.top : p.bottom, kInvisible, startEdge, p.pen);
}

// The flat face from x to q; the vertical edge at q carries lastEdge, the one
// at x xEdge.
void flatFace(const Extrusion& e, const gm_point& x, const gm_point& q, const SidePens& p,
              short lastEdge, short xEdge) {
  const gm_point qTop = e.raised(q, e.depth), xTop = e.raised(x, e.depth);
  gm_pface_4(e.target, &q, lastEdge, &qTop, p.top, &xTop, xEdge, &x, p.bottom);
}

// Side faces of a polygon profile: the vertical edge at a corner is drawn
// by the face that starts there, unless the corner joins its predecessor
// smoothly, and at the far end of an open profile by the last face.
void polygonSides(Extrusion& e, const qm_record_array* list, bool closed, bool hideStart,
                  bool hideEnd, double tolerance) {
  const SidePens p = sidePens(e.pen(), hideStart, hideEnd);
  const int n = list->count;
  for (int i = 0; i < n; ++i) {
    const qm_corner_record& r = *qm_corner_at(list, i);
    const gm_point q = qm_corner_at(list, (i + 1) % n)->a;
    const short last = !closed && i == n - 2 ? p.pen : kInvisible;
    qm_solid_switch_material(e.model, r.material, &e.material, e.solid, e.target);
    if (r.kind == QM_RECORD_BULGE) {
      arcFace(e, r, p, (r.flags & QM_SMOOTH_START) ? kInvisible : p.pen);
    } else if (r.kind == QM_RECORD_ROUNDED) {
      arcFace(e, r, p, kInvisible);
      flatFace(e, r.c, q, p, last, kInvisible);
    } else if (r.kind == QM_RECORD_STRAIGHT && (i < n - 1 || closed) &&
               qm_vec::distance(r.position, q) > tolerance) {
      flatFace(e, r.position, q, p, last, (r.flags & QM_SMOOTH_START) ? kInvisible : p.pen);
    }
  }
}

void circleDuct(Extrusion& e, const qm_record_array* list, bool closeStart, bool closeEnd,
                bool hideStart, bool hideEnd) {
  const qm_corner_record* circle = qm_corner_at(list, 0);
  if (!circle || circle->kind != QM_RECORD_CIRCLE) return;
  qm_solid_switch_material(e.model, circle->material, &e.material, e.solid, e.target);
  const gm_point centre = e.raised(circle->position, e.depth / 2);
  short flags = 0;
  if (hideStart) flags |= 0x01;
  if (hideEnd) flags |= 0x02;
  if (closeStart) flags |= 0x10;
  if (closeEnd) flags |= 0x20;
  if (!(e.record()->flags & QM_SOLID_NOT_HOLLOW)) flags |= 0x100;
  gm_cduct(e.target, &centre, &e.direction, 2.0 * circle->value, e.depth, e.pen(), flags);
}

// The circular faces of a single circle whose caps have materials of their
// own (caps in the solid's material are the duct's closed ends).
void circleCaps(Extrusion& e, const qm_record_array* list) {
  const qm_solid* s = e.record();
  const qm_corner_record& circle = *qm_corner_at(list, 0);
  const double r = circle.value;
  if ((s->flags & QM_SOLID_START_CAP) && s->start_cap_material > 0) {
    qm_solid_switch_material(e.model, s->start_cap_material, &e.material, e.solid, e.target);
    gm_cface(e.target, &circle.position, &e.direction, 0, r, kInvisible, kInvisible);
  }
  if ((s->flags & QM_SOLID_END_CAP) && s->end_cap_material > 0) {
    qm_solid_switch_material(e.model, s->end_cap_material, &e.material, e.solid, e.target);
    const gm_point top = e.raised(circle.position, e.depth);
    gm_cface(e.target, &top, &e.direction, 0, r, kInvisible, kInvisible);
  }
}

// The cap of the outline with the holes cut out; the holes' side faces are
// built on the way. -1 when a hole is no computable profile.
int holedCap(Extrusion& e, const qm_record_array* outline, gm_model* face) {
  const int n = qm_solid_segment_count(e.model);
  CGmPolyArea area;
  CInt16Array marks;
  qm_corners_to_polygon(outline, &e.direction, &area.border(), &marks, n);
  const CGmPoint origin = area.border().pointAt(0);
  gm_vector x;
  gm_vector_default_normal(&e.direction, &x);
  CGmCoordSystem cs;
  gm_cs_init(&cs, &origin, &x, nullptr, &e.direction);
  area.border().transTo(cs);
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  int result = 0;
  for (int i = 1; i < e.record()->profiles.count && result == 0; ++i) {
    qm_solid_section hole;
    if (qm_solid_profile_load(e.model, e.solid, i, &hole, &list) != 0) {
      result = -1;
      break;
    }
    if (hole.circle) {
      circleDuct(e, &list, false, false, false, false);
    } else {
      polygonSides(e, &list, hole.closed, false, false, e.model->tolerance);
    }
    CGmPointArray points;
    qm_corners_to_polygon(&list, &e.direction, &points, &marks, n);
    points.transTo(cs);
    area.addHole(points);
  }
  qm_record_array_free(&list);
  if (result != 0) return -1;
  // A triangulation that fails leaves the cap out.
  CGmModel triangles;
  if (!area.createTriangleModel(triangles, kInvisible, 0.0)) return 0;
  gm_model_trans_from_cs(&triangles, &cs);
  gm_model_append_model(face, &triangles);
  return 0;
}

// The caps: the start cap in the profile's plane, the end cap moved by the
// full depth (also when the extrusion stopped at a target).
int caps(Extrusion& e, const qm_record_array* list, bool holes) {
  const qm_solid* s = e.record();
  gm_model face = {};
  const int built = holes ? holedCap(e, list, &face)
                          : qm_profile_cap(e.model, list, &e.direction, &face);
  if (built == 0) {
    if (s->flags & QM_SOLID_START_CAP) {
      qm_solid_switch_material(e.model, s->start_cap_material, &e.material, e.solid, e.target);
      gm_model_append_model(e.target, &face);
    }
    if (s->flags & QM_SOLID_END_CAP) {
      qm_solid_switch_material(e.model, s->end_cap_material, &e.material, e.solid, e.target);
      gm_vector v = e.direction;
      if (gm_vector_set_len(&v, e.depth) == 0) gm_model_move(&face, v.x, v.y, v.z);
      gm_model_append_model(e.target, &face);
    }
  }
  gm_model_release(&face);
  return built;
}

}  // namespace

int qm_solid_extrude(pemlox_datatype* model, qm_object* solid, gm_model* target) {
  const qm_solid* s = qm_as_solid(solid);
  qm_solid_section section;
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  if (qm_solid_profile_load(model, solid, 0, &section, &list) != 0) {
    qm_record_array_free(&list);
    return -1;
  }
  Extrusion e = {model, solid, target, qm_vec::unit(section.normal), s->value, -1};
  if (s->flags & QM_SOLID_REVERSED) e.direction = qm_vec::negated(e.direction);
  const bool multiple = s->profiles.count > 1;
  const bool hideStart = (s->flags & QM_SOLID_START_HIDDEN) != 0;
  const bool hideEnd = (s->flags & QM_SOLID_END_HIDDEN) != 0;
  const bool anyCap = (s->flags & (QM_SOLID_START_CAP | QM_SOLID_END_CAP)) != 0;
  int result = 0;
  qm_extrusion_target goal;
  if (s->target_kind >= QM_TARGET_PLANE &&
      qm_target_setup(&goal, model, solid, &e.direction, &list)) {
    qm_solid_extrude_to_target(model, &goal, &list, section.closed, section.circle, solid,
                               e.pen(), hideStart, hideEnd, target, &e.material);
    if (s->flags & QM_SOLID_START_CAP) result = caps(e, &list, false);
  } else if (section.circle && !multiple) {
    const bool closeStart = (s->flags & QM_SOLID_START_CAP) && s->start_cap_material <= 0;
    const bool closeEnd = (s->flags & QM_SOLID_END_CAP) && s->end_cap_material <= 0;
    circleDuct(e, &list, closeStart, closeEnd, hideStart, hideEnd);
    circleCaps(e, &list);
  } else {
    if (section.circle) {
      circleDuct(e, &list, false, false, hideStart, hideEnd);
    } else {
      polygonSides(e, &list, section.closed, hideStart, hideEnd, model->tolerance);
    }
    if (anyCap) result = caps(e, &list, multiple);
  }
  qm_record_array_free(&list);
  return result;
}
