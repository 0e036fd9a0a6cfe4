// Arcs (318), circles (317) and 3-point arcs (326): line-drawn shapes.
#include <cmath>
#include <cstring>

#include "gm_lines.h"
#include "gm_picture.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_shape_frame.h"

namespace {

// Degrees-to-radians factor for the opening angle handed to gm_ellipse_ex; 90 degrees becomes
// 1.5708.
const double kDegToRad = 0.017453292519943295;
const float kMinSize = 1e-4f;

// radius, opening angle, roll angle
const qm_shape_value kArcValues[] = {
    {1306, 50.0f, 100.0f, 1519, kMinSize},
    {1310, 90.0f, 45.0f, 1521, 0.9f},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kArc = {QM_TYPE_ARC, 0, 3, 2, kArcValues, true};

// radius, roll angle
const qm_shape_value kCircleValues[] = {
    {1306, 100.0f, 100.0f, 1519, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kCircle = {QM_TYPE_CIRCLE, 0, 2, 1, kCircleValues, true};

// Valid only for records that begin with a qm_shape_frame, as the arc and circle kinds filled
// through qm_shape_ops do.
const qm_shape_frame* frameOf(const qm_object* o) {
  return reinterpret_cast<const qm_shape_frame*>(o);
}

// ---- arc ----

int arcRefpointCount(const qm_object*) { return 4; }

// Slot 0 is the centre; qm_shape_arc_points fills slots 1 to 3 from the radius and the opening.
// With radius 10 and opening 90 at (1,2,3), the tests expect start (11,2,3), middle
// (8.07107,9.07107,3) at 45 degrees, and end (1,12,3).
int arcRefpoints(const qm_object* o, gm_point* buffer) {
  buffer[0] = frameOf(o)->position;
  qm_shape_arc_points(o, kArc, qm_shape_value_at(o, kArc, 0), qm_shape_value_at(o, kArc, 1),
                      buffer + 1);
  return 4;
}

// Draws the arc as an ellipse segment with axis ratio 1.0, from angle 0 to the opening in radians.
// The major vector is the frame direction d scaled by the radius, e.g. (10,0,0) for d along x and
// radius 10.
int arcBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  gm_vector n, d;
  qm_shape_axes(o, kArc, &n, &d, nullptr);
  const double r = qm_shape_value_at(o, kArc, 0);
  const gm_vector major = {d.x * r, d.y * r, d.z * r};
  const gm_point c = frameOf(o)->position;
  const gm_vector axis = frameOf(o)->axis;
  return gm_ellipse_ex(picture, qm_shape_line_pen(o), &c, &axis, &major, 0,
                       qm_shape_value_at(o, kArc, 1) * kDegToRad, 1.0, 0) == 0
             ? 0
             : -1;
}

// ---- circle ----

int circleRefpointCount(const qm_object*) { return 5; }

// The centre plus the four points from qm_shape_cross_points at the current radius, five in all.
int circleRefpoints(const qm_object* o, gm_point* buffer) {
  return qm_shape_cross_points(o, kCircle, qm_shape_value_at(o, kCircle, 0), buffer);
}

int circleBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  const gm_point c = frameOf(o)->position;
  const gm_vector axis = frameOf(o)->axis;
  return gm_circle(picture, o->effective_pen, &c, &axis, qm_shape_value_at(o, kCircle, 0)) == 0
             ? 0
             : -1;
}

// ---- 3-point arc: placed by its three points, not by the frame ----

#pragma pack(push, 1)
struct Arc3p {
  qm_object header;
  unsigned short flags;  // 1105
  gm_point stored[3];    // the first three points of the point list 1452
  // Working copy: prepare resets it from stored, translate, transform and set_refpoint move it,
  // and refpoints, evaluate and build read it.
  gm_point current[3];
  qm_formula_slot condition;  // 1510
  qm_formula_slot pen;        // 1535, slot 0
};
#pragma pack(pop)

Arc3p* arc3p(qm_object* o) { return reinterpret_cast<Arc3p*>(o); }
const Arc3p* arc3p(const qm_object* o) { return reinterpret_cast<const Arc3p*>(o); }

// Fallbacks for any point the 1452 list omits; a two-point list keeps the third point at
// (100,100,0).
const gm_point kArc3pDefaults[3] = {{0, 0, 0}, {30, 70, 0}, {100, 100, 0}};

qm_object* arc3pNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_ARC_3P, sizeof(Arc3p));
  if (!o) return nullptr;
  for (int i = 0; i < 3; ++i) {
    arc3p(o)->stored[i] = kArc3pDefaults[i];
    arc3p(o)->current[i] = kArc3pDefaults[i];
  }
  return o;
}

void arc3pRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  Arc3p* a = arc3p(o);
  qm_read_common_attrs(o, db, rec, 0);
  a->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, 1105, 0));
  gm_point points[3];
  const int n = qm_read_point_list_attr(db, rec, 1452, points, 3);
  for (int i = 0; i < n; ++i) a->stored[i] = points[i];  // missing points keep theirs
  // Each slot passes through a local copy and back, so the address of a packed member is never
  // passed.
  qm_formula_slot slot = a->condition;
  qm_read_formula_attr(db, rec, 1510, &slot);
  a->condition = slot;
  slot = a->pen;
  qm_read_formula_attr(db, rec, 1535, &slot);
  a->pen = slot;
}

