// Arc faces (308), strips of a cylinder surface, and circular faces (305),
// flat discs or rings. Each edge can be hidden by a shape flag bit: it is
// then drawn with the invisible pen 99.
#include <cmath>

#include "gm_arcface.h"
#include "gm_circface.h"
#include "gm_curve_math_internal.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_shape_frame.h"

namespace {

using gm_curve::addScaled;

const double kDegToRad = 0.017453292519943295;
const float kMinSize = 1e-4f;
const double kMinInnerRadius = 1e-5;  // a smaller inner radius is a full disc

// radius, width, opening angle, roll angle
const qm_shape_value kArcFaceValues[] = {
    {1306, 50.0f, 100.0f, 1519, kMinSize},
    {1303, 100.0f, 100.0f, 1513, kMinSize},
    {1310, 90.0f, 45.0f, 1521, 0.9f},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kArcFace = {308, 0, 4, 3, kArcFaceValues, false};

// inner radius, outer radius, roll angle
const qm_shape_value kCircularFaceValues[] = {
    {1306, 0.0f, 50.0f, 1519, 0},
    {1307, 100.0f, 100.0f, 1520, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kCircularFace = {305, 0, 3, 2, kCircularFaceValues, false};

// ---- arc face ----

// The start, end and middle of the lower arc.
void arcPoints(const qm_object* o, gm_point* s, gm_point* e, gm_point* m) {
  gm_vector d, w;
  qm_shape_axes(o, kArcFace, nullptr, &d, &w);
  const gm_point c = qm_shape_position(o);
  const double r = qm_shape_value_at(o, kArcFace, 0);
  const double phi = qm_shape_value_at(o, kArcFace, 2) * kDegToRad;
  *s = addScaled(c, d, r);
  *e = addScaled(addScaled(c, d, r * std::cos(phi)), w, r * std::sin(phi));
  *m = addScaled(addScaled(c, d, r * std::cos(phi / 2)), w, r * std::sin(phi / 2));
}

// The stored position is the centre of the lower arc (1453); older records
// give the centre at mid-width (1451).
void arcFaceRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_shape_read(o, db, rec, kArcFace);
  qm_shape_frame* f = reinterpret_cast<qm_shape_frame*>(o);
  gm_point p;
  if (qm_read_point_attr(db, rec, 1453, &p)) {
    f->stored_position = p;
    return;
  }
  gm_vector axis = f->stored_axis;
  gm_vector_normalize(&axis);
  f->stored_position =
      addScaled(f->stored_position, axis, -qm_shape_stored_at(o, kArcFace, 1) / 2.0);
}

int arcFaceRefpointCount(const qm_object*) { return 8; }

int arcFaceRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector n;
  qm_shape_axes(o, kArcFace, &n, nullptr, nullptr);
  const double width = qm_shape_value_at(o, kArcFace, 1);
  gm_point points[4];
  arcPoints(o, &points[0], &points[1], &points[2]);
  points[3] = qm_shape_position(o);
  for (int i = 0; i < 4; ++i) {
    buffer[2 * i] = points[i];
    buffer[2 * i + 1] = addScaled(points[i], n, width);
  }
  return 8;
}

int arcFaceBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  gm_vector n;
  qm_shape_axes(o, kArcFace, &n, nullptr, nullptr);
  const double width = qm_shape_value_at(o, kArcFace, 1);
  gm_point s, e, m;
  arcPoints(o, &s, &e, &m);
  // The primitive's arc lies at the strip's middle.
  s = addScaled(s, n, width / 2);
  m = addScaled(m, n, width / 2);
  e = addScaled(e, n, width / 2);
  gm_arcface(picture, nullptr, &s, &m, &e, width, qm_shape_edge_pen(o, 0x0001),
             qm_shape_edge_pen(o, 0x0002), qm_shape_edge_pen(o, 0x0004),
             qm_shape_edge_pen(o, 0x0008), o->effective_pen);
  return 0;
}

// ---- circular face ----

bool hasInnerCircle(const qm_object* o) {
  return qm_shape_value_at(o, kCircularFace, 0) > kMinInnerRadius;
}

int circularFaceRefpointCount(const qm_object* o) { return hasInnerCircle(o) ? 9 : 5; }

int circularFaceRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, kCircularFace, nullptr, &d, &w);
  const gm_point c = qm_shape_position(o);
  buffer[0] = c;
  int n = 1;
  for (int ring = 1; ring >= 0; --ring) {  // the outer circle first
    if (ring == 0 && !hasInnerCircle(o)) break;
    const double r = qm_shape_value_at(o, kCircularFace, ring);
    buffer[n++] = addScaled(c, d, -r);
    buffer[n++] = addScaled(c, d, r);
    buffer[n++] = addScaled(c, w, -r);
    buffer[n++] = addScaled(c, w, r);
  }
  return n;
}

int circularFaceBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  qm_apply_colour(o, picture, model);
  const gm_point c = qm_shape_position(o);
  const gm_vector axis = qm_shape_axis(o);
  gm_cface(picture, &c, &axis, qm_shape_value_at(o, kCircularFace, 0),
           qm_shape_value_at(o, kCircularFace, 1), qm_shape_edge_pen(o, 0x0001),
           qm_shape_edge_pen(o, 0x0002));
  return 0;  // a ring the primitive refuses leaves the colour alone
}

}  // namespace

void qm_fill_arc_face(qm_handler_set* ops) {
  qm_shape_ops<kArcFace>::fill(ops);
  ops->read = arcFaceRead;
  ops->refpoint_count = arcFaceRefpointCount;
  ops->refpoints = arcFaceRefpoints;
  ops->build = arcFaceBuild;
}

void qm_fill_circular_face(qm_handler_set* ops) {
  qm_shape_ops<kCircularFace>::fill(ops);
  ops->refpoint_count = circularFaceRefpointCount;
  ops->refpoints = circularFaceRefpoints;
  ops->build = circularFaceBuild;
}