int arc3pRefpointCount(const qm_object*) { return 3; }

int arc3pRefpoints(const qm_object* o, gm_point* buffer) {
  for (int i = 0; i < 3; ++i) buffer[i] = arc3p(o)->current[i];
  return 3;
}

// Must run before translate and transform in each pass; otherwise their moves would stack on the
// previous pass's result.
void arc3pPrepare(qm_object* o) {
  for (int i = 0; i < 3; ++i) arc3p(o)->current[i] = arc3p(o)->stored[i];
}

void arc3pTranslate(qm_object* o, const gm_vector* v) {
  for (int i = 0; i < 3; ++i) {
    const gm_point p = arc3p(o)->current[i];
    arc3p(o)->current[i] = {p.x + v->x, p.y + v->y, p.z + v->z};
  }
}

void arc3pTransform(qm_object* o, const gm_cs* cs, int inverse) {
  for (int i = 0; i < 3; ++i) {
    gm_point p = arc3p(o)->current[i];
    qm_transform_point(&p, cs, inverse);
    arc3p(o)->current[i] = p;
  }
}

void arc3pSetRefpoint(qm_object* o, int index, const gm_point* p) {
  if (index >= 0 && index < 3) arc3p(o)->current[index] = *p;
}

// An index of 0 to 2 moves one point and a negative index moves all three. A larger index, or a
// normal that cannot be normalized, changes nothing. Each point moves along the normal onto the
// plane, so (10,10,0) onto z = 7 becomes (10,10,7).
void arc3pOntoPlane(qm_object* o, int index, const gm_point* planePoint, const gm_vector* normal) {
  if (index > 2) return;
  gm_vector n = *normal;
  if (gm_vector_normalize(&n) != 0) return;
  for (int i = 0; i < 3; ++i) {
    if (index >= 0 && i != index) continue;
    const gm_point p = arc3p(o)->current[i];
    gm_point onto;
    if (gm_line_plane_intersection(&p, &n, planePoint, &n, &onto) == 0) arc3p(o)->current[i] = onto;
  }
}

int arc3pEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const Arc3p* a = arc3p(o);
  const qm_formula_slot condition = a->condition;
  const qm_formula_slot pen = a->pen;
  double c = 0;
  // The arc is suppressed only when a condition exists, computes with result 0 and yields less
  // than 0.1; a failing condition leaves it drawn.
  o->suppressed = condition.count > 0 && qm_fnc_calc(owner, &condition, table, &c) == 0 && c < 0.1;
  double v = 0;
  // A pen result outside 1 to 100 keeps the current pen. A result inside that range rounds to the
  // nearest integer, so 7.5 gives 8.
  if (pen.count > 0 && qm_fnc_calc(owner, &pen, table, &v) >= 0 && v >= 1 && v <= 100) {
    o->effective_pen = static_cast<short>(std::floor(v + 0.5));
  }
  // If the first and second points, or the second and third, lie closer than kMinSize, the object
  // is suppressed; evaluate still returns 0.
  if (gm_distance(&a->current[0], &a->current[1]) < kMinSize ||
      gm_distance(&a->current[1], &a->current[2]) < kMinSize) {
    o->suppressed = 1;
  }
  return 0;
}

int arc3pBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  const gm_point p0 = arc3p(o)->current[0];
  const gm_point p1 = arc3p(o)->current[1];
  const gm_point p2 = arc3p(o)->current[2];
  return gm_arc_3p(picture, qm_shape_line_pen(o), nullptr, &p0, &p1, &p2) == 0 ? 0 : -1;
}

// Only the top four bits of the 1105 flags count as picture flags; 0x9003 gives 0x9000.
unsigned short arc3pFlags(const qm_object* o) { return arc3p(o)->flags & 0xF000; }

}  // namespace

// Starts from the generic shape handlers, then replaces the reference-point and drawing handlers.
void qm_fill_arc(qm_handler_set* ops) {
  qm_shape_ops<kArc>::fill(ops);
  ops->refpoint_count = arcRefpointCount;
  ops->refpoints = arcRefpoints;
  ops->build = arcBuild;
}

void qm_fill_circle(qm_handler_set* ops) {
  qm_shape_ops<kCircle>::fill(ops);
  ops->refpoint_count = circleRefpointCount;
  ops->refpoints = circleRefpoints;
  ops->build = circleBuild;
}

// Fills its own handlers rather than the shape-frame ones; slot_count 2 matches the condition and
// pen slots.
void qm_fill_arc_3p(qm_handler_set* ops) {
  ops->record_size = sizeof(Arc3p);
  ops->slot_count = 2;
  ops->create = arc3pNew;
  ops->read = arc3pRead;
  ops->refpoint_count = arc3pRefpointCount;
  ops->refpoints = arc3pRefpoints;
  ops->prepare = arc3pPrepare;
  ops->translate = arc3pTranslate;
  ops->transform = arc3pTransform;
  ops->set_refpoint = arc3pSetRefpoint;
  ops->refpoint_onto_plane = arc3pOntoPlane;
  ops->evaluate = arc3pEvaluate;
  ops->build = arc3pBuild;
  ops->picture_flags = arc3pFlags;
}
